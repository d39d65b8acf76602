#pragma once
// Jet's error numbers, with their French descriptions, raised as vb::Erreur.

#include <QString>
#include <QStringList>

struct sqlite3;

namespace dao {

// The description of a Jet error, its "|" placeholders replaced by `args` in order.
QString descriptionJet(int numero, const QStringList& args = {});

// Raises vb::Erreur(numero) with the description of descriptionJet and source "DAO".
[[noreturn]] void leveJet(int numero, const QStringList& args = {});

// The one mapping from an SQLite result code to Jet's error: raises it.
// `ecriture` tells whether the statement wrote (a busy file is then a lock error);
// `holder` is the workstation known to hold the lock, if any.
[[noreturn]] void leveSqlite(
    sqlite3* db, int rc, const QString& contexte, bool ecriture = true, const QString& detenteur = {});

} // namespace dao
