#include "lettering/fenetres/enregistrement.h"

#include "lettering/fenetres/frmdelettrage.h"

namespace lettering {

void enregistreFenetres()
{
    enregistreFrmDelettrage();
}

} // namespace lettering
