// The border between the band and the grid dragged with the mouse, with the grey line that
// follows the mouse until the release; and the band's rows showing their markers as boxes, as
// the grid's information column does.

#include "entry/ecrituresmaj.h"
#include "grid/colonne.h"
#include "platform/forms/pilote.h"
#include "platform/forms/surface.h"
#include "tests/entry/fenetres/societe_fenetres_saisie.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

class SeparateurBandeau : public SocieteSaisieFenetres
{
protected:
    // A voucher with a note; its first line lettered, its second one not.
    long piece(int jour, const QString& note)
    {
        return pieceVT(vb::DateSerial(2008, 3, jour), QStringLiteral("FA%1").arg(jour), 100, note, QStringLiteral("AA"));
    }
    frmEcri& surLaBande() { return ouvreSurBande(); }
    // The window's mouse, in its scale, as the run time passes it.
    static void souris(frmEcri& f, int quoi, int bouton, double y)
    {
        f.evtMouse(quoi, bouton, 0, f.PictureEnt.Left() + unites(f, 40), y);
        forms::DoEvents();
    }
    static double unites(frmEcri& f, int pixels) { return f.ScaleY(pixels, forms::vbPixels, f.ScaleMode()); }
    static int pixels(frmEcri& f, double y) { return static_cast<int>(std::lround(f.ScaleY(y, f.ScaleMode(), forms::vbPixels))); }
};

TEST_F(SeparateurBandeau, UneLigneGriseSuitLaSourisJusquAuRelachement)
{
    piece(5, QString());
    frmEcri& f = surLaBande();
    const double bord = f.Picture1.Top();
    const double bas = f.Picture1.Top() + f.Picture1.Height();
    const int rangees = f.bandeau()->bandeau().lignesVisibles();
    souris(f, 1, 0, bord - unites(f, 1));
    EXPECT_EQ(f.MousePointer(), forms::vbSizeNS);
    souris(f, 0, forms::vbLeftButton, bord - unites(f, 1));
    EXPECT_EQ(f.traitSuivi(), pixels(f, bord - unites(f, 1)));
    const double cible = bord + unites(f, 60);
    souris(f, 1, forms::vbLeftButton, cible);
    ASSERT_EQ(f.traitSuivi(), pixels(f, cible));
    // What the user sees: a grey line over the grid, across the band's width.
    const QImage vue = f.zoneClient()->grab().toImage();
    const int x = pixels(f, f.PictureEnt.Left() + unites(f, 200));
    EXPECT_EQ(vue.pixelColor(x, pixels(f, cible)), QColor(128, 128, 128));
    EXPECT_NE(vue.pixelColor(x, pixels(f, cible) + 3), QColor(128, 128, 128));
    // The mouse kept within the band's width and the border's bounds meanwhile.
    const std::optional<QRect> confine = forms::confinementSouris();
    ASSERT_TRUE(confine.has_value());
    const QPoint coin = f.zoneClient()->mapToGlobal(QPoint(pixels(f, f.PictureEnt.Left()), 0));
    EXPECT_EQ(confine->left(), coin.x());
    EXPECT_LT(confine->bottom(), f.zoneClient()->mapToGlobal(QPoint(0, pixels(f, bas))).y());
    image(f, QStringLiteral("bande-trait-de-suivi.png"));
    souris(f, 2, forms::vbLeftButton, cible);
    EXPECT_EQ(f.traitSuivi(), -1);
    EXPECT_FALSE(forms::confinementSouris().has_value());
    EXPECT_EQ(f.zoneClient()->findChild<QWidget*>(QStringLiteral("traitSuivi")), nullptr);
    EXPECT_EQ(f.MousePointer(), forms::vbDefault);
    // The grid starts at the line, its bottom unchanged; the band took the room.
    EXPECT_DOUBLE_EQ(f.Picture1.Top(), cible);
    EXPECT_DOUBLE_EQ(f.Picture1.Top() + f.Picture1.Height(), bas);
    EXPECT_GT(f.bandeau()->bandeau().lignesVisibles(), rangees);
}

TEST_F(SeparateurBandeau, LaLigneNeDescendPasSousLaDerniereLigneDeLaGrille)
{
    piece(5, QString());
    frmEcri& f = surLaBande();
    const double bord = f.Picture1.Top();
    const double bas = f.Picture1.Top() + f.Picture1.Height();
    souris(f, 1, 0, bord - unites(f, 1));
    souris(f, 0, forms::vbLeftButton, bord - unites(f, 1));
    souris(f, 1, forms::vbLeftButton, bas + unites(f, 200));
    EXPECT_LT(f.traitSuivi(), pixels(f, bas) - f.grille().HauteurLigne() + 1);
    EXPECT_GT(f.traitSuivi(), pixels(f, bord));
    souris(f, 2, forms::vbLeftButton, bas + unites(f, 200));
    EXPECT_EQ(f.traitSuivi(), -1);
    EXPECT_GE(f.Picture1.Height(), f.ScaleY(f.grille().HauteurLigne(), forms::vbPixels, f.ScaleMode()));
}

// The band's rows in mode 0: the header row's note marker a red box, the lettered line's a
// green one, in the information column.
TEST_F(SeparateurBandeau, LesRangeesDeLaBandeMontrentLeursMarqueurs)
{
    piece(5, QStringLiteral("à rappeler"));
    frmEcri& f = surLaBande();
    const entry::Bandeau& b = f.bandeau()->bandeau();
    ASSERT_EQ(b.derniere(), 2);
    grid::Scroll& g = f.grille();
    QRect zone;
    for (int i = 1; i <= g.NbCol(); ++i)
        if (g.colonne(i) && g.colonne(i)->Identifiant == QLatin1String("ANA")) zone = g.zoneSaisie(i, 1);
    ASSERT_GT(zone.width(), 0);
    const QImage bande = f.PictureEnt.Dessin().image();
    const auto couleurDominante = [&](int rangee) {
        const int haut = f.bandeau()->HautLigne(rangee);
        int rouges = 0, verts = 0;
        for (int x = zone.left() + 2; x < zone.left() + 16; ++x)
            for (int y = haut + 3; y < haut + g.HauteurLigne() - 4; ++y) {
                const QColor c = bande.pixelColor(x, y);
                if (c.red() > 150 && c.green() < 130 && c.blue() < 130) ++rouges;
                if (c.green() > 150 && c.red() < 130 && c.blue() < 130) ++verts;
            }
        return rouges > 10 ? QStringLiteral("rouge") : verts > 10 ? QStringLiteral("vert") : QStringLiteral("aucune");
    };
    EXPECT_EQ(couleurDominante(0), QStringLiteral("rouge"));
    EXPECT_EQ(couleurDominante(1), QStringLiteral("vert"));
    EXPECT_EQ(couleurDominante(2), QStringLiteral("aucune"));
    image(f, QStringLiteral("bande-fleches-marqueurs.png"));
}

} // namespace
