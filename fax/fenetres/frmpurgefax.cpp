/*
 * Asks which journal entries to purge and returns the answer as a keyword and a number of days.
 * GetStylePurge clears m_choix and m_jours, opens the window modally, then reads them once it has
 * closed; Bouton_Click fills them in between. An empty m_choix is the sign that the user gave up.
 * The option buttons call choix, which keeps the days field in step with the selected option.
 */
#include "fax/fenetres/frmpurgefax.h"

#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/couleurs.h"
#include "core/fenetres/positions.h"
#include "core/fenetres/saisies.h"
#include "core/fenetres/touches.h"
#include "core/statut.h"
#include "core/valeurs.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/qorctl/exports.h"

namespace fax {

namespace {
    constexpr int kAnnulees = 0, kAnciennes = 1;
} // namespace

frmPurgeFax::frmPurgeFax()
    : Form(QStringLiteral("frmPurgeFax"))
{
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
    Suppr.lie(&forms::OptionButton::Click, [this](int) { choix(); });
    // Enter on an option moves to the next control as Tab would, and is cleared so that nothing
    // else acts on it.
    Suppr.lie(&forms::Control::KeyDown, [](int, int& KeyCode, int Shift) {
        if (KeyCode == forms::vbKeyReturn && Shift == 0) {
            KeyCode = 0;
            forms::SendKeys(QStringLiteral("{Tab}"));
        }
    });
    Saisie.Sortie = [this] {
        // The entry is not checked when the focus goes to the quit button or another window is
        // active, so a wrong number of days does not hold back a user who is leaving.
        if (forms::Screen::ActiveForm() != this || forms::Screen::ActiveControl() == &Bouton(core::kQuitter))
            return;
        if (qorctl::ErreurSaisie()) {
            QString texte;
            core::MsgErreurSaisie(Saisie, texte);
        }
    };
}

void frmPurgeFax::Construit()
{
    Caption(QStringLiteral("Purge du journal des émissions"));
    BorderStyle(forms::vbFixedDialog);
    KeyPreview(true);
    Move(0, 0, 5400, 2160);
    forms::OptionButton& annulees = Suppr.cree(kAnnulees);
    annulees.Caption(QStringLiteral("Supprimer les emissions annulées"));
    annulees.Move(240, 180, 4800, 300);
    forms::OptionButton& anciennes = Suppr.cree(kAnciennes);
    anciennes.Caption(QStringLiteral("Supprimer les fiches antérieures à "));
    anciennes.Move(240, 600, 3060, 300);
    Saisie.TypeChamp(1);
    Saisie.Param(QStringLiteral("N2.0 Plg=0->"));
    Saisie.Move(3360, 585, 480, 330);
    Texte.Caption(QStringLiteral("jours"));
    Texte.Move(3960, 630, 720, 300);
    qorctl::StdBout& valider = Bouton.cree(core::kValider);
    valider.Caption(QStringLiteral("&Valider; F2 "));
    valider.Move(2400, 1200, 1380, 420);
    qorctl::StdBout& quitter = Bouton.cree(core::kQuitter);
    quitter.Caption(QStringLiteral("&Quitter;Ech"));
    quitter.Move(3840, 1200, 1380, 420);
}

void frmPurgeFax::Form_Load()
{
    core::CentreFenetre(*this);
    core::RestaurePositionFiche(*this);
    Saisie.Text(QStringLiteral("15"));
    Suppr(kAnnulees).Value(true);
    // Called directly so that the field and colours match the default option whether or not
    // setting Value raises Click.
    choix();
}

void frmPurgeFax::Form_Activate()
{
    core::ModeFleches(-1);
    forms::Screen::MousePointer(forms::vbDefault);
    core::DonneFocus(Suppr(kAnnulees));
}

void frmPurgeFax::choix()
{
    // The days field is usable only with the second option. The other captions merely turn grey
    // and the option buttons stay enabled, so the user can still switch.
    const bool anciennes = Suppr(kAnciennes).Value();
    Saisie.Enabled(anciennes);
    Suppr(kAnnulees).ForeColor(anciennes ? core::GrisFonce : forms::couleurs::vbBlack);
    Suppr(kAnciennes).ForeColor(anciennes ? forms::couleurs::vbBlack : core::GrisFonce);
    Texte.ForeColor(anciennes ? forms::couleurs::vbBlack : core::GrisFonce);
}

bool frmPurgeFax::GetStylePurge(QString& RetourChoix, int& ValJour)
{
    auto& f = forms::Instance<frmPurgeFax>();
    // Cleared before the window opens, because closing it without a button does not pass through
    // Bouton_Click and must still read as a refusal.
    f.m_choix.clear();
    f.m_jours = 0;
    forms::Load(f);
    core::OuvreFenetre(nullptr, f, nullptr, core::ModeModal);
    // The buttons have already unloaded the window; this covers a return with it still loaded. The
    // answer lies in plain members, so it can be read afterwards.
    if (f.Loaded()) forms::Unload(f);
    if (f.m_choix.isEmpty()) return false;
    RetourChoix = f.m_choix;
    ValJour = f.m_jours;
    return true;
}

void frmPurgeFax::Bouton_Click(int Index)
{
    if (forms::Screen::ActiveForm() != this) return;
    if (Index == core::kValider) {
        if (Suppr(kAnciennes).Value()) {
            m_choix = QStringLiteral("DUREE");
            // Clamped before the cast, since converting a double too big for an int is undefined.
            // So 45000 gives 32767, and 12.7 is cut to 12.
            m_jours = static_cast<int>(std::clamp(core::ValNum(vb::Variant(Saisie.Text())), 0.0, 32767.0));
        } else {
            m_choix = QStringLiteral("ANNUL");
            m_jours = 0;
        }
    } else {
        // Any index other than kValider counts as quitting.
        m_choix.clear();
    }
    forms::Unload(*this);
}

void frmPurgeFax::Form_KeyDown(int& KeyCode, int Shift)
{
    core::GereTouches(*this, KeyCode, Shift);
}

void frmPurgeFax::Form_KeyPress(int& KeyAscii)
{
    // The Escape character is dropped here so that the days field does not receive it.
    if (KeyAscii == forms::vbKeyEscape) KeyAscii = 0;
}

void frmPurgeFax::Form_Unload(int& Cancel)
{
    (void)Cancel;
    core::MemorisePositionFiche(*this);
    core::AfficheStatut(QString());
    core::FermeFenetre(*this);
}

} // namespace fax
