#pragma once
// The code proposed for a new record of the reference tables: the next one after the highest
// code of the table, or after a code the user typed. A text code's numeric tail is incremented
// and keeps its width (A09 gives A10, 0099 gives 0100); a number is incremented.

#include "platform/dao/dao.h"
#include "platform/vb/variant.h"

#include <QString>

namespace core {

// `rs` is a table-type recordset of the table, which has an index named after the key field.
// `taille` 0: the key field's size; `apres` Empty: the highest code. The empty text when no
// code can be proposed (a code without numeric tail, or a tail that would need one more digit),
// said in a box when `messages`. The proposed code is not looked up.
vb::Variant CodeLibreSuivant(dao::Recordset& rs, const QString& champCle, int taille = 0,
    const vb::Variant& apres = {}, bool messages = false);

} // namespace core
