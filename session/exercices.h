#pragma once
// Fiscal years: the table Exercices keeps one row per fiscal year, the flags ExerciceN and
// ExerciceN1 marking the current year and the next, in step with the company record DefSte.
// When the years move on (a carry-forward), the closed year keeps its row, with its closing
// date and who closed it, and the flags move to the rows of the new years; a change of the
// dates of a year (its row overlaps the new dates) corrects that row in place.

#include "platform/vb/variant.h"

namespace session {

// Creates Exercices in the company database when it lacks it.
void CreeTableExercices();
// Records one fiscal year: an earlier year (no flag) is added once; a flagged year takes the
// flag from the row that had it.
void EnregistreExercice(const vb::Variant& debut, const vb::Variant& fin, bool estN, bool estN1);
// Brings Exercices in step with DefSte; the first time, the earlier years (from the earliest
// line of HEcritures) get one row.
void SynchroniseExercices();

// The currency, the decimals and the fiscal dates of the company record into core::dossier()
// (Exercices spans from the start of year N to the end of year N+1, or of N without one).
void ChargeDatesDossier();

} // namespace session
