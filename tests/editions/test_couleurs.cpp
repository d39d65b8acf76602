// The colour arithmetic of the screen edition and the alignment of cells by field type.

#include "editions/couleurs.h"
#include "platform/dao/constantes.h"
#include "platform/vb/erreur.h"
#include "platform/vb/nombres.h"

#include "tests/support/texte.h"

#include <gtest/gtest.h>

using namespace editions;

namespace {

// The hue is in degrees, luminosity and saturation in percent, with luminosity first, as
// CouleurTSL takes them.
struct CasTSL
{
    const char* nom;
    int r, g, b;
    double teinte, luminosite, saturation;
};

class Couleurs : public ::testing::TestWithParam<CasTSL>
{
};

TEST_P(Couleurs, TeinteLuminositeSaturationEtRetour)
{
    const CasTSL& c = GetParam();
    const long couleur = vb::RGB(c.r, c.g, c.b);
    EXPECT_NEAR(Teinte(couleur), c.teinte, 0.01);
    EXPECT_NEAR(Luminosite(couleur), c.luminosite, 0.01);
    EXPECT_NEAR(Saturation(couleur), c.saturation, 0.01);
    // The way back must give the exact colour, so the cases use values without rounding loss: 40
    // percent of 255 is 102 for the grey.
    EXPECT_EQ(CouleurTSL(c.teinte, c.luminosite, c.saturation), couleur);
}

INSTANTIATE_TEST_SUITE_P(Cas, Couleurs,
    ::testing::Values(CasTSL { "Rouge", 255, 0, 0, 0, 50, 100 }, CasTSL { "Vert", 0, 255, 0, 120, 50, 100 },
        CasTSL { "Bleu", 0, 0, 255, 240, 50, 100 }, CasTSL { "Gris", 102, 102, 102, 0, 40, 0 },
        CasTSL { "Blanc", 255, 255, 255, 0, 100, 0 }, CasTSL { "Magenta", 255, 0, 255, 300, 50, 100 }),
    [](const auto& info) { return std::string(info.param.nom); });

TEST(CouleurTSL, TeinteRameneeEtBornes)
{
    // The hue wraps around the circle: 480 - 360 = 120 and -30 + 360 = 330.
    EXPECT_EQ(CouleurTSL(480, 50, 100), CouleurTSL(120, 50, 100));
    EXPECT_EQ(CouleurTSL(-30, 50, 100), CouleurTSL(330, 50, 100));
    // Without saturation the hue has no effect.
    EXPECT_EQ(CouleurTSL(77, 40, 0), vb::RGB(102, 102, 102));
    // Luminosity is clamped, 130 to 100 (white) and -5 to 0 (black).
    EXPECT_EQ(CouleurTSL(200, 130, 50), vb::RGB(255, 255, 255));
    EXPECT_EQ(CouleurTSL(200, -5, 50), 0);
}

TEST(AlignementTypeChamp, GauchepourTextesEtDatesDroitePourNombres)
{
    EXPECT_EQ(AlignementTypeChamp(dao::dbCurrency), 2086);
    EXPECT_EQ(AlignementTypeChamp(dao::dbDate), 2084);
    EXPECT_EQ(AlignementTypeChamp(dao::dbBoolean), 2084);
    EXPECT_EQ(AlignementTypeChamp(dao::dbMemo), 2084);
    EXPECT_EQ(AlignementTypeChamp(dao::dbLong), 2086);
}

TEST(VersEntierSigne, MemesBitsAuDessusDe32767)
{
    // The value is read as 16 signed bits: 65280 - 65536 = -256.
    EXPECT_EQ(VersEntierSigne(0xFF00), -256);
    EXPECT_EQ(VersEntierSigne(32768), -32768);
    // A value that needs no change of sign is refused with an error, not returned as it is.
    EXPECT_THROW(VersEntierSigne(100), vb::Erreur);
    EXPECT_EQ(MinReel(2, 2), 2);
    EXPECT_EQ(MaxReel(1, 3), 3);
}

} // namespace
