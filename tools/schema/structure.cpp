#include "tools/schema/structure.h"

#include "core/schema.h"
#include "shell/schema_shell.h"

namespace structure {

void declareTout(core::schema::Registre& r)
{
    // One line per library that owns tables, lowest layer first.
    core::schema::declareStructureCore(r);
    shell::declareStructureShell(r);
    shell::declareStructureVoisins(r);
}

} // namespace structure
