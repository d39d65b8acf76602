// The menus as data, the menu state that follows rights and open windows, and the keystroke
// player's language.

#include "company/reservations.h"
#include "core/etat.h"
#include "core/processus.h"
#include "session/commandes.h"
#include "session/droits.h"
#include "shell/frappes.h"
#include "session/menus.h"

#include <gtest/gtest.h>

using namespace shell;
using namespace session;

namespace {

// ---------------------------------------------------------------- keystroke texts

struct CasFrappes
{
    // Also becomes the suffix of the test's name, so it has to be unique and limited to letters,
    // digits and underscores, as GoogleTest requires.
    const char* nom;
    const char* texte;
    QList<Frappe> attendu;
};

// A key event is a key code and a flag, true for pressed and false for released; tests compare
// whole lists, so the order of events counts.
Frappe bas(int t)
{
    return { t, true };
}
Frappe haut(int t)
{
    return { t, false };
}
// Complete strokes, each press released before the next one: presse(40, 3) gives six events, and a
// count of zero gives an empty list.
QList<Frappe> presse(int t, int fois = 1)
{
    QList<Frappe> l;
    for (int i = 0; i < fois; ++i)
        l << bas(t) << haut(t);
    return l;
}

// GoogleTest finds this by argument lookup, so it must stay in the namespace of CasFrappes; a
// failure then prints the case's name.
void PrintTo(const CasFrappes& c, std::ostream* os)
{
    *os << c.nom;
}

class Frappes : public ::testing::TestWithParam<CasFrappes>
{
};

TEST_P(Frappes, Evenements)
{
    EXPECT_EQ(AnalyseFrappes(QString::fromUtf8(GetParam().texte)), GetParam().attendu);
}

// The table fixes the language. "%", "+" and "^" hold keys 18, 16 and 17 down over the next key or
// parenthesised group, then release them in reverse order. A name in braces may carry a count,
// with a decimal comma and rounded: "{UP 1,6}" presses twice. An unknown name presses nothing, but
// an unclosed brace or parenthesis is typed as it stands: "a{TAB" gives A, {, T, A, B, and in
// "%(QD" key 18 stays down to the end.
INSTANTIATE_TEST_SUITE_P(Touches, Frappes,
    ::testing::Values(CasFrappes { "AltEtGroupe", "%(Q)", QList<Frappe> { bas(18), bas('Q'), haut('Q'), haut(18) } },
        CasFrappes { "ShiftTab", "+{TAB}", QList<Frappe> { bas(16), bas(9), haut(9), haut(16) } },
        CasFrappes { "BasTroisFois", "{DOWN 3}", presse(40, 3) },
        CasFrappes { "DeuxModificateursRelachesEnOrdreInverse", "^+x",
            QList<Frappe> { bas(17), bas(16), bas('X'), haut('X'), haut(16), haut(17) } },
        CasFrappes { "Entree", "{ENTER}", presse(13) },
        CasFrappes { "AltSeulEnFin", "%", QList<Frappe> { bas(18), haut(18) } },
        CasFrappes { "RejeuDeMenu", "%(Q){DOWN 3}",
            QList<Frappe> { bas(18), bas('Q'), haut('Q'), haut(18) } + presse(40, 3) },
        CasFrappes { "NomInconnuNePresseRien", "{+}a", presse('A') },
        CasFrappes { "CompteNulNePresseRien", "{DOWN 0}", QList<Frappe> {} },
        CasFrappes { "CompteAvecVirgule", "{UP 1,6}", presse(38, 2) },
        CasFrappes { "FonctionEtMinuscules", "{f2}{esc}", presse(113) + presse(27) },
        CasFrappes { "AccoladeNonFermeePriseTelleQuelle", "a{TAB", presse('A') + presse('{') + presse('T')
                + presse('A') + presse('B') },
        CasFrappes { "ParentheseNonFermeePriseTelleQuelle", "%(QD", QList<Frappe> { bas(18), bas('('), haut('('), bas('Q'),
                haut('Q'), bas('D'), haut('D'), haut(18) } }),
    [](const auto& info) { return std::string(info.param.nom); });

// ---------------------------------------------------------------- menus as data

class Menus : public ::testing::Test
{
protected:
    // Rights are global, so the checks are reset and the catalogue reloaded before an empty list
    // of refusals is applied. Tests therefore start with no option refused and no window counted.
    void SetUp() override
    {
        company::controleDroits() = {};
        ChargeCatalogueDroits();
        AppliqueDroitsUtilisateur(QString());
        m = session::ModeleMenus::principal();
    }
    void TearDown() override { VideDroits(); }
    // The item must exist: the pointer found is used without a check, so a wrong table or index
    // crashes instead of failing.
    bool actif(const QString& tableau, int index) { return m.trouve(tableau, index)->actif; }
    // Lists the usable options in rising number, so that two snapshots can be compared with ==.
    // Options without a menu item are passed over.
    QList<int> optionsActives()
    {
        QList<int> l;
        for (int o = 1; o <= NombreOptions; ++o) {
            const session::DroitOption& d = droit(o);
            if (d.Menu.isEmpty()) continue;
            session::ElementMenu* e = m.trouve(d.Menu, d.IndexMenu);
            if (e && e->actif) l << o;
        }
        return l;
    }
    session::ModeleMenus m;
    core::Processus m_processus { core::Processus::Plateforme::Neuve };
};

TEST_F(Menus, ChaqueOptionDuCatalogueASonElementDeMenu)
{
    for (int o = 1; o <= NombreOptions; ++o) {
        const session::DroitOption& d = droit(o);
        if (d.Menu.isEmpty()) continue;
        // A null here means that the catalogue points at a table and index the menu model does not
        // hold.
        EXPECT_NE(m.trouve(d.Menu, d.IndexMenu), nullptr) << o;
    }
    EXPECT_EQ(m.trouve(QStringLiteral("Init"), 1)->legende, QStringLiteral("&Droits d'accès"));
    EXPECT_EQ(m.trouve(QStringLiteral("Dossiers"), 9)->raccourci, QStringLiteral("Ctrl+Q"));
}

TEST_F(Menus, LesSousMenusSuiventLElementQuiLesOuvre)
{
    // Items lie in one flat list, a sub-menu's items right after the one that opens it. Parents
    // are given as positions counted from 1, which leaves 0 to mean a top-level item.
    const int quot1 = m.position(QStringLiteral("Quot"), 1);
    EXPECT_EQ(m.element(quot1 + 1).tableau, QStringLiteral("QuotD"));
    EXPECT_EQ(m.element(quot1 + 1).parent, quot1);
    const int initPc0 = m.position(QStringLiteral("InitPc"), 0);
    EXPECT_EQ(m.element(m.position(QStringLiteral("InitPcOpt"), 1)).parent, initPc0);
    EXPECT_EQ(m.element(m.position(QStringLiteral("Main"), 1002)).parent, 0);
}

TEST_F(Menus, CheminsDeRejeu)
{
    EXPECT_EQ(CheminMenuElement(m, QStringLiteral("Quot"), 7), QStringLiteral("%(Q){DOWN 3}"))
        << "the hidden simulation items above it do not count";
    EXPECT_EQ(CheminMenuElement(m, QStringLiteral("Clot"), 8), QStringLiteral("%(C){DOWN 4}"));
    // Showing one hidden item above the target adds one step, from {DOWN 4} to {DOWN 5}, so a path
    // holds only for the visibility at the time it was computed.
    m.visible(m.position(QStringLiteral("Clot"), 1), true);
    EXPECT_EQ(CheminMenuElement(m, QStringLiteral("Clot"), 8), QStringLiteral("%(C){DOWN 5}"));
    // A nested menu is reached by its letters, U then S, and its first item needs no DOWN.
    EXPECT_EQ(CheminMenuElement(m, QStringLiteral("UtilSauv"), 0), QStringLiteral("%(US)"));
}

TEST_F(Menus, UneSaisieOuverteBloqueLesOptionsExclusivesEtRevientALaFermeture)
{
    session::EtatMenus etat(m);
    // Taken before any window opens, so that the closing can be checked against the full list and
    // not just a few items.
    const QList<int> toutes = optionsActives();
    // The last argument tells an opening (true) from a closing (false); the middle one is false
    // for the modal windows tested further down.
    etat.MajMenusFenetre(QStringLiteral("frmEcri"), true, true);
    // Options that cannot be used while an entry window is open; the number is printed on failure
    // to show which one escaped.
    for (int o : { 1, 3, 7, 80, 81, 82, 114, 115, 116, 117, 118, 119, 120, 122, 123, 124, 136, 137, 141, 142, 143,
             144, 145 })
        EXPECT_FALSE(actif(droit(o).Menu, droit(o).IndexMenu)) << o;
    EXPECT_TRUE(actif(QStringLiteral("Quot"), 0)) << "option 25's own item stays";
    EXPECT_FALSE(m.icones.at(0).actif) << "icon of the company list";
    EXPECT_FALSE(m.icones.at(17).actif) << "icon of the backup";
    EXPECT_TRUE(m.icones.at(3).actif);
    // Every item of Expert is exclusive: the item that opens it goes grey too.
    EXPECT_FALSE(actif(QStringLiteral("Clot"), 6));
    etat.MajMenusFenetre(QStringLiteral("frmEcri"), true, false);
    EXPECT_EQ(optionsActives(), toutes);
    EXPECT_TRUE(actif(QStringLiteral("Clot"), 6));
    EXPECT_TRUE(m.icones.at(0).actif);
}

TEST_F(Menus, UneFenetreExclusiveBloqueToutJusquALaDerniereFermeture)
{
    session::EtatMenus etat(m);
    // This window blocks more than frmEcri does: no option at all stays usable, and a title left
    // without a usable item goes grey with them.
    etat.MajMenusFenetre(QStringLiteral("frmRensGen"), true, true);
    EXPECT_TRUE(optionsActives().isEmpty());
    EXPECT_FALSE(actif(QStringLiteral("Main"), 1001)) << "a title whose items are all grey";
    EXPECT_FALSE(m.icones.at(3).actif);
    // Opened while everything is already grey, so nothing changes on screen, but its own block
    // must be counted for when the first window closes.
    etat.MajMenusFenetre(QStringLiteral("frmEcri"), true, true);
    etat.MajMenusFenetre(QStringLiteral("frmRensGen"), true, false);
    EXPECT_FALSE(actif(QStringLiteral("Init"), 1)) << "the entry window still blocks the exclusive options";
    EXPECT_TRUE(actif(QStringLiteral("Quot"), 0));
    EXPECT_TRUE(actif(QStringLiteral("Main"), 1001));
    etat.MajMenusFenetre(QStringLiteral("frmEcri"), true, false);
    EXPECT_TRUE(actif(QStringLiteral("Init"), 1));
}

TEST_F(Menus, UneOptionRefuseeNeRevientPasALaFermeture)
{
    // Refused option numbers are listed between slashes. Option 119 is the item Util 11, which
    // frmEcri also blocks, so both causes act on the same item.
    AppliqueDroitsUtilisateur(QStringLiteral("/119/"));
    session::EtatMenus etat(m);
    // Rights alone do not touch the menu; this call carries them into the items and icons.
    etat.MajBarreIcones();
    EXPECT_FALSE(actif(QStringLiteral("Util"), 11));
    etat.MajMenusFenetre(QStringLiteral("frmEcri"), true, true);
    etat.MajMenusFenetre(QStringLiteral("frmEcri"), true, false);
    EXPECT_FALSE(actif(QStringLiteral("Util"), 11));
    EXPECT_TRUE(actif(QStringLiteral("Util"), 9));
    // The window's block is fully undone, yet the item stays grey: the refusal is held apart from
    // the count, and a zero count is not enough to enable it.
    EXPECT_EQ(droit(119).NbBlocages, 0);
}

TEST_F(Menus, UnSousMenuSansElementUtilisableGriseJusquAuTitre)
{
    // Options 53 and 54 fill the sub-menu opened by Quot 9, so that item goes grey, while its
    // title Main 1002 still has other usable items.
    AppliqueDroitsUtilisateur(QStringLiteral("/53/54/"));
    session::EtatMenus etat(m);
    etat.MajBarreIcones();
    EXPECT_FALSE(actif(QStringLiteral("Quot"), 9)) << "Consultations: both items refused";
    EXPECT_TRUE(actif(QStringLiteral("Main"), 1002));
    // A new list replaces the previous one, so 53 and 54 are allowed again and Quot 9 must come
    // back without any window being closed.
    AppliqueDroitsUtilisateur(QStringLiteral("/141/142/143/144/"));
    etat.MajBarreIcones();
    EXPECT_TRUE(actif(QStringLiteral("Quot"), 9));
    EXPECT_FALSE(actif(QStringLiteral("Clot"), 6)) << "separators do not count";
}

// A small tree: a title, its items, one item opening a sub-menu whose items are all greyed, one
// opening a sub-menu of separators only, one opening a sub-menu with a usable item.
TEST(RecalculDesMenus, LesElementsQuiOuvrentUnSousMenuSuiventSesElements)
{
    session::ModeleMenus m;
    // The parent is a position counted from 1, so the order of these calls builds the tree:
    // inserting a line shifts the numbers of those after it.
    auto ajoute = [&m](const char* tableau, int index, const char* legende, int parent, bool actif = true) {
        session::ElementMenu e;
        e.tableau = QString::fromLatin1(tableau);
        e.index = index;
        e.legende = QString::fromLatin1(legende);
        e.parent = parent;
        e.actif = actif;
        m.elements.append(e);
    };
    ajoute("Fich", 0, "Ouvrir", 0);        // 1
    ajoute("Fich", 1, "Exports", 0);       // 2 opens 3-4
    ajoute("FichE", 0, "Texte", 2, false); // 3
    ajoute("FichE", 1, "Tableur", 2, false);
    ajoute("Fich", 2, "Vide", 0);          // 5 opens 6
    ajoute("FichV", 0, "-", 5);            // 6
    // Starts grey on purpose: its sub-menu has a usable item, so the walk has to turn it on and
    // not merely leave it alone.
    ajoute("Fich", 3, "Imports", 0, false); // 7 opens 8
    ajoute("FichI", 0, "Texte", 7);        // 8
    session::EtatMenus etat(m);
    // The position goes in as the start of the walk and comes out as the place where it stopped, 0
    // after the last item. The result tells whether the level walked holds a usable item.
    int p = 1;
    EXPECT_TRUE(etat.RecalculeMenus(p));
    EXPECT_EQ(p, 0) << "the walk reached the end";
    EXPECT_FALSE(m.element(2).actif) << "every item greyed";
    EXPECT_FALSE(m.element(5).actif) << "separators do not count";
    EXPECT_TRUE(m.element(7).actif) << "a usable item brings its parent back";

    // Only the greyed sub-menu, walked on its own: nothing usable, and the walk stops past it.
    p = 3;
    // Starting at 3, the walk covers items 3 and 4, both grey, and stops at 5, which belongs to
    // the level above.
    EXPECT_FALSE(etat.RecalculeMenus(p));
    EXPECT_EQ(p, 5);
    // A parent whose Tag holds a state keeps its own.
    m.element(2).tag = QStringLiteral("-1");
    // The first walk greyed this item and its sub-menu is still grey; without the Tag, the next
    // walk would grey it again.
    m.element(2).actif = true;
    p = 1;
    etat.RecalculeMenus(p);
    EXPECT_TRUE(m.element(2).actif);
}

TEST_F(Menus, DeuxModalesImbriqueesFigentUneFois)
{
    session::EtatMenus etat(m);
    etat.MajBarreIcones();
    // One button is made inactive beforehand, with its saved state to match, to show that the thaw
    // restores earlier states and does not enable everything.
    m.iconeActive(5, false);
    m.icones[5].etatSauve = 0;
    etat.MajMenusFenetre(QStringLiteral("frmMessage"), false, true);
    etat.MajMenusFenetre(QStringLiteral("frmAutre"), false, true);
    // Freezes are counted, and only the closing that brings the count back to 0 thaws the menu:
    // after the first closing Main 1000 is still grey.
    EXPECT_EQ(etat.ProfondeurGel, 2);
    EXPECT_FALSE(actif(QStringLiteral("Main"), 1000));
    EXPECT_FALSE(m.icones.at(3).actif);
    etat.MajMenusFenetre(QStringLiteral("frmAutre"), false, false);
    EXPECT_FALSE(actif(QStringLiteral("Main"), 1000)) << "still frozen";
    etat.MajMenusFenetre(QStringLiteral("frmMessage"), false, false);
    EXPECT_TRUE(actif(QStringLiteral("Main"), 1000));
    EXPECT_TRUE(m.icones.at(3).actif);
    EXPECT_FALSE(m.icones.at(5).actif) << "a button disabled before the freeze stays so";
    EXPECT_EQ(etat.ProfondeurGel, 0);
}

TEST_F(Menus, DesactiveMenusGardeLAide)
{
    session::EtatMenus etat(m);
    // The icon to keep is passed as a character whose code is its index: QChar(22) spares icon 22,
    // where the text "22" would mean something else. The title Main 1000 stays usable too, unlike
    // in the call without an argument.
    etat.DesactiveMenus(QString(QChar(22)));
    EXPECT_TRUE(m.icones.at(22).actif);
    EXPECT_FALSE(m.icones.at(0).actif);
    EXPECT_TRUE(actif(QStringLiteral("Main"), 1000));
    etat.DesactiveMenus();
    EXPECT_FALSE(m.icones.at(22).actif);
    EXPECT_FALSE(actif(QStringLiteral("Main"), 1000));
}

TEST_F(Menus, LInterfaceSeVerrouilleQuandLOption2EstRefusee)
{
    session::EtatMenus etat(m);
    AppliqueDroitsUtilisateur(QStringLiteral("/2/"));
    etat.MajBarreIcones();
    // Read after MajBarreIcones, which sets the lock from the rights in force; allowing option 2
    // again needs the same call to release it.
    EXPECT_EQ(etat.InterfaceVerrouillee, 1);
    AppliqueDroitsUtilisateur(QString());
    etat.MajBarreIcones();
    EXPECT_EQ(etat.InterfaceVerrouillee, 0);
}

TEST_F(Menus, DroitsSuspendusLesFenetresNeComptentPas)
{
    session::EtatMenus etat(m);
    // With rights checking suspended, opening frmEcri adds no block, though it normally blocks
    // option 119. The flag is global and is cleared by the next SetUp.
    company::controleDroits().SansControleDroits = true;
    etat.MajMenusFenetre(QStringLiteral("frmEcri"), true, true);
    EXPECT_EQ(droit(119).NbBlocages, 0);
    EXPECT_TRUE(actif(QStringLiteral("Util"), 9));
}

} // namespace
