#pragma once
// The tables of the VAT declaration and registers: the declarations made (EnteteTVA, LigneTVA),
// the rubrics of the return with their account roots and totals (EnteteRubrique,
// LigneRubriqueTVA, DependanceRubrique) and the VAT-on-encashment register (TVAEncaissement).

#include "core/schema.h"

namespace vat {

void declareStructureTVA(core::schema::Registre& r);

} // namespace vat
