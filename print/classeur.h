#pragma once
// The spreadsheet the exports write (Office Open XML, through libxlsxwriter). Every cell is a
// text: a value is never read as a formula ("=1+1", "+3", "@x" stay texts) and leading zeros
// stay ("00123").

#include <QList>
#include <QString>
#include <QStringList>

namespace print {

// Writes the rows into one sheet of a new workbook at chemin (a Linux path); an empty text
// leaves its cell empty. False, with the reason in erreur, when it cannot be written.
bool EcritClasseur(const QString& chemin, const QList<QStringList>& lignes, QString& erreur);

} // namespace print
