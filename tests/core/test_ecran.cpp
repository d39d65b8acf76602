// System services: the company folders of the data folder, the free-space warning, folder
// paths, temporary files, WIN.INI.

#include "core/ecran.h"

#include "core/ecranscript.h"
#include "core/etat.h"
#include "core/ini.h"
#include "core/processus.h"
#include "platform/codepage/codepage.h"
#include "platform/win/chemins.h"
#include "platform/win/machine.h"
#include "platform/win/profil.h"

#include "tests/support/noms.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Exercises the system services against a throwaway machine: SetUp makes a temporary folder the
// root under which Windows paths are resolved, and the tests then build company folders, INI files
// and paths below it. Calls go in with Windows names, and the results are checked on the real disk
// through win::cheminLinux. Message boxes go to the scripted screen, which supplies the answers
// and keeps the boxes for checking. The machine root must be set before a path is translated, and
// TearDown takes it away again along with the trigger loader.
class Ecran : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(temp.isValid());
        win::definitRacineMachine(temp.path());
        core::programme().RepDonnees = QStringLiteral("C:\\VUREZO\\");
        // Eight is the longest company code allowed and the width codes are padded to; the tests
        // of the other schemes change it before they list folders.
        core::programme().LgCodeDossier = 8;
        QDir().mkpath(linux(QStringLiteral("C:\\VUREZO")));
    }
    void TearDown() override
    {
        // The loader installed by a test captures one of its local variables by reference, so it
        // must not stay installed once the test body has ended.
        core::installeChargeurDeclencheurs(nullptr);
        win::definitRacineMachine(QString());
    }
    static QString linux(const QString& windows) { return win::cheminLinux(windows); }
    // A folder of the data folder with a marker file whose first line is the company name.
    void societe(const QString& dossier, const QString& marqueur, const QString& nom)
    {
        // Must be called after SetUp, since the translated path depends on the temporary root.
        const QString d = linux(QStringLiteral("C:\\VUREZO\\") + dossier);
        QDir().mkpath(d);
        // An empty marker name leaves a folder without a marker file, which is a case of its own
        // for the listing.
        if (marqueur.isEmpty()) return;
        QFile f(d + u'/' + marqueur);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The text is written in code page 1252, so an accented name also tests the decoding. The
        // second line must not show up in the result, and an empty name makes the first line
        // blank.
        f.write(codepage::toCp1252(nom + QStringLiteral("\r\nautre ligne\r\n")));
    }
    QTemporaryDir temp;
    core::EcranScript ecran;
    core::Processus m_processus { core::Processus::Plateforme::Neuve };
};

// Only ABCD and ZED qualify, and the marker's case does not matter. A.B has a dot in its name,
// ABCDEFGHI has nine letters for a limit of eight, VIDE has a blank first line, SANS has no marker
// and FICHIER is a plain file.
TEST_F(Ecran, LesDossiersDeSocietesAvecLeurRaisonSociale)
{
    societe(QStringLiteral("ABCD"), QStringLiteral("Ste.Dat"), QStringLiteral("Société Abcd"));
    societe(QStringLiteral("ZED"), QStringLiteral("STE.DAT"), QStringLiteral("Zed SA"));
    societe(QStringLiteral("A.B"), QStringLiteral("Ste.Dat"), QStringLiteral("Point"));
    societe(QStringLiteral("ABCDEFGHI"), QStringLiteral("Ste.Dat"), QStringLiteral("Neuf lettres"));
    societe(QStringLiteral("VIDE"), QStringLiteral("Ste.Dat"), QString());
    societe(QStringLiteral("SANS"), QString(), QString());
    QFile fichier(linux(QStringLiteral("C:\\VUREZO\\FICHIER")));
    ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
    fichier.close();

    // Each entry is the code padded to eight characters, a tab, then the company name; ZED
    // therefore takes five blanks.
    EXPECT_EQ(core::EntreesDossiers(false),
        (QStringList { QStringLiteral("ABCD    \tSociété Abcd"), QStringLiteral("ZED     \tZed SA") }));

    // The open folder is given in lower case to show that leaving it out ignores case; it is left
    // out only when the argument is true.
    core::dossier().RepDossier = QStringLiteral("C:\\VUREZO\\abcd\\");
    EXPECT_EQ(core::EntreesDossiers(true), QStringList { QStringLiteral("ZED     \tZed SA") });
    EXPECT_EQ(core::EntreesDossiers(false).size(), 2);
}

// With two-character codes the folder is SOC plus the code, and the marker carries the code too:
// SOC01 needs Ste01.Dat. The folder soc02 fails on its marker and ABCD on its prefix.
TEST_F(Ecran, AvecDesCodesADeuxCaracteresSeulsLesDossiersSOC)
{
    core::programme().LgCodeDossier = 2;
    societe(QStringLiteral("SOC01"), QStringLiteral("Ste01.Dat"), QStringLiteral("Première"));
    societe(QStringLiteral("soc02"), QStringLiteral("Ste.Dat"), QStringLiteral("Mauvais marqueur"));
    societe(QStringLiteral("ABCD"), QStringLiteral("Ste.Dat"), QStringLiteral("Hors gamme"));
    EXPECT_EQ(core::EntreesDossiers(false), QStringList { QStringLiteral("01\tPremière") });
}

// Before any entry point has set the length, codes are padded as the eight-character scheme does.
TEST_F(Ecran, SansLongueurDeCodeLesCodesSontCompletesAHuit)
{
    core::programme().LgCodeDossier = 0;
    societe(QStringLiteral("ABCD"), QStringLiteral("Ste.Dat"), QStringLiteral("Société Abcd"));
    EXPECT_EQ(core::EntreesDossiers(false), QStringList { QStringLiteral("ABCD    \tSociété Abcd") });
}

// One row gives the free bytes, the scripted reply to the warning and the value the check must
// return.
struct CasPlace
{
    double libres;
    int reponse; // 0: no box expected
    bool resultat;
};

void PrintTo(const CasPlace& c, std::ostream* os)
{
    vztest::imprime(os, c.libres, c.reponse, c.resultat);
}
// Takes the temporary machine and scripted screen from Ecran and adds only the parameter, so SetUp
// and TearDown run for each row.
class PlaceDisque : public Ecran, public ::testing::WithParamInterface<CasPlace>
{
};

TEST_P(PlaceDisque, AvertitSousUnMillionDOctets)
{
    const CasPlace& c = GetParam();
    // The reply has to be queued before the call, because the box is answered while
    // VerifPlaceDisque runs.
    if (c.reponse) ecran.reponds(c.reponse);
    EXPECT_EQ(core::VerifPlaceDisque(c.libres), c.resultat);
    // Counting the boxes also proves that no warning appears in the rows with reply 0.
    ASSERT_EQ(ecran.boites().size(), c.reponse ? 1 : 0);
    if (c.reponse) {
        const core::BoiteMessage& b = ecran.boites().first();
        EXPECT_EQ(b.titre, QStringLiteral("Place Disque"));
        EXPECT_TRUE(b.texte.startsWith(QStringLiteral("Attention ! Votre disque dur arrive à saturation.")));
    }
}

// The limit is strict: 999999 bytes warn and 1000000 do not. After the warning, reply 2 lets the
// program go on and reply 1 does not. Zero free bytes pass without a box.
INSTANTIATE_TEST_SUITE_P(Ecran, PlaceDisque,
    ::testing::Values(CasPlace { 999999, 2, true }, CasPlace { 999999, 1, false },
        CasPlace { 1000000, 0, true }, CasPlace { 0, 0, true }),
    vztest::NomLisible());

// Without an argument the function finds the free space itself, so this result depends on the disk
// that runs the tests.
TEST_F(Ecran, LaPlaceDuDisqueDesDonneesSuffitIci)
{
    EXPECT_TRUE(core::VerifPlaceDisque());
    EXPECT_TRUE(ecran.boites().isEmpty());
}

TEST_F(Ecran, LeCheminSeCreeDeLaRacineAuBout)
{
    // None of the three levels below VUREZO exists yet, so each has to be made in turn.
    core::CreeChemin(QStringLiteral("C:\\VUREZO\\Sauve\\2026\\Janvier"));
    EXPECT_TRUE(QFileInfo(linux(QStringLiteral("C:\\VUREZO\\Sauve\\2026\\Janvier"))).isDir());
    // Everything there already: nothing to do, nothing raised.
    EXPECT_NO_THROW(core::CreeChemin(QStringLiteral("C:\\VUREZO\\Sauve\\2026\\Janvier\\")));
    // A network path must not be built as local folders under the machine root.
    core::CreeChemin(QStringLiteral("\\\\SERVEUR\\Partage\\Dossier"));
    EXPECT_FALSE(QFileInfo::exists(temp.filePath(QStringLiteral("reseau/SERVEUR"))));
}

TEST_F(Ecran, UnFichierTemporaireVideAuPrefixeCourt)
{
    // Only the first three letters of the prefix are kept, so dkimage gives a name starting with
    // dki.
    const QString nom = core::FichierTemp(QStringLiteral("dkimage"));
    ASSERT_FALSE(nom.isEmpty());
    const QFileInfo info(linux(nom));
    // The file is already on disk when the name is returned, which keeps that name reserved.
    EXPECT_TRUE(info.exists());
    EXPECT_EQ(info.size(), 0);
    EXPECT_TRUE(info.fileName().startsWith(QStringLiteral("dki"), Qt::CaseInsensitive));
    EXPECT_NE(core::FichierTemp(QStringLiteral("dk")), nom);
}

TEST_F(Ecran, DossiersEtProfilDuSysteme)
{
    EXPECT_EQ(core::RepertoireWindows(), win::GetWindowsDirectory());
    EXPECT_EQ(core::RepertoireSysteme(), win::GetSystemDirectory());
    ASSERT_TRUE(
        win::WriteProfileString(QStringLiteral("Essai"), QStringLiteral("sDecimal"), QStringLiteral(",")));
    ASSERT_TRUE(
        win::WriteProfileString(QStringLiteral("Essai"), QStringLiteral("sList"), QStringLiteral(";")));
    // Section and key are looked up without regard to case, and a missing key gives an empty
    // string.
    EXPECT_EQ(core::LitWinIni(QStringLiteral("essai"), QStringLiteral("SDECIMAL")), QStringLiteral(","));
    EXPECT_EQ(core::LitWinIni(QStringLiteral("Essai"), QStringLiteral("absente")), QString());
    // An empty key asks for the names of the section's keys, each ended by a null character, so
    // the expected string has to be built with QChar(0).
    EXPECT_EQ(core::LitWinIni(QStringLiteral("Essai"), QString()),
        QStringLiteral("sDecimal") + QChar(0) + QStringLiteral("sList") + QChar(0));
}

TEST_F(Ecran, RazCleIniEcritZeroSousLaRegleTxt)
{
    const QString ini = QStringLiteral("C:\\VUREZO\\ESSAI.INI");
    core::EcritProfil(QStringLiteral("Poste : 01"), QStringLiteral("Fax"), QStringLiteral("5"), ini);
    // Resetting a key keeps it and stores 0 in place of 5; it does not remove the line.
    core::RazCleIni(ini, QStringLiteral("Poste : 01"), QStringLiteral("Fax"));
    QString valeur;
    core::LitProfil(QStringLiteral("Poste : 01"), QStringLiteral("Fax"), QString(), valeur, 100, ini);
    EXPECT_EQ(valeur, QStringLiteral("0"));
    // The INI file is named without .TXT by its callers but stored with that suffix, so a check on
    // disk must add it.
    EXPECT_TRUE(QFileInfo::exists(linux(ini + QStringLiteral(".TXT"))));
}

TEST_F(Ecran, LesDeclencheursNeSeChargentQueDansUnDossierNormal)
{
    int chargements = 0;
    core::ChargeDeclencheursSiOuvert(); // nothing installed: nothing happens
    core::installeChargeurDeclencheurs([&] { ++chargements; });
    // The loader is installed by now, so only the non-zero folder state can hold it back; state 0
    // then lets it run exactly once.
    core::dossier().EtatDossier = 1;
    core::ChargeDeclencheursSiOuvert();
    EXPECT_EQ(chargements, 0);
    core::dossier().EtatDossier = 0;
    core::ChargeDeclencheursSiOuvert();
    EXPECT_EQ(chargements, 1);
}

} // namespace
