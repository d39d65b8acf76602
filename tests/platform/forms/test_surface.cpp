// The drawing surface of owner-drawn windows.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>

#include "platform/forms/controles.h"
#include "platform/forms/execution.h"
#include "platform/forms/pilote.h"
#include "platform/forms/surface.h"
#include "tests/support/noms.h"

using namespace forms;

namespace {

class frmDessin : public Form
{
public:
    frmDessin()
        : Form("frmDessin")
    {
    }
    int peintures = 0;
    QString souris;
    PictureBox Picture1 { this, "Picture1" };

protected:
    void Construit() override
    {
        Move(0, 0, 6000, 4500);
        BackColor(0xFFFFFF);
        Picture1.Move(3000, 150, 1500, 1500);
    }
    void Form_Paint() override
    {
        ++peintures;
        Dessin().FillRect(QRect(0, 0, 10, 10), 0x0000FF);
    }
    void Form_MouseDown(int Button, int Shift, double X, double Y) override
    {
        souris = QStringLiteral("%1 %2 %3 %4").arg(Button).arg(Shift).arg(X).arg(Y);
    }
};

class SurfaceDessin : public ::testing::Test
{
protected:
    void SetUp() override
    {
        f = &Instance<frmDessin>();
        f->AutoRedraw(true);
        f->Show();
        s = &f->Dessin();
    }
    QRgb pixel(int x, int y) const { return s->image().pixel(x, y) & 0xFFFFFF; }
    Pilote pilote;
    frmDessin* f = nullptr;
    Surface* s = nullptr;
};

TEST_F(SurfaceDessin, DessinerDeuxFoisEnXorEfface)
{
    s->FillRect(QRect(0, 0, 50, 50), 0x00C0C0);
    const QImage avant = s->image();
    s->LigneXor(QPoint(5, 0), QPoint(5, 40));
    EXPECT_NE(s->image(), avant);
    s->LigneXor(QPoint(5, 0), QPoint(5, 40));
    EXPECT_EQ(s->image(), avant);
    s->RectangleXor(QRect(2, 2, 20, 10));
    s->RectangleXor(QRect(2, 2, 20, 10));
    EXPECT_EQ(s->image(), avant);
}

TEST_F(SurfaceDessin, InverserUnRectangle)
{
    s->FillRect(QRect(0, 0, 20, 20), 0xFFFFFF);
    s->InvertRect(QRect(0, 0, 10, 10));
    EXPECT_EQ(pixel(5, 5), 0x000000u);
    EXPECT_EQ(pixel(15, 15), 0xFFFFFFu);
    s->InvertRect(QRect(0, 0, 10, 10));
    EXPECT_EQ(pixel(5, 5), 0xFFFFFFu);
}

TEST_F(SurfaceDessin, CouleursVbEtCouleursSysteme)
{
    // VB colours are &HBBGGRR.
    s->FillRect(QRect(0, 0, 4, 4), 0x0000FF);
    EXPECT_EQ(QColor(s->image().pixel(1, 1)), QColor(255, 0, 0));
    s->FillRect(QRect(0, 0, 4, 4), couleurs::vbHighlight);
    EXPECT_EQ(QColor(s->image().pixel(1, 1)), couleurQt(couleurs::vbHighlight));
}

TEST(CouleursSysteme, GetSysColorDonneLesCouleursDeReference)
{
    EXPECT_EQ(GetSysColor(15), couleurVb(QColor(212, 208, 200)));
    EXPECT_EQ(GetSysColor(13), couleurVb(couleurQt(couleurs::vbHighlight)));
    EXPECT_EQ(GetSysColor(17), 0x808080);
}

struct CasSourisFenetre
{
    int scaleMode;
    const char* attendu;
};

void PrintTo(const CasSourisFenetre& c, std::ostream* os)
{
    vztest::imprime(os, c.scaleMode);
}

class SourisFenetre : public SurfaceDessin, public ::testing::WithParamInterface<CasSourisFenetre>
{
};

// The window's MouseDown gives the position in its own scale, twips by default.
TEST_P(SourisFenetre, PositionDansLEchelleDeLaFenetre)
{
    f->ScaleMode(GetParam().scaleMode);
    pilote.cliqueFenetre(*f, 20, 10);
    EXPECT_EQ(f->souris, GetParam().attendu);
}

INSTANTIATE_TEST_SUITE_P(Echelles, SourisFenetre,
    ::testing::Values(
        CasSourisFenetre { vbTwips, "1 0 300 150" }, CasSourisFenetre { vbPixels, "1 0 20 10" }),
    vztest::NomLisible());

TEST_F(SurfaceDessin, LaSourisDonneBoutonMajusculeEtPositionEnTwips)
{
    QString vu;
    f->Picture1.MouseDown = [&](int Button, int Shift, double X, double Y) {
        vu = QStringLiteral("%1 %2 %3 %4").arg(Button).arg(Shift).arg(X).arg(Y);
    };
    pilote.cliqueEn(f->Picture1, 10, 4, Qt::RightButton);
    EXPECT_EQ(vu, "2 0 150 60");
    QWidget* w = f->Picture1.widget();
    QMouseEvent appui(QEvent::MouseButtonPress, QPointF(6, 8), w->mapToGlobal(QPointF(6, 8)), Qt::LeftButton,
        Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier);
    QApplication::sendEvent(w, &appui);
    EXPECT_EQ(vu, "1 3 90 120");
}

TEST_F(SurfaceDessin, LeRetourALaLigneCoupeAuxMots)
{
    const int ligne = s->TextExtent("Mot").height();
    QRect seule(0, 0, 60, 0);
    s->DrawText("un deux trois quatre", seule, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(seule.height(), ligne);
    QRect coupee(0, 0, 60, 0);
    s->DrawText("un deux trois quatre", coupee, DT_CALCRECT | DT_WORDBREAK);
    EXPECT_GE(coupee.height(), 2 * ligne);
    EXPECT_LE(coupee.width(), 60);
}

TEST_F(SurfaceDessin, SansNoPrefixLEtCommercialNeSAffichePas)
{
    QRect avec(0, 0, 200, 0);
    QRect sans(0, 0, 200, 0);
    s->DrawText("&&A&B", avec, DT_CALCRECT | DT_SINGLELINE);
    s->DrawText("&&A&B", sans, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    // A pixel apart at most: the bounding box and the advance of the glyphs round differently.
    EXPECT_NEAR(avec.width(), s->TextExtent("&AB").width(), 1);
    EXPECT_NEAR(sans.width(), s->TextExtent("&&A&B").width(), 1);
    EXPECT_GT(sans.width(), avec.width() + 4);
}

TEST_F(SurfaceDessin, UnDegradeVaDUneCouleurALAutre)
{
    s->Gradient(QRect(0, 0, 100, 10), 0x000000, 0xFFFFFF, false);
    EXPECT_LT(qGray(s->image().pixel(1, 5)), 20);
    EXPECT_GT(qGray(s->image().pixel(98, 5)), 235);
    EXPECT_NEAR(qGray(s->image().pixel(50, 5)), 128, 20);
    s->Gradient(QRect(0, 20, 10, 100), 0x0000FF, 0xFF0000, true);
    EXPECT_GT(qRed(s->image().pixel(5, 21)), 230);
    EXPECT_GT(qBlue(s->image().pixel(5, 118)), 230);
}

struct CasImage
{
    double largeur, hauteur;
    QSize attendue;
};

void PrintTo(const CasImage& c, std::ostream* os)
{
    vztest::imprime(os, c.largeur, c.hauteur);
}

class ImagePeinte : public SurfaceDessin, public ::testing::WithParamInterface<CasImage>
{
};

// PaintPicture in twips: a size left out keeps the picture's own.
TEST_P(ImagePeinte, PaintPictureALaTailleDemandee)
{
    QPixmap rouge(4, 4);
    rouge.fill(Qt::red);
    f->ScaleMode(vbTwips);
    s->PaintPicture(rouge, 150, 150, GetParam().largeur, GetParam().hauteur);
    QRect peint;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x)
            if (QColor(s->image().pixel(x, y)) == QColor(Qt::red)) peint |= QRect(x, y, 1, 1);
    EXPECT_EQ(peint, QRect(QPoint(10, 10), GetParam().attendue));
}

INSTANTIATE_TEST_SUITE_P(Tailles, ImagePeinte,
    ::testing::Values(CasImage { kAbsent, kAbsent, QSize(4, 4) }, CasImage { 300, 450, QSize(20, 30) },
        CasImage { 300, kAbsent, QSize(20, 4) }, CasImage { kAbsent, 450, QSize(4, 30) }),
    vztest::NomLisible());

TEST_F(SurfaceDessin, UneImageRemplitLeRectangleEnPixels)
{
    QPixmap bleu(2, 2);
    bleu.fill(Qt::blue);
    s->Picture(QRect(5, 5, 8, 6), bleu);
    EXPECT_EQ(QColor(s->image().pixel(12, 10)), QColor(Qt::blue));
    EXPECT_EQ(pixel(13, 10), 0xFFFFFFu);
    EXPECT_EQ(pixel(12, 11), 0xFFFFFFu);
}

TEST_F(SurfaceDessin, EpaisseurEtStyleDuCrayon)
{
    s->Ligne(QPoint(0, 20), QPoint(99, 20), 0x000000, 3);
    EXPECT_EQ(pixel(50, 19), 0x000000u);
    EXPECT_EQ(pixel(50, 21), 0x000000u);
    EXPECT_EQ(pixel(50, 23), 0xFFFFFFu);
    s->Ligne(QPoint(0, 40), QPoint(99, 40), 0x000000, 1, vbDot);
    int encres = 0;
    for (int x = 0; x < 100; ++x)
        encres += pixel(x, 40) == 0x000000u;
    EXPECT_GT(encres, 20);
    EXPECT_LT(encres, 80) << "un pointillé laisse des trous";
    s->Rectangle(QRect(10, 50, 20, 10), 0x000000, 1, vbInvisible);
    EXPECT_EQ(pixel(10, 50), 0xFFFFFFu);
    s->Rectangle(QRect(10, 50, 20, 10), 0x000000);
    EXPECT_EQ(pixel(10, 50), 0x000000u);
    EXPECT_EQ(pixel(29, 59), 0x000000u) << "le rectangle tient dans ses bornes";
    EXPECT_EQ(pixel(30, 60), 0xFFFFFFu);
    EXPECT_EQ(pixel(20, 55), 0xFFFFFFu) << "l'intérieur reste tel quel";
}

TEST_F(SurfaceDessin, LeClipLimiteLeDessin)
{
    s->Clip(QRect(0, 0, 5, 5));
    s->FillRect(QRect(0, 0, 20, 20), 0x000000);
    s->SansClip();
    EXPECT_EQ(pixel(2, 2), 0x000000u);
    EXPECT_EQ(pixel(10, 10), 0xFFFFFFu);
}

TEST_F(SurfaceDessin, TexteAligneADroiteEtMesure)
{
    QRect mesure(0, 0, 200, 0);
    s->DrawText("Total", mesure, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(mesure.size(), s->TextExtent("Total"));
    QRect r(0, 0, 120, 30);
    s->DrawText("Total", r, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, 0);
    int gauche = 1000, droite = -1, haut = 1000, bas = -1;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 120; ++x)
            if (qGray(s->image().pixel(x, y)) < 128) {
                gauche = std::min(gauche, x);
                droite = std::max(droite, x);
                haut = std::min(haut, y);
                bas = std::max(bas, y);
            }
    EXPECT_GE(droite, 110);
    EXPECT_GT(gauche, 60);
    EXPECT_NEAR((haut + bas) / 2.0, 15, 3);
}

TEST_F(SurfaceDessin, DefilerDeplaceEtRemplitLaBandeDecouverte)
{
    s->FillRect(QRect(0, 0, 40, 10), 0x000000);
    s->ScrollDC(QRect(0, 0, 40, 40), 0, 20);
    EXPECT_EQ(pixel(5, 25), 0x000000u);
    EXPECT_EQ(pixel(5, 5), 0xFFFFFFu);
    s->BitBlt(QRect(0, 20, 10, 10), QPoint(30, 0));
    EXPECT_EQ(pixel(35, 5), 0x000000u);
}

TEST_F(SurfaceDessin, LesMethodesVbSuiventLEchelle)
{
    f->ScaleMode(vbTwips);
    s->Line(150, 300, 1500, 300, 0x000000);
    EXPECT_EQ(pixel(10, 20), 0x000000u);
    EXPECT_EQ(pixel(100, 20), 0x000000u);
    EXPECT_DOUBLE_EQ(s->CurrentX(), 1500);
    f->ScaleMode(vbPixels);
    s->Line(0, 50, 30, 60, 0x0000FF, Boite::BF);
    EXPECT_EQ(QColor(s->image().pixel(15, 55)), QColor(255, 0, 0));
}

TEST_F(SurfaceDessin, SansAutoRedrawPaintRedessineApresEffacement)
{
    f->AutoRedraw(false);
    DoEvents();
    s->FillRect(QRect(20, 20, 10, 10), 0x000000);
    const int avant = f->peintures;
    f->Refresh();
    EXPECT_GT(f->peintures, avant);
    EXPECT_EQ(pixel(25, 25), 0xFFFFFFu) << "ce qui n'est pas redessiné est perdu";
    EXPECT_EQ(QColor(s->image().pixel(5, 5)), QColor(255, 0, 0));
}

TEST_F(SurfaceDessin, LaSourisConfineeResteDansLeRectangle)
{
    QWidget* w = f->Picture1.widget();
    double x = -1;
    f->Picture1.MouseDown = [&](int, int, double X, double) { x = X; };
    ConfineSouris(w, QRect(0, 0, 50, 50));
    pilote.cliqueEn(f->Picture1, 90, 20);
    LibereSouris();
    EXPECT_DOUBLE_EQ(x, 49 * 15.0);
    pilote.cliqueEn(f->Picture1, 90, 20);
    EXPECT_DOUBLE_EQ(x, 90 * 15.0);
}

} // namespace
