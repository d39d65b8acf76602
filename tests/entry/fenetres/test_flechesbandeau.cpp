// The band's browsing arrows and the window's least height, as a user meets them: the six arrows
// at the band's right, the first and last arrows, a row arrow held down repeating its move until
// it is released, no arrow on a band too short for them, and the window never lower than the
// band, the fields, one grid line and the buttons need.

#include "entry/bandeau.h"
#include "entry/dispositionbandeau.h"
#include "entry/ecrituresmaj.h"
#include "platform/forms/pilote.h"
#include "tests/entry/fenetres/societe_fenetres_saisie.h"

#include <gtest/gtest.h>

namespace {

class FlechesBandeau : public SocieteSaisieFenetres
{
protected:
    void SetUp() override
    {
        SocieteSaisieFenetres::SetUp();
        // Eight vouchers of two lines in March: 24 rows in the band's mode 0.
        for (int jour = 3; jour <= 24; jour += 3)
            pieces << pieceVT(vb::DateSerial(2008, 3, jour), QStringLiteral("FA%1").arg(jour), 10 * jour);
    }
    frmEcri& surLaBande() { return ouvreSurBande(); }
    // What the run time fires when the button goes down, then up, on an arrow.
    static void enfonce(frmEcri& f, int i)
    {
        forms::Image& a = f.PicFleche(i);
        a.declenche(a.MouseDown, forms::vbLeftButton, 0, 30.0, 30.0);
    }
    static void relache(frmEcri& f, int i)
    {
        forms::Image& a = f.PicFleche(i);
        a.declenche(a.MouseUp, forms::vbLeftButton, 0, 30.0, 30.0);
    }
    static void tic(frmEcri& f) { f.TimerFleche.declenche(f.TimerFleche.Tick); }
    static const entry::Bandeau& bande(frmEcri& f) { return f.bandeau()->bandeau(); }

    QList<long> pieces;
};

TEST_F(FlechesBandeau, LesSixFlechesSontALaDroiteDeLaBande)
{
    frmEcri& f = surLaBande();
    ASSERT_TRUE(f.flechePanel.Visible());
    const QRect panneau = f.flechePanel.widget()->geometry();
    const QRect bandeau = f.PictureEnt.widget()->rect();
    EXPECT_TRUE(bandeau.contains(panneau)) << panneau.x() << "," << panneau.y();
    EXPECT_GT(panneau.left(), bandeau.width() - 40);
    // 0, 1, 2 from the top, 5, 4, 3 from the bottom, none overlapping.
    int haut = -1;
    for (int i : { 0, 1, 2, 3, 4, 5 }) {
        const QRect r = f.PicFleche(i).widget()->geometry();
        EXPECT_GE(r.top(), haut + 1) << i;
        EXPECT_LE(r.bottom(), panneau.height() - 1) << i;
        haut = r.bottom();
    }
    EXPECT_EQ(f.PicFleche(0).widget()->geometry().top(), 0);
    EXPECT_EQ(f.PicFleche(5).widget()->geometry().bottom(), panneau.height() - 1);
}

TEST_F(FlechesBandeau, LaPremiereEtLaDerniereFlecheMenentAuxBoutsDuMois)
{
    frmEcri& f = surLaBande();
    const entry::Bandeau& b = bande(f);
    ASSERT_NE(b.rangee(0).piece, pieces.first());
    pilote->clique(f.PicFleche(fleche::Premiere));
    EXPECT_EQ(b.rangee(0).piece, pieces.first());
    EXPECT_EQ(b.courante(), 0);
    pilote->clique(f.PicFleche(fleche::Derniere));
    EXPECT_EQ(b.rangee(b.derniere()).piece, pieces.last());
    EXPECT_EQ(b.courante(), b.derniere());
    // The focus stays on the band.
    EXPECT_EQ(forms::Screen::ActiveControl(), &f.PictureEnt);
    EXPECT_FALSE(f.TimerFleche.Enabled());
}

TEST_F(FlechesBandeau, UneFlecheTenueRepeteSonDeplacementJusquAuRelachement)
{
    frmEcri& f = surLaBande();
    // No real tick during the test (a minute between two): the ticks are fired by hand.
    f.TimerFleche.Interval(65535);
    const entry::Bandeau& b = bande(f);
    const int depart = b.courante();
    ASSERT_GE(depart, 4);
    const QImage relachee = f.PicFleche(fleche::Precedente).Picture().toImage();
    enfonce(f, fleche::Precedente);
    EXPECT_EQ(b.courante(), depart - 1);
    EXPECT_TRUE(f.TimerFleche.Enabled());
    EXPECT_NE(f.PicFleche(fleche::Precedente).Picture().toImage(), relachee);
    tic(f);
    tic(f);
    EXPECT_EQ(b.courante(), depart - 3);
    relache(f, fleche::Precedente);
    EXPECT_FALSE(f.TimerFleche.Enabled());
    EXPECT_EQ(f.PicFleche(fleche::Precedente).Picture().toImage(), relachee);
    tic(f);
    EXPECT_EQ(b.courante(), depart - 3);
}

TEST_F(FlechesBandeau, LesFlechesDePageRepetentLesPagesPasLaDerniere)
{
    frmEcri& f = surLaBande();
    f.TimerFleche.Interval(65535);
    const entry::Bandeau& b = bande(f);
    pilote->clique(f.PicFleche(fleche::Premiere));
    const long premiere = b.rangee(0).piece;
    enfonce(f, fleche::PageSuivante);
    tic(f);
    relache(f, fleche::PageSuivante);
    EXPECT_NE(b.rangee(0).piece, premiere);
    // The last arrow moves once and arms nothing.
    enfonce(f, fleche::Derniere);
    EXPECT_FALSE(f.TimerFleche.Enabled());
    relache(f, fleche::Derniere);
    EXPECT_EQ(b.rangee(b.derniere()).piece, pieces.last());
}

TEST_F(FlechesBandeau, UneBandeTropBassePourSixFlechesNEnMontreAucune)
{
    frmEcri& f = surLaBande();
    const double bas = f.Picture1.Top() + f.Picture1.Height();
    f.Picture1.Top(f.PictureEnt.Top() + f.ScaleY(80, forms::vbPixels, f.ScaleMode()));
    f.Picture1.Height(bas - f.Picture1.Top());
    f.bandeau()->DisposeBandeau(0);
    for (int i = 0; i < fleche::Nombre; ++i)
        EXPECT_LT(f.PicFleche(i).Top(), 0) << i;
    EXPECT_GE(bande(f).lignesVisibles(), 1);
}

TEST_F(FlechesBandeau, LaFenetreNeDescendPasSousSaHauteurMinimale)
{
    frmEcri& f = surLaBande();
    const double minimale = f.hauteurMinimale();
    // The grid's top, the fields and one line, then the totals and the buttons.
    ASSERT_GT(minimale, (f.Picture1.Top() + f.grille().HauteurLigne()) * forms::Screen::TwipsPerPixelY);
    ASSERT_LT(minimale, f.Height());
    f.Height(minimale - 1500);
    forms::DoEvents();
    EXPECT_DOUBLE_EQ(f.Height(), minimale);
    f.Height(minimale + 300);
    forms::DoEvents();
    EXPECT_DOUBLE_EQ(f.Height(), minimale + 300);
}

} // namespace
