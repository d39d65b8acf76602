#pragma once
// The event reader of the VAT exchange files: the whole file, one handler call per element start
// (a self-closing element counts as its start) and per element end, with the element's attribute
// list. The input's encoding follows one rule: a declaration naming UTF-8 (in any case) or naming
// no encoding makes the text UTF-8 turned into 8-bit Latin-1 (a character beyond it becomes "¿");
// a declaration naming any other encoding, or no declaration, takes the bytes as they are, as
// Windows-1252. Either way the text handed over is what those 8 bits mean in Windows-1252.

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

namespace qorxml {
class Scanner;
}

namespace vatreturn {

// The attributes of the element being handled; an absent one reads as the empty text.
class TAttributs
{
public:
    virtual ~TAttributs() = default;
    virtual QString Valeur(const QString& nom) const = 0;
};

class TLecteurXML
{
public:
    // Larger input files are refused: a data file of a busy quarter is a few megabytes.
    static constexpr qint64 TailleMaximale = qint64(256) << 20;

    using Debut = std::function<void(const QString& nom, const TAttributs& attributs)>;
    using Fin = std::function<void(const QString& nom)>;

    TLecteurXML();
    ~TLecteurXML();
    TLecteurXML(const TLecteurXML&) = delete;
    TLecteurXML& operator=(const TLecteurXML&) = delete;

    void SetFilename(const QString& fichier) { m_fichier = fichier; }
    void SetOnDebut(Debut debut) { m_debut = std::move(debut); }
    void SetOnFin(Fin fin) { m_fin = std::move(fin); }
    // From now on element starts go to this handler (the data reader changes road at its root).
    void ChangeOnDebut(Debut debut) { m_debut = std::move(debut); }

    // Reads the whole file. A file that exists but cannot be opened reads as an empty document;
    // a missing file, one larger than TailleMaximale or XML that is not well-formed fails (the
    // elements before the fault have been handled).
    void Execute();
    // The same over bytes already in memory.
    void ExecuteOctets(const QByteArray& octets);

    // What the encoding rule makes of the bytes: UTF-8 for the parser, and whether the values read
    // must still be brought down to 8 bits (the UTF-8 road).
    struct Preparation
    {
        QByteArray utf8;
        bool routeUtf8 = false;
    };
    static Preparation Prepare(const QByteArray& octets);
    // A value read on the UTF-8 road, brought down to 8-bit Latin-1 read as Windows-1252.
    static QString VersHuitBits(const QString& valeur);

private:
    QString m_fichier;
    Debut m_debut;
    Fin m_fin;
};

} // namespace vatreturn
