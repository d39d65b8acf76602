#pragma once
// The company tables the shell owns (fiscal years, toolbox descriptions), and the least of the
// tables of subsystems not built yet that the company loading and upgrade read or write.

#include "core/schema.h"

namespace session {

void declareStructureSession(core::schema::Registre& r);

// The toolbox's parameter sets are edition sets of this type; their descriptions live in the
// company table sysTools, which the company upgrade and the toolbox create when it lacks.
inline const QString TypeBoiteOutil = QStringLiteral("BOITEOUTIL");
void CreationTableDescriptif();

// Each table here moves to the declaration function of the subsystem that owns it when that
// subsystem comes, with its full list of fields (a table is declared once: the registry refuses
// a second declaration).
void declareStructureVoisins(core::schema::Registre& r);

// The fields of a voucher header (EcrEnt) and of an entry line (Ecritures, Numero first, declared
// here as a plain Long), in the order the writers set them, and the indexes of the entry lines:
// the copies of vouchers and lines kept before a change have the same fields.
QList<core::schema::Champ> champsEntetePiece();
QList<core::schema::Champ> champsLigneEcriture();
QList<core::schema::Index> indexLignesEcriture();

} // namespace session
