// The layout of the entry window's upper part: the band's rows between its top and the grid, the
// header fields between band and grid, the window's least height, the six arrows on their panel
// (hidden together when the band is too short), and what each arrow does.

#include "entry/bandeau.h"
#include "entry/dispositionbandeau.h"

#include <gtest/gtest.h>

namespace {

using namespace entry;

// A band at y 36 with a title row of 18 and rows of 18, borders 4; the grid at y 204; a day field
// 22 high; 90 pixels of totals and buttons under the grid; a frame of 30; arrows 16 high.
MesuresBandeau mesures()
{
    MesuresBandeau m;
    m.hautBande = 36;
    m.hautGrille = 204;
    m.hauteurTitre = 18;
    m.bordBande = 4;
    m.hauteurLigne = 18;
    m.hauteurChamp = 22;
    m.sousGrille = 90;
    m.bordFenetre = 30;
    m.hauteurFleche = 16;
    return m;
}

struct CasDisposition
{
    const char* nom;
    bool champs;
    int hautGrille;
    int rangees, hauteurBande, hauteurMinimale;
    std::array<int, fleche::Nombre> fleches;
};
void PrintTo(const CasDisposition& c, std::ostream* os) { *os << c.nom; }

class Disposition : public ::testing::TestWithParam<CasDisposition>
{
};

TEST_P(Disposition, RangeesHauteursEtFleches)
{
    const CasDisposition& c = GetParam();
    MesuresBandeau m = mesures();
    m.champs = c.champs;
    m.hautGrille = c.hautGrille;
    const DispositionBandeau d = CalculeDisposition(m);
    EXPECT_EQ(d.rangees, c.rangees);
    EXPECT_EQ(d.hauteurBande, c.hauteurBande);
    EXPECT_EQ(d.hautGrille, c.hautGrille);
    EXPECT_EQ(d.hauteurMinimale, c.hauteurMinimale);
    EXPECT_EQ(d.hautFleches, 19);
    EXPECT_EQ(d.fleches, c.fleches);
}

constexpr int X = fleche::Cachee;

INSTANTIATE_TEST_SUITE_P(Bandeau, Disposition,
    ::testing::Values(
        // 146 / 18: 8 rows; the panel 166 - 4 - 18 - 1 = 143 high.
        CasDisposition { "SansChamps", false, 204, 8, 22 + 8 * 18, 204 + 24 + 18 + 90 + 30, { 0, 16, 32, 95, 111, 127 } },
        // The fields take 22 + 2: 122 / 18, 6 rows; the panel 107 high.
        CasDisposition { "AvecChamps", true, 204, 6, 22 + 6 * 18, 204 + 24 + 18 + 90 + 30, { 0, 16, 32, 59, 75, 91 } },
        // 38 / 18, 2 rows: the panel, 35 high, holds fewer than six arrows of 16.
        CasDisposition { "TropBassePourLesFleches", true, 120, 2, 22 + 2 * 18, 120 + 24 + 18 + 90 + 30, { X, X, X, X, X, X } },
        // The grid right under the band's title: one row all the same.
        CasDisposition { "UneRangeeAuMoins", false, 50, 1, 22 + 18, 50 + 24 + 18 + 90 + 30, { X, X, X, X, X, X } }),
    [](const ::testing::TestParamInfo<CasDisposition>& i) { return std::string(i.param.nom); });

TEST(DispositionBandeau, LesChampsSontAuMilieuEntreBandeEtGrille)
{
    MesuresBandeau m = mesures();
    m.champs = true;
    const DispositionBandeau d = CalculeDisposition(m);
    const int basBande = m.hautBande + d.hauteurBande; // 166
    EXPECT_EQ(d.hautChamps - basBande, m.hautGrille - (d.hautChamps + m.hauteurChamp)); // 8 above, 8 below
}

TEST(DispositionBandeau, UnePieceSeuleMonteLaGrilleSousLesChamps)
{
    MesuresBandeau m = mesures();
    m.pieceUnique = true;
    m.champs = true;
    DispositionBandeau d = CalculeDisposition(m);
    EXPECT_EQ(d.rangees, 0);
    EXPECT_EQ(d.hautGrille, 36 + 24);
    EXPECT_EQ(d.hautChamps, 36);
    EXPECT_EQ(d.hauteurMinimale, 60 + 18 + 18 + 90 + 30);
    EXPECT_FALSE(d.flechesVisibles());
    m.champs = false;
    d = CalculeDisposition(m);
    EXPECT_EQ(d.hautGrille, 36);
}

TEST(FlechesBandeau, ChaqueFlecheDeplaceLaBande)
{
    const std::array<int, fleche::Nombre> attendus { deplacement::Debut, deplacement::PagePrecedente,
        deplacement::Precedente, deplacement::Suivante, deplacement::PageSuivante, deplacement::Fin };
    for (int i = 0; i < fleche::Nombre; ++i) {
        EXPECT_EQ(DeplacementFleche(i), attendus[i]) << i;
        EXPECT_EQ(FlecheRepetee(i), i != fleche::Premiere && i != fleche::Derniere) << i;
    }
    EXPECT_EQ(DeplacementFleche(6), 0);
    EXPECT_FALSE(FlecheRepetee(-1));
}

} // namespace
