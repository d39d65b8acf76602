// The table chooser driven as the data export uses it: filled, the current table selected,
// Enter writes the choice into the export's field and hides the list.

#include "lists/fenetres/frmtables.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/forms/pilote.h"
#include "tests/lists/base_listes.h"

using namespace lists;

namespace {

class ChoixTable : public BaseListesTest
{
protected:
    void SetUp() override
    {
        BaseListesTest::SetUp();
        ecran.reset();
        pilote = std::make_unique<forms::Pilote>();
    }
    void TearDown() override
    {
        pilote.reset();
        BaseListesTest::TearDown();
    }
    std::unique_ptr<forms::Pilote> pilote;
};

TEST_F(ChoixTable, EntreeEcritLaTableChoisieEtCacheLaListe)
{
    FrmTables& f = forms::Instance<FrmTables>();
    QString choisi;
    f.Cible([&](const QString& t) { choisi = t; });
    f.LitTables();
    f.Show();
    f.Selectionne(QStringLiteral(" plantiers "));
    EXPECT_EQ(f.Liste.ListCount(), 2);
    EXPECT_EQ(f.Liste.ListIndex(), 1);
    pilote->focus(f.Liste);
    pilote->touche(forms::vbKeyReturn);
    EXPECT_EQ(choisi, QStringLiteral("PLANTIERS"));
    EXPECT_FALSE(f.Visible());
    EXPECT_EQ(f.Liste.ListCount(), 0);
    // Escape leaves without writing.
    choisi.clear();
    f.LitTables();
    f.Show();
    f.Selectionne(QString());
    EXPECT_EQ(f.Liste.ListIndex(), 0);
    pilote->touche(forms::vbKeyEscape);
    EXPECT_TRUE(choisi.isEmpty());
    EXPECT_FALSE(f.Visible());
    forms::Unload(f);
}

} // namespace
