// Rich text on the screen: a memo taken to the screen's document and back is the same memo.

#include "platform/rtf/texte/texteriche.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <gtest/gtest.h>

using namespace rtf;

namespace {

Paragraphe paragraphe(QList<Fragment> fragments, int alignement = Gauche, int retrait = 0, bool puce = false)
{
    Paragraphe p;
    p.fragments = std::move(fragments);
    p.alignement = alignement;
    p.retrait = retrait;
    p.puce = puce;
    return p;
}

Format format(bool gras, bool italique = false, bool souligne = false, long couleur = -1, double taille = 10,
    const char* police = "Arial")
{
    Format f;
    f.gras = gras;
    f.italique = italique;
    f.souligne = souligne;
    f.couleur = couleur;
    f.taille = taille;
    f.police = QString::fromUtf8(police);
    return f;
}

// A memo with every format the window sets: fonts, sizes, bold, italic, underline, a colour,
// the three alignments, an indent and bullets.
Document memo()
{
    Document d;
    d.paragraphes = {
        paragraphe({ { QStringLiteral("Client "), format(false) }, { QStringLiteral("prioritaire"), format(true) },
                       { QStringLiteral(" à rappeler"), format(false, true, true, 255) } }),
        paragraphe({ { QStringLiteral("Centré en 14"), format(false, false, false, -1, 14, "Times New Roman") } }, Centre),
        paragraphe({ { QStringLiteral("À droite\tavec tabulation"), format(false) } }, Droite),
        paragraphe({}),
        paragraphe({ { QStringLiteral("Retrait d'un pas"), format(false) } }, Gauche, 360),
        paragraphe({ { QStringLiteral("Première puce"), format(false) } }, Gauche, 0, true),
        paragraphe({ { QStringLiteral("Seconde puce"), format(true) } }, Gauche, 0, true),
    };
    return d;
}

} // namespace

TEST(TexteRiche, UnMemoVaALEcranEtRevientIdentique)
{
    const Document d = memo();
    QTextDocument qt;
    VersQTextDocument(d, qt);
    EXPECT_EQ(qt.blockCount(), 7);
    EXPECT_EQ(DepuisQTextDocument(qt), d);
}

TEST(TexteRiche, LeTexteRicheLuPuisReecritDepuisLEcranRedonneLeMemeDocument)
{
    const QString ecrit = Ecrit(memo());
    Document lu;
    ASSERT_TRUE(Lit(ecrit, lu));
    QTextDocument qt;
    VersQTextDocument(lu, qt);
    Document relu;
    ASSERT_TRUE(Lit(Ecrit(DepuisQTextDocument(qt)), relu));
    EXPECT_EQ(relu, lu);
    EXPECT_EQ(relu.texte(), memo().texte());
}

TEST(TexteRiche, LesFormatsArriventALEcran)
{
    QTextDocument qt;
    VersQTextDocument(memo(), qt);
    const QTextBlock premier = qt.begin();
    EXPECT_EQ(premier.text(), QStringLiteral("Client prioritaire à rappeler"));
    QList<QTextFragment> fragments;
    for (auto it = premier.begin(); !it.atEnd(); ++it)
        fragments.append(it.fragment());
    ASSERT_EQ(fragments.size(), 3);
    EXPECT_EQ(fragments[1].charFormat().fontWeight(), QFont::Bold);
    EXPECT_TRUE(fragments[2].charFormat().fontUnderline());
    EXPECT_EQ(fragments[2].charFormat().foreground().color(), QColor(255, 0, 0));
    const QTextBlock centre = premier.next();
    EXPECT_EQ(centre.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(centre.begin().fragment().charFormat().fontPointSize(), 14);
    const QTextBlock puce = qt.findBlockByNumber(5);
    ASSERT_NE(puce.textList(), nullptr);
    EXPECT_EQ(puce.textList(), puce.next().textList()) << "consecutive bullets make one list";
    EXPECT_EQ(qt.findBlockByNumber(4).blockFormat().leftMargin(), 24) << "360 twips on the 96 dpi screen";
}

TEST(TexteRiche, UnDocumentVideDonneUnParagrapheVide)
{
    QTextDocument qt;
    VersQTextDocument(Document {}, qt);
    const Document d = DepuisQTextDocument(qt);
    ASSERT_EQ(d.paragraphes.size(), 1);
    EXPECT_TRUE(d.paragraphes.first().fragments.isEmpty());
}
