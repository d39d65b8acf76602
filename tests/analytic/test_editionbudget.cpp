// The budget editions: the months per line, the realised boxes and their filter, the selection
// of the budgets, and a run's work table, verbs and running values on a small company.

#include "analytic/editionbudget.h"

#include "company/poste.h"
#include "core/divers.h"
#include "platform/jetsql/quote.h"
#include "tests/entry/societe_ecritures.h"

#include <gtest/gtest.h>

using namespace analytic;

namespace {

// DateSerial carries a month above 12 into the next year, and the fixture's month loop relies on
// it: date(2007, 13, 1) is 1 January 2008.
vb::Variant date(int annee, int mois, int jour) { return vb::Variant(vb::DateSerial(annee, mois, jour)); }

} // namespace

// The count is of calendar months touched, both ends included, so 15 January to 31 March gives 3.
// The result stays within 1 to 99: the 120 months of 2000 to 2009 come back as 99, and reversed or
// missing dates come back as 1.
TEST(EditionBudgetCriteres, MoisParLigneSelonLaPlage)
{
    const struct
    {
        const char* nom;
        vb::Variant du, au;
        int n;
    } cas[] = {
        { "sept mois", date(2007, 1, 1), date(2007, 7, 31), 7 },
        { "du 15 janvier au 31 mars", date(2007, 1, 15), date(2007, 3, 31), 3 },
        { "plus de 99 mois", date(2000, 1, 1), date(2009, 12, 31), 99 },
        { "dates à l'envers", date(2008, 1, 1), date(2007, 1, 1), 1 },
        { "date manquante", vb::Variant(), date(2007, 1, 1), 1 },
    };
    for (const auto& c : cas)
        EXPECT_EQ(MoisParLigne(c.du, c.au), c.n) << c.nom;
    // The number of months is written into the format text as its upper bound, here the 7 after
    // "<".
    EXPECT_EQ(FormatMoisParLigne(7), QStringLiteral("2;B;G;>1;<7"));
}

TEST(EditionBudgetCriteres, CasesDuRealiseEtFiltre)
{
    // Each box has its own code, 2, 3 and 7 in argument order, and the result is the sum of the
    // ticked ones: 2 + 3 gives 5, 3 + 7 gives 10, 2 + 7 gives 9 and all three give 12. The sums
    // are all distinct, so one number is enough to tell which boxes were ticked.
    EXPECT_EQ(IndexSelection(true, true, true), 12);
    EXPECT_EQ(IndexSelection(true, false, false), 2);
    EXPECT_EQ(IndexSelection(false, true, false), 3);
    EXPECT_EQ(IndexSelection(false, false, true), 7);
    EXPECT_EQ(IndexSelection(true, true, false), 5);
    EXPECT_EQ(IndexSelection(false, true, true), 10);
    EXPECT_EQ(IndexSelection(true, false, true), 9);
    EXPECT_EQ(IndexSelection(false, false, false), 0);

    // Forecast 100; pessimistic 110 for expenses, 90 for revenues.
    const struct
    {
        // k is the sum that IndexSelection returns and classe the first digit of the account. For
        // expenses, 2 keeps amounts from 110 up, 3 those from 100 to below 110, and 7 those below
        // 100. For revenues the order turns round: 2 keeps amounts below 90, 3 those from 90 to
        // below 100, and 7 those from 100 up. The rows sit on both sides of each limit, because
        // which side includes the limit itself is part of the rule.
        int k, classe;
        double realise;
        bool imprime;
    } cas[] = {
        { 2, 6, 110, true }, { 2, 6, 109, false }, { 2, 7, 89, true }, { 2, 7, 90, false },
        { 3, 6, 100, true }, { 3, 6, 110, false }, { 3, 7, 90, true }, { 3, 7, 100, false },
        { 7, 6, 99, true }, { 7, 6, 100, false }, { 7, 7, 100, true }, { 7, 7, 99, false },
        { 5, 6, 100, true }, { 10, 6, 109, true }, { 10, 7, 90, true }, { 10, 7, 89, false },
        { 9, 6, 50, false }, { 9, 7, 150, false }, { 0, 6, 50, false }, { 12, 6, 1000, true },
        { 12, 4, 1000, false },
    };
    for (const auto& c : cas) {
        // The pessimistic amount lies on the unfavourable side of the forecast of 100, so it has
        // to change with the class before the filter can be asked.
        const double pessimiste = c.classe == 7 ? 90 : 110;
        EXPECT_EQ(FiltreBudget(c.k, c.classe, 100, c.realise, pessimiste), c.imprime)
            << "k " << c.k << " classe " << c.classe << " réalisé " << c.realise;
    }
}

TEST(EditionBudgetCriteres, ComptesDesRacines)
{
    // A root is matched against the beginning of the account. "?" stands for one character of any
    // kind and "#" for one digit, so "6?1" takes 611000 and 621000 but not 602000, whose third
    // character is 2, and "6#1" refuses 6A1000. An account shorter than its root does not match.
    const struct
    {
        const char* compte;
        const char* racine;
        bool dedans;
    } cas[] = {
        { "601000", "60", true }, { "611000", "6?1", true }, { "621000", "6?1", true }, { "602000", "6?1", false },
        { "60", "601", false }, { "6A1000", "6#1", false }, { "631000", "6#1", true }, { "706000", "60", false },
    };
    for (const auto& c : cas)
        EXPECT_EQ(CompteDeLaRacine(QString::fromLatin1(c.compte), QString::fromLatin1(c.racine)), c.dedans)
            << c.compte << " " << c.racine;
}

TEST(EditionBudgetCriteres, SelectionDesBudgetsParType)
{
    // An empty result means no restriction, so callers must not put it after a bare WHERE. Type C
    // keeps the budgets without a post, whether blank or Null, and type A those with one.
    EXPECT_EQ(ConditionBudgets(QStringLiteral("Tout"), QStringLiteral("T"), QString(), QString()), QString());
    EXPECT_EQ(ConditionBudgets(QStringLiteral("Tout"), QStringLiteral("C"), QString(), QString()),
        QStringLiteral("(Budget.PosteAna <= '        ' OR Budget.PosteAna is Null)"));
    EXPECT_EQ(ConditionBudgets(QString(), QStringLiteral("A"), QStringLiteral("Tout"), QString()),
        QStringLiteral("(Budget.PosteAna <> '')"));
    // With type T the post passed as third argument adds nothing; only the caller's own condition
    // comes through.
    EXPECT_EQ(ConditionBudgets(QString(), QStringLiteral("T"), QStringLiteral("P1"), QStringLiteral("Budget.Nom = 'x'")),
        QStringLiteral("Budget.Nom = 'x'"));
}

namespace {

// SOC1 with budgets over 2007 and 2008 and a few entry lines.
class EditionBudgets : public SocieteEcritures
{
protected:
    void SetUp() override
    {
        SocieteEcritures::SetUp();
        // The work table's name ends with this letter, so the tests below need it. A fatal failure
        // in SetUp keeps the test body from running.
        ASSERT_FALSE(company::LettrePoste().isEmpty());
    }
    // A budget whose 24 months each forecast `prevu`, pessimistic 10 % (above it for expenses).
    void budget(const QString& code, const QString& comptes, const QString& poste, double prevExer, double prevu)
    {
        // The texts go through sqlTexte because one test uses a code with an apostrophe. prevExer
        // is the forecast of the whole fiscal year, kept apart from the monthly lines, and the
        // shares of the year are computed on it.
        execute(QStringLiteral("INSERT INTO Budget (Code, Nom, PosteAna, Comptes, PrevExer) VALUES (%1, 'B', %2, %3, %4)")
                    .arg(jetsql::sqlTexte(code), jetsql::sqlTexte(poste), jetsql::sqlTexte(comptes))
                    .arg(prevExer));
        for (int i = 1; i <= 24; ++i) {
            // Each monthly line is dated on the last day of its month. With i from 13 to 24 the
            // dates fall in 2008.
            const vb::Variant fin = core::FinDeMois(date(2007, i, 1));
            execute(QStringLiteral("INSERT INTO BudgLig (Code, Mois, Prevu, PourcPess, MtPess) VALUES (%1, %2, %3, 10, %4)")
                        .arg(jetsql::sqlTexte(code), jetsql::sqlValeur(fin))
                        .arg(prevu)
                        .arg(prevu * (comptes.startsWith(u'6') ? 1.1 : 0.9)));
        }
    }
    void ecriture(const char* compte, int annee, int mois, double montant, int sens, int flAna = 0)
    {
        // The date literal is written month first, as Jet SQL reads it, and falls on the 15th,
        // well inside the month. Montant is positive even for a credit; the direction is carried
        // by sens, 1 for a debit and -1 for a credit.
        execute(QStringLiteral("INSERT INTO Ecritures (Journal, Compte, [Date], Montant, Sens, Signe, FlReport, FlAna) "
                               "VALUES ('AC', '%1', #%2/15/%3#, %4, %5, 1, 0, %6)")
                    .arg(QString::fromLatin1(compte))
                    .arg(mois)
                    .arg(annee)
                    .arg(montant)
                    .arg(sens)
                    .arg(flAna));
    }
    // Gives the length in months of each period of one budget, in row order, so a single
    // comparison checks both how many periods there are and where they are cut.
    static QList<int> lignes(const EditionBudget& e, const QString& code)
    {
        QList<int> n;
        for (const EditionBudget::Ligne& l : e.lignes())
            if (l.code == code) n << l.nbMois;
        return n;
    }
};

} // namespace

// The range is cut into periods of moisParLigne months and the last one takes what is left: 12 by
// 5 gives 5, 5 and 2. With 0 the whole range makes one period. A range that starts on 15 January
// gives 2 months here, not the 3 of MoisParLigne, because the period starts at the first full
// month, 1 February.
TEST_F(EditionBudgets, PeriodesSelonLesMoisParLigne)
{
    budget(QStringLiteral("B1"), QStringLiteral("60"), QString(), 1200, 100);
    const struct
    {
        const char* nom;
        vb::Variant du, au;
        int parLigne;
        QList<int> attendus;
    } cas[] = {
        { "12 mois par 3", date(2007, 1, 1), date(2007, 12, 31), 3, { 3, 3, 3, 3 } },
        { "12 mois par 5", date(2007, 1, 1), date(2007, 12, 31), 5, { 5, 5, 2 } },
        { "12 mois sans nombre", date(2007, 1, 1), date(2007, 12, 31), 0, { 12 } },
        { "du 15 janvier au 31 mars", date(2007, 1, 15), date(2007, 3, 31), 0, { 2 } },
    };
    for (const auto& c : cas) {
        EditionBudget e(EditionBudget::Previsions);
        e.du = c.du;
        e.au = c.au;
        e.moisParLigne = c.parLigne;
        // The criteria are set before Prepare, which builds the rows from them, both in memory and
        // in the work table.
        e.Prepare();
        EXPECT_EQ(lignes(e, QStringLiteral("B1")), c.attendus) << c.nom;
        // There is one budget in the company, so the table must hold as many rows as that budget
        // has periods.
        EXPECT_EQ(nombre(EditionBudget::NomTable()), c.attendus.size()) << c.nom;
        e.Termine();
        EXPECT_FALSE(core::TableExiste(EditionBudget::NomTable())) << c.nom;
    }
    EditionBudget e(EditionBudget::Previsions);
    e.du = date(2007, 1, 15);
    e.au = date(2007, 3, 31);
    e.Prepare();
    ASSERT_EQ(e.lignes().size(), 1);
    EXPECT_EQ(e.lignes().at(0).periode, QStringLiteral("01/02/2007 - 31/03/2007"));
    // Two months of 100 make 200, with a pessimistic amount of 220. The share is 200 / 1200 =
    // 16.67 % of the fiscal year, and the pessimistic margin is 20 / 200 = 10 %.
    EXPECT_DOUBLE_EQ(e.lignes().at(0).prevu, 200);
    EXPECT_DOUBLE_EQ(e.lignes().at(0).mtPess, 220);
    EXPECT_NEAR(e.lignes().at(0).pourcPrevu, 16.67, 1e-9);
    EXPECT_DOUBLE_EQ(e.lignes().at(0).pourcPess, 10);
}

// Follows the calls of a report model: EXISTELIG goes to a budget's first row, LITTEMPO loads the
// current row and adds it to the running totals, SUIVANT moves on while the budget has rows, and
// RAZTEMPO clears the values. Twelve months by 6 give two rows of 600 for B1.
TEST_F(EditionBudgets, PrevisionsLuesParLeModele)
{
    budget(QStringLiteral("B1"), QStringLiteral("60"), QString(), 1200, 100);
    budget(QStringLiteral("B2"), QStringLiteral("61"), QString(), 0, 50);
    EditionBudget e(EditionBudget::Previsions);
    e.du = date(2007, 1, 1);
    e.au = date(2007, 12, 31);
    e.moisParLigne = 6;
    e.Prepare();
    EXPECT_EQ(vb::CStr(e.Verbe(QStringLiteral("LIGNES"), {})), EditionBudget::NomTable());
    // The answer is the code of the budget found, not the text asked for: "B" leads to B1. When
    // nothing is found the answer is 0, so it can be tested as a condition.
    EXPECT_EQ(vb::CStr(e.Verbe(QStringLiteral("EXISTELIG"), { vb::Variant(QStringLiteral("B")) })), QStringLiteral("B1"));
    e.Verbe(QStringLiteral("LITTEMPO"), {});
    EXPECT_EQ(vb::CStr(e.Valeur(7)), QStringLiteral("01/01/2007 - 30/06/2007"));
    EXPECT_DOUBLE_EQ(vb::CDbl(e.Valeur(8)), 600);
    EXPECT_DOUBLE_EQ(vb::CDbl(e.Valeur(14)), 50); // B: 600 of 1200
    EXPECT_TRUE(vb::CBool(e.Verbe(QStringLiteral("SUIVANT"), { vb::Variant(QStringLiteral("B1")) })));
    e.Verbe(QStringLiteral("LITTEMPO"), {});
    // The totals now hold both rows: 600 + 600 = 1200 forecast and 660 + 660 = 1320 pessimistic,
    // hence a margin of 120 / 1200 = 10 %. Calling LITTEMPO twice on the same row would count it
    // twice.
    EXPECT_DOUBLE_EQ(vb::CDbl(e.Valeur(15)), 1200); // C
    EXPECT_DOUBLE_EQ(vb::CDbl(e.Valeur(16)), 1320); // D
    EXPECT_DOUBLE_EQ(vb::CDbl(e.Valeur(18)), 10); // F
    EXPECT_EQ(vb::CInt(e.Verbe(QStringLiteral("SUIVANT"), { vb::Variant(QStringLiteral("B1")) })), 0);
    // A budget whose fiscal-year forecast is 0 has no shares.
    EXPECT_EQ(vb::CStr(e.Verbe(QStringLiteral("EXISTELIG"), { vb::Variant(QStringLiteral("B2")) })), QStringLiteral("B2"));
    // The share divides by the fiscal-year forecast, so a zero there has to give 0 and not an
    // error.
    for (const EditionBudget::Ligne& l : e.lignes())
        if (l.code == QLatin1String("B2")) EXPECT_EQ(l.pourcPrevu, 0);
    e.Verbe(QStringLiteral("RAZTEMPO"), {});
    // RAZTEMPO clears the running totals and also the values of the row last read, such as its
    // period text.
    EXPECT_EQ(vb::CDbl(e.Valeur(15)), 0);
    EXPECT_TRUE(vb::CStr(e.Valeur(7)).isEmpty());
    EXPECT_TRUE(e.Valeur(20).isEmpty());
    EXPECT_EQ(vb::CInt(e.Verbe(QStringLiteral("EXISTELIG"), { vb::Variant(QStringLiteral("Z")) })), 0);
}

// For a budget without a post, type T counts every entry line: 80 + 30 - 10 = 100. Type C counts
// those flagged as having analytic lines: 30 - 10 = 20. B2 is tied to P1 and reads EcrAna instead,
// so it gets 12 and leaves out the 18 of P2.
TEST_F(EditionBudgets, ComparatifRealiseSelonLeType)
{
    budget(QStringLiteral("B1"), QStringLiteral("60"), QString(), 1200, 100);
    budget(QStringLiteral("B2"), QStringLiteral("60"), QStringLiteral("P1"), 1200, 100);
    execute(QStringLiteral("INSERT INTO EcrAna (NumEcr, Lig, Code, Compte, [Date], Montant, Sens, Signe) VALUES "
                           "(1, 1, 'P1', '601000', #01/20/2007#, 12, 1, 1)"));
    execute(QStringLiteral("INSERT INTO EcrAna (NumEcr, Lig, Code, Compte, [Date], Montant, Sens, Signe) VALUES "
                           "(1, 2, 'P2', '601000', #01/20/2007#, 18, 1, 1)"));
    ecriture("601000", 2007, 1, 80, 1, 0); // no analytic lines
    ecriture("601000", 2007, 1, 30, 1, 1); // with analytic lines
    ecriture("601000", 2007, 2, 10, -1, 1); // a credit
    const struct
    {
        const char* type;
        double realise;
    } cas[] = { { "T", 100 }, { "C", 20 } };
    for (const auto& c : cas) {
        EditionBudget e(EditionBudget::Comparatif);
        e.du = date(2007, 1, 1);
        e.au = date(2007, 3, 31);
        e.typeBudget = QString::fromLatin1(c.type);
        e.Prepare();
        ASSERT_EQ(e.lignes().size(), 2) << c.type;
        // The budget with a post: its post's analytic lines whatever the type.
        EXPECT_DOUBLE_EQ(e.lignes().at(1).realise, 12) << c.type;
        const EditionBudget::Ligne& l = e.lignes().at(0);
        EXPECT_DOUBLE_EQ(l.realise, c.realise) << c.type;
        // Three months forecast 300. Realised 100 leaves a gap of 200 and makes 33.33 % of the
        // period and 8.33 % of the 1200 of the year; realised 20 gives 280, 6.67 % and 1.67 %.
        EXPECT_DOUBLE_EQ(l.ecart, 300 - c.realise) << c.type;
        EXPECT_DOUBLE_EQ(l.pourcPeriode, core::Arrondi(c.realise / 3, 2)) << c.type;
        EXPECT_DOUBLE_EQ(l.pourcExe, core::Arrondi(c.realise / 12, 2)) << c.type;
        EXPECT_DOUBLE_EQ(l.pourcPess, 10) << c.type;
    }
}

// The realised amount of a month of the comparison is rounded after each line: two lines of 10.004
// give 20.00.
TEST_F(EditionBudgets, LeRealiseDuMoisEstArronditApresChaqueLigne)
{
    // The rounding follows the company's number of decimals, so it is fixed here. Rounding once at
    // the end would give 20.008, hence 20.01, and the test would tell the difference.
    core::dossier().NbDecimalesDossier = 2;
    ecriture("601000", 2007, 1, 10.004, 1, 1);
    ecriture("602000", 2007, 1, 10.004, 1, 1);
    SommesRealise sommes;
    sommes.premierMois = date(2007, 1, 1);
    sommes.dernierMois = date(2007, 1, 31);
    // Both lines carry the analytic flag, so the two kinds of sum must agree. The range covers one
    // month, hence a list of one amount.
    for (const GenreRealise genre : { RealiseComptableVentile, RealiseTout })
        EXPECT_EQ(RealiseMois(genre, QStringLiteral("60"), QString(), sommes), QList<double> { 20 }) << genre;
}

// OKIMPR is asked once per budget and applies the boxes to that budget's realised amount. The
// apostrophe in D'ABORD checks that a code is quoted on its way into the SQL and still found when
// the model asks for it.
TEST_F(EditionBudgets, OkImprParLaCaseBudgetNonRespecte)
{
    // Three months forecast 300, pessimistic 330.
    budget(QStringLiteral("D'ABORD"), QStringLiteral("60"), QString(), 1200, 100); // realised 400: over
    budget(QStringLiteral("SAGE"), QStringLiteral("61"), QString(), 1200, 100); // realised 200: within
    budget(QStringLiteral("VENTES"), QStringLiteral("70"), QString(), 1200, 100); // realised 250: under 270
    ecriture("601000", 2007, 1, 400, 1);
    ecriture("611000", 2007, 2, 200, 1);
    ecriture("706000", 2007, 3, 250, -1);
    const struct
    {
        // Code 2 prints D'ABORD, as 400 reaches 330, and VENTES, as 250 stays below 270. Code 7
        // prints SAGE, as 200 is below 300.
        int k;
        QStringList imprimes;
    } cas[] = {
        { IndexSelection(true, false, false), { QStringLiteral("D'ABORD"), QStringLiteral("VENTES") } },
        { IndexSelection(false, false, true), { QStringLiteral("SAGE") } },
        { IndexSelection(true, false, true), {} },
    };
    for (const auto& c : cas) {
        EditionBudget e(EditionBudget::Comparatif);
        e.du = date(2007, 1, 1);
        e.au = date(2007, 3, 31);
        e.selection = c.k;
        e.Prepare();
        QStringList imprimes;
        for (const QString& code : { QStringLiteral("D'ABORD"), QStringLiteral("SAGE"), QStringLiteral("VENTES") })
            if (vb::CBool(e.Verbe(QStringLiteral("OKIMPR"), { vb::Variant(code) }))) imprimes << code;
        EXPECT_EQ(imprimes, c.imprimes) << "k " << c.k;
    }
}

TEST_F(EditionBudgets, TableDuPosteSupprimeeEnFinDeTravail)
{
    budget(QStringLiteral("B1"), QStringLiteral("60"), QString(), 1200, 100);
    EXPECT_EQ(EditionBudget::NomTable(), QStringLiteral("TempoBudgetaire") + company::LettrePoste());
    // A table left by an interrupted run is replaced.
    execute(QStringLiteral("CREATE TABLE ") + EditionBudget::NomTable() + QStringLiteral(" (Autre TEXT(5))"));
    {
        // No call to Termine here: leaving the block destroys the object, and that alone must drop
        // the table.
        EditionBudget e(EditionBudget::Comparatif);
        e.du = date(2007, 1, 1);
        e.au = date(2007, 1, 31);
        e.Prepare();
        // One row for one budget shows that the table was created anew, since the leftover one had
        // a single unrelated column.
        EXPECT_EQ(nombre(EditionBudget::NomTable()), 1);
    }
    // The run ended with its object.
    EXPECT_FALSE(core::TableExiste(EditionBudget::NomTable()));
}

// Each run owns the table named after its letter. The two runs overlap, so creating, reading and
// dropping one table must leave the other alone.
TEST_F(EditionBudgets, DeuxPostesImprimentEnMemeTempsChacunSaTable)
{
    budget(QStringLiteral("B1"), QStringLiteral("60"), QString(), 1200, 100);
    EditionBudget ici(EditionBudget::Previsions);
    EditionBudget autre(EditionBudget::Comparatif, QStringLiteral("Z"));
    for (EditionBudget* e : { &ici, &autre }) {
        e->du = date(2007, 1, 1);
        e->au = date(2007, 6, 30);
        e->moisParLigne = 3;
    }
    ici.Prepare();
    autre.Prepare();
    // The rest of the test means nothing if the workstation's own letter is Z, so equal names stop
    // it here.
    ASSERT_NE(EditionBudget::NomTable(), EditionBudget::NomTable(QStringLiteral("Z")));
    // The second run's start leaves the first one's table and rows alone.
    EXPECT_EQ(nombre(EditionBudget::NomTable()), 2);
    EXPECT_EQ(vb::CStr(ici.Verbe(QStringLiteral("EXISTELIG"), { vb::Variant(QStringLiteral("B1")) })), QStringLiteral("B1"));
    ici.Verbe(QStringLiteral("LITTEMPO"), {});
    EXPECT_DOUBLE_EQ(vb::CDbl(ici.Valeur(8)), 300);
    // Ending the second run drops its own table only. The first run then still moves to its second
    // quarter, so its position in the rows has survived too.
    autre.Termine();
    EXPECT_TRUE(core::TableExiste(EditionBudget::NomTable()));
    EXPECT_TRUE(vb::CBool(ici.Verbe(QStringLiteral("SUIVANT"), { vb::Variant(QStringLiteral("B1")) })));
    ici.Termine();
    EXPECT_FALSE(core::TableExiste(EditionBudget::NomTable()));
}
