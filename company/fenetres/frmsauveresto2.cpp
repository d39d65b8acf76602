/*
 * Runs one window that either backs up or restores the open company, TypeSR being "1" for a backup
 * and "2" for a restore. InitFenetre fills the method and unit lists, choosing a method refreshes
 * what is shown about it, and Bouton_Click(1) launches the operation. While that runs,
 * TraitementEnCours mutes the list handlers and makes Form_QueryUnload refuse to close; a close
 * asked through Ferme is carried out once the flag is down. Progress goes through SetProgress,
 * then DoProgress, then FinProgress, which rebuilds the lists that the progress display emptied.
 */
#include "company/fenetres/frmsauveresto2.h"

#include "company/societes.h"
#include "core/etat.h"
#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/positions.h"
#include "core/fenetres/touches.h"
#include "core/fichiers.h"
#include "core/gereerreur.h"
#include "core/modbase.h"
#include "core/msgboite.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/qorctl/exports.h"
#include "platform/vb/erreur.h"
#include "platform/win/chemins.h"

namespace company {

namespace {

    constexpr int AideSauvegarde = 6072;
    constexpr int AideRestauration = 6073;
    constexpr long CouleurBouton = 0xC0C0C0;
    constexpr long Blanc = 0xFFFFFF;
    constexpr long JauneClair = 0xC0FFFF; // red 255, green 255, blue 192
    // The only row of Drive1 when nothing is mounted. m_supports is empty then, so supportChoisi
    // returns no unit for it although the row is selected.
    const QString kAucunSupport = QStringLiteral("Aucun support amovible");

} // namespace

FrmSauveResto2::FrmSauveResto2()
    : Form(QStringLiteral("FrmSauveResto2"))
{
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
    ListeMethode.Click = [this] { ListeMethode_Click(); };
    ListeMethode.DblClick = [this] {
        if (!TraitementEnCours) Bouton_Click(1);
    };
    // Setting the box from code can raise Click too; m_defautParLeCode tells that case from a
    // click of the user, which alone is saved.
    Defaut.Click = [this] {
        if (!TraitementEnCours && !m_defautParLeCode) EnregistreDefaut(false);
    };
    ListeSauvegardes.DblClick = [this] {
        if (!TraitementEnCours) Bouton_Click(1);
    };
    // The lists turn white with the focus (the dates below them light yellow with the methods'),
    // and back to the lightened button face without it.
    for (forms::Control* liste : { static_cast<forms::Control*>(&ListeMethode),
             static_cast<forms::Control*>(&Drive1), static_cast<forms::Control*>(&ListeSauvegardes) }) {
        // `liste` is captured by value: each handler keeps its own control after the loop has
        // ended.
        liste->GotFocus = [this, liste] {
            liste->BackColor(Blanc);
            if (liste == &ListeMethode) Infos.BackColor(JauneClair);
        };
        liste->LostFocus = [this, liste] {
            liste->BackColor(qorctl::Eclaircir(CouleurBouton));
            if (liste == &ListeMethode) Infos.BackColor(qorctl::Eclaircir(CouleurBouton));
        };
    }
    // The unit counts only for the standard method, row 0; for the others the dates shown come
    // from the method and need no refresh.
    Drive1.Click = [this] {
        if (!TraitementEnCours && ListeMethode.ListIndex() == 0) AfficheInfos(0, false);
    };
}

void FrmSauveResto2::Construit()
{
    BorderStyle(forms::vbFixedDialog);
    // The form receives the keys before its controls, so Form_KeyDown gets Enter even when a list
    // has the focus.
    KeyPreview(true);
    Move(0, 0, 6900, 5400);
    ListeMethode.Move(120, 120, 3600, 2400);
    TxtOrigine.Move(3900, 120, 2700, 300);
    Drive1.Move(3900, 480, 2700, 330);
    Drive1.Style(2);
    // Shares its place with TxtOrigine and Drive1; AfficheMethode shows either this text or those
    // two, not both.
    comment.Move(3900, 120, 2700, 900);
    comment.WordWrap(true);
    comment.UseMnemonic(false);
    Infos.WordWrap(true);
    Infos.BorderStyle(1);
    Infos.UseMnemonic(false);
    TxtSauvegardes.Caption(QStringLiteral("Sauvegardes de ce dossier :"));
    TxtSauvegardes.Visible(false);
    ListeSauvegardes.Visible(false);
    Defaut.Caption(QStringLiteral("Défaut"));
    Defaut.Move(3900, 1200, 1500, 300);
    chSecu.Caption(QStringLiteral("Mode sécurisé"));
    chSecu.Move(3900, 1560, 2000, 300);
    Progress.BevelOuter(1);
    Progress.Visible(false);
    qorctl::StdBout& valider = Bouton.cree(1);
    valider.Caption(QStringLiteral("&Valider;F2"));
    qorctl::StdBout& quitter = Bouton.cree(0);
    quitter.Caption(QStringLiteral("&Quitter;Ech"));
    // Comes after the creation of both buttons, because Dispose moves Bouton(0) and Bouton(1).
    Dispose(false);
}

// A restore has room below the dates for the list of the folder's backups.
void FrmSauveResto2::Dispose(bool restauration)
{
    // Everything under the dates moves down by this amount in a restore. The backups' list then
    // ends at 3720 + 1200 = 4920 and the progress bar starts at 3960 + 1020 = 4980. Without the
    // list, the dates take the room themselves, down to 2640 + 1260 = 3900, just above the bar at
    // 3960.
    const int bas = restauration ? 1020 : 0;
    // Room below the buttons for the frame, the title bar and a margin.
    Height(5400 + bas);
    Infos.Move(120, 2640, 6480, restauration ? 780 : 1260);
    TxtSauvegardes.Move(120, 3480, 6480, 255);
    ListeSauvegardes.Move(120, 3720, 6480, 1200);
    Progress.Move(120, 3960 + bas, 6480, 300);
    Bouton(1).Move(3480, 4380 + bas, 1500, 420);
    Bouton(0).Move(5100, 4380 + bas, 1500, 420);
}

void FrmSauveResto2::Form_Load()
{
    try {
        CreeTableSauvegarde();
        // Precedes the centring and the stored position, since it sets the window's height through
        // Dispose.
        InitFenetre();
        core::CentreFenetre(*this);
        core::RestaurePositionFiche(*this);
        const long clair = qorctl::Eclaircir(CouleurBouton);
        ListeMethode.BackColor(clair);
        Drive1.BackColor(clair);
        Infos.BackColor(clair);
        ListeSauvegardes.BackColor(clair);
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (FL)"))) forms::Unload(*this);
    }
}

// Called at load, but also after each progress run and after the safety backup of a restore, so it
// clears and refills everything and must find TypeSR already set to the right mode.
void FrmSauveResto2::InitFenetre()
{
    const bool sauvegarde = TypeSR == QLatin1String("1");
    Caption(sauvegarde ? QStringLiteral("Sauvegarde") : QStringLiteral("Restauration"));
    HelpContextID(sauvegarde ? AideSauvegarde : AideRestauration);
    TxtOrigine.Caption(
        sauvegarde ? QStringLiteral(" Unité de sauvegarde : ") : QStringLiteral(" Unité de restauration : "));
    chSecu.Visible(!sauvegarde);
    Dispose(!sauvegarde);
    m_methodes = MethodesListees();
    ListeMethode.Clear();
    // Row 0 is the standard method, which is not in m_methodes; the method at index i there is on
    // row i + 1, a shift that numeroMethode undoes.
    ListeMethode.AddItem(QStringLiteral("Méthode standard"));
    for (const MethodeSauvegarde& m : std::as_const(m_methodes))
        ListeMethode.AddItem(m.securise ? m.nom + QStringLiteral("\t\tS") : m.nom);
    // The units: the removable media mounted now, by their labels; the unit last used comes first
    // when it is there again.
    Drive1.Clear();
    m_supports = win::supportsAmovibles();
    for (const win::SupportAmovible& support : std::as_const(m_supports))
        Drive1.AddItem(support.libelle);
    if (m_supports.isEmpty()) Drive1.AddItem(kAucunSupport);
    const ReglageSauvegarde r = LitReglageSauvegarde();
    int position = r.defaut;
    // The saved default is a row number and may point past the end once methods are gone: with two
    // methods the list has three rows, so a saved 3 falls back to the standard method.
    if (position < 0 || position >= ListeMethode.ListCount()) position = 0;
    if (!r.unite.isEmpty())
        for (int i = 0; i < m_supports.size(); ++i)
            if (m_supports.at(i).libelle.compare(r.unite, Qt::CaseInsensitive) == 0) Drive1.ListIndex(i);
    // No unit recognised: the first row is taken, which is the "none" row when nothing is mounted.
    if (Drive1.ListIndex() < 0 && Drive1.ListCount() > 0) Drive1.ListIndex(0);
    // Selected after the unit, so that a refresh started by this selection already finds the unit
    // whose backups it describes.
    ListeMethode.ListIndex(position);
    Defaut.Visible(true);
    Bouton(0).Enabled(true);
    Bouton(1).Enabled(true);
}

// Turns a row of ListeMethode into the method's number: row 2 gives m_methodes.at(1).numero. The
// standard method, no selection and a row out of range give -1.
int FrmSauveResto2::numeroMethode(int position) const
{
    return position >= 1 && position <= m_methodes.size() ? m_methodes.at(position - 1).numero : -1;
}

// Relies on Drive1 having its rows in the order of m_supports, as InitFenetre fills them. Empty
// when no row is selected or when the row is the "none" one.
std::optional<win::SupportAmovible> FrmSauveResto2::supportChoisi() const
{
    const int i = Drive1.ListIndex();
    if (i < 0 || i >= m_supports.size()) return std::nullopt;
    return m_supports.at(i);
}

void FrmSauveResto2::AfficheMethode()
{
    const int position = ListeMethode.ListIndex();
    const MethodeSauvegarde m = position >= 1 ? LitMethode(numeroMethode(position)) : MethodeSauvegarde {};
    if (m.standard.startsWith(QLatin1Char('1')))
        comment.Caption(win::cheminPourUtilisateur(RemplaceDossier(m.sauvegarde)));
    else if (m.standard.startsWith(QLatin1Char('0')))
        comment.Caption(QStringLiteral("Méthode personnalisée avancée"));
    // No selection (-1) is shown like the standard method, with the unit visible.
    const bool standard = position <= 0;
    Drive1.Visible(standard);
    TxtOrigine.Visible(standard);
    comment.Visible(!standard);
    Progress.Visible(false);
}

// Keeps m_sauvegardes and the rows of ListeSauvegardes in step, which sauvegardeChoisie depends
// on. In a backup, or with the standard method, both are emptied and the list is hidden.
void FrmSauveResto2::AfficheSauvegardes(int position)
{
    m_sauvegardes = TypeSR == QLatin1String("2") && position >= 1
        ? SauvegardesMethode(numeroMethode(position))
        : QList<SauvegardeTrouvee>();
    ListeSauvegardes.Clear();
    // Stays at the first row whose name is the open company's code; when no row has it, the first
    // row of the list is selected.
    int choix = -1;
    for (int i = 0; i < m_sauvegardes.size(); ++i) {
        ListeSauvegardes.AddItem(m_sauvegardes.at(i).texte());
        // The company's own latest is proposed, as a restore without a choice takes it.
        if (choix < 0 && m_sauvegardes.at(i).nom == core::dossier().CodeDossier) choix = i;
    }
    if (!m_sauvegardes.isEmpty()) ListeSauvegardes.ListIndex(choix < 0 ? 0 : choix);
    TxtSauvegardes.Visible(!m_sauvegardes.isEmpty());
    ListeSauvegardes.Visible(!m_sauvegardes.isEmpty());
}

// The path of the backup selected, or an empty string when there is none to choose. The visibility
// test matters because SetProgress hides the list without emptying m_sauvegardes.
QString FrmSauveResto2::sauvegardeChoisie() const
{
    const int i = ListeSauvegardes.ListIndex();
    return ListeSauvegardes.Visible() && i >= 0 && i < m_sauvegardes.size() ? m_sauvegardes.at(i).chemin
                                                                            : QString();
}

void FrmSauveResto2::AfficheInfos(int position, bool securise)
{
    (void)securise;
    QStringList lignes;
    // Done for the standard method too, so that the backups of the method chosen before do not
    // stay on screen.
    AfficheSauvegardes(position);
    if (position >= 1) {
        lignes = InfosMethode(numeroMethode(position));
    } else if (const std::optional<win::SupportAmovible> support = supportChoisi()) {
        lignes = InfosSauvegardes(win::cheminWindows(support->dossier), true);
    } else {
        lignes = QStringList { QStringLiteral(
            "Aucun support amovible (clé USB, carte) n'est branché : branchez-en "
            "un, ou choisissez une méthode de sauvegarde dans la liste.") };
    }
    Infos.Caption(lignes.join(QLatin1Char('\n')));
}

void FrmSauveResto2::ListeMethode_Click()
{
    // During a run the list holds progress texts, not methods, so its rows must not be read as
    // method positions.
    if (TraitementEnCours) return;
    AfficheMethode();
    const int position = ListeMethode.ListIndex();
    const ReglageSauvegarde r = LitReglageSauvegarde();
    // Showing whether this method is the default changes nothing: only the user's click does.
    m_defautParLeCode = true;
    Defaut.Value(r.defaut == position ? 1 : 0);
    m_defautParLeCode = false;
    AfficheInfos(position, false);
}

// Called with `unite` false when the user clicks the box, true when Valider starts a run. A ticked
// box makes the current method the default in both cases. An unticked one resets the default to
// the standard method only on a click: validating method 1 while method 2 is the default leaves 2
// in place.
void FrmSauveResto2::EnregistreDefaut(bool unite)
{
    ReglageSauvegarde r = LitReglageSauvegarde();
    if (Defaut.Value() == 1)
        r.defaut = ListeMethode.ListIndex();
    else if (!unite)
        r.defaut = 0;
    if (unite) {
        // Saves the label, which InitFenetre looks for at the next opening; with no unit mounted,
        // the one saved before is kept.
        if (const std::optional<win::SupportAmovible> support = supportChoisi()) r.unite = support->libelle;
    }
    EcritReglageSauvegarde(r);
}

void FrmSauveResto2::Form_Activate()
{
    AfficheMethode();
}

void FrmSauveResto2::Bouton_Click(int Index)
{
    // A call that comes while another window is in front, such as a message, is ignored.
    if (forms::Screen::ActiveForm() != this) return;
    if (Index == 0) {
        forms::Unload(*this);
        return;
    }
    try {
        // These checks come before TraitementEnCours is raised, so their early returns have
        // nothing to put back.
        const int position = ListeMethode.ListIndex();
        if (position < 0) {
            core::MsgBoite(QStringLiteral("!#Une méthode doit être préalablement sélectionnée."),
                QStringLiteral("Aucune méthode sélectionnée"));
            return;
        }
        if (core::dossier().CodeDossier.isEmpty()) return;
        const std::optional<win::SupportAmovible> support = supportChoisi();
        if (position == 0 && !support) {
            core::MsgBoite(QStringLiteral("!#Aucun support amovible (clé USB, carte) n'est branché.")
                    + QStringLiteral(
                        "@Branchez-en un, ou choisissez une méthode de sauvegarde dans la liste."),
                Caption());
            return;
        }
        // Has to read the selected row now: SetProgress empties the method list once the run has
        // begun.
        EnregistreDefaut(true);
        // From here to the end the window cannot be closed, so each way out below lowers the flag
        // first.
        TraitementEnCours = true;
        const QString unite = support ? core::AvecAntislash(win::cheminWindows(support->dossier)) : QString();
        // The folder and the code are joined without a separator between them: RepDonnees must
        // already end with one.
        const QString repSociete
            = core::programme().RepDonnees + core::dossier().CodeDossier + QLatin1Char('\\');
        // Noted now: the safety backup below rebuilds the window and its lists.
        SauvegardeChoisie = sauvegardeChoisie();
        if (TypeSR == QLatin1String("1")) {
            if (position == 0) {
                TypeLecteur = unite;
                SauveDisk(repSociete, unite, false);
            } else {
                ExecuteMethodeSauvegarde(*this, numeroMethode(position), false);
            }
        } else {
            if (chSecu.Value() == 1) {
                // The safety backup runs in backup mode; TypeSR goes back to "2" before
                // InitFenetre, which otherwise would title and lay out the window as a backup.
                TypeSR = QStringLiteral("1");
                core::MsgBoite(
                    QStringLiteral(
                        "!Vous avez demandé une restauration en mode sécurisé.@Avant de procéder à la "
                        "restauration, une sauvegarde de sécurité va être effectuée au préalable."),
                    QStringLiteral("Avertissement avant sauvegarde"));
                const bool securite = SetZip(repSociete, core::programme().RepDonnees, true);
                TypeSR = QStringLiteral("2");
                InitFenetre();
                // InitFenetre has just selected the default method; this puts back the one the
                // user chose.
                ListeMethode.ListIndex(position);
                // Without its safety backup, the company is not replaced.
                if (!securite) {
                    core::MsgBoite(QStringLiteral("!#@La restauration est annulée."), QStringLiteral("Restauration"));
                    TraitementEnCours = false;
                    if (m_fermetureDemandee) forms::Unload(*this);
                    return;
                }
            }
            if (position == 0) {
                TypeLecteur = unite;
                RestaureDisk(unite, repSociete);
            } else {
                // The secured mode is the safety backup made above; the restore itself reads the
                // method's own folder.
                ExecuteMethodeSauvegarde(*this, numeroMethode(position), false);
            }
        }
        // Lowered before Unload, which Form_QueryUnload would otherwise cancel.
        TraitementEnCours = false;
        if (m_fermetureDemandee) forms::Unload(*this);
    } catch (const vb::Erreur&) {
        core::GereErreur(Caption() + QStringLiteral(" (BC)"));
        core::MsgBoite(
            QStringLiteral("!Fermez votre logiciel, puis essayer de nouveau de lancer une sauvegarde."));
        TraitementEnCours = false;
        forms::Unload(*this);
    }
}

// ---------------------------------------------------------------- progress

void FrmSauveResto2::SetProgress(int total, int debut)
{
    // The window becomes a progress display: the choices disappear, both buttons are disabled and
    // the method list is emptied to receive the texts of DoProgress.
    comment.Visible(false);
    Drive1.Visible(false);
    TxtOrigine.Visible(false);
    Defaut.Visible(false);
    TxtSauvegardes.Visible(false);
    ListeSauvegardes.Visible(false);
    ListeMethode.Clear();
    Bouton(0).Enabled(false);
    Bouton(1).Enabled(false);
    Progress.Visible(true);
    m_total = total;
    // Outside the 0 to 100 range, so the first call of DoProgress always writes the caption, even
    // for 0 %.
    m_pourcentage = -1;
    DoProgress(debut);
}

void FrmSauveResto2::DoProgress(int nb, const QString& texte)
{
    forms::Screen::MousePointer(forms::vbHourglass);
    if (!texte.isEmpty()) {
        ListeMethode.Clear();
        ListeMethode.AddItem(texte);
    }
    if (m_total > 0) {
        // Rounded to the nearest and kept within bounds: 2 of 3 gives 66.67 + 0.5, so 67, and 5 of
        // 4 gives 100. Multiplying by 100.0 makes the computation in double, so a large count does
        // not overflow an int.
        const int pourcentage = qBound(0, static_cast<int>(nb * 100.0 / m_total + 0.5), 100);
        // The caption is rewritten only when the whole percentage changes, not at each call.
        if (pourcentage != m_pourcentage) {
            m_pourcentage = pourcentage;
            Progress.Caption(QString::number(pourcentage) + QStringLiteral(" %"));
        }
    } else {
        // Nothing to count: the window is asked to close, which it refuses while Valider runs.
        forms::Unload(*this);
        if (!Loaded()) return;
    }
    // Lets the window repaint during the run. User events are handled here as well, in the middle
    // of the operation, which is why the handlers test TraitementEnCours.
    forms::DoEvents();
}

void FrmSauveResto2::FinProgress()
{
    Bouton(0).Enabled(true);
    Bouton(1).Enabled(true);
    forms::Screen::MousePointer(forms::vbDefault);
    m_total = 0;
    InitFenetre();
    // Called directly because ListeMethode_Click returns at once while Valider is still running;
    // it also hides the progress bar.
    AfficheMethode();
}

// The routines close the window after their run; while Valider runs, the close waits for its end.
void FrmSauveResto2::Ferme()
{
    m_fermetureDemandee = true;
}

// A nonzero Cancel keeps the window open, whether the close comes from the user or from a call to
// Unload.
void FrmSauveResto2::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    (void)UnloadMode;
    if (TraitementEnCours) Cancel = 1;
}

void FrmSauveResto2::Form_KeyDown(int& KeyCode, int Shift)
{
    if (KeyCode == forms::vbKeyReturn && !TraitementEnCours) {
        // Zeroed so that Enter, used here as Valider, is not handled a second time by the control
        // that has the focus.
        KeyCode = 0;
        Bouton_Click(1);
        return;
    }
    core::GereTouches(*this, KeyCode, Shift);
}

void FrmSauveResto2::Form_KeyPress(int& KeyAscii)
{
    // Drops the character Escape produces; the key itself has already gone through Form_KeyDown.
    if (KeyAscii == forms::vbKeyEscape) KeyAscii = 0;
}

void FrmSauveResto2::Form_Unload(int&)
{
    // An operation stopped between closing and reopening the company opens it again.
    if (core::base().DbDossier.isNothing() && !core::dossier().CodeDossier.isEmpty()) {
        // A failure to reopen is swallowed, so that the position is still saved and the window
        // still closes.
        try {
            servicesSociete().OuvreSte();
        } catch (const vb::Erreur&) {
        }
    }
    core::MemorisePositionFiche(*this);
    core::FermeFenetre(*this);
}

} // namespace company
