#include "exports/fenetres/enregistrement.h"

#include "exports/fenetres/frmedi.h"

namespace exports {

void enregistreFenetres()
{
    enregistreFrmEdi();
}

} // namespace exports
