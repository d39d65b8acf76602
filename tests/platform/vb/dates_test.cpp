/*
 * Checks dates held as VB serial numbers: building them, reading them from French text, adding and
 * counting intervals, numbering weeks, and converting to and from Qt. Most checks are tables,
 * where a row struct feeds a TEST_P and the outcome is compared as text or as a number; rules that
 * fit no table are TEST_F on the same fixtures. Tests whose result depends on today fix Horloge,
 * the clock they share, before they call. Failures are compared by VB error number, which
 * numeroErreur takes from a lambda.
 */
#include "outils.h"
#include "platform/vb/dates.h"
#include "platform/vb/format.h"

#include "tests/support/noms.h"
#include <QDate>
#include <QDateTime>
#include <QtNumeric>

using namespace vb;
using namespace vbtest;

namespace {

// Writes the time as well as the day, so a stray time shows up in a test about days. A time alone
// carries the day of serial 0, 30/12/1899.
QString jj(DateVB d)
{
    return Format(Variant(d), QStringLiteral("dd/mm/yyyy hh:nn:ss"));
}

DateVB lu(const char* texte)
{
    return CDate(Variant(u8(texte)));
}

} // namespace

struct CasSerial
{
    int annee, mois, jour;
    const char* attendu;
};

void PrintTo(const CasSerial& c, std::ostream* os)
{
    vztest::imprime(os, c.annee, c.mois, c.jour);
}

using DateSerialCas = ValeursCas<CasSerial>;

TEST_P(DateSerialCas, RollsOverAndWindowsTwoDigitYears)
{
    const auto& c = GetParam();
    EXPECT_EQ(Format(Variant(DateSerial(c.annee, c.mois, c.jour)), QStringLiteral("dd/mm/yyyy")), c.attendu);
}

// Months and days out of range carry over instead of failing. 2008 has a 29 February, so day 30
// becomes 1 March; day 0 is the last day of the month before; month 0 is December of the year
// before and month -1 its November. Of the two-digit years, 49 gives 2049 and 50 gives 1950.
INSTANTIATE_TEST_SUITE_P(Cas, DateSerialCas,
    ::testing::Values(CasSerial { 2008, 2, 30, "01/03/2008" }, CasSerial { 2008, 3, 0, "29/02/2008" },
        CasSerial { 2007, 13, 1, "01/01/2008" }, CasSerial { 2008, 0, 1, "01/12/2007" },
        CasSerial { 2008, -1, 15, "15/11/2007" }, CasSerial { 8, 1, 1, "01/01/2008" },
        CasSerial { 29, 1, 1, "01/01/2029" }, CasSerial { 30, 1, 1, "01/01/2030" },
        CasSerial { 49, 12, 31, "31/12/2049" }, CasSerial { 50, 1, 1, "01/01/1950" },
        CasSerial { 99, 12, 31, "31/12/1999" }, CasSerial { 1899, 12, 30, "30/12/1899" },
        CasSerial { 1800, 1, 1, "01/01/1800" }),
    vztest::NomLisible());

TEST_F(DateSerialCas, SerialNumbersAreVbs)
{
    EXPECT_EQ(DateSerial(1899, 12, 30).serie, 0);
    EXPECT_EQ(DateSerial(2008, 3, 1).serie, 39508);
    EXPECT_EQ(DateSerial(1899, 12, 29).serie, -1);
    EXPECT_EQ(numeroErreur([] { DateSerial(10000, 1, 1); }), 5);
}

TEST_F(DateSerialCas, TimeBeforeTheOriginIsAPositiveFraction)
{
    // -1.25 is 29/12/1899 at 06:00, not 18:00.
    EXPECT_EQ(jj(DateVB(-1.25)), "29/12/1899 06:00:00");
    const PartiesDate p = decompose(DateVB(-1.25));
    EXPECT_EQ(p.heure, 6);
    // An hour later the serial is about -1.2917, further from zero. Adding 1/24 straight to -1.25
    // would give about -1.2083, which reads as 05:00.
    EXPECT_EQ(jj(DateAdd("h", 1, Variant(DateVB(-1.25)))), "29/12/1899 07:00:00");
    EXPECT_EQ(jj(depuisQDateTime(QDateTime(QDate(1899, 12, 29), QTime(6, 0)))), "29/12/1899 06:00:00");
}

struct CasLecture
{
    const char* texte;
    const char* attendu;
};

void PrintTo(const CasLecture& c, std::ostream* os)
{
    vztest::imprime(os, c.texte);
}

using LectureDate = ValeursCas<CasLecture>;

TEST_P(LectureDate, ReadsDayFirst)
{
    // "1/3" has no year and takes the clock's, so the clock must stand in 2008 before the text is
    // read.
    Horloge::fixe(DateSerial(2008, 6, 15));
    EXPECT_EQ(jj(lu(GetParam().texte)), GetParam().attendu);
}

// Whatever the text leaves out is filled in: no day means the 1st, no year means the clock's, no
// date means serial 0. The day comes first unless a four-digit year leads, as in 2008-03-01. Month
// names may be abbreviated or lack their accents.
INSTANTIATE_TEST_SUITE_P(Cas, LectureDate,
    ::testing::Values(CasLecture { "01/03/2008", "01/03/2008 00:00:00" },
        CasLecture { "1/3/08", "01/03/2008 00:00:00" }, CasLecture { "01-03-29", "01/03/2029 00:00:00" },
        CasLecture { "01.03.30", "01/03/2030 00:00:00" }, CasLecture { "1 3 2008", "01/03/2008 00:00:00" },
        CasLecture { "1/3", "01/03/2008 00:00:00" }, CasLecture { "03/2008", "01/03/2008 00:00:00" },
        CasLecture { "2008-03-01", "01/03/2008 00:00:00" },
        CasLecture { "1 mars 2008", "01/03/2008 00:00:00" },
        CasLecture { "1 févr. 08", "01/02/2008 00:00:00" },
        CasLecture { "1 fevrier 2008", "01/02/2008 00:00:00" },
        CasLecture { "Août 2008", "01/08/2008 00:00:00" },
        CasLecture { "01/03/2008 14:30", "01/03/2008 14:30:00" },
        CasLecture { " 01/03/2008 14:30:15 ", "01/03/2008 14:30:15" },
        CasLecture { "14:30", "30/12/1899 14:30:00" }, CasLecture { "29/02/2008", "29/02/2008 00:00:00" }),
    vztest::NomLisible());

// The two-digit-year window (1950-2049): a year of two digits is windowed, four digits stand.
struct CasFenetre
{
    const char* nom;
    const char* texte;
    const char* attendu; // empty when the text is no date
};

using FenetreDesAnnees = ValeursCas<CasFenetre>;

TEST_P(FenetreDesAnnees, ReadsTheYearAsWritten)
{
    const CasFenetre& c = GetParam();
    const Variant texte(u8(c.texte));
    if (*c.attendu == 0) {
        EXPECT_FALSE(IsDate(texte));
        return;
    }
    const DateVB d = CDate(texte);
    EXPECT_EQ(Format(Variant(d), QStringLiteral("dd/mm/yyyy")), c.attendu);
    // Shown with two digits, a date of the window reads back the same.
    const int annee = decompose(d).annee;
    // The round trip holds only inside the window: 15/03/1945 is written 15/03/45, which would
    // read back as 2045.
    if (annee >= anneePivot && annee <= anneeFenetreFin) {
        EXPECT_EQ(CDate(Variant(Format(Variant(d), QStringLiteral("dd/mm/yy")))).serie, d.serie);
    }
}

// The leap-day row depends on the century, since 29 February exists in 2000 but not in 1900. The
// names must be unique and made of letters, digits or underscores to be valid test names.
INSTANTIATE_TEST_SUITE_P(Cas, FenetreDesAnnees,
    ::testing::Values(CasFenetre { "ThirtyIs2030", "15/01/30", "15/01/2030" },
        CasFenetre { "FortyNineIs2049", "31/12/49", "31/12/2049" },
        CasFenetre { "FiftyIs1950", "01/01/50", "01/01/1950" },
        CasFenetre { "FourDigitsStandIn2045", "15/03/2045", "15/03/2045" },
        CasFenetre { "FourDigitsStandIn1945", "15/03/1945", "15/03/1945" },
        CasFenetre { "LeapDayOfZeroIs2000", "29/02/00", "29/02/2000" },
        CasFenetre { "NamedMonthTwoDigitYear", "1 mars 35", "01/03/2035" },
        CasFenetre { "FourDigitYearBelowHundredIsRefused", "01/01/0045", "" }),
    [](const ::testing::TestParamInfo<CasFenetre>& i) { return std::string(i.param.nom); });

TEST_F(FenetreDesAnnees, OnlyYearsZeroToNinetyNineAreWindowed)
{
    EXPECT_EQ(anneeFenetre(0), 2000);
    EXPECT_EQ(anneeFenetre(49), 2049);
    EXPECT_EQ(anneeFenetre(50), 1950);
    EXPECT_EQ(anneeFenetre(99), 1999);
    EXPECT_EQ(anneeFenetre(100), 100);
    EXPECT_EQ(anneeFenetre(2075), 2075);
}

using DateRefusee = ValeursCas<const char*>;

TEST_P(DateRefusee, IsNoDate)
{
    EXPECT_FALSE(IsDate(Variant(u8(GetParam()))));
    EXPECT_EQ(numeroErreur([] { CDate(Variant(u8(GetParam()))); }), 13);
}

// Reading does not carry over as DateSerial does: 31/04/2008 is refused, not turned into 1 May.
// One bad piece spoils the whole text, be it an hour of 25, a fifth digit in the year or a
// trailing letter.
INSTANTIATE_TEST_SUITE_P(Cas, DateRefusee,
    ::testing::Values("", "abc", "31/04/2008", "29/02/2007", "13/13/2008", "1/2/3/4", "01/03/2008 25:00",
        "12:60", "01/03/20081", "1 mars avril", "0/1/2008", "01/03/2008x"),
    vztest::NomLisible());

TEST_F(DateRefusee, IsDateOfOtherKinds)
{
    EXPECT_TRUE(IsDate(Variant(DateSerial(2008, 1, 1))));
    EXPECT_FALSE(IsDate(Variant(39508)));
    EXPECT_FALSE(IsDate(Variant(Null)));
    EXPECT_TRUE(IsDate(Variant("01/03/2008")));
}

TEST_F(LectureDate, PartsOfADate)
{
    // 14:05:09 is 50709 seconds, about 0.58691 of a day. That fraction has no exact binary form,
    // so the parts need rounding to the second: a plain cut could give 8 instead of 9.
    const Variant d(DateVB(DateSerial(2008, 3, 1).serie + (14 * 3600 + 5 * 60 + 9) / 86400.0));
    EXPECT_EQ(Year(d), 2008);
    EXPECT_EQ(Month(d), 3);
    EXPECT_EQ(Day(d), 1);
    EXPECT_EQ(Hour(d), 14);
    EXPECT_EQ(Minute(d), 5);
    EXPECT_EQ(Second(d), 9);
    EXPECT_EQ(Year(Variant("01/03/08")), 2008);
    EXPECT_EQ(numeroErreur([] { Year(Variant(Null)); }), 94);
    EXPECT_EQ(Weekday(d), vbSaturday);
    // 1 March 2008 is a Saturday, day 7 in weeks from Sunday and day 6 in weeks from Monday. The
    // system setting gives 6 too, so it means Monday here.
    EXPECT_EQ(Weekday(d, vbMonday), 6);
    EXPECT_EQ(Weekday(d, vbUseSystemDayOfWeek), 6);
    EXPECT_EQ(DateValue(d).serie, 39508);
    EXPECT_EQ(Format(Variant(TimeValue(d)), "hh:nn:ss"), "14:05:09");
    // 25 hours less one minute is 24:59, one whole day and 00:59, hence the day of serial 1.
    EXPECT_EQ(jj(TimeSerial(25, -1, 0)), "31/12/1899 00:59:00");
}

struct CasAjout
{
    const char* intervalle;
    double nombre;
    const char* depart;
    const char* attendu;
};

void PrintTo(const CasAjout& c, std::ostream* os)
{
    vztest::imprime(os, c.intervalle, c.nombre, c.depart);
}

using DateAddCas = ValeursCas<CasAjout>;

TEST_P(DateAddCas, AddsIntervals)
{
    const auto& c = GetParam();
    EXPECT_EQ(jj(DateAdd(c.intervalle, c.nombre, Variant(u8(c.depart)))), c.attendu);
}

// Months, quarters and years fall back to the last day of a month that is too short: 31/01 plus
// one month is 29/02, where DateSerial would carry into March. "y" adds days just as "d" does, "n"
// is minutes, and "M" shows that case is ignored.
INSTANTIATE_TEST_SUITE_P(Cas, DateAddCas,
    ::testing::Values(CasAjout { "m", 1, "31/01/2008", "29/02/2008 00:00:00" },
        CasAjout { "m", -1, "31/03/2008", "29/02/2008 00:00:00" },
        CasAjout { "yyyy", 1, "29/02/2008", "28/02/2009 00:00:00" },
        CasAjout { "q", 1, "15/11/2008", "15/02/2009 00:00:00" },
        CasAjout { "d", 1, "31/12/2008", "01/01/2009 00:00:00" },
        CasAjout { "y", -1, "01/01/2008", "31/12/2007 00:00:00" },
        CasAjout { "ww", 2, "01/03/2008", "15/03/2008 00:00:00" },
        CasAjout { "h", 25, "01/03/2008 12:00", "02/03/2008 13:00:00" },
        CasAjout { "n", -30, "01/03/2008", "29/02/2008 23:30:00" },
        CasAjout { "s", 61, "01/03/2008 23:59", "02/03/2008 00:00:01" },
        CasAjout { "M", 12, "01/03/2008 10:00", "01/03/2009 10:00:00" }),
    vztest::NomLisible());

TEST_F(DateAddCas, UnknownIntervalIsRefused)
{
    EXPECT_EQ(numeroErreur([] { DateAdd("x", 1, Variant(DateVB(0))); }), 5);
    // 9000 is a valid count, but 1899 + 9000 is past year 9999. A result out of range is error 5,
    // where a count out of range is error 6.
    EXPECT_EQ(numeroErreur([] { DateAdd("yyyy", 9000, Variant(DateVB(0))); }), 5);
}

// A number past a Long's range overflows, whatever the interval, instead of wrapping round to a
// date in range.
TEST_F(DateAddCas, NombreHorsDUnLongDepasseLaCapacite)
{
    // 1537228672809129216 minutes make five times 2^64 seconds less 5120, so 64-bit arithmetic
    // would wrap to -5120 seconds and a plausible date. 2147483648 is one past the largest Long.
    // NaN compares false with both bounds, so the range test has to be written to refuse it.
    for (const char* intervalle : { "yyyy", "q", "m", "d", "ww", "h", "n", "s" })
        for (const double nombre : { 1e20, -1e20, 1537228672809129216.0, 2147483648.0, qQNaN(), qInf() })
            EXPECT_EQ(numeroErreur([&] { DateAdd(intervalle, nombre, Variant(DateVB(36526))); }), 6)
                << intervalle << " " << nombre;
    // The largest Long is still accepted: it makes 24855 days and 11647 seconds, counted from
    // 01/01/2000, serial 36526.
    EXPECT_EQ(jj(DateAdd("s", 2147483647.0, Variant(DateVB(36526)))), "19/01/2068 03:14:07");
}

struct CasEcart
{
    const char* intervalle;
    const char* d1;
    const char* d2;
    long long attendu;
};

void PrintTo(const CasEcart& c, std::ostream* os)
{
    vztest::imprime(os, c.intervalle, c.d1, c.d2);
}

using DateDiffCas = ValeursCas<CasEcart>;

TEST_P(DateDiffCas, CountsBoundariesCrossed)
{
    const auto& c = GetParam();
    EXPECT_EQ(DateDiff(c.intervalle, Variant(u8(c.d1)), Variant(u8(c.d2))), c.attendu);
}

// Limits crossed are counted, not time elapsed: 23:00 to 01:00 is a day. "w" counts full spans of
// seven days, so 13 days give 1, while "ww" counts the Sundays reached, so Saturday 1 to Sunday 2
// March gives 1 as well. An earlier second date makes the count negative.
INSTANTIATE_TEST_SUITE_P(Cas, DateDiffCas,
    ::testing::Values(CasEcart { "yyyy", "31/12/2007", "01/01/2008", 1 },
        CasEcart { "m", "31/01/2008", "01/02/2008", 1 }, CasEcart { "m", "01/03/2008", "01/01/2008", -2 },
        CasEcart { "q", "31/03/2008", "01/04/2008", 1 },
        CasEcart { "d", "01/03/2008 23:00", "02/03/2008 01:00", 1 },
        CasEcart { "d", "01/01/2008", "31/12/2008", 365 }, CasEcart { "w", "01/03/2008", "14/03/2008", 1 },
        CasEcart { "ww", "01/03/2008", "02/03/2008", 1 },
        CasEcart { "h", "01/03/2008 10:59", "01/03/2008 11:01", 1 },
        CasEcart { "n", "01/03/2008 10:00", "01/03/2008 09:00", -60 },
        CasEcart { "s", "01/03/2008 10:00", "01/03/2008 10:01:05", 65 }),
    vztest::NomLisible());

TEST_F(DateDiffCas, DatePartOfEachInterval)
{
    const Variant d("03/01/2008 14:05:09");
    EXPECT_EQ(DatePart("yyyy", d), 2008);
    EXPECT_EQ(DatePart("q", d), 1);
    EXPECT_EQ(DatePart("m", d), 1);
    EXPECT_EQ(DatePart("y", d), 3);
    EXPECT_EQ(DatePart("d", d), 3);
    EXPECT_EQ(DatePart("w", d), 5); // a Thursday
    EXPECT_EQ(DatePart("w", d, vbMonday), 4);
    EXPECT_EQ(DatePart("h", d), 14);
    EXPECT_EQ(DatePart("n", d), 5);
    EXPECT_EQ(DatePart("s", d), 9);
    // 01/01/2005 was a Saturday: with four-day weeks it belongs to the last week of 2004.
    EXPECT_EQ(DatePart("ww", Variant("01/01/2005"), vbMonday, vbFirstFourDays), 53);
    EXPECT_EQ(DatePart("ww", Variant("03/01/2005"), vbMonday, vbFirstFourDays), 1);
    EXPECT_EQ(DatePart("ww", Variant("03/01/2005"), vbMonday, vbFirstFullWeek), 1);
    EXPECT_EQ(DatePart("ww", Variant("03/01/2005")), 2);
    EXPECT_EQ(DatePart("ww", Variant("03/01/2005"), vbUseSystemDayOfWeek, vbUseSystem), 1);
}

struct CasSemaine
{
    const char* date;
    int premierJour;
    int premiereSemaine;
    int attendu;
};

void PrintTo(const CasSemaine& c, std::ostream* os)
{
    *os << c.date << ' ' << c.premierJour << '/' << c.premiereSemaine;
}

using SemaineCas = ValeursCas<CasSemaine>;

TEST_P(SemaineCas, WeekOfTheYearAtTheTurnOfTheYear)
{
    const auto& c = GetParam();
    EXPECT_EQ(DatePart("ww", Variant(c.date), c.premierJour, c.premiereSemaine), c.attendu);
}

// 31/12/2008 lies in the week of 29 December to 4 January, which has four days of January, so it
// is in week 1. The week of 31/12/2009 has just three and stays week 53. With full weeks, 2009
// starts counting on Monday 5 January, so 1 January is still in week 52.
INSTANTIATE_TEST_SUITE_P(Cas, SemaineCas,
    ::testing::Values(
        // Four-day weeks: the days of December in a week that holds four days of January are in week 1.
        CasSemaine { "28/12/2008", vbMonday, vbFirstFourDays, 52 },
        CasSemaine { "29/12/2008", vbMonday, vbFirstFourDays, 1 },
        CasSemaine { "31/12/2008", vbMonday, vbFirstFourDays, 1 },
        CasSemaine { "31/12/2007", vbMonday, vbFirstFourDays, 1 },
        CasSemaine { "31/12/2009", vbMonday, vbFirstFourDays, 53 },
        CasSemaine { "01/01/2010", vbMonday, vbFirstFourDays, 53 },
        CasSemaine { "04/01/2010", vbMonday, vbFirstFourDays, 1 },
        // Weeks from the first of January, or from the first full week, never leave their year.
        CasSemaine { "31/12/2008", vbSunday, vbFirstJan1, 53 },
        CasSemaine { "31/12/2008", vbMonday, vbFirstFullWeek, 52 },
        CasSemaine { "01/01/2009", vbMonday, vbFirstFullWeek, 52 },
        CasSemaine { "05/01/2009", vbMonday, vbFirstFullWeek, 1 }),
    vztest::NomLisible());

TEST_F(DateDiffCas, FrenchNames)
{
    EXPECT_EQ(MonthName(2), u8("février"));
    EXPECT_EQ(MonthName(12, true), u8("déc."));
    // The number is a position in the week, not a fixed day: 1 is lundi when weeks start on
    // Monday, the default here, and dim. when they start on Sunday.
    EXPECT_EQ(WeekdayName(1), "lundi");
    EXPECT_EQ(WeekdayName(1, true, vbSunday), "dim.");
    EXPECT_EQ(WeekdayName(7, false, vbMonday), "dimanche");
    EXPECT_EQ(numeroErreur([] { MonthName(13); }), 5);
}

TEST_F(DateDiffCas, QtDatesRoundTrip)
{
    EXPECT_EQ(versQDate(DateSerial(2008, 3, 1)), QDate(2008, 3, 1));
    EXPECT_EQ(depuisQDate(QDate(2008, 3, 1)).serie, 39508);
    const QDateTime t(QDate(2008, 3, 1), QTime(14, 5, 9));
    EXPECT_EQ(versQDateTime(depuisQDateTime(t)), t);
    EXPECT_EQ(numeroErreur([] { depuisQDate(QDate()); }), 13);
}

using HorlogeFixee = Valeurs;

TEST_F(HorlogeFixee, NowDateTimeAndTimerReadTheFixedClock)
{
    // The quarter second shows in Timer alone, as 14 × 3600 + 5 × 60 + 9.25 = 50709.25.
    Horloge::fixe(DateVB(DateSerial(2008, 3, 1).serie + (14 * 3600 + 5 * 60 + 9.25) / 86400.0));
    EXPECT_EQ(jj(Now()), "01/03/2008 14:05:09");
    EXPECT_EQ(Date().serie, 39508);
    EXPECT_EQ(Format(Variant(Time()), "hh:nn:ss"), "14:05:09");
    EXPECT_NEAR(Timer(), 50709.25, 0.001);
    Horloge::avance(3600);
    EXPECT_EQ(jj(Now()), "01/03/2008 15:05:09");
    Horloge::avance(9 * 3600);
    EXPECT_EQ(Date().serie, 39509);
    Horloge::libere();
    EXPECT_FALSE(Horloge::estFixee());
    // Serial 40000 falls in July 2009, so a larger value shows that Date reads the real clock
    // again.
    EXPECT_GT(Date().serie, 40000);
}
