/*
 * Shows the tip of the day and registers the openers of the shell's windows. The tips and the
 * choice to show them live in an Astuces object; the window only borrows it through m_astuces,
 * displays its text and hands back the state of the box on closing. A null m_astuces means the
 * exchange is over, whichever way the window was closed. enregistreFenetres has to run before
 * these windows are asked for by name.
 */
#include "shell/fenetres/astuces.h"

#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/ecranfenetres.h"
#include "core/fenetres/touches.h"
#include "core/gereerreur.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/vb/erreur.h"
#include "shell/astuces.h"
#include "session/commandes.h"
#include "shell/fenetres/apropos.h"
#include "shell/fenetres/copiedonnees.h"
#include "session/fenetres/telephonie.h"

namespace shell {

namespace {

    bool ouvreAstuces(core::LogiqueFenetre& logique, core::ModeOuverture)
    {
        // A logic object of another type is refused with false, before any window is created.
        auto* a = dynamic_cast<Astuces*>(&logique);
        if (!a) return false;
        auto& f = forms::Nouvelle<frmAstuces>();
        f.astuces(*a);
        // The window is loaded before its text and box are set, because building it writes a
        // placeholder text that would replace the tip. Both are set before the modal opening,
        // which holds the user until the window closes.
        forms::Load(f);
        f.TexteTips.Caption(a->texte());
        f.Coche.Value(a->caseCochee() ? 1 : 0);
        core::OuvreFenetre(forms::Screen::ActiveForm(), f, nullptr, core::ModeModal);
        return true;
    }

} // namespace

void enregistreFenetres()
{
    core::enregistreFenetre(QStringLiteral("Astuces"), ouvreAstuces);
    // The menu item "Astuces du &Jour" opens it whatever the box says.
    session::EnregistreOuvreur(QStringLiteral("frmAstuce"), [](const QVariantList&) { AfficheAstuce(false); });
    enregistreFenetresAPropos();
    session::enregistreFenetresTelephonie();
    enregistreFenetresCopie();
}

frmAstuces::frmAstuces()
    : Form(QStringLiteral("Astuces"))
{
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
}

void frmAstuces::Construit()
{
    Caption(QStringLiteral("Astuce ..."));
    BorderStyle(forms::vbFixedDialog);
    KeyPreview(true);
    Move(0, 0, 6000, 3300);
    Label1.Caption(QStringLiteral("Le savez-vous..."));
    Label1.Move(240, 180, 5400, 300);
    TexteTips.Caption(QStringLiteral("Texte de l'astuce ..."));
    TexteTips.Move(240, 600, 5400, 1200);
    Coche.Caption(QStringLiteral("&Afficher les astuces au démarrage"));
    Coche.Move(240, 2040, 3600, 300);
    qorctl::StdBout& suivante = Bouton.cree(0);
    suivante.Caption(QStringLiteral("&Suivante;F2"));
    suivante.Move(2760, 2460, 1400, 420);
    qorctl::StdBout& fermer = Bouton.cree(1);
    fermer.Caption(QStringLiteral("&Fermer;Echap"));
    fermer.Move(4320, 2460, 1400, 420);
}

void frmAstuces::Form_Load()
{
    core::CentreFenetre(*this);
}

void frmAstuces::Bouton_Click(int Index)
{
    // Once the window has finished with its tips, a late click does nothing.
    if (!m_astuces) return;
    try {
        if (Index == 0) {
            m_astuces->suivante();
            TexteTips.Caption(m_astuces->texte());
            // "Suivante" leaves here and the window stays open. If the next tip fails, the error
            // is reported and control falls through to the closing below, as for "Fermer".
            return;
        }
    } catch (...) {
        core::GereErreur(Caption() + QStringLiteral(" (BC)"));
    }
    // The box is read and handed over while the window still exists; the pointer is then dropped
    // before unloading, so the tips are not closed twice.
    m_astuces->ferme(Coche.Value() != 0);
    m_astuces = nullptr;
    forms::Unload(*this);
}

void frmAstuces::Form_KeyDown(int& KeyCode, int Shift)
{
    // Alt+A only moves the focus to the box, without changing it. The key is cancelled so that
    // nothing else acts on it.
    if (KeyCode == forms::vbKeyA && (Shift & forms::vbAltMask)) {
        Coche.SetFocus();
        KeyCode = 0;
        return;
    }
    core::GereTouches(*this, KeyCode, Shift);
}

void frmAstuces::Form_KeyPress(int& KeyAscii)
{
    if (KeyAscii == forms::vbKeyEscape) KeyAscii = 0;
}

void frmAstuces::Form_Unload(int& Cancel)
{
    (void)Cancel;
    // The close box keeps neither the next number nor the box.
    m_astuces = nullptr;
    // As in the about window, an error from the window chain does not prevent the unload.
    try {
        core::FermeFenetre(*this);
    } catch (const vb::Erreur&) {
    }
}

} // namespace shell
