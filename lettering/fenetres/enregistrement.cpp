#include "lettering/fenetres/enregistrement.h"

#include "lettering/fenetres/frmdelettrage.h"
#include "lettering/fenetres/frmeditrapb.h"
#include "lettering/fenetres/frmjournauxchoixmoderapp.h"
#include "lettering/fenetres/frmrapbanque.h"
#include "lettering/fenetres/frmrapecriture.h"
#include "lettering/fenetres/frmrapmanu.h"

namespace lettering {

void enregistreFenetres()
{
    enregistreFrmDelettrage();
    enregistreFrmRapEcriture();
    enregistreFrmRapBanque();
    enregistreFrmRapManu();
    enregistreFrmEditRapb();
    enregistreFrmJournauxChoixModeRapp();
}

} // namespace lettering
