#pragma once
// The checks of the name of an export file as the user types it: one point at most in the whole
// path, twelve characters at most for the name with its extension, and none of the words the
// accountant's software reserves for its own files.

#include <QString>
#include <QStringList>

namespace exports {

// The words a file name may not contain, in the order they are tried.
const QStringList& MotsReserves();
// The last word of that list the upper-cased name contains; "" when none.
QString MotReserve(const QString& nom);
// The folder of a path: what comes before its file name; "" when the path names no folder.
QString DossierDuChemin(const QString& chemin);
// The points of a path that count against its one point: every point, but those of the user's
// home folder ("/home/jean.dupont", "Z:\home\jean.dupont") and the leading point of a hidden
// folder (".local"), which a Linux path goes through without the user having named them.
qsizetype PointsDuChemin(const QString& chemin);
// "" when the path passes; else the message ("!#...") of the first rule it breaks: its points,
// the length of its file name, then the reserved words.
QString RefusNomFichier(const QString& chemin);
// The first two rules alone, and the third alone.
QString RefusPointsEtLongueur(const QString& chemin);
QString RefusMotReserve(const QString& chemin);

} // namespace exports
