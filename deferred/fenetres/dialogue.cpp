#include "deferred/fenetres/dialogue.h"

#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/saisies.h"
#include "core/fenetres/touches.h"
#include "core/gereerreur.h"
#include "core/msgboite.h"
#include "core/statut.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/qorctl/exports.h"
#include "platform/vb/erreur.h"
#include "deferred/requete.h"
#include "session/listes.h"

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

void AjouteJournalChoisi(lists::Liste& liste, const QString& typeListe, int indexBouton, qorctl::StdSais& champ)
{
    if (typeListe.toUpper() != QLatin1String("LJOURN") || indexBouton != session::ActionChoixListe) return;
    const vb::Variant id = liste.GetID();
    liste.Ferme();
    if (id.isNull() || id.isEmpty()) return;
    const QString code = vb::CStr(id).trimmed();
    const QString avant = NormaliseCritere(champ.Text());
    champ.Text(avant == QLatin1String("Tout") ? code : avant + QLatin1Char(',') + code);
}

bool ControleCritereJournaux(qorctl::StdSais& champ)
{
    Requete r;
    QString erreur;
    if (!CritereJournaux(champ.Text(), QStringLiteral("EcrSimple.Journal"), r, &erreur)) {
        core::MsgBoite(erreur, QStringLiteral("Critère"));
        champ.GardeFocus();
        core::DonneFocus(champ);
        return false;
    }
    champ.Text(NormaliseCritere(champ.Text()));
    return true;
}

void ouvreDialogue(forms::Form& f)
{
    core::CentreFenetre(f);
    core::OuvreFenetre(forms::Screen::ActiveForm(), f);
}

} // namespace deferred
