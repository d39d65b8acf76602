/*
 * Hands out the three sets of program-wide values, each held by the process object under its type,
 * and resets them together.
 */
#include "core/etat.h"

#include "core/processus.h"

namespace core {

Programme& programme()
{
    return processus().etat<Programme>();
}
DossierOuvert& dossier()
{
    return processus().etat<DossierOuvert>();
}
Messages& messages()
{
    return processus().etat<Messages>();
}

void reinitialiseEtat()
{
    processus().reinitialise<Programme>();
    processus().reinitialise<DossierOuvert>();
    processus().reinitialise<Messages>();
}

} // namespace core
