/*
 * Reads dates and amounts from variants; SerieDateSaisie expects a value that EstDateSaisie
 * accepts, while MontantSaisi has no such precondition.
 */
#include "entry/valeurs.h"

#include "core/valeurs.h"
#include "platform/vb/dates.h"

namespace entry {

bool EstDateSaisie(const vb::Variant& v)
{
    return !v.isNull() && !v.isEmpty() && vb::IsDate(v);
}

double SerieDateSaisie(const vb::Variant& v)
{
    return vb::CDbl(vb::CDate(v));
}

vb::Currency MontantSaisi(const vb::Variant& v)
{
    return vb::Currency::fromDouble(core::ValNum(v));
}

} // namespace entry
