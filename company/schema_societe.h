#pragma once
// The company record DefSte (one row: the company's name and address, identifiers, fiscal years,
// currency, decimals, OD journal, financial file and settings kept by other parts of the program).

#include "core/schema.h"

namespace company::schema {

void declareDefSte(core::schema::Registre& r);

} // namespace company::schema
