/*
 * Leads the user through a question, a page repeated for each journal, and a closing page.
 * montrePage is the one place that changes page: it asks m_pages where to land, then sets the
 * buttons and the visible controls to match. Suivant on page 1 saves the journal held in m_journal
 * and asks for page 1 again, which brings the next journal or, when none is left, page 2.
 * Form_Load takes an exclusive option that Form_Unload gives back, with m_option telling whether
 * it is held. Keyboard and close requests pass through clic, so a disabled button also blocks
 * them.
 */
#include "lettering/fenetres/frmjournauxchoixmoderapp.h"

#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/ecranfenetres.h"
#include "core/fenetres/saisies.h"
#include "core/gereerreur.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/vb/erreur.h"
#include "session/acces.h"
#include "session/chargement.h"

namespace lettering {

frmJournauxChoixModeRapp::frmJournauxChoixModeRapp()
    : forms::Form(QStringLiteral("frmJournauxChoixModeRapp"))
{
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
    // The journals page is asked again after each journal saved: once none is left without a
    // mode, the move goes on to the end.
    m_pages.Saute = [](int page) { return page == 1 && !ProchainJournalSansMode(); };
    // Two check boxes act as a pair of options: 1 - Index is the other box. Ticking box 0 sets box
    // 1 to 0, and clearing box 0 sets box 1 to 1, so after a click exactly one is ticked.
    chRappOuiNon.lie(&forms::CheckBox::Click, [this](int Index) {
        chRappOuiNon(1 - Index).Value(chRappOuiNon(Index).Value() == 1 ? 0 : 1);
        if (page() == 0) etatsPage0();
    });
    chModeRapp.lie(&forms::CheckBox::Click,
        [this](int Index) { chModeRapp(1 - Index).Value(chModeRapp(Index).Value() == 1 ? 0 : 1); });
    // A click on the information text of page 1 goes back to the question; modes saved so far stay
    // saved.
    Texte1.lie(&forms::Label::Click, [this](int) { montrePage(0); });
}

void frmJournauxChoixModeRapp::Construit()
{
    Caption(QStringLiteral("Choix du type de rapprochement"));
    BorderStyle(forms::vbFixedDialog);
    KeyPreview(true);
    Move(0, 0, 8400, 5400);
    // The three pictures are only backgrounds, 4300 high, with the buttons below them at 4440. The
    // labels and boxes are created on the form itself, which is why montrePage shows and hides
    // each of them.
    for (int i = 0; i < 3; ++i) {
        forms::PictureBox& p = Page.cree(i);
        p.BackColor(0xFFFFFF);
        p.Move(0, 0, 8280, 4300);
    }
    Txt1.Caption(QStringLiteral("Souhaitez-vous pratiquer des rapprochements bancaires sur au moins un journal de trésorerie de ce dossier ?"));
    Txt1.Move(240, 240, 7800, 500);
    Txt1.FontBold(true);
    chRappOuiNon.cree(0).Caption(QStringLiteral("Oui"));
    chRappOuiNon(0).Move(480, 840, 2000, 300);
    chRappOuiNon.cree(1).Caption(QStringLiteral("Non"));
    chRappOuiNon(1).Move(480, 1200, 2000, 300);
    Text1.cree(0).Move(240, 1680, 7800, 2500);
    Titre.cree(1).Caption(QStringLiteral("Type de rapprochement"));
    Titre.cree(2).Caption(QStringLiteral("Paramétrage terminé."));
    for (int i : { 1, 2 }) {
        Titre(i).FontSize(12);
        Titre(i).FontBold(true);
        Titre(i).Move(240, 240, 7800, 400);
    }
    Texte0.cree(1).Move(240, 840, 7800, 300);
    chModeRapp.cree(0).Caption(QStringLiteral("Rapprochement sur compte"));
    chModeRapp(0).Move(480, 1320, 6000, 300);
    chModeRapp.cree(1).Caption(QStringLiteral("Rapprochement sur contrepartie (rapprochement par journal)"));
    chModeRapp(1).Move(480, 1680, 7000, 300);
    Texte1.cree(1).Caption(QStringLiteral("Le choix du type de rapprochement est obligatoire. ") + QStringLiteral("\n")
        + QStringLiteral("Toutefois, vous pourrez modifier cette information en ouvrant") + QStringLiteral("\n")
        + QStringLiteral("la fiche du journal de trésorerie."));
    Texte1(1).FontSize(8);
    Texte1(1).Move(240, 2760, 7800, 800);
    lblVert.cree(1).Caption(QStringLiteral("Information ..."));
    lblVert(1).ForeColor(0x008000);
    lblVert(1).Move(240, 2400, 3000, 300);
    Texte0.cree(2).Caption(QStringLiteral("Les types de rapprochement sont bien paramétrés. Si vous souhaitez ")
        + QStringLiteral("modifier ces informations par la suite, vous pourrez les ")
        + QStringLiteral("retrouver dans la fiche de chaque journal de trésorerie."));
    Texte0(2).FontSize(8);
    Texte0(2).Move(240, 840, 7800, 900);
    // The index of each button must match BoutonQuitter, BoutonPrecedent and BoutonSuivant, as
    // Bouton_Click chooses its action by that number.
    const struct {
        int index;
        const char* legende;
        int gauche;
    } boutons[] = { { 0, "&Quitter;Ech", 120 }, { 1, "&Précédent", 5160 }, { 2, "&Suivant;F2", 6720 } };
    for (const auto& b : boutons) {
        qorctl::StdBout& bouton = Bouton.cree(b.index);
        bouton.Caption(QString::fromUtf8(b.legende));
        bouton.Move(b.gauche, 4440, 1440, 420);
    }
}

void frmJournauxChoixModeRapp::Form_Load()
{
    try {
        core::CentreFenetre(*this);
        // Exclusive across workstations: one choice of the modes at a time.
        if (!session::VerifAccesPoste(OptionChoixModesRapprochement, session::MotifExclusives + QStringLiteral("\t*"))) {
            forms::Unload(*this);
            return;
        }
        // Set only once the access is granted, so that a window refused above does not release, in
        // Form_Unload, an option held by another workstation.
        m_option = true;
        Bouton(BoutonPrecedent).Enabled(false);
        Text1(0).Caption(TexteIntroduction());
        m_pages.recommence();
        montrePage(0);
    } catch (const vb::Erreur&) {
        core::GereErreur(Caption() + QStringLiteral(" (FL)"));
        forms::Unload(*this);
    }
}

void frmJournauxChoixModeRapp::Form_Activate()
{
    // montrePage cannot give the focus during Form_Load, when the window is not yet visible, so
    // the first page gets it here.
    if (page() == 0) core::DonneFocus(chRappOuiNon(0));
}

void frmJournauxChoixModeRapp::montrePage(int page)
{
    m_pages.va(page);
    // The page reached may differ from the page asked for: montrePage(1) lands on 2 when no
    // journal lacks a mode. The rest of the method must use the real one.
    page = m_pages.courante();
    // These are the starting states of the buttons: page 0 adjusts them to the answer in
    // etatsPage0, and page 1 turns Suivant on only when chargeJournal has found a journal. Quitter
    // stays off on page 1, so the choice cannot be walked out of.
    Bouton(BoutonPrecedent).Enabled(page == 1);
    Bouton(BoutonSuivant).Enabled(page == 0);
    Bouton(BoutonQuitter).Enabled(page == 2);
    // The controls of a page show with it.
    const QList<QPair<forms::Control*, int>> controles {
        { &Txt1, 0 }, { &chRappOuiNon(0), 0 }, { &chRappOuiNon(1), 0 }, { &Text1(0), 0 }, { &Titre(1), 1 },
        { &Texte0(1), 1 }, { &chModeRapp(0), 1 }, { &chModeRapp(1), 1 }, { &Texte1(1), 1 }, { &lblVert(1), 1 },
        { &Titre(2), 2 }, { &Texte0(2), 2 } };
    for (int i = 0; i < 3; ++i)
        Page(i).Visible(i == page);
    for (const auto& [c, p] : controles)
        c->Visible(p == page);
    if (page == 0) {
        etatsPage0();
        if (Visible()) core::DonneFocus(chRappOuiNon(0));
    } else if (page == 1) {
        chargeJournal();
    } else {
        m_journal.clear();
    }
}

// Oui opens the way forward and Non the way out. While neither box is ticked, both buttons are off
// and an answer is required.
void frmJournauxChoixModeRapp::etatsPage0()
{
    Bouton(BoutonSuivant).Enabled(chRappOuiNon(0).Value() == 1);
    Bouton(BoutonQuitter).Enabled(chRappOuiNon(1).Value() == 1);
}

void frmJournauxChoixModeRapp::chargeJournal()
{
    // The skip rule found one a moment ago; should it be gone, the wizard ends.
    const std::optional<JournalSansMode> j = ProchainJournalSansMode();
    if (!j) {
        montrePage(2);
        return;
    }
    Texte0(1).Caption(TexteJournal(*j));
    m_journal = j->code;
    // Both boxes are set for each journal, so the choice made for the previous one is not carried
    // over; the account mode is proposed.
    chModeRapp(0).Value(1);
    chModeRapp(1).Value(0);
    Bouton(BoutonSuivant).Enabled(true);
    if (Visible()) core::DonneFocus(chModeRapp(0));
}

void frmJournauxChoixModeRapp::Bouton_Click(int Index)
{
    try {
        switch (Index) {
        case BoutonSuivant:
            if (page() == 0) {
                montrePage(1);
            } else if (page() == 1) {
                if (!m_journal.isEmpty()) EnregistreModeJournal(m_journal, chModeRapp(0).Value() == 1);
                // Asking for page 1 again runs the skip rule after the save, so the wizard moves
                // to the next journal or to the end.
                montrePage(1);
            }
            return;
        case BoutonPrecedent:
            montrePage(0);
            return;
        case BoutonQuitter:
            if (page() == 0 && chRappOuiNon(1).Value() == 1) {
                // An error while the account mode is being given is absorbed here, and the window
                // still closes.
                try {
                    ModeCompteSansMode();
                } catch (const vb::Erreur&) {
                }
            }
            forms::Unload(*this);
            return;
        default:
            return;
        }
    } catch (const vb::Erreur&) {
        core::GereErreur(Caption() + QStringLiteral(" (BC)"));
    }
}

// Bouton_Click does not test whether its button is enabled, so keys and close requests must come
// through here.
void frmJournauxChoixModeRapp::clic(int bouton)
{
    if (Bouton(bouton).Enabled()) Bouton_Click(bouton);
}

void frmJournauxChoixModeRapp::Form_KeyDown(int& KeyCode, int Shift)
{
    (void)Shift;
    switch (KeyCode) {
    case forms::vbKeyReturn:
    case forms::vbKeyPageUp:
    case forms::vbKeyRight:
        // On page 1 the forward keys are swallowed without effect: saving a mode takes F2 or the
        // button itself. On page 0 it is the reverse, F2 does nothing and these keys go forward.
        if (page() != 1) clic(BoutonSuivant);
        KeyCode = 0;
        return;
    case forms::vbKeyPageDown:
    case forms::vbKeyLeft:
        clic(BoutonPrecedent);
        KeyCode = 0;
        return;
    case forms::vbKeyF2:
        if (page() == 1) clic(BoutonSuivant);
        KeyCode = 0;
        return;
    case forms::vbKeyEscape:
        clic(BoutonQuitter);
        KeyCode = 0;
        return;
    default:
        return;
    }
}

void frmJournauxChoixModeRapp::Form_KeyPress(int& KeyAscii)
{
    if (KeyAscii == 27) KeyAscii = 0;
}

// On page 1, where Quitter is disabled, a close request has no effect at all. Elsewhere the
// button's own Unload returns with vbFormCode and is let through.
void frmJournauxChoixModeRapp::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    if (UnloadMode == forms::vbFormCode) return;
    // The mode is mandatory: the window is left only through "&Quitter;Ech".
    Cancel = 1;
    clic(BoutonQuitter);
}

void frmJournauxChoixModeRapp::Form_Unload(int&)
{
    if (m_option) session::LibereOption(OptionChoixModesRapprochement);
    m_option = false;
    core::FermeFenetre(*this);
}

void enregistreFrmJournauxChoixModeRapp()
{
    core::enregistreFenetre(QStringLiteral("frmJournauxChoixModeRapp"), [](core::LogiqueFenetre&, core::ModeOuverture) {
        frmJournauxChoixModeRapp& f = forms::Nouvelle<frmJournauxChoixModeRapp>();
        try {
            forms::Load(f);
        } catch (const vb::Erreur&) {
            return false; // refused at load (another workstation chooses the modes)
        }
        // Form_Load can also unload the window and return normally, when access is refused, so the
        // absence of an error does not prove that it is open.
        if (!f.Loaded()) return false;
        core::OuvreFenetre(forms::Screen::ActiveForm(), f);
        // Holds the caller until the wizard is closed; true therefore means that it was shown and
        // has ended.
        core::AttendFermeture(f);
        return true;
    });
}

} // namespace lettering
