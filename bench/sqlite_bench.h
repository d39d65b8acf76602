#pragma once
// Statements run on a database file with SQLite alone, the engine's functions and collation
// registered: how a benchmark fills its company fast. Header-only.

#include "platform/jetsql/jetsql.h"

#include <QString>
#include <cstdio>
#include <sqlite3.h>

namespace vzbench {

// Runs the statements (several, ";" between them); false after printing SQLite's message.
inline bool executeSqlite(const QString& chemin, const QString& sql)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(chemin.toUtf8().constData(), &db) != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    jetsql::registerFunctions(db);
    char* erreur = nullptr;
    const bool ok = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &erreur) == SQLITE_OK;
    if (!ok) std::fprintf(stderr, "%s\n", erreur);
    sqlite3_free(erreur);
    sqlite3_close(db);
    return ok;
}

} // namespace vzbench
