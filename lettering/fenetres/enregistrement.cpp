/*
 * Hands control to seven registration functions in turn, one per window, so that the rest of the
 * program can open these windows by name without including their classes; a new window needs its
 * own call here.
 */
#include "lettering/fenetres/enregistrement.h"

#include "lettering/fenetres/frmdelettrage.h"
#include "lettering/fenetres/frmjournauxchoixmoderapp.h"
#include "lettering/fenetres/frmlettrageauto.h"
#include "lettering/fenetres/frmlettragemanuel.h"
#include "lettering/fenetres/frmrapbanque.h"
#include "lettering/fenetres/frmrapecriture.h"
#include "lettering/fenetres/frmrapmanu.h"

namespace lettering {

void enregistreFenetres()
{
    enregistreFrmDelettrage();
    enregistreFrmLettrageManuel();
    enregistreFrmLettrageAuto();
    enregistreFrmRapEcriture();
    enregistreFrmRapBanque();
    enregistreFrmRapManu();
    enregistreFrmJournauxChoixModeRapp();
}

} // namespace lettering
