/*
 * Runs one dialog with two faces, chosen by TypeEdition: turning deferred entries into vouchers,
 * or deleting them. Construit lays out the controls, Form_Load adapts them to the face, and
 * Bouton_Click starts the work on the journal criterion typed in Saisie(0). The work is
 * synchronous: IntegreDifferees calls back progression and arretDemande, which let pending events
 * through, so a click on the quit button can re-enter Bouton_Click during a run. m_enCours tells
 * that second call that a run is going on, and m_arret carries the stop request back to the
 * integration loop.
 */
#include "deferred/fenetres/frmvalidesimple.h"

#include "core/etat.h"
#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/positions.h"
#include "core/fenetres/saisies.h"
#include "core/fenetres/touches.h"
#include "core/gereerreur.h"
#include "core/msgboite.h"
#include "core/statut.h"
#include "core/valeurs.h"
#include "deferred/requete.h"
#include "lists/fenetres/ouverture.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/qorctl/exports.h"
#include "platform/vb/erreur.h"
#include "platform/vb/format.h"
#include "session/commandes.h"
#include "session/listes.h"
#include "session/societe.h"

namespace deferred {

namespace {

    QString montant(double v)
    {
        return vb::Format(vb::Variant(v), QStringLiteral("#,##0.00"));
    }

} // namespace

FrmValideSimple::FrmValideSimple()
    : DialogueDiffere(QStringLiteral("FrmValideSimple"))
{
    // The handlers are bound to whole arrays before their elements exist; Construit creates those
    // later, and the index passed tells which one fired.
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
    Saisie.lie(&qorctl::StdSais::Sortie, [this](int Index) { Saisie_Sortie(Index); });
    Saisie.lie(&qorctl::StdSais::Recherche, [this](int, int) {
        lists::ChoixDansVue(
            *this, QStringLiteral("LJOURN"), false, QStringLiteral("Type = 'A' OR Type = 'V' OR Type = 'T'"));
    });
    Saisie.lie(&forms::Control::GotFocus, [](int) { core::AfficheStatut(QStringLiteral("F4 : Sélection Journaux")); });
}

void FrmValideSimple::Construit()
{
    Caption(QStringLiteral("Intégration des écritures différées"));
    BorderStyle(forms::vbFixedDialog);
    KeyPreview(true);
    Move(0, 0, 6300, 3900);
    SSPanel1.Move(120, 120, 5940, 780);
    StdLabel1.Caption(QStringLiteral("Critère principal"));
    StdLabel1.Move(240, 60, 2400, 240);
    qorctl::StdLabel& journaux = Texte.cree(2);
    journaux.Caption(QStringLiteral("Journaux:"));
    journaux.Move(240, 420, 1200, 300);
    qorctl::StdSais& critere = Saisie.cree(0);
    critere.Param(QStringLiteral("A255 @FILTRE RCH Sel=-1"));
    critere.Move(1500, 390, 4380, 330);
    SSPanel2.Move(120, 1020, 5940, 1500);
    StdLabel2.Caption(QStringLiteral("Création"));
    StdLabel2.Move(240, 1080, 2400, 240);
    // Each entry ties a label of Texte to a result field of Texte1, and the two indexes differ:
    // "Débit" is Texte(5) but Texte1(2). The field sits 900 to the right of its label and 30
    // higher, so for "Débit" at 240, 1980 it lands at 1140, 1950.
    const struct {
        int texte;
        const char* libelle;
        int champ;
        int gauche, haut;
        const char* format;
    } zones[] = { { 1, "Pièces:", 0, 240, 1440, "6;B" }, { 4, "Ecritures:", 1, 3120, 1440, "6;B" },
        { 5, "Débit", 2, 240, 1980, "6.2;B" }, { 0, "Crédit", 3, 2160, 1980, "6.2;B" }, { 3, "Solde", 4, 4080, 1980, "6.2;B" } };
    for (const auto& z : zones) {
        qorctl::StdLabel& l = Texte.cree(z.texte);
        l.Caption(QString::fromUtf8(z.libelle));
        l.Move(z.gauche, z.haut, 900, 300);
        qorctl::StdSais& s = Texte1.cree(z.champ);
        s.Format(QString::fromLatin1(z.format));
        s.Enabled(false);
        s.Move(z.gauche + 900, z.haut - 30, 960, 330);
    }
    // The bar takes the place of the buttons, both at 2640; ArrangeForm moves the buttons down
    // before it shows the bar.
    Progress.Move(120, 2640, 5940, m_hauteurBarre);
    Progress.Visible(false);
    qorctl::StdLabel& etat = Texte.cree(7);
    etat.Move(120, 2700, 2880, 300);
    qorctl::StdBout& valider = Bouton.cree(1);
    valider.Caption(QStringLiteral("&Valider;F2"));
    valider.Move(3060, 2640, 1440, 420);
    qorctl::StdBout& quitter = Bouton.cree(0);
    quitter.Caption(QStringLiteral("&Quitter;Ech"));
    quitter.Move(4620, 2640, 1440, 420);
}

// Shows or hides the progress bar and moves the buttons by its height plus 60. The test on Visible
// makes a repeated call harmless, since the shift is relative: the buttons go from 2640 to 3000
// and back, and a second shift in the same direction would misplace them.
void FrmValideSimple::ArrangeForm(bool progression)
{
    if (progression && !Progress.Visible()) {
        Progress.Value(0);
        for (int i : { 0, 1 })
            Bouton(i).Top(Bouton(i).Top() + m_hauteurBarre + 60);
        Progress.Visible(true);
    } else if (!progression && Progress.Visible()) {
        Progress.Visible(false);
        for (int i : { 0, 1 })
            Bouton(i).Top(Bouton(i).Top() - m_hauteurBarre - 60);
    }
    // The height follows the buttons: 2640 + 420 + 600 = 3660 at rest, 4020 with the bar shown.
    Height(Bouton(0).Top() + Bouton(0).Height() + 600);
}

void FrmValideSimple::Form_Load()
{
    if (TypeEdition == 1) {
        Caption(QStringLiteral("Suppression des écritures différées"));
        HelpContextID(275);
        // The deletion face shows no results.
        SSPanel2.Visible(false);
        StdLabel2.Visible(false);
        // Texte(2), the label of the criterion, and Texte(7), the state of the run, stay visible
        // because deletion uses both.
        for (int i : { 0, 1, 3, 4, 5 })
            Texte(i).Visible(false);
        for (int i = 0; i < 5; ++i)
            Texte1(i).Visible(false);
        // The buttons move up to where the hidden panel began, which brings the window down to
        // 1020 + 420 + 600 = 2040.
        for (int i : { 0, 1 })
            Bouton(i).Top(1020);
        Texte(7).Top(1080);
        Height(Bouton(0).Top() + Bouton(0).Height() + 600);
    } else {
        HelpContextID(274);
        ArrangeForm(false);
    }
    Texte(7).Caption(QString());
    Saisie(0).Text(QStringLiteral("Tout"));
    m_enCours = m_arret = false;
    core::RestaurePositionFiche(*this);
}

void FrmValideSimple::FromQorListe(lists::Liste& liste, const QString& typeListe, int& indexBouton)
{
    // The journal chosen joins those already named.
    PrendJournauxChoisis(liste, typeListe, indexBouton, Saisie(0));
}

// Checks the criterion when the field is left. An empty field passes, as Bouton_Click reads it as
// "Tout".
void FrmValideSimple::Saisie_Sortie(int Index)
{
    try {
        forms::Control* destination = forms::Screen::ActiveControl();
        // No check when the focus goes to the quit button, so that an invalid criterion does not
        // hold the user in the window.
        if (destination && destination == &Bouton(0)) return;
        qorctl::StdSais& champ = Saisie(Index);
        if (saisieRefusee(champ)) return;
        if (champ.Text().trimmed().isEmpty()) return;
        ControleCritereJournaux(champ, 8);
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (SLF)"))) forms::Unload(*this);
    }
}

// Called by IntegreDifferees with rows, not vouchers: 30 rows done out of 120 give 25. A total of
// zero leaves the bar alone and avoids the division.
void FrmValideSimple::progression(int faites, int total)
{
    if (total > 0) Progress.Value(std::min(100.0, 100.0 * faites / total));
    forms::DoEvents();
}

// The events must run before m_arret is read: a click waiting in the queue sets it through
// Bouton_Click(0), and the run then ends before the next voucher.
bool FrmValideSimple::arretDemande()
{
    forms::DoEvents();
    return m_arret;
}

void FrmValideSimple::montre(const BilanIntegration& b)
{
    Texte1(0).Text(QString::number(b.pieces));
    Texte1(1).Text(QString::number(b.lignes));
    Texte1(2).Text(montant(b.debit));
    Texte1(3).Text(montant(b.credit));
    Texte1(4).Text(montant(b.solde()));
}

// Index 0 quits or asks to stop, index 1 starts the run. It can be entered again while a run is
// going on, through the events let in by progression and arretDemande.
void FrmValideSimple::Bouton_Click(int Index)
{
    try {
        if (Index == 0) {
            if (!m_enCours) {
                forms::Unload(*this);
                return;
            }
            // A stop only raises the flag. The window must outlive the run, which still holds a
            // pointer to it, so the unloading waits for the end of the outer call.
            if (core::MsgBoite(QStringLiteral("?#Voulez-vous stopper le traitement en cours ?@"), QStringLiteral("Arrêt procédure"),
                    QStringLiteral("&Continuer;&Arrêter"))
                == 2)
                m_arret = true;
            return;
        }
        // A second start during a run is ignored.
        if (Index != 1 || m_enCours) return;
        const QString critere = Saisie(0).Text().trimmed().isEmpty() ? QStringLiteral("Tout") : Saisie(0).Text();
        core::AfficheStatut(QStringLiteral("Traitement en cours..."));
        forms::Screen::MousePointer(forms::vbHourglass);
        // Set before the work begins, as the re-entrant calls depend on it.
        m_enCours = true;
        if (TypeEdition == 1) {
            Texte(7).Caption(QStringLiteral("Traitement en cours..."));
            // A negative result means that nothing was deleted, by refusal or failure; zero is a
            // finished run that found no row.
            const long n = SupprimeDifferees(critere);
            if (n >= 0) Texte(7).Caption(QStringLiteral("Traitement terminé."));
            else Texte(7).Caption(QString());
            session::JournalUtilisateur(QStringLiteral("Quotidien"), QStringLiteral("Suppression Saisies Différées"));
        } else {
            session::JournalUtilisateur(QStringLiteral("Quotidien"), QStringLiteral("Intégration Saisies Différées"));
            ArrangeForm(true);
            Bouton(1).Enabled(false);
            Texte(7).Caption(QStringLiteral("Traitement en cours..."));
            // The window passes itself as the follower of the run. When lance is false the run
            // never began, and the result fields keep what they showed.
            const BilanIntegration b = IntegreDifferees(critere, this);
            if (b.lance) montre(b);
            Texte(7).Caption(b.lance ? QStringLiteral("Traitement terminé.") : QString());
            Bouton(1).Enabled(true);
            ArrangeForm(false);
        }
        core::AfficheStatut(QString());
        forms::Screen::MousePointer(forms::vbDefault);
        m_enCours = false;
        // The stop request is honoured here, once the work has returned.
        if (m_arret) forms::Unload(*this);
    } catch (const vb::Erreur&) {
        m_enCours = false;
        forms::Screen::MousePointer(forms::vbDefault);
        core::GereErreur(Caption() + QStringLiteral(" (BC)"));
    }
}

// A plain Tab in the active window starts the run as the validate button does; with Shift, or for
// another key, it returns false.
bool FrmValideSimple::toucheFenetre(int& KeyCode, int Shift)
{
    if (KeyCode != forms::vbKeyTab || Shift != 0 || forms::Screen::ActiveForm() != this) return false;
    // Stricter than the button: an empty criterion is refused here and the focus goes back to the
    // field, where Bouton_Click would take it as "Tout".
    if (Saisie(0).Text().trimmed().isEmpty()) {
        core::MsgBoite(QStringLiteral("!#Veuillez insérer au moins un journal."), Caption());
        core::DonneFocus(Saisie(0));
        return true;
    }
    Bouton_Click(1);
    return true;
}

void FrmValideSimple::Form_Unload(int&)
{
    m_enCours = m_arret = false;
    core::MemorisePositionFiche(*this);
    core::AfficheStatut(QString());
    forms::Screen::MousePointer(forms::vbDefault);
    core::FermeFenetre(*this);
}

void enregistreFrmValideSimple()
{
    // The first argument gives TypeEdition; without arguments value(0) is an empty variant, which
    // converts to 0, the integration.
    session::EnregistreOuvreur(QStringLiteral("FrmValideSimple"), [](const QVariantList& arguments) {
        OuvreDialogueDiffere<FrmValideSimple>(arguments, [](FrmValideSimple& f, const QVariantList& a) { f.TypeEdition = a.value(0).toInt(); });
    });
}

} // namespace deferred
