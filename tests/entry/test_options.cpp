// The entry options of a journal, read from the company's preferences.

#include "entry/options.h"
#include "societe_grille.h"

using entry::OptionsSaisie;

namespace {

// Each test stores preferences with pref(), loads the options of one journal with
// ChargeOptionsSaisie() from its code and its kind letter, and checks what comes out. A preference
// stored without a journal code holds for the whole company; with a code it belongs to that
// journal. How the two combine depends on the option, which is what the tests tell apart. The last
// part checks a separate function that builds the input mask for the day from a month.
class OptionsSaisieTest : public SocieteGrille
{
};

TEST_F(OptionsSaisieTest, LeJournalLEmporteSurLaSocieteQuiValautPourLesAutres)
{
    pref(QStringLiteral("E20"), QStringLiteral("O"));
    // E20 is "O" for the company and "N" for VT, so VT reads it as off, while AC has no value of
    // its own and falls back on the company's.
    pref(QStringLiteral("E20"), QStringLiteral("N"), QStringLiteral("VT"));
    pref(QStringLiteral("EREF"), QStringLiteral("O"), QStringLiteral("VT"));
    const OptionsSaisie vt = entry::ChargeOptionsSaisie(QStringLiteral("VT"), QStringLiteral("V"));
    const OptionsSaisie ac = entry::ChargeOptionsSaisie(QStringLiteral("AC"), QStringLiteral("A"));
    EXPECT_TRUE(vt.lues);
    EXPECT_FALSE(vt.active(option::E20));
    EXPECT_TRUE(vt.active(option::EREF));
    // An option that is on is held as -1, the value of True in Visual Basic, so a comparison with
    // 1 would fail.
    EXPECT_EQ(vt.valeurs[option::EREF], -1);
    EXPECT_TRUE(ac.active(option::E20));
    EXPECT_FALSE(ac.active(option::EREF));
}

TEST_F(OptionsSaisieTest, LesOptionsDeLaSocieteIgnorentLeJournal)
{
    // E91 is read at company level alone: a value stored under VT has no effect even when VT
    // itself is loaded.
    pref(QStringLiteral("E91"), QStringLiteral("O"), QStringLiteral("VT"));
    pref(QStringLiteral("E90"), QStringLiteral("O"));
    const OptionsSaisie o = entry::ChargeOptionsSaisie(QStringLiteral("VT"), QStringLiteral("V"));
    EXPECT_FALSE(o.active(option::E91));
    EXPECT_TRUE(o.active(option::E90));
}

TEST_F(OptionsSaisieTest, LaDateDeLigneNeVautQuEnTresorerie)
{
    // The preference is the same for both journals; the kind letter passed to the loader decides,
    // "T" letting the option through and "A" leaving it off.
    pref(QStringLiteral("E35"), QStringLiteral("O"));
    EXPECT_TRUE(entry::ChargeOptionsSaisie(QStringLiteral("BQ"), QStringLiteral("T")).active(option::E35));
    EXPECT_FALSE(entry::ChargeOptionsSaisie(QStringLiteral("AC"), QStringLiteral("A")).active(option::E35));
}

TEST_F(OptionsSaisieTest, ModeDeLibelleBandeauDecorEtEntete)
{
    pref(QStringLiteral("E28"), QStringLiteral("Libellé du compte"), QStringLiteral("VT"));
    pref(QStringLiteral("ECPTYPE"), QStringLiteral("S"), QStringLiteral("VT"));
    pref(QStringLiteral("ECPTYPE"), QStringLiteral("E"), QStringLiteral("AC"));
    pref(QStringLiteral("ECLIG21"), QStringLiteral("O"));
    pref(QStringLiteral("EENT"), QStringLiteral("O"), QStringLiteral("VT"));
    pref(QStringLiteral("EDEBCRE"), QStringLiteral("O"));
    const OptionsSaisie vt = entry::ChargeOptionsSaisie(QStringLiteral("VT"), QStringLiteral("V"));
    const OptionsSaisie ac = entry::ChargeOptionsSaisie(QStringLiteral("AC"), QStringLiteral("A"));
    const OptionsSaisie od = entry::ChargeOptionsSaisie(QStringLiteral("OD"), QStringLiteral("D"));
    EXPECT_EQ(vt.modeLibelle, u'L');
    EXPECT_TRUE(ac.modeLibelle.isNull());
    // The stored letter picks the mode: "S" gives Simple, "E" gives Etendu, and OD, which has
    // nothing stored, gets Normal.
    EXPECT_EQ(vt.modeBandeau, entry::bandeau::Simple);
    EXPECT_EQ(ac.modeBandeau, entry::bandeau::Etendu);
    EXPECT_EQ(od.modeBandeau, entry::bandeau::Normal);
    EXPECT_TRUE(vt.decor);
    EXPECT_TRUE(vt.active(option::EENT));
    EXPECT_FALSE(ac.active(option::EENT));
    EXPECT_TRUE(od.active(option::EDEBCRE));
    EXPECT_EQ(od.valeurs[10], 0);
}

TEST_F(OptionsSaisieTest, SansPreferenceToutEstEteint)
{
    // The kind is "T" so that the option reserved to treasury journals is also shown to be off
    // when nothing is stored.
    const OptionsSaisie o = entry::ChargeOptionsSaisie(QStringLiteral("VT"), QStringLiteral("T"));
    for (int i = 1; i <= option::Dernier; ++i)
        EXPECT_FALSE(o.active(i)) << i;
    // A set that was never loaded has every option off too; lues is what tells it from a loaded
    // one.
    EXPECT_FALSE(OptionsSaisie {}.lues);
}

struct CasJour
{
    const char* nom;
    // A Variant, because the function takes the month either as a date or as "mm/yy" text.
    vb::Variant mois;
    const char* format;
};

class FormatJourSaisieTest : public ::testing::TestWithParam<CasJour>
{
};

TEST_P(FormatJourSaisieTest, LesJoursDuMois)
{
    EXPECT_EQ(entry::FormatJourSaisie(GetParam().mois), QString::fromUtf8(GetParam().format));
}

// The upper bound of the mask is the last day of the month: 10 February 2024 gives 29 and "02/23"
// gives 28, whatever day the date carries. The case name ends up in the test name, so it must be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Saisie, FormatJourSaisieTest,
    ::testing::Values(CasJour { "FevrierBissextile", vb::Variant(vb::DateSerial(2024, 2, 10)), "2.0;>1;<29;R" },
        CasJour { "FevrierCommun", vb::Variant(QStringLiteral("02/23")), "2.0;>1;<28;R" },
        CasJour { "Avril", vb::Variant(QStringLiteral("04/24")), "2.0;>1;<30;R" },
        CasJour { "Decembre", vb::Variant(vb::DateSerial(2023, 12, 1)), "2.0;>1;<31;R" }),
    [](const ::testing::TestParamInfo<CasJour>& info) { return std::string(info.param.nom); });

} // namespace
