#pragma once
// The reference of a journal's next voucher, taken from its last reference: the trailing digits
// plus one, the text before them kept. Used by the entry window, the subscription generator and
// the reversal alike.

#include <QString>

namespace entry {

// "" gives "1"; "FA0099" "FA0100" (leading zeros keep the width); "FA99" "FA100"; a reference
// without trailing digits, or whose number would take nine characters or more, gives "".
QString ReferenceSuivante(const QString& derniere);

} // namespace entry
