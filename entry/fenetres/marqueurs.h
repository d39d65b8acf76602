#pragma once
// The information markers of an entry line drawn in a cell (the "ANA" column of the entry grid
// and of the band): from the cell's left, a small box per known letter, filled with a diagonal
// gradient of its colour, with its letter in the middle.

#include "grid/ecran.h"

#include <QRect>
#include <QString>

namespace entry {

// `valeur`: the line's marker letters; `taille`: the font size of the picture drawn on (the
// letters take a smaller font). Unknown letters are passed over.
void DessineMarqueurs(grid::Ecran& ecran, grid::Cible cible, const QString& valeur, const QRect& cellule, double taille);

} // namespace entry
