#pragma once
// The signed amount of a line of Ecritures (HEcritures and EcrAna alike). `Montant` and
// `DevMontant` carry their sign, `Sens` the side (1 debit, -1 credit), and older rows may hold a
// positive amount with `Signe` -1: the amount read is Sens x Signe x Montant, right for both, a
// missing Signe counting as 1. Queries take the expression from SqlMontantSigne, code reading a
// row or a record from MontantSigne; nobody retypes it.

#include "platform/dao/dao.h"
#include "platform/vb/variant.h"

#include <QString>

namespace core {

// The expression in Jet SQL, "(Sens * Nz(Signe, 1) * Montant)", every column prefixed with
// `table` ("Ecritures", "HEcritures" or an alias) when one is given; `montant` names the amount
// column ("DevMontant" for the currency amount).
QString SqlMontantSigne(const QString& table = QString(), const QString& montant = QStringLiteral("Montant"));

// The same from the three values of a line; an Empty or Null Sens or Signe counts as 1, an Empty
// or Null amount as 0.
vb::Currency MontantSigne(const vb::Variant& sens, const vb::Variant& signe, const vb::Variant& montant);
// The same from the current row of a recordset holding Sens, Signe and the `montant` field.
vb::Currency MontantSigne(const dao::Recordset& rs, const QString& montant = QStringLiteral("Montant"));

} // namespace core
