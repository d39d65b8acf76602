// The preview window driven as a user does: pages shown while the engine produces them, zoom
// levels, browsing, the current page printed, the zoom kept per edition; and what happens when
// the window is closed, or another print asked for, while the pages are still produced.

#include "core/ini.h"
#include "platform/forms/clavier.h"
#include "platform/forms/dialogue.h"
#include "platform/forms/surface.h"
#include "print/fenetres/frmvisu.h"
#include "print/imprimante.h"
#include "tests/print/fenetres/apercu_support.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace print::test {
namespace {

    // Drives the preview window over an edition produced by the fixture's scripted source, whose
    // page count, line count and after-page callback are set before printing starts.
    // `ImprimeEdition` produces the pages and shows the preview; `apresPage` runs inside that
    // call, which is how a test presses a key, closes the window or asks for another print in the
    // middle of production. Once the call has returned, the tests work the finished preview
    // through its buttons, keys and mouse. Outcomes are read from the window, the message boxes,
    // the journal of the printing devices and the engine's state.
    class ApercuTest : public FenetresImpressionTest
    {
    protected:
        // Looks the window up at each call, since a test may have closed it in between. With no
        // preview open it throws, which fails the test instead of using a null pointer.
        frmVisu& apercu()
        {
            frmVisu* v = ApercuOuvert();
            if (!v) throw std::runtime_error("no preview");
            return *v;
        }
        // A key as the user presses it in the preview.
        void touche(int code)
        {
            // The key goes to whatever has the focus, so the preview takes it first.
            apercu().SetFocus();
            int k = code;
            pilote->touche(k);
        }
        bool actif(int bouton) { return apercu().Bouton(bouton).Enabled(); }
    };

    TEST_F(ApercuTest, UneEditionDUnePageMontre1Sur1SansNavigation)
    {
        TravailImpression t = travail(QStringLiteral("E"));
        ImprimeEdition(t);
        frmVisu& v = apercu();
        EXPECT_TRUE(v.Visible());
        EXPECT_EQ(v.Caption(), QStringLiteral("Pièces"));
        EXPECT_EQ(v.label(1).Caption(), QStringLiteral("1/1"));
        for (int i = 0; i <= 3; ++i)
            EXPECT_FALSE(actif(i)) << i;
        EXPECT_TRUE(v.GenerationTerminee);
        EXPECT_FALSE(v.ImagePage().isNull());
        // The page file stays with the window and goes with it.
        ASSERT_TRUE(moteur.Pages);
        // The path is copied while the page file exists: closing the window empties
        // `moteur.Pages`, and there would be nothing left to ask.
        const QString fichier = moteur.Pages->chemin();
        EXPECT_TRUE(QFile::exists(fichier));
        pilote->clique(v.Bouton(6));
        EXPECT_EQ(ApercuOuvert(), nullptr);
        EXPECT_FALSE(QFile::exists(fichier));
        EXPECT_FALSE(moteur.Pages);
    }

    TEST_F(ApercuTest, LesTouchesParcourentLesPagesProduites)
    {
        // The count is set first because the pages are produced within `ImprimeEdition`. The label
        // then reads current page over pages produced, 1/3 here.
        fenetres.pages = 3;
        TravailImpression t = travail(QStringLiteral("E"));
        ImprimeEdition(t);
        frmVisu& v = apercu();
        EXPECT_EQ(v.label(1).Caption(), QStringLiteral("1/3"));
        EXPECT_TRUE(actif(2) && actif(3));
        touche(forms::vbKeyPageDown);
        EXPECT_EQ(v.label(1).Caption(), QStringLiteral("2/3"));
        touche(forms::vbKeyEnd);
        EXPECT_EQ(v.label(1).Caption(), QStringLiteral("3/3"));
        // Buttons 2 and 3 lead forward, so they are on at page 1 of 3 and off at page 3.
        EXPECT_FALSE(actif(2) || actif(3));
        touche(forms::vbKeyPageUp);
        EXPECT_EQ(v.GetPageCourante(), 2);
        touche(forms::vbKeyHome);
        EXPECT_EQ(v.label(1).Caption(), QStringLiteral("1/3"));
        // Before the first page there is nothing: a beep.
        v.Bouton_Click(1);
        EXPECT_EQ(ecran.bips(), 1);
        EXPECT_EQ(v.GetPageCourante(), 1);
    }

    TEST_F(ApercuTest, LeZoomSuitLesNiveauxEtLaPageEntiereRevientAuZoomPrecedent)
    {
        TravailImpression t = travail(QStringLiteral("E"));
        ImprimeEdition(t);
        frmVisu& v = apercu();
        // The levels run upwards from the whole-page zoom to 1, and the test reads the last but
        // one, so there must be at least two.
        ASSERT_GE(v.NiveauxZoom.size(), 2);
        EXPECT_DOUBLE_EQ(v.Zoom, 1);
        EXPECT_EQ(v.label(0).Caption(), QStringLiteral("100%"));
        const int largeur = v.ImagePage().width();
        // Zooming out one step first gives a previous zoom that is neither 100% nor the whole
        // page; the return from the whole page can then be told from a plain reset to 1.
        touche(forms::vbKeySubtract);
        const double reduit = v.NiveauxZoom.at(v.NiveauxZoom.size() - 2);
        EXPECT_DOUBLE_EQ(v.Zoom, reduit);
        EXPECT_LT(v.ImagePage().width(), largeur);
        v.Bouton_Click(9);
        EXPECT_DOUBLE_EQ(v.Zoom, v.NiveauxZoom.first());
        // The whole page is the lowest level, so the zoom-out button has nowhere to go.
        EXPECT_FALSE(actif(4));
        // The same button works both ways: pressed at the whole page, it returns to the zoom that
        // was in use before.
        v.Bouton_Click(9);
        EXPECT_DOUBLE_EQ(v.Zoom, reduit);
        touche(forms::vbKeyAdd);
        EXPECT_DOUBLE_EQ(v.Zoom, 1);
        if (!images().isEmpty()) {
            EXPECT_TRUE(pilote->capture(v, images() + QStringLiteral("/impression/apercu-100.png")));
            v.Bouton_Click(9);
            EXPECT_TRUE(pilote->capture(v, images() + QStringLiteral("/impression/apercu-page-entiere.png")));
        }
    }

    // One stored zoom, as the text found in the settings, and the zoom the preview must open with.
    // `nom` becomes part of the test's name, so it may hold only letters, digits and underscores.
    struct CasZoom
    {
        const char* nom;
        const char* stocke;
        double zoom;
    };

    class ZoomStocke : public ApercuTest, public ::testing::WithParamInterface<CasZoom>
    {
    };

    TEST_P(ZoomStocke, OuvreAuZoomGardeEntre03Et1)
    {
        // The setting is written before the edition is printed because the preview takes its zoom
        // when it opens.
        core::EcritIni(QStringLiteral("EditVisu"), QStringLiteral("LPIECES"),
            vb::Variant(QString::fromLatin1(GetParam().stocke)));
        TravailImpression t = travail(QStringLiteral("E"));
        ImprimeEdition(t);
        EXPECT_DOUBLE_EQ(apercu().Zoom, GetParam().zoom);
    }

    // 0.25 lies below the range and 2 above it, and both fall back to 1 rather than to the nearest
    // bound. "0,8" is read as 0.8 despite its comma.
    INSTANTIATE_TEST_SUITE_P(Valeurs, ZoomStocke,
        ::testing::Values(CasZoom { "TropPetit", "0.25", 1 }, CasZoom { "TropGrand", "2", 1 },
            CasZoom { "VirguleDUneVersionPrecedente", "0,8", 0.8 }),
        [](const auto& i) { return std::string(i.param.nom); });

    TEST_F(ApercuTest, LaFermetureGardeLeZoomEnTexteInvariant)
    {
        TravailImpression t = travail(QStringLiteral("E"));
        ImprimeEdition(t);
        frmVisu& v = apercu();
        // Zooming out first makes the saved value differ from 1, the zoom an edition gets without
        // a usable setting.
        v.Bouton_Click(4);
        const double zoom = v.Zoom;
        ASSERT_LT(zoom, 1);
        touche(forms::vbKeyEscape);
        EXPECT_EQ(ApercuOuvert(), nullptr);
        const QString stocke = core::LitIni(QStringLiteral("EditVisu"), QStringLiteral("LPIECES"));
        EXPECT_FALSE(stocke.contains(u',')) << stocke.toStdString();
        EXPECT_NEAR(stocke.toDouble(), zoom, 1e-6);
    }

    TEST_F(ApercuTest, EchapPendantLaProductionArreteLeTravailEtFerme)
    {
        fenetres.pages = 6;
        // The key arrives inside the production loop, after page 2 of 6. A count of exactly 2
        // shows that the job stopped there, before page 3.
        fenetres.apresPage = [&](int page) {
            if (page == 2) touche(forms::vbKeyEscape);
        };
        TravailImpression t = travail(QStringLiteral("E"));
        ImprimeEdition(t);
        EXPECT_EQ(fenetres.produites, 2);
        EXPECT_TRUE(ImpressionArretee());
        EXPECT_EQ(ApercuOuvert(), nullptr);
        // The page file went once the job had ended, not under the producer's feet.
        EXPECT_TRUE(pilote->attend([&] { return !moteur.Pages; }));
        EXPECT_FALSE(moteur.ImpressionEnCours);
    }

    TEST_F(ApercuTest, FermeeParSaCaseEnCoursDeProductionLibereSonFichierApresLaFin)
    {
        fenetres.pages = 4;
        QString fichier;
        bool presentPendantLeTravail = false;
        fenetres.apresPage = [&](int page) {
            if (page != 1) return;
            // The path is noted before the window closes; the last check needs it when the engine
            // no longer has the page file.
            fichier = moteur.Pages->chemin();
            pilote->fermeParCaseSysteme(apercu());
            // Sampled straight after the close, with the producer still running: the file must
            // outlive its window until the job has ended.
            presentPendantLeTravail = moteur.Pages && QFile::exists(fichier);
        };
        TravailImpression t = travail(QStringLiteral("E"));
        ImprimeEdition(t);
        EXPECT_EQ(fenetres.produites, 1);
        EXPECT_TRUE(presentPendantLeTravail);
        // The file is removed after the job rather than by the close itself, so the test lets
        // events run until it has gone.
        EXPECT_TRUE(pilote->attend([&] { return !QFile::exists(fichier); }));
    }

    TEST_F(ApercuTest, PendantLaProductionUneSecondeImpressionEstRefuseeEtLaPremiereContinue)
    {
        fenetres.pages = 3;
        // Starts as true, so a false result can only come from the refused call.
        bool seconde = true;
        fenetres.apresPage = [&](int page) {
            if (page != 1) return;
            // The first page shows as soon as it is produced.
            EXPECT_TRUE(apercu().Visible());
            EXPECT_EQ(apercu().label(1).Caption(), QStringLiteral("1/1"));
            // Page Down on the last page produced does nothing yet.
            touche(forms::vbKeyPageDown);
            EXPECT_EQ(apercu().GetPageCourante(), 1);
            // The second request is made from within the first one's production, while
            // `ImprimeEdition` is still on the stack. It has to be turned down without disturbing
            // the job under way.
            TravailImpression autre = travail(QStringLiteral("I"));
            seconde = moteurImpression().ImprimeEdition(autre);
        };
        TravailImpression t = travail(QStringLiteral("E"));
        ImprimeEdition(t);
        EXPECT_FALSE(seconde);
        ASSERT_EQ(ecran.boites().size(), 1);
        EXPECT_EQ(ecran.boites().at(0).texte, QStringLiteral("Une impression est déjà en cours..."));
        EXPECT_EQ(fenetres.produites, 3);
        // Page 1 stays on screen while the total grows, from 1/1 after the first page to 1/3 at
        // the end. Forward navigation is then available.
        EXPECT_EQ(apercu().label(1).Caption(), QStringLiteral("1/3"));
        EXPECT_TRUE(actif(3));
    }

    TEST_F(ApercuTest, LaPageCouranteSImprimeUneFoisLEditionTerminee)
    {
        fenetres.pages = 2;
        fenetres.apresPage = [&](int page) {
            // Asked for after page 1 of 2, so the request meets an unfinished edition and brings
            // up the message checked below.
            if (page == 1) apercu().Bouton_Click(7);
        };
        TravailImpression t = travail(QStringLiteral("E"));
        ImprimeEdition(t);
        ASSERT_EQ(ecran.boites().size(), 1);
        EXPECT_EQ(ecran.boites().at(0).texte,
            QStringLiteral(
                "Impression de la page impossible\ntant que toutes les pages n'ont pas été générées."));
        // The journal accumulates over the whole test, so the count is taken here and the checks
        // compare against it: the same after "Non", one more after "Oui".
        const int pages = fabrique.journal.nombre(QStringLiteral("page"));
        ecran.reponds(QStringLiteral("Non"));
        apercu().Bouton_Click(7);
        EXPECT_EQ(fabrique.journal.nombre(QStringLiteral("page")), pages);
        ecran.reponds(QStringLiteral("Oui"));
        apercu().Bouton_Click(7);
        EXPECT_EQ(ecran.boites().last().texte, QStringLiteral("Confirmez l'impression de la page courante."));
        EXPECT_EQ(fabrique.journal.nombre(QStringLiteral("page")), pages + 1);
        EXPECT_EQ(fabrique.journal.evenements.last(), QStringLiteral("fin document"));
        // Printing a single page must leave the previewed job in its own output mode, "E".
        EXPECT_EQ(moteur.Travail.ModeSortie, QStringLiteral("E"));
    }

    // A computer without a print queue, whose printer is the program's own PDF printer: its user's
    // documents folder, and the file box answering with the file given.
    class SansFileDImpression
    {
    public:
        // Sets up the whole situation and undoes it in the destructor. The old environment values
        // are saved in the initialiser list, before the body replaces them.
        SansFileDImpression(const QString& dossier, const QString& fichier, Etat& moteur)
            : maison(dossier.toLocal8Bit())
            , m_maisonAvant(qgetenv("HOME"))
            , m_reglagesAvant(qgetenv("XDG_CONFIG_HOME"))
        {
            // The documents folder is created under the temporary home, so the file box has a real
            // folder to propose.
            QDir().mkpath(QString::fromLocal8Bit(maison + "/Documents"));
            qputenv("HOME", maison);
            qputenv("XDG_CONFIG_HOME", maison + "/.config");
            auto script = std::make_unique<forms::PresentateurDialoguesScript>();
            // The pointer is taken before ownership moves to the dialogue layer. It stays usable
            // because the destructor takes the script back into `m_rendu`, which lives as long as
            // this object.
            dialogues = script.get();
            m_ancien = forms::installePresentateurDialogues(std::move(script));
            // An empty list with no default name leaves no print queue. The current printer is
            // cleared as well, so that none chosen earlier remains in use.
            EnregistreImprimantes({}, QString());
            moteur.Courante = {};
            dialogues->repondsFichier(fichier);
        }
        ~SansFileDImpression()
        {
            m_rendu = forms::installePresentateurDialogues(std::move(m_ancien));
            qputenv("HOME", m_maisonAvant);
            // `qgetenv` returns an empty array for a variable that is not set, so an empty saved
            // value is restored by removing the variable rather than by setting it to nothing.
            if (m_reglagesAvant.isEmpty())
                qunsetenv("XDG_CONFIG_HOME");
            else
                qputenv("XDG_CONFIG_HOME", m_reglagesAvant);
        }
        // A copy would put the environment and the dialogues back a second time.
        SansFileDImpression(const SansFileDImpression&) = delete;
        SansFileDImpression& operator=(const SansFileDImpression&) = delete;

        const QByteArray maison;
        forms::PresentateurDialoguesScript* dialogues = nullptr;

    private:
        QByteArray m_maisonAvant, m_reglagesAvant;
        std::unique_ptr<forms::PresentateurDialogues> m_ancien, m_rendu;
    };

    // On the program's own PDF printer (a computer without a queue), the current page goes into a
    // PDF file named in the file box, which proposes the edition's title and the day's date in
    // the user's documents folder; the preview stays as it was.
    TEST_F(ApercuTest, SurLImprimantePdfLaPageCouranteVaDansLeFichierNomme)
    {
        const QString fichier = temp.filePath(QStringLiteral("page.pdf"));
        QList<forms::DemandeDialogue> demandes;
        QByteArray maison;
        {
            // The block ends the altered environment before the checks. The home path and the
            // requests are therefore copied out, since `sansFile` and its script go with the
            // block.
            const SansFileDImpression sansFile(temp.filePath(QStringLiteral("maison")), fichier, moteur);
            maison = sansFile.maison;
            TravailImpression t = travail(QStringLiteral("E"));
            ImprimeEdition(t);
            ecran.reponds(QStringLiteral("Oui"));
            apercu().Bouton_Click(7);
            demandes = sansFile.dialogues->demandes();
        }

        ASSERT_EQ(demandes.size(), 1);
        EXPECT_EQ(demandes.at(0).titre, QStringLiteral("Enregistrer l'édition sous"));
        EXPECT_EQ(QFileInfo(demandes.at(0).fichier).absolutePath(), QString::fromLocal8Bit(maison + "/Documents"));
        EXPECT_TRUE(demandes.at(0).fichier.endsWith(QStringLiteral(".pdf"))) << demandes.at(0).fichier.toStdString();
        // The journal must name the file the box answered with, not the one it proposed.
        EXPECT_TRUE(fabrique.journal.evenements.contains(QStringLiteral("fichier ") + fichier)) << fabrique.journal.evenements.join(u'\n').toStdString();
        EXPECT_EQ(fabrique.journal.evenements.last(), QStringLiteral("fin document"));
        // The page went to a PDF through temporary settings of the engine. Afterwards the job is
        // back in mode "E", with no PDF output or file name left for the next print.
        EXPECT_EQ(moteur.Travail.ModeSortie, QStringLiteral("E"));
        EXPECT_FALSE(moteur.SortiePDF);
        EXPECT_TRUE(moteur.Travail.FichierPDF.isEmpty());
    }

    // The current page into a PDF file that cannot be written: the user is told once, of that file
    // (not of a printer), and the preview stays as it was.
    TEST_F(ApercuTest, LaPageCouranteDansUnPdfImpossibleLeDitUneFois)
    {
        // The folder "absent" is not created, so the path names a file that has nowhere to go.
        const QString fichier = temp.filePath(QStringLiteral("absent/page.pdf"));
        {
            const SansFileDImpression sansFile(temp.filePath(QStringLiteral("maison")), fichier, moteur);
            TravailImpression t = travail(QStringLiteral("E"));
            ImprimeEdition(t);
            // The fault is switched on once the preview is complete, so it touches the printing of
            // the page and not the edition itself. Clearing the boxes makes the count below start
            // from the click.
            fabrique.pannes.ouverture = true;
            ecran.vide();
            ecran.reponds(QStringLiteral("Oui"));
            apercu().Bouton_Click(7);
        }
        ASSERT_EQ(ecran.boites().size(), 2) << "the confirmation, then the file";
        EXPECT_TRUE(ecran.boites().at(1).texte.contains(fichier)) << ecran.boites().at(1).texte.toStdString();
        EXPECT_EQ(moteur.Travail.ModeSortie, QStringLiteral("E"));
        EXPECT_FALSE(moteur.SortiePDF);
        // The failure mark must not remain, or it would still be standing when the next output
        // starts.
        EXPECT_FALSE(moteur.EchecSortie);
    }

    // The text export from the preview: refused while pages are produced, then the edition is
    // produced again into the export document and written as comma-separated lines.
    TEST_F(ApercuTest, LExportTexteAttendLaFinPuisEcritLesLignesDeLEdition)
    {
        fenetres.pages = 2;
        fenetres.lignes = 2;
        fenetres.fichierExport = temp.filePath(QStringLiteral("apercu.txt"));
        fenetres.apresPage = [&](int page) {
            // This first export comes after page 1 of 2. It must bring up one box and write no
            // file.
            if (page == 1) apercu().Exporte(QStringLiteral("ID_TEXT"));
        };
        TravailImpression t = travail(QStringLiteral("E"));
        t.Proprietaire = nullptr; // the engine produces it again itself
        ImprimeEdition(t);
        ASSERT_EQ(ecran.boites().size(), 1);
        EXPECT_EQ(ecran.boites().at(0).titre, QStringLiteral("Export Texte"));
        EXPECT_FALSE(QFile::exists(fenetres.fichierExport));
        // The export produces the pages again. Left in place, the callback would ask for another
        // export as soon as page 1 came round.
        fenetres.apresPage = nullptr;
        apercu().Exporte(QStringLiteral("ID_TEXT"));
        EXPECT_EQ(ApercuOuvert(), nullptr) << "the preview closes for the export";
        QFile f(fenetres.fichierExport);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // Lines end in CR LF; skipping empty parts drops the one that follows the last line end.
        const QStringList lignes = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        // Two pages, each with a title and two lines, give six lines. Each is quoted, so the comma
        // in 1 234,56 does not split the amount.
        EXPECT_EQ(lignes,
            (QStringList { "\"Grand livre - page 1\"", "\"Ecriture 1.1 ........................ 1 234,56\"",
                "\"Ecriture 1.2 ........................ 1 234,56\"", "\"Grand livre - page 2\"",
                "\"Ecriture 2.1 ........................ 1 234,56\"", "\"Ecriture 2.2 ........................ 1 234,56\"" }));
    }

    TEST_F(ApercuTest, LeRectangleSelectionneVaAuPressePapiers)
    {
        TravailImpression t = travail(QStringLiteral("E"));
        ImprimeEdition(t);
        frmVisu& v = apercu();
        pilote->glisse(v.PicVisu, 10, 10, v.PicVisu.widget()->mapToGlobal(QPoint(110, 60)));
        // A `QRect` built from two points includes both corners, so this one is 101 by 51 pixels.
        // The image copied below is 99 by 49, two less each way.
        EXPECT_EQ(v.Selection, QRect(QPoint(10, 10), QPoint(110, 60)));
        v.Bouton_Click(8);
        EXPECT_EQ(QApplication::clipboard()->image().size(), QSize(99, 49));
        // Copying consumes the selection, so the next one starts from nothing.
        EXPECT_TRUE(v.Selection.isNull());
    }

    // The wheel over the page moves the vertical bar by its small change, a notch at a time.
    TEST_F(ApercuTest, LaMoletteSurLaPageDeplaceLaBarreVerticale)
    {
        TravailImpression t = travail(QStringLiteral("E"));
        ImprimeEdition(t);
        frmVisu& v = apercu();
        ASSERT_TRUE(v.VScroll.Visible()) << "the page is taller than the window at 100%";
        ASSERT_EQ(v.VScroll.Value(), 0);
        const int haut = v.PicVisu.Top();
        forms::Pilote::molette(v.PicVisu, -1);
        // One notch down moves the bar by one small change, from 0. The page goes up by the same
        // gesture, so its top becomes smaller.
        EXPECT_EQ(v.VScroll.Value(), v.VScroll.SmallChange());
        EXPECT_LT(v.PicVisu.Top(), haut) << "the page follows the bar";
        // One notch down and one up cancel out, so the bar ends where the first notch had left it.
        forms::Pilote::molette(v.PicVisu, -1);
        forms::Pilote::molette(v.PicVisu, 1);
        EXPECT_EQ(v.VScroll.Value(), v.VScroll.SmallChange());
    }

    // Pressed on the grey around the whole page, the selection starts at the nearest point of the
    // page and follows the mouse until the button is up.
    TEST_F(ApercuTest, UnePressionAutourDeLaPageCommenceLaSelectionAuBordDeLaPage)
    {
        TravailImpression t = travail(QStringLiteral("E"));
        ImprimeEdition(t);
        frmVisu& v = apercu();
        // The whole-page zoom is what leaves grey around the page. The next check wants more than
        // 4 pixels of it on the left, so that the press at x = 2 surely falls outside the page.
        v.Bouton_Click(9);
        ASSERT_GT(v.PicVisu.Left(), 4) << "the whole page leaves grey on its left";
        // Measured from the top of the page, so the press lies 30 pixels down it wherever the page
        // is placed.
        const int y = static_cast<int>(v.PicVisu.Top()) + 30;
        pilote->glisseFenetre(v, 2, y, v.PicVisu.widget()->mapToGlobal(QPoint(50, 80)));
        // The press was left of the page, so its x is brought to 0, while its y of 30 is already
        // within the page and is kept. The other corner is where the button was released.
        EXPECT_EQ(v.Selection, QRect(QPoint(0, 30), QPoint(50, 80)));
        EXPECT_FALSE(forms::confinementSouris()) << "the mouse is free once the button is up";
    }

} // namespace
} // namespace print::test
