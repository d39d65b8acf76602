// The qorres command: a package built from a folder, its keys read and written, its content
// listed; a folder that is no valid package gives no package and says why.

#include "tests/support/processus.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using Resultat = vztest::ResultatOutil;

class OutilQorRes : public ::testing::Test
{
protected:
    Resultat lance(const QStringList& arguments)
    {
        vztest::OptionsOutil options;
        options.dossierTravail = dossier.path();
        options.environnement
            = { QStringLiteral("VZ_MACHINE=") + dossier.filePath(QStringLiteral("machine")) };
        return vztest::lanceOutil(QStringLiteral(QORRES_OUTIL), arguments, options);
    }
    void ecrit(const QString& nom, const QByteArray& contenu)
    {
        QDir(dossier.path()).mkpath(QStringLiteral("source"));
        QFile f(dossier.filePath(QStringLiteral("source/") + nom));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenu);
    }
    QString source() const { return dossier.filePath(QStringLiteral("source")); }
    QString paquet() const { return dossier.filePath(QStringLiteral("config.ars")); }

    QTemporaryDir dossier;
};

TEST_F(OutilQorRes, ConstruitLitEtEcritUnPaquet)
{
    ecrit(QStringLiteral("cles.txt"),
        "# identité\nCOMPANY_NAME = BRENNAC\nAPPLICATIF/TYPEGAMME=HAUTE\naccent=Société générale\n");
    ecrit(QStringLiteral("dependances.txt"), "declencheurs.xml=dcl_a.xml\n");
    ecrit(QStringLiteral("declencheurs.xml"), "<declencheurs/>");
    ecrit(QStringLiteral("dcl_a.xml"), "<a/>");
    Resultat r = lance({ QStringLiteral("construit"), source(), paquet() });
    ASSERT_EQ(r.statut, 0) << r.erreur.toStdString();
    ASSERT_TRUE(QFile::exists(paquet()));

    r = lance({ QStringLiteral("cle"), paquet(), QStringLiteral("company_name") });
    EXPECT_EQ(r.statut, 0);
    EXPECT_EQ(r.sortie, QStringLiteral("BRENNAC\n"));
    r = lance({ QStringLiteral("cle"), paquet(), QStringLiteral("accent") });
    EXPECT_EQ(r.sortie, QStringLiteral("Société générale\n"));

    r = lance({ QStringLiteral("cle"), paquet(), QStringLiteral("APPLICATIF/PASSWD_OUTILS"),
        QStringLiteral("s3cret") });
    EXPECT_EQ(r.statut, 0) << r.erreur.toStdString();
    r = lance({ QStringLiteral("cle"), paquet(), QStringLiteral("applicatif/passwd_outils") });
    EXPECT_EQ(r.sortie, QStringLiteral("s3cret\n"));

    r = lance({ QStringLiteral("liste"), paquet() });
    EXPECT_EQ(r.statut, 0);
    for (const char* ligne : { "COMPANY_NAME=BRENNAC", "declencheurs.xml", "dcl_a.xml" })
        EXPECT_TRUE(r.sortie.contains(QString::fromUtf8(ligne), Qt::CaseInsensitive)) << ligne;
}

TEST_F(OutilQorRes, LesEchecsDonnentUnStatutEtUnMessage)
{
    ecrit(QStringLiteral("cles.txt"), "A=1\na=2\n");
    Resultat r = lance({ QStringLiteral("construit"), source(), paquet() });
    EXPECT_EQ(r.statut, 1);
    EXPECT_FALSE(r.erreur.isEmpty());
    EXPECT_FALSE(QFile::exists(paquet()));

    r = lance({ QStringLiteral("cle"), paquet(), QStringLiteral("A") });
    EXPECT_EQ(r.statut, 1);
    EXPECT_FALSE(r.erreur.isEmpty());

    ecrit(QStringLiteral("cles.txt"), "A=1\n");
    ASSERT_EQ(lance({ QStringLiteral("construit"), source(), paquet() }).statut, 0);
    r = lance({ QStringLiteral("cle"), paquet(), QStringLiteral("absente") });
    EXPECT_EQ(r.statut, 1);
    EXPECT_TRUE(r.erreur.contains(QStringLiteral("absente"))) << r.erreur.toStdString();
    r = lance({ QStringLiteral("cle"), paquet(), QStringLiteral("B"), QString(256, u'x') });
    EXPECT_EQ(r.statut, 1);
    EXPECT_EQ(lance({ QStringLiteral("inconnue"), paquet() }).statut, 2);
}

} // namespace
