/*
 * Runs the window that exports the open company's entries or its trial balance as an EDIFICAS
 * file. Construit lays out the controls, Form_Load takes the option and fills in the defaults, and
 * the two message boxes decide through Coche_Click which half of the criteria is enabled.
 * Validating goes from Bouton_Click to Exporte, which checks with VerifieSaisie, copies the
 * controls into a selection structure and hands it to the export routine. The controls themselves
 * hold the state: Balance() and the two selection methods read them at the moment of the run.
 */
#include "exports/fenetres/frmedi.h"

#include "core/ecran.h"
#include "core/etat.h"
#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/fichiers.h"
#include "core/fenetres/outils.h"
#include "core/fenetres/periodes.h"
#include "core/fenetres/positions.h"
#include "core/fenetres/saisies.h"
#include "core/fenetres/touches.h"
#include "core/fichiers.h"
#include "core/gereerreur.h"
#include "core/modbase.h"
#include "core/msgboite.h"
#include "core/statut.h"
#include "core/valeurs.h"
#include "editions/criteres.h"
#include "exports/edificas.h"
#include "exports/fenetres/verification.h"
#include "lists/fenetres/ouverture.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/vb/erreur.h"
#include "platform/vb/format.h"
#include "platform/vb/operations.h"
#include "session/acces.h"
#include "session/commandes.h"
#include "session/listes.h"

#include <algorithm>
#include <cmath>

namespace exports {

namespace {

    const QString kTitreEdificas = QStringLiteral("Export EDIFICAS");

} // namespace

// The bindings are made on the control arrays, before Construit creates their elements, so one
// handler serves a whole array and tells the members apart by Index.
FrmEdi::FrmEdi()
    : FenetreExport(QStringLiteral("FrmEdi"), kTitreEdificas)
{
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
    BoutonParcourir.lie(&forms::CommandButton::Click, [this](int) { ChoisitFichier(Balance()); });
    Coche.lie(&forms::Control::Click, [this](int Index) { Coche_Click(Index); });
    Saisie.lie(&forms::Control::GotFocus, [this](int Index) { Saisie_GotFocus(Index); });
    Saisie.lie(&qorctl::StdSais::Recherche, [this](int Index, int) { Saisie_Recherche(Index); });
    Saisie.lie(&forms::Control::KeyPress, [this](int Index, int& k) { Saisie_KeyPress(Index, k); });
    // The two dates and the period text are tied together in core by EnregistrePeriode, called
    // from Form_Load. Changes to a date, and leaving it, are therefore passed on to core and not
    // handled here.
    Saisie.lie(&qorctl::StdSais::Change, [this](int Index) {
        if (Index == ChampDu || Index == ChampAu) core::EffacePeriode(Saisie(Index));
    });
    Saisie.lie(&qorctl::StdSais::Sortie, [this](int Index) {
        if (Index == ChampDu || Index == ChampAu) core::FermePeriode(*this);
    });
}

void FrmEdi::Construit()
{
    Caption(kTitreEdificas);
    BorderStyle(forms::vbFixedDialog);
    KeyPreview(true);
    Move(0, 0, 7800, 6300);
    // The label starts 30 below the given height and is 300 high, so it ends level with a field of
    // 330 placed at the same height: for y = 150, both end at 480.
    auto libelle = [this](int index, const QString& texte, double x, double y, double largeur) {
        qorctl::StdLabel& t = Texte.cree(index);
        t.Caption(texte);
        t.Move(x, y + 30, largeur, 300);
    };
    libelle(0, QStringLiteral("Fichier à exporter:"), 120, 150, 1700);
    Saisie.cree(ChampFichier).Move(1900, 150, 4900, 330);
    Saisie(ChampFichier).Param(QStringLiteral("A255"));
    qorctl::StdBout& parcourir = BoutonParcourir.cree(0);
    parcourir.Caption(QStringLiteral("..."));
    parcourir.Move(6900, 150, 450, 330);
    Coche.cree(CocheEcritures).Caption(QStringLiteral("Ecritures (message ENTREC)"));
    Coche(CocheEcritures).Move(120, 600, 3500, 300);
    Coche.cree(CocheBalance).Caption(QStringLiteral("Balance (message BALANC)"));
    Coche(CocheBalance).Move(3800, 600, 3500, 300);

    // The entries' frame.
    qorctl::StdCarre& ecritures = Cadre.cree(0);
    ecritures.Caption(QStringLiteral("Sélection sur les écritures"));
    // The frame covers heights 1050 to 2750, and the fields it surrounds are placed in the
    // window's coordinates (1350, 1850), not relative to the frame. Moving it means changing their
    // positions as well.
    ecritures.Move(120, 1050, 7400, 1700);
    libelle(1, QStringLiteral("Date du :"), 240, 1350, 1000);
    Saisie.cree(ChampDu).Move(1300, 1350, 1200, 330);
    libelle(2, QStringLiteral("au"), 2600, 1350, 300);
    Saisie.cree(ChampAu).Move(2950, 1350, 1200, 330);
    for (int i : { ChampDu, ChampAu }) {
        Saisie(i).TypeChamp(2);
        Saisie(i).Format(QStringLiteral("JMA"));
        Saisie(i).Param(QStringLiteral("D JMA RCH "));
    }
    // Display only: the field names the period that the two dates stand for. ActiveCriteres leaves
    // it out, so it stays disabled for both messages.
    Saisie.cree(ChampPeriode).Move(4300, 1350, 3000, 330);
    Saisie(ChampPeriode).Enabled(false);
    const struct
    {
        int index;
        const char* texte;
        double x, y;
    } coches[] = { { CocheValidees, "Validées:", 240, 1850 }, { CocheBrouillard, "Brouillard:", 2600, 1850 },
        { CocheSimulation, "Simulation:", 4900, 1850 }, { CocheReports, "Reports à nouveau:", 4900, 1850 },
        { CocheMouvementes, "Mouvementés:", 240, 3550 }, { CocheNonMouvementes, "Non Mouvementés:", 2600, 3550 },
        { CocheSoldes, "Soldés:", 240, 3950 }, { CocheNonSoldes, "Non Soldés:", 2600, 3950 } };
    for (const auto& c : coches) {
        qorctl::StdCoche& x = Coche.cree(c.index);
        x.Caption(QString::fromUtf8(c.texte));
        x.Move(c.x, c.y, 2200, 300);
    }

    // The accounts' frame.
    qorctl::StdCarre& comptes = Cadre.cree(1);
    comptes.Caption(QStringLiteral("Sélection sur les comptes"));
    comptes.Move(120, 2850, 7400, 1500);
    libelle(4, QStringLiteral("Comptes :"), 240, 3100, 1000);
    Saisie.cree(ChampComptes).Move(1300, 3100, 6000, 330);
    Saisie(ChampComptes).Param(QStringLiteral("A255 @FILTRE RCH Sel=-1"));

    Progress.Move(120, 4500, 7400, 300);
    Progress.Visible(false);
    qorctl::StdBout& valider = Bouton.cree(1);
    valider.Caption(QStringLiteral("&Valider;F2"));
    valider.Move(2200, 5100, 1500, 420);
    qorctl::StdBout& quitter = Bouton.cree(0);
    quitter.Caption(QStringLiteral("&Quitter;Ech"));
    quitter.Move(3900, 5100, 1500, 420);
}

// The window unloads itself when PrendOption refuses, or when GereErreur asks for it after an
// error. The opener in enregistreFrmEdi tests Loaded() for that reason before showing it.
void FrmEdi::Form_Load()
{
    try {
        if (!PrendOption()) {
            forms::Unload(*this);
            return;
        }
        const core::DossierOuvert& d = core::dossier();
        Saisie(ChampDu).Text(core::JjMmAa(d.DateDebutExercices));
        Saisie(ChampAu).Text(core::JjMmAa(d.DateFinExercices));
        Saisie(ChampPeriode).Text(QStringLiteral("Exercices N et N+1 "));
        Saisie(ChampComptes).Text(QStringLiteral("Tout"));
        // Registered once the dates and the period text have their defaults, which run from the
        // start to the end of the company's financial years.
        core::EnregistrePeriode(
            QStringLiteral("JMA"), Saisie(ChampDu), &Saisie(ChampAu), &Saisie(ChampPeriode));
        for (int i : { CocheValidees, CocheBrouillard, CocheMouvementes, CocheNonMouvementes, CocheSoldes, CocheNonSoldes })
            Coche(i).Value(1);
        // Simulation is never exported: its box gives its place to the carry-forward lines.
        Coche(CocheSimulation).Value(0);
        Coche(CocheSimulation).Visible(false);
        Coche(CocheSimulation).Enabled(false);
        // One message is ticked and the other not, the state that Coche_Click then preserves.
        // ActiveCriteres is called outright below, so the enabled fields are right whether or not
        // these writes raise a Click.
        Coche(CocheEcritures).Value(1);
        Coche(CocheBalance).Value(0);
        ActiveCriteres();
        core::RestaurePositionFiche(*this);
    } catch (const vb::Erreur&) {
        if (core::GereErreur(kTitreEdificas + QStringLiteral(" (FL)"))) forms::Unload(*this);
    }
}

// Enables or disables the criteria without touching their values: dates or accounts entered for
// one message are still there when the user switches to the other and back.
void FrmEdi::ActiveCriteres()
{
    const bool ecritures = Coche(CocheEcritures).Value() != 0;
    for (forms::Control* c : std::initializer_list<forms::Control*> { &Saisie(ChampDu), &Saisie(ChampAu), &Coche(CocheValidees),
             &Coche(CocheBrouillard), &Coche(CocheReports) })
        c->Enabled(ecritures);
    const bool balance = Coche(CocheBalance).Value() != 0;
    for (forms::Control* c : std::initializer_list<forms::Control*> { &Saisie(ChampComptes), &Coche(CocheMouvementes),
             &Coche(CocheNonMouvementes), &Coche(CocheSoldes), &Coche(CocheNonSoldes) })
        c->Enabled(balance);
}

void FrmEdi::Coche_Click(int Index)
{
    // The two messages exclude each other.
    if (Index == CocheEcritures || Index == CocheBalance) {
        const int autre = Index == CocheEcritures ? CocheBalance : CocheEcritures;
        // The other box takes the opposite value, so unticking one ticks the other and one of them
        // stays on. Ticking the balance gives voulu = 0 and clears the entries. The comparison
        // below stops the exchange if that write raises a Click in turn: the first box already has
        // the value wanted.
        const int voulu = Coche(Index).Value() != 0 ? 0 : 1;
        if (Coche(autre).Value() != voulu) Coche(autre).Value(voulu);
        ActiveCriteres();
    }
}

void FrmEdi::Saisie_GotFocus(int Index)
{
    core::AfficheStatut(Index == ChampDu || Index == ChampAu ? QStringLiteral("F4 : Calendrier, Périodes prédefinies")
            : Index == ChampComptes                          ? QStringLiteral("F4 : Sélection Filtre Comptes")
                                                             : QString());
}

// F4 depends on the field: the dates open or close the period chooser, the accounts open the list
// "LPC", and the file field opens the same dialog as the "..." button.
void FrmEdi::Saisie_Recherche(int Index)
{
    if (Index == ChampDu || Index == ChampAu) core::BasculePeriode(*this);
    else if (Index == ChampComptes) lists::ChoixDansVue(*this, QStringLiteral("LPC"));
    else if (Index == ChampFichier) ChoisitFichier(Balance());
}

// Enter in a field acts as a button: it quits while the file name is blank and validates once
// there is one. The key is set to 0 so that the field does not handle it too.
void FrmEdi::Saisie_KeyPress(int, int& KeyAscii)
{
    if (KeyAscii != forms::vbKeyReturn) return;
    KeyAscii = 0;
    core::SimuleClic(Saisie(ChampFichier).Text().trimmed().isEmpty() ? Bouton(0) : Bouton(1));
}

// Copies the boxes of both halves, disabled ones included, and s.balance tells which message is
// meant. The path is trimmed here as it is in Exporte, so the name checked is the name written.
bool FrmEdi::VerifieSaisie()
{
    SaisieExport s;
    s.balance = Balance();
    s.validees = Coche(CocheValidees).Value() != 0;
    s.brouillard = Coche(CocheBrouillard).Value() != 0;
    s.simulation = Coche(CocheSimulation).Value() != 0;
    s.mouvementes = Coche(CocheMouvementes).Value() != 0;
    s.nonMouvementes = Coche(CocheNonMouvementes).Value() != 0;
    s.soldes = Coche(CocheSoldes).Value() != 0;
    s.nonSoldes = Coche(CocheNonSoldes).Value() != 0;
    s.chemin = Saisie(ChampFichier).Text().trimmed();
    return VerifieSaisieExport(s, kTitreEdificas, Saisie(ChampFichier));
}

SelectionEcritures FrmEdi::selectionEcritures() const
{
    SelectionEcritures s;
    s.du = Saisie(ChampDu).Text().trimmed();
    s.au = Saisie(ChampAu).Text().trimmed();
    s.reports = Coche(CocheReports).Value() != 0;
    s.valides = Coche(CocheValidees).Value() != 0;
    s.brouillards = Coche(CocheBrouillard).Value() != 0;
    s.simulations = Coche(CocheSimulation).Value() != 0;
    return s;
}

SelectionComptes FrmEdi::selectionComptes() const
{
    SelectionComptes s;
    const QString comptes = Saisie(ChampComptes).Text().trimmed();
    // An emptied accounts field means every account, the same word that Form_Load puts there.
    s.comptes = comptes.isEmpty() ? QStringLiteral("Tout") : comptes;
    s.mouvementes = Coche(CocheMouvementes).Value() != 0;
    s.nonMouvementes = Coche(CocheNonMouvementes).Value() != 0;
    s.soldes = Coche(CocheSoldes).Value() != 0;
    s.nonSoldes = Coche(CocheNonSoldes).Value() != 0;
    return s;
}

void FrmEdi::Exporte()
{
    if (!VerifieSaisie()) return;
    const QString chemin = Saisie(ChampFichier).Text().trimmed();
    if (core::FichierExiste(chemin)
        && core::MsgBoite(QStringLiteral("?#Le fichier existe déjà . Voulez-vous l'écraser ?"),
               kTitreEdificas, QStringLiteral("+&Oui;-&Non"))
            != 1)
        return;
    // Read once, so that the export called, the end of the progress bar and the closing of the
    // window all follow the same message.
    const bool balance = Balance();
    SuiviFenetreExport suivi(*this);
    const ResultatExport r = balance ? ExporteBalance(chemin, selectionComptes(), &suivi)
                                     : ExporteEcritures(chemin, selectionEcritures(), &suivi);
    forms::Screen::MousePointer(forms::vbDefault);
    if (balance && r.ecrit) FinProgress();
    // Shown before the window is unloaded, since its caption serves as the title. An empty message
    // shows no box.
    if (!r.message.isEmpty()) core::MsgBoite(r.message, Caption());
    // After the balance the window has done its work; after the entries it stays for another.
    if (balance && r.ecrit) forms::Unload(*this);
}

void FrmEdi::Bouton_Click(int Index)
{
    if (Index == 0) {
        forms::Unload(*this);
        return;
    }
    try {
        Exporte();
    } catch (const vb::Erreur&) {
        // An exception skips the reset of the pointer in Exporte, so it is done here, before the
        // error is shown. The code added to the caption tells which message was running, and
        // Loaded() is tested because the window may already be gone.
        forms::Screen::MousePointer(forms::vbDefault);
        core::GereErreur(Caption() + (Balance() ? QStringLiteral(" (EB)") : QStringLiteral(" (EE)")));
        if (Loaded()) forms::Unload(*this);
    }
}

void enregistreFrmEdi()
{
    session::EnregistreOuvreur(QStringLiteral("FrmEdi"), [](const QVariantList&) {
        FrmEdi& f = forms::Nouvelle<FrmEdi>();
        forms::Load(f);
        // Form_Load may have unloaded the window during Load; it is then not shown.
        if (f.Loaded()) core::OuvreFenetre(forms::Screen::ActiveForm(), f);
    });
}

} // namespace exports
