// Installing the automation server: the program's libVelnor.so copied into the maker's shared
// folder when the copy there is missing or older (always when forced), recorded in our registry
// before the start goes on, the message unless silent; an alias pointed at our class only while it
// names no other product's class.

#include "core/ecranscript.h"
#include "core/etat.h"
#include "core/ini.h"
#include "core/processus.h"
#include "core/registre.h"
#include "platform/automation/automation.h"
#include "platform/win/machine.h"
#include "session/repertoireapplication.h"
#include "shell/demarrage.h"
#include "shell/installation.h"
#include "tests/support/fichiers.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class InstallationServeur : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        for (const char* d : { "machine", "programme", "communs/BRENNAC" })
            QDir(tmp.path()).mkpath(QString::fromLatin1(d));
        win::definitRacineMachine(tmp.path() + QStringLiteral("/machine"));
        core::programme().RepProgramme = vztest::dossierWindows(tmp.path() + QStringLiteral("/programme")).chopped(1);
        core::EcritRegistre(core::HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\MICROSOFT\\Windows\\CurrentVersion"),
            QStringLiteral("CommonFilesDir"), vztest::dossierWindows(tmp.path() + QStringLiteral("/communs")).chopped(1), true);
        ASSERT_TRUE(QFile::copy(QStringLiteral(VZ_VELNOR), source()));
        date(source(), QDateTime(QDate(2009, 3, 1), QTime(10, 0)));
    }
    void TearDown() override
    {
        ecran.vide();
        win::definitRacineMachine({});
    }
    QString source() const { return tmp.path() + QStringLiteral("/programme/libVelnor.so"); }
    QString installe() const { return tmp.path() + QStringLiteral("/communs/BRENNAC/libVelnor.so"); }
    static void date(const QString& f, const QDateTime& d)
    {
        QFile fichier(f);
        ASSERT_TRUE(fichier.open(QIODevice::ReadWrite));
        ASSERT_TRUE(fichier.setFileTime(d, QFileDevice::FileModificationTime));
    }
    void copieInstallee(const QDateTime& d, const QByteArray& contenu = "ancienne copie")
    {
        vztest::ecrit(installe(), contenu);
        date(installe(), d);
    }
    QString enregistree() const { return automation::BibliothequeServeur(QStringLiteral("VELNOR.ClsProjet")); }

    QTemporaryDir tmp;
    core::Processus processus { core::Processus::Plateforme::Neuve };
    core::EcranScript ecran;
};

TEST_F(InstallationServeur, UneCopieAbsenteEstInstalleeEtEnregistreeAvantDeContinuer)
{
    EXPECT_TRUE(shell::InstalleServeurOLE(shell::BaseServeurOLE, QString()));
    EXPECT_EQ(vztest::contenu(installe()), vztest::contenu(source()));
    EXPECT_EQ(QFileInfo(enregistree()).canonicalFilePath(), QFileInfo(installe()).canonicalFilePath());
    ASSERT_EQ(ecran.boites().size(), 1);
    EXPECT_EQ(ecran.boites().first().texte,
        QStringLiteral("Une mise à jour a été effectuée. Le logiciel va se fermer et vous pourrez ensuite le relancer."));
}

TEST_F(InstallationServeur, UneCopiePlusAncienneEstRemplacee)
{
    copieInstallee(QDateTime(QDate(2008, 1, 1), QTime(10, 0)));
    EXPECT_TRUE(shell::InstalleServeurOLE(shell::BaseServeurOLE, QString()));
    EXPECT_EQ(vztest::contenu(installe()), vztest::contenu(source()));
}

TEST_F(InstallationServeur, UneCopieDeLaMemeDateOuPlusRecenteResteSaufForcee)
{
    copieInstallee(QDateTime(QDate(2009, 3, 1), QTime(10, 0)));
    EXPECT_FALSE(shell::InstalleServeurOLE(shell::BaseServeurOLE, QString()));
    copieInstallee(QDateTime(QDate(2010, 1, 1), QTime(10, 0)), "plus recente");
    EXPECT_FALSE(shell::InstalleServeurOLE(shell::BaseServeurOLE, QString()));
    EXPECT_EQ(vztest::contenu(installe()), QByteArray("plus recente"));
    EXPECT_TRUE(ecran.boites().isEmpty());
    // "/REGSERVEROLE" forces it, silently with "/SILENT".
    shell::demarrage().ModeSilencieux = true;
    EXPECT_TRUE(shell::InstalleServeurOLE(shell::BaseServeurOLE, QString(), true));
    EXPECT_EQ(vztest::contenu(installe()), vztest::contenu(source()));
    EXPECT_TRUE(ecran.boites().isEmpty());
    EXPECT_FALSE(enregistree().isEmpty());
}

TEST_F(InstallationServeur, SansLeDossierDuFabricantRienNEstFait)
{
    QDir(tmp.path() + QStringLiteral("/communs/BRENNAC")).removeRecursively();
    EXPECT_FALSE(shell::InstalleServeurOLE(shell::BaseServeurOLE, QString()));
    EXPECT_FALSE(QFile::exists(installe()));
    EXPECT_TRUE(enregistree().isEmpty());
    EXPECT_TRUE(ecran.boites().isEmpty());
}

TEST_F(InstallationServeur, LAliasDUnAutreProduitNEstJamaisDetourne)
{
    ASSERT_TRUE(shell::InstalleServeurOLE(shell::BaseServeurOLE, QString()));
    const QString notre = core::LitRegistre(core::HKEY_CLASSES_ROOT, QStringLiteral("VELNOR.ClsProjet\\Clsid"), QString());
    ASSERT_FALSE(notre.isEmpty());
    // Another product's class, registered with its own library.
    automation::EcritClasse(QStringLiteral("AUTREPRODUIT.ClsProjet"), QStringLiteral("{11111111-2222-3333-4444-555555555555}"),
        tmp.path() + QStringLiteral("/autre.so"));
    EXPECT_FALSE(shell::AligneClsidServeur(shell::BaseServeurOLE, QStringLiteral("AUTREPRODUIT")));
    EXPECT_EQ(core::LitRegistre(core::HKEY_CLASSES_ROOT, QStringLiteral("AUTREPRODUIT.ClsProjet\\Clsid"), QString()),
        QStringLiteral("{11111111-2222-3333-4444-555555555555}"));
    // The product's own alias, not registered by anyone, is pointed at our class.
    EXPECT_TRUE(shell::AligneClsidServeur(shell::BaseServeurOLE, QStringLiteral("VUREZOV4")));
    EXPECT_EQ(core::LitRegistre(core::HKEY_CLASSES_ROOT, QStringLiteral("VUREZOV4.ClsProjet\\Clsid"), QString()), notre);
    EXPECT_FALSE(shell::AligneClsidServeur(shell::BaseServeurOLE, QStringLiteral("VUREZOV4"))) << "already aligned";
    EXPECT_FALSE(shell::AligneClsidServeur(shell::BaseServeurOLE, QString()));
}

// A product's program folder: the maker's key when it names an existing folder; otherwise, when
// asked, the folder of the program registered for the client's class, else the folder the user
// chooses, written back under the key. Without asking, a key naming nothing gives nothing.
TEST_F(InstallationServeur, LeRepertoireDUnProduitVientDeSaCleSinonDeSaClasseSinonDeLUtilisateur)
{
    const QString programme = vztest::dossierWindows(tmp.path() + QStringLiteral("/programme"));
    const QString cle = QStringLiteral("SOFTWARE\\BRENNAC\\ORVELIA\\VANTELIS\\HAUTE");
    EXPECT_EQ(session::RepertoireApplication(QStringLiteral("vantelis "), QStringLiteral("Haute"), false),
        QString());
    EXPECT_TRUE(ecran.choixDossiers().isEmpty()) << "nothing asked without asking";

    // The user's choice, written back under the key.
    ecran.repondsDossier(programme.chopped(1));
    EXPECT_EQ(session::RepertoireApplication(QStringLiteral("VANTELIS"), QStringLiteral("HAUTE")), programme);
    EXPECT_EQ(ecran.choixDossiers(), QStringList({ session::TitreChoixRepertoireApplication }));
    EXPECT_EQ(core::LitRegistre(core::HKEY_LOCAL_MACHINE, cle, QString()), programme);
    EXPECT_EQ(session::RepertoireApplication(QStringLiteral("VANTELIS"), QStringLiteral("HAUTE"), false),
        programme);

    // The client's class names its server program: its folder, before any question.
    const QString communs = vztest::dossierWindows(tmp.path() + QStringLiteral("/communs"));
    core::EcritRegistre(core::HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Classes\\IMMO.clsprojet\\Clsid"),
        QString(), QStringLiteral("{1234}"), true);
    core::EcritRegistre(core::HKEY_LOCAL_MACHINE,
        QStringLiteral("SOFTWARE\\Classes\\CLSID\\{1234}\\LocalServer32"), QString(),
        communs + QStringLiteral("IMMO.exe"), true);
    EXPECT_EQ(session::RepertoireApplication(
                  QStringLiteral("CORDALIS"), QStringLiteral("BASSE"), true, QStringLiteral("IMMO")),
        communs);
    EXPECT_EQ(ecran.choixDossiers().size(), 1) << "no second question";

    // A cancelled choice gives nothing and writes nothing.
    EXPECT_EQ(session::RepertoireApplication(QStringLiteral("TOLVAR"), QStringLiteral("BASSE")), QString());
    EXPECT_EQ(core::LitRegistre(core::HKEY_LOCAL_MACHINE,
                  QStringLiteral("SOFTWARE\\BRENNAC\\ORVELIA\\TOLVAR\\BASSE"), QString()),
        QString());
}

// Its data folder: "UNC" of its PROJET.INI when that folder exists, else "Nom"; a new folder given
// replaces it and is written back under the entry read.
TEST_F(InstallationServeur, LesDonneesDUnProduitViennentDeSonProjetIni)
{
    const QString programme = vztest::dossierWindows(tmp.path() + QStringLiteral("/programme"));
    const QString communs = vztest::dossierWindows(tmp.path() + QStringLiteral("/communs"));
    shell::EnregistreCheminProduit(QStringLiteral("VANTELIS"), QStringLiteral("HAUTE"), programme);
    const QString projet = programme + QStringLiteral("PROJET.INI");
    core::EcritProfil(
        QStringLiteral("Chemin"), QStringLiteral("UNC"), QStringLiteral("\\\\serveur\\absent"), projet);
    core::EcritProfil(QStringLiteral("Chemin"), QStringLiteral("Nom"), QStringLiteral("C:\\DONNEES"), projet);
    EXPECT_EQ(session::DossierDonneesApplication(
                  QStringLiteral("VANTELIS"), QStringLiteral("HAUTE"), false, QString()),
        QStringLiteral("C:\\DONNEES\\"));
    EXPECT_EQ(session::DossierDonneesApplication(
                  QStringLiteral("VANTELIS"), QStringLiteral("HAUTE"), false, QString(), communs),
        communs);
    QString nom;
    core::LitProfil(QStringLiteral("Chemin"), QStringLiteral("Nom"), QString(), nom, 500, projet);
    EXPECT_EQ(nom, communs);
    EXPECT_EQ(session::DossierDonneesApplication(
                  QStringLiteral("TOLVAR"), QStringLiteral("HAUTE"), false, QString()),
        QString());
}

} // namespace
