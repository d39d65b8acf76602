// tvaimages: turns the SVG pictures the VAT return print needs (resources/tva/lettre/,
// resources/tva/3516/, resources/tva/notice/) into the files the library reads beside the
// program: JPEG pictures for each edition's year folder, or one PDF document of several pages
// (the notice the return window opens).
//
//   tvaimages <picture.svg> <picture.jpg> [<picture.jpg> ...]
//   tvaimages --pdf <document.pdf> <title> <page.svg> [<page.svg> ...]

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgRenderer>

#include <cstdio>
#include <memory>

namespace {
// The pictures are drawn at 96 dots an inch; printed at the page's height, twice that is sharp.
constexpr int kFinesse = 2;
constexpr int kQualite = 90;

std::unique_ptr<QSvgRenderer> lis(const char* chemin)
{
    auto rendu = std::make_unique<QSvgRenderer>(QString::fromLocal8Bit(chemin));
    if (!rendu->isValid()) {
        std::fprintf(stderr, "tvaimages : %s n'est pas une image SVG lisible\n", chemin);
        return nullptr;
    }
    return rendu;
}

void preparePeintre(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
}

int jpeg(int argc, char** argv)
{
    const auto rendu = lis(argv[1]);
    if (!rendu) return 1;
    QImage image(rendu->defaultSize() * kFinesse, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        preparePeintre(p);
        rendu->render(&p, QRectF(QPointF(0, 0), QSizeF(image.size())));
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

// Each SVG on an A4 page of its own, scaled to the page and keeping its proportions.
int pdf(int argc, char** argv)
{
    const QString sortie = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(QFileInfo(sortie).absolutePath());
    std::vector<std::unique_ptr<QSvgRenderer>> pages;
    for (int i = 4; i < argc; ++i) {
        pages.push_back(lis(argv[i]));
        if (!pages.back()) return 1;
    }
    QPdfWriter document(sortie);
    document.setPageSize(QPageSize(QPageSize::A4));
    document.setPageMargins(QMarginsF(0, 0, 0, 0));
    document.setResolution(96 * kFinesse);
    document.setTitle(QString::fromUtf8(argv[3]));
    document.setCreator(QStringLiteral("Vurezo"));
    QPainter p;
    if (!p.begin(&document)) {
        std::fprintf(stderr, "tvaimages : impossible d'écrire %s\n", argv[2]);
        return 1;
    }
    preparePeintre(p);
    for (size_t i = 0; i < pages.size(); ++i) {
        if (i > 0 && !document.newPage()) {
            std::fprintf(stderr, "tvaimages : impossible d'écrire %s\n", argv[2]);
            return 1;
        }
        const QSizeF page = document.pageLayout().paintRectPixels(document.resolution()).size();
        QSizeF taille = QSizeF(pages[i]->defaultSize());
        taille.scale(page, Qt::KeepAspectRatio);
        pages[i]->render(&p, QRectF(QPointF(0, 0), taille));
    }
    return p.end() ? 0 : 1;
}
} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    if (argc >= 5 && qstrcmp(argv[1], "--pdf") == 0) return pdf(argc, argv);
    if (argc < 3 || qstrcmp(argv[1], "--pdf") == 0) {
        std::fprintf(stderr,
            "usage : tvaimages <image.svg> <image.jpg> [<image.jpg> ...]\n"
            "        tvaimages --pdf <document.pdf> <titre> <page.svg> [<page.svg> ...]\n");
        return 2;
    }
    return jpeg(argc, argv);
}
