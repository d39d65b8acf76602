/*
 * Opens the field list modally and turns the user's selection into ascending positions in the
 * given titles, dropping any index outside them.
 */
#include "grid/listechamps.h"

#include <algorithm>

namespace grid {

std::optional<QList<int>> ChoisitChamps(const QStringList& titres)
{
    ListeChamps liste;
    liste.titres = titres;
    if (!core::ecran().OuvreFenetre(liste, core::OuvertureModale) || !liste.valide) return std::nullopt;
    QList<int> r;
    for (int i : liste.selection)
        if (i >= 0 && i < titres.size()) r.append(i);
    std::sort(r.begin(), r.end());
    return r;
}

} // namespace grid
