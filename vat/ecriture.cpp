#include "vat/ecriture.h"

#include "company/transaction.h"
#include "core/gereerreur.h"
#include "core/modbase.h"
#include "platform/dao/dao.h"
#include "platform/vb/erreur.h"

namespace vat {

bool EcritEnTransaction(const QString& contexte, const std::function<bool()>& travail)
{
    try {
        company::TransactionPoste transaction;
        if (!transaction.debutee()) return false;
        if (!travail()) return false;
        return transaction.valide();
    } catch (const vb::Erreur& e) {
        core::GereErreur(contexte, e.numero(), e.description());
        return false;
    }
}

bool StockeLigne(dao::Recordset& rs)
{
    if (core::MajEnregistrement(rs) == core::StatutOk) return true;
    core::FermeRecordset(rs);
    return false;
}

} // namespace vat
