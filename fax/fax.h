#pragma once
// The fax module of the program: the computer's fax settings (section QORFAX of the
// workstation's QOR.ini), the shared fax database Fax.MDB of the data folder, and the global fax
// state. InitFax runs once as the main window loads; MiseEnVeilleFax and ReveilleFax put the
// module to sleep around backups, restores, reorganisations and exports. Qt Core only: the
// windows are fax/fenetres.
//
// The fax of this system is mode 1 (print/fax.h): the print engine captures the pages of a fax
// job into the queue. The Windows fax service of mode 2 does not exist here, so a stored mode 2
// leaves the fax output unavailable. The outside fax program of mode 1 is stood for by an object
// of the program that accepts its calls without effect.

#include "platform/dao/dao.h"
#include "print/etat.h"

#include <QString>
#include <functional>
#include <memory>

namespace fax {

inline const QString SectionFax = QStringLiteral("QORFAX");
inline const QString FichierParamFax = QStringLiteral("QOR.ini");
inline constexpr int TailleParamFax = 2000;
// The section of VUREZO.ini through which a run of faxes (mailing or reminders) is told to the
// workstations, and the characters of the account a fax keeps as its IdTiers.
inline const QString SectionMailing = QStringLiteral("Mailing");
inline constexpr int LargeurIdTiers = 8;

// The description of the next fax to capture, named like the queue's fields.
struct ParamEnvoiFax
{
    QString NumFax; // digits only
    QString DateHeureEnv; // planned send moment as text; empty: at once
    QString NomTiers, TitreFax, IdTiers;
};

// What stands for the outside fax program of mode 1 ("Fax.Fonction"): every call is accepted
// and does nothing; the calls made are counted for whoever checks them.
class FonctionFax
{
public:
    void InitDonneeFax(const QString& repDonnees, const QString& fichierIni);
    void LanceTimer() { ++appels; }
    void MiseEnVeille() { ++appels; }
    void ActiveFax() { ++appels; }
    void Quit() { ++appels; }
    QString repDonnees, fichierIni;
    int appels = 0;
};

// The global fax state of the program.
struct EtatFax
{
    int ModeFax = print::FaxWindows;
    QString PortFax;
    QString EnteteFax;
    int TentativesFax = 0; // as stored; 0 still makes one attempt (TentativesEffectives)
    QString PrefixeFax;
    bool FaxDisponible = false;
    std::unique_ptr<FonctionFax> ObjetFax;
    dao::Database BaseFax;
    bool MailingEnCours = false;
    // The user closed the list of the mailing's faxes: the mailing asks before it goes on.
    bool InterruptionMailingDemandee = false;
    bool FaxDeMailing = false;
    bool AnnulationFax = false;
    int IdFaxEnCours = 0;
    bool EnvoiEnCours = false; // a send or a resend drives the modem
    ParamEnvoiFax Param;
    // The print engine's printer while "Fax" stands in its place (PrepareImprimanteFax).
    print::Imprimante ImprimanteFaxSauvee;
    bool ImprimanteFaxPreparee = false;
};
EtatFax& etatFax();

// What the fax windows give the capture during a mailing: the list of the faxes prepared shown
// as the fax printer is made ready, each fax reported as its recipient is fixed, the list closed
// at the end of the fax job.
struct CrochetsMailingFax
{
    std::function<void()> ouvre;
    std::function<void(const QString& numero, const QString& nom)> signale;
    std::function<void()> ferme;
};
CrochetsMailingFax& crochetsMailingFax();

// QOR.ini of the Windows system folder, through the ".TXT" rule of the profile files: the value
// of the key, at most 2000 characters, `defaut` when missing; and its writing.
QString LitParamFax(const QString& section, const QString& cle, const QString& defaut = QString());
void EcritParamFax(const QString& section, const QString& cle, const QString& valeur);

// The settings of section QORFAX into the state: FAXMODE missing or empty gives 2, a value above
// 2 (or below 0) gives 0.
void LitReglagesFax();
// The attempts of one send: the setting, at least one.
int TentativesEffectives();

// Reads the settings, opens or creates Fax.MDB into BaseFax, and in mode 1 makes the fax
// program's object ready when the data folder's "FIC\" can be written. FaxDisponible follows,
// and the print outputs offer the fax only then. A database that cannot be opened is said to the
// user; the rest of the program goes on without it.
void InitFax();
// The fax program's object sleeps and the database is closed; ReveilleFax undoes it.
void MiseEnVeilleFax();
void ReveilleFax();

// Puts the module in place on the current owner: the commands' sleep and wake, the batch side
// of the print engine and this computer's identifier for the queue.
void installeFax();

} // namespace fax
