/*
 * Paints one arrow into a new square pixmap: a grey face, a one-pixel bevel, then a black glyph
 * chosen by index. The bevel is drawn before antialiasing is turned on, which keeps its lines
 * sharp. Pressing swaps the bevel's colours and shifts the glyph one pixel right and down.
 */
#include "entry/fenetres/flechesbandeau.h"

#include "entry/dispositionbandeau.h"

#include <QPainter>
#include <QPolygonF>

namespace entry {

namespace {

    // A triangle pointing up or down, its base `largeur` wide, centred on x, its top at y.
    void triangle(QPainter& p, double x, double y, double largeur, bool haut)
    {
        // Half the base as height gives sides at 45 degrees: a base of 8 is 4 high.
        const double h = largeur / 2;
        const QPolygonF t = haut
            ? QPolygonF { QPointF(x, y), QPointF(x + largeur / 2, y + h), QPointF(x - largeur / 2, y + h) }
            : QPolygonF { QPointF(x - largeur / 2, y), QPointF(x + largeur / 2, y), QPointF(x, y + h) };
        p.drawPolygon(t);
    }

} // namespace

QPixmap ImageFleche(int index, bool enfoncee, int taille)
{
    QPixmap image(taille, taille);
    image.fill(QColor(212, 208, 200));
    QPainter p(&image);
    const int d = taille - 1;
    // Raised: light at the top left, dark at the bottom right; pressed: the other way round.
    const QColor clair = enfoncee ? QColor(128, 128, 128) : Qt::white;
    const QColor sombre = enfoncee ? Qt::white : QColor(128, 128, 128);
    p.setPen(clair);
    p.drawLine(0, 0, d, 0);
    p.drawLine(0, 0, 0, d);
    p.setPen(sombre);
    p.drawLine(0, d, d, d);
    p.drawLine(d, 0, d, d);

    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    const double decalage = enfoncee ? 1 : 0;
    const double x = taille / 2.0 + decalage;
    const double largeur = taille * 0.5;
    const double h = largeur / 2;
    const double milieu = taille / 2.0 + decalage;
    // Relies on the order of the fleche values: those up to Precedente point up, the later ones
    // down.
    const bool haut = index <= fleche::Precedente;
    switch (index) {
    case fleche::Premiere:
        // At size 16, raised, milieu is 8 and h is 4: the bar covers y 2.5 to 4 and the triangle 5
        // to 9.
        p.drawRect(QRectF(x - largeur / 2, milieu - h - 1.5, largeur, 1.5));
        triangle(p, x, milieu - h + 1, largeur, true);
        break;
    case fleche::Derniere:
        triangle(p, x, milieu - 1, largeur, false);
        p.drawRect(QRectF(x - largeur / 2, milieu + h, largeur, 1.5));
        break;
    case fleche::PagePrecedente:
    case fleche::PageSuivante:
        // At size 16, raised, the two triangles cover y 3.5 to 7.5 and 8.5 to 12.5, one pixel
        // apart.
        triangle(p, x, milieu - h - 0.5, largeur, haut);
        triangle(p, x, milieu + 0.5, largeur, haut);
        break;
    default:
        triangle(p, x, milieu - h / 2, largeur, haut);
        break;
    }
    return image;
}

} // namespace entry
