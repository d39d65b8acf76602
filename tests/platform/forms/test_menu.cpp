// Menus: arrays of items loaded at run time, three levels, separators, ticks, pop-up menus.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include "platform/forms/controles.h"
#include "platform/forms/execution.h"
#include "platform/forms/menu.h"
#include "platform/forms/pilote.h"
#include "platform/forms/tableau.h"

using namespace forms;

namespace {

class frmMenus : public Form
{
public:
    frmMenus()
        : Form("frmMenus")
    {
    }
    QStringList journal;
    ControlArray<Menu> Main { this, "Main" };
    ControlArray<Menu> Util { this, "Util" };
    Menu UtilA { this, "UtilA" };
    ControlArray<Menu> UtilB { this, "UtilB" };
    Menu Contexte { this, "Contexte" };
    Menu ContexteCopier { this, "ContexteCopier" };
    CommandButton Bouton { this, "Bouton" };

protected:
    void Construit() override
    {
        Move(0, 0, 6000, 4000);
        Main.cree(1000).Caption("&Général");
        Main.cree(1007).Caption("&Utilitaires");
        for (int i = 0; i < 3; ++i)
            Util.cree(i).Sous(Main(1007));
        Util(0).Caption("&Paramétrages");
        Util(1).Caption("-");
        Util(2).Caption("&Configuration avancée");
        UtilA.Sous(Util(2));
        UtilA.Caption("&Options");
        UtilB.cree(0).Sous(UtilA);
        UtilB(0).Caption("&Niveau trois");
        Util.lie(&Menu::Click, [this](int Index) { journal << QStringLiteral("Util %1").arg(Index); });
        UtilB.lie(&Menu::Click, [this](int Index) { journal << QStringLiteral("UtilB %1").arg(Index); });
        Contexte.Caption("Contexte");
        Contexte.Visible(false);
        ContexteCopier.Sous(Contexte);
        ContexteCopier.Caption("&Copier");
        ContexteCopier.Click = [this] { journal << "Copier"; };
        Bouton.Move(120, 1200, 1200, 400);
        Bouton.Caption("Bouton");
        Bouton.Click = [this] { journal << "Bouton"; };
    }
};

// A window that only holds pop-up menus, never shown, whose items are loaded as an array under a
// hidden title (the entry window's filter menu).
class frmPopups : public Form
{
public:
    frmPopups()
        : Form("frmPopups")
    {
    }
    Menu Popup { this, "Popup" };
    ControlArray<Menu> Elements { this, "Elements" };

protected:
    void Construit() override
    {
        Visible(false);
        Popup.Caption("Popup");
        Popup.Visible(false);
        for (int i : { 1, 2, 3 }) {
            Menu& m = Elements.cree(i);
            m.Sous(Popup);
            m.Caption(QStringLiteral("&Element %1").arg(i));
        }
    }
};

class Menus : public ::testing::Test
{
protected:
    void SetUp() override
    {
        f = &Instance<frmMenus>();
        f->Show();
    }
    Pilote pilote;
    frmMenus* f = nullptr;
};

TEST_F(Menus, TroisNiveauxEtSeparateur)
{
    EXPECT_TRUE(
        pilote.choisitMenu(*f, { "Utilitaires", "Configuration avancée", "Options", "Niveau trois" }));
    EXPECT_EQ(f->journal, QStringList({ "UtilB 0" }));
    EXPECT_TRUE(f->Util(1).action()->isSeparator());
    EXPECT_EQ(f->Main(1007).action()->menu()->actions().size(), 3);
}

TEST_F(Menus, UnElementChargeSeRangeApresSonTableau)
{
    Menu& m = Load(f->Util, 3);
    m.Caption("A&jouté");
    m.Visible(true);
    const QList<QAction*> actions = f->Main(1007).action()->menu()->actions();
    ASSERT_EQ(actions.size(), 4);
    EXPECT_EQ(actions.last(), m.action());
    pilote.clique(m);
    EXPECT_EQ(f->journal, QStringList({ "Util 3" }));
}

TEST_F(Menus, UnElementInvisibleOuInactifNeSeChoisitPas)
{
    f->Util(0).Enabled(false);
    EXPECT_FALSE(pilote.choisitMenu(*f, { "Utilitaires", "Paramétrages" }));
    f->Util(0).Enabled(true);
    f->Util(0).Visible(false);
    EXPECT_FALSE(pilote.choisitMenu(*f, { "Utilitaires", "Paramétrages" }));
    EXPECT_TRUE(f->journal.isEmpty());
    f->Util(2).Checked(true);
    EXPECT_TRUE(f->Util(2).Checked());
}

TEST_F(Menus, LaBarreDeMenusPrendSaPlaceDansLaFenetre)
{
    QMenuBar* barre = f->widget()->findChild<QMenuBar*>();
    ASSERT_NE(barre, nullptr);
    EXPECT_EQ(f->zoneClient()->y(), 19);
    EXPECT_EQ(barre->actions().size(), 3) << "Général, Utilitaires et le menu contextuel caché";
    EXPECT_FALSE(f->Contexte.Visible());
}

TEST_F(Menus, UnCheminDeTouchesRejoueLeMenu)
{
    // Opened by its accelerator, a menu highlights its first item, as on Windows.
    pilote.envoie("%(u){ENTER}");
    EXPECT_EQ(f->journal, QStringList({ "Util 0" }));
    pilote.envoie("%(u){DOWN}{RIGHT}{RIGHT}{ENTER}");
    EXPECT_EQ(f->journal, QStringList({ "Util 0", "UtilB 0" }));
}

// The main window drops a menu of its own; a click on a button of the window then closes the
// menu and presses the button, as the user meant it (it was once lost in closing the menu).
TEST_F(Menus, UnClicHorsDuMenuDeroulePresseLeBoutonVise)
{
    pilote.envoie("%(u)");
    ASSERT_NE(qobject_cast<QMenu*>(QApplication::activePopupWidget()), nullptr);
    pilote.clique(f->Bouton);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(f->journal, QStringList({ "Bouton" }));
    // Without a dropped menu, one click is one press.
    pilote.clique(f->Bouton);
    EXPECT_EQ(f->journal, QStringList({ "Bouton", "Bouton" }));
}

TEST_F(Menus, MenuContextuelEnUnPointSurLEcran)
{
    // The screen's presenter runs the menu's own loop.
    auto ancien = installePresentateurMenus(std::make_unique<PresentateurMenusEcran>());
    QTimer::singleShot(0, [] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        menu->actions().first()->trigger();
        menu->close();
    });
    f->PopupMenu(f->Contexte, 300, 300);
    installePresentateurMenus(std::move(ancien));
    EXPECT_EQ(f->journal, QStringList({ "Copier" }));
}

// Another window's pop-up menu, its window loaded but never shown, drops down with its items: the
// menus of that window did not drop down, empty, when it was loaded.
TEST_F(Menus, LeMenuDUneFenetreCacheeSeDerouleAvecSesElements)
{
    frmPopups& p = Instance<frmPopups>();
    Load(p);
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<QMenu*>(w) && w->isVisible()) << qPrintable(w->objectName());
    auto ancien = installePresentateurMenus(std::make_unique<PresentateurMenusEcran>());
    QStringList vus;
    QTimer::singleShot(0, [&vus] {
        // Every menu shown closed, so that a failure does not leave the loop waiting.
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu)
            for (QAction* a : menu->actions())
                vus << a->text();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<QMenu*>(w) && w->isVisible()) w->close();
    });
    f->PopupMenu(p.Popup, 300, 300);
    installePresentateurMenus(std::move(ancien));
    EXPECT_EQ(vus, QStringList({ "&Element 1", "&Element 2", "&Element 3" }));
    Unload(p);
}

TEST_F(Menus, LeScriptChoisitUnElementParSonCheminEtNoteLeMenuMontre)
{
    f->Util(0).Enabled(false);
    f->Util(2).Checked(true);
    pilote.menus().choisis({ "Configuration avancée", "Options", "Niveau trois" });
    f->PopupMenu(f->Main(1007));
    EXPECT_EQ(f->journal, QStringList({ "UtilB 0" }));
    ASSERT_EQ(pilote.menus().montres().size(), 1);
    const MenuMontre& vu = pilote.menus().montres().first();
    EXPECT_EQ(vu.nom, QStringLiteral("Main"));
    EXPECT_EQ(vu.legendes(), QStringList({ "Paramétrages", "Configuration avancée" })) << "the separator left out";
    EXPECT_EQ(vu.actifs(), QStringList({ "Configuration avancée" }));
    EXPECT_EQ(vu.coches(), QStringList({ "Configuration avancée" }));
    EXPECT_TRUE(f->Util(2).Checked()) << "choosing an item leaves its check mark as it was";
    EXPECT_EQ(pilote.menus().inattendus(), 0);
}

TEST_F(Menus, SansChoixOuSurUnElementInactifLeMenuSeFermeSansClic)
{
    f->Util(0).Enabled(false);
    pilote.menus().rienChoisi();
    f->PopupMenu(f->Main(1007));
    EXPECT_EQ(pilote.menus().inattendus(), 0);
    pilote.menus().choisis(QStringLiteral("Paramétrages"));
    f->PopupMenu(f->Main(1007));
    f->PopupMenu(f->Contexte);
    EXPECT_TRUE(f->journal.isEmpty());
    EXPECT_EQ(pilote.menus().montres().size(), 3);
    EXPECT_EQ(pilote.menus().inattendus(), 2) << "an inactive item, then a menu with no answer left";
}

} // namespace
