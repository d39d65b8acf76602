#include "closing/fenetres/enregistrement.h"

#include "closing/fenetres/frmclotbene.h"

namespace closing {

void enregistreFenetres()
{
    enregistreFrmClotBene();
}

} // namespace closing
