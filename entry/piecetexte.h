#pragma once
// A voucher described by a text of XML elements, as other programs hand it to the entry window:
//     <JOURNAL CODE="VT"/><PIECE DATE="14/03/08" DEVISE="E" ETAT="1"/>
//     <LIGNE COMPTE="411000" LIBMANU="Facture" SENS="1" MONTANTREF="120"/> ...
// LitBaliseXML reads one element at a time; attribute names are compared in upper case.

#include <QList>
#include <QPair>
#include <QString>

namespace entry {

using AttributsXML = QList<QPair<QString, QString>>;

// Reads the element that starts at or after `position` (blanks and line breaks skipped; closing
// tags, comments and declarations passed over): its tag name, its attributes and the position of
// what follows. False when no element is left.
bool LitBaliseXML(const QString& texte, QString& balise, AttributsXML& attributs, qsizetype& position);

// The value of an attribute by its name in upper case; "" when absent.
QString AttributXML(const AttributsXML& attributs, const QString& nom);

} // namespace entry
