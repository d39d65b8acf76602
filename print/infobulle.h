#pragma once
// What the tooltip window decides: the lines of a text and where the tooltip goes beside the
// mouse (all in twips), so that it stays on the screen.

#include <QRect>
#include <QString>
#include <QStringList>

namespace print {

// The text cut at each CR LF, each line drawn as a blank, the line and two blanks.
QStringList LignesInfoBulle(const QString& texte);
// The tooltip's height: the letter's height per line plus 30, never below the design height.
int HauteurInfoBulle(int lignes, int hauteurLettre, int hauteurDessin);
// The tooltip of that size beside the mouse on a screen of that size; `pixels16` is 16 pixels
// in twips. To the right of the mouse near the left edge, flush with the right edge near it,
// centred on the mouse otherwise; below the mouse, or above it near the bottom.
QRect PlaceInfoBulle(const QPoint& souris, const QSize& taille, const QSize& ecran, int pixels16);

} // namespace print
