#pragma once
// The tables of database maintenance: the work table SysStructureTmp of the company database,
// where the structure print writes the described fields and indexes.

#include "core/schema.h"

namespace maintenance {

void declareStructureMaintenance(core::schema::Registre& r);

// The work table of the structure print under that name: the declared SysStructureTmp, or a
// workstation's own copy.
core::schema::Table TableStructure(const QString& nom = QStringLiteral("SysStructureTmp"));

} // namespace maintenance
