/*
 * Runs the archiving wizard and its password window, and registers the openers that start them and
 * the history report. Charger takes the option, prepares the unit and periods in m_preparation,
 * then shows the form and waits. The pages read that preparation, and Traitement passes it to
 * TraiterArchivage with the form itself as progress host. The option and the accounting database
 * are held while the wizard is open and given back in Form_Unload, or by Charger itself when there
 * is nothing to archive.
 */
#include "closing/fenetres/frmarchive.h"

#include "closing/archivagelegal.h"
#include "core/divers.h"
#include "core/etat.h"
#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/fichiers.h"
#include "core/fenetres/positions.h"
#include "core/fenetres/saisies.h"
#include "core/fenetres/statut.h"
#include "core/fenetres/touches.h"
#include "core/gereerreur.h"
#include "core/modbase.h"
#include "core/msgboite.h"
#include "core/statut.h"
#include "core/valeurs.h"
#include "dialogs/fenetres/frmprogression.h"
#include "editions/fenetres/frmrapporthtml.h"
#include "platform/dao/dao.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/qorcmn/qorcmn.h"
#include "platform/vb/erreur.h"
#include "platform/win/chemins.h"
#include "session/acces.h"
#include "session/commandes.h"
#include "session/editionslegales.h"
#include "session/ressource.h"

#include <QDir>

namespace closing {

namespace {

    // Charger obtains this option through VerifDroit; it must be given back with LibereOption, and
    // m_optionTenue remembers whether that is still due.
    constexpr int kOption = 145;
    constexpr int kOptionHistorique = 146;
    constexpr long kAide = 6801;
    constexpr long kAideMotDePasse = 6802;
    constexpr long kAideHistorique = 6803;

} // namespace

// Starts from the unit and name, lets FixePeriodes set the periods on offer, then adds the
// previous fiscal year if it exists and is not archived. An empty `cle` in the result tells
// Charger that nothing can be archived.
PreparationArchivage PreparationAssistant()
{
    PreparationArchivage p = PreparationUniteEtNom(nullptr, true);
    FixePeriodes(p, DefPeriodeArchive(p.dossier));
    if (const std::optional<PeriodeArchive> annee = ExercicePrecedent();
        annee && !PeriodeDejaArchivee(p.dossier, annee->Cle)) {
        p.periodes.append(*annee);
        // The year goes last in `periodes` but first in `libelles`. The orders may differ because
        // a period is found by its label, not its position; only the order of `libelles` shows in
        // the list.
        p.libelles.prepend(annee->Libelle);
    }
    if (!p.periodes.isEmpty()) {
        const PeriodeArchive* premiere = p.periode(p.libelles.first());
        // The key follows the label now in front. If the year was added before the labels of
        // January and February, the year's key replaces the one set earlier.
        p.cle = premiere ? premiere->Cle : QString();
    }
    return p;
}

// ------------------------------------------------------------------ the wizard

frmArchive::frmArchive()
    : Form(QStringLiteral("frmArchive"))
{
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
    Saisie.lie(&qorctl::StdSais::Recherche, [this](int Index, int) { Saisie_Recherche(Index); });
    Saisie.lie(&qorctl::StdSais::Sortie, [this](int Index) {
        // No path is worked out when the focus goes to the quit button, as the window is about to
        // close.
        if (forms::Screen::ActiveControl() == &Bouton(BoutonQuitter)) return;
        if (Index == ChampUnite) Saisie(ChampUnite).Text(Saisie(ChampUnite).Text().trimmed());
        majChemin();
    });
}

// Creates the control array elements before anything uses them, and puts each page's controls in
// that page's frame so that showing or hiding the frame carries them along. The navigation buttons
// stay on the form itself and are handled one by one in montrePage.
void frmArchive::Construit()
{
    Caption(TitreArchive);
    BorderStyle(forms::vbFixedDialog);
    KeyPreview(true);
    Move(0, 0, 7800, 5400);
    lblTitre.Caption(QStringLiteral("ARCHIVAGE"));
    lblTitre.FontBold(true);
    lblTitre.Move(240, 120, 7200, 315);
    lblTitre2.Caption(QStringLiteral("Réalisez des archives de vos données"));
    lblTitre2.Move(240, 450, 7200, 255);
    for (int i = PageChoix; i <= PageAvis; ++i)
        Page.cree(i).Move(120, 840, 7440, 3480);

    forms::Frame& p1 = Page(PageChoix);
    qorctl::StdLabel& lUnite = Label.cree(ChampUnite);
    lUnite.Container(p1);
    lUnite.Caption(QStringLiteral("Unité d'archivage"));
    lUnite.Move(120, 300, 2000, 255);
    qorctl::StdSais& unite = Saisie.cree(ChampUnite);
    unite.Container(p1);
    unite.Param(QStringLiteral("A255 RCH"));
    unite.Move(2200, 270, 4800, 315);
    qorctl::StdLabel& lPeriode = Label.cree(ChampPeriode);
    lPeriode.Container(p1);
    lPeriode.Caption(QStringLiteral("Période"));
    lPeriode.Move(120, 780, 2000, 255);
    qorctl::StdSais& periode = Saisie.cree(ChampPeriode);
    periode.Container(p1);
    periode.Param(QStringLiteral("A50 RCH"));
    periode.Move(2200, 750, 4800, 315);
    Label1.WordWrap(true);
    Label1.Container(p1);
    Label1.Caption(QStringLiteral("A partir des informations fournies ci-dessus, le logiciel archivera vos données "
                                  "actuelles dans le répertoire suivant :"));
    Label1.Move(120, 1380, 7100, 510);
    LibCheminArchive.WordWrap(true);
    LibCheminArchive.Container(p1);
    LibCheminArchive.FontBold(true);
    LibCheminArchive.Move(120, 2000, 7100, 765);

    forms::Frame& p2 = Page(PageAvis);
    Label2.WordWrap(true);
    Label2.Container(p2);
    Label2.Caption(QStringLiteral("Avant de continuer la procédure d'archivage, veuillez prendre connaissance des "
                                  "informations liées à cette procédure en consultant l'aide associée."));
    Label2.Move(120, 240, 7100, 765);
    Label3.WordWrap(true);
    Label3.Container(p2);
    Label3.Caption(QStringLiteral("Sachez que l'archive n'est pas sauvegardée dans le progiciel et qu'elle ne peut y "
                                  "être restaurée."));
    Label3.Move(120, 1080, 7100, 510);
    ChkAccept.Container(p2);
    ChkAccept.Caption(TexteAcceptation);
    ChkAccept.Move(120, 1800, 7100, 315);
    // The box drives the finish button both ways: clearing it disables the button again.
    ChkAccept.Click = [this] { Bouton(BoutonTerminer).Enabled(ChkAccept.Valeur() != 0); };
    qorctl::StdBout& enSavoir = Bouton.cree(BoutonEnSavoirPlus);
    enSavoir.Container(p2);
    enSavoir.Caption(QStringLiteral("&En savoir plus sur l'archivage..."));
    enSavoir.Move(120, 2400, 3600, 420);

    // Continuer and Terminer share the place at 4440 and the F2 caption; montrePage shows just one
    // of them at a time.
    const struct
    {
        int index;
        const char* legende;
        int gauche;
    } boutons[] = {
        { BoutonMotDePasse, "&Mot de passe", 120 },
        { BoutonAide, "&Aide", 1560 },
        { BoutonPrecedent, "&Précédent", 3000 },
        { BoutonContinuer, "&Continuer;F2", 4440 },
        { BoutonTerminer, "&Terminer;F2", 4440 },
        { BoutonQuitter, "&Quitter;Ech", 5880 },
    };
    for (const auto& b : boutons) {
        qorctl::StdBout& bouton = Bouton.cree(b.index);
        bouton.Caption(QString::fromUtf8(b.legende));
        bouton.Move(b.gauche, 4440, 1380, 420);
    }
}

void frmArchive::Form_Load()
{
    core::CentreFenetre(*this);
    HelpContextID(kAide);
}

// Takes the option first, then prepares the data, and loads the form only if there is a period to
// offer. The call returns once the window has closed, so true means that the wizard was shown, not
// that an archive was made.
bool frmArchive::Charger(forms::Form* parent, const QString& cheminCompta, bool vurezo)
{
    if (!session::VerifDroit(kOption)) return false;
    m_optionTenue = true;
    {
        // The inner block ends the hourglass before a message or the wizard can appear.
        core::SablierEcran sablier;
        CreeTablesArchive();
        if (!vurezo && !cheminCompta.trimmed().isEmpty()) {
            try {
                m_compta = dao::DBEngine().OpenDatabase(win::cheminLinux(cheminCompta.trimmed()));
            } catch (const vb::Erreur&) {
                // A database that cannot be opened leaves m_compta empty, and the preparation
                // below then takes its periods from PeriodesSansLien.
                m_compta = dao::Database();
            }
        }
        if (vurezo) {
            m_preparation = PreparationAssistant();
        } else {
            dao::Database* compta = m_compta.isNothing() ? nullptr : &m_compta;
            m_preparation = PreparationUniteEtNom(compta, true);
            FixePeriodes(m_preparation,
                compta ? PeriodesComptabilite(*compta, m_preparation.dossier) : PeriodesSansLien(m_preparation.dossier));
        }
    }
    if (m_preparation.cle.isEmpty()) {
        // Read before fermeComptabilite empties m_compta, because the choice of message below
        // depends on it.
        const bool lie = !m_compta.isNothing();
        fermeComptabilite();
        // The form has not been loaded at this point, so Form_Unload will not release the option;
        // clearing the flag keeps it from being released twice.
        session::LibereOption(kOption);
        m_optionTenue = false;
        core::MsgBoite(lie ? MessageRienDemandeParLaComptabilite : MessageRienAArchiver);
        return false;
    }
    forms::Load(*this);
    if (!core::OuvreFenetre(parent, *this)) return false;
    core::AttendFermeture(*this);
    return true;
}

// Can be called repeatedly: m_compta is emptied even if Close fails, and an empty one returns at
// once.
void frmArchive::fermeComptabilite()
{
    if (m_compta.isNothing()) return;
    try {
        m_compta.Close();
    } catch (const vb::Erreur&) {
    }
    m_compta = dao::Database();
}

void frmArchive::Form_Activate()
{
    // Activation comes again whenever the window gets the focus back, for instance after the
    // password window. Without this flag, the typed unit would be overwritten and the wizard sent
    // back to its first page.
    if (m_active) return;
    m_active = true;
    Saisie(ChampUnite).Text(m_preparation.chemin);
    // Linked, the unit is the accounting company's when it records one.
    Saisie(ChampUnite).Enabled(m_compta.isNothing() || !m_preparation.uniteImposee);
    if (Saisie(ChampPeriode).Text().isEmpty() && !m_preparation.libelles.isEmpty())
        Saisie(ChampPeriode).Text(m_preparation.libelles.first());
    // The page order is reset before montrePage, which reads the current page from it.
    m_pages.recommence();
    montrePage();
    majChemin();
}

// Brings frames, buttons and focus into line with m_pages. Call it after every move in the page
// order, since moving alone changes nothing on screen.
void frmArchive::montrePage()
{
    const int page = m_pages.courante();
    Page(PageChoix).Visible(page == PageChoix);
    Page(PageAvis).Visible(page == PageAvis);
    Bouton(BoutonPrecedent).Enabled(!m_pages.premiere());
    Bouton(BoutonContinuer).Visible(page != m_pages.derniere());
    Bouton(BoutonTerminer).Visible(page == m_pages.derniere());
    if (page == PageAvis) {
        // Each arrival on the notice page asks for the acknowledgement anew, even after going back
        // and forth.
        ChkAccept.Valeur(0);
        Bouton(BoutonTerminer).Enabled(false);
        core::DonneFocus(ChkAccept);
    } else {
        core::DonneFocus(Saisie(ChampPeriode));
    }
}

void frmArchive::majChemin()
{
    // The lookup gives a null pointer when the text matches no label; the path is then left blank
    // instead of being built with a missing key.
    const PeriodeArchive* p = m_preparation.periode(Saisie(ChampPeriode).Text());
    LibCheminArchive.Caption(p ? RepertoireArchiveSession(Saisie(ChampUnite).Text(), m_preparation.dossier, p->Cle)
                               : QString());
}

void frmArchive::Saisie_Recherche(int Index)
{
    if (forms::Screen::ActiveForm() != this) return;
    qorctl::StdSais& champ = Saisie(Index);
    const QStringList liste = Index == ChampUnite ? m_preparation.chemins : m_preparation.libelles;
    const QString choisi = qorcmn::PopupListBox(champ, liste, nullptr, -1, champ.Text());
    // An empty answer means that nothing was chosen, and the field stays as it was.
    if (choisi.isEmpty()) return;
    // The AutreChemin entry is a command, not a path: it opens the folder chooser, and a cancelled
    // chooser leaves the unit unchanged.
    if (Index == ChampUnite && choisi == AutreChemin) {
        const QString dossier
            = core::ChoixDossierWindows(this, QStringLiteral("Définissez le chemin d'archivage de vos données."));
        if (!dossier.trimmed().isEmpty()) champ.Text(dossier.trimmed());
    } else {
        champ.Text(choisi);
    }
    majChemin();
}

// Checks the unit, then the period, and lets TraiterArchivage do the work. The period is checked
// again here because its field takes typed text as well as a choice from the list.
bool frmArchive::Traitement()
{
    const QString unite = Saisie(ChampUnite).Text().trimmed();
    if (unite.isEmpty()) {
        core::MsgBoite(QStringLiteral("i#Veuillez définir une unité d'archivage."), TitreArchivageImpossible);
        return false;
    }
    core::AfficheStatut(QStringLiteral("Création de l'archive en cours..."));
    const QString libelle = Saisie(ChampPeriode).Text().trimmed();
    if (!m_preparation.periode(libelle)) {
        // The status text was set just above, so this refusal has to clear it; after a run,
        // Form_Unload does so when the window closes.
        core::AfficheStatut(QString());
        core::MsgBoite(QStringLiteral("i#Veuillez choisir une période dans la liste."), TitreArchivageImpossible);
        return false;
    }
    return TraiterArchivage(m_preparation, libelle, unite, *this, Caption());
}

// Handles real clicks and those simulated by F2. Each navigation case therefore checks the current
// page or relies on the page order's answer, rather than on which buttons are visible.
void frmArchive::Bouton_Click(int Index)
{
    try {
        switch (Index) {
        case BoutonQuitter: forms::Unload(*this); return;
        case BoutonContinuer: {
            if (m_pages.courante() != PageChoix) return;
            // "\\" + this computer passes as it is; any other unit must be an existing folder.
            if (!RefusUnite(Saisie(ChampUnite).Text()).isEmpty()) {
                // A disabled unit field means that the accounting company imposed the unit. The
                // user cannot correct it here, so the message sends him to the accounting option
                // instead.
                core::MsgBoite(Saisie(ChampUnite).Enabled()
                        ? QStringLiteral("!#L'unité d'archivage n'existe pas.@@L'unité d'archivage renseignée "
                                         "n'existe pas ou plus, veuillez@recréer celle-ci afin de pouvoir lancer "
                                         "l'archivage souhaité.")
                        : QStringLiteral("!#L'unité d'archivage n'est pas accessible.@@L'unité d'archivage renseignée "
                                         "sur le dossier de comptabilité@n'est pas accessible depuis votre machine. "
                                         "Veuillez définir @dans l'option d'archivage de la comptabilité un chemin "
                                         "réseau accessible."));
                return;
            }
            m_pages.avance();
            montrePage();
            return;
        }
        case BoutonPrecedent:
            if (m_pages.recule()) montrePage();
            return;
        case BoutonTerminer:
            // Page and acknowledgement are tested again, as F2 reaches this case without the
            // button's state being looked at in Form_KeyDown.
            if (m_pages.courante() != PageAvis || ChkAccept.Valeur() == 0) return;
            if (core::MsgBoite(QStringLiteral("?#Confirmez-vous le lancement de l'archivage des données?"), Caption(),
                    QStringLiteral("+&Oui;-&Non"))
                != 1)
                return;
            // The window closes only on success; after a failure the wizard stays open with its
            // choices, ready for another try.
            if (Traitement()) forms::Unload(*this);
            return;
        case BoutonAide:
        case BoutonEnSavoirPlus: core::AideContexte(this, kAide); return;
        case BoutonMotDePasse: session::OuvreFenetreParNom(QStringLiteral("frmArchivePassWD")); return;
        default: return;
        }
    } catch (const vb::Erreur&) {
        core::GereErreur(Caption() + QStringLiteral(" (BC)"));
    }
}

bool frmArchive::SetProgress(long nombre, const QString& texte)
{
    // The counter restarts with each run. DoProgress increments before it reports, so its first
    // call gives step 2, the next one step 3.
    m_etape = 1;
    dialogs::frmProgression& p = dialogs::Progression();
    return p.SetProgress(QStringLiteral("Archivage des données"), nombre, 1, texte);
}

bool frmArchive::DoProgress(const QString& titre, const QString& texte)
{
    return dialogs::Progression().DoProgress(++m_etape, titre, texte);
}

void frmArchive::FinProgress()
{
    dialogs::Progression().FinProgress();
}

void frmArchive::Form_KeyDown(int& KeyCode, int Shift)
{
    if (Shift == 0 && KeyCode == forms::vbKeyF2) {
        // Zeroing the key marks F2 as handled; the page then decides which of the two F2 buttons
        // is clicked.
        KeyCode = 0;
        core::SimuleClic(Bouton(m_pages.courante() == PageChoix ? BoutonContinuer : BoutonTerminer));
        return;
    }
    core::GereTouches(*this, KeyCode, Shift);
}

void frmArchive::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    (void)Cancel;
    (void)UnloadMode;
}

// Gives back what Charger took: the option if still held, then the database, the status line and
// the place in the window chain. The flag is cleared so that the release happens once.
void frmArchive::Form_Unload(int&)
{
    if (m_optionTenue) session::LibereOption(kOption);
    m_optionTenue = false;
    fermeComptabilite();
    core::AfficheStatut(QString());
    core::FermeFenetre(*this);
}

// ------------------------------------------------------------------ the password window

frmArchivePassWD::frmArchivePassWD()
    : Form(QStringLiteral("frmArchivePassWD"))
{
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
    Saisie.lie(&forms::TextBox::Change, [this](int Index) {
        // The new password only once the current one is typed exactly, letter case included.
        if (Index == ChampActuel && !m_actuel.isEmpty())
            Saisie(ChampNouveau).Enabled(Saisie(ChampActuel).Text() == m_actuel);
    });
    Saisie.lie(&forms::Control::KeyDown, [this](int Index, int& KeyCode, int Shift) {
        // Enter in the new password field acts as the validate button; the key is zeroed so that
        // it goes no further.
        if (Index == ChampNouveau && Shift == 0 && KeyCode == forms::vbKeyReturn) {
            KeyCode = 0;
            core::SimuleClic(Bouton(BoutonValider));
        }
    });
}

void frmArchivePassWD::Construit()
{
    Caption(QStringLiteral("Mot de passe archivage"));
    BorderStyle(forms::vbFixedDialog);
    KeyPreview(true);
    Move(0, 0, 5400, 2400);
    Texte.cree(2).Move(120, 120, 5000, 255);
    Texte(2).FontBold(true);
    const char* const legendes[] = { "Mot de passe actuel", "Nouveau mot de passe" };
    for (int i = 0; i < 2; ++i) {
        qorctl::StdLabel& l = Texte.cree(i);
        l.Caption(QString::fromUtf8(legendes[i]));
        // Rows are 420 apart: the first label sits at 540, the second at 960. Form_Load relies on
        // this spacing when it removes a row.
        l.Move(240, 540 + 420 * i, 2200, 255);
        forms::TextBox& s = Saisie.cree(i);
        s.PasswordChar(QStringLiteral("*"));
        // The same limit of 8 characters is applied again by left(8) when the password is saved;
        // change both together.
        s.MaxLength(8);
        s.Move(2520, 510 + 420 * i, 1800, 315);
    }
    qorctl::StdBout& valider = Bouton.cree(BoutonValider);
    valider.Caption(QStringLiteral("&Valider;F2"));
    valider.Move(2040, 1440, 1500, 420);
    qorctl::StdBout& quitter = Bouton.cree(BoutonQuitter);
    quitter.Caption(QStringLiteral("&Quitter;Ech"));
    quitter.Move(3660, 1440, 1500, 420);
}

// Chooses between two layouts according to whether a password is already set. With one, the new
// field stays disabled until the Change handler sees a match; without one, the current field is
// hidden and the new one is open at once.
void frmArchivePassWD::Form_Load()
{
    try {
        core::CentreFenetre(*this);
        core::RestaurePositionFiche(*this);
        HelpContextID(kAideMotDePasse);
        session::PrepareEnteteArchive();
        m_actuel = session::MotDePasseArchive();
        if (!m_actuel.isEmpty()) {
            Texte(2).Caption(QStringLiteral("Modification d'un mot de passe existant"));
            Saisie(ChampNouveau).Enabled(false);
        } else {
            Texte(2).Caption(QStringLiteral("Saisie d'un nouveau mot de passe"));
            for (int i : { ChampActuel }) {
                Texte(i).Visible(false);
                Saisie(i).Visible(false);
                Saisie(i).Enabled(false);
            }
            // The new password takes the place of the hidden first row, at 540 and 510. The
            // buttons move up from 1440 to 1020 and the form loses the same 420 in height.
            Texte(ChampNouveau).Move(240, 540, 2200, 255);
            Saisie(ChampNouveau).Move(2520, 510, 1800, 315);
            Saisie(ChampNouveau).Enabled(true);
            Bouton(BoutonValider).Move(2040, 1020, 1500, 420);
            Bouton(BoutonQuitter).Move(3660, 1020, 1500, 420);
            Height(Height() - 420);
        }
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (FL)"))) forms::Unload(*this);
    }
}

void frmArchivePassWD::Bouton_Click(int Index)
{
    if (Index == BoutonQuitter) {
        forms::Unload(*this);
        return;
    }
    // The enabled state of the new field carries the result of the comparison with the current
    // password, so nothing can be saved while it is disabled.
    if (Index != BoutonValider || !Saisie(ChampNouveau).Enabled()) return;
    // Trimmed before the test, so an entry of spaces alone counts as empty.
    const QString nouveau = Saisie(ChampNouveau).Text().trimmed();
    if (nouveau.isEmpty()) {
        core::MsgBoite(QStringLiteral("i#Le mot de passe doit être renseigné."), Caption());
        core::DonneFocus(Saisie(ChampNouveau));
        return;
    }
    if (!session::EnregistreMotDePasseArchive(nouveau.left(8))) {
        core::MsgBoite(QStringLiteral("!#Le mot de passe ne peut pas être enregistré."), Caption());
        return;
    }
    forms::Unload(*this);
}

void frmArchivePassWD::Form_KeyPress(int& KeyAscii)
{
    // Enter and Escape are dropped as characters here; the Enter shortcut works from KeyDown,
    // which comes before KeyPress.
    if (KeyAscii == forms::vbKeyEscape || KeyAscii == forms::vbKeyReturn) KeyAscii = 0;
}

void frmArchivePassWD::Form_Unload(int&)
{
    core::MemorisePositionFiche(*this);
    core::FermeFenetre(*this);
}

// ------------------------------------------------------------------ openers

void enregistreFenetresArchivage()
{
    // Without arguments, the accounting's own wizard; with the accounting company's database (and
    // optionally false), the linked mode.
    session::EnregistreOuvreur(QStringLiteral("LanceArchivage"), [](const QVariantList& arguments) {
        frmArchive& f = forms::Nouvelle<frmArchive>();
        // The second argument decides the mode if present; otherwise the mode depends on whether
        // the list is empty. No arguments give an empty path and true, a path alone gives false,
        // and a path followed by true gives true.
        f.Charger(forms::Screen::ActiveForm(), arguments.value(0).toString(),
            arguments.size() > 1 ? arguments.at(1).toBool() : arguments.isEmpty());
    });
    session::EnregistreOuvreur(QStringLiteral("frmArchivePassWD"), [](const QVariantList&) {
        frmArchivePassWD& f = forms::Nouvelle<frmArchivePassWD>();
        forms::Load(f);
        // Form_Load may unload the form after an error, so it is opened only if it is still
        // loaded.
        if (!f.Loaded()) return;
        core::OuvreFenetre(forms::Screen::ActiveForm(), f, nullptr, core::ModeModal);
    });
    session::EnregistreOuvreur(QStringLiteral("HistoriqueArchives"), [](const QVariantList&) {
        try {
            // The tables must exist before the count below queries SysArchiveL.
            CreeTablesArchive();
            if (core::ValNum(core::ValeurRequete(QStringLiteral("SELECT Count(*) FROM SysArchiveL"))) == 0) {
                core::MsgBoite(MessageAucunHistorique);
                return;
            }
            const QString dossier = win::cheminLinux(session::DossierTravailRessource());
            QDir().mkpath(dossier);
            const QString html = EcritHistoriqueArchives(dossier);
            // No file name means that no report was written, so there is nothing to show.
            if (html.isEmpty()) return;
            editions::FrmRapportHTML& f = forms::Nouvelle<editions::FrmRapportHTML>();
            // The path was turned into a Linux one for QDir and the writer; the report window is
            // given the Windows form.
            f.Affiche(forms::Screen::ActiveForm(), TitreHistorique, win::cheminWindows(html), std::nullopt, kOptionHistorique, kAideHistorique);
        } catch (const vb::Erreur&) {
            core::GereErreur(TitreHistorique);
        }
    });
}

} // namespace closing
