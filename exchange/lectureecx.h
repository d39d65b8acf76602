#pragma once
// Reading ECX files as they come from outside: recognising one and checking it against the ECX
// schema. Both stream the file through libxml2's reader (no network, no external DTD, no entity
// substitution), so memory stays bounded whatever the file holds.

#include <QString>

namespace exchange {

// The file is an ECX file: a well-formed start whose document element is `ECX`.
bool EstFichierECX(const QString& chemin);

// Checks the file against the schema; false with the reason (line and libxml2's message) when
// it fails or cannot be read.
bool VerifieSchemaECX(const QString& chemin, const QString& schema, QString& message);

} // namespace exchange
