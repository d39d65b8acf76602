/*
 * Gives the closing windows their common reactions to activation, keys, closing and fields being
 * left, along with lookups of journals and accounts. A derived window supplies quitte(), to which
 * every close not asked for by code is sent, and passes its own check to champQuitte.
 */
#include "closing/fenetres/fenetrecloture.h"

#include "core/etat.h"
#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/positions.h"
#include "core/fenetres/saisies.h"
#include "core/gereerreur.h"
#include "core/statut.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/qorctl/exports.h"
#include "platform/vb/erreur.h"
#include "server/clscompte.h"
#include "server/clsjournal.h"

namespace closing {

FenetreCloture::FenetreCloture(const QString& nom)
    : Form(nom)
{
}

void FenetreCloture::Form_Activate()
{
    forms::Screen::MousePointer(forms::vbDefault);
    core::AfficheStatut(QString());
}

void FenetreCloture::Form_KeyPress(int& KeyAscii)
{
    if (KeyAscii == forms::vbKeyEscape) KeyAscii = 0;
}

void FenetreCloture::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    // An unload asked for by code goes through. Any other close is cancelled and handed to
    // quitte(), which decides; without this test, an Unload made by quitte() would be cancelled in
    // its turn.
    if (UnloadMode == forms::vbFormCode) return;
    Cancel = 1;
    quitte();
}

bool FenetreCloture::champQuitte(qorctl::StdSais& champ, forms::Control& quitter, const std::function<bool()>& valide)
{
    try {
        if (forms::Screen::ActiveForm() != this) return false;
        // Moving to the quit button skips the checks, so that a wrong entry cannot keep the user
        // in the window.
        if (forms::Screen::ActiveControl() == &quitter) return false;
        if (qorctl::ErreurSaisie()) {
            // The value held when the field got the focus is put back before the message, so the
            // rejected text does not remain.
            champ.Text(champ.ValeurGotFocus());
            QString texte;
            core::MsgErreurSaisie(champ, texte);
            return false;
        }
        return valide();
    } catch (const vb::Erreur&) {
        // GereErreur's answer decides whether the window is unloaded; either way the field counts
        // as not accepted.
        if (core::GereErreur(Caption() + QStringLiteral(" (SLF)"))) forms::Unload(*this);
        return false;
    }
}

void FenetreCloture::fermeFenetre()
{
    try {
        core::MemorisePositionFiche(*this);
        core::AfficheStatut(QString());
        core::FermeFenetre(*this);
    } catch (const vb::Erreur&) {
        // Errors while closing are ignored.
    }
}

bool ValideJournalReport(qorctl::StdSais& champ, forms::Label& nom)
{
    const QString texte = champ.Text().trimmed().toUpper();
    if (texte.isEmpty()) {
        nom.Caption(QString());
        QString message = QStringLiteral("!#Vous devez renseigner le journal à mouvementer.");
        core::MsgErreurSaisie(champ, message);
        return false;
    }
    server::ClsJournal j;
    QString code = texte;
    vb::Variant date = core::dossier().DateDebutN1;
    // The journal object gets a trimmed, upper-case copy: " od " is looked up as "OD", while the
    // field keeps what was typed.
    if (!j.InitIdSaisi(code, &date, QStringLiteral("D"))) {
        core::DonneFocus(champ);
        return false;
    }
    nom.Caption(j.vNom());
    return true;
}

QString LibelleJournal(const QString& code)
{
    server::ClsJournal j;
    // An empty code stops at the first test, so Init is not called for it.
    return !code.isEmpty() && j.Init(code, server::ModeLecture) ? j.vNom() : QString();
}

QString LibelleCompte(const QString& code)
{
    server::ClsCompte c;
    return !code.isEmpty() && c.Init(code, server::ModeLecture) ? c.vNom() : QString();
}

} // namespace closing
