#pragma once
// The tables the record objects of the automation server read and write: the chart of accounts
// (PlanCP, its customer and supplier details PlanTiers, its analytic split PlanAna and its bank
// rows PlanRib), the journals (Journaux) with their bank-communication rows (JournauxEtebac), and
// the analytic posts (PosteAna).

#include "core/schema.h"

namespace server {

void declareStructureServeur(core::schema::Registre& r);

} // namespace server
