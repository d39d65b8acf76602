#pragma once
// The table of the entry exchange: the import parameter sets of delimited files (SysImport).

#include "core/schema.h"

namespace exchange {

void declareStructureImports(core::schema::Registre& r);

} // namespace exchange
