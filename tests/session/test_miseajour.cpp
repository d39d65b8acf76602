// The company upgrade on opening: an older company database, made from the declarations and
// brought back to what an older program left, is upgraded step by step to the program's levels;
// a step that fails leaves the company at the level of the last step that completed.

#include "core/divers.h"
#include "tests/session/societe_complete.h"

#include "company/preferences.h"
#include "installation/installation.h"
#include "session/miseajour.h"
#include "session/versions.h"
#include "tests/support/fichiers.h"
#include "platform/vb/erreur.h"
#include "tests/support/noms.h"

using namespace session;

namespace {

class MiseAJour : public SocieteComplete
{
protected:
    void SetUp() override
    {
        SocieteComplete::SetUp();
        company::preferences().reinitialise();
        core::schema::reinitialiseRegistre();
        declare(core::schema::registre());
        installation::EcritFichierVersion(donnees());
        core::dossier().CodeDossier = QStringLiteral("SOC1");
        core::dossier().RaisonSocialeDossier = QStringLiteral("Boulangerie Martin");
        core::dossier().EtatDossier = 0;
        core::EcritIni(QStringLiteral("DIVERS"), QStringLiteral("TVAV5"), QStringLiteral("N"));
    }
    void TearDown() override
    {
        installeEchecEtape(nullptr);
        core::schema::reinitialiseRegistre();
        company::preferences().reinitialise();
        SocieteComplete::TearDown();
    }

    // What an older program left: no reconciliation mode, no tax regime, no toolbox table, no
    // fiscal years; an index on the models' analytic posts alone; the old VAT kinds; and the
    // levels of Ste.Dat.
    void ancienne(qint32 soc, qint32 prm)
    {
        vztest::ecrit(donnees() + QStringLiteral("/SOC1/Ste.Dat"),
            QStringLiteral("Boulangerie Martin\r\nStructure : 6.0.0\r\nParamètres : 6.0.0\r\nVersion Soc Appli : %1\r\n"
                           "Version Prm Appli : %2\r\n")
                .arg(soc)
                .arg(prm)
                .toUtf8());
        execute(QStringLiteral("ALTER TABLE Journaux DROP COLUMN ModeRapp"));
        execute(QStringLiteral("ALTER TABLE DefSte DROP COLUMN RegFiscal"));
        execute(QStringLiteral("DROP TABLE sysTools"));
        execute(QStringLiteral("DROP TABLE Exercices"));
        // An older company's analytic lines of models, with the index on the post it had.
        if (core::TableExiste(QStringLiteral("PieceA"))) execute(QStringLiteral("DROP TABLE PieceA"));
        execute(QStringLiteral("CREATE TABLE PieceA (Code TEXT(8), Lig SHORT, LigA SHORT, Poste TEXT(10))"));
        execute(QStringLiteral("CREATE INDEX Poste ON PieceA (Poste)"));
        execute(QStringLiteral("INSERT INTO DefSte (Nom, DatDebN, DatFinN, [DatDebN+1], [DatFinN+1], Monnaie, NbreDec) VALUES "
                               "('Boulangerie Martin', #01/01/2008#, #12/31/2008#, #01/01/2009#, #12/31/2009#, 'E', 2)"));
        execute(QStringLiteral("INSERT INTO Journaux (Code, Nom, Type, DernMoisClot) VALUES ('BQ', 'Banque', 'T', #02/29/2008#)"));
        execute(QStringLiteral("INSERT INTO Journaux (Code, Nom, Type, DernMoisClot) VALUES ('VT', 'Ventes', 'V', #02/29/2008#)"));
        execute(QStringLiteral("INSERT INTO PlanCP (Compte, Nom, NomC, TypeTVA) VALUES ('445660000', 'TVA déductible', '', 'I')"));
        execute(QStringLiteral("INSERT INTO PlanCP (Compte, Nom, NomC, TypeTVA) VALUES ('706000000', 'Ventes', 'Ventes', '0')"));
        // A treasury voucher dated before its lines, one without a date, one right.
        execute(QStringLiteral("INSERT INTO EcrEnt (Piece, Journal, [Date], Debit, Credit) VALUES (1, 'BQ', #01/02/2008#, 10, 10)"));
        execute(QStringLiteral("INSERT INTO EcrEnt (Piece, Journal, Debit, Credit) VALUES (2, 'BQ', 10, 10)"));
        execute(QStringLiteral("INSERT INTO EcrEnt (Piece, Journal, [Date], Debit, Credit) VALUES (3, 'BQ', #01/05/2008#, 10, 10)"));
        for (const char* ligne : { "1, #01/10/2008#", "1, #01/12/2008#", "2, #01/20/2008#", "3, #01/05/2008#" })
            execute(QStringLiteral("INSERT INTO Ecritures (Piece, [Date], Journal, Compte, Montant, Sens) VALUES (%1, 'BQ', "
                                   "'512000000', 10, 1)")
                        .arg(QString::fromLatin1(ligne)));
    }
    qint32 niveauSoc() { return LitLigneVersion(QStringLiteral("SOC1"), LibelleVersionSoc); }
    qint32 niveauPrm() { return LitLigneVersion(QStringLiteral("SOC1"), LibelleVersionPrm); }
    QString dateEntete(int piece)
    {
        const vb::Variant d = valeur(QStringLiteral("SELECT [Date] FROM EcrEnt WHERE Piece = %1").arg(piece));
        return d.isNull() ? QString() : vb::versQDate(vb::CDate(d)).toString(QStringLiteral("dd/MM/yyyy"));
    }
};

struct CasNiveau
{
    qint32 soc;
    qint32 prm;
};
void PrintTo(const CasNiveau& c, std::ostream* os)
{
    *os << "Niveau" << c.soc;
}

class MiseAJourDepuis : public MiseAJour, public ::testing::WithParamInterface<CasNiveau>
{
};

TEST_P(MiseAJourDepuis, JusquAuNiveauDuProgramme)
{
    const CasNiveau c = GetParam();
    ancienne(c.soc, c.prm);
    TraitementChargement();
    EXPECT_EQ(core::dossier().EtatDossier, 0);
    EXPECT_EQ(ecran->inattendues(), 0);
    EXPECT_EQ(niveauSoc(), 60000);
    EXPECT_EQ(niveauPrm(), 60000);
    EXPECT_TRUE(core::ChampExiste(db(), QStringLiteral("Journaux"), QStringLiteral("ModeRapp")));
    EXPECT_TRUE(db().tableDefs().contains(QStringLiteral("sysTools")));
    // The steps of the levels the company had not reached ran, the others did not.
    EXPECT_EQ(vb::CStr(valeur(QStringLiteral("SELECT TypeTVA FROM PlanCP WHERE Compte = '445660000'"))),
        c.soc < 60000 ? QStringLiteral("2") : QStringLiteral("I"));
    EXPECT_EQ(vb::CStr(valeur(QStringLiteral("SELECT NomC FROM PlanCP WHERE Compte = '445660000'"))),
        c.soc < 50000 ? QStringLiteral("TVA déductible") : QString());
    if (c.soc < 40000) {
        EXPECT_EQ(vb::CStr(valeur(QStringLiteral("SELECT RegFiscal FROM DefSte"))), QStringLiteral("N"));
    }
    db().tableDefs().Refresh();
    EXPECT_EQ(db().tableDefs()(QStringLiteral("PieceA")).indexes().contains(QStringLiteral("Poste")), c.soc >= 40000);
    EXPECT_EQ(dateEntete(1), c.soc >= 20001 ? QStringLiteral("10/01/2008") : QStringLiteral("02/01/2008"));
    EXPECT_EQ(dateEntete(2), c.soc >= 20001 ? QStringLiteral("20/01/2008") : QString());
    EXPECT_EQ(dateEntete(3), QStringLiteral("05/01/2008"));
    // The loading followed: the fiscal years, the collective account.
    EXPECT_EQ(nombreLignes(QStringLiteral("Exercices")), 2);
    EXPECT_EQ(nombreLignes(QStringLiteral("Collectifs")), 1);
}

INSTANTIATE_TEST_SUITE_P(Societes, MiseAJourDepuis,
    ::testing::Values(CasNiveau { 10000, 10000 }, CasNiveau { 20000, 20001 }, CasNiveau { 21005, 21004 },
        CasNiveau { 39999, 40000 }, CasNiveau { 50000, 50000 }),
    vztest::NomLisible());

TEST_F(MiseAJour, UneEtapeEnEchecLaisseLeNiveauPrecedent)
{
    ancienne(39999, 40000);
    installeEchecEtape([](const QString& etape) {
        if (etape == QLatin1String("60000")) vb::leveErreur(3022, QStringLiteral("Doublon injecté"));
    });
    TraitementChargement();
    EXPECT_EQ(core::dossier().EtatDossier, 1);
    EXPECT_EQ(niveauSoc(), 50000);
    EXPECT_EQ(niveauPrm(), 50000);
    ASSERT_EQ(ecran->boites().size(), 1);
    EXPECT_TRUE(ecran->boites().at(0).texte.contains(QStringLiteral("étape 60000")));
    EXPECT_TRUE(ecran->boites().at(0).texte.contains(QStringLiteral("Doublon injecté")));
    // The failed step left nothing, the loading did not run.
    EXPECT_EQ(vb::CStr(valeur(QStringLiteral("SELECT TypeTVA FROM PlanCP WHERE Compte = '445660000'"))), QStringLiteral("I"));
    EXPECT_EQ(nombreLignes(QStringLiteral("Exercices")), 0);

    // The next opening takes it up where it stopped.
    installeEchecEtape(nullptr);
    core::dossier().EtatDossier = 0;
    TraitementChargement();
    EXPECT_EQ(core::dossier().EtatDossier, 0);
    EXPECT_EQ(niveauSoc(), 60000);
    EXPECT_EQ(niveauPrm(), 60000);
    EXPECT_EQ(vb::CStr(valeur(QStringLiteral("SELECT TypeTVA FROM PlanCP WHERE Compte = '445660000'"))), QStringLiteral("2"));
}

// The VAT upkeep runs once the upgrade is done: it sees the chart's VAT kinds already converted.
TEST_F(MiseAJour, LEntretienDeLaTVASuitLaMiseAJour)
{
    ancienne(50000, 50000);
    QStringList vus;
    installeOuvertureTVA([&] {
        vus << vb::CStr(valeur(QStringLiteral("SELECT TypeTVA FROM PlanCP WHERE Compte = '445660000'")))
                + u' ' + QString::number(niveauSoc());
    });
    TraitementChargement();
    installeOuvertureTVA(nullptr);
    EXPECT_EQ(core::dossier().EtatDossier, 0);
    EXPECT_EQ(vus, QStringList { QStringLiteral("2 60000") });
}

TEST_F(MiseAJour, UneSocieteAJourChargeSansEtape)
{
    ancienne(60000, 60000);
    execute(QStringLiteral("UPDATE PlanCP SET FlSGelD = 1"));
    TraitementChargement();
    EXPECT_EQ(core::dossier().EtatDossier, 0);
    EXPECT_FALSE(db().tableDefs().contains(QStringLiteral("sysTools"))) << "no step ran";
    EXPECT_EQ(vb::CLng(valeur(QStringLiteral("SELECT Count(*) FROM PlanCP WHERE FlSGelD <> 0"))), 0);
    EXPECT_EQ(core::LitIni(QStringLiteral("DIVERS"), QStringLiteral("TVAV5")), QStringLiteral("N"));
    EXPECT_EQ(core::LitIniAux(QStringLiteral("Verification"), QStringLiteral("Effectuer Initialisation")), QStringLiteral("N"));
}

TEST_F(MiseAJour, LesLignesDeNiveauManquantesSontEcrites)
{
    ancienne(60000, 60000);
    vztest::ecrit(donnees() + QStringLiteral("/SOC1/Ste.Dat"), "Boulangerie Martin\r\nStructure : 6.0.0\r\nParamètres : 6.0.0\r\n");
    TraitementChargement();
    EXPECT_EQ(niveauSoc(), 60000);
    EXPECT_EQ(niveauPrm(), 60000);
}

} // namespace
