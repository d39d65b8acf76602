#pragma once
// The analytic posts (table PosteAna) as the distribution reads them.

#include <QString>

namespace analytic {

// Whether a post of that code exists.
bool PosteExiste(const QString& code);
// Makes sure the default post that completes a distribution exists: created under that code with
// the name "Poste divers" when missing. False when it could not be created (the user was told).
bool AssurePosteDefaut(const QString& code);

} // namespace analytic
