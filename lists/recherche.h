#pragma once
// The search dialog's search: one condition (field, operator, value) sought in the list's rows,
// first, previous, next or last from the current row; the list moves onto the row found.

#include "lists/requete.h"

namespace lists {

class Liste;

enum class SensRecherche { Premier = 1, Precedent = 2, Suivant = 3, Dernier = 4 };

// True when a row was found (the list's current row is then that row). A condition the engine
// refuses says "Expression de recherche invalide.", no match names the value; the list stays
// where it was.
bool ChercheCondition(Liste& liste, const LigneFiltre& condition, SensRecherche sens);

} // namespace lists
