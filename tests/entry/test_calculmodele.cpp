// The generator's evaluation of model formulas, and the pieces it shares with the entry window:
// the SOLDE rule, the VAT of an amount, an amount written into a formula.

#include "core/etat.h"
#include "core/processus.h"
#include "entry/calculmodele.h"
#include "platform/vb/convention.h"
#include "tests/support/noms.h"

#include <gtest/gtest.h>

using namespace entry;

namespace {

// Expected amounts are written as doubles in the tables and pass through here, so the comparisons
// are made between Currency values rather than between floating-point results.
vb::Currency cur(double v)
{
    return vb::Currency::fromDouble(v);
}

struct CasSolde
{
    const char* nom;
    // Debits minus credits of the lines already there: positive when the debits are larger.
    double solde;
    bool negatifs;
    double montant;
    // 1 is the debit side, -1 the credit side.
    int sens;
};

// GoogleTest finds this overload by argument lookup, so a failing case shows its name instead of a
// dump of bytes.
void PrintTo(const CasSolde& c, std::ostream* os) { *os << c.nom; }

class Solde : public ::testing::TestWithParam<CasSolde>
{
};

TEST_P(Solde, EquilibreLesMontantsDejaLa)
{
    const CasSolde& c = GetParam();
    const MontantCalcule m = MontantSolde(cur(c.solde), c.negatifs);
    EXPECT_EQ(m.montant, cur(c.montant));
    EXPECT_EQ(m.sens, c.sens);
}

// Without negatives the balancing amount stays positive and the side flips: 50 too much in debit
// gives 50 in credit. With negatives the side stays and the sign flips: 120 too much in debit
// gives -120 in debit. A zero balance goes to the credit side.
INSTANTIATE_TEST_SUITE_P(Regle, Solde,
    ::testing::Values(CasSolde { "DebitsSuperieurs_CreditDe50", 50, false, 50, -1 },
        CasSolde { "CreditsSuperieurs_DebitDe50", -50, false, 50, 1 },
        CasSolde { "Nul_CreditNul", 0, false, 0, -1 },
        CasSolde { "AvecNegatifs_Moins120AuDebit", 120, true, -120, 1 },
        CasSolde { "AvecNegatifsCredits_Moins70AuCredit", -70, true, -70, -1 }),
    vztest::NomLisible());

struct CasFormule
{
    const char* nom;
    const char* formule;
    int sensModele;
    // VAT rate in percent: 19.6 stands for 19.6 %.
    double taux;
    double montant;
    int sens;
};

void PrintTo(const CasFormule& c, std::ostream* os) { *os << c.nom; }

class Formule : public ::testing::TestWithParam<CasFormule>
{
protected:
    void SetUp() override
    {
        // Runs after m_processus is built, so each case starts from the reset convention whatever
        // an earlier case left.
        vb::reinitialiseConvention();
    }
    core::Processus m_processus { core::Processus::Plateforme::Neuve };
};

// The lines above: 1 = 1000 debit on a class 6 account, 2 = 1196 debit on a customer, 3 = -30
// credit on a product.
const QList<LigneModeleCalculee> kAuDessus { { QStringLiteral("613200"), cur(1000), 1 },
    { QStringLiteral("411000"), cur(1196), 1 }, { QStringLiteral("706000"), cur(-30), -1 } };

// kAuDessus holds three lines, so the line being evaluated is the fourth and "#4" in a formula is
// a reference to itself.
TEST_P(Formule, DonneLeMontantDeLaLigne)
{
    const CasFormule& c = GetParam();
    const MontantCalcule m = EvalueLigneModele(QString::fromUtf8(c.formule), c.sensModele, c.taux, kAuDessus);
    EXPECT_EQ(m.montant, cur(c.montant)) << c.formule;
    EXPECT_EQ(m.sens, c.sens) << c.formule;
}

INSTANTIATE_TEST_SUITE_P(Generateur, Formule,
    ::testing::Values(CasFormule { "Constante", "1250,50", 1, 0, 1250.50, 1 },
        CasFormule { "ReferenceMultipliee", "#1*2", -1, 0, 2000, -1 },
        CasFormule { "TvaSurHorsTaxe", "TVA(#1)", 1, 19.6, 196, 1 },
        CasFormule { "TvaDansToutesTaxes", "TVA(#2)", -1, 19.6, 196, -1 },
        CasFormule { "TvaDUnGroupeMixteToutEntierTtc", "TVA(#1+#2)", 1, 19.6, 359.88, 1 },
        CasFormule { "ReferenceALaLigneElleMemeVautZero", "#4+10", 1, 0, 10, 1 },
        CasFormule { "MontantNegatifRepris", "#1+#3", 1, 0, 970, 1 },
        CasFormule { "ResultatNegatifGardeLeSens", "#3*2", -1, 0, -60, -1 },
        CasFormule { "ArrondiAuxDecimalesDuDossier", "#1/3", 1, 0, 333.33, 1 },
        CasFormule { "GroupeTvaNonFermePrendLaFin", "TVA(#1", 1, 5.5, 55, 1 },
        CasFormule { "SoldeIgnoreLeSensDuModele", "SOLDE", -1, 0, -2226, 1 },
        CasFormule { "Vide", "", 1, 0, 0, 1 }),
    vztest::NomLisible());

TEST(FormuleGenerateur, SoldeApresCentAuDebitEtTrenteAuCredit)
{
    // A plain TEST has no fixture to hold the process state, so a named local keeps it alive until
    // the end of the test.
    core::Processus processus { core::Processus::Plateforme::Neuve };
    const QList<LigneModeleCalculee> a { { QStringLiteral("613"), cur(100), 1 }, { QStringLiteral("401"), cur(30), -1 } };
    const MontantCalcule m = EvalueLigneModele(QStringLiteral("SOLDE"), 1, 0, a);
    EXPECT_EQ(m.montant, cur(70));
    EXPECT_EQ(m.sens, -1);
    // Both amounts are in debit, balance 100 - 30 = 70. The negative line selects the other form
    // of the rule: -70 in debit, where the list above gave 70 in credit.
    const QList<LigneModeleCalculee> b { { QStringLiteral("613"), cur(100), 1 }, { QStringLiteral("613"), cur(-30), 1 } };
    const MontantCalcule n = EvalueLigneModele(QStringLiteral("SOLDE"), -1, 0, b);
    EXPECT_EQ(n.montant, cur(-70));
    EXPECT_EQ(n.sens, 1);
}

TEST(FormuleGenerateur, UneReferenceAUneLigneAuDelaDeNeufEstLueSurDeuxChiffres)
{
    core::Processus processus { core::Processus::Plateforme::Neuve };
    QList<LigneModeleCalculee> a;
    for (int i = 1; i <= 12; ++i)
        a.append({ QStringLiteral("613"), cur(i * 10), 1 });
    EXPECT_EQ(EvalueLigneModele(QStringLiteral("#12+#1"), 1, 0, a).montant, cur(130));
}

TEST(TexteNombreFormule, PointDecimalEtBlancDevantUnPositif)
{
    EXPECT_EQ(TexteNombreFormule(cur(1000.5)), QStringLiteral(" 1000.5"));
    EXPECT_EQ(TexteNombreFormule(cur(-30)), QStringLiteral("-30"));
    EXPECT_EQ(TexteNombreFormule(cur(0)), QStringLiteral(" 0"));
    // Raw units are ten-thousandths, so -5 is the value -0.0005. The zero before the point is
    // kept, and the minus sign takes the place of the blank.
    EXPECT_EQ(TexteNombreFormule(vb::Currency::fromRaw(-5)), QStringLiteral("-0.0005"));
}

} // namespace
