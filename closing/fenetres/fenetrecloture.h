#pragma once
// What the year-end closing windows share: the journal (and account) fields left, with their
// refusal shown; Escape swallowed, the system menu's close turned into "&Quitter"; the status
// line cleared on activation; the window's place kept when it closes.

#include "lists/liste.h"
#include "platform/forms/controles.h"
#include "platform/forms/fenetre.h"
#include "platform/qorctl/stdsais.h"

#include <functional>

namespace closing {

class FenetreCloture : public forms::Form, public lists::ProprietaireListe
{
public:
    explicit FenetreCloture(const QString& nom);

protected:
    void Form_Activate() override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    // "&Quitter".
    virtual void quitte() = 0;
    // A field left towards anything but `quitter` while the window is active: its typing error
    // shown, else `valide`; true when the field was accepted.
    bool champQuitte(qorctl::StdSais& champ, forms::Control& quitter, const std::function<bool()>& valide);
    // Leaving: the window's place, the status line, the window chain.
    void fermeFenetre();
};

// The OD journal of the opening voucher typed in `champ`: refused when empty ("Vous devez renseigner
// le journal à mouvementer."), else checked by the journal object at the start of N+1, its name
// shown in `nom`. True when accepted.
bool ValideJournalReport(qorctl::StdSais& champ, forms::Label& nom);

// The name of a journal or account, "" when it does not exist.
QString LibelleJournal(const QString& code);
QString LibelleCompte(const QString& code);

} // namespace closing
