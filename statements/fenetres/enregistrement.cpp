/*
 * Gathers the registration calls of the folder's criteria windows behind one function, so that a
 * caller makes a single call and a new window gets its own line here.
 */
#include "statements/fenetres/enregistrement.h"

#include "statements/fenetres/frmeditagee.h"
#include "statements/fenetres/frmeditbal.h"
#include "statements/fenetres/frmeditbil.h"
#include "statements/fenetres/frmeditrapb.h"
#include "statements/fenetres/frmlettre.h"
#include "statements/fenetres/frmlivres.h"

namespace statements {

void enregistreFenetres()
{
    enregistreFenetresBalances();
    enregistreFenetresLivres();
    enregistreFenetreEtats();
    enregistreFenetreAgee();
    enregistreFenetresLettres();
    enregistreFrmEditRapb();
}

} // namespace statements
