#include "lettering/fenetres/enregistrement.h"

#include "lettering/fenetres/frmdelettrage.h"
#include "lettering/fenetres/frmrapbanque.h"
#include "lettering/fenetres/frmrapecriture.h"

namespace lettering {

void enregistreFenetres()
{
    enregistreFrmDelettrage();
    enregistreFrmRapEcriture();
    enregistreFrmRapBanque();
}

} // namespace lettering
