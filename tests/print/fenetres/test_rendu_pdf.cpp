// The block renderer on Qt: a test page with every control kind drawn into a PDF, the same page
// recorded into the page file and replayed into a second PDF with the same texts, and the page
// on a fax in black and white. With VZ_IMAGES, the pictures of both pages are written.

#include "tests/print/fenetres/texte_pdf.h"
#include "print/fenetres/surfacepeintre.h"
#include "print/fichierpages.h"
#include "print/pagesedition.h"
#include "print/rendu.h"
#include "print/script.h"
#include "tests/print/impression_support.h"

#include <QBuffer>
#include <QImage>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>

namespace print::test {
namespace {

    // The four numbers are the left, top, right and bottom edges, counted from the top of the
    // model's page and not from that of the block: the detail's frame starts at 120, where its
    // block does.
    ControleModele zone(int type, int g, int h, int d, int b)
    {
        return zoneModele(type, g, h, d, b);
    }

    // A page of every kind: labels (colon, right, centred, broken into lines), a field, frames
    // whose edges run from block to block, rounded corners, a double line, a coloured fill, a
    // picture and each bar code.
    ModeleEdition pageEssai()
    {
        ModeleEdition m;
        QList<ControleModele>& c = m.controles;
        // Blocks hold indexes into the model's one list of controls, so each control is appended
        // and its place returned. The braced lists below run from left to right: the header gets 0
        // to 5, the detail 6 to 8.
        auto ajoute = [&](const ControleModele& z) {
            c << z;
            return qint32(c.size() - 1);
        };
        BlocModele haut;
        haut.nom = "HautPage";
        haut.hauteur = 120;
        ControleModele titre = zone(ControleLibelle, 20, 10, 680, 40);
        titre.libelle = "Page d'essai [Titre]";
        titre.taille = 16;
        titre.gras = 1;
        titre.cadrage = CadrageCentre;
        ControleModele deuxPoints = zone(ControleLibelle, 20, 50, 220, 68);
        deuxPoints.libelle = "Client :";
        deuxPoints.cadrage = 0;
        ControleModele droite = zone(ControleLibelle, 240, 50, 460, 68);
        droite.libelle = "Align\xE9 \xE0 droite";
        droite.cadrage = CadrageDroite;
        ControleModele fond = zone(ControleLibelle, 480, 50, 680, 68);
        fond.libelle = "Fond jaune";
        // Colours have red in the lowest byte: 0x00FFFF is full red and green, the yellow its
        // label names, and 0x800000 is a dark blue.
        fond.fond = 0x00FFFF;
        fond.couleur = 0x800000;
        ControleModele long_ = zone(ControleLibelle, 20, 72, 340, 115);
        long_.libelle = "Un texte assez long pour tenir sur plusieurs lignes de cette zone";
        ControleModele arrondi = zone(ControleRectangle, 360, 72, 680, 115);
        arrondi.options = OptionCoinsArrondis;
        arrondi.largeurStylo = 2;
        arrondi.couleur = 0x000080;
        haut.controles = { ajoute(titre), ajoute(deuxPoints), ajoute(droite), ajoute(fond), ajoute(long_), ajoute(arrondi) };

        BlocModele detail;
        detail.nom = "D\xE9tail";
        // Each block starts where the one above ends: 120, then 120 + 30 = 150 for the last.
        detail.haut = 120;
        detail.hauteur = 30;
        ControleModele cadre = zone(ControleRectangle, 20, 120, 680, 150);
        ControleModele valeur = zone(ControleLibelle, 30, 126, 400, 144);
        valeur.libelle = "Ligne [Ligne]";
        ControleModele trait = zone(ControleLigne, 420, 120, 420, 150);
        trait.largeurStylo = 2;
        detail.controles = { ajoute(cadre), ajoute(valeur), ajoute(trait) };
        // One character per control of the block, in the same order: the mark is on the frame, the
        // first of three. The other blocks get as many spaces as they have controls.
        detail.bords = "X  ";

        BlocModele bas;
        bas.nom = "BasPage";
        bas.haut = 150;
        bas.hauteur = 170;
        ControleModele image = zone(ControleImage, 20, 160, 120, 220);
        QImage dessin(100, 60, QImage::Format_RGB32);
        dessin.fill(QColor(30, 90, 200));
        QBuffer tampon;
        tampon.open(QIODevice::WriteOnly);
        dessin.save(&tampon, "PNG");
        image.image = tampon.data();
        bas.controles = { ajoute(image) };
        // The position in this list is also the first number of the bar code's setting below, so
        // moving a value gives it to another kind of code.
        const char* valeurs[] = { "VUREZO", "123456", "ABC123", "abc123", "400638133393", "9638507", "01234567890",
            "12345678", "0401234567890" };
        for (int s = 0; s < 9; ++s) {
            // Three columns 180 apart and three rows 50 apart: code 5 is in column 2, row 1, so
            // its left edge is 140 + 360 = 500 and its top 160 + 50 = 210.
            ControleModele code = zone(ControleFormule, 140 + (s % 3) * 180, 160 + (s / 3) * 50, 300 + (s % 3) * 180,
                200 + (s / 3) * 50);
            // The source is an expression, so the value is put in quotes: 0401234567890 stays a
            // text and keeps its leading zero.
            code.source = QByteArray("\"") + valeurs[s] + "\"";
            code.codeBarre = QByteArray::number(s) + ";0;1";
            bas.controles << ajoute(code);
        }
        bas.bords = QByteArray(bas.controles.size(), ' ');
        haut.bords = QByteArray(haut.controles.size(), ' ');
        // The order matters: imprime calls the blocks by index, 0 for the header, 1 for the
        // detail, 2 for the bottom.
        m.blocs = { haut, detail, bas };
        return m;
    }

    // Fixture that loads the test page and draws it through the engine, either on a surface or
    // into the page file, so that one model feeds both ways of output.
    class RenduPdfTest : public ImpressionTest
    {
    protected:
        void SetUp() override
        {
            ImpressionTest::SetUp();
            if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
                GTEST_SKIP() << "pdftotext (poppler-utils) is missing: scripts/install-deps installs it";
            script::InitScript();
            // Fills the [Titre] field of the title, which then reads "Page d'essai du rendu", the
            // text the test looks for.
            script::AffecteVariable(QStringLiteral("Titre"), vb::Variant(QStringLiteral("du rendu")));
            ChargeModeleEdition(pageEssai());
        }
        // The page drawn on a painter's device at that resolution.
        void imprime(SurfaceBloc* surface, double pointsParPouce)
        {
            EtatPage& p = moteur.PageCourante;
            // The page state is shared and a test draws several times, so it is cleared first;
            // otherwise the position and surface of the run before would remain.
            p = EtatPage();
            p.hauteurPage = 1100;
            p.largeurPage = 700;
            p.surface = surface;
            // From the model's 96 units per inch to the device's dots: 600 gives 6.25, 200 gives
            // about 2.08, and 96 leaves the sizes as they are.
            moteur.EchelleSortieX = moteur.EchelleSortieY = float(pointsParPouce / PointsParPouceEcran);
            NouvellePage();
            ImprBlocDirect(0, p.colonneX, p.positionY);
            for (int n = 1; n <= 3; ++n) {
                // Set before each drawing of the detail, since the block reads [Ligne] as it is
                // printed. The page takes 120 + 3 × 30 + 170 = 380 units of the 1100, so it is
                // never broken.
                script::AffecteVariable(QStringLiteral("Ligne"), vb::Variant(n));
                ImprBlocDirect(1, p.colonneX, p.positionY);
            }
            ImprBlocDirect(2, p.colonneX, p.positionY);
            FinPage();
        }
        template <class F> void surPdf(const QString& fichier, F dessine)
        {
            QPdfWriter pdf(fichier);
            pdf.setResolution(600);
            pdf.setPageSize(QPageSize(QPageSize::A4));
            // Without margins the origin is the corner of the paper.
            pdf.setPageMargins(QMarginsF());
            QPainter peintre(&pdf);
            SurfacePeintre s(peintre, pdf);
            dessine(s);
            // Ending the painter completes the PDF, which the caller reads as soon as this
            // returns.
            peintre.end();
        }
    };

    TEST_F(RenduPdfTest, LaPageRejoueeDonneLesMemesTextesQueLaPageDirecte)
    {
        const QString direct = temp.filePath(QStringLiteral("direct.pdf"));
        moteur.Travail.ModeSortie = QStringLiteral("I");
        surPdf(direct, [&](SurfacePeintre& s) { imprime(&s, 600); });
        const QString texteDirect = texteDuPdf(direct);
        EXPECT_TRUE(texteDirect.contains(QStringLiteral("Page d'essai du rendu")));
        EXPECT_TRUE(texteDirect.contains(QStringLiteral("Ligne 3")));
        EXPECT_TRUE(texteDirect.contains(QStringLiteral("Client")));

        moteur.Travail.ModeSortie = QStringLiteral("E");
        moteur.Pages = std::make_unique<FichierPages>(temp.filePath(QStringLiteral("pages.tmp")));
        // No surface here: in this mode the blocks go to the page file, at scale 1.
        imprime(nullptr, 96);
        const QString rejoue = temp.filePath(QStringLiteral("rejoue.pdf"));
        moteur.Travail.ModeSortie = QStringLiteral("I");
        surPdf(rejoue, [&](SurfacePeintre& s) {
            // The recording left a null surface and a scale of 1, so both are set again for the
            // 600-dot PDF before the replay.
            moteur.PageCourante.surface = &s;
            moteur.EchelleSortieX = moteur.EchelleSortieY = 6.25f;
            RejoueEdition();
        });
        // The whole texts are compared, so a text lost, added or moved in the reading order by the
        // recording fails the test.
        EXPECT_EQ(texteDuPdf(rejoue), texteDirect);

        if (const QString dossier = qEnvironmentVariable("VZ_IMAGES"); !dossier.isEmpty()) {
            QProcess::execute(QStringLiteral("pdftoppm"),
                { QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("90"), QStringLiteral("-singlefile"), direct,
                    dossier + QStringLiteral("/impression/page-essai-pdf") });
            // The fax page: 200 points per inch, black and white.
            QImage fax(1654, 2339, QImage::Format_RGB32);
            // A new QImage has undefined pixels, so the paper is painted white first. Its size is
            // A4 at 200 dots per inch, 8.27 by 11.69 inches.
            fax.fill(Qt::white);
            QPainter peintre(&fax);
            SurfacePeintre s(peintre, fax);
            moteur.Travail.ModeSortie = QStringLiteral("T");
            imprime(&s, 200);
            peintre.end();
            // The page's 380 units come to about 792 dots at this scale, so the first 1000 rows
            // hold all of it.
            EXPECT_TRUE(fax.copy(0, 0, 1654, 1000).save(dossier + QStringLiteral("/impression/page-essai-fax.png")));
        }
    }

} // namespace
} // namespace print::test
