#include "core/fenetres/statut.h"

#include "platform/forms/fenetre.h"

namespace core {

void AideContexte(forms::Form* fenetre, long rubrique)
{
    OuvreAide(fenetre != nullptr, rubrique != 0 ? rubrique : (fenetre ? fenetre->HelpContextID() : 0));
}

} // namespace core
