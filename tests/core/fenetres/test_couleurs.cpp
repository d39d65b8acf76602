// Colours, gradients and pictures: components of VB colours, the gradient painted row by row,
// the banner of the wizards and dialogs, the frame region of a window, pictures from files.

#include "core/fenetres/couleurs.h"

#include "platform/forms/controles.h"
#include "platform/forms/execution.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/pilote.h"
#include "platform/forms/surface.h"
#include "platform/qorctl/exports.h"
#include "platform/vb/erreur.h"

#include "tests/support/noms.h"
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegion>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Draws on a small fixed-size form and reads the pixels back, to check colour arithmetic,
// gradients, banners, the cut-out window frame and pictures loaded from files. The form and its
// picture box share the background 0x123456, so a pixel that still has this value was not painted,
// which is how the tests find the bounds of a shape. The form is measured in twips, 15 to a pixel,
// while the pixel checks count in pixels. The Couleurs fixture shows the form, converts what it
// reads into VB colour values and resets the colour module after each test.
class FrmBandeau : public forms::Form
{
public:
    FrmBandeau()
        : Form(QStringLiteral("FrmBandeau"))
    {
    }
    forms::PictureBox Image { this, QStringLiteral("Image") };

protected:
    void Construit() override
    {
        BorderStyle(forms::vbFixedDialog);
        Move(0, 0, 6000, 4500);
        AutoRedraw(true);
        BackColor(0x123456);
        Image.Move(0, 3000, 3000, 1200);
        Image.ScaleMode(forms::vbPixels);
        Image.BackColor(0x123456);
    }
};

class Couleurs : public ::testing::Test
{
protected:
    // The module remembers results between calls: RegionFenetreCadre takes no argument and returns
    // what DecoupeFenetreCadre computed. Resetting here keeps one test's region from reaching the
    // next, and it runs before the members below are destroyed.
    void TearDown() override { core::reinitialiseCouleurs(); }
    FrmBandeau& fenetre()
    {
        FrmBandeau& f = forms::Instance<FrmBandeau>();
        f.Show();
        return f;
    }
    // Reads the form's stored drawing rather than the screen, so the result does not depend on
    // other windows. The value comes back in VB order, with red in the low byte: 0x0000FF is pure
    // red and 0xFF0000 pure blue.
    static long pixel(FrmBandeau& f, int x, int y)
    {
        return forms::couleurVb(QColor(f.Dessin().image().pixel(x, y)));
    }
    // A 40 by 20 picture file in the test's folder.
    QString imageFond()
    {
        QImage image(40, 20, QImage::Format_RGB32);
        image.fill(Qt::red);
        const QString png = temp.filePath(QStringLiteral("fond.png"));
        // An empty name reports that the picture could not be saved, so callers must assert on it
        // before they use the path.
        return image.save(png) ? png : QString();
    }
    QTemporaryDir temp;
    forms::Pilote pilote;
};

// One colour with its expected components, as numbers and as two-digit hexadecimal text.
struct CasComposantes
{
    long couleur;
    int rouge, verte, bleue;
    const char *hexRouge, *hexVert, *hexBleu;
};

// GoogleTest finds this function through the type of its argument, so it must stay in the
// namespace of the struct. Without it the raw bytes would be printed, and these hold pointers that
// can change from run to run.
void PrintTo(const CasComposantes& c, std::ostream* os)
{
    vztest::imprime(os, c.couleur);
}

class Composantes : public ::testing::TestWithParam<CasComposantes>
{
};

TEST_P(Composantes, SeLisentParOctet)
{
    const CasComposantes& c = GetParam();
    EXPECT_EQ(core::ComposanteRouge(c.couleur), c.rouge);
    EXPECT_EQ(core::ComposanteVerte(c.couleur), c.verte);
    EXPECT_EQ(core::ComposanteBleue(c.couleur), c.bleue);
    EXPECT_EQ(core::HexRouge(c.couleur), QLatin1String(c.hexRouge));
    EXPECT_EQ(core::HexVert(c.couleur), QLatin1String(c.hexVert));
    EXPECT_EQ(core::HexBleu(c.couleur), QLatin1String(c.hexBleu));
}

// 16770253 is 0xFFE4CD, which read from the low byte gives red CD (205), green E4 (228) and blue
// FF (255). The value 10 checks that a single digit is padded to 0A.
INSTANTIATE_TEST_SUITE_P(Couleurs, Composantes,
    ::testing::Values(CasComposantes { 16770253, 205, 228, 255, "CD", "E4", "FF" },
        CasComposantes { 10, 10, 0, 0, "0A", "00", "00" },
        CasComposantes { 0xFFFFFF, 255, 255, 255, "FF", "FF", "FF" }),
    vztest::NomLisible());

TEST(CouleursValeurs, LaComplementaireInverseChaqueComposante)
{
    EXPECT_EQ(core::CouleurComplementaire(0), 16777215);
    // Each component is taken from 255 on its own: 255 - 205 = 50, 255 - 228 = 27 and 255 - 255 =
    // 0.
    EXPECT_EQ(core::CouleurComplementaire(16770253), 50 + 256 * 27 + 65536 * 0);
}

TEST_F(Couleurs, LeDegradeVerticalArrondiAuPair)
{
    FrmBandeau& f = fenetre();
    EXPECT_TRUE(
        core::DegradeRectangle(f.Dessin(), { 0, 0, 20, 100 }, 0x000000, 0xFFFFFF, core::DegradeVertical));
    EXPECT_EQ(pixel(f, 5, 0), 0x000000);
    // 127.5 goes to the even 128.
    EXPECT_EQ(pixel(f, 5, 50), 0x808080);
    // The last row carries the exact end colour, so the bottom bound is painted too.
    EXPECT_EQ(pixel(f, 20, 100), 0xFFFFFF);
    EXPECT_EQ(pixel(f, 21, 50), 0x123456); // the right bound is the last column painted
}

TEST_F(Couleurs, LeDegradeHorizontalVaDeGaucheADroite)
{
    FrmBandeau& f = fenetre();
    // The colours are in VB order, so this runs from red on the left to blue on the right.
    core::DegradeRectangle(f.Dessin(), { 0, 0, 100, 10 }, 0x0000FF, 0xFF0000, core::DegradeHorizontal);
    EXPECT_EQ(pixel(f, 0, 5), 0x0000FF);
    EXPECT_EQ(pixel(f, 100, 5), 0xFF0000);
    // A quarter of the way along, blue is 255 * 0.25 = 63.75, rounded to 64 (0x40), and red is 255
    // * 0.75 = 191.25, rounded to 191 (0xBF).
    EXPECT_EQ(pixel(f, 25, 5), 0x40 * 65536 + 0xBF); // 63.75 and 191.25
}

TEST_F(Couleurs, LeDegradeDiagonalParLignesObliques)
{
    FrmBandeau& f = fenetre();
    core::DegradeRectangle(f.Dessin(), { 0, 0, 40, 40 }, 0x000000, 0xFFFFFF, core::DegradeDiagonal);
    // Pixels with the same x + y share a colour. Here 20 + 20 = 40 of 80 steps, so 127.5 rounds to
    // the even 128, or 0x80.
    EXPECT_EQ(pixel(f, 20, 20), 0x808080); // on the line drawn half way
    EXPECT_EQ(pixel(f, 1, 1), 0x050505); // j = 2 of 80: 2.5 % rounds to 2 %, 5.1 to 5
}

TEST_F(Couleurs, LeCadreDUnRectanglePeintToutSonInterieur)
{
    FrmBandeau& f = fenetre();
    // Unlike the gradient, this rectangle excludes its right and bottom bounds: column 29 and row
    // 19 are painted, column 30 and row 20 are not.
    core::CadreRectangle(f.Dessin(), { 10, 10, 30, 20 }, 0x0000FF);
    EXPECT_EQ(pixel(f, 10, 10), 0x0000FF);
    EXPECT_EQ(pixel(f, 20, 15), 0x0000FF);
    EXPECT_EQ(pixel(f, 29, 19), 0x0000FF);
    EXPECT_EQ(pixel(f, 30, 15), 0x123456);
    EXPECT_EQ(pixel(f, 20, 20), 0x123456);
}

TEST_F(Couleurs, LeBandeauDUneImageEnPixelsAUnPasDeDix)
{
    FrmBandeau& f = fenetre();
    core::DegradeFond(f.Image, { .style = 1 });
    // The picture box was built without AutoRedraw being set, so it is the banner call that leaves
    // it on. The drawing read just below relies on it.
    EXPECT_TRUE(f.Image.AutoRedraw());
    const QImage& image = f.Image.Dessin().image();
    const auto point = [&image](int x, int y) { return forms::couleurVb(QColor(image.pixel(x, y))); };
    EXPECT_EQ(point(20, 10), 4959066);
    EXPECT_EQ(point(20, 40), 6216050);
    // Row 40 is the last one painted and row 41 still shows the background.
    EXPECT_EQ(point(20, 41), 0x123456);
    EXPECT_EQ(point(static_cast<int>(f.Image.ScaleWidth()) - 10, 40), 6216050);
}

// A zone without extent in the direction that matters, with the gradient mode to try on it.
struct CasSansEtendue
{
    core::RECT zone;
    int mode;
};

void PrintTo(const CasSansEtendue& c, std::ostream* os)
{
    vztest::imprime(os, c.zone.left, c.zone.top, c.zone.right, c.zone.bottom, c.mode);
}
class DegradeSansEtendue : public Couleurs, public ::testing::WithParamInterface<CasSansEtendue>
{
};

TEST_P(DegradeSansEtendue, EstUneDivisionParZero)
{
    FrmBandeau& f = fenetre();
    // The call must throw, so FAIL is reached when it returns normally. Number 11 is VB's
    // "Division by zero", which callers can tell from other errors.
    try {
        core::DegradeRectangle(f.Dessin(), GetParam().zone, 0, 0xFFFFFF, GetParam().mode);
        FAIL() << "pas d'erreur";
    } catch (const vb::Erreur& e) {
        EXPECT_EQ(e.numero(), 11);
    }
}

// The vertical mode fails on equal top and bottom, the horizontal one on equal left and right. The
// diagonal case is 50 wide but has no height, and that alone is enough to fail.
INSTANTIATE_TEST_SUITE_P(Couleurs, DegradeSansEtendue,
    ::testing::Values(CasSansEtendue { { 0, 10, 50, 10 }, core::DegradeVertical },
        CasSansEtendue { { 10, 0, 10, 50 }, core::DegradeHorizontal },
        CasSansEtendue { { 0, 10, 50, 10 }, core::DegradeDiagonal }),
    vztest::NomLisible());

TEST_F(Couleurs, LeBandeauParDefautVaDuBlancALaFaceDesBoutons)
{
    FrmBandeau& f = fenetre();
    // ScaleWidth is in twips, so dividing by 15 gives the width in pixels, the unit used by the
    // checks on the right-hand side.
    const int largeur = static_cast<int>(f.ScaleWidth() / 15);
    core::DegradeFond(f);
    const long face = forms::couleurVb(forms::couleurQt(forms::couleurs::vbButtonFace));
    const long claire = qorctl::Eclaircir(face);
    EXPECT_TRUE(f.AutoRedraw());
    EXPECT_EQ(pixel(f, 30, 10), claire); // the top row is framed in the second colour
    EXPECT_EQ(pixel(f, 30, 40), face); // the gradient ends on the first colour
    EXPECT_EQ(pixel(f, 10, 40), face); // the side columns end there too
    EXPECT_EQ(pixel(f, largeur - 10, 40), face);
    // Half way down (row 25 of 10 to 40), half way from white.
    const auto moitie = [](int c) { return static_cast<long>(std::nearbyint((255 + c) / 2.0)); };
    EXPECT_EQ(pixel(f, 30, 25),
        moitie(core::ComposanteRouge(face)) + 256 * moitie(core::ComposanteVerte(face))
            + 65536 * moitie(core::ComposanteBleue(face)));
    // The banner covers rows 10 to 40 and columns 10 to largeur - 10. These three points lie one
    // pixel outside the bottom, left and right bounds.
    EXPECT_EQ(pixel(f, 30, 41), 0x123456);
    EXPECT_EQ(pixel(f, 9, 20), 0x123456);
    EXPECT_EQ(pixel(f, largeur - 9, 20), 0x123456);
}

TEST_F(Couleurs, LeBandeauInverseEtSonStyle)
{
    FrmBandeau& f = fenetre();
    core::DegradeFond(f, { .style = 0, .inverse = true });
    // Inverted, the gradient ends on white at the bottom row instead of starting from it.
    EXPECT_EQ(pixel(f, 30, 40), 0xFFFFFF);
    EXPECT_EQ(pixel(f, 30, 10), 15380114);
}

TEST_F(Couleurs, UneEtapeQuiEchoueNArretePasLeBandeau)
{
    FrmBandeau& f = fenetre();
    // A banner without height cannot be graded; its top row is framed all the same.
    EXPECT_NO_THROW(core::DegradeFond(f, { .haut = 300, .bas = 300 }));
    // 300 twips are 20 pixels, so the framed row is row 20. Finding the light colour there shows
    // that the framing step ran after the gradient had failed.
    EXPECT_EQ(pixel(f, 30, 20),
        qorctl::Eclaircir(forms::couleurVb(forms::couleurQt(forms::couleurs::vbButtonFace))));
}

// A person's look at the five banner styles, one under the other.
TEST_F(Couleurs, ImageDesBandeaux)
{
    const QByteArray dossier = qgetenv("VZ_IMAGES");
    if (dossier.isEmpty()) GTEST_SKIP() << "VZ_IMAGES names the folder of the pictures";
    FrmBandeau& f = fenetre();
    f.Caption(QStringLiteral("Bandeaux"));
    for (int style = 0; style <= 4; ++style)
        core::DegradeFond(f, { .style = style, .haut = 150.0 + style * 750 });
    const QString chemin = QString::fromLocal8Bit(dossier) + QStringLiteral("/bandeaux.png");
    EXPECT_TRUE(pilote.capture(f, chemin));
}

TEST_F(Couleurs, LeCadreNeLaisseVoirQueLeBordDeLaFenetre)
{
    FrmBandeau& f = fenetre();
    core::DecoupeFenetreCadre(f);
    const QWidget* w = f.widget();
    // The region is measured on the whole widget in pixels, not on the form's scale in twips.
    const int l = w->width();
    const int h = w->height();
    const QRegion& r = core::RegionFenetreCadre();
    EXPECT_TRUE(r.contains(QPoint(0, 0)));
    EXPECT_TRUE(r.contains(QPoint(l / 2, h / 100 + 19))); // the top band is 20 pixels deeper
    // The band's depth depends on the height by integer division: for 300 pixels, h / 100 is 3, so
    // row 22 still belongs to the region and row 23 does not.
    EXPECT_FALSE(r.contains(QPoint(l / 2, h / 100 + 20)));
    EXPECT_FALSE(r.contains(QPoint(l / 2, h / 2)));
    EXPECT_TRUE(r.contains(QPoint(l - 1, h / 2)));
    EXPECT_EQ(w->mask(), r);
}

TEST_F(Couleurs, LImageDUnFichierAbsentEfface)
{
    FrmBandeau& f = fenetre();
    const QString png = imageFond();
    ASSERT_FALSE(png.isEmpty());

    core::ImageFormulaireFichier(f, png);
    EXPECT_EQ(f.Picture().size(), QSize(40, 20));
    // The last argument stretches the picture to the inner area of the form, here converted from
    // twips to pixels. Without it the file keeps its own 40 by 20 size.
    core::ImageFormulaireFichier(f, png, true);
    EXPECT_EQ(f.Picture().width(), static_cast<int>(f.ScaleWidth() / 15));
    EXPECT_EQ(f.Picture().height(), static_cast<int>(f.ScaleHeight() / 15));

    core::ImageFormulaireFichier(f, temp.filePath(QStringLiteral("absent.png")));
    EXPECT_TRUE(f.Picture().isNull());
    // The count is still 1, the picture saved at the start: asking for an absent file must not
    // create it.
    EXPECT_EQ(QDir(temp.path()).entryList(QDir::Files).size(), 1);

    QFile abime(temp.filePath(QStringLiteral("abime.png")));
    ASSERT_TRUE(abime.open(QIODevice::WriteOnly));
    abime.write("pas une image");
    abime.close();
    // Loads a good picture again first, so that the empty picture checked below can only come from
    // the damaged file.
    core::ImageFormulaireFichier(f, png);
    core::ImageFormulaireFichier(f, abime.fileName());
    EXPECT_TRUE(f.Picture().isNull());
}

TEST_F(Couleurs, LeFondDuMenuNeChangeQueSurLaFenetreActive)
{
    FrmBandeau& f = fenetre();
    const QString png = imageFond();
    ASSERT_FALSE(png.isEmpty());
    // Activation comes from the window system some time after Show, so the test waits for it and
    // skips where it never happens.
    pilote.attend([&] { return forms::Screen::ActiveForm() == &f; });
    if (forms::Screen::ActiveForm() != &f) GTEST_SKIP() << "la plate-forme n'active pas la fenêtre";
    core::ImageFondMenuFichier(f, png);
    EXPECT_EQ(f.Picture().width(), static_cast<int>(f.ScaleWidth() / 15));
}

TEST_F(Couleurs, LaCibleReprendLIconeDeLaSource)
{
    FrmBandeau& source = fenetre();
    QPixmap p(16, 16);
    p.fill(Qt::green);
    source.Icon(QIcon(p));
    // A second, separate form of the same class is needed, since Instance has already supplied the
    // source.
    forms::Form& cible = forms::Nouvelle<FrmBandeau>();
    core::CopieIcone(source, cible);
    // Icons are compared by a rendered pixel, because two QIcon objects cannot be compared with
    // ==.
    EXPECT_EQ(cible.Icon().pixmap(16, 16).toImage().pixel(0, 0), p.toImage().pixel(0, 0));
    EXPECT_TRUE(core::ImageDepuisIcone(QIcon()).isNull());
    EXPECT_EQ(core::LargeurImage(core::ImageDepuisIcone(source.Icon(), 16)), 16);
}

} // namespace
