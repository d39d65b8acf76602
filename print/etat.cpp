#include "print/etat.h"

namespace print {

namespace {
    Etat g_etatProcessus;
    Etat* g_etat = nullptr;
} // namespace

Etat& etat()
{
    return g_etat ? *g_etat : g_etatProcessus;
}

Etat* installeEtat(Etat* e)
{
    Etat* avant = g_etat;
    g_etat = e;
    return avant;
}

} // namespace print
