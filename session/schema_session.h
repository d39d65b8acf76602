#pragma once
// The company tables the session owns (fiscal years, toolbox descriptions, users and rights), and
// the tables of other subsystems that the company loading and upgrade read or write.

#include "core/schema.h"

namespace session {

void declareStructureSession(core::schema::Registre& r);

// The toolbox's parameter sets are edition sets of this type; their descriptions live in the
// company table sysTools, which the company upgrade and the toolbox create when it lacks.
inline const QString TypeBoiteOutil = QStringLiteral("BOITEOUTIL");
void CreationTableDescriptif();

// The neighbours' tables, in the company's order. Those whose owner lies below the session are
// declared by their owner and only called here (the models' Param, the windows' places); the
// others are still written here, since the session's own tests and those of the layers between
// build a company from this function alone (a table is declared once: the registry refuses a
// second declaration).
void declareStructureVoisins(core::schema::Registre& r);

// The fields of a voucher header (EcrEnt) and of an entry line (Ecritures, Numero first, declared
// here as a plain Long), in the order the writers set them, and the indexes of the entry lines:
// the copies of vouchers and lines kept before a change have the same fields.
QList<core::schema::Champ> champsEntetePiece();
QList<core::schema::Champ> champsLigneEcriture();
QList<core::schema::Index> indexLignesEcriture();

} // namespace session
