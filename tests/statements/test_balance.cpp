// The trial balances' query on a company with vouchers of every kind (societe_balance.h): which
// accounts each combination of boxes lists and with which totals, the class of each tiers
// variant, one account's totals before and after the period, and the run's verbs (root totals,
// collective group).

#include "statements/balance.h"
#include "tests/statements/societe_balance.h"

#include <gtest/gtest.h>

namespace {

using statements::CriteresBalance;
using statements::FenetreBalance;
using Lignes = QList<QPair<QString, QString>>;

// Turns literals into the type lignesBalance is compared with: the account, then its totals as
// "debit/credit" text. The order counts, so a case lists its accounts as the query sorts them.
Lignes attendu(std::initializer_list<std::pair<const char*, const char*>> l)
{
    Lignes r;
    for (const auto& [c, m] : l) r << qMakePair(QString::fromLatin1(c), QString::fromLatin1(m));
    return r;
}

// The starting point of the query tests: default boxes, with March 2008 as the period. Each caller
// gets its own copy and changes just the fields it is about.
CriteresBalance mars()
{
    CriteresBalance c;
    c.du = QStringLiteral("01/03/08");
    c.au = QStringLiteral("31/03/08");
    return c;
}

// One combination of boxes: regle alters the criteria of mars() in place, and attendues is the
// full list expected, so an account too many fails as much as a missing one.
struct CasBalance
{
    // Also the suffix of the test's name, so it must be unique in the list and hold neither spaces
    // nor punctuation.
    const char* nom;
    std::function<void(CriteresBalance&)> regle;
    Lignes attendues;
};

// Joins the company to the case list. With the prefix given at instantiation these tests run as
// Cases/Balance, a suite apart from the plain TEST(Balance, ...) further down, which run without a
// company.
class Balance : public SocieteBalance, public ::testing::WithParamInterface<CasBalance>
{
};

// The accounts listed and their period totals, in account order.
TEST_P(Balance, ListeLesComptesDeSesCases)
{
    CriteresBalance c = mars();
    GetParam().regle(c);
    // The query is built a second time for the failure message, so a wrong list comes with the SQL
    // that gave it.
    EXPECT_EQ(lignesBalance(statements::RequeteBalance(c)), GetParam().attendues) << statements::RequeteBalance(c).toStdString();
}

// The ten accounts for validated vouchers, unmoved ones included at 0/0. Debits and credits both
// reach 320 (120 + 30 + 120 + 50 against 80 + 120 + 20 + 100), which is a quick check when the
// company's vouchers change. The draft of 10 does not show: 622000 stays at 0/0.
const Lignes Toutes = attendu({ { "101000", "0/0" }, { "401000", "0/80" }, { "411000", "120/120" }, { "411100", "30/0" },
    { "445710", "0/20" }, { "512000", "120/0" }, { "607000", "50/0" }, { "622000", "0/0" }, { "706000", "0/100" },
    { "999000", "0/0" } });

// Opposite boxes share the ten accounts of Toutes between them: 6 unsettled and 4 settled, 7 moved
// and 3 unmoved. 411000, at 120/120, is both moved and settled, so it appears in SoldesSeuls and
// in MouvementesSeuls.
INSTANTIATE_TEST_SUITE_P(Cases, Balance,
    ::testing::Values(CasBalance { "ValideesParDefaut", [](CriteresBalance&) {}, Toutes },
        // Dates typed in reverse are put in order.
        CasBalance { "DatesInversees",
            [](CriteresBalance& c) {
                // Four-digit years are read like the two-digit ones of mars().
                c.du = QStringLiteral("31/03/2008");
                c.au = QStringLiteral("01/03/2008");
            },
            Toutes },
        // Unmoved accounts never pass "Non Soldés" alone.
        CasBalance { "NonSoldesSeuls", [](CriteresBalance& c) { c.soldes = false; },
            attendu({ { "401000", "0/80" }, { "411100", "30/0" }, { "445710", "0/20" }, { "512000", "120/0" },
                { "607000", "50/0" }, { "706000", "0/100" } }) },
        CasBalance { "SoldesSeuls", [](CriteresBalance& c) { c.nonSoldes = false; },
            attendu({ { "101000", "0/0" }, { "411000", "120/120" }, { "622000", "0/0" }, { "999000", "0/0" } }) },
        // Carry-forward lines left out of the sums still make their account a moved one.
        CasBalance { "SansReports", [](CriteresBalance& c) { c.reports = false; },
            attendu({ { "101000", "0/0" }, { "401000", "0/50" }, { "411000", "120/120" }, { "411100", "0/0" },
                { "445710", "0/20" }, { "512000", "120/0" }, { "607000", "50/0" }, { "622000", "0/0" },
                { "706000", "0/100" }, { "999000", "0/0" } }) },
        // Every account once: the validated-only accounts are unmoved for the drafts.
        CasBalance { "BrouillardSeul",
            [](CriteresBalance& c) {
                // Leaves the draft voucher alone in the sums: 10 to the debit of 622000 and 10 to
                // the credit of 401000.
                c.validees = false;
                c.brouillard = true;
            },
            attendu({ { "101000", "0/0" }, { "401000", "0/10" }, { "411000", "0/0" }, { "411100", "0/0" }, { "445710", "0/0" },
                { "512000", "0/0" }, { "607000", "0/0" }, { "622000", "10/0" }, { "706000", "0/0" }, { "999000", "0/0" } }) },
        CasBalance { "MouvementesSeuls", [](CriteresBalance& c) { c.nonMouvementes = false; },
            attendu({ { "401000", "0/80" }, { "411000", "120/120" }, { "411100", "30/0" }, { "445710", "0/20" },
                { "512000", "120/0" }, { "607000", "50/0" }, { "706000", "0/100" } }) },
        CasBalance { "NonMouvementesSeuls", [](CriteresBalance& c) { c.mouvementes = false; },
            attendu({ { "101000", "0/0" }, { "622000", "0/0" }, { "999000", "0/0" } }) },
        CasBalance { "FiltreDeComptes", [](CriteresBalance& c) { c.comptes = QStringLiteral("41*,999000"); },
            attendu({ { "411000", "120/120" }, { "411100", "30/0" }, { "999000", "0/0" } }) },
        CasBalance { "FiltreSupplementaire", [](CriteresBalance& c) { c.filtre = QStringLiteral("PlanCp.Compte = '607000'"); },
            attendu({ { "607000", "50/0" } }) },
        CasBalance { "Clients",
            [](CriteresBalance& c) {
                // In the tiers window typeEdition picks the class of accounts: 0 gives the
                // customers, here the two 411 accounts.
                c.fenetre = FenetreBalance::Tiers;
                c.typeEdition = 0;
            },
            attendu({ { "411000", "120/120" }, { "411100", "30/0" } }) },
        CasBalance { "Fournisseurs",
            [](CriteresBalance& c) {
                c.fenetre = FenetreBalance::Tiers;
                c.typeEdition = 1;
            },
            attendu({ { "401000", "0/80" } }) },
        CasBalance { "TiersNonSoldes",
            [](CriteresBalance& c) {
                // Type 2 takes customers and suppliers together; without the settled ones 411000
                // (120/120) drops out. The VAT account 445710 is not listed, though its balance is
                // open.
                c.fenetre = FenetreBalance::Tiers;
                c.typeEdition = 2;
                c.soldes = false;
            },
            attendu({ { "401000", "0/80" }, { "411100", "30/0" } }) },
        CasBalance { "GlobaleCommeLaGenerale",
            [](CriteresBalance& c) {
                c.fenetre = FenetreBalance::Tiers;
                c.typeEdition = 3;
            },
            Toutes }),
    [](const auto& i) { return std::string(i.param.nom); });

TEST_F(SocieteBalance, LeClassementParDesignationTrieParNom)
{
    // The new name is chosen to sort first, while by number 512000 would come after the 4xxxxx
    // accounts. Leaving out the unmoved accounts below keeps their names out of the contest.
    execute(QStringLiteral("UPDATE PlanCp SET Nom = 'A banque' WHERE Compte = '512000'"));
    CriteresBalance c = mars();
    c.classement = QStringLiteral("D");
    c.nonMouvementes = false;
    const Lignes l = lignesBalance(statements::RequeteBalance(c));
    ASSERT_FALSE(l.isEmpty());
    EXPECT_EQ(l.first().first, QStringLiteral("512000"));
}

TEST_F(SocieteBalance, UnCompteAvantEtApresLaPeriode)
{
    CriteresBalance c = mars();
    c.fenetre = FenetreBalance::Tiers;
    c.typeEdition = 3;
    // Ending the period on the 14th puts the purchase of 50 after it. The last argument picks the
    // side: 2 sums what comes before the period, 1 what comes after, for the one account named.
    c.au = QStringLiteral("14/03/08");
    EXPECT_EQ(lignesBalance(statements::RequeteBalance(c, QStringLiteral("512000"), 2)), attendu({ { "512000", "500/0" } }));
    EXPECT_EQ(lignesBalance(statements::RequeteBalance(c, QStringLiteral("401000"), 1)), attendu({ { "401000", "0/50" } }));
    // Nothing after: the account alone, 0 and 0.
    EXPECT_EQ(lignesBalance(statements::RequeteBalance(c, QStringLiteral("706000"), 1)), attendu({ { "706000", "0/0" } }));
    // The account is a value, never SQL.
    EXPECT_TRUE(lignesBalance(statements::RequeteBalance(c, QStringLiteral("512000' OR 'a'='a"), 2)).isEmpty());
}

// The same typeEdition means different things in each window: 1 is the history in the general one
// and the suppliers in the tiers one. The edition code, by contrast, is asked for by window alone.
TEST(Balance, LesVariantesNommentLeurEdition)
{
    EXPECT_EQ(statements::CodeBalance(FenetreBalance::Generale), QStringLiteral("EDBALG"));
    EXPECT_EQ(statements::CodeBalance(FenetreBalance::Tiers), QStringLiteral("EDBALGLO"));
    EXPECT_EQ(statements::TitreBalance(FenetreBalance::Generale, 1), QStringLiteral("BALANCE HISTORIQUE"));
    EXPECT_EQ(statements::TitreBalance(FenetreBalance::Tiers, 2), QStringLiteral("BALANCE TIERS"));
    EXPECT_EQ(statements::CaptionBalance(FenetreBalance::Tiers, 0), QStringLiteral("Balance Clients"));
    EXPECT_EQ(statements::AideBalance(FenetreBalance::Tiers, 1), 3);
    // Type 1 must move the lines and the headers to the history tables together, or the query
    // would join tables of different periods.
    CriteresBalance historique;
    historique.typeEdition = 1;
    EXPECT_EQ(statements::TableLignes(historique), QStringLiteral("HEcritures"));
    EXPECT_EQ(statements::TableEntetes(historique), QStringLiteral("HEcrEnt"));
}

TEST(Balance, LesGroupesDeComptesSontControles)
{
    CriteresBalance c;
    EXPECT_FALSE(statements::ControleBalance(c).has_value());
    // With both boxes of a group cleared no account could pass, so the check refuses and names the
    // box concerned: 6 for moved/unmoved, 3 for settled/unsettled.
    c.mouvementes = c.nonMouvementes = false;
    ASSERT_TRUE(statements::ControleBalance(c).has_value());
    EXPECT_EQ(statements::ControleBalance(c)->coche, 6);
    EXPECT_EQ(statements::ControleBalance(c)->message,
        QStringLiteral("!#Sélectionnez au moins un compte @mouvementé,non mouvementé ou les deux."));
    // Ticked again so that the check gets past this group and reaches the next.
    c.mouvementes = true;
    c.soldes = c.nonSoldes = false;
    ASSERT_TRUE(statements::ControleBalance(c).has_value());
    EXPECT_EQ(statements::ControleBalance(c)->coche, 3);
}

// Cumule returns how many root totals the new account closes, and Ferme(1) onwards reads them,
// longest root first. The closed totals exclude the account just passed: after 411000 the root 40
// still shows a credit of 80, not 200.
TEST(Balance, LesTotauxDeRacinesSeFermentQuandLeCompteChangeDeRacine)
{
    statements::TotauxRacines t;
    t.Longueurs({ 3, 2 });
    EXPECT_EQ(t.Cumule(QStringLiteral("401000"), 0, 80), 0);
    // Leaving 40: the longest root first.
    ASSERT_EQ(t.Cumule(QStringLiteral("411000"), 120, 120), 2);
    EXPECT_EQ(t.Ferme(1)->racine, QStringLiteral("401"));
    EXPECT_EQ(t.Ferme(2)->racine, QStringLiteral("40"));
    EXPECT_EQ(t.Ferme(2)->credit, 80);
    EXPECT_EQ(t.Cumule(QStringLiteral("411100"), 30, 0), 0);
    // 445710 leaves both 411 and 41. Their debit is 120 + 30 = 150, because 411100 shared both
    // roots with 411000 and closed nothing.
    ASSERT_EQ(t.Cumule(QStringLiteral("445710"), 0, 20), 2);
    EXPECT_EQ(t.Ferme(1)->racine, QStringLiteral("411"));
    EXPECT_EQ(t.Ferme(1)->debit, 150);
    EXPECT_EQ(t.Ferme(2)->racine, QStringLiteral("41"));
    EXPECT_EQ(t.Ferme(2)->credit, 120);
    // The end closes what is open.
    ASSERT_EQ(t.Cumule(QString(), 0, 0), 2);
    EXPECT_EQ(t.Ferme(1)->racine, QStringLiteral("445"));
    EXPECT_EQ(t.Ferme(3), nullptr);
}

TEST(Balance, UnCompteEstDansLeCollectifParSaRacineLaPlusLongue)
{
    struct Cas
    {
        const char* compte;
        const char* racines;
        bool dans;
    };
    // Roots are separated by line breaks, and a root after a dash is excluded. With "40-401",
    // 401000 matches both 40 and 401; the longer one wins, so it is out, while 405000 matches 40
    // alone and is in. An empty account belongs to no group.
    const Cas cas[] = {
        { "411000", "411", true },
        { "401000", "40-401", false },
        { "405000", "40-401", true },
        { "512000", "411\r\n40", false },
        { "401500", "411\r\n40", true },
        { "", "40", false },
    };
    for (const Cas& c : cas)
        EXPECT_EQ(statements::DansCollectif(QString::fromLatin1(c.compte), QString::fromLatin1(c.racines)), c.dans)
            << c.compte << " " << c.racines;
}

TEST(Balance, LesVerbesDuCollectifEncadrentSesComptes)
{
    // One object serves the whole run, since it remembers from one account to the next whether the
    // group is open.
    statements::VerbesBalance v;
    v.Debut({}, QStringLiteral("41"));
    CriteresBalance c;
    auto verbe = [&](const char* nom, const char* compte) {
        QList<vb::Variant> args { vb::Variant(QString::fromLatin1(compte)) };
        return vb::CBool(v.Verbe(c, QString::fromLatin1(nom), args));
    };
    QStringList suite;
    for (const char* compte : { "401000", "411000", "411100", "512000" }) {
        // The end is asked before the heading and before the account, as the group closes on the
        // first account outside it: "fin" comes out ahead of 512000. An Empty answer converts to
        // False here.
        if (verbe("FINCOLLECTIF", compte)) suite << QStringLiteral("fin");
        if (verbe("IMPRCOLLECTIF", compte)) suite << QStringLiteral("entete");
        suite << QString::fromLatin1(compte) + (verbe("ESTCOLLECTIF", compte) ? QStringLiteral("*") : QString());
    }
    EXPECT_EQ(suite, QStringList({ "401000", "entete", "411000*", "411100*", "fin", "512000" }));
    // The tiers balance has no collective group, and the general one no place queries.
    QList<vb::Variant> args { vb::Variant(QStringLiteral("411000")) };
    c.fenetre = FenetreBalance::Tiers;
    EXPECT_TRUE(v.Verbe(c, QStringLiteral("ESTCOLLECTIF"), args).isEmpty());
    c.fenetre = FenetreBalance::Generale;
    EXPECT_TRUE(v.Verbe(c, QStringLiteral("SQLAVANT"), args).isEmpty());
    QList<vb::Variant> racine { vb::Variant(QStringLiteral("40")) };
    EXPECT_EQ(vb::CStr(v.Verbe(c, QStringLiteral("SETLIBELRACINE"), racine)), QStringLiteral("Racine 40"));
}

} // namespace
