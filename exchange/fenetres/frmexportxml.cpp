/*
 * Gathers dates, journals, an export type and the contents to include, then has them written to
 * one ECX file or to a folder of ECR files. The type steers most of it: AppliqueType resets the
 * target and the check boxes, and later steps read the type through TypeExport. An ECR target is
 * picked in a folder panel inside the window, whose two lists run parallel to m_lettresLecteurs
 * and m_dossiersListes. LanceExport checks the target, fills a DemandeExport and passes it to
 * ExporteVers beside a progress window. The code keeps paths in Windows form and converts them
 * where the user sees them.
 */
#include "exchange/fenetres/frmexportxml.h"

#include "core/etat.h"
#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/fichiers.h"
#include "core/fenetres/periodes.h"
#include "core/fenetres/positions.h"
#include "core/fenetres/saisies.h"
#include "core/fenetres/touches.h"
#include "core/fichiers.h"
#include "core/gereerreur.h"
#include "core/msgboite.h"
#include "core/statut.h"
#include "editions/criteres.h"
#include "exchange/basefinanciere.h"
#include "exchange/exportecx.h"
#include "exchange/fenetres/progrecx.h"
#include "exchange/lanceexport.h"
#include "lists/fenetres/ouverture.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/qorctl/exports.h"
#include "platform/vb/erreur.h"
#include "platform/win/chemins.h"
#include "platform/win/documents.h"
#include "platform/win/machine.h"
#include "session/acces.h"
#include "session/commandes.h"
#include "session/listes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace exchange {

namespace {

    const QString kTitre = QStringLiteral("Export Ecr / Ecx");
    constexpr int kOption = 122;

    // A drive's root as the program names it ("C:\").
    QString racineLecteur(QChar lettre)
    {
        return QString(lettre) + QStringLiteral(":\\");
    }
    // The drive list's text of a drive: the Linux folder that stands for it.
    QString nomLecteur(const win::Lecteur& l)
    {
        return win::cheminPourUtilisateur(racineLecteur(l.lettre));
    }

    // The folder made of a Windows path: "C:\A\B\" gives "C:\A\B", a drive "C:" gives "C:\".
    QString dossierNet(QString d)
    {
        d = d.trimmed();
        // The limit of 3 protects the root: "C:\" keeps its backslash, while "C:\A\\" loses both
        // of its own.
        while (d.size() > 3 && d.endsWith(u'\\'))
            d.chop(1);
        // On Windows a bare "C:" means the current folder of that drive, so the root is spelled
        // out.
        if (d.size() == 2 && d.at(1) == u':') d += u'\\';
        return d;
    }

    // The user's documents folder, as the program names it (without a trailing "\").
    QString documents()
    {
        return dossierNet(win::cheminWindows(win::dossierDocuments()));
    }

    // A folder's parent in Windows form; "" for a drive's root.
    QString parent(const QString& d)
    {
        // The empty result for a root is what ends the loop in MontreDossier.
        if (d.size() <= 3) return {};
        const qsizetype i = d.lastIndexOf(u'\\');
        // For "C:\A\B" the last backslash is at 4, giving "C:\A". For "C:\A" it is at 2, and
        // taking 3 characters keeps the root's backslash, "C:\" instead of "C:".
        return i <= 2 ? d.left(3) : d.left(i);
    }

} // namespace

frmExportXML::frmExportXML()
    : Form(QStringLiteral("frmExportXML"))
{
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
    Saisie.lie(&forms::Control::GotFocus, [this](int Index) { Saisie_GotFocus(Index); });
    Saisie.lie(&qorctl::StdSais::Recherche, [this](int Index, int) { Saisie_Recherche(Index); });
    Saisie.lie(&qorctl::StdSais::Sortie, [this](int Index) { Saisie_Sortie(Index); });
    Saisie.lie(&qorctl::StdSais::Change, [this](int Index) {
        if (Index == ChampDu || Index == ChampAu) core::EffacePeriode(Saisie(Index));
    });
    // The folder panel's lists: white while they have the focus, the buttons' colour lightened
    // otherwise.
    const long clair = qorctl::Eclaircir(forms::couleurs::vbButtonFace);
    // The selection is noted on entry so that Drives_Change can return to it when the chosen drive
    // cannot be opened.
    Drives.GotFocus = [this] {
        m_lecteurRetenu = Drives.ListIndex();
        Drives.BackColor(forms::couleurs::vbWhite);
    };
    Drives.LostFocus = [this, clair] { Drives.BackColor(clair); };
    Drives.Click = [this] { Drives_Change(); };
    Chemin.GotFocus = [this] { Chemin.BackColor(forms::couleurs::vbWhite); };
    Chemin.LostFocus = [this, clair] { Chemin.BackColor(clair); };
    Chemin.KeyDown = [this](int& KeyCode, int Shift) { Chemin_KeyDown(KeyCode, Shift); };
    // A row of the list and the path at the same index in m_dossiersListes belong together. The
    // bounds test also covers -1, when no row is selected.
    Chemin.DblClick = [this] {
        const int i = Chemin.ListIndex();
        if (i >= 0 && i < m_dossiersListes.size()) MontreDossier(m_dossiersListes.at(i));
    };
}

void frmExportXML::Construit()
{
    Caption(kTitre);
    BorderStyle(forms::vbFixedDialog);
    KeyPreview(true);
    Move(0, 0, 7200, 5200);
    // Labels sit 30 lower than the y given, so a label and a field can be passed the same y and
    // still line up. Index 2 is not used, which is why ActiveControles tests existe.
    auto libelle = [this](int index, const QString& texte, double x, double y, double largeur) {
        qorctl::StdLabel& t = Texte.cree(index);
        t.Caption(texte);
        t.Move(x, y + 30, largeur, 300);
    };
    libelle(0, QStringLiteral("Critères principaux"), 120, 120, 3000);
    Texte(0).FontBold(true);
    libelle(1, QStringLiteral("Date du :"), 240, 520, 1300);
    for (int i : { ChampDu, ChampAu }) {
        qorctl::StdSais& s = Saisie.cree(i);
        s.Move(i == ChampDu ? 1600 : 2800, 520, 1100, 330);
        s.TypeChamp(2);
        s.Param(QStringLiteral("D MA RCH Obl=N"));
        s.Format(QStringLiteral("MA;F"));
    }
    qorctl::StdSais& periode = Saisie.cree(ChampPeriode);
    periode.Move(4000, 520, 2900, 330);
    periode.Text(QStringLiteral("Exercices N et N+1"));
    libelle(3, QStringLiteral("Journal :"), 240, 920, 1300);
    qorctl::StdSais& journaux = Saisie.cree(ChampJournaux);
    journaux.Move(1600, 920, 5300, 330);
    journaux.Param(QStringLiteral("A255 @MAJ RCH"));
    libelle(4, QStringLiteral("Type d'export :"), 240, 1400, 1300);
    saiType.TypeChamp(3);
    saiType.Format(QStringLiteral("Ec&r;Ec&x"));
    saiType.Move(1600, 1400, 2400, 330);
    libelle(5, QStringLiteral("Fichier"), 240, 1800, 1300);
    saiCheminFichier.Param(QStringLiteral("A255 RCH"));
    saiCheminFichier.Move(1600, 1800, 5300, 330);
    libelle(6, QStringLiteral("Exporter aussi :"), 240, 2350, 3000);
    Texte(6).FontBold(true);
    // Pointers to the member check boxes let one loop set the captions and positions.
    const struct
    {
        qorctl::StdCoche* coche;
        const char* legende;
        double x, y;
    } coches[] = { { &chPlanCp, "Plan comptable", 480, 2750 }, { &chAdresses, "Adresses", 2700, 2750 },
        { &chRIB, "R.I.B.", 4900, 2750 }, { &chAna, "Ventilation analytique", 480, 3150 },
        { &chEch, "Echéanciers", 2700, 3150 }, { &chReglement, "Règlements", 4900, 3150 } };
    for (const auto& c : coches) {
        c.coche->Caption(QString::fromUtf8(c.legende));
        c.coche->Move(c.x, c.y, 2100, 300);
    }
    qorctl::StdBout& exporter = Bouton.cree(BoutonExporter);
    exporter.Caption(QStringLiteral("&Exporter;F2"));
    exporter.Move(3700, 4000, 1500, 420);
    qorctl::StdBout& quitter = Bouton.cree(BoutonQuitter);
    quitter.Caption(QStringLiteral("&Quitter;Ech"));
    quitter.Move(5400, 4000, 1500, 420);
    // The folder panel, hidden until F4 on a folder target.
    PanelSeekFile.Move(120, 120, 6960, 3750);
    PanelSeekFile.BorderStyle(1);
    PanelSeekFile.Visible(false);
    PanelSeekFile.Enabled(false);
    // This label belongs to the panel, so the loop in ActiveControles stops at 6 and leaves it
    // enabled.
    qorctl::StdLabel& lecteur = Texte.cree(7);
    lecteur.Container(PanelSeekFile);
    lecteur.Caption(QStringLiteral("Lecteur :"));
    lecteur.Move(120, 150, 1000, 300);
    Drives.Container(PanelSeekFile);
    Drives.Style(2);
    Drives.Move(1200, 120, 2400, 330);
    Chemin.Container(PanelSeekFile);
    Chemin.Move(120, 560, 6640, 2500);
    qorctl::StdBout& valider = Bouton.cree(BoutonValiderDossier);
    valider.Container(PanelSeekFile);
    valider.Caption(QStringLiteral("&Valider;F2"));
    valider.Move(3560, 3180, 1500, 420);
    qorctl::StdBout& quitterDossier = Bouton.cree(BoutonQuitterDossier);
    quitterDossier.Container(PanelSeekFile);
    quitterDossier.Caption(QStringLiteral("&Quitter;Ech"));
    quitterDossier.Move(5260, 3180, 1500, 420);
    // The handler is attached after the type field has been set up, so nothing above can run
    // AppliqueType; Form_Load triggers the first run.
    saiType.Change = [this] { AppliqueType(); };
    saiCheminFichier.Recherche = [this](int) { ChercheCible(); };
    // Addresses and bank details depend on the chart of accounts: unticking it clears and disables
    // both. Ticking it again enables them but does not bring their ticks back.
    chPlanCp.Click = [this] {
        const bool plan = chPlanCp.Value() != 0;
        for (qorctl::StdCoche* c : { &chAdresses, &chRIB }) {
            c->Enabled(plan);
            c->Value(plan ? c->Value() : 0);
        }
    };
}

void frmExportXML::Form_Load()
{
    try {
        core::CentreFenetre(*this);
        core::RestaurePositionFiche(*this);
        // The answer is kept in m_optionPrise, so after a refusal Form_Unload does not release an
        // option that was not taken.
        m_optionPrise = session::VerifAccesPoste(kOption);
        if (!m_optionPrise) {
            forms::Unload(*this);
            return;
        }
        m_baseFinanciere = OuvreBaseFinanciere();
        core::EnregistrePeriode(QStringLiteral("JMA"), Saisie(ChampDu), &Saisie(ChampAu));
        Saisie(ChampPeriode).Enabled(false);
        saiType.Text(QStringLiteral("X"));
        // Called explicitly so that the defaults are applied whether or not setting the text
        // raises Change.
        AppliqueType();
    } catch (const vb::Erreur&) {
        if (core::GereErreur(kTitre + QStringLiteral(" (FL)"))) forms::Unload(*this);
    }
}

// Anything but R counts as ECX, a blank or unknown entry included: " r " gives R and "" gives X.
QChar frmExportXML::TypeExport() const
{
    return saiType.Text().trimmed().toUpper() == QLatin1String("R") ? u'R' : u'X';
}

void frmExportXML::AppliqueType()
{
    const bool ecx = TypeExport() == u'X';
    // The folder panel serves ECR exports only, so a switch to ECX puts it away and enables the
    // controls it had blocked.
    if (ecx && PanelSeekFile.Visible()) {
        PanelSeekFile.Visible(false);
        PanelSeekFile.Enabled(false);
        ActiveControles(true);
    }
    Texte(5).Caption(ecx ? QStringLiteral("Fichier") : QStringLiteral("Répertoire"));
    // The user's documents: an ECX file there, or that folder for the ECR files.
    const QString dossier = documents();
    // A change of type replaces the target, dropping what was typed. With a documents folder
    // "C:\Docs", ECX gets "C:\Docs\export.ecx" and ECR gets "C:\Docs".
    montreCible(ecx ? core::AvecAntislash(dossier) + QStringLiteral("export.ecx") : dossier);
    chPlanCp.Enabled(ecx);
    // The chart comes first because its Click handler also writes to the address and bank boxes;
    // their own settings follow and have the last word. For ECR the chart and the due dates are
    // ticked but disabled, so the user cannot drop them.
    chPlanCp.Value(1);
    chAdresses.Enabled(true);
    chAdresses.Value(0);
    chRIB.Enabled(ecx);
    chRIB.Value(0);
    chAna.Enabled(true);
    chAna.Value(ecx ? 0 : 1);
    chEch.Enabled(ecx);
    chEch.Value(ecx ? 0 : 1);
    chReglement.Enabled(true);
    chReglement.Value(ecx ? 0 : 1);
}

void frmExportXML::Saisie_GotFocus(int Index)
{
    core::AfficheStatut(Index == ChampDu || Index == ChampAu
            ? QStringLiteral("F4 : Calendrier, Périodes prédefinies")
            : Index == ChampJournaux ? QStringLiteral("F4 : Sélection Journaux")
                                     : QString());
}

void frmExportXML::Saisie_Sortie(int Index)
{
    // Losing the focus to another window, such as the journal list, is not treated as leaving the
    // field.
    if (forms::Screen::ActiveForm() != this) return;
    // A wrong entry must not hold the user back from quitting, so the check is skipped when the
    // focus goes to that button.
    if (forms::Screen::ActiveControl() == &Bouton(BoutonQuitter)) return;
    try {
        qorctl::StdSais& s = Saisie(Index);
        if (!s.ValideSaisie()) {
            QString message = s.GetMessageErreur();
            core::MsgErreurSaisie(s, message);
        } else if (Index == ChampDu || Index == ChampAu) {
            core::FermePeriode(*this);
        }
    } catch (const vb::Erreur&) {
        if (core::GereErreur(kTitre + QStringLiteral(" (SLF)"))) forms::Unload(*this);
    }
}

// The journal list answers later, through FromQorListe; this call just opens it.
void frmExportXML::Saisie_Recherche(int Index)
{
    if (Index == ChampDu || Index == ChampAu)
        core::BasculePeriode(*this);
    else if (Index == ChampJournaux)
        lists::ChoixDansVue(*this, QStringLiteral("LJOURN"));
}

void frmExportXML::FromQorListe(lists::Liste& liste, const QString& typeListe, int& indexBouton)
{
    // Other actions and other lists are ignored, and the list's type is compared without regard to
    // case.
    if (indexBouton != session::ActionChoixListe || typeListe.toUpper() != QLatin1String("LJOURN")) return;
    try {
        // The selection is read before the list is closed, since it comes from the list itself.
        const QString choix = editions::ListeSelection(liste);
        liste.Ferme();
        Saisie(ChampJournaux).Text(choix);
    } catch (const vb::Erreur&) {
        // The list's errors are ignored: the field keeps its text.
    }
}

void frmExportXML::ChercheCible()
{
    if (forms::Screen::ActiveForm() != this) return;
    // An ECR export needs a folder, so it uses the panel instead of the file dialog.
    if (TypeExport() == u'R') {
        OuvrePanneau();
        return;
    }
    // The same variable goes in as the search pattern and comes back as the chosen path. A
    // cancelled dialog or a blank answer leaves the target as it was.
    QString fichier = QStringLiteral("*.ecx");
    if (core::DialogueFichier(true, fichier, QStringLiteral("ecx"), QString(),
            QStringLiteral("*.ecx|*.ecx|*.xml|*.xml|Tous les fichiers|*.*"), 4)
        && !fichier.trimmed().isEmpty())
        montreCible(fichier);
}

void frmExportXML::montreCible(const QString& chemin)
{
    // The counterpart of cible: this converts to the user's form of the path and cible converts
    // back. Reading or writing the field directly would mix the two forms.
    saiCheminFichier.Text(win::cheminPourUtilisateur(chemin));
}

QString frmExportXML::cible() const
{
    return win::cheminDuProgramme(saiCheminFichier.Text().trimmed());
}

void frmExportXML::ActiveControles(bool actifs)
{
    for (int i : { BoutonQuitter, BoutonExporter })
        Bouton(i).Enabled(actifs);
    for (int i = 0; i <= 6; ++i)
        if (Texte.existe(i)) Texte(i).Enabled(actifs);
    // The period field stays disabled whatever is asked, as Form_Load left it. The loop relies on
    // the field indexes being consecutive.
    for (int i = ChampDu; i <= ChampJournaux; ++i)
        Saisie(i).Enabled(actifs && i != ChampPeriode);
    saiType.Enabled(actifs);
    saiCheminFichier.Enabled(actifs);
    // The contents: while the panel shows, none; after it, the chart, addresses, bank details
    // and due dates for an ECX file only.
    const bool ecx = TypeExport() == u'X';
    for (qorctl::StdCoche* c : { &chPlanCp, &chAdresses, &chRIB, &chEch })
        c->Enabled(actifs && ecx);
    for (qorctl::StdCoche* c : { &chAna, &chReglement })
        c->Enabled(actifs);
}

void frmExportXML::OuvrePanneau()
{
    // The folder of the target when it is one, else the user's documents.
    QString depart = dossierNet(cible());
    if (depart.isEmpty() || !core::DossierExiste(depart)) depart = documents();
    if (depart.isEmpty()) return;
    // The controls behind are disabled while the panel shows, so it has to be closed with one of
    // its own buttons or keys before anything else can be changed.
    ActiveControles(false);
    PanelSeekFile.Visible(true);
    PanelSeekFile.Enabled(true);
    PanelSeekFile.ZOrder(0);
    // Selecting a drive from code can raise Click, and Drives_Change would then show the drive's
    // root in place of the starting folder. The flag holds it off while the list is filled.
    m_changeLecteur = true;
    Drives.Clear();
    m_lettresLecteurs.clear();
    for (const win::Lecteur& l : win::lecteurs()) {
        Drives.AddItem(nomLecteur(l));
        // Letters are added in step with the rows, because Drives_Change finds the drive by its
        // row number.
        m_lettresLecteurs << l.lettre;
        if (l.lettre == depart.at(0).toUpper()) Drives.ListIndex(Drives.NewIndex());
    }
    m_changeLecteur = false;
    MontreDossier(depart);
    core::DonneFocus(Chemin);
}

void frmExportXML::FermePanneau(bool prendDossier)
{
    // The controls are enabled before the focus moves, as a disabled field could not receive it.
    ActiveControles(true);
    // Validating writes the panel's folder as the target. Quitting empties the field below,
    // because browsing has already written the visited folders into it; the next ECR export is
    // then refused until a folder is given.
    if (prendDossier) montreCible(m_dossierPanneau);
    PanelSeekFile.Visible(false);
    PanelSeekFile.Enabled(false);
    if (prendDossier)
        core::DonneFocus(saiCheminFichier);
    else
        saiCheminFichier.Text(QString());
}

void frmExportXML::MontreDossier(const QString& dossier)
{
    const QString d = dossierNet(dossier);
    const QString linux = win::cheminLinux(d);
    // A folder that cannot be reached is dropped before anything changes, so the list, its paths
    // and m_dossierPanneau still agree.
    if (!QFileInfo(linux).isDir()) return;
    m_dossierPanneau = d;
    // The folder's ancestors from the drive's root, the folder, then its sub-folders, each a
    // step further in.
    QStringList chaine;
    // Walks up and puts each parent in front: "C:\A\B" yields "C:\", "C:\A", "C:\A\B".
    for (QString p = d; !p.isEmpty(); p = parent(p))
        chaine.prepend(p);
    // Both lists are cleared together, and below each row added has its path appended, so an index
    // in one is valid in the other.
    m_dossiersListes.clear();
    Chemin.Clear();
    // Counts the depth: for "C:\A\B" the ancestors are indented by 0, 2 and 4 spaces, and the
    // sub-folders by 6.
    int niveau = 0;
    for (const QString& p : std::as_const(chaine)) {
        // The drive's root by its Linux folder, each folder below by its name.
        Chemin.AddItem(QString(2 * niveau++, u' ')
            + (p.size() <= 3 ? win::cheminPourUtilisateur(p) : p.section(u'\\', -1)));
        m_dossiersListes << p;
    }
    // Taken before the sub-folders are added, when the last row is the folder shown; for "C:\A\B"
    // that is row 2. It is selected once the list is complete.
    const int courant = Chemin.ListCount() - 1;
    // Unreadable folders are left out, as are "." and "..", since the parents already have their
    // own rows.
    QStringList sous = QDir(linux).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Readable);
    sous.sort(Qt::CaseInsensitive);
    for (const QString& s : std::as_const(sous)) {
        Chemin.AddItem(QString(2 * niveau, u' ') + s);
        m_dossiersListes << core::AvecAntislash(d) + s;
    }
    Chemin.ListIndex(courant);
    // Every folder reached is the target.
    montreCible(d);
}

void frmExportXML::Drives_Change()
{
    if (m_changeLecteur) return;
    const int i = Drives.ListIndex();
    if (i < 0 || i >= m_lettresLecteurs.size()) return;
    const QString racine = racineLecteur(m_lettresLecteurs.at(i));
    if (!core::DossierExiste(racine)) {
        // A drive without its medium: said, and the drive shown before comes back.
        core::MsgBoite(QStringLiteral("!#Le chemin d'accès est invalide ."), QStringLiteral("Chemin d'accès"));
        // The flag is raised again because putting the earlier drive back would otherwise call
        // this method once more.
        m_changeLecteur = true;
        Drives.ListIndex(m_lecteurRetenu);
        m_changeLecteur = false;
        return;
    }
    MontreDossier(racine);
}

void frmExportXML::Chemin_KeyDown(int& KeyCode, int Shift)
{
    // Only Enter without a modifier opens a folder. KeyCode is set to 0 so the key has no further
    // effect in the window.
    if (KeyCode != forms::vbKeyReturn || Shift != 0) return;
    KeyCode = 0;
    const int i = Chemin.ListIndex();
    // The folder already shown is skipped. Choosing one of its ancestors goes up, and choosing a
    // sub-folder goes down.
    if (i >= 0 && i < m_dossiersListes.size() && m_dossiersListes.at(i) != m_dossierPanneau)
        MontreDossier(m_dossiersListes.at(i));
}

QString frmExportXML::FiltreExport()
{
    const QString dates = core::FiltreDate(
        Saisie(ChampDu), &Saisie(ChampAu), QStringLiteral("LIGNE"), QStringLiteral("DATE"));
    // The namespace is needed: inside the class the plain name would find this method, which hides
    // the free function that adds the journals to the date condition.
    return exchange::FiltreExport(dates, Saisie(ChampJournaux).Text());
}

OptionsExportECX frmExportXML::Options() const
{
    OptionsExportECX o;
    o.Comptes = chPlanCp.Value() != 0;
    o.Adresses = chAdresses.Value() != 0;
    o.RIB = chRIB.Value() != 0;
    o.Analytique = chAna.Value() != 0;
    // The due dates and payments come from the financial module's database.
    const bool finance = !m_baseFinanciere.isNothing();
    o.Echeances = finance && chEch.Value() != 0;
    o.Reglements = finance && chReglement.Value() != 0;
    return o;
}

bool frmExportXML::VerifieCibleExport()
{
    // The local variable has the method's name, hence this->.
    QString cible = this->cible();
    if (TypeExport() == u'X') {
        // The extension is added only to a name without a dot: "export" becomes "export.ecx",
        // while "export.xml" is kept.
        if (!win::nomDuFichier(cible).contains(u'.'))
            cible += QStringLiteral(".ecx");
        // The completed name goes back into the field because LanceExport reads the target from
        // there again.
        montreCible(cible);
        // The folder must take the file; an existing file is left as it is until the export
        // succeeds.
        const QFileInfo info(win::cheminLinux(cible));
        if (cible.isEmpty() || info.isDir() || !QFileInfo(info.absolutePath()).isDir()
            || (info.exists() && !info.isWritable())) {
            core::MsgBoite(QStringLiteral("!#Nom de fichier incorrect"), QStringLiteral("Export"));
            return false;
        }
        return true;
    }
    // The folder for ECR files must already exist; it is not created here.
    if (cible.isEmpty() || !core::DossierExiste(cible)) {
        core::MsgBoite(QStringLiteral("!#Nom de répertoire incorrect"), QStringLiteral("Export"));
        core::DonneFocus(saiCheminFichier);
        return false;
    }
    return true;
}

void frmExportXML::LanceExport()
{
    if (!VerifieCibleExport()) return;
    // The boxes are unticked as well as ignored, so the window shows what will really be exported.
    // This matters for ECR, where AppliqueType ticks both by default.
    if (m_baseFinanciere.isNothing()) {
        chEch.Value(0);
        chEch.Enabled(false);
        chReglement.Value(0);
        chReglement.Enabled(false);
    }
    progrEcx& progres = forms::Nouvelle<progrEcx>();
    forms::Load(progres);
    core::OuvreFenetre(this, progres);
    // The shared pointer keeps the progress object alive until this method ends, even if its
    // window is closed earlier; the request holds a plain pointer to it.
    const std::shared_ptr<ProgressionEchange> suivi = progres.progression();
    DemandeExport d;
    d.cle = TypeExport() == u'R' ? CleFormatEcr : CleFormatEcx;
    d.sortie = cible();
    d.filtre = FiltreExport();
    d.options = Options();
    // A null pointer stands for a missing financial database. Otherwise the request points to the
    // member, which must stay open during the export.
    d.finance = m_baseFinanciere.isNothing() ? nullptr : &m_baseFinanciere;
    d.progression = suivi.get();
    const ResultatExport r = ExporteVers(d);
    if (!r.reussi) {
        // The stop or the failure is said; the target was left as it was.
        core::MsgBoite(QStringLiteral("!#Erreur lors de l'export !")
                + (r.raison.isEmpty() ? QString() : u'@' + r.raison),
            kTitre);
        // After a failure the progress window may already be gone, so it is finished only if still
        // loaded.
        if (suivi->vIsLoad()) suivi->vFinExport(true);
        return;
    }
    suivi->vFinExport(true);
}

void frmExportXML::Bouton_Click(int Index)
{
    // While the progress window or a message is in front, clicks are ignored, so a second export
    // cannot be started from here.
    if (forms::Screen::ActiveForm() != this) return;
    try {
        if (Index == BoutonQuitter)
            forms::Unload(*this);
        else if (Index == BoutonExporter)
            LanceExport();
        else if (Index == BoutonQuitterDossier || Index == BoutonValiderDossier)
            FermePanneau(Index == BoutonValiderDossier);
    } catch (const vb::Erreur&) {
        // The pointer is put back to normal before the error is reported, in case the failure came
        // during a wait.
        forms::Screen::MousePointer(forms::vbDefault);
        if (core::GereErreur(Bouton(Index).Caption() + QStringLiteral(" (BC)"))) forms::Unload(*this);
    }
}

void frmExportXML::Form_KeyDown(int& KeyCode, int Shift)
{
    try {
        // Quitter and Exporter announce the same two keys, so while the panel shows, Escape and F2
        // are sent to its own buttons. Without this test, Escape could close the window instead of
        // the panel.
        if (PanelSeekFile.Visible() && (KeyCode == forms::vbKeyEscape || KeyCode == forms::vbKeyF2)) {
            const int bouton = KeyCode == forms::vbKeyEscape ? BoutonQuitterDossier : BoutonValiderDossier;
            KeyCode = 0;
            core::SimuleClic(Bouton(bouton));
            return;
        }
        core::GereTouches(*this, KeyCode, Shift);
    } catch (const vb::Erreur&) {
        core::GereErreur(kTitre + QStringLiteral(" (FKD)"));
    }
}

void frmExportXML::Form_Unload(int&)
{
    core::MemorisePositionFiche(*this);
    // Released only if taken; an unload after a refusal comes through here too.
    if (m_optionPrise) session::LibereOption(kOption);
    m_optionPrise = false;
    LibereEcrivainXML();
    if (!m_baseFinanciere.isNothing()) m_baseFinanciere.Close();
    // The closed database is replaced by an empty one, so that isNothing answers true from here
    // on.
    m_baseFinanciere = dao::Database();
    core::LiberePeriodes(*this);
    core::FermeFenetre(*this);
}

void enregistreFrmExportXML()
{
    // The option is not asked for here, because Form_Load does it. A refusal unloads the window
    // during Load, and the Loaded test then keeps it from being opened.
    session::EnregistreOuvreur(QStringLiteral("frmExportXML"), [](const QVariantList&) {
        frmExportXML& f = forms::Nouvelle<frmExportXML>();
        forms::Load(f);
        if (f.Loaded()) core::OuvreFenetre(forms::Screen::ActiveForm(), f);
    });
}

} // namespace exchange
