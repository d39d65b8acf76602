#pragma once
// Reads a Jet statement into its parsed form; raises Jet's syntax errors.

#include "platform/jetsql/ast.h"

namespace jetsql {

ast::Instruction analyse(const QString& instruction);

// A lone expression (a Find* condition); 3075 when it is not one.
ast::ExprP analyseExpression(const QString& expression);

// The Jet type code of a DDL type name (TEXT, LONG, DATETIME...); 0 when unknown.
int typeDdl(const QString& nom, int* tailleParDefaut = nullptr);

} // namespace jetsql
