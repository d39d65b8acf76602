#pragma once
// The extra tab of a record sheet that shows the table's supplementary fields: pairs of a
// caption (TxtSup) and an entry field (RubSup) laid out from core::DecritRubSup, the values of
// the current record read into the fields and written back, the obligatory ones checked, and
// the amount fields tagged for the currency converter while it runs.

#include "core/supplements.h"
#include "platform/dao/dao.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"
#include "platform/qorctl/stdsais.h"

#include <QStringList>

namespace core {

// Lays the tab out (the design's pair 0 first, the others loaded); the last index, -1 when the
// table has no supplementary field. A text field is no wider than the tab control "Onglet" of
// the window allows.
int ChargeRubSup(const dao::Recordset& rs, forms::ControlArray<qorctl::StdLabel>& TxtSup,
    forms::ControlArray<qorctl::StdSais>& RubSup);
// The same from the fields' descriptions (core::DecritRubSup, or a record sheet's logic).
int DisposeRubSup(const QList<RubriqueSupplementaire>& rubriques, forms::ControlArray<qorctl::StdLabel>& TxtSup,
    forms::ControlArray<qorctl::StdSais>& RubSup);
// The width of one "0" of the entry fields, in twips, as DecritRubSup takes it.
int LargeurCaractereRubSup(forms::ControlArray<qorctl::StdSais>& RubSup);
void LitValeursRubSup(const dao::Recordset& rs, forms::ControlArray<qorctl::StdSais>& RubSup, int dernier);
void EcritValeursRubSup(dao::Recordset& rs, forms::ControlArray<qorctl::StdSais>& RubSup, int dernier);
bool VerifRubSupObligatoires(forms::ControlArray<qorctl::StdLabel>& TxtSup, forms::ControlArray<qorctl::StdSais>& RubSup,
    int dernier);
// Mode 0 before the currency converter runs: the visible amount fields are tagged "MS" (their
// tags kept in `tags`); mode -1 after it: their tags put back.
void BasculeTagRubSup(forms::ControlArray<qorctl::StdSais>& RubSup, int mode, QStringList& tags, int dernier);

} // namespace core
