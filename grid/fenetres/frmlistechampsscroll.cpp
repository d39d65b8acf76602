/*
 * Lets the user pick lines from a list of field titles in a window that does not block its
 * opener's events. The opener fills the list, waits for the window to hide, then reads the result
 * before unloading it. Tag carries the outcome: loading sets it to False, validation to True, and
 * leaving puts it back to False. Validation and leaving both hide the window rather than unload
 * it, so its controls can still be read.
 */
#include "grid/fenetres/frmlistechampsscroll.h"

#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/ecranfenetres.h"
#include "core/fenetres/touches.h"
#include "grid/listechamps.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"

namespace grid {

namespace {

    const QString kVrai = QStringLiteral("True");
    const QString kFaux = QStringLiteral("False");

    // Fills the list, opens it from the active window without blocking the events, waits until
    // it hides, reads it and unloads it.
    bool ouvreListe(core::LogiqueFenetre& logique, core::ModeOuverture)
    {
        auto* liste = dynamic_cast<ListeChamps*>(&logique);
        if (!liste) return false;
        FrmListeChampsScroll& f = forms::Nouvelle<FrmListeChampsScroll>();
        forms::Load(f);
        // Titles go in by position, so the selection comes back as indexes into titres: ticking
        // the first and third lines gives 0 and 2.
        for (const QString& t : liste->titres) f.lstChamps.AddItem(t);
        core::OuvreFenetre(forms::Screen::ActiveForm(), f, nullptr, 0);
        core::AttendFermetureForm(f.Name());
        liste->valide = f.Tag() == kVrai;
        liste->selection.clear();
        if (liste->valide)
            for (int i = 0; i < f.lstChamps.ListCount(); ++i)
                if (f.lstChamps.Selected(i)) liste->selection.append(i);
        forms::Unload(f);
        return true;
    }

} // namespace

void enregistreListeChamps()
{
    core::enregistreFenetre(QStringLiteral("FrmListeChampsScroll"), ouvreListe);
}

FrmListeChampsScroll::FrmListeChampsScroll()
    : Form(QStringLiteral("FrmListeChampsScroll"))
{
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
}

void FrmListeChampsScroll::Construit()
{
    Caption(QStringLiteral("Liste des champs"));
    BorderStyle(forms::vbFixedDialog);
    KeyPreview(true);
    Move(0, 0, 3720, 4620);
    lstChamps.MultiSelect(2);
    lstChamps.Move(120, 120, 3360, 3360);
    qorctl::StdBout& valider = Bouton.cree(0);
    valider.Caption(QStringLiteral("&Valider;F2"));
    valider.Move(2040, 3600, 1440, 420);
    // Double click and Enter go through button 0, so they share the button's single validation
    // path.
    lstChamps.DblClick = [this] { forms::SimuleClic(Bouton(0)); };
    lstChamps.KeyDown = [this](int& KeyCode, int) {
        if (KeyCode != forms::vbKeyReturn) return;
        KeyCode = 0;
        forms::SimuleClic(Bouton(0));
    };
}

void FrmListeChampsScroll::Form_Load()
{
    Tag(kFaux);
    core::CentreFenetre(*this, true);
}

void FrmListeChampsScroll::Form_KeyDown(int& KeyCode, int Shift)
{
    if (KeyCode == forms::vbKeyEscape) {
        KeyCode = 0;
        quitte();
        return;
    }
    core::GereTouches(*this, KeyCode, Shift);
}

void FrmListeChampsScroll::Form_KeyPress(int& KeyAscii)
{
    if (KeyAscii == forms::vbKeyEscape) KeyAscii = 0;
}

void FrmListeChampsScroll::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    if (UnloadMode != forms::vbFormControlMenu) return;
    // The unload is cancelled because the waiting opener still has to read Tag and the list.
    Cancel = 1;
    quitte();
}

void FrmListeChampsScroll::Form_Unload(int&)
{
    // Validating and leaving already take the window out of the chain; this covers an unload that
    // comes by another way.
    if (core::EstDansChaine(*this)) core::FermeFenetre(*this);
}

void FrmListeChampsScroll::quitte()
{
    Tag(kFaux);
    if (core::EstDansChaine(*this)) core::FermeFenetre(*this);
    Hide();
}

void FrmListeChampsScroll::Bouton_Click(int)
{
    Tag(kVrai);
    core::FermeFenetre(*this);
    Hide();
}

} // namespace grid
