#pragma once
// The tables of the bank reconciliation: the statement amounts kept between two reconciliations
// (MontantRap) and the statements received from the bank (Releve).

#include "core/schema.h"

namespace lettering {

void declareStructureRapprochement(core::schema::Registre& r);

} // namespace lettering
