/*
 * Exercises the Windows-style file functions on a temporary folder: copying, moving, listing,
 * attributes, times, fixed-length records, atomic rewriting and work marks. Files are mostly
 * prepared and verified through Linux paths while the calls under test take Windows paths, so the
 * translation of names is tested along with them. A failed Windows-style call is followed at once
 * by GetLastError where the reason matters. The last tests cover what a killed program leaves
 * behind: temporary files to remove, and marks that the next work takes over.
 */
#include "platform/win/chemins.h"
#include "platform/win/fichieratomique.h"
#include "platform/win/fichiers.h"
#include "platform/win/renommage.h"
#include "racine.h"

using namespace win;

using FichiersTest = RacineTemporaire;

TEST_F(FichiersTest, CopieParDessusUnFichierExistant)
{
    ecrit(donnees() + u"/a.txt", "nouveau");
    ecrit(donnees() + u"/B.TXT", "ancien");
    // The last argument forbids overwriting; b.txt counts as existing because B.TXT does.
    EXPECT_FALSE(CopyFile(donneesWin() + u"a.txt", donneesWin() + u"b.txt", true));
    EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);
    EXPECT_TRUE(CopyFile(donneesWin() + u"A.TXT", donneesWin() + u"b.txt", false));
    // The copy went into the existing B.TXT, not into a second file that differs only by case.
    EXPECT_EQ(contenu(donnees() + u"/B.TXT"), QByteArray("nouveau"));
    EXPECT_FALSE(CopyFile(donneesWin() + u"a.txt", donneesWin() + u"absent\\b.txt", false));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    // A copy that fails for want of a folder must not create it.
    EXPECT_FALSE(QFileInfo::exists(donnees() + u"/absent"));
}

TEST_F(FichiersTest, DeplaceFichiersEtDossiers)
{
    QDir(donnees()).mkpath(QStringLiteral("SOC1"));
    ecrit(donnees() + u"/SOC1/Ste.Dat", "Société");
    EXPECT_TRUE(MoveFile(donneesWin() + u"soc1", donneesWin() + u"SOC2"));
    EXPECT_EQ(contenu(donnees() + u"/SOC2/Ste.Dat"), QByteArray("Société"));
    // Ignoring case, the target is the source itself, so it must not be refused as already
    // existing, as the move below is.
    EXPECT_TRUE(MoveFile(donneesWin() + u"SOC2\\ste.dat", donneesWin() + u"SOC2\\STE.DAT")); // case only
    EXPECT_TRUE(QFileInfo::exists(donnees() + u"/SOC2/STE.DAT"));
    ecrit(donnees() + u"/x", "");
    EXPECT_FALSE(MoveFile(donneesWin() + u"x", donneesWin() + u"SOC2\\STE.DAT"));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
}

TEST_F(FichiersTest, DossiersNiveauParNiveau)
{
    // Only the last level is created; a missing parent is an error.
    EXPECT_FALSE(CreateDirectory(donneesWin() + u"A\\B"));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    EXPECT_TRUE(CreateDirectory(donneesWin() + u"A"));
    EXPECT_FALSE(CreateDirectory(donneesWin() + u"a"));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_TRUE(CreateDirectory(donneesWin() + u"a\\B"));
    // A folder that still holds something is not removed, so the inner one has to go first.
    EXPECT_FALSE(RemoveDirectory(donneesWin() + u"A"));
    EXPECT_TRUE(RemoveDirectory(donneesWin() + u"A\\b"));
    EXPECT_TRUE(RemoveDirectory(donneesWin() + u"A"));
}

TEST_F(FichiersTest, LectureSeuleEmpecheLaSuppression)
{
    ecrit(donnees() + u"/r.txt", "x");
    EXPECT_EQ(GetFileAttributes(donneesWin() + u"R.TXT"), DWORD(FILE_ATTRIBUTE_NORMAL));
    EXPECT_TRUE(SetFileAttributes(donneesWin() + u"r.txt", FILE_ATTRIBUTE_READONLY));
    // Root passes over file permissions, so under that account the read-only state cannot be
    // relied on.
    if (::geteuid() != 0) {
        EXPECT_EQ(GetFileAttributes(donneesWin() + u"r.txt"), DWORD(FILE_ATTRIBUTE_READONLY));
        EXPECT_FALSE(DeleteFile(donneesWin() + u"r.txt"));
    }
    // Clearing the attribute has to come before the deletion, which was refused while it was set.
    EXPECT_TRUE(SetFileAttributes(donneesWin() + u"r.txt", FILE_ATTRIBUTE_NORMAL));
    EXPECT_TRUE(DeleteFile(donneesWin() + u"r.txt"));
    EXPECT_EQ(GetFileAttributes(donneesWin() + u"r.txt"), DWORD(INVALID_FILE_ATTRIBUTES));
    EXPECT_EQ(GetFileAttributes(donneesWin()), DWORD(FILE_ATTRIBUTE_DIRECTORY));
}

TEST_F(FichiersTest, ListeAvecJokersSansEgardALaCasse)
{
    for (const char* nom : { "VUREZO.ini.TXT", "qorSage.DLL", "QorEbp.dll", "Ste.Dat", "SansPoint" })
        ecrit(donnees() + u'/' + QString::fromLatin1(nom), "x");
    QDir(donnees()).mkpath(QStringLiteral("SOC1"));
    // Joins the names in the order received, so the expectations below check the sorting too.
    auto noms = [](const QList<EntreeRepertoire>& l) {
        QStringList r;
        for (const auto& e : l)
            r.append(e.nom);
        return r.join(u',');
    };
    EXPECT_EQ(noms(FindFiles(donneesWin() + u"QOR*.dll")), QStringLiteral("QorEbp.dll,qorSage.DLL"));
    EXPECT_EQ(noms(FindFiles(donneesWin() + u"s?e.*")), QStringLiteral("Ste.Dat"));
    // As in Windows, *.* also takes names without a dot, such as SansPoint. The order ignores
    // case: QorEbp comes before qorSage.
    EXPECT_EQ(noms(FindFiles(donneesWin() + u"*.*")),
        QStringLiteral(".,..,QorEbp.dll,qorSage.DLL,SansPoint,SOC1,Ste.Dat,VUREZO.ini.TXT"));
    EXPECT_TRUE(FindFiles(donneesWin() + u"absent\\*").isEmpty());
    EXPECT_EQ(
        FindFiles(QStringLiteral("C:\\*")).first().nom, QStringLiteral("Program Files")); // no "." at a root

    EXPECT_EQ(Dir(donneesWin() + u"*.dll"), QStringLiteral("QorEbp.dll"));
    // Dir without argument continues the search started by the last call with a pattern; an empty
    // text marks its end.
    EXPECT_EQ(Dir(), QStringLiteral("qorSage.DLL"));
    EXPECT_EQ(Dir(), QString());
    // Folders are left out unless vbDirectory is given.
    EXPECT_EQ(Dir(donneesWin() + u"SOC*"), QString());
    EXPECT_EQ(Dir(donneesWin() + u"SOC*", vbDirectory), QStringLiteral("SOC1"));
}

TEST_F(FichiersTest, FichiersEntiersEnWindows1252)
{
    EXPECT_TRUE(ecritFichierTexte(donneesWin() + u"t.txt", QStringLiteral("Réseau €")));
    // One byte per character: é is E9 and the euro sign 80, which makes the 8 bytes expected
    // below.
    EXPECT_EQ(contenu(donnees() + u"/t.txt"), QByteArray("R\xe9seau \x80"));
    EXPECT_EQ(litFichierTexte(donneesWin() + u"T.TXT"), QStringLiteral("Réseau €"));
    EXPECT_EQ(litFichierOctets(donneesWin() + u"absent.txt"), std::nullopt);
    EXPECT_EQ(tailleFichier(donneesWin() + u"t.txt"), 8);
    // -1 for a missing file keeps it apart from an empty one, whose size is 0.
    EXPECT_EQ(tailleFichier(donneesWin() + u"absent.txt"), -1);
}

TEST_F(FichiersTest, TempsLocaux)
{
    ecrit(donnees() + u"/t.txt", "x");
    const QDateTime quand(QDate(2008, 3, 31), QTime(23, 30, 0));
    EXPECT_TRUE(SetFileTime(donneesWin() + u"t.txt", quand));
    const auto t = GetFileTime(donneesWin() + u"t.txt");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->derniereEcriture, quand);
    // QDateTime compares instants, so the equality above would also hold for a UTC value; the
    // local form is checked apart.
    EXPECT_EQ(t->derniereEcriture.timeSpec(), Qt::LocalTime);
    EXPECT_FALSE(GetFileTime(donneesWin() + u"absent"));
}

TEST_F(FichiersTest, NomsTemporaires)
{
    const QString nom = GetTempFileName(GetTempPath(), QStringLiteral("VUREZO"));
    // Only the first three letters of the prefix are used.
    EXPECT_TRUE(nom.startsWith(u"C:\\WINDOWS\\TEMP\\VUR"));
    EXPECT_TRUE(nom.endsWith(u".TMP"));
    // The file is created at once, which reserves the name: the next call has to find another.
    EXPECT_TRUE(QFileInfo(cheminLinux(nom)).isFile());
    EXPECT_NE(GetTempFileName(GetTempPath(), QStringLiteral("VUREZO")), nom);
    // With a number given, the name is built from it in hexadecimal: 0x1F gives ab1F.TMP.
    EXPECT_EQ(GetTempFileName(QStringLiteral("C:\\X"), QStringLiteral("ab"), 0x1F),
        QStringLiteral("C:\\X\\ab1F.TMP"));
    EXPECT_EQ(GetTempFileName(donneesWin() + u"absent", QStringLiteral("ab")), QString());
}

TEST_F(FichiersTest, EnregistrementsDeLongueurFixe)
{
    {
        // The block closes the file before its bytes are read back below.
        FichierAleatoire logutil(donneesWin() + u"LOGUTIL.DAT", 20);
        ASSERT_TRUE(logutil.ouvert());
        EXPECT_EQ(logutil.nombreEnregistrements(), 0);
        // Records count from 1, so the second starts at byte (2 - 1) * 20 = 20; record 1, never
        // written, stays as zero bytes.
        EXPECT_TRUE(logutil.ecrit(2, "COMPTA"));
        EXPECT_EQ(logutil.nombreEnregistrements(), 2);
        // The 6 letters are padded with 14 spaces to fill the 20 bytes.
        EXPECT_EQ(*logutil.lit(2), QByteArray("COMPTA") + QByteArray(14, ' '));
        // Reading past the last record gives a blank one, not a failure.
        EXPECT_EQ(*logutil.lit(3), QByteArray(20, ' '));
    }
    EXPECT_EQ(contenu(donnees() + u"/LOGUTIL.DAT"), QByteArray(20, '\0') + "COMPTA" + QByteArray(14, ' '));
}

// A writer killed between its temporary file and the rename leaves ".<name>.~<pid>-<n>" beside the
// file; the next write removes those of that file, and only those.
TEST_F(FichiersTest, LaProchaineEcritureRetireLesRestesDUnEcrivainTue)
{
    const QString dossier = donnees();
    ecrit(dossier + u"/StePref.Dat", "ancien");
    for (const char* reste : { ".StePref.Dat.~4194000-0", ".StePref.Dat.~1-17" })
        ecrit(dossier + u'/' + QString::fromLatin1(reste), "moitié");
    ecrit(dossier + u"/.Ste.ini.~4194000-0", "autre fichier");
    // The function receives the present content and returns the new one; this one ignores what was
    // there.
    ASSERT_TRUE(metAJourFichier(dossier + u"/StePref.Dat", [](const QByteArray&, bool) {
        return std::optional<QByteArray>("nouveau");
    }));
    EXPECT_EQ(contenu(dossier + u"/StePref.Dat"), QByteArray("nouveau"));
    // The leftovers start with a dot, so without QDir::Hidden the list would miss them and prove
    // nothing.
    const QStringList restes = QDir(dossier).entryList(QDir::Files | QDir::Hidden | QDir::System);
    EXPECT_EQ(restes, QStringList({ QStringLiteral(".Ste.ini.~4194000-0"), QStringLiteral("StePref.Dat") }));
}

// The start of the program removes them for every file of the folder, and leaves a temporary
// file whose file does not exist (a copy being made) alone.
TEST_F(FichiersTest, LeDemarrageRetireLesRestesDesEcrivainsTuesDuDossier)
{
    const QString dossier = donnees();
    ecrit(dossier + u"/VUREZO.ini.TXT", "[Réseau]");
    ecrit(dossier + u"/svgrst.irs", "<historique/>");
    ecrit(dossier + u"/.VUREZO.ini.TXT.~4194000-0", "moitié");
    ecrit(dossier + u"/.svgrst.irs.~1-3", "moitié");
    // No Absent.mdb stands beside it, so this one has to stay.
    ecrit(dossier + u"/.Absent.mdb.~77", "copie");
    retireRestesEcritures(dossier);
    EXPECT_EQ(QDir(dossier).entryList(QDir::Files | QDir::Hidden | QDir::System),
        QStringList({ QStringLiteral(".Absent.mdb.~77"), QStringLiteral("svgrst.irs"),
            QStringLiteral("VUREZO.ini.TXT") }));
    EXPECT_EQ(contenu(dossier + u"/VUREZO.ini.TXT"), QByteArray("[Réseau]"));
}

// Every rename of the platform passes the stop point first, with its two paths.
TEST_F(FichiersTest, ChaqueRenommagePasseParLePointDArret)
{
    QStringList vus;
    // The function keeps a reference to vus, so it has to be removed before the test ends.
    definitArretRenommage([&](const QString& de, const QString& vers) {
        vus << QFileInfo(de).fileName() + u'>' + QFileInfo(vers).fileName();
    });
    ecrit(donnees() + u"/a.txt", "a");
    EXPECT_TRUE(MoveFile(donneesWin() + u"a.txt", donneesWin() + u"b.txt"));
    EXPECT_TRUE(metAJourFichier(
        donnees() + u"/c.txt", [](const QByteArray&, bool) { return std::optional<QByteArray>("c"); }));
    definitArretRenommage(nullptr);
    ASSERT_EQ(vus.size(), 2);
    EXPECT_EQ(vus.at(0), QStringLiteral("a.txt>b.txt"));
    EXPECT_TRUE(
        vus.at(1).startsWith(QStringLiteral(".c.txt.~")) && vus.at(1).endsWith(QStringLiteral(">c.txt")))
        << vus.at(1).toStdString();
}

// A mark is one work's at a time; its end removes it; a mark left by a work that died (its lock
// gone with it) is taken by the next comer with what the work wrote in it.
TEST_F(FichiersTest, UneMarqueDeTravailNEstQuAUnSeulALaFois)
{
    const QString chemin = donnees() + u"/SOC1.rst.encours";
    {
        // The optional owns the mark: leaving the block gives it up and removes the file.
        std::optional<MarqueTravail> m = MarqueTravail::prend(chemin, false);
        ASSERT_TRUE(m.has_value());
        EXPECT_TRUE(m->lit().isEmpty());
        // Refused even inside the same process, as long as m holds the mark.
        EXPECT_FALSE(MarqueTravail::prend(chemin, false).has_value());
        EXPECT_TRUE(m->ecrit("Etat=verifie\r\n"));
    }
    EXPECT_FALSE(QFileInfo::exists(chemin));
    {
        std::optional<MarqueTravail> m = MarqueTravail::prend(chemin, false);
        ASSERT_TRUE(m.has_value());
        m->ecrit("Etat=copie\r\n");
        m->garde(); // as a work killed leaves it
    }
    ASSERT_TRUE(QFileInfo::exists(chemin));
    std::optional<MarqueTravail> suivante = MarqueTravail::prend(chemin, false);
    ASSERT_TRUE(suivante.has_value());
    // The file existed before this take, so its content must be read and not emptied: it tells how
    // far the earlier work had gone.
    EXPECT_EQ(suivante->lit(), QByteArray("Etat=copie\r\n"));
}

// A link put in the mark's place is not followed: the file it points to is never written.
TEST_F(FichiersTest, UneMarqueNeSuitPasUnLien)
{
    ecrit(donnees() + u"/cible.txt", "à garder");
    ASSERT_TRUE(QFile::link(donnees() + u"/cible.txt", donnees() + u"/SOC1.rst.encours"));
    // The take fails outright rather than replacing the link.
    EXPECT_FALSE(MarqueTravail::prend(donnees() + u"/SOC1.rst.encours", false).has_value());
    EXPECT_EQ(contenu(donnees() + u"/cible.txt"), QByteArray("à garder"));
}
