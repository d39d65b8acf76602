#pragma once
// A long binary field filled from a file, in pieces (docs/dao.md).

#include "platform/dao/dao.h"

namespace dao {

// A long binary of a table-type recordset's AddNew or Edit takes that file's content (a Linux
// path) at Update, read and written in pieces: the file is never held in memory whole, and the
// row is written with it whole or not at all. Another value set afterwards on the field wins.
void ChargeFichier(const Field& champ, const QString& chemin);

} // namespace dao
