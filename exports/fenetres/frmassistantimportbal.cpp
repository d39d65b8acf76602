/*
 * Leads the user through four pages that choose a balance file, preview its rows and import them.
 * AffichePage is the centre: it records the move in m_pages, slides the page in, then resets the
 * file page or fills the preview. The slide and the import let pending events run, so m_ouverte
 * stops work on a closed window, m_changementEnCours holds back the page buttons, and a disabled
 * "Quitter" marks an import in progress. ImporteBalance shows the last page itself, without a
 * slide. The access option is taken in Form_Load and given back in Form_Unload.
 */
#include "exports/fenetres/frmassistantimportbal.h"

#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/fichiers.h"
#include "core/fenetres/saisies.h"
#include "core/fenetres/touches.h"
#include "core/gereerreur.h"
#include "core/msgboite.h"
#include "core/servicesecran.h"
#include "dialogs/fenetres/decorassistant.h"
#include "exports/fenetres/fichiersrecents.h"
#include "exports/importbalance.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/vb/erreur.h"
#include "platform/win/chemins.h"
#include "session/acces.h"
#include "session/commandes.h"
#include "session/utilitaires.h"

#include <QFileInfo>

#include <utility>

namespace exports {

namespace {

    const QString kTitreImportBalance = QStringLiteral("IMPORT DE BALANCE / REPORTS A NOUVEAU");
    const QString kRetourLigne = QStringLiteral("\r\n");
    const QString kRecentsImport = QStringLiteral("INTEGREBALANCE");
    const QString kPrecedent = QStringLiteral("Cliquez sur le bouton \"Précédent\" pour choisir un autre fichier.");
    constexpr int kOptionBalance = 141;
    constexpr int kPagesImport = 4;
    // The rectangle every page takes once in place.
    constexpr double kPageGauche = 120, kPageHaut = 540, kPageLargeur = 9300, kPageHauteur = 5300;

    // The pieces, each after one blank, then a line break.
    QString pieces(std::initializer_list<const char*> l)
    {
        // The result holds no line break: pieces({"a", "b"}) gives " a b", and TextesAccueil adds
        // the breaks.
        QString t;
        for (const char* p : l)
            t += u' ' + QString::fromUtf8(p);
        return t;
    }

    QString TextesAccueil(int n)
    {
        if (n == 0)
            return pieces({ "      Cet assistant vous permet d'importer une balance comptable, ",
                       "et génèrera automatiquement la pièce de reports à nouveau correspondante.",
                       "La balance importée doit correspondre à votre balance sur l'exercice N-1.",
                       "La pièce de reports à nouveau sera créée au premier jour de votre exercice N",
                       "sur le journal d'opérations diverses paramétré dans les renseignements généraux." })
                + kRetourLigne;
        return pieces({ "NB : Cette option doit être utilisée lorsque vous créez un nouveau dossier",
                   "dans le logiciel, mais que la société correspondante a déjà eu une activité",
                   "comptable sur l'exercice précédent.",
                   "Vous ne devez pas utiliser cette option si votre dossier comporte déjà ",
                   "une pièce de reports à nouveau." })
            + kRetourLigne
            + pieces({ "Il est fortement déconseillé d'utiliser cette option si vous avez déjà saisi",
                "des écritures sur l'exercice courant.",
                "Celles-ci pourraient rentrer en conflit avec les écritures générées automatiquement",
                "par l'import de balance." });
    }

} // namespace

FrmAssistantImportBal::FrmAssistantImportBal()
    : Form(QStringLiteral("FrmAssistantImportBal"))
{
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
    Saisie.lie(&qorctl::StdSais::Recherche, [this](int, int) { ChoisitFichier(); });
    // Leaving the field also records a name typed by hand, which does not pass through
    // ChoisitFichierRecent.
    Saisie.lie(&qorctl::StdSais::Sortie,
        [this](int) { session::AjouteFichierRecent(kRecentsImport, Saisie(0).Text()); });
    Saisie.lie(&forms::Control::GotFocus, [this](int) { Texte0(2).Caption(QString()); });
    // Goes straight from the end page to the file page. AffichePage(1) clears the row count, and
    // RazPageFichier enables the file field that the import disabled.
    TexteClic.lie(&forms::CommandButton::Click, [this](int) { AffichePage(1); });
}

void FrmAssistantImportBal::Construit()
{
    Caption(kTitreImportBalance);
    BorderStyle(forms::vbFixedDialog);
    KeyPreview(true);
    Move(0, 0, 9600, 6900);
    LabelLiasse.Caption(kTitreImportBalance);
    LabelLiasse.Move(120, 60, 9000, 400);
    for (int p = 0; p < kPagesImport; ++p) {
        qorctl::StdCarre& page = Page.cree(p);
        page.Move(kPageGauche, kPageHaut, kPageLargeur, kPageHauteur);
        page.Visible(p == 0);
        qorctl::StdLabel& t = Titre.cree(p);
        t.Container(page);
        t.Move(120, 120, 9000, 350);
        qorctl::StdLabel& x = Texte0.cree(p);
        x.Container(page);
        x.Move(120, 500, 9000, 350);
    }
    for (int i = 0; i < 2; ++i) {
        qorctl::StdLabel& t = Text1.cree(i);
        t.Container(Page(0));
        t.Move(120, 200 + i * 2400, 9000, 2300);
    }
    // Page 1: the file.
    qorctl::StdLabel& explication = Texte2.cree(1);
    explication.Container(Page(1));
    explication.Move(120, 900, 9000, 2600);
    qorctl::StdSais& fichier = Saisie.cree(0);
    fichier.Container(Page(1));
    fichier.Move(120, 3600, 8000, 330);
    fichier.Param(QStringLiteral("A255 RCH=BAS Sel=-1"));
    // Page 2: the preview.
    txtWait.Container(Page(2));
    txtWait.Move(120, 1500, 9000, 400);
    grdBal.Container(Page(2));
    grdBal.Move(120, 900, 9000, 3000);
    ProgressBar1.Container(Page(2));
    ProgressBar1.Move(120, 4700, 9000, 250);
    for (int p = 1; p <= 2; ++p) {
        qorctl::StdLabel& l = lblVert.cree(p);
        l.Container(Page(p));
        l.Move(120, 4000, 9000, 300);
        qorctl::StdLabel& t = Texte1.cree(p);
        t.Container(Page(p));
        t.Move(120, 4350, 9000, 300);
    }
    // Page 3: the end.
    qorctl::StdBout& clic = TexteClic.cree(3);
    clic.Container(Page(3));
    clic.Caption(QStringLiteral("Cliquez ici"));
    clic.Move(120, 1500, 1400, 400);
    qorctl::StdLabel& nouvel = Texte5.cree(3);
    nouvel.Container(Page(3));
    nouvel.Caption(QStringLiteral("pour générer un nouvel import."));
    nouvel.Move(1625, 1550, 6000, 400);
    const struct
    {
        int index;
        const char* texte;
        double x;
    } boutons[] = { { BoutonInformations, "&Informations", 120 }, { BoutonPrecedent, "&Précédent", 2900 }, { BoutonSuivant, "&Suivant;F2", 4550 },
        { BoutonTerminer, "&Terminer;F2", 6200 }, { BoutonQuitter, "&Quitter;Ech", 7850 } };
    // The last four start 1650 apart and are 1550 wide, which leaves 100 between them. "Suivant"
    // and "Terminer" both show F2; Form_KeyDown picks one by the page.
    for (const auto& b : boutons) {
        qorctl::StdBout& x = Bouton.cree(b.index);
        x.Caption(QString::fromUtf8(b.texte));
        x.Move(b.x, 6000, 1550, 420);
    }
}

void FrmAssistantImportBal::Form_Load()
{
    try {
        // On refusal the window unloads itself during its own load; m_optionPrise stays false, so
        // Form_Unload releases nothing, and the opener finds Loaded() false and shows nothing.
        if (!(m_optionPrise = session::VerifAccesPoste(kOptionBalance))) {
            forms::Unload(*this);
            return;
        }
        Bouton(BoutonPrecedent).Enabled(false);
        Bouton(BoutonTerminer).Enabled(false);
        Bouton(BoutonSuivant).Enabled(true);
        Titre(1).Caption(QStringLiteral("Sélection du fichier à importer"));
        Texte0(1).Caption(QStringLiteral("Sélectionnez le fichier que vous souhaitez importer."));
        Texte2(1).Caption(QStringLiteral("Le fichier doit être au format texte (ASCII).") + kRetourLigne
            + QStringLiteral("Il doit être composé de 4 champs (Compte, Libellé, Débit, Crédit),")
            + kRetourLigne + QStringLiteral("séparés par des \";\", comme dans l'exemple ci-dessous : ")
            + kRetourLigne + kRetourLigne + kRetourLigne + QStringLiteral("101000000;Capital;0;80000;")
            + kRetourLigne + QStringLiteral("106000000;Réserves;0;8000;") + kRetourLigne
            + QStringLiteral("...") + kRetourLigne + kRetourLigne
            + QStringLiteral("Le fichier n'est pas limité en nombre de lignes."));
        Titre(2).Caption(QStringLiteral("Aperçu avant import"));
        Titre(3).Caption(QStringLiteral("Traitement terminé."));
        Texte0(3).Caption(QStringLiteral("L'import est maintenant réalisé."));
        Text1(0).Caption(TextesAccueil(0));
        Text1(1).Caption(TextesAccueil(1));
        // Set before the first AffichePage: glissePage gives up while this is false and would
        // leave page 0 with the zero width it starts from.
        m_ouverte = true;
        m_pages.recommence();
        AffichePage(0);
        dialogs::DecoreAssistant(*this, Page(0));
    } catch (const vb::Erreur&) {
        if (core::GereErreur(kTitreImportBalance + QStringLiteral(" (FL)"))) forms::Unload(*this);
    }
}

// Puts the file page back to its state before a run. ImporteBalance disables the file field and
// its prompt, so without this a second import could not name another file.
void FrmAssistantImportBal::RazPageFichier()
{
    lblVert(1).Caption(QStringLiteral("Cliquez sur le bouton \"Suivant\" pour avoir un aperçu du fichier ..."));
    ProgressBar1.Value(0);
    Texte1(1).Caption(QString());
    Texte0(1).Enabled(true);
    Saisie(0).Enabled(true);
}

void FrmAssistantImportBal::AffichePage(int page)
{
    // Asked again during the slide, the change would run inside this one and leave its end (the
    // focus given to a field now hidden) on the wrong page.
    m_changementEnCours = true;
    // Clears the flag on the early return and on an exception too. The normal path clears it by
    // hand further down, before the waiting button is replayed, or Bouton_Click would only queue
    // that button again.
    struct Fin
    {
        FrmAssistantImportBal& w;
        ~Fin() { w.m_changementEnCours = false; }
    } fin { *this };
    // The page is read back from m_pages, which decides where the move ends; the buttons and the
    // slide follow that page.
    m_pages.va(page);
    page = m_pages.courante();
    Bouton(BoutonPrecedent).Enabled(page != 0 && page != 3);
    Bouton(BoutonSuivant).Enabled(page != 2 && page != 3);
    Bouton(BoutonTerminer).Enabled(page == 2);
    glissePage(m_pages.precedente(), page);
    if (!m_ouverte) return;
    grdBal.Visible(false);
    if (page == 1) {
        Texte1(2).Caption(QString());
        m_lignes = 0;
        RazPageFichier();
        core::DonneFocus(Saisie(0));
        Bouton(BoutonInformations).Enabled(true);
    } else if (page == 2) {
        ApercuFichier();
    }
    m_changementEnCours = false;
    // The slot is emptied before the replay, so a click made during the replayed change can wait
    // in its turn. Bouton_Click tests Enabled again: a "Terminer" pressed while page 2 was sliding
    // in runs the import only if the preview found rows.
    if (const int bouton = std::exchange(m_boutonEnAttente, -1); bouton >= 0 && m_ouverte)
        Bouton_Click(bouton);
}

void FrmAssistantImportBal::glissePage(int ancienne, int page)
{
    constexpr double pas = 7;
    // Without a valid and different previous page there is no slide, and the final Move alone
    // gives the page its width.
    const bool glisse = ancienne >= 0 && ancienne < kPagesImport && ancienne != page;
    const bool avance = !glisse || page > ancienne;
    for (int p = 0; p < kPagesImport; ++p)
        Page(p).Visible(false);
    Page(page).Move(avance ? kPageGauche : kPageGauche + kPageLargeur, kPageHaut, 0, kPageHauteur);
    Page(page).Visible(true);
    if (glisse) Page(ancienne).Visible(true);
    Page(page).ZOrder(0);
    forms::DoEvents();
    if (glisse) {
        double largeur = 0, gaucheAncienne = kPageGauche, largeurAncienne = kPageLargeur;
        double gauche = avance ? kPageGauche : kPageGauche + kPageLargeur;
        // Forward, the new page widens from the left edge while the old one is pushed right and
        // shrinks. Backward, the new one grows from the right edge: after one step it is at 9413
        // with a width of 7, and the old one is 9293 wide. Both ways take 1329 steps, since 1328
        // steps of 7 make 9296, short of 9300.
        while (m_ouverte && (avance ? largeur <= kPageLargeur : gauche > kPageGauche)) {
            forms::DoEvents();
            if (!m_ouverte) return;
            largeur += pas;
            largeurAncienne = std::max(0.0, largeurAncienne - pas);
            if (avance) {
                gaucheAncienne += pas;
            } else {
                gauche = std::max<double>(kPageGauche, gauche - pas);
            }
            // The last step would overshoot, 1329 times 7 being 9303, so the width is held at
            // 9300.
            Page(page).Move(gauche, kPageHaut, std::min<double>(largeur, kPageLargeur), kPageHauteur);
            Page(ancienne).Move(gaucheAncienne, kPageHaut, largeurAncienne, kPageHauteur);
        }
    }
    if (!m_ouverte) return;
    Page(page).Move(kPageGauche, kPageHaut, kPageLargeur, kPageHauteur);
    if (glisse) {
        Page(ancienne).Visible(false);
        // The page left has shrunk to nothing. Its full rectangle is put back because
        // ImporteBalance shows page 3 by Visible alone: once "Cliquez ici" has slid it away, the
        // next run would otherwise end on a page with no width.
        Page(ancienne).Move(kPageGauche, kPageHaut, kPageLargeur, kPageHauteur);
    }
}

void FrmAssistantImportBal::ApercuFichier()
{
    Bouton(BoutonTerminer).Enabled(false);
    grdBal.Visible(false);
    txtWait.Visible(true);
    const QString fichier = Saisie(0).Text().trimmed();
    if (fichier.isEmpty()) {
        txtWait.Caption(QStringLiteral("Veuillez saisir un fichier"));
        lblVert(2).Caption(kPrecedent);
        return;
    }
    if (!QFileInfo(win::cheminLinux(fichier)).isFile()) {
        core::MsgBoite(QStringLiteral("!#Fichier non trouvé"));
        // This change runs inside the AffichePage(2) that called here, so a waiting button is
        // answered by the inner call, on page 1.
        AffichePage(1);
        return;
    }
    txtWait.Caption(QStringLiteral("Génération de l'aperçu en cours"));
    lblVert(2).Caption(QStringLiteral("Veuillez patienter..."));
    core::SablierEcran sablier;
    const LectureBalance lu = LitFichierBalance(fichier);
    grdBal.Clear();
    // An error does not end the preview by itself: rows read in spite of it are still shown and
    // enable "Terminer". Without rows the wizard stops at the format message.
    if (!lu.erreur.isEmpty()) core::MsgBoite(lu.erreur);
    if (lu.lignes.isEmpty()) {
        txtWait.Caption(QStringLiteral("Le format du fichier n'est pas correct."));
        lblVert(2).Caption(kPrecedent);
        return;
    }
    grdBal.AddItem(QStringLiteral("Compte\tLibellé\tDébit\tCrédit"));
    for (const LigneBalance& l : lu.lignes)
        grdBal.AddItem(l.compte + u'\t' + l.libelle.trimmed() + u'\t' + l.debit + u'\t' + l.credit);
    // The heading row is not counted: 250 accounts give 251 rows in the list and 250 here. The
    // heading is at index 0, so index 1 selects the first account.
    m_lignes = long(lu.lignes.size());
    Texte1(2).Caption(QString::number(m_lignes) + QStringLiteral(" lignes à importer"));
    lblVert(2).Caption(QStringLiteral("Cliquez sur \"Terminer\" pour lancer l'import."));
    Bouton(BoutonTerminer).Enabled(true);
    grdBal.ListIndex(1);
    grdBal.Visible(true);
    txtWait.Visible(false);
}

void FrmAssistantImportBal::ImporteBalance()
{
    // The page order moves on before any event runs, so a second "Terminer" no longer finds page
    // 2. The screen stays on the preview during the run, where the progress bar is.
    m_pages.va(3);
    // The buttons are greyed before the pending events run: a "Quitter" clicked in that gap would
    // unload the window under the run.
    for (int i : { BoutonQuitter, BoutonPrecedent, BoutonSuivant, BoutonTerminer })
        Bouton(i).Enabled(false);
    forms::DoEvents();
    forms::Screen::MousePointer(forms::vbHourglass);
    Texte0(1).Enabled(false);
    Saisie(0).Enabled(false);
    lblVert(2).Caption(QStringLiteral("Vous ne pouvez pas interrompre l'import en cours d'exécution..."));
    // At least 1, so an empty count does not give the bar a zero range; the callback replaces it
    // with the total the import announces.
    ProgressBar1.Max(double(std::max(1L, m_lignes)));
    ProgressBar1.Value(0);
    const QString fichier = Saisie(0).Text().trimmed();
    bool ecrit = false;
    if (!fichier.isEmpty()) {
        // The namespace is needed because the method's own name hides the free function. The
        // callback lets events run during the import; the disabled buttons and Form_QueryUnload
        // keep the user from closing the window meanwhile.
        const ResultatImportBalance r = exports::ImporteBalance(fichier, [this](long fait, long total) {
            ProgressBar1.Max(double(std::max(1L, total)));
            ProgressBar1.Value(double(std::min(fait, total)));
            Texte1(2).Caption(QString::number(fait) + QStringLiteral(" / ") + QString::number(total) + QStringLiteral(" lignes"));
            forms::DoEvents();
        });
        ecrit = r.ecrit;
    }
    // The end page says what happened: nothing is written when the run stops.
    Texte0(3).Caption(ecrit ? QStringLiteral("L'import est maintenant réalisé.") : QStringLiteral("L'import n'a pas été réalisé."));
    for (int p = 0; p < kPagesImport; ++p)
        Page(p).Visible(p == 3);
    Page(3).ZOrder(0);
    Bouton(BoutonQuitter).Enabled(true);
    forms::Screen::MousePointer(forms::vbDefault);
}

void FrmAssistantImportBal::ChoisitFichier()
{
    if (forms::Screen::ActiveForm() != this) return;
    try {
        ChoisitFichierRecent(Saisie(0), kRecentsImport,
            [](QString& fichier) { return core::DialogueOuvrir(fichier, QString()); });
    } catch (const vb::Erreur&) {
        if (core::GereErreur(kTitreImportBalance + QStringLiteral(" (SR)"))) forms::Unload(*this);
    }
}

void FrmAssistantImportBal::Bouton_Click(int Index)
{
    // Only the page buttons wait, and the last one pressed wins. "Quitter" is handled at once:
    // Form_Unload clears m_ouverte, which ends the slide.
    if (m_changementEnCours
        && (Index == BoutonPrecedent || Index == BoutonSuivant || Index == BoutonTerminer)) {
        m_boutonEnAttente = Index;
        return;
    }
    if (!Bouton(Index).Enabled()) return;
    try {
        switch (Index) {
        case BoutonQuitter:
            // Before the end page, anything but the first answer keeps the wizard open; on page 3
            // it closes without a question.
            if (m_pages.courante() < 3
                && core::MsgBoite(
                       QStringLiteral("?#Etes-vous sûr de vouloir fermer@l'assistant Expert comptable ?"),
                       kTitreImportBalance, QStringLiteral("&Oui;&Non"))
                    != 1)
                return;
            forms::Unload(*this);
            return;
        case BoutonPrecedent:
            if (m_pages.courante() == 1 || m_pages.courante() == 2) AffichePage(m_pages.courante() - 1);
            return;
        case BoutonSuivant:
            if (m_pages.courante() == 0 || m_pages.courante() == 1) AffichePage(m_pages.courante() + 1);
            return;
        case BoutonTerminer:
            if (m_pages.courante() == 2) ImporteBalance();
            return;
        default:
            return;
        }
    } catch (const vb::Erreur&) {
        if (core::GereErreur(kTitreImportBalance + QStringLiteral(" (BC)"))) forms::Unload(*this);
    }
}

void FrmAssistantImportBal::Form_KeyDown(int& KeyCode, int Shift)
{
    if (forms::Screen::ActiveForm() != this) return;
    try {
        switch (KeyCode) {
        case forms::vbKeyReturn:
        case forms::vbKeyPageUp:
        case forms::vbKeyRight:
            // Enter, Page Up and Right only go forward, and on page 2 they are swallowed, so none
            // of them starts the import from here.
            if (m_pages.courante() != 2) core::SimuleClic(Bouton(BoutonSuivant));
            KeyCode = 0;
            return;
        case forms::vbKeyPageDown:
        case forms::vbKeyLeft:
            core::SimuleClic(Bouton(BoutonPrecedent));
            KeyCode = 0;
            return;
        case forms::vbKeyF2:
            // F2 names the button that goes on: "Suivant" on pages 0 and 1, "Terminer" on page 2.
            core::SimuleClic(Bouton(m_pages.courante() == 2 ? BoutonTerminer : BoutonSuivant));
            KeyCode = 0;
            return;
        default:
            core::GereTouches(*this, KeyCode, Shift);
        }
    } catch (const vb::Erreur&) {
        if (core::GereErreur(kTitreImportBalance + QStringLiteral(" (FKD)"))) forms::Unload(*this);
    }
}

void FrmAssistantImportBal::Form_KeyPress(int& KeyAscii)
{
    if (KeyAscii == forms::vbKeyEscape) KeyAscii = 0;
}

// Cancel = 1 keeps the window open. A disabled "Quitter" stands for a run in progress, as
// ImporteBalance disables it at the start and enables it at the end. An unload asked by the code
// itself passes.
void FrmAssistantImportBal::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    // Refused during the run, whatever asks it.
    if (UnloadMode != forms::vbFormCode && !Bouton(BoutonQuitter).Enabled()) Cancel = 1;
}

// m_ouverte falls first, so a slide or page change still on the stack stops when it gets control
// back. Clearing m_optionPrise keeps the option from being released twice.
void FrmAssistantImportBal::Form_Unload(int&)
{
    m_ouverte = false;
    if (m_optionPrise) session::LibereOption(kOptionBalance);
    m_optionPrise = false;
    core::FermeFenetre(*this);
}

void enregistreFrmAssistantImportBal()
{
    session::EnregistreOuvreur(QStringLiteral("FrmAssistantImportBal"), [](const QVariantList&) {
        // A new instance for each opening, shown only if Form_Load did not unload it.
        FrmAssistantImportBal& f = forms::Nouvelle<FrmAssistantImportBal>();
        forms::Load(f);
        if (f.Loaded()) core::OuvreFenetre(forms::Screen::ActiveForm(), f);
    });
}

} // namespace exports
