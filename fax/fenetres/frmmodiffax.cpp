/*
 * Asks for one fax number in a modal window and gives it back to the caller. RenvNumFax loads the
 * form, fills SAISIE and opens it; Bouton_Click copies the text to m_numero and sets m_ok before
 * unloading. RenvNumFax then reads both members after the window has gone. Nothing else sets m_ok,
 * so closing in another way counts as a refusal.
 */
#include "fax/fenetres/frmmodiffax.h"

#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/positions.h"
#include "core/fenetres/saisies.h"
#include "core/fenetres/touches.h"
#include "core/msgboite.h"
#include "core/servicesecran.h"
#include "core/statut.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/qorctl/exports.h"

namespace fax {

frmModifFax::frmModifFax()
    : Form(QStringLiteral("frmModifFax"))
{
    Bouton.Click = [this] { Bouton_Click(); };
    StdSais1.GotFocus = [this] { core::DonneFocus(SAISIE); };
    // Only Enter validates on the way out; leaving the field by another key or the mouse closes
    // nothing.
    SAISIE.Sortie = [this] {
        if (qorctl::KeyLostFocus() == forms::vbKeyReturn) Bouton_Click();
    };
}

void frmModifFax::Construit()
{
    Caption(QStringLiteral("Modification"));
    BorderStyle(forms::vbFixedDialog);
    KeyPreview(true);
    Move(0, 0, 5100, 1740);
    qorctl::StdLabel& libelle = Texte.cree(0);
    libelle.Caption(QStringLiteral("Numéro de télécopie:"));
    libelle.Move(120, 210, 1700, 300);
    for (qorctl::StdSais* s : { &SAISIE, &StdSais1 }) {
        s->TypeChamp(0);
        s->Param(QStringLiteral("A30 Car=M "));
    }
    SAISIE.Move(1860, 180, 3000, 330);
    // Out of sight: it only hands the focus on.
    StdSais1.Move(1860, 600, 0, 0);
    Bouton.Caption(QStringLiteral("&Valider;F2"));
    Bouton.Move(3480, 780, 1380, 420);
}

void frmModifFax::Form_Load()
{
    m_ok = false;
    core::CentreFenetre(*this);
    core::RestaurePositionFiche(*this);
}

void frmModifFax::Form_Activate()
{
    core::ModeFleches(-1);
    forms::Screen::MousePointer(forms::vbDefault);
    core::AfficheStatut(QString());
}

bool frmModifFax::RenvNumFax(forms::Form* F, QString& NumFax)
{
    auto& f = forms::Instance<frmModifFax>();
    // Loading comes first because Form_Load clears m_ok: a yes from an earlier call cannot pass
    // for this one.
    forms::Load(f);
    // The cut matches the A30 of the field: a 34-character number loses its last four.
    f.SAISIE.Text(NumFax.left(30));
    core::OuvreFenetre(F, f, nullptr, core::ModeModal);
    const bool ok = f.m_ok;
    if (ok) NumFax = f.m_numero;
    if (f.Loaded()) forms::Unload(f);
    return ok;
}

void frmModifFax::Bouton_Click()
{
    // Reached from the button, F2 and the field's exit, so a call made while another window is
    // active is ignored.
    if (forms::Screen::ActiveForm() != this) return;
    if (SAISIE.Text().isEmpty()) {
        core::MsgBoite(QStringLiteral("!#Vous devez renseigner le numéro de fax!"), Caption());
        core::DonneFocus(SAISIE);
        return;
    }
    m_numero = SAISIE.Text();
    m_ok = true;
    forms::Unload(*this);
}

void frmModifFax::Form_KeyDown(int& KeyCode, int Shift)
{
    if (KeyCode == forms::vbKeyEscape) {
        KeyCode = 0;
        forms::Unload(*this);
        return;
    }
    if (KeyCode == forms::vbKeyF2 && Shift == 0) {
        KeyCode = 0;
        Bouton_Click();
        return;
    }
    core::GereTouches(*this, KeyCode, Shift);
}

void frmModifFax::Form_KeyPress(int& KeyAscii)
{
    // Form_KeyDown has already dealt with Escape; its character is dropped before the field
    // receives it.
    if (KeyAscii == forms::vbKeyEscape) KeyAscii = 0;
}

void frmModifFax::Form_Unload(int& Cancel)
{
    (void)Cancel;
    core::MemorisePositionFiche(*this);
    core::FermeFenetre(*this);
}

} // namespace fax
