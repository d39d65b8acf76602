#pragma once
// The converter plug-ins the exchange engine hosts: a plug-in is loaded from its path for one
// call and freed after it. Only a library of the plug-in folder (the engine's own) is loaded; any
// other path is refused, so no outside text chooses the code that runs.

#include <QString>

namespace exchange {

class Greffon
{
public:
    // The plug-in at `chemin`, loaded when it is a ".so" file directly inside `dossier`.
    Greffon(const QString& chemin, const QString& dossier);
    ~Greffon();
    Greffon(const Greffon&) = delete;
    Greffon& operator=(const Greffon&) = delete;

    static bool accepte(const QString& chemin, const QString& dossier);

    bool charge() const { return m_bibliotheque != nullptr; }
    // One of its own exports (not one of a library it links); nullptr when absent or not loaded.
    void* symbole(const char* nom) const;

private:
    void* m_bibliotheque = nullptr;
};

} // namespace exchange
