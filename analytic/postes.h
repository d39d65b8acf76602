#pragma once
// The analytic posts (table PosteAna) as the distribution reads them.

#include <QString>

namespace analytic {

// Whether a post of that code exists.
bool PosteExiste(const QString& code);

} // namespace analytic
