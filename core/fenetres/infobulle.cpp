/*
 * Keeps the installed tooltip window's pointer in the process's service registry and hands it
 * back.
 */
#include "core/fenetres/infobulle.h"

#include "core/processus.h"

namespace core {

void installeInfoBulle(InfoBulle* infoBulle)
{
    processus().enregistre<InfoBulle>(infoBulle);
}

InfoBulle* infoBulle()
{
    return processus().service<InfoBulle>();
}

} // namespace core
