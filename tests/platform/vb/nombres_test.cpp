/*
 * Checks how numbers are read from text, rounded, tested, written in other bases and turned into
 * text. Many functions take and return a Variant, so the tests look at the kind of the result as
 * well as its value. Tables hold the ordinary cases, and TEST_F on the same fixtures hold errors
 * and results of other shapes. The last test compares texteNombre with the C library's printf over
 * thousands of values.
 */
#include "outils.h"
#include "platform/vb/nombres.h"
#include "tests/support/noms.h"

#include <cmath>
#include <cstdio>
#include <vector>

using namespace vb;
using namespace vbtest;

struct CasVal
{
    const char* texte;
    double attendu;
};

void PrintTo(const CasVal& c, std::ostream* os)
{
    vztest::imprime(os, c.texte);
}

using ValCas = ValeursCas<CasVal>;

TEST_P(ValCas, ReadsAsVbDoes)
{
    EXPECT_DOUBLE_EQ(Val(u8(GetParam().texte)), GetParam().attendu);
}

// Val skips blanks and stops at the first character that cannot continue the number, so "1615
// 198th" gives 1615198 and "3e" gives 3. Its decimal sign is the point even under a French
// convention, so "12,5" stops at 12. Four hex digits are read as a signed 16-bit value: &HFFFF is
// -1, but &H10000 is 65536.
INSTANTIATE_TEST_SUITE_P(Cas, ValCas,
    ::testing::Values(CasVal { "12,5", 12 }, CasVal { "12.5", 12.5 }, CasVal { "  1 2 3 4", 1234 },
        CasVal { "1615 198th Street N.E.", 1615198 }, CasVal { "-12abc", -12 }, CasVal { "+7", 7 },
        CasVal { "", 0 }, CasVal { "abc", 0 }, CasVal { "&HFF", 255 }, CasVal { "&HFFFF", -1 },
        CasVal { "&H10000", 65536 }, CasVal { "&O17", 15 }, CasVal { "&17", 15 }, CasVal { "1e3", 1000 },
        CasVal { "2D-2", 0.02 }, CasVal { "1.2.3", 1.2 }, CasVal { "\t\n5", 5 }, CasVal { ".5", 0.5 },
        CasVal { "3e", 3 }),
    vztest::NomLisible());

TEST_F(ValCas, HugeExponentRaisesOverflow)
{
    EXPECT_EQ(numeroErreur([] { Val("1e400"); }), 6);
}

struct CasArrondi
{
    Variant valeur;
    Variant attendu;
    // Checked apart from the value, because CDbl makes a Double of both sides and would hide a
    // change of kind.
    Kind genre;
};

void PrintTo(const CasArrondi& c, std::ostream* os)
{
    vztest::imprime(os, c.valeur);
}

using IntFix = ValeursCas<CasArrondi>;

TEST_P(IntFix, IntRoundsDownAndKeepsTheKind)
{
    const Variant r = Int(GetParam().valeur);
    EXPECT_EQ(r.kind(), GetParam().genre);
    EXPECT_EQ(CDbl(r), CDbl(GetParam().attendu));
}

// Int goes down, not towards zero: -2.5 gives -3 and -1.0001 gives -2. Kinds are kept where they
// can hold the result; text becomes Double, while Empty and True become Integer.
INSTANTIATE_TEST_SUITE_P(Cas, IntFix,
    ::testing::Values(CasArrondi { -2.5, -3, Kind::Double }, CasArrondi { 2.5, 2, Kind::Double },
        CasArrondi { 2.5f, 2, Kind::Single }, CasArrondi { short(7), 7, Kind::Integer },
        CasArrondi { Currency::fromDouble(-1.0001), -2, Kind::Currency },
        CasArrondi { "-3,5", -4, Kind::Double }, CasArrondi { Variant(), 0, Kind::Integer },
        CasArrondi { true, -1, Kind::Integer }, CasArrondi { Variant::date(39508.75), 39508, Kind::Date }),
    vztest::NomLisible());

TEST_F(IntFix, FixTruncatesAndNullPropagates)
{
    EXPECT_EQ(Fix(-2.5), -2);
    EXPECT_EQ(CDbl(Fix(Variant(-2.5))), -2);
    // A Currency is stored as a whole number of ten-thousandths, so -1.9999 cut to -1 is -10000.
    EXPECT_EQ(Fix(Variant(Currency::fromDouble(-1.9999))).entierBrut(), -10000);
    EXPECT_TRUE(Int(Variant(Null)).isNull());
    EXPECT_TRUE(Fix(Variant(Null)).isNull());
    EXPECT_TRUE(Abs(Variant(Null)).isNull());
    EXPECT_TRUE(Round(Variant(Null)).isNull());
}

struct CasRound
{
    double valeur;
    int decimales;
    double attendu;
};

void PrintTo(const CasRound& c, std::ostream* os)
{
    vztest::imprime(os, c.valeur, c.decimales);
}

using RoundCas = ValeursCas<CasRound>;

TEST_P(RoundCas, RoundsHalfToEven)
{
    EXPECT_DOUBLE_EQ(Round(GetParam().valeur, GetParam().decimales), GetParam().attendu);
}

// Halves go to the even digit as the decimals are written: 2.665 gives 2.66 and 2.675 gives 2.68,
// although 2.675 is stored slightly under its value and binary rounding would give 2.67.
INSTANTIATE_TEST_SUITE_P(Cas, RoundCas,
    ::testing::Values(CasRound { 2.5, 0, 2 }, CasRound { 3.5, 0, 4 }, CasRound { -2.5, 0, -2 },
        CasRound { 2.51, 0, 3 }, CasRound { 0.125, 2, 0.12 }, CasRound { 0.135, 2, 0.14 },
        CasRound { 2.675, 2, 2.68 }, CasRound { 2.665, 2, 2.66 }, CasRound { 1234.5678, 2, 1234.57 },
        CasRound { -0.005, 2, 0 }, CasRound { 1e20, 2, 1e20 }),
    vztest::NomLisible());

TEST_F(RoundCas, NegativeDecimalsAreRefused)
{
    EXPECT_EQ(numeroErreur([] { Round(1.5, -1); }), 5);
}

TEST_F(RoundCas, RoundKeepsCurrency)
{
    const Variant r = Round(Variant(Currency::fromDouble(2.345)), 2);
    EXPECT_EQ(r.kind(), Kind::Currency);
    EXPECT_EQ(r.entierBrut(), 23400);
}

TEST_F(RoundCas, AbsAndSgn)
{
    EXPECT_EQ(CDbl(Abs(Variant(-2.5))), 2.5);
    // 32768 does not fit in an Integer, so the result widens to Long.
    EXPECT_EQ(Abs(Variant(short(-32768))).kind(), Kind::Long);
    EXPECT_EQ(Abs(Variant(Currency::fromDouble(-1.5))).entierBrut(), 15000);
    EXPECT_EQ(Sgn(Variant(-0.1)), -1);
    EXPECT_EQ(Sgn(Variant(0)), 0);
    EXPECT_EQ(Sgn(Variant(Currency::fromDouble(3))), 1);
    EXPECT_EQ(numeroErreur([] { Sgn(Variant(Null)); }), 94);
}

struct CasHex
{
    Variant valeur;
    const char* hex;
    const char* oct;
};

void PrintTo(const CasHex& c, std::ostream* os)
{
    vztest::imprime(os, c.valeur);
}

using HexCas = ValeursCas<CasHex>;

TEST_P(HexCas, WritesTwosComplementOfTheWidth)
{
    EXPECT_EQ(Hex(GetParam().valeur), GetParam().hex);
    EXPECT_EQ(Oct(GetParam().valeur), GetParam().oct);
}

// Negative numbers take the width of their kind: -1 is FFFF as an Integer and FFFFFFFF as a Long.
// 10.5 is first rounded to the even 10, hence A.
INSTANTIATE_TEST_SUITE_P(Cas, HexCas,
    ::testing::Values(CasHex { 255, "FF", "377" }, CasHex { short(-1), "FFFF", "177777" },
        CasHex { -1, "FFFFFFFF", "37777777777" }, CasHex { 10.5, "A", "12" }, CasHex { Variant(), "0", "0" }),
    vztest::NomLisible());

struct CasNumerique
{
    Variant valeur;
    bool attendu;
};

void PrintTo(const CasNumerique& c, std::ostream* os)
{
    vztest::imprime(os, c.valeur);
}

using IsNumericCas = ValeursCas<CasNumerique>;

TEST_P(IsNumericCas, TellsWhatCDblReads)
{
    EXPECT_EQ(IsNumeric(GetParam().valeur), GetParam().attendu);
}

// "12.5" is refused because the convention's decimal sign is the comma, although Val reads it. The
// last row has eleven hex digits, more than the eight of a Long.
INSTANTIATE_TEST_SUITE_P(Cas, IsNumericCas,
    ::testing::Values(CasNumerique { "12,5", true }, CasNumerique { " 1 234 ", true },
        CasNumerique { "12.5", false }, CasNumerique { "", false }, CasNumerique { "abc", false },
        CasNumerique { "&HFF", true }, CasNumerique { 3, true }, CasNumerique { Variant(), true },
        CasNumerique { Variant(Null), false }, CasNumerique { true, true },
        CasNumerique { Variant::date(1), false }, CasNumerique { "&H123456789AB", false }),
    vztest::NomLisible());

TEST_F(IsNumericCas, MathErrors)
{
    EXPECT_EQ(numeroErreur([] { Sqr(-1); }), 5);
    EXPECT_EQ(numeroErreur([] { Log(0); }), 5);
    EXPECT_EQ(numeroErreur([] { Exp(1000); }), 6);
    EXPECT_DOUBLE_EQ(Sqr(16), 4);
}

TEST_F(IsNumericCas, Colours)
{
    EXPECT_EQ(RGB(255, 0, 0), 0x0000FF);
    EXPECT_EQ(RGB(1, 2, 3), 0x030201);
    // Components above 255 are capped, not wrapped: 256 would otherwise become 0. Red is in the
    // low byte, so the result is 0xFF00FF.
    EXPECT_EQ(RGB(300, 0, 256), 0xFF00FF);
    EXPECT_EQ(QBColor(9), 0xFF0000);
    EXPECT_EQ(numeroErreur([] { RGB(-1, 0, 0); }), 5);
    EXPECT_EQ(numeroErreur([] { QBColor(16); }), 5);
}

// The text of a number is printf's "%.<n>G" under the convention, whichever way it is worked out:
// numbers of few digits and of the most, either side of each change of notation, and a spread of
// amounts, ratios and magnitudes.
TEST_F(Valeurs, TexteNombreEcritCommePrintfSousLaConvention)
{
    std::vector<double> nombres { 1, -1, 0.1, 0.3, 0.1 + 0.2, 120.5, -80.25, 100, 1e14, 1e15, 999999999999999.0,
        9999999999999995.0, 123456789012345.6, 0.0001, 0.00001, 0.000123456, 1.0 / 3, -2.0 / 3, 1e-300, 5e-324,
        1.7976931348623157e308, 1e100, 1e-100, 1234567, 12345678, 9999999, 99999995, 0.5, 3.4028234663852886e38,
        static_cast<double>(0.1f), static_cast<double>(16777217.0f), 2.2250738585072014e-308, 1e-310 };
    // The products stay below 2^31, the larger being 2999 × 104729 = 314082271, so int does not
    // overflow.
    for (int i = 1; i < 3000; ++i) {
        nombres.push_back((i * 7919 % 100003) / 100.0);
        nombres.push_back(-(i * 104729 % 1000003) * std::pow(10.0, i % 41 - 20) / 7);
    }
    const QChar decimal = convention().decimal;
    // 7 and 15 are the significant digits VB shows for a Single and a Double.
    for (const int chiffres : { 7, 15 })
        for (const double x : nombres) {
            char attendu[64];
            std::snprintf(attendu, sizeof attendu, "%.*G", chiffres, x);
            // Swapping the sign assumes that snprintf wrote a point, as it does in the C numeric
            // locale.
            EXPECT_EQ(texteNombre(x, chiffres), QString::fromLatin1(attendu).replace(u'.', decimal))
                << x << " en " << chiffres << " chiffres";
        }
}
