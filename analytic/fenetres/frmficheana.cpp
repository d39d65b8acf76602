/*
 * Shows one analytic post for creation, copy or modification and passes what is typed to the
 * controller's post object. The controller calls AfficheDonnees to fill the fields; leaving a
 * field checks it and updates the object, and the buttons ask the controller to save or to move to
 * another post. A new code is reserved as soon as its field is left, and m_reserve holds the one
 * reservation this window must give back. The controller is borrowed: it must be set before data
 * is displayed, and it is dropped on unload.
 */
#include "analytic/fenetres/frmficheana.h"

#include "accounts/affichage.h"
#include "company/reservations.h"
#include "core/etat.h"
#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/positions.h"
#include "core/fenetres/saisies.h"
#include "core/fenetres/touches.h"
#include "core/gereerreur.h"
#include "core/msgboite.h"
#include "core/servicesecran.h"
#include "core/statut.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/qorctl/exports.h"
#include "platform/vb/erreur.h"
#include "server/clsana.h"
#include "session/acces.h"
#include "session/commandes.h"

namespace analytic {

namespace {

    constexpr int OptionPostes = 83;
    const QString kTitrePoste = QStringLiteral("Poste analytique");

} // namespace

FrmFicheAna::FrmFicheAna()
    : FicheFormulaire(QStringLiteral("FrmFicheAna"))
{
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
    Precsuiv.lie(&forms::CommandButton::Click, [this](int Index) { PRECSUIV_CLICK(Index); });
    Saisie.lie(&forms::Control::GotFocus, [this](int Index) { saisieGotFocus(Index); });
    Saisie.lie(&qorctl::StdSais::Sortie, [this](int Index) { saisieSortie(Index); });
    // Change is followed for the code alone, since the name field's availability depends on it;
    // the name itself is read when its field is left or on validation.
    Saisie.lie(&qorctl::StdSais::Change, [this](int Index) {
        if (Index == ChampCode) codeChange();
    });
}

void FrmFicheAna::Construit()
{
    Caption(kTitrePoste);
    BorderStyle(forms::vbFixedDialog);
    KeyPreview(true);
    Move(0, 0, 5400, 2000);
    const QStringList legendes { QStringLiteral("Code:"), QStringLiteral("Libellé:") };
    for (int i = 0; i < legendes.size(); ++i) {
        qorctl::StdLabel& l = Texte.cree(i);
        l.Caption(legendes.at(i));
        l.Move(120, 180 + i * 420, 900, 255);
    }
    qorctl::StdSais& code = Saisie.cree(ChampCode);
    code.Param(QStringLiteral("A8@CODE Car=M"));
    code.Move(1080, 120, 1200, 315);
    qorctl::StdSais& nom = Saisie.cree(ChampNom);
    nom.Param(QStringLiteral("A30 Car=m "));
    nom.Format(QStringLiteral("30;m"));
    nom.Move(1080, 540, 4080, 315);
    const QStringList bulles { QStringLiteral("Poste précédent"), QStringLiteral("Poste suivant") };
    for (int i = 0; i < 2; ++i) {
        qorctl::StdBout& b = Precsuiv.cree(i);
        b.Caption(QStringLiteral("&Restaurer;F8"));
        b.ToolTipText(bulles.at(i));
        b.Move(3720 + i * 420, 1040, 360, 360);
    }
    const QStringList boutons { QStringLiteral("&Quitter;Ech"), QStringLiteral("&Valider;F2") };
    for (int i = 0; i < boutons.size(); ++i) {
        qorctl::StdBout& b = Bouton.cree(i);
        b.Caption(boutons.at(i));
        // Indices and positions run in opposite directions: index 0, Quitter, sits on the right at
        // 1680 and index 1, Valider, on the left at 120.
        b.Move(i == 0 ? 1680 : 120, 1000, 1440, 420);
    }
    qorctl::StdBout& graphique = Bouton.cree(core::kGraphique);
    graphique.Caption(QStringLiteral("&Restaurer;F8"));
    graphique.ToolTipText(QStringLiteral("Graphiques"));
    graphique.Move(4800, 1040, 360, 360);
}

bool FrmFicheAna::SetClsAff(accounts::ClsAffPosteAna* controleur)
{
    m_controleur = controleur;
    return false;
}

// Null without a controller, or when the controller's data is not a ClsAna. The callers test for
// it before doing anything.
server::ClsAna* FrmFicheAna::poste() const
{
    return m_controleur ? dynamic_cast<server::ClsAna*>(&m_controleur->ClsDonnees()) : nullptr;
}

void FrmFicheAna::Form_Load()
{
    try {
        m_dernier = nullptr;
        core::CentreFenetre(*this);
        core::RestaurePositionFiche(*this);
        // Set at the very end, so saisieGotFocus ignores focus changes that happen while the
        // window is still loading.
        m_charge = true;
    } catch (const vb::Erreur&) {
        if (core::GereErreur(QStringLiteral("Fiche Analytique (FL)"))) forms::Unload(*this);
    }
}

void FrmFicheAna::Form_Activate()
{
    core::ModeFleches(-1);
    forms::Screen::MousePointer(forms::vbDefault);
    core::AfficheStatut(QString());
}

void FrmFicheAna::Form_Deactivate()
{
    core::AfficheStatut(QString());
}

// Clearing m_reserve makes a second call harmless: Valider may release the code first, and
// Form_Unload then finds nothing left to release here.
void FrmFicheAna::libereReserve()
{
    if (!m_reserve.isEmpty()) session::LibereOptionContexte(OptionPostes, m_reserve);
    m_reserve.clear();
}

void FrmFicheAna::Form_Unload(int&)
{
    libereReserve();
    // The displayed code is released as well, even if m_reserve never held it, as in modification,
    // where saisieSortie reserves nothing.
    if (!Saisie(ChampCode).Text().isEmpty()) session::LibereOptionContexte(OptionPostes, Saisie(ChampCode).Text());
    m_dernier = nullptr;
    core::MemorisePositionFiche(*this);
    core::FermeFenetre(*this);
    m_charge = false;
    // The controller is told of the exit and detached from this window while the pointer is still
    // there; it is forgotten only afterwards.
    if (m_controleur) {
        m_controleur->indexBouton(accounts::BoutonQuitte);
        m_controleur->AttacheFiche(nullptr);
    }
    m_controleur = nullptr;
}

void FrmFicheAna::AfficheDonnees(int mode)
{
    server::ClsAna* p = poste();
    if (!p) return;
    m_mode = mode;
    // The code is emptied in the post object itself, so a copy keeps the name but must be given a
    // code of its own.
    if (mode == accounts::ModeCreation || mode == accounts::ModeCopie) p->setCode(QString());
    const bool modification = mode == accounts::ModeModification;
    Saisie(ChampCode).Enabled(!modification);
    Saisie(ChampCode).Text(p->vCode());
    Saisie(ChampNom).Text(p->vNom());
    const QString legende = kTitrePoste
        + (mode == accounts::ModeCopie ? QStringLiteral(" [Copier]")
                : modification         ? QStringLiteral(" [Modifier]")
                                       : QStringLiteral(" [Créer]"));
    if (Caption() != legende) Caption(legende);
    // Moving to a neighbour and opening the chart are offered in modification only. The casts give
    // the three controls one common pointer type, which a braced list in a range loop needs.
    for (forms::Control* c :
        { static_cast<forms::Control*>(&Precsuiv(0)), static_cast<forms::Control*>(&Precsuiv(1)),
            static_cast<forms::Control*>(&Bouton(core::kGraphique)) }) {
        c->Enabled(modification);
        c->Visible(modification);
    }
    // In modification the code is disabled, so the focus is meant for the name; otherwise it is
    // meant for the code.
    focusAffichage(modification ? static_cast<forms::Control&>(Saisie(ChampNom)) : Saisie(ChampCode), m_dernier);
}

void FrmFicheAna::saisieGotFocus(int Index)
{
    if (!m_charge) return;
    core::AfficheStatut(Index == ChampCode ? QStringLiteral("F11 : Premier Libre") : QString());
}

void FrmFicheAna::codeChange()
{
    try {
        // No name without a code.
        Saisie(ChampNom).Enabled(!Saisie(ChampCode).Text().trimmed().isEmpty());
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (S Ch"))) forms::Unload(*this);
    }
}

void FrmFicheAna::saisieSortie(int Index)
{
    server::ClsAna* p = poste();
    if (!EstActive() || !p) return;
    // Leaving a field for Quitter skips every check, so an entry that would be refused cannot stop
    // the user from giving up.
    if (forms::Screen::ActiveControl() == &Bouton(core::kQuitter)) return;
    try {
        qorctl::StdSais& champ = Saisie(Index);
        if (qorctl::ErreurSaisie()) {
            QString texte;
            // The value held on entry is put back before the message, and the post object is not
            // touched.
            champ.Text(champ.ValeurGotFocus());
            core::MsgErreurSaisie(champ, texte);
            return;
        }
        // Remembered only after a valid entry; the chart and the previous/next buttons give the
        // focus back to this field.
        m_dernier = &champ;
        if (Index == ChampCode && m_mode != accounts::ModeModification) {
            const QString code = champ.Text().trimmed();
            // A reservation is asked for only if the code is new to both the post object and
            // m_reserve. Leaving the field twice with "A1" thus reserves it once.
            if (!code.isEmpty() && code != p->vCode() && code != m_reserve) {
                // A code being created on another workstation is refused; the one held stays.
                const QString detenteur = company::VerrouEnregistrement(OptionPostes, code, { QString::number(OptionPostes) });
                if (!detenteur.isEmpty()) {
                    core::MsgBoite(detenteur + QStringLiteral("@Le poste ") + code
                            + QStringLiteral(" est en instance de création@ sur le poste indiqué ci-dessus."),
                        QStringLiteral("Poste déjà réservé"));
                    if (champ.Enabled()) {
                        champ.Text(champ.ValeurGotFocus());
                        champ.SetFocus();
                    }
                    // The object takes the restored text, so that the field and the object agree
                    // after a refusal.
                    p->setCode(champ.Text());
                    return;
                }
                // The old reservation is given up only once the new one is obtained. With "A1"
                // held, a refused "B2" leaves "A1" reserved; an accepted "B2" replaces it.
                libereReserve();
                m_reserve = code;
            } else if (code.isEmpty()) {
                libereReserve();
            }
            p->setCode(code);
        } else if (Index == ChampNom) {
            p->setNom(champ.Text());
            // Enter on the name, the last field, validates the fiche directly.
            if (qorctl::KeyLostFocus() == forms::vbKeyReturn) Bouton_Click(core::kValider);
        }
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (SLF)"))) forms::Unload(*this);
    }
}

void FrmFicheAna::Bouton_Click(int Index)
{
    server::ClsAna* p = poste();
    if (!EstActive() || !p) return;
    try {
        switch (Index) {
        case core::kQuitter:
            // Quitting empties the code in the post object before informing the controller. The
            // window is not closed here.
            p->setCode(QString());
            m_controleur->indexBouton(accounts::BoutonQuitte);
            return;
        case core::kValider: {
            // The fields as they stand, whatever field was left last.
            p->setNom(Saisie(ChampNom).Text());
            // In creation and copy the code is handed over only if it equals the reserved one. If
            // "B2" is in the field while "A1" is held, the object keeps the code it had.
            if (m_mode != accounts::ModeModification && Saisie(ChampCode).Text().trimmed() == m_reserve)
                p->setCode(Saisie(ChampCode).Text().trimmed());
            const int resultat = m_controleur->Maj();
            // When nothing was written the reservation and the window stay as they are, so the
            // user can correct the entry and try again.
            if (resultat != accounts::MajNonEcrite) {
                libereReserve();
                m_controleur->indexBouton(accounts::BoutonValide);
            }
            return;
        }
        case core::kGraphique:
            if (m_dernier && m_dernier->Enabled()) m_dernier->SetFocus();
            session::OuvreFenetreParNom(QStringLiteral("FrmGraphique"), { QStringLiteral("LPOSTANA"), Saisie(ChampCode).Text() });
            return;
        default:
            return;
        }
    } catch (const vb::Erreur&) {
        core::GereErreur(Caption() + QStringLiteral(" (BC)"));
    }
}

void FrmFicheAna::PRECSUIV_CLICK(int Index)
{
    if (!m_controleur) return;
    try {
        // A disabled button sends no click, so this test serves calls that arrive by another way.
        if (!Precsuiv(Index).Enabled()) {
            core::ecran().Bip();
            return;
        }
        // The current post is saved before moving. If it is not written, the window stays on it.
        if (m_controleur->Maj() == accounts::MajNonEcrite) return;
        if (Index == 0)
            m_controleur->Precedent();
        else
            m_controleur->SUIVANT();
        if (m_dernier && m_dernier->Enabled()) m_dernier->SetFocus();
    } catch (const vb::Erreur&) {
        core::GereErreur(Caption() + QStringLiteral(" (PS C)"));
        forms::Unload(*this);
    }
}

void FrmFicheAna::Form_KeyDown(int& KeyCode, int Shift)
{
    if (!EstActive()) return;
    try {
        if (KeyCode == forms::vbKeyF11) {
            // Setting KeyCode to 0 consumes the key. The free code is sought from the text already
            // typed, and F11 away from the code field only beeps.
            KeyCode = 0;
            server::ClsAna* p = poste();
            if (forms::Screen::ActiveControl() == &Saisie(ChampCode) && p)
                Saisie(ChampCode).Text(p->NextFreeCode(Saisie(ChampCode).Text()));
            else
                core::ecran().Bip();
            return;
        }
        if (KeyCode == forms::vbKeyF7) {
            KeyCode = 0;
            core::ecran().Bip();
            return;
        }
        // The page keys take their own route and never reach GereTouches.
        if (KeyCode == forms::vbKeyPageUp || KeyCode == forms::vbKeyPageDown) {
            core::ToucheRaccourciFiche(*this, KeyCode, Shift);
            return;
        }
        core::GereTouches(*this, KeyCode, Shift);
    } catch (const vb::Erreur&) {
        core::GereErreur(Caption() + QStringLiteral(" (FKD)"));
    }
}

void FrmFicheAna::Form_KeyPress(int& KeyAscii)
{
    // Escape is dropped as a character only; Form_KeyDown has already had the key itself.
    if (KeyAscii == forms::vbKeyEscape) KeyAscii = 0;
}

} // namespace analytic
