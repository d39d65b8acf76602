#pragma once
// What the dialog windows of the deferred entry share: the Escape character swallowed, a close
// from outside taken as "&Quitter" (Bouton_Click(0)), the arrow keys and pointer set back on
// activation, the status text emptied when they lose the focus, the keys handed to the common
// key handler with the window's error context.

#include "lists/liste.h"
#include "platform/qorctl/stdsais.h"
#include "platform/forms/fenetre.h"

namespace deferred {

class DialogueDiffere : public forms::Form, public lists::ProprietaireListe
{
public:
    using forms::Form::Form;
    virtual void Bouton_Click(int Index) = 0;

protected:
    void Form_Activate() override;
    void Form_Deactivate() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    // A field left with input its format refuses: its value on entry is put back and the
    // field's own message shown. True when it was refused.
    static bool saisieRefusee(qorctl::StdSais& champ);
    // A key the window handles itself before the common handler; true when consumed.
    virtual bool toucheFenetre(int& KeyCode, int Shift)
    {
        (void)KeyCode;
        (void)Shift;
        return false;
    }
};

} // namespace deferred
