#pragma once
// The company tables the shell owns (fiscal years, toolbox descriptions), and the least of the
// tables of subsystems not built yet that the company loading and upgrade read or write.

#include "core/schema.h"

namespace shell {

void declareStructureShell(core::schema::Registre& r);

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

} // namespace shell
