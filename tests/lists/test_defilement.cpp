// The horizontal layout of the list window's page: the scroll bar's range, the columns that stay
// (the fixed ones) and those that move, Left and Right one column at a time, the column under the
// mouse, and the sort mark of a title.

#include "lists/defilement.h"

#include <gtest/gtest.h>

using namespace lists;

namespace {

constexpr int kGauche = 37;
constexpr int kDroite = 39;

// Four columns of 100 pixels (edges 0..100, 101..201, 202..302, 303..403), the first fixed, in a
// window 250 pixels wide.
DefilementColonnes quatreColonnes()
{
    DefilementColonnes d;
    d.Calcule({ 100, 100, 100, 100 }, 1, 250, 1);
    return d;
}

TEST(DefilementColonnes, LaBarreCouvreCeQueLaPageDepasse)
{
    const DefilementColonnes d = quatreColonnes();
    EXPECT_EQ(d.largeurPage(), 404) << "the last right edge plus one unit";
    EXPECT_EQ(d.Max(), 154);
    DefilementColonnes large;
    large.Calcule({ 100, 100 }, 0, 600, 1);
    EXPECT_EQ(large.Max(), 0) << "no bar when every column is seen";
    EXPECT_FALSE(large.Fleche(kDroite)) << "without a bar the arrows are the list's";
}

TEST(DefilementColonnes, DroiteEtGaucheAvancentDUneColonneSansBougerLaFixe)
{
    struct Cas
    {
        const char* nom;
        int touche;
        int valeur;
        int premiereApresFixe; // the first scrolled column seen beside the fixed one
    };
    const Cas cas[] = {
        { "Droite: la troisième colonne suit la fixe", kDroite, 101, 2 },
        { "Droite: au bout de la barre", kDroite, 154, 2 },
        { "Droite au bout: rien ne bouge", kDroite, 154, 2 },
        { "Gauche: la colonne d'avant revient", kGauche, 101, 2 },
        { "Gauche: au début", kGauche, 0, 1 },
        { "Gauche au début: rien ne bouge", kGauche, 0, 1 },
    };
    DefilementColonnes d = quatreColonnes();
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_TRUE(d.Fleche(c.touche));
        EXPECT_EQ(d.Valeur(), c.valeur);
        EXPECT_EQ(d.BordEcran(0), qMakePair(0, 100)) << "the fixed column stays";
        int premiere = -1;
        for (int i = 1; i < d.nombre() && premiere < 0; ++i)
            if (d.Visible(i)) premiere = i;
        EXPECT_EQ(premiere, c.premiereApresFixe);
    }
}

TEST(DefilementColonnes, LaColonneSousLaSourisSuitLeDefilementSaufSurLesFixes)
{
    DefilementColonnes d = quatreColonnes();
    ASSERT_TRUE(d.setValeur(101));
    EXPECT_EQ(d.ColonneSous(50), 0);
    EXPECT_EQ(d.ColonneSous(120), 2) << "x + 101 falls in the third column";
    EXPECT_EQ(d.ColonneSous(240), 3);
    EXPECT_EQ(d.BordEcran(3), qMakePair(202, 302));
    EXPECT_FALSE(d.Visible(1)) << "scrolled under the fixed column";
    d.setValeur(5000);
    EXPECT_EQ(d.Valeur(), 154) << "kept within the bar";
    DefilementColonnes sansFixe;
    sansFixe.Calcule({ 100, 100, 100 }, 0, 150, 1);
    sansFixe.setValeur(60);
    EXPECT_EQ(sansFixe.ColonneSous(10), 0);
    EXPECT_EQ(sansFixe.ColonneSous(45), 1);
}

TEST(DefilementColonnes, UneLargeurChangeeGardeLaValeurDansLaBarre)
{
    DefilementColonnes d = quatreColonnes();
    d.setValeur(154);
    d.Calcule({ 100, 100, 100, 100 }, 1, 350, 1);
    EXPECT_EQ(d.Max(), 54);
    EXPECT_EQ(d.Valeur(), 54);
}

// The triangle sits after the title, before it in a right-aligned column, and never left of the
// cell; it points down for an ascending sort.
TEST(TriangleTri, PlaceEtSens)
{
    const QList<QPoint> montant = TriangleTri(100, 300, 40, 20, 1, false, false);
    EXPECT_EQ(montant.at(0).x(), 100 + 4 + 40 + 4);
    EXPECT_GT(montant.at(2).y(), montant.at(0).y()) << "ascending: the point is below";
    const QList<QPoint> descendant = TriangleTri(100, 300, 40, 20, 1, false, true);
    EXPECT_LT(descendant.at(2).y(), descendant.at(0).y()) << "descending: the point is above";
    const QList<QPoint> adroite = TriangleTri(100, 300, 40, 20, 1, true, false);
    EXPECT_EQ(adroite.at(1).x(), 300 - 4 - 40 - 4);
    const QList<QPoint> etroite = TriangleTri(100, 130, 40, 20, 1, true, false);
    EXPECT_EQ(etroite.at(0).x(), 101) << "never left of the cell";
    EXPECT_EQ(montant.at(1).x() - montant.at(0).x(), 9) << "9 units wide";
}

} // namespace
