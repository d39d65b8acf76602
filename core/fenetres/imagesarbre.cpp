/*
 * Draws two tree pictures in memory, each on its own transparent 16 by 16 pixmap returned by
 * value.
 */
#include "core/fenetres/imagesarbre.h"

#include <QPainter>
#include <QPolygon>

namespace core {

QPixmap ImageDossier(bool ouvert)
{
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setPen(QColor(128, 96, 0));
    g.setBrush(QColor(240, 200, 80));
    // The outline adds a pixel to each dimension, so the body spans y 4 to 14 and the tab's bottom
    // edge falls on the body's top line.
    g.drawRect(1, 4, 13, 10);
    g.drawRect(1, 2, 5, 2);
    if (ouvert) {
        g.setBrush(QColor(255, 230, 140));
        g.drawPolygon(QPolygon({ QPoint(3, 7), QPoint(15, 7), QPoint(13, 14), QPoint(1, 14) }));
    }
    return p;
}

QPixmap ImageDocument()
{
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setPen(QColor(80, 80, 80));
    g.setBrush(Qt::white);
    g.drawPolygon(QPolygon({ QPoint(3, 1), QPoint(10, 1), QPoint(13, 4), QPoint(13, 14), QPoint(3, 14) }));
    g.drawPolyline(QPolygon({ QPoint(10, 1), QPoint(10, 4), QPoint(13, 4) }));
    g.setPen(QColor(120, 140, 200));
    for (int y = 6; y <= 12; y += 2)
        g.drawLine(5, y, 11, y);
    return p;
}

} // namespace core
