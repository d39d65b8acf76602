/*
 * Translates paths between their Windows and Linux forms, both ways, and checks the drive, disk
 * and folder functions built on that translation. The fixture supplies a temporary root: donnees()
 * is a folder in its Linux form and donneesWin() the same folder in Windows form, ending in a
 * backslash. Tests create files through the first and look them up through the second, often in
 * another case, because Windows names ignore case and Linux names do not.
 */
#include "platform/win/chemins.h"
#include "racine.h"

using namespace win;

using CheminsTest = RacineTemporaire;

TEST_F(CheminsTest, TrouveLesFichiersExistantsSansEgardALaCasse)
{
    QDir(donnees()).mkpath(QStringLiteral("SOC1"));
    ecrit(donnees() + u"/SOC1/Vurezo.mdb", "x");
    // The result takes the spelling found on disk, not the one asked for.
    EXPECT_EQ(cheminLinux(donneesWin() + u"soc1\\VUREZO.MDB"), donnees() + u"/SOC1/Vurezo.mdb");
    EXPECT_EQ(cheminLinux(donneesWin() + u"Soc1\\"), donnees() + u"/SOC1");
}

TEST_F(CheminsTest, UnNouveauFichierGardeLaCasseDonnee)
{
    QDir(donnees()).mkpath(QStringLiteral("Réseau"));
    // RÉSEAU finds the existing Réseau, accent included; from Nouveau on nothing exists, so the
    // given case is kept.
    EXPECT_EQ(cheminLinux(donneesWin() + u"RÉSEAU\\Nouveau\\VUREZO.ini"),
        donnees() + u"/Réseau/Nouveau/VUREZO.ini");
}

TEST(NomDuFichier, CeQuiSuitLeDernierSeparateurDeLUneOuLAutreForme)
{
    // Both separators count and the last one wins, so dots in folder names do no harm; a path
    // ending in a separator has an empty name.
    const QList<QPair<const char*, const char*>> cas { { "Z:\\home\\jean.dupont\\SauveEdt", "SauveEdt" },
        { "/home/jean.dupont/envoi.ecx", "envoi.ecx" }, { "C:\\compta.v2/mixte\\A.B.TXT", "A.B.TXT" },
        { "DATA.ECR", "DATA.ECR" }, { "C:\\EXPORT.V1\\", "" } };
    for (const auto& [chemin, nom] : cas)
        EXPECT_EQ(nomDuFichier(QString::fromLatin1(chemin)), QString::fromLatin1(nom)) << chemin;
}

TEST_F(CheminsTest, LesLecteursParDefaut)
{
    EXPECT_EQ(cheminLinux(QStringLiteral("c:\\windows\\system32\\VUREZO.dat")),
        racine() + u"/C/WINDOWS/SYSTEM32/VUREZO.dat");
    EXPECT_EQ(cheminLinux(QStringLiteral("A:\\")), racine() + u"/A");
    EXPECT_EQ(cheminLinux(QStringLiteral("Z:\\tmp")), QStringLiteral("/tmp"));
    // An unknown drive leads under /proc, where no ordinary file can be created, so a write fails
    // instead of landing in a real folder.
    EXPECT_TRUE(cheminLinux(QStringLiteral("Q:\\x")).startsWith(u"/proc/"));
    EXPECT_EQ(cheminLinux(QStringLiteral("\\\\Serveur\\Partage\\a.txt")),
        racine() + u"/reseau/Serveur/Partage/a.txt");
    // A path already in Linux form keeps its start; only its backslashes are turned.
    EXPECT_EQ(cheminLinux(donnees() + u"/x\\y"), donnees() + u"/x/y");
}

TEST_F(CheminsTest, CheminWindowsDonneLaLettreDuLecteur)
{
    EXPECT_EQ(cheminWindows(racine() + u"/C/WINDOWS/"), QStringLiteral("C:\\WINDOWS\\"));
    // A drive root gets its backslash even when the Linux path has no final slash.
    EXPECT_EQ(cheminWindows(racine() + u"/C"), QStringLiteral("C:\\"));
    EXPECT_EQ(cheminWindows(donnees() + u'/'), donneesWin());
    EXPECT_EQ(cheminWindows(racine() + u"/reseau/SRV/Compta/x"), QStringLiteral("\\\\SRV\\Compta\\x"));
    EXPECT_EQ(cheminLinux(cheminWindows(donnees() + u"/a.txt")), donnees() + u"/a.txt");
}

TEST_F(CheminsTest, LesLecteursConfiguresDansLaRacine)
{
    QDir(tmp.path()).mkpath(QStringLiteral("cle"));
    // The section name is the drive letter, in either case, and Dossier the Linux folder it stands
    // for.
    ecrit(racine() + u"/lecteurs.ini",
        "[e]\r\nDossier=" + QFile::encodeName(tmp.path())
            + "/cle\r\nType=Amovible\r\n"
              "[N]\r\nDossier="
            + QFile::encodeName(tmp.path()) + "/donnees\r\nType=Reseau\r\n");
    EXPECT_EQ(cheminLinux(QStringLiteral("E:\\SOC.zip")), tmp.path() + u"/cle/SOC.zip");
    // This folder is reachable through Z: as well; the configured drive that leads to it is
    // preferred.
    EXPECT_EQ(cheminWindows(donnees() + u"/x"), QStringLiteral("N:\\x"));
    EXPECT_EQ(GetDriveType(QStringLiteral("E:\\")), DRIVE_REMOVABLE);
    EXPECT_EQ(GetDriveType(QStringLiteral("n:")), DRIVE_REMOTE);
    QString lettres;
    for (const Lecteur& l : lecteurs())
        lettres += l.lettre;
    // Configured drives join the default A, B, C and Z, in alphabetical order.
    EXPECT_EQ(lettres, QStringLiteral("ABCENZ"));
}

TEST_F(CheminsTest, TypesDeLecteur)
{
    EXPECT_EQ(GetDriveType(QStringLiteral("A:\\")), DRIVE_REMOVABLE);
    EXPECT_EQ(GetDriveType(QStringLiteral("b:")), DRIVE_REMOVABLE);
    EXPECT_EQ(GetDriveType(QStringLiteral("C:\\Données\\")), DRIVE_FIXED);
    EXPECT_EQ(GetDriveType(QStringLiteral("Q:\\")), DRIVE_NO_ROOT_DIR);
    EXPECT_EQ(GetDriveType(QStringLiteral("\\\\SRV\\X\\")), DRIVE_REMOTE);
}

TEST_F(CheminsTest, PlaceLibreDuSystemeDeFichiers)
{
    std::uint64_t libres = 0, total = 0;
    // The folders need not exist yet: a program can ask for the space before creating them.
    EXPECT_TRUE(GetDiskFreeSpaceEx(donneesWin() + u"pas\\encore\\la", libres, total));
    EXPECT_GT(total, 0u);
    EXPECT_LE(libres, total);
    EXPECT_FALSE(GetDiskFreeSpaceEx(QStringLiteral("Q:\\"), libres, total));
}

TEST_F(CheminsTest, DossiersDeWindows)
{
    EXPECT_EQ(GetSystemDirectory(), QStringLiteral("C:\\WINDOWS\\SYSTEM32"));
    // The temporary folder ends in a backslash and the system folder does not, as in Windows; code
    // that appends a file name depends on it.
    EXPECT_EQ(GetTempPath(), QStringLiteral("C:\\WINDOWS\\TEMP\\"));
    EXPECT_TRUE(QFileInfo(cheminLinux(GetTempPath())).isDir());
    EXPECT_TRUE(QFileInfo(cheminLinux(GetSystemDirectory())).isDir());
    EXPECT_TRUE(dossierProgramme().startsWith(u"Z:\\"));
    EXPECT_FALSE(dossierProgramme().endsWith(u'\\'));
}

TEST_F(CheminsTest, LeCheminCourtEstLeCheminLuiMeme)
{
    ecrit(donnees() + u"/Long Nom De Fichier.txt", "x");
    const QString existant = donneesWin() + u"long nom de fichier.TXT";
    // Returned as typed, not in the spelling on disk; a missing file gives an empty text, as
    // below.
    EXPECT_EQ(GetShortPathName(existant), existant);
    EXPECT_EQ(GetShortPathName(donneesWin() + u"absent.txt"), QString());
}
