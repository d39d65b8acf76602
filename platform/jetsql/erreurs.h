#pragma once
// Jet's syntax and name errors, with its French texts, naming the statement.

#include <QString>

namespace jetsql {

// Raises vb::Erreur `numero`. `detail` fills the «» of the texts that name something
// (the expression of 3075, the table of 3078, the function of 3085...).
[[noreturn]] void erreurJet(int numero, const QString& detail, const QString& instruction);

QString texteErreurJet(int numero, const QString& detail);

} // namespace jetsql
