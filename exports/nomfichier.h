#pragma once
// The checks of the name of an export file as the user types it: one point at most in the file's
// own name (a folder's points do not count), twelve characters at most for the name with its
// extension, and none of the words the accountant's software reserves for its own files.

#include <QString>
#include <QStringList>

namespace exports {

// The words a file name may not contain, in the order they are tried.
const QStringList& MotsReserves();
// The last word of that list the upper-cased name contains; "" when none.
QString MotReserve(const QString& nom);
// The folder of a path: what comes before its file name; "" when the path names no folder.
QString DossierDuChemin(const QString& chemin);
// "" when the path passes; else the message ("!#...") of the first rule it breaks.
QString RefusNomFichier(const QString& chemin);

} // namespace exports
