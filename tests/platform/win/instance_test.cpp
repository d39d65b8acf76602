#include "platform/win/instance.h"
#include "racine.h"

#include <QElapsedTimer>
#include <QProcess>

using namespace win;

namespace {

class InstanceTest : public RacineTemporaire
{
protected:
    void SetUp() override
    {
        RacineTemporaire::SetUp();
        ancienneSession = qgetenv("VZ_SESSION");
        qputenv("VZ_SESSION", QFile::encodeName(tmp.path() + u"/session"));
    }
    void TearDown() override
    {
        qputenv("VZ_SESSION", ancienneSession);
        RacineTemporaire::TearDown();
    }
    // Runs the helper and returns the first line it prints; it keeps running until its input closes.
    std::unique_ptr<QProcess> lance(const QStringList& arguments, QByteArray& ligne)
    {
        auto p = std::make_unique<QProcess>();
        p->start(aide(), arguments);
        EXPECT_TRUE(p->waitForReadyRead(30000));
        ligne = p->readLine().trimmed();
        return p;
    }
    QByteArray ancienneSession;
};

} // namespace

TEST_F(InstanceTest, UnSeulDetenteurDuMutexEntreProcessus)
{
    const QString nom = QStringLiteral("Mutex_BRENNAC_ORVELIA_Vurezo");
    QByteArray resultat;
    auto premier = lance({ QStringLiteral("mutex"), nom }, resultat);
    EXPECT_EQ(resultat, QByteArray("0"));
    EXPECT_EQ(CreateMutex(true, nom), 0);
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_NE(CreateMutex(true, QStringLiteral("Mutex_AUTRE_ORVELIA_Vurezo")), 0); // another identity
    premier->closeWriteChannel();
    ASSERT_TRUE(premier->waitForFinished(30000));

    const HANDLE h = CreateMutex(true, nom);
    EXPECT_NE(h, 0);
    auto second = lance({ QStringLiteral("mutex"), nom }, resultat);
    EXPECT_EQ(resultat, QByteArray::number(ERROR_ALREADY_EXISTS));
    second->closeWriteChannel();
    second->waitForFinished(30000);
    CloseHandle(h);
}

TEST_F(InstanceTest, LeMutexDUnProcessusTueEstLibere)
{
    QByteArray resultat;
    auto premier = lance({ QStringLiteral("mutex"), QStringLiteral("Mutex_X") }, resultat);
    EXPECT_EQ(resultat, QByteArray("0"));
    premier->kill();
    ASSERT_TRUE(premier->waitForFinished(30000));
    EXPECT_NE(CreateMutex(true, QStringLiteral("Mutex_X")), 0);
}

TEST_F(InstanceTest, LeMessageDiffuseAtteintLInstanceQuiEcoute)
{
    const unsigned message = RegisterWindowMessage(QStringLiteral("BRENNAC_ORVELIA_Vurezo"));
    EXPECT_GE(message, 0xC000u);
    EXPECT_EQ(RegisterWindowMessage(QStringLiteral("brennac_orvelia_vurezo")), message);
    EXPECT_NE(RegisterWindowMessage(QStringLiteral("BRENNAC_ORVELIA_Autre")), message);

    int recus = 0;
    ASSERT_TRUE(ecouteMessage(message, [&] { ++recus; }));
    QProcess p;
    p.start(aide(), { QStringLiteral("diffuse"), QStringLiteral("BRENNAC_ORVELIA_Vurezo") });
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.readAllStandardOutput().trimmed(), QByteArray("1"));
    QElapsedTimer t;
    t.start();
    while (recus == 0 && t.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(recus, 1);

    arreteEcoute(message);
    p.start(aide(), { QStringLiteral("diffuse"), QStringLiteral("BRENNAC_ORVELIA_Vurezo") });
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.readAllStandardOutput().trimmed(), QByteArray("0"));
}
