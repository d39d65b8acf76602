/*
 * Builds the Jet SQL expressions, and computes the matching values, that turn a line's Sens, Signe
 * and amount into signed amounts or debit and credit columns. The SQL functions return text for a
 * caller's query; the others read a row or three values. Both count a Null Signe as 1 and must
 * change together, or query totals would disagree with code.
 */
#include "core/montantsigne.h"

#include <algorithm>
#include <cmath>

namespace core {

namespace {

    // A stored 0 stays 0 and makes the whole amount 0.
    qint64 facteur(const vb::Variant& v)
    {
        if (v.isNull() || v.isEmpty()) return 1;
        return vb::CLng(v);
    }

    QString prefixeTable(const QString& table)
    {
        return table.isEmpty() ? QString() : table + u'.';
    }

    QString colonne(const QString& table, const QString& montant, int sens)
    {
        return QStringLiteral("IIf(%1Sens = %2, %3, 0)")
            .arg(prefixeTable(table), QString::number(sens), SqlMontantDeSonCote(table, montant));
    }

    // Int goes down to the next lower integer: with 2 decimals, 12.345 gives Int(1235.000001) /
    // 100 = 12.35, but -12.345 gives Int(-1233.999999) / 100 = -12.34.
    QString colonneArrondie(const QString& table, const QString& montant, int sens, int decimales)
    {
        // Decimals outside 0 to 4 are brought to the nearest bound, so the factor runs from 1 to
        // 10000.
        const QString facteur = QString::number(qint64(std::pow(10, std::clamp(decimales, 0, 4))));
        return QStringLiteral("IIf(%1Sens = %2, Nz(%1Signe, 1) * Int(%1%3 * %4 + 0.500001) / %4, 0)")
            .arg(prefixeTable(table), QString::number(sens), montant, facteur);
    }

} // namespace

QString SqlDebitArrondi(const QString& table, int decimales, const QString& montant)
{
    return colonneArrondie(table, montant, 1, decimales);
}

QString SqlCreditArrondi(const QString& table, int decimales, const QString& montant)
{
    return colonneArrondie(table, montant, -1, decimales);
}

QString SqlMontantSigne(const QString& table, const QString& montant)
{
    const QString t = prefixeTable(table);
    return QStringLiteral("(%1Sens * Nz(%1Signe, 1) * %1%2)").arg(t, montant);
}

QString SqlSensSigne(const QString& table)
{
    return QStringLiteral("(%1Sens * Nz(%1Signe, 1))").arg(prefixeTable(table));
}

QString SqlMontantDeSonCote(const QString& table, const QString& montant)
{
    return QStringLiteral("(Nz(%1Signe, 1) * %1%2)").arg(prefixeTable(table), montant);
}

QString SqlDebitSigne(const QString& table, const QString& montant)
{
    return colonne(table, montant, 1);
}

QString SqlCreditSigne(const QString& table, const QString& montant)
{
    return colonne(table, montant, -1);
}

vb::Currency MontantSigne(const vb::Variant& sens, const vb::Variant& signe, const vb::Variant& montant)
{
    if (montant.isNull() || montant.isEmpty()) return {};
    // The product is made on integers: Sens -1, Signe -1 and 50 give 50.
    return vb::Currency::fromRaw(vb::CCur(montant).raw() * facteur(sens) * facteur(signe));
}

vb::Currency MontantSigne(const dao::Recordset& rs, const QString& montant)
{
    // The values as stored: a Null Signe counts as 1, where ValeurChamp would make it 0.
    return MontantSigne(
        rs(QStringLiteral("Sens")).Value(), rs(QStringLiteral("Signe")).Value(), rs(montant).Value());
}

vb::Currency MontantDeSonCote(const dao::Recordset& rs, const QString& montant)
{
    // Sens is given as 1, so the recordset need not hold that field.
    return MontantSigne(vb::Variant(1), rs(QStringLiteral("Signe")).Value(), rs(montant).Value());
}

} // namespace core
