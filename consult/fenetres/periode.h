#pragma once
// The period fields the book-check windows share: "Date du :" and "au", two dates in
// day/month/year at indexes 0 and 1 of the window's arrays, and the period code beside them at 2.

#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"
#include "platform/qorctl/stdsais.h"
#include "platform/vb/variant.h"

namespace consult {

// Creates the labels and the three fields on one row at `haut` (twips); `code` is the period
// code's design text.
void CreeChampsPeriode(forms::ControlArray<qorctl::StdLabel>& libelles,
    forms::ControlArray<qorctl::StdSais>& champs, int haut, const QString& formatCode, const QString& code);
// The date typed in the field, Empty when it is empty.
vb::Variant DateChamp(const qorctl::StdSais& champ);

} // namespace consult
