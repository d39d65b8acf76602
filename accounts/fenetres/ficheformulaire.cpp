/*
 * Carries out the code, activation and focus duties of a fiche window on whatever field the
 * derived class returns from champCode().
 */
#include "accounts/fenetres/ficheformulaire.h"

#include "platform/forms/execution.h"
#include "platform/qorctl/stdsais.h"

namespace accounts {

QString FicheFormulaire::CodeAffiche() const
{
    // champCode() is not const because it hands out a modifiable control; the cast only serves to
    // read its text.
    return const_cast<FicheFormulaire*>(this)->champCode().Text();
}

void FicheFormulaire::RestaureCode()
{
    qorctl::StdSais& code = champCode();
    // A disabled code field keeps its text and is not given the focus.
    if (!code.Enabled()) return;
    code.Text(code.ValeurGotFocus());
    code.SetFocus();
}

bool FicheFormulaire::EstActive() const
{
    return forms::Screen::ActiveForm() == this;
}

void FicheFormulaire::Active()
{
    SetFocus();
}

void FicheFormulaire::Decharge()
{
    forms::Unload(*this);
}

void FicheFormulaire::focusAffichage(forms::Control& cible, forms::Control*& dernier)
{
    if (!EstActive()) return;
    // Recorded even when the target already has the focus and SetFocus is skipped.
    dernier = &cible;
    if (forms::Screen::ActiveControl() != &cible) cible.SetFocus();
}

} // namespace accounts
