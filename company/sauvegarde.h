#pragma once
// Backups of the open company: the methods of the data folder's INI file, the weekly schedule
// of table SauveGarde run when the main window closes, the date of the last backup in the
// company's "svg.dat", and the built-in backup and restore (a zip archive or a plain copy of the
// company folder with its manifest "<code>.svg").
//
// A method is a section "Méthode <n>" (0 to 98) of VUREZO.ini: `Nom`, `standard` ("1" built in,
// "+" as well for a zip archive), and for a built-in method the folders `sauvegarde`,
// `restauration` and `sauvegardesecurite`. A method of commands runs programs; those commands
// are this workstation's own: they are read from the workstation's file "QORSVG.INI" in this
// computer's Windows folder (same sections and keys), never from the shared INI file, and each
// line runs as a program with its arguments, without a shell. Such a run counts as a backup only
// when every program ended with code 0.
//
// The routines run inside the backup window, whose services (progress, history, zip operations)
// are the `FenetreSauvegarde` given to them; the base class does what a window that is not shown
// does.

#include "company/archivezip.h"
#include "company/historiquesauvegarde.h"
#include "platform/vb/variant.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace company {

// Option numbers of the backup and the restore.
constexpr int OptionSauvegarde = 115;
constexpr int OptionRestauration = 118;

// What the backup window gives the routines that run in it.
class FenetreSauvegarde
{
public:
    virtual ~FenetreSauvegarde() = default;

    QString TypeSR = QStringLiteral("1"); // "1" backup, "2" restore
    QString TypeLecteur; // unit or folder of the running operation
    bool TraitementEnCours = false;
    // The backup a restore by a method of a folder takes, as the user chose it in the list of the
    // folder's backups: an archive, or the manifest of a copy (Windows paths). Empty: the company's
    // latest there, or another company's.
    QString SauvegardeChoisie;

    virtual void SetProgress(int total, int debut);
    virtual void DoProgress(int nb, const QString& texte = QString());
    virtual void FinProgress();
    // The history entry of the operation, in "svgrst.irs" and in `historique`. A history that
    // cannot be written does not stop the operation.
    virtual void HistoSvgRst_Init(bool sauvegarde, const QString& source, const QString& origine = QString());
    virtual void HistoSvgRst_Close(bool sauvegarde, bool ok);
    // Archives the company folder `source` into `cible` + ("_") + code + ".zip", or into `cible` +
    // `nomArchive` when one is given (a dated archive); true on success (then the date of the
    // backup is recorded).
    virtual bool SetZip(
        const QString& source, const QString& cible, bool modeSecu, const QString& nomArchive = QString());
    // Restores the archive into the folder; true on success.
    virtual bool GetZip(const QString& source, const QString& dest);
    // Removable units: the archive of the folder onto the unit, and its restore.
    virtual bool SauveDisk(const QString& source, const QString& cible, bool modeSecu);
    virtual bool RestaureDisk(const QString& source, const QString& dest);
    // A medium is in the unit ("E:"); for a backup, a medium under 8,000,000 bytes turns the
    // multi-volume mode on. False after a message when there is none.
    virtual bool TestDisk(const QString& lecteur);
    // Erases from the medium of the unit the earlier set of the company's archive, and nothing else.
    virtual bool VideDisk(const QString& lecteur);
    // The volume prompt (1 and on, 0 the last of the set) for the unit of that path; false when
    // the user cancels.
    virtual bool InsereVolume(int numero, const QString& lecteur);
    // A file that could not be taken or extracted, with its reason (0 to 6).
    virtual void FichierIgnore(const QString& fichier, int raison);
    // The backup is written as a set of volumes on the unit's media.
    bool MultiVolume = false;
    // The window closes (unloads) after a run.
    virtual void Ferme() { }

    // The last history entry: direction, folder, origin, and its result once closed.
    struct EntreeHistorique
    {
        bool sauvegarde = true;
        QString dossier;
        QString origine;
        std::optional<bool> ok;
    };
    QList<EntreeHistorique> historique;

private:
    HistoriqueSauvegarde m_fichierHistorique;
};

// Table SauveGarde: made, or brought to the current layout.
void CreeTableSauvegarde();

// "svg.dat" of the open company.
QString LitDateSauvegarde();
void EcritDateSauvegarde();
// True when the last backup recorded was made on that day; false when none is recorded or the
// record cannot be read.
bool SauvegardeDuJour(const vb::DateVB& jour);

// The first "$Dossier" of the text replaced by the company code.
QString RemplaceDossier(const QString& texte);

struct MethodeSauvegarde
{
    int numero = -1;
    QString nom;
    QString standard;
    QString sauvegarde;
    QString restauration;
    QString sauvegardesecurite;
    bool securise = false; // "Mode sécurisé" given: the list marks it
    // "Archives datées" given: each backup by this zip method into a folder is a new archive named
    // by its moment (`NomArchiveDatee`), so that the earlier ones stay.
    bool datee = false;
    bool integree() const { return standard.contains(QLatin1Char('1')); }
    bool zip() const { return standard.contains(QLatin1Char('+')); }
};
constexpr int NombreMethodes = 99;
// Method n: name and kind from VUREZO.ini; its folders from there for a built-in method, its
// commands from this workstation's own file for the others.
MethodeSauvegarde LitMethode(int n);
// The first method of that exact name, -1 when none.
int ChercheMethode(const QString& nom);
// This workstation's file of commands.
QString FichierMethodesPoste();
// The methods that have a name, in the order of their sections.
QList<MethodeSauvegarde> MethodesListees();
// What the backup window says of the last backups of a method (-1: "Méthode standard").
QStringList InfosMethode(int numero);
// The same for a folder (Windows form): the company's archive "<code>.zip" there when `zip`, else
// the manifest of its copy "<code>\<code>.Svg"; then its safety backup.
QStringList InfosSauvegardes(const QString& dossier, bool zip);
// A backup a restore by a method of a folder can take there: the current company's, or another
// company's of the data folder.
struct SauvegardeTrouvee
{
    QString nom; // the company code, the archive's name before its first "."
    QString chemin; // the archive, or the manifest of a copy (Windows path)
    QDateTime quand; // when it was written: the order of the list
    QDateTime nomme; // the moment a dated archive's name gives; invalid for the others
    // Its line in the window: "SOC01 sauvegardé le 17/12/26 à 12:10:05", at the time its name
    // gives when it has one.
    QString texte() const;
};
// Those of method n's folder, newest first; nothing for a method of commands, a folder without one
// or a folder of a removable medium (whose restore asks about each archive of the medium).
QList<SauvegardeTrouvee> SauvegardesMethode(int numero);
// The name of a dated archive of the company: "<code>.<yyyy-MM-dd>_<HH>h<mm>m<ss>.zip", which reads
// as its moment, lists in the order of the backups, and keeps the company code before its first
// ".". `rang` above 1 tells two archives of the same second apart ("_2" before ".zip", which
// lists after the first).
QString NomArchiveDatee(const QString& code, const QDateTime& quand, int rang = 1);
// The key of a method's section that makes its archives dated.
inline const QString CleArchivesDatees = QStringLiteral("Archives datées");

// The method a new installation makes (a zip archive into "Sauvegardes Vurezo" of the user's
// documents), the default of a company that has not chosen one.
inline const QString MethodeSauvegardesVurezo = QStringLiteral("Dossier Sauvegardes Vurezo");
inline const QString DossierSauvegardesVurezo = QStringLiteral("Sauvegardes Vurezo");

// The company's row of table SauveGarde: the default method's position in the backup window's
// list and the unit last used (the label of a removable medium). Without a row, the default is the
// installation's method when VUREZO.ini has it, else the standard method (position 0).
struct ReglageSauvegarde
{
    bool existe = false;
    int defaut = 0;
    QString unite;
};
ReglageSauvegarde LitReglageSauvegarde();
void EcritReglageSauvegarde(const ReglageSauvegarde& reglage);

// The scheduled backup of the day, asked and run when the main window closes; `option` is the
// option the run must be allowed to take on this workstation.
void SauvegardeProgrammee(FenetreSauvegarde& fenetre, std::optional<int> option = std::nullopt);
void SauvegardeProgrammee(std::optional<int> option = std::nullopt);
// Runs method n in the window's direction; true when the backup or restore was made.
bool ExecuteMethodeSauvegarde(FenetreSauvegarde& fenetre, int n, bool securise);
// Runs the lines of a method of commands ("<>" between two lines); true when every program
// started and ended with code 0. The date of the backup is recorded then only.
bool LanceCommandesSauvegarde(FenetreSauvegarde& fenetre, const QString& commandes, bool sauvegarde = true);

// Built-in backup and restore.
// `datee`: a zip archive into a folder gets a name of its own (`NomArchiveDatee`) instead of
// replacing "<code>.zip"; a removable medium keeps "<code>.zip".
bool SauvegardeStandard(
    FenetreSauvegarde& fenetre, const QString& destination, bool zip, bool securise, bool datee = false);
bool RestaurationStandard(FenetreSauvegarde& fenetre, const QString& source, bool zip, bool securise);
// 0 nothing found or nothing to do, 1 go on, 2 cancelled; sets NomSauvegarde, FichierSauvegarde
// and DossierRestauration. A restore takes `choisie` when given (an archive or a copy's manifest),
// else the company's latest archive of the folder ("<code>.zip" or a dated one).
int VerifieSauvegardeExistante(const QString& destination, bool zip, bool restauration, bool securise,
    const QString& choisie = QString());
void SupprimeSauvegarde(const QString& fichierZip, const QString& dossier, bool zip);
bool SauvegardeDeCeLogiciel(const QString& dossier);
bool EntreeDonneesExiste(const QString& nom);
// Whether a typed name can name a new company folder (a valid company code that the data folder
// does not hold yet); false after a message, or without one for an empty name.
bool VerifNomDossierSauvegarde(const QString& nom);
void CreeRepertoires(const QString& chemin);
// A restore replaces the folder whole by two renames (the former one aside as "<folder>.old",
// then the staging folder "<folder>.rst" in its place), journaled in "<folder>.rst.encours".
// What a start of the program did with a restore that a killed process left on the way.
struct RepriseRestauration
{
    QString dossier; // the folder's name in the data folder
    bool achevee = false; // completed: the restored folder became the company; else rolled back
    QString archive; // the backup restored, which stays where it was
    // The box that tells it (the other copy's place with it).
    QString message() const;
};
// Settles the restore into that folder (Windows path) a killed process left: completed when its
// staging folder was whole and checked, else rolled back, so that the folder is there, as before
// or as the backup; nothing when there was none or when it still runs on another workstation.
std::optional<RepriseRestauration> RepriseRemplacementDossier(const QString& dossier);
// Tells the user, once, what was done.
void AnnonceReprise(const std::optional<RepriseRestauration>& reprise);
// At the program's start, before the company list: every restore left on the way in the data
// folder settled and told, the temporary archives of killed backups removed from the data folder
// and from the folders of the zip methods, and the temporary files of the data folder's shared
// files rewritten by rename (the settings, the backup history) removed.
QList<RepriseRestauration> RepriseSauvegardes();

// The manifest line: code, moment, the file names, "####".
QString TexteManifeste(const QString& code, const QString& moment, const QStringList& fichiers);
// The files of a company folder a backup takes: every file but the engine's lock and journal
// files and the manifests.
QStringList FichiersDossier(const QString& dossier);

struct EtatSauvegarde
{
    QString NomSauvegarde;
    QString FichierSauvegarde; // the archive or the copy's manifest found for a restore
    QString DossierRestauration;
    // The name of this program's executable, compared with the marker "*.sgf" of a backup.
    QString NomExecutable = QStringLiteral("VUREZO");
    // Called between the steps of a folder swap (tests stop a process there).
    std::function<void()> etape;
};
EtatSauvegarde& etatSauvegarde();

} // namespace company
