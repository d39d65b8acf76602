#include "entry/fenetres/enregistrement.h"

#include "entry/fenetres/ecrraisonmodif.h"
#include "entry/fenetres/frmcontrepasse.h"
#include "entry/fenetres/frmecrauto.h"
#include "entry/fenetres/frmsaisrech.h"

namespace entry {

void enregistreFenetresAutour()
{
    enregistreFenetresRecherche();
    enregistreFenetresRaison();
    enregistreFrmEcrAuto();
    enregistreFrmContrePasse();
}

} // namespace entry
