#include <QDir>
#include <QEventLoop>
#include <QFileSystemWatcher>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTimer>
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
    // Waits, on the session folder's changes, until instance `p` listens for the message of the
    // program's instances (its socket "msg-<message>-<pid>" there): its main window is loaded, so it
    // went past the single-instance guard, holding the guard when it has one. False when the
    // program ends first; a program that never gets there fails the wait rather than hold the test.
    bool attendEcoute(QProcess& p)
    {
        const QDir session(temp.filePath(QStringLiteral("session")));
        const QString suffixe = QStringLiteral("-%1").arg(p.processId());
        const auto ecoute = [&] {
            for (const QString& nom :
                session.entryList({ QStringLiteral("msg-*") }, QDir::System | QDir::Files | QDir::Hidden))
                if (nom.endsWith(suffixe)) return true;
            return false;
        };
        QEventLoop boucle;
        QFileSystemWatcher veille({ session.path() });
        QObject::connect(&veille, &QFileSystemWatcher::directoryChanged, &boucle, [&] {
            if (ecoute()) boucle.quit();
        });
        QObject::connect(&p, &QProcess::finished, &boucle, &QEventLoop::quit);
        QTimer garde;
        garde.setSingleShot(true);
        QObject::connect(&garde, &QTimer::timeout, &boucle, &QEventLoop::quit);
        garde.start(60000);
        if (!ecoute() && p.state() == QProcess::Running) boucle.exec();
        return ecoute();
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
    ASSERT_TRUE(attendEcoute(premiere));
    QProcess& seconde = lance({ QStringLiteral("/mutex") });
    ASSERT_TRUE(seconde.waitForFinished(20000));
    EXPECT_EQ(seconde.exitCode(), 0);
    EXPECT_EQ(premiere.state(), QProcess::Running);

    QProcess& sansGarde = lance({ QStringLiteral("/MUTEX"), QStringLiteral("/NOMUTEX") });
    ASSERT_TRUE(sansGarde.waitForStarted(10000));
    EXPECT_TRUE(attendEcoute(sansGarde)) << "without the guard, a second instance goes on to its main window";
    EXPECT_EQ(sansGarde.state(), QProcess::Running);
}
