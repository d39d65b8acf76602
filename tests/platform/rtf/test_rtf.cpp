// The rich text of values and memos: read into a document, written back, its plain text.

#include "platform/rtf/rtf.h"
#include "tests/support/noms.h"

#include <gtest/gtest.h>

namespace rtf {
namespace {

    TEST(Rtf, LitLesTablesLesFormatsEtLesParagraphes)
    {
        const QString t = QStringLiteral(
            "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil Arial;}{\\f1\\froman Times New Roman;}}"
            "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\\uc1"
            "\\pard\\qc\\f1\\fs24 Caf\\'e9 {\\b\\cf1 cr\\u232?me}\\par"
            "\\pard\\li720\\fi-360{\\pntext\\'b7\\tab}{\\*\\pn\\pnlvlblt{\\pntxtb\\'b7}}\\plain\\i\\highlight2 Ligne\\tab 2\\par}");
        Document d;
        ASSERT_TRUE(Lit(t, d));
        ASSERT_EQ(d.paragraphes.size(), 2);
        EXPECT_EQ(d.texte(), QStringLiteral("Café crème\r\nLigne\t2"));
        const Paragraphe& p0 = d.paragraphes[0];
        EXPECT_EQ(p0.alignement, Centre);
        ASSERT_EQ(p0.fragments.size(), 2);
        EXPECT_EQ(p0.fragments[0].format.police, QStringLiteral("Times New Roman"));
        EXPECT_EQ(p0.fragments[0].format.taille, 12);
        EXPECT_TRUE(p0.fragments[1].format.gras);
        EXPECT_EQ(p0.fragments[1].format.couleur, 0x0000FF);
        const Paragraphe& p1 = d.paragraphes[1];
        EXPECT_TRUE(p1.puce);
        EXPECT_EQ(p1.retrait, 720);
        EXPECT_EQ(p1.retraitPremiereLigne, -360);
        EXPECT_EQ(p1.alignement, Gauche);
        EXPECT_TRUE(p1.fragments[0].format.italique);
        EXPECT_EQ(p1.fragments[0].format.fond, 0xFF0000);
    }

    TEST(Rtf, UnDocumentEcritSeRelitPareil)
    {
        Format gras;
        gras.gras = true;
        gras.police = QStringLiteral("Courier New");
        gras.taille = 9;
        gras.couleur = 0x008000;
        Document d = DepuisTexte(QStringLiteral("Ligne {1}\r\nÉté – été\\ ok"), gras, Droite);
        d.paragraphes[1].puce = true;
        d.paragraphes[1].retrait = 360;
        Format souligne;
        souligne.souligne = true;
        souligne.barre = true;
        souligne.fond = 0xFFFF00;
        d.paragraphes[0].fragments.append({ QStringLiteral(" ∑ fin"), souligne });
        const QString ecrit = Ecrit(d);
        EXPECT_TRUE(EstRTF(ecrit));
        Document relu;
        ASSERT_TRUE(Lit(ecrit, relu));
        EXPECT_EQ(relu, d) << ecrit.toStdString();
        EXPECT_EQ(Ecrit(relu), ecrit);
    }

    struct CasBrut
    {
        const char* nom;
        const char* entree;
        const char* attendu;
    };
    void PrintTo(const CasBrut& c, std::ostream* os) { *os << c.nom; }

    class TexteBrutRtf : public ::testing::TestWithParam<CasBrut>
    {
    };

    TEST_P(TexteBrutRtf, DonneLeTexteSeul)
    {
        EXPECT_EQ(TexteBrut(QString::fromUtf8(GetParam().entree)), QString::fromUtf8(GetParam().attendu));
    }

    INSTANTIATE_TEST_SUITE_P(Rtf, TexteBrutRtf,
        ::testing::Values(CasBrut { "PasRiche", "pas riche", "pas riche" }, CasBrut { "MajusculesPasRiche", "{\\RTF1 x}", "{\\RTF1 x}" },
            CasBrut { "Echappements", "{\\rtf1 a\\\\b\\{c\\}}", "a\\b{c}" },
            CasBrut { "DestinationsIgnorees", "{\\rtf1{\\*\\generator Riched20;}{\\info{\\title T}}x}", "x" },
            CasBrut { "UnicodeAvecSaut", "{\\rtf1\\uc2\\u8364 ab c}", "€ c" }, CasBrut { "NonFerme", "{\\rtf1 abc", "abc" },
            CasBrut { "AntislashFinal", "{\\rtf1 abc\\", "abc" }),
        vztest::NomLisible());

    TEST(Rtf, UnTexteTropImbriqueEstRefuse)
    {
        Document d;
        EXPECT_FALSE(Lit(QStringLiteral("{\\rtf1") + QString(ProfondeurMax + 1, u'{'), d));
        EXPECT_TRUE(d.paragraphes.isEmpty());
        EXPECT_FALSE(Lit(QStringLiteral("pas riche"), d));
    }

} // namespace
} // namespace rtf
