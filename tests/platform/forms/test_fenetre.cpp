#include <gtest/gtest.h>

#include <QStringList>

#include "platform/forms/controles.h"
#include "platform/forms/execution.h"
#include "platform/forms/tableau.h"
#include "platform/vb/erreur.h"

using namespace forms;

namespace {

// A window that notes its events in order.
class frmJournal : public Form {
public:
    frmJournal()
        : Form("frmJournal")
    {
    }
    QStringList journal;
    int refuse = 0;
    bool dechargeAuChargement = false;
    Label lbl { this, "lbl" };
    ControlArray<CommandButton> Bouton { this, "Bouton" };

protected:
    void Construit() override
    {
        Caption("Journal");
        Move(0, 0, 4800, 3600);
        lbl.Move(120, 120, 2000, 300);
        Bouton.cree(0).Caption("&Ok");
        Bouton.lie(&CommandButton::Click, [this](int Index) { journal << QStringLiteral("Click %1").arg(Index); });
    }
    void Form_Load() override
    {
        journal << "Load";
        if (dechargeAuChargement)
            Unload(*this);
    }
    void Form_Activate() override { journal << "Activate"; }
    void Form_Deactivate() override { journal << "Deactivate"; }
    void Form_QueryUnload(int& Cancel, int UnloadMode) override
    {
        journal << QStringLiteral("QueryUnload %1").arg(UnloadMode);
        if (refuse > 0) {
            --refuse;
            Cancel = 1;
        }
    }
    void Form_Unload(int&) override { journal << "Unload"; }
};

class Fenetre : public ::testing::Test {
protected:
    void TearDown() override { reinitialise(); }
};

TEST_F(Fenetre, ChargeAffichePuisDecharge)
{
    auto& f = Instance<frmJournal>();
    f.Show();
    EXPECT_TRUE(f.Visible());
    EXPECT_EQ(Forms().size(), 1);
    EXPECT_EQ(Screen::ActiveForm(), &f);
    EXPECT_TRUE(Unload(f));
    EXPECT_EQ(Forms().size(), 0);
}

TEST_F(Fenetre, Vide) { EXPECT_EQ(Forms().size(), 0); }

} // namespace
