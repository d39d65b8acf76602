// Fonts and text layout: the font list searched by name, the font of a control on a device, the
// pieces a long text is cut into, and the lines a text is drawn on.

#include "impression_support.h"
#include "print/texte.h"
#include "tests/support/noms.h"

#include <functional>

namespace print::test {
namespace {

    // Every character 10 units wide, every line 20 high; records what it draws.
    class SurfaceFixe : public SurfaceTexte
    {
    public:
        // Keeps only the last font selected, which lets a test compare it with the one
        // FonteControle builds.
        void selectionne(const DescriptionFonte& f) override { fonte = f; }
        // Empty text has no height. Otherwise the height is one line, even for text holding line
        // ends.
        QSize mesure(const QString& t) const override { return QSize(int(t.size()) * 10, t.isEmpty() ? 0 : 20); }
        // The rectangle is left out of the trace, so a test sees the anchor x, the line's y and
        // the alignment, but not the clipping.
        void dessine(int x, int y, const QString& t, int alignement, const QRect&) override
        {
            traces << QStringLiteral("%1,%2,%3:%4").arg(x).arg(y).arg(alignement).arg(t);
        }
        DescriptionFonte fonte;
        QStringList traces;
    };

    struct CasCoupe
    {
        const char* texte;
        int largeur; // characters of room on the fixed surface
        const char* morceau;
        const char* reste;
    };
    // GoogleTest finds this by argument lookup and names a failing case by its text and room
    // instead of dumping its bytes.
    void PrintTo(const CasCoupe& c, std::ostream* os) { *os << c.texte << " " << c.largeur; }

    class Coupe : public ::testing::TestWithParam<CasCoupe>
    {
    };

    TEST_P(Coupe, PrendLePremierMorceauQuiTient)
    {
        const CasCoupe c = GetParam();
        SurfaceFixe s;
        // Not const: CoupeTexte returns the piece and leaves the rest in this same string, so both
        // are checked after one call.
        QString texte = QString::fromUtf8(c.texte);
        EXPECT_EQ(CoupeTexte(texte, QSize(c.largeur * 10, 20), &s), QString::fromUtf8(c.morceau));
        EXPECT_EQ(texte, QString::fromUtf8(c.reste));
    }

    // A piece exactly as wide as the room counts as overflowing: 4 characters of room give "abc",
    // and "Total (" needs more than 7. The carriage return forces a cut and appears in neither
    // piece.
    INSTANTIATE_TEST_SUITE_P(Textes, Coupe,
        ::testing::Values(CasCoupe { "abc defgh ij", 6, "abc ", "defgh ij" }, // the first word and its blank
            CasCoupe { "abcdefghij", 4, "abc", "defghij" }, // a word too long is cut before the overflow
            CasCoupe { "abcdefghij", 0, "a", "bcdefghij" }, // one character always progresses
            CasCoupe { "tout tient", 20, "tout tient", "" },
            CasCoupe { "ligne 1\rligne 2", 20, "ligne 1", "ligne 2" }, CasCoupe { "Total (HT) net", 9, "Total (", "HT) net" },
            CasCoupe { "Total (HT) net", 7, "Total ", "(HT) net" }, // not after an opening bracket that overflows
            CasCoupe { "a,b,c,d,e", 5, "a,b,", "c,d,e" }),
        vztest::NomLisible());

    TEST(CoupeBrute, CompteEnCaracteresEtEnLignes)
    {
        QString texte = QStringLiteral("Une ligne\tde texte brut");
        // Without a surface the size is in characters and lines. The tab comes back as two blanks,
        // making 11 characters; adding "de" would make 13, over the 12 allowed.
        EXPECT_EQ(CoupeTexte(texte, QSize(12, 1), nullptr), QStringLiteral("Une ligne  "));
        EXPECT_EQ(texte, QStringLiteral("de texte brut"));
    }

    TEST(DessineTexte, CoupeAuxBlancsEtAligne)
    {
        SurfaceFixe s;
        QString t = QStringLiteral("un deux trois quatre");
        int n = int(t.size());
        // "un deux" is 70 wide and adding "trois" would make 130, over 105, so the line breaks
        // there. The blank at each break is not drawn, and y advances by the 20 of a line.
        DessineTexte(s, t, n, QRect(100, 50, 105, 100), CadrageCoupureMots);
        EXPECT_EQ(s.traces, QStringList({ "100,50,0:un deux", "100,70,0:trois", "100,90,0:quatre" }));
        s.traces.clear();
        // This count does not shorten the text: all 18 characters come out. With no blank to break
        // at, they stay on one line, anchored at the right edge, x = 50.
        n = 10;
        DessineTexte(s, QStringLiteral("sansblancsmaislong"), n, QRect(0, 0, 50, 20), CadrageCoupureMots | CadrageDroite);
        EXPECT_EQ(s.traces, QStringList({ "50,0,2:sansblancsmaislong" })) << "drawn on one line, clipped";
        s.traces.clear();
        t = QStringLiteral("Total :");
        // Stopping one short of the end sets the colon apart: the first six characters go left and
        // the colon is drawn right-aligned at x = 200. With the full count, further down, it stays
        // with its text.
        n = int(t.size()) - 1;
        DessineTexte(s, t, n, QRect(0, 0, 200, 20), 0);
        EXPECT_EQ(s.traces, QStringList({ "0,0,0:Total ", "200,0,2::" })) << "the colon against the right edge";
        s.traces.clear();
        n = int(t.size());
        DessineTexte(s, t, n, QRect(0, 0, 200, 20), CadrageCentre);
        EXPECT_EQ(s.traces, QStringList({ "100,0,1:Total :" }));
    }

    TEST_F(ImpressionTest, LaFonteDUnControleSurChaquePeripherique)
    {
        moteur.ListeFontes = { { QStringLiteral("Arial"), false }, { QStringLiteral("Courier Imprimante"), true } };
        EXPECT_EQ(ChercheFonte(QStringLiteral("arial")), 0);
        // A name that merely begins like a listed one is no match, however long it is.
        EXPECT_EQ(ChercheFonte(QStringLiteral("Courier Imprimante") + QString(40, u'x')), -1);
        EXPECT_EQ(ChercheFonte(QStringLiteral("Inconnue")), -1);
        ControleModele c;
        c.police = "Arial";
        c.taille = 10;
        c.gras = 1;
        // The scale applies to the screen font only. At 600 dots per inch, 10 points give 10 × 600
        // / 72 = 83.3, hence -83 unscaled; at 96 they give 13.3, hence -13 before scaling.
        moteur.EchelleSortieY = 0.5f;
        const DescriptionFonte imprimante = FonteControle(c, 600, true, true, true);
        EXPECT_EQ(imprimante.hauteur, -83);
        EXPECT_EQ(imprimante.graisse, 700);
        EXPECT_EQ(FonteControle(c, 96, false, true, true).hauteur, -7) << "-13 × 0.5 rounded down";
        c.police = "Courier Imprimante";
        // A printer face asked for off the printer is replaced by Courier or by an empty name,
        // depending on the last argument.
        EXPECT_EQ(FonteControle(c, 96, false, true, false).nom, QStringLiteral("Courier"));
        EXPECT_EQ(FonteControle(c, 96, false, true, true).nom, QString());
        c.police = "Inexistante";
        // A name missing from the list is kept as it stands, not replaced.
        EXPECT_EQ(FonteControle(c, 96, true, true, true).nom, QStringLiteral("Inexistante"));
        EXPECT_EQ(FonteControle(c, 96, true, true, true).jeuCaracteres, 1);
    }

    // A control keeps the font it was given while nothing it is made from changes: each change is
    // seen at once.
    TEST_F(ImpressionTest, LaFonteRetenueDUnControleSuitCeDontElleEstFaite)
    {
        moteur.ListeFontes = { { QStringLiteral("Arial"), false } };
        moteur.Modele.controles = { ControleModele() };
        // A reference into the engine's own model, since the selection below also receives the
        // control's index; the list must not be resized while it is in use.
        ControleModele& c = moteur.Modele.controles[0];
        c.police = "Arial";
        c.taille = 10;
        SurfaceFixe surface;
        // The changes add up in this order. The first does nothing and sets the baseline; the last
        // restores "Arial", which the in-place edit had turned into "Brial", so that the name
        // matches the entry it marks as a printer face.
        const std::function<void()> changements[] = { [] {}, [&c] { c.taille = 12; }, [&c] { c.gras = 1; },
            [&c] { c.italique = 1; }, [&c] { c.souligne = 1; }, [&c] { c.police[0] = 'B'; },
            [this] { moteur.EchelleSortieY = 0.5f; },
            [this, &c] {
                c.police = "Arial";
                moteur.ListeFontes[0].imprimante = true;
            } };
        for (std::size_t i = 0; i < std::size(changements); ++i) {
            changements[i]();
            // Selecting comes first, so a font retained from the previous turn would differ from
            // the one computed afresh on the next line.
            SelectionneFonteControle(surface, 0, c, 96, false);
            EXPECT_EQ(surface.fonte, FonteControle(c, 96, false, true, false)) << "change " << i;
        }
        EXPECT_EQ(surface.fonte.nom, QStringLiteral("Courier")) << "a printer face without a printer";
    }

    // Fonts are looked up by name once per list: a list that changes in any way is seen at once.
    TEST_F(ImpressionTest, LaListeDesFontesChangeeEstVueAussitot)
    {
        ControleModele c;
        c.police = "Garamond";
        moteur.ListeFontes = { { QStringLiteral("Arial"), false } };
        EXPECT_EQ(ChercheFonte(QStringLiteral("Garamond")), -1);
        EXPECT_FALSE(FonteControle(c, 96, true, true, true).imprimante);

        moteur.ListeFontes.append({ QStringLiteral("Garamond"), true });
        EXPECT_EQ(ChercheFonte(QStringLiteral("garamond")), 1);
        EXPECT_TRUE(FonteControle(c, 96, true, true, true).imprimante);

        // Renaming in place leaves the list's length unchanged, so a lookup that watched only the
        // size would still answer 1 for "Garamond".
        moteur.ListeFontes[1].nom = QStringLiteral("Times");
        EXPECT_EQ(ChercheFonte(QStringLiteral("Garamond")), -1);
        EXPECT_EQ(ChercheFonte(QStringLiteral("TIMES")), 1);
        EXPECT_FALSE(FonteControle(c, 96, true, true, true).imprimante);

        // Both names match without regard to case, and the lower index wins.
        moteur.ListeFontes = { { QStringLiteral("Garamond"), false }, { QStringLiteral("garamond"), true } };
        EXPECT_EQ(ChercheFonte(QStringLiteral("Garamond")), 0) << "the first face of a name";
        c.police = "Times";
        EXPECT_EQ(FonteControle(c, 96, true, true, true).nom, QStringLiteral("Times")) << "a control's other font";

        // An emptied list must also forget the index 0 found just before.
        moteur.ListeFontes.clear();
        EXPECT_EQ(ChercheFonte(QStringLiteral("Garamond")), -1);
    }

} // namespace
} // namespace print::test
