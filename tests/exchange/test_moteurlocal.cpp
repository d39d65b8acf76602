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

namespace {

// A plug-in of the engine's folder is loaded for each call; its exports answer.
TEST(MoteurLocal, GreffonDeSonDossier)
{
    core::Processus processus { core::Processus::Plateforme::Neuve };
    QTemporaryDir tmp;
    const QString greffon = QStringLiteral(VZ_GREFFON_ESSAI);
    exchange::MoteurLocal local(QFileInfo(greffon).absolutePath());
    EXPECT_TRUE(local.IsImportable(greffon));
    EXPECT_FALSE(local.IsExportable(greffon));
    EXPECT_EQ(local.GetNomLongImp(greffon), QStringLiteral("Import d'essai été"));
    EXPECT_EQ(local.GetNomFiltre(greffon), QStringLiteral("Essai (*.sage)|*.sage"));
    EXPECT_EQ(local.GetNomFichier(greffon), QString());
    EXPECT_TRUE(local.IsFileImportBy(greffon, tmp.filePath(QStringLiteral("ecritures.sage"))));
    EXPECT_FALSE(local.IsFileImportBy(greffon, tmp.filePath(QStringLiteral("ecritures.txt"))));
    const QString cible = tmp.filePath(QStringLiteral("converti.ecx"));
    EXPECT_TRUE(local.ConvertFile2Ecx(greffon, tmp.filePath(QStringLiteral("ecritures.sage")), cible));
    EXPECT_EQ(vztest::contenu(cible), QByteArray("<ECX LONGUEUR=\"0\"/>\n"));
    EXPECT_FALSE(local.ConvertEcx2File(greffon, cible, tmp.filePath(QStringLiteral("retour.sage"))));
    // The same plug-in seen from another folder is refused.
    exchange::MoteurLocal ailleurs(tmp.path());
    EXPECT_FALSE(ailleurs.IsImportable(greffon));
    EXPECT_EQ(ailleurs.GetNomLongImp(greffon), QString());
}

} // namespace
