// The virtual fax device: a fax job drawn page by page, queued as one PCX picture whose pages are
// read back in black and white at the fax's resolution.

#include "core/ini.h"
#include "core/modbase.h"
#include "platform/win/chemins.h"
#include "platform/win/machine.h"
#include "print/fax.h"
#include "print/fenetres/peripheriques.h"
#include "print/fenetres/telecopie.h"
#include "print/imprimante.h"
#include "print/page.h"
#include "print/rendu.h"
#include "tests/print/impression_support.h"

#include <QBuffer>
#include <QFile>
#include <QImage>

namespace print::test {
namespace {

// Prints to the fax device and checks the picture that reaches the queue, found through the
// ListeFax table and decoded with LitPcx. The first test runs a whole job through ImprimeEdition.
// The other two drive the device by hand, in a fixed order: the job in moteur.Travail, DebutFax,
// the device, debutPage, drawing on its surface, finPage, then FinFax, after which the queue is
// read.
class TelecopieTest : public ImpressionTest
{
protected:
    void SetUp() override
    {
        ImpressionTest::SetUp();
        // Comes after the base SetUp, which installs the recording factory; the other way round no
        // fax picture would be made.
        moteur.Fabrique = &qt;
        core::EcritProfil(QStringLiteral("QORFAX"), QStringLiteral("FAXMODE"), QStringLiteral("1"),
            win::GetSystemDirectory() + QStringLiteral("\\QOR.ini"));
    }
    // The picture files of the queue, in order.
    QStringList fichiersFile()
    {
        // The names are relative to the data folder, in Windows form: callers add RepDonnees in
        // front and convert the path before opening it.
        QStringList l;
        dao::Database db = core::OuvreBase(core::programme().RepDonnees + BaseFaxNom);
        dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT FichierPCX FROM ListeFax ORDER BY IdFax"));
        for (; !rs.Eof(); rs.MoveNext()) l << vb::CStr(rs(QStringLiteral("FichierPCX")).Value());
        rs.Close();
        db.Close();
        return l;
    }
    FabriquePeripheriquesQt qt;
};

// Pages are stacked in one tall image, so page 1 covers the rows from hauteurPage up to, but not
// including, 2 * hauteurPage. The image must be at least that high, which the caller asserts
// first.
bool pageEncree(const ImageMono& image, int page, int hauteurPage)
{
    for (int y = page * hauteurPage; y < (page + 1) * hauteurPage; ++y)
        for (int x = 0; x < image.largeur; ++x)
            if (image.noir(x, y)) return true;
    return false;
}

TEST_F(TelecopieTest, UnFaxDeDeuxPagesDevientUneImagePcxEnFile)
{
    TravailImpression t = travail(QStringLiteral("T"));
    t.NumeroFax = QStringLiteral("0102030405");
    moteur.FaxParAppelant = true;
    // The script ends only its first page; the second is closed by the end of the job, and the
    // image still has the height of two full pages.
    services.script = [](int) {
        ImprimeLigne(QStringLiteral("Grand livre - page 1"), Fonte { QStringLiteral("Arial"), 14, true, false });
        FinPageCourante();
        ImprimeLigne(QStringLiteral("Page 2"));
        return 0;
    };
    EXPECT_TRUE(moteurImpression().ImprimeEdition(t));
    const QStringList fichiers = fichiersFile();
    // Two pages, yet a single file in the queue.
    ASSERT_EQ(fichiers.size(), 1);
    QFile f(win::cheminLinux(core::programme().RepDonnees + fichiers.at(0)));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    ImageMono image;
    ASSERT_TRUE(LitPcx(f.readAll(), image));
    EXPECT_EQ(image.largeur, FaxLargeurA4);
    ASSERT_EQ(image.hauteur, 2 * FaxHauteurA4);
    EXPECT_TRUE(pageEncree(image, 0, FaxHauteurA4));
    EXPECT_TRUE(pageEncree(image, 1, FaxHauteurA4));

    // Saves the top of the fax for viewing only when VZ_IMAGES names a folder; otherwise this step
    // is left out.
    if (const QString dossier = qEnvironmentVariable("VZ_IMAGES"); !dossier.isEmpty()) {
        ImageMono haut = image;
        haut.hauteur = 400;
        // Rows are stored one after another, so keeping the first 400 means keeping 400 times
        // octetsParLigne bytes, in step with the height just set.
        haut.bits.truncate(qsizetype(haut.octetsParLigne) * haut.hauteur);
        EXPECT_TRUE(ImageAffichable(haut).save(dossier + QStringLiteral("/impression/fax-page-pcx.png")));
    }
}

TEST_F(TelecopieTest, LeRenduDesBlocsDessineSurLaPageDuFax)
{
    moteur.Travail = travail(QStringLiteral("T"));
    ASSERT_TRUE(DebutFax());
    std::unique_ptr<Peripherique> fax = creePeripheriqueFax(false);
    ASSERT_TRUE(fax->debutPage());
    ASSERT_NE(fax->surface(), nullptr);
    // Covers x 100 to 499 and y 100 to 299 with a pen of 4 and no fill (-1). Point (101, 101)
    // falls on the frame and (300, 200) in the middle of the hollow.
    fax->surface()->rectangle(QRect(100, 100, 400, 200), 0, 4, -1, 0);
    fax->finPage();
    EXPECT_EQ(fax->surface(), nullptr) << "no surface between pages";
    ASSERT_TRUE(FinFax(false));
    // With an empty queue value(0) gives an empty name, leaving the folder's path, which cannot be
    // opened as a file: the test fails at the next line.
    QFile f(win::cheminLinux(core::programme().RepDonnees + fichiersFile().value(0)));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    ImageMono image;
    ASSERT_TRUE(LitPcx(f.readAll(), image));
    EXPECT_TRUE(image.noir(101, 101));
    EXPECT_FALSE(image.noir(300, 200)) << "a hollow frame";
}

// A picture prints on the fax as a fill of its colour does: black where the fill is black, light
// grey (no ink at the fax's resolution) where the fill is light grey.
TEST_F(TelecopieTest, UneImageSImprimeSurLeFaxCommeUnFondDeSaCouleur)
{
    const long couleurs[] = { CouleurPalette(9), CouleurPalette(10), CouleurPalette(8), CouleurPalette(1), CouleurPalette(14) };
    ModeleEdition m;
    BlocModele bloc;
    bloc.hauteur = 100;
    // Each colour takes a strip 200 wide: the picture from 20 to 100 and the fill from 110 to 190,
    // so for i = 1 they start at 220 and 310.
    for (int i = 0; i < int(std::size(couleurs)); ++i) {
        const long c = couleurs[i];
        QImage uni(8, 8, QImage::Format_RGB32);
        // Red is the low byte of the colour, then green, then blue: 0x0000FF is pure red.
        uni.fill(QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)));
        QBuffer png;
        png.open(QIODevice::WriteOnly);
        ASSERT_TRUE(uni.save(&png, "PNG"));
        ControleModele image = controleSur(ControleImage, 20 + 200 * i, 0, 100 + 200 * i, 80);
        image.image = png.data();
        ControleModele fond = controleSur(ControleRectangle, 110 + 200 * i, 0, 190 + 200 * i, 80);
        fond.fond = c;
        fond.couleur = c;
        // The indices are taken before the two controls are appended, so for i = 1 they are 2 and
        // 3; appending first would shift them.
        bloc.controles << qint32(m.controles.size()) << qint32(m.controles.size() + 1);
        m.controles << image << fond;
    }
    bloc.bords = QByteArray(bloc.controles.size(), ' ');
    m.blocs = { bloc };
    m.largeurPage = 1700;
    ChargeModeleEdition(m);
    moteur.Travail = travail(QStringLiteral("T"));
    ASSERT_TRUE(DebutFax());
    std::unique_ptr<Peripherique> fax = creePeripheriqueFax(false);
    ASSERT_TRUE(fax->debutPage());
    moteur.PageCourante = EtatPage();
    moteur.PageCourante.largeurPage = 1700;
    moteur.PageCourante.surface = fax->surface();
    int x = 0, y = 100;
    ImprBlocDirect(0, x, y);
    // The surface is only there while the page is open, so the engine lets go of it before
    // finPage.
    moteur.PageCourante.surface = nullptr;
    fax->finPage();
    ASSERT_TRUE(FinFax(false));
    QFile f(win::cheminLinux(core::programme().RepDonnees + fichiersFile().value(0)));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    ImageMono page;
    ASSERT_TRUE(LitPcx(f.readAll(), page));
    for (int i = 0; i < int(std::size(couleurs)); ++i) {
        // The block is printed at y = 100 and its controls are 80 high, so row 140 crosses their
        // middle; x = 150 is the centre of the first fill and x = 60 that of the first picture.
        const bool fondNoir = page.noir(150 + 200 * i, 140);
        EXPECT_EQ(page.noir(60 + 200 * i, 140), fondNoir) << "colour " << couleurs[i];
        // The comparison above would also hold if both came out white everywhere; this one pins
        // black to the palette indices 1 and 8, and no ink to the others.
        EXPECT_EQ(fondNoir, IndexPalette(couleurs[i]) == 1 || IndexPalette(couleurs[i]) == 8) << "colour " << couleurs[i];
    }
}

} // namespace
} // namespace print::test
