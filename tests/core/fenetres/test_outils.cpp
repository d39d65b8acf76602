// The routines every window uses around its controls: the focus given to a control or a tab of a
// tabbed sheet, the first control of the tab shown, the PageUp and PageDown keys of the record
// sheets, the tab stops of lists and the size a grid window takes.

#include "core/fenetres/outils.h"

#include "platform/forms/clavier.h"
#include "platform/forms/communs.h"
#include "platform/forms/controles.h"
#include "platform/forms/execution.h"
#include "platform/forms/pilote.h"
#include "platform/forms/tableau.h"
#include "tests/support/noms.h"

#include <QApplication>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A record sheet: a field, the previous and next buttons, and a tabbed dialog of three tabs
// (Code and Libelle on the first, Compte and Montant on the second, Note on the third).
class FrmFiche : public forms::Form, public core::FichePrecedentSuivant
{
public:
    FrmFiche()
        : Form(QStringLiteral("FrmFiche"))
    {
        // The handler reads champRefuse when it runs, so a test can set the flag long after
        // construction. When it is true, annule is set and Champ refuses to give up the focus.
        Champ.Validate = [this](bool& annule) { annule = champRefuse; };
    }
    // The key routine takes the sheet as a whole and reaches it back through this override. Only
    // the index is kept, 0 for previous and 1 for next, so an empty list means that no move was
    // made.
    void PRECSUIV_CLICK(int index) override { deplacements << index; }

    forms::TextBox Champ { this, QStringLiteral("Champ") };
    forms::ControlArray<forms::CommandButton> PrecSuiv { this, QStringLiteral("PrecSuiv") };
    forms::SSTab Onglets { this, QStringLiteral("Onglets") };
    forms::TextBox Code { this, QStringLiteral("Code") };
    forms::TextBox Libelle { this, QStringLiteral("Libelle") };
    forms::TextBox Compte { this, QStringLiteral("Compte") };
    forms::TextBox Montant { this, QStringLiteral("Montant") };
    forms::TextBox Note { this, QStringLiteral("Note") };
    forms::Panel Boutons { this, QStringLiteral("Boutons") };
    forms::ListBox Liste { this, QStringLiteral("Liste") };
    QList<int> deplacements;
    QList<int> clics; // the tab left, at each change
    bool champRefuse = false;

protected:
    void Construit() override
    {
        Move(0, 0, 8000, 6000);
        Champ.Move(120, 120, 2000, 330);
        PrecSuiv.cree(0).Move(2400, 120, 900, 330);
        PrecSuiv.cree(1).Move(3400, 120, 900, 330);
        Onglets.Move(120, 600, 7000, 4000);
        Onglets.Tabs(3);
        Onglets.Click = [this](int avant) { clics << avant; };
        // Code, Compte and Note share Left 210 and Top 600 without clashing, because the controls
        // of the tabs not shown are shifted off to the left.
        Code.Move(210, 600, 1500, 330);
        Libelle.Move(210, 1000, 3000, 330);
        Compte.Move(210, 600, 1500, 330);
        Montant.Move(210, 1000, 1500, 330);
        Note.Move(210, 600, 4000, 330);
        Onglets.placeDansOnglet(Code, 0);
        Onglets.placeDansOnglet(Libelle, 0);
        Onglets.placeDansOnglet(Montant, 1);
        Onglets.placeDansOnglet(Compte, 1);
        Onglets.placeDansOnglet(Note, 2);
        // Montant before Compte in the window's order, after it in tab order.
        Compte.TabIndex(10);
        Montant.TabIndex(11);
    }
};

// Each test gets a new sheet, already shown, with its pending events processed. The pilot is
// created before the window and released after it; f is a plain pointer that the fixture never
// deletes.
class OutilsFenetres : public ::testing::Test
{
protected:
    void SetUp() override
    {
        core::reinitialiseOutilsFenetres();
        pilote = std::make_unique<forms::Pilote>();
        f = &forms::Nouvelle<FrmFiche>();
        f->Show();
        forms::DoEvents();
    }
    void TearDown() override
    {
        // A test may already have unloaded the sheet, so it is unloaded here only if it is still
        // loaded.
        if (f->Loaded()) forms::Unload(*f);
        forms::DoEvents();
        pilote.reset();
    }
    forms::Control* actif() const { return f->ActiveControl(); }

    std::unique_ptr<forms::Pilote> pilote;
    FrmFiche* f = nullptr;
};

// Tab 0 is shown at first, so Compte on tab 1 sits at 210 less the shift while Code keeps 210, and
// showing tab 1 swaps the two. The single 0 in clics is the tab left, which also proves that
// building the sheet raised no Click.
TEST_F(OutilsFenetres, LesControlesDesOngletsCachesSontALEcartAGauche)
{
    EXPECT_EQ(f->Code.Left(), 210);
    EXPECT_EQ(f->Compte.Left(), 210 - forms::SSTab::DecalageOngletCache);
    f->Onglets.Tab(1);
    EXPECT_EQ(f->Code.Left(), 210 - forms::SSTab::DecalageOngletCache);
    EXPECT_EQ(f->Compte.Left(), 210);
    EXPECT_EQ(f->clics, QList<int>({ 0 }));
    EXPECT_EQ(f->Onglets.ongletDe(f->Note), 2);
}

// Given an index, the routine selects that tab; given a control alone, it moves the focus. Tab 2
// is selected first so that a refused request shows up as the tab staying at 2.
TEST_F(OutilsFenetres, DonneFocusOngletMontreLOngletOuDonneLeFocusAuControle)
{
    core::DonneFocusOnglet(&f->Onglets, 2);
    EXPECT_EQ(f->Onglets.Tab(), 2);
    f->Onglets.TabEnabled(1, false);
    core::DonneFocusOnglet(&f->Onglets, 1);
    EXPECT_EQ(f->Onglets.Tab(), 2) << "a disabled tab is not shown";
    f->Onglets.TabVisible(0, false);
    core::DonneFocusOnglet(&f->Onglets, 0);
    EXPECT_EQ(f->Onglets.Tab(), 2) << "nor a hidden one";
    core::DonneFocusOnglet(&f->Champ);
    EXPECT_EQ(actif(), &f->Champ);
    f->Libelle.Visible(false);
    core::DonneFocusOnglet(&f->Libelle);
    EXPECT_EQ(actif(), &f->Champ) << "a hidden control is left alone";
    // No check follows these last two calls: the test passes if they return without raising
    // anything.
    core::DonneFocusOnglet(nullptr);
    core::DonneFocusOnglet(&f->Onglets, 7); // outside the tabs: the error is swallowed
}

// The lowest tab index on the tab shown wins, so Compte (10) comes before Montant (11) although
// Montant was placed first. A disabled control is passed over, and so is one whose TabStop is off,
// as Code is at the end.
TEST_F(OutilsFenetres, LePremierControleDeLOngletMontreSuitLOrdreDeTabulation)
{
    EXPECT_TRUE(core::EstDansOnglet(*f, f->Compte, f->Onglets));
    EXPECT_FALSE(core::EstDansOnglet(*f, f->Champ, f->Onglets));
    f->Onglets.Tab(1);
    core::PremierControleOnglet(*f, f->Onglets);
    EXPECT_EQ(actif(), &f->Compte);
    f->Compte.Enabled(false);
    core::PremierControleOnglet(*f, f->Onglets);
    EXPECT_EQ(actif(), &f->Montant);
    f->Onglets.Tab(0);
    // The focus is parked outside the tabs, so the last check cannot pass on focus left there
    // earlier.
    f->Champ.SetFocus();
    f->Code.TabStop(false);
    core::PremierControleOnglet(*f, f->Onglets);
    EXPECT_EQ(actif(), &f->Libelle);
}

// One key press and its outcome: the state of the next button and of the field beforehand, then
// the indexes PRECSUIV_CLICK must have received.
struct CasTouche
{
    const char* nom;
    int code;
    int maj;
    bool suivantActif;
    bool champRefuse;
    QList<int> deplacements;
};
// GoogleTest finds this overload through the namespace of CasTouche, so it must stay beside the
// type; a failure then shows the case's name instead of raw bytes.
void PrintTo(const CasTouche& c, std::ostream* os)
{
    *os << c.nom;
}
class ToucheFiche : public OutilsFenetres, public ::testing::WithParamInterface<CasTouche>
{
};

TEST_P(ToucheFiche, PageHautEtPageBasPassentParLesBoutons)
{
    const CasTouche& c = GetParam();
    f->PrecSuiv(1).Enabled(c.suivantActif);
    f->champRefuse = c.champRefuse;
    // Champ must hold the focus before the key arrives, since the refusal case depends on the move
    // having to take it away from that field.
    f->Champ.SetFocus();
    forms::DoEvents();
    core::ToucheRaccourciFiche(*f, c.code, c.maj);
    EXPECT_EQ(f->deplacements, c.deplacements);
}
// Only a plain PageDown or PageUp moves the record, to 1 or 0. Shift, another key, a greyed next
// button or a field that refuses to let go each leave the list empty.
INSTANTIATE_TEST_SUITE_P(Fiches, ToucheFiche,
    ::testing::Values(CasTouche { "PageBas", forms::vbKeyPageDown, 0, true, false, { 1 } },
        CasTouche { "PageHaut", forms::vbKeyPageUp, 0, true, false, { 0 } },
        CasTouche { "MajPageBas", forms::vbKeyPageDown, forms::vbShiftMask, true, false, {} },
        CasTouche { "Lettre", 'A', 0, true, false, {} },
        CasTouche { "SuivantGrise", forms::vbKeyPageDown, 0, false, false, {} },
        CasTouche { "ChampQuiGardeLeFocus", forms::vbKeyPageDown, 0, true, true, {} }),
    vztest::NomLisible());

TEST_F(OutilsFenetres, TailleDUneFenetreEtTabulationsDUneListe)
{
    double hauteur = 3285, largeur = 5190;
    core::TailleFormulaire(*f, hauteur, largeur, &f->Boutons);
    EXPECT_EQ(f->Height(), 3285);
    EXPECT_EQ(f->Width(), 5190);
    EXPECT_EQ(f->Boutons.Align(), 2) << "the buttons at the foot";

    forms::ListBox& liste = f->Liste;
    // The list of stops carries stray spaces and an entry that is not a number, and the call has
    // to accept both.
    core::DefinitTabulations(liste, QStringLiteral(" 60 ; x;130"));
    liste.AddItem(QStringLiteral("A\tB\tC"));
    core::TabulationsListe(liste, 60, { 130 });
    EXPECT_EQ(liste.List(0), QStringLiteral("A\tB\tC")) << "the text is kept, tabs included";
}

} // namespace
