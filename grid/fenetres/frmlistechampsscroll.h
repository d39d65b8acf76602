#pragma once
// FrmListeChampsScroll, "Liste des champs": the fields of a grid a user picks from the header
// popup or the complement window. It shows the titles it is given, in their order, and reports
// which lines were selected; "&Valider;F2", F2, Enter or a double click validates, Escape and the
// close box leave. The window hides itself; its caller reads it and unloads it.

#include "platform/forms/controles.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"

namespace grid {

class FrmListeChampsScroll : public forms::Form
{
public:
    FrmListeChampsScroll();

    forms::ListBox lstChamps { this, QStringLiteral("lstChamps") };
    forms::ControlArray<qorctl::StdBout> Bouton { this, QStringLiteral("Bouton") };

    // Any index validates: Tag "True", out of the window chain, hidden.
    void Bouton_Click(int Index);

protected:
    void Construit() override;
    void Form_Load() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;

private:
    void quitte();
};

// Registers the list with the windows' screen (see enregistreFenetres, grid/fenetres/frmscrollparam.h).
void enregistreListeChamps();


} // namespace grid
