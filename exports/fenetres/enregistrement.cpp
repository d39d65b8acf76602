#include "exports/fenetres/enregistrement.h"

#include "exports/fenetres/fab_frmedi.h"
#include "exports/fenetres/frmedi.h"

namespace exports {

void enregistreFenetres()
{
    enregistreFrmEdi();
    enregistreFabFrmEdi();
}

} // namespace exports
