// The print of the VAT return: the dialog, its options and keys, the return's pages drawn on a
// PDF device (read back with pdftotext) through a surface that also notes what is drawn, the
// stop letter and form 3516, the definitive print that makes the return final only after a
// clean job, and the print with the rubric codes.

#include "tests/print/fenetres/texte_pdf.h"
#include "tests/vatreturn/fenetres/retourtva.h"

#include "core/etat.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/forms/pilote.h"
#include "platform/win/chemins.h"
#include "platform/win/documents.h"
#include "platform/win/machine.h"
#include "print/etat.h"
#include "print/fenetres/peripheriques.h"
#include "print/imprimante.h"
#include "print/rendu.h"
#include "print/services.h"
#include "vatreturn/calcultva.h"
#include "vatreturn/edition.h"
#include "vatreturn/fenetres/frmimpression.h"
#include "vatreturn/fenetres/impressiontva.h"
#include "vatreturn/fenetres/interfacetva.h"
#include "vatreturn/itemrubrique.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

using namespace vatreturn;

namespace {

// One text as the job asked for it: x and y are the values given to dessine, and page is the
// journal's counter at that moment, 1 for the first page.
struct Trace
{
    int page;
    int x;
    int y;
    QString texte;
};

// What the job drew, page by page.
struct Journal
{
    // Raised as each page begins, so 0 means that no page was started. Assigning a new Journal
    // before another print makes its pages count from 1 again.
    int pages = 0;
    QList<Trace> textes;
    QList<int> marques; // the pages that carry outlined letters
    QStringList imprimantes; // the printer each device was asked for
    QList<QSize> images; // the pictures' rectangles, in order
    QList<int> pagesImages;
    // Gives the texts of one page in drawing order. Empty texts are left out, so a test can count
    // or search what is really visible there.
    QStringList textesDePage(int page) const
    {
        QStringList t;
        for (const Trace& tr : textes)
            if (tr.page == page && !tr.texte.isEmpty()) t << tr.texte;
        return t;
    }
    // Finds the first exact match on the page, or null. The pointer leads into textes, so it must
    // not be used after another print has added to the list or the journal has been replaced.
    const Trace* trace(const QString& texte, int page) const
    {
        for (const Trace& tr : textes)
            if (tr.texte == texte && tr.page == page) return &tr;
        return nullptr;
    }
};

// Stands between the job and the real surface: each call is passed on, so the PDF is really drawn,
// while texts, outlines and pictures are also noted in the journal. It holds references, so the
// surface and the journal must outlive it.
class SurfaceTemoin : public print::SurfaceBloc
{
public:
    SurfaceTemoin(print::SurfaceBloc& s, Journal& j)
        : m_s(s)
        , m_j(j)
    {
    }
    void selectionne(const print::DescriptionFonte& f) override { m_s.selectionne(f); }
    QSize mesure(const QString& t) const override { return m_s.mesure(t); }
    void dessine(int x, int y, const QString& t, int a, const QRect& clip) override
    {
        m_j.textes << Trace { m_j.pages, x, y, t };
        m_s.dessine(x, y, t, a, clip);
    }
    void decoupe(const QRect& z) override { m_s.decoupe(z); }
    void peint(const QRect& r, long c) override { m_s.peint(r, c); }
    void couleurTexte(long c) override { m_s.couleurTexte(c); }
    void rectangle(const QRect& r, long c, int l, long f, int d) override { m_s.rectangle(r, c, l, f, d); }
    void ligne(const QPoint& a, const QPoint& b, long c, int l) override { m_s.ligne(a, b, c, l); }
    // A page is noted once however many outlines it carries, and an empty outline does not count.
    // The tests read this list both for the unapproved-edition mark and for the missing-file
    // notice, which are drawn as outlines.
    void contour(const QList<QList<QPointF>>& traces, long c, int l) override
    {
        if (!traces.isEmpty() && !m_j.marques.contains(m_j.pages)) m_j.marques << m_j.pages;
        m_s.contour(traces, c, l);
    }
    // The rectangle's size and the page go into two lists kept in step, so the same index
    // describes the same picture. They are noted before drawing, whatever the real surface then
    // answers.
    bool image(const QByteArray& o, const QRect& r) override
    {
        m_j.images << r.size();
        m_j.pagesImages << m_j.pages;
        return m_s.image(o, r);
    }

private:
    print::SurfaceBloc& m_s;
    Journal& m_j;
};

// A PDF device writing to the test's file whatever printer was chosen; it may fail at the end.
class PeripheriqueTemoin : public print::PeripheriqueRelais
{
public:
    // The file and the failure are fixed when the device is made; the journal is shared with the
    // factory, which is where the tests read it.
    PeripheriqueTemoin(const QString& fichier, Journal& j, bool echoue)
        : PeripheriqueRelais(print::creePeripheriquePdfQt(false))
        , m_fichier(fichier)
        , m_j(j)
        , m_echoue(echoue)
    {
    }
    // The output name given by the job is ignored for the test's own file, so a print to a paper
    // printer also leaves a PDF that can be read back.
    bool debutDocument(const QString& nom, const QString&) override
    {
        return PeripheriqueRelais::debutDocument(nom, m_fichier);
    }
    // The counter goes up before the page is begun, so that anything drawn on it is noted under
    // its own number.
    bool debutPage() override
    {
        ++m_j.pages;
        return PeripheriqueRelais::debutPage();
    }
    // The real device finishes first, so the file is closed properly even when a failure is asked
    // for; only the answer given to the job changes.
    bool finDocument() override { return PeripheriqueRelais::finDocument() && !m_echoue; }
    print::SurfaceBloc* surface() override
    {
        print::SurfaceBloc* s = PeripheriqueRelais::surface();
        if (!s) return nullptr;
        // The witness is kept as long as the device returns the same surface and is rebuilt when
        // the pointer changes. A pointer obtained earlier from here is then no longer valid.
        if (!m_temoin || m_sous != s) m_temoin = std::make_unique<SurfaceTemoin>(*s, m_j);
        m_sous = s;
        return m_temoin.get();
    }

private:
    QString m_fichier;
    Journal& m_j;
    bool m_echoue;
    print::SurfaceBloc* m_sous = nullptr;
    std::unique_ptr<SurfaceTemoin> m_temoin;
};

// Makes the devices of the print engine for the tests. With no flag set, each request gets a
// witness writing to fichier; the flags make the job fail at its end, refuse the device, or hand
// the program's PDF printer a real device that writes to the chosen place.
class FabriqueTemoin : public print::FabriquePeripheriques
{
public:
    std::unique_ptr<print::Peripherique> cree(const print::DemandePeripherique& d) override
    {
        // The request is noted before the device can be refused, so an empty list proves that none
        // was asked for at all.
        journal.imprimantes << (d.genre == print::GenreSortie::Pdf ? QStringLiteral("(PDF)") : d.imprimante);
        if (aucun) return nullptr;
        if (pdfDuProgramme && d.genre == print::GenreSortie::Pdf) return print::creePeripheriquePdfQt(false);
        return std::make_unique<PeripheriqueTemoin>(fichier, journal, echoue);
    }
    QString fichier;
    Journal journal;
    bool echoue = false;
    bool aucun = false; // no device for the printer
    bool pdfDuProgramme = false; // the program's PDF printer writes where it is told
};

// Takes the place of the file box: f arrives holding the proposed name, which is kept in propose,
// and leaves holding the test's choice. Returning true means that the user accepted.
class ServicesTemoin : public print::ServicesImpression
{
public:
    bool DemandeFichierPDF(QString& f, const QString&) override
    {
        propose = f;
        f = fichier;
        return true;
    }
    QString fichier;
    QString propose; // what the file box was given
};

using print::test::texteDuPdf;

// Gives each test its own temporary folder, which serves as machine root, library folder and print
// destination, and a fresh print engine wired to the witnesses. A test opens the return with
// ouvre, queues the dialog's action and the message answers, and then starts the print.
class ImpressionTVATest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The page counts and text checks depend on this tool. A skip leaves SetUp here, before
        // the pilote exists, which is why TearDown tests that pointer.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            GTEST_SKIP() << "pdftotext (poppler-utils) is missing: scripts/install-deps installs it";
        core::reinitialiseEtat();
        ASSERT_TRUE(dossier.isValid());
        // The list of printers is kept under this root, so the root must be set before the
        // printers are registered below.
        win::definitRacineMachine(dossier.path());
        // The factory and the services belong to this new state, so they have to be installed
        // after it is made.
        print::Etat& moteur = print::etatNeuf();
        fabrique.fichier = dossier.filePath(QStringLiteral("sortie.pdf"));
        services.fichier = fabrique.fichier;
        moteur.Fabrique = &fabrique;
        moteur.Services = &services;
        // The default printer is the second one, so a test can tell choosing the default from
        // merely choosing the first row.
        print::EnregistreImprimantes({ { QStringLiteral("Bureau"), QStringLiteral("HP LaserJet") },
                                         { QStringLiteral("Atelier"), QStringLiteral("Brother") } },
            QStringLiteral("Atelier"));
        FixeDossierBibliotheque(dossier.path());
        pilote = std::make_unique<forms::Pilote>();
    }
    void TearDown() override
    {
        if (pilote)
            EXPECT_TRUE(pilote->erreurs().isEmpty())
                << pilote->descriptionsErreurs().join(QLatin1Char('\n')).toStdString();
        pilote.reset();
        FixeDossierBibliotheque(QString());
        // The engine held pointers to fabrique and services, members of the fixture that are about
        // to be destroyed; a new state lets go of them.
        print::etatNeuf();
        win::definitRacineMachine(QString());
    }

    // Writes the return to files in the test's folder and opens the window on them. The member f
    // follows the latest window, and rubrique and the tests work through it, so this must be
    // called before them.
    TfrmInterfaceTVA& ouvre(const RetourTVA& retour)
    {
        fichiers = vztest::ecritFichiers(QDir(dossier.path()), retour);
        f = &forms::Nouvelle<TfrmInterfaceTVA>();
        f->Init(fichiers.donnees, fichiers.rubriques, fichiers.resultat);
        f->Show();
        forms::DoEvents();
        return *f;
    }
    // The result is dereferenced with no check, so the identifier must exist in the opened return.
    TItemRubrique& rubrique(const char* id) const
    {
        return *f->CalculTVA().GetRubriqueByIdLong(QString::fromLatin1(id));
    }
    // The three pictures of the letter and form 3516, drawn here.
    void posePictures()
    {
        // 400 by 566 has nearly the proportions of an A4 page. The 08 folders are those of the
        // 2008 edition, so a test on another edition has to place its own pictures.
        for (const auto& [sousDossier, nom] : { std::pair { "TVA/Lettre/08", "ArretCA3.jpg" },
                 std::pair { "TVA/3516/08", "3516_1.jpg" }, std::pair { "TVA/3516/08", "3516_2.jpg" } }) {
            QDir(dossier.path()).mkpath(QString::fromLatin1(sousDossier));
            QImage image(400, 566, QImage::Format_RGB32);
            image.fill(Qt::white);
            ASSERT_TRUE(image.save(dossier.filePath(QString::fromLatin1(sousDossier) + QLatin1Char('/')
                                       + QString::fromLatin1(nom)),
                "JPG"));
        }
    }
    // The dialog: what the test does in it, then Valider (F2) unless it closed it.
    void dansLeDialogue(std::function<void(TfrmImpression&)> action)
    {
        // The action is registered before the dialog opens, because a modal dialog holds up the
        // test until it closes. The action has to end the dialog itself, by Valider, F2 or Escape.
        // The cast to a reference throws if some other form is shown.
        pilote->pendantModal([action](forms::Form& d) {
            auto& dialogue = dynamic_cast<TfrmImpression&>(d);
            action(dialogue);
        });
    }
    // The whole document through the dialog, every box ticked but the definitive print, then the
    // success message answered.
    void imprimeLeDocumentAvecToutesLesOptions()
    {
        dansLeDialogue([](TfrmImpression& d) {
            d.ChkNotice.Value(1);
            d.ChkLettreArret.Value(1);
            d.ChkImputation.Value(1);
            forms::Pilote::clique(d.btValider);
        });
        // Queued before the dialog opens, as the message appears while the call below is still
        // running.
        pilote->messages().reponds(QStringLiteral("OK"));
        OuvreDialogueImpression(*f, true, false);
    }
    // For a person's look, when VZ_PICTURES names a folder (docs/images/tva/): a page of the PDF
    // as a picture, and the dialog as shown.
    void photographiePage(int page, const QString& nom) const
    {
        const QString dossierImages = qEnvironmentVariable("VZ_PICTURES");
        if (dossierImages.isEmpty()) return;
        // The same number is given as first and last page, so a single page is converted. pdftoppm
        // adds the .png extension to the name itself.
        QProcess::execute(QStringLiteral("pdftoppm"),
            { QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page),
                QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-png"),
                QStringLiteral("-singlefile"), fabrique.fichier, QDir(dossierImages).filePath(nom) });
    }
    static void photographieDialogue(forms::Form& d, const QString& nom)
    {
        const QString dossierImages = qEnvironmentVariable("VZ_PICTURES");
        if (!dossierImages.isEmpty())
            forms::Pilote::capture(d, QDir(dossierImages).filePath(nom + QStringLiteral(".png")));
    }
    // pdftotext ends each page with a form feed, even a page with no text, so counting them gives
    // the number of pages.
    int pagesDuPdf() const { return int(texteDuPdf(fabrique.fichier).count(QLatin1Char('\f'))); }
    // Lists the messages since the pilote was created. A second print in the same test adds to the
    // list rather than starting a new one.
    QStringList boites() const
    {
        QStringList t;
        for (const auto& b : pilote->messages().boites())
            t << b.texte;
        return t;
    }

    QTemporaryDir dossier;
    FabriqueTemoin fabrique;
    ServicesTemoin services;
    std::unique_ptr<forms::Pilote> pilote;
    vztest::FichiersTVA fichiers;
    TfrmInterfaceTVA* f = nullptr;
};

const QString kSucces = QStringLiteral("L'impression s'est terminée avec succès");

TEST_F(ImpressionTVATest, PageImprimeeMarqueeCartoucheVideEtImpressionDefinitiveInterdite)
{
    ouvre(RetourTVA {});
    // "0" is the value that separates text cells from number cells: a text cell must print it,
    // whereas a number cell holding 0 prints nothing.
    rubrique("CA3AATIERSNOM").SetValeur(TValeur::Texte(QStringLiteral("0")));
    // Starts at the opposite of what is expected, and choisie at -2, which is neither a row nor
    // the -1 of no selection. If the action never ran, the checks would fail.
    bool definitiveActive = true;
    QString focus;
    QStringList imprimantes;
    int choisie = -2;
    dansLeDialogue([&](TfrmImpression& d) {
        definitiveActive = d.ChkDefinitive.Enabled();
        focus = d.ActiveControl() ? d.ActiveControl()->Name() : QString();
        for (int i = 0; i < d.LstPrinters.ListCount(); ++i)
            imprimantes << d.LstPrinters.List(i);
        choisie = d.LstPrinters.ListIndex();
        photographieDialogue(d, QStringLiteral("dialogue-impression-2008"));
        forms::Pilote::touche(forms::vbKeyF2);
    });
    // Two answers for two messages, in order: the warning that the page will not be usable, then
    // the success message.
    pilote->messages().reponds(QStringLiteral("OK"));
    pilote->messages().reponds(QStringLiteral("OK"));
    // The dialog opens, runs the queued action, prints and closes within this click, so the
    // captured values can be checked right after it.
    pilote->clique(f->BtEdtPage);
    EXPECT_FALSE(definitiveActive);
    EXPECT_EQ(focus, QStringLiteral("ChkLettreArret"));
    EXPECT_EQ(imprimantes,
        (QStringList { QStringLiteral("Bureau"), QStringLiteral("Atelier"), QStringLiteral("PDF") }));
    EXPECT_EQ(imprimantes.value(choisie), QStringLiteral("Atelier")) << "l'imprimante par défaut";
    EXPECT_EQ(fabrique.journal.imprimantes, QStringList { QStringLiteral("Atelier") });
    ASSERT_EQ(boites().size(), 2);
    EXPECT_TRUE(boites().at(0).startsWith(QStringLiteral("La page imprimée ne sera pas utilisable")));
    EXPECT_EQ(boites().at(1), kSucces);
    EXPECT_EQ(pagesDuPdf(), 1);
    photographiePage(1, QStringLiteral("page1-imprimee-filigrane"));
    EXPECT_EQ(fabrique.journal.marques, QList<int> { 1 }) << "la marque EDITION NON AGRÉÉE";
    EXPECT_TRUE(f->Cellule(QStringLiteral("EdtCartoucheAgrement1"))->Text().isEmpty());
    EXPECT_TRUE(f->Cellule(QStringLiteral("EdtCartoucheSIRET1"))->Text().isEmpty());
    // A text cell holding "0" prints it; the company's name is on the page.
    EXPECT_TRUE(fabrique.journal.textesDePage(1).contains(QStringLiteral("0")));
    EXPECT_TRUE(texteDuPdf(fabrique.fichier).contains(QStringLiteral("Code activité")));
    EXPECT_EQ(forms::Forms().size(), 1) << "le dialogue est fermé";
    EXPECT_EQ(rubrique("CA3AADEFINITIVE").GetAsDouble(), 0);
}

TEST_F(ImpressionTVATest, DocumentAuxControlesEchouesDeuxPagesPuisQuatreAvecLAnnexeToutesMarquees)
{
    ouvre(RetourTVA {});
    pilote->clique(f->BtSuivant);
    // The nil-return box is on page 2, hence the move to the next page first. It gives that page
    // one "X" to look for among number cells that hold 0.
    f->ChkNeant.Value(1);
    bool definitiveActive = true;
    dansLeDialogue([&](TfrmImpression& d) {
        definitiveActive = d.ChkDefinitive.Enabled();
        forms::Pilote::clique(d.btValider);
    });
    pilote->messages().reponds(QStringLiteral("OK")); // the anomaly: go on
    pilote->messages().reponds(QStringLiteral("OK"));
    pilote->clique(f->BtEdtDoc);
    EXPECT_FALSE(definitiveActive);
    ASSERT_EQ(boites().size(), 2) << boites().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(boites().at(0).startsWith(QStringLiteral("Une anomalie a été détectée")));
    EXPECT_EQ(pagesDuPdf(), 2);
    EXPECT_EQ(fabrique.journal.marques, (QList<int> { 1, 2 }));
    // The nil-return box ticked prints "X" centred over its box; number cells holding 0 print nothing.
    EXPECT_EQ(fabrique.journal.textesDePage(2).count(QStringLiteral("X")), 1);
    EXPECT_FALSE(fabrique.journal.textesDePage(2).contains(QStringLiteral("0")));

    // With the annex open: four pages.
    f->SetAccesAnnexe(true);
    // Emptied so that the four pages of the second print are numbered from 1 and the marks of the
    // first print are not mixed in.
    fabrique.journal = Journal {};
    dansLeDialogue([&](TfrmImpression& d) { forms::Pilote::clique(d.btValider); });
    pilote->messages().reponds(QStringLiteral("OK"));
    pilote->messages().reponds(QStringLiteral("OK"));
    pilote->clique(f->BtEdtDoc);
    EXPECT_EQ(f->NbPages(), 4);
    EXPECT_EQ(pagesDuPdf(), 4);
    EXPECT_EQ(fabrique.journal.marques, (QList<int> { 1, 2, 3, 4 }));
}

TEST_F(ImpressionTVATest, AnnulerLAnomalieNImprimeRien)
{
    ouvre(RetourTVA {});
    // Cancelling the anomaly message stops before the dialog: one message, no device requested and
    // no modal form left waiting.
    pilote->messages().reponds(QStringLiteral("Annuler"));
    pilote->clique(f->BtEdtDoc);
    EXPECT_EQ(boites().size(), 1);
    EXPECT_EQ(fabrique.journal.imprimantes.size(), 0);
    EXPECT_EQ(pilote->modalesBloquees(), 0);
}

// Without approval numbers (none is shipped) a definitive print still makes the return final, but
// its pages keep the mark and an empty cartouche; the return is final only once the job ended.
TEST_F(ImpressionTVATest, ImpressionDefinitiveRendLaDeclarationDefinitiveApresUnTravailReussi)
{
    ouvre(RetourTVA {});
    QString focus;
    dansLeDialogue([&](TfrmImpression& d) {
        focus = d.ActiveControl() ? d.ActiveControl()->Name() : QString();
        d.ChkDefinitive.Value(1);
        forms::Pilote::clique(d.btValider);
    });
    pilote->messages().reponds(QStringLiteral("OK"));
    // Called directly rather than through the button, which passes by the anomaly message, so the
    // success message is the only one expected. The second argument asks for the whole document
    // and the third leaves the definitive box available.
    OuvreDialogueImpression(*f, true, true);
    EXPECT_EQ(focus, QStringLiteral("ChkDefinitive"));
    EXPECT_EQ(boites(), QStringList { kSucces });
    // Enter, Escape and the title bar's close all press its only button.
    const vb::BoiteMessage& succes = pilote->messages().boites().constLast();
    EXPECT_EQ(succes.defaut, 0);
    EXPECT_EQ(succes.echap, 0);
    // Three effects of the definitive state are checked: the rubric holds 1, the label is shown
    // and the panel of the active page no longer takes input.
    EXPECT_EQ(rubrique("CA3AADEFINITIVE").GetAsDouble(), 1);
    EXPECT_TRUE(f->LabDefinitive.Visible());
    EXPECT_FALSE(f->GetPanelByPage(f->PageActive())->Enabled());
    EXPECT_EQ(fabrique.journal.marques, (QList<int> { 1, 2 }));
    EXPECT_TRUE(f->Cellule(QStringLiteral("EdtCartoucheAgrement1"))->Text().isEmpty());
}

// An edition holding approval numbers (none we ship does): its definitive pages drop the mark
// and carry the approval and the SIRET in the cartouche; a print that is not definitive keeps
// the mark and an empty cartouche.
TEST_F(ImpressionTVATest, UneEditionAgreeeImprimeSesPagesDefinitivesSansMarqueAvecLeCartouche)
{
    // A copy of the 2008 edition, so the approval numbers added here do not touch the original
    // that is chosen again at the end.
    Edition agreee = Edition2008();
    agreee.agrementFormulaire = QStringLiteral("ESSAI-0001");
    agreee.agrementAnnexe = QStringLiteral("ESSAI-0002");
    ChoisitEdition(agreee);
    // The chosen edition is shared by the whole process. Restoring it in a destructor also covers
    // a check that leaves the test early, which would otherwise carry this edition into the next
    // tests.
    struct Retour
    {
        ~Retour() { ChoisitEdition(Edition2008()); }
    } retour;
    struct Cas
    {
        bool definitive;
        QList<int> marques;
        QString agrement, siret;
    };
    for (const Cas& cas : { Cas { false, { 1, 2 }, QString(), QString() },
             Cas { true, {}, QStringLiteral("ESSAI-0001"), QStringLiteral("12345678900012") } }) {
        SCOPED_TRACE(cas.definitive ? "définitive" : "non définitive");
        ouvre(RetourTVA {});
        // The SIRET is taken from this number by leaving out its first four characters: FR23 goes
        // and 12345678900012 remains, which the definitive case expects in the cartouche.
        rubrique("CA3AAINTRACOMMUNAUTAIRE").SetValeur(TValeur::Texte(QStringLiteral("FR2312345678900012")));
        fabrique.journal = Journal {};
        dansLeDialogue([&](TfrmImpression& d) {
            d.ChkDefinitive.Value(cas.definitive ? 1 : 0);
            forms::Pilote::clique(d.btValider);
        });
        pilote->messages().reponds(QStringLiteral("OK"));
        OuvreDialogueImpression(*f, true, true);
        EXPECT_EQ(pagesDuPdf(), 2);
        EXPECT_EQ(fabrique.journal.marques, cas.marques);
        EXPECT_EQ(f->Cellule(QStringLiteral("EdtCartoucheAgrement1"))->Text(), cas.agrement);
        EXPECT_EQ(f->Cellule(QStringLiteral("EdtCartoucheSIRET1"))->Text(), cas.siret);
        if (cas.definitive) {
            EXPECT_TRUE(fabrique.journal.textesDePage(1).contains(QStringLiteral("ESSAI-0001")));
            EXPECT_TRUE(texteDuPdf(fabrique.fichier).contains(QStringLiteral("12345678900012")));
            photographiePage(1, QStringLiteral("page1-imprimee-sans-filigrane"));
        }
        // The window is closed so that the next case opens a return that is not yet final. Until
        // ouvre runs again, f must not be used.
        forms::Unload(*f);
    }
}

TEST_F(ImpressionTVATest, UnTravailQuiEchoueLaisseLaDeclarationModifiableEtSansMessageDeSucces)
{
    ouvre(RetourTVA {});
    // The job does all its work and the file is written; only the end of the document reports a
    // failure. This shows that the return is made final by the result of the job and not by its
    // start.
    fabrique.echoue = true;
    dansLeDialogue([&](TfrmImpression& d) {
        d.ChkDefinitive.Value(1);
        forms::Pilote::clique(d.btValider);
    });
    pilote->messages().reponds(QStringLiteral("OK"));
    OuvreDialogueImpression(*f, true, true);
    EXPECT_EQ(rubrique("CA3AADEFINITIVE").GetAsDouble(), 0);
    EXPECT_FALSE(f->LabDefinitive.Visible());
    ASSERT_FALSE(boites().isEmpty());
    EXPECT_FALSE(boites().contains(kSucces));
    EXPECT_TRUE(boites().at(0).contains(QStringLiteral("L'impression n'a pu être terminée")))
        << boites().at(0).toStdString();
    EXPECT_EQ(forms::Forms().size(), 1) << "le dialogue se ferme quand même";
}

TEST_F(ImpressionTVATest, LettreArretEtDemande3516ChacuneSurSaPageAvecLAdresse)
{
    posePictures();
    ouvre(RetourTVA {});
    // The spaces around the name are there to be removed: the letter is searched below for the
    // exact text without them.
    rubrique("CA3AATIERSNOM").SetValeur(TValeur::Texte(QStringLiteral("  Boulangerie Martin ")));
    rubrique("CA3AATIERSADRESSE").SetValeur(TValeur::Texte(QStringLiteral("12 rue des Fours")));
    // An address line made of blanks must count as empty, so that the town comes directly under
    // the street.
    rubrique("CA3AATIERSADRESSESUITE").SetValeur(TValeur::Texte(QStringLiteral("   ")));
    rubrique("CA3AATIERSCPVILLE").SetValeur(TValeur::Texte(QStringLiteral("69001 LYON")));
    dansLeDialogue([&](TfrmImpression& d) {
        d.ChkLettreArret.Value(1);
        d.ChkImputation.Value(1);
        d.LstPrinters.ListIndex(-1); // nothing selected: the default printer
        forms::Pilote::clique(d.btValider);
    });
    pilote->messages().reponds(QStringLiteral("OK"));
    OuvreDialogueImpression(*f, true, false);
    EXPECT_EQ(fabrique.journal.imprimantes, QStringList { QStringLiteral("Atelier") });
    // Two pages of the return, one for the letter and two for form 3516.
    EXPECT_EQ(pagesDuPdf(), 5);
    photographiePage(3, QStringLiteral("lettre-arret-ca3"));
    // Return pages 1 and 2, then the letter, 3516 page 1 and page 2, each picture on its own page.
    EXPECT_EQ(fabrique.journal.pagesImages, (QList<int> { 1, 2, 3, 4, 5 }));
    const int h = print::creePeripheriquePdfQt(false)->mesures().hauteurImprimable;
    // The picture is stretched to the full printable height and its width follows, cut to a whole
    // number: a height of 1132 would give a width of 800.
    EXPECT_EQ(fabrique.journal.images.at(2), QSize(int(400 * (double(h) / 566)), h));
    // The address block of the letter, at 4 "X" from the corner (Arial 10 at 600 dpi).
    const Trace* nom = fabrique.journal.trace(QStringLiteral("Boulangerie Martin"), 3);
    const Trace* adresse = fabrique.journal.trace(QStringLiteral("12 rue des Fours"), 3);
    const Trace* ville = fabrique.journal.trace(QStringLiteral("69001 LYON"), 3);
    ASSERT_TRUE(nom && adresse && ville);
    EXPECT_EQ(nom->x, adresse->x);
    EXPECT_EQ(nom->x, ville->x);
    // Bounds rather than an exact value, as the width depends on the font installed. Arial 10 at
    // 600 dpi is about 83 dots high and its "X" about 55 wide, so four of them come to about 220,
    // between 160 and 400.
    EXPECT_GT(nom->x, 4 * 40);
    EXPECT_LT(nom->x, 4 * 100);
    // The vertical offset uses the height of the text, which is greater than the width of an "X",
    // so y must exceed x.
    EXPECT_GT(nom->y, nom->x);
    EXPECT_EQ(ville->y - adresse->y, adresse->y - nom->y) << "une suite d'adresse vide ne prend pas de place";
    EXPECT_TRUE(fabrique.journal.marques == (QList<int> { 1, 2 }));
}

TEST_F(ImpressionTVATest, ImageManquanteSignaleeSurSaPageEtLaSuiteImprimee)
{
    ouvre(RetourTVA {});
    // No pictures were placed in the library folder, so both pages of form 3516 lack theirs. The
    // job still ends as a success, with the first page marked for the edition and the two others
    // for the missing file.
    dansLeDialogue([&](TfrmImpression& d) {
        d.ChkImputation.Value(1);
        forms::Pilote::clique(d.btValider);
    });
    pilote->messages().reponds(QStringLiteral("OK"));
    OuvreDialogueImpression(*f, false, false);
    EXPECT_EQ(boites(), QStringList { kSucces });
    EXPECT_EQ(pagesDuPdf(), 3);
    EXPECT_EQ(fabrique.journal.marques, (QList<int> { 1, 2, 3 }))
        << "FICHIER MANQUANT sur les deux pages du 3516";
    // The Windows-style relative path is placed under the library folder, its backslashes become
    // slashes, and the edition's folder 08 is added before the file name.
    EXPECT_EQ(CheminImageTVA(QStringLiteral(".\\TVA\\3516\\"), QStringLiteral("3516_1.jpg")),
        QDir(dossier.path()).filePath(QStringLiteral("TVA/3516/08/3516_1.jpg")));
}

TEST_F(ImpressionTVATest, ClavierDuDialogueEtFermetureRefuseePendantLImpression)
{
    ouvre(RetourTVA {});
    // The dialog is shown without being modal, so the test can press one key at a time and look at
    // the focus in between.
    TfrmImpression& d = forms::Nouvelle<TfrmImpression>();
    forms::Load(d);
    d.Init(f, true, true, {});
    d.Show();
    forms::DoEvents();
    EXPECT_EQ(d.ActiveControl(), &d.ChkDefinitive);
    // The notice box is passed over: from the definitive box, Down goes straight to the stop
    // letter.
    forms::Pilote::touche(forms::vbKeyDown);
    EXPECT_EQ(d.ActiveControl(), &d.ChkLettreArret);
    forms::Pilote::touche(forms::vbKeyReturn);
    EXPECT_EQ(d.ActiveControl(), &d.LstPrinters);
    // The first row is selected so that Up has nowhere to go inside the list and moves to the box
    // above it.
    d.LstPrinters.ListIndex(0);
    forms::Pilote::touche(forms::vbKeyUp);
    EXPECT_EQ(d.ActiveControl(), &d.ChkLettreArret);
    forms::Pilote::touche(forms::vbKeyUp);
    EXPECT_EQ(d.ActiveControl(), &d.ChkDefinitive);
    d.ChkDefinitive.Enabled(false);
    forms::Pilote::focus(d.ChkLettreArret);
    forms::Pilote::touche(forms::vbKeyUp);
    EXPECT_EQ(d.ActiveControl(), &d.ChkLettreArret) << "la case désactivée ne prend pas le focus";
    // Closing while the job runs is refused; the job then ends and the dialog with it.
    bool fermee = true;
    // This handler takes the place of the real print and tries to close the dialog from inside the
    // job. The refusal is kept in fermee, and the false returned still leads to the success
    // message.
    d.OnPrint = [&](TravailImpression&, bool, bool) {
        fermee = forms::Unload(d);
        return false;
    };
    pilote->messages().reponds(QStringLiteral("OK"));
    forms::Pilote::touche(forms::vbKeyF2);
    EXPECT_FALSE(fermee);
    EXPECT_EQ(boites(), QStringList { kSucces });
    EXPECT_EQ(forms::Forms().size(), 1);

    // Escape leaves without printing.
    TfrmImpression& e = forms::Nouvelle<TfrmImpression>();
    forms::Load(e);
    e.Init(f, false, false, {});
    e.Show();
    forms::DoEvents();
    forms::Pilote::touche(forms::vbKeyEscape);
    EXPECT_EQ(forms::Forms().size(), 1);
    // The one request comes from the first dialog; leaving the second by Escape added none.
    EXPECT_EQ(fabrique.journal.imprimantes.size(), 1);
}

TEST_F(ImpressionTVATest, SansImprimanteLeDialogueNeSOuvrePas)
{
    ouvre(RetourTVA {});
    // The machine root moves to a folder where no printer was registered, after the window has
    // been opened normally.
    win::definitRacineMachine(dossier.filePath(QStringLiteral("vide")));
    // More answers are queued than the test requires, as it asks for at least two messages and
    // looks at the second, which names the place where the dialog could not be made.
    pilote->messages().reponds(QStringLiteral("OK"));
    pilote->messages().reponds(QStringLiteral("OK"));
    pilote->messages().reponds(QStringLiteral("OK"));
    pilote->clique(f->BtEdtPage);
    ASSERT_GE(boites().size(), 2);
    EXPECT_TRUE(boites().at(1).contains(QStringLiteral("TfrmImpression::TfrmImpression")));
    EXPECT_EQ(forms::Forms().size(), 1);
    win::definitRacineMachine(dossier.path());
}

TEST_F(ImpressionTVATest, ImpressionAvecLesCodesParCtrlMajF8)
{
    ouvre(RetourTVA {});
    pilote->clique(f->BtSuivant);
    f->ChkNeant.Value(1);
    fabrique.journal = Journal {};
    // The print covers the page on screen, so the test returns to the first page after ticking the
    // box on the second.
    pilote->clique(f->BtPremier);
    // The focus is put in a cell so that the key combination is tried from where a user would be
    // typing.
    forms::Pilote::focus(*f->Cellule(QStringLiteral("SaiCA3AATIERSNOM")));
    forms::Pilote::touche(forms::vbKeyF8, forms::vbCtrlMask | forms::vbShiftMask);
    EXPECT_TRUE(boites().isEmpty()) << boites().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(pagesDuPdf(), 1);
    EXPECT_EQ(fabrique.journal.marques, QList<int> { 1 });
    const QStringList textes = fabrique.journal.textesDePage(1);
    // Codes are printed without the CA3 that begins the identifiers, so CA3AATIERSNOM shows as
    // AATIERSNOM. A cell made from several rubrics prints their codes in one text, separated by
    // spaces.
    EXPECT_TRUE(textes.contains(QStringLiteral("AANUMDOSSIER AACLE AAPERIODE")));
    EXPECT_TRUE(textes.contains(QStringLiteral("AATIERSNOM")));
    EXPECT_TRUE(textes.contains(QStringLiteral("AADEPOTMOIS")));
    EXPECT_TRUE(texteDuPdf(fabrique.fichier).contains(QStringLiteral("AANUMDOSSIER AACLE AAPERIODE")));
    // The page 2 print with codes shows KF for the nil-return box, and amounts holding 0 as codes.
    pilote->clique(f->BtSuivant);
    // Each print with codes is a job of one page, so page 2 of the return is noted as page 1 of
    // this new journal.
    fabrique.journal = Journal {};
    forms::Pilote::touche(forms::vbKeyF8, forms::vbCtrlMask | forms::vbShiftMask);
    EXPECT_TRUE(fabrique.journal.textesDePage(1).contains(QStringLiteral("KF")));
    EXPECT_TRUE(fabrique.journal.textesDePage(1).contains(QStringLiteral("CA")));
}

TEST_F(ImpressionTVATest, SansPeripheriqueLeDialogueLeDitEtNImprimeRien)
{
    ouvre(RetourTVA {});
    // The printers are still listed, so the dialog opens; the refusal comes when the device is
    // requested. No file may appear, and the message replaces the success one.
    fabrique.aucun = true;
    dansLeDialogue([&](TfrmImpression& d) { forms::Pilote::clique(d.btValider); });
    pilote->messages().reponds(QStringLiteral("OK"));
    OuvreDialogueImpression(*f, false, false);
    EXPECT_EQ(boites(), QStringList { QStringLiteral("Veuillez sélectionner l'imprimante de destination.") });
    EXPECT_FALSE(QFile::exists(fabrique.fichier));
    EXPECT_EQ(forms::Forms().size(), 1);
}

// The 2007 edition prints its notice: eight pictures after the return, before the letter.
TEST_F(ImpressionTVATest, Edition2007QuinzePagesAvecLaNoticeEtSesTouches)
{
    ChoisitEdition(Edition2007());
    struct Retour
    {
        ~Retour() { ChoisitEdition(Edition2008()); }
    } retour;
    // The 2007 edition looks in folders named 07. Eleven pictures are placed there: eight for the
    // notice, one for the letter and two for form 3516.
    QDir(dossier.path()).mkpath(QStringLiteral("TVA/NOT/07"));
    QDir(dossier.path()).mkpath(QStringLiteral("TVA/Lettre/07"));
    QDir(dossier.path()).mkpath(QStringLiteral("TVA/3516/07"));
    QImage image(300, 424, QImage::Format_RGB32);
    image.fill(Qt::white);
    QStringList pictures;
    for (int i = 1; i <= 8; ++i)
        pictures << QStringLiteral("TVA/NOT/07/NOTCA3_%1.jpg").arg(i);
    pictures << QStringLiteral("TVA/Lettre/07/ArretCA3.jpg") << QStringLiteral("TVA/3516/07/3516_1.jpg")
             << QStringLiteral("TVA/3516/07/3516_2.jpg");
    for (const QString& p : pictures)
        ASSERT_TRUE(image.save(dossier.filePath(p), "JPG"));
    ouvre(RetourTVA {});
    f->SetAccesAnnexe(true);

    // The page print: the focus starts on the notice's box, which Up keeps.
    QString focus, focusApresHaut;
    dansLeDialogue([&](TfrmImpression& d) {
        EXPECT_TRUE(d.ChkNotice.Visible());
        photographieDialogue(d, QStringLiteral("dialogue-impression-2007"));
        focus = d.ActiveControl() ? d.ActiveControl()->Name() : QString();
        forms::Pilote::touche(forms::vbKeyUp);
        focusApresHaut = d.ActiveControl() ? d.ActiveControl()->Name() : QString();
        forms::Pilote::touche(forms::vbKeyDown);
        EXPECT_EQ(d.ActiveControl(), &d.ChkLettreArret);
        forms::Pilote::touche(forms::vbKeyUp);
        EXPECT_EQ(d.ActiveControl(), &d.ChkNotice);
        forms::Pilote::touche(forms::vbKeyEscape);
    });
    // This answers the warning of the page print. Escape then leaves the dialog without printing,
    // so the journal is still empty when the whole document is printed below.
    pilote->messages().reponds(QStringLiteral("OK"));
    pilote->clique(f->BtEdtPage);
    EXPECT_EQ(focus, QStringLiteral("ChkNotice"));
    EXPECT_EQ(focusApresHaut, QStringLiteral("ChkNotice"));

    imprimeLeDocumentAvecToutesLesOptions();
    // Four pages of the return with its annex, eight of the notice, one letter and two of form
    // 3516.
    EXPECT_EQ(pagesDuPdf(), 15);
    QList<int> pages;
    for (int i = 1; i <= 15; ++i)
        pages << i;
    EXPECT_EQ(fabrique.journal.pagesImages, pages) << "une image par page, dans l'ordre";
    EXPECT_EQ(fabrique.journal.images.at(4), fabrique.journal.images.at(12)) << "notice 1 et 3516 page 2";
    // Page 1 is the 2007 picture (739 × 1085) stretched to the printable height.
    const QSize page1 = fabrique.journal.images.at(0);
    // The width must keep the picture's proportions: 739 for a height of 1085, scaled to the
    // printed height, with one unit allowed for rounding.
    EXPECT_NEAR(page1.width(), 739.0 * page1.height() / 1085, 1.0);
    EXPECT_EQ(fabrique.journal.marques, (QList<int> { 1, 2, 3, 4 }));
    EXPECT_TRUE(fabrique.journal.trace(QStringLiteral("Boulangerie Martin"), 13))
        << "l'adresse sur la lettre";
}

// The notice pages of a definitive print carry the definitive marking at their top: the
// declarant's identifier (characters 5 to 18 of its VAT number) and the approval mark, empty as
// none ships; the letter and form 3516 never, and a print that is not definitive nowhere.
TEST_F(ImpressionTVATest, Edition2007LesPagesDeNoticeDUneImpressionDefinitivePortentLeMarquage)
{
    ChoisitEdition(Edition2007());
    struct Retour
    {
        ~Retour() { ChoisitEdition(Edition2008()); }
    } retour;
    FixeDossierBibliotheque(QStringLiteral(VZ_PROGRAMME_CONSTRUIT));
    ouvre(RetourTVA {});
    // This number has 13 characters, fewer than the 18 that the identifier may reach. Leaving out
    // FR12 gives the nine digits 345678901, with nothing added to fill the rest.
    rubrique("CA3AAINTRACOMMUNAUTAIRE").SetValeur(TValeur::Texte(QStringLiteral("FR12345678901")));
    const QString identifiant = QStringLiteral("345678901");
    // The ordinary print comes first because both use the same window, and the definitive one
    // makes the return final.
    for (const bool definitive : { false, true }) {
        fabrique.journal = Journal {};
        dansLeDialogue([&](TfrmImpression& d) {
            d.ChkDefinitive.Value(definitive ? 1 : 0);
            d.ChkNotice.Value(1);
            d.ChkLettreArret.Value(1);
            d.ChkImputation.Value(1);
            forms::Pilote::clique(d.btValider);
        });
        pilote->messages().reponds(QStringLiteral("OK"));
        OuvreDialogueImpression(*f, true, true);
        ASSERT_EQ(fabrique.journal.pages, 13) << "2 pages of the return, 8 of the notice, the letter, 3516";
        for (int page = 1; page <= 13; ++page) {
            // The return takes pages 1 and 2, the eight notice pages are 3 to 10, the letter is 11
            // and form 3516 is 12 and 13.
            const bool notice = page >= 3 && page <= 10;
            const Trace* t = fabrique.journal.trace(identifiant, page);
            // One check covers both directions: the identifier must be present on the notice pages
            // of the definitive print and absent from all the others.
            EXPECT_EQ(t != nullptr, definitive && notice) << "page " << page << (definitive ? " definitive" : "");
            if (t) EXPECT_EQ(t->y, 0) << "at the top of page " << page;
        }
    }
    photographiePage(3, QStringLiteral("notice-2007-definitive"));
}

// The 2007 annex page: X1 and HC where 2008 has JF and JE, the other cells 4 pixels higher; a
// company's definitions that hold JF and JE bind them to these boxes.
TEST_F(ImpressionTVATest, Edition2007CasesX1EtHCLieesAJFEtJE)
{
    ChoisitEdition(Edition2007());
    struct Retour
    {
        ~Retour() { ChoisitEdition(Edition2008()); }
    } retour;
    ouvre(RetourTVA {});
    f->SetAccesAnnexe(true);
    EXPECT_EQ(f->Cellule(QStringLiteral("SaiCA3AJF")), nullptr);
    TCrossEdit* x1 = f->Cellule(QStringLiteral("SaiCA3AX1"));
    TCrossEdit* hc = f->Cellule(QStringLiteral("SaiCA3AHC"));
    TCrossEdit* fa = f->Cellule(QStringLiteral("SaiCA3AFA"));
    ASSERT_TRUE(x1 && hc && fa);
    // Positions are in twips, 15 to a pixel at 96 dpi, so the division gives pixels: a left of
    // 9900 is pixel 660.
    EXPECT_EQ(int(x1->Left() / 15), 660);
    EXPECT_EQ(int(x1->Top() / 15), 124);
    EXPECT_EQ(int(hc->Top() / 15), 408);
    EXPECT_EQ(int(fa->Top() / 15), 62);
    // Comparing addresses shows that the X1 cell is tied to the very rubric stored under JF, not
    // to a copy. The next lines check the other pair by its effect: 42 set on JE appears in the HC
    // cell.
    EXPECT_EQ(f->GetRubriqueOfEdit(*x1), &rubrique("CA3AJF"));
    rubrique("CA3AJE").SetValeur(42.0);
    EXPECT_EQ(hc->Text(), QStringLiteral("42"));
}

// The notice, letter and form 3516 pictures the build places beside the program: a whole 2007
// print with every option has no page marked missing, each picture an A4 page.
TEST_F(ImpressionTVATest, Edition2007LesImagesLivreesSImprimentSansFichierManquant)
{
    ChoisitEdition(Edition2007());
    struct Retour
    {
        ~Retour() { ChoisitEdition(Edition2008()); }
    } retour;
    // The library folder is that of the built program instead of the test's own, so the pictures
    // used are the ones the build put there.
    FixeDossierBibliotheque(QStringLiteral(VZ_PROGRAMME_CONSTRUIT));
    ouvre(RetourTVA {});
    f->SetAccesAnnexe(true);
    imprimeLeDocumentAvecToutesLesOptions();
    EXPECT_EQ(pagesDuPdf(), 15);
    EXPECT_EQ(fabrique.journal.marques, (QList<int> { 1, 2, 3, 4 })) << "aucune page « FICHIER MANQUANT »";
    ASSERT_EQ(fabrique.journal.images.size(), 15);
    // Index 4 is page 5, the first after the four pages of the return. 794 by 1123 pixels is A4 at
    // 96 dpi, so each of these pictures must have those proportions to within one unit.
    for (int i = 4; i < 15; ++i) {
        const QSize page = fabrique.journal.images.at(i);
        EXPECT_NEAR(page.width(), 794.0 * page.height() / 1123, 1.0) << i + 1;
    }
    photographiePage(4, QStringLiteral("page4-2007-imprimee"));
    photographiePage(5, QStringLiteral("notice-2007-page1"));
}

// The 2008 notice the window's button opens: a PDF of four pages beside the program, titled with
// its edition (its pages are drawings, with no text layer).
TEST_F(ImpressionTVATest, NoticeDe2008LivreeEnPdfDeQuatrePagesAvecSonTitre)
{
    FixeDossierBibliotheque(QStringLiteral(VZ_PROGRAMME_CONSTRUIT));
    const QString notice = TfrmInterfaceTVA::CheminNotice();
    EXPECT_EQ(notice,
        QDir(QStringLiteral(VZ_PROGRAMME_CONSTRUIT)).filePath(QStringLiteral("TVA/NOT/08/noticeTVA.pdf")));
    ASSERT_TRUE(QFile::exists(notice));
    EXPECT_EQ(texteDuPdf(notice).count(QLatin1Char('\f')), 4);
    // The title is read from the document's properties with pdfinfo, since the pages hold no text
    // in which to look for it.
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), { notice });
    ASSERT_TRUE(info.waitForFinished());
    EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput())
                    .contains(QStringLiteral("Notice de la déclaration de TVA (édition 2008)")));
}

} // namespace

namespace {

// A return printed to PDF in a folder of the user's choice: the next print's file box opens on
// that folder, with the name it proposes.
TEST_F(ImpressionTVATest, LaBoiteDuFichierPdfSeRouvreSurLeDossierChoisiEnDernier)
{
    ASSERT_TRUE(QDir(dossier.path()).mkpath(QStringLiteral("archives")));
    // The real PDF device is needed here: the witness would write to its own file and ignore the
    // folder being tested.
    fabrique.pdfDuProgramme = true;
    services.fichier = win::cheminWindows(dossier.filePath(QStringLiteral("archives/mars.pdf")));
    ouvre(RetourTVA {});
    QStringList proposes;
    // The first pass has no earlier choice and is offered the documents folder; the second must be
    // offered the archives folder used by the first.
    for (int fois = 0; fois < 2; ++fois) {
        dansLeDialogue([&](TfrmImpression& d) {
            // The row is found by the printer's name, so the test does not depend on where the
            // list places it.
            for (int i = 0; i < d.LstPrinters.ListCount(); ++i)
                if (d.LstPrinters.List(i) == print::ImprimantePdfDuProgramme().Nom)
                    d.LstPrinters.ListIndex(i);
            forms::Pilote::clique(d.btValider);
        });
        pilote->messages().reponds(QStringLiteral("OK"));
        OuvreDialogueImpression(*f, false, false);
        // propose is overwritten at each print, so it is copied here, in Linux form, to compare
        // both passes at the end.
        proposes << win::cheminLinux(services.propose);
    }
    const QString nom
        = QFileInfo(print::FichierPdfPropose(QStringLiteral("Déclaration de TVA"), QDate::currentDate()))
              .fileName();
    EXPECT_EQ(proposes.value(0), QDir(win::dossierDocuments()).filePath(nom));
    // The folder is remembered but the chosen name is not: the second proposal is the usual file
    // name under archives, not mars.pdf.
    EXPECT_EQ(proposes.value(1), dossier.filePath(QStringLiteral("archives/") + nom));
    EXPECT_TRUE(QFile::exists(dossier.filePath(QStringLiteral("archives/mars.pdf"))));
}

// The program's PDF printer chosen in the dialog; the file box answers in the Windows form it
// shows. The file is written at that place, or, where it cannot be, said once, naming it.
struct CasPdfChoisi
{
    const char* nom;
    const char* relatif; // under the test's folder
    bool ecrit;
};

class PdfChoisiDansLeDialogue : public ImpressionTVATest, public ::testing::WithParamInterface<CasPdfChoisi>
{
};

TEST_P(PdfChoisiDansLeDialogue, SEcritALEndroitChoisiOuLeDitUneFoisEnLeNommant)
{
    const CasPdfChoisi& cas = GetParam();
    // The same place in two forms: voulu is the Linux path where the file should appear, choisi
    // the Windows path that the file box returns. The job has to convert the second into the
    // first.
    const QString voulu = dossier.filePath(QString::fromLatin1(cas.relatif));
    const QString choisi = win::cheminWindows(voulu);
    ASSERT_NE(choisi, voulu) << "the file box's form is not the Linux path";
    fabrique.pdfDuProgramme = true;
    services.fichier = choisi;
    ouvre(RetourTVA {});
    dansLeDialogue([&](TfrmImpression& d) {
        for (int i = 0; i < d.LstPrinters.ListCount(); ++i)
            if (d.LstPrinters.List(i) == print::ImprimantePdfDuProgramme().Nom) d.LstPrinters.ListIndex(i);
        forms::Pilote::clique(d.btValider);
    });
    pilote->messages().reponds(QStringLiteral("OK"));
    OuvreDialogueImpression(*f, false, false);

    EXPECT_TRUE(services.propose.contains(QLatin1Char('\\'))) << services.propose.toStdString();
    EXPECT_EQ(win::cheminLinux(services.propose),
        print::FichierPdfPropose(QStringLiteral("Déclaration de TVA"), QDate::currentDate()));
    // On Linux a backslash is an ordinary character in a file name, so a path left unconverted
    // could create an oddly named file in the current folder instead of failing.
    EXPECT_FALSE(QFile::exists(QDir::current().filePath(choisi))) << "no file of the Windows name here";
    EXPECT_EQ(QFile::exists(voulu), cas.ecrit);
    if (cas.ecrit) {
        EXPECT_EQ(boites(), QStringList { kSucces });
        EXPECT_GE(texteDuPdf(voulu).count(QLatin1Char('\f')), 1) << "the return's page";
    } else {
        // A single message is expected, so the failure is not reported once by the device and
        // again by the dialog.
        ASSERT_EQ(boites().size(), 1) << boites().join(u'|').toStdString();
        // The file named as the user reads paths.
        EXPECT_TRUE(boites().at(0).contains(voulu)) << boites().at(0).toStdString();
        EXPECT_FALSE(boites().at(0).contains(choisi)) << boites().at(0).toStdString();
        EXPECT_FALSE(boites().at(0).contains(QStringLiteral("Exception"))) << boites().at(0).toStdString();
    }
    EXPECT_EQ(forms::Forms().size(), 1);
}

// The second row names a folder that the test never creates, so the file cannot be written there.
INSTANTIATE_TEST_SUITE_P(Cas, PdfChoisiDansLeDialogue,
    ::testing::Values(CasPdfChoisi { "DansUnDossierQuiExiste", "sortie.pdf", true },
        CasPdfChoisi { "DansUnDossierAbsent", "absent/sortie.pdf", false }),
    [](const ::testing::TestParamInfo<CasPdfChoisi>& i) { return std::string(i.param.nom); });

} // namespace
