#pragma once
// What the split windows of one entry line (due dates, analytic posts) share on their grid: the
// keys of the grid's input and the franc/euro display of its amounts.

#include <QString>

namespace forms {
class Control;
class Form;
} // namespace forms

namespace grid {
class Scroll;
}

namespace entry {

// Ctrl+Alt+O (the columns as first set up), Ctrl+Insert and Ctrl+Delete (pressed as F9 and F10
// through the window's keys, so that the cell is left first; a beep in the complement) and Ctrl+L
// (the same column's value of the line above, `copiee` set; a beep on line 1). True when the key
// was one of them (it is then consumed).
bool TouchesGrilleRepartition(forms::Form& fenetre, grid::Scroll& grille, int& KeyCode, int Shift, bool& copiee,
    bool complement = false);

// "Euro;F8": the next state of the converter, the grid's amounts following it; the focus back in
// the grid's input. The new state.
int ConvertisseurGrilleRepartition(
    forms::Form& fenetre, grid::Scroll& grille, forms::Control& saisie, int etat, const QString& devise);

} // namespace entry
