#include "core/voisins.h"

namespace core {

namespace {
    ServicesVoisins g_absents;
    ServicesVoisins* g_installes = nullptr;
}

ServicesVoisins& voisins()
{
    return g_installes ? *g_installes : g_absents;
}

void installeVoisins(ServicesVoisins* services)
{
    g_installes = services;
}

} // namespace core
