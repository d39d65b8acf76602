// FormateValeur: masks, choice lists, boolean and symbolic codes, amounts in words.

#include "print/formatage.h"
#include "core/etat.h"
#include "core/processus.h"
#include "platform/vb/convention.h"
#include "platform/vb/dates.h"
#include "tests/support/texte.h"

#include <gtest/gtest.h>

namespace print {
namespace {

// Each row becomes a separate test: the input goes through the formatter, the result is compared
// with the exact text expected, and nom, passed to the lambda at the end of the table, makes the
// test's name. The tables that follow work alike, and their SetUp sets the shared state again
// before each row. This one pairs an amount and its currency with the words expected.
struct CasLettres
{
    const char* nom;
    // Signed: a negative amount gives the same words after "moins", so -5 gives "moins cinq
    // francs".
    double montant;
    // True writes euros and cents, false francs and centimes.
    bool euro;
    // Empty for an amount that is not put into words: zero, 0.004, or 1e12 in either sign.
    const char* texte;
};

class Lettres : public ::testing::TestWithParam<CasLettres>
{
protected:
    // The convention lives outside the fixture, so a test run earlier in the same process could
    // otherwise change the text expected here.
    void SetUp() override { vb::reinitialiseConvention(); }
};

TEST_P(Lettres, EcritLeMontantEnFrancais)
{
    EXPECT_EQ(MontantEnLettres(GetParam().montant, GetParam().euro), QString::fromUtf8(GetParam().texte));
}

// The s of quatre-vingts and cents stays at the end of the number and before millions, but goes
// before mille or another numeral: 80 gives "quatre-vingts francs", 80000 "quatre-vingt mille
// francs", 201 "deux cent un francs". "Et" joins 21 and 71, not 81 or 91. Round millions and
// milliards take "de" before the currency. 999999999999.99 is still written out; one centime more,
// 1e12, gives an empty text.
INSTANTIATE_TEST_SUITE_P(MontantEnLettres, Lettres,
    ::testing::Values(CasLettres { "Un", 1, false, "un franc" }, CasLettres { "VingtEtUn", 21, false, "vingt et un francs" },
        CasLettres { "SoixanteEtOnze", 71, false, "soixante et onze francs" },
        CasLettres { "SoixanteDixSept", 77, false, "soixante-dix-sept francs" },
        CasLettres { "QuatreVingts", 80, false, "quatre-vingts francs" },
        CasLettres { "QuatreVingtUn", 81, false, "quatre-vingt-un francs" },
        CasLettres { "QuatreVingtOnze", 91, false, "quatre-vingt-onze francs" },
        CasLettres { "QuatreVingtDixSept", 97, false, "quatre-vingt-dix-sept francs" },
        CasLettres { "Cent", 100, false, "cent francs" }, CasLettres { "CentVingt", 120, false, "cent vingt francs" },
        CasLettres { "DeuxCents", 200, false, "deux cents francs" },
        CasLettres { "DeuxCentUn", 201, false, "deux cent un francs" }, CasLettres { "Mille", 1000, false, "mille francs" },
        CasLettres { "MilleCent", 1100, false, "mille cent francs" },
        CasLettres { "VingtEtUnMille", 21000, false, "vingt et un mille francs" },
        CasLettres { "UnMillion", 1000000, false, "un million de francs" },
        CasLettres { "DeuxMilliards", 2000000000, false, "deux milliards de francs" },
        CasLettres { "UnCentime", 0.01, false, "un centime" },
        CasLettres { "UnFrancCinquante", 1.5, false, "un franc et cinquante centimes" },
        CasLettres { "MoinsCinq", -5, false, "moins cinq francs" }, CasLettres { "MoinsCent", -100, false, "moins cent francs" },
        CasLettres { "MoinsCinquanteCentimes", -0.5, false, "moins cinquante centimes" },
        CasLettres { "Euros", 21.21, true, "vingt et un euros et vingt et un cents" },
        CasLettres { "QuatreVingtMille", 80000, false, "quatre-vingt mille francs" },
        CasLettres { "DeuxCentMille", 200000, false, "deux cent mille francs" },
        CasLettres { "DeuxCentsMillions", 200000000, false, "deux cents millions de francs" },
        CasLettres { "QuatreVingtsMillions", 80000000, false, "quatre-vingts millions de francs" },
        CasLettres { "CinqCentsEuros", 500, true, "cinq cents euros" },
        CasLettres { "TroisCentQuatreVingts", 380, false, "trois cent quatre-vingts francs" },
        CasLettres { "QuatreVingtsCentimes", 0.8, false, "quatre-vingts centimes" },
        CasLettres { "MaximumEnToutesLettres", 999999999999.99, false,
            "neuf cent quatre-vingt-dix-neuf milliards neuf cent quatre-vingt-dix-neuf millions neuf cent "
            "quatre-vingt-dix-neuf mille neuf cent quatre-vingt-dix-neuf francs et quatre-vingt-dix-neuf centimes" },
        CasLettres { "MilleMilliards", 1e12, false, "" }, CasLettres { "MoinsMilleMilliards", -1e12, false, "" },
        CasLettres { "Zero", 0, false, "" }, CasLettres { "MoinsQuUnDemiCentime", 0.004, false, "" }),
    [](const auto& i) { return std::string(i.param.nom); });

struct CasFormat
{
    const char* nom;
    // A Variant, since the rows mix numbers, a date, booleans and strings.
    vb::Variant valeur;
    // A number or date mask, a code in braces, or a choice list opened by a quote.
    const char* format;
    const char* attendu;
};

class Formats : public ::testing::TestWithParam<CasFormat>
{
protected:
    void SetUp() override { vb::reinitialiseConvention(); }
};

TEST_P(Formats, DonneLeTexteAMontrer)
{
    // The result goes through CStr, so the comparison is made on text whatever the row's value
    // was.
    EXPECT_EQ(vb::CStr(FormateValeur(GetParam().valeur, QString::fromUtf8(GetParam().format))),
        QString::fromUtf8(GetParam().attendu));
}

// Codes are read in either case, as {COCHE} and {coche} show. In a choice list the order matters:
// with "':Tout;3:Trois" the first entry has no key and takes the value 3 before the entry for 3 is
// reached. A value that matches no entry, like Z, comes back as it was.
INSTANTIATE_TEST_SUITE_P(FormateValeur, Formats,
    ::testing::Values(CasFormat { "SansFormat", 12.5, "", "12,5" }, CasFormat { "Montant", 1234.5, "#,##0.00", "1 234,50" },
        CasFormat { "Pourcentage", 0.0, "{%}", "" }, CasFormat { "Date", vb::DateSerial(2008, 3, 5), "dd/mm/yy", "05/03/08" },
        CasFormat { "CocheFaux", false, "{COCHE}", " " }, CasFormat { "CocheVrai", true, "{coche}", "×" },
        CasFormat { "OuiNonN", "N", "{OUI/NON}", "Non" }, CasFormat { "OuiNonO", "O", "{OUI/NON}", "Oui" },
        CasFormat { "SensDebit", 1, "{SENS}", "Débit" }, CasFormat { "SensCredit", -1, "{SENS}", "Crédit" },
        CasFormat { "TypePNet", "n", "{TYPEP}", "Net" }, CasFormat { "TypePNetLe", "L", "{TYPEP}", "Net Le" },
        CasFormat { "ChoixSansCorrespondance", "Z", "'&Achat;&Vente", "Z" },
        CasFormat { "ChoixVideMasqueLesSuivants", 3, "':Tout;3:Trois", "Tout" },
        CasFormat { "FichierImage", "a.bmp", "{fichier image}", "a.bmp" },
        CasFormat { "Lettres", 21, "{LETTRES}", "vingt et un francs" }),
    [](const auto& i) { return std::string(i.param.nom); });

} // namespace

struct CasLargeur
{
    const char* nom;
    const char* masques;
    // The part after the point is the number of decimals to keep; X there takes the dossier's own
    // number.
    const char* format;
    const char* tronques;
    // The figure before the point, plus one for the point if there is one, plus the decimals:
    // "5.2" gives 5 + 1 + 2 = 8, "5.0" gives 6 and "5" gives 5.
    int longueur;
};

class Largeurs : public ::testing::TestWithParam<CasLargeur>
{
protected:
    // Gives X its value: "5.X" then cuts to two decimals and counts 5 + 1 + 2 = 8.
    void SetUp() override { core::dossier().NbDecimalesDossier = 2; }
    // As a member it is built before SetUp runs, so it already exists when the dossier is written
    // to, and it lasts until the test's end.
    core::Processus m_processus { core::Processus::Plateforme::Neuve };
};

TEST_P(Largeurs, CoupeLesDecimalesDesMasques)
{
    EXPECT_EQ(TronqueDecimalesListe(QString::fromLatin1(GetParam().masques), QString::fromLatin1(GetParam().format)),
        QString::fromLatin1(GetParam().tronques));
}

TEST_P(Largeurs, CompteLesCaracteresDuFormat)
{
    EXPECT_EQ(LongueurFormatNum(QString::fromLatin1(GetParam().format)), GetParam().longueur);
}

// Each section between semicolons is cut on its own, and one without decimals, empty or "#", is
// left alone. A format ending in 0 decimals removes the mask's point as well, while a format
// without a point cuts nothing. A semicolon that ends the mask is dropped.
INSTANTIATE_TEST_SUITE_P(FormatsNumeriques, Largeurs,
    ::testing::Values(CasLargeur { "DeuxDecimales", "#,0.000;-#,0.000", "5.2", "#,0.00;-#,0.00", 8 },
        CasLargeur { "SansDecimale", "#,0.000;-#,0.000", "5.0", "#,0;-#,0", 6 },
        CasLargeur { "SansPoint", "#,0.000;-#,0.000", "5", "#,0.000;-#,0.000", 5 },
        CasLargeur { "DecimalesDuDossier", "#,0.000", "5.X", "#,0.00", 8 },
        CasLargeur { "SectionSansPoint", "#,0.000;;#", "7.1", "#,0.0;;#", 9 },
        CasLargeur { "PointFinal", "#,0.000;", "5.2", "#,0.00", 8 }),
    [](const auto& i) { return std::string(i.param.nom); });

} // namespace print
