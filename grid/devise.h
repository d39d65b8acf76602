#pragma once
// The currency cell of a grid line, set up as the company's currency inputs are
// (core/devises.h): with several currencies, a four-character code with its search; otherwise
// the choice of the franc and the euro, the company's currency first. The cell receives the
// company's currency.

#include <QString>

namespace grid {

class Scroll;

void InitCelluleDevise(Scroll& grille, int ligne, const QString& identifiant);

} // namespace grid
