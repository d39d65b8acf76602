// The formatting of exported values: zone items, a zone's own format, the fiscal rules and the
// small text routines, as tables of cases.

#include "exports/definitions.h"
#include "exports/execution.h"
#include "exports/formatage.h"
#include "platform/dao/constantes.h"
#include "platform/vb/dates.h"
#include "tests/support/noms.h"

#include <gtest/gtest.h>

using namespace exports;

namespace {

// Checks the routines that turn values into export text, without opening a database or a file.
// Three tables of cases feed parameterized tests, for a zone's own format, the fiscal rules and
// delimited lines, so a new case there is one more row in its table. The plain tests at the centre
// cover the text form of a zone, with its length and format, the joined list of zones and the
// small text routines.
struct CasFormat
{
    const char* nom;
    vb::Variant valeur;
    int type;
    const char* format;
    const char* attendu;
};
void PrintTo(const CasFormat& c, std::ostream* os)
{
    *os << c.nom;
}

class FormatDeZone : public ::testing::TestWithParam<CasFormat>
{
};

TEST_P(FormatDeZone, DonneLeTexteAttendu)
{
    const CasFormat& c = GetParam();
    EXPECT_EQ(AppliqueFormat(c.valeur, c.type, QString::fromUtf8(c.format)), QString::fromUtf8(c.attendu));
}

// A format on a number can be a picture such as "0.00" or a calculation: 2500 with "/1000" gives
// "2,5", with a decimal comma. On a text the format is put in front, except that an empty text
// stays empty. For dates, JJ, MM and AA stand for day, month and year, and a null date gives an
// empty text.
const CasFormat kFormats[] = {
    { "ZeroDeuxDecimales", vb::Variant(0), dao::dbDouble, "0.00", "0,00" },
    { "ZeroPlusUn", vb::Variant(0), dao::dbCurrency, "+1", "1" },
    { "MultiplieParCent", vb::Variant(12.5), dao::dbDouble, "*100", "1250" },
    { "DiviseParMille", vb::Variant(2500), dao::dbLong, "/1000", "2,5" },
    { "TexteDevant", vb::Variant(QStringLiteral("ABC")), dao::dbText, "X", "XABC" },
    { "TexteVideResteVide", vb::Variant(QString()), dao::dbText, "X", "" },
    { "SansFormat", vb::Variant(12.5), dao::dbDouble, "", "12,5" },
    { "DateJJMMAA", vb::Variant(vb::DateSerial(2008, 3, 5)), dao::dbDate, "JJMMAA", "050308" },
    { "DateAQuatreChiffres", vb::Variant(vb::DateSerial(2008, 3, 5)), dao::dbDate, "JJ/MM/AAAA", "05/03/2008" },
    { "DateVide", vb::Variant(), dao::dbDate, "JJMMAA", "" },
};
INSTANTIATE_TEST_SUITE_P(Valeurs, FormatDeZone, ::testing::ValuesIn(kFormats), vztest::NomLisible());

struct CasFiscal
{
    const char* nom;
    vb::Variant valeur;
    int type;
    int longueur;
    const char* attendu; // nullptr: refused, it does not fit
};
void PrintTo(const CasFiscal& c, std::ostream* os)
{
    *os << c.nom;
}

class ReglesFiscales : public ::testing::TestWithParam<CasFiscal>
{
};

TEST_P(ReglesFiscales, DonnentLeTexteAttendu)
{
    const CasFiscal& c = GetParam();
    const std::optional<QString> t = FormateFiscal(c.valeur, c.type, c.longueur);
    // A refusal is an empty optional, not a shortened text, so the case ends here.
    if (!c.attendu) {
        EXPECT_FALSE(t.has_value()) << t.value_or(QString()).toStdString();
        return;
    }
    // Has to be an ASSERT: reading an empty optional on the next line would be undefined
    // behaviour.
    ASSERT_TRUE(t.has_value());
    EXPECT_EQ(*t, QString::fromUtf8(c.attendu));
}

const CasFiscal kFiscaux[] = {
    { "MontantComplete", vb::Variant(12.5), dao::dbDouble, 8, "00012.50" },
    { "NegatifSigneDevant", vb::Variant(-1.5), dao::dbDouble, 6, "-01.50" },
    { "TropLongRefuse", vb::Variant(123456.5), dao::dbDouble, 6, nullptr },
    { "NegatifJusteALaLongueur", vb::Variant(-1.5), dao::dbDouble, 5, "-1.50" },
    { "NulCommeZero", vb::Variant(), dao::dbCurrency, 6, "000.00" },
    { "TexteSansAccentsComplete", vb::Variant(QStringLiteral(" été")), dao::dbText, 6, "ETE   " },
    { "TexteCoupe", vb::Variant(QStringLiteral("Fournisseurs")), dao::dbText, 4, "FOUR" },
    { "DateAnMoisJour", vb::Variant(vb::DateSerial(2008, 12, 31)), dao::dbDate, 2, "081231" },
    { "DateVideEnBlancs", vb::Variant(), dao::dbDate, 6, "      " },
};
INSTANTIATE_TEST_SUITE_P(Valeurs, ReglesFiscales, ::testing::ValuesIn(kFiscaux), vztest::NomLisible());

TEST(ZonesExport, LongueurEtFormatLusDeLItem)
{
    // A zone is one string: name, tab, length in parentheses, tab, then the format in brackets if
    // there is one. A missing length reads as 0 and a missing format as an empty text.
    const QString date = ItemZone(QStringLiteral("Création"), 6, QStringLiteral("JJMMAA"));
    EXPECT_EQ(date, QStringLiteral("Création\t(6)\t[JJMMAA]"));
    EXPECT_EQ(LongueurZone(date), 6);
    EXPECT_EQ(FormatZone(date), QStringLiteral("JJMMAA"));
    EXPECT_EQ(LongueurZone(QStringLiteral("Solde\t(15)\t")), 15);
    EXPECT_EQ(FormatZone(QStringLiteral("Solde\t(15)\t")), QString());
    EXPECT_EQ(LongueurZone(QStringLiteral("Solde")), 0);
    // A format longer than the zone makes the zone as long.
    EXPECT_EQ(ChangeFormat(QStringLiteral("Compte\t(6)\t"), QStringLiteral("00000000")), QStringLiteral("Compte\t(8)\t[00000000]"));
    // A blank format removes the brackets and leaves the length as it was.
    EXPECT_EQ(ChangeFormat(QStringLiteral("Compte\t(6)\t[X]"), QStringLiteral(" ")), QStringLiteral("Compte\t(6)\t"));
    EXPECT_EQ(ChangeLongueur(QStringLiteral("Compte\t(6)\t[X]"), 9), QStringLiteral("Compte\t(9)\t[X]"));
}

TEST(ZonesExport, ListeChampsJointEtRedecoupe)
{
    // "}{" stands only between zones, so a single zone is stored bare. A blank list splits into no
    // zone at all, not into one blank zone.
    EXPECT_EQ(ListeChamps({ "a", "b", "c" }), QStringLiteral("a}{b}{c"));
    EXPECT_EQ(ListeChamps({ "a" }), QStringLiteral("a"));
    EXPECT_EQ(ZonesDeListe(QStringLiteral("a}{b}{c")), QStringList({ "a", "b", "c" }));
    EXPECT_EQ(ZonesDeListe(QStringLiteral("a")), QStringList({ "a" }));
    EXPECT_TRUE(ZonesDeListe(QStringLiteral("  ")).isEmpty());
}

TEST(TextesExport, RetoursTrisEtAccents)
{
    // 150 + 2 + 148 makes 300 characters, over the limit of 255. The carriage return goes, and the
    // line feed at the break has to survive the cut.
    const QString memo = QString(150, u'a') + QStringLiteral("\r\n") + QString(148, u'b');
    const QString coupe = SansRetour(memo, 255);
    EXPECT_LE(coupe.size(), 255);
    EXPECT_FALSE(coupe.contains(u'\r'));
    EXPECT_TRUE(coupe.contains(u'\n'));
    // The sort words are overwritten by as many blanks, so the text keeps its length: five blanks
    // for " DESC", four for " ASC".
    EXPECT_EQ(SansAscDesc(QStringLiteral("[PlanCp].[Compte] DESC, [PlanCp].[Intitule] ASC")),
        QStringLiteral("[PlanCp].[Compte]     , [PlanCp].[Intitule]    "));
    // The ligature is put in upper case as one character, not split into two letters.
    EXPECT_EQ(SansAccent(QStringLiteral("Réglé à Noël, œuvre")), QStringLiteral("REGLE A NOEL, ŒUVRE"));
}

struct CasLigne
{
    const char* nom;
    QStringList valeurs;
    const char* separateur;
    const char* attendu;
};
void PrintTo(const CasLigne& c, std::ostream* os)
{
    *os << c.nom;
}

class LignesDelimitees : public ::testing::TestWithParam<CasLigne>
{
};

TEST_P(LignesDelimitees, SeparentEtProtegentLesValeurs)
{
    const CasLigne& c = GetParam();
    // The line end is added here, so the expected texts in the table leave it out.
    EXPECT_EQ(LigneDelimitee(c.valeurs, QString::fromUtf8(c.separateur)), QString::fromUtf8(c.attendu) + QStringLiteral("\r\n"));
}

// A blank separator means the default: apostrophes around values, commas between, and an
// apostrophe inside a value doubled. A real separator follows every value, the last included; a
// value holding it or a double quote is wrapped in double quotes, with inner ones doubled. A
// leading = or @ gets an apostrophe in front so that a spreadsheet reads text, but "-12,50" must
// stay a number.
const CasLigne kLignes[] = {
    { "SeparateurParDefaut", { "a", "b" }, "", "'a','b'" },
    { "SeparateurDeBlancs", { "a", "b" }, "   ", "'a','b'" },
    { "Barre", { "a", "b" }, "|", "a|b|" },
    { "PointVirgule", { "a", "b", "c" }, ";", "a;b;c;" },
    { "ValeurAvecLeSeparateur", { "a;b", "c" }, ";", "\"a;b\";c;" },
    { "ValeurAvecGuillemet", { "2\" x", "c" }, ";", "\"2\"\" x\";c;" },
    { "ApostropheDoubleeParDefaut", { "l'eau", "b" }, "", "'l''eau','b'" },
    { "FormuleNeutralisee", { "=1+1", "@A1" }, ";", "'=1+1;'@A1;" },
    { "MontantNegatifIntact", { "-12,50" }, ";", "-12,50;" },
};
INSTANTIATE_TEST_SUITE_P(Valeurs, LignesDelimitees, ::testing::ValuesIn(kLignes), vztest::NomLisible());

} // namespace
