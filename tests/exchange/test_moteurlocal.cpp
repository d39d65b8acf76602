// The engine's work in the calling process, as the test fixtures register it: one document at a
// time, a stale handle refused, the schema of its folder.

#include "core/processus.h"
#include "exchange/moteurlocal.h"
#include "tests/support/fichiers.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(MoteurLocal, UnDocumentALaFoisEtLeSchemaDeSonDossier)
{
    core::Processus processus { core::Processus::Plateforme::Neuve };
    QTemporaryDir tmp;
    exchange::MoteurLocal local(QFileInfo(QStringLiteral(VZ_SCHEMA_ECX)).absolutePath());
    processus.enregistre<exchange::MoteurEchange>(&local);
    exchange::MoteurEchange& m = exchange::moteur();

    const QString premier = tmp.filePath(QStringLiteral("premier.ecx"));
    const QString second = tmp.filePath(QStringLiteral("second.ecx"));
    const int h1 = m.Create_XmlWriter(premier);
    ASSERT_NE(h1, 0);
    ASSERT_TRUE(m.XmlWriter_AddStartTag(h1, QStringLiteral("PC")));
    // A second document gives up the first one.
    const int h2 = m.Create_XmlWriter(second);
    ASSERT_NE(h2, 0);
    EXPECT_FALSE(QFileInfo::exists(premier));
    EXPECT_FALSE(m.XmlWriter_AddStartTag(h1, QStringLiteral("PC")));
    EXPECT_FALSE(m.Delete_XmlWriter(h1));
    ASSERT_TRUE(m.XmlWriter_AddStartTag(h2, QStringLiteral("DOSSIER")));
    ASSERT_TRUE(m.Delete_XmlWriter(h2));
    QString message;
    EXPECT_TRUE(m.VerifyEcxByXSD(second, message)) << message.toStdString();
    EXPECT_TRUE(m.IsFileImportByEcx(second));
    EXPECT_EQ(m.Create_XmlWriter(tmp.filePath(QStringLiteral("absent/x.ecx"))), 0);
    EXPECT_TRUE(local.erreurEcrivain().contains(QStringLiteral("Impossible de créer")));
    EXPECT_FALSE(m.IsImportable(tmp.filePath(QStringLiteral("QorSage.so"))));
}

} // namespace
