// The shared pop-up menus: the codes each choice leaves in the window.

#include "dialogs/fenetres/frmpopupmenu.h"

#include "core/etat.h"
#include "core/processus.h"
#include "platform/forms/execution.h"
#include "platform/forms/pilote.h"

#include <gtest/gtest.h>

using namespace dialogs;

class MenusFenetre : public ::testing::Test
{
protected:
    void SetUp() override
    {
        pilote = std::make_unique<forms::Pilote>();
    }
    void TearDown() override { pilote.reset(); }
    std::unique_ptr<forms::Pilote> pilote;
    core::Processus m_processus { core::Processus::Plateforme::Neuve };
};

TEST_F(MenusFenetre, MnuindexSeLitUneFoisPuisVautMoinsUn)
{
    auto& m = forms::Instance<frmPopupMenu>();
    // Choisit returns the name of the entry it ran, and the number in brackets becomes the index.
    EXPECT_EQ(m.Choisit(QStringLiteral("PopupSaisie"), QStringLiteral("MnuSaisie(2)")), QStringLiteral("MnuSaisie(2)"));
    EXPECT_EQ(m.MnuTitre(), QStringLiteral("MnuSaisie"));
    // Reading is destructive: the first read returns the value and resets it, to an empty title
    // here and to -1 for the index below. A caller must keep what it reads.
    EXPECT_EQ(m.MnuTitre(), QString());
    EXPECT_EQ(m.Mnuindex(), 2);
    EXPECT_EQ(m.Mnuindex(), -1);
}

TEST_F(MenusFenetre, EtirerLaisseOnzeEtLeTitreCommeIlEtait)
{
    auto& m = forms::Instance<frmPopupMenu>();
    // Set beforehand as a witness: this entry must leave the title alone, whereas MnuSaisie
    // replaces it.
    m.MnuTitre(QStringLiteral("Avant"));
    ASSERT_EQ(m.Choisit(QStringLiteral("PopupFond"), QStringLiteral("PFondSous(1)")), QStringLiteral("PFondSous(1)"));
    // Entry 1 leaves 11, not its bare index as MnuSaisie does.
    EXPECT_EQ(m.Mnuindex(), 11);
    EXPECT_EQ(m.MnuTitre(), QStringLiteral("Avant"));
    EXPECT_TRUE(m.Coche(QStringLiteral("PFondSous(1)")));
    // Chosen again, the check mark goes.
    m.Choisit(QStringLiteral("PopupFond"), QStringLiteral("PFondSous(1)"));
    EXPECT_FALSE(m.Coche(QStringLiteral("PFondSous(1)")));
}

TEST_F(MenusFenetre, LesMenusDesListesLaissentLeurCodeDansTag)
{
    auto& m = forms::Instance<frmPopupMenu>();
    m.Choisit(QStringLiteral("OptionsGen"), QStringLiteral("mnuExp(2)"));
    // Both codes in this test end in the entry's index 2; the first digit tells the groups apart,
    // 4 for mnuExp and 2 for SousOpt.
    EXPECT_EQ(m.Tag(), QStringLiteral("42"));
    m.Choisit(QStringLiteral("OptionsGen"), QStringLiteral("SousOpt(2)"));
    EXPECT_EQ(m.Tag(), QStringLiteral("22"));
    // A sub-menu's own item leaves nothing.
    EXPECT_EQ(m.Choisit(QStringLiteral("OptionsGen"), QStringLiteral("Opt(8)")), QString());
    // Still the code of the previous choice, so Tag alone does not tell that nothing was chosen.
    EXPECT_EQ(m.Tag(), QStringLiteral("22"));
    EXPECT_EQ(m.Mnuindex(), -1);
}
