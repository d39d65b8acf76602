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

// A move whose checks run on the page asked for: the rule is asked only once the checks have
// passed, with what they decided, and a refused move leaves the page and the one before as they were.
TEST(OrdrePages, UnMouvementTenteSeConfirmeAvecLaRegleDApresLesControles)
{
    OrdrePages o(4);
    bool reedition = false;
    o.Saute = [&reedition](int page) { return reedition && page == 2; };
    o.va(1);
    o.tente(2);
    EXPECT_EQ(o.courante(), 2) << "the checks see the page asked for";
    EXPECT_EQ(o.precedente(), 1);
    reedition = true; // what the checks decided
    o.confirme();
    EXPECT_EQ(o.courante(), 3);
    EXPECT_EQ(o.precedente(), 1);
    o.tente(2);
    o.confirme();
    EXPECT_EQ(o.courante(), 1) << "passed over backwards too";
    EXPECT_EQ(o.precedente(), 3);
}

struct CasAnnulation
{
    const char* nom;
    void (*mouvement)(OrdrePages&);
};
class AnnulationDuMouvement : public ::testing::TestWithParam<CasAnnulation>
{
};

TEST_P(AnnulationDuMouvement, RemetLaPageEtCelleDAvant)
{
    OrdrePages o(4);
    o.Saute = [](int page) { return page == 2; };
    o.va(1);
    o.va(3);
    o.recule(); // on page 1, page 3 before it
    GetParam().mouvement(o);
    o.annuleDernierMouvement();
    EXPECT_EQ(o.courante(), 1);
    EXPECT_EQ(o.precedente(), 3);
    o.annuleDernierMouvement();
    EXPECT_EQ(o.courante(), 1) << "one move undone, not the ones before";
    EXPECT_EQ(o.precedente(), 3);
}
INSTANTIATE_TEST_SUITE_P(OrdrePages, AnnulationDuMouvement,
    ::testing::Values(CasAnnulation { "Tente", [](OrdrePages& o) { o.tente(2); } },
        CasAnnulation { "TenteEtConfirme",
            [](OrdrePages& o) {
                o.tente(2);
                o.confirme();
            } },
        CasAnnulation { "Avance", [](OrdrePages& o) { o.avance(); } },
        CasAnnulation { "Recule", [](OrdrePages& o) { o.recule(); } },
        CasAnnulation { "Va", [](OrdrePages& o) { o.va(4); } }),
    [](const auto& info) { return std::string(info.param.nom); });

TEST(OrdrePages, RienNeSAnnuleAuDepart)
{
    OrdrePages o(3);
    o.annuleDernierMouvement();
    EXPECT_EQ(o.courante(), 0);
    o.va(2);
    o.recommence();
    o.annuleDernierMouvement();
    EXPECT_EQ(o.courante(), 0) << "the window opens again on the first page";
    EXPECT_EQ(o.precedente(), 0);
}
