/*
 * Runs the import of one delimited accounts file and one entries file with a named parameter set.
 * On activation the window searches the company folder for the set's files and, if a field is
 * filled, clicks its own Valider button, so automatic and manual starts share one path:
 * Bouton_Click, valide, then importe per file. The browse buttons' tooltips hold the full paths
 * that importe reads back. Four flags steer the events: m_detection asks for a new search,
 * m_enCours marks a run, m_arret carries a stop request into the import, and m_boite marks the
 * window's own boxes. The set's name must be given before the window is loaded.
 */
#include "exchange/fenetres/frmrecupaut.h"

#include "core/etat.h"
#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/positions.h"
#include "core/fenetres/touches.h"
#include "core/gereerreur.h"
#include "core/msgboite.h"
#include "exchange/recuperation.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/vb/erreur.h"
#include "platform/win/chemins.h"
#include "session/commandes.h"
#include "session/servicessaisie.h"
#include "session/societe.h"

#include <QDir>

namespace exchange {

namespace {

    const QString kLegende = QStringLiteral("Importation Brouillard");
    // The help topic of the ECX exchanges, which describes the import parameter sets.
    constexpr int kAideRecupAut = 6181;
    const QString kDetection = QStringLiteral("Détection Fichier");

    // A folder too long for its field: its first 10 characters, "..." and its last 7.
    QString dossierCourt(const QString& dossier)
    {
        // The cut text is 10 + 3 + 7 = 20 characters, just the field's MaxLength.
        // "C:\Donnees\Societe12\" has 21 and becomes "C:\Donnees...iete12\"; a folder of 20
        // characters or fewer is shown whole.
        return dossier.size() > 20 ? dossier.left(10) + QStringLiteral("...") + dossier.right(7) : dossier;
    }

    // The name of the company folder's file that is `nom` without regard to case ("" when none).
    QString trouveDansDossier(const QString& dossier, const QString& nom)
    {
        // A name holding a separator would point outside the folder, so it counts as not found.
        if (nom.isEmpty() || nom.contains(u'/') || nom.contains(u'\\')) return {};
        const QStringList noms = QDir(win::cheminLinux(dossier)).entryList(QDir::Files);
        // The name is returned as it is written on disk, since the path built from it must open on
        // a file system that tells upper from lower case.
        for (const QString& n : noms)
            if (n.compare(nom, Qt::CaseInsensitive) == 0) return n;
        return {};
    }

} // namespace

FrmRecupAut::FrmRecupAut()
    : forms::Form(QStringLiteral("FrmRecupAut"))
{
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
}

// The buttons and the window height are laid out for a hidden progress bar: the bar and the
// buttons share the top 2700 until ArrangeForm(true) moves the buttons down.
void FrmRecupAut::Construit()
{
    Caption(kLegende);
    HelpContextID(kAideRecupAut);
    BorderStyle(forms::vbFixedDialog);
    KeyPreview(true);
    Move(0, 0, 6600, 4500);
    const struct
    {
        int champ;
        const char* legende;
        double y;
    } fichiers[] = { { ChampPlan, "Fichier Plan :", 120 }, { ChampEcriture, "Fichier Ecriture :", 540 },
        { ChampDossier, "Dossier en cours :", 960 } };
    for (const auto& c : fichiers) {
        qorctl::StdLabel& l = Texte.cree(c.champ);
        l.Caption(QString::fromUtf8(c.legende));
        l.Move(120, c.y, 1800, 300);
        forms::TextBox& s = Saisie.cree(c.champ);
        // The folder's 20 characters match what dossierCourt produces; a longer short form would
        // not fit the field.
        s.MaxLength(c.champ == ChampDossier ? 20 : 30);
        s.Move(1980, c.y, 3600, 300);
    }
    Saisie(ChampDossier).Locked(true);
    Saisie(ChampDossier).TabStop(false);
    for (int b : { BoutonPlan, BoutonEcriture }) {
        qorctl::StdBout& parcourir = Bouton.cree(b);
        parcourir.Caption(QStringLiteral("..."));
        parcourir.Move(5640, b == BoutonPlan ? 120 : 540, 420, 300);
    }
    ErreurLab.Move(120, 1440, 6240, 300);
    const struct
    {
        int champ;
        const char* legende;
        double x, y;
    } compteurs[] = { { ChampFichiers, "Fichiers Traités", 120, 1860 }, { ChampComptes, "Comptes", 3300, 1860 },
        { ChampEcritures, "Ecritures", 120, 2220 }, { ChampRejets, "Rejets", 3300, 2220 } };
    for (const auto& c : compteurs) {
        qorctl::StdLabel& l = Texte.cree(c.champ);
        l.Caption(QString::fromUtf8(c.legende));
        l.Move(c.x, c.y, 1500, 300);
        forms::TextBox& s = Saisie.cree(c.champ);
        s.Locked(true);
        s.TabStop(false);
        s.Alignment(1);
        s.Move(c.x + 1560, c.y, 1200, 300);
    }
    Progress.Move(120, 2700, 6240, 255);
    qorctl::StdBout& quitter = Bouton.cree(0);
    quitter.Caption(QStringLiteral("&Quitter;Ech"));
    quitter.Move(4920, 2700, 1440, 420);
    qorctl::StdBout& valider = Bouton.cree(1);
    valider.Caption(QStringLiteral("&Valider;F2"));
    valider.Move(3360, 2700, 1440, 420);
    Height(3660);
}

// Moves the buttons and the lower edge by the bar's height plus a gap of 120. With the bar at 255
// the shift is 375: the buttons go from 2700 to 3075, and come back when it is hidden.
void FrmRecupAut::ArrangeForm(bool montre)
{
    // The moves are relative, so asking twice for the same state must do nothing; otherwise the
    // buttons would drift by 375 at each call.
    if (montre == Progress.Visible()) return;
    const double ecart = Progress.Height() + 120;
    if (!montre) Progress.Value(0);
    Progress.Visible(montre);
    const double y = Bouton(0).Top() + (montre ? ecart : -ecart);
    Bouton(0).Top(y);
    Bouton(1).Top(y);
    Height(Height() + (montre ? ecart : -ecart));
}

void FrmRecupAut::RazVarLoc()
{
    for (int c : { ChampPlan, ChampEcriture, ChampDossier })
        Saisie(c).Text(QString());
    // These four field numbers, 0 to 3, are also the indexes of m_compteurs, so renumbering them
    // means resizing or remapping that array.
    for (int c : { ChampFichiers, ChampComptes, ChampRejets, ChampEcritures }) {
        m_compteurs[c] = 0;
        Saisie(c).Text(QStringLiteral("0"));
    }
    Progress.Value(0);
}

void FrmRecupAut::Form_Load()
{
    try {
        RazVarLoc();
        core::CentreFenetre(*this);
        core::RestaurePositionFiche(*this);
        // Hidden directly and not through ArrangeForm, because Construit has already placed the
        // buttons for a hidden bar and a relative move would lift them too far.
        Progress.Visible(false);
        m_detection = true;
    } catch (const vb::Erreur&) {
        if (core::GereErreur(QStringLiteral("Récupération (FL)"))) forms::Unload(*this);
    }
}

void FrmRecupAut::Form_Activate()
{
    if (!m_detection || m_enCours || m_boite) return;
    // Cleared before the search, so that an activation caused by what follows does not start a
    // second one. Form_Deactivate sets it again.
    m_detection = false;
    try {
        ArrangeForm(false);
        Teste_Rempli_Fic();
        if (!Saisie(ChampPlan).Text().isEmpty() || !Saisie(ChampEcriture).Text().isEmpty()) {
            // Goes through the same click as the user's. Nothing is read without consent, as
            // importe puts its question for each file first.
            core::SimuleClic(Bouton(1));
        } else {
            m_boite = true;
            core::MsgBoite(QStringLiteral("!#Il n'existe pas de fichier dans le dossier en cours.@ Cliquez sur "
                                          "Parcourir pour la recherche."),
                Caption());
            m_boite = false;
        }
    } catch (const vb::Erreur&) {
        // An error may have skipped the reset that follows the box; left set, the flag would make
        // later activations and deactivations be ignored.
        m_boite = false;
        if (core::GereErreur(Caption() + QStringLiteral(" (FA)"))) forms::Unload(*this);
    }
}

void FrmRecupAut::Form_Deactivate()
{
    // Another window of the program was active: the files are looked for again on return. The
    // window's own boxes do not count.
    if (m_enCours || m_boite) return;
    ErreurLab.Caption(QString());
    m_detection = true;
}

void FrmRecupAut::montreDossier(const QString& dossier)
{
    const QString court = dossierCourt(dossier);
    Saisie(ChampDossier).Text(court);
    // The full folder goes to the tooltip when the field shows the shortened form; otherwise the
    // tooltip is emptied so that no earlier path stays there.
    Saisie(ChampDossier).ToolTipText(court.contains(QStringLiteral("...")) ? dossier : QString());
}

// The folder is shown even when the set cannot be read; the file fields are filled after that
// check, one by one, with the names found on disk.
void FrmRecupAut::Teste_Rempli_Fic()
{
    ParametrageImport p;
    const bool trouve = LitParametrageImport(m_param, p);
    const QString dossier = core::dossier().RepDossier;
    montreDossier(dossier);
    if (!trouve) return;
    const struct
    {
        int champ, bouton;
        QString nom;
    } fichiers[] = { { ChampPlan, BoutonPlan, p.ficPlan }, { ChampEcriture, BoutonEcriture, p.ficEcr } };
    for (const auto& f : fichiers) {
        if (f.nom.trimmed().isEmpty()) continue;
        const QString nom = trouveDansDossier(dossier, f.nom.trimmed());
        if (nom.isEmpty()) {
            Bouton(f.bouton).ToolTipText(QString());
            continue;
        }
        Saisie(f.champ).Text(nom);
        // The tooltip is the store of the full path, which importe uses to open the file. Folder
        // and name are joined as they are, so RepDossier must end with a separator.
        Bouton(f.bouton).ToolTipText(dossier + nom);
    }
}

// Compares the field with the set's name, both trimmed and in upper case, so "ecr.txt" matches
// "ECR.TXT". The folder plays no part: a file picked elsewhere passes if its name is right.
bool FrmRecupAut::TesteFichier(bool ecritures)
{
    ParametrageImport p;
    LitParametrageImport(m_param, p);
    const QString nom = Saisie(ecritures ? ChampEcriture : ChampPlan).Text().trimmed().toUpper();
    // The test for an empty field comes first, since an empty field would otherwise equal a set
    // that names no file.
    if (!nom.isEmpty() && nom == (ecritures ? p.ficEcr : p.ficPlan).trimmed().toUpper()) return true;
    m_boite = true;
    core::MsgBoite(QStringLiteral("!#Ce fichier ne correspond pas au type fichier du paramétrage."), Caption());
    m_boite = false;
    return false;
}

void FrmRecupAut::parcourt(bool ecritures)
{
    ParametrageImport p;
    LitParametrageImport(m_param, p);
    const QString nom = (ecritures ? p.ficEcr : p.ficPlan).trimmed();
    // For a set naming "ecr.txt" the filter is "Fichiers txt|ecr.txt;|Tous|*.*", which offers that
    // one file first. The label takes the last three characters, whatever the length of the
    // extension; a name without a dot falls back to *.DAT.
    CommonDialog.Filter = nom.contains(u'.')
        ? QStringLiteral("Fichiers ") + nom.right(3) + u'|' + nom + QStringLiteral(";|Tous|*.*")
        : QStringLiteral("Fichiers DAT|*.DAT|Tous|*.*");
    CommonDialog.FilterIndex = 1;
    // Emptied before the dialog opens, so that an empty name afterwards means nothing was picked,
    // and the fields then keep their content.
    CommonDialog.FileName.clear();
    CommonDialog.InitDir = core::dossier().RepDossier;
    CommonDialog.CancelError = false;
    CommonDialog.Flags = forms::cdlOFNFileMustExist;
    m_boite = true;
    CommonDialog.ShowOpen();
    m_boite = false;
    const QString chemin = CommonDialog.FileName;
    const int champ = ecritures ? ChampEcriture : ChampPlan;
    const int bouton = ecritures ? BoutonEcriture : BoutonPlan;
    if (chemin.isEmpty()) return;
    // Either separator may end the folder. In "C:\Compta\ecr.txt" the cut is at 9, giving the
    // folder "C:\Compta\" and the name "ecr.txt"; without a separator the cut is -1, the folder is
    // empty and the name is the whole text.
    const qsizetype coupe = std::max(chemin.lastIndexOf(u'\\'), chemin.lastIndexOf(u'/'));
    montreDossier(chemin.left(coupe + 1));
    Saisie(champ).Text(chemin.mid(coupe + 1));
    Bouton(bouton).ToolTipText(chemin);
}

// Shows the totals of the finished files plus the counts of the running one, without changing the
// totals. Called with zeros once a file's counts have been added, so they are not shown twice.
void FrmRecupAut::montreCompteurs(long comptes, long ecritures, long rejets)
{
    Saisie(ChampFichiers).Text(QString::number(m_compteurs[ChampFichiers]));
    Saisie(ChampComptes).Text(QString::number(m_compteurs[ChampComptes] + comptes));
    Saisie(ChampEcritures).Text(QString::number(m_compteurs[ChampEcritures] + ecritures));
    Saisie(ChampRejets).Text(QString::number(m_compteurs[ChampRejets] + rejets));
}

// Asks, checks the file's name against the set, runs the import with the bar shown, then adds up
// the counts and reports. A refusal, a wrong name, an unreadable set or an outcome other than
// Integre gives false and leaves the file where it is.
bool FrmRecupAut::importe(bool ecritures)
{
    const int champ = ecritures ? ChampEcriture : ChampPlan;
    const QString nom = Saisie(champ).Text().trimmed();
    ErreurLab.Caption(QString());
    if (core::MsgBoite((ecritures ? QStringLiteral("!#Nous avons trouvé un fichier ")
                                  : QStringLiteral("!#Nous avons trouvé le fichier "))
                + nom + QStringLiteral(",@ voulez lancer l'importation ?"),
            kDetection, QStringLiteral("&Oui;&Non"))
        != 1)
        return false;
    if (!TesteFichier(ecritures)) return false;
    ParametrageImport p;
    if (!LitParametrageImport(m_param, p)) return false;
    // A field typed by hand has no path yet: the file of that name in the company folder.
    QString chemin = Bouton(ecritures ? BoutonEcriture : BoutonPlan).ToolTipText();
    if (chemin.isEmpty()) chemin = core::dossier().RepDossier + nom;
    MousePointer(forms::vbHourglass);
    Bouton(1).Enabled(false);
    ArrangeForm(true);
    // Cleared for each file, so a stop asked during the accounts file does not carry over to the
    // entries file.
    m_arret = false;
    ImportDelimite import;
    import.Session = session::HorodatageNom();
    import.DemandeArret = &m_arret;
    import.Progression = [this, &import](qint64 lus, qint64 total) {
        // The total is raised to at least 1 so that an empty file does not divide by zero, and the
        // result is held at 100. For 250 read of 1000 the bar stands at 25.
        Progress.Value(std::min<double>(100, 100.0 * double(lus) / double(std::max<qint64>(1, total))));
        montreCompteurs(import.Comptes, import.Ecritures, import.Rejets);
        // Lets clicks through while the import runs: Quitter can then set m_arret, which the
        // import reads through DemandeArret. m_enCours keeps the other buttons from starting
        // anything meanwhile.
        forms::DoEvents();
    };
    const ImportDelimite::Issue issue = ecritures ? import.Traitement(chemin, p) : import.TraitementPlan(chemin, p);
    if (issue == ImportDelimite::Issue::Integre) {
        ++m_compteurs[ChampFichiers];
        m_compteurs[ChampComptes] += import.Comptes;
        m_compteurs[ChampEcritures] += import.Ecritures;
    }
    // Rejected lines are added whatever the outcome, unlike accounts and entries, which count when
    // the file was integrated.
    m_compteurs[ChampRejets] += import.Rejets;
    montreCompteurs(0, 0, 0);
    ArrangeForm(false);
    Bouton(1).Enabled(true);
    MousePointer(forms::vbDefault);
    m_boite = true;
    if (issue == ImportDelimite::Issue::Echec)
        core::MsgBoite(
            QStringLiteral("!#") + import.Raison() + QStringLiteral("@@Le fichier n'a pas été importé."), Caption());
    if (!import.FichierRejets().isEmpty())
        core::MsgBoite(QStringLiteral("!#Vous trouverez les lignes rejettées dans@ ce fichier :@")
                + import.FichierRejets(),
            QStringLiteral("Nature des rejets"));
    m_boite = false;
    if (issue != ImportDelimite::Issue::Integre) return false;
    // Only a committed entries file is put aside; the accounts file is offered again next time.
    if (ecritures) {
        QString raison;
        // The import is already done here, so a failed renaming is reported but still gives true.
        // After a successful one the field and its path are emptied, so the next Valider does not
        // offer the same file.
        if (!RenomKill(chemin, raison)) {
            m_boite = true;
            core::MsgBoite(QStringLiteral("!#") + raison, Caption());
            m_boite = false;
        } else {
            Saisie(ChampEcriture).Text(QString());
            Bouton(BoutonEcriture).ToolTipText(QString());
        }
    }
    ErreurLab.Caption(QStringLiteral("Traitement terminé."));
    return true;
}

// Runs the filled fields, accounts before entries. m_enCours covers both files and their
// questions, so for that time Quitter asks for a stop instead of closing the window.
void FrmRecupAut::valide()
{
    m_enCours = true;
    bool un = false;
    if (!Saisie(ChampPlan).Text().trimmed().isEmpty()) un = importe(false) || un;
    // The call stands left of the || on purpose: the other way round, a successful accounts file
    // would short-circuit it and the entries file would be skipped.
    if (!Saisie(ChampEcriture).Text().trimmed().isEmpty()) un = importe(true) || un;
    m_enCours = false;
    if (un) session::JournalUtilisateur(QStringLiteral("Recuperation"), Caption());
}

void FrmRecupAut::Bouton_Click(int Index)
{
    try {
        switch (Index) {
        case 0:
            // A running import sees the request after its current line and asks.
            if (m_enCours) {
                m_arret = true;
                return;
            }
            forms::Unload(*this);
            return;
        case 1:
            if (!m_enCours) valide();
            return;
        case BoutonPlan:
        case BoutonEcriture:
            if (!m_enCours) parcourt(Index == BoutonEcriture);
            return;
        default:
            return;
        }
    } catch (const vb::Erreur&) {
        // An error can leave valide or a box halfway, so the flags are put back here; with
        // m_enCours still set, Quitter would no longer close the window.
        m_enCours = false;
        m_boite = false;
        MousePointer(forms::vbDefault);
        if (core::GereErreur(Caption() + QStringLiteral(" (BC)"))) forms::Unload(*this);
    }
}

// KeyPreview, set in Construit, brings the keys here before the focused control gets them.
void FrmRecupAut::Form_KeyDown(int& KeyCode, int Shift)
{
    try {
        core::GereTouches(*this, KeyCode, Shift);
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (FKD)"))) forms::Unload(*this);
    }
}

void FrmRecupAut::Form_KeyPress(int& KeyAscii)
{
    if (KeyAscii == forms::vbKeyEscape) KeyAscii = 0;
}

// Holds back the close box alone; an unload asked by the code goes through even during a run.
void FrmRecupAut::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    // The close box acts as "&Quitter;Ech": a running import is asked to stop, not torn down.
    if (UnloadMode == forms::vbFormControlMenu && m_enCours) {
        m_arret = true;
        Cancel = 1;
    }
}

void FrmRecupAut::Form_Unload(int&)
{
    RazVarLoc();
    core::MemorisePositionFiche(*this);
    core::FermeFenetre(*this);
}

void enregistreFrmRecupAut()
{
    forms::enregistreFenetre<FrmRecupAut>(QStringLiteral("FrmRecupAut"));
    // The parameter window opens it over itself with the set's name.
    session::EnregistreOuvreur(QStringLiteral("FrmRecupAut"), [](const QVariantList& arguments) {
        // Taken before the new window is created, so that it is the caller and not this window.
        forms::Form* appelant = forms::Screen::ActiveForm();
        FrmRecupAut& f = forms::Nouvelle<FrmRecupAut>();
        // Must precede the showing of the window, whose first activation reads the set. With no
        // argument the name is empty.
        f.Param(arguments.value(0).toString());
        forms::Load(f);
        // Form_Load may have unloaded the window after an error, in which case there is nothing to
        // open.
        if (f.Loaded()) core::OuvreFenetre(appelant, f, nullptr, 0);
    });
}

} // namespace exchange
