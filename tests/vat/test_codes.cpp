// The VAT codes and their letters, the value forms of the exchange files and the reference of a
// declaration.

#include "platform/vb/convention.h"
#include "platform/vb/dates.h"
#include "tests/support/noms.h"
#include "tests/support/texte.h"
#include "vat/codes.h"

#include <gtest/gtest.h>

namespace {

// One row ties a pair of functions that must undo each other over one table, so a single case
// checks the way to the display letter and the way back.
struct CasCode
{
    QString (*versAffiche)(const QString&);
    QString (*versStocke)(const QString&);
    const char* stocke;
    const char* affiche;
};

// Googletest finds this by argument-dependent lookup, so it must stay in the namespace of CasCode.
// A failing row then shows as "ET_T" and not as a dump of bytes.
void PrintTo(const CasCode& c, std::ostream* os) { *os << c.stocke << "_" << c.affiche; }

class CodesTVA : public ::testing::TestWithParam<CasCode>
{
};

TEST_P(CodesTVA, LeCodeStockeDonneSaLettreEtRetour)
{
    const CasCode& c = GetParam();
    EXPECT_EQ(c.versAffiche(QString::fromLatin1(c.stocke)), QString::fromLatin1(c.affiche));
    EXPECT_EQ(c.versStocke(QString::fromLatin1(c.affiche)), QString::fromLatin1(c.stocke));
}

// The same digit can stand in several tables: "0" gives "F" as a type and "L" as a direction. A
// new row must therefore name the two functions of its own table. The stored codes are text, "-1"
// included.
INSTANTIATE_TEST_SUITE_P(Tables, CodesTVA,
    ::testing::Values(CasCode { vat::LettreRegimeTVA, vat::CodeRegimeTVA, "ET", "T" },
        CasCode { vat::LettreRegimeTVA, vat::CodeRegimeTVA, "EM", "E" },
        CasCode { vat::LettreRegimeTVA, vat::CodeRegimeTVA, "RM", "M" },
        CasCode { vat::LettreRegimeTVA, vat::CodeRegimeTVA, "RT", "R" },
        CasCode { vat::CodeTypeTVA, vat::ValeurTypeTVA, "0", "F" }, CasCode { vat::CodeTypeTVA, vat::ValeurTypeTVA, "2", "I" },
        CasCode { vat::CodeTypeTVA, vat::ValeurTypeTVA, "5", "1" }, CasCode { vat::CodeTypeTVA, vat::ValeurTypeTVA, "6", "2" },
        CasCode { vat::CodeTypeTVA, vat::ValeurTypeTVA, "9", "T" },
        CasCode { vat::CodeTypeTauxTVA, vat::ValeurTypeTauxTVA, "1", "N" },
        CasCode { vat::CodeTypeTauxTVA, vat::ValeurTypeTauxTVA, "9", "T" },
        CasCode { vat::CodeTypeTauxTVA, vat::ValeurTypeTauxTVA, "3", "1" },
        CasCode { vat::CodeSensTVA, vat::ValeurSensTVA, "0", "L" }, CasCode { vat::CodeSensTVA, vat::ValeurSensTVA, "-1", "C" },
        CasCode { vat::CodeSensTVA, vat::ValeurSensTVA, "1", "D" }),
    vztest::NomLisible());

TEST(CodesTVAInconnus, UnCodeHorsDesTablesDonneLeTexteVideDansLesDeuxSens)
{
    // The braced list deduces one element type, so the eight functions must keep the same
    // signature, and an overload of one of them would stop this from compiling.
    for (auto f : { vat::CodeRegimeTVA, vat::LettreRegimeTVA, vat::CodeTypeTVA, vat::ValeurTypeTVA, vat::CodeTypeTauxTVA,
             vat::ValeurTypeTauxTVA, vat::CodeSensTVA, vat::ValeurSensTVA }) {
        // QString compares a null and an empty text as equal, so these lines accept either.
        EXPECT_EQ(f(QStringLiteral("X")), QString());
        EXPECT_EQ(f(QString()), QString());
    }
    // The stored digit of one table is not a letter of another.
    EXPECT_EQ(vat::CodeTypeTauxTVA(QStringLiteral("0")), QString());
    // "N" is the letter of rate type "1", which the table of VAT types does not know.
    EXPECT_EQ(vat::ValeurTypeTVA(QStringLiteral("N")), QString());
}

struct CasMontant
{
    double montant;
    const char* attendu;
};
void PrintTo(const CasMontant& c, std::ostream* os) { *os << c.attendu; }

class MontantXML : public ::testing::TestWithParam<CasMontant>
{
};

// Whatever the user's number format, grouping and comma included.
TEST_P(MontantXML, EcritLeMontantAuFormeXMLQuelQueSoitLeFormatDeLUtilisateur)
{
    // Comma with space, point with comma, comma with point: a separator taken from the user's
    // convention would change the text of 1234.5 in at least one round.
    for (const auto& [decimal, milliers] : { std::pair { u',', u' ' }, std::pair { u'.', u',' }, std::pair { u',', u'.' } }) {
        vb::convention().decimal = decimal;
        vb::convention().milliers = milliers;
        EXPECT_EQ(vat::MontantXML(GetParam().montant), QString::fromLatin1(GetParam().attendu));
    }
    // The convention is shared state, so it is put back for the tests that follow. The loop uses
    // EXPECT, which does not leave the function; an ASSERT failing there would skip this line.
    vb::reinitialiseConvention();
}

// Amounts are rounded to two decimals and lose their trailing zeros: 1234.567 gives "1234.57", 150
// gives "150". -0.001 rounds to zero and must drop its sign. 1.005 is held in binary slightly
// below its decimal value, yet has to round up to "1.01".
INSTANTIATE_TEST_SUITE_P(Montants, MontantXML,
    ::testing::Values(CasMontant { 1234.567, "1234.57" }, CasMontant { -2.5, "-2.5" }, CasMontant { 1234.5, "1234.5" },
        CasMontant { 1234567.891, "1234567.89" }, CasMontant { 150, "150" }, CasMontant { 0, "0" },
        CasMontant { -0.001, "0" }, CasMontant { 1.005, "1.01" }),
    vztest::NomLisible());

TEST(ValeursXML, UnTexteQuiNEstPasUnNombreDonneZero)
{
    EXPECT_EQ(vat::MontantXML(QStringLiteral("abc")), QStringLiteral("0"));
    // Text with a decimal point is read as a number and then written by the same rule, so the two
    // zeros go.
    EXPECT_EQ(vat::MontantXML(QStringLiteral("150.00")), QStringLiteral("150"));
    EXPECT_EQ(vat::MontantXML(vb::Variant()), QStringLiteral("0"));
}

TEST(ValeursXML, LaDateSEcritAnneeMoisJourAvecLeSiecleFenetre)
{
    EXPECT_EQ(vat::DateXML(vb::DateSerial(2008, 4, 30)), QStringLiteral("2008-04-30"));
    // Text dates are read day first, and two-digit years fall in a window: 08 becomes 2008, 95
    // becomes 1995.
    EXPECT_EQ(vat::DateXML(QStringLiteral("31/05/08")), QStringLiteral("2008-05-31"));
    EXPECT_EQ(vat::DateXML(QStringLiteral("01/02/95")), QStringLiteral("1995-02-01"));
    // An empty or unreadable date gives an empty text, unlike an amount, which falls back to "0".
    EXPECT_EQ(vat::DateXML(vb::Variant()), QString());
    EXPECT_EQ(vat::DateXML(QStringLiteral("pas une date")), QString());
}

TEST(ValeursXML, LeTypeDeDocumentSuitLeSigneLeSensEtLeBitQuatre)
{
    // The arguments are the flags, the direction and the amount. Direction times amount above zero
    // gives "F", otherwise "A".
    EXPECT_EQ(vat::TypeDocumentTVA(0, 1, 100), QStringLiteral("F"));
    EXPECT_EQ(vat::TypeDocumentTVA(0, -1, 100), QStringLiteral("A"));
    // Value 4 in the flags turns the sign round: -1 times 100 is negative, so the result becomes
    // "F".
    EXPECT_EQ(vat::TypeDocumentTVA(4, -1, 100), QStringLiteral("F"));
    // Value 4 is tested as a bit: with 64 set beside it, it still turns 100 into "A".
    EXPECT_EQ(vat::TypeDocumentTVA(4 | 64, 1, 100), QStringLiteral("A"));
    // Bit 8 changes nothing here; two negatives make a positive, hence "F".
    EXPECT_EQ(vat::TypeDocumentTVA(8, -1, -100), QStringLiteral("F"));
    EXPECT_EQ(vat::TypeDocumentTVA(0, 1, 0), QStringLiteral("A"));
    // Zero has no sign to turn, so it gives "A" with or without bit 4.
    EXPECT_EQ(vat::TypeDocumentTVA(4, -1, 0), QStringLiteral("A"));
}

TEST(ReferenceDeclaration, LeRegimeEtLePremierMoisDonnentLaReferenceEtLaReferenceRendLeRegime)
{
    const QString reference = vat::ReferenceDeclaration(QStringLiteral("T"), QStringLiteral("04/08"));
    EXPECT_EQ(reference, QStringLiteral("ET2008/04"));
    // The first two characters of a reference are the stored regime code, which leads back to the
    // letter.
    EXPECT_EQ(vat::LettreRegimeTVA(reference.left(2)), QStringLiteral("T"));
    EXPECT_EQ(vat::ReferenceDeclaration(QStringLiteral("E"), vb::DateSerial(2008, 12, 1)), QStringLiteral("EM2008/12"));
    // The two-letter code is accepted as well as the letter, and the year may have four digits.
    EXPECT_EQ(vat::ReferenceDeclaration(QStringLiteral("RT"), QStringLiteral("01/2009")), QStringLiteral("RT2009/01"));
    // An unknown regime or a month 13 gives an empty reference, not an error.
    EXPECT_EQ(vat::ReferenceDeclaration(QStringLiteral("X"), QStringLiteral("04/08")), QString());
    EXPECT_EQ(vat::ReferenceDeclaration(QStringLiteral("T"), QStringLiteral("13/08")), QString());
}

TEST(ReferenceDeclaration, LaPeriodeDUneReferenceCouvreUnMoisOuUnTrimestre)
{
    vb::DateVB debut, fin;
    ASSERT_TRUE(vat::PeriodeReference(QStringLiteral("ET2008/04"), debut, fin));
    EXPECT_EQ(debut, vb::DateSerial(2008, 4, 1));
    EXPECT_EQ(fin, vb::DateSerial(2008, 6, 30));
    ASSERT_TRUE(vat::PeriodeReference(QStringLiteral("RM2008/02"), debut, fin));
    // "RM" covers one month, and its end follows the calendar: 2008 is a leap year, so the 29th.
    EXPECT_EQ(fin, vb::DateSerial(2008, 2, 29));
    ASSERT_TRUE(vat::PeriodeReference(QStringLiteral("RT2008/11"), debut, fin));
    // A quarter counts three months from the month in the reference, whichever that is: November
    // 2008 runs to the end of January 2009.
    EXPECT_EQ(fin, vb::DateSerial(2009, 1, 31));
    // Refused in turn: an unknown regime, a month out of range, and a text without a period.
    EXPECT_FALSE(vat::PeriodeReference(QStringLiteral("XX2008/04"), debut, fin));
    EXPECT_FALSE(vat::PeriodeReference(QStringLiteral("ET2008/13"), debut, fin));
    EXPECT_FALSE(vat::PeriodeReference(QStringLiteral("INIT"), debut, fin));
}

} // namespace
