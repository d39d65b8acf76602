/*
 * Backs up a company's folder and restores it, as a zip archive, as a plain copy with a manifest,
 * or by running the command lines a method defines for the workstation. ExecuteMethodeSauvegarde
 * reads the method and goes by TypeSR, "1" to back up and "2" to restore; built-in methods pass to
 * SauvegardeStandard or RestaurationStandard. A restore fills a staging folder beside the target,
 * checks it, then swaps it in by renames, noting its progress in a journal from which
 * RepriseRemplacementDossier can finish or undo it. VerifieSauvegardeExistante hands its findings
 * on through the shared EtatSauvegarde, so it must run before the restore that reads them. The
 * company is held exclusively and closed while a backup copies it or a restore swaps it.
 */
#include "company/sauvegarde.h"
#include "core/processus.h"

#include "company/methodessauvegarde.h"
#include "company/reservations.h"
#include "company/societes.h"
#include "company/volumes.h"
#include "core/etat.h"
#include "core/fichiers.h"
#include "core/gereerreur.h"
#include "core/ini.h"
#include "core/modbase.h"
#include "core/msgboite.h"
#include "core/schema.h"
#include "core/servicesecran.h"
#include "dialogs/saisie.h"
#include "platform/codepage/codepage.h"
#include "platform/dao/controle.h"
#include "platform/dao/dao.h"
#include "platform/vb/dates.h"
#include "platform/vb/erreur.h"
#include "platform/vb/horloge.h"
#include "platform/win/chemins.h"
#include "platform/win/fichieratomique.h"
#include "platform/win/fichiers.h"
#include "platform/win/machine.h"
#include "platform/win/processus.h"
#include "platform/win/renommage.h"
#include "platform/win/supports.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>

namespace company {

namespace {

    const QString kTable = QStringLiteral("SauveGarde");
    const QString kTitreSauvegarde = QStringLiteral("Sauvegarde");
    const QString kTitreRestauration = QStringLiteral("Restauration");
    const QString kTitreCreation = QStringLiteral("Création de dossier");
    // svg.dat is one record of this fixed size: two length bytes, low byte first, then at most 126
    // bytes of text, the rest filled with zeros.
    constexpr int TailleEnregistrementSvg = 128;
    // Width of a day column, which holds the name of the method scheduled for that day.
    constexpr int TailleJour = 30;
    // A medium smaller than that receives a set of volumes.
    constexpr std::uint64_t TailleMultiVolume = 8000000;

    QString codeDossier()
    {
        return core::dossier().CodeDossier;
    }
    QString repDonnees()
    {
        return core::AvecAntislash(core::programme().RepDonnees);
    }
    // Ends with a backslash, so callers glue file names straight onto it.
    QString repSociete()
    {
        return repDonnees() + codeDossier() + QLatin1Char('\\');
    }
    QString fichierSvg()
    {
        return repSociete() + QStringLiteral("svg.dat");
    }

    // A day without a backup holds an empty text, not Null: the column is required but accepts
    // zero length, and its default is the quoted empty expression.
    core::schema::Champ jour(const QString& nom)
    {
        return core::schema::texte(nom, TailleJour)
            .videPermis()
            .obligatoire()
            .parDefaut(QStringLiteral("\"\""));
    }

    // The layout CreeTableSauvegarde gives a new table. The index is called "Jour" but lies on
    // Defaut; since no column has that name, the search there for a field "Jour" does not mistake
    // this layout for the other one. The order of kJoursSauvegarde matters: SauvegardeProgrammee
    // takes its entries by weekday, Monday first.
    core::schema::Table tableSauvegarde()
    {
        core::schema::Table t(kTable, QStringLiteral("company"));
        t.champs = { core::schema::champ(QStringLiteral("Defaut"), dao::dbInteger)
                         .obligatoire()
                         .parDefaut(QStringLiteral("0")),
            core::schema::texte(QStringLiteral("Unite"), 50)
                .videPermis()
                .obligatoire()
                .parDefaut(QStringLiteral("\"\"")) };
        for (const QString& j : kJoursSauvegarde)
            t.champs.append(jour(j));
        t.index = { core::schema::indexSur(QStringLiteral("Jour"), QStringLiteral("Defaut")) };
        return t;
    }

    // Can be called again without harm, since it returns when the column is there. The width, zero
    // length, required flag and default are those of jour(), so a table gets the same column
    // whichever way it came by it; change both together.
    void ajouteDimanche(dao::Database& db)
    {
        dao::TableDef td = db.tableDefs()(kTable);
        if (td.fields().contains(QStringLiteral("Dimanche"))) return;
        dao::Field f = td.CreateField(QStringLiteral("Dimanche"), dao::dbText, TailleJour);
        f.setAllowZeroLength(true);
        f.setRequired(true);
        f.setDefaultValue(QStringLiteral("\"\""));
        td.fields().Append(f);
    }

    // Swallows vb::Erreur and nothing else. Destructors below depend on it: an exception leaving a
    // destructor ends the program, so a failed release or reopening has to stop here.
    template <typename F> void ignore(F&& f)
    {
        try {
            f();
        } catch (const vb::Erreur&) {
        }
    }

    // The date and time of a file as the messages show them.
    std::pair<QString, QString> dateHeure(const QString& fichier)
    {
        const std::optional<win::TempsFichier> t = win::GetFileTime(fichier);
        // An unreadable time gives two empty strings, so the message still appears, with blanks in
        // place of the date.
        if (!t) return {};
        return { t->derniereEcriture.toString(QStringLiteral("dd/MM/yy")),
            t->derniereEcriture.toString(QStringLiteral("HH:mm")) };
    }

    // The moment a dated archive's name gives ("<code>.2026-12-18_07h01m07[_2].zip"), else the
    // file's last write: the lists show the time the name says, not the end of the writing.
    QDateTime momentArchive(const QString& nom, const QDateTime& ecriture = {})
    {
        // Only a name in exactly three parts is dated. "ABC.2026-12-18_07h01m07_2.zip" has the
        // middle part "2026-12-18_07h01m07_2", whose first 19 characters are the moment, without
        // the rank. "ABC.zip" has two parts and falls back on the last write, which is an invalid
        // date when the caller gave none.
        const QStringList parties = nom.split(u'.');
        if (parties.size() != 3) return ecriture;
        const QDateTime d
            = QDateTime::fromString(parties.at(1).left(19), QStringLiteral("yyyy-MM-dd_HH'h'mm'm'ss"));
        return d.isValid() ? d : ecriture;
    }

    // Gives the company code of an archive, dated or not: "ABC.zip" and
    // "ABC.2026-12-18_07h01m07.zip" both give "ABC". A name without a dot comes back whole.
    QString partieAvantPoint(const QString& nom)
    {
        return nom.section(QLatin1Char('.'), 0, 0);
    }

    // Newest first; two of the same moment in the order of their names, which for dated archives
    // is the order they were written in.
    bool plusRecente(const QDateTime& a, const QString& nomA, const QDateTime& b, const QString& nomB)
    {
        // Has to stay a strict order, as std::stable_sort requires: the same moment and the same
        // name give false both ways. With equal moments "ABC.2026-12-18_07h01m07_2.zip" comes
        // before the one without "_2", because "_" sorts after ".".
        if (a != b) return a > b;
        return nomA.compare(nomB, Qt::CaseInsensitive) > 0;
    }

    // The latest archive of a folder (ending with "\") whose name is `base` ("<code>" or "_<code>"):
    // "<base>.zip" or a dated "<base>.<moment>.zip"; its full path, nothing when there is none.
    std::optional<win::EntreeRepertoire> derniereArchive(const QString& dossier, const QString& base)
    {
        std::optional<win::EntreeRepertoire> r;
        // Two patterns and not the single "ABC*.zip", which would also take the archives of a
        // company ABCD.
        for (const QString& motif :
            QStringList { base + QStringLiteral(".zip"), base + QStringLiteral(".*.zip") })
            for (const win::EntreeRepertoire& e : win::FindFiles(dossier + motif)) {
                if (e.attributs & win::FILE_ATTRIBUTE_DIRECTORY) continue;
                // Ranked by the file's last write, not by the moment in its name; the name decides
                // only between equal times.
                if (!r || plusRecente(e.derniereEcriture, e.nom, r->derniereEcriture, r->nom)) r = e;
            }
        return r;
    }

    // The unit of a path: a folder of a mounted removable medium is on that medium's unit.
    unsigned typeLecteur(const QString& chemin)
    {
        // A network path has no drive letter to ask about, so it is remote without a call.
        if (chemin.startsWith(QLatin1String("\\\\"))) return win::DRIVE_REMOTE;
        // A longer path is asked about whole, so that a folder on a mounted medium is seen as
        // such. A bare drive is brought to its root form first: "a:" and "a:\" both become "A:\".
        return win::GetDriveType(chemin.size() > 3 ? chemin : chemin.left(2).toUpper() + QLatin1Char('\\'));
    }

    // The unit as the messages name it: a mounted medium by its label, a drive by its letter ("A:").
    QString nomUnite(const QString& chemin)
    {
        if (const QString libelle = win::libelleSupport(chemin); !libelle.isEmpty()) return libelle;
        return chemin.left(2).toUpper();
    }

    // The root of the unit of a path, with its "\": a mounted medium's folder, else the drive's root.
    QString racineUnite(const QString& chemin)
    {
        if (const QString dossier = win::dossierSupport(chemin); !dossier.isEmpty())
            return core::AvecAntislash(win::cheminWindows(dossier));
        return chemin.left(2) + QLatin1Char('\\');
    }

    // Puts the archive written aside onto the medium once its free space (with the room of the
    // earlier archive it replaces) is known to hold it: nothing is written on a medium too small.
    ResultatZip copieSurSupport(const QString& aside, const QString& archive)
    {
        const QString source = win::cheminLinux(aside);
        const QString cible = win::cheminLinux(archive);
        const qint64 taille = QFileInfo(source).size();
        std::uint64_t libre = 0, total = 0;
        // A medium whose space cannot be read is refused before a byte is written to it.
        if (!win::GetDiskFreeSpaceEx(archive, libre, total)) return { ZipCreationImpossible, {} };
        const qint64 remplace = QFileInfo(cible).isFile() ? QFileInfo(cible).size() : 0;
        if (static_cast<std::uint64_t>(taille) > libre + static_cast<std::uint64_t>(remplace))
            return { ZipDisquePlein, {} };
        // The copy arrives under a temporary name and takes the archive's name only once complete.
        // When the copy or the rename fails, the temporary file goes and an earlier archive keeps
        // its place.
        const QString provisoire = cible + QStringLiteral(".tmp");
        // QFile::copy refuses to write over an existing file, so a temporary left by a stopped run
        // would block each later backup.
        QFile::remove(provisoire);
        if (!QFile::copy(source, provisoire) || !win::renomme(provisoire, cible)) {
            QFile::remove(provisoire);
            return { ZipErreurEcriture, {} };
        }
        return {};
    }

    // The company taken for this workstation alone while a backup or restore copies it: no
    // other workstation may have it open or run an option in it meanwhile. Entries of this
    // workstation (the company in use, the backup option) are not conflicts.
    class Exclusivite
    {
    public:
        // Two flags, because being allowed and being registered differ. When the rights checks are
        // off, the hold is granted without an entry, so m_prise is true while m_inscrite stays
        // false and the destructor has nothing to release.
        explicit Exclusivite(int option)
            : m_option(option)
        {
            if (controleDroits().SansControleDroits) {
                m_prise = true;
                return;
            }
            m_prise = VerifSocieteLibre(option, true);
            m_inscrite = m_prise;
        }
        ~Exclusivite()
        {
            if (m_inscrite) ignore([&] { LibereOptionExclusive(m_option); });
        }
        // Has to be asked before the files are touched: the constructor does not throw for a
        // refusal, it only leaves this false.
        bool prise() const { return m_prise; }

    private:
        int m_option;
        bool m_prise = false;
        bool m_inscrite = false;
    };

    // The company closed for a copy and opened again however the copy ends.
    class SocieteFermee
    {
    public:
        // Declared after Exclusivite wherever both are used. Destruction runs in reverse, so the
        // company is open again here before the hold that keeps other workstations out is
        // released.
        SocieteFermee() { servicesSociete().FermeDossier(); }
        ~SocieteFermee()
        {
            ignore([] { servicesSociete().OuvreSte(); });
        }
    };

    // True means that nothing is left at that path, so a missing folder counts as success. The
    // empty path has to stop here: a QDir made from it stands for the current directory.
    bool supprimeArborescence(const QString& dossier)
    {
        const QString l = win::cheminLinux(dossier);
        return l.isEmpty() || !QFileInfo::exists(l) || QDir(l).removeRecursively();
    }

    // The staging folder beside a folder restored into: a name a company code can never be.
    QString dossierProvisoire(const QString& cible, const QString& suffixe)
    {
        // "C:\Data\ABC\" with ".rst" gives "C:\Data\ABC.rst\". Lying in the same parent folder, it
        // can take the company's name by a rename instead of a second copy.
        return core::SansAntislash(cible) + suffixe + QLatin1Char('\\');
    }

    // "ABC.vol" gets the mark "ABC.vol.encours". RepriseSauvegardes goes back from the mark to the
    // file by cutting those eight last characters, so the suffix cannot change here alone.
    QString marqueVolumes(const QString& aside)
    {
        return win::cheminLinux(aside) + QStringLiteral(".encours");
    }

    // The journal of a restore into a folder is the mark "<folder>.rst.encours" its process holds
    // while it runs: how far the swap went and which backup it restores. A start of the program
    // finds it unlocked when that process died, and completes or rolls back from what it says.
    const QString kEtatCopie = QStringLiteral("copie"); // the staging folder is being filled
    const QString kEtatVerifie = QStringLiteral("verifie"); // it is whole and checked: the swap may begin
    const QString kEtatInstalle = QStringLiteral("installe"); // it has the folder's name

    // The final backslash is taken off first, so "ABC" and "ABC\" lead to the same journal. The
    // restore and its recovery must meet on one file for the lock to mean something.
    QString cheminJournal(const QString& cible)
    {
        return win::cheminLinux(core::SansAntislash(cible) + QStringLiteral(".rst.encours"));
    }

    // The whole archive a restore from volumes reads, written beside the folder.
    QString cheminJointure(const QString& cible)
    {
        return win::cheminLinux(core::SansAntislash(cible) + QStringLiteral(".jnt"));
    }

    // Both texts stay empty when the journal was taken but holds no such lines; the recovery then
    // judges by the folders it finds.
    struct ContenuJournal
    {
        QString etat;
        QString archive;
    };

    ContenuJournal litJournal(const win::MarqueTravail& marque)
    {
        ContenuJournal r;
        // Reads back what JournalRestauration::etat writes: "Etat=" and "Archive=" lines ending in
        // CR LF. Other lines are passed over, and the text after the equals sign is taken as it
        // is, so a path may itself contain one.
        for (const QString& ligne : codepage::fromCp1252(marque.lit()).split(QStringLiteral("\r\n"))) {
            if (ligne.startsWith(QLatin1String("Etat="))) r.etat = ligne.mid(5);
            if (ligne.startsWith(QLatin1String("Archive="))) r.archive = ligne.mid(8);
        }
        return r;
    }

    // Lives as long as the restore it describes. The mark is taken in the constructor and kept in
    // m_marque, so holding the object is what tells other processes that the folder is busy.
    class JournalRestauration
    {
    public:
        JournalRestauration(const QString& cible, const QString& archive)
            : m_archive(archive)
            , m_marque(win::MarqueTravail::prend(cheminJournal(cible), false))
        {
            // Written at once, so that a restore killed while the staging folder fills already
            // leaves the name of its archive. If the mark was not obtained, etat writes nothing
            // and the other process's journal is left alone.
            etat(kEtatCopie);
        }
        // False when another process restores into that folder now.
        bool pris() const { return m_marque.has_value(); }
        // State and archive are written together at each change, so the journal names its backup
        // in every state it passes through.
        void etat(const QString& etat)
        {
            if (m_marque)
                m_marque->ecrit(codepage::toCp1252(QStringLiteral("Etat=") + etat
                    + QStringLiteral("\r\nArchive=") + m_archive + QStringLiteral("\r\n")));
        }

    private:
        QString m_archive;
        std::optional<win::MarqueTravail> m_marque;
    };

    // A restore may begin into that folder: what a killed one left there is settled first (and
    // told), and none runs there elsewhere; false after a message otherwise.
    bool restaurationPossible(const JournalRestauration& journal)
    {
        // Callers leave at once on false, before they touch the staging folder, which then belongs
        // to the process that holds the journal.
        if (journal.pris()) return true;
        core::MsgBoite(
            QStringLiteral("!#Une restauration de ce dossier est déjà en cours sur un autre poste.")
                + QStringLiteral("@La restauration est annulée."),
            kTitreRestauration);
        return false;
    }

    // Puts a whole staging folder in the place of `cible` (created when missing); on failure the
    // former folder stays as it was.
    bool installeDossier(const QString& provisoire, const QString& cible, JournalRestauration& journal)
    {
        // The swap for ABC: ABC becomes ABC.old, ABC.rst becomes ABC, then ABC.old is deleted. At
        // each moment one whole folder exists under a name RepriseRemplacementDossier knows, so
        // keep this order and these suffixes.
        const QString ancien = dossierProvisoire(cible, QStringLiteral(".old"));
        // A folder left under this name would make the first rename fail. The callers have run the
        // recovery beforehand, so it no longer holds the only copy of a company.
        supprimeArborescence(ancien);
        const QString c = core::SansAntislash(cible);
        const bool existait = core::DossierExiste(c);
        // An optional callback from the shared state, run before each of the two renames and
        // before the former folder is deleted.
        const std::function<void()>& etape = etatSauvegarde().etape;
        if (etape) etape();
        // Nothing has changed yet if this fails. A target that does not exist has nothing to set
        // aside, and the staging folder simply takes the name.
        if (existait && !win::MoveFile(c, core::SansAntislash(ancien))) return false;
        if (etape) etape();
        if (!win::MoveFile(core::SansAntislash(provisoire), c)) {
            // The second rename failed after the first had succeeded, so the former folder gets
            // its name back.
            if (existait) win::MoveFile(core::SansAntislash(ancien), c);
            return false;
        }
        // Recorded before the former folder is deleted: a start after a kill during the deletion
        // then knows the new folder is the right one.
        journal.etat(kEtatInstalle);
        if (etape) etape();
        supprimeArborescence(ancien);
        return true;
    }

    // The company loading again, without the workstation option checks.
    void rechargeSociete()
    {
        // The flag is shared by the whole program, so its earlier value is kept and put back. The
        // call runs inside ignore, otherwise a vb::Erreur would leave the checks switched off.
        bool& sans = controleDroits().SansControleDroits;
        const bool avant = sans;
        sans = true;
        ignore([] { servicesSociete().TraitementChargement(); });
        sans = avant;
    }

    QString texteDuMessage(bool sauvegarde)
    {
        return sauvegarde ? QStringLiteral("@ La sauvegarde est annulée. ")
                          : QStringLiteral("@La restauration est annulée.");
    }

    // Copies the files into the folder; the name of the first that failed, or nothing.
    std::optional<QString> copieFichiers(
        FenetreSauvegarde& f, const QString& source, const QStringList& fichiers, const QString& cible)
    {
        // Stops at the first failure and leaves what was already copied, for the caller to clear.
        // Both folders must end with a backslash, since the names are appended directly.
        int n = 0;
        for (const QString& nom : fichiers) {
            f.DoProgress(++n, QStringLiteral("Fichier : ") + nom);
            if (!core::CopieFichier(source + nom, cible + nom)) return nom;
        }
        return std::nullopt;
    }

    // Why the files of a staging folder cannot replace a company, or nothing when they can: the
    // company database is there, no two names differ only by case, and every database opens
    // read-only as a sound database of the engine (the company's with its tables).
    std::optional<QString> refusRestauration(const QString& provisoire)
    {
        // Collects the names first, since the test for doubles needs those already seen, then
        // opens the databases. Only files directly in the folder count.
        QStringList vus;
        bool baseSociete = false;
        for (const win::EntreeRepertoire& e : win::FindFiles(provisoire + QStringLiteral("*.*"))) {
            if (e.attributs & win::FILE_ATTRIBUTE_DIRECTORY) continue;
            // A Linux disk can hold "Base.mdb" and "BASE.MDB" side by side, while names are
            // compared here without regard to case; which of the two the program would open is
            // then undecided.
            if (vus.contains(e.nom, Qt::CaseInsensitive))
                return QStringLiteral("la sauvegarde contient deux fichiers %1 qui ne diffèrent que par la casse")
                    .arg(e.nom);
            vus.append(e.nom);
        }
        for (const QString& nom : std::as_const(vus)) {
            if (!nom.endsWith(QLatin1String(".mdb"), Qt::CaseInsensitive)) continue;
            // Only the company database must contain given tables. Other databases get an empty
            // list, so they are checked for soundness alone.
            const bool societe = nom.compare(core::schema::BaseDossier, Qt::CaseInsensitive) == 0;
            baseSociete = baseSociete || societe;
            const QStringList tables = societe ? QStringList { QStringLiteral("DefSte"), QStringLiteral("PlanCp"),
                                                     QStringLiteral("Journaux"), QStringLiteral("EcrEnt"),
                                                     QStringLiteral("Ecritures") }
                                               : QStringList();
            // An empty reason means the database passed. The first one that fails ends the check
            // and is named in the refusal.
            const QString raison = dao::ControleBase(provisoire + nom, tables);
            if (!raison.isEmpty()) return QStringLiteral("%1 : %2").arg(nom, raison);
        }
        // Also the end reached by an empty staging folder, which would otherwise replace the
        // company with nothing.
        if (!baseSociete)
            return QStringLiteral("la sauvegarde ne contient pas la base de la société (%1)")
                .arg(core::schema::BaseDossier);
        return std::nullopt;
    }

    // Restores the files of a staging folder, once whole and sound, into the folder restored into.
    bool termineRestauration(
        FenetreSauvegarde& f, const QString& provisoire, const QString& cible, JournalRestauration& journal)
    {
        // Checked before the company is closed or held, so a refused backup costs only the staging
        // folder.
        if (const std::optional<QString> refus = refusRestauration(provisoire)) {
            supprimeArborescence(provisoire);
            f.HistoSvgRst_Close(false, false);
            core::MsgBoite(QStringLiteral("!#La sauvegarde ne peut pas être restaurée :@") + *refus + u'.'
                    + texteDuMessage(false) + QStringLiteral("@Le dossier est resté tel qu'il était."),
                kTitreRestauration);
            return false;
        }
        // From here a killed restore can be completed. The state must be on disk before the first
        // rename, because between the two renames the company has no folder under its own name and
        // the recovery finishes the swap only from this state or the next.
        journal.etat(kEtatVerifie);
        // Stays false both when the hold is refused and when the swap fails; either way the former
        // folder stands and the same message follows.
        bool ok = false;
        {
            // The inner block ends the closing and the hold before the company is loaded again
            // below.
            const Exclusivite exclusive(OptionRestauration);
            if (exclusive.prise()) {
                const SocieteFermee fermee;
                ok = installeDossier(provisoire, cible, journal);
            }
        }
        // After a good swap the folder no longer has this name and the call finds nothing; after a
        // failure it clears the copy.
        supprimeArborescence(provisoire);
        // The restored company comes back before the history is written, whatever that gives.
        if (ok) rechargeSociete();
        f.HistoSvgRst_Close(false, ok);
        if (!ok) {
            core::MsgBoite(QStringLiteral("!#Le dossier n'a pu être remplacé.") + texteDuMessage(false),
                kTitreRestauration);
            return false;
        }
        return true;
    }

} // namespace

// One instance for the process, shared by the functions here. It carries the restore's target
// folder, file and name from VerifieSauvegardeExistante to RestaurationStandard, so two restores
// cannot be prepared at the same time.
EtatSauvegarde& etatSauvegarde()
{
    return core::processus().etat<EtatSauvegarde>();
}

// ---------------------------------------------------------------- the window's services

void FenetreSauvegarde::SetProgress(int total, int debut)
{
    (void)total;
    (void)debut;
    // The total and the start are not used: progress is the hourglass alone, which FinProgress
    // takes away.
    core::ecran().PointeurSouris(core::PointeurSablier);
}

// The operations call this at each step with a file number or a percentage; here both are dropped.
void FenetreSauvegarde::DoProgress(int nb, const QString& texte)
{
    (void)nb;
    (void)texte;
}

void FenetreSauvegarde::FinProgress()
{
    core::ecran().PointeurSouris(0);
}

void FenetreSauvegarde::HistoSvgRst_Init(bool sauvegarde, const QString& source, const QString& origine)
{
    // The entry starts without a result, which marks it as open until HistoSvgRst_Close fills it
    // in.
    historique.append({ sauvegarde, source, origine, std::nullopt });
    // A history that cannot be written stops the operation before it starts: the caller reports it.
    m_fichierHistorique.Init(sauvegarde, source, origine);
}

void FenetreSauvegarde::HistoSvgRst_Close(bool sauvegarde, bool ok)
{
    // Closes the last entry only if it is open and of the same direction. Otherwise an entry is
    // added, so that the result of an earlier operation is not overwritten. ok is optional: the
    // test asks whether a result is there, not whether it was a good one, so a failed entry counts
    // as closed too.
    if (historique.isEmpty() || historique.last().ok || historique.last().sauvegarde != sauvegarde)
        historique.append({ sauvegarde, QString(), QString(), std::nullopt });
    historique.last().ok = ok;
    // Its errors reach the caller, which reports them.
    m_fichierHistorique.Close(sauvegarde, ok);
}

// Expects the history entry opened by the caller and closes it on both returns. The archive is
// written either directly to its place or, for volumes and removable media, to "<code>.vol" in the
// data folder and from there to the medium.
bool FenetreSauvegarde::SetZip(
    const QString& source, const QString& cible, bool modeSecu, const QString& nomArchive)
{
    // Without a given name the archive is "ABC.zip", or "_ABC.zip" for a safety backup, so that
    // the two lie in one folder without replacing each other.
    const QString archive = core::AvecAntislash(cible)
        + (nomArchive.isEmpty()
                ? (modeSecu ? QStringLiteral("_") : QString()) + codeDossier() + QStringLiteral(".zip")
                : nomArchive);
    // A safety backup is written in one piece, whatever TestDisk decided about the medium.
    if (modeSecu) MultiVolume = false;
    const bool volumes = MultiVolume;
    // A removable medium receives the archive once it is whole and known to fit.
    const bool support = !volumes && !modeSecu && typeLecteur(cible) == win::DRIVE_REMOVABLE;
    ResultatZip r;
    {
        const Exclusivite exclusive(OptionSauvegarde);
        if (!exclusive.prise()) {
            HistoSvgRst_Close(true, false);
            TraitementEnCours = false;
            return false;
        }
        const SocieteFermee fermee;
        // A set of volumes goes to the root of the unit, so no folder is prepared for it.
        if (!volumes) CreeRepertoires(core::SansAntislash(cible));
        SetProgress(100, 0);
        // The engine's own files are no part of a backup; each database is whole in its file
        // once its write-ahead log is folded in.
        const QStringList fichiers = FichiersDossier(source);
        // Comes after the company is closed: folding the logs in while it was still open could
        // leave later changes outside the database files.
        for (const QString& nom : fichiers)
            if (nom.endsWith(QLatin1String(".mdb"), Qt::CaseInsensitive))
                dao::DBEngine().videJournal(source + nom);
        // A set of volumes is cut from the whole archive, written aside in the data folder under
        // the run's mark, so that a start after a kill removes it.
        const QString aside = repDonnees() + codeDossier() + QStringLiteral(".vol");
        const bool aPart = volumes || support;
        // Has to live until the end of the block. While it is held, RepriseSauvegardes in another
        // process cannot take the mark and so leaves the ".vol" file alone.
        const std::optional<win::MarqueTravail> marqueDecoupe
            = aPart ? win::MarqueTravail::prend(marqueVolumes(aside), true) : std::nullopt;
        r = EcritArchiveZip(
            source, fichiers, aPart ? aside : archive,
            [this](const QString& fichier, int pourcentage) {
                DoProgress(pourcentage, QStringLiteral("Fichier en cours : ") + fichier);
                return true;
            },
            [this](const QString& fichier, int raison) { FichierIgnore(fichier, raison); });
        // Cutting starts only from a good archive. InsereVolume asks for each medium and gives
        // false when the user cancels.
        if (volumes && r.ok())
            r = EcritVolumes(win::cheminLinux(aside), racineUnite(cible),
                codeDossier() + QStringLiteral(".zip"),
                [this, cible](int numero) { return InsereVolume(numero, cible); });
        if (support && r.ok()) r = copieSurSupport(aside, archive);
        // The file set aside goes whether the transfer worked or not; the mark is still held at
        // this point.
        if (aPart) win::DeleteFile(aside);
        FinProgress();
    }
    // Outside the inner block, so the company is open again and the hold released while the
    // message waits for its answer.
    HistoSvgRst_Close(true, r.ok());
    if (!r.ok()) {
        core::MsgBoite(TexteErreurZip(r.code) + texteDuMessage(true), kTitreSauvegarde);
    } else {
        core::MsgBoite(modeSecu ? QStringLiteral("i#La sauvegarde sécurisée est terminée")
                                : QStringLiteral("i#La sauvegarde est terminée"),
            kTitreSauvegarde);
        // Only a successful backup sets the date, as SauvegardeDuJour takes it for proof that
        // today's backup was made.
        EcritDateSauvegarde();
    }
    TraitementEnCours = false;
    return r.ok();
}

// Joins the volumes if there are several, extracts into the ".rst" folder beside the target and
// leaves the check and the swap to termineRestauration. Until then the company's own folder is not
// written to, so a failure on the way only clears the staging folder.
bool FenetreSauvegarde::GetZip(const QString& source, const QString& dest)
{
    const QString provisoire = dossierProvisoire(dest, QStringLiteral(".rst"));
    // Has to precede the journal below. The recovery takes the same mark and would find it held,
    // and the new journal overwrites the state the recovery needs to read.
    AnnonceReprise(RepriseRemplacementDossier(dest));
    JournalRestauration journal(dest, source);
    if (!restaurationPossible(journal)) {
        TraitementEnCours = false;
        HistoSvgRst_Close(false, false);
        return false;
    }
    // Extraction into a folder with old content would mix the files of two backups.
    supprimeArborescence(provisoire);
    SetProgress(100, 0);
    // Read as a set: from its last volume on, a single archive being a set of one.
    const QString jointure = cheminJointure(dest);
    QString joint;
    ResultatZip r = JointVolumes(source, jointure, [this, source](int numero) { return InsereVolume(numero, source); }, joint);
    if (r.ok())
        r = ExtraitArchiveZip(win::cheminWindows(joint), provisoire, [this](const QString& fichier, int pourcentage) {
            DoProgress(pourcentage, QStringLiteral("Fichier en cours : ") + fichier);
            return true;
        }, [this](const QString& fichier, int raison) { FichierIgnore(fichier, raison); });
    // Deletes the joined file by its own name and not through joint, the path the archive was read
    // from.
    QFile::remove(jointure);
    FinProgress();
    TraitementEnCours = false;
    if (!r.ok()) {
        supprimeArborescence(provisoire);
        HistoSvgRst_Close(false, false);
        // A message that came with the result is more exact than the general text for its code, so
        // it is preferred.
        const QString texte = r.message.isEmpty() ? TexteErreurZip(r.code) : r.message;
        core::MsgBoite(texte + texteDuMessage(false), kTitreRestauration);
        return false;
    }
    // Manifests that came with the archive are no part of the company.
    for (const win::EntreeRepertoire& e : win::FindFiles(provisoire + QStringLiteral("*.svg")))
        win::DeleteFile(provisoire + e.nom);
    // termineRestauration has already shown its message and closed the history when it returns
    // false.
    if (!termineRestauration(*this, provisoire, dest, journal)) return false;
    core::MsgBoite(QStringLiteral("i#La restauration est terminée."), kTitreRestauration);
    return true;
}

bool FenetreSauvegarde::SauveDisk(const QString& source, const QString& cible, bool modeSecu)
{
    const QString unite = nomUnite(cible);
    // Buttons are numbered from 1 in the order of the list. An answer other than Ok ends the
    // backup before the medium is tested or the history opened.
    if (core::MsgBoite(QStringLiteral("i#Veuillez insérer la disquette N° 1 dans le lecteur ") + unite
                + QStringLiteral(
                    "@@Attention: Toutes les données contenues sur le support seront effacées !"),
            kTitreSauvegarde, QStringLiteral("+&Ok;-&Annuler"))
        != 1)
        return false;
    TypeLecteur = cible;
    // Must come before SetZip, since it sets MultiVolume from the size of the medium. It also
    // comes before the history, so a missing medium leaves no entry.
    if (!TestDisk(cible)) return false;
    HistoSvgRst_Init(true, source);
    const bool ok = SetZip(source, cible, modeSecu);
    Ferme();
    return ok;
}

// Goes through the archives on the medium one by one and asks about each. The result is true as
// soon as one was restored, even if a later one fails or is cancelled.
bool FenetreSauvegarde::RestaureDisk(const QString& source, const QString& dest)
{
    const QString unite = nomUnite(source);
    if (core::MsgBoite(
            QStringLiteral("i#Veuillez insérer la disquette N°1 (ou la dernière disquette @ de sauvegarde si "
                           "votre jeu contient plusieurs disquettes) @ dans le lecteur ")
                + unite,
            kTitreRestauration, QStringLiteral("+&Ok;-&Annuler"))
        != 1)
        return false;
    if (!TestDisk(source)) return false;
    const QString dossier = core::AvecAntislash(source);
    // Kept apart so that the message about a missing file appears only when no restore was
    // attempted; after a failed attempt the reason has already been told.
    bool restaure = false, tentee = false;
    for (const win::EntreeRepertoire& e : win::FindFiles(dossier + QStringLiteral("*.zip"))) {
        const QString nom = partieAvantPoint(e.nom);
        QString cible = dest;
        if (nom != codeDossier()) {
            // An archive whose code is neither the current company nor an entry of the data folder
            // is passed over without a question.
            if (!EntreeDonneesExiste(nom)) continue;
            etatSauvegarde().DossierRestauration.clear();
            const int choix = core::MsgBoite(QStringLiteral("!#Le dossier sauvegardé (") + nom
                    + QStringLiteral(") est différent du dossier en cours (") + codeDossier()
                    + QStringLiteral(") .@Vous pouvez écraser le dossier en cours, ou restaurer la "
                                     "société@dans un nouveau dossier ."),
                kTitreRestauration, QStringLiteral("&Ecraser;&Nouveau dossier;+-&Annuler"));
            // Cancel ends the whole run, not just this archive, and reports what was restored
            // before.
            if (choix != 1 && choix != 2) return restaure;
            if (choix == 2) {
                dialogs::DemandeSaisie d;
                d.legende = QStringLiteral("Autre dossier");
                d.libelle = QStringLiteral("Nom du dossier");
                bool accepte = false;
                while (core::ecran().OuvreFenetre(d, core::OuvertureModale) && d.valide)
                    if ((accepte = VerifNomDossierSauvegarde(d.texte.trimmed()))) break;
                // Leaving the name window, unlike Cancel above, gives up this archive only and
                // goes on to the next.
                if (!accepte) continue;
                cible = repDonnees() + d.texte.trimmed().toUpper() + QLatin1Char('\\');
            }
        } else {
            const auto [date, heure] = dateHeure(dossier + e.nom);
            if (core::MsgBoite(QStringLiteral("?#Voulez-vous restaurer le dossier ") + nom
                        + QStringLiteral(", @sauvegardé le ") + date + QStringLiteral(" à ") + heure,
                    kTitreRestauration, QStringLiteral("+&Oui;-&Non"))
                != 1)
                return restaure;
        }
        HistoSvgRst_Init(false, source, dossier + e.nom);
        // A refused archive has said why: the file was there.
        tentee = true;
        // GetZip stands first on purpose: with restaure first, the short circuit would skip each
        // archive after the first success.
        restaure = GetZip(dossier + e.nom, cible) || restaure;
        Ferme();
    }
    if (!restaure && !tentee)
        core::MsgBoite(QStringLiteral("!#Le fichier à restaurer n'existe pas ."), kTitreRestauration);
    return restaure;
}

bool FenetreSauvegarde::TestDisk(const QString& lecteur)
{
    std::uint64_t libre = 0, total = 0;
    // A unit that answers with a total size of zero is treated like an empty drive.
    if (!win::GetDiskFreeSpaceEx(racineUnite(lecteur), libre, total) || total == 0) {
        core::MsgBoite(QStringLiteral("!#La disquette n'est pas insérée dans le lecteur ") + nomUnite(lecteur)
                + QStringLiteral(
                    " ,est @ defectueuse ou n'est pas formatée .@ Veuillez insérer une autre disquette ."),
            TypeSR == QLatin1String("1") ? kTitreSauvegarde : kTitreRestauration);
        return false;
    }
    // Decided at backup only, against the total size and not the free space: a medium of 1,400,000
    // bytes gives volumes, one of 16,000,000 a single archive.
    if (TypeSR == QLatin1String("1")) MultiVolume = total < TailleMultiVolume;
    return true;
}

bool FenetreSauvegarde::VideDisk(const QString& lecteur)
{
    if (EffaceJeuPrecedent(racineUnite(lecteur), codeDossier() + QStringLiteral(".zip"))) return true;
    core::MsgBoite(QStringLiteral("!#Erreur durant la suppression des fichiers ."), kTitreSauvegarde);
    return false;
}

// The number 0 asks for the last volume of the set, where reading begins; other numbers ask for
// that volume. False means the user cancelled.
bool FenetreSauvegarde::InsereVolume(int numero, const QString& lecteur)
{
    const QString unite = nomUnite(lecteur);
    const QString texte = numero != 0
        ? QStringLiteral("i#@Veuillez insérer la disquette n°") + QString::number(numero)
            + QStringLiteral(" dans le lecteur ")
        : QStringLiteral("!#@Veuillez insérer la dernière disquette de ce jeu dans le lecteur ");
    return core::MsgBoite(texte + unite, QStringLiteral("Disquettes"), QStringLiteral("+&Ok;-&Annuler")) == 1;
}

void FenetreSauvegarde::FichierIgnore(const QString& fichier, int raison)
{
    core::BoiteMessage boite;
    boite.titre = QStringLiteral("Erreur de traitement fichier");
    boite.texte = TexteFichierIgnore(fichier, raison);
    boite.boutons = { QStringLiteral("OK") };
    // The single button answers both the default key and Escape, so the box can be closed either
    // way.
    boite.defaut = 0;
    boite.echap = 0;
    core::ecran().MontreMessage(boite);
}

// ---------------------------------------------------------------- table and svg.dat

void CreeTableSauvegarde()
{
    // Brings the table to the layout of tableSauvegarde. A missing table is created. One with a
    // sized "Jour" column is dropped, with its rows, and created anew, or gets the Sunday column
    // if it cannot be dropped. One whose "Jour" column has size 0 is left alone, and one without
    // that column gets Sunday when it lacks it. Database errors are swallowed, so callers must
    // still expect the table to be missing.
    dao::Database& db = core::base().DbDossier;
    if (db.isNothing()) return;
    ignore([&] {
        // Tables added through another connection would otherwise not be seen in the collection.
        db.tableDefs().Refresh();
        if (db.tableDefs().contains(kTable)) {
            dao::TableDef td = db.tableDefs()(kTable);
            if (td.fields().contains(QStringLiteral("Jour"))) {
                if (td.fields()(QStringLiteral("Jour")).Size() == 0) return;
                if (core::SupprimeTable(db, kTable, true) != core::StatutOk) {
                    ajouteDimanche(db);
                    return;
                }
                core::schema::CreeTable(db, tableSauvegarde());
                return;
            }
            ajouteDimanche(db);
            return;
        }
        core::schema::CreeTable(db, tableSauvegarde());
    });
}

QString LitDateSauvegarde()
{
    const std::optional<QByteArray> octets = win::litFichierOctets(fichierSvg());
    // A missing file or one too short for its length bytes gives an empty text, which readers take
    // as no backup.
    if (!octets || octets->size() < 2) return {};
    // The bytes 0x13 0x00 give 19. The casts to unsigned char keep a byte above 127 from turning
    // into a negative number.
    const int longueur
        = static_cast<unsigned char>(octets->at(0)) | (static_cast<unsigned char>(octets->at(1)) << 8);
    // The length is capped at the 126 bytes a record can hold, so a damaged length does not take
    // in more than the record.
    return codepage::fromCp1252(octets->mid(2, qMin(longueur, TailleEnregistrementSvg - 2)));
}

void EcritDateSauvegarde()
{
    // Cut to 126 bytes after conversion to the code page, since it is bytes and not characters
    // that must fit.
    const QByteArray texte = codepage::toCp1252(vb::CStr(vb::Now())).left(TailleEnregistrementSvg - 2);
    QByteArray enregistrement(TailleEnregistrementSvg, '\0');
    enregistrement[0] = static_cast<char>(texte.size() & 0xFF);
    enregistrement[1] = static_cast<char>((texte.size() >> 8) & 0xFF);
    // Replaces as many zeros as there are text bytes, so the record keeps its 128 bytes.
    enregistrement.replace(2, texte.size(), texte);
    win::ecritFichierOctets(fichierSvg(), enregistrement);
}

bool SauvegardeDuJour(const vb::DateVB& jour)
{
    try {
        const QString texte = LitDateSauvegarde();
        // The record starts with the date and goes on with the time, so the start is compared.
        // Rounding down removes the hour: 46374.29 becomes 46374, which converts to a date without
        // a time.
        return !texte.isEmpty() && texte.startsWith(vb::CStr(vb::DateVB(std::floor(jour.serie))));
    } catch (const vb::Erreur&) {
        // A record that cannot be read is no backup: the reminder and the schedule ask again.
        return false;
    }
}

// Puts the current company's code in place of the first "$Dossier", eight characters long:
// "D:\Svg\$Dossier" becomes "D:\Svg\ABC" for company ABC. Other texts come back unchanged.
QString RemplaceDossier(const QString& texte)
{
    QString r = texte;
    const qsizetype i = r.indexOf(QLatin1String("$Dossier"));
    if (i >= 0) r.replace(i, 8, codeDossier());
    return r;
}

QString RepriseRestauration::message() const
{
    QString texte
        = QStringLiteral("i#La restauration du dossier ") + dossier + QStringLiteral(" a été interrompue.@");
    texte += achevee
        ? QStringLiteral("Elle a été achevée : le dossier contient maintenant la sauvegarde restaurée.")
        : QStringLiteral("Elle a été annulée : le dossier est resté tel qu'il était avant la restauration.");
    // The journal may have held no archive name; the sentence about where the backup is kept is
    // then left out.
    if (archive.isEmpty()) return texte;
    return texte
        + (achevee ? QStringLiteral("@La sauvegarde restaurée reste conservée dans :@")
                   : QStringLiteral("@La sauvegarde à restaurer reste conservée dans :@"))
        + archive;
}

std::optional<RepriseRestauration> RepriseRemplacementDossier(const QString& dossier)
{
    const QString c = core::SansAntislash(dossier);
    if (c.isEmpty()) return std::nullopt;
    const QString ancien = core::SansAntislash(dossierProvisoire(dossier, QStringLiteral(".old")));
    const QString provisoire = core::SansAntislash(dossierProvisoire(dossier, QStringLiteral(".rst")));
    const QString journalLinux = cheminJournal(dossier);
    // Tested before the mark is taken, so a folder without leftovers costs four lookups and no
    // lock.
    const bool restes = core::DossierExiste(ancien) || core::DossierExiste(provisoire)
        || QFileInfo::exists(journalLinux) || QFileInfo::exists(cheminJointure(dossier));
    if (!restes) return std::nullopt;
    // A restore that still runs elsewhere holds its journal.
    const std::optional<win::MarqueTravail> marque = win::MarqueTravail::prend(journalLinux, false);
    if (!marque) return std::nullopt;
    const ContenuJournal journal = litJournal(*marque);
    // Found out now, because the steps below remove the folders that prove it.
    const bool commencee
        = !journal.etat.isEmpty() || core::DossierExiste(ancien) || core::DossierExiste(provisoire);
    QFile::remove(cheminJointure(dossier));
    RepriseRestauration r;
    r.dossier = c.mid(c.lastIndexOf(u'\\') + 1);
    r.archive = journal.archive;
    const bool existe = core::DossierExiste(c);
    // A journal still in the copying state means the staging folder may be incomplete, so it must
    // not be installed.
    const bool verifie = journal.etat == kEtatVerifie || journal.etat == kEtatInstalle;
    if (existe && core::DossierExiste(ancien)) {
        // Both renames were made: only the former folder was still to go.
        r.achevee = true;
    } else if (!existe && verifie && core::DossierExiste(provisoire)
        && !refusRestauration(core::AvecAntislash(provisoire))) {
        // The files were checked again just before. The result of the rename is kept, so if it
        // fails the rollback below still applies.
        r.achevee = win::MoveFile(provisoire, c);
    } else if (existe && journal.etat == kEtatInstalle) {
        // The new folder is in place and the former one already deleted: the kill came after the
        // real work.
        r.achevee = true;
    }
    // The rollback: the former folder had been set aside and nothing took its place.
    if (!r.achevee && !core::DossierExiste(c) && core::DossierExiste(ancien)) win::MoveFile(ancien, c);
    // After a completed swap this name is free already; after a rollback it removes the copy that
    // was not used.
    supprimeArborescence(provisoire);
    // The former folder is deleted only when a folder stands under the company's name; otherwise
    // it may be the last copy of the data.
    if (core::DossierExiste(c)) supprimeArborescence(ancien);
    // A volume file alone is no restore to tell of.
    if (!commencee) return std::nullopt;
    return r;
}

void AnnonceReprise(const std::optional<RepriseRestauration>& reprise)
{
    if (reprise) core::MsgBoite(reprise->message(), kTitreRestauration);
}

// Meant for a start of the program: settles interrupted restores first, then clears files of
// interrupted backups. Marks held by running processes are respected, so it can run while another
// workstation works in the same data folder.
QList<RepriseRestauration> RepriseSauvegardes()
{
    const QString donnees = repDonnees();
    QStringList dossiers;
    const QDir d(win::cheminLinux(donnees));
    for (const QString& nom : d.entryList({ QStringLiteral("*.rst"), QStringLiteral("*.old"),
                                              QStringLiteral("*.rst.encours"), QStringLiteral("*.jnt") },
             QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        // "ABC.rst", "ABC.old" and "ABC.rst.encours" all lead to "ABC" by cutting at the first
        // dot. The test for doubles then makes sure the company is settled, and told of, once.
        const QString dossier = nom.left(nom.indexOf(u'.'));
        if (!dossier.isEmpty() && !dossiers.contains(dossier, Qt::CaseInsensitive)) dossiers.append(dossier);
    }
    QList<RepriseRestauration> faites;
    for (const QString& dossier : std::as_const(dossiers))
        if (const std::optional<RepriseRestauration> r
            = RepriseRemplacementDossier(donnees + dossier + u'\\')) {
            AnnonceReprise(r);
            faites.append(*r);
        }
    // The whole archive of a set of volumes a killed backup was cutting.
    for (const QString& nom : d.entryList({ QStringLiteral("*.vol.encours") }, QDir::Files | QDir::Hidden)) {
        // "ABC.vol.encours" without its last eight characters is "ABC.vol", the file the mark
        // stands for.
        const QString aside = donnees + nom.chopped(8);
        if (const std::optional<win::MarqueTravail> marque
            = win::MarqueTravail::prend(marqueVolumes(aside), false))
            win::DeleteFile(aside);
    }
    // The shared files rewritten by rename (the settings, the backup history).
    win::retireRestesEcritures(win::cheminLinux(donnees));
    // The archives: in the data folder (the safety backups), in the folders of the methods.
    RetireRestesArchives(donnees);
    for (const MethodeSauvegarde& m : MethodesListees()) {
        // Other methods hold command lines in this field instead of a folder, and a copying method
        // writes no archives.
        if (!m.integree() || !m.zip()) continue;
        const QString dossier = RemplaceDossier(m.sauvegarde);
        if (!dossier.isEmpty() && core::DossierExiste(dossier)) RetireRestesArchives(dossier);
    }
    return faites;
}

// ---------------------------------------------------------------- methods

QString FichierMethodesPoste()
{
    return win::GetWindowsDirectory() + QStringLiteral("\\QORSVG.INI");
}

// Reads one method from its section of the settings. For a built-in method the three path fields
// come from that section, for others from the commands of this workstation.
MethodeSauvegarde LitMethode(int n)
{
    MethodeSauvegarde m;
    const QString section = SectionMethode(n);
    m.numero = n;
    m.nom = core::LitIni(section, QStringLiteral("Nom"));
    m.standard = core::LitIni(section, QStringLiteral("standard"));
    // Name and standard value must be read before this is called: integree() decides the source,
    // and the name is passed on to CommandesPoste.
    auto lit = [&](const QString& cle) {
        if (m.integree()) return core::LitIni(section, cle);
        return CommandesPoste(n, m.nom, cle);
    };
    m.sauvegarde = lit(QStringLiteral("sauvegarde"));
    m.restauration = lit(QStringLiteral("restauration"));
    m.sauvegardesecurite = lit(QStringLiteral("sauvegardesecurite"));
    m.securise = !core::LitIni(section, QStringLiteral("Mode sécurisé")).isEmpty();
    // Only "O", in either case, turns dated archives on; a missing key leaves them off.
    m.datee = core::LitIni(section, CleArchivesDatees).compare(QLatin1String("O"), Qt::CaseInsensitive) == 0;
    return m;
}

// Sections without a name are gaps and are skipped, so an index in this list can differ from the
// section number. Use numero to go back to the section.
QList<MethodeSauvegarde> MethodesListees()
{
    QList<MethodeSauvegarde> r;
    for (int n = 0; n < NombreMethodes; ++n)
        if (!core::LitIni(SectionMethode(n), QStringLiteral("Nom")).isEmpty()) r.append(LitMethode(n));
    return r;
}

QStringList InfosMethode(int numero)
{
    QString dossier;
    bool zip = false;
    // A negative number leaves the folder empty, and InfosSauvegardes answers that with its text
    // for no information.
    if (numero >= 0) {
        dossier = RemplaceDossier(core::LitIni(SectionMethode(numero), QStringLiteral("restauration")));
        zip = core::LitIni(SectionMethode(numero), QStringLiteral("standard")).contains(QLatin1Char('+'));
    }
    return InfosSauvegardes(dossier, zip);
}

QString SauvegardeTrouvee::texte() const
{
    // The moment in the name is preferred; a file without one shows its last write.
    const QDateTime moment = nomme.isValid() ? nomme : quand;
    return QStringLiteral("%1 sauvegardé le %2 à %3")
        .arg(nom, moment.toString(QStringLiteral("dd/MM/yy")), moment.toString(QStringLiteral("HH:mm:ss")));
}

// The first archive of a second carries no rank: for ABC on 18 December 2026 at 07:01:07, rank 1
// gives "ABC.2026-12-18_07h01m07.zip" and rank 2 "ABC.2026-12-18_07h01m07_2.zip". momentArchive
// reads this format back, so the two must change together.
QString NomArchiveDatee(const QString& codeSociete, const QDateTime& quand, int rang)
{
    return codeSociete + u'.' + quand.toString(QStringLiteral("yyyy-MM-dd_HH'h'mm'm'ss"))
        + (rang > 1 ? u'_' + QString::number(rang) : QString()) + QStringLiteral(".zip");
}

QList<SauvegardeTrouvee> SauvegardesMethode(int numero)
{
    if (numero < 0) return {};
    const MethodeSauvegarde m = LitMethode(numero);
    const QString dossier = core::AvecAntislash(RemplaceDossier(m.restauration));
    // An empty method folder may come out as a lone backslash, hence the test on the length and
    // not on emptiness.
    if (!m.integree() || dossier.size() <= 1 || !core::DossierExiste(dossier)) return {};
    // A removable medium is read as a set of volumes, each archive asked about in turn: no choice.
    if (typeLecteur(core::SansAntislash(dossier)) == win::DRIVE_REMOVABLE) return {};
    QList<SauvegardeTrouvee> trouvees;
    const auto retient = [&](const QString& nom, const QString& fichier) {
        // Keeps archives of the current company and of names present in the data folder; other zip
        // files lying there are not offered.
        if (nom != codeDossier() && !EntreeDonneesExiste(nom)) return;
        if (const std::optional<win::TempsFichier> t = win::GetFileTime(fichier))
            trouvees.append(
                { nom, fichier, t->derniereEcriture, momentArchive(core::NomFichierSeul(fichier)) });
    };
    if (m.zip()) {
        for (const win::EntreeRepertoire& e : win::FindFiles(dossier + QStringLiteral("*.zip")))
            if (!(e.attributs & win::FILE_ATTRIBUTE_DIRECTORY))
                retient(partieAvantPoint(e.nom), dossier + e.nom);
    } else {
        for (const win::EntreeRepertoire& e : win::FindFiles(dossier + QStringLiteral("*.*")))
            if (e.attributs & win::FILE_ATTRIBUTE_DIRECTORY) {
                // A plain copy is a folder named after the company that holds a manifest of the
                // same name. Without the manifest, which a failed copy loses, the folder is not
                // listed.
                const QString manifeste
                    = dossier + e.nom + QLatin1Char('\\') + e.nom + QStringLiteral(".Svg");
                if (core::FichierExiste(manifeste)) retient(e.nom, manifeste);
            }
    }
    std::stable_sort(
        trouvees.begin(), trouvees.end(), [](const SauvegardeTrouvee& a, const SauvegardeTrouvee& b) {
            return plusRecente(
                a.quand, core::NomFichierSeul(a.chemin), b.quand, core::NomFichierSeul(b.chemin));
        });
    return trouvees;
}

QStringList InfosSauvegardes(const QString& dossier, bool zip)
{
    // Looks for the latest backup with a name prefix: none for the ordinary backup, "_" for the
    // safety one. Nothing is returned when there is no folder or no such backup.
    auto trouve = [&](const QString& prefixe) -> std::optional<std::pair<QString, QString>> {
        if (dossier.isEmpty()) return std::nullopt;
        if (zip) {
            // The undated "<code>.zip", or the latest of the dated ones.
            const std::optional<win::EntreeRepertoire> e
                = derniereArchive(core::AvecAntislash(dossier), prefixe + codeDossier());
            if (!e) return std::nullopt;
            const QDateTime quand = momentArchive(e->nom, e->derniereEcriture);
            return std::pair { quand.toString(QStringLiteral("dd/MM/yy")),
                quand.toString(QStringLiteral("HH:mm")) };
        }
        // The prefix goes on the folder only, as sauvegardeCopie writes it: "_ABC\ABC.Svg".
        const QString fichier = core::AvecAntislash(dossier) + prefixe + codeDossier() + QLatin1Char('\\')
            + codeDossier() + QStringLiteral(".Svg");
        if (!core::FichierExiste(fichier)) return std::nullopt;
        return dateHeure(fichier);
    };
    const auto derniere = trouve(QString());
    if (!derniere)
        return { QStringLiteral(
            "Aucune information n'est disponible concernant les sauvegardes réalisées avec cette méthode") };
    QStringList r { QStringLiteral("Dernière sauvegarde le ") + derniere->first + QStringLiteral(" à ")
        + derniere->second };
    if (const auto securite = trouve(QStringLiteral("_")))
        r << QString(13, QLatin1Char('-'))
          << QStringLiteral("Sauvegarde de sécurité le ") + securite->first + QStringLiteral(" à ")
                + securite->second;
    return r;
}

ReglageSauvegarde LitReglageSauvegarde()
{
    ReglageSauvegarde r;
    // Positions count the standard method first, then the methods in section order.
    int position = 1;
    // Named sections only advance the position. If section 0 has a name, 1 is empty and 2 is the
    // method sought, its position is 2, because the standard method holds position 0.
    for (int n = 0; n < NombreMethodes; ++n) {
        const QString nom = core::LitIni(SectionMethode(n), QStringLiteral("Nom"));
        if (nom.isEmpty()) continue;
        if (nom == MethodeSauvegardesVurezo) {
            r.defaut = position;
            break;
        }
        ++position;
    }
    dao::Database& db = core::base().DbDossier;
    if (db.isNothing()) return r;
    try {
        dao::Recordset rs = core::OuvreRecordsetTable(db, kTable);
        if (!rs.Eof()) {
            r.existe = true;
            // The stored choice takes precedence over the position found above, which serves only
            // a company without a record.
            r.defaut = vb::CInt(core::ValeurChamp(rs, QStringLiteral("Defaut")));
            r.unite = vb::CStr(core::ValeurChamp(rs, QStringLiteral("Unite")));
        }
        rs.Close();
    } catch (const vb::Erreur&) {
    }
    return r;
}

// Keeps a single row, edited when it exists and added otherwise. Unlike the reading, database
// errors reach the caller, so a setting that was not saved does not go unnoticed.
void EcritReglageSauvegarde(const ReglageSauvegarde& reglage)
{
    dao::Database& db = core::base().DbDossier;
    if (db.isNothing()) return;
    CreeTableSauvegarde();
    dao::Recordset rs = core::OuvreRecordsetTable(db, kTable);
    if (rs.Eof())
        rs.AddNew();
    else
        rs.Edit();
    rs(QStringLiteral("Defaut")).setValue(static_cast<short>(reglage.defaut));
    // Cut to the width of the Unite column, which refuses longer text.
    rs(QStringLiteral("Unite")).setValue(reglage.unite.left(50));
    core::MajEnregistrement(rs);
    rs.Close();
}

// Compares the name exactly, case included, and returns the section number of the first match, or
// -1.
int ChercheMethode(const QString& nom)
{
    for (int n = 0; n < NombreMethodes; ++n)
        if (core::LitIni(SectionMethode(n), QStringLiteral("Nom")) == nom) return n;
    return -1;
}

void SauvegardeProgrammee(std::optional<int> option)
{
    FenetreSauvegarde moteur;
    SauvegardeProgrammee(moteur, option);
}

// Offers the backup planned for today, and leaves in silence when no method is set for the day,
// the method no longer exists or today's backup is done. The option is requested only after the
// user agreed, and it is released after an error in the backup as well.
void SauvegardeProgrammee(FenetreSauvegarde& fenetre, std::optional<int> option)
{
    dao::Database& db = core::base().DbDossier;
    if (db.isNothing()) return;
    CreeTableSauvegarde();
    QString nom;
    try {
        dao::Recordset rs = core::OuvreRecordsetTable(db, kTable);
        rs.setLockEdits(false);
        if (!rs.Eof()) {
            // With Monday as first day the weekday runs from 1 to 7, so a Friday gives 5 and takes
            // the fifth name, at index 4.
            const int jour = vb::Weekday(vb::Date(), vb::vbMonday);
            const vb::Variant v = rs(kJoursSauvegarde.at(jour - 1)).Value();
            nom = v.isNull() || v.isEmpty() ? QString() : vb::CStr(v);
        }
        rs.Close();
    } catch (const vb::Erreur&) {
        return;
    }
    if (nom.isEmpty()) return;
    const int n = ChercheMethode(nom);
    if (n < 0) return;
    // svg.dat is written after each successful backup by whichever method, so one made by hand
    // also satisfies the schedule.
    if (SauvegardeDuJour(vb::Date())) return;
    // "NON" in the settings starts the backup without asking; a missing key or another value asks.
    if (core::LitIniAux(kTitreSauvegarde, QStringLiteral("Question"))
            .compare(QLatin1String("NON"), Qt::CaseInsensitive)
        != 0) {
        if (core::MsgBoite(
                QStringLiteral("?#La sauvegarde programmée aujourd'hui@n'a pas encore été effectuée.")
                    + QStringLiteral("@@Souhaitez-vous la réaliser maintenant ?"),
                kTitreSauvegarde, QStringLiteral("+&Oui;-&Non"))
            != 1) {
            core::MsgBoite(QStringLiteral("i#Sauvegarde non effectuée."), QStringLiteral("Avertissement"));
            return;
        }
    }
    if (option && !servicesSociete().VerifAccesPoste(*option, QStringLiteral("-1"))) return;
    fenetre.TypeSR = QStringLiteral("1");
    try {
        ExecuteMethodeSauvegarde(fenetre, n, false);
    } catch (const vb::Erreur&) {
        // The error is reported here and goes no further, so the release of the option below is
        // still reached.
        core::GereErreur(kTitreSauvegarde);
        core::MsgBoite(
            QStringLiteral("!Fermez votre logiciel, puis essayer de nouveau de lancer une sauvegarde."));
    }
    if (option) ignore([&] { servicesSociete().LibereOption(*option); });
}

// Built-in methods open their history entry themselves, after their own checks. For command
// methods it is opened here, and LanceCommandesSauvegarde closes it. A TypeSR other than "1" or
// "2" does nothing and returns false.
bool ExecuteMethodeSauvegarde(FenetreSauvegarde& fenetre, int n, bool securise)
{
    const MethodeSauvegarde m = LitMethode(n);
    if (fenetre.TypeSR == QLatin1String("1")) {
        if (m.integree()) return SauvegardeStandard(fenetre, m.sauvegarde, m.zip(), securise, m.datee);
        fenetre.HistoSvgRst_Init(true, codeDossier());
        return LanceCommandesSauvegarde(fenetre, m.sauvegarde, true);
    }
    if (fenetre.TypeSR == QLatin1String("2")) {
        const QString source = securise ? m.sauvegardesecurite : m.restauration;
        if (m.integree()) return RestaurationStandard(fenetre, source, m.zip(), securise);
        // The origin recorded for a restore by commands is the method's number, such as "Batch3",
        // as there is no archive path to name.
        fenetre.HistoSvgRst_Init(false, codeDossier(), QStringLiteral("Batch") + QString::number(n));
        return LanceCommandesSauvegarde(fenetre, source, false);
    }
    return false;
}

bool LanceCommandesSauvegarde(FenetreSauvegarde& fenetre, const QString& commandes, bool sauvegarde)
{
    QStringList lignes;
    // The commands lie in one text separated by "<>", and blank pieces are dropped: "a.bat<>
    // <>b.bat" gives two commands.
    for (const QString& l : RemplaceDossier(commandes).split(QStringLiteral("<>")))
        if (!l.trimmed().isEmpty()) lignes.append(l.trimmed());
    if (lignes.isEmpty()) {
        fenetre.HistoSvgRst_Close(sauvegarde, false);
        core::MsgBoite(QStringLiteral("!#Aucune commande de cette méthode n'est définie sur ce poste.")
                + texteDuMessage(sauvegarde),
            sauvegarde ? kTitreSauvegarde : kTitreRestauration);
        return false;
    }
    // The marker tells the other programs of this workstation that a run is going on.
    const QString marqueur = repDonnees() + QStringLiteral("QORSVG") + core::programme().NumPoste;
    bool ok = true;
    QString echec;
    {
        const Exclusivite exclusive(sauvegarde ? OptionSauvegarde : OptionRestauration);
        // Refused before the marker is written, so there is none to remove on this way out.
        if (!exclusive.prise()) {
            fenetre.HistoSvgRst_Close(sauvegarde, false);
            return false;
        }
        const SocieteFermee fermee;
        const core::SablierEcran sablier;
        // An empty file: its presence alone is the signal.
        win::ecritFichierOctets(marqueur, {});
        for (const QString& ligne : std::as_const(lignes)) {
            // Commands run one after the other while window events are still handled. An exit code
            // other than 0 counts as failure and stops the rest, since later commands may depend
            // on the earlier ones.
            const int resultat = win::ExecuteEtAttend(ligne, [] { core::ecran().DoEvents(); });
            if (resultat != 0) {
                ok = false;
                echec = ligne;
                break;
            }
        }
        win::DeleteFile(marqueur);
    }
    fenetre.HistoSvgRst_Close(sauvegarde, ok);
    if (!ok) {
        core::MsgBoite(
            QStringLiteral("!#La commande suivante a échoué :@") + echec + texteDuMessage(sauvegarde),
            sauvegarde ? kTitreSauvegarde : kTitreRestauration);
        return false;
    }
    // A backup records its date. A restore has replaced files under the program, so the company is
    // loaded again instead.
    if (sauvegarde)
        EcritDateSauvegarde();
    else
        rechargeSociete();
    return true;
}

// ---------------------------------------------------------------- built-in backup and restore

QStringList FichiersDossier(const QString& dossier)
{
    // Takes the files directly in the folder; subfolders are not followed.
    QStringList r;
    for (const win::EntreeRepertoire& e :
        win::FindFiles(core::AvecAntislash(dossier) + QStringLiteral("*.*"))) {
        if (e.attributs & win::FILE_ATTRIBUTE_DIRECTORY) continue;
        const QString n = e.nom.toLower();
        // Leaves out manifests, lock files and the side files of the database engine. The latter
        // belong to an open database and would not match the copied one; SetZip folds the
        // write-ahead log into the database file before it copies.
        if (n.contains(QLatin1String(".svg")) || n.endsWith(QLatin1String(".ldb"))
            || n.endsWith(QLatin1String("-wal")) || n.endsWith(QLatin1String("-shm"))
            || n.endsWith(QLatin1String("-journal")) || n == QLatin1String("tacheres.dat"))
            continue;
        r.append(e.nom);
    }
    return r;
}

// Fields separated by semicolons, closed by "####": "ABC;18/12/2026 07:01:07;a.mdb;b.dat;####".
// Readers find the file names from the third field on, so new fields cannot be put in front of
// them.
QString TexteManifeste(const QString& codeSociete, const QString& moment, const QStringList& fichiers)
{
    QString t = codeSociete + QLatin1Char(';') + moment + QLatin1Char(';');
    for (const QString& f : fichiers)
        t += f + QLatin1Char(';');
    return t + QStringLiteral("####");
}

namespace {

    // Copies the files one by one into "<code>\" or "_<code>\" at the destination. The manifest is
    // first written in the company's own folder, so each way out has to delete it there.
    bool sauvegardeCopie(FenetreSauvegarde& f, const QString& destination, bool securise)
    {
        const QString source = repSociete();
        const QString manifeste = source + codeDossier() + QStringLiteral(".svg");
        const QStringList fichiers = FichiersDossier(source);
        win::ecritFichierOctets(
            manifeste, codepage::toCp1252(TexteManifeste(codeDossier(), vb::CStr(vb::Now()), fichiers)));
        // Adds up the manifest, the files and the length of each path as a small margin: a file of
        // 1000 bytes named "a.mdb" in "C:\Data\ABC\" counts 1000 + 12 + 5 = 1017. A size that
        // cannot be read may be negative and is taken as 0, or it would wrap to a huge unsigned
        // number.
        std::uint64_t necessaire
            = static_cast<std::uint64_t>(qMax<std::int64_t>(0, win::tailleFichier(manifeste)));
        for (const QString& nom : fichiers)
            necessaire += static_cast<std::uint64_t>(qMax<std::int64_t>(0, win::tailleFichier(source + nom)))
                + static_cast<std::uint64_t>(source.size() + nom.size());
        // The space of the file system that receives the copy.
        std::uint64_t libre = 0, total = 0;
        // Space that cannot be read counts as none, so the backup is refused rather than begun
        // blindly.
        if (!win::GetDiskFreeSpaceEx(destination, libre, total)) libre = 0;
        if (libre < necessaire) {
            win::DeleteFile(manifeste);
            f.HistoSvgRst_Close(true, false);
            core::MsgBoite(QStringLiteral("!#Vous ne pouvez pas sauvegarder sur cette unité : ")
                    + QStringLiteral("@ Taille disponible : ") + QString::number(libre)
                    + QStringLiteral(" octets.") + QStringLiteral("@ Taille nécessaire : ")
                    + QString::number(necessaire) + QStringLiteral(" octets."),
                kTitreSauvegarde);
            return false;
        }
        const QString cible = core::AvecAntislash(destination) + (securise ? QStringLiteral("_") : QString())
            + codeDossier() + QLatin1Char('\\');
        std::optional<QString> echec;
        // Kept outside the block so that the messages come after the company is open and free
        // again.
        bool prise = false;
        {
            const Exclusivite exclusive(OptionSauvegarde);
            prise = exclusive.prise();
            if (prise) {
                f.SetProgress(static_cast<int>(fichiers.size()), 0);
                CreeRepertoires(core::SansAntislash(cible));
                const SocieteFermee fermee;
                // FichiersDossier leaves manifests out, so this one is added by hand, and last: it
                // reaches the destination after the files it names.
                echec = copieFichiers(
                    f, source, fichiers + QStringList { codeDossier() + QStringLiteral(".svg") }, cible);
                f.FinProgress();
            }
        }
        win::DeleteFile(manifeste);
        f.TraitementEnCours = false;
        if (!prise || echec) {
            // A partial copy is no backup: its manifest goes, so that it is never taken for one.
            win::DeleteFile(cible + codeDossier() + QStringLiteral(".svg"));
            f.HistoSvgRst_Close(true, false);
            if (echec)
                core::MsgBoite(QStringLiteral("!#Le fichier ") + *echec
                        + QStringLiteral(" n'a pu être copié.") + texteDuMessage(true),
                    kTitreSauvegarde);
            return false;
        }
        f.HistoSvgRst_Close(true, true);
        core::MsgBoite(QStringLiteral("i#La sauvegarde ")
                + (securise ? QStringLiteral("sécurisée ") : QString()) + QStringLiteral("est terminée"),
            kTitreSauvegarde);
        EcritDateSauvegarde();
        return true;
    }

} // namespace

// Chooses the way by the kind of unit: removable media go to SauveDisk, fixed and network drives
// are written directly, others are refused. The history is opened only once the user has agreed to
// replace an earlier backup.
bool SauvegardeStandard(
    FenetreSauvegarde& fenetre, const QString& destinationMethode, bool zip, bool securise, bool datee)
{
    if (codeDossier().isEmpty()) return false;
    const QString destination = RemplaceDossier(destinationMethode);
    const unsigned type = typeLecteur(destination);
    if (type == win::DRIVE_REMOVABLE)
        return fenetre.SauveDisk(repSociete(), core::AvecAntislash(destination), securise);
    if (type != win::DRIVE_FIXED && type != win::DRIVE_REMOTE) {
        core::MsgBoite(
            QStringLiteral("!#Impossible de sauvegarder le dossier sur cette unité ."), kTitreSauvegarde);
        return false;
    }
    // A dated archive replaces none: the earlier backups stay beside it.
    const bool archiveDatee = datee && zip && !securise;
    if (core::DossierExiste(destination)) {
        // Only the answer 2, a refusal by the user, stops the backup; 0 says that nothing was
        // there to replace.
        if (!archiveDatee && VerifieSauvegardeExistante(destination, zip, false, securise) == 2) return false;
    } else {
        CreeRepertoires(destination);
    }
    fenetre.HistoSvgRst_Init(true, codeDossier());
    bool ok;
    if (zip) {
        fenetre.TypeLecteur = destination;
        QString nom;
        if (archiveDatee) {
            const QDateTime maintenant = QDateTime::currentDateTime();
            int rang = 1;
            // Counts up until the name is free, so two backups within the same second become the
            // plain name and "_2".
            do
                nom = NomArchiveDatee(codeDossier(), maintenant, rang++);
            while (core::FichierExiste(core::AvecAntislash(destination) + nom));
        }
        // For an undated backup the name is empty and SetZip builds it from the company code.
        ok = fenetre.SetZip(repSociete(), core::AvecAntislash(destination), securise, nom);
    } else {
        ok = sauvegardeCopie(fenetre, destination, securise);
    }
    if (!securise) fenetre.Ferme();
    return ok;
}

bool RestaurationStandard(FenetreSauvegarde& fenetre, const QString& sourceMethode, bool zip, bool securise)
{
    if (codeDossier().isEmpty()) return false;
    const QString source = RemplaceDossier(sourceMethode);
    const unsigned type = typeLecteur(source);
    if (type == win::DRIVE_REMOVABLE) {
        // "a:\svg" is reduced to the drive "A:", while "E:\Svg" is kept as the folder "E:\Svg\".
        const QString lettre = source.left(1).toUpper();
        const QString unite = lettre == QLatin1String("A") || lettre == QLatin1String("B")
            ? source.left(2).toUpper()
            : core::AvecAntislash(source);
        return fenetre.RestaureDisk(unite, repSociete());
    }
    if (type != win::DRIVE_FIXED && type != win::DRIVE_REMOTE && type != win::DRIVE_CDROM) {
        core::MsgBoite(QStringLiteral("!#Impossible de restaurer le dossier à partir de cette unité ."),
            kTitreRestauration);
        return false;
    }
    if (!core::DossierExiste(source)) {
        core::MsgBoite(
            QStringLiteral("!#Le Chemin d'accés à la sauvegarde est invalide : @(repertoire inexistant)."),
            kTitreRestauration);
        return false;
    }
    // Besides asking the user, this fills the shared state read below. Only 1 allows the restore.
    if (VerifieSauvegardeExistante(source, zip, true, securise, fenetre.SauvegardeChoisie) != 1) return false;
    EtatSauvegarde& e = etatSauvegarde();
    // Filled already if the user chose a new folder; empty means restoring over the current
    // company.
    if (e.DossierRestauration.isEmpty()) e.DossierRestauration = repSociete();
    bool ok = false;
    if (zip) {
        const QString archive = e.FichierSauvegarde.isEmpty()
            ? core::AvecAntislash(source) + e.NomSauvegarde + QStringLiteral(".zip")
            : e.FichierSauvegarde;
        fenetre.HistoSvgRst_Init(false, codeDossier(), archive);
        fenetre.TypeLecteur = e.DossierRestauration;
        ok = fenetre.GetZip(archive, e.DossierRestauration);
    } else {
        const QString dossier = core::AvecAntislash(source) + e.NomSauvegarde + QLatin1Char('\\');
        // The folder restored from is the one whose maker is checked.
        if (SauvegardeDeCeLogiciel(dossier)) {
            fenetre.HistoSvgRst_Init(false, codeDossier(), dossier);
            QStringList fichiers;
            for (const QString& nom : FichiersDossier(dossier))
                fichiers.append(nom);
            const QString provisoire = dossierProvisoire(e.DossierRestauration, QStringLiteral(".rst"));
            // Before the journal, as in GetZip: the recovery needs the same mark and the old
            // state.
            AnnonceReprise(RepriseRemplacementDossier(e.DossierRestauration));
            JournalRestauration journal(e.DossierRestauration, dossier);
            if (!restaurationPossible(journal)) {
                fenetre.HistoSvgRst_Close(false, false);
                fenetre.TraitementEnCours = false;
                fenetre.Ferme();
                return false;
            }
            supprimeArborescence(provisoire);
            fenetre.SetProgress(static_cast<int>(fichiers.size()), 0);
            const bool cree = core::CreeArborescence(provisoire) || core::DossierExiste(provisoire);
            // When the staging folder cannot be made, its path stands in for the file that failed,
            // so both cases share the cleanup and the message.
            const std::optional<QString> echec = cree ? copieFichiers(fenetre, dossier, fichiers, provisoire)
                                                      : std::optional<QString>(provisoire);
            fenetre.FinProgress();
            if (echec) {
                supprimeArborescence(provisoire);
                fenetre.HistoSvgRst_Close(false, false);
                core::MsgBoite(QStringLiteral("!#Le fichier ") + *echec
                        + QStringLiteral(" n'a pu être copié.") + texteDuMessage(false),
                    kTitreRestauration);
            } else {
                ok = termineRestauration(fenetre, provisoire, e.DossierRestauration, journal);
            }
        } else {
            core::MsgBoite(
                QStringLiteral(
                    "i#Cette sauvegarde n'a pas été créée @par ce logiciel. Restauration annulée."),
                kTitreRestauration);
        }
        fenetre.TraitementEnCours = false;
    }
    fenetre.Ferme();
    return ok;
}

// Finds the backup at a destination and asks the user about it. 1 means go on and 2 that the user
// cancelled. 0 means nothing usable was found, or, for a restore of the current company, that the
// question was not answered with Yes. On 1 a restore finds its file and name in the shared state,
// and its folder too when a new one was chosen.
int VerifieSauvegardeExistante(
    const QString& destination, bool zip, bool restauration, bool securise, const QString& choisie)
{
    EtatSauvegarde& e = etatSauvegarde();
    // The state outlives each restore, so values from an earlier one must not be taken for this
    // one's.
    e.DossierRestauration.clear();
    e.FichierSauvegarde.clear();
    const QString d = core::AvecAntislash(destination);
    const QString prefixe = securise ? QStringLiteral("_") : QString();
    const QString fichierZip = d + prefixe + codeDossier() + QStringLiteral(".zip");
    QString dossierCopie = d + prefixe + codeDossier() + QLatin1Char('\\');
    const QString manifeste = dossierCopie + codeDossier() + QStringLiteral(".Svg");
    QString trouve;
    QString date, heure;
    if (restauration && !choisie.isEmpty()) {
        // The backup the user chose in the folder's list, if it is still there.
        if (core::FichierExiste(choisie)) trouve = choisie;
        // The chosen manifest lies inside the copy, so its folder is where the files are looked
        // for.
        if (!zip) dossierCopie = core::AvecAntislash(choisie.left(choisie.lastIndexOf(u'\\')));
    } else if (zip && restauration) {
        // The company's latest: its undated "<code>.zip" or a dated one.
        if (const std::optional<win::EntreeRepertoire> a = derniereArchive(d, prefixe + codeDossier()))
            trouve = d + a->nom;
    } else if (zip) {
        // A backup replaces only the archive of that name.
        if (core::FichierExiste(fichierZip)) trouve = win::cheminWindows(win::cheminLinux(fichierZip));
    } else if (core::FichierExiste(manifeste)) {
        trouve = win::cheminWindows(win::cheminLinux(manifeste));
    }
    if (!trouve.isEmpty()) std::tie(date, heure) = dateHeure(trouve);
    // Without a backup of the current company and without a choice, the first archive of a company
    // known in the data folder is offered.
    if (restauration && trouve.isEmpty() && choisie.isEmpty()) {
        for (const win::EntreeRepertoire& z : win::FindFiles(d + QStringLiteral("*.zip"))) {
            const QString nom = partieAvantPoint(z.nom);
            if (nom == codeDossier() || EntreeDonneesExiste(nom)) {
                trouve = d + z.nom;
                break;
            }
        }
    }
    if (restauration && !trouve.isEmpty()) {
        const QString nom = partieAvantPoint(core::NomFichierSeul(trouve));
        e.FichierSauvegarde = trouve;
        if (nom == codeDossier()) {
            if (core::MsgBoite(QStringLiteral("!#ATTENTION@") + QStringLiteral("--------------------@")
                        + QStringLiteral("La restauration est une opération qui va ECRASER@")
                        + QStringLiteral("les données que contient votre dossier.@@")
                        + QStringLiteral("Voulez-vous restaurer le dossier ") + nom + QStringLiteral(", ")
                        + QStringLiteral("@sauvegardé le ") + date + QStringLiteral(" à ") + heure
                        + QStringLiteral(" ?"),
                    kTitreRestauration, QStringLiteral("+&Oui;-&Non"))
                != 1)
                return 0;
            e.NomSauvegarde = nom;
            return 1;
        }
        if (!EntreeDonneesExiste(nom)) return 0;
        const int choix = core::MsgBoite(QStringLiteral("!#Le dossier sauvegardé (") + nom
                + QStringLiteral(") est différent du dossier en cours (") + codeDossier()
                + QStringLiteral(") .")
                + QStringLiteral("@Vous pouvez écraser le dossier en cours, ou restaurer la société")
                + QStringLiteral("@dans un nouveau dossier ."),
            kTitreRestauration, QStringLiteral("&Ecraser;&Nouveau dossier;+-&Annuler"));
        if (choix == 3) return 2;
        if (choix != 1 && choix != 2) return 0;
        if (!zip) {
            // Fields 0 and 1 are the code and the moment, so files start at 2; empty fields and
            // the closing "####" are passed over. Each missing file is asked about, and a No
            // cancels before anything is replaced.
            const QStringList champs = core::LitFichier(trouve, true).split(QLatin1Char(';'));
            for (int i = 2; i < champs.size(); ++i) {
                const QString fichier = champs.at(i);
                if (fichier.isEmpty() || fichier.startsWith(QLatin1String("####"))) continue;
                if (core::FichierExiste(dossierCopie + fichier)) continue;
                if (core::MsgBoite(QStringLiteral("!#Le fichier ") + fichier
                            + QStringLiteral(" présent lors de la sauvegarde")
                            + QStringLiteral("@ n'a pu être trouvé. La restauration de ce dossier")
                            + QStringLiteral("@ sera incomplète .")
                            + QStringLiteral("@                         Voulez-vous continuer ?"),
                        kTitreRestauration, QStringLiteral("+&Oui;-&Non"))
                    != 1)
                    return 2;
            }
        }
        if (choix == 1) {
            e.NomSauvegarde = nom;
            return 1;
        }
        dialogs::DemandeSaisie saisie;
        saisie.legende = QStringLiteral("Autre dossier");
        saisie.libelle = QStringLiteral("Nom du dossier");
        for (;;) {
            // Reset for each showing: after a refused name, a window simply closed would otherwise
            // still carry the earlier acceptance.
            saisie.valide = false;
            if (!core::ecran().OuvreFenetre(saisie, core::OuvertureModale) || !saisie.valide) return 2;
            const QString nouveau = saisie.texte.trimmed();
            if (!VerifNomDossierSauvegarde(nouveau)) continue;
            e.DossierRestauration = repDonnees() + nouveau + QLatin1Char('\\');
            // The folder created here is empty; installeDossier sets it aside and puts the
            // restored one in its place.
            CreeRepertoires(core::SansAntislash(e.DossierRestauration));
            e.NomSauvegarde = nom;
            return 1;
        }
    }
    if (restauration) {
        core::MsgBoite(
            QStringLiteral("!#Le Chemin d'accés à la sauvegarde est invalide : @ (fichier manquant)."),
            kTitreRestauration);
        return 0;
    }
    if (trouve.isEmpty()) return 0;
    const QString nom = partieAvantPoint(core::NomFichierSeul(trouve));
    if (core::MsgBoite(QStringLiteral("!#Une sauvegarde ")
                + (securise ? QStringLiteral("de sécurité ") : QString())
                + QStringLiteral("est déjà présente à cet emplacement :") + QStringLiteral("@ Dossier ") + nom
                + QStringLiteral(" sauvegardé le ") + date + QStringLiteral(" à ") + heure
                + QStringLiteral(" .")
                + QStringLiteral("@ Si vous continuez, cette sauvegarde va être écrasée.")
                + QStringLiteral("@@                       Voulez-vous continuer ?"),
            kTitreSauvegarde, QStringLiteral("+&Oui;-&Non"))
        != 1)
        return 2;
    // An archive is replaced only once the new one is whole (the writing renames it in place):
    // a backup stopped on the way leaves the earlier one.
    if (!zip) SupprimeSauvegarde(fichierZip, dossierCopie, zip);
    return 1;
}

// For a plain copy only the files are deleted; the folder itself and its subfolders stay, ready
// for the new copy.
void SupprimeSauvegarde(const QString& fichierZip, const QString& dossier, bool zip)
{
    ignore([&] {
        if (zip) {
            win::DeleteFile(fichierZip);
            return;
        }
        for (const win::EntreeRepertoire& e :
            win::FindFiles(core::AvecAntislash(dossier) + QStringLiteral("*.*")))
            if (!(e.attributs & win::FILE_ATTRIBUTE_DIRECTORY))
                win::DeleteFile(core::AvecAntislash(dossier) + e.nom);
    });
}

// The first ".sgf" file found decides: its name up to the dot must be that of this program,
// whatever the case. A backup without such a file is accepted.
bool SauvegardeDeCeLogiciel(const QString& dossier)
{
    for (const win::EntreeRepertoire& e :
        win::FindFiles(core::AvecAntislash(dossier) + QStringLiteral("*.sgf"))) {
        const QString programme = partieAvantPoint(e.nom);
        return programme.toUpper() == etatSauvegarde().NomExecutable.toUpper();
    }
    return true;
}

// The name is used as a search pattern, so the results are compared with it again: "*" would match
// each entry but equals none. Files count as well as folders.
bool EntreeDonneesExiste(const QString& nom)
{
    if (nom.isEmpty()) return false;
    for (const win::EntreeRepertoire& e : win::FindFiles(repDonnees() + nom))
        if (e.nom.compare(nom, Qt::CaseInsensitive) == 0) return true;
    return false;
}

// Tells the user why a name is refused, except for an empty one, which gives false without a
// message. "ABC1" passes; "abc", "A.B" and "..\X" do not.
bool VerifNomDossierSauvegarde(const QString& nom)
{
    if (nom.isEmpty()) return false;
    if (EntreeDonneesExiste(nom)) {
        core::MsgBoite(QStringLiteral("!#Ce dossier existe déjà !"), kTitreCreation);
        return false;
    }
    if (nom.size() > core::programme().LongueurCodeDossier()) {
        core::MsgBoite(QStringLiteral("!#Le nom du dossier ne doit pas dépasser ")
                + QString::number(core::programme().LongueurCodeDossier()) + QStringLiteral(" caractères !"),
            kTitreCreation);
        return false;
    }
    // A company code: capital letters and digits only, so that the name never leaves the data
    // folder nor names something else than a company.
    for (const QChar c : nom) {
        if ((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')) continue;
        core::MsgBoite(QStringLiteral("!#Le nom du dossier ne peut contenir que des lettres majuscules@et "
                                      "des chiffres (de A à Z et de 0 à 9) !"),
            kTitreCreation);
        return false;
    }
    return true;
}

// Creates the missing levels from the top: for "C:\Data\ABC" the drive is skipped, then "C:\Data"
// and "C:\Data\ABC" are made if needed. Empty parts create nothing but still add their backslash,
// so the double one at the head of a network path is kept.
void CreeRepertoires(const QString& chemin)
{
    const QString c = core::SansAntislash(chemin);
    const QStringList parties = c.split(QLatin1Char('\\'));
    QString courant;
    for (int i = 0; i < parties.size(); ++i) {
        courant += (i ? QStringLiteral("\\") : QString()) + parties.at(i);
        if (i == 0 || parties.at(i).isEmpty()) continue;
        if (!core::DossierExiste(courant)) win::CreateDirectory(courant);
    }
}

} // namespace company
