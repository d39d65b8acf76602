#include "deferred/fenetres/enregistrement.h"

#include "deferred/fenetres/frmsimubrou.h"
#include "deferred/fenetres/frmvalidesimple.h"

namespace deferred {

void enregistreFenetres()
{
    enregistreFrmValideSimple();
    enregistreFrmSimubrou();
}

} // namespace deferred
