#pragma once
// The tables of database maintenance: the work table SysStructureTmp of the company database,
// where the structure print writes the described fields and indexes.

namespace core::schema {
class Registre;
}

namespace maintenance {

void declareStructureMaintenance(core::schema::Registre& r);

} // namespace maintenance
