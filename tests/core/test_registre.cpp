#include "core/fichiers.h"
#include "core/registre.h"

#include "platform/win/machine.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace core;

class Registre : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(racine.isValid());
        win::definitRacineMachine(racine.path());
    }
    void TearDown() override { win::definitRacineMachine(QString()); }
    QTemporaryDir racine;
    const QString cle = QStringLiteral("SOFTWARE\\BRENNAC\\ORVELIA\\BRENNAC\\HAUTE");
};

TEST_F(Registre, UneValeurAbsenteDonneLeDefaut)
{
    EXPECT_EQ(LitRegistre(HKEY_LOCAL_MACHINE, cle, QStringLiteral("X"), QStringLiteral("def")),
        QStringLiteral("def"));
    EXPECT_EQ(LitRegistre(HKEY_LOCAL_MACHINE, cle, QStringLiteral("X")), QString());
    EXPECT_EQ(LitRegistreDword(HKEY_LOCAL_MACHINE, cle, QStringLiteral("N"), 7), 7);
}

TEST_F(Registre, LaCleNEstCreeeQueSurDemande)
{
    EcritRegistre(HKEY_LOCAL_MACHINE, cle, QString(), QStringLiteral("C:\\Vurezo"));
    EXPECT_EQ(LitRegistre(HKEY_LOCAL_MACHINE, cle, QString()), QString());
    EcritRegistre(HKEY_LOCAL_MACHINE, cle, QString(), QStringLiteral("C:\\Vurezo"), true);
    EXPECT_EQ(LitRegistre(HKEY_LOCAL_MACHINE, cle, QString()), QStringLiteral("C:\\Vurezo"));
    EcritRegistreDword(HKEY_LOCAL_MACHINE, cle, QStringLiteral("N"), -2);
    EXPECT_EQ(LitRegistreDword(HKEY_LOCAL_MACHINE, cle, QStringLiteral("n")), -2);
    EcritRegistreDword(HKEY_LOCAL_MACHINE, cle + QStringLiteral("\\Absente"), QStringLiteral("N"), 1);
    EXPECT_EQ(
        LitRegistreDword(HKEY_LOCAL_MACHINE, cle + QStringLiteral("\\Absente"), QStringLiteral("N"), 9), 9);
}

TEST_F(Registre, UneValeurQuiNeTientPasDans255OctetsDonneLeDefaut)
{
    EcritRegistre(HKEY_LOCAL_MACHINE, cle, QStringLiteral("Long"), QString(300, QLatin1Char('x')), true);
    EXPECT_EQ(LitRegistre(HKEY_LOCAL_MACHINE, cle, QStringLiteral("Long"), QStringLiteral("d")),
        QStringLiteral("d"));
}

TEST_F(Registre, DossiersSystemeLusDansLeRegistreAvecLeurDefaut)
{
    EXPECT_FALSE(RepertoireFichiersCommuns().isEmpty());
    EcritRegistre(HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\MICROSOFT\\Windows\\CurrentVersion"),
        QStringLiteral("CommonFilesDir"), QStringLiteral("D:\\Communs"), true);
    EXPECT_EQ(RepertoireFichiersCommuns(), QStringLiteral("D:\\Communs"));
}
