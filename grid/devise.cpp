/*
 * Sets the format, parameters and input type on the column itself, shared by its lines, then
 * writes the currency into one cell; without a column, nothing happens.
 */
#include "grid/devise.h"

#include "core/devises.h"
#include "core/etat.h"
#include "grid/scroll.h"

namespace grid {

void InitCelluleDevise(Scroll& grille, int ligne, const QString& identifiant)
{
    const ColonnePtr c = grille.colonne(grille.GetNumCol(identifiant, false));
    if (!c) return;
    const core::ReglageSaisieDevise r = core::ReglageDevise(false);
    c->Format = r.format;
    c->Param = r.param;
    c->TypeSaisie(r.typeChamp);
    grille.DonneeL(ligne, identifiant, vb::Variant(core::dossier().MonnaieDossier));
}

} // namespace grid
