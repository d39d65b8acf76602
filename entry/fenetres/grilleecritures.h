#pragma once
// The voucher entry grid on its window's controls: the grid drawn on the window's picture and
// typed in its entry field, set up with the entry columns (entry/colonnes.h), whose host is the
// window (it answers DescriptionColonne and the cell call-backs).
//
//   m_ecran = std::make_unique<grid::EcranForms>(*this, Picture1, Saisie1, &VScroll1, &PictureEnt);
//   m_contexte.largeurTexte = entry::LargeurTexteFenetre(*this);
//   entry::InitGrilleEcritures(m_grille, *m_ecran, *this, cleParametrage, nbRubriques);

#include <QChar>
#include <QString>
#include <functional>

namespace forms {
class Form;
}
namespace grid {
class EcranForms;
class EvenementsScroll;
class Scroll;
} // namespace grid

namespace entry {

// The width in pixels of n letters "A" or n digits "0" in the window's font (the complement
// zone's field widths).
std::function<int(int n, QChar caractere)> LargeurTexteFenetre(forms::Form& fenetre);

// Sets the grid up: its controls and host, the three default column lists (the extra fields
// `nbRubriques` offered), the style and colours of the entry grid, the largest number of lines
// ("MAXLIGNE" of section "ECRITURE" of the settings), the layout key; then FinParam(true), which
// loads the stored layout of the key (or the default lists) and asks the host to describe every
// column. The screen updating is left off; the window turns it on once laid out.
void InitGrilleEcritures(grid::Scroll& grille, grid::EcranForms& ecran, grid::EvenementsScroll& hote,
    const QString& typeParametrage, int nbRubriques);

} // namespace entry
