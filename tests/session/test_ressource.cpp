/*
 * Builds small resource packages in a temporary folder, opens them and checks what the session
 * functions read back or report. The opened package, the programme settings, the message boxes and
 * the DAO engine are shared state, so a fixture member starts a new process state for each package
 * test and the relation test resets the engine itself. A package must be opened with InitRessource
 * before keys or stored files are read, and it stays current until it is closed or reset. Failures
 * are checked through return values and through the boxes the screen script collects. Two further
 * tests cover fixed-width numbers and the removal of a table relation.
 */
#include "session/ressource.h"

#include "core/etat.h"
#include "core/modbase.h"
#include "core/processus.h"
#include "platform/dao/dao.h"
#include "core/ecranscript.h"
#include "platform/res/qorres.h"
#include "platform/win/machine.h"
#include "tests/session/paquet_test.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace session;

namespace {
// Holds one deliberately bad value: the background key is text, so the identity test can expect
// colour 0. The product aliases have no key here and must fall back on their default without a
// message.
const char* kCles = "COMPANY_NAME=BRENNAC\n"
                    "APPLICATION_NAME=Vurezo\n"
                    "APPLICATION_GAMME=ORVELIA\n"
                    "APPLICATION_HELPFILE=Vurezo.chm\n"
                    "APPLICATION_WEBSITE=www.brennac.fr\n"
                    "APPLICATIF/APPLICATION_FOND=pas un nombre\n"
                    "APPLICATIF/PASSWD_OUTILS=\n"
                    "APPLICATIF/TYPEGAMME=HAUTE\n"
                    "APPLICATIF/EXENAME=vurezo\n"
                    "APPLICATIF/EXEFIN=financier\n"
                    "APPLICATIF/OLEFIN=FINANCIER\n"
                    "options/PasDeFinancier=1\n";
}

class PaquetDeRessources : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(temp.isValid());
        // Message boxes take this title, which is how the missing-key test can expect "Titre".
        core::programme().TitreApplication = QStringLiteral("Titre");
    }
    // Writes a package into the temporary folder and returns the path to give to InitRessource.
    // The optional third argument becomes the content of the stored file that the tests read as
    // notes.txt.
    QString paquet(const QString& nom, const QByteArray& cles, const QByteArray& fichier = {})
    {
        return construitPaquetTest(temp.path(), nom, cles, fichier);
    }
    // Members are destroyed in reverse order, so the process state also outlives the screen script
    // and the folder.
    core::Processus processus; // first: the package and the values of a new process
    core::EcranScript ecran;
    QTemporaryDir temp;
};

TEST_F(PaquetDeRessources, LesClesSeLisentSansEgardALaCasse)
{
    ASSERT_TRUE(InitRessource(paquet(QStringLiteral("config.ars"), kCles)));
    EXPECT_EQ(LitCleRessource(QStringLiteral("company_name")), QStringLiteral("BRENNAC"));
    EXPECT_EQ(LitCleRessource(QStringLiteral("applicatif/typegamme")), QStringLiteral("HAUTE"));
    EXPECT_TRUE(ecran.boites().isEmpty());
}

TEST_F(PaquetDeRessources, UneCleAbsenteDonneLeDefautSansMessageOuUnMessageSansDefaut)
{
    ASSERT_TRUE(InitRessource(paquet(QStringLiteral("config.ars"), kCles)));
    EXPECT_EQ(LitCleRessource(QStringLiteral("ABSENTE"), vb::Variant(QStringLiteral("HAUTE"))),
        QStringLiteral("HAUTE"));
    EXPECT_TRUE(ecran.boites().isEmpty());
    // Without a default the same missing key still returns an empty string, but it also raises one
    // box. The caller can't tell a missing key from an empty one by the result alone.
    EXPECT_EQ(LitCleRessource(QStringLiteral("ABSENTE")), QString());
    ASSERT_EQ(ecran.boites().size(), 1);
    const core::BoiteMessage& boite = ecran.boites().first();
    EXPECT_TRUE(boite.texte.startsWith(QStringLiteral("Erreur lors de la recherche de valeur de clé.\n")));
    EXPECT_EQ(boite.titre, QStringLiteral("Titre"));
    EXPECT_EQ(boite.icone, core::IconeMessage::Aucune);
    EXPECT_EQ(boite.boutons, QStringList({ QStringLiteral("OK") }));
}

TEST_F(PaquetDeRessources, UneSecondeOuvertureGardeLePremierPaquet)
{
    ASSERT_TRUE(InitRessource(paquet(QStringLiteral("a.ars"), "COMPANY_NAME=Premier\n")));
    // The second opening reports success although its package is ignored: true means that a
    // package is open, not that it is the one just named.
    EXPECT_TRUE(InitRessource(paquet(QStringLiteral("b.ars"), "COMPANY_NAME=Second\n")));
    EXPECT_EQ(LitCleRessource(QStringLiteral("COMPANY_NAME")), QStringLiteral("Premier"));
}

TEST_F(PaquetDeRessources, ApresFermetureLaLectureDemandeDInitialiser)
{
    ASSERT_TRUE(InitRessource(paquet(QStringLiteral("config.ars"), kCles)));
    EXPECT_TRUE(FermeRessource());
    // Closing twice also succeeds, so callers needn't track whether a package is open.
    EXPECT_TRUE(FermeRessource());
    EXPECT_EQ(LitCleRessource(QStringLiteral("COMPANY_NAME")), QString());
    ASSERT_EQ(ecran.boites().size(), 1);
    EXPECT_EQ(ecran.boites().first().texte,
        QStringLiteral("Erreur lors de la recherche de valeur de clé.\n"
                       "Vous devez au préalable initialiser l'accès à la ressource"));
    // The size function signals a closed package by -1, while the key reader above answers with an
    // empty string and a box.
    EXPECT_EQ(TailleFichierRessource(QStringLiteral("notes.txt")), -1);
}

TEST_F(PaquetDeRessources, UnPaquetAbsentDonneLeMessageDInitialisation)
{
    EXPECT_FALSE(InitRessource(temp.filePath(QStringLiteral("absent.ars"))));
    ASSERT_EQ(ecran.boites().size(), 1);
    EXPECT_TRUE(ecran.boites().first().texte.startsWith(
        QStringLiteral("Erreur lors de l'initialisation de la ressource.\n")));
    EXPECT_FALSE(RessourceOuverte());
}

TEST_F(PaquetDeRessources, LePaquetAuNomDuProgrammePasseAvantConfigArs)
{
    core::programme().RepProgramme = temp.path();
    const QString nomProgramme = win::nomExecutable();
    paquet(QStringLiteral("config.ars"), "COMPANY_NAME=Config\n");
    // With no path, the search uses RepProgramme. Only config.ars exists at this point, so it is
    // the one found.
    ASSERT_TRUE(InitRessource());
    EXPECT_EQ(LitCleRessource(QStringLiteral("COMPANY_NAME")), QStringLiteral("Config"));
    // Without this reset the next InitRessource would keep config.ars, since an open package is
    // never replaced by a second opening.
    reinitialiseRessource();
    paquet(nomProgramme + QStringLiteral(".ars"), "COMPANY_NAME=Programme\n");
    ASSERT_TRUE(InitRessource());
    EXPECT_EQ(LitCleRessource(QStringLiteral("COMPANY_NAME")), QStringLiteral("Programme"));
}

TEST_F(PaquetDeRessources, FichiersStockesEtDossierDeTravail)
{
    ASSERT_TRUE(InitRessource(paquet(QStringLiteral("config.ars"), kCles, "contenu é")));
    // The size counts bytes, not characters: "contenu " is 8 bytes and the é takes 2 in UTF-8,
    // which makes 10. The lookup ignores case.
    EXPECT_EQ(TailleFichierRessource(QStringLiteral("NOTES.TXT")), 10);
    // Each stored byte becomes one character, so the two bytes C3 A9 of the é come back as two
    // characters, written here in UTF-8 as C3 83 and C2 A9.
    EXPECT_EQ(DonneesRessource(QStringLiteral("notes.txt")), QString::fromUtf8("contenu \xc3\x83\xc2\xa9"));
    const QString travail = DossierTravailRessource();
    EXPECT_TRUE(travail.endsWith(QLatin1Char('\\')));
    // Extraction returns zero for failure and non-zero for success, unlike the size function,
    // where a negative value means failure.
    EXPECT_NE(ExtraitFichierRessource(QStringLiteral("notes.txt"), QString()), 0);
    EXPECT_EQ(ExtraitFichierRessource(QStringLiteral("absent.txt"), QString()), 0);
    EXPECT_LT(TailleFichierRessource(QStringLiteral("absent.txt")), 0);
}

TEST_F(PaquetDeRessources, IdentiteDeLApplication)
{
    ASSERT_TRUE(InitRessource(paquet(QStringLiteral("config.ars"), kCles)));
    LitIdentiteApplication();
    const core::Programme& p = core::programme();
    EXPECT_EQ(p.NomEditeur, QStringLiteral("BRENNAC"));
    // The title is joined from the publisher and the application name, and it replaces the "Titre"
    // set by the fixture.
    EXPECT_EQ(p.TitreApplication, QStringLiteral("BRENNAC - Vurezo"));
    EXPECT_EQ(p.GammeApplication, QStringLiteral("ORVELIA"));
    EXPECT_EQ(p.FichierAide, QStringLiteral("Vurezo.chm"));
    EXPECT_EQ(p.CouleurFond, 0);
    EXPECT_EQ(p.TypeGamme, QStringLiteral("HAUTE"));
    EXPECT_EQ(p.CodeAppClient, QStringLiteral("vurezo"));
    EXPECT_EQ(p.ServeurFinancier, QStringLiteral("FINANCIER"));
    EXPECT_EQ(p.ServeurVurezoProduit, QString());
    EXPECT_TRUE(p.SansFinancier);
    // The product aliases have a default; nothing else is missing.
    EXPECT_TRUE(ecran.boites().isEmpty());
}

TEST(NombreSurChiffres, GardeLesChiffresDeDroite)
{
    EXPECT_EQ(NombreSurChiffres(7, 2), QStringLiteral("07"));
    // The width is exact: short numbers are padded with zeros, and long ones lose their leading
    // digits without warning, so 123 on two digits gives 23.
    EXPECT_EQ(NombreSurChiffres(123, 2), QStringLiteral("23"));
    EXPECT_EQ(NombreSurChiffres(0, 3), QStringLiteral("000"));
}

TEST(SupprimeRelation, EnleveLaRelationDesDeuxTablesEtSeTaitSinon)
{
    QTemporaryDir temp;
    dao::DBEngine().reinitialise();
    // No company database is open yet, and the call must return quietly.
    EXPECT_NO_THROW(SupprimeRelation(QStringLiteral("FamCli"), QStringLiteral("PlanCp")));
    dao::Database base = dao::DBEngine().CreateDatabase(temp.filePath(QStringLiteral("Vurezo.mdb")));
    base.Execute(QStringLiteral("CREATE TABLE FamCli (Code TEXT(10) CONSTRAINT Cle PRIMARY KEY)"));
    base.Execute(QStringLiteral("CREATE TABLE PlanCp (Compte TEXT(10), Famille TEXT(10))"));
    dao::Relation relation = base.CreateRelation(
        QStringLiteral("FamCliPlanCp"), QStringLiteral("FamCli"), QStringLiteral("PlanCp"));
    dao::Field champ = relation.CreateField(QStringLiteral("Code"));
    // A relation field is named after the column of the first table, and its foreign name is the
    // column of the second: FamCli.Code is linked to PlanCp.Famille.
    champ.setForeignName(QStringLiteral("Famille"));
    // The field joins the relation before the relation joins the database, because a relation is
    // saved with the fields it has when it is appended.
    relation.fields().Append(champ);
    base.relations().Append(relation);
    ASSERT_EQ(base.relations().Count(), 1);
    // SupprimeRelation receives only table names and works on this shared handle. The local handle
    // sees the result, as its relation count falls from 1 to 0.
    core::base().DbDossier = base;
    SupprimeRelation(QStringLiteral("FamCli"), QStringLiteral("PlanCp"));
    EXPECT_EQ(base.relations().Count(), 0);
    EXPECT_NO_THROW(SupprimeRelation(QStringLiteral("FamCli"), QStringLiteral("PlanCp")));
    // Emptied before the close so that later tests don't find a shared handle on a closed
    // database.
    core::base().DbDossier = dao::Database();
    base.Close();
    dao::DBEngine().reinitialise();
}
