/*
 * Drives the real main window through a forms pilot, from loading to closing, inside a temporary
 * folder that stands for both the machine and the program folder. A test builds the configuration
 * package first and then shows the window; without the package, loading fails. Once loaded, the
 * window receives the status text and the report keys, and closing it runs the end-of-program
 * callback. State, resources and startup services are global to the process, so the fixture resets
 * them on both sides of a test.
 */
#include "shell/frmmenu.h"

#include "core/environnement.h"
#include "core/etat.h"
#include "core/statut.h"
#include "core/touches.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/forms/pilote.h"
#include "platform/res/qorres.h"
#include "platform/vb/erreur.h"
#include "platform/win/chemins.h"
#include "platform/win/machine.h"
#include "shell/demarrage.h"
#include "shell/ressource.h"
#include "tests/shell/paquet_test.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace shell;

class FenetrePrincipale : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // State left by an earlier test in the same process would otherwise be seen by the window
        // when it loads.
        core::reinitialiseEtat();
        reinitialiseRessource();
        ASSERT_TRUE(temp.isValid());
        win::definitRacineMachine(temp.filePath(QStringLiteral("machine")));
        win::definitDossierProgramme(temp.path());
        // Only the address is handed over: the object belongs to the fixture, so TearDown must
        // withdraw it before the fixture is destroyed.
        core::installeServicesDemarrage(&services);
    }
    void TearDown() override
    {
        core::installeServicesDemarrage(nullptr);
        core::reinitialiseEnvironnement();
        win::definitDossierProgramme(QString());
        win::definitRacineMachine(QString());
        reinitialiseRessource();
        core::reinitialiseEtat();
    }
    // Left out of SetUp because one test needs the package to be absent.
    void paquet() { construitPaquetTest(temp.path(), QStringLiteral("config.ars"), kClesIdentite); }
    forms::Pilote pilote;
    QTemporaryDir temp;
    ServicesDemarrageProgramme services;
};

TEST_F(FenetrePrincipale, PorteLeTitreEtLeTexteDEtat)
{
    paquet();
    frmMenu& menu = forms::Instance<frmMenu>();
    menu.Show();
    ASSERT_TRUE(menu.Loaded());
    EXPECT_EQ(menu.Caption(), QStringLiteral("BRENNAC - Vurezo"));
    EXPECT_EQ(menu.lblBienvenue.Caption(), QStringLiteral("Bienvenue chez BRENNAC"));
    core::AfficheStatut(QStringLiteral("Ouverture du dossier"));
    EXPECT_EQ(menu.PanMes.Caption(), QStringLiteral("Ouverture du dossier"));
    EXPECT_EQ(core::TexteStatut(), QStringLiteral("Ouverture du dossier"));
    forms::Unload(menu);
    // With no window to show it, the text is not kept for later: TexteStatut answers an empty
    // string.
    core::AfficheStatut(QStringLiteral("sans fenêtre"));
    EXPECT_EQ(core::TexteStatut(), QString());
}

// Once the main window is up, the report keys reach the system data module; its unload unplugs it.
TEST_F(FenetrePrincipale, LesTouchesDuRapportServentDesSonChargement)
{
    paquet();
    frmMenu& menu = forms::Instance<frmMenu>();
    menu.Show();
    ASSERT_TRUE(menu.Loaded());
    core::programme().LigneCommande = QStringLiteral("vurezo AUTOTEST");
    const QString autotest = win::cheminLinux(QStringLiteral("C:\\autotest.txt"));
    // Ctrl+Shift+W is sent with AUTOTEST on the command line; the file it creates is the visible
    // proof that the key reached its handler.
    core::TouchesRapportForm(menu, 'W', forms::vbCtrlMask | forms::vbShiftMask);
    EXPECT_TRUE(QFile::exists(autotest));
    // Removed so that the last check can fail only if the second keystroke writes the file again.
    QFile::remove(autotest);
    forms::Unload(menu);
    forms::Form autre(QStringLiteral("frmAutre"));
    core::TouchesRapportForm(autre, 'W', forms::vbCtrlMask | forms::vbShiftMask);
    EXPECT_FALSE(QFile::exists(autotest));
}

// Closing the main window ends the program: it is not left running hidden, holding the
// single-instance guard.
TEST_F(FenetrePrincipale, LaFermerTermineLeProgramme)
{
    paquet();
    int fins = 0;
    // Replaces the real end of the program with a counter. The lambda holds a reference to a local
    // variable, so it has to be uninstalled before the test returns.
    installeFinProgramme([&fins] { ++fins; });
    frmMenu& menu = forms::Instance<frmMenu>();
    menu.Show();
    ASSERT_TRUE(menu.Loaded());
    EXPECT_EQ(fins, 0);
    // Closes as a user does, by the system box, where the other tests call Unload directly.
    pilote.fermeParCaseSysteme(menu);
    EXPECT_FALSE(forms::Instance<frmMenu>().Loaded());
    EXPECT_EQ(fins, 1);
    installeFinProgramme({});
}

TEST_F(FenetrePrincipale, SansPaquetElleSeFermeAuChargement)
{
    frmMenu& menu = forms::Instance<frmMenu>();
    // No package was built here. The error leaves Show after one message box, and the window must
    // not remain half loaded.
    EXPECT_THROW(menu.Show(), vb::Erreur);
    EXPECT_FALSE(forms::Instance<frmMenu>().Loaded());
    ASSERT_EQ(pilote.messages().boites().size(), 1);
    EXPECT_TRUE(pilote.messages().boites().first().texte.startsWith(
        QStringLiteral("Erreur lors de l'initialisation")));
}

// A picture of the main window as a new user first sees it: written when VZ_IMAGES names a folder.
TEST_F(FenetrePrincipale, ImageAuDemarrage)
{
    // Without the variable the test is skipped, not failed, so an ordinary run writes no picture.
    const QString dossier = qEnvironmentVariable("VZ_IMAGES");
    if (dossier.isEmpty()) GTEST_SKIP() << "VZ_IMAGES n'est pas défini";
    paquet();
    frmMenu& menu = forms::Instance<frmMenu>();
    menu.Show();
    // Set before the capture so that the status panel is not blank in the picture.
    core::AfficheStatut(QStringLiteral("Prêt"));
    QDir().mkpath(dossier);
    EXPECT_TRUE(pilote.capture(menu, dossier + QStringLiteral("/vurezo-fenetre-principale.png")));
}
