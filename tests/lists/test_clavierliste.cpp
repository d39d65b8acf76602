// What the list window does with a key before the list sees it: the search box's keys, the
// characters typed into the searched text, Shift or Control pressed alone, the row under the mouse.

#include "lists/clavierliste.h"

#include <gtest/gtest.h>

using namespace lists;

namespace {

using Action = ClavierListe::Action;

// Feeds ClavierListe key presses, releases, mouse clicks and typed characters, and checks where
// each one goes. ToucheBas gives the action for a key, and it also remembers a modifier pressed
// alone until ToucheHaut reports it or another event cancels it, so the order of calls matters in
// those tests. Caractere and LigneSous are static and work from their arguments alone. The two
// tables of cases hold one situation per row, and these masks are the values of the shift
// argument.
constexpr int kShiftMask = 1;
constexpr int kCtrlMask = 2;

// One key press and the action it must give. boiteVisible comes last and has a default, so a row
// names it only when the search box is hidden.
struct CasTouche
{
    const char* nom;
    int touche;
    int shift;
    bool rechercheActive;
    bool glisse;
    Action attendue;
    bool boiteVisible = true;
};

// GoogleTest finds this function through the argument's type and prints the case's name in a
// failure, not the bytes of the structure.
void PrintTo(const CasTouche& c, std::ostream* os)
{
    *os << c.nom;
}

class ToucheListeTest : public ::testing::TestWithParam<CasTouche>
{
};

TEST_P(ToucheListeTest, UneToucheVaAuBonDestinataire)
{
    const CasTouche& c = GetParam();
    // A new object for each case, so that no earlier key has an influence.
    ClavierListe clavier;
    EXPECT_EQ(clavier.ToucheBas(c.touche, c.shift, c.rechercheActive, c.glisse, c.boiteVisible), c.attendue);
}

// The same key changes its meaning with the state. Enter (13) searches from the box, does nothing
// there with Shift, finds the next match from the list with Shift, and goes to the list when
// pressed there alone. Escape (27) cancels a drag, but goes to the list even from the box. Shift
// with End (35) or Home (36) activates the box only if it is visible.
INSTANTIATE_TEST_SUITE_P(Cas, ToucheListeTest,
    ::testing::Values(CasTouche { "EchapPendantUnGlisse", 27, 0, false, true, Action::AnnuleGlisse },
        CasTouche { "EchapDansLaBoiteVaALaListe", 27, 0, true, false, Action::Liste },
        CasTouche { "EntreeDansLaBoiteCherche", 13, 0, true, false, Action::Cherche },
        CasTouche { "MajEntreeDansLaBoiteNeFaitRien", 13, kShiftMask, true, false, Action::Aucune },
        CasTouche { "CtrlRDansLaBoite", 82, kCtrlMask, true, false, Action::ChoisitColonne },
        CasTouche { "CtrlRDansLaListe", 82, kCtrlMask, false, false, Action::ChoisitColonne },
        CasTouche { "BasDansLaBoiteRendLaMainALaListe", 40, 0, true, false, Action::FocusListe },
        CasTouche { "HautDansLaBoiteRendLaMainALaListe", 38, 0, true, false, Action::FocusListe },
        CasTouche { "LettreDansLaBoiteResteALaBoite", 65, 0, true, false, Action::Aucune },
        CasTouche {
            "MajEntreeDansLaListeChercheLaSuivante", 13, kShiftMask, false, false, Action::ChercheSuivant },
        CasTouche { "EntreeDansLaListePresseSonBouton", 13, 0, false, false, Action::Liste },
        CasTouche { "BasDansLaListe", 40, 0, false, false, Action::Liste },
        CasTouche { "MajFinActiveLaBoite", 35, kShiftMask, false, false, Action::ActiveRecherche },
        CasTouche { "MajDebutActiveLaBoite", 36, kShiftMask, false, false, Action::ActiveRecherche },
        CasTouche { "MajFinSansBoiteVaALaListe", 35, kShiftMask, false, false, Action::Liste, false },
        CasTouche { "FinVaALaListe", 35, 0, false, false, Action::Liste },
        CasTouche { "MajFinDansLaBoiteResteALaBoite", 35, kShiftMask, true, false, Action::Aucune },
        CasTouche { "F1OuvreLAide", 112, 0, false, false, Action::Aide },
        CasTouche { "F12ReactiveLaVue", 123, 0, false, false, Action::ReactiveVue },
        CasTouche { "F12DansLaBoiteResteALaBoite", 123, 0, true, false, Action::Aucune }),
    [](const ::testing::TestParamInfo<CasTouche>& i) { return std::string(i.param.nom); });

// A double click presses the Enter button only when the press before it was on a row.
TEST(ClavierListe, LeDoubleClicNeValeQueSurUneLigne)
{
    ClavierListe clavier;
    // No press has been recorded yet, which counts as not on a row.
    EXPECT_FALSE(clavier.DoubleClicSurLigne());
    clavier.Clic(true);
    EXPECT_TRUE(clavier.DoubleClicSurLigne());
    clavier.Clic(false);
    EXPECT_FALSE(clavier.DoubleClicSurLigne()) << "a press on the titles";
}

TEST(ClavierListe, MajOuCtrlSeulsSontRendusAuRelacherEtRienDAutre)
{
    ClavierListe clavier;
    // Shift (16) is remembered when it goes down alone. Its release returns the code and clears
    // it, so a second release returns 0.
    clavier.ToucheBas(16, kShiftMask, false, false);
    EXPECT_EQ(clavier.ToucheHaut(16), 16) << "Shift alone: the rows' menu";
    EXPECT_EQ(clavier.ToucheHaut(16), 0) << "told once";
    clavier.ToucheBas(17, kCtrlMask, false, false);
    EXPECT_EQ(clavier.ToucheHaut(17), 17) << "Control alone: the views manager";
    clavier.ToucheBas(16, kShiftMask, false, false);
    // Down (40) arrives while Shift is held and cancels the remembered Shift, so neither release
    // returns a code.
    clavier.ToucheBas(40, kShiftMask, false, false);
    EXPECT_EQ(clavier.ToucheHaut(40), 0);
    EXPECT_EQ(clavier.ToucheHaut(16), 0) << "Shift+Down does not open the menu";
    clavier.ToucheBas(16, kShiftMask, false, false);
    clavier.Clic();
    EXPECT_EQ(clavier.ToucheHaut(16), 0) << "a click between forgets it";
}

// One typed character, with the searched text before it and the expected outcome. An empty
// recherche means that the text becomes or stays empty, which is not the same as nullptr.
struct CasFrappe
{
    const char* nom;
    int caractere;
    bool rechercheActive;
    bool boiteVisible;
    const char* texte;
    bool consommee;
    bool selectionne;
    const char* recherche; // nullptr: the searched text does not change
};

void PrintTo(const CasFrappe& c, std::ostream* os)
{
    *os << c.nom;
}

class FrappeListeTest : public ::testing::TestWithParam<CasFrappe>
{
};

TEST_P(FrappeListeTest, UnCaractereTapeDansLaListe)
{
    const CasFrappe& c = GetParam();
    const ClavierListe::Frappe f
        = ClavierListe::Caractere(c.caractere, c.rechercheActive, c.boiteVisible, QString::fromUtf8(c.texte));
    EXPECT_EQ(f.consommee, c.consommee);
    EXPECT_EQ(f.selectionne, c.selectionne);
    // An empty text and no text are different results: backspace in an empty box gives an empty
    // string, Enter gives std::nullopt.
    if (c.recherche)
        EXPECT_EQ(f.recherche, QString::fromUtf8(c.recherche));
    else
        EXPECT_EQ(f.recherche, std::nullopt);
}

// With the box shown but not active, a printable character is added to the text (D then U gives
// DU) and backspace (8) removes the last one. Space is the exception: it marks the row and leaves
// the text alone. Enter is consumed without effect, and so is Escape even when the box is active.
// Code 3 is not consumed, nor is a letter when the box is active or hidden.
INSTANTIATE_TEST_SUITE_P(Cas, FrappeListeTest,
    ::testing::Values(
        CasFrappe { "UnChiffreVaDansLaBoiteSansChercher", '4', false, true, "", true, false, "4" },
        CasFrappe { "UneLettreSAjoute", 'U', false, true, "D", true, false, "DU" },
        CasFrappe { "RetourArriereEfface", 8, false, true, "DU", true, false, "D" },
        CasFrappe { "RetourArriereSurUneBoiteVide", 8, false, true, "", true, false, "" },
        CasFrappe { "EspaceMarqueLaLigne", ' ', false, true, "", true, true, nullptr },
        CasFrappe { "EntreeEstAbsorbee", 13, false, true, "", true, false, nullptr },
        CasFrappe { "EchapEstAbsorbee", 27, true, true, "", true, false, nullptr },
        CasFrappe { "BoiteActiveGardeSaFrappe", 'A', true, true, "", false, false, nullptr },
        CasFrappe { "SansBoiteRienNeSeTape", 'A', false, false, "", false, false, nullptr },
        CasFrappe { "CaractereDeControleIgnore", 3, false, true, "", false, false, nullptr }),
    [](const ::testing::TestParamInfo<CasFrappe>& i) { return std::string(i.param.nom); });

TEST(ClavierListe, LaLigneSousLaSourisSeCompteSousLesTitres)
{
    EXPECT_EQ(ClavierListe::LigneSous(10, 20, 16), -1) << "over the titles";
    EXPECT_EQ(ClavierListe::LigneSous(20, 20, 16), 0);
    // The arguments are the mouse's height, the height of the titles and that of a row: (52 - 20)
    // / 16 = 2, and the first pixel under the titles is already row 0.
    EXPECT_EQ(ClavierListe::LigneSous(52, 20, 16), 2);
    // Taking 0 as 1 avoids a division by zero: (25 - 20) / 1 = 5.
    EXPECT_EQ(ClavierListe::LigneSous(25, 20, 0), 5) << "a row height not laid out yet counts as 1";
    EXPECT_EQ(ClavierListe::BulleFiltre(false), QStringLiteral("Appliquer un filtre à la liste"));
    EXPECT_EQ(ClavierListe::BulleFiltre(true), QStringLiteral("Modifier le filtre actuel de la liste"));
}

} // namespace
