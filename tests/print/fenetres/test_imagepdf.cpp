// Pictures on our PDF writer: the same picture drawn in colour and on a monochrome output gives
// two pictures in the file, the second in the fill colour the monochrome rule gives its colour.

#include "print/ecrivainpdf.h"
#include "print/fenetres/surfacepdf.h"

#include <QBuffer>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace print::test {
namespace {

    TEST(ImagePdf, UneImageMonochromePrendLeGrisDUnFondDeSaCouleur)
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
            GTEST_SKIP() << "pdftoppm (poppler-utils) is missing: scripts/install-deps installs it";
        QTemporaryDir temp;
        ASSERT_TRUE(temp.isValid());
        QImage bleu(8, 8, QImage::Format_RGB32);
        bleu.fill(QColor(0, 0, 255));
        QBuffer png;
        png.open(QIODevice::WriteOnly);
        ASSERT_TRUE(bleu.save(&png, "PNG"));
        const QString fichier = temp.filePath(QStringLiteral("images.pdf"));
        EcrivainPdf e;
        ASSERT_TRUE(e.ouvre(fichier, QStringLiteral("Images"), QStringLiteral("Vurezo")));
        e.debutPage(200, 100);
        SurfacePdf s(e, 1.0);
        EXPECT_TRUE(s.image(png.data(), QRect(10, 10, 40, 40)));
        EXPECT_TRUE(s.imageMonochrome(png.data(), QRect(100, 10, 40, 40)));
        e.finPage();
        ASSERT_TRUE(e.ferme());
        QProcess p;
        p.start(QStringLiteral("pdftoppm"), { QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("72"),
                                                 QStringLiteral("-singlefile"), fichier, temp.filePath(QStringLiteral("page")) });
        ASSERT_TRUE(p.waitForFinished(30000));
        const QImage page(temp.filePath(QStringLiteral("page.png")));
        ASSERT_FALSE(page.isNull());
        EXPECT_EQ(page.pixelColor(30, 30), QColor(0, 0, 255));
        EXPECT_EQ(page.pixelColor(120, 30), QColor(192, 192, 192)) << "blue becomes the light grey of a blue fill";
    }

} // namespace
} // namespace print::test
