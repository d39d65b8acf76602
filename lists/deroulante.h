#pragma once
// The drop-down list: a short single-choice list typed into an input field is offered as a
// drop-down under the field instead of the list window, when it has at most the company's
// threshold of rows ("CBSEUIL", 20 by default; below 2, never).

#include "platform/dao/dao.h"
#include "platform/vb/variant.h"
#include "session/listes.h"

#include <QList>
#include <QStringList>

namespace lists {

// Whether the descriptor's list fits a drop-down: single choice, and between 1 and the
// threshold rows under its own and the descriptor's conditions.
bool ListeDeroulable(const dao::Database& db, const session::DefListe& def, int seuil);

// The rows of the drop-down: each row's texts joined by blanks, and its key (the first key field
// of the main table's primary index, put first in the select list when missing).
struct ValeursDeroulantes
{
    QStringList lignes;
    QList<vb::Variant> cles;
};
ValeursDeroulantes ValeursListe(const dao::Database& db, const session::DefListe& def);

} // namespace lists
