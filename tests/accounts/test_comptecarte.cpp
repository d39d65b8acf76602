// What the account card decides over the accounts' controller: the options, tabs and fields that
// the kind of account allows, the number applied to the card with the default options of a new
// account, the reservation of a new number across two workstations, and the RIB key check of the
// bank-details fields under P19.

#include "accounts/affichage.h"
#include "accounts/comptecarte.h"
#include "company/preferences.h"
#include "core/divers.h"
#include "core/etat.h"
#include "server/clscompte.h"
#include "server/serveur.h"
#include "session/rensgen.h"
#include "tests/accounts/societe_comptes.h"

#include <gtest/gtest.h>

using namespace accounts;

namespace {

class CarteCompteTest : public SocieteComptes
{
protected:
    void SetUp() override
    {
        SocieteComptes::SetUp();
        server::reinitialiseServeur();
        ASSERT_TRUE(controleur.InitAff(QString(), ModeCreation));
        carte = std::make_unique<CarteCompte>(controleur);
    }
    void TearDown() override
    {
        carte.reset();
        core::programme().SansFinancier = false;
        server::reinitialiseServeur();
        SocieteComptes::TearDown();
    }

    ClsAffCompte controleur;
    std::unique_ptr<CarteCompte> carte;
};

// ---------------------------------------------------------------------------------------------
// What the kind of account allows

struct CasNature
{
    const char* nom;
    const char* compte;
    bool cocheAnalytique;
    bool sansFinancier;
    CarteCompte::Droits attendu;
};

void PrintTo(const CasNature& c, std::ostream* os) { *os << c.nom; }

class NatureTest : public CarteCompteTest, public ::testing::WithParamInterface<CasNature>
{
};

TEST_P(NatureTest, LaNatureDuCompteOuvreSesOptionsEtSesOnglets)
{
    const CasNature& c = GetParam();
    CarteCompte::Droits d = CarteCompte::DroitsNature(
        core::NatureCompte(QString::fromLatin1(c.compte)), c.cocheAnalytique, c.sansFinancier, true);
    EXPECT_EQ(d.rapprochement, c.attendu.rapprochement) << "box 42";
    EXPECT_EQ(d.analytique, c.attendu.analytique) << "boxes 32 and 37";
    EXPECT_EQ(d.echeancier, c.attendu.echeancier) << "boxes 30 and 35";
    EXPECT_EQ(d.tauxTva, c.attendu.tauxTva) << "field 91";
    EXPECT_EQ(d.tvaEncaissement, c.attendu.tvaEncaissement) << "box 12";
    EXPECT_EQ(d.ongletTiers, c.attendu.ongletTiers) << "tab 4";
    EXPECT_EQ(d.ongletBanque, c.attendu.ongletBanque) << "tab 1";
    EXPECT_EQ(d.ongletAnalytique, c.attendu.ongletAnalytique) << "tab 2";
}

// Fields of Droits: rapprochement, analytique, echeancier, tauxTva, tvaEncaissement, ongletTiers,
// ongletBanque, ongletAnalytique.
INSTANTIATE_TEST_SUITE_P(Cas, NatureTest,
    ::testing::Values(
        CasNature { "Banque512", "512000", true, false, { true, false, false, false, false, false, false, false } },
        CasNature { "Charge6AnalytiqueCochee", "601000", true, false, { false, true, false, false, false, false, false, true } },
        CasNature { "Charge6AnalytiqueDecochee", "601000", false, false, { false, true, false, false, false, false, false, false } },
        CasNature { "Fournisseur401", "401000", false, false, { false, true, true, false, false, true, true, false } },
        CasNature { "Client411SansFinancier", "411000", false, true, { false, true, false, false, false, true, true, false } },
        CasNature { "TvaDeductible44566", "445660", false, false, { false, false, false, true, true, false, false, false } },
        CasNature { "TvaSurImmobilisations44567", "445670", false, false, { false, false, false, false, false, false, true, false } },
        CasNature { "Personnel42", "421000", true, false, { false, false, false, false, false, false, true, false } },
        CasNature { "Capital1", "101000", true, false, { false, false, false, false, false, false, false, false } },
        CasNature { "Vide", "", true, false, {} }),
    [](const ::testing::TestParamInfo<CasNature>& i) { return std::string(i.param.nom); });

TEST_F(CarteCompteTest, LaTvaSurEncaissementDeLaSocieteOuvreLaCase12DesComptesDeTva)
{
    const int nature = core::NatureCompte(QStringLiteral("445710"));
    EXPECT_TRUE(CarteCompte::DroitsNature(nature, false, false, true).tvaEncaissement);
    EXPECT_FALSE(CarteCompte::DroitsNature(nature, false, false, false).tvaEncaissement);
    EXPECT_TRUE(CarteCompte::DroitsNature(nature, false, false, false).tauxTva);
}

// The company's VAT on encashment (its general information, read when it opens) enables box 12 of
// the VAT accounts, and a new VAT account without a root of its own in the default options takes it.
struct CasEncaissement
{
    const char* nom;
    bool societe; // the company keeps VAT on encashment
    const char* prefopt; // Prefopt.dat, "" none
    bool case12; // box 12 enabled
    bool option; // the new account's FlCEnc
};

void PrintTo(const CasEncaissement& c, std::ostream* os) { *os << c.nom; }

class EncaissementTest : public CarteCompteTest, public ::testing::WithParamInterface<CasEncaissement>
{
protected:
    void TearDown() override
    {
        session::etatSociete().FlEnc = false;
        CarteCompteTest::TearDown();
    }
};

TEST_P(EncaissementTest, LaTvaSurEncaissementDeLaSocieteSuitLeCompteDeTva)
{
    const CasEncaissement& c = GetParam();
    session::etatSociete().FlEnc = c.societe;
    company::PutPref(QStringLiteral("P1"), QStringLiteral("20"));
    if (*c.prefopt) ecrit(donnees() + QStringLiteral("/SOC1/Prefopt.dat"), c.prefopt);
    const CarteCompte::Droits d = carte->ChangeCompte(QStringLiteral("445710"), ModeCreation);
    EXPECT_EQ(d.tvaEncaissement, c.case12);
    EXPECT_EQ(carte->compte().option(server::ClsCompte::CEnc), c.option);
    EXPECT_DOUBLE_EQ(carte->compte().vTva(), 20);
}

INSTANTIATE_TEST_SUITE_P(Cas, EncaissementTest,
    ::testing::Values(CasEncaissement { "SocieteSansEncaissement", false, "", false, false },
        CasEncaissement { "SocieteSurEncaissementSansRacine", true, "", true, true },
        CasEncaissement { "LaRacineDecideDeLOption", true, "\"4457\",\"0000000000000\"\r\n", true, false },
        CasEncaissement { "RacineAvecEncaissement", true, "\"4457\",\"0000100000000\"\r\n", true, true }),
    [](const ::testing::TestParamInfo<CasEncaissement>& i) { return std::string(i.param.nom); });

TEST_F(CarteCompteTest, P20ChoisitLaGrilleDesRibOuLesChamps)
{
    company::PutPref(QStringLiteral("P20"), QStringLiteral("O"));
    EXPECT_TRUE(CarteCompte::DroitsNature(core::NatureCompte(QStringLiteral("411000")), false, false, false).ribEnGrille);
    company::PutPref(QStringLiteral("P20"), QStringLiteral("N"));
    EXPECT_FALSE(CarteCompte::DroitsNature(core::NatureCompte(QStringLiteral("411000")), false, false, false).ribEnGrille);
}

TEST_F(CarteCompteTest, UnNouveauCompteDeChargesPrendLesOptionsDeSaRacineEtMontreLOngletAnalytique)
{
    // Roots sorted; options: FlCech, Flclet, FLCana...
    ecrit(donnees() + QStringLiteral("/SOC1/Prefopt.dat"), "\"6\",\"0010000000000\"\r\n\"60\",\"0000000000000\"\r\n");
    bool applique = false;
    CarteCompte::Droits d = carte->ChangeCompte(QStringLiteral("611000"), ModeCreation, &applique);
    EXPECT_TRUE(applique);
    EXPECT_EQ(carte->compte().vCompte(), QStringLiteral("611000"));
    EXPECT_TRUE(carte->compte().option(server::ClsCompte::CAna));
    EXPECT_TRUE(d.ongletAnalytique);

    d = carte->ChangeCompte(QStringLiteral("601000"), ModeCreation);
    EXPECT_FALSE(carte->compte().option(server::ClsCompte::CAna));
    EXPECT_FALSE(d.ongletAnalytique);
    EXPECT_TRUE(d.analytique);

    // Box 32 clicked: the tab follows the record.
    carte->compte().setOption(server::ClsCompte::CAna, true);
    EXPECT_TRUE(carte->DroitsCourants().ongletAnalytique);
    // The same number again is not applied twice (the options clicked stay).
    carte->ChangeCompte(QStringLiteral("601000"), ModeCreation, &applique);
    EXPECT_FALSE(applique);
    EXPECT_TRUE(carte->compte().option(server::ClsCompte::CAna));
    // Once the card is shown again, it is.
    carte->Recommence();
    carte->ChangeCompte(QStringLiteral("601000"), ModeCreation, &applique);
    EXPECT_TRUE(applique);
}

// ---------------------------------------------------------------------------------------------
// The reservation of a new number

TEST_F(CarteCompteTest, UnNumeroEnCreationSurUnAutrePosteEstRefuseEtLeNumeroTenuResteReserve)
{
    ASSERT_TRUE(autre.ReserveTache(QStringLiteral("14=401100"), QStringLiteral("14=401100")).isEmpty());
    ASSERT_TRUE(carte->ReserveNumero(QStringLiteral("401000")));
    EXPECT_FALSE(carte->ReserveNumero(QStringLiteral("401100")));
    ASSERT_EQ(ecran->boites().size(), 1);
    EXPECT_EQ(ecran->boites()[0].titre, QStringLiteral("Compte déjà réservé"));
    EXPECT_TRUE(ecran->boites()[0].texte.contains(QStringLiteral("Le compte 401100 est en instance de création")));
    EXPECT_TRUE(ecran->boites()[0].texte.endsWith(QStringLiteral(" sur le poste indiqué ci-dessus.")));
    // The card shows 401000 again: it keeps it reserved.
    EXPECT_EQ(carte->numeroReserve(), QStringLiteral("401000"));
    EXPECT_FALSE(autre.ReserveTache(QStringLiteral("14=401000"), QStringLiteral("14=401000")).isEmpty())
        << "the other workstation cannot take the number this card still shows";

    // A second accepted number releases the first; emptying the field releases the second.
    ASSERT_TRUE(carte->ReserveNumero(QStringLiteral("401200")));
    EXPECT_TRUE(autre.ReserveTache(QStringLiteral("14=401000"), QStringLiteral("14=401000")).isEmpty());
    EXPECT_FALSE(autre.ReserveTache(QStringLiteral("14=401200"), QStringLiteral("14=401200")).isEmpty());
    ASSERT_TRUE(carte->ReserveNumero(QString()));
    EXPECT_TRUE(carte->numeroReserve().isEmpty());
    EXPECT_TRUE(autre.ReserveTache(QStringLiteral("14=401200"), QStringLiteral("14=401200")).isEmpty());
}

TEST_F(CarteCompteTest, UnNumeroEnSuppressionSurUnAutrePosteEstRefuse)
{
    ASSERT_TRUE(autre.ReserveTache(QStringLiteral("15=401300"), QStringLiteral("15=401300")).isEmpty());
    EXPECT_FALSE(carte->ReserveNumero(QStringLiteral("401300")));
    EXPECT_EQ(ecran->boites().size(), 1);
    EXPECT_TRUE(carte->numeroReserve().isEmpty());
}

// ---------------------------------------------------------------------------------------------
// The RIB key of the bank-details fields

struct CasRib
{
    const char* nom;
    const char* p19;
    const char* banque;
    const char* guichet;
    const char* compte;
    const char* cle;
    bool accepte;
    const char* message; // "" : no box
};

void PrintTo(const CasRib& c, std::ostream* os) { *os << c.nom; }

class RibTest : public CarteCompteTest, public ::testing::WithParamInterface<CasRib>
{
};

TEST_P(RibTest, LaCleRibSuitP19)
{
    const CasRib& c = GetParam();
    company::PutPref(QStringLiteral("P19"), QString::fromLatin1(c.p19));
    QString banque = QString::fromLatin1(c.banque), guichet = QString::fromLatin1(c.guichet),
            compte = QString::fromLatin1(c.compte), cle = QString::fromLatin1(c.cle);
    EXPECT_EQ(CarteCompte::ControleCleRib(banque, guichet, compte, cle), c.accepte);
    const QString message = QString::fromUtf8(c.message);
    if (message.isEmpty()) {
        EXPECT_TRUE(ecran->boites().isEmpty());
    } else {
        ASSERT_EQ(ecran->boites().size(), 1);
        EXPECT_EQ(ecran->boites()[0].titre, QStringLiteral("Attention"));
        EXPECT_EQ(core::messages().DernierMessage, message);
    }
}

const char* const kCleFausse
    = "!#@ La clé RIB ne Correspond pas aux Références du Compte Bancaire @ (Code Banque, Guichet, N° de Compte) @";
const char* const kRibVide = "!#@ Le RIB n'est pas renseigné.@ (Code Banque, Guichet, N° de Compte, Clef RIB) @";

INSTANTIATE_TEST_SUITE_P(Cas, RibTest,
    ::testing::Values(
        CasRib { "CleJuste", "N", "20041", "01005", "0500013M026", "06", true, "" },
        CasRib { "CleJusteEnMinuscules", "N", "20041", "01005", "0500013m026", "06", true, "" },
        CasRib { "CleJusteSansZerosDeTete", "N", "20041", "1005", "500013M026", "6", true, "" },
        CasRib { "CleFausseP19N", "N", "20041", "01005", "0500013M026", "07", false, kCleFausse },
        CasRib { "CleFausseP19O", "O", "20041", "01005", "0500013M026", "07", true, "" },
        CasRib { "CleFausseP19Autre", "", "20041", "01005", "0500013M026", "07", false, "" },
        CasRib { "Cle00SansControle", "N", "20041", "01005", "0500013M026", "00", true, "" },
        CasRib { "RibVideP19N", "N", "", "", "", "45", false, kRibVide },
        CasRib { "RibVideP19O", "O", "00000", "", "0", "45", false, "" }),
    [](const ::testing::TestParamInfo<CasRib>& i) { return std::string(i.param.nom); });

TEST_F(CarteCompteTest, LeRibEstCadreEtUnRibDeZerosEstVide)
{
    company::PutPref(QStringLiteral("P19"), QStringLiteral("O"));
    QString banque = QStringLiteral(" 20041"), guichet = QStringLiteral("1005"), compte = QStringLiteral("500013M026"),
            cle = QStringLiteral("6");
    EXPECT_TRUE(CarteCompte::ControleCleRib(banque, guichet, compte, cle));
    EXPECT_EQ(banque + u'/' + guichet + u'/' + compte + u'/' + cle, QStringLiteral("20041/01005/0500013M026/06"));
    banque = QStringLiteral("0");
    guichet = QString();
    compte = QStringLiteral("000");
    cle = QStringLiteral("12");
    EXPECT_FALSE(CarteCompte::ControleCleRib(banque, guichet, compte, cle));
    EXPECT_TRUE(QString(banque + guichet + compte + cle).isEmpty());
}

} // namespace
