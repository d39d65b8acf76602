#pragma once
// How the entry files read a date or an amount out of a field or a cell.

#include "platform/vb/variant.h"

namespace entry {

// A date: neither Null nor Empty, and one that IsDate takes.
bool EstDateSaisie(const vb::Variant& v);
// The date's serial number (CDate raises on what is not a date).
double SerieDateSaisie(const vb::Variant& v);
// The amount, 0 for Null, Empty and whatever ValNum cannot read.
vb::Currency MontantSaisi(const vb::Variant& v);

} // namespace entry
