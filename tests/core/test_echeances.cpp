// Due dates of payment terms (each type, whole months, the day of payment), the day counts of a
// range, and the SQL date condition of a pair of period fields.

#include "core/echeances.h"
#include "core/periodes.h"

#include "platform/vb/dates.h"
#include "platform/vb/format.h"
#include "tests/support/noms.h"

#include <gtest/gtest.h>
#include <ostream>

namespace {

// Checks the due date worked out from an invoice date, a delay, a type letter and a payment day,
// then the day counts of a range, the French public holidays and the SQL date condition built from
// two period fields. Two tables of rows drive the parameterised suites, and separate tests cover
// empty input, reversed ranges and long ranges. Dates go in as dd/mm text and come back through
// vb::Format or vb::CStr, so the comparisons are between strings. CompteJoursPeriode and
// FiltreDate also write into the objects they are given, so those objects are read again after the
// call.
struct CasEcheance
{
    const char* date;
    int delai;
    const char* type;
    int jour;
    bool moisEntiers;
    const char* attendu;
    // GoogleTest finds this friend by argument lookup and uses it to print a failing row; the
    // suffix m or j tells whole months from days.
    friend void PrintTo(const CasEcheance& c, std::ostream* os)
    {
        *os << c.date << " " << c.delai << (c.moisEntiers ? "m" : "j") << " " << c.type << " " << c.jour;
    }
};

// In whole months the delay counts as 30 days to the month, so 60 moves 15/01 to 15/03, while 30
// plain days lead to 14/02. A date that would pass the end of the month is cut back: 31/01/2008
// plus one month is 29/02/2008. Type D first goes to the end of the ten-day period, so 12/01
// becomes 20/01 and 30 days more give 19/02. Type M goes to the end of the month, then to the
// payment day: 05/02 with day 10 gives 10/03, but with day 31 it stays at 28/02. Type C leaves the
// date alone.
const CasEcheance kEcheances[] = {
    { "15/01/2009", 30, "N", 0, false, "14/02/2009" },
    { "15/01/2009", 30, "F", 0, false, "28/02/2009" },
    { "15/01/2009", 30, "M", 10, false, "10/03/2009" },
    { "15/01/2009", 30, "L", 10, false, "10/03/2009" },
    { "15/01/2009", 60, "N", 0, true, "15/03/2009" },
    { "15/01/2009", 60, "L", 0, true, "14/03/2009" },
    { "12/01/2009", 30, "D", 0, false, "19/02/2009" },
    { "25/01/2009", 30, "D", 0, false, "02/03/2009" },
    { "05/02/2009", 0, "M", 31, false, "28/02/2009" },
    { "05/02/2009", 0, "M", 10, false, "10/03/2009" },
    { "15/01/2009", 90, "C", 12, true, "15/01/2009" },
    { "31/01/2008", 30, "N", 0, true, "29/02/2008" },
    { "15/01/49", 0, "N", 0, false, "15/01/2049" },
    { "15/01/50", 0, "N", 0, false, "15/01/1950" },
    { "15/01/2009", 30, "Z", 0, false, "14/02/2009" },
    { "15/01/2009", 30, "Z", 10, false, "14/02/2009" },
    { "15/01/2009", 60, "Z", 10, true, "14/03/2009" },
    { "15/12/2049", 30, "N", 0, false, "14/01/2050" },
    { "15/12/2049", 30, "F", 0, false, "31/01/2050" },
    { "15/11/2049", 60, "M", 10, true, "10/02/2050" },
    { "15/01/2050", 0, "N", 0, false, "15/01/2050" },
};

// Adds nothing to the base; a suite of its own is needed to bind the test to its parameter type.
class Echeances : public ::testing::TestWithParam<CasEcheance>
{
};

TEST_P(Echeances, DateDEcheance)
{
    const CasEcheance& c = GetParam();
    const vb::Variant d = core::CalculeEcheance(vb::Variant(c.date), c.delai, QString::fromLatin1(c.type), c.jour, c.moisEntiers);
    // Four-digit years are compared because the century is part of the result: the text year 49 is
    // read as 2049 and 50 as 1950, while a delay from 15/12/2049 must land in 2050.
    EXPECT_EQ(vb::Format(d, QStringLiteral("dd/mm/yyyy")), QString::fromLatin1(c.attendu));
}

INSTANTIATE_TEST_SUITE_P(Cas, Echeances, ::testing::ValuesIn(kEcheances), vztest::NomLisible());

// Both an empty Variant and text that is no date must give an empty result, not an error or a
// default date.
TEST(EcheancesVides, UneDateAbsenteNeDonneRien)
{
    EXPECT_TRUE(core::CalculeEcheance(vb::Variant(), 30, QStringLiteral("N"), 0).isEmpty());
    EXPECT_TRUE(core::CalculeEcheance(vb::Variant(QStringLiteral("pas une date")), 30, QStringLiteral("N"), 0).isEmpty());
}

TEST(ComptageJours, LaPlageRenverseeEstRemiseDansLOrdre)
{
    core::TypeComptageJours c;
    c.DateDu = vb::Variant(QStringLiteral("10/05/2009"));
    c.DateAu = vb::Variant(QStringLiteral("01/05/2009"));
    // The excluded weekday affects only NbOuvres and DernierOuvre here; Saturdays still count in
    // NbOuvrables.
    c.JourExclu = vb::vbSaturday;
    // The structure is both input and output: a reversed range is swapped in place, which is why
    // DateDu reads 01/05 afterwards.
    core::CompteJoursPeriode(c);
    EXPECT_EQ(vb::Format(c.DateDu, QStringLiteral("dd/mm/yyyy")), QStringLiteral("01/05/2009"));
    // Both ends are counted, so 1 to 10 May makes 10 days.
    EXPECT_EQ(c.NbJours, 10);
    // 1 and 8 May are public holidays, 3 and 10 May Sundays; 2 and 9 May are Saturdays.
    EXPECT_EQ(c.NbChomes, 4);
    // Ten days less the four days off leave 2, 4, 5, 6, 7 and 9 May; without the two Saturdays, 4
    // to 7 May remain for NbOuvres.
    EXPECT_EQ(c.NbOuvrables, 6);
    EXPECT_EQ(c.NbOuvres, 4);
    EXPECT_EQ(vb::CStr(c.DernierChome), QStringLiteral("10/05/2009"));
    EXPECT_EQ(vb::CStr(c.DernierOuvrable), QStringLiteral("09/05/2009"));
    // 8 May is a holiday, 9 May the excluded Saturday and 10 May a Sunday, so the last such day
    // falls back to the 7th.
    EXPECT_EQ(vb::CStr(c.DernierOuvre), QStringLiteral("07/05/2009"));
}

TEST(ComptageJours, UnJourFerieSeul)
{
    core::TypeComptageJours c;
    c.DateDu = vb::Variant(QStringLiteral("14/07/2009"));
    // Equal bounds are a range of one day, not an empty one.
    c.DateAu = c.DateDu;
    core::CompteJoursPeriode(c);
    EXPECT_EQ(c.NbJours, 1);
    EXPECT_EQ(c.NbChomes, 1);
    EXPECT_EQ(c.NbOuvrables, 0);
    EXPECT_EQ(vb::CStr(c.DernierChome), QStringLiteral("14/07/2009"));
    // A last date stays empty when the range holds no day of its kind.
    EXPECT_TRUE(c.DernierOuvrable.isEmpty());
}

// A century has 100 x 365 days plus 24 leap days, since 1900 was not a leap year: 36524, more than
// a signed 16-bit integer can hold.
TEST(ComptageJours, PlusDe32767JoursSontComptes)
{
    core::TypeComptageJours c;
    c.DateDu = vb::Variant(QStringLiteral("01/01/1900"));
    c.DateAu = vb::Variant(QStringLiteral("31/12/1999"));
    core::CompteJoursPeriode(c);
    EXPECT_EQ(c.NbJours, 36524);
    EXPECT_EQ(c.NbOuvrables + c.NbChomes, c.NbJours);
}

TEST(ComptageJours, UnePlageQuiFranchit2050GardeSesSiecles)
{
    core::TypeComptageJours c;
    c.DateDu = vb::Variant(QStringLiteral("01/01/1900"));
    c.DateAu = vb::Variant(QStringLiteral("31/12/2060"));
    core::CompteJoursPeriode(c);
    EXPECT_EQ(vb::Format(c.DateDu, QStringLiteral("dd/mm/yyyy")), QStringLiteral("01/01/1900"));
    // 161 years x 365 is 58765, and the 40 leap years from 1904 to 2060 bring it to 58805; a bound
    // moved to another century would change this total.
    EXPECT_EQ(c.NbJours, 58805);
    EXPECT_EQ(vb::CStr(c.DernierChome).right(4), QStringLiteral("2060"));
}

TEST(ComptageJours, SansDateRienNEstCompte)
{
    core::TypeComptageJours c;
    // The count starts at a wrong value on purpose, so the test fails if the call returns without
    // resetting it.
    c.NbJours = 5;
    c.DateDu = vb::Variant(QStringLiteral("x"));
    core::CompteJoursPeriode(c);
    EXPECT_EQ(c.NbJours, 0);
}

// The movable feasts follow Easter: in 2009 it falls on 12 April, so Ascension, 39 days later, is
// 21 May.
TEST(JoursFeries, PaquesEtLesFetesMobiles)
{
    EXPECT_EQ(vb::Format(vb::Variant(core::Paques(2009)), QStringLiteral("dd/mm/yyyy")), QStringLiteral("12/04/2009"));
    EXPECT_EQ(vb::Format(vb::Variant(core::Paques(2024)), QStringLiteral("dd/mm/yyyy")), QStringLiteral("31/03/2024"));
    EXPECT_TRUE(core::EstJourNonTravaille(vb::Variant(QStringLiteral("13/04/2009")))); // Easter Monday
    EXPECT_TRUE(core::EstJourNonTravaille(vb::Variant(QStringLiteral("21/05/2009")))); // Ascension
    EXPECT_FALSE(core::EstJourNonTravaille(vb::Variant(QStringLiteral("14/04/2009"))));
    EXPECT_TRUE(core::EstJourNonTravaille(vb::Variant(QStringLiteral("12/04/2009"))));
    // With the second argument true only public holidays count, and Easter Sunday is off only as a
    // Sunday.
    EXPECT_FALSE(core::EstJourNonTravaille(vb::Variant(QStringLiteral("12/04/2009")), true)) << "a Sunday, weekly days left out";
    EXPECT_FALSE(core::EstJourNonTravaille(vb::Variant(QStringLiteral("x"))));
}

// The last two fields hold what the period texts must read after the call, because FiltreDate may
// rewrite them.
struct CasFiltre
{
    const char* debut;
    const char* fin;
    const char* format;
    const char* attendu;
    const char* debutApres;
    const char* finApres;
    friend void PrintTo(const CasFiltre& c, std::ostream* os)
    {
        *os << c.format << " " << c.debut << " " << c.fin;
    }
};

// Conditions carry month/day/year between # signs, whatever the order typed. With MA a start means
// the first day of the month and an end its last, so 02/08 as an end gives 29 February 2008.
// Reversed bounds are swapped in the condition and in the fields, and equal days give a plain
// equality. Text that is no date yields no condition and stays as typed.
const CasFiltre kFiltres[] = {
    { "03/07", "05/07", "MA", "(Ecritures.Date between #03/01/2007# AND #05/31/2007#)", "03/07", "05/07" },
    { "15/06/07", "01/06/07", "JMA", "(Ecritures.Date between #06/01/2007# AND #06/15/2007#)", "01/06/07", "15/06/07" },
    { "", "31/12/07", "JMA", "(Ecritures.Date <= #12/31/2007#)", "", "31/12/07" },
    { "01/01/07", "", "JMA", "(Ecritures.Date >= #01/01/2007#)", "01/01/07", "" },
    { "02/02/08", "02/02/08", "JMA", "(Ecritures.Date = #02/02/2008#)", "02/02/08", "02/02/08" },
    { "", "", "JMA", "", "", "" },
    { "02/08", "", "ma", "(Ecritures.Date >= #02/01/2008#)", "02/08", "" },
    { "", "02/08", "MA", "(Ecritures.Date <= #02/29/2008#)", "", "02/08" },
    { "'; DROP", "#1/1/2000#", "JMA", "", "'; DROP", "#1/1/2000#" },
};

class FiltresDate : public ::testing::TestWithParam<CasFiltre>
{
};

TEST_P(FiltresDate, Condition)
{
    const CasFiltre& c = GetParam();
    core::ChampPeriode du { QString::fromLatin1(c.debut), QString::fromLatin1(c.format) };
    core::ChampPeriode au { QString::fromLatin1(c.fin), QString::fromLatin1(c.format) };
    EXPECT_EQ(core::FiltreDate(&du, &au, QStringLiteral("Ecritures"), QStringLiteral("Date")), QString::fromLatin1(c.attendu));
    EXPECT_EQ(du.texte, QString::fromLatin1(c.debutApres));
    EXPECT_EQ(au.texte, QString::fromLatin1(c.finApres));
}

INSTANTIATE_TEST_SUITE_P(Cas, FiltresDate, ::testing::ValuesIn(kFiltres), vztest::NomLisible());

// A null end field works like an empty one and leaves the range open; with no table name, the
// column stands without a leading dot.
TEST(FiltreDateColonne, TableOuChampSeuls)
{
    core::ChampPeriode du { QStringLiteral("01/01/07"), QStringLiteral("JMA") };
    EXPECT_EQ(core::FiltreDate(&du, nullptr, QString(), QStringLiteral("Date")), QStringLiteral("(Date >= #01/01/2007#)"));
    EXPECT_EQ(core::FiltreDate(&du, nullptr, QStringLiteral("E"), QString()), QStringLiteral("(E. >= #01/01/2007#)"));
}

} // namespace
