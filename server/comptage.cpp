#include "server/comptage.h"

#include "company/transaction.h"
#include "core/modbase.h"
#include "platform/dao/constantes.h"
#include "platform/jetsql/quote.h"
#include "platform/vb/erreur.h"
#include "platform/vb/horloge.h"
#include "shell/societe.h"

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

void EcartCumuls::ajoute(int exercice, int sens, vb::Currency montant)
{
    const int i = exercice == 0 ? 0 : 1;
    (sens == 1 ? debit : credit)[i] += montant.raw();
}

namespace {

    void affectation(QStringList& affectations, const char* champ, qint64 ecart)
    {
        ajouteAffectation(affectations, QString::fromLatin1(champ), vb::Currency::fromRaw(ecart), vb::Currency());
    }

    // One UPDATE of the row of `table` whose `cle` is `code`, inside the workstation-wide
    // transaction; false when no row has that code.
    bool ajouteCumuls(const QString& table, const QString& cle, const QString& code, QStringList affectations,
        const QString& action)
    {
        affectations << QStringLiteral("DateDerModif = ") + jetsql::sqlDate(vb::Now());
        const QString sql = QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ")
            + affectations.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ") + cle + QStringLiteral(" = ")
            + jetsql::sqlTexte(code);
        const auto ecrit = [&] {
            if (executeCompte(sql) == 0) return false;
            shell::JournalUtilisateur(QStringLiteral("Initialisation"), action);
            return true;
        };
        if (company::etatTransactions().NiveauTransaction > 0) return ecrit();
        TransactionPoste transaction;
        if (!transaction.debutee()) return false;
        return ecrit() && transaction.valide();
    }

} // namespace

bool AjouteCumulsCompte(const QString& compte, const EcartCumuls& e)
{
    QStringList a;
    affectation(a, "DebitN", e.debit[0]);
    affectation(a, "Debitn1", e.debit[1]);
    affectation(a, "CreditN", e.credit[0]);
    affectation(a, "Creditn1", e.credit[1]);
    return ajouteCumuls(QStringLiteral("PlanCP"), QStringLiteral("Compte"), compte, a,
        QStringLiteral("Mise à jour de comptes comptables"));
}

bool AjouteCumulsJournal(const QString& journal, const EcartCumuls& e, const QString& reference)
{
    QStringList a;
    affectation(a, "TotDebN", e.debit[0]);
    affectation(a, "TotDebN1", e.debit[1]);
    affectation(a, "TotCredN", e.credit[0]);
    affectation(a, "TotCredN1", e.credit[1]);
    if (!reference.isEmpty()) a << QStringLiteral("NumPiece = ") + jetsql::sqlTexte(reference);
    return ajouteCumuls(
        QStringLiteral("Journaux"), QStringLiteral("Code"), journal, a, QStringLiteral("Mise à jour de journaux"));
}

} // namespace server
