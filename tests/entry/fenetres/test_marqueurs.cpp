// The information markers drawn in a cell: one box per known letter from the cell's left, the
// letter in its colour, the next box two pixels further.

#include "entry/fenetres/marqueurs.h"
#include "platform/vb/nombres.h"
#include "tests/grid/support/ecranmemoire.h"

#include <gtest/gtest.h>

namespace {

TEST(DessinMarqueurs, GCMontreUnEPuisUnT)
{
    grid::EcranMemoire ecran;
    // A cell 20 pixels high from y = 20; "A" is 7 pixels wide: each box is 14 pixels wide.
    entry::DessineMarqueurs(ecran, grid::Cible::Lignes, QStringLiteral("GC"), QRect(QPoint(10, 20), QPoint(200, 40)), 8);
    const QRect premiere(QPoint(10, 22), QPoint(24, 36));
    const QRect seconde(QPoint(26, 22), QPoint(40, 36));
    EXPECT_EQ(ecran.texteA(premiere), QStringLiteral("E"));
    EXPECT_EQ(ecran.couleurA(premiere), 0);
    EXPECT_EQ(ecran.texteA(seconde), QStringLiteral("T"));
    EXPECT_EQ(ecran.couleurA(seconde), vb::RGB(255, 255, 255));
}

TEST(DessinMarqueurs, UneLettreInconnueOuRienNeDessineRien)
{
    grid::EcranMemoire ecran;
    entry::DessineMarqueurs(ecran, grid::Cible::Lignes, QString(), QRect(0, 20, 100, 20), 8);
    entry::DessineMarqueurs(ecran, grid::Cible::Lignes, QStringLiteral("?"), QRect(0, 20, 100, 20), 8);
    EXPECT_EQ(ecran.dessins, 0);
}

} // namespace
