#pragma once
// Where a database file lies decides its journal: write-ahead logging needs every connection on
// one machine (they share memory through the "-shm" file), which a network file system cannot
// promise. See docs/dao.md ("Journal").

#include <QString>

namespace dao::detail {

// True for the file systems that reach another machine's disk (NFS, SMB/CIFS, AFS, 9P,
// FUSE mounts whose far end is unknown, cluster file systems...).
bool systemeDeFichiersReseau(unsigned long magique);
// The file system of the folder that holds `cheminFichier`; unknown counts as network.
bool surReseau(const QString& cheminFichier);

// The "-wal" file beside a database, as SQLite names it.
QString cheminJournalWal(const QString& cheminBase);

} // namespace dao::detail
