#include "print/etat.h"

#include "core/processus.h"

namespace print {

namespace {
    // The state a caller made the engine's (installeEtat), over the owner's own.
    struct EtatInstalle
    {
        Etat* etat = nullptr;
    };
} // namespace

Etat& etat()
{
    core::Processus& p = core::processus();
    Etat* installe = p.etat<EtatInstalle>().etat;
    return installe ? *installe : p.etat<Etat>();
}

Etat* installeEtat(Etat* e)
{
    Etat*& installe = core::processus().etat<EtatInstalle>().etat;
    Etat* avant = installe;
    installe = e;
    return avant;
}

} // namespace print
