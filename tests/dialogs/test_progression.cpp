/*
 * Checks how the time left is estimated and worded. SuiviProgression takes a total in demarre,
 * then works out from each count given to avance a percentage and, when it has something new to
 * show, a text built from the elapsed time. The tests move that time through the shared test
 * clock.
 */
#include "dialogs/progression.h"

#include "tests/support/horloge.h"

#include <gtest/gtest.h>

using namespace dialogs;

TEST(TempsRestant, ArrondiEtTexte)
{
    struct Cas
    {
        int estimation;
        int arrondi;
        const char* texte;
    };
    // Rounding goes up to whole minutes, and to steps of ten minutes from an hour on: 140 gives
    // 180, 3700 gives 4200.
    const Cas cas[] = {
        { 140, 180, "3 minutes restantes ..." },
        { 59, 60, "1 minute restante ..." },
        { 3700, 4200, "1 heure 10 minutes restantes ..." },
        { 25, 30, "30 secondes restantes ..." },
        { 60, 120, "2 minutes restantes ..." }, // a multiple goes up too
        { 3600, 4200, "1 heure 10 minutes restantes ..." },
        { 7000, 7200, "2 heures restantes ..." },
    };
    for (const Cas& c : cas) {
        EXPECT_EQ(ArrondiTempsRestant(c.estimation), c.arrondi) << c.estimation;
        EXPECT_EQ(TexteTempsRestant(c.arrondi), QString::fromUtf8(c.texte)) << c.estimation;
    }
}

class SuiviTest : public ::testing::Test
{
protected:
    void attend(double secondes) { vztest::horloge().pause(static_cast<int>(secondes * 1000)); }
    SuiviProgression suivi;
};

TEST_F(SuiviTest, TrentePourCentApresUneMinute)
{
    suivi.demarre(1000);
    EXPECT_FALSE(suivi.avance(0).temps);
    attend(60);
    // 30 % in 60 s means 200 s in all, so 140 s are left, rounded to 180.
    const SuiviProgression::Etape e = suivi.avance(300);
    EXPECT_EQ(e.pourcentage, 30);
    ASSERT_TRUE(e.temps);
    EXPECT_EQ(*e.temps, QStringLiteral("3 minutes restantes ..."));
}

TEST_F(SuiviTest, RienDansLesCinqPremieresSecondesNiSousDeuxPourCent)
{
    suivi.demarre(100);
    // Both conditions must hold: 50 % is too early at 4 s, and 1 % is too little even at 104 s.
    attend(4);
    EXPECT_FALSE(suivi.avance(50).temps);
    attend(100);
    EXPECT_FALSE(suivi.avance(1).temps);
    EXPECT_TRUE(suivi.avance(2).temps);
}

TEST_F(SuiviTest, UneEstimationPlusGrandeNeRemplacePasCelleAffichee)
{
    suivi.demarre(100);
    attend(60);
    ASSERT_TRUE(suivi.avance(30).temps); // 180 s
    // 31 % in 660 s would leave about 1469 s.
    attend(600);
    EXPECT_FALSE(suivi.avance(31).temps); // far more: kept
}

TEST_F(SuiviTest, AuDelaDuTotalCentPourCentEtTempsMasque)
{
    suivi.demarre(10);
    const SuiviProgression::Etape e = suivi.avance(15);
    EXPECT_EQ(e.pourcentage, 100);
    EXPECT_TRUE(e.masqueTemps);
    EXPECT_EQ(suivi.avance(-3).pourcentage, 0);
}

TEST_F(SuiviTest, LaPauseNeComptePas)
{
    suivi.demarre(100);
    // Only 30 + 30 s count, hence the same three minutes as without a pause.
    attend(30);
    suivi.pause(true);
    attend(1000);
    suivi.pause(false);
    attend(30);
    const SuiviProgression::Etape e = suivi.avance(30);
    ASSERT_TRUE(e.temps);
    EXPECT_EQ(*e.temps, QStringLiteral("3 minutes restantes ..."));
}

TEST_F(SuiviTest, UneSecondeOuMoinsArreteLEstimation)
{
    suivi.demarre(1000);
    attend(6);
    // 6 s for 999 of 1000 leaves about 0.006 s; from then on no text returns, even at 50 %.
    const SuiviProgression::Etape e = suivi.avance(999);
    EXPECT_TRUE(e.masqueTemps);
    attend(100);
    EXPECT_FALSE(suivi.avance(500).temps);
}
