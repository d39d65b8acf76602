#pragma once
// The report settings both closing windows show: the parameter sets of the edition "CLOTM" (the
// workstation's default selected) and the output choice the preferences allow.

#include "platform/forms/controles.h"
#include "platform/qorctl/stdsais.h"
#include "session/sortieedition.h"

#include <QList>

namespace closing {

// Fills the list of parameter sets and the output field.
void ChargeEditionCloture(forms::ListBox& lstParam, qorctl::StdSais& sortie);
// The list's entries, as the parameter check reads them.
QList<session::ElementParametrage> ParametragesListe(const forms::ListBox& lstParam);
// The number of the parameter set selected, 0 when none is.
int ParametrageChoisi(const forms::ListBox& lstParam);

} // namespace closing
