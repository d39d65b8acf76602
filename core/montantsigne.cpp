#include "core/montantsigne.h"

namespace core {

namespace {

    qint64 facteur(const vb::Variant& v)
    {
        if (v.isNull() || v.isEmpty()) return 1;
        return vb::CLng(v);
    }

} // namespace

QString SqlMontantSigne(const QString& table, const QString& montant)
{
    const QString t = table.isEmpty() ? QString() : table + u'.';
    return QStringLiteral("(%1Sens * Nz(%1Signe, 1) * %1%2)").arg(t, montant);
}

vb::Currency MontantSigne(const vb::Variant& sens, const vb::Variant& signe, const vb::Variant& montant)
{
    if (montant.isNull() || montant.isEmpty()) return {};
    return vb::Currency::fromRaw(vb::CCur(montant).raw() * facteur(sens) * facteur(signe));
}

vb::Currency MontantSigne(const dao::Recordset& rs, const QString& montant)
{
    // The values as stored: a Null Signe counts as 1, where ValeurChamp would make it 0.
    return MontantSigne(
        rs(QStringLiteral("Sens")).Value(), rs(QStringLiteral("Signe")).Value(), rs(montant).Value());
}

} // namespace core
