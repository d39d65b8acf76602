// The place of the windows on each workstation: stored at unloading, found again at loading for
// the same window and workstation only, and brought back onto a screen that has changed.

#include "tests/core/base_dossier.h"

#include "core/positionsfiches.h"

namespace {

class PositionsFiches : public BaseDossierTest
{
protected:
    void SetUp() override
    {
        // The base fixture goes first, as the table is created in the database it prepares.
        BaseDossierTest::SetUp();
        execute(QStringLiteral("CREATE TABLE SysPositFiches (Fiche TEXT(50), PosteFiche TEXT(10), [Left] LONG, [Top] LONG, "
                               "[Width] LONG, [Height] LONG)"));
    }
};

// A place is keyed by window name and workstation together. The first read, on an empty table,
// returns false; three writes under two keys then leave two rows, and station 01 reads back its
// second place (1500, 600) rather than station 02's.
TEST_F(PositionsFiches, LaPlaceDUneFenetreEstRetrouveeSurLeMemePosteSeulement)
{
    core::PositionFiche p;
    EXPECT_FALSE(core::LitPositionFiche(db(), QStringLiteral("frmjournal"), QStringLiteral("01"), p));
    core::EcritPositionFiche(db(), QStringLiteral("frmjournal"), QStringLiteral("01"), { 1200, 900, 9000, 6000 });
    core::EcritPositionFiche(db(), QStringLiteral("frmjournal"), QStringLiteral("02"), { 15, 30, 8000, 5000 });
    // Stored again: the row is updated, not doubled.
    core::EcritPositionFiche(db(), QStringLiteral("frmjournal"), QStringLiteral("01"), { 1500, 600, 9000, 6000 });
    EXPECT_EQ(vb::CLng(core::ValeurRequete(QStringLiteral("SELECT Count(*) FROM SysPositFiches"))), 2);
    ASSERT_TRUE(core::LitPositionFiche(db(), QStringLiteral("frmjournal"), QStringLiteral("01"), p));
    EXPECT_EQ(p.left, 1500);
    EXPECT_EQ(p.top, 600);
    EXPECT_EQ(p.width, 9000);
    EXPECT_EQ(p.height, 6000);
    EXPECT_FALSE(core::LitPositionFiche(db(), QStringLiteral("FrmFiches"), QStringLiteral("01"), p));
}

// An apostrophe would close a quoted SQL literal early, so the name must survive both the write
// and the read.
TEST_F(PositionsFiches, UnNomAvecUneApostropheNeDerangeRien)
{
    core::EcritPositionFiche(db(), QStringLiteral("frm'Fiche"), QStringLiteral("01"), { 1, 2, 3, 4 });
    core::PositionFiche p;
    ASSERT_TRUE(core::LitPositionFiche(db(), QStringLiteral("frm'Fiche"), QStringLiteral("01"), p));
    EXPECT_EQ(p.height, 4);
}

// A database may lack the table: writing then passes without an error and reading returns false,
// as for a window never stored.
TEST_F(PositionsFiches, SansTableRienNEstRetenuEtRienNeCasse)
{
    execute(QStringLiteral("DROP TABLE SysPositFiches"));
    core::EcritPositionFiche(db(), QStringLiteral("frmjournal"), QStringLiteral("01"), { 1, 2, 3, 4 });
    core::PositionFiche p;
    EXPECT_FALSE(core::LitPositionFiche(db(), QStringLiteral("frmjournal"), QStringLiteral("01"), p));
}

// One stored place and the place expected once it is fitted to the screen; nom also becomes part
// of the test's name.
struct CasEcran
{
    const char* nom;
    core::PositionFiche stockee;
    core::PositionFiche attendue;
};

class PlaceSurEcran : public ::testing::TestWithParam<CasEcran>
{
};

TEST_P(PlaceSurEcran, LaFenetreRevientSurLEcran)
{
    const CasEcran& c = GetParam();
    // The screen is 19200 wide and 10800 high, in the same unit as the stored places.
    const core::PositionFiche r = core::PositionSurEcran(c.stockee, 19200, 10800);
    EXPECT_EQ(r.left, c.attendue.left);
    EXPECT_EQ(r.top, c.attendue.top);
    EXPECT_EQ(r.width, c.attendue.width);
    EXPECT_EQ(r.height, c.attendue.height);
}

// A window past the right edge is moved, not shrunk: 18000 + 9000 exceeds 19200, so left becomes
// 19200 - 9000 = 10200. Negative corners go to 0. A window larger than the screen is cut to 19200
// by 10800, which leaves 0, 0 as its only place. The names must be unique and made of letters,
// digits or underscores, because GoogleTest builds the test names from them.
INSTANTIATE_TEST_SUITE_P(Cas, PlaceSurEcran,
    ::testing::Values(CasEcran { "DansLEcran", { 1000, 800, 9000, 6000 }, { 1000, 800, 9000, 6000 } },
        CasEcran { "AuDelaDuBordDroit", { 18000, 800, 9000, 6000 }, { 10200, 800, 9000, 6000 } },
        CasEcran { "PositionNegative", { -3000, -150, 9000, 6000 }, { 0, 0, 9000, 6000 } },
        CasEcran { "PlusGrandeQueLEcran", { 500, 500, 30000, 20000 }, { 0, 0, 19200, 10800 } }),
    [](const ::testing::TestParamInfo<CasEcran>& i) { return std::string(i.param.nom); });

} // namespace
