#include "closing/fenetres/enregistrement.h"

#include "closing/fenetres/frmclotbene.h"
#include "closing/fenetres/frmclotexe.h"

namespace closing {

void enregistreFenetres()
{
    enregistreFrmClotBene();
    enregistreFrmClotExe();
}

} // namespace closing
