// The program's door to the engine: the library loaded by its path and registered on the current
// owner, then called through exchange::moteur().

#include "core/processus.h"
#include "exchange/moteurechange.h"
#include "platform/vb/erreur.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A single document goes through every step: written via a handle, closed, then recognised,
// validated and read back from disk by its path.
TEST(MoteurBibliotheque, EcritEtVerifieParLeMoteurEnregistre)
{
    core::Processus processus { core::Processus::Plateforme::Neuve };
    QTemporaryDir tmp;
    exchange::MoteurBibliotheque bibliotheque;
    QString erreur;
    ASSERT_TRUE(bibliotheque.charge(QStringLiteral(VZ_QORECX), erreur)) << erreur.toStdString();
    // The owner is given the address of a local object, so the library must stay alive while
    // exchange::moteur() is used. A failed charge() leaves the test at the ASSERT above, before
    // anything is registered.
    processus.enregistre<exchange::MoteurEchange>(&bibliotheque);

    exchange::MoteurEchange& m = exchange::moteur();
    const QString fichier = tmp.filePath(QStringLiteral("été.ecx"));
    const int h = m.Create_XmlWriter(fichier);
    ASSERT_NE(h, 0);
    EXPECT_TRUE(m.XmlWriter_AddStartTag(h, QStringLiteral("INFORMATION")));
    EXPECT_TRUE(m.XmlWriter_AddAttributeToStartTag(h, QStringLiteral("INFORMATION"), QStringLiteral("DOSSIER"),
        QStringLiteral("L'été & co")));
    // The handle is deleted before the file is examined, because the checks below open it by path.
    // INFORMATION is never ended explicitly, yet the schema check still has to pass.
    EXPECT_TRUE(m.Delete_XmlWriter(h));
    EXPECT_TRUE(m.IsFileImportByEcx(fichier));
    QString message;
    EXPECT_TRUE(m.VerifyEcxByXSD(fichier, message)) << message.toStdString();
    QFile f(fichier);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Each "é" must come back as the single byte E9 and "&" as "&amp;", while the apostrophe stays
    // as it is inside the double quotes.
    EXPECT_TRUE(f.readAll().contains("DOSSIER=\"L'\xE9t\xE9 &amp; co\""));
    EXPECT_EQ(m.GetNomLongImp(tmp.filePath(QStringLiteral("QorSage.so"))), QString());
    // A file without entries converts into no ECR file.
    EXPECT_TRUE(m.ConvertEcx2Ecr(fichier, tmp.path() + u'/'));
    EXPECT_FALSE(QFile::exists(tmp.filePath(QStringLiteral("ecr/ecr    .dat"))));
}

TEST(MoteurBibliotheque, BibliothequeAbsenteOuSansMoteur)
{
    core::Processus processus { core::Processus::Plateforme::Neuve };
    exchange::MoteurBibliotheque bibliotheque;
    QString erreur;
    EXPECT_FALSE(bibliotheque.charge(QStringLiteral("/nulle/part/libQORECX.so"), erreur));
    EXPECT_TRUE(erreur.contains(QStringLiteral("moteur d'échange"))) << erreur.toStdString();
    try {
        exchange::moteur();
        // FAIL() ends the test with an error, so a call that returns instead of throwing cannot
        // pass unnoticed.
        FAIL() << "aucun moteur enregistré";
    } catch (const vb::Erreur& e) {
        EXPECT_EQ(e.numero(), 48);
    }
}

} // namespace
