// The entry window's layout as the user changes it: the band's rows as high as its font asks
// (the title row and the grid's title as high), the grid following the window's height with the
// totals and the buttons kept under it (the shortcut accounts list closed as the window moves),
// and a window found lower than its least height when it is activated going back to its first
// layout.

#include "entry/bandeau.h"
#include "entry/colonnes.h"
#include "entry/commandes.h"
#include "entry/fenetres/frmecrigrille.h"
#include "platform/forms/dialogue.h"
#include "platform/forms/pilote.h"
#include "tests/entry/fenetres/societe_fenetres_saisie.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <gtest/gtest.h>

namespace {

class DispositionFenetre : public SocieteSaisieFenetres
{
protected:
    void SetUp() override
    {
        SocieteSaisieFenetres::SetUp();
        for (int jour = 3; jour <= 24; jour += 3)
            pieceVT(vb::DateSerial(2008, 3, jour), QStringLiteral("FA%1").arg(jour), 10 * jour);
    }
    static int pixels(frmEcri& f, double v) { return static_cast<int>(std::lround(f.ScaleY(v, f.ScaleMode(), forms::vbPixels))); }
    static double unites(frmEcri& f, int pixels) { return f.ScaleY(pixels, forms::vbPixels, f.ScaleMode()); }
    // The border between band and grid dragged with the mouse from the grid's top to `y`.
    static void glisseBord(frmEcri& f, double y)
    {
        const double x = f.PictureEnt.Left() + unites(f, 40);
        const double bord = f.Picture1.Top() - unites(f, 1);
        f.evtMouse(1, 0, 0, x, bord);
        f.evtMouse(0, forms::vbLeftButton, 0, x, bord);
        f.evtMouse(1, forms::vbLeftButton, 0, x, y);
        f.evtMouse(2, forms::vbLeftButton, 0, x, y);
        forms::DoEvents();
    }
    static int basGrille(frmEcri& f) { return pixels(f, f.Picture1.Top() + f.Picture1.Height()); }
    // A font the machine has, at `taille` points, chosen in the font dialog.
    void choisitPolice(frmEcri& f, double taille)
    {
        forms::ReponseDialogue r;
        r.annule = false;
        r.police = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
        r.taillePolice = taille;
        pilote->dialogues().reponds(r);
        f.ChoixPolice(0);
        forms::DoEvents();
    }
};

TEST_F(DispositionFenetre, LesRangeesDeLaBandeSuiventSaPolice)
{
    frmEcri& f = ouvreSurBande();
    const entry::Bandeau& b = f.bandeau()->bandeau();
    for (const double taille : { 20.0, 7.0 }) {
        SCOPED_TRACE(taille);
        choisitPolice(f, taille);
        ASSERT_EQ(f.PictureEnt.FontSize(), taille);
        // "A" + 3, made even.
        const int a = QFontMetrics(f.PictureEnt.widget()->font()).height();
        const int h = f.bandeau()->hauteurLigne();
        EXPECT_EQ(h % 2, 0);
        EXPECT_GE(h, a + 3);
        EXPECT_LE(h, a + 4);
        EXPECT_EQ(f.bandeau()->HautLigne(1) - f.bandeau()->HautLigne(0), h);
        EXPECT_EQ(f.grille().HauteurTitre(), h);
        // The band re-laid: as many whole rows as fit under its title, the arrows under the title.
        const int rangees = b.lignesVisibles();
        EXPECT_EQ(f.PictureEnt.widget()->height(), 4 + h + rangees * h);
        EXPECT_EQ(f.flechePanel.widget()->geometry().top(), h + 1);
        EXPECT_LT(f.PictureEnt.widget()->geometry().bottom(), f.Picture1.widget()->geometry().top());
        EXPECT_GE(f.Picture1.widget()->geometry().top() - f.PictureEnt.widget()->geometry().bottom(), 0);
        EXPECT_LT(f.Picture1.widget()->geometry().top() - (f.PictureEnt.widget()->geometry().bottom() + 1), h + 4);
    }
    EXPECT_EQ(entry::LitPoliceBande().taille, 7);
}

TEST_F(DispositionFenetre, UnePlusGrandePoliceMontreMoinsDeRangees)
{
    frmEcri& f = ouvreSurBande();
    const entry::Bandeau& b = f.bandeau()->bandeau();
    choisitPolice(f, 8);
    const int petite = b.lignesVisibles();
    choisitPolice(f, 22);
    EXPECT_LT(b.lignesVisibles(), petite);
    EXPECT_GE(b.lignesVisibles(), 1);
    // Cancelled: nothing changes.
    const int h = f.bandeau()->hauteurLigne();
    pilote->dialogues().annule();
    f.ChoixPolice(0);
    EXPECT_EQ(f.bandeau()->hauteurLigne(), h);
    EXPECT_EQ(f.PictureEnt.FontSize(), 22);
}

TEST_F(DispositionFenetre, RedimensionnerFermeLaListeDesComptesRaccourcis)
{
    execute(QStringLiteral("UPDATE Journaux SET Cmpt1 = '411000' WHERE Code = 'VT'"));
    frmEcri& f = ouvreSurJournal(QStringLiteral("VT"));
    f.grille().MoveCellule(1, entry::colonne::Compte);
    forms::DoEvents();
    ASSERT_TRUE(entry::GrilleComptesOuverte()) << "la liste se montre dans la cellule du compte";
    f.Height(f.Height() + 600);
    forms::DoEvents();
    EXPECT_FALSE(entry::GrilleComptesOuverte());
}

TEST_F(DispositionFenetre, LaGrilleSuitLaHauteurDeLaFenetre)
{
    frmEcri& f = ouvreSurBande();
    // As designed when it opens: the totals 4 pixels under the grid, the buttons inside the window.
    EXPECT_EQ(pixels(f, f.PanelInfo.Top()) - basGrille(f), 4);
    for (const forms::Control* b : f.Bouton.tous())
        EXPECT_LE(pixels(f, b->Top() + b->Height()), pixels(f, f.ScaleHeight())) << b->Index();
    const int lignes = f.grille().NbLigne();
    const int bas = basGrille(f);
    const int sousGrille = pixels(f, f.PanelInfo.Top()) - bas;
    const int boutons = pixels(f, f.Bouton(0).Top()) - bas;
    const int image = pixels(f, f.PanelBtImage.Top()) - bas;
    const int pas = 6 * f.grille().HauteurLigne();

    f.Height(f.Height() + pas * forms::Screen::TwipsPerPixelY);
    forms::DoEvents();
    EXPECT_EQ(basGrille(f), bas + pas);
    EXPECT_EQ(f.grille().NbLigne(), lignes + 6);
    EXPECT_EQ(pixels(f, f.PanelInfo.Top()) - basGrille(f), sousGrille);
    EXPECT_EQ(pixels(f, f.Bouton(0).Top()) - basGrille(f), boutons);
    EXPECT_EQ(pixels(f, f.PanelBtImage.Top()) - basGrille(f), image);
    EXPECT_EQ(f.VScroll1.widget()->geometry(), QRect(f.Picture1.widget()->geometry().topRight() + QPoint(1, 0),
                                                   QSize(f.VScroll1.widget()->width(), f.Picture1.widget()->height())));

    // At its least height the window still shows a grid line, the totals and every button.
    f.Height(f.hauteurMinimale());
    forms::DoEvents();
    EXPECT_GE(f.grille().NbLigne(), 1);
    EXPECT_EQ(pixels(f, f.PanelInfo.Top()) - basGrille(f), sousGrille);
    const int interieur = pixels(f, f.ScaleHeight());
    for (const forms::Control* b : f.Bouton.tous())
        EXPECT_LE(pixels(f, b->Top() + b->Height()), interieur) << b->Index();
    EXPECT_LE(pixels(f, f.PanelBtImage.Top() + f.PanelBtImage.Height()), interieur);
}

TEST_F(DispositionFenetre, UneFenetreTropBasseALActivationRetrouveSaPremiereDisposition)
{
    frmEcri& f = ouvreSurBande();
    const double hauteur = f.Height();
    const double haut = f.Picture1.Top();
    const int bas = basGrille(f);
    const int totaux = pixels(f, f.PanelInfo.Top()) - bas;
    const int rangees = f.bandeau()->bandeau().lignesVisibles();
    const int ligne = f.grille().HauteurLigne();
    // Two lines over its least height, then the band takes three lines of the grid.
    f.Height(f.hauteurMinimale() + 2 * ligne * forms::Screen::TwipsPerPixelY);
    forms::DoEvents();
    glisseBord(f, f.Picture1.Top() + unites(f, 3 * ligne));
    ASSERT_GT(f.bandeau()->bandeau().lignesVisibles(), rangees);
    ASSERT_LT(f.Height(), f.hauteurMinimale());

    f.evtActivate();
    forms::DoEvents();
    EXPECT_DOUBLE_EQ(f.Height(), hauteur);
    EXPECT_DOUBLE_EQ(f.Picture1.Top(), haut);
    EXPECT_EQ(basGrille(f), bas);
    EXPECT_EQ(f.bandeau()->bandeau().lignesVisibles(), rangees);
    EXPECT_GE(f.Height(), f.hauteurMinimale());
    EXPECT_EQ(pixels(f, f.PanelInfo.Top()) - basGrille(f), totaux);
    // High enough now: a second activation changes nothing.
    f.Height(f.Height() + 600);
    forms::DoEvents();
    f.evtActivate();
    EXPECT_DOUBLE_EQ(f.Height(), hauteur + 600);
}

} // namespace
