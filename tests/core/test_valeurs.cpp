/*
 * Pins down the date, rounding, number, list, text and memory helpers of core by comparing their
 * results with literal expectations. Where one rule has many inputs, a struct holds a case, a
 * suite parameterised on it makes the call, and an instantiation supplies the table, so a new case
 * is a new row. Dates go in as variants and come back as day/month/year text, which makes a wrong
 * century readable in the failure. The tolerant number readers run on a fixture that resets the vb
 * convention before each test; the other tests need no preparation.
 */
#include "core/valeurs.h"

#include "platform/vb/convention.h"
#include "platform/vb/dates.h"

#include "tests/support/noms.h"
#include <cmath>
#include <gtest/gtest.h>

using namespace core;

namespace {
// Takes year, month, day, the reverse of the order in which texteDate writes them.
vb::Variant date(int a, int m, int j)
{
    return vb::Variant(vb::DateSerial(a, m, j));
}
// Writes the date without leading zeros, so 1 January 1900 gives "1/1/1900"; the expected strings
// of the table must follow that form.
QString texteDate(const vb::Variant& v)
{
    // The kind is tested, not whether the value could be converted: a helper that handed back
    // date-like text instead of a real date would yield "(vide)" and fail.
    if (v.kind() != vb::Kind::Date) return QStringLiteral("(vide)");
    const vb::PartiesDate p = vb::decompose(vb::CDate(v));
    return QStringLiteral("%1/%2/%3").arg(p.jour).arg(p.mois).arg(p.annee);
}
}

// The window is 1950-2049 for a year typed with one or two digits; a date value and a year written
// with four digits keep their century.
struct CasSiecle
{
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores, as googletest requires.
    const char* nom;
    vb::Variant valeur;
    const char* attendu;
};

class SiecleDesDates : public ::testing::TestWithParam<CasSiecle>
{
};

TEST_P(SiecleDesDates, FixeLeSiecle)
{
    EXPECT_EQ(texteDate(DateSiecle(GetParam().valeur)), QString::fromUtf8(GetParam().attendu));
}

// The text rows sit on both sides of the pivot: "31/12/49" gives 2049 and "01/01/50" gives 1950.
// "29/02/00" must resolve to 2000, as 1900 had no 29 February. The rows built by date() check that
// real dates pass through unchanged, even 2105, which lies outside both centuries.
INSTANTIATE_TEST_SUITE_P(Cas, SiecleDesDates,
    ::testing::Values(CasSiecle { "Date2045Reste", date(2045, 3, 15), "15/3/2045" },
        CasSiecle { "Date1945Reste", date(1945, 3, 15), "15/3/1945" },
        CasSiecle { "Date2075Reste", date(2075, 3, 15), "15/3/2075" },
        CasSiecle { "Date1929Reste", date(1929, 3, 15), "15/3/1929" },
        CasSiecle { "Date2050Reste", date(2050, 1, 15), "15/1/2050" },
        CasSiecle { "Date1900Reste", date(1900, 1, 1), "1/1/1900" },
        CasSiecle { "Date1950Reste", date(1950, 1, 1), "1/1/1950" },
        CasSiecle { "Date2049Reste", date(2049, 12, 31), "31/12/2049" },
        CasSiecle { "Date2105HorsDesDeuxSiecles", date(2105, 3, 15), "15/3/2105" },
        CasSiecle { "Bissextile2008", date(2008, 2, 29), "29/2/2008" },
        CasSiecle { "Texte30Est2030", vb::Variant(QStringLiteral("15/01/30")), "15/1/2030" },
        CasSiecle { "Texte49Est2049", vb::Variant(QStringLiteral("31/12/49")), "31/12/2049" },
        CasSiecle { "Texte50Est1950", vb::Variant(QStringLiteral("01/01/50")), "1/1/1950" },
        CasSiecle { "Texte45Est2045", vb::Variant(QStringLiteral("15/03/45")), "15/3/2045" },
        CasSiecle { "TexteSurQuatreChiffresGardeSonAnnee2045", vb::Variant(QStringLiteral("15/03/2045")),
            "15/3/2045" },
        CasSiecle { "TexteSurQuatreChiffresGardeSonAnnee1945", vb::Variant(QStringLiteral("15/03/1945")),
            "15/3/1945" },
        CasSiecle { "TexteSurQuatreChiffresGardeSonAnnee2075", vb::Variant(QStringLiteral("15/03/2075")),
            "15/3/2075" },
        CasSiecle { "Texte29FevrierDe00", vb::Variant(QStringLiteral("29/02/00")), "29/2/2000" }),
    [](const ::testing::TestParamInfo<CasSiecle>& i) { return std::string(i.param.nom); });

// A plain number is refused as well: VB would convert 12 to 11 January 1900, but here only dates
// and text that reads as a date are expected to give a result.
TEST(DateSiecle, EstVidePourCeQuiNEstPasUneDate)
{
    EXPECT_TRUE(DateSiecle(vb::Variant(QStringLiteral("bonjour"))).isEmpty());
    EXPECT_TRUE(DateSiecle(vb::Variant(vb::Null)).isEmpty());
    EXPECT_TRUE(DateSiecle(vb::Variant(12)).isEmpty());
}

TEST(DateSiecle, GardeLHeure)
{
    // The whole part of the serial is the day and the fraction the time, so adding 0.5 means noon.
    // The date is rebuilt from its serial because DateSerial gives midnight.
    const vb::Variant v = DateSiecle(vb::Variant(vb::DateVB(vb::DateSerial(2045, 3, 15).serie + 0.5)));
    EXPECT_DOUBLE_EQ(vb::CDate(v).serie - std::floor(vb::CDate(v).serie), 0.5);
}

struct CasArrondi
{
    double nombre;
    // May be negative, and then counts as zero: 7.5 with -1 is expected to give 8, where rounding
    // to tens would give 10.
    int decimales;
    double attendu;
    // Googletest finds this friend through the argument's type and prints a case as, say, 2.345_2
    // instead of its raw bytes.
    friend void PrintTo(const CasArrondi& c, std::ostream* os) { *os << c.nombre << "_" << c.decimales; }
};
class Arrondis : public ::testing::TestWithParam<CasArrondi>
{
};
TEST_P(Arrondis, MonteLesMoitiesEtAbsorbeLesErreursBinaires)
{
    EXPECT_DOUBLE_EQ(Arrondi(GetParam().nombre, GetParam().decimales), GetParam().attendu);
}
INSTANTIATE_TEST_SUITE_P(Valeurs, Arrondis,
    ::testing::Values(CasArrondi { 2.345, 2, 2.35 }, CasArrondi { -2.345, 2, -2.34 },
        CasArrondi { 2.5, 0, 3 }, CasArrondi { -2.5, 0, -2 }, CasArrondi { 1.005, 2, 1.01 },
        CasArrondi { 1234.56789, 4, 1234.5679 }, CasArrondi { 7.5, -1, 8 },
        CasArrondi { 0.123456, 6, 0.123456 }),
    vztest::NomLisible());

class ValeursTolerantes : public ::testing::Test
{
protected:
    void SetUp() override { vb::reinitialiseConvention(); }
};

// The number is read from the start of the text up to the first character that does not fit, and
// text with no leading number gives 0. Exact comparison of doubles is sound here because 12.5 and
// 3.25 have exact binary forms.
TEST_F(ValeursTolerantes, ValNumNeLevePasEtLitLeNombreDeTete)
{
    EXPECT_EQ(ValNum(vb::Variant(vb::Null)), 0);
    EXPECT_EQ(ValNum(vb::Variant(QString())), 0);
    EXPECT_EQ(ValNum(vb::Variant(QStringLiteral("mot"))), 0);
    EXPECT_EQ(ValNum(vb::Variant(QStringLiteral("12abc"))), 12);
    EXPECT_EQ(ValNum(vb::Variant(QStringLiteral("12,5"))), 12.5);
    EXPECT_EQ(ValNum(vb::Variant(QStringLiteral("3.25x"))), 3.25);
}

// A leading space is skipped and a trailing unit ignored, so " 7,25 EUR" and "7.25 EUR" both give
// 7.25.
TEST_F(ValeursTolerantes, ValDecimaleLitLaVirguleOuLePoint)
{
    EXPECT_EQ(ValDecimale(vb::Variant(QStringLiteral("12,5"))), 12.5);
    EXPECT_EQ(ValDecimale(vb::Variant(QStringLiteral(" 7,25 EUR"))), 7.25);
    EXPECT_EQ(ValDecimale(vb::Variant(QStringLiteral("7.25 EUR"))), 7.25);
    EXPECT_EQ(ValDecimale(vb::Variant(vb::Null)), 0);
}

// The output has a point even when the input had a comma, and a whole number gets no decimal part.
TEST_F(ValeursTolerantes, NumTexteEcritLePointDecimal)
{
    EXPECT_EQ(NumTexte(vb::Variant(QStringLiteral("12,5"))), QStringLiteral("12.5"));
    EXPECT_EQ(NumTexte(vb::Variant(3)), QStringLiteral("3"));
}

// Null, an unset variant and zero-length text count as empty; the number 0 and a single space are
// real values. TexteOuVide likewise keeps surrounding spaces, so callers that want them gone must
// trim.
TEST(Valeurs, EstVideEtSansNull)
{
    EXPECT_TRUE(EstVide(vb::Variant(vb::Null)));
    EXPECT_TRUE(EstVide(vb::Variant()));
    EXPECT_TRUE(EstVide(vb::Variant(QString())));
    EXPECT_FALSE(EstVide(vb::Variant(0)));
    EXPECT_FALSE(EstVide(vb::Variant(QStringLiteral(" "))));
    EXPECT_EQ(vb::CStr(SansNull(vb::Variant(vb::Null))), QString());
    EXPECT_EQ(vb::CStr(SansNull(vb::Variant(QStringLiteral("x")))), QStringLiteral("x"));
    EXPECT_EQ(TexteOuVide(vb::Variant(vb::Null)), QString());
    EXPECT_EQ(TexteOuVide(vb::Variant()), QString());
    EXPECT_EQ(TexteOuVide(vb::Variant(12)), QStringLiteral("12"));
    EXPECT_EQ(TexteOuVide(vb::Variant(QStringLiteral(" x "))), QStringLiteral(" x "));
}

struct CasListe
{
    const char* liste;
    int numero;
    // An empty string stands both for an element that is empty ("a;;c", 2) and for a number
    // outside the list (0 or 4 in "a;b;c"); the result alone cannot tell them apart.
    const char* element;
    friend void PrintTo(const CasListe& c, std::ostream* os) { *os << c.liste << "_" << c.numero; }
};
class ElementsDeListe : public ::testing::TestWithParam<CasListe>
{
};
TEST_P(ElementsDeListe, SontNumerotesDepuisUn)
{
    EXPECT_EQ(ElementListe(QString::fromUtf8(GetParam().liste), GetParam().numero),
        QString::fromUtf8(GetParam().element));
}
INSTANTIATE_TEST_SUITE_P(Listes, ElementsDeListe,
    ::testing::Values(CasListe { "a;b;c", 1, "a" }, CasListe { "a;b;c", 3, "c" }, CasListe { "a;b;c", 4, "" },
        CasListe { "a;b;c", 0, "" }, CasListe { "a;;c", 2, "" }, CasListe { ";", 2, "" },
        CasListe { "", 1, "" }),
    vztest::NomLisible());

TEST(Listes, NombreAjoutEtRecherche)
{
    EXPECT_EQ(NombreElements(QString()), 0);
    // The count is the separators plus one, so a lone ";" makes two empty elements, while empty
    // text makes none.
    EXPECT_EQ(NombreElements(QStringLiteral(";")), 2);
    // The string "|x" does not occur in the text, yet three elements are expected: the "|" must
    // split without the "x" that follows it.
    EXPECT_EQ(NombreElements(QStringLiteral("a|b|c"), QStringLiteral("|x")), 3);
    QString liste;
    // Changes the list in place, and writes no separator in front of the first element.
    AjouteElement(liste, QStringLiteral("401"));
    AjouteElement(liste, QStringLiteral("411"));
    EXPECT_EQ(liste, QStringLiteral("401;411"));
    EXPECT_TRUE(DansListe(liste, QStringLiteral("411")));
    // Elements are compared whole: "41" is the start of "411" but not an element.
    EXPECT_FALSE(DansListe(liste, QStringLiteral("41")));
    EXPECT_EQ(ElementListe(QStringLiteral("x,y"), 2, QStringLiteral(",")), QStringLiteral("y"));
}

TEST(Listes, ExtraitCoupeSansEgardALaCasse)
{
    QString texte = QStringLiteral("Compte AND Journal and Date");
    // Cuts at the first match, returns what precedes it and leaves the remainder in the argument;
    // the second "and" stays for a later call.
    EXPECT_EQ(Extrait(texte, QStringLiteral(" and ")), QStringLiteral("Compte"));
    EXPECT_EQ(texte, QStringLiteral("Journal and Date"));
    QString seul = QStringLiteral("tout");
    // With no separator left, the whole text is returned and the argument emptied, which lets a
    // loop stop on empty text.
    EXPECT_EQ(Extrait(seul, QStringLiteral(";")), QStringLiteral("tout"));
    EXPECT_TRUE(seul.isEmpty());
}

TEST(Textes, CrochetsEtLignes)
{
    EXPECT_EQ(AjouteCrochets(QStringLiteral("Nom")), QStringLiteral("[Nom]"));
    // Bracketing is idempotent, and an empty name stays empty rather than becoming "[]".
    EXPECT_EQ(AjouteCrochets(QStringLiteral("[Nom]")), QStringLiteral("[Nom]"));
    EXPECT_EQ(AjouteCrochets(QString()), QString());
    EXPECT_EQ(EnleveCrochets(QStringLiteral("[Nom]")), QStringLiteral("Nom"));
    // Spaces and line breaks go from both ends; the break between the lines survives.
    EXPECT_EQ(TrimLignes(QStringLiteral("\r\n  a\r\nb \n")), QStringLiteral("a\r\nb"));
    EXPECT_EQ(TrimLignes(QStringLiteral(" \r\n ")), QString());
}

TEST(Textes, TexteRTFDonneLeTexteSimple)
{
    // The signature is case-sensitive: an upper-case RTF keyword does not qualify.
    EXPECT_FALSE(EstRTF(QStringLiteral("{\\RTF1")));
    EXPECT_EQ(TexteRTF(QStringLiteral("pas riche")), QStringLiteral("pas riche"));
    const QString riche
        = QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red0\\green0\\blue0;}"
                         "\\pard\\f0\\fs20 Caf\\'e9 {\\b cr\\u232?me}\\par Ligne 2\\tab fin\\par}");
    EXPECT_EQ(TexteRTF(riche), QStringLiteral("Café crème\r\nLigne 2\tfin"));
}

TEST(Memoire, ChaineAnsiDumpEtMotLong)
{
    // The zero byte in the middle ends the string for ChaineAnsi, so "suite" must not appear in
    // the result.
    const char octets[] = "Caf\xe9\0suite";
    EXPECT_EQ(ChaineAnsi(octets), QStringLiteral("Café"));
    EXPECT_EQ(ChaineAnsi(octets, 2), QStringLiteral("Ca"));
    const unsigned char donnees[] = { 0x41, 0x01, 0xFF };
    const QString dump = DumpMemoire(donnees, 3);
    // The address differs between runs, so the text before it and the text after it are checked
    // separately.
    EXPECT_TRUE(dump.startsWith(QStringLiteral("DEBUG: Dump hexa de l'adresse mémoire 0x")));
    EXPECT_TRUE(dump.contains(QStringLiteral(":\r\n41 01 FF \r\n\r\nCaractères:A•ÿ"))) << dump.toStdString();
    EXPECT_EQ(MotLong(1, 2), 0x00010002);
    EXPECT_EQ(MotLong(-1, -1), -1);
    // The low word -32768 has the bits 0x8000; extending its sign into the upper half would
    // overwrite the 0x7FFF there.
    EXPECT_EQ(MotLong(0x7FFF, -32768), 0x7FFF8000);
}
