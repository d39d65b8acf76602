#pragma once
// A transaction of a workspace held by an object: the constructor begins it, valide() commits it
// and leaving the scope any other way rolls it back, so that a block interrupted by an error
// leaves nothing half-written.
//
//     dao::Transaction transaction(dao::DBEngine().Workspaces(0));
//     db.Execute(...);
//     db.Execute(...); // an error here takes the first statement back with it
//     transaction.valide();
//
// The object ends its own level and never an outer one: when something else has already ended
// it (the central error handler rolls back every pending level), there is nothing left to do.
// Levels begun inside it and left open end with it.

#include "platform/dao/dao.h"

namespace dao {

class Transaction
{
public:
    // BeginTrans; its error (3003 beyond five levels) reaches the caller and nothing is begun.
    explicit Transaction(Workspace espace);
    Transaction(Transaction&& autre) noexcept;
    Transaction& operator=(Transaction&&) = delete;
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    // Rolls back unless ended; an error of that rollback is left to the engine, which ends the
    // level when the workspace closes.
    ~Transaction();

    // Commits the level. The engine's error when the commit fails (the level stays open and the
    // destructor rolls it back) or 3034 when the level is no longer open.
    void valide(int options = 0);
    // Rolls the level back if it is still open. False when a rollback met an error on the way
    // (the work is undone but the engine may still count the level, or have lost the structure
    // it knew).
    bool annule();
    // True until valide() or annule(), and while the engine still has the level.
    bool ouverte() const;

private:
    Workspace m_espace;
    // The workspace's depth with this level open; 0 once ended.
    int m_niveau = 0;
};

} // namespace dao
