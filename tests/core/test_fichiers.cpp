/*
 * Checks the path, dialog filter and file routines of core. Pure text functions are compared with
 * literal results, while the Fichiers fixture gives each test its own temporary folder, where
 * chemin builds full names and ecrit lays down raw bytes before the routine under test is called.
 * Paths mix the slashes of Qt with antislashes on purpose, since the routines must take both.
 * Failure is expected as a return value here: false, an empty text or a zero date.
 */
#include "core/fichiers.h"

#include "platform/vb/dates.h"

#include "tests/support/noms.h"
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace core;

// One path and the three pieces expected from it; the same path goes through the three functions,
// so a row also shows how their answers differ.
struct CasChemin
{
    const char* chemin;
    const char* parent;
    const char* sansFichier;
    const char* nomSeul;
    // GoogleTest finds this friend through the argument type and prints the path instead of the
    // raw bytes of the struct.
    friend void PrintTo(const CasChemin& c, std::ostream* os) { *os << c.chemin; }
};
class DecoupeDeChemins : public ::testing::TestWithParam<CasChemin>
{
};
TEST_P(DecoupeDeChemins, ParentDossierEtNom)
{
    const QString chemin = QString::fromUtf8(GetParam().chemin);
    EXPECT_EQ(CheminParent(chemin), QString::fromUtf8(GetParam().parent));
    EXPECT_EQ(CheminSansFichier(chemin), QString::fromUtf8(GetParam().sansFichier));
    EXPECT_EQ(NomFichierSeul(chemin), QString::fromUtf8(GetParam().nomSeul));
}
// CheminSansFichier decides on a dot anywhere in the path, not just in the last part.
// C:\Compta\Soc1 has none and comes back whole as a folder, but C:\Compta.v2\Soc1 loses Soc1
// because of the dot in the parent folder. CheminParent goes one level further up, which from
// C:\Compta\Soc1 leaves C:\. Blanks alone count as an empty path.
INSTANTIATE_TEST_SUITE_P(Chemins, DecoupeDeChemins,
    ::testing::Values(CasChemin { "C:\\Compta\\Soc1\\", "C:\\Compta\\", "C:\\Compta\\Soc1\\", "" },
        CasChemin { "C:\\Compta\\Soc1", "C:\\", "C:\\Compta\\Soc1", "Soc1" },
        CasChemin { "C:\\Compta\\Soc1\\Vurezo.mdb", "C:\\Compta\\", "C:\\Compta\\Soc1\\", "Vurezo.mdb" },
        CasChemin { "C:\\Compta.v2\\Soc1", "C:\\", "C:\\Compta.v2\\", "Soc1" },
        CasChemin { "Fichier.txt", "", "", "Fichier.txt" }, CasChemin { "  ", "", "", "" }),
    vztest::NomLisible());

TEST(Chemins, AntislashsEtRemplacement)
{
    // Outer blanks go before the antislash is added, and one already there is not doubled. An
    // empty path becomes a lone antislash, so callers must test for emptiness beforehand.
    EXPECT_EQ(AvecAntislash(QStringLiteral(" C:\\A ")), QStringLiteral("C:\\A\\"));
    EXPECT_EQ(AvecAntislash(QStringLiteral("C:\\A\\")), QStringLiteral("C:\\A\\"));
    EXPECT_EQ(AvecAntislash(QString()), QStringLiteral("\\"));
    // A single closing antislash is removed per call: two at the end leave one.
    EXPECT_EQ(SansAntislash(QStringLiteral("C:\\A\\\\")), QStringLiteral("C:\\A\\"));
    // The search runs from the left without overlap: in aaa the first two letters become b and the
    // last a stays, giving ba and not ab.
    EXPECT_EQ(RemplaceTexte(QStringLiteral("aaa"), QStringLiteral("aa"), QStringLiteral("b")),
        QStringLiteral("ba"));
    EXPECT_EQ(
        RemplaceTexte(QStringLiteral("Aa"), QStringLiteral("a"), QStringLiteral("x")), QStringLiteral("Ax"));
}

TEST(Dialogues, FiltreParDefautSelonLExtension)
{
    // With true the filter offers the extension alone; with false the entry for all files follows
    // it. The label takes the extension in capitals and the pattern in small letters, whatever the
    // case given.
    EXPECT_EQ(FiltreDialogue(true, QStringLiteral("Ecx")), QStringLiteral("Fichiers ECX (*.ecx)|*.ecx"));
    EXPECT_EQ(FiltreDialogue(false, QStringLiteral("pdf")),
        QStringLiteral("Fichiers PDF (*.pdf)|*.pdf|Tous les fichiers (*.*)|*.*"));
    for (const char* ext : { "", "*", "*.*" })
        EXPECT_EQ(
            FiltreDialogue(false, QString::fromUtf8(ext)), QStringLiteral("Tous les fichiers (*.*)|*.*"));
}

class Fichiers : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(temp.isValid()); }
    QString chemin(const QString& nom) const { return temp.path() + QLatin1Char('/') + nom; }
    // The file is closed when f goes out of scope, so the bytes are on disk before the routine
    // under test opens it. A failed ASSERT leaves this helper only, not the calling test.
    void ecrit(const QString& nom, const QByteArray& octets) const
    {
        QFile f(chemin(nom));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(octets);
    }
    QTemporaryDir temp;
};

TEST_F(Fichiers, ExistenceSelonLeGenre)
{
    ecrit(QStringLiteral("a.txt"), "x");
    QDir(temp.path()).mkdir(QStringLiteral("Dossier"));
    EXPECT_TRUE(FichierExiste(chemin(QStringLiteral("a.txt"))));
    // A leading blank and a name in capitals must still find a.txt, even on a file system that
    // tells cases apart.
    EXPECT_TRUE(FichierExiste(QStringLiteral(" ") + chemin(QStringLiteral("A.TXT"))));
    EXPECT_FALSE(FichierExiste(chemin(QStringLiteral("Dossier"))));
    EXPECT_TRUE(DossierExiste(chemin(QStringLiteral("Dossier\\"))));
    EXPECT_FALSE(DossierExiste(chemin(QStringLiteral("a.txt"))));
    EXPECT_FALSE(FichierExiste(QString()));
}

TEST_F(Fichiers, CreeArborescenceCreeLesParentsEtEchoueSurUnDossierExistant)
{
    const QString racine = chemin(QStringLiteral("X"));
    EXPECT_TRUE(CreeArborescence(racine + QStringLiteral("\\Y\\Z\\")));
    EXPECT_TRUE(QFileInfo(racine + QStringLiteral("/Y/Z")).isDir());
    // Y was made by the first call, so false here means that nothing was created, not that the
    // folder is missing.
    EXPECT_FALSE(CreeArborescence(racine + QStringLiteral("\\Y\\")));
    EXPECT_FALSE(CreeArborescence(QString()));
}

TEST_F(Fichiers, CopieDansUnDossierAbsentSeulementSurDemande)
{
    ecrit(QStringLiteral("source.txt"), "contenu");
    const QString cible = chemin(QStringLiteral("Absent\\copie.txt"));
    EXPECT_FALSE(CopieFichier(chemin(QStringLiteral("source.txt")), cible));
    // The refused copy must not leave the missing folder behind.
    EXPECT_FALSE(QFileInfo::exists(chemin(QStringLiteral("Absent"))));
    EXPECT_TRUE(CopieFichier(chemin(QStringLiteral("source.txt")), cible, true));
    ecrit(QStringLiteral("autre.txt"), "neuf");
    // Absent exists by now, so the default call succeeds and overwrites the copy. The new text is
    // shorter than the old one, so leftover bytes would show in the final comparison.
    EXPECT_TRUE(CopieFichier(chemin(QStringLiteral("autre.txt")), cible));
    QFile f(chemin(QStringLiteral("Absent/copie.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("neuf"));
}

TEST_F(Fichiers, LitFichierSauteLesLignesVidesEtEcritFichierRemplace)
{
    ecrit(QStringLiteral("l.txt"), "un\r\n\r\ndeux \xe9\r\n\r\n");
    // By default empty lines are dropped and no line end closes the text; with true the content
    // comes back complete. The byte E9 must be read as é, so the file is not taken as UTF-8.
    EXPECT_EQ(LitFichier(chemin(QStringLiteral("l.txt"))), QStringLiteral("un\r\ndeux é"));
    EXPECT_EQ(LitFichier(chemin(QStringLiteral("l.txt")), true), QStringLiteral("un\r\n\r\ndeux é\r\n\r\n"));
    ecrit(QStringLiteral("vide.txt"), "\r\n\r\n");
    // A file of empty lines and a missing file both give an empty text; the caller cannot tell
    // them apart.
    EXPECT_EQ(LitFichier(chemin(QStringLiteral("vide.txt"))), QString());
    EXPECT_EQ(LitFichier(chemin(QStringLiteral("absent.txt"))), QString());
    EcritFichier(chemin(QStringLiteral("l.txt")), vb::Variant(QStringLiteral("é")));
    // Writing replaces the former lines and adds a line end, so é is read back as é followed by CR
    // LF.
    EXPECT_EQ(LitFichier(chemin(QStringLiteral("l.txt")), true), QStringLiteral("é\r\n"));
}

TEST_F(Fichiers, DatesDeFichier)
{
    ecrit(QStringLiteral("d.txt"), "x");
    const QDateTime quand(QDate(2008, 3, 15), QTime(10, 30));
    QFile f(chemin(QStringLiteral("d.txt")));
    // Qt can set the time of an open file only.
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(quand, QFileDevice::FileModificationTime));
    f.close();
    EXPECT_DOUBLE_EQ(DateFichier(chemin(QStringLiteral("d.txt"))).serie, vb::depuisQDateTime(quand).serie);
    EXPECT_EQ(DateFichier(chemin(QStringLiteral("absent.txt"))).serie, 0);
    // 01/01/2000 00:00 universal time, seen in the local zone.
    const vb::DateVB date = DateDepuisHeureFichier(125911584000000000ULL);
    // The expected value is converted by Qt as well, so the test holds in any time zone.
    const QDateTime local = QDateTime(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC).toLocalTime();
    EXPECT_DOUBLE_EQ(date.serie, vb::depuisQDateTime(local).serie);
}
