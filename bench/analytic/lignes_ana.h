#pragma once
// The analytic lines of the analytic benchmarks: a year of lines (2007, day serials from 39083)
// over 50 posts and 400 accounts, every third one free, written straight into the company's
// EcrAna with SQLite itself. Header-only.

#include "platform/jetsql/jetsql.h"

#include <QString>
#include <cstdio>
#include <sqlite3.h>

namespace vzbench::analytique {

inline bool RemplitEcrAna(const QString& chemin, long lignes)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(chemin.toUtf8().constData(), &db) != SQLITE_OK) return false;
    jetsql::registerFunctions(db);
    const QString sql = QStringLiteral(R"(
        BEGIN;
        WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)
          INSERT INTO "EcrAna" ("NumEcr", "Lig", "Code", "Compte", "Journal", "Date", "Sens", "Signe", "Montant")
          SELECT CASE WHEN i % 3 = 0 THEN 0 ELSE i END, CASE WHEN i % 3 = 0 THEN i ELSE 1 END, 'P' || (i % 50), (600000 + (i * 7919) % 400 * 37),
            'OD', 39083 + i % 365, 1 - 2 * (i % 2), 1, (i % 500) + 0.25 FROM n;
        COMMIT;)")
                            .arg(lignes);
    char* erreur = nullptr;
    const bool ok = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &erreur) == SQLITE_OK;
    if (!ok) std::fprintf(stderr, "%s\n", erreur);
    sqlite3_free(erreur);
    sqlite3_close(db);
    return ok;
}

} // namespace vzbench::analytique
