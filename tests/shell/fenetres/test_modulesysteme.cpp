// The system data module: the form report of a window (its document, the automatic test list,
// the HTML sheets opened in the browser) and HTML printing without a dialog.

#include "shell/fenetres/modulesysteme.h"

#include "core/etat.h"
#include "core/fenetres/html.h"
#include "core/fenetres/touches.h"
#include "core/processus.h"
#include "dialogs/fenetres/frmmessage.h"
#include "platform/codepage/codepage.h"
#include "platform/forms/clavier.h"
#include "platform/forms/controles.h"
#include "platform/forms/execution.h"
#include "platform/forms/pilote.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"
#include "platform/qorctl/stdsais.h"
#include "platform/vb/erreur.h"
#include "platform/win/chemins.h"
#include "platform/win/machine.h"
#include "platform/xml/document.h"
#include "tests/support/noms.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// A tab control as the report meets it: a container of type "SSTab" with its tab captions.
class Onglets : public forms::Frame
{
public:
    using Frame::Frame;
    // The report names its XML elements after this string, so the tests look the control up as
    // "SSTab".
    QString TypeName() const override { return QStringLiteral("SSTab"); }
    // Kept as typed, "&" included; the report reads them through the reader installed in SetUp.
    QStringList captions;
};

// Window under test, with one control for each case of the report. The declaration order matters:
// the tests expect the elements in this order. Cadre, Simple and the hidden Cache are expected to
// leave no element of their own, so adding or moving a member changes the lists compared below.
class FrmCompte : public forms::Form
{
public:
    FrmCompte()
        : Form(QStringLiteral("FrmCompte"))
    {
    }
    qorctl::StdSais Saisie { this, QStringLiteral("Saisie") };
    forms::ControlArray<qorctl::StdBout> Bouton { this, QStringLiteral("Bouton") };
    qorctl::StdLabel Texte { this, QStringLiteral("Texte") };
    qorctl::StdCoche Coche { this, QStringLiteral("Coche") };
    forms::Frame Cadre { this, QStringLiteral("Cadre") };
    qorctl::StdLabel DansCadre { this, QStringLiteral("DansCadre") };
    Onglets Tab { this, QStringLiteral("Tab") };
    forms::TextBox Note { this, QStringLiteral("Note") };
    qorctl::StdLabel Cache { this, QStringLiteral("Cache") };
    forms::ComboBox Choix { this, QStringLiteral("Choix") };
    forms::Label Simple { this, QStringLiteral("Simple") };

protected:
    void Construit() override
    {
        Caption(QStringLiteral("Comptes"));
        // A fixed border is what makes the report answer "False" for SIZEABLE.
        BorderStyle(forms::vbFixedDialog);
        Move(0, 0, 7000, 5000);
        Saisie.TypeChamp(1);
        // The surrounding spaces are deliberate: the report must give "15.2" without them.
        Saisie.Format(QStringLiteral(" 15.2 "));
        // One caption carries three things: "&Valider;F2" yields the text "Valider", the access
        // key Alt+V from the letter after "&", and the shortcut F2 from the part after the
        // semicolon.
        Bouton.cree(0).Caption(QStringLiteral("&Valider;F2"));
        // The report turns the image number into a name: 1 is expected as "Valider", and 2 on the
        // next button as "QuitterFermer".
        Bouton(0).Image(1);
        Bouton.cree(1).Caption(QStringLiteral("&Quitter;Echap"));
        Bouton(1).Image(2);
        Texte.Caption(QStringLiteral(" &Nom du compte "));
        Coche.Caption(QStringLiteral("Actif"));
        DansCadre.Container(Cadre);
        DansCadre.Caption(QStringLiteral("Dans le cadre"));
        Tab.captions = { QStringLiteral("&Général"), QStringLiteral("Compléments") };
        // Note and Cache both sit in the tab control, but only Note stays visible, so the pair
        // checks that hidden children are left out.
        Note.Container(Tab);
        Cache.Container(Tab);
        Cache.Visible(false);
    }
};

// Records what the desktop is asked to open.
class Ouvertures : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> adresses;
public Q_SLOTS:
    // Must remain a slot taking a QUrl, because QDesktopServices calls it through the name "ouvre"
    // given in SetUp.
    void ouvre(const QUrl& u) { adresses << u; }
};

// Gives each test its own machine root in a temporary folder, captures opened addresses and
// message boxes, and puts the process-wide hooks back afterwards. The hooks are global, so one
// left installed would reach into the next test.
class ModuleSysteme : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A failure here ends SetUp and skips the test body, so nothing is written under an
        // invalid folder.
        ASSERT_TRUE(temp.isValid());
        win::definitRacineMachine(temp.path());
        // The shell does not know the test's tab class, so this reader supplies the captions. The
        // cast is on a reference: a control that is not an Onglets would throw std::bad_cast.
        shell::installeLecteurOnglets(
            [](const forms::Control& c) { return dynamic_cast<const Onglets&>(c).captions; });
        // Both schemes are diverted so that opening a sheet fills the list instead of starting a
        // real browser.
        for (const char* schema : { "file", "http" })
            QDesktopServices::setUrlHandler(QLatin1String(schema), &ouvertures, "ouvre");
    }
    void TearDown() override
    {
        // The handlers point at a member of this fixture and must be removed before it is
        // destroyed.
        for (const char* schema : { "file", "http" })
            QDesktopServices::unsetUrlHandler(QLatin1String(schema));
        shell::installeLecteurOnglets(nullptr);
        // Tests install the address of a local object, which is already gone when TearDown runs;
        // nothing may print before this reset.
        core::installeImpressionHTML(nullptr);
        core::installeRapportFormulaire(nullptr);
        win::definitRacineMachine(QString());
    }
    // Shows the shared instance before returning it, since the tests compare its window handle
    // with the report. The caller gets a reference and does not own the form.
    FrmCompte& fenetre()
    {
        FrmCompte& f = forms::Instance<FrmCompte>();
        f.Show();
        return f;
    }
    // Takes a Windows path and maps it under the test's root. A file that cannot be opened gives
    // an empty string, so the failure shows up in the comparison that follows. The open has no
    // text mode, which keeps the "\r\n" the list test splits on. The automatic test list needs
    // cp1252; the sheets are read as UTF-8.
    static QString litLinux(const QString& windows, bool cp1252 = false)
    {
        QFile f(win::cheminLinux(windows));
        if (!f.open(QIODevice::ReadOnly)) return {};
        const QByteArray octets = f.readAll();
        return cp1252 ? codepage::fromCp1252(octets) : QString::fromUtf8(octets);
    }
    // Flattens the direct children to "element/NAME", in document order, so one comparison checks
    // names, order and count. A child without the attribute ends with the slash, as in
    // "FORMTYPE/"; grandchildren are not visited.
    static QStringList noms(const qorxml::Element& e)
    {
        QStringList n;
        for (const qorxml::Element& c : e.Children())
            n << c.Name() + u'/' + c.GetAttribute(QStringLiteral("NAME"));
        return n;
    }

    // Declared first and therefore destroyed last, after the members that may still use the
    // folder.
    QTemporaryDir temp;
    forms::Pilote pilote;
    Ouvertures ouvertures;
    core::Processus m_processus { core::Processus::Plateforme::Neuve };
};

// Checks the structure of the tree: the four sections, the window's own data, then which controls
// appear, where and in what order.
TEST_F(ModuleSysteme, LeDocumentDecritLaFenetreEtSesControles)
{
    FrmCompte& f = fenetre();
    const qorxml::Document d = shell::DocumentRapport(f);
    const qorxml::Element racine = d.Root();
    ASSERT_EQ(racine.Name(), QStringLiteral("FORMREPORT"));
    EXPECT_EQ(noms(racine),
        (QStringList { QStringLiteral("FORMTYPE/"), QStringLiteral("CONTROLES/"), QStringLiteral("VERIFS/"),
            QStringLiteral("EDTPARAMS/") }));
    const qorxml::Element type = racine.FirstChild(QStringLiteral("FORMTYPE"));
    EXPECT_EQ(type.GetChildText(QStringLiteral("CLASSE")), QStringLiteral("FORM"));
    EXPECT_EQ(type.GetChildText(QStringLiteral("CAPTION")), QStringLiteral("Comptes"));
    EXPECT_EQ(type.GetChildText(QStringLiteral("NAME")), QStringLiteral("FrmCompte"));
    EXPECT_EQ(type.GetChildText(QStringLiteral("SIZEABLE")), QStringLiteral("False"));
    EXPECT_EQ(type.GetChildText(QStringLiteral("HANDLE")), QString::number(f.hWnd()));

    // A control in a frame is at the top; one in the tab control only under it, when visible.
    const qorxml::Element controles = racine.FirstChild(QStringLiteral("CONTROLES"));
    // Tab is expected twice because a tab control is written as a start element and an end
    // element. Note is absent from this level, being nested in the first of the two.
    EXPECT_EQ(noms(controles),
        (QStringList { QStringLiteral("StdSais/Saisie"), QStringLiteral("StdBout/Bouton(0)"),
            QStringLiteral("StdBout/Bouton(1)"), QStringLiteral("StdLabel/Texte"),
            QStringLiteral("StdCoche/Coche"), QStringLiteral("StdLabel/DansCadre"),
            QStringLiteral("SSTab/Tab"), QStringLiteral("SSTab/Tab"), QStringLiteral("ComboBox/Choix") }));
    // The second argument is a zero-based rank among children of the same name: 0 is the start
    // element, 1 the end.
    const qorxml::Element onglets = controles.Child(QStringLiteral("SSTab"), 0);
    EXPECT_EQ(onglets.GetAttribute(QStringLiteral("TYPE")), QStringLiteral("Onglets (début)"));
    EXPECT_EQ(onglets.GetAttribute(QStringLiteral("BOLD")), QStringLiteral("TRUE"));
    // The sheets come first, numbered from 0, then the controls held by the tab control. The NAME
    // attribute keeps the raw "&Général", whereas the CAPTION child below drops the "&" and
    // HOTCHAR turns it into Alt+G.
    EXPECT_EQ(noms(onglets),
        (QStringList { QStringLiteral("Onglet0/Onglet (&Général)"),
            QStringLiteral("Onglet1/Onglet (Compléments)"), QStringLiteral("TextBox/Note") }));
    const qorxml::Element general = onglets.FirstChild(QStringLiteral("Onglet0"));
    EXPECT_EQ(general.GetAttribute(QStringLiteral("TYPE")), QStringLiteral("Feuille d'onglet"));
    EXPECT_EQ(general.GetChildText(QStringLiteral("CAPTION")), QStringLiteral("Général"));
    EXPECT_EQ(general.GetChildText(QStringLiteral("HOTCHAR")), QStringLiteral("Alt+G"));
    const qorxml::Element fin = controles.Child(QStringLiteral("SSTab"), 1);
    EXPECT_EQ(fin.GetAttribute(QStringLiteral("TYPE")), QStringLiteral("Onglets (fin)"));
    EXPECT_FALSE(fin.HasChildNodes());
    EXPECT_EQ(onglets.FirstChild(QStringLiteral("TextBox")).GetAttribute(QStringLiteral("STOCKVAL")),
        QStringLiteral("TRUE"));
    EXPECT_EQ(controles.FirstChild(QStringLiteral("ComboBox")).GetAttribute(QStringLiteral("TYPE")),
        QStringLiteral("Liste"));
}

// One expected element of the report. The first two fields locate it, the others hold the expected
// values as UTF-8 text.
struct CasElement
{
    const char* element;
    // Zero-based rank among elements of the same name, not among all controls: StdLabel 0 is
    // Texte, StdLabel 1 would be DansCadre.
    int rang;
    const char* type;
    const char* caption;
    // The shortcut from the caption comes first, then the Alt key, joined by a semicolon; empty
    // when the caption has neither.
    const char* hotchar;
    const char* image;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CasElement. Without it a case would be printed as raw bytes, pointer values included.
void PrintTo(const CasElement& c, std::ostream* os)
{
    vztest::imprime(os, c.element, c.rang);
}
class ElementsRapport : public ModuleSysteme, public ::testing::WithParamInterface<CasElement>
{
};

TEST_P(ElementsRapport, LibelleEtRaccourci)
{
    FrmCompte& f = fenetre();
    const qorxml::Document d = shell::DocumentRapport(f);
    const CasElement& c = GetParam();
    const qorxml::Element e
        = d.Root().FirstChild(QStringLiteral("CONTROLES")).Child(QLatin1String(c.element), c.rang);
    // Stops here if the rank or name matches nothing; the comparisons below would otherwise only
    // report empty texts.
    ASSERT_FALSE(e.IsNothing());
    EXPECT_EQ(e.GetAttribute(QStringLiteral("TYPE")), QString::fromUtf8(c.type));
    EXPECT_EQ(e.GetChildText(QStringLiteral("CAPTION")), QString::fromUtf8(c.caption));
    EXPECT_EQ(e.GetChildText(QStringLiteral("HOTCHAR")), QString::fromUtf8(c.hotchar));
    EXPECT_EQ(e.GetChildText(QStringLiteral("IMAGE")), QString::fromUtf8(c.image));
}

// Each row follows from a caption set in FrmCompte::Construit. "&Quitter;Echap" gives "Quitter"
// and "Echap;Alt+Q"; " &Nom du compte " loses its outer spaces and gives Alt+N; "Actif" has no "&"
// and so no key.
INSTANTIATE_TEST_SUITE_P(ModuleSysteme, ElementsRapport,
    ::testing::Values(CasElement { "StdBout", 0, "Bouton", "Valider", "F2;Alt+V", "Valider" },
        CasElement { "StdBout", 1, "Bouton", "Quitter", "Echap;Alt+Q", "QuitterFermer" },
        CasElement { "StdLabel", 0, "Texte", "Nom du compte", "Alt+N", "" },
        CasElement { "StdCoche", 0, "Coche", "Actif", "", "" }),
    vztest::NomLisible());

TEST_F(ModuleSysteme, LaSaisieDonneSonFormatEtSonGenre)
{
    FrmCompte& f = fenetre();
    // The document is a temporary that ends with this statement, so the test relies on an Element
    // staying usable after its Document.
    const qorxml::Element s = shell::DocumentRapport(f)
                                  .Root()
                                  .FirstChild(QStringLiteral("CONTROLES"))
                                  .FirstChild(QStringLiteral("StdSais"));
    EXPECT_EQ(s.GetAttribute(QStringLiteral("TYPE")), QStringLiteral("Saisie"));
    EXPECT_EQ(s.GetAttribute(QStringLiteral("STOCKVAL")), QStringLiteral("TRUE"));
    // The format set as " 15.2 " comes out trimmed, and the field type 1 comes out as "N".
    EXPECT_EQ(s.GetChildText(QStringLiteral("PARAMS")), QStringLiteral("15.2"));
    EXPECT_EQ(s.GetChildText(QStringLiteral("PARAMSUTIL")), QStringLiteral("N"));
    EXPECT_FALSE(s.GetChildText(QStringLiteral("HANDLE")).isEmpty());
}

TEST_F(ModuleSysteme, LaListeDesTestsAutomatiquesEcraseLaPrecedente)
{
    FrmCompte& f = fenetre();
    // The list goes to the program's temporary folder, not to the root of a drive.
    const QString fichier = shell::DataModuleSysteme::FichierAutotest();
    EXPECT_EQ(fichier, shell::DataModuleSysteme::DossierRapport() + QStringLiteral("autotest.txt"));
    QFile ancien(win::cheminLinux(fichier));
    ASSERT_TRUE(ancien.open(QIODevice::WriteOnly));
    ancien.write(
        "ancienne liste\r\nencore\r\net encore\r\net encore\r\net encore\r\net encore\r\net encore\r\n");
    // Closed before the report runs, so that buffered old text cannot reach the disk after the new
    // list.
    ancien.close();

    forms::Instance<shell::DataModuleSysteme>().ReportInit(shell::RapportAutotest, &f);
    const QStringList lignes = litLinux(fichier, true).split(QStringLiteral("\r\n"));
    // Seven rows, each ended by "\r\n", split into eight pieces, the last one empty. Text appended
    // to the old list would give more.
    ASSERT_EQ(lignes.size(), 8);
    // The window row holds handle, kind, name, caption and state, separated by tabs.
    EXPECT_EQ(lignes.at(0), QString::number(f.hWnd()) + QStringLiteral("\tFORM\tFrmCompte\tComptes\tnormal"));
    // Control handles vary from run to run, hence the comparison of row endings only. An input row
    // gives type, name, format and kind; a button or label row gives type, caption and keys, then
    // an empty column.
    EXPECT_TRUE(lignes.at(1).endsWith(QStringLiteral("\tSaisie\tSaisie\t15.2\tN")));
    EXPECT_TRUE(lignes.at(2).endsWith(QStringLiteral("\tBouton\tValider\tF2;Alt+V\t")));
    EXPECT_TRUE(lignes.at(3).endsWith(QStringLiteral("\tBouton\tQuitter\tEchap;Alt+Q\t")));
    EXPECT_TRUE(lignes.at(4).endsWith(QStringLiteral("\tTexte\tNom du compte\tAlt+N\t")));
    EXPECT_TRUE(lignes.at(5).endsWith(QStringLiteral("\tTexte\tDans le cadre\t\t")));
    // The text box of the tab control has no handle in the report.
    EXPECT_EQ(lignes.at(6), QStringLiteral("\tSaisie\tNote\t\t"));
    EXPECT_EQ(lignes.at(7), QString());
}

// The state follows the image selected in the message window: 3 gives "question", 1 gives
// "erreur". With none selected, or for an ordinary form, it is "normal".
TEST_F(ModuleSysteme, LaFenetreDeMessageDonneSonIcone)
{
    dialogs::frmMessage& m = forms::Instance<dialogs::frmMessage>();
    EXPECT_EQ(shell::EtatFenetre(m), QStringLiteral("normal"));
    m.IndexImageSel(3);
    EXPECT_EQ(shell::EtatFenetre(m), QStringLiteral("question"));
    m.IndexImageSel(1);
    EXPECT_EQ(shell::EtatFenetre(m), QStringLiteral("erreur"));
    EXPECT_EQ(shell::EtatFenetre(fenetre()), QStringLiteral("normal"));
}

TEST_F(ModuleSysteme, LesFichesHtmlSOuvrentDansLeNavigateur)
{
    FrmCompte& f = fenetre();
    shell::DataModuleSysteme& module = forms::Instance<shell::DataModuleSysteme>();
    const QString dossier = shell::DataModuleSysteme::DossierRapport();
    EXPECT_EQ(dossier, win::GetTempPath());

    module.ReportInit(shell::RapportFicheTest, &f);
    const QString fiche = litLinux(dossier + QStringLiteral("vydformreport.html"));
    EXPECT_TRUE(fiche.contains(QStringLiteral("OBJETS DE LA FORME")));
    EXPECT_TRUE(fiche.contains(QStringLiteral("Retaillable")));
    EXPECT_TRUE(fiche.contains(QStringLiteral("Bouton(1)")));
    EXPECT_TRUE(fiche.contains(QStringLiteral("Echap;Alt+Q")));
    EXPECT_TRUE(fiche.contains(QStringLiteral("<b>Onglets (début)</b>")));
    EXPECT_TRUE(
        litLinux(dossier + QStringLiteral("vydformreport.xml")).contains(QStringLiteral("<FORMREPORT>")));
    // The style sheet written beside the XML must match the text held by the module's
    // ContainerFiche.
    EXPECT_EQ(litLinux(dossier + QStringLiteral("vydformreport.xsl")), module.ContainerFiche.Text());
    ASSERT_EQ(ouvertures.adresses.size(), 1);
    // The module works with Windows paths, but the address handed to the desktop must be the real
    // local file.
    EXPECT_EQ(ouvertures.adresses.first().toLocalFile(),
        win::cheminLinux(dossier + QStringLiteral("vydformreport.html")));

    // The help sheet reuses the same HTML file name, so the file must be read again; the count of
    // two shows that it was opened as well.
    module.ReportInit(shell::RapportFicheAide, &f);
    const QString aide = litLinux(dossier + QStringLiteral("vydformreport.html"));
    EXPECT_TRUE(aide.contains(QStringLiteral("FICHE Comptes")));
    EXPECT_TRUE(aide.contains(QStringLiteral("Fonction du bouton")));
    EXPECT_TRUE(aide.contains(QStringLiteral("ONGLET Compléments")));
    EXPECT_EQ(ouvertures.adresses.size(), 2);
}

// A person's look at the two sheets, laid out as the HTML printing does.
TEST_F(ModuleSysteme, ImagesDesFiches)
{
    const QByteArray dossier = qgetenv("VZ_IMAGES");
    if (dossier.isEmpty()) GTEST_SKIP() << "VZ_IMAGES names the folder of the pictures";
    FrmCompte& f = fenetre();
    shell::DataModuleSysteme& module = forms::Instance<shell::DataModuleSysteme>();
    for (const auto& [genre, nom] : { std::pair { shell::RapportFicheTest, "fiche-test" },
             std::pair { shell::RapportFicheAide, "fiche-aide" } }) {
        module.ReportInit(genre, &f);
        QTextDocument page;
        // Read inside the loop because the next report overwrites this file.
        page.setHtml(
            litLinux(shell::DataModuleSysteme::DossierRapport() + QStringLiteral("vydformreport.html")));
        // Setting the width lays out the text, and the height follows from it. It has to come
        // before page.size() is used for the image.
        page.setTextWidth(900);
        QImage image(page.size().toSize(), QImage::Format_RGB32);
        // A new QImage has undefined pixels, so the background is painted first.
        image.fill(Qt::white);
        QPainter peintre(&image);
        page.drawContents(&peintre);
        // The painter must release the image before it is saved.
        peintre.end();
        EXPECT_TRUE(
            image.save(QString::fromLocal8Bit(dossier) + u'/' + QLatin1String(nom) + QStringLiteral(".png")));
    }
}

// No window is shown and none is passed, so the report finds no active form. One message is
// expected and no list; the fresh temporary root means that no earlier list can be there.
TEST_F(ModuleSysteme, SansFenetreActiveRienNEstEcrit)
{
    forms::Instance<shell::DataModuleSysteme>().ReportInit(shell::RapportAutotest);
    ASSERT_EQ(pilote.messages().boites().size(), 1);
    EXPECT_EQ(pilote.messages().boites().first().texte, QStringLiteral("Aucune forme active détectée"));
    EXPECT_FALSE(QFileInfo::exists(win::cheminLinux(shell::DataModuleSysteme::FichierAutotest())));
}

TEST_F(ModuleSysteme, CtrlMajEtLeMotDeCodeLancentLeRapport)
{
    FrmCompte& f = fenetre();
    shell::installeRapportFormulaire();
    // Set before the key is sent, because the key press is what launches the report.
    core::programme().LigneCommande = QStringLiteral("vurezo AUTOTEST");
    // The code word is the single letter W, sent with Ctrl and Shift held together.
    for (const QChar c : QStringLiteral("W"))
        core::TouchesRapportForm(f, c.unicode(), forms::vbCtrlMask | forms::vbShiftMask);
    // The list begins with the window's handle, which proves that the report ran on the form that
    // received the key.
    EXPECT_TRUE(litLinux(shell::DataModuleSysteme::FichierAutotest(), true).startsWith(QString::number(f.hWnd())));
}

TEST_F(ModuleSysteme, UnFichierHtmlSImprimeSansDialogue)
{
    const QString pdf = temp.filePath(QStringLiteral("editpref.pdf"));
    core::ImpressionHTMLPdf impression(pdf);
    // Only the address is passed, so the object must outlive the print call below.
    core::installeImpressionHTML(&impression);
    QFile html(temp.filePath(QStringLiteral("editpref.html")));
    ASSERT_TRUE(html.open(QIODevice::WriteOnly));
    // Written in cp1252, where the "é" is a single byte and not valid UTF-8 here.
    html.write(codepage::toCp1252(
        QStringLiteral("<HTML><BODY><table><tr><td>Libellé</td></tr></table></BODY></HTML>")));
    // Closing flushes the page to disk before the module opens it by name.
    html.close();

    shell::DataModuleSysteme& module = forms::Instance<shell::DataModuleSysteme>();
    EXPECT_TRUE(module.ImprimerFichierHTML(win::cheminWindows(html.fileName())));
    QFile resultat(pdf);
    ASSERT_TRUE(resultat.open(QIODevice::ReadOnly));
    // Checks only the PDF signature, which proves that a document was produced, not what it shows.
    EXPECT_TRUE(resultat.read(5) == "%PDF-");
    EXPECT_TRUE(pilote.messages().boites().isEmpty());
}

// A file that does not exist must give false, one message and no PDF, even with a working printer
// installed.
TEST_F(ModuleSysteme, UnFichierAbsentNImprimeRien)
{
    const QString pdf = temp.filePath(QStringLiteral("rien.pdf"));
    core::ImpressionHTMLPdf impression(pdf);
    core::installeImpressionHTML(&impression);
    EXPECT_FALSE(
        forms::Instance<shell::DataModuleSysteme>().ImprimerFichierHTML(QStringLiteral("C:\\absent.html")));
    EXPECT_FALSE(QFileInfo::exists(pdf));
    EXPECT_EQ(pilote.messages().boites().size(), 1);
}

TEST_F(ModuleSysteme, UnComposantTropAncienNImprimePas)
{
    struct Ancien : core::ImpressionHTML
    {
        int Version() const override { return 4; }
        bool imprime(QTextDocument&) override
        {
            ++impressions;
            return true;
        }
        int impressions = 0;
    } ancien;
    core::installeImpressionHTML(&ancien);
    // This page does not exist either, yet the single message expected is the one about the
    // version: that check comes before the file is looked at.
    EXPECT_FALSE(
        forms::Instance<shell::DataModuleSysteme>().ImprimerFichierHTML(QStringLiteral("C:\\page.html")));
    EXPECT_EQ(ancien.impressions, 0);
    ASSERT_EQ(pilote.messages().boites().size(), 1);
    EXPECT_TRUE(pilote.messages().boites().first().texte.startsWith(
        QStringLiteral("La version d'Internet Explorer")));
}

} // namespace

#include "test_modulesysteme.moc"
