// tvaimages: turns the SVG pictures the VAT return print needs (resources/tva/lettre/,
// resources/tva/3516/) into the JPEG files the print dialog reads beside the program, for each
// edition's year folder.
//
//   tvaimages <picture.svg> <picture.jpg> [<picture.jpg> ...]

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

namespace {
// The pictures are drawn at 96 dots an inch; printed at the page's height, twice that is sharp.
constexpr int kFinesse = 2;
constexpr int kQualite = 90;
} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage : tvaimages <image.svg> <image.jpg> [<image.jpg> ...]\n");
        return 2;
    }
    QSvgRenderer rendu(QString::fromLocal8Bit(argv[1]));
    if (!rendu.isValid()) {
        std::fprintf(stderr, "tvaimages : %s n'est pas une image SVG lisible\n", argv[1]);
        return 1;
    }
    QImage image(rendu.defaultSize() * kFinesse, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        rendu.render(&p, QRectF(QPointF(0, 0), QSizeF(image.size())));
    }
    for (int i = 2; i < argc; ++i) {
        const QString sortie = QString::fromLocal8Bit(argv[i]);
        QDir().mkpath(QFileInfo(sortie).absolutePath());
        if (!image.save(sortie, "JPG", kQualite)) {
            std::fprintf(stderr, "tvaimages : impossible d'écrire %s\n", argv[i]);
            return 1;
        }
    }
    return 0;
}
