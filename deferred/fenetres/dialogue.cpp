/*
 * Gives the dialogs of the deferred entry their common event handling, and ties their criterion
 * fields to the journal list and the period pop-up. A key goes first to toucheFenetre, which a
 * window may override, and then to the common handler if it was not consumed. A close that does
 * not come from code is cancelled and replayed as Bouton_Click(0), so the window's own quit path
 * runs.
 */
#include "deferred/fenetres/dialogue.h"

#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/periodes.h"
#include "core/fenetres/saisies.h"
#include "core/fenetres/touches.h"
#include "core/gereerreur.h"
#include "core/msgboite.h"
#include "core/statut.h"
#include "deferred/requete.h"
#include "editions/criteres.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/qorctl/exports.h"
#include "platform/vb/erreur.h"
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
    core::FermePeriode(*this);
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
    // An unload asked by code must pass: Bouton_Click(0) itself unloads the window, and cancelling
    // that too would keep it open for good.
    if (UnloadMode == forms::vbFormCode) return;
    // A close from outside is Escape: "&Quitter;Ech".
    Cancel = 1;
    Bouton_Click(0);
}

void PrendJournauxChoisis(
    lists::Liste& liste, const QString& typeListe, int indexBouton, qorctl::StdSais& champ)
{
    if (typeListe.toUpper() != QLatin1String("LJOURN") || indexBouton != session::ActionChoixListe) return;
    // The selection is read while the list is still open, then the list is closed.
    const QString choix = editions::ListeSelection(liste);
    liste.Ferme();
    champ.Text(choix);
}

bool ControleCritereJournaux(qorctl::StdSais& champ, int longueur)
{
    Requete r;
    QString erreur;
    // The criterion is parsed for its verdict alone; the condition and the values collected in r
    // are dropped.
    if (!CritereJournaux(champ.Text(), QStringLiteral("EcrSimple.Journal"), r, &erreur, longueur)) {
        core::MsgBoite(erreur, QStringLiteral("Critère"));
        champ.GardeFocus();
        core::DonneFocus(champ);
        return false;
    }
    champ.Text(NormaliseCritere(champ.Text()));
    return true;
}

void EnregistreDates(qorctl::StdSais& du, qorctl::StdSais& au, qorctl::StdSais& periode)
{
    core::EnregistrePeriode(QStringLiteral("JMA"), du, &au, &periode);
    for (qorctl::StdSais* date : { &du, &au }) {
        // The handler already in place is copied and called first, so the field keeps its own
        // checks. Each call wraps what it finds, so registering the same fields twice would run
        // these effects twice.
        const auto change = date->Change;
        date->Change = [date, change] {
            if (change) change();
            core::EffacePeriode(*date);
        };
        const auto sortie = date->Sortie;
        date->Sortie = [date, sortie] {
            if (sortie) sortie();
            core::FermePeriode(date->Parent());
        };
    }
}

void ouvreDialogue(forms::Form& f)
{
    core::CentreFenetre(f);
    core::OuvreFenetre(forms::Screen::ActiveForm(), f);
}

} // namespace deferred
