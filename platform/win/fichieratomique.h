#pragma once
// Read-modify-write of a small shared file (INI files, registry hives) that several processes may
// change at once: the change runs under an exclusive lock of the file, and the new content
// replaces the file in one rename, so a reader never sees a torn file and no update is lost.

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

namespace win {

// `change` gets the current content (empty when the file does not exist) and whether it exists,
// and returns the new content, or nothing to leave the file as it is. A file that does not exist
// is created only when `change` returns a content. False when the file cannot be locked or written;
// GetLastError then tells why.
using ChangementFichier = std::function<std::optional<QByteArray>(const QByteArray& contenu, bool existe)>;
bool metAJourFichier(const QString& cheminLinux, const ChangementFichier& change);

// Removes the temporary files that writers killed between making one and renaming it left beside
// the files of the folder (Linux path), each under its file's lock, as the next write would.
void retireRestesEcritures(const QString& dossierLinux);

// The whole content of a file; nothing when it cannot be read.
std::optional<QByteArray> litFichierEntier(const QString& cheminLinux);

} // namespace win
