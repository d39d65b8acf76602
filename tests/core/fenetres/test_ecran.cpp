// Screen and window services: the company list box, placing controls, frames and labels,
// scrolled bands, the program's icon.

#include "core/fenetres/ecran.h"

#include "core/etat.h"
#include "core/ini.h"
#include "core/processus.h"
#include "platform/codepage/codepage.h"
#include "platform/forms/controles.h"
#include "platform/forms/execution.h"
#include "platform/forms/pilote.h"
#include "platform/forms/surface.h"
#include "platform/win/chemins.h"
#include "platform/win/machine.h"
#include "platform/win/profil.h"
#include "tests/support/noms.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Runs the screen and window services on a sizable form whose controls have known positions in
// twips, then checks where each service leaves them. The Ecran fixture redirects Windows paths to
// a temporary folder, fills in the program's data folder and code width, and shows the form on
// request; tests that read company folders or icons first create the files there. Anchoring and
// centring are checked on a button directly on the form and on one inside a frame, and scrolling
// through the rectangle it uncovers.
class FrmPlace : public forms::Form
{
public:
    FrmPlace()
        : Form(QStringLiteral("FrmPlace"))
    {
    }
    forms::CommandButton Bouton { this, QStringLiteral("Bouton") };
    forms::Frame Cadre { this, QStringLiteral("Cadre") };
    forms::CommandButton Dedans { this, QStringLiteral("Dedans") };
    forms::Label Texte { this, QStringLiteral("Texte") };
    forms::ListBox Liste { this, QStringLiteral("Liste") };

protected:
    void Construit() override
    {
        BorderStyle(forms::vbSizable);
        Move(0, 0, 9000, 6000);
        AutoRedraw(true);
        Bouton.Move(1500, 1500, 1500, 450);
        Cadre.Move(300, 300, 4500, 3000);
        Dedans.Container(Cadre);
        Dedans.Move(150, 300, 900, 300);
        Texte.Move(300, 4000, 1200, 255);
        Liste.Move(4500, 300, 3000, 2000);
    }
};

class Ecran : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(temp.isValid());
        // The root must be set before any path is converted: the folder made below, and each path
        // built by linux, has to land in the temporary folder.
        win::definitRacineMachine(temp.path());
        core::programme().RepDonnees = QStringLiteral("C:\\VUREZO\\");
        core::programme().LgCodeDossier = 8;
        QDir().mkpath(linux(QStringLiteral("C:\\VUREZO")));
    }
    // Undoes the process-wide settings while the temporary folder still exists, since the members
    // are destroyed after TearDown.
    void TearDown() override
    {
        core::installeChargeurDeclencheurs(nullptr);
        win::definitRacineMachine(QString());
    }
    static QString linux(const QString& windows) { return win::cheminLinux(windows); }
    // A folder of the data folder with a marker file whose first line is the company name.
    void societe(const QString& dossier, const QString& marqueur, const QString& nom)
    {
        const QString d = linux(QStringLiteral("C:\\VUREZO\\") + dossier);
        QDir().mkpath(d);
        // An empty marker name leaves a folder without a company file.
        if (marqueur.isEmpty()) return;
        QFile f(d + u'/' + marqueur);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The text is written in code page 1252, so the accents of a name take one byte each. The
        // second line is there to show that the name stops at the first line break.
        f.write(codepage::toCp1252(nom + QStringLiteral("\r\nautre ligne\r\n")));
    }
    FrmPlace& fenetre()
    {
        FrmPlace& f = forms::Instance<FrmPlace>();
        f.Show();
        return f;
    }
    QTemporaryDir temp;
    forms::Pilote pilote;
    // As a member it is built before SetUp writes to programme() and destroyed after TearDown;
    // being declared last, it goes before the driver and the folder.
    core::Processus m_processus { core::Processus::Plateforme::Neuve };
};

TEST_F(Ecran, LaListeDesDossiersRemplitLaListe)
{
    societe(QStringLiteral("ABCD"), QStringLiteral("Ste.Dat"), QStringLiteral("Société Abcd"));
    FrmPlace& f = fenetre();
    // An old entry is put in first: the count of 1 below then proves that the list is emptied
    // before it is filled.
    f.Liste.AddItem(QStringLiteral("ancien"));
    core::ListeDossiers(f.Liste, false);
    ASSERT_EQ(f.Liste.ListCount(), 1);
    // The code is padded with blanks to LgCodeDossier, 8 here, and followed by a tab: four
    // letters, four blanks, then the company name.
    EXPECT_EQ(f.Liste.List(0), QStringLiteral("ABCD    \tSociété Abcd"));
    EXPECT_EQ(forms::Screen::MousePointer(), forms::vbDefault);
}

TEST_F(Ecran, AncreAGaucheEtEnBasGardeLaTaille)
{
    FrmPlace& f = fenetre();
    const double largeur = f.Bouton.Width();
    const double hauteur = f.Bouton.Height();
    // The distances are in pixels, in the order left, top, right, bottom, and -1 leaves a side
    // free. With left and bottom at 0 the button moves to that corner without changing size.
    core::AncreControle(f.Bouton, 0, -1, -1, 0);
    EXPECT_EQ(f.Bouton.Left(), 0);
    EXPECT_EQ(f.Bouton.Width(), largeur);
    EXPECT_EQ(f.Bouton.Height(), hauteur);
    EXPECT_DOUBLE_EQ(f.Bouton.Top() + hauteur, f.ScaleHeight());
}

TEST_F(Ecran, AncreDesDeuxCotesEtireLeControle)
{
    FrmPlace& f = fenetre();
    core::AncreControle(f.Bouton, 10, 20, 10, -1);
    EXPECT_DOUBLE_EQ(f.Bouton.Left(), 150);
    EXPECT_DOUBLE_EQ(f.Bouton.Top(), 300);
    // Anchored on both sides, the width is what remains: 10 pixels on the left and 10 on the right
    // make 20, or 300 twips. With the bottom side free, the height stays 450.
    EXPECT_DOUBLE_EQ(f.Bouton.Width(), f.ScaleWidth() - 300);
    EXPECT_DOUBLE_EQ(f.Bouton.Height(), 450);
    // Inside a frame, the frame's inner area counts.
    core::AncreControle(f.Dedans, -1, -1, 0, -1);
    EXPECT_DOUBLE_EQ(f.Dedans.Left() + f.Dedans.Width(), f.Cadre.zoneClient()->width() * 15.0);
}

TEST_F(Ecran, CentreSurLesAxesChoisis)
{
    FrmPlace& f = fenetre();
    core::CentreControle(f.Bouton, true, false);
    // The tolerance of 15 twips is one pixel, as a position may be rounded to whole pixels.
    EXPECT_NEAR(f.Bouton.Left(), (f.ScaleWidth() - 1500) / 2, 15);
    EXPECT_DOUBLE_EQ(f.Bouton.Top(), 1500);
    core::CentreControle(f.Bouton, false, false);
    // The first flag acts on the horizontal axis and the second on the vertical one, so this call
    // is the one that changes Top.
    core::CentreControle(f.Bouton, false, true);
    EXPECT_NEAR(f.Bouton.Top(), (f.ScaleHeight() - 450) / 2, 15);
}

TEST_F(Ecran, BordsEtCadreDeLaFenetre)
{
    FrmPlace& f = fenetre();
    EXPECT_EQ(core::HauteurCadre(), 23);
    EXPECT_EQ(core::PixelsEcranY(300), 300);
    const core::Bords b = core::BordsFenetre(f);
    // A border of 4 pixels on each side plus 1 gives a width of 9; the height adds the 19 of the
    // title bar, giving 28.
    EXPECT_EQ(b.largeur, 2 * 4 + 1);
    EXPECT_EQ(b.hauteur, 19 + 2 * 4 + 1);
}

TEST_F(Ecran, LeLibelleSeTailleASonTexte)
{
    FrmPlace& f = fenetre();
    f.Texte.Caption(QStringLiteral("Un libellé assez long pour tenir sur plusieurs lignes une fois coupé"));
    core::TailleLabel(f.Texte);
    // Must be read before the next call, which resizes the same label. Without a width the label
    // grows sideways; with one it keeps that width, wraps and grows downwards.
    const double uneLigne = f.Texte.Height();
    EXPECT_GT(f.Texte.Width(), 1200);
    core::TailleLabel(f.Texte, 1200);
    EXPECT_DOUBLE_EQ(f.Texte.Width(), 1200);
    EXPECT_TRUE(f.Texte.WordWrap());
    EXPECT_GT(f.Texte.Height(), uneLigne);
}

// A shift in pixels and the strip that it uncovers.
struct CasDefile
{
    int dx, dy;
    core::RECT decouverte;
};
class Defilement : public Ecran, public ::testing::WithParamInterface<CasDefile>
{
};

TEST_P(Defilement, LaBandeDecouverteResteAPeindre)
{
    FrmPlace& f = fenetre();
    core::DefileZone(f.Dessin(), { 10, 20, 110, 220 }, GetParam().dx, GetParam().dy);
    EXPECT_EQ(core::ZoneDecouverte(), GetParam().decouverte);
}

void PrintTo(const CasDefile& c, std::ostream* os)
{
    // The shift alone is printed, as it is enough to tell the cases apart.
    vztest::imprime(os, c.dx, c.dy);
}

// The strip lies on the side the content moves away from. In a zone from 20 to 220, a shift of 15
// down uncovers rows 20 to 35, and 15 up uncovers 205 to 220. Sideways, 7 uncovers columns 10 to
// 17, and -7 uncovers 103 to 110.
INSTANTIATE_TEST_SUITE_P(Ecran, Defilement,
    ::testing::Values(CasDefile { 0, 15, { 10, 20, 110, 35 } }, CasDefile { 0, -15, { 10, 205, 110, 220 } },
        CasDefile { 7, 0, { 10, 20, 17, 220 } }, CasDefile { -7, 0, { 103, 20, 110, 220 } }),
    vztest::NomLisible());

TEST_F(Ecran, LIconeDuProgrammeVientDuFichierQuandIlExiste)
{
    FrmPlace& f = fenetre();
    core::IconeApplication(f, QStringLiteral("C:\\VUREZO\\absente.ico"));
    // A missing file raises no error and leaves the form without an icon.
    EXPECT_TRUE(f.Icon().isNull());
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::darkBlue);
    ASSERT_TRUE(image.save(linux(QStringLiteral("C:\\VUREZO\\vurezo.ico")), "ICO"));
    core::IconeApplication(f, QStringLiteral("C:\\VUREZO\\vurezo.ico"));
    ASSERT_FALSE(f.Icon().isNull());
    EXPECT_EQ(f.Icon().pixmap(32, 32).toImage().pixelColor(5, 5), QColor(Qt::darkBlue));
}

TEST_F(Ecran, LApplicationActiveEstCelleDeSesFenetres)
{
    // Asked before the form is shown, while the program has no window that could be active.
    EXPECT_FALSE(core::ApplicationActive());
    FrmPlace& f = fenetre();
    if (!pilote.attend([&] { return forms::Screen::ActiveForm() == &f; }))
        GTEST_SKIP() << "la plate-forme n'active pas la fenêtre";
    EXPECT_TRUE(core::ApplicationActive());
}


} // namespace
