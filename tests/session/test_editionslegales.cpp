// The screen edition's request (relations, keys and label fields by type, the access check of
// the workstation and its release) and the PDF archive of the legal editions (which editions,
// what each is given, what is recorded), with the archive password kept as this user's setting.

#include "session/editionecran.h"
#include "session/editionslegales.h"
#include "session/acces.h"

#include "company/reservations.h"
#include "company/taches.h"
#include "core/etat.h"
#include "core/modbase.h"
#include "platform/dao/dao.h"
#include "platform/vb/dates.h"
#include "platform/win/chemins.h"
#include "session/societe.h"
#include "session/versions.h"
#include "tests/session/societe_test.h"
#include "tests/support/noms.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

using namespace session;

namespace {

// Tests two ways of sending editions out: the request handed to the screen edition, and the
// archiving of legal editions as PDF files. The fixture opens company ABC in the global state that
// the session code reads. Scripted services stand in for the screen, the print engine and the
// archive descriptor, and record what they receive, so that a test can compare it with what it
// asked for. The archive tests reuse this fixture and add a target folder; their last cases follow
// the archive password between the company's base and the user's settings file.
class EditionEcran : public SocieteTest
{
protected:
    void SetUp() override
    {
        SocieteTest::SetUp();
        ASSERT_TRUE(company::registre().InitTache());
        societe(QStringLiteral("ABC"));
        core::base().DbDossier = dao::DBEngine().OpenDatabase(donnees() + QStringLiteral("/ABC/Vurezo.mdb"));
        core::programme().TitreApplication = QStringLiteral("BRENNAC - Vurezo");
        core::dossier().CodeDossier = QStringLiteral("ABC");
        // The company folder is kept in Windows form with its trailing backslash, while DbDossier
        // above is opened through a Linux path.
        core::dossier().RepDossier = donneesWin() + QStringLiteral("ABC\\");
    }
    void TearDown() override
    {
        // The services are raw pointers to objects that belong to one test. Clearing them keeps
        // the next test from calling a destroyed object.
        installeServicesEditionEcran(nullptr);
        installeServicesEditionsArchive(nullptr);
        // The suspension flag is global and one test turns it on, so it is reset here whatever the
        // test did.
        company::controleDroits().SansControleDroits = false;
        core::base().DbDossier.Close();
        // Assigning an empty Database after the close leaves no global handle on this test's base.
        core::base().DbDossier = dao::Database();
        SocieteTest::TearDown();
    }
    static QStringList relations(const ParamEdEcran& p)
    {
        QStringList r;
        // A relation is flattened to "table.fields=foreign table.fields", the notation used by the
        // expected values of the cases.
        for (const RelationEdEcran& x : p.Relations)
            r << x.table + u'.' + x.champs + u'=' + x.tableEtrangere + u'.' + x.champsEtrangers;
        return r;
    }
    static QStringList libelles(const ParamEdEcran& p)
    {
        QStringList r;
        for (const ChampTableEdEcran& x : p.ChampsTables)
            r << x.table + u'.' + x.champ;
        return r;
    }
};

struct CasRequete
{
    const char* nom;
    const char* type;
    const char* table; // "" for none
    const char* cles;
    QStringList relations;
    QStringList libelles;
};
// GoogleTest finds this overload by argument type and prints the case name in failures instead of
// the raw bytes of the structure.
void PrintTo(const CasRequete& c, std::ostream* os) { *os << c.nom; }

class RequeteParType : public EditionEcran, public ::testing::WithParamInterface<CasRequete>
{ };

TEST_P(RequeteParType, RelationsClesEtLibelles)
{
    const CasRequete& c = GetParam();
    DemandeEditionEcran d;
    // Every case passes the same caller key, "Appelant". Only the unrecognised type gives it back,
    // which shows that the known types impose their own keys over the caller's.
    d.clesUniques = QStringLiteral("Appelant");
    // For an empty name the field is left untouched, so the case covers a request that gives no
    // data table.
    if (*c.table) d.tableDonnees = QString::fromUtf8(c.table);
    const ParamEdEcran p = RequeteEditionEcran(QStringLiteral("frmQORListe"), QString::fromUtf8(c.type), d);
    EXPECT_EQ(p.CleUnique, QString::fromUtf8(c.cles));
    EXPECT_EQ(relations(p), c.relations);
    EXPECT_EQ(libelles(p), c.libelles);
}

// The first two cases show that the type is matched without regard to case and that the PosteAna
// relation exists only when a data table is given. AutreType has a table too, but its type is
// unknown, so it gets no relation. Expected strings are compared exactly, hence PlanCp in a
// relation and Plancp in a label field.
INSTANTIATE_TEST_SUITE_P(Types, RequeteParType,
    ::testing::Values(CasRequete { "AnabalSansTable", "anabal", "", "Code;Compte", {}, { "PosteAna.Nom" } },
        CasRequete { "AnabalAvecTable", "ANABAL", "TmpBal", "Code;Compte", { "PosteAna.Code=TmpBal.Code" },
            { "PosteAna.Nom" } },
        CasRequete { "Anajour", "AnaJour", "TmpJou", "NumEcr;Lig;Code", { "PosteAna.Code=TmpJou.Code" },
            { "PosteAna.Nom" } },
        CasRequete { "Conttva", "CONTTVA", "TmpTva", "idx",
            { "PlanCp.Compte=TmpTva.Compte", "Ecritures.Numero=TmpTva.Numero" }, { "Plancp.Nom", "PosteAna.Nom" } },
        CasRequete { "AutreType", "LPC", "TmpX", "Appelant", {}, { "PosteAna.Nom" } }),
    vztest::NomLisible());

TEST_F(EditionEcran, LaRequetePrendLesValeursParDefaut)
{
    const ParamEdEcran p = RequeteEditionEcran(QStringLiteral("frmQORListe"), QStringLiteral("LPC"));
    EXPECT_EQ(p.parent, QStringLiteral("frmQORListe"));
    EXPECT_EQ(p.Mode, 0);
    EXPECT_TRUE(p.Titre.isEmpty());
    EXPECT_FALSE(p.Sql.has_value()) << "the SQL only when given";
    EXPECT_TRUE(p.ZoneRgpVisible && p.ZoneTotVisible && p.BarreFixeVisible);
    EXPECT_FALSE(p.EditionTempo);
    EXPECT_EQ(p.Sortie, QStringLiteral("E"));
    EXPECT_EQ(p.Aide, 6220);
    // A label field is listed once, and only when the field exists.
    ParamEdEcran q = p;
    // The request already lists PosteAna.Nom, so the same field in another case is a duplicate and
    // is dropped. Inexistant is dropped because the table has no such field. The calls work on a
    // copy, as MemoriseChampTable changes its argument.
    MemoriseChampTable(q, QStringLiteral("posteana"), QStringLiteral("NOM"));
    MemoriseChampTable(q, QStringLiteral("PosteAna"), QStringLiteral("Inexistant"));
    EXPECT_EQ(libelles(q), QStringList { "PosteAna.Nom" });
}

// The screen edition, once it exists, receives the request.
class EditionEcranScript : public ServicesEditionEcran
{
public:
    bool OuvreEdEcran(ParamEdEcran& p) override
    {
        // A missing SQL is recorded as "-", which keeps it distinct from an SQL given as an empty
        // string.
        recues << p.TypeEdition + u'|' + p.Titre + u'|' + p.Sql.value_or(QStringLiteral("-"));
        return reussit;
    }
    bool reussit = true;
    QStringList recues;
};

TEST_F(EditionEcran, LOuvertureGardeLaTacheDuPosteEtLEchecLaLibere)
{
    EditionEcranScript ecranEdition;
    installeServicesEditionEcran(&ecranEdition);
    DemandeEditionEcran d;
    d.titre = QStringLiteral("Balance analytique");
    d.sql = QStringLiteral("SELECT * FROM PosteAna");
    EXPECT_TRUE(PrepareEditionEcran(QStringLiteral("frmQORListe"), QStringLiteral("ANABAL"), d));
    EXPECT_EQ(ecranEdition.recues, QStringList { "ANABAL|Balance analytique|SELECT * FROM PosteAna" });
    EXPECT_EQ(nombre(QStringLiteral("-3")), 1) << "the screen edition holds the task -3";
    // After a successful opening the task stays held until it is released explicitly. It is
    // released here so that the zero counted after the failed opening below comes from that
    // opening alone.
    LibereOption(OptionEditionEcran);
    ecranEdition.reussit = false;
    EXPECT_FALSE(PrepareEditionEcran(QStringLiteral("frmQORListe"), QStringLiteral("LPC")));
    EXPECT_EQ(nombre(QStringLiteral("-3")), 0) << "released when the screen edition did not open";
    // Without the screen edition the option says so and releases the task.
    installeServicesEditionEcran(nullptr);
    EXPECT_FALSE(PrepareEditionEcran(QStringLiteral("frmQORListe"), QStringLiteral("LPC")));
    // textesBoites() holds the texts shown since the start of the test, so this single entry also
    // proves that the failed opening above showed no message.
    EXPECT_EQ(textesBoites(), QStringList { "Cette option n'est pas encore disponible." });
    EXPECT_EQ(nombre(QStringLiteral("-3")), 0);
    // Rights suspended: no check and nothing registered.
    installeServicesEditionEcran(&ecranEdition);
    ecranEdition.reussit = true;
    company::controleDroits().SansControleDroits = true;
    EXPECT_TRUE(PrepareEditionEcran(QStringLiteral("frmQORListe"), QStringLiteral("LPC")));
    EXPECT_EQ(nombre(QStringLiteral("-3")), 0);
}

// ---------------------------------------------------------------------------------------------
// Legal editions

// The print engine, as it will print: the PDF file is written for the editions it knows.
class ImprimeurScript : public ServicesEditionsArchive
{
public:
    void ImprimeEditionArchive(const DemandeEditionArchive& d) override
    {
        demandes << d;
        // Returning without writing imitates an engine that produces nothing for this edition, so
        // that the archive code has to notice the absent file.
        if (d.edition.fichier == QLatin1String("EdJouCen.pdf")) return; // an edition without a file
        // The request carries a Windows path, which must be translated before QFile can create the
        // file.
        QFile f(win::cheminLinux(d.FichierPDF));
        if (!f.open(QIODevice::WriteOnly)) return;
        // The two sizes sit on either side of a kilobyte boundary, to test how the recorded size
        // is rounded.
        f.write(QByteArray(d.edition.fichier == QLatin1String("EdJourn.pdf") ? 2048 : 2049, 'x'));
    }
    QList<DemandeEditionArchive> demandes;
};

class DescripteurScript : public DescripteurArchive
{
public:
    void AjouteFichierArchive(const QString& nom, double tailleKo, const QDateTime& modification) override
    {
        fichiers << nom + u'=' + QString::number(tailleKo);
        // The date comes from a file that was really written, so an invalid one would mean that an
        // absent file had been recorded.
        EXPECT_TRUE(modification.isValid());
    }
    QStringList fichiers;
};

class EditionsLegales : public EditionEcran
{
protected:
    void SetUp() override
    {
        EditionEcran::SetUp();
        // QFile does not create folders: without this one the scripted printer could write
        // nothing. The base SetUp must run first, since DbDossier and the company come from it.
        QDir().mkpath(archive());
        // The printer is a member of the fixture and outlives the test body; the inherited
        // TearDown uninstalls it before it is destroyed.
        installeServicesEditionsArchive(&imprimeur);
    }
    QString archive() const { return tmp.path() + QStringLiteral("/archives/M200503"); }
    ImprimeurScript imprimeur;
    DescripteurScript descripteur;
};

TEST_F(EditionsLegales, LesQuatreEditionsSontImprimeesEtLesFichiersFaitsEnregistres)
{
    // The password is stored before the archive runs, because each print request must carry it.
    ASSERT_TRUE(EnregistreMotDePasseArchive(QStringLiteral("s3cret!")));
    const vb::Variant fin(vb::DateSerial(2005, 3, 31));
    // The start is an empty Variant, which the requests must turn into 01/01/1990, while the given
    // end date passes through unchanged.
    ArchiveEditionsLegales(vztest::dossierWindows(archive()), QStringLiteral("M"), vb::Variant(), fin, descripteur);
    ASSERT_EQ(imprimeur.demandes.size(), 4);
    QStringList vues;
    for (const DemandeEditionArchive& d : imprimeur.demandes) {
        // Each request is reduced to window, edition type, saisieFin and the last part of the
        // Windows path. The type is a Variant: a False one reads "Faux" and a numeric one its
        // digits, as in "frmEditBal2|3|1|EdBalance.pdf".
        vues << d.edition.fenetre + u'|' + vb::CStr(d.edition.TypeEdition) + u'|' + QString::number(d.edition.saisieFin) + u'|'
                + d.FichierPDF.section(u'\\', -1);
        EXPECT_TRUE(d.ModeArchivage);
        EXPECT_EQ(d.LibelParametrageArchivage, QStringLiteral("Archivage DGI"));
        EXPECT_EQ(vb::CStr(d.debut), QStringLiteral("01/01/1990")) << "an empty start";
        EXPECT_EQ(vb::CStr(d.fin), QStringLiteral("31/03/2005"));
        EXPECT_EQ(d.coches, (QList<int> { 1, 0, 0 }));
        EXPECT_EQ(d.valeur, 11);
        EXPECT_EQ(d.sortie, QStringLiteral("P"));
        EXPECT_EQ(d.motDePasse, QStringLiteral("s3cret!")) << "the PDF writer gets the password";
        EXPECT_TRUE(d.FichierPDF.startsWith(vztest::dossierWindows(archive()))) << d.FichierPDF.toStdString();
    }
    EXPECT_EQ(vues,
        (QStringList { "frmEditjou|Faux|1|EdJourn.pdf", "frmEditjoce|Faux|1|EdJouCen.pdf", "frmEditBal2|3|1|EdBalance.pdf",
            "FrmEditGdL|4|3|Gdlivre.pdf" }));
    // 2048 bytes are 2 kilobytes, 2049 bytes 3; an edition without a file is not recorded.
    EXPECT_EQ(descripteur.fichiers, (QStringList { "EdJourn.pdf=2", "EdBalance.pdf=3", "Gdlivre.pdf=3" }));
}

TEST_F(EditionsLegales, UnAutreGenreNeFaitRien)
{
    ArchiveEditionsLegales(vztest::dossierWindows(archive()), QStringLiteral("A"), vb::Variant(), vb::Variant(), descripteur);
    // Kind "A" prints nothing. The count of four after the next call therefore belongs to kind "E"
    // alone, which is handled like "M".
    EXPECT_TRUE(imprimeur.demandes.isEmpty());
    ArchiveEditionsLegales(vztest::dossierWindows(archive()), QStringLiteral("E"),
        vb::Variant(vb::DateSerial(2004, 1, 1)), vb::Variant(vb::DateSerial(2004, 12, 31)), descripteur);
    ASSERT_EQ(imprimeur.demandes.size(), 4);
    EXPECT_EQ(vb::CStr(imprimeur.demandes.at(0).debut), QStringLiteral("01/01/2004"));
}

// The password is the company's: scrambled in its row, the same whoever reads it, in no user's file.
TEST_F(EditionsLegales, LeMotDePasseEstCeluiDeLaSocieteBrouilleEnBase)
{
    EXPECT_TRUE(MotDePasseArchive().isEmpty());
    ASSERT_TRUE(EnregistreMotDePasseArchive(QStringLiteral("s3cret!")));
    const QString stocke = vb::CStr(core::ValeurRequete(QStringLiteral("SELECT Passwd FROM SysArchiveE")));
    // The stored text equals a fresh call to CrypteTexte, so the scrambling depends on the
    // password alone and any user can read the row back.
    EXPECT_EQ(stocke, CrypteTexte(QStringLiteral("s3cret!")));
    EXPECT_NE(stocke, QStringLiteral("s3cret!"));
    EXPECT_EQ(vb::CLng(core::ValeurRequete(QStringLiteral("SELECT COUNT(*) FROM SysArchiveE"))), 1);
    // Another user, on another workstation: no file of theirs, the same password.
    QFile::remove(FichierMotsDePasseArchive());
    session::session().UtilisateurCourant = QStringLiteral("PAUL");
    EXPECT_EQ(MotDePasseArchive(), QStringLiteral("s3cret!"));
    ASSERT_TRUE(EnregistreMotDePasseArchive(QStringLiteral("Autre")));
    EXPECT_EQ(MotDePasseArchive(), QStringLiteral("Autre"));
    EXPECT_EQ(vb::CLng(core::ValeurRequete(QStringLiteral("SELECT COUNT(*) FROM SysArchiveE"))), 1)
        << "one row, edited";
    // An empty password is accepted as a value and replaces the previous one, so it reads back as
    // empty.
    ASSERT_TRUE(EnregistreMotDePasseArchive(QString()));
    EXPECT_TRUE(MotDePasseArchive().isEmpty());
}

// A password that an earlier version kept in this user's settings file goes back to the company's row.
TEST_F(EditionsLegales, LeMotDePasseDUnFichierUtilisateurRevientALaSociete)
{
    // The key holds the data folder in capitals and the company code, written in hexadecimal.
    // Plain text would not do, because QSettings treats slashes in a key as group separators.
    const QString cle = QStringLiteral("Archives/")
        + QString::fromLatin1(
            (core::programme().RepDonnees.toUpper() + QStringLiteral("|ABC")).toUtf8().toHex());
    {
        // The inner block matters: QSettings writes its pending changes when destroyed, so the old
        // password is on disk before MotDePasseArchive looks for it.
        QDir().mkpath(QFileInfo(FichierMotsDePasseArchive()).absolutePath());
        QSettings ancien(FichierMotsDePasseArchive(), QSettings::IniFormat);
        ancien.setValue(cle, QStringLiteral("ancien"));
    }
    // Reading is what triggers the move: the value found in the user's file is returned, written
    // scrambled to SysArchiveE and removed from the file.
    EXPECT_EQ(MotDePasseArchive(), QStringLiteral("ancien"));
    EXPECT_EQ(vb::CStr(core::ValeurRequete(QStringLiteral("SELECT Passwd FROM SysArchiveE"))),
        CrypteTexte(QStringLiteral("ancien")));
    const QSettings apres(FichierMotsDePasseArchive(), QSettings::IniFormat);
    EXPECT_FALSE(apres.contains(cle)) << "no longer kept in the user's file";
    // The file no longer holds the key, so this second reading can only come from the company's
    // row.
    EXPECT_EQ(MotDePasseArchive(), QStringLiteral("ancien"));
}

} // namespace
