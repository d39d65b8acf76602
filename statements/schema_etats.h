#pragma once
// The tables of the year-end statements: the account check table VerifCompte (one row per
// account or heading of the statement last printed).

#include "core/schema.h"

namespace statements {

void declareStructureEtats(core::schema::Registre& r);

} // namespace statements
