#pragma once
// Small helpers shared by the grid's source files.

#include "platform/vb/variant.h"

#include <QRect>
#include <QString>

namespace grid {

// The colour whose red, green and blue are 255 minus those of the given one.
long CouleurComplementaire(long couleur);
// Whether an identifier stands between "//" separators in a list ("A//B//").
bool DansListe(const QString& identifiant, const QString& liste);
// A Windows rectangle (right and bottom excluded) as a Qt one.
QRect rectWin(int gauche, int haut, int droite, int bas);
// A cell as text: "" for Empty and Null, and for a value that cannot be a text.
QString texteDe(const vb::Variant& v);

} // namespace grid
