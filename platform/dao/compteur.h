#pragma once
// The AutoNumber of a row just added.

#include "platform/dao/dao.h"

namespace dao {

// The AutoNumber that the recordset's last AddNew and Update gave the row it added, without
// reading the row again (error 3021 when the last update was no AddNew, or the table has no
// AutoNumber). The recordset stays where it was.
qint64 CompteurAjoute(const Recordset& rs);

} // namespace dao
