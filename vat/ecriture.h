#pragma once
// How the VAT writers write: a block of writes in one workstation transaction, committed whole
// or not at all, its errors told under the writer's context.

#include <QString>
#include <functional>

namespace dao {
class Database;
class Recordset;
}

namespace vat {

// Runs `travail` inside a workstation transaction and commits it when `travail` answers true.
// False when the transaction could not begin, `travail` answered false, an error was raised (told
// through GereErreur with `contexte`) or the commit failed: nothing is then written.
bool EcritEnTransaction(const QString& contexte, const std::function<bool()>& travail);

// Completes a master database file: opened read-only first to ask `manque` whether it lacks
// anything, so that a master that has what it needs is left untouched, file included; only then
// opened for `complete`. False when the file is missing or lacks nothing, else what `complete`
// answers. vb::Erreur on failure (the file closed).
bool CompleteBaseMaitre(const QString& base, const std::function<bool(dao::Database&)>& manque,
    const std::function<bool(dao::Database&)>& complete);

// Stores the row being added; false (the recordset closed) when the access layer refused it.
bool StockeLigne(dao::Recordset& rs);

} // namespace vat
