/*
 * Builds and runs the dialog that deletes analytic entries by provenance, posts, date range and
 * journals. Form_Load sets the starting state from the company preferences. Each field is checked
 * as the focus leaves it, and Valider puts the dates in order, asks for confirmation and hands the
 * criteria to SupprimeEcrituresAna. One member, m_cible, remembers the field last searched or
 * left, so that a selection list returns its choice to the right place. Errors raised in the main
 * handlers go to GereErreur, which in most of them decides whether the window closes.
 */
#include "analytic/fenetres/frmsupprana.h"

#include "company/clespreferences.h"
#include "company/preferences.h"
#include "core/divers.h"
#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/periodes.h"
#include "core/fenetres/positions.h"
#include "core/fenetres/saisies.h"
#include "core/fenetres/touches.h"
#include "core/gereerreur.h"
#include "core/msgboite.h"
#include "core/statut.h"
#include "editions/criteres.h"
#include "lists/fenetres/ouverture.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/qorctl/exports.h"
#include "platform/vb/erreur.h"
#include "session/commandes.h"
#include "session/listes.h"
#include "session/societe.h"

namespace analytic {

namespace {

    const QString kTitreSuppression = QStringLiteral("Suppression des écritures analytiques");

} // namespace

FrmSupprAna::FrmSupprAna()
    : Form(QStringLiteral("FrmSupprAna"))
{
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
    Saisie.lie(&forms::Control::GotFocus, [this](int Index) { Saisie_GotFocus(Index); });
    Saisie.lie(&qorctl::StdSais::Recherche, [this](int Index, int) { Saisie_Recherche(Index); });
    // The active control test separates typing from a date written by code while the focus is
    // elsewhere: only the first clears the period text.
    Saisie.lie(&qorctl::StdSais::Change, [this](int Index) {
        // A date typed by hand is no longer the predefined period.
        if ((Index == ChampDu || Index == ChampAu) && forms::Screen::ActiveControl() == &Saisie(Index))
            Saisie(ChampPeriode).Text(QString());
    });
    Saisie.lie(&qorctl::StdSais::Sortie, [this](int Index) { Saisie_Sortie(Index); });
}

void FrmSupprAna::Construit()
{
    Caption(kTitreSuppression);
    BorderStyle(forms::vbFixedDialog);
    KeyPreview(true);
    Move(0, 0, 6300, 3660);
    Cadre.Caption(QStringLiteral("Critères principaux"));
    Cadre.Move(120, 120, 6000, 2520);
    // One table drives the four left-hand captions, indexed by the same constants as the fields
    // they describe. A caption sits 30 lower than its field: 360 gives 390 for the first row.
    // "Date du :" serves the whole date row, so ChampAu gets its own "au" label further down.
    const struct
    {
        int champ;
        const char* libelle;
        int haut;
    } lignes[] = {
        { ChampProvenance, "Ecritures :", 360 },
        { ChampPostes, "Postes ana.:", 840 },
        { ChampDu, "Date du :", 1320 },
        { ChampJournaux, "Journaux:", 1800 },
    };
    for (const auto& l : lignes) {
        qorctl::StdLabel& t = Texte.cree(l.champ);
        t.Container(Cadre);
        t.Caption(QString::fromUtf8(l.libelle));
        t.Move(120, l.haut + 30, 1320, 300);
    }
    // The initials of the three choices, E, C and T, are the letters criteres() tests and
    // Form_Load writes as default. Changing a choice here means changing them there too.
    qorctl::StdSais& provenance = Saisie.cree(ChampProvenance);
    provenance.TypeChamp(3);
    provenance.Format(QStringLiteral("&Extra-Comptable; &Comptable; &Toutes provenances"));
    provenance.Move(1500, 360, 4320, 330);
    for (int i : { ChampPostes, ChampJournaux }) {
        qorctl::StdSais& s = Saisie.cree(i);
        s.Param(QStringLiteral("A255 @FILTRE RCH Sel=-1"));
        s.Text(editions::Tout);
        s.Move(1500, i == ChampPostes ? 840 : 1800, 4320, 330);
    }
    for (int i : { ChampDu, ChampAu }) {
        qorctl::StdSais& d = Saisie.cree(i);
        d.TypeChamp(2);
        d.Format(QStringLiteral("JMA;R"));
        d.Param(QStringLiteral("D JMA RCH "));
        d.Move(i == ChampDu ? 1500 : 3000, 1320, 1080, 330);
    }
    qorctl::StdLabel& au = Texte.cree(ChampAu);
    au.Container(Cadre);
    au.Caption(QStringLiteral("au"));
    au.Move(2640, 1350, 300, 300);
    qorctl::StdSais& periode = Saisie.cree(ChampPeriode);
    periode.Param(QStringLiteral("A30 "));
    periode.Text(QStringLiteral("Exercice N-1"));
    periode.Move(4200, 1320, 1620, 330);
    for (int i : { ChampProvenance, ChampPostes, ChampDu, ChampAu, ChampPeriode, ChampJournaux })
        Saisie(i).Container(Cadre);
    const struct
    {
        int index;
        const char* legende;
    } boutons[] = { { BoutonValider, "&Valider;F2" }, { BoutonQuitter, "&Quitter;Ech" } };
    // The buttons are laid out from left to right in table order: Valider at 2940, Quitter at 2940
    // + 1620 = 4560.
    int gauche = 2940;
    for (const auto& b : boutons) {
        qorctl::StdBout& bouton = Bouton.cree(b.index);
        bouton.Caption(QString::fromUtf8(b.legende));
        bouton.Move(gauche, 2760, 1500, 420);
        gauche += 1620;
    }
}

void FrmSupprAna::Form_Load()
{
    try {
        core::RestaurePositionFiche(*this);
        // With this preference at "O" the provenance choice is disabled and hidden, but its field
        // still holds a value. The flag travels with the criteria, so SupprimeEcrituresAna
        // receives both.
        m_ana100 = company::GetPref(company::prefs::AnalytiqueCent).trimmed().toUpper() == QLatin1String("O");
        Texte(ChampProvenance).Enabled(!m_ana100);
        Saisie(ChampProvenance).Enabled(!m_ana100);
        Saisie(ChampProvenance).Visible(!m_ana100);
        if (Saisie(ChampProvenance).Text().trimmed().isEmpty()) Saisie(ChampProvenance).Text(QStringLiteral("E"));
        core::EnregistrePeriode(QStringLiteral("JMAH"), Saisie(ChampDu), &Saisie(ChampAu));
        // Set last: if loading fails before this point, Form_QueryUnload lets the window close at
        // once instead of going through the Quitter button.
        m_charge = true;
    } catch (const vb::Erreur&) {
        if (core::GereErreur(QStringLiteral("ValideAnnule Simple (FL)"))) forms::Unload(*this);
    }
}

// Turns the fields into criteria without touching the screen. Empty journals or posts become
// editions::Tout, so an emptied field widens the deletion to everything rather than selecting
// nothing. Provenance falls back to the narrowest reading: " c " is trimmed and raised to "C",
// giving Comptable, while "E", an empty text or an unknown letter gives ExtraComptable.
CriteresSuppressionAna FrmSupprAna::criteres() const
{
    CriteresSuppressionAna c;
    c.du = Saisie(ChampDu).Text().trimmed();
    c.au = Saisie(ChampAu).Text().trimmed();
    c.journaux = Saisie(ChampJournaux).Text().trimmed();
    c.postes = Saisie(ChampPostes).Text().trimmed();
    if (c.journaux.isEmpty()) c.journaux = editions::Tout;
    if (c.postes.isEmpty()) c.postes = editions::Tout;
    const QString p = Saisie(ChampProvenance).Text().trimmed().toUpper();
    c.provenance = p == QLatin1String("C") ? ProvenanceAna::Comptable
        : p == QLatin1String("T")          ? ProvenanceAna::Toutes
                                           : ProvenanceAna::ExtraComptable;
    c.ana100 = m_ana100;
    return c;
}

// The criteria are read before the question is asked, so the deletion uses the values shown when
// Valider was pressed. Only answer 1, the "&Oui" button, goes on.
void FrmSupprAna::Annulation()
{
    const CriteresSuppressionAna c = criteres();
    if (core::MsgBoite(QStringLiteral("!#Voulez-vous vraiment annuler les écritures analytiques ?"),
            QStringLiteral("Annulation saisie"), QStringLiteral("&Oui;&Non"))
        != 1)
        return;
    forms::Screen::MousePointer(forms::vbHourglass);
    core::AfficheStatut(QStringLiteral("Traitement en cours..."));
    // Cleared before each run because the window stays open afterwards and a second deletion must
    // not report the first one's count.
    m_bilan = {};
    const bool fait = SupprimeEcrituresAna(c, &m_bilan);
    core::AfficheStatut(fait ? QStringLiteral("Traitement terminé") : QString());
    forms::Screen::MousePointer(forms::vbDefault);
    // A successful run may still have left entries in place, those of a document being modified on
    // another workstation. The user is told how many, since the status line alone would suggest
    // that all were removed.
    if (fait && m_bilan.tenues > 0)
        core::MsgBoite(QStringLiteral("i#%1 écriture(s) analytique(s) d'une pièce en cours de modification sur un "
                                      "autre poste n'ont pas été supprimées.")
                           .arg(m_bilan.tenues),
            QStringLiteral("Annulation saisie"));
}

void FrmSupprAna::Bouton_Click(int Index)
{
    if (forms::Screen::ActiveForm() != this) return;
    try {
        if (Index == BoutonQuitter) {
            forms::Unload(*this);
            return;
        }
        if (Index != BoutonValider) return;
        // The dates are ordered again here because Saisie_Sortie does so only on leaving ChampAu.
        // A user who changes the start date last and then clicks Valider has not passed through
        // that check.
        QString du = Saisie(ChampDu).Text(), au = Saisie(ChampAu).Text();
        core::OrdonneDates(QStringLiteral("JMA"), du, au);
        if (du != Saisie(ChampDu).Text()) {
            Saisie(ChampDu).Text(du);
            Saisie(ChampAu).Text(au);
        }
        // Called before the confirmation, so it also runs when the user then answers "&Non".
        session::JournalUtilisateur(QStringLiteral("Analytique"), QStringLiteral("Suppression Saisies"));
        Annulation();
    } catch (const vb::Erreur&) {
        // An exception thrown during the deletion skips the pointer reset in Annulation; without
        // this line the hourglass would remain.
        forms::Screen::MousePointer(forms::vbDefault);
        core::GereErreur(Caption() + QStringLiteral(" (BC)"));
    }
}

void FrmSupprAna::Saisie_GotFocus(int Index)
{
    switch (Index) {
    case ChampDu:
    case ChampAu: core::AfficheStatut(QStringLiteral("F4 : Calendrier, Périodes prédefinies")); break;
    case ChampJournaux: core::AfficheStatut(QStringLiteral("F4 : Sélection Journaux")); break;
    case ChampPostes: core::AfficheStatut(QStringLiteral("F4 : Sélection Postes Analytiques")); break;
    default: core::AfficheStatut(QString()); break;
    }
}

void FrmSupprAna::Saisie_Recherche(int Index)
{
    // Kept before any list opens, because FromQorListe receives the list but not the field that
    // asked for it.
    m_cible = Index;
    if (Index == ChampDu || Index == ChampAu) core::BasculePeriode(*this);
    else if (Index == ChampJournaux) lists::ChoixDansVue(*this, QStringLiteral("LJOURN"));
    else if (Index == ChampPostes) lists::ChoixDansVue(*this, QStringLiteral("LPOSTANA"));
}

void FrmSupprAna::Saisie_Sortie(int Index)
{
    try {
        // Focus lost to another window, such as a list opened from the field, is not a real exit,
        // so nothing is checked.
        if (forms::Screen::ActiveForm() != this) return;
        forms::Control* destination = forms::Screen::ActiveControl();
        // Going to Quitter skips the checks, otherwise an invalid value would hold back a user who
        // only wants to leave.
        if (destination && destination == &Bouton(BoutonQuitter)) return;
        qorctl::StdSais& champ = Saisie(Index);
        // A rejected entry is replaced by the value the field had when it gained the focus, then
        // the message is shown.
        if (qorctl::ErreurSaisie()) {
            champ.Text(champ.ValeurGotFocus());
            QString t;
            core::MsgErreurSaisie(champ, t);
            return;
        }
        m_cible = Index;
        if (Index == ChampJournaux || Index == ChampPostes) {
            QString critere = champ.Text();
            editions::ControleCritereOptions o;
            o.longueur = 8;
            // ControleCritere works on a copy: when it refuses, the typed text stays in the field
            // for correction and the focus returns there; when it accepts, the copy is written
            // back.
            if (!editions::ControleCritere(critere, o)) {
                core::DonneFocus(champ);
                return;
            }
            // No ordering on leaving the start date: the user may be about to change the end date
            // as well, and a start temporarily later than the end is normal.
            champ.Text(critere);
        } else if (Index == ChampDu) {
            core::FermePeriode(*this);
        } else if (Index == ChampAu) {
            core::FermePeriode(*this);
            QString du = Saisie(ChampDu).Text(), au = Saisie(ChampAu).Text();
            core::OrdonneDates(QStringLiteral("JMA"), du, au);
            if (du != Saisie(ChampDu).Text()) {
                Saisie(ChampDu).Text(du);
                Saisie(ChampAu).Text(au);
            }
        }
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (SLF)"))) forms::Unload(*this);
    }
}

void FrmSupprAna::FromQorListe(lists::Liste& liste, const QString&, int& action)
{
    // Date fields are excluded, as their values come from the period window and not from a list.
    // After unloading, m_cible is -1 and a late choice is ignored.
    if (action != session::ActionChoixListe || (m_cible != ChampJournaux && m_cible != ChampPostes)) return;
    Saisie(m_cible).Text(editions::ListeSelection(liste));
}

void FrmSupprAna::Form_Deactivate()
{
    core::AfficheStatut(QString());
}

void FrmSupprAna::Form_KeyDown(int& KeyCode, int Shift)
{
    if (forms::Screen::ActiveForm() != this) return;
    try {
        // Return validates from any field, but only with a journal entered. The emptiness test
        // comes first because criteres() would otherwise read an empty field as all journals.
        if (KeyCode == forms::vbKeyReturn && Shift == 0) {
            if (Saisie(ChampJournaux).Text().trimmed().isEmpty()) {
                QString t = QStringLiteral("!#Veuillez insérer au moins un journal.");
                core::MsgErreurSaisie(Saisie(ChampJournaux), t);
            } else {
                core::SimuleClic(Bouton(BoutonValider));
            }
        }
        core::GereTouches(*this, KeyCode, Shift);
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (FKD)"))) forms::Unload(*this);
    }
}

void FrmSupprAna::Form_KeyPress(int& KeyAscii)
{
    // Zeroing the code swallows the character, so the focused control never receives Escape. This
    // relies on KeyPreview being set in Construit.
    if (KeyAscii == forms::vbKeyEscape) KeyAscii = 0;
}

void FrmSupprAna::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    // Closing from the title bar is cancelled and replayed as a click on Quitter, whose
    // forms::Unload comes back here as vbFormCode and passes. Without that test the window would
    // cancel its own closing endlessly.
    if (UnloadMode == forms::vbFormCode || !m_charge) return;
    Cancel = 1;
    core::SimuleClic(Bouton(BoutonQuitter));
}

void FrmSupprAna::Form_Unload(int&)
{
    m_charge = false;
    m_cible = -1;
    // Two separate blocks, so that a failure to release the periods neither prevents the position
    // from being stored nor stops the window from closing.
    try {
        core::LiberePeriodes(*this);
    } catch (const vb::Erreur&) {
    }
    try {
        core::MemorisePositionFiche(*this);
    } catch (const vb::Erreur&) {
    }
    core::AfficheStatut(QString());
    core::FermeFenetre(*this);
}

void enregistreFrmSupprAna()
{
    session::EnregistreOuvreur(QStringLiteral("FrmSupprAna"), [](const QVariantList&) {
        FrmSupprAna& f = forms::Nouvelle<FrmSupprAna>();
        forms::Load(f);
        // Form_Load may unload the window after an error, in which case there is nothing left to
        // show.
        if (!f.Loaded()) return;
        core::OuvreFenetre(forms::Screen::ActiveForm(), f);
    });
}

} // namespace analytic
