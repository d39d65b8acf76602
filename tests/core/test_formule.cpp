// The amount formulas: the usual arithmetic on four-decimal amounts, and no syntax error ever.

#include "core/formule.h"
#include "platform/vb/convention.h"
#include "platform/vb/erreur.h"

#include <gtest/gtest.h>

namespace {

// One formula with its expected amount as a whole number, which allows an exact comparison without
// rounding in the test itself.
struct CasFormule
{
    const char* nom;
    const char* formule;
    std::int64_t dixMilliemes; // the expected amount times 10,000
};

class Formules : public ::testing::TestWithParam<CasFormule>
{
protected:
    // The convention is shared state; resetting it keeps a case from depending on what an earlier
    // test left there.
    void SetUp() override { vb::reinitialiseConvention(); }
};

TEST_P(Formules, ValeurDeLaFormule)
{
    const CasFormule& c = GetParam();
    EXPECT_EQ(core::EvalueFormule(QString::fromUtf8(c.formule)).raw(), c.dixMilliemes) << c.formule;
}

// Amounts keep four decimals: 1/3 gives 0,3333, and 0,0001*0,5 falls on half a unit and goes to
// the even neighbour, 0. The VAT case is 1000,50*0,196 = 196,098, hence 1960980. What cannot be
// evaluated is passed over: 7/0 keeps 7, 2+ keeps 2, a letter counts as 0, and the unknown
// operator in 6þ2 leaves the 6.
INSTANTIATE_TEST_SUITE_P(Formule, Formules,
    ::testing::Values(CasFormule { "NombreSeul", "5", 50000 }, CasFormule { "TexteVide", "", 0 },
        CasFormule { "ProduitAvantSomme", "2+3*4", 140000 }, CasFormule { "SoustractionsDeGaucheADroite", "2-3-4", -50000 },
        CasFormule { "DivisionsDeGaucheADroite", "8/4/2", 10000 }, CasFormule { "ParenthesesDAbord", "(2+3)*4", 200000 },
        CasFormule { "ParenthesesADroite", "2*(3+4)", 140000 }, CasFormule { "MoinsDeTete", "-5+2", -30000 },
        CasFormule { "FacteurNegatif", "2*-3", -60000 }, CasFormule { "VirguleDecimale", "1,5*2", 30000 },
        CasFormule { "QuotientDecimal", "10/4", 25000 }, CasFormule { "TiersAQuatreDecimales", "1/3", 3333 },
        CasFormule { "DivisionParZero", "7/0", 70000 }, CasFormule { "OperandeManquant", "2+", 20000 },
        CasFormule { "Blancs", "2 + 3", 50000 }, CasFormule { "OperateurNeutre", "6\u00FE2", 60000 },
        CasFormule { "LettreVautZero", "A+2", 20000 }, CasFormule { "TvaSurUneBase", "(1250,50-250)*0,196", 1960980 },
        CasFormule { "ProduitArrondiAuPair", "0,0001*0,5", 0 }, CasFormule { "NiveauxImbriques", "((1+2)*(3+4))/7", 30000 }),
    [](const auto& i) { return std::string(i.param.nom); });

// The formulas the evaluation passed over are told to the caller; the value stays the one given.
struct CasDiagnostic
{
    const char* nom;
    const char* formule;
    bool malformee;
    bool divisionParZero;
};
class DiagnosticsDeFormule : public ::testing::TestWithParam<CasDiagnostic>
{
protected:
    void SetUp() override { vb::reinitialiseConvention(); }
};
TEST_P(DiagnosticsDeFormule, LeDiagnosticDitCeQuiAEtePasse)
{
    const CasDiagnostic& c = GetParam();
    core::DiagnosticFormule d;
    // Starting from the opposite answer makes the test fail if the evaluation leaves the flag
    // untouched.
    d.malformee = !c.malformee; // overwritten by the evaluation
    core::EvalueFormule(QString::fromUtf8(c.formule), &d);
    EXPECT_EQ(d.malformee, c.malformee) << c.formule;
    EXPECT_EQ(d.divisionParZero, c.divisionParZero) << c.formule;
}
// A division by zero raises both flags, while a missing operand, a letter or an unbalanced bracket
// raises malformee alone. Empty text, blanks and a sign after an operator are well formed.
INSTANTIATE_TEST_SUITE_P(Formule, DiagnosticsDeFormule,
    ::testing::Values(CasDiagnostic { "BienFormee", "(2+3)*4", false, false }, CasDiagnostic { "TexteVide", "", false, false },
        CasDiagnostic { "FacteurNegatif", "2*-3", false, false }, CasDiagnostic { "Blancs", "2 + 3", false, false },
        CasDiagnostic { "DivisionParZero", "7/0", true, true }, CasDiagnostic { "OperandeManquant", "2+", true, false },
        CasDiagnostic { "Lettre", "A+2", true, false }, CasDiagnostic { "ParentheseNonFermee", "(2+3", true, false },
        CasDiagnostic { "ParentheseEnTrop", "2+3)", true, false }, CasDiagnostic { "OperateurSeul", "*3", true, false }),
    [](const auto& i) { return std::string(i.param.nom); });

TEST(Formule, TropDOperandesEnAttenteEstUneErreur)
{
    QString formule;
    // Each round leaves a 1, a plus and an open bracket waiting, and with no closing bracket
    // nothing can be reduced: 31 operands are pending at the end. This is one of the cases where
    // the evaluation throws instead of passing over the fault.
    for (int i = 0; i < 30; ++i) formule += QStringLiteral("1+(");
    formule += QStringLiteral("1");
    try {
        core::EvalueFormule(formule);
        FAIL() << "no error";
    } catch (const vb::Erreur& e) {
        // Error 9 is the subscript out of range of Visual Basic.
        EXPECT_EQ(e.numero(), 9);
    }
}

TEST(Formule, UnMontantHorsDesLimitesEstUneErreur)
{
    // Both factors fit, but the product, 9 followed by 17 zeros, does not: in ten-thousandths a
    // 64-bit integer stops near 922 337 203 685 477,58.
    EXPECT_THROW(core::EvalueFormule(QStringLiteral("900000000000000*1000")), vb::Erreur);
}

} // namespace
