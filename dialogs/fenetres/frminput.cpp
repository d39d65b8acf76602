#include "dialogs/fenetres/frminput.h"

#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/touches.h"
#include "core/msgboite.h"
#include "platform/forms/execution.h"
#include "platform/forms/clavier.h"

namespace dialogs {

namespace {
    const QString kVrai = QStringLiteral("True");
    const QString kFaux = QStringLiteral("False");
} // namespace

frmInput::frmInput()
    : Form(QStringLiteral("frmInput"))
{
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
}

void frmInput::Construit()
{
    Caption(QStringLiteral("Saisie"));
    BorderStyle(forms::vbFixedDialog);
    KeyPreview(true);
    Move(0, 0, 4800, 2400);
    Lbl.Move(120, 120, 4440, 255);
    txt.Move(120, 420, 4440, 315);
    chkDefaut.Caption(QStringLiteral("Vue &initiale"));
    chkDefaut.Move(120, 840, 2400, 255);
    chkDefaut.Visible(false);
    qorctl::StdBout& quitter = Bouton.cree(0);
    quitter.Caption(QStringLiteral("&Quitter;Esc"));
    quitter.Move(3120, 1380, 1440, 420);
    qorctl::StdBout& valider = Bouton.cree(1);
    valider.Caption(QStringLiteral("&Valider;F2"));
    valider.Move(1560, 1380, 1440, 420);
}

void frmInput::Form_Load()
{
    Tag(kFaux);
}

QString frmInput::Invite(const QString& invite)
{
    const QString t = invite.trimmed();
    return t.endsWith(QLatin1Char(':')) ? t : t + QStringLiteral(" :");
}

void frmInput::Saisie(const QString& invite, const QString& defaut, const QString& legende, bool videPermis, long aide)
{
    forms::Load(*this);
    Caption(legende);
    Lbl.Caption(Invite(invite));
    txt.Text(defaut);
    m_videPermis = videPermis;
    if (aide != 0) HelpContextID(static_cast<int>(aide));
    core::CentreFenetre(*this);
    forms::Form* active = forms::Screen::ActiveForm();
    if (active && active != this) core::CentreSur(*active, *this);
    core::OuvreFenetre(active, *this, nullptr, core::ModeModal);
}

void frmInput::Form_KeyDown(int& KeyCode, int Shift)
{
    // Enter belongs to the control that has the focus: leaving the value with it confirms.
    if (KeyCode == forms::vbKeyReturn && Shift == 0) {
        if (ActiveControl() == &txt) {
            KeyCode = 0;
            forms::SimuleClic(Bouton(1));
        }
        return;
    }
    core::GereTouches(*this, KeyCode, Shift);
}

void frmInput::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    if (UnloadMode != forms::vbFormControlMenu) return;
    Cancel = 1;
    Bouton_Click(0);
}

void frmInput::Bouton_Click(int Index)
{
    if (Index == 1) {
        if (!m_videPermis && txt.Text().trimmed().isEmpty()) {
            core::MsgBoite(QStringLiteral("!#La saisie est obligatoire."), Caption());
            txt.SetFocus();
            return;
        }
        Tag(kVrai);
    } else {
        Tag(kFaux);
    }
    Hide();
}

} // namespace dialogs
