#pragma once
// The tables a user may pick (the table chooser "Tables" of the data export): the company
// database's tables that carry a display name, neither system objects nor the program's own
// ("SYS...", "TMP..."), listed by name in upper case in the order of the table collection.

#include "platform/dao/dao.h"

#include <QStringList>

namespace lists {

QStringList TablesProposees(const dao::Database& db);

} // namespace lists
