/*
 * Takes lettering off entries chosen by account, dates and code, through one small dialog.
 * Construit builds the controls, Form_Load fills the dates from the open financial years, and the
 * fields themselves hold the state until the run. The Valider button, Enter on a date and Enter on
 * the confirmation box all lead to Bouton_Click(1), which checks the accounts and the code, asks
 * for a yes, then calls the member Delettre to read the fields again and start the work. An error
 * caught in a handler goes to GereErreur, whose true result closes the window.
 */
#include "lettering/fenetres/frmdelettrage.h"

#include "editions/criteres.h"

#include "core/etat.h"
#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/periodes.h"
#include "core/fenetres/positions.h"
#include "core/fenetres/saisieerronee.h"
#include "core/fenetres/saisies.h"
#include "core/fenetres/touches.h"
#include "core/gereerreur.h"
#include "core/msgboite.h"
#include "core/servicesecran.h"
#include "core/statut.h"
#include "core/valeurs.h"
#include "editions/criteres.h"
#include "lettering/delettrage.h"
#include "lists/fenetres/ouverture.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/qorctl/exports.h"
#include "platform/vb/erreur.h"
#include "platform/vb/format.h"
#include "platform/vb/operations.h"
#include "session/commandes.h"
#include "session/listes.h"
#include "session/societe.h"

namespace lettering {

namespace {

    const QString kTitreDelettrage = QStringLiteral("Délettrage");
    constexpr int kAide = 6205;

    // A blank field gives an empty Variant, so the request carries no date for that bound; other
    // text goes through DateSiecle.
    vb::Variant dateSaisie(const QString& texte)
    {
        return texte.trimmed().isEmpty() ? vb::Variant() : core::DateSiecle(texte);
    }

} // namespace

FrmDelettrage::FrmDelettrage()
    : Form(QStringLiteral("FrmDelettrage"))
{
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
    Saisie.lie(&qorctl::StdSais::Recherche, [this](int Index, int) { Saisie_Recherche(Index); });
    Saisie.lie(&forms::Control::GotFocus, [this](int Index) { Saisie_GotFocus(Index); });
    // Typing a date forgets the period chosen in the pop-up; leaving the field closes it.
    Saisie.lie(&qorctl::StdSais::Change, [this](int Index) {
        if (Index == ChampDebut || Index == ChampFin) core::EffacePeriode(Saisie(Index));
    });
    Saisie.lie(&qorctl::StdSais::Sortie, [this](int Index) { Saisie_Sortie(Index); });
    Coche.lie(&forms::Control::GotFocus, [](int) {
        core::AfficheStatut(
            QStringLiteral("Cocher cette case pour confirmer toute opération de délettrage."));
    });
}

void FrmDelettrage::Construit()
{
    Caption(kTitreDelettrage);
    BorderStyle(forms::vbFixedDialog);
    KeyPreview(true);
    Move(0, 0, 6000, 3000);
    const struct
    {
        int index;
        const char* libelle;
        int x, y, largeur;
    } champs[] = { { ChampCompte, "Compte :", 1900, 150, 3800 }, { ChampDebut, "Date du :", 1900, 570, 1200 },
        { ChampFin, "au", 3500, 570, 1200 }, { ChampCode, "Carac. Lettrage :", 1900, 990, 700 } };
    // The label "au" sits between the two dates instead of in the left column: the first date
    // spans 1900 to 3100, the label 3150 to 3450, the second date 3500 to 4700, and the period
    // name starts at 4800. Widening one of them means moving those on its right.
    for (const auto& c : champs) {
        qorctl::StdLabel& t = Texte.cree(c.index);
        t.Caption(QString::fromUtf8(c.libelle));
        t.Move(c.index == ChampFin ? 3150 : 120, c.y + 30, c.index == ChampFin ? 300 : 1700, 300);
        Saisie.cree(c.index).Move(c.x, c.y, c.largeur, 330);
    }
    Saisie(ChampCompte).Param(QStringLiteral("A255 @FILTRE RCH Sel=-1"));
    for (int i : { ChampDebut, ChampFin }) {
        Saisie(i).TypeChamp(2);
        Saisie(i).Format(QStringLiteral("JMA"));
        Saisie(i).Param(QStringLiteral("D JMA RCH "));
    }
    // The name of the period chosen in the pop-up.
    qorctl::StdSais& periode = Saisie.cree(ChampCodePeriode);
    periode.Param(QStringLiteral("A30"));
    periode.Move(4800, 570, 1100, 330);
    Saisie(ChampCode).Format(QStringLiteral("M;3"));
    qorctl::StdCoche& coche = Coche.cree(CocheConfirmer);
    coche.Caption(QStringLiteral("Confirmer dépointage :"));
    coche.Move(120, 1410, 2500, 300);
    qorctl::StdBout& valider = Bouton.cree(1);
    valider.Caption(QStringLiteral("&Valider;F2"));
    valider.Move(1380, 2010, 1500, 420);
    qorctl::StdBout& quitter = Bouton.cree(0);
    quitter.Caption(QStringLiteral("&Quitter;Ech"));
    quitter.Move(3060, 2010, 1500, 420);
}

void FrmDelettrage::Form_Load()
{
    HelpContextID(kAide);
    const core::DossierOuvert& d = core::dossier();
    // "Exercices N et N+1" at opening.
    Saisie(ChampDebut).Text(core::EstVide(d.DateDebutExercices) ? QString() : vb::Format(d.DateDebutExercices, QStringLiteral("dd/mm/yy")));
    Saisie(ChampFin).Text(core::EstVide(d.DateFinExercices) ? QString() : vb::Format(d.DateFinExercices, QStringLiteral("dd/mm/yy")));
    // The period name is filled after both dates, because the Change handler of a date field calls
    // EffacePeriode.
    Saisie(ChampCodePeriode).Text(QStringLiteral("Exercices N et N+1"));
    core::EnregistrePeriode(QStringLiteral("JMA"), Saisie(ChampDebut), &Saisie(ChampFin),
        core::ChampCodePeriode(&Saisie(ChampCodePeriode)));
    core::RestaurePositionFiche(*this);
}

void FrmDelettrage::Form_Activate()
{
    forms::Screen::MousePointer(forms::vbDefault);
    core::AfficheStatut(QString());
}

void FrmDelettrage::Form_Deactivate()
{
    core::FermePeriode(*this);
}

// Checks a field as it loses the focus. Nothing is checked when another form has taken over or
// when the focus goes to Quitter, so a wrong entry cannot keep the user from leaving. A refused
// entry ends the method before Enter can start the run.
void FrmDelettrage::Saisie_Sortie(int Index)
{
    try {
        if (forms::Screen::ActiveForm() != this) return;
        if (forms::Screen::ActiveControl() == &Bouton(0)) return;
        if (core::RemetSaisieErronee(Saisie(Index))) return;
        if (Index != ChampDebut && Index != ChampFin) return;
        core::FermePeriode(*this);
        // Enter on a date validates as F2.
        if (qorctl::KeyLostFocus() == forms::vbKeyReturn) Bouton_Click(1);
    } catch (const vb::Erreur&) {
        if (core::GereErreur(kTitreDelettrage + QStringLiteral(" (SLF)"))) forms::Unload(*this);
    }
}

void FrmDelettrage::Saisie_GotFocus(int Index)
{
    core::AfficheStatut(Index == ChampCompte ? QStringLiteral("F4 : Recherche compte")
            : Index == ChampDebut || Index == ChampFin ? QStringLiteral("F4 : Calendrier, périodes prédéfinies")
                                                       : QString());
}

void FrmDelettrage::Saisie_Recherche(int Index)
{
    // The filter keeps the accounts whose FlcLet is true, which Jet stores as -1.
    if (Index == ChampCompte) lists::ChoixDansVue(*this, QStringLiteral("LPC"), false, QStringLiteral("PlanCp.FlcLet = -1"));
    else if (Index == ChampDebut || Index == ChampFin) core::BasculePeriode(*this);
    else core::ecran().Bip();
}

void FrmDelettrage::FromQorListe(lists::Liste& liste, const QString& typeListe, int& indexBouton)
{
    if (typeListe.toUpper() != QLatin1String("LPC") || indexBouton != session::ActionChoixListe) return;
    // The accounts picked in the list, joined with commas (the current one when none is marked).
    const QString comptes = editions::ListeSelection(liste);
    liste.Ferme();
    Saisie(ChampCompte).Text(comptes);
}

// Builds the full request from the fields as they stand at the call, not from the one Bouton_Click
// made for its check. The code is put in upper case, so "aa" and "AA" ask for the same thing.
int FrmDelettrage::Delettre()
{
    DemandeDelettrage d;
    d.comptes = Saisie(ChampCompte).Text().trimmed();
    d.debut = dateSaisie(Saisie(ChampDebut).Text());
    d.fin = dateSaisie(Saisie(ChampFin).Text());
    d.code = Saisie(ChampCode).Text().trimmed().toUpper();
    d.confirmer = Coche(CocheConfirmer).Value() != 0;
    // The namespace is needed: inside the class the plain name finds the member, which takes no
    // argument.
    return lettering::Delettre(d);
}

void FrmDelettrage::Bouton_Click(int Index)
{
    try {
        if (Index == 0) {
            forms::Unload(*this);
            return;
        }
        // This request serves only the check and the log line, so it holds just the accounts and
        // the code; the dates and the confirmation box are read later by Delettre.
        DemandeDelettrage d;
        d.comptes = Saisie(ChampCompte).Text().trimmed();
        d.code = Saisie(ChampCode).Text().trimmed().toUpper();
        const QString refus = RefusDelettrage(d);
        if (!refus.isEmpty()) {
            core::MsgBoite(refus, QStringLiteral("Erreur de saisie"));
            return;
        }
        // The buttons are given as Oui then Non, and only the answer 1 goes on; anything else
        // leaves the entries and the fields as they are.
        if (core::MsgBoite(QStringLiteral("?#Confirmez-vous le délettrage des écritures "), QStringLiteral("Validation"),
                QStringLiteral("&Oui;+-&Non"), kAide)
            != 1)
            return;
        core::AfficheStatut(QStringLiteral("Traitement en cours..."));
        forms::Screen::MousePointer(forms::vbHourglass);
        // Logged before the run, so the call is made even when the run then fails with an error.
        session::JournalUtilisateur(QStringLiteral("Quotidien"), QStringLiteral("Délettrage des écritures sur le compte ") + d.comptes);
        const int n = Delettre();
        forms::Screen::MousePointer(forms::vbDefault);
        core::AfficheStatut(QString());
        core::MsgBoite(MessageFinDelettrage(n), kTitreDelettrage);
    } catch (const vb::Erreur&) {
        // The error may come while the hourglass is on, so the pointer is put back before
        // GereErreur is called.
        forms::Screen::MousePointer(forms::vbDefault);
        if (core::GereErreur(kTitreDelettrage + QStringLiteral(" (BC)"))) forms::Unload(*this);
    }
}

void FrmDelettrage::Form_KeyDown(int& KeyCode, int Shift)
{
    try {
        // Enter on the confirmation box validates as F2.
        if (KeyCode == forms::vbKeyReturn && Shift == 0
            && forms::Screen::ActiveControl() == &Coche(CocheConfirmer)) {
            // KeyCode is passed by reference; setting it to 0 marks the key as used, so Enter has
            // no second effect after the run.
            KeyCode = 0;
            Bouton_Click(1);
            return;
        }
        if (KeyCode == forms::vbKeyF7) {
            KeyCode = 0;
            if (forms::Screen::ActiveControl() == &Saisie(ChampCompte)) {
                const QString compte = session::OuvreFicheListe(QStringLiteral("LPC"), Saisie(ChampCompte).Text().trimmed());
                // An empty code coming back from the record sheet keeps the account already typed.
                if (!compte.isEmpty()) Saisie(ChampCompte).Text(compte);
            } else {
                core::ecran().Bip();
            }
            return;
        }
        core::GereTouches(*this, KeyCode, Shift);
    } catch (const vb::Erreur&) {
        if (core::GereErreur(kTitreDelettrage + QStringLiteral(" (FKD)"))) forms::Unload(*this);
    }
}

void FrmDelettrage::Form_KeyPress(int& KeyAscii)
{
    // Escape also arrives here as a character after its key press; it is dropped so that only the
    // key press counts.
    if (KeyAscii == forms::vbKeyEscape) KeyAscii = 0;
}

// A close that does not come from code is cancelled and replaced by the Quitter button. The Unload
// made there comes back with vbFormCode and passes at the first line, so the two do not loop.
void FrmDelettrage::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    if (UnloadMode == forms::vbFormCode) return;
    Cancel = 1;
    Bouton_Click(0);
}

void FrmDelettrage::Form_Unload(int&)
{
    // The position is stored while the window still exists, and LiberePeriodes undoes the
    // EnregistrePeriode of Form_Load before the window is closed.
    core::MemorisePositionFiche(*this);
    core::LiberePeriodes(*this);
    core::FermeFenetre(*this);
}

void enregistreFrmDelettrage()
{
    // The values passed by the opener are ignored, as this window takes none. The form is loaded
    // first, so its fields are filled before it is shown over the active form.
    session::EnregistreOuvreur(QStringLiteral("FrmDelettrage"), [](const QVariantList&) {
        FrmDelettrage& f = forms::Nouvelle<FrmDelettrage>();
        forms::Load(f);
        core::OuvreFenetre(forms::Screen::ActiveForm(), f);
    });
}

} // namespace lettering
