#pragma once
// The company tables the session owns (fiscal years, toolbox descriptions, users and rights), and
// the fields of a voucher, which the entry, the closing and the accounts above it all declare
// tables with.

#include "core/schema.h"

namespace session {

void declareStructureSession(core::schema::Registre& r);

// The toolbox's parameter sets are edition sets of this type; their descriptions live in the
// company table sysTools, which the company upgrade and the toolbox create when it lacks.
inline const QString TypeBoiteOutil = QStringLiteral("BOITEOUTIL");
void CreationTableDescriptif();

// The fields of a voucher header (EcrEnt) and of an entry line (Ecritures, Numero first, here a
// plain Long), in the order the writers set them, and the indexes of the vouchers and of the entry
// lines: the history of earlier years and the copies kept before a change have the same fields.
// Here, below every layer that declares such a table (the accounts' copies lie below the entry).
QList<core::schema::Champ> champsEntetePiece();
QList<core::schema::Champ> champsLigneEcriture();
QList<core::schema::Index> indexEntetesPiece();
QList<core::schema::Index> indexLignesEcriture();

} // namespace session
