// The readers of delimited draft files: a field by its position, the dates of the eleven layouts
// and the file names a parameter set may hold.

#include "exchange/delimite.h"

#include <gtest/gtest.h>

namespace {

// Positions count from 1, so 0 gives an empty text, just as a position past the last field does;
// the result alone cannot tell a missing field from an empty one. Blanks around a field go first,
// then a matching pair of quotes, so "  'texte'  " gives texte, while a lone quote has no partner
// and stays.
TEST(LecturesDelimitees, ChampParPosition)
{
    const struct
    {
        const char* ligne;
        int position;
        const char* attendu;
    } cas[] = {
        { "a;b;c", 1, "a" },
        { "a;b;c", 3, "c" },
        { "a;b;c", 4, "" },
        { "a;b;c;", 4, "" },
        { "a;b;c;", 3, "c" },
        { "a;b;c", 0, "" },
        { "   ", 1, "" },
        { "x;  'texte'  ;y", 2, "texte" },
        { "x;\"entre guillemets\";y", 2, "entre guillemets" },
        { "x;';y", 2, "'" },
        { " 1 ; 2 ", 2, "2" },
    };
    for (const auto& c : cas)
        EXPECT_EQ(exchange::Get_Longueur(QString::fromUtf8(c.ligne), c.position, QStringLiteral(";")),
            QString::fromUtf8(c.attendu))
            << c.ligne << " " << c.position;
}

// The format number alone settles the order of the parts: "150208" under 1 and "021508" under 2
// are both 15 February 2008. With two-digit years, 30 gives 2030 and 51 gives 1951.
TEST(LecturesDelimitees, DatesDesOnzeDispositions)
{
    const struct
    {
        const char* texte;
        int format;
        QDate attendue;
    } cas[] = {
        { "150208", 1, QDate(2008, 2, 15) },
        { "021508", 2, QDate(2008, 2, 15) },
        { "080215", 3, QDate(2008, 2, 15) },
        { "15/02/08", 4, QDate(2008, 2, 15) },
        { "02/15/08", 5, QDate(2008, 2, 15) },
        { "08/02/15", 6, QDate(2008, 2, 15) },
        { "15022008", 7, QDate(2008, 2, 15) },
        { "02152008", 8, QDate(2008, 2, 15) },
        { "20080215", 9, QDate(2008, 2, 15) },
        { "15/02/2008", 10, QDate(2008, 2, 15) },
        { "02/15/2008", 11, QDate(2008, 2, 15) },
        // A four-digit year as written, a two-digit one windowed 1950-2049.
        { "15/02/2030", 10, QDate(2030, 2, 15) },
        { "15/02/1930", 10, QDate(1930, 2, 15) },
        { "15/02/30", 4, QDate(2030, 2, 15) },
        { "15/02/51", 4, QDate(1951, 2, 15) },
        { "31/02/08", 4, QDate() },
        { "xx/02/08", 4, QDate() },
    };
    // An impossible day or a non-numeric part must give a null date; two null QDate compare equal,
    // so those rows need no branch of their own.
    for (const auto& c : cas)
        EXPECT_EQ(exchange::DateDelimitee(QString::fromLatin1(c.texte), c.format), c.attendue)
            << c.texte << " " << c.format;
}

// Three characters after the dot are not enough: E.T_T is refused, and so is the extension OLD in
// either case.
TEST(LecturesDelimitees, NomsDeFichierDUnParametrage)
{
    const struct
    {
        const char* nom;
        bool valide;
    } cas[] = { { "Qorecr.txt", true }, { "ECR.DA1", true }, { "ECR.OLD", false }, { "ecr.old", false },
        { "ECR.TX", false }, { "ECRTXT", false }, { "E.T_T", false }, { "abc", false } };
    for (const auto& c : cas)
        EXPECT_EQ(exchange::NomFichierImportValide(QString::fromLatin1(c.nom)), c.valide) << c.nom;
}

} // namespace
