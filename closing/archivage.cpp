/*
 * Works out where a company's legal archives go, under which folder name and for which periods,
 * then hands the chosen period to an archiver. PreparationUniteEtNom settles the unit and the name
 * first, because the period lists are filtered by what SysArchiveL already holds for that name.
 * InitArchivage and InitArchivageExercice add the periods through FixePeriodes, and
 * TraiterArchivage turns the label picked by the user back into a period and a request. The
 * archiver is a process-wide hook: until installeArchivageLegal sets one, a default answers that
 * the function is not available. The recorded unit and name come from SysArchiveE, either in the
 * open company's database or in another one passed as a pointer.
 */
#include "closing/archivage.h"

#include "closing/archivagelegal.h"
#include "core/divers.h"
#include "core/etat.h"
#include "core/ini.h"
#include "core/modbase.h"
#include "core/msgboite.h"
#include "core/processus.h"
#include "core/valeurs.h"
#include "platform/dao/dao.h"
#include "platform/jetsql/quote.h"
#include "platform/vb/dates.h"
#include "platform/vb/erreur.h"
#include "platform/vb/format.h"
#include "platform/vb/horloge.h"
#include "platform/vb/operations.h"
#include "platform/win/chemins.h"
#include "platform/win/documents.h"
#include "platform/win/machine.h"
#include "platform/win/supports.h"
#include "session/commandes.h"
#include "session/editionslegales.h"

#include <QDir>
#include <QFileInfo>
#include <cmath>
#include <optional>

namespace closing {

namespace {

    // SysArchiveE is read for its first row alone; SysArchiveL holds one row per session. Several
    // SQL texts below spell SysArchiveL out, so changing a constant here is not enough to rename a
    // table.
    const QString kEntete = QStringLiteral("SysArchiveE");
    const QString kListe = QStringLiteral("SysArchiveL");

    // The first row's field of SysArchiveE, "" when the table or the row is missing.
    QString champEntete(const QString& champ)
    {
        if (!core::TableExiste(kEntete)) return {};
        return core::TexteOuVide(
            core::ValeurRequete(QStringLiteral("SELECT TOP 1 ") + champ + QStringLiteral(" FROM ") + kEntete))
            .trimmed();
    }

    bool estRacineSysteme(const QString& dossierLinux)
    {
        // cleanPath first, so that forms such as "//" or "/home/.." are recognised as the root
        // too.
        return QDir::cleanPath(dossierLinux) == QLatin1String("/");
    }

    // A folder the user may write archives into: existing, writable, not the file system's root.
    bool accueilleArchives(const QString& dossierLinux)
    {
        const QFileInfo i(dossierLinux);
        return !dossierLinux.isEmpty() && !estRacineSysteme(dossierLinux) && i.isDir() && i.isWritable();
    }

    // A drive whose folder lies in the machine root is hidden from the user (the stand-ins for
    // a Windows computer's own disks): archives put there would be lost to sight.
    bool dansRacineMachine(const QString& dossierLinux)
    {
        // The final "/" is added on both sides so that the machine root itself matches, while a
        // sibling that merely starts with the same letters, "/x/machine2" beside "/x/machine",
        // does not.
        const QString racine = QDir::cleanPath(win::racineMachine()) + u'/';
        return QString(QDir::cleanPath(dossierLinux) + u'/').startsWith(racine);
    }

    // The folder "Archives Vurezo" of the user's documents (a Linux path); "" when the documents
    // folder cannot take archives.
    QString dossierArchivesVurezo()
    {
        const QString documents = win::dossierDocuments();
        // The documents folder is what gets tested, not the archives folder inside it: the path
        // returned may not exist yet, and CreeDossierArchivesVurezo makes it.
        if (!accueilleArchives(documents)) return {};
        return QDir(documents).filePath(DossierArchivesVurezo);
    }

    // A unit as the unit input shows it: Windows form, without a final "\".
    QString uniteDe(const QString& dossierLinux)
    {
        QString unite = win::cheminWindows(dossierLinux);
        // Stopping at three characters keeps a drive root whole: "D:\Archives\" becomes
        // "D:\Archives", but "D:\" stays as it is.
        while (unite.size() > 3 && unite.endsWith(u'\\'))
            unite.chop(1);
        return unite;
    }

    // "\\" + the server of a data folder on a network share, "" otherwise.
    QString serveurDonnees()
    {
        // With "\\SRV\Compta\Data", dropping the first two characters leaves "SRV\Compta\Data",
        // whose first section is "SRV", and the result is "\\SRV". The share's name is not kept.
        const QString donnees = core::programme().RepDonnees.trimmed();
        if (!donnees.startsWith(QStringLiteral("\\\\"))) return {};
        const QString serveur = donnees.mid(2).section(QLatin1Char('\\'), 0, 0);
        return serveur.isEmpty() ? QString() : QStringLiteral("\\\\") + serveur;
    }

    // The first row's field of SysArchiveE of another company's database, "" when it cannot be read.
    QString champEntete(dao::Database& base, const QString& champ)
    {
        // No table test here, unlike the form above: a missing table or field raises vb::Erreur,
        // and the answer is then "", the same as for an empty table.
        try {
            dao::Recordset rs = base.OpenRecordset(
                QStringLiteral("SELECT TOP 1 ") + champ + QStringLiteral(" FROM ") + kEntete, dao::dbOpenSnapshot);
            // The value is copied into a string before Close, as the field cannot be read from a
            // closed recordset.
            const QString v = rs.Eof() ? QString() : core::TexteOuVide(rs(champ).Value()).trimmed();
            rs.Close();
            return v;
        } catch (const vb::Erreur&) {
            return {};
        }
    }

    ArchivageLegal g_defaut;
    // Returns a reference to the process's slot, so that installeArchivageLegal can assign through
    // it; a null slot means that g_defaut serves.
    ArchivageLegal*& crochet()
    {
        return core::processus().crochet<ArchivageLegal*>();
    }

} // namespace

// Can be called again at will: SysArchiveL is created with its index only when it is missing, and
// an existing table is left with the columns it has. dbFailOnError makes a refused statement raise
// an error instead of passing unnoticed.
void CreeTablesArchive()
{
    dao::Database& db = core::base().DbDossier;
    session::CreeTableEnteteArchive();
    if (!core::TableExiste(kListe)) {
        db.Execute(QStringLiteral("CREATE TABLE SysArchiveL (Compteur COUNTER CONSTRAINT Compteur PRIMARY KEY, "
                                  "Dossier TEXT(20), Session TEXT(20), "
                                  "LibelPeriode TEXT(50), Chemin TEXT(255), "
                                  "DateArchive DATETIME, DebPer DATETIME, FinPer DATETIME, "
                                  "PostePhysiq TEXT(2), UtilDroit TEXT(8), "
                                  "Contenu MEMO, Type TEXT(1), Realise BIT, "
                                  "Avertissement TEXT(255))"),
            dao::dbFailOnError);
        db.Execute(QStringLiteral("CREATE INDEX DossierSession ON SysArchiveL (Dossier, Session)"), dao::dbFailOnError);
    }
}

// The other database has priority, and the open company's record is used when that one gives
// nothing. A null base goes straight to the open company.
QString CheminArchive(dao::Database* base)
{
    if (base) {
        const QString chemin = champEntete(*base, QStringLiteral("Chemin"));
        if (!chemin.isEmpty()) return chemin;
    }
    return champEntete(QStringLiteral("Chemin"));
}

// Builds the choices as one text joined by ";", which PreparationUniteEtNom splits again, so the
// separator must change in both places. The order of the calls is the order shown: data server,
// drives, removable media, documents folder, then the path passed in.
QString ListeCheminsArchive(const QString& chemin)
{
    QStringList l;
    const auto ajoute = [&l](const QString& unite) {
        // Duplicates are dropped without regard to case and the first spelling stays, so a
        // recorded "d:" adds nothing when the drive has already given "D:".
        if (!unite.isEmpty() && !l.contains(unite, Qt::CaseInsensitive)) l << unite;
    };
    ajoute(serveurDonnees());
    // The drives that take archives: fixed or network, none that stands for the whole file system
    // nor any of the machine root, which the user never sees.
    for (const win::Lecteur& lecteur : win::lecteurs())
        if ((lecteur.type == win::DRIVE_FIXED || lecteur.type == win::DRIVE_REMOTE)
            && !estRacineSysteme(lecteur.dossier) && !dansRacineMachine(lecteur.dossier))
            ajoute(QString(lecteur.lettre) + QLatin1Char(':'));
    // The removable media mounted now, then the archives folder of the user's documents.
    for (const win::SupportAmovible& support : win::supportsAmovibles())
        if (accueilleArchives(support.dossier)) ajoute(uniteDe(support.dossier));
    if (const QString archives = dossierArchivesVurezo(); !archives.isEmpty()) ajoute(uniteDe(archives));
    ajoute(chemin.trimmed());
    // Added without going through ajoute, so that it is always present and always last.
    l << AutreChemin;
    return l.join(QLatin1Char(';'));
}

// True means that the folder was created by this call. An existing folder, a unit that is not the
// documents' archives folder and a failed creation all give false, so false alone does not tell
// that the folder is missing.
bool CreeDossierArchivesVurezo(const QString& unite)
{
    const QString archives = dossierArchivesVurezo();
    if (archives.isEmpty() || QFileInfo(archives).isDir()) return false;
    // Both sides are compared as cleaned Linux paths, since the unit arrives in its Windows form
    // and may carry a final "\".
    if (QDir::cleanPath(win::cheminLinux(unite.trimmed())) != QDir::cleanPath(archives)) return false;
    return QDir().mkpath(archives);
}

// The first that applies wins: the data server, the documents' archives folder, the data folder's
// drive, then "C:". That last answer is given without checking that the drive can take archives.
QString UniteArchiveParDefaut()
{
    const QString serveur = serveurDonnees();
    if (!serveur.isEmpty()) return serveur;
    // The folder "Archives Vurezo" of the user's documents, where the user finds them again.
    if (const QString archives = dossierArchivesVurezo(); !archives.isEmpty()) return uniteDe(archives);
    const QString donnees = core::programme().RepDonnees.trimmed();
    if (donnees.size() >= 2 && donnees.at(1) == QLatin1Char(':')) {
        // The data folder's drive, when archives may go there.
        if (const std::optional<win::Lecteur> lecteur = win::lecteur(donnees.at(0));
            lecteur && accueilleArchives(lecteur->dossier))
            return QString(lecteur->lettre) + QLatin1Char(':');
    }
    return QStringLiteral("C:");
}

// Looks in the other database, then in the company's ini file (ARCHIVE, NOMDOSSIER), then in the
// open company's SysArchiveE. The ini entry thus overrides the open company's own record but not a
// name found in the other database.
QString NomDossierArchive(dao::Database* base)
{
    if (base) {
        const QString nom = champEntete(*base, QStringLiteral("Dossier"));
        if (!nom.isEmpty()) return nom;
    }
    if (!core::dossier().FichierIniSte.isEmpty()) {
        const QString impose = core::LitIniAux(QStringLiteral("ARCHIVE"), QStringLiteral("NOMDOSSIER")).trimmed();
        if (!impose.isEmpty()) return impose;
    }
    return champEntete(QStringLiteral("Dossier"));
}

// While no name is recorded or imposed any name is accepted; afterwards only that one is, whatever
// its case.
bool EstDossierArchive(const QString& nom, dao::Database* base)
{
    const QString enregistre = NomDossierArchive(base);
    return enregistre.isEmpty() || enregistre.compare(nom.trimmed(), Qt::CaseInsensitive) == 0;
}

bool PeriodeDejaArchivee(const QString& dossier, const QString& cle)
{
    // Without the table nothing has been archived yet, and the query below would fail on it.
    if (!core::TableExiste(kListe)) return false;
    // A refused session is offered again.
    return core::ValNum(core::ValeurRequete(QStringLiteral("SELECT Count(*) FROM SysArchiveL WHERE Dossier = ")
               + jetsql::sqlTexte(dossier) + QStringLiteral(" AND Session = ") + jetsql::sqlTexte(cle)
               + QStringLiteral(" AND Realise <> 0")))
        > 0;
}

// "D:", "DOSS01" and "M200803" give "D:\ARCHIVES\DOSS01\M200803". A root that already ends in "\"
// gets no second one.
QString RepertoireArchive(const QString& racine, const QString& dossier, const QString& cle)
{
    QString r = racine.trimmed();
    if (!r.endsWith(QLatin1Char('\\'))) r += QLatin1Char('\\');
    return r + QStringLiteral("ARCHIVES\\") + dossier.trimmed() + QLatin1Char('\\') + cle.trimmed();
}

// Any day of the month will do: 15 March 2008 gives a start of 1 March and the key "M200803". The
// key is what SysArchiveL stores as Session, so its form must stay stable or archived months would
// be offered again.
PeriodeArchive PeriodeMois(const vb::Variant& jour)
{
    PeriodeArchive p;
    const int annee = vb::Year(jour);
    const int mois = vb::Month(jour);
    p.Debut = vb::DateSerial(annee, mois, 1);
    p.Fin = vb::CDate(core::FinDeMois(vb::Variant(p.Debut)));
    p.Cle = QStringLiteral("M") + vb::Format(vb::Variant(p.Debut), QStringLiteral("yyyymm"));
    p.Libelle = vb::Format(vb::Variant(p.Debut), QStringLiteral("mmm yyyy")) + QStringLiteral(" (Mensuel)");
    p.TypePeriode = QStringLiteral("M");
    return p;
}

PeriodeArchive PeriodeExercice(const vb::Variant& debut, const vb::Variant& fin)
{
    PeriodeArchive p;
    // floor drops the time of day, so that the bounds are whole days.
    p.Debut = vb::DateVB(std::floor(vb::CDate(debut).serie));
    p.Fin = vb::DateVB(std::floor(vb::CDate(fin).serie));
    // The key takes the month of the end, not of the start: a year from July 2007 to June 2008 is
    // "E200806".
    p.Cle = QStringLiteral("E") + vb::Format(vb::Variant(p.Fin), QStringLiteral("yyyymm"));
    p.Libelle = vb::Format(vb::Variant(p.Debut), QStringLiteral("mm-yyyy")) + QStringLiteral(" à ")
        + vb::Format(vb::Variant(p.Fin), QStringLiteral("mm-yyyy")) + QStringLiteral(" (Exercice)");
    p.TypePeriode = QStringLiteral("E");
    return p;
}

vb::Variant PremierJourOuvert()
{
    // The fields are read by position below, so the order of the SELECT list matters.
    dao::Recordset rs = core::base().DbDossier.OpenRecordset(
        QStringLiteral("SELECT ExerEnCours, DatDebN, DatFinN, [DatDebN+1], [DatFinN+1] FROM DefSte"),
        dao::dbOpenSnapshot);
    if (rs.Eof()) {
        rs.Close();
        return core::dossier().DateDebutExercices;
    }
    const vb::Variant enCours = rs(0).Value();
    const vb::Variant debutN = rs(1).Value();
    const vb::Variant finN = rs(2).Value();
    vb::Variant debutN1 = rs(3).Value();
    const vb::Variant finN1 = rs(4).Value();
    rs.Close();
    // With only year N+1 open, year N's months are no longer open months.
    if (!core::EstVide(enCours) && vb::CLng(enCours) == 1) {
        // When neither date of year N+1 is filled in, it is taken to start the day after year N
        // ends: an end on 31 December 2008 gives 1 January 2009. If only its end is known the
        // result stays empty, and DefPeriodeArchive then offers no month.
        if (core::EstVide(debutN1) && core::EstVide(finN1) && !core::EstVide(finN))
            debutN1 = vb::Variant(vb::DateAdd(QStringLiteral("d"), 1, finN));
        return debutN1;
    }
    return core::EstVide(debutN) ? core::dossier().DateDebutExercices : debutN;
}

// The inner query finds the earliest start among the years with ExerciceN <> 0, and the outer one
// the latest end before it. With that start on 1 January 2008 and years ended in December 2006 and
// December 2007, the row for 2007 is returned. No earlier year, or an empty start date, gives
// nullopt.
std::optional<PeriodeArchive> ExercicePrecedent()
{
    try {
        if (!core::TableExiste(QStringLiteral("Exercices"))) return std::nullopt;
        // By dates, not by the rows' numbers: a year whose dates were moved back leaves rows
        // numbered before it for years that come after it.
        dao::Recordset rs = core::base().DbDossier.OpenRecordset(
            QStringLiteral("SELECT DateDeb, DateFin FROM Exercices WHERE DateFin = (SELECT MAX(DateFin) FROM "
                           "Exercices WHERE DateFin < "
                           "(SELECT MIN(DateDeb) FROM Exercices WHERE ExerciceN <> 0))"),
            dao::dbOpenSnapshot);
        std::optional<PeriodeArchive> p;
        if (!rs.Eof() && !core::EstVide(rs(QStringLiteral("DateDeb")).Value()))
            p = PeriodeExercice(rs(QStringLiteral("DateDeb")).Value(), rs(QStringLiteral("DateFin")).Value());
        rs.Close();
        return p;
    } catch (const vb::Erreur&) {
        // A company without fiscal year records offers its months alone.
        return std::nullopt;
    }
}

// Lists the closed months not yet archived, latest first, from the month closed in all journals
// back to the first open month. With journals closed up to March and May 2008 and a first open day
// of 1 January 2008, it gives March, February and January.
QList<PeriodeArchive> DefPeriodeArchive(const QString& dossier)
{
    QList<PeriodeArchive> periodes;
    vb::Variant plusAncien;
    {
        dao::Recordset rs = core::base().DbDossier.OpenRecordset(
            QStringLiteral("SELECT DernMoisClot FROM Journaux ORDER BY Code"), dao::dbOpenSnapshot);
        bool aucun = rs.Eof();
        while (!rs.Eof()) {
            const vb::Variant d = rs(QStringLiteral("DernMoisClot")).Value();
            // A single journal without a closed month means that no month is closed everywhere, so
            // the whole list is empty; so it is when there are no journals.
            if (core::EstVide(d)) {
                aucun = true;
                break;
            }
            // Keeps the oldest of the dates, since a month counts as closed only when every
            // journal has reached it.
            if (core::EstVide(plusAncien) || vb::CDate(d) < vb::CDate(plusAncien)) plusAncien = d;
            rs.MoveNext();
        }
        rs.Close();
        if (aucun) return periodes;
    }
    const vb::Variant debutExercices = PremierJourOuvert();
    if (core::EstVide(debutExercices)) return periodes;
    // Both bounds are brought to the first of their month, so that the comparison in the loop
    // includes the first open month itself, whatever its day.
    const vb::DateVB limite = vb::DateSerial(vb::Year(debutExercices), vb::Month(debutExercices), 1);
    const vb::DateVB dernier = vb::DateSerial(vb::Year(plusAncien), vb::Month(plusAncien), 1);
    // Month by month backwards; a company file keeps at most a few years open, the bound only
    // guards against a corrupt date.
    for (int k = 0; k < 1200; ++k) {
        // Counted from the fixed last month at each turn, not from the previous result.
        const vb::DateVB mois = vb::DateAdd(QStringLiteral("m"), -k, vb::Variant(dernier));
        if (mois < limite) break;
        PeriodeArchive p = PeriodeMois(vb::Variant(mois));
        // An archived month is skipped without ending the walk, so an older one left out earlier
        // is still offered.
        if (PeriodeDejaArchivee(dossier, p.Cle)) continue;
        periodes << p;
    }
    return periodes;
}

// The pointer leads into this object's own list: it is valid only while the preparation lives and
// its periods are unchanged. Case and outer spaces are ignored, the first match wins, and an
// unknown label gives null.
const PeriodeArchive* PreparationArchivage::periode(const QString& libelle) const
{
    const QString cherche = libelle.trimmed().toUpper();
    for (const PeriodeArchive& p : periodes)
        if (p.Libelle.toUpper() == cherche) return &p;
    return nullptr;
}

PreparationArchivage PreparationUniteEtNom(dao::Database* compta, bool signaleUniteAbsente)
{
    PreparationArchivage p;
    p.chemin = CheminArchive(compta).trimmed();
    // Records that the path came from the other database itself, not from the open company as
    // CheminArchive may do. It stays true even if that path is refused just below.
    p.uniteImposee = compta && !champEntete(*compta, QStringLiteral("Chemin")).isEmpty();
    // A non-empty text from RefusUnite is a refusal: the user is told, and clearing the path lets
    // the default unit take its place. Without signaleUniteAbsente the recorded path is kept
    // unchecked.
    if (!p.chemin.isEmpty() && signaleUniteAbsente && !RefusUnite(p.chemin).isEmpty()) {
        core::MsgBoite(MessageUniteAbsente(p.chemin));
        p.chemin.clear();
    }
    if (p.chemin.isEmpty()) p.chemin = UniteArchiveParDefaut();
    // Built after the path is settled, so that the unit proposed is among the choices.
    p.chemins = ListeCheminsArchive(p.chemin).split(QLatin1Char(';'));
    const QString enregistre = NomDossierArchive(compta);
    if (!enregistre.isEmpty()) {
        p.dossier = enregistre;
    } else {
        // Names run from "DOSS01" to "DOSS99". With nothing recorded EstDossierArchive accepts any
        // name, so the first one is kept.
        for (int n = 1; n <= 99 && p.dossier.isEmpty(); ++n) {
            const QString nom = QStringLiteral("DOSS%1").arg(n, 2, 10, QLatin1Char('0'));
            if (EstDossierArchive(nom, compta)) p.dossier = nom;
        }
    }
    return p;
}

static PreparationArchivage preparationSansPeriode()
{
    return PreparationUniteEtNom(nullptr, false);
}

// Offers the sessions that the accounting database has archived and this company has not: the rows
// come from compta, while PeriodeDejaArchivee looks in the open company's SysArchiveL.
QList<PeriodeArchive> PeriodesComptabilite(dao::Database& compta, const QString& dossier)
{
    QList<PeriodeArchive> periodes;
    try {
        dao::Recordset rs = compta.OpenRecordset(
            QStringLiteral("SELECT * FROM SysArchiveL WHERE Realise <> 0 ORDER BY FinPer"), dao::dbOpenSnapshot);
        // Read from the last row back to the first, which puts the latest period at the head of
        // the list, as FixePeriodes expects. MoveLast needs at least one row, hence the test; on
        // an empty set Bof is true and the loop does not run.
        if (!rs.Eof()) rs.MoveLast();
        while (!rs.Bof()) {
            PeriodeArchive p;
            p.Cle = core::TexteOuVide(rs(QStringLiteral("Session")).Value()).trimmed();
            p.Libelle = core::TexteOuVide(rs(QStringLiteral("LibelPeriode")).Value()).trimmed();
            p.TypePeriode = core::TexteOuVide(rs(QStringLiteral("Type")).Value()).trimmed();
            const vb::Variant debut = rs(QStringLiteral("DebPer")).Value();
            const vb::Variant fin = rs(QStringLiteral("FinPer")).Value();
            if (!core::EstVide(debut)) p.Debut = vb::CDate(debut);
            if (!core::EstVide(fin)) p.Fin = vb::CDate(fin);
            // A row without a key could not be checked against the list, and one without a label
            // could not be found again by PreparationArchivage::periode.
            if (!p.Cle.isEmpty() && !p.Libelle.isEmpty() && !PeriodeDejaArchivee(dossier, p.Cle)) periodes << p;
            rs.MovePrevious();
        }
        rs.Close();
    } catch (const vb::Erreur&) {
        // An accounting table that cannot be read offers nothing.
        periodes.clear();
    }
    return periodes;
}

PeriodeArchive PeriodeAnnee(int annee)
{
    PeriodeArchive p;
    p.Debut = vb::DateSerial(annee, 1, 1);
    p.Fin = vb::DateSerial(annee, 12, 31);
    // The first letter keeps apart periods that end in the same month: December 2007, a fiscal
    // year ending then and the calendar year 2007 are "M200712", "E200712" and "A200712".
    p.Cle = QStringLiteral("A") + vb::Format(vb::Variant(p.Fin), QStringLiteral("yyyymm"));
    p.Libelle = QString::number(annee) + QStringLiteral(" (Annuel)");
    p.TypePeriode = QStringLiteral("A");
    return p;
}

// Offers the finished months of the current year, latest first, then the whole previous year. In
// April 2008 that is March, February, January and 2007; in January the first step back already
// leaves the year, so only the previous year remains.
QList<PeriodeArchive> PeriodesSansLien(const QString& dossier)
{
    QList<PeriodeArchive> periodes;
    const vb::DateVB aujourdhui = vb::Date();
    const int annee = vb::Year(vb::Variant(aujourdhui));
    for (int i = 1; i <= 12; ++i) {
        const vb::DateVB mois = vb::DateAdd(QStringLiteral("m"), -i, vb::Variant(aujourdhui));
        if (vb::Year(vb::Variant(mois)) != annee) break;
        const PeriodeArchive p = PeriodeMois(vb::Variant(mois));
        if (!PeriodeDejaArchivee(dossier, p.Cle)) periodes << p;
    }
    const PeriodeArchive precedente = PeriodeAnnee(annee - 1);
    if (!PeriodeDejaArchivee(dossier, precedente.Cle)) periodes << precedente;
    return periodes;
}

// The labels in the reverse order of the periods, and the key of the last period.
void FixePeriodes(PreparationArchivage& p, const QList<PeriodeArchive>& periodes)
{
    // Expects a fresh preparation: the periods are replaced, but the labels are added to those
    // already there. March, February, January give the labels January, February, March and
    // January's key, so the oldest period is the one preselected. An empty list leaves the key as
    // it was.
    p.periodes = periodes;
    for (const PeriodeArchive& periode : p.periodes) {
        p.libelles.prepend(periode.Libelle);
        p.cle = periode.Cle;
    }
}

PreparationArchivage InitArchivage()
{
    PreparationArchivage p = preparationSansPeriode();
    // p.dossier must be settled before this, as it decides which months count as archived.
    FixePeriodes(p, DefPeriodeArchive(p.dossier));
    return p;
}

PreparationArchivage InitArchivageExercice()
{
    PreparationArchivage p = preparationSansPeriode();
    // Read from the company record itself, without a lock.
    const vb::Variant debut = core::ValeurRequete(QStringLiteral("SELECT DatDebN FROM DefSte"));
    const vb::Variant fin = core::ValeurRequete(QStringLiteral("SELECT DatFinN FROM DefSte"));
    QList<PeriodeArchive> periodes;
    // Both dates are needed, the start for the bounds and the end for the key; otherwise the
    // preparation comes back with a unit and a name but no period.
    if (!core::EstVide(debut) && !core::EstVide(fin)) {
        const PeriodeArchive annee = PeriodeExercice(debut, fin);
        if (!PeriodeDejaArchivee(p.dossier, annee.Cle)) periodes << annee;
    }
    FixePeriodes(p, periodes);
    return p;
}

bool ArchivageLegal::CreeArchivePeriode(const DemandeArchive& demande, HoteProgression& hote)
{
    (void)demande;
    (void)hote;
    // Default behaviour until a real archiver overrides it: the user is told, and false keeps
    // TraiterArchivage from announcing a success.
    core::MsgBoite(session::MessageNonDisponible);
    return false;
}

void installeArchivageLegal(ArchivageLegal* archivage)
{
    // Only the pointer is kept, so the caller still owns the object and must keep it alive while
    // it is installed. Passing null brings the default back.
    crochet() = archivage;
}

ArchivageLegal& archivageLegal()
{
    return crochet() ? *crochet() : g_defaut;
}

// False covers both an unknown label, which shows nothing here, and an archiver that did not
// succeed. The path is the one the user chose, not the one proposed in the preparation, whereas
// the folder name does come from the preparation.
bool TraiterArchivage(const PreparationArchivage& preparation, const QString& libelle, const QString& chemin,
    HoteProgression& hote, const QString& titre)
{
    const PeriodeArchive* p = preparation.periode(libelle);
    if (!p) return false;
    DemandeArchive d;
    d.chemin = chemin.trimmed();
    d.dossier = preparation.dossier;
    d.libelle = libelle.trimmed();
    d.cle = p->Cle;
    d.type = p->TypePeriode;
    d.debut = p->Debut;
    d.fin = p->Fin;
    if (!archivageLegal().CreeArchivePeriode(d, hote)) return false;
    core::MsgBoite(MessageArchivageReussi, titre);
    return true;
}

} // namespace closing
