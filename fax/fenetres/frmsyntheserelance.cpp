/*
 * Shows how many faxes of a run went out and which were rejected, and sends chosen rejects back to
 * be printed. The caller sets TypeMail, then calls ActiveForm, which reads the results of this
 * computer and opens the window if there are any. For reminders, Relance leaves the chosen lines
 * in this window's Tag and prepares frmRelanceCli, whose Form_Activate reads the Tag and prints.
 * Quitting also closes the window that started the run.
 */
#include "fax/fenetres/frmsyntheserelance.h"

#include "company/poste.h"
#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/couleurs.h"
#include "core/fenetres/touches.h"
#include "core/formulaires.h"
#include "core/gereerreur.h"
#include "core/statut.h"
#include "fax/fax.h"
#include "fax/fenetres/frmmailing.h"
#include "fax/fenetres/frmrelancecli.h"
#include "fax/relances.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/qorctl/exports.h"
#include "platform/vb/erreur.h"

namespace fax {

namespace {
    constexpr int kReedition = 1;
    constexpr int kSelection = 3;
    constexpr int MailRelances = 0;
} // namespace

frmSyntheseRelance::frmSyntheseRelance()
    : Form(QStringLiteral("frmSyntheseRelance"))
{
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
    List.GotFocus = [this] { List.BackColor(forms::couleurs::vbWhite); };
    List.LostFocus = [this] { List.BackColor(core::FondListe()); };
}

void frmSyntheseRelance::Construit()
{
    BorderStyle(forms::vbFixedDialog);
    KeyPreview(true);
    Move(0, 0, 7800, 5400);
    const struct
    {
        int index;
        const char16_t* libelle;
        int y;
    } textes[] = { { 0, u"Nombre d'envois:", 120 }, { 1, u"Nombre de rejets:", 480 }, { 2, u"Liste des rejets", 900 } };
    for (const auto& t : textes) {
        forms::Label& l = Texte.cree(t.index);
        l.Caption(QString::fromUtf16(t.libelle));
        l.Move(120, t.y, 2400, 255);
    }
    TextEnvoi.Move(2640, 120, 3000, 255);
    TextRejet.Move(2640, 480, 3000, 255);
    // Several lines can be selected at once, which both Relance and the selection button count on.
    List.MultiSelect(2);
    List.Move(120, 1200, 7440, 3120);
    const struct
    {
        int index;
        const char16_t* libelle;
        int x;
    } boutons[] = { { kReedition, u"&Réédition Papier; F2", 120 }, { kSelection, u"&Sélection;F9", 2040 },
        { core::kQuitter, u"&Quitter;Echap", 6180 } };
    for (const auto& b : boutons) {
        qorctl::StdBout& bouton = Bouton.cree(b.index);
        bouton.Caption(QString::fromUtf16(b.libelle));
        bouton.Move(b.x, 4500, 1800, 420);
    }
}

void frmSyntheseRelance::Form_Load()
{
    try {
        core::CentreFenetre(*this);
        Caption(m_typeMail == MailRelances ? QStringLiteral("Résultat des relances par fax")
                                           : QStringLiteral("Résultat des mailings par fax"));
        // 0 means that the next click on the selection button selects all the lines.
        m_selection = 0;
        Bouton(kSelection).Tag(QStringLiteral("SELECT"));
        Bouton(kReedition).Enabled(m_typeMail == MailRelances);
        Bouton(kSelection).Enabled(m_typeMail == MailRelances);
        List.BackColor(core::FondListe());
    } catch (const vb::Erreur&) {
        core::GereErreur(QStringLiteral("Relance Synthese (FL)"));
        forms::Unload(*this);
    }
}

// Leaves without loading the window when the fax base is not open or the run has no results; past
// that point the total given to TexteProportion is not zero.
void frmSyntheseRelance::ActiveForm()
{
    EtatFax& f = etatFax();
    if (f.BaseFax.isNothing()) return;
    const SyntheseMailing s = LitSyntheseMailing(f.BaseFax, company::IdentifiantOrdinateur());
    if (s.total() == 0) return;
    forms::Load(*this);
    // Form_Load sets the caption and buttons too, but it does not run again for a window that was
    // hidden and is still loaded. They are set here as well because m_typeMail may have changed
    // since.
    Caption(m_typeMail == MailRelances ? QStringLiteral("Résultat des relances par fax")
                                       : QStringLiteral("Résultat des mailings par fax"));
    Bouton(kReedition).Enabled(m_typeMail == MailRelances);
    Bouton(kSelection).Enabled(m_typeMail == MailRelances);
    List.TabStops({ 40, 100 });
    List.Clear();
    for (const QString& l : s.lignesRejets) List.AddItem(l);
    TextEnvoi.Caption(TexteProportion(s.envois, s.total()));
    TextRejet.Caption(TexteProportion(s.rejets, s.total()));
    core::OuvreFenetre(forms::Screen::ActiveForm(), *this);
}

// Prepares the paper re-edition without printing it. The Tag, the output "I", the state 1 and the
// re-edition box must all be set before the reminder window is made visible, since its activation
// uses them. If that window is not loaded, the Tag is all that changes.
void frmSyntheseRelance::Relance()
{
    QStringList choisies;
    for (int i = 0; i < List.ListCount(); ++i)
        if (List.Selected(i)) choisies << List.List(i);
    Tag(ChaineReedition(choisies));
    frmRelanceCli& r = forms::Instance<frmRelanceCli>();
    if (!r.Loaded()) return;
    r.Saisie(frmRelanceCli::ChampSortie).Text(QStringLiteral("I"));
    r.ListeRel(1);
    r.reedit.Value(1);
    r.Visible(true);
}

void frmSyntheseRelance::Bouton_Click(int Index)
{
    if (forms::Screen::ActiveForm() != this) return;
    try {
        switch (Index) {
        case core::kQuitter:
            // The results end the run they report: its window closes with them.
            if (m_typeMail == MailRelances) {
                frmRelanceCli& r = forms::Instance<frmRelanceCli>();
                // The reminder window's Form_Unload unloads this one as well when it is loaded;
                // the Unload further down serves when the launching window was already closed.
                if (r.Loaded()) forms::Unload(r);
            } else {
                frmMailing& m = forms::Instance<frmMailing>();
                if (m.Loaded()) forms::Unload(m);
            }
            forms::Unload(*this);
            break;
        case kReedition:
            if (m_typeMail != MailRelances) break;
            Relance();
            core::FermeFenetre(*this);
            // Hidden and not unloaded, because frmRelanceCli has yet to read the Tag of this
            // window when it is activated.
            Hide();
            break;
        case kSelection: {
            if (m_typeMail != MailRelances) break;
            core::SablierDebut(QStringLiteral("Sélection en cours."));
            // The list is hidden during the loop to avoid a redraw for each line, and its first
            // visible line is put back afterwards because selecting may scroll it.
            List.Visible(false);
            const bool tout = m_selection == 0;
            const int haut = List.ListCount() > 0 ? List.TopIndex() : 0;
            for (int i = 0; i < List.ListCount(); ++i) List.Selected(i, tout);
            if (List.ListCount() > 0) List.TopIndex(haut);
            // Switches the button between its two roles. With 5 lines, the first click selects
            // them and stores 5; the second finds a value other than 0, deselects them and stores
            // 0. Lines picked by hand do not change this count.
            m_selection = tout ? List.ListCount() : 0;
            List.Visible(true);
            Bouton(kSelection).Tag(tout ? QStringLiteral("DESELECT") : QStringLiteral("SELECT"));
            Bouton(kSelection).Caption(tout ? QStringLiteral("&Désélection;F9") : QStringLiteral("&Sélection;F9"));
            core::SablierFin();
            break;
        }
        default:
            break;
        }
    } catch (const vb::Erreur&) {
        core::GereErreur(Caption() + QStringLiteral("  (BC)"));
    }
}

void frmSyntheseRelance::Form_Deactivate()
{
    core::AfficheStatut(QString());
}

void frmSyntheseRelance::Form_KeyDown(int& KeyCode, int Shift)
{
    try {
        if (forms::Screen::ActiveForm() == this) core::GereTouches(*this, KeyCode, Shift);
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (FKD)"))) forms::Unload(*this);
    }
}

void frmSyntheseRelance::Form_KeyPress(int& KeyAscii)
{
    // Form_KeyDown has already passed Escape to GereTouches; its character is dropped so that the
    // control with the focus does not receive it too.
    if (KeyAscii == forms::vbKeyEscape) KeyAscii = 0;
}

void frmSyntheseRelance::Form_Unload(int& Cancel)
{
    (void)Cancel;
    core::FermeFenetre(*this);
}

} // namespace fax
