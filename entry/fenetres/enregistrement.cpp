#include "entry/fenetres/enregistrement.h"

#include "entry/fenetres/ecrraisonmodif.h"
#include "entry/fenetres/frmsaisrech.h"

namespace entry {

void enregistreFenetresAutour()
{
    enregistreFenetresRecherche();
    enregistreFenetresRaison();
}

} // namespace entry
