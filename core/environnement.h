#pragma once
// The start-up environment and the orderly stop. InitEnvironnement finds the program and data
// folders ("/CH:" on the command line, else PROJET.INI), sets the program's own regional
// convention, checks the disk space and file locking, and gives the data engine its lock
// settings; the main window ends the program when it returns false. QuitteApplication is the
// last step of every orderly stop.

#include <QString>

namespace core {

// Program-wide values set at start-up, beside those of etat.h.
struct Environnement
{
    QString FichierSeqTexte; // "SeqTexte.ini" in the parent folder of the data folder
    // The colour of the solid brush the grid and list painting use; valid once the start-up ran.
    long PinceauFond = 0;
    bool PinceauCree = false;
    // Defaults owned by later subsystems, reset at each start-up.
    int SeuilCB = 20; // read later from the preference "CBSEUIL"
    QString SortieParDefaut = QStringLiteral("E"); // output kind of a workstation that has none
    // Automation time-outs, in milliseconds: a busy server, a pending request.
    int DelaiServeurOccupe = 0;
    int DelaiRequeteEnAttente = 0;
};
Environnement& environnement();

// What the start-up and the stop ask of the subsystems above the core services. Each call
// behaves as below until the program installs its own.
class ServicesDemarrage
{
public:
    virtual ~ServicesDemarrage() = default;
    // Opens the resource package; false (after its own message) stops the start.
    virtual bool InitRessource() { return true; }
    // The help file named by the resource package; the current value when none.
    virtual QString FichierAide(const QString& courant) { return courant; }
    // What the program needs in its data folder (Windows form, with its "\\") and is missing there
    // (master databases, version file...), put in place before anything reads it.
    virtual void PrepareDossierDonnees(const QString& repDonnees) { (void)repDonnees; }
    // The free-space check of the data folder's drive; false when the user chose to quit.
    virtual bool VerifPlaceDisque();
    virtual void FermeRessource() { }
    // A key of the resource package; "" when it cannot be read (the package says why).
    virtual QString LitCleRessource(const QString& cle)
    {
        (void)cle;
        return {};
    }
    // Extracts a stored file into the package's working folder: its full path, "" on failure.
    virtual QString ExtraitFichierRessource(const QString& nom)
    {
        (void)nom;
        return {};
    }
    // Stops the telephony link.
    virtual void StopCTI() { }
    // Ends the process; the default exits at once with status 0.
    virtual void FinProcessus();
};
ServicesDemarrage& servicesDemarrage();
// nullptr goes back to the defaults. The caller keeps ownership.
void installeServicesDemarrage(ServicesDemarrage* services);

// True when the program may run. `repertoire`: the program folder, else the executable's.
// `donnees`: a data folder that holds for this run whatever the command line or PROJET.INI say
// (the automation server works in its client's), never written into PROJET.INI.
bool InitEnvironnement(const QString& repertoire = QString(), const QString& donnees = QString());

// Records a normal end ("-" + company code under "DerSoc"), closes files and databases, frees
// what InitEnvironnement created and ends the process; inside the automation server it returns
// after closing what it may close.
void QuitteApplication();

// The folder "/CH:" names on a command line; empty when none.
QString DossierLigneCommande(const QString& ligne);

// The texts of the start-up's refusals.
QString MessageDossierLigneCommande(const QString& dossier);
QString MessageDossierProjetIni(const QString& dossier, const QString& fichierProjet);

// Back to the start state (tests).
void reinitialiseEnvironnement();

} // namespace core
