#include "core/identiteposte.h"

namespace core {

namespace {
    IdentitePoste g_identiteParDefaut;
    IdentitePoste* g_identite = nullptr;
} // namespace

void installeIdentitePoste(IdentitePoste* identite)
{
    g_identite = identite;
}

IdentitePoste& identitePoste()
{
    return g_identite ? *g_identite : g_identiteParDefaut;
}

} // namespace core
