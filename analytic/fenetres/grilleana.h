#pragma once
// What the analytic windows share on their grids: the description of a column from a table of
// definitions, the post list "LPOSTANA" opened for a grid (F4, or on an unknown post) and its
// choice taken back, and the keys of a grid with a post column (F4, F7 the post's fiche, F11).

#include <QString>
#include <functional>
#include <span>

namespace forms {
class Form;
}
namespace grid {
class Colonne;
class Scroll;
} // namespace grid
namespace lists {
class Liste;
class ProprietaireListe;
} // namespace lists

namespace analytic {

inline const QString ListePostes = QStringLiteral("LPOSTANA");
// The columns of the post, its designation and its share.
inline const QString ColonnePoste = QStringLiteral("POSTE");
inline const QString ColonneDesignation = QStringLiteral("DESP");
inline const QString ColonnePour = QStringLiteral("%");
// The title of the distribution windows and of their messages, and the colour of their grids'
// current cell.
inline const QString TitreRepartition = QStringLiteral("Répartition analytique");
constexpr long CouleurInverseRepartition = 65535;

// A button of a window: its index in `Bouton`, its caption and its tooltip.
struct DescriptionBouton
{
    int index;
    const char* legende;
    const char* bulle;
};

struct DefColonne
{
    QString id;
    const char* titreLong;
    const char* titreCourt;
    int largeur, type;
    QString format, param;
    int style;
    int localisation = 0; // 0: the grid's default
};
// Fills `c` from the definition of `identifiant` (its number is its rank, from 1); false when the
// table has none.
bool DecritColonne(std::span<const DefColonne> defs, grid::Colonne& c, const QString& identifiant);

// Opens the post list for choosing, owned by `fenetre`; with `positionne`, on the first post
// matching `texte`.
void OuvrePostes(forms::Form& fenetre, lists::ProprietaireListe* proprietaire, const QString& texte, bool positionne);
// A list's answer for the post list: the chosen post (action 0) or the one created from its fiche
// (action 2) handed to `prend`. False for another list.
bool ChoixPoste(lists::Liste& liste, const QString& typeListe, int action, const std::function<void(const QString&)>& prend);

// F4 (the post list on the post column), F7 (the post's fiche on the post column, its code into the
// cell and `copiee` set; a beep elsewhere) and F11 (a beep). True when the key was one of them (it
// is then consumed).
bool TouchesPoste(grid::Scroll& grille, const QString& colonnePoste, int& KeyCode, int Shift, bool& copiee,
    const std::function<void()>& ouvreListe);

} // namespace analytic
