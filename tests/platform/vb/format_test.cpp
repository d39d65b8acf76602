/*
 * Checks the text that Format gives for numbers, dates, strings and Null, under written-out
 * patterns and under VB's named formats. One row type serves four tables, which run the same
 * assertion and differ in the part of the format language they cover. The other tests call Format
 * repeatedly, changing the shared convention() or alternating formats between calls, because a
 * text worked out earlier must not come back once the settings, the value or the format differ.
 * Values that have no text are expected to raise an error.
 */
#include "outils.h"
#include "platform/vb/format.h"
#include "tests/support/noms.h"

#include <cmath>

using namespace vb;
using namespace vbtest;

namespace {

// The value is a Variant because its kind matters as much as the format: the same pattern may
// treat a number, a date and a string differently.
struct CasFormat
{
    Variant valeur;
    const char* format;
    const char* attendu;
};

void PrintTo(const CasFormat& c, std::ostream* os)
{
    *os << c.format << " -> " << c.attendu;
}

// Adds the time as a fraction of a day, so 18:00 is 0.75. This holds from 30/12/1899 on; below
// serial 0 the fraction would have to be subtracted.
Variant jour(int a, int m, int j, int h = 0, int n = 0, int s = 0)
{
    return Variant(DateVB(DateSerial(a, m, j).serie + (h * 3600 + n * 60 + s) / 86400.0));
}

} // namespace

using FormatNombre = ValeursCas<CasFormat>;

TEST_P(FormatNombre, WritesUnderTheConvention)
{
    EXPECT_EQ(Format(GetParam().valeur, u8(GetParam().format)), u8(GetParam().attendu));
}

// Halves go away from zero, 2.5 to 3 and -2.5 to -3, whereas Round takes them to even. 2.675 is
// stored slightly under its decimal value but still gives 2,68. A comma ending the whole part
// divides by 1000, so 1234567 under "#," is 1235. Digits with no placeholder go in front of the
// first: 12345678 under "00 00" is 123456 78. When the negative section is empty the first one
// serves, with a minus sign; -0.001 under "0.00" rounds to zero and loses its minus.
INSTANTIATE_TEST_SUITE_P(Cas, FormatNombre,
    ::testing::Values(CasFormat { 1234.5, "#,##0.00", "1 234,50" },
        CasFormat { 1234567.891, "#,##0.00", "1 234 567,89" }, CasFormat { -1234.5, "#,##0.00", "-1 234,50" },
        CasFormat { 0.0, "#,##0.00", "0,00" }, CasFormat { 5, "0", "5" }, CasFormat { 2.5, "0", "3" },
        CasFormat { -2.5, "0", "-3" }, CasFormat { 0.125, "0.00", "0,13" },
        CasFormat { 2.675, "0.00", "2,68" }, CasFormat { 1.005, "0.00", "1,01" }, CasFormat { 7, "00", "07" },
        CasFormat { 42, "00000000", "00000042" }, CasFormat { 123456, "000", "123456" },
        CasFormat { 0.5, "#.00", ",50" }, CasFormat { 5, "#.##", "5," }, CasFormat { 5.1, "#.##", "5,1" },
        CasFormat { 0, "#", "" }, CasFormat { 0, "0", "0" }, CasFormat { 12, "####", "12" },
        CasFormat { 1234567, "#,0.00", "1 234 567,00" }, CasFormat { 1234, "#,##0", "1 234" },
        CasFormat { 123, "#,##0", "123" }, CasFormat { 1234567, "#########,##0", "1 234 567" },
        CasFormat { 5, "#000000", "000005" }, CasFormat { 0.1234, ".0000", ",1234" },
        CasFormat { 3.14159, ".00", "3,14" }, CasFormat { 12.5, "##0.00", "12,50" },
        CasFormat { 0.256, "0.00%", "25,60%" }, CasFormat { 0.5, "0%", "50%" },
        CasFormat { 1234567, "#,", "1235" }, CasFormat { 1234567, "0,,.0", "1,2" },
        CasFormat { 1234.5, "0.00E+00", "1,23E+03" }, CasFormat { 0.000123, "0.0E-00", "1,2E-04" },
        CasFormat { 1234.5, "0.00E-00", "1,23E03" }, CasFormat { 0, "0.00E+00", "0,00E+00" },
        CasFormat { 5, "\"N°\" 0", "N° 5" }, CasFormat { 5, "0 \\€", "5 €" },
        CasFormat { 12.5, "0.00 F", "12,50 F" }, CasFormat { 5, "\"néant\"", "néant" },
        CasFormat { 123456, "00 00 00", "12 34 56" }, CasFormat { 1234, "00 00 00", "00 12 34" },
        CasFormat { 12345678, "00 00", "123456 78" }, CasFormat { 0.1f, "0.000000000", "0,100000000" },
        CasFormat { -99999.99, "#,0.00", "-99 999,99" }, CasFormat { -99999, "#,0", "-99 999" },
        CasFormat { 12.5, ".0", "12,5" },
        // Sections: positive; negative; zero; null.
        CasFormat { -5, "0;(0)", "(5)" }, CasFormat { 0, "0;(0);\"zéro\"", "zéro" },
        CasFormat { 0, "#,0.000000;;#", "" }, CasFormat { 1.5, "#,0.000000;;#", "1,500000" },
        CasFormat { -1.5, "#,0.000000;;#", "-1,500000" }, CasFormat { -0.001, "0.00", "0,00" },
        CasFormat { -3, "#,0.00;;#", "-3,00" },
        CasFormat { -12.5, "00000000.000;-00000000.000;0.000", "-00000012,500" },
        CasFormat { 0, "00000000.000;-00000000.000;0.000", "0,000" },
        CasFormat { 12, "00.0000;;#", "12,0000" }, CasFormat { 0, "#0;;#", "" },
        CasFormat { 7, "#0;;#", "7" },
        // Texts that hold a number are formatted as numbers; other texts come back as they are.
        CasFormat { "1234,5", "#,##0.00", "1 234,50" }, CasFormat { "abc", "0.00", "abc" },
        CasFormat { true, "0", "-1" }, CasFormat { Currency::fromDouble(1234.5), "#,##0.00", "1 234,50" },
        CasFormat { 1234.5, "", "1234,5" }, CasFormat { Variant(), "0.00", "" },
        CasFormat { Variant(Null), "0.00", "" },
        CasFormat { Variant(Null), "0;-0;\"zéro\";\"rien\"", "rien" }),
    vztest::NomLisible());

TEST_F(FormatNombre, FollowsTheSeparatorsOfTheConvention)
{
    // In the pattern the comma and the point keep their roles whatever the convention; the
    // convention changes only the characters written out.
    convention().decimal = u'.';
    convention().milliers = u',';
    EXPECT_EQ(Format(1234.5, "#,##0.00"), "1,234.50");
}

// An amount written again is written under the convention of now, and more amounts in turn
// than a format remembers each keep their own text.
TEST_F(FormatNombre, UnMontantReecritSuitLaConventionDuMoment)
{
    EXPECT_EQ(Format(1234.5, "#,##0.00"), "1 234,50");
    convention().decimal = u'.';
    convention().milliers = u',';
    EXPECT_EQ(Format(1234.5, "#,##0.00"), "1,234.50");
    // Going back to the first convention must bring back the first text, so neither of the two
    // earlier results may simply be repeated.
    reinitialiseConvention();
    EXPECT_EQ(Format(1234.5, "#,##0.00"), "1 234,50");
    const struct
    {
        double valeur;
        const char* texte;
    } montants[] = { { 0, "0,00" }, { 1.5, "1,50" }, { -2, "-2,00" }, { 1234.5, "1 234,50" }, { 0.25, "0,25" },
        { 7, "7,00" }, { -0.001, "0,00" } };
    // From the second round on, each amount comes back after six others, so a text kept for it may
    // have been replaced meanwhile.
    for (int tour = 0; tour < 3; ++tour)
        for (const auto& m : montants) EXPECT_EQ(Format(m.valeur, "#,##0.00"), m.texte) << m.valeur;
}

// A report goes through a few formats thousands of times: what was worked out for one format
// never leaks into another, however many are used in turn.
TEST(FormatRepete, ManyFormatsInTurnGiveTheirOwnTexts)
{
    const char* formats[] = { "#,##0.00", "0.0", "#,##0.00;(#,##0.00);\"zéro\"", "0%", "0.00E+00", "000000",
        "#,##0.000", "# ##0", "0.00 \"EUR\"", "#.##", "##0.0;-##0.0;\"-\"", "0.0000", "@@@", ">" };
    const double valeurs[] = { 0, -1234.567, 0.5, 98765.4321 };
    // Holds the first text of each format and value pair, 14 × 4 = 56 in all, as the reference for
    // the later rounds. Those rounds prove that the texts are stable; the two checks at the end
    // prove that they are right.
    QStringList premiers;
    for (const char* f : formats) {
        for (const double v : valeurs) premiers << Format(v, u8(f));
    }
    for (int tour = 0; tour < 3; ++tour) {
        // Restarts with each round, and the loops below must run in the same order as those that
        // filled the list, or texts would be compared with the wrong pair.
        qsizetype i = 0;
        for (const char* f : formats) {
            for (const double v : valeurs) EXPECT_EQ(Format(v, u8(f)), premiers[i++]) << f << " " << v;
        }
    }
    // The negative section writes its own sign, here the parentheses, so no minus is added.
    EXPECT_EQ(Format(-1234.567, "#,##0.00;(#,##0.00);\"zéro\""), "(1 234,57)");
    EXPECT_EQ(Format(0.0, "#,##0.00;(#,##0.00);\"zéro\""), "zéro");
}

// A date written again through the same format, as a report's lines do, is written under the
// convention and the week settings of now; dates in turn keep their own texts.
TEST_F(FormatNombre, UneDateReecriteSuitLaConventionDuMoment)
{
    const Variant d = jour(2008, 3, 9);
    EXPECT_EQ(Format(d, "ddddd"), "09/03/2008");
    // "ddddd" stands for the convention's short date, so the same value and format must now give
    // another text.
    convention().dateCourte = QStringLiteral("yyyy-mm-dd");
    EXPECT_EQ(Format(d, "ddddd"), "2008-03-09");
    reinitialiseConvention();
    EXPECT_EQ(Format(d, "ddddd"), "09/03/2008");
    // 9 March 2008 is a Sunday, and 1 January was a Tuesday. In weeks from Sunday, week 2 starts
    // on 6 January and this day opens week 11; in weeks from Monday, week 2 starts on 7 January
    // and this day closes week 10.
    EXPECT_EQ(Format(d, "ww", vbSunday), "11");
    EXPECT_EQ(Format(d, "ww", vbMonday), "10");
    for (int tour = 0; tour < 2; ++tour) {
        EXPECT_EQ(Format(d, "dd/mm/yy"), "09/03/08");
        EXPECT_EQ(Format(jour(2008, 3, 10), "dd/mm/yy"), "10/03/08");
    }
}

using FormatNomme = ValeursCas<CasFormat>;

TEST_P(FormatNomme, WritesTheNamedFormats)
{
    EXPECT_EQ(Format(GetParam().valeur, u8(GetParam().format)), u8(GetParam().attendu));
}

// Format names are matched without regard to case, as "fixed" shows. They differ in more than
// decimals: Standard groups thousands and Fixed does not. Yes/No, True/False and On/Off write
// words, taking zero as the negative one and 1 or True as the other.
INSTANTIATE_TEST_SUITE_P(Cas, FormatNomme,
    ::testing::Values(CasFormat { 1234.5, "Standard", "1 234,50" }, CasFormat { 1234.5, "fixed", "1234,50" },
        CasFormat { 1234.5, "Currency", "1 234,50 €" }, CasFormat { -1234.5, "Currency", "-1 234,50 €" },
        CasFormat { 0.125, "Percent", "12,50%" }, CasFormat { 1234.5, "Scientific", "1,23E+03" },
        CasFormat { 1234.5, "General Number", "1234,5" }, CasFormat { true, "Yes/No", "Oui" },
        CasFormat { 0, "Yes/No", "Non" }, CasFormat { true, "True/False", "Vrai" },
        CasFormat { 1, "On/Off", "Actif" }, CasFormat { jour(2008, 3, 1), "Short Date", "01/03/2008" },
        CasFormat { jour(2008, 3, 1), "Long Date", "samedi 1 mars 2008" },
        CasFormat { jour(2008, 3, 1), "Medium Date", "01-mars-08" },
        CasFormat { jour(2008, 3, 1, 14, 5, 9), "Long Time", "14:05:09" },
        CasFormat { jour(2008, 3, 1, 14, 5, 9), "Short Time", "14:05" },
        CasFormat { jour(2008, 3, 1, 14, 5, 9), "General Date", "01/03/2008 14:05:09" }),
    vztest::NomLisible());

using FormatDate = ValeursCas<CasFormat>;

TEST_P(FormatDate, WritesDates)
{
    EXPECT_EQ(Format(GetParam().valeur, u8(GetParam().format)), u8(GetParam().attendu));
}

// "m" is the month except right after the hours, where it is minutes: hh:mm:ss gives 09:07:03 for
// a day in March. AM/PM and a/p switch to twelve hours, so 15:00 is 3 PM and 00:30 is 12:30 a. "y"
// is the day of the year, 32 for 1 February. "c" leaves out the date when the serial's day is 0.
// The format decides how a value is read: 39508 under a date pattern is 01/03/2008, and that date
// under "0.00" is 39508,00.
INSTANTIATE_TEST_SUITE_P(Cas, FormatDate,
    ::testing::Values(CasFormat { jour(2008, 3, 1), "dd/mm/yyyy", "01/03/2008" },
        CasFormat { jour(2008, 3, 1), "dd/mm/yy", "01/03/08" },
        CasFormat { jour(2008, 3, 1), "d/m/yy", "1/3/08" },
        CasFormat { jour(2008, 3, 1), "DDMMYYYY", "01032008" },
        CasFormat { jour(2008, 3, 1), "DDMMYY", "010308" }, CasFormat { jour(2008, 3, 1), "DDMM", "0103" },
        CasFormat { jour(2008, 3, 1, 14, 5, 0), "DDMMYY:HHNN", "010308:1405" },
        CasFormat { jour(2008, 3, 1), "YYYY/MM", "2008/03" },
        CasFormat { jour(2008, 3, 1), "MM/YYYY", "03/2008" },
        CasFormat { jour(2008, 3, 1), "yyyymmdd", "20080301" },
        CasFormat { jour(2008, 3, 1), "mm/dd/yyyy", "03/01/2008" },
        CasFormat { jour(2008, 3, 1), "mmm yyyy", "mars 2008" },
        CasFormat { jour(2008, 2, 1), "mmm yyyy", "févr. 2008" },
        CasFormat { jour(2008, 8, 1), "mmmm yyyy", "août 2008" },
        CasFormat { jour(2008, 3, 3), "ddd dd", "lun. 03" },
        CasFormat { jour(2008, 3, 2), "dddd", "dimanche" },
        CasFormat { jour(2008, 3, 1, 9, 7, 3), "hh:nn", "09:07" },
        CasFormat { jour(2008, 3, 1, 9, 7, 3), "h:n:s", "9:7:3" },
        CasFormat { jour(2008, 3, 1, 9, 7, 3), "hh:mm:ss", "09:07:03" },
        CasFormat { jour(2008, 3, 1, 9, 7, 3), "dd/mm/yyyy hh:nn:ss", "01/03/2008 09:07:03" },
        CasFormat { jour(2008, 3, 1, 9, 7, 3), "yyyymmdd_hhnnss", "20080301_090703" },
        CasFormat { jour(2008, 3, 1, 15, 0, 0), "h AM/PM", "3 PM" },
        CasFormat { jour(2008, 3, 1, 0, 30, 0), "hh:nn a/p", "12:30 a" },
        CasFormat { jour(2008, 5, 1), "q", "2" }, CasFormat { jour(2008, 2, 1), "y", "32" },
        CasFormat { jour(2008, 3, 1), "\\d\\u dd", "du 01" },
        CasFormat { jour(2008, 3, 1), "\"le\" d", "le 1" },
        CasFormat { jour(2008, 3, 1), "ddddd", "01/03/2008" },
        CasFormat { jour(2008, 3, 1), "dddddd", "samedi 1 mars 2008" },
        CasFormat { jour(1899, 12, 30, 18, 0, 0), "c", "18:00:00" },
        // Numbers are dates under a date format, texts holding a date too.
        CasFormat { 39508, "dd/mm/yyyy", "01/03/2008" }, CasFormat { "1/3/08", "yyyy-mm-dd", "2008-03-01" },
        CasFormat { "pas une date", "dd/mm/yy", "pas une date" },
        CasFormat { jour(2008, 3, 1), "0.00", "39508,00" }),
    vztest::NomLisible());

TEST_F(FormatDate, WeekNumbersFollowTheirArguments)
{
    // 31/12/2007 is a Monday: week 1 from Jan 1, week 1 of 2008 under ISO-style rules.
    EXPECT_EQ(Format(jour(2008, 1, 6), "ww"), "2");
    // 6 January 2008 is a Sunday. It ends the week begun on Monday 31 December, which has six days
    // of January and so is week 1; in weeks from Sunday it opens week 2.
    EXPECT_EQ(Format(jour(2008, 1, 6), "ww", vbMonday, vbFirstFourDays), "1");
    EXPECT_EQ(Format(jour(2008, 1, 6), "w"), "1");
    EXPECT_EQ(Format(jour(2008, 1, 6), "w", vbMonday), "7");
}

TEST_F(FormatDate, DateOutOfRangeRaisesOverflow)
{
    // 1e9 days lead millions of years past 9999. Format reports this as overflow, 6, where
    // DateSerial gives 5 for a year out of range.
    EXPECT_EQ(numeroErreur([] { Format(1e9, "dd/mm/yyyy"); }), 6);
}

// No VB number is infinite or NaN; one that comes from outside (a file, a computation in C++)
// is VB's overflow under every kind of format, never a made-up text or undefined behaviour.
TEST(FormatNonFini, RaisesOverflow)
{
    const double nonFinis[] = { std::nan(""), HUGE_VAL, -HUGE_VAL };
    const char* const formats[] = { "", "0.00", "#,##0.00;(#,##0.00);\"zéro\"", "0.00E+00", "0%", "Standard",
        "Scientific", "dd/mm/yyyy", "General Date" };
    for (const double x : nonFinis) {
        for (const char* f : formats) {
            EXPECT_EQ(numeroErreur([&] { Format(Variant(x), QString::fromUtf8(f)); }), 6) << x << " " << f;
            // Narrowing to float keeps NaN and the infinities as they are, so the Single path
            // meets the same values as the Double one.
            EXPECT_EQ(numeroErreur([&] { Format(Variant(static_cast<float>(x)), QString::fromUtf8(f)); }), 6)
                << x << " " << f;
        }
    }
    // Finite, but infinite once scaled by the format.
    EXPECT_EQ(numeroErreur([] { Format(Variant(1e308), "0.00E+00%"); }), 6);
}

using FormatTexte = ValeursCas<CasFormat>;

TEST_P(FormatTexte, FillsCharacterPlaceholders)
{
    EXPECT_EQ(Format(GetParam().valeur, u8(GetParam().format)), u8(GetParam().attendu));
}

// Characters fill the placeholders from the right, and those left over go in front: "12345" under
// "@@-@@" is 123-45. "!" fills from the left, which moves the padding to the end. Seven digits
// under "(@@@)&&&-&&&&" use up the "&" places, so the three "@" become blanks, while "&" in their
// place would leave "()". A second section is used for Null. A number is treated as its text, so
// 12 under "@@@@" gets two blanks in front.
INSTANTIATE_TEST_SUITE_P(Cas, FormatTexte,
    ::testing::Values(CasFormat { "abc", ">", "ABC" }, CasFormat { "ABC", "<", "abc" },
        CasFormat { "ab", "@@@@", "  ab" }, CasFormat { "ab", "&&&&", "ab" },
        CasFormat { "ab", "!@@@@", "ab  " }, CasFormat { "abcdef", "@@@", "abcdef" },
        CasFormat { "1234", "@@-@@", "12-34" }, CasFormat { "12345", "@@-@@", "123-45" },
        CasFormat { "abc", ">@@@@@", "  ABC" }, CasFormat { "", "@;\"vide\"", "vide" },
        CasFormat { Variant(Null), "@;\"vide\"", "vide" }, CasFormat { 12, "@@@@", "  12" },
        // Placeholders fill from the right across literals; "@" leaves a blank, "&" nothing.
        CasFormat { "8888888", "(@@@)&&&-&&&&", "(   )888-8888" },
        CasFormat { "8888888", "(&&&)&&&-&&&&", "()888-8888" },
        CasFormat { "", "(@@@)&&&-&&&&;\"Pas de téléphone\"", "Pas de téléphone" }),
    vztest::NomLisible());
