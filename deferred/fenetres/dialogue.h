#pragma once
// What the dialog windows of the deferred entry share: the Escape character swallowed, a close
// from outside taken as "&Quitter" (Bouton_Click(0)), the arrow keys and pointer set back on
// activation, the status text emptied when they lose the focus, the keys handed to the common
// key handler with the window's error context.

#include "lists/liste.h"
#include "platform/qorctl/stdsais.h"
#include "platform/forms/execution.h"
#include "platform/forms/fenetre.h"

#include <QVariantList>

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

// The journals picked in the journal list ("LJOURN", the choose action) become the criterion
// field's text, joined by "," (the current row's when none is marked); other lists and actions are
// left alone.
void PrendJournauxChoisis(
    lists::Liste& liste, const QString& typeListe, int indexBouton, qorctl::StdSais& champ);

// A journal criterion field left: an invalid criterion is said ("Critère") and the focus kept in
// the field (false); a valid one is shown normalised. `longueur`: the most characters of a code.
bool ControleCritereJournaux(qorctl::StdSais& champ, int longueur);

// The two dates of a window registered with the period pop-up with their period-code field, which
// shows the period chosen: F4 on a date opens or closes the pop-up (core::BasculePeriode), a date
// typed empties the period field, the pop-up closes when the window loses the focus and goes with
// it (core::LiberePeriodes at unload).
void EnregistreDates(qorctl::StdSais& du, qorctl::StdSais& au, qorctl::StdSais& periode);

// Centres a loaded window and opens it as a child of the active window in the window chain.
void ouvreDialogue(forms::Form& f);
// Opens a new instance of the window, loaded, centred and a child of the active window in the
// window chain; `prepare` sets it up from the opener's arguments before it loads.
template <class F, class P> void OuvreDialogueDiffere(const QVariantList& arguments, P prepare)
{
    F& f = forms::Nouvelle<F>();
    prepare(f, arguments);
    forms::Load(f);
    ouvreDialogue(f);
}

} // namespace deferred
