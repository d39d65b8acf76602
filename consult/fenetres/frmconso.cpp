/*
 * Runs one consolidation of another company into the open one from a single dialog. The opener
 * sets the mode and the held option before loading; the fields then check the period as they are
 * left, and the validate button hands source, dates and a progress object to Consolide. That
 * object calls back into the window and pumps events, so the user can still click while the copy
 * is on the stack. m_enCours marks that time, and quitting or closing then only raises m_arret,
 * which the run reads through LitArret. m_horsExerciceAccepte carries an accepted period from the
 * field check to the button.
 */
#include "consult/fenetres/frmconso.h"
#include "consult/fenetres/periode.h"

#include "core/divers.h"
#include "core/etat.h"
#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/ecran.h"
#include "core/fenetres/periodes.h"
#include "core/fenetres/saisies.h"
#include "core/fenetres/touches.h"
#include "core/gereerreur.h"
#include "core/modbase.h"
#include "core/msgboite.h"
#include "core/statut.h"
#include "core/valeurs.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/qorctl/exports.h"
#include "platform/vb/erreur.h"
#include "platform/vb/format.h"
#include "platform/vb/horloge.h"
#include "session/acces.h"
#include "session/commandes.h"

#include <QScopeGuard>
#include <QScopedValueRollback>

namespace consult {

namespace {

    // Indexes 3 and 4 sit in the plain frame, 5 to 8 in the analytic one; the labels in Texte use
    // the same numbers.
    constexpr int kCompteurs = 3; // Saisie(3) to Saisie(8)
    const QString QuestionHorsExercice = QStringLiteral(
        "!#Vous avez sélectionné une période @ en dehors de l'exercice en cours@ Confirmez-vous ce choix ?");

    // Ties Consolide to the window. It keeps a plain reference and lives on the stack of
    // Bouton_Click, so it is valid only for the length of the run.
    class SuiviConsolidationFenetre : public SuiviConsolidation
    {
    public:
        explicit SuiviConsolidationFenetre(FrmConso& f)
            : m_f(f)
        {
        }
        void avance(int pourcent) override
        {
            // The bar is set first so that pumping events can repaint it. The same pump dispatches
            // a click on Quitter during the copy, which means handlers of this window can be
            // re-entered here.
            m_f.Avance(pourcent);
            forms::DoEvents();
        }
        void compteurs(int journaux, int comptes, int postes) override
        {
            m_f.Compteurs(journaux, comptes, postes);
        }
        bool arretDemande() override { return m_f.LitArret(); }

    private:
        FrmConso& m_f;
    };

} // namespace

// The handlers are bound to the arrays before Construit creates their elements; the index of the
// element comes as argument.
FrmConso::FrmConso()
    : Form(QStringLiteral("frmConso"))
{
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
    Saisie.lie(&forms::Control::GotFocus, [](int Index) {
        core::AfficheStatut(
            Index <= ChampFin ? QStringLiteral("F4 : Calendrier, Périodes prédefinies") : QString());
    });
    Saisie.lie(&qorctl::StdSais::Recherche, [this](int Index, int) {
        if (Index <= ChampFin) core::BasculePeriode(*this);
    });
    Saisie.lie(&qorctl::StdSais::Change, [this](int Index) {
        if (Index <= ChampFin) core::EffacePeriode(Saisie(Index));
    });
    Saisie.lie(&qorctl::StdSais::Sortie, [this](int Index) { Saisie_Sortie(Index); });
    // The double click goes through the button, so it meets the same checks and the same guard
    // against a second run.
    LstSoc.DblClick = [this] { core::SimuleClic(Bouton(BoutonValider)); };
    LstSoc.GotFocus = [this] { LstSoc.BackColor(forms::couleurs::vbWhite); };
    LstSoc.LostFocus = [this] { LstSoc.BackColor(qorctl::Eclaircir(forms::couleurs::vbButtonFace)); };
    LstSoc.KeyDown = [this](int& KeyCode, int) {
        if (KeyCode == forms::vbKeyReturn) {
            KeyCode = 0;
            core::DonneFocus(Saisie(ChampDebut));
        }
    };
}

void FrmConso::Construit()
{
    Caption(LegendeConsolidation(ConsoEcritures));
    BorderStyle(forms::vbFixedDialog);
    KeyPreview(true);
    Move(0, 0, 6300, 4260);
    Carre3.Move(75, 75, 6060, 2400);
    LstSoc.Container(Carre3);
    LstSoc.Move(60, 60, 5940, 2280);
    CreeChampsPeriode(Texte, Saisie, 2610, QStringLiteral("A30 "), QStringLiteral("Exercice N"));
    // The progress frames sit outside the window until a run.
    Panel.Caption(QStringLiteral("Ecritures"));
    Panel.Move(-10000, 1000, 6060, 2400);
    PanelAna.Caption(QStringLiteral("Ecritures analytiques"));
    PanelAna.Move(-10000, 1000, 6060, 2400);
    Progress.Container(Panel);
    Progress.Move(120, 300, 5800, 300);
    ProgressAna.Container(PanelAna);
    ProgressAna.Move(120, 300, 5800, 300);
    const char* const compteurs[]
        = { "Journal  :", "Compte:", "Journal:", "Compte:", "Poste Ana.:", "Famille Ana.:" };
    // Rows restart in the second frame. For i = 4 the control index is 7, the frame PanelAna and
    // the row 2, which puts the label at 840 + 720 = 1560.
    for (int i = 0; i < 6; ++i) {
        forms::Frame& cadre = i < 2 ? Panel : PanelAna;
        const int rang = i < 2 ? i : i - 2;
        qorctl::StdLabel& l = Texte.cree(kCompteurs + i);
        l.Container(cadre);
        l.Caption(QString::fromUtf8(compteurs[i]));
        l.Move(120, 840 + rang * 360, 1500, 255);
        qorctl::StdSais& s = Saisie.cree(kCompteurs + i);
        s.Container(cadre);
        s.Format(QStringLiteral("N5.0 AFF=0: Mil=N "));
        s.Enabled(false); // the window only writes the counts
        s.Text(QStringLiteral("0"));
        s.Move(1700, 810 + rang * 360, 900, 315);
    }
    qorctl::StdBout& valider = Bouton.cree(BoutonValider);
    valider.Caption(QStringLiteral("&Valider;F2"));
    valider.Move(3000, 3120, 1500, 420);
    qorctl::StdBout& quitter = Bouton.cree(BoutonQuitter);
    quitter.Caption(QStringLiteral("&Quitter;Echap"));
    quitter.Move(4620, 3120, 1500, 420);
}

// Called with true before the run and false after it. The inputs are locked meanwhile because
// events are still handled during the copy and the criteria must not change under it.
void FrmConso::ArrangePanel(bool traitement)
{
    forms::Frame& cadre = m_type == ConsoAnalytique ? PanelAna : Panel;
    (m_type == ConsoAnalytique ? ProgressAna : Progress).Value(0);
    for (int i = kCompteurs; i < kCompteurs + 6; ++i)
        Saisie(i).Text(QStringLiteral("0"));
    LstSoc.Visible(!traitement);
    LstSoc.Enabled(!traitement);
    Saisie(ChampDebut).Enabled(!traitement);
    Saisie(ChampFin).Enabled(!traitement);
    if (traitement)
        cadre.Move(75, 75);
    else
        cadre.Move(-10000, 1000);
}

// Values outside the bar's range are brought back to it: 130 shows as 100, -5 as 0.
void FrmConso::Avance(int pourcent)
{
    (m_type == ConsoAnalytique ? ProgressAna : Progress).Value(std::clamp(pourcent, 0, 100));
}

void FrmConso::Compteurs(int journaux, int comptes, int postes)
{
    // The analytic counts start at 5, the others at 3. The third count is written only in analytic
    // mode, since index 5 belongs to the other frame otherwise.
    const int premier = m_type == ConsoAnalytique ? kCompteurs + 2 : kCompteurs;
    Saisie(premier).Text(QString::number(journaux));
    Saisie(premier + 1).Text(QString::number(comptes));
    if (m_type == ConsoAnalytique) Saisie(premier + 2).Text(QString::number(postes));
}

// Reading consumes the request: a second call returns false until the user asks again, so the
// caller has to act on the first true.
bool FrmConso::LitArret()
{
    const bool arret = m_arret;
    m_arret = false;
    return arret;
}

void FrmConso::Form_Load()
{
    try {
        // Replaces the caption given by Construit, which ran with the mode of the entries; the
        // mode must therefore be set before the load.
        Caption(LegendeConsolidation(m_type));
        HelpContextID(m_type == ConsoAnalytique ? 146 : 6212);
        // The open company is not offered: it cannot be consolidated into itself.
        core::ListeDossiers(LstSoc, true);
        LstSoc.BackColor(qorctl::Eclaircir(forms::couleurs::vbButtonFace));
        const QString aujourdhui = vb::Format(vb::Variant(vb::Date()), QStringLiteral("dd/mm/yy"));
        // Only blank dates receive today's date; a text already present is kept.
        for (int i : { ChampDebut, ChampFin })
            if (Saisie(i).Text().trimmed().isEmpty()) Saisie(i).Text(aujourdhui);
        core::EnregistrePeriode(
            QStringLiteral("JMA"), Saisie(ChampDebut), &Saisie(ChampFin), &Saisie(ChampPeriode));
        core::CentreFenetre(*this);
    } catch (const vb::Erreur&) {
        if (core::GereErreur(QStringLiteral("Consolidation (FL)"))) forms::Unload(*this);
    }
}

void FrmConso::Saisie_Sortie(int Index)
{
    // The focus a check gives back leaves the other date in its turn: that leaving is not checked.
    if (m_sortieEnCours) return;
    // Restores the flag on each way out, including the early returns and an exception.
    const QScopedValueRollback<bool> garde(m_sortieEnCours, true);
    try {
        if (forms::Screen::ActiveForm() != this) return;
        forms::Control* destination = forms::Screen::ActiveControl();
        // Going to Quitter skips the checks, so a wrong date cannot hold the user in the window.
        if (destination && destination == &Bouton(BoutonQuitter)) return;
        qorctl::StdSais& champ = Saisie(Index);
        if (qorctl::ErreurSaisie()) {
            champ.Text(champ.ValeurGotFocus());
            QString t;
            core::MsgErreurSaisie(champ, t);
            return;
        }
        if (Index != ChampDebut && Index != ChampFin) return;
        core::FermePeriode(*this);
        const int touche = qorctl::KeyLostFocus();
        const vb::Variant debut = DateChamp(Saisie(ChampDebut));
        // On leaving the first date the last one is passed empty, because the user has not reached
        // it yet and its old value should not cause a refusal.
        const QString refus = RefusPeriodeConsolidation(
            debut, Index == ChampFin ? DateChamp(Saisie(ChampFin)) : vb::Variant());
        if (!refus.isEmpty()) {
            // For the entries a refusal is final. For the analytic lines it becomes a question,
            // put only on leaving the last date, when both ends are known.
            if (m_type == ConsoEcritures) {
                QString texte = refus;
                core::MsgErreurSaisie(champ, texte);
                return;
            }
            if (Index == ChampFin) {
                if (core::MsgBoite(
                        QuestionHorsExercice, QStringLiteral("Attention"), QStringLiteral("&Oui; &Non"))
                    != 1) {
                    core::DonneFocus(champ);
                    return;
                }
                m_horsExerciceAccepte = periode();
            }
        }
        if (Index == ChampDebut) {
            if (touche == forms::vbKeyUp) core::DonneFocus(LstSoc);
            return;
        }
        // Works on copies, which come back in order: 31/12/24 and 01/01/24 are exchanged. The
        // fields are rewritten only if something moved.
        QString d = Saisie(ChampDebut).Text(), f = Saisie(ChampFin).Text();
        core::OrdonneDates(QStringLiteral("JMA"), d, f);
        if (d != Saisie(ChampDebut).Text()) {
            // Tested before the fields change, because periode() reads them. The acceptance is
            // then moved to the exchanged texts, otherwise the button would ask the same question
            // again.
            const bool accepte = m_horsExerciceAccepte == periode();
            Saisie(ChampDebut).Text(d);
            Saisie(ChampFin).Text(f);
            if (accepte) m_horsExerciceAccepte = periode();
        }
        if (touche == forms::vbKeyReturn) core::SimuleClic(Bouton(BoutonValider));
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (SLF)"))) forms::Unload(*this);
    }
}

// The key under which an acceptance is remembered: both texts joined by a tab. The comparison is
// on text, so changing either date makes the question come back.
QString FrmConso::periode()
{
    return Saisie(ChampDebut).Text().trimmed() + u'\t' + Saisie(ChampFin).Text().trimmed();
}

void FrmConso::Form_Activate()
{
    core::ModeFleches(-1); // the arrows move between the fields
    forms::Screen::MousePointer(forms::vbDefault);
    core::AfficheStatut(QString());
}

void FrmConso::Bouton_Click(int Index)
{
    try {
        // During a run this only raises the stop flag and the window stays; it is unloaded
        // directly when nothing runs.
        if (Index == BoutonQuitter) {
            m_arret = true;
            if (!m_enCours) forms::Unload(*this);
            return;
        }
        // m_enCours is tested here because pumped events can deliver another click while Consolide
        // is still running.
        if (Index != BoutonValider || m_enCours || core::base().DbDossier.isNothing()) return;
        if (LstSoc.ListCount() == 0) {
            core::SimuleClic(Bouton(BoutonQuitter));
            return;
        }
        const vb::Variant debut = DateChamp(Saisie(ChampDebut)), fin = DateChamp(Saisie(ChampFin));
        const QString refus = RefusPeriodeConsolidation(debut, fin);
        if (!refus.isEmpty()) {
            if (m_type == ConsoEcritures) {
                QString texte = refus;
                core::MsgErreurSaisie(Saisie(ChampDebut), texte);
                return;
            }
            // Asked once for the period the user already accepted on leaving its last date.
            if (m_horsExerciceAccepte != periode()
                && core::MsgBoite(
                       QuestionHorsExercice, QStringLiteral("Attention"), QStringLiteral("&Oui; &Non"))
                    != 1)
                return;
            m_horsExerciceAccepte = periode();
        }
        // Drops a request that no run consumed, which would otherwise stop the new one at its
        // first poll.
        m_arret = false;
        m_enCours = true;
        Bouton(BoutonValider).Enabled(false);
        ArrangePanel(true);
        SuiviConsolidationFenetre suivi(*this);
        const QString source = LstSoc.ListIndex() < 0 ? QString() : LstSoc.Text();
        {
            // Lowers the flag even when Consolide throws. If it stayed up, Form_QueryUnload would
            // cancel the Unload of the error path.
            const auto termine = qScopeGuard([&] { m_enCours = false; });
            Consolide(m_type, source, debut, fin, &suivi);
        }
        ArrangePanel(false);
        Bouton(BoutonValider).Enabled(true);
    } catch (const vb::Erreur&) {
        m_enCours = false;
        if (core::GereErreur(Caption() + QStringLiteral(" (BC)"))) forms::Unload(*this);
    }
}

void FrmConso::Form_KeyDown(int& KeyCode, int Shift)
{
    try {
        core::GereTouches(*this, KeyCode, Shift);
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (FKD)"))) forms::Unload(*this);
    }
}

void FrmConso::Form_KeyPress(int& KeyAscii)
{
    if (KeyAscii == forms::vbKeyEscape) KeyAscii = 0;
}

void FrmConso::Form_QueryUnload(int& Cancel, int)
{
    // A close while the copy runs is a stop request.
    if (m_enCours) {
        m_arret = true;
        Cancel = 1;
    }
}

void FrmConso::Form_Unload(int&)
{
    core::LiberePeriodes(*this);
    // Releases the option only if the opener handed it over, and the flag is lowered so that it is
    // released once.
    if (m_optionTenue) session::LibereOption(OptionConsolidation);
    m_optionTenue = false;
    forms::Screen::MousePointer(forms::vbDefault);
    core::AfficheStatut(QString());
    core::FermeFenetre(*this);
}

void enregistreFrmConso()
{
    session::EnregistreOuvreur(QStringLiteral("frmConso"), [](const QVariantList& arguments) {
        if (!session::VerifAccesPoste(OptionConsolidation)) return;
        FrmConso& f = forms::Nouvelle<FrmConso>();
        // Mode and option are set before Load: Form_Load reads the mode, and if it fails and
        // unloads the window, Form_Unload gives the option back. Without arguments the mode is 0,
        // the entries.
        f.TypeConso(arguments.isEmpty() ? 0 : arguments.first().toInt());
        f.TientOption();
        forms::Load(f);
        // An error in Form_Load may already have unloaded the window, which must then not be
        // shown.
        if (!f.Loaded()) return;
        core::OuvreFenetre(forms::Screen::ActiveForm(), f);
    });
}

} // namespace consult
