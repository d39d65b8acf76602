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
// The line's sign alone in Jet SQL, "(Sens * Nz(Signe, 1))": what multiplies its stored amount.
QString SqlSensSigne(const QString& table = QString());
// The amount on the line's own side in Jet SQL, "(Nz(Signe, 1) * Montant)", as the debit and
// credit columns show it; `table` and `montant` as above.
QString SqlMontantDeSonCote(const QString& table = QString(), const QString& montant = QStringLiteral("Montant"));
// The debit and credit columns of a line in Jet SQL: Signe x Montant on the line's side, 0 on the
// other ("IIf(Sens = 1, Nz(Signe, 1) * Montant, 0)"), so an older row's amount shows with its sign
// where a newer row would show it; `table` and `montant` as above.
QString SqlDebitSigne(const QString& table = QString(), const QString& montant = QStringLiteral("Montant"));
QString SqlCreditSigne(const QString& table = QString(), const QString& montant = QStringLiteral("Montant"));
// The debit and credit columns with the stored amount first brought to `decimales` decimals as
// Arrondi does (Int(x x 10^n + 0.500001) / 10^n), Signe applied after: each line counts for what
// it shows, so that totals rebuilt from many lines with sub-cent amounts (an import) agree with
// the lines; `table` and `montant` as above.
QString SqlDebitArrondi(
    const QString& table, int decimales, const QString& montant = QStringLiteral("Montant"));
QString SqlCreditArrondi(
    const QString& table, int decimales, const QString& montant = QStringLiteral("Montant"));

// The same from the three values of a line; an Empty or Null Sens or Signe counts as 1, an Empty
// or Null amount as 0.
vb::Currency MontantSigne(const vb::Variant& sens, const vb::Variant& signe, const vb::Variant& montant);
// The same from the current row of a recordset holding Sens, Signe and the `montant` field.
vb::Currency MontantSigne(const dao::Recordset& rs, const QString& montant = QStringLiteral("Montant"));
// The amount on the line's own side, Signe x Montant, as the debit and credit columns show it,
// from the current row of a recordset holding Signe and the `montant` field.
vb::Currency MontantDeSonCote(const dao::Recordset& rs, const QString& montant = QStringLiteral("Montant"));

} // namespace core
