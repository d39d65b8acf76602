// The tip of the day through the forms test driver: the next tip by F2, the box kept for the
// workstation when the window is closed by its button, nothing kept by the close box.

#include "shell/fenetres/astuces.h"

#include "core/ini.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/forms/pilote.h"
#include "shell/astuces.h"
#include "session/commandes.h"
#include "tests/session/societe_test.h"

using namespace shell;
using namespace session;

namespace {

class AstucesFenetre : public SocieteTest
{
protected:
    void SetUp() override
    {
        SocieteTest::SetUp();
        ecran.reset(); // the windows' screen of the test main answers through the driver
        pilote = std::make_unique<forms::Pilote>();
        enregistreFenetres();
        ecrit(donnees() + QStringLiteral("/Astuces.dat"), "Premi\xe8re astuce\r\nDeuxi\xe8me astuce\r\n");
    }
    void TearDown() override
    {
        pilote.reset();
        SocieteTest::TearDown();
    }
    std::unique_ptr<forms::Pilote> pilote;
};

TEST_F(AstucesFenetre, SuivantePuisFermerGardeLaSuiteEtLaCase)
{
    QStringList vues;
    pilote->quandAffichee(QStringLiteral("Astuces"), [&](forms::Form& f) {
        auto& a = dynamic_cast<frmAstuces&>(f);
        vues << a.TexteTips.Caption();
        pilote->touche(forms::vbKeyF2);
        vues << a.TexteTips.Caption();
        a.Coche.Value(0);
        pilote->touche(forms::vbKeyEscape);
    });
    AfficheAstuce(true);
    forms::DoEvents();
    EXPECT_EQ(vues, QStringList({ QStringLiteral("Première astuce"), QStringLiteral("Deuxième astuce") }));
    EXPECT_EQ(ini(QStringLiteral("Poste : 01"), QStringLiteral("NumeroAstuce")), QStringLiteral("3"));
    EXPECT_EQ(ini(QStringLiteral("Poste : 01"), QStringLiteral("CaseCochee")), QStringLiteral("0"));
    // The box off: nothing at start, the menu still opens it.
    bool ouverte = false;
    pilote->quandAffichee(QStringLiteral("Astuces"), [&](forms::Form& f) {
        ouverte = true;
        pilote->fermeParCaseSysteme(f);
    });
    AfficheAstuce(true);
    EXPECT_FALSE(ouverte);
    // The menu item "Astuces du &Jour".
    EXPECT_TRUE(OuvreFenetreParNom(QStringLiteral("frmAstuce")));
    forms::DoEvents();
    EXPECT_TRUE(ouverte);
    EXPECT_EQ(ini(QStringLiteral("Poste : 01"), QStringLiteral("NumeroAstuce")), QStringLiteral("3")) << "the close box keeps nothing";
}

} // namespace
