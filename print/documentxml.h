#pragma once
// The recordset XML document: a table of values as an XML tree that first describes its columns
// (DOCUMENT, SOURCE, COLUMNS/COLUMN) and then lists its rows as cell texts (DATA/ROWS/ROW/C).
// The documents are written in UTF-8.

#include "platform/dao/dao.h"
#include "platform/vb/variant.h"
#include "platform/xml/document.h"

#include <QList>
#include <QString>

namespace print {

// The rows of the recordset, from its first record (the recordset is left after its last one),
// SOURCE TYPE "Recordset". `champs` chooses the fields written, in that order (all when empty).
qorxml::Document DocumentXMLRecordset(dao::Recordset& rs, const QList<int>& champs = {});
// An array of rows, SOURCE TYPE "Values": with `noms`, the first row names the columns.
qorxml::Document DocumentXMLTableau(const QList<QList<vb::Variant>>& lignes, bool noms);

// The description of a recordset column: TYPE and SIZE by the field's type, or a value list's.
void DescriptionChampXML(const dao::Field& champ, const QString& format, QString& type, QString& taille);

} // namespace print
