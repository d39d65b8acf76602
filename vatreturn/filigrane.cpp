#include "vatreturn/valeurs.h"

#include "vatreturn/rapport.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

namespace vatreturn {

namespace {
    // The letters: 500 device units high, bold, rising at 48 degrees; cos and sin to three places.
    constexpr int kHauteur = 500;
    constexpr double kAngle = 48.0;
    constexpr double kCos = 0.669;
    constexpr double kSin = 0.743;
    constexpr int kGris = 180;
    constexpr int kEpaisseur = EpaisseurSpecimen;
} // namespace

QPainterPath CheminSpecimen(const QString& texte, int largeurPage, int hauteurPage)
{
    QFont police(QStringLiteral("Times New Roman"));
    police.setPixelSize(kHauteur);
    police.setWeight(QFont::Bold);
    police.setItalic(false);
    police.setUnderline(false);
    police.setStrikeOut(false);
    // Pixel sizes: the measure is the page's own, whatever its resolution.
    const QFontMetricsF mesure(police);
    const double w = mesure.horizontalAdvance(texte);
    const double h = mesure.height();
    int x = static_cast<int>((largeurPage - w * kCos) * 0.5);
    int y = static_cast<int>(hauteurPage - (hauteurPage - w * kSin) * 0.5);
    x = static_cast<int>(x - h * kSin * 0.5);
    y = static_cast<int>(y - h * kCos * 0.5);

    // The point (x, y) is the top left of the text, which turns about it.
    QPainterPath chemin;
    chemin.addText(0, mesure.ascent(), police, texte);
    QTransform rotation;
    rotation.translate(x, y);
    rotation.rotate(-kAngle);
    return rotation.map(chemin);
}

void DrawSpecimenText(QPainter& imprimante, const QString& texte)
{
    rapport::Operation(rapport::UniteConstantes, "DrawSpecimenText", __LINE__, [&] {
        QPaintDevice* page = imprimante.device();
        if (!page) return;
        imprimante.save();
        imprimante.setBrush(Qt::NoBrush);
        imprimante.setPen(QPen(QColor(kGris, kGris, kGris), kEpaisseur, Qt::SolidLine));
        imprimante.drawPath(CheminSpecimen(texte, page->width(), page->height()));
        imprimante.restore();
    });
}

} // namespace vatreturn
