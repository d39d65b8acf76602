#include "deferred/fenetres/dialogue.h"

#include "core/fenetres/saisies.h"
#include "core/fenetres/touches.h"
#include "core/gereerreur.h"
#include "core/statut.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/qorctl/exports.h"
#include "platform/vb/erreur.h"

namespace deferred {

void DialogueDiffere::Form_Activate()
{
    core::ModeFleches(-1);
    forms::Screen::MousePointer(forms::vbDefault);
    core::AfficheStatut(QString());
}

void DialogueDiffere::Form_Deactivate()
{
    core::AfficheStatut(QString());
}

void DialogueDiffere::Form_KeyDown(int& KeyCode, int Shift)
{
    try {
        if (toucheFenetre(KeyCode, Shift)) {
            KeyCode = 0;
            return;
        }
        core::GereTouches(*this, KeyCode, Shift);
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (FKD)"))) forms::Unload(*this);
    }
}

bool DialogueDiffere::saisieRefusee(qorctl::StdSais& champ)
{
    if (!qorctl::ErreurSaisie()) return false;
    champ.Text(champ.ValeurGotFocus());
    QString texte;
    core::MsgErreurSaisie(champ, texte);
    return true;
}

void DialogueDiffere::Form_KeyPress(int& KeyAscii)
{
    if (KeyAscii == forms::vbKeyEscape) KeyAscii = 0;
}

void DialogueDiffere::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    if (UnloadMode == forms::vbFormCode) return;
    // A close from outside is Escape: "&Quitter;Ech".
    Cancel = 1;
    Bouton_Click(0);
}

} // namespace deferred
