// The page order the wizards share: moves on and back, straight to a page, and the rule that
// skips a page in the direction of the move.

#include "dialogs/ordrepages.h"

#include <gtest/gtest.h>

using dialogs::OrdrePages;

TEST(OrdrePages, AvanceEtReculeDansSesBornes)
{
    OrdrePages o(2);
    EXPECT_TRUE(o.premiere());
    EXPECT_FALSE(o.recule()) << "nothing before the first page";
    EXPECT_TRUE(o.avance());
    EXPECT_TRUE(o.avance());
    EXPECT_EQ(o.courante(), 2);
    EXPECT_EQ(o.precedente(), 1);
    EXPECT_FALSE(o.avance()) << "nothing after the last page";
    EXPECT_EQ(o.courante(), 2);
    EXPECT_TRUE(o.recule());
    EXPECT_EQ(o.courante(), 1);
    EXPECT_EQ(o.precedente(), 2);
    o.recommence();
    EXPECT_EQ(o.courante(), 0);
    EXPECT_EQ(o.precedente(), 0);
}

struct CasSaut
{
    const char* nom;
    int depart, cible, attendue;
};
class SautDePage : public ::testing::TestWithParam<CasSaut>
{
};

// Page 2 skipped: passed over in the direction of the move, whatever page the move starts from.
TEST_P(SautDePage, LaPageSauteeEstPasseeDansLeSensDuMouvement)
{
    OrdrePages o(5);
    o.va(GetParam().depart);
    o.Saute = [](int page) { return page == 2; };
    o.va(GetParam().cible);
    EXPECT_EQ(o.courante(), GetParam().attendue);
    EXPECT_EQ(o.precedente(), GetParam().depart);
}
INSTANTIATE_TEST_SUITE_P(OrdrePages, SautDePage,
    ::testing::Values(CasSaut { "EnAvancant", 1, 2, 3 }, CasSaut { "EnReculant", 3, 2, 1 },
        CasSaut { "DepuisLaPremiere", 0, 2, 3 }, CasSaut { "DepuisLaDerniere", 5, 2, 1 },
        CasSaut { "VersUneAutrePage", 1, 4, 4 }, CasSaut { "SurPlace", 2, 2, 3 }),
    [](const auto& info) { return std::string(info.param.nom); });

TEST(OrdrePages, LesPagesSauteesSeSuiventEtLesBornesNeSeSautentJamais)
{
    OrdrePages o(4);
    o.Saute = [](int page) { return page != 4; };
    EXPECT_TRUE(o.avance());
    EXPECT_EQ(o.courante(), 4) << "pages 1 to 3 passed over";
    EXPECT_TRUE(o.recule());
    EXPECT_EQ(o.courante(), 0) << "the first page is never skipped";
    o.va(9);
    EXPECT_EQ(o.courante(), 4) << "a page past the last is the last";
}
