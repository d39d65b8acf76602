/*
 * Takes the hook from core::processus() and tests it first, since calling an empty std::function
 * throws.
 */
#include "session/mailing.h"

#include "core/processus.h"

namespace session {

CrochetsMailing& crochetsMailing()
{
    return core::processus().etat<CrochetsMailing>();
}

bool ConfirmeInterruptionMailing()
{
    const CrochetsMailing& c = crochetsMailing();
    return !c.confirmeInterruption || c.confirmeInterruption();
}

} // namespace session
