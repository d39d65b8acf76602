/*
 * Lets the user choose which kinds of data to copy, and from which company, then runs the copy
 * with its progress shown. Form_Load creates the CopieDonnees for the mode set beforehand and
 * fills the lists from it; line i of Tables stands for entry i of its elements(). Enter changes an
 * element's copy mode at once, whereas the selection is read back from the list when Valider is
 * pressed. Valider then passes control to CopieDonnees::Valide, which reports through
 * ProgressionFenetre. Form_Unload discharges and frees the copy.
 */
#include "company/fenetres/frmcopydata.h"

#include "company/fenetres/frmpreference.h"
#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/ecran.h"
#include "core/fenetres/touches.h"
#include "core/gereerreur.h"
#include "core/statut.h"
#include "dialogs/fenetres/frmprogression.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/qorctl/exports.h"
#include "platform/vb/erreur.h"

namespace company {

namespace {

    // The copy's progress in the progress window, one step a kind, and on the status line; Escape
    // or "Interrompre", once confirmed, interrupts it after the kind in progress.
    class ProgressionFenetre : public ProgressionCopie
    {
    public:
        explicit ProgressionFenetre(forms::Form& f)
            : m_f(f)
        {
        }
        void Debut(int nombreEtapes) override
        {
            m_etape = 0;
            // The result tells whether to go on. Once it is false, Etape and Interrompue stop
            // calling DoProgress, so an interruption holds until the next Debut.
            m_suite = dialogs::Progression().SetProgress(m_f.Caption(), nombreEtapes, 0, QStringLiteral("Copie de données"),
                QString());
        }
        void Etape(const QString& libelle) override
        {
            core::AfficheStatut(QStringLiteral("Traitement - Copie de données : ") + libelle);
            // The number is sent before it is increased: the first kind sends 0, the second 1.
            // After the second, m_etape is 2, which Interrompue sends as the count of kinds done.
            if (m_suite) m_suite = dialogs::Progression().DoProgress(m_etape++, libelle);
            // The copy runs in the window's own thread; pending events are handled here so that
            // the display is refreshed and a click or key press gets through.
            forms::DoEvents();
        }
        bool Interrompue() override
        {
            // Asks again without moving the step on, so that a request made while a kind was being
            // copied is seen before the next one.
            if (m_suite) m_suite = dialogs::Progression().DoProgress(m_etape);
            return !m_suite;
        }
        void Fin() override
        {
            dialogs::Progression().FinProgress();
            core::AfficheStatut(QString());
        }

    private:
        forms::Form& m_f;
        int m_etape = 0;
        bool m_suite = true;
    };

    constexpr long CouleurBouton = 0xC0C0C0;

} // namespace

frmCopyData::frmCopyData()
    : forms::Form(QStringLiteral("frmCopyData"))
{
}

void frmCopyData::Construit()
{
    Caption(QStringLiteral("Copie des données d'une société"));
    BorderStyle(forms::vbFixedDialog);
    KeyPreview(true);
    Move(0, 0, 6600, 6240);
    CadreSoc.Move(120, 60, 6240, 2160);
    LabelSoc.Caption(QStringLiteral("Dossier à copier :"));
    LabelSoc.Move(240, 180, 3000, 240);
    LstSoc.Move(240, 450, 6000, 1650);
    LabelTables.Caption(QStringLiteral("Données à copier :"));
    LabelTables.Move(240, 2340, 3000, 240);
    Tables.MultiSelect(1);
    Tables.Move(240, 2610, 6000, 2520);
    // The index is the control number that Bouton_Click and the function keys rely on, not the
    // position: from left to right the buttons are 1, 0, 2 and 8.
    const struct
    {
        int index;
        const char* legende;
        double x, largeur;
    } boutons[] = { { 1, "&Valider;F2", 240, 1400 }, { 0, "&Quitter;Echap", 1740, 1400 }, { 2, "", 3240, 480 },
        { 8, "&Préférences", 4840, 1400 } };
    for (const auto& b : boutons) {
        qorctl::StdBout& bouton = Bouton.cree(b.index);
        bouton.Caption(QString::fromUtf8(b.legende));
        bouton.Move(b.x, 5280, b.largeur, 420);
    }
    // Button 2 has no caption yet; basculeTout sets "+" or "-" and the matching tip during the
    // loading.
    Bouton(2).ToolTipText(QStringLiteral("Sélection"));
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
    LstSoc.DblClick = [this] { Bouton_Click(1); };
    LstSoc.KeyDown = [this](int& KeyCode, int Shift) { LstSoc_KeyDown(KeyCode, Shift); };
    LstSoc.GotFocus = [this] {
        LstSoc.BackColor(0xFFFFFF);
        core::AfficheStatut(QStringLiteral(
            "Sélectionnez le dossier dont vous voulez récupérer les données; tapez Entrée pour sélectionner les données"));
    };
    LstSoc.LostFocus = [this] { LstSoc.BackColor(qorctl::Eclaircir(CouleurBouton)); };
    Tables.KeyDown = [this](int& KeyCode, int Shift) { Tables_KeyDown(KeyCode, Shift); };
    Tables.DblClick = [this] {
        // The key handler takes its key by reference, hence the variable. A double click thus
        // changes the copy mode just as Enter does.
        int touche = forms::vbKeyReturn;
        Tables_KeyDown(touche, 0);
    };
    Tables.GotFocus = [this] {
        Tables.BackColor(0xFFFFFF);
        core::AfficheStatut(QStringLiteral("Sélection des données : La touche Espace (dé)sélectionne ; la touche "
                                           "Entrée modifie le type de copie Ajouter/Remplacer."));
    };
    Tables.LostFocus = [this] { Tables.BackColor(qorctl::Eclaircir(CouleurBouton)); };
}

void frmCopyData::erreur(const QString& suffixe)
{
    // The window is unloaded on a fatal error, unless it is no longer loaded.
    if (core::GereErreur(Caption() + suffixe) && Loaded()) forms::Unload(*this);
}

void frmCopyData::remplitTables()
{
    // Existing lines are rewritten in place and missing ones added, so a second call does not
    // duplicate them and line numbers keep matching elements().
    for (int i = 0; i < m_copie->elements().size(); ++i) {
        if (i < Tables.ListCount()) Tables.List(i, m_copie->texteElement(i));
        else Tables.AddItem(m_copie->texteElement(i));
    }
}

void frmCopyData::Form_Load()
{
    try {
        m_copie = std::make_unique<CopieDonnees>(m_type);
        if (!m_copie->Charge()) {
            // Another workstation works in the company (it was told): the copy cannot start.
            m_copie.reset();
            forms::Unload(*this);
            return;
        }
        Caption(m_copie->legende());
        HelpContextID(m_copie->aide());
        // Standard mode has no company to choose, so that part is hidden and the rest moves up by
        // 2280 twips: the label goes from 2340 to 60, the list from 2610 to 330, the buttons from
        // 5280 to 3000, and the window shrinks by as much.
        if (m_type == CopieStandard) {
            CadreSoc.Visible(false);
            LabelSoc.Visible(false);
            LstSoc.Visible(false);
            for (forms::Control* c : std::initializer_list<forms::Control*> { &LabelTables, &Tables })
                c->Top(c->Top() - 2280);
            for (int i : { 0, 1, 2, 8 })
                Bouton(i).Top(Bouton(i).Top() - 2280);
            Height(Height() - 2280);
        } else {
            core::ListeDossiers(LstSoc, true);
            if (LstSoc.ListCount() > 0) LstSoc.ListIndex(0);
        }
        remplitTables();
        // With "0" as its tag, the call that follows selects everything: the window opens with
        // each kind selected.
        Tables.Tag(QStringLiteral("0"));
        basculeTout();
        LstSoc.BackColor(qorctl::Eclaircir(CouleurBouton));
        Tables.BackColor(qorctl::Eclaircir(CouleurBouton));
        core::CentreFenetre(*this);
    } catch (...) {
        erreur(QStringLiteral(" (FL)"));
    }
}

void frmCopyData::basculeTout()
{
    // The tag holds the state before the click, "-1" when all is selected. "0" gives true and
    // selects all; "-1" gives false and deselects all. An empty tag also deselects.
    const bool tout = Tables.Tag() != QLatin1String("-1") && !Tables.Tag().isEmpty();
    for (int i = 0; i < Tables.ListCount(); ++i) {
        Tables.Selected(i, tout);
        // List and elements are changed together; both are indexed by the same line.
        m_copie->elements()[i].selectionne = tout;
    }
    Tables.Tag(tout ? QStringLiteral("-1") : QStringLiteral("0"));
    Bouton(2).Caption(tout ? QStringLiteral("-") : QStringLiteral("+"));
    Bouton(2).ToolTipText(tout ? QStringLiteral("Désélection") : QStringLiteral("Sélection"));
}

void frmCopyData::Form_Activate()
{
    core::AfficheStatut(QString());
}

void frmCopyData::Form_Deactivate()
{
    core::AfficheStatut(QString());
}

void frmCopyData::LstSoc_KeyDown(int& KeyCode, int Shift)
{
    (void)Shift;
    try {
        // Enter, or Down on the last line, goes on to the data list. In an empty list ListIndex is
        // -1 and ListCount() - 1 is -1 too, so Down moves on there as well.
        if (KeyCode == forms::vbKeyReturn
            || (KeyCode == forms::vbKeyDown && LstSoc.ListIndex() == LstSoc.ListCount() - 1)) {
            // Clearing the key keeps the list from acting on it after the focus has moved.
            KeyCode = 0;
            Tables.SetFocus();
        }
    } catch (...) {
        erreur(QStringLiteral(" (FKD)"));
    }
}

void frmCopyData::Tables_KeyDown(int& KeyCode, int Shift)
{
    (void)Shift;
    try {
        if (KeyCode == forms::vbKeyReturn) {
            KeyCode = 0;
            const int i = Tables.ListIndex();
            // Without a current line the index is -1 and nothing happens. The line's text shows
            // the mode, so it is rewritten when bascule returns true.
            if (i >= 0 && m_copie->bascule(i)) Tables.List(i, m_copie->texteElement(i));
        } else if (KeyCode == forms::vbKeyUp && Tables.ListIndex() == 0 && m_type == CopieDossier) {
            KeyCode = 0;
            LstSoc.SetFocus();
        }
    } catch (...) {
        erreur(QStringLiteral(" (TKD)"));
    }
}

void frmCopyData::Form_KeyDown(int& KeyCode, int Shift)
{
    try {
        // Enter belongs to the lists (moving on, switching the mode).
        if (KeyCode == forms::vbKeyReturn) return;
        core::GereTouches(*this, KeyCode, Shift);
    } catch (...) {
        erreur(QStringLiteral(" (FKD)"));
    }
}

void frmCopyData::Form_KeyPress(int& KeyAscii)
{
    // Both keys were dealt with as key presses; their characters must not reach the controls.
    if (KeyAscii == forms::vbKeyEscape || KeyAscii == forms::vbKeyReturn) KeyAscii = 0;
}

void frmCopyData::Bouton_Click(int Index)
{
    try {
        switch (Index) {
        case 0:
            forms::Unload(*this);
            return;
        case 2:
            basculeTout();
            return;
        case 8: {
            auto& p = forms::Nouvelle<FrmPreference>();
            p.Affiche(this);
            return;
        }
        case 1: {
            // Space and the mouse change the selection in the list without telling the elements,
            // so it is copied over before Valide reads it.
            for (int i = 0; i < Tables.ListCount(); ++i)
                m_copie->elements()[i].selectionne = Tables.Selected(i);
            // Empty when no company is selected, as in standard mode, where the list is not
            // filled.
            const QString entree = LstSoc.ListIndex() >= 0 ? LstSoc.List(LstSoc.ListIndex()) : QString();
            ProgressionFenetre progression(*this);
            if (m_copie->Valide(entree, LstSoc.ListCount() == 0, progression) == CopieDonnees::Issue::SansSelection)
                Tables.SetFocus();
            return;
        }
        default:
            return;
        }
    } catch (...) {
        erreur(QStringLiteral(" (BC)"));
    }
}

void frmCopyData::Form_Unload(int& Cancel)
{
    (void)Cancel;
    core::AfficheStatut(QString());
    // The copy is null when Charge refused the company, as Form_Load has then freed it already.
    if (m_copie) m_copie->Decharge();
    m_copie.reset();
    // An error while leaving the window chain is absorbed, so that it does not escape from the
    // unloading.
    try {
        core::FermeFenetre(*this);
    } catch (const vb::Erreur&) {
    }
}

void OuvreCopieDonnees(int mode)
{
    auto& f = forms::Nouvelle<frmCopyData>();
    // Must come before Load: Form_Load builds the copy and arranges the controls from this mode.
    f.TypeEdition(mode);
    forms::Load(f);
    // Form_Load unloads the window itself when the copy cannot start; there is then nothing to
    // open.
    if (!f.Loaded()) return;
    core::OuvreFenetre(forms::Screen::ActiveForm(), f);
}

} // namespace company
