/*
 * Calls the registration function of each closing window in turn; session::OuvreFenetreParNom can
 * find a window by name only once its opener is registered.
 */
#include "closing/fenetres/enregistrement.h"

#include "closing/fenetres/frmarchive.h"
#include "closing/fenetres/frmarrete.h"
#include "closing/fenetres/frmassistantreport.h"
#include "closing/fenetres/frmclotbene.h"
#include "closing/fenetres/frmclotexe.h"
#include "closing/fenetres/frmclotm.h"

namespace closing {

void enregistreFenetres()
{
    enregistreFrmClotM();
    enregistreFrmArrete();
    enregistreFrmClotBene();
    enregistreFrmClotExe();
    enregistreFrmAssistantReport();
    enregistreFenetresArchivage();
}

} // namespace closing
