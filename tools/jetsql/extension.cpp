// Loaded by an outside SQLite reader: `.load <dir>/jetsql` in the sqlite3 shell registers
// the JET collation that the files' text columns declare, and the functions of the
// dialect, so that the files can be read, sorted and queried there.

#include "platform/jetsql/jetsql.h"

#include <sqlite3.h>

extern "C" __attribute__((visibility("default"))) int sqlite3_jetsql_init(
    sqlite3* db, char** erreur, const void* /*api*/)
{
    const int rc = jetsql::registerFunctions(db);
    if (rc != SQLITE_OK && erreur) *erreur = sqlite3_mprintf("jetsql: %s", sqlite3_errstr(rc));
    return rc;
}
