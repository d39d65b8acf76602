/*
 * Edits or shows a plain text in a modal window that is hidden, not unloaded, when the user
 * finishes, so that the calling function can still read it. The two free functions own the
 * window's life: load, fill, show through the chain, then close and unload. The Tag carries the
 * verdict: Form_Load sets it to "False" and the validate button turns it to "True", so leaving by
 * the close box counts as giving up.
 */
#include "dialogs/fenetres/frmmemo.h"

#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/touches.h"
#include "platform/forms/execution.h"

namespace dialogs {

namespace {
    const QString kVrai = QStringLiteral("True");
    const QString kFaux = QStringLiteral("False");
} // namespace

frmMemo::frmMemo()
    : Form(QStringLiteral("frmMemo"))
{
    // The handler is bound on the array, as the buttons are created later, in Construit.
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
}

void frmMemo::Construit()
{
    Caption(QStringLiteral("Commentaires"));
    KeyPreview(true);
    Width(6600);
    Height(4500);
    txtMemo.MultiLine(true);
    txtMemo.Move(120, 120, 6240, 3255);
    qorctl::StdBout& quitter = Bouton.cree(0);
    quitter.Move(4920, 3525, 1440, 420);
    quitter.Caption(QStringLiteral("&Quitter;Echap"));
    qorctl::StdBout& valider = Bouton.cree(1);
    valider.Move(3360, 3525, 1440, 420);
    valider.Caption(QStringLiteral("&Valider;F2"));
}

void frmMemo::Form_Load()
{
    Tag(kFaux);
}

void frmMemo::Form_KeyDown(int& KeyCode, int Shift)
{
    core::GereTouches(*this, KeyCode, Shift);
}

void frmMemo::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    if (UnloadMode != forms::vbFormControlMenu) return;
    // The close box leaves the text as given, and the caller still has a window to read.
    Cancel = 1;
    Hide();
}

void frmMemo::Bouton_Click(int Index)
{
    if (Index == 1) Tag(kVrai);
    Hide();
}

QString SaisieMemo(const QString& texte, const QString& titre, int aide)
{
    frmMemo& f = forms::Nouvelle<frmMemo>();
    forms::Load(f);
    f.txtMemo.Text(texte);
    if (!titre.isEmpty()) f.Caption(titre);
    core::CentreFenetre(f);
    if (aide != 0) f.HelpContextID(aide);
    core::OuvreFenetre(forms::Screen::ActiveForm(), f, nullptr, core::ModeModal);
    // The text is read before Unload ends the window's life; without validation the caller's own
    // string goes back, whatever was typed.
    const QString resultat = f.Tag() == kVrai ? f.txtMemo.Text() : texte;
    core::FermeFenetre(f);
    forms::Unload(f);
    return resultat;
}

void AfficheMemo(const QString& texte, const QString& titre)
{
    frmMemo& f = forms::Nouvelle<frmMemo>();
    forms::Load(f);
    f.txtMemo.Text(texte);
    // With the text locked and the validate button hidden, the Tag has no use here and is not
    // read.
    f.txtMemo.Locked(true);
    f.Caption(titre);
    f.Bouton(0).Caption(QStringLiteral("&Quitter;Ech"));
    f.Bouton(1).Visible(false);
    core::CentreFenetre(f);
    core::OuvreFenetre(forms::Screen::ActiveForm(), f, nullptr, core::ModeModal);
    core::FermeFenetre(f);
    forms::Unload(f);
}

} // namespace dialogs
