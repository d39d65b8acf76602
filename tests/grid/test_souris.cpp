// The mouse over the header and the lines, the scroll bar and the window's size.

#include "tests/grid/grille_test.h"

namespace grid {
namespace {

using Souris = GrilleTest;

// Above the lines the answer is 0, and below them it is held at the last visible line. Columns
// differ: to the right of them all the answer is 0, not the last column. Column 1 is 60 pixels
// wide, so 61 falls in column 2.
TEST_F(Souris, LaLigneSousLaSourisVaDeZeroALaDerniereVisible)
{
    prepareMemoire();
    remplit(30);
    EXPECT_EQ(grille.GetLigneSurvol(0, 5), 0);
    EXPECT_EQ(grille.GetLigneSurvol(0, grille.zoneTexte(1, 3).top()), 3);
    EXPECT_EQ(grille.GetLigneSurvol(0, 5000), grille.NbLigne());
    EXPECT_EQ(grille.GetColSurvol(61, 0), 2);
    EXPECT_EQ(grille.GetColSurvol(1000, 0), 0);
}

struct CasSurvol
{
    const char* nom;
    int dx; // from column 1's right edge
    int mode;
    int pointeur;
};

class Survol : public GrilleTest, public ::testing::WithParamInterface<CasSurvol>
{
};

// The pointer moves in the header with no button down, and that alone must set the mode and the
// pointer's shape.
TEST_P(Survol, DonneLeModeEtLePointeur)
{
    prepareMemoire(style::TriParEntete);
    grille.MouseMove(0, 0, grille.zoneTexte(1, 0).right() + GetParam().dx, 5);
    EXPECT_EQ(grille.CurMode(), GetParam().mode);
    EXPECT_EQ(ecran.dernierPointeur, GetParam().pointeur);
}

// The border can be caught from 4 pixels before it. At 5 pixels after, the mouse is already in the
// next column's title, where a click would sort.
INSTANTIATE_TEST_SUITE_P(MouseMove, Survol,
    ::testing::Values(CasSurvol { "SurLaBordure", 0, mode::Bordure, pointeurs::Bordure },
        CasSurvol { "QuatrePixelsAvant", -4, mode::Bordure, pointeurs::Bordure },
        CasSurvol { "CinqPixelsApres", 5, mode::Entete, pointeurs::TriCroissant },
        CasSurvol { "DansLaCellule", -20, mode::Entete, pointeurs::TriCroissant }),
    [](const auto& i) { return std::string(i.param.nom); });

// Column 2 lies to the right of the border, and its fixed width is enough to prevent the resizing,
// though column 1 is free. Since sorting by header is not asked for here, the pointer keeps its
// default shape.
TEST_F(Souris, UneColonneDeLargeurFixeNeSeRedimensionnePas)
{
    prepareMemoire();
    grille.colonne(2)->Style |= stylecol::LargeurFixe;
    grille.MouseMove(0, 0, grille.zoneTexte(1, 0).right(), 5);
    EXPECT_EQ(grille.CurMode(), mode::Entete);
    EXPECT_EQ(ecran.dernierPointeur, pointeurs::Defaut);
}

TEST_F(Souris, RedimensionnerDeplaceLaBordureEntreLesDeuxColonnes)
{
    prepareMemoire();
    remplit(3);
    grille.GotFocus();
    const int b = grille.zoneTexte(1, 0).right();
    // The move without a button comes first because it puts the grid in border mode, as the user's
    // mouse would before the press.
    grille.MouseMove(0, 0, b, 5);
    grille.MouseDown(1, 0, b, 5);
    // The mouse is confined for the length of the drag and must be freed on release.
    EXPECT_TRUE(ecran.confine);
    grille.MouseMove(1, 0, b + 20, 5);
    grille.MouseUp(1, 0, b + 20, 5);
    EXPECT_FALSE(ecran.confine);
    // What one column gains the other loses: 60 + 20 = 80 and 60 - 20 = 40, so the columns after
    // them do not move.
    EXPECT_EQ(grille.colonne(1)->Largeur, 80);
    EXPECT_EQ(grille.colonne(2)->Largeur, 40);
    EXPECT_EQ(grille.Cause(), cause::Repos);
    EXPECT_EQ(ecran.texteA(grille.zoneTexte(2, 2)), QStringLiteral("b2"));
}

// Below 10 pixels the gesture counts as a click with an unsteady hand: the mode stays on the
// header and the columns keep their order. From 10 on it is a column being moved.
TEST_F(Souris, NeufPixelsTrientEtDixDeplacentLaColonne)
{
    prepareMemoire(style::TriParEntete);
    remplit(3);
    grille.GotFocus();
    const int x = grille.zoneTexte(1, 0).left() + 20;
    grille.MouseMove(0, 0, x, 5);
    grille.MouseDown(1, 0, x, 5);
    grille.MouseMove(1, 0, x + 9, 5);
    EXPECT_EQ(grille.CurMode(), mode::Entete);
    grille.MouseUp(1, 0, x + 9, 5);
    EXPECT_EQ(grille.GetIdentifiant(1), QStringLiteral("A"));

    grille.MouseMove(0, 0, x, 5);
    grille.MouseDown(1, 0, x, 5);
    grille.MouseMove(1, 0, x + 10, 5);
    // A point inside column 3: releasing there puts A in third place and brings B to the first.
    const int cible = grille.zoneTexte(3, 0).left() + 10;
    grille.MouseMove(1, 0, cible, 5);
    EXPECT_EQ(grille.CurMode(), mode::DeplaceAilleurs);
    grille.MouseUp(1, 0, cible, 5);
    EXPECT_EQ(grille.GetIdentifiant(1), QStringLiteral("B"));
    EXPECT_EQ(grille.GetIdentifiant(3), QStringLiteral("A"));
    // The column's own index must follow its new place, and the data too: a1 is now drawn in
    // column 3.
    EXPECT_EQ(grille.colonne(3)->Index, 3);
    EXPECT_EQ(ecran.texteA(grille.zoneTexte(3, 1)), QStringLiteral("a1"));
}

TEST_F(Souris, SansColonnesMobilesUnePressionDansLEnTeteTrieAussitot)
{
    prepareMemoire(style::TriParEntete | style::ColonnesFixes);
    remplit(3);
    grille.GotFocus();
    const int x = grille.zoneTexte(3, 0).left() + 10;
    grille.MouseMove(0, 0, x, 5);
    grille.MouseMove(1, 0, x, 5); // a drag without a press moves nothing
    grille.MouseDown(1, 1, x, 200); // below the header: a cell
    EXPECT_EQ(grille.Cause(), cause::Souris);
    grille.MouseMove(0, 0, 1000, 5); // right of the columns: no mode
    // The last move left the grid without a mode, so the press has to find the header from its own
    // position. The lines are sorted with no release of the button, as there is no column drag to
    // wait for.
    grille.MouseDown(1, 1, x, 5);
    EXPECT_EQ(vb::CStr(grille.DonneeL(1, QStringLiteral("A"))), QStringLiteral("a3"));
}

// The cell left is announced before the cell gained, and the cause given to the host is the mouse.
TEST_F(Souris, UnClicChoisitLaCelluleSousLaSouris)
{
    prepareMemoire(style::CelluleGotFocus | style::CelluleLostFocus);
    remplit(5);
    grille.GotFocus();
    hote.efface();
    const QRect z = grille.zoneSaisie(2, 4);
    grille.MouseDown(1, 0, z.center().x(), z.center().y());
    EXPECT_EQ(grille.CurLig(), 4);
    EXPECT_EQ(grille.Curcol(), QStringLiteral("B"));
    ASSERT_EQ(hote.appels(), QStringList({ "CelluleLostFocus", "CelluleGotFocus" }));
    EXPECT_EQ(hote.journal()[1].cause, cause::Souris);
}

TEST_F(Souris, SimpleClickDecideSurUneColonneImage)
{
    prepareMemoire(style::SimpleClick);
    grille.colonne(3)->Style = stylecol::Image | stylecol::Saisissable;
    remplit(5);
    grille.GotFocus();
    hote.reponsesClic.enqueue(false);
    const QRect z = grille.zoneSaisie(3, 4);
    grille.MouseDown(1, 0, z.center().x(), z.center().y());
    EXPECT_EQ(grille.CurLig(), 1);
    ASSERT_EQ(hote.appels(), QStringList({ "SimpleClick" }));
    EXPECT_EQ(hote.journal()[0].arguments, QStringLiteral("C,4"));
}

TEST_F(Souris, LaBarreDeDefilementDeplaceLaLigne)
{
    prepareMemoire();
    remplit(30);
    // The scroll bar's value is the number of the line to reach; it is set before the call because
    // VScrollChange is given no argument.
    ecran.val = 20;
    grille.VScrollChange();
    EXPECT_EQ(grille.CurLig(), 20);
    EXPECT_EQ(grille.Cause(), cause::Barre);
}

TEST_F(Souris, UneFenetreTropPetiteRevientASaTaille)
{
    ecran.scaleHF = 400;
    ecran.hautP = 20;
    prepareMemoire();
    remplit(3);
    // The height to come back to, noted once the grid has set itself up.
    const int h = ecran.hauteurF;
    // An inside height of 10 leaves no room for the picture, which starts at 20. After the
    // message, the window and the picture both have their former heights again.
    ecran.scaleHF = 10;
    ecran.hauteurF = 300;
    grille.Resize();
    ASSERT_EQ(textesBoites().size(), 1);
    EXPECT_EQ(textesBoites()[0], QStringLiteral("Problème dans la mise en forme de la feuille !\nRestitution du contexte initial."));
    EXPECT_EQ(ecran.hauteurF, h);
    EXPECT_EQ(ecran.hauteurP, 200);
}

TEST_F(Souris, LaGrilleSuitLaTailleDeLaFenetre)
{
    prepareMemoire();
    remplit(3);
    ecran.scaleWF += 30;
    ecran.scaleHF += 32;
    grille.Resize();
    // The margins around the picture are kept, so it grows by as much as the window: 400 + 30 and
    // 200 + 32.
    EXPECT_EQ(ecran.largeurP, 430);
    EXPECT_EQ(ecran.hauteurP, 232);
    EXPECT_EQ(grille.NbLigne(), 13);
    // The 30 pixels are shared by the columns 1 and 2, the last reaches the edge.
    EXPECT_EQ(grille.colonne(1)->Largeur, 70);
    EXPECT_EQ(grille.colonne(2)->Largeur, 70);
    EXPECT_EQ(grille.zoneTexte(3, 0).right(), 430 - 16);
}

// A picture on a tab control: its margins are measured from the tab control, a change of the
// window's size goes to the picture and to the tab control alike, a window too small gives
// everything back, and the host's own arrangement gives the tab control back its size.
class GrilleSurOnglet : public Souris
{
protected:
    void SetUp() override
    {
        Souris::SetUp();
        // The tab control and the picture's place are set before prepareMemoire, so that the grid
        // already knows them when it is set up.
        ecran.avecOnglet = true;
        ecran.rectOnglet = QRect(10, 20, 420, 260);
        ecran.gaucheP = 8;
        ecran.hautP = 30;
        grille.Onglet(1);
        prepareMemoire();
        remplit(3);
    }
    // Enlarges the window as a user would, outside and inside together. The outer size counts 15
    // units to a pixel, so 30 pixels add 450 to it. Negative values shrink it.
    void agrandit(int dx, int dy)
    {
        ecran.largeurF += dx * 15;
        ecran.hauteurF += dy * 15;
        ecran.scaleWF += dx;
        ecran.scaleHF += dy;
    }
};

TEST_F(GrilleSurOnglet, LesMargesSeMesurentDepuisLOnglet)
{
    // The picture's left and top are relative to the tab control, so the tab control's own
    // position is taken off first: 392 - 10 - 408 = -26 on the right, a negative margin kept as it
    // is, and 277 - 20 - 230 = 27 at the bottom.
    EXPECT_EQ(grille.MargeDroite(), 392 - 10 - (8 + 400));
    EXPECT_EQ(grille.MargeBas(), 277 - 20 - (30 + 200));
}

TEST_F(GrilleSurOnglet, LOngletSuitLaFenetreAvecLaGrille)
{
    agrandit(30, 32);
    grille.Resize();
    EXPECT_TRUE(textesBoites().isEmpty());
    EXPECT_EQ(ecran.largeurP, 430);
    EXPECT_EQ(ecran.hauteurP, 232);
    // The tab control keeps its corner and grows by the same 30 and 32 pixels as the picture.
    EXPECT_EQ(ecran.rectOnglet, QRect(10, 20, 450, 292));
    EXPECT_EQ(grille.NbLigne(), 13);
}

TEST_F(GrilleSurOnglet, UneFenetreTropPetiteNeToucheNiLaGrilleNiLOnglet)
{
    // Noted before the window shrinks, since the refusal must give back its outer size as well.
    const int largeur = ecran.largeurF, hauteur = ecran.hauteurF;
    // Takes off 230 pixels, more than the 200 of the picture's height.
    agrandit(0, -230);
    grille.Resize();
    ASSERT_EQ(textesBoites().size(), 1);
    EXPECT_EQ(ecran.hauteurP, 200);
    EXPECT_EQ(ecran.rectOnglet, QRect(10, 20, 420, 260));
    EXPECT_EQ(ecran.largeurF, largeur);
    EXPECT_EQ(ecran.hauteurF, hauteur);
}

TEST_F(GrilleSurOnglet, LaDispositionDOrigineRendLaTailleDeLOnglet)
{
    agrandit(30, 32);
    grille.Resize();
    // Brings back the sizes from before the enlargement, 420 by 260 for the tab control and a
    // width of 400 for the picture, without shrinking the window first.
    grille.RestitutionEnvironnementOrigine();
    EXPECT_EQ(ecran.rectOnglet.size(), QSize(420, 260));
    EXPECT_EQ(ecran.largeurP, 400);
}

} // namespace
} // namespace grid
