// The link to the separate financial module, which is not installed here: a company is "not
// linked" unless its record says so, every question of the voucher entry then allows the change,
// the file operations refuse, the link reports why it is missing, and starting the module says
// that it is not installed.

#include "tests/company/fixture.h"

#include "company/lienfinancier.h"
#include "platform/dao/dao.h"

using namespace company;

namespace {

// These tests call the link's free functions and then look at the two places where they leave a
// trace: the state shared through etatFinancier() and the boxes collected by ecran.
// LienFinancierDefini says that a link is wanted, and LienFinancier holds the object once it is
// established. EtablitLienFinancier tries to go from one to the other, and ErreurLienFinancier
// turns the state into a message. As the state outlives a test, it is reset both before and after
// each one.
class LienFinancier : public CompanyTest
{
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        reinitialiseFinancier();
        core::programme().ExeFinancier = QStringLiteral("FINANCIER");
        core::programme().ServeurFinancier = QStringLiteral("QORFIN");
    }
    void TearDown() override
    {
        reinitialiseFinancier();
        CompanyTest::TearDown();
    }
};

TEST_F(LienFinancier, SansLienLesEcrituresRestentModifiables)
{
    // These questions answer true without a link, while the operations further down answer false.
    // SupprimeEcheances gets a null first argument, which must therefore be accepted when there is
    // no link.
    EXPECT_TRUE(EcheancesModifiables(QStringLiteral("VZ"), QString(), QStringLiteral("C"), 12));
    EXPECT_TRUE(ReglementModifiable(QStringLiteral("VZ"), QString(), QStringLiteral("F"), 12));
    EXPECT_TRUE(SupprimeEcheances(nullptr, QStringLiteral("VZ"), QString(), QStringLiteral("C"), 12));
    EXPECT_TRUE(SupprimeReglement(QStringLiteral("VZ"), QString(), QStringLiteral("C"), 12));
    EXPECT_TRUE(DelieDossierFinancier(true));
    // The file operations refuse, the others do nothing.
    EXPECT_FALSE(OuvreDossierFinancier(QStringLiteral("FIN1")));
    EXPECT_FALSE(TesteInitFinancier());
    EXPECT_FALSE(RenommeDossierFinancier(QStringLiteral("FIN2")));
    EXPECT_FALSE(EstMaitreFinancier());
    EXPECT_FALSE(ChangeMaitreFinancier());
    EXPECT_FALSE(MajJournalFinancier(QStringLiteral("BQ"), automation::Objet()));
    // These three return nothing, so the absence of a box is the only thing checked about them.
    FermeDossierFinancier();
    TransmetRaisonSociale();
    TransmetMultiDevise();
    EXPECT_TRUE(ecran->boites().isEmpty());
}

TEST_F(LienFinancier, LeMotifDUnLienAbsentDependDeSonEtat)
{
    // Without an argument the reason is only stored; with true it is also shown. The stored text
    // keeps its "!#" prefix, which the box does not display.
    EXPECT_FALSE(ErreurLienFinancier());
    EXPECT_EQ(etatFinancier().MessageLienFinancier,
        QStringLiteral("!#Le lien avec le module financier n'a pas été défini@Cf Option Initialisations/Renseignements "
                       "Généraux"));
    EXPECT_TRUE(ecran->boites().isEmpty());
    // The flag alone changes the reason, from a link never defined to one that could not be
    // established.
    etatFinancier().LienFinancierDefini = true;
    EXPECT_FALSE(ErreurLienFinancier(true));
    ASSERT_EQ(ecran->boites().size(), 1);
    EXPECT_EQ(ecran->boites().at(0).titre, QStringLiteral("Financier"));
    EXPECT_TRUE(ecran->boites().at(0).texte.startsWith(QStringLiteral("Le lien avec le module financier n'a pu être établi")));
}

TEST_F(LienFinancier, UnModuleAbsentEstSignaleEtLeLienOublie)
{
    etatFinancier().LienFinancierDefini = true;
    EtablitLienFinancier();
    EXPECT_TRUE(etatFinancier().LienFinancier.IsNothing());
    // The failed attempt also clears the flag set at the start of the test.
    EXPECT_FALSE(etatFinancier().LienFinancierDefini);
    ASSERT_EQ(ecran->boites().size(), 1);
    EXPECT_EQ(ecran->boites().at(0).texte,
        QStringLiteral("Le module financier n'a pas été trouvé\nVeuillez procéder à son installation (ou à sa "
                       "réinstallation)."));
    EXPECT_EQ(ecran->boites().at(0).titre, QStringLiteral("Dossier financier"));
}

TEST_F(LienFinancier, SansFinancierSurLaLigneDeCommandeRienNEstTente)
{
    core::programme().LigneCommande = QStringLiteral("/dersoc:SOC1 /SansFinancier");
    etatFinancier().LienFinancierDefini = true;
    EtablitLienFinancier();
    EXPECT_TRUE(ecran->boites().isEmpty());
    // The flag was not cleared this time: the reason is still that of a link defined but not
    // established.
    EXPECT_FALSE(ErreurLienFinancier());
    EXPECT_TRUE(etatFinancier().MessageLienFinancier.startsWith(
        QStringLiteral("!#Le lien avec le module financier n'a pu être établi")));
}

TEST_F(LienFinancier, LancerLeModuleDitQuIlNEstPasInstalle)
{
    // Boxes accumulate during a test, so the silence of this call has to be checked before the
    // next one shows its box.
    LanceFinancier(0);
    EXPECT_TRUE(ecran->boites().isEmpty());
    LanceFinancier(-1);
    ASSERT_EQ(ecran->boites().size(), 1);
    EXPECT_EQ(ecran->boites().at(0).titre, QStringLiteral("Option financière"));
    EXPECT_TRUE(ecran->boites().at(0).texte.startsWith(QStringLiteral("Le lien avec le module financier n'est pas actif.")));
}

TEST_F(LienFinancier, LaLigneDeCommandeDuModule)
{
    // Spacing counts: there is a space before /DerSoc but none before /UTIMOT, and the last two
    // values are joined by a colon.
    EXPECT_EQ(ArgumentsFinancier(QStringLiteral("COMPTA"), QStringLiteral("FIN1"), QStringLiteral("PAUL"),
                  QStringLiteral("ab12")),
        QStringLiteral("/Uti:COMPTA /DerSoc:FIN1/UTIMOT:PAUL:ab12"));
}

TEST_F(LienFinancier, LOuvertureDUneSocieteNonLieeNeDemandeRien)
{
    OuvreLienFinancier();
    EXPECT_TRUE(etatFinancier().LienFinancier.IsNothing());
    EXPECT_TRUE(ecran->boites().isEmpty());
}

} // namespace
