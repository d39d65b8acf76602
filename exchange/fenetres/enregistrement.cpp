#include "exchange/fenetres/enregistrement.h"

#include "exchange/fenetres/frmassistantexport.h"
#include "exchange/fenetres/frmexportxml.h"

namespace exchange {

void enregistreFenetres()
{
    enregistreFrmExportXML();
    enregistreFrmAssistantExport();
}

} // namespace exchange
