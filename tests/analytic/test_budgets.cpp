// The figures of a budget: its roots, the spread of its forecast over the months of N and N+1,
// the percentages and pessimistic amounts, and the realised amounts read from the books.

#include "analytic/budgets.h"

#include "tests/entry/societe_ecritures.h"

#include <gtest/gtest.h>

using namespace analytic;

// Checks the budget figures at two levels. The first tests need no database: they pass texts to
// the root functions, or fill a CalculBudget, run one of its changes and compare the recalculated
// lines. The later ones insert entry and analytic rows in a test company and compare what
// RealiseBudget reads back. Budget lines are numbered from 1 to 24, with N in 1 to 12 and N+1 in
// 13 to 24, while the arrays of realised amounts start at 0, so line n is element n - 1.
TEST(RacinesBudget, ControleDesRacines)
{
    // The cases separate rules that lie close together. "601 601" is refused because a root
    // includes itself. "6A1" fails on its first two characters, while "60a" passes that rule and
    // is refused as a badly separated list.
    const struct
    {
        const char* comptes;
        QString message; // "" accepted
    } cas[] = {
        { "601 602", {} },
        { "", {} },
        { "  601\r\n602   603  ", {} },
        { "6?1", {} },
        { "6 601", QStringLiteral("La racine \"6\" inclut déjà l'élément \"601\".") },
        { "601 601", QStringLiteral("La racine \"601\" inclut déjà l'élément \"601\".") },
        { "601 701", QStringLiteral("Vous ne pouvez pas mélanger des comptes @ de racine 6 et 7 dans un même budget.") },
        { "6A1", QStringLiteral("Les 2 premiers caractères doivent être numériques.") },
        { "6012345678", QStringLiteral("Un compte ne peut être constitué @ de plus de 9 caractères.") },
        { "401", QStringLiteral("La racine des comptes doit être 6 ou 7.") },
        { "60a", QStringLiteral("Liste de comptes invalide,@les comptes ou les racines doivent être séparés par des "
                                "espaces.") },
        { "60,61", QStringLiteral("Liste de comptes invalide,@les comptes ou les racines doivent être séparés par "
                                  "des espaces.") },
    };
    for (const auto& c : cas)
        EXPECT_EQ(ControleRacines(QString::fromUtf8(c.comptes)), c.message) << c.comptes;
}

TEST(RacinesBudget, BlancsEtRetoursALaLigne)
{
    // Line breaks separate roots just as spaces do, and a blank line or a run of spaces produces
    // no empty root.
    EXPECT_EQ(RacinesBudget(QStringLiteral(" 601\r\n\r\n602    6?3 ")),
        (QStringList { QStringLiteral("601"), QStringLiteral("602"), QStringLiteral("6?3") }));
    EXPECT_TRUE(RacinesBudget(QStringLiteral("  \r\n  ")).isEmpty());
    EXPECT_EQ(ComptesSaisis(QStringLiteral(" 601\r\n602 ")), QStringLiteral("601  602"));
    // An empty list of roots must give a condition that is false for every row. An empty condition
    // would instead let the whole table into the budget.
    EXPECT_EQ(ConditionRacines({}).condition, QStringLiteral("False"));
    EXPECT_TRUE(BudgetDeCharges(QStringLiteral(" 60")));
    EXPECT_FALSE(BudgetDeCharges(QStringLiteral("70")));
}

namespace {

CalculBudget calcul(bool charges = true)
{
    // Common starting point: two full years of 12 months, amounts to 2 decimals and a default
    // pessimistic percentage of 10. The annual forecast is left for each test to set before it
    // calculates.
    CalculBudget c;
    c.charges = charges;
    c.decimales = 2;
    c.moisN = 12;
    c.moisN1 = 12;
    c.pessimisteDefaut = 10;
    return c;
}

} // namespace

TEST(CalculBudget, RepartitionConstanteSurVingtQuatreMois)
{
    CalculBudget c = calcul();
    c.prevExer = 1000;
    c.RepartitionConstante();
    // 1000 / 12 is rounded to 83.33 for 23 months, which makes 1916.59. The last month takes what
    // is missing from two years: 2000 - 1916.59 = 83.41.
    for (int i = 1; i <= 23; ++i)
        EXPECT_DOUBLE_EQ(c.ligne(i).prevu, 83.33) << i;
    EXPECT_DOUBLE_EQ(c.ligne(24).prevu, 83.41);
    EXPECT_DOUBLE_EQ(c.ligne(1).pourc, 8.33);
    EXPECT_DOUBLE_EQ(c.Totaux().prevu, 2000);
    // Since the rounding remainder falls on month 24, the twelve months of N alone give 12 x 83.33
    // = 999.96, which is 0.04 short of the annual forecast.
    EXPECT_DOUBLE_EQ(c.SommePrevuN(), 999.96);
    EXPECT_DOUBLE_EQ(c.EcartPrevuN(), -0.04);

    // Without N+1 the months of N carry the forecast once, the rest on month 12.
    CalculBudget seul = calcul();
    seul.moisN1 = 0;
    seul.prevExer = 1000;
    seul.RepartitionConstante();
    // With N alone the remainder moves to month 12: 1000 - 11 x 83.33 = 83.37. The months of N+1
    // stay at 0.
    EXPECT_DOUBLE_EQ(seul.ligne(12).prevu, 83.37);
    EXPECT_DOUBLE_EQ(seul.ligne(13).prevu, 0);
}

TEST(CalculBudget, PrevisionNulleEtPourcentagesBornes)
{
    CalculBudget c = calcul();
    c.prevExer = 1200;
    c.RepartitionConstante();
    // The lines are filled first, so the test shows that a forecast of zero clears them. No share
    // of a zero total can be calculated, so the percentages must go to 0 too.
    c.prevExer = 0;
    c.Calculs(1, LignesBudget, QStringLiteral("0"));
    for (const LigneBudget& l : c.lignes) {
        EXPECT_EQ(l.prevu, 0);
        EXPECT_EQ(l.pourc, 0);
    }

    // A month whose share passes 999.99 % is brought back to it, its forecast with it.
    CalculBudget b = calcul();
    b.prevExer = 100;
    // Typing a month's forecast moves the annual one by the same difference: 100 + 5000 = 5100.
    // The share therefore stays below the limit by this route.
    b.ChangePrevu(1, 5000);
    EXPECT_DOUBLE_EQ(b.prevExer, 5100);
    b.prevExer = 100;
    // The line is written directly so that the annual forecast stays at 100. The share would be
    // 5000 %, so it is held at 999.99 and the month becomes 999.99 % of 100.
    b.ligne(1).prevu = 5000;
    b.Calculs(1, 1, QStringLiteral("PREVU"));
    EXPECT_DOUBLE_EQ(b.ligne(1).pourc, 999.99);
    EXPECT_DOUBLE_EQ(b.ligne(1).prevu, 999.99);
    // A typed percentage too.
    CalculBudget t = calcul();
    t.prevExer = 100;
    // The limit applies before the amount is worked out: 999.99 % of 100 is 999.99, and the annual
    // forecast grows by that amount to 1099.99.
    t.ChangePourc(2, 5000);
    EXPECT_DOUBLE_EQ(t.ligne(2).pourc, 999.99);
    EXPECT_DOUBLE_EQ(t.ligne(2).prevu, 999.99);
    EXPECT_DOUBLE_EQ(t.prevExer, 1099.99);
}

TEST(CalculBudget, PessimisteSelonLeSensDuBudget)
{
    const struct
    {
        const char* nom;
        bool charges;
        double pourcPess; // typed on the line, 0 for the default 10
        double mtPess;
    } cas[] = {
        { "charges, pourcentage par défaut: au-dessus", true, 0, 110 },
        { "produits, pourcentage par défaut: au-dessous", false, 0, 90 },
        { "charges, 25 %", true, 25, 125 },
        { "produits, 25 %", false, 25, 75 },
    };
    for (const auto& c : cas) {
        CalculBudget b = calcul(c.charges);
        b.prevExer = 1200;
        // A percentage of 0 on the line means that none was typed, and the calculation replaces it
        // with the default 10. Expenses are then raised, 100 to 110, and revenue lowered, 100 to
        // 90.
        b.ligne(3).pourcPess = c.pourcPess;
        b.ligne(3).prevu = 100;
        b.Calculs(3, 3, QStringLiteral("PREVU"));
        EXPECT_DOUBLE_EQ(b.ligne(3).pourcPess, c.pourcPess == 0 ? 10 : c.pourcPess) << c.nom;
        EXPECT_DOUBLE_EQ(b.ligne(3).mtPess, c.mtPess) << c.nom;
    }
    // The pessimistic amount typed gives back its percentage, and the percentage its amount.
    CalculBudget b = calcul(false);
    b.ligne(1).prevu = 200;
    // For a revenue budget the percentage is the drop from the forecast: (200 - 150) / 200 = 25 %.
    // In the other direction, 40 % off 200 leaves 120.
    b.ChangeMtPess(1, 150);
    EXPECT_DOUBLE_EQ(b.ligne(1).pourcPess, 25);
    b.ChangePourcPess(1, 40);
    EXPECT_DOUBLE_EQ(b.ligne(1).mtPess, 120);
}

TEST(CalculBudget, RealiseEcartEtPourcentages)
{
    CalculBudget c = calcul();
    c.prevExer = 1200;
    c.RepartitionConstante();
    std::array<double, LignesBudget> r {};
    // Index 0 is month 1. Against a forecast of 1200 / 12 = 100, the realised 150 gives a gap of
    // 50, 150 % of the month and 12.5 % of the year. Month 2 has nothing realised, so its gap is
    // -100.
    r[0] = 150;
    c.PoseRealise(r);
    EXPECT_DOUBLE_EQ(c.ligne(1).ecart, 50);
    EXPECT_DOUBLE_EQ(c.ligne(1).pourcMois, 150);
    EXPECT_DOUBLE_EQ(c.ligne(1).pourcExe, 12.5);
    EXPECT_DOUBLE_EQ(c.ligne(2).ecart, -100);
    EXPECT_DOUBLE_EQ(c.Totaux().realise, 150);
}

namespace {

// SOC1 with entry lines and analytic lines on expense and revenue accounts.
class RealiseBudgets : public SocieteEcritures
{
protected:
    void ecriture(const char* compte, int annee, int mois, double montant, int sens, int signe = 1, int flReport = 0,
        int flAna = 0)
    {
        // The date literal is month first with a fixed day, the 15th. The defaults give an
        // ordinary row, neither carried forward nor distributed; signe and flReport are changed
        // only for the special rows.
        execute(QStringLiteral("INSERT INTO Ecritures (Journal, Compte, [Date], Montant, Sens, Signe, FlReport, "
                               "FlAna) VALUES ('AC', '%1', #%2/15/%3#, %4, %5, %6, %7, %8)")
                    .arg(QString::fromLatin1(compte))
                    .arg(mois)
                    .arg(annee)
                    .arg(montant)
                    .arg(sens)
                    .arg(signe)
                    .arg(flReport)
                    .arg(flAna));
    }
    void analytique(const char* compte, const char* poste, int annee, int mois, double montant, int sens)
    {
        // QString::arg fills the lowest numbered marker first, whatever its place in the text. The
        // line number is %6 and Sens is %7, so m_lig has to be passed before sens.
        execute(QStringLiteral("INSERT INTO EcrAna (NumEcr, Lig, Code, Compte, [Date], Montant, Sens, Signe) VALUES "
                               "(1, %6, '%1', '%2', #%3/10/%4#, %5, %7, 1)")
                    .arg(QString::fromLatin1(poste), QString::fromLatin1(compte))
                    .arg(mois)
                    .arg(annee)
                    .arg(montant)
                    .arg(++m_lig)
                    .arg(sens));
    }
    int m_lig = 0;
};

} // namespace

TEST_F(RealiseBudgets, DepuisLesEcrituresOuLesLignesAnalytiques)
{
    // Amounts count as Sens x Signe x Montant, with the sign turned round for revenue. Root 6?1
    // thus gives 100 - 30 = 70 in January, and the row with both signs at -1 counts as +20 in
    // March.
    ecriture("601000", 2007, 1, 100, 1);
    ecriture("611000", 2007, 1, 30, -1); // a credit: negative for an expense budget
    ecriture("601000", 2007, 1, 40, 1, 1, -1); // carried forward: left out
    ecriture("622000", 2007, 2, 500, 1); // another root
    ecriture("601000", 2008, 12, 7, 1); // month 24
    ecriture("601000", 2009, 1, 9, 1); // after month 24
    ecriture("601000", 2006, 12, 11, 1); // before N
    ecriture("601000", 2007, 3, 20, -1, -1); // an older row: a debit of 20
    ecriture("706000", 2007, 1, 250, -1);
    ecriture("706000", 2007, 2, 50, 1); // a debit: negative for a revenue budget
    analytique("601000", "P1", 2007, 1, 60, 1);
    analytique("601000", "P2", 2007, 1, 70, 1);

    const struct
    {
        const char* nom;
        const char* comptes;
        const char* poste;
        // With a post, only the analytic rows of that post count: P1 gives 60, not the 100 of the
        // entry lines nor the 70 of P2. A list that is empty or all blanks gives 24 zeros.
        QList<QPair<int, double>> attendus; // line, amount; the others 0
    } cas[] = {
        { "racines 6?1 sans poste", "6?1", "", { { 1, 70 }, { 3, 20 }, { 24, 7 } } },
        { "racine 60 seule", "60", "", { { 1, 100 }, { 3, 20 }, { 24, 7 } } },
        { "racines sur deux lignes", "60\r\n\r\n62", "", { { 1, 100 }, { 2, 500 }, { 3, 20 }, { 24, 7 } } },
        { "produits", "70", "", { { 1, 250 }, { 2, -50 } } },
        { "poste P1", "60", "P1", { { 1, 60 } } },
        { "liste vide", "", "", {} },
        { "blancs seuls", "   \r\n ", "", {} },
    };
    for (const auto& c : cas) {
        const auto r = RealiseBudget(QString::fromLatin1(c.comptes), QString::fromLatin1(c.poste));
        std::array<double, LignesBudget> attendu {};
        // Only the non-zero months are listed in a case. They are spread over a zeroed array so
        // that all 24 lines are compared, including those that must stay at 0.
        for (const auto& [ligne, montant] : c.attendus)
            attendu.at(static_cast<size_t>(ligne - 1)) = montant;
        for (int i = 0; i < LignesBudget; ++i)
            EXPECT_DOUBLE_EQ(r.at(static_cast<size_t>(i)), attendu.at(static_cast<size_t>(i))) << c.nom << " ligne " << i + 1;
    }
}

// The month's realised amount is rounded after each line, entry lines or analytic lines: two
// lines of 10.004 give 20.00, not the 20.01 of their rounded sum.
TEST_F(RealiseBudgets, LeRealiseDuMoisEstArronditApresChaqueLigne)
{
    // The rounding follows the number of decimals of the company file, so it is fixed here and the
    // expected 20 does not depend on the fixture's setting.
    core::dossier().NbDecimalesDossier = 2;
    // Each kind of row goes to its own month: expenses in 1, revenue in 2, analytic lines in 3.
    // Each turn adds one row to each, so each month holds two.
    for (int i = 0; i < 2; ++i) {
        ecriture("601000", 2007, 1, 10.004, 1);
        ecriture("706000", 2007, 2, 10.004, -1);
        analytique("601000", "P1", 2007, 3, 10.004, 1);
    }
    const struct
    {
        const char* comptes;
        const char* poste;
        int ligne;
    } cas[] = { { "60", "", 1 }, { "70", "", 2 }, { "60", "P1", 3 } };
    for (const auto& c : cas)
        EXPECT_DOUBLE_EQ(RealiseBudget(QString::fromLatin1(c.comptes), QString::fromLatin1(c.poste))
                             .at(static_cast<size_t>(c.ligne - 1)),
            20)
            << c.comptes << " " << c.poste;
}

TEST_F(RealiseBudgets, UneRacineNeTouchePasAuTexteDeLaRequete)
{
    // This row gives the query something it could find. With empty tables the zeros expected below
    // would prove nothing.
    ecriture("601000", 2007, 1, 100, 1);
    // A root holding a quote selects nothing and breaks nothing.
    const auto r = RealiseBudget(QStringLiteral("60' OR 'a'='a"), QString());
    for (double v : r)
        EXPECT_EQ(v, 0);
}
