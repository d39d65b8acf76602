#include "print/etat.h"

#include "core/processus.h"

#include <memory>

namespace print {

Etat& etat()
{
    return core::processus().etat<Etat>();
}

Etat& etatNeuf()
{
    // Made again in its place (its default hooks cannot be assigned): what points to it still does.
    Etat& e = etat();
    std::destroy_at(&e);
    std::construct_at(&e);
    return e;
}

} // namespace print
