// What an entry field accepts and how it shows it, on the fields of the windows.

#include "platform/saisie/controle.h"

#include "platform/vb/convention.h"

#include "tests/support/noms.h"
#include <gtest/gtest.h>

using namespace saisie;

namespace {

// Passed to verifie as today's date, so that partial dates give the same answer whenever the tests
// run: "15" becomes 15/03/24 and "15/4" becomes 15/04/24.
const QDate kAujourdhui(2024, 3, 10);

// One row of the tables below: type, format and param go through combine, tape is what the user
// types, and valide and montre are the expected outcome. The strings are UTF-8 and are converted
// with fromUtf8, which keeps the accents.
struct CasSaisie
{
    int type;
    const char* format;
    const char* param;
    const char* tape;
    bool valide;
    const char* montre; // the text once accepted, or a part of the message when refused
};

// Found by googletest through the type's namespace, so it has to stay beside CasSaisie. The quotes
// make empty strings and trailing blanks visible, as at the end of kCompte.
std::ostream& operator<<(std::ostream& os, const CasSaisie& c)
{
    return os << c.type << " \"" << c.format << "\" \"" << c.param << "\" <- \"" << c.tape << '"';
}

class Verification : public ::testing::TestWithParam<CasSaisie>
{
protected:
    // The number convention is shared, changeable state, and expected texts such as "1 234,50"
    // depend on it; it is put back to its defaults before each case.
    void SetUp() override { vb::reinitialiseConvention(); }
};

// combine merges the three descriptions of the field into one ParametresSaisie, then verifie
// judges the typed text against it and returns the verdict with either a formatted text or a
// message.
TEST_P(Verification, AccepteEtMetEnFormeOuRefuseAvecUnMessage)
{
    const CasSaisie c = GetParam();
    const ParametresSaisie p = combine(c.type, QString::fromUtf8(c.format), QString::fromUtf8(c.param));
    const Resultat r = verifie(p, QString::fromUtf8(c.tape), kAujourdhui);
    // A wrong verdict ends the case here, because the comparison below would look at a text or a
    // message that was not produced. The message is printed to tell why an entry was refused.
    ASSERT_EQ(r.valide, c.valide) << r.message.toStdString();
    // An accepted text must match exactly, a refused one must merely contain the expected
    // fragment. A refused row therefore needs a non-empty montre, since any string contains the
    // empty one.
    if (c.valide)
        EXPECT_EQ(r.texte, QString::fromUtf8(c.montre));
    else
        EXPECT_TRUE(r.message.contains(QString::fromUtf8(c.montre))) << r.message.toStdString();
}

// Nine characters, completed on the right with zeros, in capitals, starting with two digits. "411"
// gives "411000000" and "401dup" gives "401DUP000"; "A1" passes the character filter but fails the
// pattern. Obl=N lets an empty entry through, and it stays empty instead of being filled with
// zeros.
const char* const kCompte = "A9 Pad=D0 Car=M Fil=[A-Z][0-9] Sel=-1 Rch Obl=N Plg=[0-9][0-9]* ";
// Fifteen whole digits and two decimals, a zero shown as nothing, a lower bound of 0 and no upper
// one. The size then supplies the upper bound quoted in the message, 999 999 999 999 999,99.
const char* const kMontant = "N15.2 AFF=0: Plg=0->";

// The format "6;7" lists the roots an account may start with, so "601" passes and "401" does not;
// without F an empty entry is refused too. Lower case is put in capitals before the filter [A-Z]
// is applied, otherwise "401dup" would fail.
INSTANTIATE_TEST_SUITE_P(Comptes, Verification,
    ::testing::Values(CasSaisie { TypeCompte, "R;F", kCompte, "411", true, "411000000" },
        CasSaisie { TypeCompte, "R;F", kCompte, "401dup", true, "401DUP000" },
        CasSaisie { TypeCompte, "R;F", kCompte, "", true, "" },
        CasSaisie { TypeCompte, "R;F", kCompte, "A1", false, "n'est pas admise" },
        CasSaisie { TypeCompte, "R;F", kCompte, "4111111111", false, "limitée à 9 caractères" },
        CasSaisie { TypeCompte, "R;F", kCompte, "41-1", false, "\"-\" n'est pas autorisé" },
        CasSaisie { TypeCompte, "6;7", "", "601", true, "601" },
        CasSaisie { TypeCompte, "6;7", "", "401", false, "commencer par 6, 7" },
        CasSaisie { TypeCompte, "6;7", "", "", false, "doit être renseignée" },
        CasSaisie { TypeTexte, "", "A9 Car=M Aff=0: Fil=[A-Z][0-9] Sel=-1 Obl=N Plg=[1-9][0-9]* ", "0", false,
            "n'est pas admise" },
        CasSaisie { TypeTexte, "", "A9 Car=M Aff=0: Fil=[A-Z][0-9] Sel=-1 Obl=N Plg=[1-9][0-9]* ", "41", true,
            "41" }),
    vztest::NomLisible());

// The filters of file and table names: "@C" digits, "@L" letters, "${32}" a blank.
INSTANTIATE_TEST_SUITE_P(Filtres, Verification,
    ::testing::Values(CasSaisie { TypeTexte, "", "A50 Fil=.\\:_@C@L", "C:\\Export\\Ecritures_2024.txt", true,
                          "C:\\Export\\Ecritures_2024.txt" },
        CasSaisie { TypeTexte, "", "A50 Fil=.\\:_@C@L", "Écritures", true, "Écritures" },
        CasSaisie {
            TypeTexte, "", "A50 Fil=.\\:_@C@L", "mon fichier.txt", false, "\" \" n'est pas autorisé" },
        CasSaisie { TypeTexte, "", "A50 Fil=@C@L", "Balance2024", true, "Balance2024" },
        CasSaisie { TypeTexte, "", "A50 Fil=@C@L", "Balance.txt", false, "\".\" n'est pas autorisé" },
        CasSaisie { TypeTexte, "", "A50 Fil=@C@L", "C@L", false, "\"@\" n'est pas autorisé" },
        CasSaisie { TypeTexte, "", "A30000 RCH Sel=-1 Fil=${32}.\\:_@C@L", "C:\\Mes sauvegardes\\Compta",
            true, "C:\\Mes sauvegardes\\Compta" },
        CasSaisie {
            TypeTexte, "", "A30000 RCH Sel=-1 Fil=${32}.\\:_@C@L", "a$b", false, "\"$\" n'est pas autorisé" },
        CasSaisie { TypeTexte, "", "A255 Rch=BAS Sel=-1 Fil=.\\:_@C@L", "D:\\Bases\\Vurezo.mdb", true,
            "D:\\Bases\\Vurezo.mdb" }),
    vztest::NomLisible());

// Point and comma both serve as the decimal mark, blanks between groups are skipped and the minus
// sign may trail: "1234,5-" gives "-1 234,50". Bounds are inclusive despite their signs: with
// "<29" the entry 29 passes and 30 fails. Without bounds the size decides, so "5" allows -99999 to
// 99999. Too many decimals are refused, not rounded. B or "AFF=0:" turns 0 into an empty text,
// where "13.2" alone shows "0,00".
INSTANTIATE_TEST_SUITE_P(Montants, Verification,
    ::testing::Values(CasSaisie { TypeNombre, "15.2;B", kMontant, "1234,5", true, "1 234,50" },
        CasSaisie { TypeNombre, "15.2;B", kMontant, "1234.5", true, "1 234,50" },
        CasSaisie { TypeNombre, "15.2;B", kMontant, "1 234 567,89", true, "1 234 567,89" },
        CasSaisie { TypeNombre, "15.2;B", kMontant, "0", true, "" },
        CasSaisie { TypeNombre, "15.2;B", kMontant, "", true, "" },
        CasSaisie { TypeNombre, "15.2;B", kMontant, "-5", false,
            "Vous devez saisir une valeur@comprise entre 0,00 et 999 999 999 999 999,99" },
        CasSaisie { TypeNombre, "15.2;B", kMontant, "12,345", false, "2 décimale(s)" },
        CasSaisie { TypeNombre, "15.2;B", kMontant, "12a", false, "n'est pas un nombre" },
        CasSaisie { TypeNombre, "13.2", "", "-1234,5", true, "-1 234,50" },
        CasSaisie { TypeNombre, "13.2", "", "1234,5-", true, "-1 234,50" },
        CasSaisie { TypeNombre, "13.2", "", "0", true, "0,00" },
        CasSaisie { TypeNombre, "5;M;B", "", "12345", true, "12345" },
        CasSaisie { TypeNombre, "5;M;B", "", "123456", false, "comprise entre -99999 et 99999" },
        CasSaisie { TypeNombre, "2.0;>1;<29;R", "", "29", true, "29" },
        CasSaisie { TypeNombre, "2.0;>1;<29;R", "", "30", false, "comprise entre 1 et 29" },
        CasSaisie { TypeNombre, "2.0;>1;<29;R", "", "0", false, "comprise entre 1 et 29" },
        CasSaisie { TypeNombre, "3.2;>0;<100;B", "", "100", true, "100,00" },
        CasSaisie { TypeNombre, "", "N1.0 AFF=0: Plg=0->9", "10", false, "comprise entre 0 et 9" },
        CasSaisie { TypeNombre, "2.2;>0;B", "N2.2 AFF=0: Plg=0->", "19,6", true, "19,60" }),
    vztest::NomLisible());

// Digits typed without separators are cut by their count: six or eight make a full date, five are
// refused. "290200" passes because 2000 is a leap year, "290299" fails because 1999 is not. For
// times, "930" reads as 09:30 and a lone "8" as 08:00. A time of day stops before 25:00, while
// TypeDuree accepts 125:30. An empty date is accepted with F or Obl=N and refused with "JMA;R".
INSTANTIATE_TEST_SUITE_P(Dates, Verification,
    ::testing::Values(CasSaisie { TypeDate, "JMA;F;R", "", "010224", true, "01/02/24" },
        CasSaisie { TypeDate, "JMA;F;R", "", "1/2/24", true, "01/02/24" },
        CasSaisie { TypeDate, "JMA;F;R", "", "01-02-2024", true, "01/02/24" },
        CasSaisie { TypeDate, "JMA;F;R", "", "01022024", true, "01/02/24" },
        CasSaisie { TypeDate, "JMA;F;R", "", "15", true, "15/03/24" },
        CasSaisie { TypeDate, "JMA;F;R", "", "15/4", true, "15/04/24" },
        CasSaisie { TypeDate, "JMA;F;R", "", "290200", true, "29/02/00" },
        CasSaisie { TypeDate, "JMA;F;R", "", "290299", false, "n'est pas valide" },
        CasSaisie { TypeDate, "JMA;F;R", "", "31/02/24", false, "La date \"31/02/24\" n'est pas valide" },
        CasSaisie { TypeDate, "JMA;F;R", "", "01021", false, "n'est pas valide" },
        CasSaisie { TypeDate, "JMA;F;R", "", "", true, "" },
        CasSaisie { TypeDate, "JMA;R", "", "", false, "doit être renseignée" },
        CasSaisie { TypeDate, "", "D Obl=N ", "", true, "" },
        CasSaisie { TypeDate, "MA;R", "", "0224", true, "02/24" },
        CasSaisie { TypeDate, "MA;R", "", "2/2024", true, "02/24" },
        CasSaisie { TypeDate, "MA;R", "", "13/24", false, "Le mois \"13/24\"" },
        CasSaisie { TypeDate, "", "D HM Obl=N ", "1430", true, "14:30" },
        CasSaisie { TypeDate, "", "D HM Obl=N ", "930", true, "09:30" },
        CasSaisie { TypeDate, "", "D HM Obl=N ", "14h30", true, "14:30" },
        CasSaisie { TypeDate, "", "D HM Obl=N ", "25:00", false, "L'heure" },
        CasSaisie { TypeDate, "", "D HMS", "143015", true, "14:30:15" },
        CasSaisie { TypeHeure, "", "", "8", true, "08:00" },
        CasSaisie { TypeDuree, "", "", "125:30", true, "125:30" }),
    vztest::NomLisible());

// A choice is recognised by its key in either case or by its caption, and the text kept is the
// key: "f" and "Franc" both give "F". Text that is too long is refused, not cut. Surrounding
// blanks are dropped before the capitals, so " eur " gives "EUR". The "ß" stays as it is: its full
// upper case is "SS", which would lengthen the text.
INSTANTIATE_TEST_SUITE_P(ChoixEtTextes, Verification,
    ::testing::Values(CasSaisie { TypeChoix, "&Euro;&Franc;#F", "", "E", true, "E" },
        CasSaisie { TypeChoix, "&Euro;&Franc;#F", "", "f", true, "F" },
        CasSaisie { TypeChoix, "&Euro;&Franc;#F", "", "Franc", true, "F" },
        CasSaisie { TypeChoix, "&Euro;&Franc;#F", "", "X", false, "valeurs proposées" },
        CasSaisie {
            TypeChoix, "", "M \"Taux &Normal;Taux &Réduit;Autre Taux &1;Autre Taux &2\" ", "1", true, "1" },
        CasSaisie { TypeChoix, "", "M \"&Oui;&Non\" ", "o", true, "O" },
        CasSaisie { TypeTexte, "5;M;S", "A5 Car=M Sel=-1 ", "abc", true, "ABC" },
        CasSaisie { TypeTexte, "5;M;S", "A5 Car=M Sel=-1 ", "abcdef", false, "limitée à 5" },
        CasSaisie { TypeTexte, "30;m", "A30 Car=m ", "Durand et Fils", true, "Durand et Fils" },
        CasSaisie { TypeTexte, "", "A4@CODE Car=M", " eur ", true, "EUR" },
        CasSaisie { TypeTexte, "", "A5 Car=M", "weiß", true, "WEIß" },
        CasSaisie { TypeTexte, "", "A8 Car=M Obl", "", false, "doit être renseignée" }),
    vztest::NomLisible());

// Two-digit years read in 1950-2049; a year typed with four digits stands.
struct CasAnnee
{
    // Becomes the end of the test name, so it must be unique in the table and hold nothing but
    // letters, digits and underscores, as googletest requires.
    const char* nom;
    const char* format;
    const char* tape;
    QDate attendue; // invalid when refused
    // Not read for a refused row, as the test returns before comparing it.
    const char* montre;
};

class FenetreDesAnnees : public ::testing::TestWithParam<CasAnnee>
{
protected:
    // Same reset as for Verification, so that a case does not depend on the tests run before it.
    void SetUp() override { vb::reinitialiseConvention(); }
};

// Compares the date held in valeur as well as the text, because "15/01/30" alone would not tell
// 1930 from 2030.
TEST_P(FenetreDesAnnees, LitLAnneeCommeEllEstTapee)
{
    const CasAnnee& c = GetParam();
    const Resultat r = verifie(lisParam(QString::fromUtf8(c.format)), QString::fromUtf8(c.tape), kAujourdhui);
    // The validity of the expected date doubles as the expected verdict: a row with QDate() must
    // be refused.
    ASSERT_EQ(r.valide, c.attendue.isValid()) << r.message.toStdString();
    // A refused entry has neither a date nor a text to compare.
    if (!r.valide) return;
    EXPECT_EQ(r.valeur.toDate(), c.attendue);
    EXPECT_EQ(r.texte, QString::fromUtf8(c.montre));
    // What the field shows reads back as the same day.
    EXPECT_EQ(verifie(lisParam(QString::fromUtf8(c.format)), r.texte, kAujourdhui).valeur.toDate(), c.attendue);
}

// 49 and 50 are the two edges of the window: 2049 and 1950. "01/01/0045" is refused instead of
// being moved to 2045, since four digits are taken literally. A month alone is held as its first
// day, so "12/49" is 1 December 2049.
INSTANTIATE_TEST_SUITE_P(Cas, FenetreDesAnnees,
    ::testing::Values(CasAnnee { "Trente2030", "D JMA", "15/01/30", QDate(2030, 1, 15), "15/01/30" },
        CasAnnee { "QuaranteNeuf2049", "D JMA", "311249", QDate(2049, 12, 31), "31/12/49" },
        CasAnnee { "Cinquante1950", "D JMA", "01/01/50", QDate(1950, 1, 1), "01/01/50" },
        CasAnnee { "QuatreChiffres2045", "D JMA", "15/03/2045", QDate(2045, 3, 15), "15/03/45" },
        CasAnnee { "QuatreChiffresEnSuite2049", "D JMA", "31122049", QDate(2049, 12, 31), "31/12/49" },
        CasAnnee { "Bissextile2000", "D JMA", "29/02/00", QDate(2000, 2, 29), "29/02/00" },
        CasAnnee { "Mois2049", "D MA", "12/49", QDate(2049, 12, 1), "12/49" },
        CasAnnee { "MoisQuatreChiffres2030", "D MA", "062030", QDate(2030, 6, 1), "06/30" },
        CasAnnee { "QuatreChiffresSousMilleRefuses", "D JMA", "01/01/0045", QDate(), "" }),
    [](const ::testing::TestParamInfo<CasAnnee>& i) { return std::string(i.param.nom); });

// Looks at valeur, the typed value kept beside the displayed text: a double for a number, a date
// for a day or a month, an integer for a time.
TEST(Valeurs, UnMontantUneDateEtUneHeure)
{
    EXPECT_EQ(
        verifie(lisParam(QStringLiteral("N15.2")), QStringLiteral("1 234,5"), kAujourdhui).valeur.toDouble(),
        1234.5);
    // Two-digit years: 30 is 2030, 29 is 2029; four digits stand as typed.
    EXPECT_EQ(
        verifie(lisParam(QStringLiteral("D JMA")), QStringLiteral("010230"), kAujourdhui).valeur.toDate(),
        QDate(2030, 2, 1));
    EXPECT_EQ(
        verifie(lisParam(QStringLiteral("D JMA")), QStringLiteral("010229"), kAujourdhui).valeur.toDate(),
        QDate(2029, 2, 1));
    EXPECT_EQ(
        verifie(lisParam(QStringLiteral("D JMA")), QStringLiteral("01/02/2030"), kAujourdhui).valeur.toDate(),
        QDate(2030, 2, 1));
    EXPECT_EQ(verifie(lisParam(QStringLiteral("D MA")), QStringLiteral("02/24"), kAujourdhui).valeur.toDate(),
        QDate(2024, 2, 1));
    // A time is held as seconds since midnight: 14 × 3600 + 30 × 60 = 52200.
    EXPECT_EQ(verifie(lisParam(QStringLiteral("D HM")), QStringLiteral("14:30"), kAujourdhui).valeur.toInt(),
        52200);
}

// ecritNombre reads the shared convention at the time of the call, so a change made here shows at
// once in the next text.
TEST(Nombres, SuiventLaConventionDuProgramme)
{
    vb::reinitialiseConvention();
    vb::convention().decimal = u'.';
    vb::convention().milliers = u',';
    EXPECT_EQ(ecritNombre(lisParam(QStringLiteral("N15.2")), 1234567.5), QStringLiteral("1,234,567.50"));
    // Needed before the next lines, which expect the decimal comma, and for the tests that follow
    // and do not reset the convention themselves.
    vb::reinitialiseConvention();
    // Mil=N removes the group separators and nothing else; the decimals are still filled up to
    // two.
    EXPECT_EQ(ecritNombre(lisParam(QStringLiteral("N15.2 Mil=N")), 1234567.5), QStringLiteral("1234567,50"));
    // With two decimals 0.001 is written as zero, so the replacement text "-" applies. The test
    // for zero bears on the value as shown, not on the exact one.
    EXPECT_EQ(ecritNombre(lisParam(QStringLiteral("N15.2 AFF=0:-")), 0.001), QStringLiteral("-"));
}

struct CasTouche
{
    const char* libelle;
    char16_t touche;
    const char* montre;
};

// googletest picks up PrintTo through the type's namespace; without it a failure would show the
// raw bytes of the structure.
void PrintTo(const CasTouche& c, std::ostream* os)
{
    vztest::imprime(os, c.libelle);
}

class ToucheChoix : public ::testing::TestWithParam<CasTouche>
{
};

// The output list: each caption's accelerator is the letter of its output kind.
TEST_P(ToucheChoix, LaLettreApresLEperluette)
{
    // The key comes back in upper case whatever the caption holds: "Archi&ve" gives V.
    EXPECT_EQ(toucheChoix(QString::fromUtf8(GetParam().libelle)), QChar(GetParam().touche));
    EXPECT_EQ(libelleChoix(QString::fromUtf8(GetParam().libelle)), QString::fromUtf8(GetParam().montre));
}

// Without a mark the first letter serves as the key: "Sans accélérateur" gives S. A doubled "&&"
// is a literal ampersand and not a mark, so "R && D" falls back to R and is shown as "R & D".
INSTANTIATE_TEST_SUITE_P(Sorties, ToucheChoix,
    ::testing::Values(CasTouche { "Edition &Dynamique", u'D', "Edition Dynamique" },
        CasTouche { "Ap&erçu avant impression", u'E', "Aperçu avant impression" },
        CasTouche { "&Imprimante Soignée", u'I', "Imprimante Soignée" },
        CasTouche { "Imprimante &Rapide", u'R', "Imprimante Rapide" },
        CasTouche { "Archi&ve", u'V', "Archive" }, CasTouche { "E-&mail", u'M', "E-mail" },
        CasTouche { "CEE &Intracommunautaire", u'I', "CEE Intracommunautaire" },
        CasTouche { "Sans accélérateur", u'S', "Sans accélérateur" }, CasTouche { "R && D", u'R', "R & D" }),
    vztest::NomLisible());

// filtreCaractere decides on a single keystroke: it returns the character to insert, which may
// differ from the one typed, or nullopt to refuse it.
TEST(Frappe, LesCaracteresQueLeChampPrend)
{
    vb::reinitialiseConvention();
    const ParametresSaisie compte = lisParam(QStringLiteral("A9 Car=M Fil=[A-Z][0-9]"));
    // The capital is applied before the filter, otherwise [A-Z] would refuse the "a".
    EXPECT_EQ(filtreCaractere(compte, u'a'), QChar(u'A'));
    EXPECT_EQ(filtreCaractere(compte, u'-'), std::nullopt);
    const ParametresSaisie montant = lisParam(QStringLiteral("N15.2 Plg=0->"));
    // The point is replaced by the decimal mark of the convention, hence the reset at the top of
    // this test.
    EXPECT_EQ(filtreCaractere(montant, u'.'), QChar(u','));
    // A lower bound of 0 rules out the minus sign from the first key, while N5.0 below has no
    // bound and takes it.
    EXPECT_EQ(filtreCaractere(montant, u'-'), std::nullopt);
    // No decimals allowed, so no decimal mark either.
    EXPECT_EQ(filtreCaractere(lisParam(QStringLiteral("N5.0")), u','), std::nullopt);
    EXPECT_EQ(filtreCaractere(lisParam(QStringLiteral("N5.0")), u'-'), QChar(u'-'));
    // A point typed in a date turns into the separator shown, "/".
    EXPECT_EQ(filtreCaractere(lisParam(QStringLiteral("D JMA")), u'.'), QChar(u'/'));
    EXPECT_EQ(filtreCaractere(lisParam(QStringLiteral("D JMA")), u'x'), std::nullopt);
}

// texteEnCoursAdmis judges a text still being typed: it looks at the size and shape and leaves the
// rest to verifie, which judges the finished entry.
TEST(Frappe, LeTexteEnCoursResteDansSesChiffres)
{
    const ParametresSaisie montant = lisParam(QStringLiteral("N4.2"));
    // Group blanks do not count as digits: "1 234,5" has four whole digits, just what N4.2 allows.
    // The minus sign in the next line does not count either.
    EXPECT_TRUE(texteEnCoursAdmis(montant, QStringLiteral("1 234,5")));
    EXPECT_TRUE(texteEnCoursAdmis(montant, QStringLiteral("-1234,56")));
    EXPECT_FALSE(texteEnCoursAdmis(montant, QStringLiteral("12345")));
    EXPECT_FALSE(texteEnCoursAdmis(montant, QStringLiteral("12,345")));
    // A second decimal mark is refused even though each group of digits is short enough.
    EXPECT_FALSE(texteEnCoursAdmis(montant, QStringLiteral("1,2,3")));
    EXPECT_FALSE(texteEnCoursAdmis(lisParam(QStringLiteral("N2.0")), QStringLiteral("1,5")));
    EXPECT_FALSE(texteEnCoursAdmis(lisParam(QStringLiteral("A5")), QStringLiteral("abcdef")));
}

struct CasMotif
{
    const char* texte;
    const char* motif;
    bool correspond;
};

// Prints the text and the pattern, because the same text or the same pattern comes back in several
// rows.
void PrintTo(const CasMotif& c, std::ostream* os)
{
    vztest::imprime(os, c.texte, c.motif);
}

class Motif : public ::testing::TestWithParam<CasMotif>
{
};

TEST_P(Motif, CommeLikeSurToutLeTexte)
{
    // The text comes first and the pattern second; both are strings, so a swap would compile.
    EXPECT_EQ(correspondMotif(QString::fromUtf8(GetParam().texte), QString::fromUtf8(GetParam().motif)),
        GetParam().correspond);
}

// The pattern must cover the whole text. In "5[0-9]*", "512000" matches 5, then the digit 1, then
// any rest. "4A1000000" fails on its second character, where "[0-9][0-9]*" wants a digit. "?"
// takes one character, "#" one digit, "[!A-C]" one character outside the range, and "*" accepts an
// empty text.
INSTANTIATE_TEST_SUITE_P(Plages, Motif,
    ::testing::Values(CasMotif { "411000000", "[0-9][0-9]*", true },
        CasMotif { "4A1000000", "[0-9][0-9]*", false }, CasMotif { "512000", "5[0-9]*", true },
        CasMotif { "412000", "5[0-9]*", false }, CasMotif { "0", "[1-9][0-9]*", false },
        CasMotif { "90", "[1-9][0-9]*", true },
        // Like's "*" is any text, not a repetition: two characters at least.
        CasMotif { "9", "[1-9][0-9]*", false }, CasMotif { "AB", "A?", true }, CasMotif { "A1", "A#", true },
        CasMotif { "AB", "A#", false }, CasMotif { "X", "[!A-C]", true }, CasMotif { "B", "[!A-C]", false },
        CasMotif { "", "*", true }),
    vztest::NomLisible());

} // namespace
