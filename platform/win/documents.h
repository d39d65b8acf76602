#pragma once
// The user's own folders, as the desktop names them.

#include <QString>

namespace win {

// The user's documents folder (a Linux path): the desktop's own ("xdg-user-dir DOCUMENTS"), else
// ~/Documents when it exists, else the home folder.
QString dossierDocuments();

} // namespace win
