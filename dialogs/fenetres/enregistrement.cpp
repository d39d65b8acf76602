/*
 * Connects window names to the functions that open them, so that a caller holding only a
 * core::LogiqueFenetre can get a window shown. Each opener casts the logic to the one request type
 * it serves, fills the window from it, waits for it to close and writes the answer back into the
 * same request. The returned bool says whether the request type matched, not what the user chose.
 */
#include "dialogs/fenetres/enregistrement.h"

#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/ecranfenetres.h"
#include "dialogs/fenetres/frminput.h"
#include "dialogs/fenetres/frmperiode.h"
#include "dialogs/fenetres/frmmemo.h"
#include "dialogs/fenetres/frmwait.h"
#include "dialogs/saisie.h"
#include "platform/forms/execution.h"

namespace dialogs {

namespace {

    // Runs the wait window over a conflict until it closes, and gives back its outcome.
    bool ouvreAttente(core::LogiqueFenetre& logique, core::ModeOuverture mode)
    {
        auto* attente = dynamic_cast<AttenteReservation*>(&logique);
        if (!attente) return false;
        FrmWait& w = forms::Instance<FrmWait>();
        // A request without its own reservation falls back on the one from reservationAttendue.
        w.utiliseReservation(attente->reservation ? *attente->reservation : reservationAttendue());
        forms::Load(w);
        // Tag works both ways: task, TAB and conflicts go in, and the outcome is read from it
        // after closing.
        w.Tag(attente->tache + QLatin1Char('\t') + attente->conflits);
        w.Wtache(0).Caption(attente->bloquant);
        w.Wtache(1).Caption(attente->legende);
        if (attente->delaiMaxi > 0) w.AffecteDelaiAttenteMaxi(attente->delaiMaxi);
        const bool modal = mode == core::OuvertureModale;
        core::OuvreFenetre(forms::Screen::ActiveForm(), w, nullptr, modal ? core::ModeModal : 0);
        // A non-modal opening does not hold the caller, so the wait is made here; otherwise the
        // outcome would be read too early.
        if (!modal) core::AttendFermetureForm(w.Name());
        // Read before Unload, while the window still holds its Tag; any text other than "True"
        // counts as a refusal.
        attente->issue = w.Tag() == QLatin1String("True");
        forms::Unload(w);
        return true;
    }

    // The input window, modal from the active window; the text and the box are given back only
    // when the user validated.
    bool ouvreSaisie(core::LogiqueFenetre& logique, core::ModeOuverture)
    {
        auto* demande = dynamic_cast<DemandeSaisie*>(&logique);
        if (!demande) return false;
        frmInput& f = forms::Nouvelle<frmInput>();
        forms::Load(f);
        f.chkDefaut.Visible(demande->caseVisible);
        f.chkDefaut.Valeur(demande->caseCochee ? 1 : 0);
        f.Saisie(demande->libelle, demande->texte, demande->legende, demande->videPermis);
        core::FermeFenetre(f);
        demande->valide = f.Tag() == QLatin1String("True");
        // On a cancelled input the request keeps its initial text and box, so callers must test
        // valide, not compare texts.
        if (demande->valide) {
            demande->texte = f.txt.Text();
            demande->caseCochee = f.chkDefaut.Valeur() == 1;
        }
        forms::Unload(f);
        return true;
    }

    bool ouvreMemo(core::LogiqueFenetre& logique, core::ModeOuverture)
    {
        auto* demande = dynamic_cast<DemandeMemo*>(&logique);
        if (!demande) return false;
        // The memo's result replaces the text directly, with no separate validation flag set here.
        demande->texte = SaisieMemo(demande->texte, demande->titre, demande->aide);
        return true;
    }

} // namespace

// Must run before any of these windows is requested by name; the names have to match those the
// callers use.
void enregistreFenetres()
{
    core::enregistreFenetre(QStringLiteral("FrmWait"), ouvreAttente);
    core::enregistreFenetre(QStringLiteral("frmInput"), ouvreSaisie);
    core::enregistreFenetre(QStringLiteral("frmMemo"), ouvreMemo);
    installePeriodes();
}

} // namespace dialogs
