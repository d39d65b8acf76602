// The jetsql command: rows as tab-separated text, errors as number and text with a
// non-zero status, other files by --attach, and the loadable extension for sqlite3.

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct Resultat
{
    int statut = -1;
    QString sortie, erreur;
};

class OutilJetsql : public ::testing::Test
{
protected:
    Resultat lance(const QStringList& arguments, const QByteArray& entree = {})
    {
        QProcess p;
        p.setWorkingDirectory(dossier.path());
        p.start(QStringLiteral(JETSQL_OUTIL), arguments);
        p.write(entree);
        p.closeWriteChannel();
        p.waitForFinished(60000);
        return { p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError()) };
    }
    void SetUp() override
    {
        ASSERT_TRUE(dossier.isValid());
        const Resultat r = lance({ QStringLiteral("--create"), QStringLiteral("Vurezo.mdb"),
            QStringLiteral(
                "CREATE TABLE PlanCP (Compte TEXT(15), Nom TEXT(40), Solde CURRENCY, Le DATETIME)"),
            QStringLiteral("INSERT INTO PlanCP VALUES ('411dup', 'Dupont', 12.5, #02/01/2024#)"),
            QStringLiteral("INSERT INTO PlanCP (Compte, Nom) VALUES ('4110éric', 'Tab\there')") });
        ASSERT_EQ(r.statut, 0) << r.erreur.toStdString();
    }
    QTemporaryDir dossier;
};

TEST_F(OutilJetsql, ImprimeLesNomsPuisLesLignes)
{
    const Resultat r
        = lance({ QStringLiteral("Vurezo.mdb"), QStringLiteral("SELECT * FROM PlanCP ORDER BY Compte") });
    EXPECT_EQ(r.statut, 0);
    EXPECT_EQ(r.sortie,
        QStringLiteral(
            "Compte\tNom\tSolde\tLe\n4110éric\tTab\\there\t\t\n411dup\tDupont\t12,5\t01/02/2024\n"));
}

TEST_F(OutilJetsql, LitLesInstructionsSurLEntree)
{
    const Resultat r = lance({ QStringLiteral("Vurezo.mdb") },
        "UPDATE PlanCP SET Nom = 'X' WHERE Compte Like '411D*'\n\nSELECT Nom FROM PlanCP WHERE Compte = "
        "'411DUP'\n");
    EXPECT_EQ(r.statut, 0) << r.erreur.toStdString();
    EXPECT_EQ(r.sortie, QStringLiteral("Nom\nX\n"));
}

TEST_F(OutilJetsql, ErreurSurLaSortieDErreurAvecUnStatut)
{
    const Resultat r = lance(
        { QStringLiteral("Vurezo.mdb"), QStringLiteral("SELECT Compte FROM PlanCP WHERE Compte = = 1") });
    EXPECT_EQ(r.statut, 1);
    EXPECT_TRUE(r.sortie.isEmpty());
    EXPECT_TRUE(r.erreur.startsWith(QStringLiteral("3075 "))) << r.erreur.toStdString();
    EXPECT_EQ(lance({}).statut, 2);
    EXPECT_EQ(lance({ QStringLiteral("Absente.mdb"), QStringLiteral("SELECT 1") }).statut, 1);
}

TEST_F(OutilJetsql, AttacheUnAutreFichierSousUnNom)
{
    ASSERT_EQ(
        lance({ QStringLiteral("--create"), QStringLiteral("Archive.mdb"),
                  QStringLiteral("CREATE TABLE T (X LONG)"), QStringLiteral("INSERT INTO T VALUES (5)") })
            .statut,
        0);
    const Resultat r = lance(
        { QStringLiteral("--attach"), QStringLiteral("Arch=Archive.mdb"), QStringLiteral("Vurezo.mdb"),
            QStringLiteral("SELECT X FROM [Arch].T"), QStringLiteral("SELECT X + 1 AS Y FROM T IN 'arch'") });
    EXPECT_EQ(r.statut, 0) << r.erreur.toStdString();
    EXPECT_EQ(r.sortie, QStringLiteral("X\n5\nY\n6\n"));
}

TEST_F(OutilJetsql, LExtensionPermetAuShellSqliteDeTrier)
{
    const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (shell.isEmpty()) GTEST_SKIP() << "sqlite3 absent";
    QProcess p;
    p.setWorkingDirectory(dossier.path());
#ifdef VZ_RUNTIME_SANITISEURS
    // The shell is not ours: it gets the runtime the extension calls, and its leaks at exit are
    // not read. The one LeakSanitizer reports there is libgomp's (Qt Core links libb2, which links
    // it): its initialisation keeps 8 bytes in a global of its own, which is unmapped when SQLite
    // unloads the extension and the libraries it brought, so the block looks lost. Kept loaded
    // (dlclose made a no-op), the run reports nothing.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(VZ_RUNTIME_SANITISEURS));
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    p.setProcessEnvironment(env);
#endif
    const QString extension
        = QFileInfo(QStringLiteral(JETSQL_EXTENSION)).absolutePath() + QStringLiteral("/jetsql");
    p.start(shell,
        { QStringLiteral("Vurezo.mdb"), QStringLiteral(".load ") + extension,
            QStringLiteral("SELECT Compte FROM PlanCP WHERE Compte = '411DUP' ORDER BY Compte") });
    p.waitForFinished(60000);
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()), QStringLiteral("411dup\n"))
        << p.readAllStandardError().toStdString();
}

} // namespace
