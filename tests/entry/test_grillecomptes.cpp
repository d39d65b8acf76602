// The shortcut accounts list: its rows, and where it opens beside the input control.

#include "entry/grillecomptes.h"
#include "tests/entry/societe_ecritures.h"
#include "tests/support/noms.h"

#include <gtest/gtest.h>

namespace {

// Checks the shortcut list in two independent parts: the rows built from account codes with names
// looked up in the chart, and the position computed from rectangles alone. The placement cases go
// through one parameterised test that compares position and height.
class RaccourcisDuJournal : public SocieteEcritures
{
};

TEST_F(RaccourcisDuJournal, UneLigneParCompteUnCompteInconnuSansNom)
{
    plan();
    // Empty codes give no row, and the numbering follows the rows kept: 999999, third in the
    // input, becomes number 2.
    const QList<entry::RaccourciCompte> r
        = entry::RaccourcisComptes({ QStringLiteral("411000"), QString(), QStringLiteral("999999"), QString() });
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r.at(0).touche, QStringLiteral("Ctrl  1"));
    EXPECT_EQ(r.at(0).nom, QStringLiteral("Compte 411000"));
    EXPECT_EQ(r.at(1).touche, QStringLiteral("Ctrl  2"));
    EXPECT_EQ(r.at(1).numero, 2);
    EXPECT_EQ(r.at(1).compte, QStringLiteral("999999"));
    EXPECT_EQ(r.at(1).nom, QString());
}

struct CasPlacement
{
    const char* nom;
    QRect controle;
    // The expected position and height of the list.
    int x, y, hauteur;
};

void PrintTo(const CasPlacement& c, std::ostream* os)
{
    *os << c.nom;
}

class PlacementGrille : public testing::TestWithParam<CasPlacement>
{
};

// A screen of 1000 x 800, a list of 200 x 150.
TEST_P(PlacementGrille, ACoteDuChampDansLEcran)
{
    const CasPlacement& c = GetParam();
    const entry::PlacementGrille p = entry::PlaceGrilleComptes(c.controle, 1000, 800, 200, 150);
    EXPECT_EQ(p.x, c.x);
    EXPECT_EQ(p.y, c.y);
    EXPECT_EQ(p.hauteur, c.hauteur);
}

// Right of the field: 100 + 90 = 190. From 850 that would end at 1140, past 1000, so the list goes
// below, at 120. From 700, below would end at 870, past 800, so it goes above: 700 - 150 = 550.
// With room on the right but not downwards, the bottoms align: 720 - 150 = 570.
INSTANTIATE_TEST_SUITE_P(Cas, PlacementGrille,
    testing::Values(CasPlacement { "ADroite", QRect(100, 100, 90, 20), 190, 100, 150 },
        CasPlacement { "DessousPresDuBordDroit", QRect(850, 100, 90, 20), 850, 120, 150 },
        CasPlacement { "DessusPresDuCoinBasDroit", QRect(850, 700, 90, 20), 850, 550, 150 },
        CasPlacement { "RemonteEnBasDeLEcran", QRect(100, 700, 90, 20), 190, 570, 150 }),
    vztest::NomLisible());

} // namespace
