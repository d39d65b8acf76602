#include "platform/desktop/desktop.h"
#include "platform/win/chemins.h"
#include "platform/win/machine.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

using namespace desktop;

namespace {

// Stands for the desktop's programs: records what would have been opened.
class Ouvreur : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> ouvertes;
public Q_SLOTS:
    void ouvre(const QUrl& url) { ouvertes.append(url); }
};

class DesktopTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char* schema : { "mailto", "http", "https", "file" })
            QDesktopServices::setUrlHandler(QString::fromLatin1(schema), &ouvreur, "ouvre");
        win::definitRacineMachine(tmp.path() + u"/machine");
    }
    void TearDown() override
    {
        for (const char* schema : { "mailto", "http", "https", "file" })
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(schema));
        win::definitRacineMachine({});
    }
    Ouvreur ouvreur;
    QTemporaryDir tmp;
};

} // namespace

TEST_F(DesktopTest, OuvreAdressesFichiersEtDossiers)
{
    QFile f(tmp.path() + u"/Lisez-moi.txt");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    const QString dossierWin = win::cheminWindows(tmp.path() + u'/');
    EXPECT_GT(
        ShellExecute(QStringLiteral("open"), QStringLiteral("mailto:compta@example.org?subject=Relance")),
        32);
    EXPECT_GT(ShellExecute(QString(), QStringLiteral("https://example.org/aide")), 32);
    EXPECT_GT(ShellExecute(QStringLiteral("open"), dossierWin + u"LISEZ-MOI.TXT"), 32);
    EXPECT_GT(ShellExecute(QStringLiteral("explore"), dossierWin), 32);
    ASSERT_EQ(ouvreur.ouvertes.size(), 4);
    EXPECT_EQ(ouvreur.ouvertes[0].scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(ouvreur.ouvertes[1], QUrl(QStringLiteral("https://example.org/aide")));
    EXPECT_EQ(ouvreur.ouvertes[2], QUrl::fromLocalFile(tmp.path() + u"/Lisez-moi.txt"));
    EXPECT_EQ(ouvreur.ouvertes[3], QUrl::fromLocalFile(tmp.path()));

    EXPECT_EQ(ShellExecute(QStringLiteral("open"), dossierWin + u"absent.txt"), int(SE_ERR_FNF));
    EXPECT_EQ(ShellExecute(QStringLiteral("open"), dossierWin + u"absent\\x.txt"), int(SE_ERR_PNF));
    EXPECT_EQ(ShellExecute(QStringLiteral("print"), dossierWin + u"Lisez-moi.txt"), int(SE_ERR_NOASSOC));
    EXPECT_EQ(ouvreur.ouvertes.size(), 4);
}

TEST_F(DesktopTest, PressePapiers)
{
    metTexte(QStringLiteral("Solde 1 234,50 €"));
    EXPECT_EQ(texte(), QStringLiteral("Solde 1 234,50 €"));
    metHtml(QStringLiteral("<table><tr><td>401000</td></tr></table>"), QStringLiteral("401000"));
    EXPECT_TRUE(html().contains(u"<td>401000</td>"));
    EXPECT_EQ(texte(), QStringLiteral("401000"));
    QImage picture(4, 3, QImage::Format_RGB32);
    picture.fill(Qt::red);
    metImage(picture);
    EXPECT_EQ(image().size(), QSize(4, 3));
    EXPECT_EQ(image().pixelColor(1, 1), QColor(Qt::red));
    videPressePapiers();
    EXPECT_TRUE(texte().isEmpty());
}

#include "desktop_test.moc"
