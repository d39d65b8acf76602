// The maker's buttons, check boxes, frames and shapes, the message hook and the exports.

#include "platform/qorctl/controles.h"
#include "platform/qorctl/exports.h"
#include "platform/qorctl/images.h"
#include "platform/qorctl/qormessage.h"

#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/forms/pilote.h"
#include "platform/forms/tableau.h"
#include "tests/platform/qorctl/fenetre_test.h"

#include "tests/support/noms.h"
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPushButton>
#include <QWheelEvent>
#include <gtest/gtest.h>

using namespace qorctl;

namespace {

// Shows a form with buttons, a check box, a frame, a label and a shape, and checks them through
// driver clicks, grabbed pixels and a journal that the control callbacks and the message hook
// write to. Construit wires the callbacks, but the hook is given its window and the messages to
// watch by the tests that use it. The image, colour, disk, arrow-mode and printing functions are
// called directly, without a form. Tests of functions that keep a setting between calls start from
// reinitialiseEtat, as the window fixture does.
class FrmBoutons : public forms::Form
{
public:
    FrmBoutons()
        : Form(QStringLiteral("frmBoutons"))
    {
    }

    forms::ControlArray<StdBout> Bouton { this, QStringLiteral("Bouton") };
    StdCoche Coche { this, QStringLiteral("Coche") };
    StdCarre Carre { this, QStringLiteral("Carre") };
    StdLabel Texte { this, QStringLiteral("Texte") };
    QorShape Forme { this, QStringLiteral("Forme") };
    QorMessage Crochet { this, QStringLiteral("Crochet") };

    QStringList journal;

protected:
    void Construit() override
    {
        Move(0, 0, 6000, 4000);
        // The part after the semicolon names the shortcut key: the button shows only the first
        // part, Touche gives "Echap", and Caption keeps the whole string.
        Bouton.cree(0).Caption(QStringLiteral("&Quitter;Echap"));
        Bouton(0).Image(2);
        Bouton(0).Move(120, 120, 1500, 400);
        Bouton.cree(1).Caption(QStringLiteral("&Valider;F2"));
        Bouton(1).Image(1);
        Bouton(1).Move(1800, 120, 1500, 400);
        Bouton.lie(&StdBout::Click, [this](int Index) { journal << QStringLiteral("Bouton %1").arg(Index); });
        Coche.Caption(QStringLiteral("Lettrage:"));
        Coche.Move(120, 700, 2000, 300);
        Coche.Click = [this] { journal << QStringLiteral("Coche %1").arg(Coche.Valeur()); };
        Carre.Caption(QStringLiteral("Options générales"));
        Carre.Move(120, 1100, 3000, 1200);
        Texte.Caption(QStringLiteral("Compte :"));
        Texte.Container(Carre);
        Texte.Move(120, 300, 1500, 250);
        Forme.Shape(4);
        Forme.BackStyle(1);
        // Lightened so that the fill is not the plain button-face colour: CadreEtiquetteEtForme
        // needs the filled and the transparent centre to differ.
        Forme.FillColor(Eclaircir(forms::couleurs::vbButtonFace));
        Forme.Move(3300, 1100, 2400, 1200);
        // The value put in resultat is what recoit returns for a watched message, hence the 1
        // expected for WM_SIZE and the 0 for WM_HELP, which is not watched.
        Crochet.Message = [this](int message, long w, long l, long& resultat) {
            journal << QStringLiteral("Message %1 %2 %3").arg(message).arg(w).arg(l);
            resultat = 1;
        };
    }
};

using Controles = FenetreSousTest<FrmBoutons>;

TEST_F(Controles, UnBoutonMontreSonTexteSansLaTouche)
{
    StdBout& valider = f->Bouton(1);
    EXPECT_EQ(static_cast<QPushButton*>(valider.widget())->text(), QStringLiteral("&Valider"));
    EXPECT_EQ(valider.Caption(), QStringLiteral("&Valider;F2"));
    EXPECT_EQ(valider.Touche(), QStringLiteral("F2"));
    EXPECT_EQ(f->Bouton(0).Touche(), QStringLiteral("Echap"));
    EXPECT_EQ(valider.TypeName(), QStringLiteral("StdBout"));
    EXPECT_FALSE(static_cast<QPushButton*>(valider.widget())->icon().isNull());
    pilote->clique(valider);
    EXPECT_EQ(f->journal, QStringList { "Bouton 1" });
    // A disabled button cannot be pressed, and its picture is greyed.
    valider.Enabled(false);
    const QIcon icone = static_cast<QPushButton*>(valider.widget())->icon();
    EXPECT_NE(icone.pixmap(16, QIcon::Disabled).toImage(), icone.pixmap(16, QIcon::Normal).toImage());
    pilote->clique(valider);
    EXPECT_EQ(f->journal.size(), 1);
}

TEST_F(Controles, LaCocheADesValeursZeroUnDeux)
{
    pilote->clique(f->Coche);
    EXPECT_EQ(f->Coche.Valeur(), 1);
    // Setting the value from code raises Click just as the mouse does, so one click and two
    // assignments give three journal lines.
    f->Coche.Valeur(2);
    EXPECT_EQ(f->Coche.Valeur(), 2);
    f->Coche.Valeur(0);
    EXPECT_EQ(f->journal, (QStringList { "Coche 1", "Coche 2", "Coche 0" }));
}

TEST_F(Controles, CadreEtiquetteEtForme)
{
    EXPECT_EQ(f->Texte.Container(), &f->Carre);
    EXPECT_EQ(f->Texte.Caption(), QStringLiteral("Compte :"));
    EXPECT_EQ(f->Carre.Caption(), QStringLiteral("Options générales"));
    EXPECT_EQ(f->Texte.TypeName(), QStringLiteral("StdLabel"));
    EXPECT_EQ(f->Carre.TypeName(), QStringLiteral("StdCarre"));
    // The shape is filled with its colour inside its border, transparent otherwise.
    QWidget* forme = f->Forme.widget();
    const QImage plein = forme->grab().toImage();
    EXPECT_EQ(plein.pixelColor(plein.width() / 2, plein.height() / 2),
        forms::couleurQt(Eclaircir(forms::couleurs::vbButtonFace)));
    f->Forme.BackStyle(0);
    const QImage vide = forme->grab().toImage();
    EXPECT_NE(vide.pixelColor(vide.width() / 2, vide.height() / 2),
        plein.pixelColor(plein.width() / 2, plein.height() / 2));
}

TEST_F(Controles, UneFenetreAvecSesControlesSeDessine)
{
    const QString chemin = QDir::temp().filePath(QStringLiteral("vurezo-qorctl-controles.png"));
    ASSERT_TRUE(pilote->capture(*f, chemin));
    EXPECT_FALSE(QImage(chemin).isNull());
    QFile::remove(chemin);
}

TEST_F(Controles, LeCrochetRapporteLesMessagesChoisis)
{
    f->Crochet.hWnd(f->hWnd());
    f->Crochet.AjouteMessage(WM_USER + 1);
    f->Crochet.AjouteMessage(WM_SIZE);
    // WM_USER is 1024, so the watched message is journaled as 1025 with its two parameters. Posted
    // messages wait in the queue until DoEvents runs.
    PostMessage(f->hWnd(), WM_USER + 1, 3, 7);
    PostMessage(f->hWnd(), WM_USER + 2, 0, 0); // not watched
    forms::DoEvents();
    EXPECT_EQ(f->journal, QStringList { "Message 1025 3 7" });
    f->journal.clear();
    f->widget()->resize(500, 300);
    forms::DoEvents();
    ASSERT_FALSE(f->journal.isEmpty());
    // WM_SIZE is 5. The last number depends on the window's size, so only the start of the line is
    // compared.
    EXPECT_TRUE(f->journal.last().startsWith(QStringLiteral("Message 5 0 ")))
        << f->journal.last().toStdString();
    EXPECT_EQ(f->Crochet.recoit(WM_SIZE, 0, 0), 1);
    EXPECT_EQ(f->Crochet.recoit(WM_HELP, 0, 0), 0);
}

// A message of the window watched is reported once, not once more by the application's filter.
TEST_F(Controles, LeCrochetRapporteChaqueMessageUneSeuleFois)
{
    f->Crochet.hWnd(f->hWnd());
    f->Crochet.AjouteMessage(WM_MOUSEWHEEL);
    QWidget* w = f->widget();
    const QPointF centre(w->width() / 2.0, w->height() / 2.0);
    QWheelEvent molette(centre, w->mapToGlobal(centre), QPoint(), QPoint(0, -120), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    // sendEvent delivers the event before it returns, so the journal can be read without DoEvents.
    QApplication::sendEvent(w, &molette);
    EXPECT_EQ(f->journal.size(), 1) << f->journal.join(u'|').toStdString();
}

TEST(Images, ChaqueGenreASonImageEtSonNom)
{
    for (int genre = 1; genre <= kNombreImages; ++genre) {
        const QImage image = imageBouton(genre, 32).toImage();
        ASSERT_FALSE(image.isNull()) << genre;
        // A picture can be non-null and yet wholly transparent, so the scan looks for one pixel
        // with some opacity and stops at the first.
        bool dessine = false;
        for (int y = 0; y < image.height() && !dessine; ++y)
            for (int x = 0; x < image.width() && !dessine; ++x)
                dessine = qAlpha(image.pixel(x, y)) > 0;
        EXPECT_TRUE(dessine) << genre;
    }
    // 0 and 27 lie just outside the valid kinds: both give a null picture rather than an error.
    EXPECT_TRUE(imageBouton(0).isNull());
    EXPECT_TRUE(imageBouton(27).isNull());
    EXPECT_EQ(nomImageBouton(1), QStringLiteral("Valider"));
    EXPECT_EQ(nomImageBouton(10), QStringLiteral("Note prise"));
    EXPECT_EQ(nomImageBouton(26), QStringLiteral("Séparateur"));
    EXPECT_EQ(nomImageBouton(27), QStringLiteral("Aucune"));
    // Pictures of different kinds differ.
    EXPECT_NE(imageBouton(9, 32).toImage(), imageBouton(10, 32).toImage());
}

// A colour with the results expected from Eclaircir and Assombrir, all with red in the low byte.
struct CasCouleur
{
    long couleur;
    long eclaircie;
    long assombrie;
};

// GoogleTest finds this function through the parameter's namespace, so it must stay beside
// CasCouleur.
void PrintTo(const CasCouleur& c, std::ostream* os)
{
    vztest::imprime(os, c.couleur);
}

class Couleurs : public ::testing::TestWithParam<CasCouleur>
{
};

TEST_P(Couleurs, EclaircirEtAssombrir)
{
    EXPECT_EQ(Eclaircir(GetParam().couleur), GetParam().eclaircie);
    EXPECT_EQ(Assombrir(GetParam().couleur), GetParam().assombrie);
}

// Lightening moves each component a third of the way to 255; darkening keeps three quarters of it.
// For 240, 120, 0 the first gives 240 + 15/3 = 245 (F5), 120 + 135/3 = 165 (A5) and 255/3 = 85
// (55), the second 180 (B4), 90 (5A) and 0.
INSTANTIATE_TEST_SUITE_P(Teintes, Couleurs,
    ::testing::Values(CasCouleur { 0x000000, 0x555555, 0x000000 },
        CasCouleur { 0xFFFFFF, 0xFFFFFF, 0xBFBFBF },
        // &HBBGGRR: red 240, green 120, blue 0.
        CasCouleur { 0x0078F0, 0x55A5F5, 0x005AB4 }),
    vztest::NomLisible());

TEST(Exports, MelangerEtLesMotsDUnLong)
{
    // The third argument is the percentage of the second colour. At 50, half of 255 is rounded up
    // to 128 (80) for both red and blue.
    EXPECT_EQ(Melanger(0x000000, 0xFFFFFF, 0), 0x000000);
    EXPECT_EQ(Melanger(0x000000, 0xFFFFFF, 100), 0xFFFFFF);
    EXPECT_EQ(Melanger(0x0000FF, 0xFF0000, 50), 0x800080);
    // The first argument goes to the low word: 15 * 65536 + 120 = 983160.
    const long l = QorMakeLong(120, 15);
    EXPECT_EQ(QorLoWord(l), 120);
    EXPECT_EQ(QorHiWord(l), 15);
    // The width is in the low word, so only that word is compared. The optional last argument
    // limits how many characters are measured.
    const long mesure = GetTextExtent(nullptr, QStringLiteral("999 999 999.99"));
    EXPECT_GT(QorLoWord(mesure), QorLoWord(GetTextExtent(nullptr, QStringLiteral("999"))));
    EXPECT_EQ(
        GetTextExtent(nullptr, QStringLiteral("AAAA"), 2), GetTextExtent(nullptr, QStringLiteral("AA")));
}

TEST(Exports, LesDisquesParLeurDossier)
{
    reinitialiseEtat();
    EXPECT_GT(GetDiskTotal(QDir::tempPath()), 0);
    EXPECT_GE(GetDiskTotal(QDir::tempPath()), GetDiskFree(QDir::tempPath()));
    QStringList demandes;
    // A drive given by number is turned into a folder by this resolver. It refers to the local
    // demandes, so it must not stay installed once the test ends.
    resolveurLecteurs([&](int lecteur) {
        demandes << QString::number(lecteur);
        return QDir::tempPath();
    });
    EXPECT_GT(GetDiskTotal(3), 0);
    EXPECT_EQ(demandes, QStringList { "3" });
    EXPECT_EQ(GetDiskFree(QStringLiteral("/pas/de/tel/dossier/ici")), 0);
    reinitialiseEtat();
}

TEST(Exports, GestFlechesRendLeModePrecedent)
{
    reinitialiseEtat();
    // Each call returns the mode it replaces: 0 after the reset, then the -1 just set.
    EXPECT_EQ(GestFleches(-1), 0);
    EXPECT_EQ(GestFleches(0), -1);
    EXPECT_EQ(modeFleches(), 0);
}

TEST(Exports, MoveToRendLePointPrecedent)
{
    Point courant { 10, 20 };
    const Point avant = MoveTo(courant, 300, 40);
    EXPECT_EQ(avant.x, 10);
    EXPECT_EQ(avant.y, 20);
    EXPECT_EQ(courant.x, 300);
    EXPECT_EQ(courant.y, 40);
}

TEST(Exports, LImpressionSArreteParLesCrochetsDuMoteur)
{
    reinitialiseEtat();
    StopImpression(); // nothing installed: nothing to stop
    int arrets = 0;
    long remise = 0;
    // The first hook runs on StopImpression, the second receives the value given to ResetPrinter.
    // arrets ends at 1 because the call made before the hooks were installed is not replayed.
    crochetsImpression([&] { ++arrets; }, [&](long imprimante) { remise = imprimante; });
    StopImpression();
    ResetPrinter(42);
    EXPECT_EQ(arrets, 1);
    EXPECT_EQ(remise, 42);
    reinitialiseEtat();
    // A zero handle gives task 0, while a non-zero one that this test never created still gives
    // the current task.
    EXPECT_EQ(QORGetWindowTask(0), 0);
    EXPECT_EQ(QORGetWindowTask(0x1234), QORGetCurrentTask());
}

} // namespace
