#pragma once
// The tables of the entry: the voucher headers EcrEnt and the entry lines Ecritures.

#include "core/schema.h"

namespace entry {

void declareStructurePieces(core::schema::Registre& r);

} // namespace entry
