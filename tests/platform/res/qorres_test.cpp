#include "platform/res/qorres.h"
#include "platform/win/chemins.h"
#include "platform/win/machine.h"
#include "tests/support/texte.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qorres;

namespace {

class QorResTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        QDir(tmp.path()).mkpath(QStringLiteral("machine"));
        QDir(tmp.path()).mkpath(QStringLiteral("source/xml"));
        win::definitRacineMachine(tmp.path() + u"/machine");
        ecrit(QStringLiteral("cles.txt"),
            "# identité\n"
            "COMPANY_NAME=BRENNAC\n"
            "applicatif/TypeGamme = HAUTE \n"
            "Long="
                + QByteArray(255, 'x')
                + "\n"
                  "Accent=Société générale\n");
        ecrit(QStringLiteral("dependances.txt"),
            "declencheurs.xml=xml/dcl_ouverture.xml;dcl_a.xml\n"
            "dcl_a.xml=dcl_b.xml\n");
        ecrit(QStringLiteral("declencheurs.xml"), "<declencheurs/>");
        ecrit(QStringLiteral("xml/dcl_ouverture.xml"), "<o/>");
        ecrit(QStringLiteral("dcl_a.xml"), "<a/>");
        ecrit(QStringLiteral("dcl_b.xml"), "<b/>");
        ecrit(QStringLiteral("Coche.bmp"), "BM\x01\x02");
        paquet = tmp.path() + u"/config.ars";
        QStringList erreurs;
        ASSERT_TRUE(construitPaquet(tmp.path() + u"/source", paquet, erreurs))
            << erreurs.join(u'\n').toStdString();
    }
    void TearDown() override { win::definitRacineMachine({}); }

    void ecrit(const QString& nom, const QByteArray& octets)
    {
        QFile f(tmp.path() + u"/source/" + nom);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(octets);
    }
    static QString erreur()
    {
        QString m;
        cfg_GetLastErrorMessage(m);
        return m;
    }
    static QString cle(int h, const QString& nom)
    {
        QString v;
        return cfg_GetStr(h, nom, v) >= 0 ? v : QStringLiteral("<absente>");
    }

    QTemporaryDir tmp;
    QString paquet;
};

} // namespace

TEST_F(QorResTest, ClesSansEgardALaCasse)
{
    for (const QString& chemin : QStringList { paquet, tmp.path() + u"/source" }) {
        const int h = cfg_Init(win::cheminWindows(chemin));
        ASSERT_NE(h, 0) << erreur().toStdString();
        EXPECT_EQ(cle(h, QStringLiteral("company_name")), QStringLiteral("BRENNAC"));
        EXPECT_EQ(cle(h, QStringLiteral("APPLICATIF/TYPEGAMME")), QStringLiteral("HAUTE"));
        EXPECT_EQ(cle(h, QStringLiteral("accent")), QStringLiteral("Société générale"));
        QString v;
        EXPECT_EQ(cfg_GetStr(h, QStringLiteral("Long"), v), 255);
        EXPECT_EQ(cfg_GetStr(h, QStringLiteral("Long"), v, 10), 10);
        EXPECT_LT(cfg_GetStr(h, QStringLiteral("APPLICATION_NAME"), v), 0);
        EXPECT_EQ(erreur(), QStringLiteral("Clé introuvable : APPLICATION_NAME"));
        EXPECT_NE(cfg_Close(h), 0);
        EXPECT_LT(cfg_GetStr(h, QStringLiteral("company_name"), v), 0);
    }
}

TEST_F(QorResTest, PaquetAbsent)
{
    EXPECT_EQ(cfg_Init(win::cheminWindows(tmp.path() + u"/absent.ars")), 0);
    EXPECT_TRUE(erreur().startsWith(u"Fichier de ressource introuvable"));
    EXPECT_EQ(cfg_Close(12345), 0);
}

TEST_F(QorResTest, FichiersEtImages)
{
    const int h = cfg_Init(paquet);
    EXPECT_EQ(cfg_GetFileSize(h, QStringLiteral("DECLENCHEURS.XML")), 15);
    EXPECT_LT(cfg_GetFileSize(h, QStringLiteral("absent.xml")), 0);
    EXPECT_LT(cfg_GetFileSize(h, QStringLiteral("cles.txt")), 0); // the key file is no stored file
    QByteArray donnees;
    EXPECT_NE(cfg_GetBinaryData(h, QStringLiteral("declencheurs.xml"), donnees, 16), 0);
    EXPECT_EQ(donnees, QByteArray("<declencheurs/>"));

    const int bitmap = cfg_GetBitmap(h, QStringLiteral("coche.BMP"));
    ASSERT_NE(bitmap, 0);
    EXPECT_EQ(donneesBitmap(bitmap), QByteArray("BM\x01\x02"));
    EXPECT_EQ(cfg_ReleaseBitmap(h, bitmap), -1);
    EXPECT_EQ(cfg_ReleaseBitmap(h, bitmap), 0);
    EXPECT_EQ(cfg_GetBitmap(h, QStringLiteral("absent.bmp")), 0);
    cfg_Close(h);
}

TEST_F(QorResTest, ExtractionsEtDossierDeTravail)
{
    const int h = cfg_Init(paquet);
    QString travail;
    ASSERT_GT(cfg_GetTempWorkingDirectory(h, travail), 0);
    EXPECT_TRUE(travail.startsWith(u"C:\\WINDOWS\\TEMP\\"));
    EXPECT_TRUE(travail.endsWith(u'\\'));
    const QString travailLinux = win::cheminLinux(travail);

    EXPECT_NE(cfg_ExtractFile(h, QStringLiteral("Declencheurs.xml"), QString()), 0);
    EXPECT_TRUE(QFile::exists(travailLinux + u"/declencheurs.xml"));
    QDir(tmp.path()).mkpath(QStringLiteral("cible"));
    EXPECT_NE(cfg_ExtractFile(h, QStringLiteral("coche.bmp"), win::cheminWindows(tmp.path() + u"/cible")), 0);
    EXPECT_TRUE(QFile::exists(tmp.path() + u"/cible/Coche.bmp"));
    EXPECT_EQ(cfg_ExtractFile(h, QStringLiteral("absent.xml"), QString()), 0);

    QString chemin;
    EXPECT_GT(cfg_ExtractWithDependencies(h, QStringLiteral("declencheurs.xml"), QString(), chemin), 0);
    EXPECT_EQ(chemin, travail + u"declencheurs.xml");
    for (const char* nom : { "xml/dcl_ouverture.xml", "dcl_a.xml", "dcl_b.xml" })
        EXPECT_TRUE(QFile::exists(travailLinux + u'/' + QString::fromLatin1(nom))) << nom;

    EXPECT_NE(cfg_Close(h), 0);
    EXPECT_FALSE(QFileInfo::exists(travailLinux));
}

TEST_F(QorResTest, EcritureDUneCle)
{
    for (const QString& chemin : QStringList { paquet, tmp.path() + u"/source" }) {
        int h = cfg_Init(chemin);
        EXPECT_GT(cfg_SetStr(h, QStringLiteral("company_name"), QStringLiteral("AUTRE")), 0);
        EXPECT_GT(cfg_SetStr(h, QStringLiteral("Nouvelle/Cle"), QStringLiteral("Valeur")), 0);
        EXPECT_LT(cfg_SetStr(h, QStringLiteral("X"), QString(256, u'x')), 0);
        EXPECT_LT(cfg_SetStr(h, QStringLiteral("X"), QStringLiteral("a\nB=c")), 0);
        cfg_Close(h);
        h = cfg_Init(chemin);
        EXPECT_EQ(cle(h, QStringLiteral("COMPANY_NAME")), QStringLiteral("AUTRE"));
        EXPECT_EQ(cle(h, QStringLiteral("nouvelle/cle")), QStringLiteral("Valeur"));
        EXPECT_EQ(cle(h, QStringLiteral("applicatif/typegamme")), QStringLiteral("HAUTE"));
        EXPECT_EQ(cfg_GetFileSize(h, QStringLiteral("dcl_b.xml")), 4);
        cfg_Close(h);
    }
}

TEST_F(QorResTest, UnDossierSourceInvalideNeDonnePasDePaquet)
{
    ecrit(QStringLiteral("cles.txt"), "A=1\na=2\nB=" + QByteArray(256, 'x') + "\nsans egal\n");
    ecrit(QStringLiteral("dependances.txt"), "dcl_a.xml=manquant.xml\n");
    QStringList erreurs;
    EXPECT_FALSE(construitPaquet(tmp.path() + u"/source", tmp.path() + u"/autre.ars", erreurs));
    EXPECT_EQ(erreurs.size(), 4) << erreurs.join(u'\n').toStdString();
    EXPECT_FALSE(QFile::exists(tmp.path() + u"/autre.ars"));
}

TEST(PaquetParDefaut, IdentiteDuProgramme)
{
    const int h = cfg_Init(QString::fromUtf8(VZ_CONFIG_ARS));
    ASSERT_NE(h, 0);
    for (const auto& [nom, valeur] :
        { std::pair { "COMPANY_NAME", "BRENNAC" }, { "APPLICATION_GAMME", "ORVELIA" },
            { "APPLICATION_NAME", "Vurezo" }, { "APPLICATIF/TYPEGAMME", "HAUTE" } }) {
        QString v;
        EXPECT_GE(cfg_GetStr(h, QString::fromLatin1(nom), v), 0) << nom;
        EXPECT_EQ(v, QString::fromLatin1(valeur));
    }
    cfg_Close(h);
}
