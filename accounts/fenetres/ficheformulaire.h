#pragma once
// What the fiche windows with a code field share as FicheFenetre: the code shown, the code put
// back, their activation and unloading, and the focus given on display.

#include "accounts/fiche.h"
#include "platform/forms/fenetre.h"

namespace qorctl {
class StdSais;
}

namespace accounts {

class FicheFormulaire : public forms::Form, public FicheFenetre
{
public:
    using forms::Form::Form;

    QString CodeAffiche() const override;
    void RestaureCode() override;
    bool EstActive() const override;
    void Active() override;
    void Decharge() override;

protected:
    // The fiche's code field (Saisie(0)).
    virtual qorctl::StdSais& champCode() = 0;
    // While the fiche is the active window: `cible` gets the focus and becomes `dernier`.
    void focusAffichage(forms::Control& cible, forms::Control*& dernier);
};

} // namespace accounts
