// The grids of the account card as logic: the bank details rewritten only once every line passes
// (the stored rows kept whole on a refusal), the principal line, P19 and P20; the VAT roots that
// overlap or use wrong characters; the percentages the analytic split proposes.

#include "accounts/affichage.h"
#include "accounts/comptegrilles.h"
#include "accounts/pcg.h"
#include "company/preferences.h"
#include "server/clscompte.h"
#include "server/serveur.h"
#include "tests/accounts/societe_comptes.h"

#include <gtest/gtest.h>

using namespace accounts;

namespace {

// Bank 20041, branch 01005, account 0500013M026: key 06.
const LigneRib kBonne { QStringLiteral("BNP"), QStringLiteral("20041"), QStringLiteral("01005"),
    QStringLiteral("0500013M026"), QStringLiteral("06"), false };

// Takes the line by value, so the shared kBonne is never altered. An empty domi means "keep the
// label already there", so this helper can't blank a label: avecCle(kBonne, "07") still carries
// "BNP".
LigneRib avecCle(LigneRib l, const QString& cle, const QString& domi = QString())
{
    l.cle = cle;
    if (!domi.isEmpty()) l.domi = domi;
    return l;
}

// Every test starts from the same state: P20 at "O", the controller in creation mode on account
// 411000, and one stored principal row, "Ancienne" with key 25. A result of "Ancienne|25|P"
// therefore means that nothing was rewritten.
class GrillesCompteTest : public SocieteComptes
{
protected:
    void SetUp() override
    {
        SocieteComptes::SetUp();
        // With P20 at "N" EnregistreRib deletes the account's rows instead of writing the lines,
        // so the tests that expect written rows need "O" here.
        company::PutPref(QStringLiteral("P20"), QStringLiteral("O"));
        // A fatal assertion in SetUp makes GoogleTest skip the test body, so no test runs on a
        // controller that failed to open. The account number passed is empty, which is why it is
        // set just after.
        ASSERT_TRUE(controleur.InitAff(QString(), ModeCreation));
        compte().setCompte(QStringLiteral("411000"));
        execute(QStringLiteral(
            "INSERT INTO PlanRib (Compte, Domi, Banque, Guichet, CompteBqe, Rib, Principal) VALUES "
            "('411000', 'Ancienne', '30002', '00550', '0000157841Z', '25', True)"));
    }
    void TearDown() override
    {
        SocieteComptes::TearDown();
    }
    // The cast is unchecked: it holds only while the controller's data object really is a
    // ClsCompte. It returns a reference, so the tests change the controller's own account and not
    // a copy.
    server::ClsCompte& compte() { return static_cast<server::ClsCompte&>(controleur.ClsDonnees()); }
    // Gives each row as label|key|P or -, sorted by label, so expected lists follow the alphabet
    // and not the order of writing. The account is fixed at 411000 and does not follow setCompte.
    QStringList ribs()
    {
        return textes(
            QStringLiteral("SELECT Domi & '|' & Rib & '|' & IIf(Principal, 'P', '-') FROM PlanRib WHERE "
                           "Compte = '411000' ORDER BY Domi"));
    }

    ClsAffCompte controleur;
};

TEST_F(GrillesCompteTest, UneCleFausseNePerdPasLesRibEnregistres)
{
    // The good line comes first on purpose: code that wrote each line as it checked it would
    // already have replaced "Ancienne" with "Première" before reaching key 07.
    const QList<LigneRib> lignes { avecCle(kBonne, QStringLiteral("06"), QStringLiteral("Première")),
        avecCle(kBonne, QStringLiteral("07"), QStringLiteral("Seconde")) };
    EXPECT_FALSE(EnregistreRib(compte(), lignes));
    EXPECT_EQ(textesBoites(),
        QStringList({ "Veuillez resaisir les éléments du R.I.B,\n la clef n'est pas correcte !" }));
    EXPECT_EQ(ecran->boites()[0].titre, QStringLiteral("Mise à jour"));
    EXPECT_EQ(ribs(), QStringList({ "Ancienne|25|P" })) << "the stored bank details are kept whole";
}

TEST_F(GrillesCompteTest, DeuxLignesPrincipalesNeDonnentQueLaPremiere)
{
    LigneRib a = avecCle(kBonne, QStringLiteral("06"), QStringLiteral("A"));
    LigneRib b = avecCle(kBonne, QStringLiteral("06"), QStringLiteral("B"));
    a.principal = b.principal = true;
    ASSERT_TRUE(EnregistreRib(compte(), { a, b }));
    EXPECT_EQ(ribs(), QStringList({ "A|06|P", "B|06|-" }));
    // The principal line is also copied into the account's own fields. Only the label tells A from
    // B here, since both lines share the same account number.
    EXPECT_EQ(compte().tiers(server::ClsCompte::Domi), QStringLiteral("A"));
    EXPECT_EQ(compte().vTrib(3), QStringLiteral("0500013M026"));
}

TEST_F(GrillesCompteTest, SansMarqueLaPremiereLigneEstPrincipaleEtUneLigneSansDomiciliationNEstPasEcrite)
{
    // This line keeps a valid bank, branch, account and key, so the missing label alone causes it
    // to be left out. Neither it nor the wholly empty third line makes the save fail.
    LigneRib sansDomi = kBonne;
    sansDomi.domi.clear();
    ASSERT_TRUE(EnregistreRib(
        compte(), { avecCle(kBonne, QStringLiteral("06"), QStringLiteral("A")), sansDomi, {} }));
    EXPECT_EQ(ribs(), QStringList({ "A|06|P" }));
}

TEST_F(GrillesCompteTest, SousP19OuiLaQuestionNEstPoseeQuUneFois)
{
    company::PutPref(QStringLiteral("P19"), QStringLiteral("O"));
    const QList<LigneRib> fausses { avecCle(kBonne, QStringLiteral("07"), QStringLiteral("A")),
        avecCle(kBonne, QStringLiteral("08"), QStringLiteral("B")) };
    // The answer has to be queued before the call, because EnregistreRib asks its question while
    // it runs. One "Oui" covers both wrong keys, 07 and 08, and both are stored as typed.
    ecran->reponds(QStringLiteral("Oui"));
    ASSERT_TRUE(EnregistreRib(compte(), fausses));
    EXPECT_EQ(ecran->boites().size(), 1);
    EXPECT_EQ(ecran->boites()[0].titre, QStringLiteral("RIB"));
    EXPECT_EQ(ribs(), QStringList({ "A|07|P", "B|08|-" }));

    // Clears the recorded boxes, so that the count of 1 below belongs to the second save alone.
    ecran->vide();
    ecran->reponds(QStringLiteral("Non"));
    EXPECT_FALSE(EnregistreRib(compte(), { avecCle(kBonne, QStringLiteral("09"), QStringLiteral("C")) }));
    EXPECT_EQ(ecran->boites().size(), 1);
    EXPECT_EQ(ribs(), QStringList({ "A|07|P", "B|08|-" })) << "'Non' writes nothing";
}

// Under P20 "N" the bank details live in the card's fields: the grid's lines are not written and
// the account's stored rows go, another account's stay.
TEST_F(GrillesCompteTest, SousP20NonLesRibDuCompteSontSupprimes)
{
    // A row of another account, there to show that the deletion is limited to the current one. The
    // last check reads the whole table without a filter for that reason.
    execute(QStringLiteral("INSERT INTO PlanRib (Compte, Domi, Banque, Guichet, CompteBqe, Rib, Principal) VALUES "
                           "('401000', 'Fournisseur', '30002', '00550', '0000157841Z', '25', True)"));
    company::PutPref(QStringLiteral("P20"), QStringLiteral("N"));
    EXPECT_TRUE(EnregistreRib(compte(), { avecCle(kBonne, QStringLiteral("06"), QStringLiteral("A")) }));
    EXPECT_TRUE(ribs().isEmpty()) << ribs().join(u',').toStdString();
    EXPECT_EQ(textes(QStringLiteral("SELECT Domi FROM PlanRib")), QStringList { QStringLiteral("Fournisseur") });
}

TEST_F(GrillesCompteTest, UnNumeroAvecApostropheResteUneValeur)
{
    // An apostrophe pasted raw into SQL text would end the literal early. The number must survive
    // writing and reading back, both for the bank details and for the VAT roots.
    compte().setCompte(QStringLiteral("411'X"));
    ASSERT_TRUE(EnregistreRib(compte(), { avecCle(kBonne, QStringLiteral("06"), QStringLiteral("A")) }));
    EXPECT_EQ(ChargeRib(QStringLiteral("411'X")).size(), 1);
    EXPECT_EQ(ribs(), QStringList({ "Ancienne|25|P" })) << "no other account touched";
    EnregistreRacinesTva(QStringLiteral("411'X"), { QStringLiteral("4457") });
    EXPECT_EQ(ChargeRacinesTva(QStringLiteral("411'X")).size(), 1);
}

TEST_F(GrillesCompteTest, LesRacinesTvaSontRelues)
{
    EnregistreRacinesTva(
        QStringLiteral("411000"), { QStringLiteral("4457"), QStringLiteral("  "), QStringLiteral("44566") });
    // The blank root is dropped and the rest come back in text order: "44566" precedes "4457"
    // because 6 sorts before 7 at the fourth character. Numeric order, or the order of writing,
    // would put "4457" first.
    const QList<RacineTva> r = ChargeRacinesTva(QStringLiteral("411000"));
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r[0].racine, QStringLiteral("44566"));
    EXPECT_EQ(r[1].racine, QStringLiteral("4457"));
    // Saving replaces the account's whole list, so an empty list removes the roots stored before.
    EnregistreRacinesTva(QStringLiteral("411000"), {});
    EXPECT_TRUE(ChargeRacinesTva(QStringLiteral("411000")).isEmpty());
}

// One root put through two independent checks. An empty message means the characters are accepted;
// "4A" shows a root that conflicts with nothing and is still refused.
struct CasRacine
{
    // Becomes the suffix of the test name, so it must be unique in the list and hold only
    // characters GoogleTest allows there.
    const char* nom;
    const char* texte;
    bool conflit;
    const char* message;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// CasRacine. Without it a failing case would be printed as raw bytes.
void PrintTo(const CasRacine& c, std::ostream* os)
{
    *os << c.nom;
}

class RacineTest : public ::testing::TestWithParam<CasRacine>
{
};

TEST_P(RacineTest, UneRacineEstControleeContreLesAutresEtSesCaracteres)
{
    const CasRacine& c = GetParam();
    // The tested text also sits at row 2, the index passed below, so the check must skip its own
    // row or every case would conflict. The empty row 1 must not count either, although an empty
    // string is a prefix of any root.
    const QStringList racines { QStringLiteral("4456"), QString(), QString::fromLatin1(c.texte) };
    EXPECT_EQ(RacineEnConflit(racines, QString::fromLatin1(c.texte), 2), c.conflit);
    EXPECT_EQ(ControleCaracteresRacine(QString::fromLatin1(c.texte)), QString::fromUtf8(c.message));
}

// Two roots conflict when one begins with the other: "445" starts "4456", and "4456" starts
// "44566", while "4457" parts from it at the fourth character. "40-1" passes the two-digit rule
// and fails on the hyphen.
INSTANTIATE_TEST_SUITE_P(Cas, RacineTest,
    ::testing::Values(CasRacine { "PlusCourte", "445", true, "" },
        CasRacine { "PlusLongue", "44566", true, "" }, CasRacine { "Voisine", "4457", false, "" },
        CasRacine { "Lettre", "A1", false, "!#La racine doit être numérique sur les 2 premiers caractères." },
        CasRacine {
            "SecondeLettre", "4A", false, "!#La racine doit être numérique sur les 2 premiers caractères." },
        CasRacine { "MinusculeAdmise", "40a", false, "" },
        CasRacine { "Ponctuation", "40-1", false,
            "!#La racine doit être de type comptable.@Les caractères utilisés sont "
            "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ" }),
    [](const ::testing::TestParamInfo<CasRacine>& i) { return std::string(i.param.nom); });

TEST(PourcentagesAnalytiques, LeResteDeCentEstProposeEtCtrlMComplete)
{
    // The first function gives what is left to reach 100. The second adds the line's own share
    // back: 100 - 85 + 20 = 35.
    EXPECT_EQ(PourcentageManquant(100), 0);
    EXPECT_EQ(PourcentageManquant(90), 10);
    EXPECT_EQ(PourcentageComplement(85, 20), 35);
}

TEST_F(GrillesCompteTest, SansLigneEnregistreeLesCoordonneesUniquesFontLaPremiereLigne)
{
    // Starts at true so that the next check proves the call itself sets it to false when stored
    // rows are found.
    bool reprises = true;
    EXPECT_EQ(LignesRibCompte(compte(), &reprises).size(), 1);
    EXPECT_FALSE(reprises) << "the stored rows come first";
    compte().setCompte(QStringLiteral("411900"));
    compte().setTiers(server::ClsCompte::Domi, QStringLiteral("BNP"));
    // The account's bank fields count from 1 (bank, branch, account, key), the list from 0, hence
    // the i - 1.
    for (int i = 1; i <= 4; ++i)
        compte().setTrib(i, QStringList({ "20041", "01005", "0500013M026", "06" }).at(i - 1));
    LigneRib attendue = kBonne;
    attendue.principal = true;
    EXPECT_EQ(LignesRibCompte(compte(), &reprises), QList<LigneRib>({ attendue }));
    EXPECT_TRUE(reprises) << "written with the account";
    compte().setCompte(QStringLiteral("411901"));
    compte().setTiers(server::ClsCompte::Domi, QString());
    for (int i = 1; i <= 4; ++i)
        compte().setTrib(i, QString());
    EXPECT_TRUE(LignesRibCompte(compte(), &reprises).isEmpty());
    EXPECT_FALSE(reprises);
}

TEST_F(GrillesCompteTest, UneLigneQuitteeAvecUneCleFausseRetientLUtilisateurSaufSousP19Oui)
{
    // The user is held back only when a bank value was typed, a key is present, the key is wrong
    // and P19 is not "O". The calls below lift these conditions one at a time.
    const LigneRib fausse = avecCle(kBonne, QStringLiteral("07"));
    company::PutPref(QStringLiteral("P19"), QStringLiteral("N"));
    EXPECT_TRUE(QuitteLigneRib(fausse, false)) << "no bank value typed since";
    EXPECT_TRUE(QuitteLigneRib(avecCle(kBonne, QString()), true)) << "no key yet";
    EXPECT_TRUE(QuitteLigneRib(kBonne, true));
    EXPECT_TRUE(ecran->boites().isEmpty());
    EXPECT_FALSE(QuitteLigneRib(fausse, true));
    EXPECT_EQ(ecran->boites().size(), 1) << "the check tells why";
    company::PutPref(QStringLiteral("P19"), QStringLiteral("O"));
    EXPECT_TRUE(QuitteLigneRib(fausse, true));
    EXPECT_TRUE(LigneRibVide(LigneRib {}));
    EXPECT_FALSE(LigneRibVide(avecCle(LigneRib {}, QStringLiteral("06"))));
}

TEST(LignesRib, MarquerUneLignePrincipaleDemarqueLesAutres)
{
    LigneRib marquee = kBonne;
    marquee.principal = true;
    // Rows 0, 2 and 3 are marked. With row 2 as the one just marked, 0 and 3 must lose their mark.
    // Index 7 lies past the end and gives an empty list.
    const QList<LigneRib> lignes { marquee, kBonne, marquee, marquee };
    EXPECT_EQ(LignesADemarquer(lignes, 2), QList<int>({ 0, 3 }));
    EXPECT_TRUE(LignesADemarquer(lignes, 1).isEmpty()) << "an unmarked line unmarks nothing";
    EXPECT_TRUE(LignesADemarquer(lignes, 7).isEmpty());
}

TEST_F(GrillesCompteTest, UneRacineQuitteeEstRefuseeOuPrendSonLibelle)
{
    const QStringList racines { "4456", "445", "" };
    EXPECT_EQ(QuitteRacine(racines, QString(), 2).resultat, RacineQuittee::Vide);
    EXPECT_EQ(QuitteRacine(racines, QStringLiteral("445"), 1).resultat, RacineQuittee::EnConflit);
    EXPECT_EQ(textesBoites(), QStringList({ "Ce code est déjà présent dans la liste !" }));
    EXPECT_EQ(ecran->boites()[0].titre, QStringLiteral("Attention"));
    // "4X" neither begins "4456" nor is begun by it, so it gets past the conflict check and is
    // refused for its second character. Boxes accumulate, hence the count of 2.
    EXPECT_EQ(QuitteRacine({ "4456", "4X", "" }, QStringLiteral("4X"), 1).resultat, RacineQuittee::Refusee);
    EXPECT_EQ(ecran->boites().size(), 2);
    EXPECT_EQ(ecran->boites()[1].titre, QStringLiteral("Erreur saisie"));
    const RacineQuittee acceptee = QuitteRacine({ "4456", "4457" }, QStringLiteral("4457"), 1);
    EXPECT_EQ(acceptee.resultat, RacineQuittee::Acceptee);
    EXPECT_EQ(acceptee.libelle, GetLibPCG(QStringLiteral("4457")).court);
}

} // namespace
