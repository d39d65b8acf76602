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
    g.drawRect(1, 4, 13, 10);
    g.drawRect(1, 2, 5, 2);
    if (ouvert) {
        g.setBrush(QColor(255, 230, 140));
        g.drawPolygon(QPolygon({ QPoint(3, 7), QPoint(15, 7), QPoint(13, 14), QPoint(1, 14) }));
    }
    return p;
}

} // namespace core
