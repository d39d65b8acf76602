#pragma once
// The tables of the period closing: the closing log Clotures (one row per journal closed).

#include "core/schema.h"

namespace closing {

void declareStructureCloture(core::schema::Registre& r);

} // namespace closing
