/*
 * Gives the VAT writers their common ways of writing: a guarded transaction, a master file opened
 * in two stages, and the storing of one row. Errors are reported here for transactions, but passed
 * on to the caller for master files.
 */
#include "vat/ecriture.h"

#include "company/transaction.h"
#include "core/gereerreur.h"
#include "core/modbase.h"
#include "platform/dao/dao.h"
#include "platform/vb/erreur.h"

#include <QFileInfo>

namespace vat {

bool EcritEnTransaction(const QString& contexte, const std::function<bool()>& travail)
{
    try {
        // Leaving this block without reaching valide, by a return or an error, commits nothing.
        company::TransactionPoste transaction;
        if (!transaction.debutee()) return false;
        if (!travail()) return false;
        return transaction.valide();
    } catch (const vb::Erreur& e) {
        core::GereErreur(contexte, e.numero(), e.description());
        return false;
    }
}

namespace {
    bool surBase(const QString& base, bool lecture, const std::function<bool(dao::Database&)>& travail)
    {
        dao::Database db = lecture ? dao::DBEngine().OpenDatabase(base, false, true) : dao::DBEngine().OpenDatabase(base);
        bool reponse = false;
        try {
            reponse = travail(db);
        } catch (const vb::Erreur&) {
            // Closes the file before passing the error on, so that a failure does not leave it
            // open.
            db.Close();
            throw;
        }
        db.Close();
        return reponse;
    }
} // namespace

bool CompleteBaseMaitre(const QString& base, const std::function<bool(dao::Database&)>& manque,
    const std::function<bool(dao::Database&)>& complete)
{
    if (!QFileInfo::exists(base)) return false;
    if (!surBase(base, true, manque)) return false;
    return surBase(base, false, complete);
}

bool StockeLigne(dao::Recordset& rs)
{
    // On success the recordset stays open, for the caller to close.
    if (core::MajEnregistrement(rs) == core::StatutOk) return true;
    core::FermeRecordset(rs);
    return false;
}

} // namespace vat
