#pragma once
// What the fax benchmarks share: a fresh data folder in a temporary folder with an empty
// Fax.MDB, and rows put into it straight through SQLite.

#include "core/etat.h"
#include "platform/dao/dao.h"
#include "platform/jetsql/jetsql.h"
#include "platform/win/chemins.h"
#include "platform/win/machine.h"
#include "print/fax.h"

#include <QDir>
#include <QTemporaryDir>
#include <cstdio>
#include <sqlite3.h>

namespace vzbench {

// The machine root and the data folder in `temp`, with an empty Fax.MDB.
inline void preparePosteFax(const QTemporaryDir& temp)
{
    win::definitRacineMachine(temp.path());
    QDir().mkpath(temp.filePath(QStringLiteral("donnees")));
    core::programme().RepDonnees = win::cheminWindows(temp.filePath(QStringLiteral("donnees"))) + u'\\';
    dao::Database db = print::OuvreBaseFax();
    db.Close();
}

// The statements run on Fax.MDB of the data folder; false (said on stderr) when one fails.
inline bool executeSurBaseFax(const QString& sql)
{
    const QString chemin = win::cheminLinux(core::programme().RepDonnees + print::BaseFaxNom);
    sqlite3* db = nullptr;
    if (sqlite3_open(chemin.toUtf8().constData(), &db) != SQLITE_OK) return false;
    jetsql::registerFunctions(db);
    char* erreur = nullptr;
    const bool ok = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &erreur) == SQLITE_OK;
    if (!ok) std::fprintf(stderr, "%s\n", erreur);
    sqlite3_free(erreur);
    sqlite3_close(db);
    return ok;
}

} // namespace vzbench
