#include "platform/res/qorres.h"
#include "platform/win/chemins.h"
#include "platform/win/machine.h"
#include "tests/support/texte.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <unistd.h>
#include <zip.h>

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

TEST_F(QorResTest, LeDossierDeTravailEstNeufEtPriveAuProcessus)
{
    const int h = cfg_Init(paquet);
    const QString attendu = win::cheminLinux(win::GetTempPath()) + QStringLiteral("/QorRes%1-%2").arg(::getpid()).arg(h);
    // left by an earlier process of the same number: emptied
    ASSERT_TRUE(QDir().mkpath(attendu));
    QFile depose(attendu + u"/dcl_depose.xml");
    ASSERT_TRUE(depose.open(QIODevice::WriteOnly));
    depose.close();
    QString travail;
    ASSERT_GT(cfg_GetTempWorkingDirectory(h, travail), 0);
    EXPECT_EQ(win::cheminLinux(travail), attendu);
    EXPECT_FALSE(QFile::exists(attendu + u"/dcl_depose.xml"));
    EXPECT_EQ(QFileInfo(attendu).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther), 0);
    cfg_Close(h);

    // a link put in its place (another user's folder is refused the same way): no folder
    const int h2 = cfg_Init(paquet);
    const QString lien = win::cheminLinux(win::GetTempPath()) + QStringLiteral("/QorRes%1-%2").arg(::getpid()).arg(h2);
    QDir(tmp.path()).mkpath(QStringLiteral("ailleurs"));
    ASSERT_TRUE(QFile::link(tmp.path() + u"/ailleurs", lien));
    EXPECT_LT(cfg_GetTempWorkingDirectory(h2, travail), 0);
    EXPECT_EQ(cfg_ExtractFile(h2, QStringLiteral("dcl_a.xml"), QString()), 0);
    EXPECT_FALSE(QFile::exists(tmp.path() + u"/ailleurs/dcl_a.xml"));
    QFile::remove(lien);
    cfg_Close(h2);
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

namespace {

// A package made with libzip, its entries compressed; `annonce` then rewrites the size that
// the archive declares for every entry, as a forged package would.
QByteArray zipDe(
    const QList<std::pair<const char*, QByteArray>>& entrees, std::optional<quint32> annonce = {})
{
    QTemporaryDir d;
    const QByteArray chemin = QFile::encodeName(d.filePath(QStringLiteral("p.zip")));
    int code = 0;
    zip_t* z = zip_open(chemin.constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    for (const auto& [nom, octets] : entrees) {
        zip_source_t* s = zip_source_buffer(z, octets.constData(), octets.size(), 0);
        const zip_int64_t i = zip_file_add(z, nom, s, 0);
        zip_set_file_compression(z, i, ZIP_CM_DEFLATE, 1);
    }
    EXPECT_EQ(zip_close(z), 0);
    QFile f(QFile::decodeName(chemin));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray zip = f.readAll();
    if (annonce) {
        // The uncompressed size: at 22 in each local header, at 24 in each central entry.
        const auto ecrit = [&](const QByteArray& signature, int decalage) {
            for (qsizetype p = zip.indexOf(signature); p >= 0; p = zip.indexOf(signature, p + 4))
                for (int k = 0; k < 4; ++k)
                    zip[p + decalage + k] = char((*annonce >> (8 * k)) & 0xFF);
        };
        ecrit(QByteArray("PK\x03\x04", 4), 22);
        ecrit(QByteArray("PK\x01\x02", 4), 24);
    }
    return zip;
}

struct PaquetForge
{
    const char* nom;
    std::function<QByteArray()> octets;
    const char* motif; // in the error message
};

void PrintTo(const PaquetForge& p, std::ostream* os)
{
    *os << p.nom;
}

class PaquetsForges : public ::testing::TestWithParam<PaquetForge>
{
};

} // namespace

// Sizes a package declares are checked against the format's limits and against its data before
// anything is read: the package is refused at once with the reason.
TEST_P(PaquetsForges, SontRefusesALOuverture)
{
    QTemporaryDir d;
    QFile f(d.filePath(QStringLiteral("forge.ars")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(GetParam().octets());
    f.close();
    EXPECT_EQ(cfg_Init(win::cheminWindows(f.fileName())), 0);
    // Read as the program's box reads it (255 characters): the reason comes first, a long name
    // does not push it out.
    QString message;
    cfg_GetLastErrorMessage(message);
    EXPECT_TRUE(message.contains(QString::fromUtf8(GetParam().motif))) << message.toStdString();
    cfg_GetLastErrorMessage(message, 100000);
    EXPECT_TRUE(message.contains(QStringLiteral("forge.ars"))) << message.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Tailles, PaquetsForges,
    ::testing::Values(PaquetForge { "QuatreGoAnnonces",
                          [] {
                              return zipDe({ { "cles.txt", "A=1\n" } }, 0xFFFFFFF0u);
                          },
                          "limite de 64 Mo par fichier" },
        PaquetForge { "BombeDeSoixanteDixMo",
            [] {
                return zipDe({ { "cles.txt", "A=1\n" }, { "bombe.bin", QByteArray(70 << 20, '\0') } });
            },
            "limite de 64 Mo par fichier" },
        PaquetForge { "TotalAuDelaDuPaquet",
            [] {
                // Five entries that could each hold the 60 MB they announce.
                QByteArray bruit(64 << 10, Qt::Uninitialized);
                quint32 x = 2463534242u; // xorshift: data that does not compress
                for (qsizetype i = 0; i < bruit.size(); ++i) {
                    x ^= x << 13;
                    x ^= x >> 17;
                    x ^= x << 5;
                    bruit[i] = char(x);
                }
                QList<std::pair<const char*, QByteArray>> e;
                for (const char* nom : { "a", "b", "c", "d", "e" })
                    e.append({ nom, bruit });
                return zipDe(e, 60u << 20);
            },
            "limite de 256 Mo" },
        PaquetForge { "NomTresLongAnnoncantQuatreGo",
            [] {
                static const std::string nom(1000, 'n');
                return zipDe({ { nom.c_str(), "A=1\n" } }, 0xFFFFFFF0u);
            },
            "nom d'élément de 1000 caractères dépasse la limite de 255" },
        PaquetForge { "NomDeTroisCentsCaracteres",
            [] {
                static const std::string nom(300, 'x');
                return zipDe({ { "cles.txt", "A=1\n" }, { nom.c_str(), "1" } });
            },
            "nom d'élément de 300 caractères dépasse la limite de 255" },
        PaquetForge { "NomDeDeuxCentsCaracteresAnnoncantQuatreGo",
            [] {
                static const std::string nom(200, 'g');
                return zipDe({ { nom.c_str(), "A=1\n" } }, 0xFFFFFFF0u);
            },
            "limite de 64 Mo par fichier" },
        PaquetForge { "TailleQueLesDonneesNePeuventContenir",
            [] {
                return zipDe({ { "cles.txt", "A=1\n" } }, 20u << 20);
            },
            "ne peuvent pas contenir" }),
    [](const ::testing::TestParamInfo<PaquetForge>& i) { return std::string(i.param.nom); });

// A stream that gives more than it declared is not read past the declaration.
TEST(PaquetForge, UnFichierPlusLongQueSaTailleAnnonceeNEstPasLu)
{
    QTemporaryDir d;
    QFile f(d.filePath(QStringLiteral("forge.ars")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(zipDe({ { "image.bmp", QByteArray(5000, 'x') } }, 100u));
    f.close();
    const int h = cfg_Init(win::cheminWindows(f.fileName()));
    ASSERT_NE(h, 0);
    EXPECT_LT(cfg_GetFileSize(h, QStringLiteral("image.bmp")), 0);
    QByteArray donnees;
    EXPECT_EQ(cfg_GetBinaryData(h, QStringLiteral("image.bmp"), donnees, 10000), 0);
    cfg_Close(h);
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
