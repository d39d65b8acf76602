/*
 * Checks how switches are found and valued in a command line kept as one string. Presence is a
 * plain text search that ignores case, so a switch may match inside a longer word. A value starts
 * right after its switch, runs to the next slash or the end, and keeps the case it was typed in. A
 * separate exact search works on the line as given, and a line can also be built from a list of
 * arguments.
 */
#include "core/lignecommande.h"

#include "tests/support/noms.h"
#include <gtest/gtest.h>

using core::LigneCommande;

struct CasInterrupteur
{
    const char* ligne;
    const char* interrupteur;
    bool present;
    friend void PrintTo(const CasInterrupteur& c, std::ostream* os)
    {
        *os << c.ligne << " " << c.interrupteur;
    }
};

class Interrupteurs : public ::testing::TestWithParam<CasInterrupteur>
{
};

TEST_P(Interrupteurs, SontTrouvesCommeTexteDansLaLigneEnMajuscules)
{
    const CasInterrupteur& cas = GetParam();
    EXPECT_EQ(LigneCommande(QString::fromUtf8(cas.ligne)).contient(QString::fromUtf8(cas.interrupteur)),
        cas.present)
        << cas.ligne << " / " << cas.interrupteur;
}

// Since the search knows no word limits, DEBUG is found inside the folder name DEBUGAGE and
// /SILENT inside /SILENTX. /NOMUTEX does not hold /MUTEX, because its slash is followed by NO.
INSTANTIATE_TEST_SUITE_P(LigneCommande, Interrupteurs,
    ::testing::Values(CasInterrupteur { "/silent", "/SILENT", true },
        CasInterrupteur { "/DERSOC:ABC", "/DERSOC", true }, CasInterrupteur { "/DEBUG", "DEBUG", true },
        CasInterrupteur { "/CH:C:\\DEBUGAGE\\", "DEBUG", true },
        CasInterrupteur { "/NOMUTEX", "/MUTEX", false },
        CasInterrupteur { "/nomutex /mutex", "/MUTEX", true }, CasInterrupteur { "", "/SILENT", false },
        CasInterrupteur { "/SILENTX", "/SILENT", true },
        CasInterrupteur { "/REGSERVER", "/REGSERVEROLE", false }),
    vztest::NomLisible());

struct CasValeur
{
    const char* ligne;
    const char* interrupteur;
    const char* valeur;
    friend void PrintTo(const CasValeur& c, std::ostream* os) { *os << c.ligne; }
};

class Valeurs : public ::testing::TestWithParam<CasValeur>
{
};

TEST_P(Valeurs, CourentJusquAuProchainSlash)
{
    const CasValeur& cas = GetParam();
    EXPECT_EQ(LigneCommande(QString::fromUtf8(cas.ligne)).valeur(QString::fromUtf8(cas.interrupteur)),
        QString::fromUtf8(cas.valeur));
}

// The blank before the next slash belongs to the value, as in "c:\data ", and a colon does not end
// it. A switch that is absent and one with nothing after it both give an empty string, so the
// value alone cannot tell them apart.
INSTANTIATE_TEST_SUITE_P(LigneCommande, Valeurs,
    ::testing::Values(CasValeur { "/CH:C:\\Données\\Compta\\", "/CH:", "C:\\Données\\Compta\\" },
        CasValeur { "/ch:c:\\data /DEBUG", "/CH:", "c:\\data " },
        CasValeur { "/UT:poste12/SILENT", "/UT:", "poste12" }, CasValeur { "/DERSOC:", "/DERSOC:", "" },
        CasValeur { "/SILENT", "/CH:", "" },
        CasValeur { "/UTIMOT:jean:secret/DEBUG", "/UTIMOT:", "jean:secret" }),
    vztest::NomLisible());

TEST(LigneCommande, SansFinancierSeCompareTelQuelSurLaLigneNonConvertie)
{
    EXPECT_TRUE(LigneCommande(QStringLiteral("/X /SANSFINANCIER")).contientTel(u"/SANSFINANCIER"));
    // The same lower-case spelling would be found by contient; the exact search must refuse it.
    EXPECT_FALSE(LigneCommande(QStringLiteral("/sansfinancier")).contientTel(u"/SANSFINANCIER"));
}

TEST(LigneCommande, EstFaiteDesArgumentsSeparesParUnBlanc)
{
    EXPECT_EQ(
        LigneCommande::depuisArguments({ QStringLiteral("/DEBUG"), QStringLiteral("/CH:C:\\X\\") }).texte(),
        QStringLiteral("/DEBUG /CH:C:\\X\\"));
}

// In the typed line /UT: stands at index 7 and its value at 11. Counted in "STRASSE /UT:ABC" the
// value would start at 12, and the result would be "bc".
TEST(LigneCommande, LaValeurGardeSaPlaceMemeQuandLaMajusculeChangeDeLongueur)
{
    // "ß" upper-cases to "SS" in full Unicode; positions must not drift.
    EXPECT_EQ(LigneCommande(QStringLiteral("straße /UT:Abc")).valeur(u"/UT:"), QStringLiteral("Abc"));
}
