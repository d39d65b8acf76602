#pragma once
// The tables of the period closing: the closing log Clotures (one row per journal closed), and
// the history of earlier fiscal years the year-end carry-forward moves the vouchers to (HEcrEnt,
// HEcritures).

#include "core/schema.h"

namespace closing {

void declareStructureCloture(core::schema::Registre& r);
void declareStructureHistorique(core::schema::Registre& r);

} // namespace closing
