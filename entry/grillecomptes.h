#pragma once
// The shortcut accounts list beside the entry grid's input (FrmEcriGrille): its rows, one per
// shortcut account of the journal ("Ctrl  1" to "Ctrl  9", the code, the account's name), and
// where it opens next to the input control without leaving the screen.

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

namespace entry {

struct RaccourciCompte
{
    int numero = 0; // the shortcut's number, 1 to 9 (Ctrl+numero)
    QString touche; // "Ctrl " and the number written with a leading blank: "Ctrl  1"
    QString compte;
    QString nom; // empty for an account that does not exist
};

// The rows of the shortcut accounts, at most nine, numbered from 1 in their order; an empty account
// has no row and takes no number, so that row n is the account Ctrl+n puts into the grid.
QList<RaccourciCompte> RaccourcisComptes(const QStringList& comptes);

// The list's rows are 16 pixels high.
constexpr int HauteurLigneRaccourci = 16;

struct PlacementGrille
{
    int x = 0, y = 0, hauteur = 0;
};
// Where a list of `largeur` x `hauteur` goes beside the input control `controle` on a screen of
// `largeurEcran` x `hauteurEcran` (all in the same unit): to its right, or below it (above it near
// the bottom) when the right edge would pass the screen's.
PlacementGrille PlaceGrilleComptes(const QRect& controle, int largeurEcran, int hauteurEcran, int largeur, int hauteur);

} // namespace entry
