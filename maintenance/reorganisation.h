#pragma once
// The reorganisation of the open company's databases: the edition parameters "PrmEdt.mdb", the
// calendar "Date.mdb" and the main database "VUREZO.mdb" of the company folder, and on request
// the fax "Fax.mdb" and postcode "Cedex.mdb" databases of the data folder. Each is repaired,
// compacted and brought in line with its model (structurereorg.h); the report "Analyse.txt" of
// the company folder tells every step.
//
// Nothing is lost on a failure or a killed process: in safe mode every step works on copies made
// in the company folder ("~VZR..." files), and the copies replace the databases only at the end,
// each by one rename, once every real database was checked unchanged and free; a failed run
// deletes the copies and leaves the real databases byte for byte. A compaction writes its copy
// aside and renames it over the file once whole. A run starts by deleting what a killed run left.
//
// The window gives its screen (`EcranReorganisation`) and the program its services
// (`ServicesReorganisation`: closing and reopening the databases, the fax module, the links, the
// version lines); both have defaults that a window-less caller can use.

#include "maintenance/journalreorg.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace maintenance {

// The run's options, as the window's check boxes give them.
struct OptionsReorganisation
{
    bool verificationsPrimaires = true; // "Vérifications primaires"
    bool reparation = true; // "Réparation / Compactage"
    bool securise = true; // "Mode sécurisé"
    bool etendu = false; // "Contrôle étendu"
    bool exhaustif = false; // "Traitement exhaustif"
    bool copie = false; // "Copie des enregistrements"
    bool ligneALigne = false; // "Copie ligne à ligne"
    QString baseModele; // the model base of the record copy
    bool forceTest = false; // a run forced by the company upgrade
    bool verifRelation = false; // the structure check replaces the relations
};

// One database of the run: the real file, the file the steps work on (a copy in safe mode), and
// what the real file was when copied (it must be the same when the copy replaces it).
struct BaseReorganisee
{
    QString reel; // Windows path; empty: no such entry
    QString travail;
    QString libelle;
    qint64 taille = -1;
    QDateTime modification;
    bool traitee = false; // a step changed the working file: the copy replaces the real one
};

// The five entries, in the order of the run: 0 edition parameters, 1 calendar, 2 main, 3 fax,
// 4 postcodes. A file found without regard to case; a missing one keeps the name given.
enum { BaseParam = 0, BaseCalendrier = 1, BasePrincipale = 2, BaseFax = 3, BaseCedex = 4 };
QList<BaseReorganisee> ListeBases(const QString& dossierSociete, const QString& dossierDonnees);

// What the window shows of a run; the base class shows nothing.
class EcranReorganisation
{
public:
    virtual ~EcranReorganisation() = default;
    // The two progress labels `TypeAvancement` and `Avancement`.
    virtual void AfficheAvancement(const QString& type, const QString& avancement) { (void)type, (void)avancement; }
    virtual void Progression(int maximum, int valeur) { (void)maximum, (void)valeur; }
    virtual void AfficheStatut(const QString& texte) { (void)texte; }
    // The end of a run: interrupted or not, and for want of disk space.
    virtual void Fin(bool interrompu, bool placeInsuffisante) { (void)interrompu, (void)placeInsuffisante; }
};

// What the run needs of the program around it. The defaults act on the process's databases, the
// fax module, the company's links and version lines.
class ServicesReorganisation
{
public:
    virtual ~ServicesReorganisation() = default;
    // Closes the company's databases held by the program (edition parameters, calendar, postcodes, main),
    // puts the fax module to sleep, and closes the company in the financial module and the
    // automation server.
    virtual void FermeBases();
    virtual void MiseEnVeilleFax();
    virtual void ReveilleFax();
    // Opens the main and edition-parameter databases again on their real paths.
    virtual void RouvreBases();
    // The company's version lines brought to the program's, and its settings reloaded.
    virtual void MiseAJourVersions();
    virtual void InitialiseDossier();
    // Called before each step with the step's name ("sauvegarde", "reparation <n>",
    // "compactage <n>", "structure <n>", "remplacement <n>"): a point where a test stops or fails.
    virtual void Etape(const QString& nom) { (void)nom; }

private:
    bool m_calendrierOuvert = false;
};

struct ResultatReorganisation
{
    bool interrompu = false;
    bool placeInsuffisante = false;
    int derniereErreur = 0;
    QStringList alertes; // the "#ERR#" and "#ALERT#" lines of the run
};

// The run state of the process.
struct EtatReorganisation
{
    bool enCours = false; // G_ReorgEnCours
    bool traite = false; // a run ended without interruption
    JournalReorganisation journal;
};
EtatReorganisation& etatReorganisation();

// Everything a step needs.
struct ContexteReorganisation
{
    const OptionsReorganisation& options;
    EcranReorganisation& ecran;
    ServicesReorganisation& services;
    JournalReorganisation& journal;
    ResultatReorganisation& resultat;
    int elements = 0; // the element count of the structure check's progress bar
    QString ecrit(const QString& texte, bool date = false);
};

// One run for the open company (core::dossier()). The report is opened on the company's
// "Analyse.txt" when it is not open yet.
ResultatReorganisation LanceReorganisation(
    const OptionsReorganisation& options, EcranReorganisation& ecran, ServicesReorganisation& services);

// The copies of the safe mode: 0 done, 1 other error, 2 disk space, 3 file in use.
int SauvegardeBases(ContexteReorganisation& c, QList<BaseReorganisee>& bases);
// The copies put in place (restaurer) or only deleted: 0 done, 1 other error, 2 disk space. A
// real database changed or held by another program since its copy keeps it: nothing is replaced.
int RestaureBases(ContexteReorganisation& c, QList<BaseReorganisee>& bases, bool restaurer);

// A new unique file name in the folder, "~VZR" + the prefix's first three letters; not created.
QString NomFichierTemporaire(const QString& dossier, const QString& prefixe);
// Deletes what a killed run left in the folder (the "~VZR" files and their partial copies).
void EffaceRestes(const QString& dossier);
// At the program's start: what killed runs left in the company folders of the data folder goes
// (a run still working elsewhere holds its folder's mark and is left alone). The number of
// folders cleaned.
int RepriseReorganisations(const QString& dossierDonnees);

// Repair then compaction of one database, with the step error handling (a 3163 runs the row check
// and, when it corrected rows, the step once again). False: the run is interrupted.
bool ReparationCompactage(ContexteReorganisation& c, BaseReorganisee& b, bool compacteAussi);
bool Compactage(ContexteReorganisation& c, BaseReorganisee& b, bool conversion = false);

// The disk-space errors of the data engine and of the system.
bool ErreurPlaceDisque(int numero);

// The size of the files directly inside "<data folder><code>\" as text, in "Ko" up to 5120 and
// in "Mo" above (rounded half to even).
QString GetTailleDossier(QString& unite, const QString& code = QString());

// The companies of the data folder: every folder whose name holds no "." and whose "Ste.Dat"
// has a non-empty first line, in the order of the system's listing.
QStringList ListeDossiersSociete(const QString& dossierDonnees);

} // namespace maintenance
