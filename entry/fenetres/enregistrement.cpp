/*
 * Gathers the separate registration functions into one call; a new window of this group needs its
 * own line here to be registered with the others.
 */
#include "entry/fenetres/enregistrement.h"

#include "entry/fenetres/ecrraisonmodif.h"
#include "entry/fenetres/frmcontrepasse.h"
#include "entry/fenetres/frmecrauto.h"
#include "entry/fenetres/frmecrituresbalancees.h"
#include "entry/fenetres/frmsaisrech.h"

namespace entry {

void enregistreFenetresAutour()
{
    enregistreFenetresRecherche();
    enregistreFenetresRaison();
    enregistreFenetresDesequilibrees();
    enregistreFrmEcrAuto();
    enregistreFrmContrePasse();
}

} // namespace entry
