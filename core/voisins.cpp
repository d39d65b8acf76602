#include "core/voisins.h"
#include "core/processus.h"

namespace core {

namespace {
    ServicesVoisins g_absents;
    ServicesVoisins*& crochetInstalles()
    {
        return core::processus().crochet<ServicesVoisins*>();
    }
}

ServicesVoisins& voisins()
{
    return crochetInstalles() ? *crochetInstalles() : g_absents;
}

void installeVoisins(ServicesVoisins* services)
{
    crochetInstalles() = services;
}

} // namespace core
