/*
 * Checks that pictures packed in a resource package can be fetched by name, as a pixmap or as a
 * numeric bitmap handle. The test builds a package in a temporary folder, opens it with
 * InitRessource, then asks for a picture that is there and one that is not. The package must be
 * opened before any picture is requested, and the forms driver catches the message box raised by a
 * failed request.
 */
#include "shell/fenetres/ressource.h"

#include "core/etat.h"
#include "core/processus.h"
#include "core/modbase.h"
#include "platform/dao/dao.h"
#include "platform/forms/pilote.h"
#include "platform/res/qorres.h"
#include "platform/win/machine.h"
#include "tests/session/paquet_test.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace shell;
using namespace session;

namespace {
// One key=value pair per line; a key may carry a section before a slash, as in
// options/PasDeFinancier.
const char* kCles = "COMPANY_NAME=BRENNAC\n"
                    "APPLICATION_NAME=Vurezo\n"
                    "APPLICATION_GAMME=ORVELIA\n"
                    "APPLICATION_HELPFILE=Vurezo.chm\n"
                    "APPLICATION_WEBSITE=www.brennac.fr\n"
                    "APPLICATIF/APPLICATION_FOND=pas un nombre\n"
                    "APPLICATIF/PASSWD_OUTILS=\n"
                    "APPLICATIF/TYPEGAMME=HAUTE\n"
                    "APPLICATIF/EXENAME=vurezo\n"
                    "APPLICATIF/EXEFIN=financier\n"
                    "APPLICATIF/OLEFIN=FINANCIER\n"
                    "options/PasDeFinancier=1\n";
}

class PaquetDeRessources : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(temp.isValid());
        core::programme().TitreApplication = QStringLiteral("Titre");
    }
    QString paquet(const QString& nom, const QByteArray& cles, const QByteArray& fichier = {})
    {
        return construitPaquetTest(temp.path(), nom, cles, fichier);
    }
    QTemporaryDir temp;
    // The state of a new process: gone, the package closed, before the folder.
    core::Processus processus { core::Processus::Plateforme::Neuve };
    forms::Pilote pilote;
};

TEST_F(PaquetDeRessources, ImagesParLeurNom)
{
    // Width and height differ, so a swap of the two would be noticed.
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer tampon(&png);
    tampon.open(QIODevice::WriteOnly);
    image.save(&tampon, "PNG");
    ASSERT_TRUE(InitRessource(construitPaquetTest(
        temp.path(), QStringLiteral("config.ars"), kCles, png, QStringLiteral("LogoFinancier.png"))));
    // Asked for in lower case though packed as LogoFinancier.png: the name's case does not matter.
    const QPixmap logo = ImageRessource(QStringLiteral("logofinancier.png"));
    EXPECT_EQ(logo.size(), QSize(4, 3));
    // Zero means no bitmap, and the caller frees the handle it gets.
    const int bitmap = BitmapRessource(QStringLiteral("LogoFinancier.png"));
    EXPECT_NE(bitmap, 0);
    EXPECT_TRUE(LibereBitmapRessource(bitmap));
    EXPECT_TRUE(pilote.messages().boites().isEmpty());
    EXPECT_TRUE(ImageRessource(QStringLiteral("absente.bmp")).isNull());
    // An assertion rather than an expectation, because first() must not be called on an empty
    // list.
    ASSERT_EQ(pilote.messages().boites().size(), 1);
    EXPECT_TRUE(pilote.messages().boites().first().texte.startsWith(
        QStringLiteral("Erreur lors du chargement du bitmap.\n")));
    EXPECT_TRUE(ImageDepuisBitmap(0).isNull());
}

