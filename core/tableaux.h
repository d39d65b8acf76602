#pragma once
// Tables handed between procedures: rows numbered from 1, each a list of cells numbered from 1,
// filled from a query, an open recordset or a flat separated text, read back cell by cell. A
// Null is kept as the empty text. Also the display name of a database field (its NomClair).

#include "platform/dao/dao.h"
#include "platform/vb/variant.h"

#include <QList>
#include <QString>

namespace core {

using TableauVariant = QList<QList<vb::Variant>>;

// Sets the cell, growing the table to that row and the row to that cell.
void MetCellule(TableauVariant& tableau, int ligne, int cellule, const vb::Variant& valeur);
// The cell's value; Empty outside the table, its rows or their cells.
vb::Variant CelluleTableau(const TableauVariant& tableau, int ligne, int cellule);
// Rows of `cellules` fields taken one after the other from the text. A field without a
// separator after it is the whole rest, which then fills the rest of its row; a row follows
// as long as the last cell of the previous one ended on a separator.
TableauVariant DecoupeTableau(const QString& texte, QChar separateur, int cellules);
// The rows of a query (on the open company's database when none is given), the first one
// holding the field names when asked.
TableauVariant TableauRequete(const QString& sql, bool titres, dao::Database* base = nullptr);
// The rows of a recordset from its current record to its end.
TableauVariant RecordsetVersTableau(dao::Recordset& rs, bool titres);
// The field's display name (its property NomClair), else its own name; trimmed.
QString NomChampClair(const dao::Field& champ);

} // namespace core
