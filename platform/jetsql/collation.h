#pragma once
// Jet's general text order: without regard to case, an accented letter next to its base
// letter (after it when all else is equal), blanks and signs before digits, digits before
// letters.

#include <QString>

namespace jetsql {

// Compares two UTF-8 texts as the JET collation does: <0, 0, >0.
int compareJet(const char* a, int na, const char* b, int nb);
int compareJet(const QString& a, const QString& b);

} // namespace jetsql
