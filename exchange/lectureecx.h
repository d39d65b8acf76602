#pragma once
// Reading ECX files as they come from outside: recognising one and checking it against the ECX
// schema. Both stream the file through libxml2's reader (no network, no external DTD, no entity
// substitution), so memory stays bounded whatever the file holds.

#include <QString>
#include <functional>

namespace exchange {

// The file is an ECX file: a well-formed start whose document element is `ECX`.
bool EstFichierECX(const QString& chemin);

// Checks the file against the schema; false with the reason (line and libxml2's message) when
// it fails or cannot be read.
bool VerifieSchemaECX(const QString& chemin, const QString& schema, QString& message);

// Every element of the file in document order, with its attributes as a reader asks for them by
// name ("" when absent); false when the file cannot be read or stops being well-formed (the
// elements before the fault were given).
using AttributECX = std::function<QString(const QString& nom)>;
bool ParcourtElementsECX(const QString& chemin, const std::function<void(const QString& element, const AttributECX& attribut)>& element);

} // namespace exchange
