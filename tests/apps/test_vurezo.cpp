#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

// The program itself, started as a user starts it, each case on a machine and a session of its own.
class Programme : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(temp.isValid());
        environnement.insert(QStringLiteral("VZ_MACHINE"), temp.filePath(QStringLiteral("machine")));
        environnement.insert(QStringLiteral("VZ_SESSION"), temp.filePath(QStringLiteral("session")));
        environnement.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        QDir().mkpath(temp.filePath(QStringLiteral("session")));
    }
    void TearDown() override
    {
        for (QProcess* p : lances) {
            p->kill();
            p->waitForFinished(5000);
            delete p;
        }
    }
    QProcess& lance(const QStringList& arguments)
    {
        auto* p = new QProcess;
        p->setProcessEnvironment(environnement);
        p->start(QStringLiteral(VZ_VUREZO), arguments);
        lances.append(p);
        return *p;
    }
    QTemporaryDir temp;
    QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
    QList<QProcess*> lances;
};

TEST_F(Programme, RegServerOleSeTermineSansFenetre)
{
    QProcess& p = lance({ QStringLiteral("/REGSERVEROLE") });
    ASSERT_TRUE(p.waitForFinished(20000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0);
}

TEST_F(Programme, UneSecondeInstanceAvecMutexSeTermineEtLaPremiereContinue)
{
    QProcess& premiere = lance({ QStringLiteral("/MUTEX") });
    ASSERT_TRUE(premiere.waitForStarted(10000));
    // The first instance holds its mutex once its session folder shows it.
    for (int i = 0; i < 100 && QDir(temp.filePath(QStringLiteral("session"))).isEmpty(); ++i)
        QThread::msleep(100);
    QThread::msleep(500);
    QProcess& seconde = lance({ QStringLiteral("/mutex") });
    ASSERT_TRUE(seconde.waitForFinished(20000));
    EXPECT_EQ(seconde.exitCode(), 0);
    EXPECT_EQ(premiere.state(), QProcess::Running);

    QProcess& sansGarde = lance({ QStringLiteral("/MUTEX"), QStringLiteral("/NOMUTEX") });
    EXPECT_FALSE(sansGarde.waitForFinished(2000));
    EXPECT_EQ(sansGarde.state(), QProcess::Running);
}
