/*
 * Edits the code and label of a ClsGroupe record that the card points to without owning. The
 * opener calls SetCls, loads the form, attaches it to the record and then shows it; AfficheDonnees
 * fills the fields from the record for a mode. Values go back as a field is left, and the buttons
 * save through the record's Maj, reporting the outcome with indexBouton. m_dernier, the last field
 * accepted, tells AfficheDonnees and the previous/next move where the focus belongs. Unloading
 * detaches the card and clears m_objet, after which the handlers that test it do nothing.
 */
#include "accounts/fenetres/frmfiches.h"

#include "accounts/groupe.h"
#include "core/etat.h"
#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/positions.h"
#include "core/fenetres/saisies.h"
#include "core/fenetres/touches.h"
#include "core/gereerreur.h"
#include "core/servicesecran.h"
#include "core/statut.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/qorctl/exports.h"
#include "platform/vb/erreur.h"
#include "session/commandes.h"
#include "session/acces.h"

namespace accounts {

namespace {

    constexpr int ChampRelais = 2; // out of sight: keeps a tab stop while the code is disabled
    constexpr int OptionLibelles = 10;

} // namespace

FrmFiches::FrmFiches()
    : FicheFormulaire(QStringLiteral("FrmFiches"))
{
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
    Precsuiv.lie(&forms::CommandButton::Click, [this](int Index) { PRECSUIV_CLICK(Index); });
    Saisie.lie(&forms::Control::GotFocus, [this](int Index) { saisieGotFocus(Index); });
    Saisie.lie(&qorctl::StdSais::Sortie, [this](int Index) { saisieSortie(Index); });
    // Only the code's changes matter here; a change in the label waits until the field is left.
    Saisie.lie(&qorctl::StdSais::Change, [this](int Index) {
        if (Index == ChampCode) codeChange();
    });
}

void FrmFiches::Construit()
{
    Caption(QStringLiteral("Fiche"));
    BorderStyle(forms::vbFixedDialog);
    KeyPreview(true);
    Move(0, 0, 5400, 2300);
    const QStringList legendes { QStringLiteral("Code:"), QStringLiteral("Libellé:") };
    for (int i = 0; i < legendes.size(); ++i) {
        qorctl::StdLabel& l = Texte.cree(i);
        l.Caption(legendes.at(i));
        // Rows are 420 twips apart: the captions sit at 180 and 600, 60 below the tops of their
        // fields at 120 and 540.
        l.Move(120, 180 + i * 420, 900, 255);
    }
    qorctl::StdSais& code = Saisie.cree(ChampCode);
    code.Param(QStringLiteral("A2@CODE Car=M"));
    code.Move(1080, 120, 600, 315);
    qorctl::StdSais& libelle = Saisie.cree(ChampLibelle);
    libelle.Param(QStringLiteral("A30"));
    libelle.Move(1080, 540, 4080, 315);
    qorctl::StdSais& relais = Saisie.cree(ChampRelais);
    relais.Move(-1000, 120, 300, 315);
    const QStringList bulles { QStringLiteral("Code précédent"), QStringLiteral("Code suivant") };
    for (int i = 0; i < 2; ++i) {
        qorctl::StdBout& b = Precsuiv.cree(i);
        b.Caption(i == 0 ? QStringLiteral("<") : QStringLiteral(">"));
        b.ToolTipText(bulles.at(i));
        b.Move(120 + i * 480, 1200, 420, 420);
    }
    const QStringList boutons { QStringLiteral("&Quitter;Ech"), QStringLiteral("&Valider;F2") };
    for (int i = 0; i < boutons.size(); ++i) {
        qorctl::StdBout& b = Bouton.cree(i);
        b.Caption(boutons.at(i));
        // Index 0 (Quitter) goes to the right of index 1 (Valider), and Bouton_Click depends on
        // these indexes, not on the screen order.
        b.Move(i == 0 ? 3720 : 2160, 1200, 1440, 420);
    }
}

bool FrmFiches::SetCls(ClsGroupe* objet, const QString& codeListe)
{
    m_objet = objet;
    m_codeListe = codeListe;
    return false;
}

void FrmFiches::Form_Load()
{
    try {
        m_dernier = nullptr;
        core::CentreFenetre(*this);
        core::RestaurePositionFiche(*this);
        // Set after the other steps, so IsLoad does not answer true for a card whose loading
        // failed.
        m_charge = true;
    } catch (const vb::Erreur&) {
        if (core::GereErreur(QStringLiteral("Fiche ") + m_codeListe + QStringLiteral("(FL)"))) forms::Unload(*this);
    }
}

void FrmFiches::Form_Activate()
{
    forms::Screen::MousePointer(forms::vbDefault);
    core::AfficheStatut(QString());
}

void FrmFiches::Form_Deactivate()
{
    core::AfficheStatut(QString());
}

void FrmFiches::Form_Unload(int&)
{
    // The code is read from its field, so this comes before the card is closed; an empty code has
    // nothing to release.
    if (!Saisie(ChampCode).Text().isEmpty()) session::LibereOptionContexte(OptionLibelles, Saisie(ChampCode).Text());
    m_dernier = nullptr;
    core::MemorisePositionFiche(*this);
    core::FermeFenetre(*this);
    m_charge = false;
    if (m_objet) {
        // The record is told of the closing first, then loses its pointer to the card, so that it
        // cannot drive a form already unloaded.
        m_objet->indexBouton(BoutonQuitte);
        m_objet->AttacheFiche(nullptr);
    }
    m_objet = nullptr;
}

void FrmFiches::AfficheDonnees(int mode)
{
    if (!m_objet) return;
    m_mode = mode;
    // Creation and copy clear the record's code before the fields are filled. The label is left as
    // it is, so a copy starts with the source's label and an empty code.
    if (mode == ModeCreation || mode == ModeCopie) m_objet->setCode(QString());
    const bool modification = mode == ModeModification;
    // The code and its relay are enabled in opposite cases: in modification the code is locked and
    // the relay takes its place in the tab order.
    Saisie(ChampCode).Enabled(!modification);
    Saisie(ChampRelais).Enabled(modification);
    Saisie(ChampRelais).TabStop(modification);
    Saisie(ChampCode).Text(m_objet->vCode());
    Saisie(ChampLibelle).Text(m_objet->vNom());
    QString legende = m_codeListe == ListeLibAuto ? QStringLiteral("Libellé automatique") : QString();
    // The mode is appended to the list's name: copying an automatic label gives "Libellé
    // automatique [Copier]", while another list shows the mode alone.
    legende += mode == ModeCopie ? QStringLiteral(" [Copier]")
        : modification           ? QStringLiteral(" [Modifier]")
                                 : QStringLiteral(" [Créer]");
    if (Caption() != legende) Caption(legende);
    Precsuiv(0).Enabled(modification);
    Precsuiv(1).Enabled(modification);
    focusAffichage(modification ? static_cast<forms::Control&>(Saisie(ChampLibelle)) : Saisie(ChampCode), m_dernier);
}

void FrmFiches::saisieGotFocus(int Index)
{
    // The focus moving while the card unloads reaches controls already gone.
    if (!m_charge) return;
    switch (Index) {
    case ChampCode:
        core::AfficheStatut(QStringLiteral("F11 : Premier Libre"));
        break;
    case ChampLibelle:
        core::AfficheStatut(QString());
        break;
    // The relay holds no data, so the focus that reaches it goes straight on to the label.
    default:
        Saisie(ChampLibelle).SetFocus();
        break;
    }
}

void FrmFiches::codeChange()
{
    try {
        core::ActiveSaisies(*this, Saisie(ChampCode), Saisie(ChampRelais));
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (S Ch"))) forms::Unload(*this);
    }
}

void FrmFiches::saisieSortie(int Index)
{
    if (!EstActive() || !m_objet) return;
    // Leaving a field for Quitter neither checks nor stores it, so a wrong entry cannot hold up
    // the exit.
    if (forms::Screen::ActiveControl() == &Bouton(0)) return;
    try {
        qorctl::StdSais& champ = Saisie(Index);
        // A rejected entry is replaced by the value the field had on entry, and the record and
        // m_dernier stay unchanged.
        if (qorctl::ErreurSaisie()) {
            QString texte;
            champ.Text(champ.ValeurGotFocus());
            core::MsgErreurSaisie(champ, texte);
            return;
        }
        m_dernier = &champ;
        // In modification the record keeps its code, whatever the field holds.
        if (Index == ChampCode && m_mode != ModeModification) {
            m_objet->setCode(champ.Text());
        } else if (Index == ChampLibelle) {
            m_objet->setNom(champ.Text());
            // Enter in the label acts as Valider; the label has just been stored, so the save
            // includes it.
            if (qorctl::KeyLostFocus() == forms::vbKeyReturn) Bouton_Click(1);
        }
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (SLF)"))) forms::Unload(*this);
    }
}

void FrmFiches::Bouton_Click(int Index)
{
    if (!EstActive() || !m_objet) return;
    try {
        if (Index == 0) {
            // Quitting empties the record's code and reports the button; the card does not unload
            // itself here.
            m_objet->setCode(QString());
            m_objet->indexBouton(BoutonQuitte);
            return;
        }
        // The field being typed in is taken first.
        if (forms::Screen::ActiveControl() == &Saisie(ChampLibelle)) m_objet->setNom(Saisie(ChampLibelle).Text());
        // When nothing was written, no button is reported and the card stays open on the user's
        // entry.
        if (m_objet->Maj() != MajNonEcrite) m_objet->indexBouton(BoutonValide);
    } catch (const vb::Erreur&) {
        core::GereErreur(Caption() + QStringLiteral(" (BC)"));
    }
}

void FrmFiches::PRECSUIV_CLICK(int Index)
{
    if (!m_objet) return;
    try {
        // The move can also be asked for through FichePrecedentSuivant, without a click, so the
        // button's state is tested here.
        if (!Precsuiv(Index).Enabled()) {
            core::ecran().Bip();
            return;
        }
        // The current record is saved before the move; if it is not written, the card stays on it.
        if (m_objet->Maj() == MajNonEcrite) return;
        if (Index == 0)
            m_objet->Precedent();
        else
            m_objet->SUIVANT();
        // The focus returns to the field last accepted, unless the new display has disabled it.
        if (m_dernier && m_dernier->Enabled()) m_dernier->SetFocus();
    } catch (const vb::Erreur&) {
        core::GereErreur(Caption() + QStringLiteral(" (PS C)"));
        forms::Unload(*this);
    }
}

void FrmFiches::Form_KeyDown(int& KeyCode, int Shift)
{
    if (!EstActive()) return;
    try {
        if (KeyCode == forms::vbKeyF11) {
            // Zeroing KeyCode marks the key as handled; F11 is consumed even where it only beeps.
            KeyCode = 0;
            if (forms::Screen::ActiveControl() == &Saisie(ChampCode) && m_objet)
                Saisie(ChampCode).Text(m_objet->NextFreeCode(Saisie(ChampCode).Text()));
            else
                core::ecran().Bip();
            return;
        }
        if (KeyCode == forms::vbKeyPageUp || KeyCode == forms::vbKeyPageDown) {
            core::ToucheRaccourciFiche(*this, KeyCode, Shift);
            return;
        }
        core::GereTouches(*this, KeyCode, Shift);
    } catch (const vb::Erreur&) {
        core::GereErreur(Caption() + QStringLiteral(" (FKD)"));
    }
}

void FrmFiches::Form_KeyPress(int& KeyAscii)
{
    if (KeyAscii == forms::vbKeyEscape) KeyAscii = 0;
}

void enregistreFrmFiches()
{
    session::EnregistreOuvreur(QStringLiteral("FrmFiches"), [](const QVariantList& arguments) {
        HoteFiche* hote = arguments.value(0).value<HoteFiche*>();
        // A missing argument or a host of another class gives null here, and no window is opened.
        auto* objet = dynamic_cast<ClsGroupe*>(hote);
        if (!objet) return;
        FrmFiches& f = forms::Nouvelle<FrmFiches>();
        f.SetCls(objet, objet->definition().codeListe);
        forms::Load(f);
        // The record knows its card before the window opens, and the link is withdrawn if the
        // opening fails.
        objet->AttacheFiche(&f);
        forms::Form* parent = forms::InstanceParNom(arguments.value(1).toString());
        if (!core::OuvreFenetre(parent, f)) objet->AttacheFiche(nullptr);
    });
}

} // namespace accounts
