#pragma once
// Reading a property that may be missing.

#include "platform/dao/dao.h"

#include <optional>

namespace dao {

// The value of a field's or a table's property (custom or built in), none when it has no such
// property: for the properties an object may lack (a caption, a format), where Jet's 3270 raised
// and caught would cost far more than the look-up itself.
std::optional<vb::Variant> ValeurPropriete(const Field& objet, const QString& nom);
std::optional<vb::Variant> ValeurPropriete(const TableDef& objet, const QString& nom);

} // namespace dao
