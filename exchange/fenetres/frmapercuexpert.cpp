/*
 * Shows a file of an exchange run in one window: as a page in a text browser, as plain text, or as
 * a sentence when there is nothing to show. Affiche loads the window if needed, ChargeFichier
 * picks the display from the kind and fills it, and Dimensionne places whichever panel was made
 * visible. Progress goes through a separate shared Suivi object that points back to the window, so
 * that a run can outlast the window; the destructor cuts that pointer, and Quitter raises the flag
 * by which the run learns that it is interrupted.
 */
#include "exchange/fenetres/frmapercuexpert.h"

#include "core/etat.h"
#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/couleurs.h"
#include "core/fenetres/html.h"
#include "core/fenetres/touches.h"
#include "core/gereerreur.h"
#include "exchange/ecr.h"
#include "exchange/feuillesecx.h"
#include "platform/codepage/codepage.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/qorctl/exports.h"
#include "platform/vb/erreur.h"
#include "platform/win/chemins.h"
#include "session/commandes.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>

namespace exchange {

namespace {

    const QString kIntrouvable = QStringLiteral("Aperçu impossible : Fichier introuvable");
    // A text shown whole: beyond this the file is not read into the box.
    constexpr qint64 kTexteMax = 32LL * 1024 * 1024;
    // In twips, like the sizes given to Move: the file list takes 2500 - 300 = 2200 of it, with
    // 150 left free on either side.
    constexpr double kLargeurGauche = 2500;

    // The folder part of a path, with its separator (the path itself when its name has no dot).
    QString dossierDe(const QString& chemin)
    {
        // QFileInfo needs the Linux form of the path. "/tmp/x/a.ecx" gives "/tmp/x/"; "/tmp/x",
        // whose last name has no dot, gives "/tmp/x/" too.
        const QString local = win::cheminLinux(chemin);
        const QFileInfo info(local);
        if (!info.fileName().contains(u'.')) return local.endsWith(u'/') ? local : local + u'/';
        return info.absolutePath() + u'/';
    }

} // namespace

// What a run reports to: the gauge and the time label while the window is there.
class FrmApercu_Expert::Suivi : public ProgressionEchange
{
public:
    explicit Suivi(FrmApercu_Expert* f)
        : fenetre(f)
    {
    }
    void vComptesMax(long) override { }
    void vEcrituresMax(long maximum) override
    {
        // Kept before the tests, so that the window's vEcrituresMax() can give it back even while
        // the window is not loaded. A maximum of 0 leaves the gauge hidden.
        max = maximum;
        if (!vivante() || maximum == 0) return;
        fenetre->prgBar.Max(double(maximum));
        fenetre->prgBar.Visible(true);
        fenetre->lblTemps.Visible(true);
        fenetre->Dimensionne();
    }
    void vTxtEnrComptes(const QString&) override { }
    void vTxtEnrEcritures(const QString&) override { }
    void vTxtTempsComptes(const QString&) override { }
    void vTxtTempsEcritures(const QString& t) override
    {
        if (vivante()) fenetre->lblTemps.Caption(t);
    }
    void vTxtEch(const QString&) override { }
    QString vTxtEch() const override { return {}; }
    void vTxtReg(const QString&) override { }
    QString vTxtReg() const override { return {}; }
    void vFinExport(bool) override { }
    bool IncrementeComptes(long) override { return true; }
    bool IncrementeEcritures(long n) override
    {
        // The gauge moves only between the end of Form_Load and Form_Unload, while charge is true.
        // A count above the gauge's maximum is skipped rather than set.
        if (vivante() && charge && n <= long(fenetre->prgBar.Max())) {
            fenetre->prgBar.Value(double(n));
            // The clicks of the user (Quitter) at most every few hundredths of a second.
            if (!evenements.isValid() || evenements.elapsed() >= 50) {
                // Restarted before the events run, so the 50 ms are counted from here even for a
                // call nested in them. The window may be closed during DoEvents, so test vivante()
                // again before using it after that call.
                evenements.start();
                forms::DoEvents();
            }
        }
        // The count itself does not stop a run: Quitter is read through vIsInterrompu.
        return true;
    }
    bool vIsLoad() const override { return true; }
    bool vIsInterrompu() const override { return interrompu; }
    void Refresh() override
    {
        if (vivante()) fenetre->Refresh();
    }
    // Rules out two cases: a destroyed window, whose destructor set the pointer to null, and a
    // window that still exists but is unloaded.
    bool vivante() const { return fenetre && fenetre->Loaded(); }

    // Not owned. A run may keep this object longer than the window lives, so the pointer is used
    // only after vivante().
    FrmApercu_Expert* fenetre;
    QElapsedTimer evenements;
    long max = 0;
    // charge follows Form_Load and Form_Unload; interrompu is raised by Quitter and lowered by the
    // next load.
    bool charge = false, interrompu = false;
};

FrmApercu_Expert::FrmApercu_Expert()
    : forms::Form(QStringLiteral("FrmApercu_Expert"))
{
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
    // Click and KeyUp lead to the same choice, so that moving through the list with the arrow keys
    // loads a file as a click does.
    lvFichiers.Click = [this] { lvFichiers_Choix(); };
    lvFichiers.KeyUp = [this](int&, int) { lvFichiers_Choix(); };
    rtbTexte.Click = [this] { MajPosition(); };
    rtbTexte.KeyUp = [this](int&, int) { MajPosition(); };
    // Catches the caret moves that come with neither a click nor a key released, at the interval
    // of 500 ms set in Construit.
    Timer1.Tick = [this] { MajPosition(); };
    // The list and the text swap colours with the focus: white for the one that has it, a
    // lightened button face for the other.
    lvFichiers.GotFocus = [this] {
        lvFichiers.BackColor(forms::couleurs::vbWhite);
        rtbTexte.BackColor(qorctl::Eclaircir(forms::couleurs::vbButtonFace));
    };
    rtbTexte.GotFocus = [this] {
        rtbTexte.BackColor(forms::couleurs::vbWhite);
        lvFichiers.BackColor(qorctl::Eclaircir(forms::couleurs::vbButtonFace));
    };
}

FrmApercu_Expert::~FrmApercu_Expert()
{
    // A run may still hold the progress object; without this line its next call would follow a
    // pointer to a destroyed window.
    if (m_suivi) m_suivi->fenetre = nullptr;
}

// Sets captions, containers, fonts and first positions. Dimensionne later recomputes the panels'
// places, but it keeps the tops and heights given here to the gauge and the time label, and it
// reads the places of the buttons.
void FrmApercu_Expert::Construit()
{
    Caption(QStringLiteral("Aperçu avant Export"));
    KeyPreview(true);
    Move(0, 0, 11400, 7800);
    panelBoutons.Align(2);
    panelBoutons.Height(600);
    panelBoutons.BevelOuter(2);
    qorctl::StdBout& quitter = Bouton.cree(BoutonQuitter);
    quitter.Caption(QStringLiteral("&Quitter;Ech"));
    quitter.Container(panelBoutons);
    quitter.Move(120, 90, 1440, 420);
    qorctl::StdBout& imprimer = Bouton.cree(BoutonImprimer);
    imprimer.Caption(QStringLiteral("&Imprimer;F3"));
    imprimer.Container(panelBoutons);
    imprimer.Move(1680, 90, 1440, 420);
    lblTemps.Container(panelBoutons);
    lblTemps.Move(3270, 180, 3000, 255);
    prgBar.Container(panelBoutons);
    prgBar.Move(8000, 150, 2000, 300);

    panelTexte.BevelOuter(0);
    panelTexteGauche.Container(panelTexte);
    panelTexteGauche.BevelOuter(0);
    lvFichiers.Container(panelTexteGauche);
    rtbTexte.Container(panelTexte);
    rtbTexte.MultiLine(true);
    rtbTexte.ScrollBars(3);
    rtbTexte.Locked(true);
    rtbTexte.FontName(QStringLiteral("Courier New"));
    labelBas.Container(panelTexte);
    labelBas.Height(255);
    panelWeb.BevelOuter(0);
    lblWait.Caption(QStringLiteral("Veuillez patienter pendant le chargement du fichier ..."));
    lblWait.Alignment(forms::vbCenter);
    lblWait.Move(0, 0, 6000, 255);
    Timer1.Interval(500);
}

void FrmApercu_Expert::Form_Load()
{
    try {
        // An object already created by vEcrituresMax is kept, so that a run holding it goes on
        // reporting to the same one.
        if (!m_suivi) m_suivi = std::make_shared<Suivi>(this);
        m_suivi->fenetre = this;
        core::CentreFenetre(*this);
        Caption(QStringLiteral("Veuillez patienter ..."));
        Bouton(BoutonImprimer).Enabled(false);
        panelTexte.Visible(false);
        panelWeb.Visible(false);
        const long fond = forms::couleurs::vbButtonFace;
        lblWait.ForeColor(qorctl::Assombrir(fond));
        lblWait.Caption(QStringLiteral("Veuillez patienter pendant le chargement du fichier ..."));
        lblWait.Visible(true);
        lblTemps.ForeColor(qorctl::Assombrir(qorctl::Assombrir(fond)));
        lblTemps.Visible(false);
        prgBar.Visible(false);
        // Qt deletes the browser with its parent, the panel's client area. Links are not followed,
        // so a click cannot replace the page shown.
        m_navigateur = new QTextBrowser(panelWeb.zoneClient());
        m_navigateur->setOpenLinks(false);
        m_navigateur->setOpenExternalLinks(false);
        m_navigateur->hide();
        Dimensionne();
        // Lets the waiting message be painted before the rest of the load.
        forms::DoEvents();
        // Above the buttons' bar, from the lightened to the darkened button face.
        core::ParamDegradeFond degrade;
        degrade.couleur1 = qorctl::Eclaircir(fond);
        degrade.couleur2 = qorctl::Assombrir(fond);
        degrade.haut = 0;
        degrade.bas = ScaleHeight() - panelBoutons.Height();
        core::DegradeFond(*this, degrade);
        forms::DoEvents();
        Dimensionne();
        Refresh();
        // Raised last: until here IncrementeEcritures leaves the gauge alone. Lowering interrompu
        // lets the window serve a new run after one stopped by Quitter.
        m_suivi->charge = true;
        m_suivi->interrompu = false;
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (FL)"))) forms::Unload(*this);
    }
}

std::shared_ptr<ProgressionEchange> FrmApercu_Expert::progression() const
{
    // Null until Form_Load or vEcrituresMax has created the object, so load the window before
    // handing this to a run.
    return m_suivi;
}

void FrmApercu_Expert::vComptesMax(long m)
{
    if (m_suivi) m_suivi->vComptesMax(m);
}
void FrmApercu_Expert::vEcrituresMax(long m)
{
    // Called before the window is loaded, this creates the object and stores the maximum; the
    // gauge is then left as it is.
    if (!m_suivi) m_suivi = std::make_shared<Suivi>(this);
    m_suivi->vEcrituresMax(m);
}
long FrmApercu_Expert::vEcrituresMax() const
{
    return m_suivi ? m_suivi->max : 0;
}
void FrmApercu_Expert::vTxtEnrComptes(const QString&) { }
void FrmApercu_Expert::vTxtEnrEcritures(const QString&) { }
void FrmApercu_Expert::vTxtTempsComptes(const QString&) { }
void FrmApercu_Expert::vTxtTempsEcritures(const QString& t)
{
    lblTemps.Caption(t);
}
void FrmApercu_Expert::vTxtEch(const QString&) { }
QString FrmApercu_Expert::vTxtEch() const
{
    return {};
}
void FrmApercu_Expert::vTxtReg(const QString&) { }
QString FrmApercu_Expert::vTxtReg() const
{
    return {};
}
void FrmApercu_Expert::vFinExport(bool) { }
bool FrmApercu_Expert::IncrementeComptes(long)
{
    return true;
}
bool FrmApercu_Expert::IncrementeEcritures(long n)
{
    // Without a progress object the count is dropped and the run goes on.
    return m_suivi ? m_suivi->IncrementeEcritures(n) : true;
}
bool FrmApercu_Expert::vIsLoad() const
{
    return true;
}
bool FrmApercu_Expert::vIsInterrompu() const
{
    return m_suivi && m_suivi->interrompu;
}

// Turns the kind into one of the three modes and fills the matching control; making the panels
// visible is left to Affiche. m_mode then decides whether Imprimer is enabled and what imprime
// sends to the printer. A kind that matches none of the named ones is read as plain text from the
// path.
void FrmApercu_Expert::ChargeFichier(
    forms::Form*, const QString& genre, const QString& chemin, QString& resultat)
{
    bool charge = true;
    m_html.clear();
    // The style sheets come from the program's data folder, while the page produced is written
    // beside the exchange file.
    const QString repDonnees = win::cheminLinux(core::programme().RepDonnees);
    const QString dossier = dossierDe(chemin);
    struct Web
    {
        const char* genre;
        QString (*transforme)(const QString&, const QString&);
        const char* feuille;
        const char* page;
    };
    static const Web webs[] = {
        { "ecxinfos", &TransformeInfosECX, "infosecx.xsl", "infosecx.html" },
        { "ecxrejets", &TransformeRejetsECX, "rejetsecx.xsl", "rejetsecx.html" },
        { "qorecrx.dll", &TransformeECX, "ecx.xsl", "ecx.html" },
    };
    const Web* web = nullptr;
    for (const Web& w : webs)
        if (genre.compare(QLatin1String(w.genre), Qt::CaseInsensitive) == 0) web = &w;
    if (web) {
        // A failing transform is the caller's to report.
        m_html = web->transforme(
            win::cheminLinux(chemin), QDir(repDonnees).filePath(QString::fromLatin1(web->feuille)));
        // QSaveFile replaces the former page only at commit, so a write that fails leaves that
        // page whole. When the file cannot be opened, the browser still shows the HTML held in
        // memory.
        QSaveFile page(dossier + QString::fromLatin1(web->page));
        if (page.open(QIODevice::WriteOnly)) {
            page.write(codepage::toCp1252(m_html));
            page.commit();
        }
        // setHtml gives the browser no location for the page, so its relative references are
        // looked up in the exchange file's folder.
        m_navigateur->setSearchPaths({ dossier });
        // The page names the system's button face, which Qt's HTML reader does not know.
        QString html = m_html;
        // Done on a copy: m_html keeps the colour's name, as in the page written to disk. The
        // replacement is the palette's colour as "#rrggbb", between the same quotes.
        html.replace(QStringLiteral("\"buttonface\""),
            u'"' + m_navigateur->palette().color(QPalette::Button).name() + u'"', Qt::CaseInsensitive);
        m_navigateur->setHtml(html);
        m_navigateur->show();
        m_mode = ModeWeb;
    } else if (genre.compare(QLatin1String("qorecr"), Qt::CaseInsensitive) == 0) {
        // Only the names are listed, in name order; a text is read when the user picks one. A
        // folder that does not exist gives an empty list and still counts as loaded.
        lvFichiers.Clear();
        const QDir ecr(dossier + DossierFichiersECR);
        if (ecr.exists())
            for (const QString& nom : ecr.entryList({ QStringLiteral("ecr*.dat") }, QDir::Files, QDir::Name))
                lvFichiers.AddItem(nom);
        m_mode = ModeTexte;
    } else if (genre.compare(QLatin1String("Fichier vide"), Qt::CaseInsensitive) == 0) {
        // There is nothing to print, but charge stays true, so Affiche goes on and words the
        // sentence with the direction.
        lblWait.Caption(QStringLiteral("Aucune écriture n'a été trouvée."));
        m_mode = ModeRien;
    } else {
        m_mode = ModeTexte;
        charge = chargeTexte(win::cheminLinux(chemin));
    }
    if (!charge) {
        // For a file that is too large, chargeTexte has already put its reason in the label; a
        // caption beginning with "Aperçu impossible" is therefore kept.
        if (lblWait.Caption().isEmpty() || !lblWait.Caption().startsWith(QStringLiteral("Aperçu impossible")))
            lblWait.Caption(kIntrouvable);
        m_mode = ModeRien;
    }
    Bouton(BoutonImprimer).Enabled(m_mode != ModeRien);
    resultat = charge ? QStringLiteral("Vrai") : QStringLiteral("Faux");
}

bool FrmApercu_Expert::chargeTexte(const QString& fichier)
{
    // Cleared first, so that MajPosition does nothing if the loading fails.
    m_premierSaut = 0;
    QFile f(fichier);
    QString texte;
    // Tested before the reading, so that a huge file is not brought into memory. A missing file
    // has a size of 0, passes this test and ends as an empty text.
    if (QFileInfo(fichier).size() > kTexteMax) {
        lblWait.Caption(QStringLiteral("Aperçu impossible : le fichier dépasse 32 Mo."));
        return false;
    }
    // A file that cannot be opened shows an empty text.
    if (f.open(QIODevice::ReadOnly)) texte = codepage::fromCp1252(f.readAll());
    rtbTexte.Text(texte);
    // Counted from 1, with 0 for no break: "AB\r\nCD" has its break at index 2 and gives 3, while
    // a text of one line gives -1 + 1 = 0 and MajPosition returns at once.
    m_premierSaut = int(texte.indexOf(QStringLiteral("\r\n"))) + 1;
    return true;
}

void FrmApercu_Expert::lvFichiers_Choix()
{
    if (lvFichiers.ListIndex() < 0) return;
    // Rebuilds the folder that ChargeFichier listed, from the path Affiche stored in m_chemin.
    chargeTexte(dossierDe(m_chemin) + DossierFichiersECR + u'/' + lvFichiers.List(lvFichiers.ListIndex()));
}

void FrmApercu_Expert::MajPosition()
{
    if (m_premierSaut <= 0 || !Loaded()) return;
    // The box holds the text with single line feeds: the caret counts in that form.
    const QString texte = rtbTexte.Text().replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const int caret = std::clamp(rtbTexte.SelStart(), 0, int(texte.size()));
    const int ligne = int(texte.left(caret).count(u'\n'));
    const int debut = int(texte.lastIndexOf(u'\n', caret - 1)) + 1;
    labelBas.Caption(QStringLiteral("Ligne %1      Colonne %2").arg(ligne + 1).arg(caret - debut + 1));
}

void FrmApercu_Expert::Affiche(
    forms::Form* appelant, const QString& genre, const QString& chemin, const QString& sens)
{
    // Form_Load creates the browser that ChargeFichier fills, so the window has to be loaded
    // first. A direction other than "IMPORT" counts as an export.
    if (!Loaded()) forms::Load(*this);
    m_sens = sens.compare(QLatin1String("IMPORT"), Qt::CaseInsensitive) == 0 ? QStringLiteral("import")
                                                                             : QStringLiteral("export");
    m_chemin = chemin;
    m_genre = genre;
    Dimensionne();
    QString resultat;
    ChargeFichier(appelant, genre, chemin, resultat);
    if (resultat == QLatin1String("Vrai")) {
        // ChargeFichier matches the kinds whatever their case, whereas the comparisons below are
        // exact: the kind is lowered once for them.
        const QString g = genre.toLower();
        QString legende = QStringLiteral("Aperçu avant ") + m_sens;
        if (g == QLatin1String("ecxinfos") || g == QLatin1String("ecxrejets")
            || g == QLatin1String("qorecrx.dll")) {
            panelTexte.Visible(false);
            panelWeb.Visible(true);
            if (g == QLatin1String("ecxinfos")) legende = QStringLiteral("Informations sur le fichier...");
            if (g == QLatin1String("ecxrejets")) legende = QStringLiteral("Ecritures rejetées");
        } else if (g == QLatin1String("qorecr")) {
            panelTexte.Visible(true);
            panelTexteGauche.Visible(true);
            panelWeb.Visible(false);
        } else if (g == QLatin1String("fichier vide")) {
            // The direction and "er" make the verb: "export" gives "exporter", "import" gives
            // "importer".
            lblWait.Caption(
                QStringLiteral("Aucune écriture à ") + m_sens + QStringLiteral("er n'a été trouvée."));
            lblTemps.Visible(false);
            prgBar.Visible(false);
            Dimensionne();
            return;
        } else {
            panelTexte.Visible(true);
            panelTexteGauche.Visible(false);
            panelWeb.Visible(false);
        }
        Caption(legende);
    }
    lblTemps.Visible(false);
    prgBar.Visible(false);
    Dimensionne();
}

void FrmApercu_Expert::Form_Resize()
{
    Dimensionne();
}

void FrmApercu_Expert::Dimensionne()
{
    const double W = ScaleWidth(), H = ScaleHeight();
    const double barre = panelBoutons.Height();
    // On a smaller window the subtractions below could give negative sizes, so the former layout
    // is kept.
    if (H < barre + 450 || W < lvFichiers.Width() + 750) return;
    panelWeb.Move(0, 0, W, H - barre);
    if (m_navigateur) {
        // The browser is a Qt widget placed in pixels, at 15 twips each: a width of 11400 gives
        // (11400 - 300) / 15 = 740, which leaves 10 pixels on either side.
        m_navigateur->setGeometry(
            10, 10, std::max(10, int((W - 300) / 15)), std::max(10, int((H - barre - 300) / 15)));
        m_navigateur->setVisible(panelWeb.Visible());
    }
    lblWait.Move(
        (W - lblWait.Width()) / 2, (H - barre - lblWait.Height()) / 2, lblWait.Width(), lblWait.Height());
    // Seen whenever neither panel is shown (a label stays under the panels on Windows).
    lblWait.Visible(!panelWeb.Visible() && !panelTexte.Visible());
    lblWait.ZOrder(0);
    panelTexte.Move(0, 0, W, H - barre);
    if (panelTexteGauche.Visible()) {
        panelTexteGauche.Move(0, 0, kLargeurGauche, panelTexte.Height());
        lvFichiers.Move(150, 150, kLargeurGauche - 300, panelTexteGauche.Height() - 300);
    } else {
        panelTexteGauche.Move(0, 0, 0, 0);
    }
    // The text starts to the right of the file list when there is one, at the left edge otherwise.
    const double gauche = panelTexteGauche.Visible() ? kLargeurGauche : 0;
    const double largeur = std::max(300.0, panelTexte.Width() - gauche - 150);
    rtbTexte.Move(gauche, 150, largeur, std::max(300.0, panelTexte.Height() - labelBas.Height() - 300));
    labelBas.Move(gauche, rtbTexte.Top() + rtbTexte.Height() + 15, largeur, labelBas.Height());
    // The gauge takes a fifth of the width, against the right edge: for 11400 it is 2280 wide and
    // starts at 11400 - 150 - 2280 = 8970.
    prgBar.Move(W - 150 - W / 5, prgBar.Top(), W / 5, prgBar.Height());
    const double debutTemps = Bouton(BoutonImprimer).Left() + Bouton(BoutonImprimer).Width() + 150;
    // The time label fills the gap between Imprimer and the gauge. With the gauge at 8970 and the
    // label at 1680 + 1440 + 150 = 3270, its width is 5550; when the gap is too narrow, it stays
    // as it was.
    if (prgBar.Left() - debutTemps > 150)
        lblTemps.Move(debutTemps, lblTemps.Top(), prgBar.Left() - 150 - debutTemps, lblTemps.Height());
}

void FrmApercu_Expert::Bouton_Click(int Index)
{
    try {
        if (Index == BoutonQuitter) {
            // Raised before the unload, so that a run still going finds the interruption at its
            // next test.
            if (m_suivi) m_suivi->interrompu = true;
            forms::Unload(*this);
        } else if (Index == BoutonImprimer) {
            imprime();
        }
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (BC)"))) forms::Unload(*this);
    }
}

void FrmApercu_Expert::imprime()
{
    if (m_mode == ModeWeb) {
        if (m_navigateur) core::impressionHTML().imprime(*m_navigateur->document());
    } else if (m_mode == ModeTexte) {
        // The text is laid out in a document of its own for the printer, with a fixed-width font
        // so that columns stay aligned.
        QTextDocument document;
        document.setDefaultFont(QFont(QStringLiteral("Courier New"), 9));
        document.setPlainText(rtbTexte.Text().replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        if (!core::impressionHTML().imprime(document))
            core::GereErreur(QStringLiteral("@@Problème d'imprimante ou de pilote, impression impossible !"));
    }
}

void FrmApercu_Expert::Form_KeyDown(int& KeyCode, int Shift)
{
    core::GereTouches(*this, KeyCode, Shift);
}

void FrmApercu_Expert::Form_Unload(int&)
{
    // From here a run still going no longer moves the gauge. The progress object itself is kept,
    // since the run may hold it.
    if (m_suivi) m_suivi->charge = false;
    panelTexte.Visible(false);
    panelWeb.Visible(false);
    core::FermeFenetre(*this);
}

void enregistreFrmApercuExpert()
{
    forms::enregistreFenetre<FrmApercu_Expert>(QStringLiteral("FrmApercu_Expert"));
    session::EnregistreOuvreur(QStringLiteral("FrmApercu_Expert"), [](const QVariantList& a) {
        auto& f = static_cast<FrmApercu_Expert&>(*forms::InstanceParNom(QStringLiteral("FrmApercu_Expert")));
        if (!f.Loaded()) {
            // Read before the load, which could change the active window.
            forms::Form* appelant = forms::Screen::ActiveForm();
            forms::Load(f);
            // Form_Load may have unloaded the window after an error, in which case there is
            // nothing to open.
            if (!f.Loaded()) return;
            core::OuvreFenetre(appelant == &f ? nullptr : appelant, f);
            f.Refresh();
        }
        // As Affiche takes them: the caller's name (not used), the kind, the path, the direction.
        if (a.size() >= 3)
            f.Affiche(nullptr, a.at(1).toString(), a.at(2).toString(),
                a.size() >= 4 ? a.at(3).toString() : QStringLiteral("EXPORT"));
    });
}

} // namespace exchange
