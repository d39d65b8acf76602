// The two languages of the entry fields, read on the formats and parameter strings the
// windows hold.

#include "platform/saisie/parametres.h"

#include "tests/support/noms.h"
#include <gtest/gtest.h>

using namespace saisie;

namespace {

// The type is part of the row because the same letter changes meaning with it: M gives "Mil=N" for
// a number and "Car=M" for a text.
struct CasFormat
{
    int type;
    const char* format;
    const char* param;
};

// The expected parameter is left out, since a failed comparison prints it anyway.
std::ostream& operator<<(std::ostream& os, const CasFormat& c)
{
    return os << c.type << " \"" << c.format << '"';
}

class FormatVersParam : public ::testing::TestWithParam<CasFormat>
{
};

// The pairs that the forms hold side by side, a format and its parameter string.
TEST_P(FormatVersParam, DonneLeParametreQueLesFenetresEcrivent)
{
    const CasFormat c = GetParam();
    // Reads the format into a ParametresSaisie and writes that back as a parameter string. The
    // second check reads param itself and expects it unchanged, so a new row must hold it in
    // normal form: words in the writer's order, no trailing blank.
    EXPECT_EQ(versParam(lisFormat(c.type, QString::fromUtf8(c.format))), QString::fromUtf8(c.param));
    // And the parameter string describes the same field.
    EXPECT_EQ(versParam(lisParam(QString::fromUtf8(c.param))), QString::fromUtf8(c.param));
}

// The order of the pieces in a format is free: "M;8" gives "A8 Car=M", and "<31;>0" gives
// "Plg=0->31". A single bound leaves the other side open, as in "1->". Blanks and empty pieces are
// ignored, so "5;M; B; " equals "5;M;B". F becomes "Obl=N", B "AFF=0:", S "Sel=-1".
INSTANTIATE_TEST_SUITE_P(Paires, FormatVersParam,
    ::testing::Values(CasFormat { TypeNombre, "5;M;B", "N5.0 AFF=0: Mil=N" },
        CasFormat { TypeDate, "JMA;F;R", "D JMA RCH Obl=N" },
        CasFormat { TypeTexte, "60;m;R;S", "A60 Car=m RCH Sel=-1" },
        CasFormat { TypeNombre, "2.0;>1;<100", "N2.0 Plg=1->100" },
        CasFormat { TypeNombre, "4;B;>0;G", "N4.0 AFF=0: Cad=G Plg=0->" },
        CasFormat { TypeNombre, "2.2;>0;B", "N2.2 AFF=0: Plg=0->" },
        CasFormat { TypeTexte, "5;M;S", "A5 Car=M Sel=-1" },
        CasFormat { TypeNombre, "2;B;<31;>0;G", "N2.0 AFF=0: Cad=G Plg=0->31" },
        CasFormat { TypeNombre, "1;>0;B", "N1.0 AFF=0: Plg=0->" },
        CasFormat { TypeNombre, "15.2;B", "N15.2 AFF=0:" },
        CasFormat { TypeNombre, "5;M; B; ", "N5.0 AFF=0: Mil=N" },
        CasFormat { TypeTexte, "20;M;R", "A20 Car=M RCH" }, CasFormat { TypeTexte, "M;8", "A8 Car=M" },
        CasFormat { TypeDate, "MA;R", "D MA RCH" },
        CasFormat { TypeNombre, "2.0;B;>1;G", "N2.0 AFF=0: Cad=G Plg=1->" }),
    vztest::NomLisible());

// param is the string as typed in a window, normal the same field as versParam writes it.
struct CasParam
{
    const char* param;
    const char* normal;
};

std::ostream& operator<<(std::ostream& os, const CasParam& c)
{
    return os << '"' << c.param << '"';
}

class LectureParam : public ::testing::TestWithParam<CasParam>
{
};

// Parameter strings as the windows write them (free order, glued words, trailing blanks,
// keywords in either case), each shown in its normal form.
TEST_P(LectureParam, LitChaqueMot)
{
    // Reading and rewriting compares the whole field at once: a word that lisParam did not keep
    // would be missing from the result.
    EXPECT_EQ(versParam(lisParam(QString::fromUtf8(GetParam().param))), QString::fromUtf8(GetParam().normal));
}

// In the normal form the size comes first, then Car, Pad, Fil, AFF, Plg, RCH, Sel and Obl.
// Defaults become visible: "D Obl=N" gains JMA and a bare "Obl" becomes "Obl=O". Glued words are
// separated, as in "A255Sel=-1". "@CODE" is attached to the size even when typed after a blank,
// whereas "@FILTRE" keeps its blank.
INSTANTIATE_TEST_SUITE_P(Pieces, LectureParam,
    ::testing::Values(CasParam { "A9 Pad=D0 Car=M Fil=[A-Z][0-9] Sel=-1 Rch Obl=N Plg=[0-9][0-9]* ",
                          "A9 Car=M Pad=D0 Fil=[A-Z][0-9] Plg=[0-9][0-9]* RCH Sel=-1 Obl=N" },
        CasParam { "A9 Pad=D0 Car=M Fil=[A-Z][0-9] Sel=-1 Rch Obl=O Plg=5[0-9]*",
            "A9 Car=M Pad=D0 Fil=[A-Z][0-9] Plg=5[0-9]* RCH Sel=-1 Obl=O" },
        CasParam { "A9 Car=M Aff=0: Fil=[A-Z][0-9] Sel=-1 Obl=N Plg=[1-9][0-9]* ",
            "A9 Car=M Fil=[A-Z][0-9] AFF=0: Plg=[1-9][0-9]* Sel=-1 Obl=N" },
        CasParam { "A255Sel=-1 RCH=HTTP", "A255 RCH=HTTP Sel=-1" },
        CasParam { "A30 Sel=-1 RCH=TEL", "A30 RCH=TEL Sel=-1" },
        CasParam { "A4@CODE Car=M RCH", "A4@CODE Car=M RCH" },
        CasParam { "A5 @CODE Car=M RCH Sel=-1", "A5@CODE Car=M RCH Sel=-1" },
        CasParam { "A20@CODE Car=M Rch", "A20@CODE Car=M RCH" },
        CasParam { "A255 @FILTRE RCH Sel=-1", "A255 @FILTRE RCH Sel=-1" },
        CasParam { "A8 Car=M Obl", "A8 Car=M Obl=O" }, CasParam { "A30000", "A30000" },
        CasParam { "N15.2 AFF=0: Plg=0->", "N15.2 AFF=0: Plg=0->" },
        CasParam { "N1.0 AFF=0: Plg=0->9", "N1.0 AFF=0: Plg=0->9" },
        CasParam { "N2.0 Plg=0->", "N2.0 Plg=0->" }, CasParam { "N8.0 AFF=0: ", "N8.0 AFF=0:" },
        CasParam { "N2.0 AFF=0: Cad=G Plg=1->", "N2.0 AFF=0: Cad=G Plg=1->" },
        CasParam { "D JMA RCH Obl=N", "D JMA RCH Obl=N" }, CasParam { "D Obl=N ", "D JMA Obl=N" },
        CasParam { "D HM Obl=N ", "D HM Obl=N" }, CasParam { "D JMA Auj", "D JMA Auj" },
        CasParam { "M \"&Sur place;&Hors place\" ", "M \"&Sur place;&Hors place\"" },
        CasParam { "M \"&Oui;&Non\" ", "M \"&Oui;&Non\"" }, CasParam { "D HMS Obl=N", "D HMS Obl=N" },
        CasParam { "A100 Sel=-1 RCH=EMAIL", "A100 RCH=EMAIL Sel=-1" },
        CasParam { "A50 Fil=.\\:_@C@L", "A50 Fil=.\\:_@C@L" },
        CasParam { "A30000 RCH Sel=-1 Fil=${32}.\\:_@C@L", "A30000 Fil=${32}.\\:_@C@L RCH Sel=-1" }),
    vztest::NomLisible());

// A plain TEST that does not use the fixture class of the same name. The parameterised cases are
// registered under "Pieces/LectureParam", so the two suites stay apart.
TEST(LectureParam, LeCompteDuPlanComptable)
{
    const ParametresSaisie p
        = lisParam(QStringLiteral("A9 Pad=D0 Car=M Fil=[A-Z][0-9] Sel=-1 Rch Obl=N Plg=[0-9][0-9]* "));
    EXPECT_EQ(p.genre, Genre::Texte);
    EXPECT_EQ(p.longueur, 9);
    EXPECT_EQ(p.casse, Casse::Majuscules);
    // "Pad=D0" fills three fields: completion is on, D puts it on the right, and 0 is the
    // character used.
    EXPECT_TRUE(p.complete);
    EXPECT_TRUE(p.completeADroite);
    EXPECT_EQ(p.padCaractere, QChar(u'0'));
    EXPECT_EQ(p.motif, QStringLiteral("[0-9][0-9]*"));
    EXPECT_FALSE(p.estObligatoire());
    // Written "Rch" in the string: keywords are recognised in either case.
    EXPECT_TRUE(p.recherche);
    EXPECT_TRUE(p.selectionne);
}

// The keyword may be in either case but its letter may not: "m" means free case and "M" capitals.
// Without Car the field keeps a third state, Defaut, distinct from Libre.
TEST(LectureParam, LaCasseSuitLaLettreDeCar)
{
    EXPECT_EQ(lisParam(QStringLiteral("A30 Car=m ")).casse, Casse::Libre);
    EXPECT_EQ(lisParam(QStringLiteral("A30 car=M")).casse, Casse::Majuscules);
    EXPECT_EQ(lisParam(QStringLiteral("A30")).casse, Casse::Defaut);
}

TEST(LectureFormat, UnChoixGardeSesLibellesEtSaMarqueDeFin)
{
    // "#F" closes the list and is not a caption, so three remain. The ampersands are kept, because
    // toucheChoix needs them to find the key.
    const ParametresSaisie p = lisFormat(TypeChoix, QStringLiteral("&Tout;&Euro;&Franc;#F"));
    EXPECT_EQ(p.choix, (QStringList { "&Tout", "&Euro", "&Franc" }));
    EXPECT_TRUE(p.choixFerme);
    // The list of outputs glues the mark to its last caption.
    const ParametresSaisie sorties = lisFormat(TypeChoix,
        QStringLiteral("Edition &Dynamique;Ap&erçu avant impression;&Imprimante Soignée;Imprimante &Rapide;"
                       "Archi&ve;&Télécopie;E-&mail#F"));
    // "#F" is cut from "E-&mail#F" and does not count as an eighth caption.
    EXPECT_EQ(sorties.choix.size(), 7);
    EXPECT_EQ(sorties.choix.last(), QStringLiteral("E-&mail"));
}

// For an account, bare numbers are roots and not lengths, while R and F remain options. The field
// is mandatory unless F lifts it.
TEST(LectureFormat, UnCompteLitSesRacines)
{
    const ParametresSaisie p = lisFormat(TypeCompte, QStringLiteral("6;7;R"));
    EXPECT_EQ(p.racines, (QStringList { "6", "7" }));
    EXPECT_TRUE(p.recherche);
    EXPECT_TRUE(p.estObligatoire());
    EXPECT_FALSE(lisFormat(TypeCompte, QStringLiteral("R;F")).estObligatoire());
    EXPECT_TRUE(lisFormat(TypeCompte, QStringLiteral("R;F")).racines.isEmpty());
}

// Several bounds on one side are combined into the tightest: >0 and >5 give 5, <100 and <50 give
// 50.
TEST(LectureFormat, LesBornesLesPlusEtroitesLEmportent)
{
    const ParametresSaisie p = lisFormat(TypeNombre, QStringLiteral("3.2;>0;>5;<100;<50"));
    EXPECT_EQ(p.minimum, 5.0);
    EXPECT_EQ(p.maximum, 50.0);
}

// One string may carry both languages, split by a tab: a format, then a parameter string. Both
// halves here describe a month with search.
TEST(LectureFormat, UnFormatSuiviDUnParametreApresUneTabulation)
{
    const ParametresSaisie p = lisFormat(TypeDate, QStringLiteral("MA;R\tD MA RCH"));
    EXPECT_EQ(p.genre, Genre::Date);
    EXPECT_EQ(p.genreDate, GenreDate::MoisAnnee);
    EXPECT_TRUE(p.recherche);
}

TEST(Combine, LeParametreDecritLeChampEtLeFormatGardeLesRacines)
{
    const ParametresSaisie p = combine(TypeCompte, QStringLiteral("6;7"), QStringLiteral("A9 Car=M"));
    // The length 9 comes from the parameter string and the roots from the format, so neither
    // source replaces the other entirely.
    EXPECT_EQ(p.longueur, 9);
    EXPECT_EQ(p.racines, (QStringList { "6", "7" }));
    // A parameter string without a kind completes the format.
    const ParametresSaisie q = combine(TypeNombre, QStringLiteral("5"), QStringLiteral("AFF=0: Mil=N"));
    // "AFF=0: Mil=N" names no kind, so the number and its five whole digits from the format stand,
    // and the two words are added to them.
    EXPECT_EQ(q.genre, Genre::Nombre);
    EXPECT_EQ(q.entiers, 5);
    EXPECT_TRUE(q.zeroRemplace);
    EXPECT_TRUE(q.sansMilliers);
}

} // namespace
