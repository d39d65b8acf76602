#pragma once
// How the VAT writers write: a block of writes in one workstation transaction, committed whole
// or not at all, its errors told under the writer's context.

#include <QString>
#include <functional>

namespace dao {
class Recordset;
}

namespace vat {

// Runs `travail` inside a workstation transaction and commits it when `travail` answers true.
// False when the transaction could not begin, `travail` answered false, an error was raised (told
// through GereErreur with `contexte`) or the commit failed: nothing is then written.
bool EcritEnTransaction(const QString& contexte, const std::function<bool()>& travail);

// Stores the row being added; false (the recordset closed) when the access layer refused it.
bool StockeLigne(dao::Recordset& rs);

} // namespace vat
