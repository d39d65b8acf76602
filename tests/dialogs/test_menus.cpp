/*
 * Reads the shared menus from their XML with XmlMenu and LitMenu, then checks the resulting
 * MenuDecrit: its name, its title and what its items carry. Keys must be unique because element()
 * finds an item by its key alone, and the table of codes relies on that lookup.
 */
#include "dialogs/menus.h"

#include <gtest/gtest.h>

using namespace dialogs;

// Every shared menu reads, and its items' keys are unique.
TEST(MenusPartages, ChaqueMenuSeLitAvecDesClesUniques)
{
    for (const QString& nom : MenusPartages()) {
        const MenuDecrit m = LitMenu(XmlMenu(nom));
        EXPECT_EQ(m.nom, nom);
        QStringList cles;
        for (const ElementMenu& e : m.elements) {
            EXPECT_FALSE(cles.contains(e.cle)) << nom.toStdString() << " " << e.cle.toStdString();
            cles << e.cle;
        }
    }
}

TEST(MenusPartages, CodesDesChoix)
{
    struct Cas
    {
        const char* menu;
        const char* cle;
        int code;
        const char* titre;
        bool gardeTitre;
    };
    // A code is not always the index in the key: SousOpt(7) gives 27, mnuExp(5) gives 45 and
    // PFondSous(1) gives 11, while Opt(10) keeps 10.
    const Cas cas[] = {
        { "OptionsCol", "Col(2)", 2, "", false },
        { "OptionsGen", "Opt(10)", 10, "", false },
        { "OptionsGen", "SousOpt(7)", 27, "", false },
        { "OptionsGen", "mnuExp(5)", 45, "", false },
        { "OptionsGen", "Opt(7)", -1, "", false }, // opens a sub-menu
        { "MnuGestCalendrier", "MnuCalendrier(8)", 8, "MnuCalendrier", false },
        { "PopupFond", "PFond(0)", 0, "MnuCalendrier", false },
        { "PopupFond", "PFondSous(1)", 11, "MnuCalendrier", true },
        { "PopupSaisie", "MnuSaisie(5)", 5, "MnuSaisie", false },
        { "SemContextMenu", "SEM_FIRST4D", 2, "SemContextMenu", false },
        { "MenuPeriode", "MNU_DPLB", 5, "MenuPeriode", false },
    };
    for (const Cas& c : cas) {
        const MenuDecrit m = LitMenu(XmlMenu(QString::fromLatin1(c.menu)));
        const ElementMenu* e = m.element(QString::fromLatin1(c.cle));
        // Stops the test on an unknown key, since the next checks read through the pointer.
        ASSERT_NE(e, nullptr) << c.cle;
        EXPECT_EQ(e->code, c.code) << c.cle;
        EXPECT_EQ(m.titre, QString::fromLatin1(c.titre)) << c.menu;
        EXPECT_EQ(e->gardeTitre, c.gardeTitre) << c.cle;
    }
    const MenuDecrit gen = LitMenu(XmlMenu(QStringLiteral("OptionsGen")));
    // A sub-menu's item keeps the key of the item that opens it, here the Opt(7) whose code is -1
    // above.
    EXPECT_TRUE(gen.element(QStringLiteral("SousOpt(2)"))->basculeCoche);
    EXPECT_EQ(gen.element(QStringLiteral("SousOpt(2)"))->parent, QStringLiteral("Opt(7)"));
    EXPECT_EQ(gen.element(QStringLiteral("Opt(1)"))->legende, QStringLiteral("Gestion des &vues      Ctrl"));
}
