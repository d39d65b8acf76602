#include "platform/win/instance.h"
#include "racine.h"

#include <QEventLoop>
#include <QTimer>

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
    std::unique_ptr<vztest::ProcessusAide> lance(const QStringList& arguments, QByteArray& ligne)
    {
        auto p = std::make_unique<vztest::ProcessusAide>(aide(), arguments);
        ligne = p->lit().trimmed().toUtf8();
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
    premier->fermeEntree();
    ASSERT_EQ(premier->attendFin(), 0);

    const HANDLE h = CreateMutex(true, nom);
    EXPECT_NE(h, 0);
    auto second = lance({ QStringLiteral("mutex"), nom }, resultat);
    EXPECT_EQ(resultat, QByteArray::number(ERROR_ALREADY_EXISTS));
    second->fermeEntree();
    second->attendFin();
    CloseHandle(h);
}

TEST_F(InstanceTest, LeMutexDUnProcessusTueEstLibere)
{
    QByteArray resultat;
    auto premier = lance({ QStringLiteral("mutex"), QStringLiteral("Mutex_X") }, resultat);
    EXPECT_EQ(resultat, QByteArray("0"));
    premier->tue();
    EXPECT_NE(CreateMutex(true, QStringLiteral("Mutex_X")), 0);
}

TEST_F(InstanceTest, LeMessageDiffuseAtteintLInstanceQuiEcoute)
{
    const unsigned message = RegisterWindowMessage(QStringLiteral("BRENNAC_ORVELIA_Vurezo"));
    EXPECT_GE(message, 0xC000u);
    EXPECT_EQ(RegisterWindowMessage(QStringLiteral("brennac_orvelia_vurezo")), message);
    EXPECT_NE(RegisterWindowMessage(QStringLiteral("BRENNAC_ORVELIA_Autre")), message);

    int recus = 0;
    QEventLoop boucle;
    ASSERT_TRUE(ecouteMessage(message, [&] {
        ++recus;
        boucle.quit();
    }));
    const QStringList diffuse { QStringLiteral("diffuse"), QStringLiteral("BRENNAC_ORVELIA_Vurezo") };
    vztest::ResultatOutil r = vztest::lanceOutil(aide(), diffuse);
    ASSERT_EQ(r.statut, 0);
    EXPECT_EQ(r.sortie.trimmed(), QStringLiteral("1"));
    // The message waits in the listening socket: the event loop hands it over. One that never
    // comes fails the wait rather than hold the test.
    QTimer garde;
    garde.setSingleShot(true);
    QObject::connect(&garde, &QTimer::timeout, &boucle, &QEventLoop::quit);
    garde.start(60000);
    boucle.exec();
    EXPECT_EQ(recus, 1);

    arreteEcoute(message);
    r = vztest::lanceOutil(aide(), diffuse);
    ASSERT_EQ(r.statut, 0);
    EXPECT_EQ(r.sortie.trimmed(), QStringLiteral("0"));
}
