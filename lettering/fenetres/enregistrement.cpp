#include "lettering/fenetres/enregistrement.h"

#include "lettering/fenetres/frmrapbanque.h"
#include "lettering/fenetres/frmrapecriture.h"

namespace lettering {

void enregistreFenetres()
{
    enregistreFrmRapEcriture();
    enregistreFrmRapBanque();
}

} // namespace lettering
