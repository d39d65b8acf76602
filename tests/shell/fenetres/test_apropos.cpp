// The splash and about windows through the forms test driver: the about window filled from the
// delivered package and closed by Escape, the splash window sized to its picture and gone at the
// first tick after another window shows, or after 3 seconds once the main window is visible.

#include "shell/fenetres/apropos.h"

#include "company/poste.h"
#include "core/fenetres/chainefenetre.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/forms/pilote.h"
#include "platform/res/qorres.h"
#include "platform/vb/horloge.h"
#include "shell/astuces.h"
#include "session/commandes.h"
#include "shell/fenetres/astuces.h"
#include "session/ressource.h"
#include "tests/session/societe_test.h"

using namespace shell;
using namespace session;

namespace {

// A driver replaces the test main's screen, and the configuration package is built into the
// temporary folder and loaded, so the windows are filled from delivered resources. Windows are
// opened by name or by instance, then looked up again through the driver, where a null result
// means the window is gone. The tests of the splash's closing freeze the clock and call the
// timer's handler themselves, so they wait for no real time.
class AProposFenetres : public SocieteTest
{
protected:
    void SetUp() override
    {
        SocieteTest::SetUp();
        ecran.reset(); // the windows' screen of the test main answers through the driver
        pilote = std::make_unique<forms::Pilote>();
        QStringList erreurs;
        const QString paquet = tmp.path() + QStringLiteral("/config.ars");
        ASSERT_TRUE(qorres::construitPaquet(QStringLiteral(VZ_SOURCES "/resources/config"), paquet, erreurs));
        ASSERT_TRUE(InitRessource(paquet));
        // The about window must repeat these two values: the title in LabelTitre, and the
        // workstation's name at the end of LabelVersion.
        core::programme().TitreApplication = QStringLiteral("BRENNAC - Vurezo");
        company::EcritIdentifiant(QStringLiteral("PC-COMPTA"));
        enregistreFenetres();
    }
    void TearDown() override
    {
        // The driver goes before the base fixture is taken down, the reverse of the set-up order.
        pilote.reset();
        SocieteTest::TearDown();
    }
    std::unique_ptr<forms::Pilote> pilote;
};

// A window standing for the main window ("frmMenu"), and another one.
class Principale : public forms::Form
{
public:
    Principale()
        : Form(QStringLiteral("frmMenu"))
    {
    }
};
class ListeDesSocietes : public forms::Form
{
public:
    ListeDesSocietes()
        : Form(QStringLiteral("frmChoixSoc"))
    {
    }
};

TEST_F(AProposFenetres, LeMenuOuvreLaFenetreRempliePuisEchapLaFerme)
{
    ASSERT_TRUE(OuvreFenetreParNom(QStringLiteral("frmAbout")));
    // The cast gives null both when no such window is open and when it has another type, so the
    // single assertion below covers the two cases.
    auto* f = dynamic_cast<frmAbout*>(pilote->fenetre(QStringLiteral("frmAbout")));
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->Visible());
    EXPECT_EQ(f->Caption(), QStringLiteral("A propos..."));
    EXPECT_EQ(f->LabelTitre.Caption(), QStringLiteral("BRENNAC - Vurezo"));
    EXPECT_TRUE(f->LabelVersion.Caption().startsWith(QStringLiteral("Version 1.00 du ")));
    EXPECT_TRUE(f->LabelVersion.Caption().endsWith(QStringLiteral("\nIdentifiant ordinateur : PC-COMPTA")));
    EXPECT_TRUE(f->LabelCopyright.Caption().contains(QStringLiteral("BRENNAC")));
    EXPECT_FALSE(f->LabelTexteLoi.Caption().isEmpty());
    EXPECT_FALSE(f->ImageProduit.Picture().isNull());
    // Escape typed is treated as F2, which presses the button.
    pilote->touche(forms::vbKeyEscape);
    // Pending events run before the window is looked up again. From here f must not be used, since
    // the window it points to is expected to be gone.
    forms::DoEvents();
    EXPECT_EQ(pilote->fenetre(QStringLiteral("frmAbout")), nullptr);
    EXPECT_TRUE(pilote->messages().boites().isEmpty());
}

TEST_F(AProposFenetres, LeSplashPartDesQuUneAutreFenetreSAffiche)
{
    // The fraction .5 is noon. The clock never moves in this test, so the splash can only leave
    // because of the other window, not because of elapsed time.
    vb::Horloge::fixe(vb::DateVB(46000.5));
    auto& splash = forms::Instance<frmSplashScreen>();
    splash.ActiveSplash();
    EXPECT_TRUE(splash.Visible());
    const QPixmap image = splash.PicQor.Picture();
    ASSERT_FALSE(image.isNull());
    // The form's width counts 15 units to a pixel: a picture 400 pixels wide gives (400 + 2) * 15
    // = 6030.
    EXPECT_EQ(splash.Width(), (image.width() + 2) * 15.0) << "the picture and one pixel around";
    splash.Timer1_Timer();
    EXPECT_TRUE(splash.Loaded()) << "nothing else is shown yet";
    // This window is not the main one, so no delay applies and the very next tick must close the
    // splash.
    forms::Nouvelle<ListeDesSocietes>().Show();
    splash.Timer1_Timer();
    EXPECT_EQ(pilote->fenetre(QStringLiteral("frmSplashScreen")), nullptr);
}

TEST_F(AProposFenetres, LeSplashPartTroisSecondesApresQueLaFenetrePrincipaleEstVisible)
{
    vb::Horloge::fixe(vb::DateVB(46000.5));
    auto& menu = forms::Nouvelle<Principale>();
    menu.Show();
    ActiveSplash();
    auto* splash = dynamic_cast<frmSplashScreen*>(pilote->fenetre(QStringLiteral("frmSplashScreen")));
    ASSERT_NE(splash, nullptr);
    // At 2.5 seconds the splash must still be there. The further second brings the total to 3.5,
    // past the limit of 3, so the next tick closes it.
    vb::Horloge::avance(2.5);
    splash->Timer1_Timer();
    ASSERT_NE(pilote->fenetre(QStringLiteral("frmSplashScreen")), nullptr);
    vb::Horloge::avance(1);
    splash->Timer1_Timer();
    EXPECT_EQ(pilote->fenetre(QStringLiteral("frmSplashScreen")), nullptr);
}

// The splash stays above the main window, shown without taking the activation, until its timer
// closes it.
TEST_F(AProposFenetres, LeSplashResteAuDessusSansPrendreLActivation)
{
    vb::Horloge::fixe(vb::DateVB(46000.5));
    auto& menu = forms::Nouvelle<Principale>();
    menu.Show();
    forms::DoEvents();
    ActiveSplash();
    auto* splash = dynamic_cast<frmSplashScreen*>(pilote->fenetre(QStringLiteral("frmSplashScreen")));
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(splash->Visible());
    EXPECT_TRUE(splash->widget()->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(splash->widget()->testAttribute(Qt::WA_ShowWithoutActivating));
    // No tick is run in this test, so the splash is unloaded by hand.
    forms::Unload(*splash);
}

TEST_F(AProposFenetres, Images)
{
    const QByteArray dossier = qgetenv("VZ_IMAGES");
    if (dossier.isEmpty()) GTEST_SKIP() << "VZ_IMAGES names the folder of the pictures";
    const QString d = QString::fromLocal8Bit(dossier);
    auto& splash = forms::Instance<frmSplashScreen>();
    splash.ActiveSplash();
    EXPECT_TRUE(pilote->capture(splash, d + QStringLiteral("/demarrage.png")));
    splash.FinSplashScreen();
    ASSERT_TRUE(OuvreFenetreParNom(QStringLiteral("frmAbout")));
    EXPECT_TRUE(pilote->capture(*pilote->fenetre(QStringLiteral("frmAbout")), d + QStringLiteral("/a-propos.png")));
    pilote->touche(forms::vbKeyEscape);
    // The tips are written as single-byte text, where \xea is "ê". The escape ends by itself at
    // the "t", which is not a hexadecimal digit.
    ecrit(donnees() + QStringLiteral("/Astuces.dat"),
        "Les touches F2 et Echap valident et quittent toutes les fen\xeatres.\r\n");
    // Set before the tip is opened, as it acts once the window is shown. It refers to this
    // function's locals, so it has to run before the test returns.
    pilote->quandAffichee(QStringLiteral("Astuces"), [&](forms::Form& f) {
        EXPECT_TRUE(pilote->capture(f, d + QStringLiteral("/astuce-du-jour.png")));
        pilote->touche(forms::vbKeyEscape);
    });
    AfficheAstuce(false);
    forms::DoEvents();
}

} // namespace
