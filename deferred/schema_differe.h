#pragma once
// The table of the deferred entry: the simple lines EcrSimple, until their integration.

#include "core/schema.h"

namespace deferred {

void declareStructureDifferee(core::schema::Registre& r);

} // namespace deferred
