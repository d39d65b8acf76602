#pragma once
// The automation run time: what COM gave the program for its in-process servers. A ProgID is
// looked up in the registry (HKCR\<ProgID>\CLSID, then HKCR\CLSID\<clsid>\InprocServer32, whose
// default value is the server library's path), the library is loaded once per process and its
// objects are driven by member name through the C interface of interface.h.
//
//     automation::Objet projet = automation::CreateObject(QStringLiteral("VELNOR.ClsProjet"));
//     QList<vb::Variant> arguments { "C", "BRENNAC", "HAUTE", "vurezo" };
//     if (!vb::CBool(projet.appelle(QStringLiteral("Init"), arguments))) ...
//
// Errors are vb::Erreur with VB's numbers (429 when no server is registered or loadable, 438 for
// an unknown member, 91 for a call on Nothing) and the server's text.

#include "platform/automation/interface.h"
#include "platform/vb/variant.h"

#include <QList>
#include <QString>
#include <memory>

namespace automation {

class Bibliotheque;

// A reference on a server object; copies share it, the last one gives it back to the server.
class Objet
{
public:
    Objet() = default;
    bool IsNothing() const { return !m_ref; }
    explicit operator bool() const { return static_cast<bool>(m_ref); }

    vb::Variant lit(const QString& membre) const;
    // A property whose value is an object (Nothing when the server gives none).
    Objet litObjet(const QString& membre) const;
    void ecrit(const QString& membre, const vb::Variant& valeur) const;
    // A method; the arguments are passed by reference and written back.
    vb::Variant appelle(const QString& membre, QList<vb::Variant>& arguments) const;
    // A method whose result is an object (Nothing when the server gives none).
    Objet appelleObjet(const QString& membre, QList<vb::Variant>& arguments) const;
    vb::Variant appelle(const QString& membre) const
    {
        QList<vb::Variant> aucun;
        return appelle(membre, aucun);
    }

    // Two handles on the same server object.
    friend bool operator==(const Objet& a, const Objet& b) { return a.brut() == b.brut(); }
    VzObjet* brut() const;

private:
    friend class Bibliotheque;
    struct Reference;
    std::shared_ptr<Reference> m_ref;
};

// The object of a class by its ProgID. Raises 429 when the ProgID names no registered class or
// its library cannot be loaded or refuses to create the object.
Objet CreateObject(const QString& progId);

// The server library registered for a ProgID, as a Linux path; "" when none.
QString BibliothequeServeur(const QString& progId);

// Runs a server library's own registration (its vzEnregistreServeur); false when the library
// cannot be loaded or refuses.
bool EnregistreServeur(const QString& cheminBibliotheque);

// The registry entries of one class of a server library (for the library's registration).
void EcritClasse(const QString& progId, const QString& clsid, const QString& cheminBibliotheque);

// Conversions of values at the interface; a text of the VzValeur is allocated with malloc.
// Raises 13 for a value the interface cannot carry (a byte array).
void versValeur(const vb::Variant& v, VzValeur& valeur);
vb::Variant depuisValeur(const VzValeur& valeur);
// Frees the text a value holds (not its object) and makes it empty.
void videTexte(VzValeur& valeur);

} // namespace automation
