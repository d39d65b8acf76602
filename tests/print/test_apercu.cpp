// The preview's decisions without a window: the zoom levels offered for a page in the room of the
// window, the zoom an edition opens at, the buttons' state.

#include "core/ini.h"
#include "print/apercu.h"
#include "tests/print/impression_support.h"

namespace print::test {
namespace {

    struct CasNiveaux
    {
        const char* nom;
        MesuresApercu mesures;
        QList<double> attendus;
    };

    MesuresApercu portrait(double largeurDispo, double hauteurDispo)
    {
        MesuresApercu m;
        m.largeurDispo = largeurDispo;
        m.hauteurDispo = hauteurDispo;
        m.largeurPhysique = 700;
        m.hauteurPhysique = 1000;
        m.plusGrandX = 700;
        m.plusGrandY = 1000;
        return m;
    }

    MesuresApercu paysage()
    {
        MesuresApercu m;
        m.largeurDispo = 500;
        m.hauteurDispo = 900;
        m.largeurPhysique = 1000;
        m.hauteurPhysique = 700;
        m.plusGrandX = 1000;
        m.plusGrandY = 700;
        return m;
    }

    class Niveaux : public ::testing::TestWithParam<CasNiveaux>
    {
    };

    TEST_P(Niveaux, PageEntiereLargeurEtPasIntermediaires)
    {
        const QList<double> n = NiveauxZoom(GetParam().mesures);
        ASSERT_EQ(n.size(), GetParam().attendus.size()) << ::testing::PrintToString(n);
        for (qsizetype i = 0; i < n.size(); ++i)
            EXPECT_NEAR(n[i], GetParam().attendus[i], 1e-9) << i;
    }

    INSTANTIATE_TEST_SUITE_P(Pages, Niveaux,
        ::testing::Values(
            // A page that fits at 0.5 with the level 1.
            CasNiveaux { "PortraitMoitie", portrait(800, 500), { 0.5, 0.6, 0.8, 1 } },
            // Too narrow besides: the page's width comes in, 0.4 between the whole page and it.
            CasNiveaux { "PortraitEtroit", portrait(350, 250), { 0.25, 0.4, 0.5, 0.6, 0.8, 1 } },
            // Room for the whole page at more than 1: only 1 and that level.
            CasNiveaux { "PortraitGrand", portrait(1500, 2000), { 1, 2 } },
            CasNiveaux { "Paysage", paysage(), { 0.5, 0.6, 0.8, 1 } }),
        [](const auto& i) { return std::string(i.param.nom); });

    TEST(ZoomApercu, BoutonsDeZoomEtPleinePage)
    {
        const QList<double> n { 0.5, 0.6, 0.8, 1 };
        EXPECT_DOUBLE_EQ(NiveauInferieur(0.8, n), 0.6);
        EXPECT_DOUBLE_EQ(NiveauSuperieur(0.8, n), 1);
        EXPECT_DOUBLE_EQ(NiveauInferieur(0.5, n), 0.5); // nothing below
        double memorise = 0;
        const double pleine = ZoomPleinePage(0.8, memorise, n);
        EXPECT_DOUBLE_EQ(pleine, 0.5);
        EXPECT_DOUBLE_EQ(ZoomPleinePage(pleine, memorise, n), 0.8);
        // A zoom not above the smallest level (to 2 decimals) is that level.
        EXPECT_DOUBLE_EQ(ZoomAffiche(0.3, n), 0.5);
        EXPECT_DOUBLE_EQ(ZoomAffiche(0.504, n), 0.5);
        EXPECT_DOUBLE_EQ(ZoomAffiche(0.8, n), 0.8);
    }

    struct CasEchelle
    {
        const char* nom;
        const char* stocke; // nullptr: no key
        double zoom;
    };

    class EchelleStockee : public ImpressionTest, public ::testing::WithParamInterface<CasEchelle>
    {
    };

    TEST_P(EchelleStockee, SeLitAvecPointOuVirguleEntre03Et1)
    {
        if (GetParam().stocke)
            core::EcritIni(QStringLiteral("EditVisu"), QStringLiteral("LJOURN"),
                vb::Variant(QString::fromLatin1(GetParam().stocke)));
        EXPECT_DOUBLE_EQ(EchelleApercu(QStringLiteral("LJOURN")), GetParam().zoom);
    }

    INSTANTIATE_TEST_SUITE_P(Valeurs, EchelleStockee,
        ::testing::Values(CasEchelle { "Absente", nullptr, 1 }, CasEchelle { "Point", "0.8", 0.8 },
            // Written by earlier versions with the regional comma.
            CasEchelle { "Virgule", "0,8", 0.8 }, CasEchelle { "TropPetite", "0.25", 1 },
            CasEchelle { "TropGrande", "2", 1 }, CasEchelle { "Illisible", "abc", 1 }),
        [](const auto& i) { return std::string(i.param.nom); });

    TEST_F(ImpressionTest, LeZoomSeGardeAvecUnPointQuelsQueSoientLesReglages)
    {
        MemoriseEchelleApercu(QStringLiteral("LJOURN"), 0.6);
        EXPECT_EQ(core::LitIni(QStringLiteral("EditVisu"), QStringLiteral("LJOURN")), QStringLiteral("0.6"));
        EXPECT_DOUBLE_EQ(EchelleApercu(QStringLiteral("LJOURN")), 0.6);
    }

    TEST(BoutonsApercu, UnePageSeuleGriseLaNavigation)
    {
        const QList<double> n { 0.5, 0.6, 0.8, 1 };
        BoutonsApercu b = EtatBoutonsApercu(1, 1, true, 1, n);
        for (int i = 0; i <= 3; ++i)
            EXPECT_FALSE(b.actif[i]) << i;
        EXPECT_TRUE(b.actif[4]);
        EXPECT_FALSE(b.actif[5]);
        EXPECT_TRUE(b.actif[9]);
        EXPECT_EQ(b.pages, QStringLiteral("1/1"));
        EXPECT_EQ(b.zoom, QStringLiteral("100%"));
        // Page 2 of 3 still produced: back and next, not the last page yet.
        b = EtatBoutonsApercu(2, 3, false, 0.6, n);
        EXPECT_TRUE(b.actif[0] && b.actif[1] && b.actif[2]);
        EXPECT_FALSE(b.actif[3]);
        EXPECT_EQ(b.zoom, QStringLiteral("60%"));
        EXPECT_EQ(b.pages, QStringLiteral("2/3"));
    }

} // namespace
} // namespace print::test
