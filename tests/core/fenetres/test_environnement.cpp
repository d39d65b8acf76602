// The start-up environment as the windows see it: the program's icon on the main window.

#include "core/environnement.h"
#include "core/etat.h"

#include "core/processus.h"
#include "platform/dao/dao.h"
#include "platform/forms/execution.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/pilote.h"
#include "platform/vb/convention.h"
#include "platform/win/chemins.h"
#include "platform/win/machine.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace core;

namespace {

// Starts the program's environment on a temporary machine root and checks that the main window
// receives the program's icon. The fixture installs the start-up services and resets the
// environment, the conventions and the database engine around the test. The icon file and the
// loaded form must both exist before InitEnvironnement is called.
class FrmMenu : public forms::Form
{
public:
    FrmMenu()
        : Form(QStringLiteral("frmMenu"))
    {
    }
};

class Environnement : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(temp.isValid());
        win::definitRacineMachine(temp.path());
        reinitialiseEnvironnement();
        vb::reinitialiseConvention();
        // Passes a pointer to a member of the fixture, so TearDown has to remove it before that
        // member is destroyed.
        installeServicesDemarrage(&services);
        QDir().mkpath(linux(QStringLiteral("C:\\VUREZO")));
    }
    void TearDown() override
    {
        installeServicesDemarrage(nullptr);
        dao::DBEngine().reinitialise();
        vb::reinitialiseConvention();
        win::definitRacineMachine(QString());
    }
    static QString linux(const QString& windows) { return win::cheminLinux(windows); }

    QTemporaryDir temp;
    ServicesDemarrage services;
    forms::Pilote pilote;
    core::Processus m_processus { core::Processus::Plateforme::Neuve };
};

TEST_F(Environnement, LIconeDuProgrammeVaALaFenetrePrincipale)
{
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::darkBlue);
    ASSERT_TRUE(image.save(
        linux(QStringLiteral("C:\\VUREZO")) + u'/' + forms::App::EXEName() + QStringLiteral(".ico"), "PNG"));
    FrmMenu& menu = forms::Instance<FrmMenu>();
    // Loads the form without showing it; its icon can be set all the same.
    forms::Load(menu);
    ASSERT_TRUE(InitEnvironnement(QStringLiteral("C:\\VUREZO\\")));
    EXPECT_FALSE(menu.Icon().isNull());
}

} // namespace
