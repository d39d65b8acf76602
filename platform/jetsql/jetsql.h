#pragma once
// Jet SQL on SQLite: the statements the business code writes in the dialect of Jet are
// translated where they run (OpenRecordset, Execute, QueryDefs, Find*), never stored
// translated.

#include "platform/jetsql/schema.h"
#include "platform/jetsql/statement.h"

#include <QString>

struct sqlite3;

namespace jetsql {

// Translates one statement. Syntax errors raise vb::Erreur with Jet's number (3075 in
// an expression, 3000-range otherwise) whose description names the statement.
// Translations are cached by text and schema version.
Statement translate(const QString& jetText, const SchemaInfo& schema);

// The SQLite expression of a Find* condition evaluated over the rows of `source`: a
// table name or the Jet text of the recordset's query. Column names resolve against it.
QString translateCondition(const QString& jetCondition, const QString& source, const SchemaInfo& schema);

// Registers on a connection the JET collation, the VB/Jet functions, the exact
// aggregates and Jet's Like, everything translated SQL calls. Returns an SQLite code.
int registerFunctions(sqlite3* db);

// A schema version no other schema of this process has used: SchemaInfo::version()
// takes a new one at each change so that cached translations never cross databases.
quint64 nouvelleVersion();

} // namespace jetsql
