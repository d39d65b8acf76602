#pragma once
// The place of each record sheet and dialog on each workstation: a window takes back at its
// loading the position and size it had when it last closed on this workstation (table
// SysPositFiches of the company, one row per window name and workstation number). A place that
// cannot be read or written is simply not remembered.

#include "core/schema.h"
#include "platform/dao/dao.h"

#include <QString>

namespace core {

// In twips.
struct PositionFiche
{
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// The place stored for the window `fiche` on workstation `poste`; false when there is none.
bool LitPositionFiche(const dao::Database& db, const QString& fiche, const QString& poste, PositionFiche& p);
void EcritPositionFiche(dao::Database& db, const QString& fiche, const QString& poste, const PositionFiche& p);

// The stored place brought onto a screen of that size (twips): a window larger than the screen
// takes its size, one outside it comes back inside, so that a screen changed since does not
// hide it. A place without size keeps the window's own (0 width or height).
PositionFiche PositionSurEcran(const PositionFiche& p, int largeurEcran, int hauteurEcran);

// The table of the places, `SysPositFiches` of the company database.
void declareStructurePositionsFiches(schema::Registre& r);

} // namespace core
