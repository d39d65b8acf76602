#pragma once
// The toolbox: maintenance procedures kept as edition parameter sets of type "BOITEOUTIL" in the
// company's edition database (table Param), each described in the company table sysTools, run by
// the print engine like an edition. What the toolbox window decides lives here; the window
// (shell/fenetres/frmboiteoutil.h) binds its controls to it.
//
// A toolbox library (".tbx") is a database file holding the sets (Param), their descriptions
// (Descriptifs) and who wrote them (Init: Version, Logiciel). Its sets are code the print engine
// runs: an import first shows what the library holds and where it comes from and imports only
// when the user agrees, all the sets or none.

#include "session/schema_session.h"

#include <QList>
#include <QString>

namespace shell {

using session::TypeBoiteOutil;
inline const QString ExtensionBibliotheque = QStringLiteral("tbx");
inline constexpr int OptionBoiteOutil = 140;

// The toolbox password: exact comparison with the installation's (resource key
// "APPLICATIF/PASSWD_OUTILS"). An installation without one opens no toolbox.
bool MotPasseOutilsDefini();
bool MotPasseOutilsCorrect(const QString& saisi);
inline const QString MessageMotPasseOutilsAbsent = QStringLiteral(
    "!#Aucun mot de passe n'est défini pour la boîte à outils.@L'administrateur doit le définir (clé "
    "APPLICATIF/PASSWD_OUTILS du paquet de ressources) avant de pouvoir l'ouvrir.");
inline const QString MessageMotPasseIncorrect = QStringLiteral("!#Ce mot de passe n'est pas correct.");

// What runs a parameter set: by default the print engine, as a job of the set's type and number.
class ServicesBoiteOutil
{
public:
    virtual ~ServicesBoiteOutil() = default;
    // Prints the set of that type and number on the output ("E" screen...); false when not done.
    virtual bool ImprimeEdition(const QString& type, const QString& titre, int numero, const QString& sortie);
};
ServicesBoiteOutil& servicesBoiteOutil();
void installeServicesBoiteOutil(ServicesBoiteOutil* services);

struct ProcedureOutil
{
    int numero = 0; // NumParam
    QString nom;
    QString libelle; // as listed: " k. name"
};

class BoiteOutil
{
public:
    // The parameter sets of the toolbox, numbered from 1 in the list.
    QList<ProcedureOutil> Liste() const;
    QString Descriptif(int numero) const;

    // Runs the set selected (-1: none) of the list `liste`; the refusal is shown under
    // "Validation" and false returned.
    bool Execute(const QList<ProcedureOutil>& liste, int selection, const QString& sortie = QStringLiteral("E"));
    // Asks, then deletes the set and its description. True when deleted.
    bool Supprime(const ProcedureOutil& p);

    // The library file chosen: another extension asks to choose again (true: choose again).
    static bool RefuseExtension(const QString& fichier, bool& recommencer);
    // Exports the set into the library (created when missing). True when exported.
    bool Exporte(int numero, const QString& fichier);
    // Imports every set of the library after the user has seen them. True when imported.
    bool Importe(const QString& fichier);

    // What the program writes into Init.
    static QString VersionBibliotheque();
    static QString LogicielBibliotheque();
};

} // namespace shell
