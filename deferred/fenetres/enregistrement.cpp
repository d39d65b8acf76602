/*
 * Registers the five deferred entry windows by calling each one's own function; a window whose
 * function is not called here gets no opener from this place.
 */
#include "deferred/fenetres/enregistrement.h"

#include "deferred/fenetres/frmeditsimple.h"
#include "deferred/fenetres/frmreimpute.h"
#include "deferred/fenetres/frmsaisiesimple.h"
#include "deferred/fenetres/frmsimubrou.h"
#include "deferred/fenetres/frmvalidesimple.h"

namespace deferred {

void enregistreFenetres()
{
    enregistreFrmValideSimple();
    enregistreFrmSimubrou();
    enregistreFrmReimpute();
    enregistreFrmSaisieSimple();
    enregistreFrmEditSimple();
}

} // namespace deferred
