// The devices on Qt: a PDF job end to end (read back with pdftotext), the Save-as dialog of a PDF
// job, and the system's queues, which may be none.

#include "tests/print/fenetres/texte_pdf.h"
#include "platform/forms/dialogue.h"
#include "print/fenetres/peripheriques.h"
#include "print/fenetres/surfacepdf.h"
#include "print/choiximprimante.h"
#include "print/imprimante.h"
#include "print/page.h"
#include "tests/print/impression_support.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QFileInfo>
#include <QTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <csignal>
#include <sys/resource.h>

namespace print::test {
namespace {

// Fixture that points the engine at the Qt device factory and swaps the program's dialog presenter
// for a scripted one, so a test can answer a box before the job opens it. Tests replace
// moteur.Fabrique or moteur.Services with their own objects; the engine gets plain addresses, so
// those objects have to live as long as the job that uses them.
class PeripheriquesTest : public ImpressionTest
{
protected:
    void SetUp() override
    {
        // The base is set up first, since the lines below change the engine it prepares. A skip
        // returns from here before the presenter is swapped, yet TearDown still runs.
        ImpressionTest::SetUp();
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            GTEST_SKIP() << "pdftotext (poppler-utils) is missing: scripts/install-deps installs it";
        moteur.Fabrique = &qt;
        auto script = std::make_unique<forms::PresentateurDialoguesScript>();
        // The raw pointer is taken before the move: ownership goes to the installed presenter, and
        // dialogues is valid only as long as that one stays installed.
        dialogues = script.get();
        ancien = forms::installePresentateurDialogues(std::move(script));
    }
    void TearDown() override
    {
        // Null when SetUp was skipped before the swap; installing it then would leave the program
        // with no presenter.
        if (ancien) forms::installePresentateurDialogues(std::move(ancien));
        ImpressionTest::TearDown();
    }
    FabriquePeripheriquesQt qt;
    ServicesImpressionFenetres fenetres;
    forms::PresentateurDialoguesScript* dialogues = nullptr;
    std::unique_ptr<forms::PresentateurDialogues> ancien;
};

TEST_F(PeripheriquesTest, UnPdfPorteSesPagesEtSesTextes)
{
    const QString fichier = temp.filePath(QStringLiteral("pieces.pdf"));
    TravailImpression t = travail(QStringLiteral("P"));
    // With the name given in the job no box has to ask for it; the Save-as test further down
    // leaves this field unset.
    t.FichierPDF = fichier;
    services.script = [](int) {
        ImprimeLigne(QStringLiteral("Pièces déséquilibrées"));
        // Closes the first page by hand, so the next line has to open a second one although the
        // first is nearly empty.
        FinPageCourante();
        ImprimeLigne(QStringLiteral("Seconde page"), Fonte { QStringLiteral("Courier New"), 12 });
        return 0;
    };
    ASSERT_TRUE(moteurImpression().ImprimeEdition(t));
    const QString texte = texteDuPdf(fichier);
    EXPECT_TRUE(texte.contains(QStringLiteral("Pièces déséquilibrées"))) << texte.toStdString();
    EXPECT_TRUE(texte.contains(QStringLiteral("Seconde page")));
    // pdftotext ends every page with a form feed, the last one too, so two pages give two of them
    // and not one.
    EXPECT_EQ(texte.count(QChar(u'\f')), 2) << "two pages";
}

// ---------------------------------------------------------------- a PDF file that cannot be written

// The engine's two PDF writers, each on its own: ours (standard faces) and Qt's.
class FabriqueUnPdf : public FabriquePeripheriques
{
public:
    explicit FabriqueUnPdf(bool qt)
        : m_qt(qt)
    {
    }
    std::unique_ptr<Peripherique> cree(const DemandePeripherique& d) override
    {
        // Null for any other kind of output: a job that strays to a printer gets no device instead
        // of a real queue.
        if (d.genre != GenreSortie::Pdf) return nullptr;
        return m_qt ? creePeripheriquePdfQt(d.paysage) : creePeripheriquePdfStandard(d.paysage);
    }

private:
    bool m_qt;
};

// A full disk, as the kernel makes it for root too: no file of the process grows past that many
// bytes (the signal that would end the process ignored, the write failing instead). 0: no bound.
class TailleFichiersBornee
{
public:
    explicit TailleFichiersBornee(rlim_t octets)
    {
        // Leaves m_bornee false, so the destructor touches neither the limit nor the signal.
        if (octets == 0) return;
        getrlimit(RLIMIT_FSIZE, &m_avant);
        // The default action of SIGXFSZ ends the process; once it is ignored, a write past the
        // bound returns an error that the PDF writer can report.
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit borne = m_avant;
        // Only the soft limit is lowered. The hard one keeps its value, because a process without
        // privileges could not raise it again and the destructor could not restore the bound.
        borne.rlim_cur = octets;
        m_bornee = setrlimit(RLIMIT_FSIZE, &borne) == 0;
    }
    ~TailleFichiersBornee()
    {
        if (!m_bornee) return;
        // The limit goes back before the signal does, so at no moment can a write meet the bound
        // with the deadly default action in place.
        setrlimit(RLIMIT_FSIZE, &m_avant);
        std::signal(SIGXFSZ, m_signal);
    }
    // The object stands for one change to the whole process; a copy would restore the old limit a
    // second time, perhaps while the first object still needs its bound.
    TailleFichiersBornee(const TailleFichiersBornee&) = delete;
    TailleFichiersBornee& operator=(const TailleFichiersBornee&) = delete;
    bool bornee() const { return m_bornee; }

private:
    rlimit m_avant {};
    void (*m_signal)(int) = SIG_DFL;
    bool m_bornee = false;
};

// The first two faults are set up in the path before the job starts, and the last acts while the
// pages are written. Aucun is the control case: the same job must then succeed.
enum class Defaut { Aucun, DossierAbsent, NomDUnDossier, DisquePlein };

struct CasPdfNonEcrit
{
    // Becomes the end of the test's name, so it must be unique in the list and hold only letters,
    // digits or underscores, as gtest demands.
    const char* nom;
    bool qt; // Qt's writer, else ours
    Defaut defaut;
};

// WithParamInterface adds only the parameter: the fixture already brings gtest's Test base, which
// TestWithParam would bring a second time.
class PdfNonEcrit : public PeripheriquesTest, public ::testing::WithParamInterface<CasPdfNonEcrit>
{
};

// A job whose PDF file cannot be written, at its opening (a missing folder, a folder of that
// name) or as it is written (a full disk), says so once, naming the file, fails without being a
// stop, and leaves no file in part.
TEST_P(PdfNonEcrit, LeTravailLeDitUneFoisEtEchoue)
{
    const CasPdfNonEcrit& cas = GetParam();
    FabriqueUnPdf pdf(cas.qt);
    moteur.Fabrique = &pdf;
    QString fichier = temp.filePath(QStringLiteral("relances.pdf"));
    // The folder "absent" is never created, so the writer fails as it opens the file.
    if (cas.defaut == Defaut::DossierAbsent) fichier = temp.filePath(QStringLiteral("absent/relances.pdf"));
    // Makes a folder at the very path of the PDF, so the name exists but cannot be opened as a
    // file.
    if (cas.defaut == Defaut::NomDUnDossier) ASSERT_TRUE(QDir().mkpath(fichier));
    TravailImpression t = travail(QStringLiteral("P"));
    t.FichierPDF = fichier;
    services.script = [](int) {
        // 400 lines make a file well over the bound of 2048 bytes, and the last one lets the
        // control case check that nothing was lost at the end.
        for (int i = 1; i <= 400; ++i) ImprimeLigne(QStringLiteral("Ligne %1 de la lettre de relance, échéance %2").arg(i).arg(i * 37));
        return 0;
    };
    bool imprime = false;
    {
        // The bound covers the whole process and is inherited by its children, so it lives in this
        // inner block only: pdftotext and the checks below run after it is lifted.
        const TailleFichiersBornee borne(cas.defaut == Defaut::DisquePlein ? 2048 : 0);
        // Checks that the system took the bound, and that the other cases run without one;
        // otherwise a refused limit would look like a writer that hides its error.
        ASSERT_EQ(borne.bornee(), cas.defaut == Defaut::DisquePlein);
        imprime = moteurImpression().ImprimeEdition(t);
    }
    EXPECT_FALSE(ImpressionArretee());
    if (cas.defaut == Defaut::Aucun) {
        EXPECT_TRUE(imprime);
        EXPECT_TRUE(ecran.boites().isEmpty()) << ecran.boites().value(0).texte.toStdString();
        EXPECT_TRUE(texteDuPdf(fichier).contains(QStringLiteral("Ligne 400 de la lettre"))) << "every page written";
        return;
    }
    EXPECT_FALSE(imprime);
    // The size is asserted before at(0), which must not be called on an empty list.
    ASSERT_EQ(ecran.boites().size(), 1);
    EXPECT_TRUE(ecran.boites().at(0).texte.contains(fichier)) << ecran.boites().at(0).texte.toStdString();
    // isFile and not exists: in the NomDUnDossier case the folder made by the test is still there
    // under that name, and rightly so.
    EXPECT_FALSE(QFileInfo(fichier).isFile()) << "no file written in part";
}

// Each of the two writers meets each of the four situations, eight cases in all. The last argument
// names them by their nom field, so a failure reads as QtDisquePlein rather than as an index.
INSTANTIATE_TEST_SUITE_P(Ecrivains, PdfNonEcrit,
    ::testing::Values(CasPdfNonEcrit { "NotreEcrivainEcrit", false, Defaut::Aucun },
        CasPdfNonEcrit { "NotreEcrivainDossierAbsent", false, Defaut::DossierAbsent },
        CasPdfNonEcrit { "NotreEcrivainNomDUnDossier", false, Defaut::NomDUnDossier },
        CasPdfNonEcrit { "NotreEcrivainDisquePlein", false, Defaut::DisquePlein },
        CasPdfNonEcrit { "QtEcrit", true, Defaut::Aucun }, CasPdfNonEcrit { "QtDossierAbsent", true, Defaut::DossierAbsent },
        CasPdfNonEcrit { "QtNomDUnDossier", true, Defaut::NomDUnDossier },
        CasPdfNonEcrit { "QtDisquePlein", true, Defaut::DisquePlein }),
    [](const auto& i) { return std::string(i.param.nom); });

// An edition model printed by its script into a PDF: its page definition on every page, the
// pages broken by the space left, a long memo continued on the next page.
class ServicesModele : public ServicesImpressionFenetres
{
public:
    bool PrepareEdition(TravailImpression&, int&) override
    {
        // Hands the engine the model built by the test. Returning false does not refuse the job:
        // the tests that use this class expect ImprimeEdition to succeed.
        ChargeModeleEdition(modele);
        return false;
    }
    // A block of one label, 20 pixels high and that wide.
    void bloc(const char* nom, int hauteur, const char* libelle, int options = 0, int largeur = 600)
    {
        ControleModele c;
        c.libelle = libelle;
        c.droite = largeur;
        // The label keeps its 20 units even in a block 300 high; the rest of the block is blank
        // and serves to fill the page.
        c.bas = 20;
        c.taille = 10;
        c.options = options;
        BlocModele b;
        b.nom = nom;
        b.hauteur = hauteur;
        // The block refers to its control by index, so the size is read before the control is
        // appended: the first block gets 0, the second 1, the third 2. Appending first would point
        // each block one place too far.
        b.controles = { qint32(modele.controles.size()) };
        modele.controles << c;
        modele.blocs << b;
    }
    ModeleEdition modele;
};

// Runs the whole chain from model and script to paper. The script names the header and foot once,
// then prints the detail seven times without asking for a new page; the breaks must come from the
// engine.
TEST_F(PeripheriquesTest, UnModeleSImprimeParSonScriptSurDesPagesPdf)
{
    ServicesModele modele;
    auto bloc = [&modele](const char* nom, int hauteur, const char* libelle) { modele.bloc(nom, hauteur, libelle); };
    // Model texts are bytes with one byte per accented letter, \xE9 being é, while the checks
    // below compare Unicode text. The space after the escape also ends it: a hexadecimal digit
    // there would be read as part of it.
    bloc("EnTete", 40, "Relev\xE9 des lignes");
    bloc("Pied", 40, "Suite page suivante");
    bloc("Detail", 300, "[Ligne]");
    moteur.Services = &modele;
    const QString fichier = temp.filePath(QStringLiteral("releve.pdf"));
    TravailImpression t = travail(QStringLiteral("P"));
    t.FichierPDF = fichier;
    t.Script = QStringLiteral("Imprimer \"EnTete...Pied\"\nPour I = 1 A 7\n Ligne = \"Ligne numéro \" & I\n Imprimer Detail\nSuivant\n");
    ASSERT_TRUE(moteurImpression().ImprimeEdition(t));
    const QStringList pages = texteDuPdf(fichier).split(QChar(u'\f'), Qt::SkipEmptyParts);
    // Header, foot and three details take 40 + 40 + 900 = 980 units; a fourth detail would need
    // 1280, more than an A4 page of about 1123 at 96 units per inch. Seven lines therefore fall as
    // 3, 3 and 1.
    ASSERT_EQ(pages.size(), 3) << texteDuPdf(fichier).toStdString();
    for (const QString& page : pages) {
        EXPECT_TRUE(page.contains(QStringLiteral("Relevé des lignes"))) << page.toStdString();
        EXPECT_TRUE(page.contains(QStringLiteral("Suite page suivante"))) << page.toStdString();
    }
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Ligne numéro 3")));
    EXPECT_FALSE(pages[0].contains(QStringLiteral("Ligne numéro 4")));
    EXPECT_TRUE(pages[2].contains(QStringLiteral("Ligne numéro 7")));
}

// A foot naming the number of pages: the PDF's pages are those of the same edition printed
// without it (texts cut as they are on the device), each foot carrying the count.
TEST_F(PeripheriquesTest, LeNombreDePagesSImprimeSurChaquePageDuPdf)
{
    // Prints one edition that differs from the next only by its foot and its file, so any other
    // difference between the two PDFs comes from the counting of pages.
    const auto imprime = [this](const char* pied, const QString& fichier) {
        ServicesModele modele;
        modele.bloc("EnTete", 40, "Relev\xE9 des lignes", 0, 300);
        modele.bloc("Pied", 40, pied, 0, 300);
        // The detail's text is much longer than its width of 300, so the comparison also covers
        // how a text is cut to its control.
        modele.bloc("Detail", 300, "[Ligne]", OptionDebordement, 300);
        moteur.Services = &modele;
        TravailImpression t = travail(QStringLiteral("P"));
        t.FichierPDF = fichier;
        t.Script = QStringLiteral("Imprimer \"EnTete...Pied\"\nPour I = 1 A 7\n Ligne = \"Ligne numéro \" & I & \" : "
                                  "un libellé trop long pour tenir sur la largeur de son contrôle\"\n Imprimer Detail\nSuivant\n");
        const bool ok = moteurImpression().ImprimeEdition(t);
        // modele dies with this call, so the engine is given back the fixture's services before
        // its address goes stale.
        moteur.Services = &services;
        return ok;
    };
    const QString direct = temp.filePath(QStringLiteral("direct.pdf"));
    const QString compte = temp.filePath(QStringLiteral("compte.pdf"));
    ASSERT_TRUE(imprime("Page [Page]", direct));
    ASSERT_TRUE(imprime("Page [Page] sur [NbPages]", compte));
    const QStringList attendues = texteDuPdf(direct).split(QChar(u'\f'), Qt::SkipEmptyParts);
    const QStringList pages = texteDuPdf(compte).split(QChar(u'\f'), Qt::SkipEmptyParts);
    const int nombre = int(attendues.size());
    // With a single page the total would equal the page number, and a foot printing the wrong one
    // of the two could pass.
    ASSERT_GE(nombre, 2) << texteDuPdf(direct).toStdString();
    ASSERT_EQ(pages.size(), nombre) << texteDuPdf(compte).toStdString();
    EXPECT_FALSE(attendues.join(QString()).contains(QStringLiteral("NbPages")));
    for (int n = 0; n < nombre; ++n) {
        const QString sur = QStringLiteral("Page %1 sur %2").arg(n + 1).arg(nombre);
        EXPECT_TRUE(pages[n].contains(sur)) << pages[n].toStdString();
        // The counted foot is turned back into the plain one, "Page 2 sur 3" into "Page 2", and
        // the pages must then agree. simplified() evens out the blanks, which pdftotext may lay
        // out differently around a longer foot.
        EXPECT_EQ(QString(pages[n]).replace(sur, QStringLiteral("Page %1").arg(n + 1)).simplified(), attendues[n].simplified());
    }
}

// Qt's printers, each here Qt's own PDF printer writing its pages into a file of its name.
class FabriqueImprimantesPdf : public FabriquePeripheriques
{
public:
    explicit FabriqueImprimantesPdf(QString dossier)
        : m_dossier(std::move(dossier))
    {
    }
    std::unique_ptr<Peripherique> cree(const DemandePeripherique& d) override
    {
        // Only printer jobs are served here; null for the rest keeps a PDF job from passing
        // unnoticed through this factory.
        if (d.genre != GenreSortie::Imprimante) return nullptr;
        // The third argument sends the printer's pages to a file, so no queue of that name has to
        // exist on the machine.
        return creePeripheriqueImprimante(d.imprimante, d.paysage, fichier(d.imprimante));
    }
    // The path depends on the printer's name alone: "Bureau" gives Bureau.pdf in the folder, and a
    // second job on the same printer aims at the same file.
    QString fichier(const QString& imprimante) const { return m_dossier + QLatin1Char('/') + imprimante + QStringLiteral(".pdf"); }

private:
    QString m_dossier;
};

// A statement's model: its header, its foot with the number of pages, a detail line of 300.
void modeleReleve(ServicesModele& modele)
{
    modele.bloc("EnTete", 40, "Relev\xE9 des lignes");
    modele.bloc("Pied", 40, "Page [Page] sur [NbPages]");
    modele.bloc("Detail", 300, "[Ligne]");
}

// The blocks drawn on a printer of the system, through QPrinter: every line, and on each page
// its header and its foot with the number of pages, known on the printer too.
TEST_F(PeripheriquesTest, UneImprimanteDuSystemeRecoitLesBlocsEtLeNombreDePages)
{
    FabriqueImprimantesPdf imprimantes(temp.path());
    moteur.Fabrique = &imprimantes;
    ServicesModele modele;
    modeleReleve(modele);
    moteur.Services = &modele;
    TravailImpression t = travail(QStringLiteral("I"));
    t.Script = QStringLiteral("Imprimer \"EnTete...Pied\"\nPour I = 1 A 7\n Ligne = \"Ligne numéro \" & I\n Imprimer Detail\nSuivant\n");
    ASSERT_TRUE(moteurImpression().ImprimeEdition(t));
    moteur.Services = &services;
    const QString texte = texteDuPdf(imprimantes.fichier(QStringLiteral("Bureau")));
    const QStringList pages = texte.split(QChar(u'\f'), Qt::SkipEmptyParts);
    // At least two pages and not an exact number: how many details fit depends on the printer's
    // own printable height.
    ASSERT_GE(pages.size(), 2) << texte.toStdString();
    for (int n = 0; n < pages.size(); ++n) {
        EXPECT_TRUE(pages[n].contains(QStringLiteral("Relevé des lignes"))) << pages[n].toStdString();
        EXPECT_TRUE(pages[n].contains(QStringLiteral("Page %1 sur %2").arg(n + 1).arg(pages.size()))) << pages[n].toStdString();
    }
    // indexOf gives -1 for a missing line, which is never greater than avant, so the loop checks
    // both that each line is there and that the lines come in order.
    qsizetype avant = -1;
    for (int i = 1; i <= 7; ++i) {
        const qsizetype ici = texte.indexOf(QStringLiteral("Ligne numéro %1").arg(i));
        EXPECT_GT(ici, avant) << i;
        avant = ici;
    }
}

// Where pdftotext finds a word on the first page of a PDF: its top left corner in points; (-1, -1)
// when the word is not on the page.
QPointF positionMot(const QString& pdf, const QString& mot)
{
    QProcess p;
    // With -bbox pdftotext writes one element per word with its box in points, and the final "-"
    // sends it to standard output instead of a file.
    p.start(QStringLiteral("pdftotext"), { QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"),
        QStringLiteral("-l"), QStringLiteral("1"), pdf, QStringLiteral("-") });
    if (!p.waitForFinished(30000)) return { -1, -1 };
    // The pattern closes on </word>, so mot has to be one whole word: a phrase with a space is
    // never found. It is escaped so that its punctuation is taken literally.
    const QRegularExpression motTrouve(QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>%1</word>")
            .arg(QRegularExpression::escape(mot)));
    const QRegularExpressionMatch m = motTrouve.match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QPointF(-1, -1);
}

// The margins of the printer, set in millimetres from the paper's edge, move every block of the
// page by as much: the page keeps all its text (the margins are the device's dots, the blocks the
// model's units). Both sets of margins are wider than the printer's own unprintable edge.
TEST_F(PeripheriquesTest, LesMargesDeLImprimanteDecalentLesBlocsDAutantDeMillimetres)
{
    FabriqueImprimantesPdf imprimantes(temp.path());
    EnregistreImprimantes({ { QStringLiteral("Bureau"), QStringLiteral("Laser") } }, QStringLiteral("Bureau"));
    // Margins are written for a printer and its port together, so the port is read back from the
    // registered printer rather than guessed.
    const QString port = ImprimanteParDefaut().Port;
    moteur.Fabrique = &imprimantes;
    ServicesModele modele;
    modeleReleve(modele);
    moteur.Services = &modele;
    const auto imprime = [&](const QList<int>& marges, const QString& copie) {
        EXPECT_TRUE(EcritMarges(QStringLiteral("Bureau"), port, marges));
        // Empties the current printer left in the shared state, so that each run starts from the
        // margins just written and not from what the run before left there.
        etat().Courante = {};
        TravailImpression t = travail(QStringLiteral("I"));
        t.Script = QStringLiteral("Imprimer \"EnTete...Pied\"\nLigne = \"Ligne unique\" : Imprimer Detail\n");
        EXPECT_TRUE(moteurImpression().ImprimeEdition(t));
        // Both runs print to Bureau.pdf, so the first result is moved away before the second job.
        // QFile::rename does not overwrite, hence a different name for each copy.
        EXPECT_TRUE(QFile::rename(imprimantes.fichier(QStringLiteral("Bureau")), temp.filePath(copie)));
        return temp.filePath(copie);
    };
    // The first two values are the ones compared: from 15 to 25 moves the blocks 10 mm across,
    // from 20 to 40 moves them 20 mm down.
    const QString etroites = imprime({ 15, 20, 0, 0 }, QStringLiteral("etroites.pdf"));
    const QString larges = imprime({ 25, 40, 0, 0 }, QStringLiteral("larges.pdf"));
    moteur.Services = &services;
    // One word from each block, header, detail and foot, so a margin applied to only some of them
    // is caught.
    for (const char* mot : { "Relevé", "unique", "Page" }) {
        const QPointF a = positionMot(etroites, QString::fromUtf8(mot));
        const QPointF b = positionMot(larges, QString::fromUtf8(mot));
        ASSERT_GE(a.x(), 0) << mot << " absent de la page : " << texteDuPdf(etroites).toStdString();
        ASSERT_GE(b.x(), 0) << mot << " absent de la page : " << texteDuPdf(larges).toStdString();
        // 10 mm are 10 × 72 / 25.4 = 28.3 points, and the 20 mm below 56.7; one point of tolerance
        // leaves room for rounding to the device's dots.
        EXPECT_NEAR(b.x() - a.x(), 10 * 72 / 25.4, 1) << mot;
        EXPECT_NEAR(b.y() - a.y(), 20 * 72 / 25.4, 1) << mot;
    }
}

// A printer chosen by the script while a copy is recorded for its number of pages takes the
// pages from the next one on; those before stay with the first printer, each page counted in
// the whole copy.
TEST_F(PeripheriquesTest, UneImprimanteChoisieParLeScriptPrendLesPagesSuivantesDeLaCopieComptee)
{
    FabriqueImprimantesPdf imprimantes(temp.path());
    EnregistreImprimantes({ { QStringLiteral("Bureau"), QStringLiteral("Laser") }, { QStringLiteral("Cuisine"), QStringLiteral("Laser") } },
        QStringLiteral("Bureau"));
    moteur.Fabrique = &imprimantes;
    ServicesModele modele;
    modeleReleve(modele);
    moteur.Services = &modele;
    TravailImpression t = travail(QStringLiteral("I"));
    // The page is ejected before the printer is changed, so each printer has exactly one page and
    // its text tells which one received it.
    t.Script = QStringLiteral("Imprimer \"EnTete...Pied\"\nLigne = \"Pour le bureau\" : Imprimer Detail\n"
                              "EjectePage\nSelectionneImprimante \"Cuisine\"\nLigne = \"Pour la cuisine\" : Imprimer Detail\n");
    ASSERT_TRUE(moteurImpression().ImprimeEdition(t)) << ecran.boites().value(0).texte.toStdString();
    moteur.Services = &services;
    EXPECT_TRUE(ecran.boites().isEmpty()) << ecran.boites().value(0).texte.toStdString();
    const QString bureau = texteDuPdf(imprimantes.fichier(QStringLiteral("Bureau")));
    const QString cuisine = texteDuPdf(imprimantes.fichier(QStringLiteral("Cuisine")));
    EXPECT_EQ(bureau.count(QChar(u'\f')), 1) << bureau.toStdString();
    EXPECT_TRUE(bureau.contains(QStringLiteral("Pour le bureau"))) << bureau.toStdString();
    // The total is that of the whole job: Bureau's only page says 1 of 2 and Cuisine's 2 of 2,
    // though each file holds a single page.
    EXPECT_TRUE(bureau.contains(QStringLiteral("Page 1 sur 2"))) << bureau.toStdString();
    EXPECT_FALSE(bureau.contains(QStringLiteral("Pour la cuisine"))) << bureau.toStdString();
    EXPECT_EQ(cuisine.count(QChar(u'\f')), 1) << cuisine.toStdString();
    EXPECT_TRUE(cuisine.contains(QStringLiteral("Pour la cuisine"))) << cuisine.toStdString();
    EXPECT_TRUE(cuisine.contains(QStringLiteral("Page 2 sur 2"))) << cuisine.toStdString();
    EXPECT_FALSE(cuisine.contains(QStringLiteral("Pour le bureau"))) << cuisine.toStdString();
}

// A line is printed before the stop so that the page is already under way when the script gives
// up; the job must report failure and its file must be gone.
TEST_F(PeripheriquesTest, UnPdfAbandonneNeLaissePasDeFichier)
{
    const QString fichier = temp.filePath(QStringLiteral("arrete.pdf"));
    TravailImpression t = travail(QStringLiteral("P"));
    t.FichierPDF = fichier;
    services.script = [](int) {
        ImprimeLigne(QStringLiteral("début"));
        ArreteImpression();
        return 0;
    };
    EXPECT_FALSE(moteurImpression().ImprimeEdition(t));
    EXPECT_FALSE(QFile::exists(fichier));
}

// The answer is given to the scripted presenter before the job starts, because the box is opened
// and answered inside ImprimeEdition. The single request it recorded then shows the title and the
// kind of box.
TEST_F(PeripheriquesTest, LeNomDuPdfEstDemandeParLaBoiteEnregistrerSous)
{
    moteur.Services = &fenetres;
    const QString fichier = temp.filePath(QStringLiteral("choisi.pdf"));
    dialogues->repondsFichier(fichier);
    TravailImpression t = travail(QStringLiteral("P"));
    ASSERT_TRUE(moteurImpression().ImprimeEdition(t));
    ASSERT_EQ(dialogues->demandes().size(), 1);
    EXPECT_EQ(dialogues->demandes().at(0).titre, QStringLiteral("Enregistrer l'édition sous"));
    EXPECT_EQ(dialogues->demandes().at(0).type, forms::DemandeDialogue::Type::Enregistrer);
    EXPECT_TRUE(texteDuPdf(fichier).contains(QStringLiteral("Pièces"))) << "the title, until the script interpreter comes";
}

// A cancelled box makes the job fail, yet its owner still receives the end code, and that code
// alone, so a caller waiting for the end is not left hanging.
TEST_F(PeripheriquesTest, LaBoiteAnnuleeNImprimeRien)
{
    moteur.Services = &fenetres;
    dialogues->annule();
    TravailImpression t = travail(QStringLiteral("P"));
    EXPECT_FALSE(moteurImpression().ImprimeEdition(t));
    EXPECT_EQ(proprietaire.codes, QList<int> { ImpressionTerminee });
}

// The result depends on the machine, so both outcomes are checked: without queues the default
// falls back to the PDF printer and a named printer gives no device; with queues the default must
// open. Nothing is printed, only the measures are read.
TEST_F(PeripheriquesTest, LesFilesDuSystemeSontLaListeDesImprimantes)
{
    const QList<InfoImprimante> files = qt.imprimantes();
    EnregistreImprimantes(files, qt.imprimanteParDefaut());
    const Imprimante defaut = ImprimanteParDefaut();
    if (files.isEmpty()) {
        EXPECT_EQ(defaut.Nom, QStringLiteral("PDF")) << "the program's own PDF printer";
        EXPECT_FALSE(qt.cree({ GenreSortie::Imprimante, QStringLiteral("Bureau"), false }));
        return;
    }
    // The port is the queue's name with a colon, so a queue Bureau has the port "Bureau:".
    EXPECT_EQ(defaut.Port, defaut.Nom + QLatin1Char(':'));
    auto imprimante = qt.cree({ GenreSortie::Imprimante, defaut.Nom, false });
    ASSERT_TRUE(imprimante);
    EXPECT_GT(imprimante->mesures().largeurImprimable, 0);
}

TEST_F(PeripheriquesTest, LesMesuresDuPdfSontCellesDUnA4A600Points)
{
    const MesuresPeripherique m = creePeripheriquePdf(false)->mesures();
    EXPECT_EQ(m.pointsParPouceX, 600);
    EXPECT_EQ(m.largeurPhysique, 4958) << "A4 is 595 x 842 points";
    EXPECT_EQ(m.hauteurPhysique, 7017);
    EXPECT_EQ(creePeripheriquePdf(true)->mesures().largeurPhysique, 7017);
}

// A queue without a kept paper answers with an invalid size, and keeping an invalid size brings it
// back to that state without touching the other queues.
TEST_F(PeripheriquesTest, LePapierDuPiloteEstGardeParFile)
{
    EXPECT_FALSE(PapierImprimante(QStringLiteral("Bureau")).isValid());
    GardePapierImprimante(QStringLiteral("Bureau"), QPageSize(QPageSize::Letter));
    GardePapierImprimante(QStringLiteral("Compta"), QPageSize(QPageSize::A5));
    EXPECT_EQ(PapierImprimante(QStringLiteral("Bureau")).id(), QPageSize::Letter);
    EXPECT_EQ(PapierImprimante(QStringLiteral("Compta")).id(), QPageSize::A5);
    GardePapierImprimante(QStringLiteral("Compta"), QPageSize());
    EXPECT_FALSE(PapierImprimante(QStringLiteral("Compta")).isValid());
    EXPECT_EQ(PapierImprimante(QStringLiteral("Bureau")).id(), QPageSize::Letter) << "each queue keeps its own";
}

// A queue that does not exist must give false and one box naming it, and must leave no paper kept
// under that name.
TEST_F(PeripheriquesTest, LeReglageDUneFileInconnueEstRefuse)
{
    EXPECT_FALSE(ReglagePilote(QStringLiteral("File disparue")));
    ASSERT_EQ(ecran.boites().size(), 1);
    EXPECT_TRUE(ecran.boites()[0].texte.contains(QStringLiteral("\"File disparue\" n'est pas disponible")));
    EXPECT_FALSE(PapierImprimante(QStringLiteral("File disparue")).isValid());
}

// The pictures of the note: the Save-as box of a PDF job, and the first page of the PDF.
TEST_F(PeripheriquesTest, ImagesDeLaBoiteEtDeLaPremierePage)
{
    const QString dossier = qEnvironmentVariable("VZ_IMAGES");
    if (dossier.isEmpty()) GTEST_SKIP() << "VZ_IMAGES names the folder of the pictures";
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty()) GTEST_SKIP() << "pdftoppm is missing";
    class ServicesListe : public ServicesImpressionFenetres
    {
    public:
        // Prints a fixed list in place of running the job's script. The rows are in a fixed-width
        // face because their columns are aligned with spaces.
        int EvalueScript(const QString&) override
        {
            const Fonte titre { QStringLiteral("Arial"), 14, true };
            ImprimeLigne(QStringLiteral("Pièces déséquilibrées"), titre);
            for (const char* l : { "Journal  Pièce   Date        Débit      Crédit", "AC       000012  05/03/2026  1 200,00   1 000,00",
                     "VT       000045  12/03/2026    350,00     305,00" })
                ImprimeLigne(QString::fromUtf8(l), Fonte { QStringLiteral("Courier New"), 10 });
            return 0;
        }
    } services;
    moteur.Services = &services;
    // Puts the real on-screen boxes in place of the scripted presenter, so dialogues must not be
    // used from here on. TearDown still restores the former one.
    forms::installePresentateurDialogues(std::make_unique<forms::PresentateurDialoguesEcran>());
    const QString fichier = temp.filePath(QStringLiteral("pieces.pdf"));
    // The box is modal and holds ImprimeEdition until it closes, so the timer is armed beforehand
    // and fires inside the box's own event loop.
    QTimer::singleShot(300, [&] {
        auto* boite = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(boite);
        boite->resize(720, 420);
        boite->setDirectory(QFileInfo(fichier).absolutePath());
        // As the user does: the name typed, then "Save".
        auto* nom = boite->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        auto* boutons = boite->findChild<QDialogButtonBox*>();
        // These children exist in Qt's own file dialog, not in a native one. An ASSERT here leaves
        // only the lambda, not the test.
        ASSERT_TRUE(nom && boutons);
        nom->setText(QFileInfo(fichier).fileName());
        boite->grab().save(QDir(dossier).filePath(QStringLiteral("enregistrer-sous.png")));
        // The short name was only for the picture; the full path is what makes the box return the
        // file in the test's folder.
        nom->setText(fichier);
        // The click is queued so that this function ends before the box starts to close.
        for (QAbstractButton* b : boutons->buttons())
            if (boutons->buttonRole(b) == QDialogButtonBox::AcceptRole) QMetaObject::invokeMethod(b, "click", Qt::QueuedConnection);
    });
    TravailImpression t = travail(QStringLiteral("P"));
    ASSERT_TRUE(moteurImpression().ImprimeEdition(t));
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), { QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-singlefile"),
                                             fichier, QDir(dossier).filePath(QStringLiteral("premiere-page")) });
    ASSERT_TRUE(p.waitForFinished(30000));
    // -singlefile adds no page number to the name, so the first page is exactly premiere-page.png.
    EXPECT_TRUE(QFile::exists(QDir(dossier).filePath(QStringLiteral("premiere-page.png"))));
}

} // namespace
} // namespace print::test
