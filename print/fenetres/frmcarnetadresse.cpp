/*
 * Edits a list of recipients over an address book in a modal window. Edite loads the shared form,
 * fills the list and the field, and waits; the buttons merely hide the form, so that Edite can
 * still read the field before unloading it. The verdict travels in m_ok, and the caller's list is
 * replaced only on validation.
 */
#include "print/fenetres/frmcarnetadresse.h"

#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/saisies.h"
#include "core/fenetres/touches.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"

namespace print {

namespace {
    // Shares one index space with core::kValider and core::kQuitter, so it must differ from both.
    constexpr int kAjouter = 2;
} // namespace

frmCarnetAdresse::frmCarnetAdresse()
    : Form(QStringLiteral("frmCarnetAdresse"))
{
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
    lstCarnet.DblClick = [this] { Bouton_Click(kAjouter); };
}

void frmCarnetAdresse::Construit()
{
    Caption(QStringLiteral("Envoyer l'e-mail généré à ..."));
    BorderStyle(forms::vbFixedDialog);
    KeyPreview(true);
    Move(0, 0, 6600, 4500);
    StdLabel1.Caption(QStringLiteral("&A...:"));
    StdLabel1.Move(120, 210, 600, 300);
    qorctl::StdSais& destinataires = Saisie.cree(0);
    destinataires.TypeChamp(0);
    destinataires.Param(QStringLiteral("A30000"));
    destinataires.Move(780, 180, 5640, 330);
    lstCarnet.Move(120, 660, 6300, 2700);
    const struct
    {
        int index;
        const char16_t* legende;
        int x;
    } boutons[] = { { kAjouter, u"&Ajouter;F5", 1920 }, { core::kValider, u"&Valider;F2", 3480 },
        { core::kQuitter, u"&Quitter;Ech", 5040 } };
    for (const auto& b : boutons) {
        qorctl::StdBout& bouton = Bouton.cree(b.index);
        bouton.Caption(QString::fromUtf16(b.legende));
        bouton.Move(b.x, 3540, 1380, 420);
    }
}

void frmCarnetAdresse::Form_Load()
{
    // Each load starts as cancelled; validation alone turns this to true.
    m_ok = false;
    core::CentreFenetre(*this);
}

bool frmCarnetAdresse::Edite(QStringList& destinataires, const QList<AdresseCarnet>& carnet)
{
    auto& f = forms::Instance<frmCarnetAdresse>();
    forms::Load(f);
    // The copy keeps the order in which the rows are added below, so that a ListIndex is also an
    // index into m_carnet.
    f.m_carnet = carnet;
    f.lstCarnet.Clear();
    for (const AdresseCarnet& a : carnet) f.lstCarnet.AddItem(a.nom + QStringLiteral(" <") + a.adresse + u'>');
    f.Saisie(0).Text(destinataires.join(u';'));
    core::OuvreFenetre(forms::Screen::ActiveForm(), f, nullptr, core::ModeModal);
    const bool ok = f.m_ok;
    if (ok) destinataires = ElementsDestinataires(f.Saisie(0).Text());
    if (f.Loaded()) forms::Unload(f);
    return ok;
}

void frmCarnetAdresse::Form_KeyDown(int& KeyCode, int Shift)
{
    core::GereTouches(*this, KeyCode, Shift);
}

void frmCarnetAdresse::Form_KeyPress(int& KeyAscii)
{
    // The key itself has gone through Form_KeyDown; its character is dropped here before a control
    // receives it.
    if (KeyAscii == forms::vbKeyEscape) KeyAscii = 0;
}

void frmCarnetAdresse::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    if (UnloadMode != forms::vbFormControlMenu) return;
    // Closing by the system menu becomes a plain cancel that hides the form. Other unloads pass,
    // including the one Edite makes itself.
    Cancel = 1;
    Bouton_Click(core::kQuitter);
}

void frmCarnetAdresse::Bouton_Click(int Index)
{
    if (Index == kAjouter) {
        const int i = lstCarnet.ListIndex();
        if (i < 0 || i >= m_carnet.size()) return;
        QStringList elements = ElementsDestinataires(Saisie(0).Text());
        // Addresses are compared without regard to case: with "A;B" in the field, adding "a"
        // changes nothing and adding "C" gives "A;B;C".
        if (!elements.contains(m_carnet.at(i).adresse, Qt::CaseInsensitive)) elements << m_carnet.at(i).adresse;
        Saisie(0).Text(elements.join(u';'));
        return;
    }
    // Reached for every button but the adding one. Hiding ends the modal wait in Edite.
    m_ok = Index == core::kValider;
    Hide();
}

} // namespace print
