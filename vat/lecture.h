#pragma once
// How the VAT files read a field of a recordset.

#include "core/modbase.h"
#include "core/valeurs.h"
#include "platform/vb/variant.h"

#include <QString>

namespace vat {

// The field's value as CStr gives it (a Null raises 94).
inline QString TexteChamp(const dao::Recordset& rs, const QString& champ)
{
    return vb::CStr(core::ValeurChamp(rs, champ));
}

// The field's value as a number, 0 when it is none.
inline double NombreChamp(const dao::Recordset& rs, const QString& champ)
{
    return core::ValNum(core::ValeurChamp(rs, champ));
}

} // namespace vat
