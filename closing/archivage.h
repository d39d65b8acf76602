#pragma once
// The archiving step of the monthly closing: which closed months may be archived for the tax
// authority, where and under which company name, and the hand-over to the legal archiving.
//
// The archive records live in the company file: SysArchiveE (the archive location, the company
// name of the archives and the archive password, one row) and SysArchiveL (one row per archive
// made: company name, period key, label, kind, first and last days, date, location). A period key
// is "M" (month) or "E" (fiscal year) followed by "yyyymm": March 2008 is M200803.
//
// The legal archiving engine itself (the archive file, its password, its record) installs itself
// behind ArchivageLegal; until it does, the default says the option is not available yet and
// nothing is archived.
//
//     closing::PreparationArchivage p = closing::InitArchivage();
//     if (p.cle.isEmpty()) ... // "Aucun archivage n'est possible"
//     closing::TraiterArchivage(p, p.libelles.first(), p.chemin, hote, titre);

#include "platform/vb/variant.h"

namespace dao {
class Database;
}

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace closing {

inline const QString MessageAucunArchivage = QStringLiteral("Aucun archivage n'est possible");
inline const QString MessageArchivageReussi = QStringLiteral("iL'archivage des données s'est terminé avec succès.");
// The last entry of the candidate locations: it opens the folder dialog.
inline const QString AutreChemin = QStringLiteral("Autre chemin...");

// The archive tables, created when missing.
void CreeTablesArchive();
// The archive unit recorded in `base` (an accounting company's database); the open company's when
// `base` records none, cannot be read or is nullptr; "" when none.
QString CheminArchive(dao::Database* base = nullptr);
// The folder of the user's documents that takes the archives while no unit is recorded.
inline const QString DossierArchivesVurezo = QStringLiteral("Archives Vurezo");
// The candidate archive units, ";"-separated, each once: "\\" + the server of a data folder on a
// network share, each fixed or network drive (none that stands for the file system's root or lies
// in the machine root), the removable media mounted, "Archives Vurezo" of the user's documents,
// `chemin` when not listed yet, "Autre chemin...". Folders are in Windows form without a final "\".
QString ListeCheminsArchive(const QString& chemin);
// The unit proposed while none is recorded: the server of a data folder on a network share; else
// "Archives Vurezo" of the user's documents; else the data folder's drive
// when the user may write there and it is not the file system's root; else "C:".
QString UniteArchiveParDefaut();
// Creates "Archives Vurezo" of the user's documents when `unite` names it and it is missing, as
// the user goes on with it; true when it was made.
bool CreeDossierArchivesVurezo(const QString& unite);
// The company name of the archives: the one recorded in `base` (when given); else NOMDOSSIER of
// section ARCHIVE of the company's Ste.ini; else the one recorded in the open company ("" when none).
QString NomDossierArchive(dao::Database* base = nullptr);
// True when `nom` is NomDossierArchive(base), letter case aside, or when that is "".
bool EstDossierArchive(const QString& nom, dao::Database* base = nullptr);
// True when that period is already archived under that company name.
bool PeriodeDejaArchivee(const QString& dossier, const QString& cle);
// The folder racine\ARCHIVES\dossier\cle (backslashes added where missing).
QString RepertoireArchive(const QString& racine, const QString& dossier, const QString& cle);

// One archivable month.
struct PeriodeArchive
{
    QString Cle; // "M" + "yyyymm"
    QString Libelle; // "mmm yyyy (Mensuel)"
    vb::DateVB Debut;
    vb::DateVB Fin;
    QString TypePeriode; // "M"
};
PeriodeArchive PeriodeMois(const vb::Variant& jour);
// The fiscal year from `debut` to `fin`: key "E" + the end as "yyyymm", label "mm-yyyy à mm-yyyy
// (Exercice)", type "E".
PeriodeArchive PeriodeExercice(const vb::Variant& debut, const vb::Variant& fin);

// The months every journal has closed, from the last one closed by all of them back to the start
// of the open fiscal years, newest first, without those already archived under `dossier`. Empty
// when a journal was never closed.
QList<PeriodeArchive> DefPeriodeArchive(const QString& dossier);

// The first day of the open fiscal period, from DefSte: the start of year N+1 when only that year
// is open (ExerEnCours 1; the day after year N's end when N+1 has no dates), else the start of year N.
vb::Variant PremierJourOuvert();

// The fiscal year before the current one (the year marked N in Exercices): the latest that ends
// before the current one begins, nothing when there is none, no such table or no year marked.
std::optional<PeriodeArchive> ExercicePrecedent();

// What the wizard's archive page starts from.
struct PreparationArchivage
{
    QString chemin; // the archive location proposed
    QStringList chemins; // the candidate locations, "Autre chemin..." last
    QString dossier; // the company name of the archives
    QList<PeriodeArchive> periodes; // newest first
    QStringList libelles; // the same months' labels, oldest first
    QString cle; // the key of the oldest month: the one proposed; "" when none
    bool uniteImposee = false; // the accounting company records the unit
    // The period of that label (compared in upper case), nullptr when none.
    const PeriodeArchive* periode(const QString& libelle) const;
};
// The location (the one recorded, else UniteArchiveParDefaut()), the company
// name of the archives (the one recorded when it is accepted, else the first "DOSSnn" accepted)
// and the archivable months.
PreparationArchivage InitArchivage();
// The unit (the one recorded in `compta`, an accounting company's database, else in the open
// company, else UniteArchiveParDefaut()) and the company name of the archives (the one recorded,
// else the first "DOSSnn" accepted), without periods. With `signaleUniteAbsente`, a unit recorded
// that is no longer an existing folder is said ("L'unité ... n'existe plus") and left for the
// default.
PreparationArchivage PreparationUniteEtNom(dao::Database* compta, bool signaleUniteAbsente);
// The periods in the reverse order of their list, each label put in front, the key the last one's.
void FixePeriodes(PreparationArchivage& p, const QList<PeriodeArchive>& periodes);
// The sessions the accounting company realised, from the latest end back to the oldest, without
// those realised here under `dossier`; none when its table cannot be read.
QList<PeriodeArchive> PeriodesComptabilite(dao::Database& compta, const QString& dossier);
// The calendar year: key "A" + December as "yyyymm", label "yyyy (Annuel)", type "A".
PeriodeArchive PeriodeAnnee(int annee);
// Without an accounting link: the months before today in this calendar year, newest first, then
// the calendar year before, without those realised under `dossier`.
QList<PeriodeArchive> PeriodesSansLien(const QString& dossier);
// The same for the year-end assistant: year N of the company record, alone, unless it is already
// archived under that company name (then no period and no key).
PreparationArchivage InitArchivageExercice();

// The wizard as the archive's progress host: a long task starts, steps, ends.
class HoteProgression
{
public:
    virtual ~HoteProgression() = default;
    // False when the user asked to stop.
    virtual bool SetProgress(long nombre, const QString& texte)
    {
        (void)nombre;
        (void)texte;
        return true;
    }
    virtual bool DoProgress(const QString& titre = QString(), const QString& texte = QString())
    {
        (void)titre;
        (void)texte;
        return true;
    }
    virtual void FinProgress() { }
    // How far the compression of the archive is, from 0 to 100.
    virtual void AvanceCompression(int pourcentage) { (void)pourcentage; }
};

// What the legal archiving is asked for one period.
struct DemandeArchive
{
    QString chemin;
    QString dossier;
    QString libelle;
    QString cle;
    QString type; // "M" or "E"
    vb::DateVB debut;
    vb::DateVB fin;
};

// The legal archiving engine: makes the archive of the period (it tells the user of its own
// failures) and returns true on success. The default says the option is not available yet.
class ArchivageLegal
{
public:
    virtual ~ArchivageLegal() = default;
    virtual bool CreeArchivePeriode(const DemandeArchive& demande, HoteProgression& hote);
};
// The engine installed (nullptr: the default).
void installeArchivageLegal(ArchivageLegal* archivage);
ArchivageLegal& archivageLegal();

// The archive of the period of that label at that location: true on success (said under
// `titre`), false when the label is unknown or the archiving failed.
bool TraiterArchivage(const PreparationArchivage& preparation, const QString& libelle, const QString& chemin,
    HoteProgression& hote, const QString& titre);

} // namespace closing
