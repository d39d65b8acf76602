#pragma once
// The tables of the analytic accounting the entry writes: the analytic lines EcrAna.

#include "core/schema.h"

namespace analytic {

void declareStructureVentilation(core::schema::Registre& r);

} // namespace analytic
