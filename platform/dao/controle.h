#pragma once
// The check of a database file that came from outside (a restored backup), made without
// changing it.

#include <QString>
#include <QStringList>

namespace dao {

// Opens the file read-only: a file of this engine, whole (integrity check), holding the tables
// named (compared without regard to case). Empty when it is sound; otherwise why not, as the
// end of a sentence of the messages ("le fichier n'est pas une base de données").
QString ControleBase(const QString& chemin, const QStringList& tables = {});

} // namespace dao
