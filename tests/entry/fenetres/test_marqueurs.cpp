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

// A box is filled by rows across its whole width, from its top colour to its bottom one.
TEST(DessinMarqueurs, LaBoiteSeRemplitDeHautEnBas)
{
    grid::EcranMemoire ecran;
    entry::DessineMarqueurs(
        ecran, grid::Cible::Lignes, QStringLiteral("G"), QRect(QPoint(10, 20), QPoint(200, 40)), 8);
    // The box spans x 10 to 24 and y 22 to 36: the fill comes first, one row each.
    ASSERT_GE(ecran.lignes.size(), 15);
    QList<long> couleurs;
    for (int i = 0; i < 15; ++i) {
        const auto& l = ecran.lignes.at(i);
        EXPECT_EQ(l.a, QPoint(10, 22 + i)) << i;
        EXPECT_EQ(l.b, QPoint(24, 22 + i)) << i;
        couleurs << l.couleur;
    }
    EXPECT_NE(couleurs.first(), couleurs.last());
}

TEST(DessinMarqueurs, UneLettreInconnueOuRienNeDessineRien)
{
    grid::EcranMemoire ecran;
    entry::DessineMarqueurs(ecran, grid::Cible::Lignes, QString(), QRect(0, 20, 100, 20), 8);
    entry::DessineMarqueurs(ecran, grid::Cible::Lignes, QStringLiteral("?"), QRect(0, 20, 100, 20), 8);
    EXPECT_EQ(ecran.dessins, 0);
}

} // namespace
