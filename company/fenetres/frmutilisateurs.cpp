/*
 * Shows a modal dialog in which one identifier is chosen for this computer, and hands the outcome
 * back to the request that opened it. The opener clears a shared result flag, runs the window and
 * copies the flag into the request. In the window, the first activation loads the identifiers, the
 * entry panel adds new ones, and button 2 registers the current row, sets the flag and unloads.
 * The list is refilled from m_identification after an addition or a deletion, so that object holds
 * the data and the list only mirrors it.
 */
#include "company/fenetres/frmutilisateurs.h"

#include "company/fenetres/progressionconversion.h"
#include "core/processus.h"

#include "company/poste.h"
#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/ecranfenetres.h"
#include "core/gereerreur.h"
#include "core/msgboite.h"
#include "core/fenetres/touches.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"

namespace company {

namespace {

    constexpr long CouleurTitreActif = 0x80000002;
    struct EmplacementDernierResultat
    {
        bool valeur = false;
    };
    // The flag lives outside the window, keyed by its own type in the process state, so that it
    // can still be read once the window has unloaded itself. The reference returned lets callers
    // both read and set it.
    bool& etatDernierResultat()
    {
        return core::processus().etat<EmplacementDernierResultat>().valeur;
    }

} // namespace

namespace {

    // Serves only a DemandeIdentification: for another kind of request the cast gives null and
    // false is returned before any window opens.
    bool ouvreIdentification(core::LogiqueFenetre& logique, core::ModeOuverture)
    {
        auto* demande = dynamic_cast<DemandeIdentification*>(&logique);
        if (!demande) return false;
        // Cleared before the window opens, so that leaving by Escape or after an error reports
        // false and not the result of an earlier opening.
        etatDernierResultat() = false;
        core::OuvreFenetre(
            forms::Screen::ActiveForm(), forms::Instance<frmUtilisateurs>(), nullptr, core::ModeModal);
        demande->valide = etatDernierResultat();
        return true;
    }

} // namespace

void enregistreFenetres()
{
    core::enregistreFenetre(QStringLiteral("frmUtilisateurs"), ouvreIdentification);
    // Static because its address is handed over and must stay valid after this function returns; a
    // second call reuses the same object.
    static ProgressionConversion conversion;
    installeServicesConversion(&conversion);
}

frmUtilisateurs::frmUtilisateurs()
    : forms::Form(QStringLiteral("frmUtilisateurs"))
{
}

void frmUtilisateurs::Construit()
{
    Caption(QStringLiteral("Identification Ordinateur"));
    BorderStyle(forms::vbFixedDialog);
    KeyPreview(true);
    Move(0, 0, 5400, 4560);
    ListUtil.Move(120, 120, 3420, 3840);
    // The panel covers the foot of the list: it starts at 3000 and ends at 3000 + 960 = 3960,
    // which is also where the list ends (120 + 3840).
    PanSaisie.Move(120, 3000, 3420, 960);
    PanSaisie.Visible(false);
    LblSaisie.Caption(QStringLiteral("Identifiant Ordinateur"));
    LblSaisie.BackColor(CouleurTitreActif);
    LblSaisie.ForeColor(forms::couleurs::vbWhite);
    LblSaisie.Move(120, 3060, 3180, 300);
    LblSaisie.Visible(false);
    Saisie.MaxLength(20);
    Saisie.Move(120, 3480, 3180, 360);
    Saisie.Visible(false);
    // The position in this table is the Index that Bouton_Click switches on, so the order of the
    // captions must match its cases.
    const char* legendes[] = { "&Créer;F9", "&Suppr.;F10", "&Valider;F2" };
    for (int i = 0; i < 3; ++i) {
        qorctl::StdBout& b = Bouton.cree(i);
        b.Caption(QString::fromUtf8(legendes[i]));
        b.Move(3720, 120 + i * 540, 1440, 420);
    }
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
    ListUtil.DblClick = [this] { Bouton_Click(2); };
    Saisie.KeyDown = [this](int& KeyCode, int) {
        if (KeyCode == forms::vbKeyReturn) {
            KeyCode = 0;
            sortieSaisie(true);
        }
    };
    // Runs when the focus is about to leave the field: a refused text sets Cancel, which keeps the
    // focus there. An empty field may be left freely, and nothing is checked while another window
    // is the active one.
    Saisie.Validate = [this](bool& Cancel) {
        if (forms::Screen::ActiveForm() == this && PanSaisie.Visible() && !Saisie.Text().isEmpty())
            Cancel = !sortieSaisie(false);
    };
}

void frmUtilisateurs::Form_Load()
{
    // Resetting m_active makes the next Form_Activate read the identifiers again.
    m_active = false;
    m_valide = false;
    Move((forms::Screen::Width() - Width()) / 2, (forms::Screen::Height() - Height()) / 2);
}

void frmUtilisateurs::Form_Activate()
{
    // Activation can happen again while the window is open, for example after a message; only the
    // first one loads, so the current row and a text being typed are kept.
    if (m_active) return;
    m_active = true;
    try {
        m_identification.charge();
        remplit(0);
        // With no identifier to choose from, the entry field opens at once.
        if (ListUtil.ListCount() == 0)
            cree();
        else
            ListUtil.SetFocus();
    } catch (...) {
        gereErreur(QStringLiteral(" (FA)"));
    }
}

void frmUtilisateurs::remplit(int selection)
{
    ListUtil.Clear();
    for (const QString& i : m_identification.identifiants())
        ListUtil.AddItem(i);
    // The range test also covers an empty list, where asking for row 0 selects nothing.
    if (selection >= 0 && selection < ListUtil.ListCount()) ListUtil.ListIndex(selection);
}

// Opens an empty entry field over the list. The controls are made visible first, because a hidden
// control cannot take the focus.
void frmUtilisateurs::cree()
{
    Saisie.Text(QString());
    for (forms::Control* c : { static_cast<forms::Control*>(&PanSaisie),
             static_cast<forms::Control*>(&LblSaisie), static_cast<forms::Control*>(&Saisie) })
        c->Visible(true);
    Saisie.SetFocus();
}

// Adds the typed text through ajoute, whose returned message is empty on success. It is reached by
// Enter (parEntree true) or by the field's Validate event (false), and its result tells Validate
// whether the focus may leave.
bool frmUtilisateurs::sortieSaisie(bool parEntree)
{
    try {
        const QString message = m_identification.ajoute(Saisie.Text());
        if (!message.isEmpty()) {
            Saisie.SetFocus();
            core::MsgBoite(message, QStringLiteral("Erreur de saisie"));
            // The message box takes the focus away, so it is given back to the field for a
            // correction.
            Saisie.SetFocus();
            return false;
        }
        remplit(m_identification.identifiants().size() - 1);
        // Emptied before the focus moves, so that leaving the field does not add it again.
        Saisie.Text(QString());
        // On the Validate path the focus is already on its way to another control and is not
        // redirected.
        if (parEntree) ListUtil.SetFocus();
        for (forms::Control* c : { static_cast<forms::Control*>(&Saisie),
                 static_cast<forms::Control*>(&LblSaisie), static_cast<forms::Control*>(&PanSaisie) })
            c->Visible(false);
        return true;
    } catch (...) {
        gereErreur(QStringLiteral(" (SLF)"));
        // The window has just been unloaded, so there is no reason to hold the focus in the field.
        return true;
    }
}

void frmUtilisateurs::refuse(const IdentificationOrdinateur::Refus& r)
{
    core::MsgBoite(r.message, r.titre);
    ListUtil.SetFocus();
}

void frmUtilisateurs::Bouton_Click(int Index)
{
    try {
        switch (Index) {
        case 0:
            cree();
            break;
        case 1: {
            // ListIndex is -1 when no row is current; there is then nothing to delete.
            const int i = ListUtil.ListIndex();
            if (i < 0) break;
            const IdentificationOrdinateur::Refus r = m_identification.supprime(i);
            if (!r.valide()) {
                refuse(r);
                break;
            }
            remplit(0);
            if (ListUtil.ListCount() == 0)
                cree();
            else
                ListUtil.SetFocus();
            break;
        }
        case 2: {
            const IdentificationOrdinateur::Refus r = m_identification.valide(ListUtil.ListIndex());
            if (!r.valide()) {
                refuse(r);
                break;
            }
            // Two readers need the result: m_valide answers valide() on the window, the shared
            // flag answers ouvreIdentification.
            m_valide = true;
            etatDernierResultat() = true;
            forms::Unload(*this);
            break;
        }
        }
    } catch (...) {
        gereErreur(QStringLiteral(" (BC)"));
    }
}

// Unloads the window whatever GereErreur answers; the answer is only passed on to the caller.
bool frmUtilisateurs::gereErreur(const QString& suffixe)
{
    const bool fatale = core::GereErreur(Caption() + suffixe);
    forms::Unload(*this);
    return fatale;
}

void frmUtilisateurs::Form_KeyDown(int& KeyCode, int Shift)
{
    if (KeyCode == forms::vbKeyEscape && Shift == 0) {
        KeyCode = 0;
        // Escape works in two stages: with the focus outside the list and the panel shown it only
        // abandons the entry, otherwise it closes the window.
        if (ActiveControl() != &ListUtil && PanSaisie.Visible()) {
            // Emptied first, so that the Validate handler finds no text to add when the focus
            // moves to the list.
            Saisie.Text(QString());
            for (forms::Control* c : { static_cast<forms::Control*>(&Saisie),
                     static_cast<forms::Control*>(&LblSaisie), static_cast<forms::Control*>(&PanSaisie) })
                c->Visible(false);
            ListUtil.SetFocus();
        } else {
            forms::Unload(*this);
        }
        return;
    }
    // Enter on a row becomes F2, the key named in the caption of the Valider button, before
    // GereTouches handles it.
    if (KeyCode == forms::vbKeyReturn && ActiveControl() == &ListUtil) KeyCode = forms::vbKeyF2;
    core::GereTouches(*this, KeyCode, Shift);
}

void frmUtilisateurs::Form_KeyPress(int& KeyAscii)
{
    // Form_KeyDown has already dealt with Escape; its character is dropped so that the focused
    // control does not receive it too.
    if (KeyAscii == forms::vbKeyEscape) KeyAscii = 0;
}

void frmUtilisateurs::Form_Unload(int& Cancel)
{
    (void)Cancel;
    core::FermeFenetre(*this);
}

} // namespace company
