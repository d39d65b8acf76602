/*
 * Asks in a modal window for the recipients of an e-mailed edition and resolves them over the
 * address book. SaisieAdresse loads the form, fills its field, shows it and reads m_ok and the
 * field before unloading it; the buttons therefore hide the window and leave the answer readable.
 * F4, the "Carnet" button and Ctrl+K go through ouvreCarnet, which works on a copy of the text and
 * writes it back once the resolution has succeeded.
 */
#include "print/fenetres/frmsaisemail.h"

#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/positions.h"
#include "core/fenetres/saisies.h"
#include "core/fenetres/touches.h"
#include "core/msgboite.h"
#include "core/statut.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/vb/erreur.h"
#include "print/carnetadresses.h"
#include "print/fenetres/frmcarnetadresse.h"

namespace print {

frmSaisEmail::frmSaisEmail()
    : Form(QStringLiteral("frmSaisEmail"))
{
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
    BtCarnetAdresse.Click = [this] { ouvreCarnet(false); };
}

void frmSaisEmail::ouvreCarnet(bool completion)
{
    QString texte = Saisie(0).Text();
    // The window is disabled while the address book may be on top of it. SaisieDansCarnetAdresse
    // turns a vb::Erreur into a message and false, so the line that enables it again is still
    // reached.
    if (!completion) Enabled(false);
    const bool ok = SaisieDansCarnetAdresse(texte, completion);
    if (!completion) Enabled(true);
    if (ok) {
        Saisie(0).Text(texte);
        // The caret goes to the end, so that typing goes on after the last recipient.
        Saisie(0).SelStart(static_cast<int>(texte.size()));
    }
    core::DonneFocus(Saisie(0));
}

bool frmSaisEmail::SaisieDansCarnetAdresse(QString& email, bool completion)
{
    try {
        const QList<AdresseCarnet> carnet = CarnetAdresses();
        QStringList destinataires;
        for (const QString& element : ElementsDestinataires(email)) {
            const std::optional<QString> adresse = ResoutDestinataire(element, carnet);
            if (!adresse) return false; // an unknown recipient: said by nothing, the text kept
            destinataires << *adresse;
        }
        // Names are resolved before the dialog opens, so one unknown name ends the call without
        // showing it. `email` is assigned after this last way out, which leaves it whole on a
        // refusal.
        if (!completion && !frmCarnetAdresse::Edite(destinataires, carnet)) return false; // cancelled
        email = destinataires.join(u';');
        return true;
    } catch (const vb::Erreur& e) {
        core::MsgBoite(MessageErreurCarnet(e.description(), e.numero()), QStringLiteral("Génération automatique du Mail"));
        return false;
    }
}

void frmSaisEmail::Construit()
{
    Caption(QStringLiteral("Saisie adresse e-mail du destinataire"));
    BorderStyle(forms::vbFixedDialog);
    KeyPreview(true);
    Move(0, 0, 6000, 1800);
    StdLabel1.Caption(QStringLiteral("&A...:"));
    StdLabel1.Move(120, 210, 600, 300);
    qorctl::StdSais& adresse = Saisie.cree(0);
    adresse.TypeChamp(0);
    adresse.Param(QStringLiteral("A30000"));
    adresse.Move(780, 180, 5040, 330);
    qorctl::StdBout& valider = Bouton.cree(core::kValider);
    valider.Caption(QStringLiteral("&Valider;F2"));
    valider.Move(2880, 780, 1380, 420);
    qorctl::StdBout& quitter = Bouton.cree(core::kQuitter);
    quitter.Caption(QStringLiteral("&Quitter;Esc"));
    quitter.Move(4440, 780, 1380, 420);
    BtCarnetAdresse.Caption(QStringLiteral("&Carnet;F4"));
    BtCarnetAdresse.ToolTipText(QStringLiteral("Choisir les destinataires dans le carnet d'adresses"));
    BtCarnetAdresse.Move(1320, 780, 1380, 420);
}

void frmSaisEmail::Form_Load()
{
    m_ok = false;
    core::CentreFenetre(*this);
    core::RestaurePositionFiche(*this);
}

void frmSaisEmail::Form_Unload(int& Cancel)
{
    (void)Cancel;
    core::MemorisePositionFiche(*this);
}

bool frmSaisEmail::SaisieAdresse(QString& adresse)
{
    auto& f = forms::Instance<frmSaisEmail>();
    forms::Load(f);
    f.Saisie(0).Text(adresse);
    core::OuvreFenetre(forms::Screen::ActiveForm(), f, nullptr, core::ModeModal);
    const bool ok = f.m_ok;
    // The text comes back as typed: the blank test in Bouton_Click trims a copy.
    if (ok) adresse = f.Saisie(0).Text();
    forms::Unload(f);
    return ok;
}

void frmSaisEmail::Form_Activate()
{
    core::ModeFleches(-1);
    forms::Screen::MousePointer(forms::vbDefault);
    core::AfficheStatut(QString());
}

void frmSaisEmail::Form_KeyDown(int& KeyCode, int Shift)
{
    if (KeyCode == forms::vbKeyF4 && Shift == 0) {
        KeyCode = 0;
        ouvreCarnet(false);
        return;
    }
    if (KeyCode == 'K' && Shift == forms::vbCtrlMask) {
        KeyCode = 0;
        ouvreCarnet(true);
        return;
    }
    // On a blank field Enter is not turned into a validation and goes on to GereTouches.
    if (KeyCode == forms::vbKeyReturn && Shift == 0 && !Saisie(0).Text().trimmed().isEmpty()) {
        KeyCode = 0;
        forms::SimuleClic(Bouton(core::kValider));
        return;
    }
    core::GereTouches(*this, KeyCode, Shift);
}

void frmSaisEmail::Form_KeyPress(int& KeyAscii)
{
    // Escape reaches "Quitter" through the keys of the window, never the field.
    if (KeyAscii == forms::vbKeyEscape) KeyAscii = 0;
}

void frmSaisEmail::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    // Closing from the title bar is turned into "Quitter": the unload is refused and the window
    // hidden, so that SaisieAdresse still finds the form loaded. Its own Unload has another mode
    // and passes.
    if (UnloadMode != forms::vbFormControlMenu) return;
    Cancel = 1;
    Bouton_Click(core::kQuitter);
}

void frmSaisEmail::Bouton_Click(int Index)
{
    if (Index == core::kValider) {
        if (Saisie(0).Text().trimmed().isEmpty()) {
            core::MsgBoite(QStringLiteral("!#L'adresse email doit être renseignée."), Caption());
            core::DonneFocus(Saisie(0));
            return;
        }
        m_ok = true;
    } else {
        m_ok = false;
    }
    Hide();
}

} // namespace print
