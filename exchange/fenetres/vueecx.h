#pragma once
// The HTML view of an ECX file built without a style sheet (`GetECXHTML`): one separator and one
// heading row per journal, a separator between vouchers, one row of seven cells per line.

#include <QString>

namespace exchange {

// The rows of the view, without a table around them; "" when the file cannot be read.
QString GetECXHTML(const QString& fichier);

} // namespace exchange
