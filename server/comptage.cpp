#include "server/comptage.h"

#include "company/transaction.h"
#include "core/modbase.h"
#include "platform/dao/constantes.h"
#include "platform/jetsql/quote.h"
#include "platform/vb/erreur.h"

#include <cstdlib>

namespace server {

TransactionPoste::TransactionPoste()
    : m_debutee(company::DebutTransaction())
{
}

TransactionPoste::~TransactionPoste()
{
    if (!m_debutee || m_finie) return;
    try {
        company::AnnuleTransaction();
    } catch (...) {
        // the engine already rolled back with the error that brought us here
    }
}

bool TransactionPoste::valide()
{
    m_finie = true;
    return !company::ValideTransaction();
}

vb::Currency montantChamp(const dao::Recordset& rs, const QString& champ)
{
    const vb::Variant v = rs(champ).Value();
    return v.isNull() || v.isEmpty() ? vb::Currency() : vb::CCur(v);
}

vb::Currency somme(vb::Currency a, vb::Currency b)
{
    return vb::Currency::fromRaw(a.raw() + b.raw());
}

vb::Currency ecart(vb::Currency courant, vb::Currency charge)
{
    return vb::Currency::fromRaw(courant.raw() - charge.raw());
}

void ajouteEcart(
    dao::Recordset& rs, const QString& champ, bool creation, vb::Currency courant, vb::Currency charge)
{
    if (creation) {
        rs(champ) = courant;
        return;
    }
    const vb::Currency difference = ecart(courant, charge);
    if (difference.raw() == 0) return;
    rs(champ) = somme(montantChamp(rs, champ), difference);
}

void ajouteAffectation(
    QStringList& affectations, const QString& champ, vb::Currency courant, vb::Currency charge)
{
    const std::int64_t difference = ecart(courant, charge).raw();
    if (difference == 0) return;
    affectations << champ + QStringLiteral(" = Nz(") + champ + QStringLiteral(", 0) ")
            + (difference < 0 ? QStringLiteral("- ") : QStringLiteral("+ "))
            + jetsql::sqlNombre(static_cast<double>(std::llabs(difference)) / 10000.0);
}

long executeCompte(const QString& sql)
{
    dao::Database& db = core::base().DbDossier;
    db.Execute(sql, dao::dbFailOnError);
    return db.RecordsAffected();
}

} // namespace server
