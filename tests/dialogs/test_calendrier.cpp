/*
 * Checks the company calendar: week numbers, legal and company holidays, weekly closing days,
 * alarms, and export to other companies. The date functions are tested bare, while the rest runs
 * on real databases in a temporary data folder with the clock fixed at 15 March 2008. Variable
 * legal holidays go to Calend.ini, shared by the companies; closing days, company holidays,
 * cancelled legal days and alarms go to each company's own date.mdb. Tests change the state in
 * memory through the calendar functions, then reopen a company or query its file to prove that the
 * change was saved.
 */
#include "dialogs/calendrier.h"

#include "core/echeances.h"
#include "core/ecranscript.h"
#include "core/etat.h"
#include "core/ini.h"
#include "core/processus.h"
#include "core/schema.h"
#include "platform/dao/dao.h"
#include "platform/vb/dates.h"
#include "platform/vb/horloge.h"
#include "platform/win/chemins.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace dialogs;

namespace {

// Takes day, month, year, the order in which the dates are spoken, and turns it round for QDate.
QDate j(int jour, int mois, int annee) { return QDate(annee, mois, jour); }

// A data folder "DONNEES" inside a temporary folder (so Calend.ini lands beside it), its master
// "Date.mdb" made by the schema registry as the installation makes it, and the companies named.
class CalendrierTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without
        // its folder.
        ASSERT_TRUE(m_dir.isValid());
        vb::Horloge::fixe(vb::DateSerial(2008, 3, 15));
        donnees = m_dir.filePath(QStringLiteral("DONNEES"));
        QDir().mkpath(donnees);
        // The closing backslash is needed because file names and company codes are appended to
        // this path as they are.
        core::programme().RepDonnees = win::cheminWindows(donnees) + QStringLiteral("\\");
        core::programme().FichierIni = core::programme().RepDonnees + QStringLiteral("VUREZO.ini");
        // The structure must be in the registry before the masters are created, since they are
        // built from it.
        declareStructureCalendrier(registre);
        core::schema::CreeBasesMaitres(donnees, registre);
        // The company folders start without a calendar; opening a company puts its copy of the
        // master there.
        for (const char* code : { "SOC1", "SOC2", "SOC3" }) QDir(donnees).mkpath(QString::fromLatin1(code));
        ouvreSociete(QStringLiteral("SOC1"));
    }
    // TearDown runs before the members are destroyed, so the calendar is closed before m_dir
    // deletes the folder under it.
    void TearDown() override { Ferme(); }

    // Closes the current calendar before the company changes, then opens the new one. Naming the
    // company already open is useful too: it drops the lists in memory and reads them again from
    // disk. Ferme may run twice in a row here, as some tests call it themselves first.
    void ouvreSociete(const QString& code)
    {
        Ferme();
        core::dossier().CodeDossier = code;
        core::dossier().RepDossier = core::programme().RepDonnees + code + QStringLiteral("\\");
        Ouvre();
    }
    // One level above DONNEES, which is why every company sees the same file.
    QString calendIni() const { return m_dir.filePath(QStringLiteral("Calend.ini")); }
    QString litIni(const QString& cle)
    {
        QString v;
        core::LitProfil(QStringLiteral("Calendrier"), cle, QString(), v, 500, win::cheminWindows(calendIni()));
        return v;
    }
    // Opens the company's file on its own connection, so the count shows what was stored and not
    // what the calendar holds in memory. The query must return a row whose first column is a
    // number.
    long compte(const QString& code, const QString& sql)
    {
        dao::Database db = dao::DBEngine().OpenDatabase(QDir(donnees).filePath(code + QStringLiteral("/date.mdb")));
        dao::Recordset rs = db.OpenRecordset(sql);
        const long n = vb::CLng(rs(0).Value());
        rs.Close();
        db.Close();
        return n;
    }

    QString donnees;
    core::schema::Registre registre;
    // Stands in for the screen: it records the boxes that would be shown and gives the replies
    // queued with reponds.
    core::EcranScript ecran;

private:
    QTemporaryDir m_dir;
    core::Processus m_processus { core::Processus::Plateforme::Neuve };
};

} // namespace

// The two weekday numberings meet in one place: Sunday is 1 for vb::Weekday and JourChome, 6 for
// the weekly flags; Monday is 2 and 0.
TEST(IndexHebdo, ConvertitLeJourVbEnIndexDuLundiAuDimanche)
{
    // Slot 0 is a filler, as vb days run from 1 to 7.
    const int attendus[8] = { -1, 6, 0, 1, 2, 3, 4, 5 };
    for (int jour = 1; jour <= 7; ++jour) EXPECT_EQ(IndexHebdo(jour), attendus[jour]) << jour;
    // 2 March 2008 is a Sunday.
    EXPECT_EQ(IndexHebdo(vb::Weekday(vb::Variant(vb::DateSerial(2008, 3, 2)))), 6);
}

// Weeks start on Monday in the three modes, which differ in what counts as week 1: the week
// holding 1 January (1), the first with at least four days in the year (2), or the first full week
// (3). Days before week 1 take the last number of the previous year.
TEST(NumeroSemaine, LesTroisModes)
{
    struct Cas
    {
        QDate date;
        int mode;
        int semaine;
    };
    const Cas cas[] = {
        // 2010 begins on a Friday.
        { j(1, 1, 2010), 1, 1 },
        { j(1, 1, 2010), 2, 53 }, // ISO: the last week of 2009
        { j(1, 1, 2010), 3, 52 }, // before the first full week: the last week of 2009
        { j(4, 1, 2010), 1, 2 },
        { j(4, 1, 2010), 2, 1 },
        { j(4, 1, 2010), 3, 1 },
        // 2008 begins on a Tuesday: its first week has six days.
        { j(1, 1, 2008), 2, 1 },
        { j(1, 1, 2008), 3, 53 }, // 31/12/2007, a Monday, opens week 53
        { j(7, 1, 2008), 3, 1 },
        { j(31, 12, 2008), 2, 1 },
        { j(31, 12, 2008), 1, 53 },
    };
    for (const Cas& c : cas) EXPECT_EQ(NumeroSemaine(c.date, c.mode), c.semaine) << c.date.toString().toStdString() << " mode " << c.mode;
}

// Rows are the blank days before the 1st plus the days of the month, divided by 7 and rounded up.
// March 2008 begins on a Saturday: 5 + 31 = 36 needs 6 rows, while June 2024, also from a
// Saturday, has 5 + 30 = 35 and fits in 5.
TEST(NombreRangees, FevrierEtAout2010)
{
    EXPECT_EQ(NombreRangees(2010, 2), 4); // begins on a Monday, 28 days
    EXPECT_EQ(NombreRangees(2010, 8), 6); // begins on a Sunday, 31 days
    EXPECT_EQ(NombreRangees(2008, 3), 6);
    EXPECT_EQ(NombreRangees(2024, 6), 5);
}

TEST_F(CalendrierTest, SansCalendIniLesHuitFeriesFixesChaqueAnnee)
{
    for (int annee : { 2008, 2009, 2031 }) {
        EXPECT_TRUE(EstceUnJourFerieLegal(j(1, 5, annee)));
        EXPECT_TRUE(EstceUnJourFerieLegal(j(14, 7, annee)));
        EXPECT_TRUE(EstceUnJourFerieLegal(j(25, 12, annee)));
        // Easter Monday of 2008 moves from year to year, so it is unknown until someone enters it.
        EXPECT_FALSE(EstceUnJourFerieLegal(j(24, 3, annee)));
    }
    EXPECT_TRUE(etatCalendrier().feriesVariables.isEmpty());
    // The company's copy was made from the data folder's master.
    EXPECT_TRUE(QFile::exists(QDir(donnees).filePath(QStringLiteral("SOC1/date.mdb"))));
}

TEST_F(CalendrierTest, UnCalendrierDeSocieteEcritDateMdbEnCapitalesEstRetrouve)
{
    Ferme();
    const QString dossier = QDir(donnees).filePath(QStringLiteral("SOC2"));
    ASSERT_TRUE(QFile::copy(QDir(donnees).filePath(QStringLiteral("Date.mdb")), dossier + QStringLiteral("/DATE.MDB")));
    // QFile::copy also copies the permissions; these make sure that the calendar can be opened for
    // writing.
    QFile(dossier + QStringLiteral("/DATE.MDB")).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    ouvreSociete(QStringLiteral("SOC2"));
    // The filter ignores case, so a single entry proves that no second date.mdb was created beside
    // the capitals.
    EXPECT_EQ(QDir(dossier).entryList({ QStringLiteral("*.mdb") }, QDir::Files), QStringList { QStringLiteral("DATE.MDB") });
}

// Easter Monday 2008 entered by hand: that one date only, written to the shared file at once,
// without a question.
TEST_F(CalendrierTest, UnFerieVariableVaDansCalendIniSansQuestion)
{
    // The return value is the state after the switch: true when the day has become a holiday.
    EXPECT_TRUE(BasculeFerieLegal(j(24, 3, 2008)));
    EXPECT_TRUE(ecran.boites().isEmpty());
    // Stored as day, month and four-digit year, which ties the entry to 2008.
    EXPECT_TRUE(litIni(QStringLiteral("JoursFeriesLV")).contains(QStringLiteral("24032008")));
    EXPECT_FALSE(EstceUnJourFerieLegal(j(24, 3, 2009)));
    // Another company reads it too.
    ouvreSociete(QStringLiteral("SOC2"));
    EXPECT_TRUE(EstceUnJourFerieLegal(j(24, 3, 2008)));
}

// Switched twice, the variable holiday leaves the list and the file, with no question either; the
// company holiday that takes it away asks nothing.
TEST_F(CalendrierTest, BasculerDeuxFoisRetireLeFerieVariableSansQuestion)
{
    EXPECT_TRUE(BasculeFerieLegal(j(24, 3, 2008)));
    EXPECT_FALSE(BasculeFerieLegal(j(24, 3, 2008)));
    EXPECT_FALSE(litIni(QStringLiteral("JoursFeriesLV")).contains(QStringLiteral("24032008")));
    EXPECT_TRUE(BasculeFerieLegal(j(12, 5, 2008)));
    EXPECT_TRUE(BasculeFerieSociete(j(12, 5, 2008)));
    EXPECT_FALSE(litIni(QStringLiteral("JoursFeriesLV")).contains(QStringLiteral("12052008")));
    EXPECT_TRUE(ecran.boites().isEmpty());
}

// A fixed holiday is switched off for one company and one year, without touching the shared file.
TEST_F(CalendrierTest, AnnulerLePremierMaiNeVautQuePourCetteAnneeEtCetteSociete)
{
    // A fixed holiday starts switched on, so the first switch turns it off and returns false.
    EXPECT_FALSE(BasculeFerieLegal(j(1, 5, 2008)));
    EXPECT_TRUE(ecran.boites().isEmpty());
    EXPECT_TRUE(EstceUnJourFerieLegal(j(1, 5, 2009)));
    ouvreSociete(QStringLiteral("SOC1"));
    EXPECT_FALSE(EstceUnJourFerieLegal(j(1, 5, 2008)));
    ouvreSociete(QStringLiteral("SOC2"));
    EXPECT_TRUE(EstceUnJourFerieLegal(j(1, 5, 2008)));
    ouvreSociete(QStringLiteral("SOC1"));
    EXPECT_TRUE(BasculeFerieLegal(j(1, 5, 2008)));
    // Switching back removes the exception row instead of storing a second one, leaving the table
    // empty.
    EXPECT_EQ(compte(QStringLiteral("SOC1"), QStringLiteral("SELECT Count(*) FROM JFeriesForces")), 0);
}

TEST_F(CalendrierTest, UnJourNeSeraJamaisAFoisFerieSocieteEtFerieVariable)
{
    BasculeFerieLegal(j(12, 5, 2008));
    EXPECT_TRUE(BasculeFerieSociete(j(12, 5, 2008)));
    EXPECT_FALSE(litIni(QStringLiteral("JoursFeriesLV")).contains(QStringLiteral("12052008")));
    // 12 May was entered as a variable legal day; marking it for the company moved it from one
    // list to the other.
    EXPECT_FALSE(EstceUnJourFerieLegal(j(12, 5, 2008)));
    // And the reverse: the legal mark takes the company holiday away.
    EXPECT_TRUE(BasculeFerieLegal(j(12, 5, 2008)));
    EXPECT_FALSE(EstceUnJourFerieSociete(j(12, 5, 2008)));
    // A fixed legal day is never a company holiday.
    EXPECT_FALSE(BasculeFerieSociete(j(25, 12, 2008)));
    EXPECT_TRUE(EstUnFerieFixe(j(25, 12, 2030)));
}

TEST_F(CalendrierTest, LesJoursDeFermetureSontEnregistresDuLundiAuDimanche)
{
    // Changes the list in memory; SauveJoursHebdo is what writes it to the company's file.
    etatCalendrier().hebdo[6] = true; // Sunday
    SauveJoursHebdo();
    EXPECT_EQ(compte(QStringLiteral("SOC1"), QStringLiteral("SELECT Count(*) FROM JFeriesHebdo WHERE Jour = 6 AND Ferie")), 1);
    ouvreSociete(QStringLiteral("SOC1"));
    EXPECT_TRUE(EstCeUnJourHebdo(vb::Variant(vb::DateSerial(2008, 3, 2))));
    EXPECT_FALSE(EstCeUnJourHebdo(vb::Variant(vb::DateSerial(2008, 3, 3))));
    // A value that is not a date counts as an open day and raises no error.
    EXPECT_FALSE(EstCeUnJourHebdo(vb::Variant(QStringLiteral("pas une date"))));
}

TEST_F(CalendrierTest, InformationsSurUnDimancheFerme)
{
    etatCalendrier().hebdo[6] = true;
    // Both ends of the period are included, so the same date twice makes one day. That day is
    // closed, hence no working day to name and the dashes in its place.
    const QString texte = InformationsPeriode(j(2, 3, 2008), j(2, 3, 2008));
    EXPECT_TRUE(texte.contains(QStringLiteral(" Nombre de jours : 1")));
    EXPECT_TRUE(texte.contains(QStringLiteral("Aucun jour ouvrable ")));
    EXPECT_TRUE(texte.contains(QStringLiteral("Aucun jour ouvré")));
    EXPECT_TRUE(texte.contains(QStringLiteral("1 jour chômé")));
    EXPECT_TRUE(texte.contains(QStringLiteral(" Dernier jour ouvré :  --")));
    EXPECT_TRUE(texte.endsWith(QStringLiteral(" Dernier jour non travaillé : 02/03/08")));
    // The day counts of the core services ask the same calendar.
    EXPECT_TRUE(core::EstJourNonTravaille(vb::Variant(vb::DateSerial(2008, 3, 2))));
}

TEST_F(CalendrierTest, UneAlarmeDe200CaracteresSurTroisLignes)
{
    const QString texte = QString(200, QLatin1Char('x'));
    SauveAlarme(j(12, 3, 2008), texte);
    EXPECT_TRUE(EstUnJourAlarme(j(12, 3, 2008)));
    EXPECT_EQ(LitAlarme(j(12, 3, 2008)), texte);
    AfficheAlarmes();
    ASSERT_EQ(ecran.boites().size(), 1);
    EXPECT_EQ(ecran.boites().at(0).titre, QStringLiteral("Alarme du 12/03/08"));
    // 200 characters are cut into 80, 80 and 40, joined by @, which the message box turns into
    // line breaks; i# gives the information icon.
    EXPECT_EQ(MessageAlarme(texte), QStringLiteral("i#") + QString(80, u'x') + u'@' + QString(80, u'x') + u'@' + QString(40, u'x'));
}

// Shown on the day it falls due, again the same day, deleted unseen on a later day.
TEST_F(CalendrierTest, UneAlarmeNonLueEstMontreeLeJourMemeEtSupprimeeEnsuite)
{
    SauveAlarme(j(12, 3, 2008), QStringLiteral("Relancer la banque"));
    // Later than the fixed date of 15 March, so it must neither be shown nor be deleted by the
    // passes below.
    SauveAlarme(j(20, 3, 2008), QStringLiteral("Pas encore"));
    AfficheAlarmes();
    AfficheAlarmes();
    ASSERT_EQ(ecran.boites().size(), 2);
    EXPECT_EQ(ecran.boites().at(1).titre, QStringLiteral("Alarme du 12/03/08"));
    // The next day the alarm of the 12th has already been shown: the pass removes it and opens no
    // third box.
    vb::Horloge::fixe(vb::DateSerial(2008, 3, 16));
    AfficheAlarmes();
    EXPECT_EQ(ecran.boites().size(), 2);
    EXPECT_FALSE(EstUnJourAlarme(j(12, 3, 2008)));
    EXPECT_TRUE(EstUnJourAlarme(j(20, 3, 2008)));
}

TEST_F(CalendrierTest, DeuxAlarmesDuesSeSuiventEtQuitterArreteLaRevue)
{
    SauveAlarme(j(10, 3, 2008), QStringLiteral("Première"));
    SauveAlarme(j(14, 3, 2008), QStringLiteral("Seconde"));
    // The reply is queued before the review starts. The latest due alarm comes first, so quitting
    // at the 14th leaves the 10th unshown.
    ecran.reponds(QStringLiteral("Quitter"));
    AfficheAlarmes();
    ASSERT_EQ(ecran.boites().size(), 1);
    EXPECT_EQ(ecran.boites().at(0).titre, QStringLiteral("Alarme du 14/03/08"));
}

TEST_F(CalendrierTest, UneAlarmeVideSupprimeCelleDuJour)
{
    SauveAlarme(j(12, 3, 2008), QStringLiteral("Relancer"));
    // Spaces and line breaks alone count as an empty text, which deletes the stored row.
    SauveAlarme(j(12, 3, 2008), QStringLiteral("  \r\n\r\n"));
    EXPECT_FALSE(EstUnJourAlarme(j(12, 3, 2008)));
    EXPECT_EQ(compte(QStringLiteral("SOC1"), QStringLiteral("SELECT Count(*) FROM JoursAlarmes")), 0);
}

TEST_F(CalendrierTest, FermerVideLesListes)
{
    etatCalendrier().hebdo[6] = true;
    Ferme();
    // Even a fixed holiday is unknown once closed, since the answers come from lists that Ouvre
    // fills.
    EXPECT_FALSE(EstceUnJourFerieLegal(j(25, 12, 2008)));
    EXPECT_FALSE(EstCeUnJourHebdo(vb::Variant(vb::DateSerial(2008, 3, 2))));
}

namespace {
// Export targets under the test's control: sansDroit and tenues decide the answers, reservees and
// liberees record the calls. A held company is refused without being recorded, so the lists tell
// which reservations succeeded.
class CiblesDeTest : public CiblesExportCalendrier
{
public:
    QStringList sansDroit, tenues, reservees, liberees;
    bool Autorisee(const QString& code) override { return !sansDroit.contains(code); }
    bool Reserve(const QString& code) override
    {
        if (tenues.contains(code)) return false;
        reservees << code;
        return true;
    }
    void Libere(const QString& code) override { liberees << code; }
};
} // namespace

TEST_F(CalendrierTest, ExportVersLesSocietesPermisesEtLibres)
{
    // SOC1: Sunday closed, a company holiday and a cancelled 1 May.
    etatCalendrier().hebdo[6] = true;
    BasculeFerieSociete(j(2, 1, 2008));
    BasculeFerieLegal(j(1, 5, 2008));
    SauveAlarme(j(20, 3, 2008), QStringLiteral("reste ici"));
    CiblesDeTest cibles;
    cibles.tenues << QStringLiteral("SOC3");
    installeCiblesExport(&cibles);
    // Entries are list lines, a padded code, a tab and a name; the bare code is what comes back in
    // the result.
    const BilanExport bilan = ExporteCalendrier({ QStringLiteral("SOC2    \tDeux"), QStringLiteral("SOC3    \tTrois") });
    // Uninstalled before cibles goes out of scope, otherwise the calendar would keep a pointer to
    // a destroyed object.
    installeCiblesExport(nullptr);
    EXPECT_EQ(bilan.exportees, QStringList { QStringLiteral("SOC2") });
    EXPECT_EQ(bilan.occupees, QStringList { QStringLiteral("SOC3") });
    // What was reserved is released; SOC3 was not obtained and must not be released.
    EXPECT_EQ(cibles.liberees, QStringList { QStringLiteral("SOC2") });
    ASSERT_EQ(ecran.boites().size(), 1);
    EXPECT_TRUE(ecran.boites().at(0).texte.contains(QStringLiteral("Utilisées sur un autre poste : SOC3")));
    // A company in use elsewhere does not even get an empty calendar.
    EXPECT_FALSE(QFile::exists(QDir(donnees).filePath(QStringLiteral("SOC3/date.mdb"))));
    ouvreSociete(QStringLiteral("SOC2"));
    EXPECT_TRUE(EstCeUnJourHebdo(vb::Variant(vb::DateSerial(2008, 3, 2))));
    EXPECT_TRUE(EstceUnJourFerieSociete(j(2, 1, 2008)));
    EXPECT_FALSE(EstceUnJourFerieLegal(j(1, 5, 2008)));
    // Alarms stay with the company that wrote them, unlike the holidays and closing days.
    EXPECT_FALSE(EstUnJourAlarme(j(20, 3, 2008)));
}

TEST_F(CalendrierTest, ExportRefuseSansLeDroitDansLaSocieteCible)
{
    CiblesDeTest cibles;
    cibles.sansDroit << QStringLiteral("SOC2");
    installeCiblesExport(&cibles);
    const BilanExport bilan = ExporteCalendrier({ QStringLiteral("SOC2") });
    installeCiblesExport(nullptr);
    EXPECT_EQ(bilan.refusees, QStringList { QStringLiteral("SOC2") });
    // The right is checked before the reservation, so a refused company is not locked.
    EXPECT_TRUE(cibles.reservees.isEmpty());
    EXPECT_TRUE(ecran.boites().at(0).texte.contains(QStringLiteral("Droit d'accès refusé : SOC2")));
}

// A target whose calendar cannot take the rows keeps all of its own: nothing is half-written.
TEST_F(CalendrierTest, UneCibleQuiEchoueGardeSonCalendrierEntier)
{
    ouvreSociete(QStringLiteral("SOC2"));
    etatCalendrier().hebdo[2] = true;
    SauveJoursHebdo();
    BasculeFerieSociete(j(5, 5, 2008));
    ouvreSociete(QStringLiteral("SOC1"));
    BasculeFerieSociete(j(2, 1, 2008));
    {
        // SOC2's JFeriesForces loses its Date field: the copy fails after the deletes.
        dao::Database db = dao::DBEngine().OpenDatabase(QDir(donnees).filePath(QStringLiteral("SOC2/date.mdb")));
        // A required column that the copied rows do not fill makes their insertion fail.
        db.Execute(QStringLiteral("ALTER TABLE JFeriesForces ADD COLUMN Note TEXT(2) NOT NULL"), dao::dbFailOnError);
        db.Close();
    }
    const BilanExport bilan = ExporteCalendrier({ QStringLiteral("SOC2") });
    EXPECT_EQ(bilan.echecs, QStringList { QStringLiteral("SOC2") });
    // SOC2's own holiday of 5 May is still there, so the deletes were undone along with the failed
    // copy.
    EXPECT_EQ(compte(QStringLiteral("SOC2"), QStringLiteral("SELECT Count(*) FROM JFeriesForces")), 1);
    // SOC1 has no closing day in this test, so a half-finished copy would leave 0 here instead of
    // SOC2's Wednesday.
    EXPECT_EQ(compte(QStringLiteral("SOC2"), QStringLiteral("SELECT Count(*) FROM JFeriesHebdo WHERE Ferie")), 1);
}
