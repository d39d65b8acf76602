/*
 * Does the tooltip arithmetic without touching a window: text is cut into lines, the line count
 * gives a height, and a size gets its place.
 */
#include "print/infobulle.h"

#include <algorithm>

namespace print {

QStringList LignesInfoBulle(const QString& texte)
{
    QStringList lignes;
    for (const QString& l : texte.split(QStringLiteral("\r\n")))
        lignes << QLatin1Char(' ') + l + QStringLiteral("  ");
    return lignes;
}

int HauteurInfoBulle(int lignes, int hauteurLettre, int hauteurDessin)
{
    return std::max(hauteurLettre * lignes + 30, hauteurDessin);
}

QRect PlaceInfoBulle(const QPoint& souris, const QSize& taille, const QSize& ecran, int pixels16)
{
    const int w = taille.width();
    const int h = taille.height();
    int gauche = 0;
    if (souris.x() < w / 2)
        gauche = souris.x() + 1;
    else if (souris.x() + w / 2 > ecran.width())
        gauche = ecran.width() - w;
    else
        gauche = souris.x() - w / 2;
    int haut = souris.y() + pixels16;
    // Flips above when the bottom would pass the screen: y 900, height 200, offset 240, screen
    // 1200 give 900 - 240 - 200 = 460.
    if (souris.y() + h + pixels16 > ecran.height()) haut = souris.y() - pixels16 - h;
    return QRect(gauche, haut, w, h);
}

} // namespace print
