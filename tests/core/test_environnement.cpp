// The start-up environment: the data folder from "/CH:" or PROJET.INI, the program's regional
// convention, the engine's lock settings, SeqTexte.ini, and the orderly stop.

#include "core/sortiesedition.h"
#include "core/environnement.h"
#include "core/etat.h"
#include "core/ini.h"
#include "core/ecranscript.h"

#include "core/processus.h"
#include "platform/dao/dao.h"
#include "platform/vb/convention.h"
#include "platform/win/chemins.h"
#include "platform/win/fichiersvb.h"
#include "platform/win/machine.h"
#include "platform/win/profil.h"

#include "tests/support/noms.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using namespace core;

namespace {

// Drives the program's start-up and stop from outside: the /CH: switch is parsed alone, then
// InitEnvironnement runs on a temporary machine with chosen INI files, and QuitteApplication
// closes down what it opened. The Services double stands in for the subsystems, deciding whether
// start-up may go on and logging the calls. Tests lay out folders and PROJET.INI first, call
// demarre, then read the global state, the INI entries and the message boxes. That state is shared
// by the process, so the fixture resets it around each test.
struct CasLigne
{
    const char* ligne;
    const char* dossier;
};

// Prints only the command line, which is enough to tell the rows apart in a failure message.
void PrintTo(const CasLigne& c, std::ostream* os)
{
    vztest::imprime(os, c.ligne);
}
class LigneCommande : public ::testing::TestWithParam<CasLigne>
{
};

TEST_P(LigneCommande, LeDossierDeCH)
{
    EXPECT_EQ(
        DossierLigneCommande(QString::fromUtf8(GetParam().ligne)), QString::fromUtf8(GetParam().dossier));
}
// The switch is found in either case and its value comes back in upper case. The value runs to the
// next slash, with the blanks around it removed; at the end of the line only the trailing blanks
// go, so two leading blanks remain in the third row. A missing switch and an empty value both give
// an empty string.
INSTANTIATE_TEST_SUITE_P(Cas, LigneCommande,
    ::testing::Values(CasLigne { "vurezo /CH:c:\\Data /DEBUG", "C:\\DATA" },
        CasLigne { "vurezo /DEBUG /ch:  d:\\compta  /SILENT", "D:\\COMPTA" },
        // Last on the line: the rest of the line, blanks after the colon included.
        CasLigne { "vurezo /ch:  c:\\Mes Comptes   ", "  C:\\MES COMPTES" },
        CasLigne { "vurezo /CH:/DEBUG", "" }, CasLigne { "vurezo /DEBUG", "" }, CasLigne { "", "" }),
    vztest::NomLisible());

// Counts what the start-up and the stop ask of the subsystems above.
struct Services : ServicesDemarrage
{
    // Setting this or place to false makes the matching call refuse, which is how a test stops the
    // start-up at that point.
    bool ressource = true;
    bool place = true;
    // Names are added in call order, so a test can check the sequence as well as the presence of a
    // call.
    QStringList appels;
    bool InitRessource() override
    {
        appels << QStringLiteral("InitRessource");
        return ressource;
    }
    // This call is not logged, so it does not appear among the names that the tests compare.
    QString FichierAide(const QString&) override { return QStringLiteral("vurezo.chm"); }
    bool VerifPlaceDisque() override
    {
        appels << QStringLiteral("VerifPlaceDisque");
        return place;
    }
    void FermeRessource() override { appels << QStringLiteral("FermeRessource"); }
    void StopCTI() override { appels << QStringLiteral("StopCTI"); }
    void FinProcessus() override { appels << QStringLiteral("FinProcessus"); }
};

// Gives each test a fresh root with only C:\VUREZO in it, default conventions and an empty
// scripted screen.
class Environnement : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(temp.isValid());
        // The root comes before anything that touches a Windows path, including the mkpath at the
        // end of this method.
        win::definitRacineMachine(temp.path());
        reinitialiseEnvironnement();
        vb::reinitialiseConvention();
        ecran = std::make_unique<EcranScript>();
        // Only the address is handed over; services belongs to the fixture, so TearDown must
        // withdraw it before the fixture is destroyed.
        installeServicesDemarrage(&services);
        QDir().mkpath(linux(QStringLiteral("C:\\VUREZO")));
    }
    void TearDown() override
    {
        // The screen is released by hand, ahead of the other resets, rather than with the
        // remaining members.
        ecran.reset();
        installeServicesDemarrage(nullptr);
        // The engine is reached through a global function, so a lock setting or an open database
        // could otherwise carry over into the next test.
        dao::DBEngine().reinitialise();
        vb::reinitialiseConvention();
        win::definitRacineMachine(QString());
    }
    static QString linux(const QString& windows) { return win::cheminLinux(windows); }
    void cree(const QString& dossierWindows) { QDir().mkpath(linux(dossierWindows)); }
    // Writes the file under its stored name, with .TXT added; the program and litProjet ask for it
    // as PROJET.INI. Call it before demarre, which reads it.
    void projet(const QByteArray& contenu)
    {
        QFile f(linux(QStringLiteral("C:\\VUREZO")) + QStringLiteral("/PROJET.INI.TXT"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenu);
    }
    // Reads through the same profile functions as the program, with an empty default, so a missing
    // entry comes back as an empty string.
    QString litProjet(const QString& cle)
    {
        QString v;
        LitProfil(QStringLiteral("Chemin"), cle, QString(), v, 500, QStringLiteral("C:\\VUREZO\\PROJET.INI"));
        return v;
    }
    // The final backslash is deliberate: RepProgramme must come out as C:\VUREZO without it.
    bool demarre() { return InitEnvironnement(QStringLiteral("C:\\VUREZO\\")); }

    QTemporaryDir temp;
    Services services;
    std::unique_ptr<EcranScript> ecran;
    core::Processus m_processus { core::Processus::Plateforme::Neuve };
};

// The UNC folder does not exist, so Nom is used and written back with a final backslash. The UNC
// entry keeps its value, and the fallback shows no message.
TEST_F(Environnement, UnUNCAbsentLaissePlaceANomEcritSousNom)
{
    // Created in upper case while the INI file says Compta, so folder lookup has to ignore case;
    // RepDonnees keeps the spelling of the entry.
    cree(QStringLiteral("C:\\COMPTA"));
    projet("[Chemin]\r\nUNC=\\\\SERVEUR\\absent\r\nNom=C:\\Compta\r\n");
    ASSERT_TRUE(demarre());
    EXPECT_EQ(programme().RepProgramme, QStringLiteral("C:\\VUREZO"));
    EXPECT_EQ(programme().RepDonnees, QStringLiteral("C:\\Compta\\"));
    EXPECT_EQ(programme().FichierIni, QStringLiteral("C:\\Compta\\VUREZO.ini"));
    EXPECT_EQ(litProjet(QStringLiteral("Nom")), QStringLiteral("C:\\Compta\\"));
    EXPECT_EQ(litProjet(QStringLiteral("UNC")), QStringLiteral("\\\\SERVEUR\\absent"));
    EXPECT_TRUE(ecran->boites().isEmpty());
}

// UNC goes first when its folder exists. Nom points to a folder that was never created, yet it
// raises no message and is left unchanged.
TEST_F(Environnement, UnUNCExistantEstPrisEtReecritSousUNC)
{
    cree(QStringLiteral("C:\\PARTAGE"));
    projet("[Chemin]\r\nUNC=C:\\PARTAGE\\\r\nNom=C:\\Ailleurs\r\n");
    ASSERT_TRUE(demarre());
    EXPECT_EQ(programme().RepDonnees, QStringLiteral("C:\\PARTAGE\\"));
    EXPECT_EQ(litProjet(QStringLiteral("UNC")), QStringLiteral("C:\\PARTAGE\\"));
    EXPECT_EQ(litProjet(QStringLiteral("Nom")), QStringLiteral("C:\\Ailleurs"));
}

// With no PROJET.INI the program's own folder serves as the data folder and is recorded under Nom.
// The same start also shows the defaults that apply when no INI file gives a value, such as
// workstation 01 and two-character company codes.
TEST_F(Environnement, SansEntreeLeDossierDuProgrammeEstEcritSousNom)
{
    ASSERT_TRUE(demarre());
    EXPECT_EQ(programme().RepDonnees, QStringLiteral("C:\\VUREZO\\"));
    EXPECT_EQ(litProjet(QStringLiteral("Nom")), QStringLiteral("C:\\VUREZO\\"));
    EXPECT_EQ(programme().NumPoste, QStringLiteral("01"));
    EXPECT_EQ(programme().LgCodeDossier, 2);
    EXPECT_EQ(programme().FichierAide, QStringLiteral("vurezo.chm"));
    EXPECT_EQ(environnement().SeuilCB, 20);
    EXPECT_EQ(environnement().SortieParDefaut, QStringLiteral("E"));
    // Only the start of the list is compared, so entries added at its end do not break this test.
    EXPECT_TRUE(core::sortiesEdition().ListeSorties.startsWith(QStringLiteral("Edition &Dynamique;Ap&erçu")));
    EXPECT_TRUE(environnement().PinceauCree);
}

// A Nom entry that leads nowhere stops the start-up; there is no fallback to the program folder as
// when the entry is missing.
TEST_F(Environnement, UnDossierDeNomAbsentArreteLeDemarrage)
{
    projet("[Chemin]\r\nNom=C:\\Perdu\r\n");
    EXPECT_FALSE(demarre());
    ASSERT_EQ(ecran->boites().size(), 1);
    const auto& boite = ecran->boites().at(0);
    EXPECT_EQ(boite.titre, QStringLiteral("Client/Serveur"));
    EXPECT_EQ(boite.icone, IconeMessage::Critique);
    // Lines in the box are separated by a carriage return alone, and the message names the file,
    // section and entry to correct.
    EXPECT_EQ(boite.texte,
        QStringLiteral("Le répertoire C:\\Perdu\rindiqué dans le fichier C:\\VUREZO\\PROJET.INI\r"
                       "Section Chemin, entrée Nom n'est pas correct.\rVeuillez le modifier."));
    // The bad entry must survive as it was, since the user is asked to change it.
    EXPECT_EQ(litProjet(QStringLiteral("Nom")), QStringLiteral("C:\\Perdu"));
}

// Nom is valid here, so the result can only come from the switch having priority. The folder is
// taken in upper case from the command line, and PROJET.INI still holds the old value afterwards.
TEST_F(Environnement, LeDossierDeLaLigneDeCommandePasseAvantPROJETINISansYEtreEcrit)
{
    cree(QStringLiteral("C:\\Compta\\Reseau"));
    projet("[Chemin]\r\nNom=C:\\VUREZO\r\n");
    programme().LigneCommande = QStringLiteral("vurezo /ch:c:\\compta\\reseau /DEBUG");
    ASSERT_TRUE(demarre());
    EXPECT_EQ(programme().RepDonnees, QStringLiteral("C:\\COMPTA\\RESEAU\\"));
    EXPECT_EQ(litProjet(QStringLiteral("Nom")), QStringLiteral("C:\\VUREZO"));
}

TEST_F(Environnement, UnDossierDeLaLigneDeCommandeAbsentArreteLeDemarrage)
{
    // The switch is last on the line, so its value runs to the end and may contain a blank.
    programme().LigneCommande = QStringLiteral("vurezo /CH:c:\\nulle part");
    EXPECT_FALSE(demarre());
    ASSERT_EQ(ecran->boites().size(), 1);
    // The text blames the command line rather than PROJET.INI, so the two sources of a wrong
    // folder have separate messages.
    EXPECT_EQ(ecran->boites().at(0).texte,
        QStringLiteral("Le répertoire C:\\NULLE PART\rindiqué sur la ligne de commande n'est pas correct.\r"
                       "Veuillez le modifier."));
}

// An empty /CH: counts as no switch at all: the folder comes from Nom and there is no error.
TEST_F(Environnement, UnCHVideRetombeSurPROJETINI)
{
    cree(QStringLiteral("C:\\COMPTA"));
    projet("[Chemin]\r\nNom=C:\\COMPTA\r\n");
    programme().LigneCommande = QStringLiteral("vurezo /CH:/DEBUG");
    ASSERT_TRUE(demarre());
    EXPECT_EQ(programme().RepDonnees, QStringLiteral("C:\\COMPTA\\"));
}

// The same wrong folder as in the test with the message box, but under automation the failure is
// reported only by the false result.
TEST_F(Environnement, SansServeurAutomationAucunMessage)
{
    programme().ServeurAutomation = true;
    projet("[Chemin]\r\nNom=C:\\Perdu\r\n");
    EXPECT_FALSE(demarre());
    EXPECT_TRUE(ecran->boites().isEmpty());
}

// Each row makes one condition fail and leaves the other two good, so the stop can be put down to
// that condition.
struct CasArret
{
    const char* nom;
    bool dossierProgramme;
    bool ressource;
    bool place;
};
class ArretDemarrage : public Environnement, public ::testing::WithParamInterface<CasArret>
{
};

TEST_P(ArretDemarrage, SansMessageDeLEnvironnement)
{
    services.ressource = GetParam().ressource;
    services.place = GetParam().place;
    // C:\ABSENT is never created, unlike C:\VUREZO, which SetUp provides.
    const QString dossier
        = GetParam().dossierProgramme ? QStringLiteral("C:\\VUREZO") : QStringLiteral("C:\\ABSENT");
    EXPECT_FALSE(InitEnvironnement(dossier));
    // A refusal by a service ends the start-up without a box from this layer; the double shows
    // none of its own either.
    EXPECT_TRUE(ecran->boites().isEmpty());
}
// The row's nom becomes the test name, and GoogleTest accepts only letters, digits and underscores
// there.
INSTANTIATE_TEST_SUITE_P(Cas, ArretDemarrage,
    ::testing::Values(CasArret { "DossierProgrammeAbsent", false, true, true },
        CasArret { "PaquetDeRessources", true, false, true },
        CasArret { "PlaceDisqueQuitter", true, true, false }),
    [](const auto& info) { return std::string(info.param.nom); });

// The first two texts go into WIN.INI as the machine's settings; the two characters are what the
// program must then use.
struct CasRegional
{
    const char* nom;
    const char* decimal;
    const char* milliers;
    char16_t decimalAttendu;
    char16_t milliersAttendu;
};
class Regional : public Environnement, public ::testing::WithParamInterface<CasRegional>
{
};

// The program adapts the separators for itself only, so the test checks both its convention and
// that WIN.INI has not changed by a single byte.
TEST_P(Regional, LaConventionDuProgrammeSansToucherAuxReglagesDeLaMachine)
{
    const CasRegional& c = GetParam();
    win::WriteProfileString(QStringLiteral("Intl"), QStringLiteral("sDecimal"), QString::fromUtf8(c.decimal));
    win::WriteProfileString(
        QStringLiteral("Intl"), QStringLiteral("sThousand"), QString::fromUtf8(c.milliers));
    QFile winIni(linux(win::GetWindowsDirectory() + QStringLiteral("\\WIN.INI")));
    ASSERT_TRUE(winIni.open(QIODevice::ReadOnly));
    // Read after the two settings are written, so that any later difference comes from the
    // start-up.
    const QByteArray avant = winIni.readAll();
    winIni.close();
    // A character that no row expects is planted here, so the test fails if the start-up leaves
    // the convention untouched.
    vb::convention().decimal = u'?';
    ASSERT_TRUE(demarre());
    EXPECT_EQ(vb::convention().decimal, QChar(c.decimalAttendu));
    EXPECT_EQ(vb::convention().milliers, QChar(c.milliersAttendu));
    EXPECT_EQ(vb::convention().dateCourte, QStringLiteral("dd/mm/yyyy"));
    ASSERT_TRUE(winIni.open(QIODevice::ReadOnly));
    EXPECT_EQ(winIni.readAll(), avant);
}
// A point with a comma for thousands is kept as it is. A semicolon as decimal sign becomes a
// comma, and a thousands sign that is an apostrophe, or the same as the decimal sign, becomes a
// blank.
INSTANTIATE_TEST_SUITE_P(Cas, Regional,
    ::testing::Values(CasRegional { "PointVirgule", ";", ";", u',', u' ' },
        CasRegional { "PointEtVirgule", ".", ",", u'.', u',' }, CasRegional { "Egaux", ",", ",", u',', u' ' },
        CasRegional { "Apostrophe", ",", "'", u',', u' ' }),
    [](const auto& info) { return std::string(info.param.nom); });

// LockRetry is already 5 and must stay so, while the two missing settings are added as 1 and 2.
// The engine then takes its value from the file, not from the default.
TEST_F(Environnement, LesReglagesDeVerrouDuMoteurSontEcritsSeulementQuandIlsManquent)
{
    cree(QStringLiteral("C:\\COMPTA"));
    projet("[Chemin]\r\nNom=C:\\COMPTA\r\n");
    // This is the program's INI file in the data folder, again under its stored name; it must sit
    // in the folder that Nom points to.
    QFile ini(linux(QStringLiteral("C:\\COMPTA")) + QStringLiteral("/VUREZO.ini.TXT"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[ISAM]\r\nLockRetry=5\r\n");
    // Closing flushes the text to disk before the start-up opens the file.
    ini.close();
    ASSERT_TRUE(demarre());
    EXPECT_EQ(LitIni(QStringLiteral("ISAM"), QStringLiteral("LockRetry")), QStringLiteral("5"));
    EXPECT_EQ(LitIni(QStringLiteral("ISAM"), QStringLiteral("CommitLockRetry")), QStringLiteral("1"));
    EXPECT_EQ(LitIni(QStringLiteral("ISAM"), QStringLiteral("Pause")), QStringLiteral("2"));
    EXPECT_EQ(dao::DBEngine().lockRetry, 5);
}

// The parent of C:\COMPTA is the drive root, where the path must have one backslash and not two.
// The content is compared as well, to show that the file itself gets there and not just its name.
TEST_F(Environnement, SeqTexteVaDansLeDossierParentALaRacineDuLecteur)
{
    cree(QStringLiteral("C:\\COMPTA"));
    projet("[Chemin]\r\nNom=C:\\COMPTA\r\n");
    QFile seq(linux(QStringLiteral("C:\\COMPTA")) + QStringLiteral("/SeqTexte.ini"));
    ASSERT_TRUE(seq.open(QIODevice::WriteOnly));
    seq.write("[Seq]\r\n");
    seq.close();
    ASSERT_TRUE(demarre());
    EXPECT_EQ(environnement().FichierSeqTexte, QStringLiteral("C:\\SeqTexte.ini"));
    QFile copie(linux(QStringLiteral("C:\\")) + QStringLiteral("/SeqTexte.ini"));
    ASSERT_TRUE(copie.open(QIODevice::ReadOnly));
    EXPECT_EQ(copie.readAll(), QByteArray("[Seq]\r\n"));
}

// For a folder deeper down the parent is C:\A\B. No SeqTexte.ini was put in the data folder, so
// the path is set even when there is nothing to bring over.
TEST_F(Environnement, LeParentManquantEstCreePourSeqTexte)
{
    cree(QStringLiteral("C:\\A\\B\\DATA"));
    projet("[Chemin]\r\nNom=C:\\A\\B\\DATA\r\n");
    QDir(linux(QStringLiteral("C:\\A\\B\\DATA"))).removeRecursively();
    QDir().mkpath(linux(QStringLiteral("C:\\A")) + QStringLiteral("/B/DATA"));
    ASSERT_TRUE(demarre());
    EXPECT_EQ(environnement().FichierSeqTexte, QStringLiteral("C:\\A\\B\\SeqTexte.ini"));
}

// Uses the fixture unchanged and only groups the stop tests under a name of their own.
class Arret : public Environnement
{
};

TEST_F(Arret, UneFinNormaleEstNoteeSousDerSocEtToutEstFerme)
{
    cree(QStringLiteral("C:\\COMPTA"));
    projet("[Chemin]\r\nNom=C:\\COMPTA\r\n");
    ASSERT_TRUE(demarre());
    // Changed after the start-up, which sets 01, so the stop must use the current workstation
    // number to choose the INI section.
    programme().NumPoste = QStringLiteral("07");
    dossier().CodeDossier = QStringLiteral("DEMO");
    // While a company is open its code is stored with a # in front; a normal stop turns #DEMO into
    // -DEMO.
    EcritIni(QStringLiteral("Poste : 07"), QStringLiteral("DerSoc"), QStringLiteral("#DEMO"));

    // FreeFile gives the lowest number not in use, so getting the same number after the stop
    // proves that trace.txt was closed.
    const int numero = win::FreeFile();
    win::Open(QStringLiteral("C:\\COMPTA\\trace.txt"), win::ModeVB::Output, numero);
    dao::Database db
        = dao::DBEngine().CreateDatabase(linux(QStringLiteral("C:\\COMPTA")) + QStringLiteral("/Vurezo.mdb"));
    db.Execute(QStringLiteral("CREATE TABLE T (A LONG)"));
    // The recordset and its database are left open on purpose, so that the stop has something to
    // close.
    dao::Recordset rs = db.OpenRecordset(QStringLiteral("T"));

    QuitteApplication();
    EXPECT_EQ(LitIni(QStringLiteral("Poste : 07"), QStringLiteral("DerSoc")), QStringLiteral("-DEMO"));
    EXPECT_EQ(win::FreeFile(), numero);
    EXPECT_TRUE(dao::DBEngine().Workspaces(0).Databases().isEmpty());
    EXPECT_FALSE(environnement().PinceauCree);
    // Calls made during the start-up come earlier in the log and are skipped; from FermeRessource
    // on, the order must be exact, with FinProcessus last.
    EXPECT_EQ(services.appels.mid(services.appels.indexOf(QStringLiteral("FermeRessource"))),
        (QStringList {
            QStringLiteral("FermeRessource"), QStringLiteral("StopCTI"), QStringLiteral("FinProcessus") }));
}

// No company code is set, so the stop has nothing to record and the # mark stays, but it still
// goes through to FinProcessus.
TEST_F(Arret, SansDossierOuvertDerSocResteInchange)
{
    ASSERT_TRUE(demarre());
    EcritIni(QStringLiteral("Poste : 01"), QStringLiteral("DerSoc"), QStringLiteral("#DEMO"));
    QuitteApplication();
    EXPECT_EQ(LitIni(QStringLiteral("Poste : 01"), QStringLiteral("DerSoc")), QStringLiteral("#DEMO"));
    EXPECT_TRUE(services.appels.contains(QStringLiteral("FinProcessus")));
}

TEST_F(Arret, DansLeServeurAutomationLArretRevientSansFinir)
{
    ASSERT_TRUE(demarre());
    // Set only after the start-up, so that the flag affects the stop alone.
    programme().ServeurAutomation = true;
    // With a company code present, the empty DerSoc below can only be due to automation: the stop
    // returns before it writes the entry or calls the services.
    dossier().CodeDossier = QStringLiteral("DEMO");
    QuitteApplication();
    EXPECT_EQ(LitIni(QStringLiteral("Poste : 01"), QStringLiteral("DerSoc")), QString());
    EXPECT_FALSE(services.appels.contains(QStringLiteral("FinProcessus")));
    EXPECT_FALSE(services.appels.contains(QStringLiteral("FermeRessource")));
}

} // namespace
