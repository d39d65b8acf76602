/*
 * Calls the registration function of each of the five windows in turn, so a further export window
 * needs one more call here.
 */
#include "exports/fenetres/enregistrement.h"

#include "exports/fenetres/fab_frmedi.h"
#include "exports/fenetres/frmassistantimportbal.h"
#include "exports/fenetres/frmassistexportbal.h"
#include "exports/fenetres/frmedi.h"
#include "exports/fenetres/frmexport.h"

namespace exports {

void enregistreFenetres()
{
    enregistreFrmEdi();
    enregistreFabFrmEdi();
    enregistreFrmExport();
    enregistreFrmAssistExportBal();
    enregistreFrmAssistantImportBal();
}

} // namespace exports
