/*
 * Runs the program's entry, Main, against two recording doubles, one for the system calls of the
 * instance guard and one for the startup steps, then checks what was called and which issue came
 * back. Each fixture test starts from a temporary folder holding a test package and a redirected
 * machine root. The command line is put in core::programme(), Main reads it there, and its results
 * are looked for in demarrage(), in the doubles and in the message boxes. The last test runs the
 * real system services instead of the double.
 */
#include "shell/demarrage.h"

#include "core/etat.h"
#include "core/processus.h"
#include "core/registre.h"
#include "core/ecranscript.h"
#include "platform/res/qorres.h"
#include "platform/win/chemins.h"
#include "platform/win/machine.h"
#include "session/ressource.h"
#include "tests/session/paquet_test.h"

#include "tests/support/noms.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace shell;
using namespace session;

namespace {

// The system's side of the guard, with a mutex another instance may already hold.
class InstanceFactice : public ServicesInstance
{
public:
    // The fixed number has no meaning of its own: finding it again in MessageInstance and in
    // diffuse proves that the registered message is the one kept and broadcast.
    std::uint32_t RegisterWindowMessage(const QString& nom) override
    {
        messageEnregistre = nom;
        return 0xC123;
    }
    // The name is noted before the answer, so a refused request can still be checked by its name.
    bool CreeMutexInstance(const QString& nom) override
    {
        mutexDemande = nom;
        return !dejaTenu;
    }
    void Diffuse(std::uint32_t message) override { diffuse = message; }
    bool dejaTenu = false;
    QString messageEnregistre;
    QString mutexDemande;
    std::uint32_t diffuse = 0;
};

class EtapesEspionnes : public EtapesDemarrage
{
public:
    // Only the base and the force flag are kept, in one string: a forced VELNOR gives "VELNOR
    // force", a plain one "VELNOR".
    bool InstalleServeurOLE(const QString& base, const QString&, bool force) override
    {
        installations.append(base + (force ? QStringLiteral(" force") : QString()));
        return installe;
    }
    void EnregistreServeurOLE(const QString& base, const QString&) override { alignes.append(base); }
    void ActiveSplash() override { splash = true; }
    void AfficheMenu() override { menu = true; }
    // False lets Main go on to the menu; a test sets it to true to make the installation end the
    // program.
    bool installe = false;
    QStringList installations;
    QStringList alignes;
    bool splash = false;
    bool menu = false;
};

} // namespace

class Demarrage : public ::testing::Test
{
protected:
    // A fatal failure here skips the test body, but TearDown still runs.
    void SetUp() override
    {
        ASSERT_TRUE(temp.isValid());
        win::definitRacineMachine(temp.filePath(QStringLiteral("machine")));
        construitPaquetTest(temp.path(), QStringLiteral("config.ars"), kClesIdentite);
        core::programme().RepProgramme = temp.path();
    }
    // The root outlives the fixture, so it is reset while the temporary folder still exists.
    void TearDown() override { win::definitRacineMachine(QString()); }
    // Main receives only the doubles, so the line must be in place before the call.
    IssueDemarrage demarre(const QString& ligne)
    {
        core::programme().LigneCommande = ligne;
        return Main(etapes, instance);
    }
    // The state of a new process: gone, the package closed, before the folder.
    QTemporaryDir temp;
    core::Processus processus { core::Processus::Plateforme::Neuve };
    core::EcranScript ecran;
    InstanceFactice instance;
    EtapesEspionnes etapes;
};

TEST_F(Demarrage, SansSwitchLeSplashPuisLaFenetrePrincipaleSansGarde)
{
    EXPECT_EQ(demarre(QString()), IssueDemarrage::Continue);
    EXPECT_TRUE(etapes.splash);
    EXPECT_TRUE(etapes.menu);
    EXPECT_EQ(core::programme().LgCodeDossier, 8);
    EXPECT_TRUE(demarrage().LienComptableActif);
    EXPECT_EQ(core::programme().TitreApplication, QStringLiteral("BRENNAC - Vurezo"));
    EXPECT_EQ(etapes.installations, QStringList({ QStringLiteral("VELNOR") }));
    EXPECT_EQ(etapes.alignes, QStringList({ QStringLiteral("VELNOR") }));
    // Without a switch no mutex is requested, yet the message is still registered under the
    // instance's name.
    EXPECT_TRUE(demarrage().SansMutex);
    EXPECT_TRUE(instance.mutexDemande.isEmpty());
    EXPECT_EQ(instance.messageEnregistre, QStringLiteral("BRENNAC_ORVELIA_Vurezo"));
    EXPECT_EQ(demarrage().MessageInstance, 0xC123u);
}

// The entry runs before the main window's loading has set RepProgramme: the running program's own
// folder is recorded, with its "\\", as the maker's other programs read it.
TEST_F(Demarrage, LeCheminDuProgrammeEstEcritSousLaCleDuFabricant)
{
    // Undoes what SetUp stored, so the folder written can only come from definitDossierProgramme.
    core::programme().RepProgramme.clear();
    win::definitDossierProgramme(temp.path());
    demarre(QString());
    win::definitDossierProgramme(QString());
    EXPECT_EQ(core::LitRegistre(core::HKEY_LOCAL_MACHINE,
                  QStringLiteral("SOFTWARE\\BRENNAC\\ORVELIA\\BRENNAC\\HAUTE"), QString()),
        win::cheminWindows(temp.path()) + QStringLiteral("\\"));
}

TEST_F(Demarrage, RegServerOleInstalleEnForcantPuisTermine)
{
    // A single entry in the list also shows that no ordinary installation follows the forced one.
    EXPECT_EQ(demarre(QStringLiteral("/regserverole")), IssueDemarrage::Fin);
    EXPECT_EQ(etapes.installations, QStringList({ QStringLiteral("VELNOR force") }));
    EXPECT_FALSE(etapes.menu);
}

TEST_F(Demarrage, UnServeurQuiVientDEtreInstalleTermineLeProgramme)
{
    etapes.installe = true;
    EXPECT_EQ(demarre(QStringLiteral("/SILENT")), IssueDemarrage::Fin);
    // The switches have been read before the installation stops the program.
    EXPECT_TRUE(demarrage().ModeSilencieux);
    EXPECT_FALSE(etapes.menu);
}

struct CasSplash
{
    const char* ligne;
    bool splash;
    friend void PrintTo(const CasSplash& c, std::ostream* os) { *os << c.ligne; }
};
class SplashSelonLaLigne : public Demarrage, public ::testing::WithParamInterface<CasSplash>
{
};
TEST_P(SplashSelonLaLigne, DebugEtDerSocLeSuppriment)
{
    demarre(QString::fromUtf8(GetParam().ligne));
    EXPECT_EQ(etapes.splash, GetParam().splash);
    EXPECT_TRUE(etapes.menu);
}
// Case does not matter and a value after the colon changes nothing, but "DEBUG" without its slash
// is no switch and leaves the splash.
INSTANTIATE_TEST_SUITE_P(Main, SplashSelonLaLigne,
    ::testing::Values(CasSplash { "/DEBUG", false }, CasSplash { "/dersoc", false },
        CasSplash { "/DERSOC:SOC1", false }, CasSplash { "/SILENT", true }, CasSplash { "DEBUG", true }),
    vztest::NomLisible());

TEST_F(Demarrage, EnDebugLAliasDuServeurFinancierEstAligne)
{
    demarre(QStringLiteral("/DEBUG"));
    EXPECT_EQ(etapes.alignes, QStringList({ QStringLiteral("VELNOR"), QStringLiteral("FINANCIER") }));
}

struct CasGarde
{
    const char* ligne;
    bool garde;
    friend void PrintTo(const CasGarde& c, std::ostream* os) { *os << c.ligne; }
};
class GardeSelonLaLigne : public Demarrage, public ::testing::WithParamInterface<CasGarde>
{
};
TEST_P(GardeSelonLaLigne, SeulMutexSansNomutexNiDebugArreteUneSecondeInstance)
{
    // The mutex is held in every case, so a line that goes on shows that the guard was not
    // applied.
    instance.dejaTenu = true;
    const IssueDemarrage issue = demarre(QString::fromUtf8(GetParam().ligne));
    if (GetParam().garde) {
        EXPECT_EQ(issue, IssueDemarrage::Fin);
        EXPECT_EQ(instance.mutexDemande, QStringLiteral("Mutex_BRENNAC_ORVELIA_Vurezo"));
        // The second instance broadcasts the registered message before it ends, and shows no box.
        EXPECT_EQ(instance.diffuse, 0xC123u);
        EXPECT_FALSE(etapes.menu);
        EXPECT_TRUE(ecran.boites().isEmpty());
    } else {
        EXPECT_EQ(issue, IssueDemarrage::Continue);
        EXPECT_EQ(instance.diffuse, 0u);
    }
}
// /NOMUTEX and /DEBUG each win over a /MUTEX on the same line; an empty line asks for no guard.
INSTANTIATE_TEST_SUITE_P(Main, GardeSelonLaLigne,
    ::testing::Values(CasGarde { "/MUTEX", true }, CasGarde { "/mutex", true },
        CasGarde { "/NOMUTEX", false }, CasGarde { "/nomutex", false }, CasGarde { "/MUTEX /NOMUTEX", false },
        CasGarde { "/MUTEX /DEBUG", false }, CasGarde { "", false }),
    vztest::NomLisible());

TEST_F(Demarrage, LaPremiereInstanceAvecMutexContinue)
{
    EXPECT_EQ(demarre(QStringLiteral("/MUTEX")), IssueDemarrage::Continue);
    EXPECT_TRUE(demarrage().MutexTenu);
}

TEST(IdentifiantInstance, LesAntislashsDeviennentDesSoulignes)
{
    // The underscore also joins the three parts. Windows reads a backslash in a mutex name as a
    // namespace separator, so none may remain.
    EXPECT_EQ(IdentifiantInstance(
                  QStringLiteral("BRE\\NNAC"), QStringLiteral("OR\\VELIA"), QStringLiteral("Vurezo")),
        QStringLiteral("BRE_NNAC_OR_VELIA_Vurezo"));
}

TEST_F(Demarrage, SansPaquetNiIdentiteNiGardeMaisLaFenetrePrincipaleEssaie)
{
    // SetUp has already built the package, so it is removed here before Main looks for it. /MUTEX
    // then has no effect, while /DERSOC is still obeyed.
    QFile::remove(temp.filePath(QStringLiteral("config.ars")));
    EXPECT_EQ(demarre(QStringLiteral("/MUTEX /DERSOC")), IssueDemarrage::Continue);
    EXPECT_TRUE(etapes.installations.isEmpty());
    EXPECT_TRUE(instance.messageEnregistre.isEmpty());
    EXPECT_TRUE(demarrage().DemarrageDerSoc);
    EXPECT_FALSE(etapes.splash);
    EXPECT_TRUE(etapes.menu);
    ASSERT_EQ(ecran.boites().size(), 1);
    EXPECT_TRUE(ecran.boites().first().texte.startsWith(
        QStringLiteral("Erreur lors de l'initialisation")));
}

TEST(ServicesInstanceSysteme, UnSecondMutexDuMemeNomEstRefuseEtLesMessagesOntUnNumeroCommun)
{
    ServicesInstanceSysteme systeme;
    // The process number keeps two test runs on one machine from sharing the mutex.
    const QString nom = QStringLiteral("Mutex_Test_%1").arg(QCoreApplication::applicationPid());
    EXPECT_TRUE(systeme.CreeMutexInstance(nom));
    EXPECT_FALSE(systeme.CreeMutexInstance(nom));
    // Windows compares message names without regard to case, so both spellings must give one
    // number.
    EXPECT_EQ(systeme.RegisterWindowMessage(QStringLiteral("BRENNAC_ORVELIA_Vurezo")),
        systeme.RegisterWindowMessage(QStringLiteral("brennac_orvelia_vurezo")));
}
