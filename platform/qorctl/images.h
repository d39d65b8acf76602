#pragma once
// The pictures of the buttons StdBout, drawn by the program itself: kinds 1 to 26, any
// other kind has none.

#include <QPixmap>
#include <QString>

namespace qorctl {

constexpr int kNombreImages = 26;

// The picture of a kind, `taille` pixels square; a null pixmap for a kind without one.
QPixmap imageBouton(int genre, int taille = 16);
// The name of a kind ("Valider", "QuitterFermer"... "Séparateur"), "Aucune" for any other.
QString nomImageBouton(int genre);

} // namespace qorctl
