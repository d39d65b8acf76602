/*
 * Registers the openers of the exchange windows, one function per window, so this has to run
 * before one of them is opened by name.
 */
#include "exchange/fenetres/enregistrement.h"

#include "exchange/fenetres/frmassistantexport.h"
#include "exchange/fenetres/frmexportxml.h"
#include "exchange/fenetres/frmparamimport.h"
#include "exchange/fenetres/frmrecupaut.h"
#include "exchange/fenetres/frmrecupecr.h"

namespace exchange {

void enregistreFenetres()
{
    enregistreFrmExportXML();
    enregistreFrmAssistantExport();
    enregistreFrmRecupEcr();
    enregistreFrmParamImport();
    enregistreFrmRecupAut();
}

} // namespace exchange
