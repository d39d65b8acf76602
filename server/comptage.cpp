/*
 * Amounts kept in the database are changed here by adding differences, so a total another
 * workstation has altered in the meantime is not overwritten by a stale one. The record helpers
 * compare a current amount with the one loaded earlier and apply the gap, either to an open
 * recordset or as a piece of an SQL SET list. For account and journal totals, changes are first
 * accumulated in an EcartCumuls, then written by one parameterised UPDATE that also dates the row
 * and logs the action. Sums work on the raw integer of the currency, in ten-thousandths.
 */
#include "server/comptage.h"

#include "company/transaction.h"
#include "core/modbase.h"
#include "platform/dao/constantes.h"
#include "platform/jetsql/quote.h"
#include "platform/vb/erreur.h"
#include "platform/vb/horloge.h"
#include "session/societe.h"

#include <cstdlib>

namespace server {

// A Null or empty field counts as zero, so a total never filled in can still be added to.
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

// On creation the amount is stored as is and `charge` is ignored. Otherwise only the change is
// added to what the record holds now: loaded 100, now 130, record at 150 gives 180. The recordset
// must already be in AddNew or Edit.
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

// The sign becomes the operator and the magnitude the number: 12.50 against 20.00 loaded gives raw
// -75000, hence a subtraction of 7.5. With no change nothing is appended, so the list may stay
// empty.
void ajouteAffectation(
    QStringList& affectations, const QString& champ, vb::Currency courant, vb::Currency charge)
{
    const std::int64_t difference = ecart(courant, charge).raw();
    if (difference == 0) return;
    affectations << champ + QStringLiteral(" = Nz(") + champ + QStringLiteral(", 0) ")
            + (difference < 0 ? QStringLiteral("- ") : QStringLiteral("+ "))
            + jetsql::sqlNombre(static_cast<double>(std::llabs(difference)) / 10000.0);
}

// A result of 0 means that no row matched; an SQL failure is raised, not returned.
long executeCompte(const QString& sql)
{
    dao::Database& db = core::base().DbDossier;
    db.Execute(sql, dao::dbFailOnError);
    return db.RecordsAffected();
}

// Index 0 is year N, and any other `exercice` goes to N+1; any `sens` but 1 counts as credit.
void EcartCumuls::ajoute(int exercice, int sens, vb::Currency montant)
{
    const int i = exercice == 0 ? 0 : 1;
    (sens == 1 ? debit : credit)[i] += montant.raw();
}

namespace {

    // One UPDATE of the row of `table` whose `cle` is `code`, adding to `champs` (debit N, debit
    // N+1, credit N, credit N+1) the change they take, inside the workstation-wide transaction;
    // false when no row has that code. The values go as parameters, so that the statement is
    // translated once for all the vouchers.
    bool ajouteCumuls(const QString& table, const QString& cle, const QString& code,
        const std::array<const char*, 4>& champs, const EcartCumuls& e, const QString& reference,
        const QString& action)
    {
        // Same order as `champs`, since the loop pairs them by index.
        const qint64 ecarts[] = { e.debit[0], e.debit[1], e.credit[0], e.credit[1] };
        QStringList declarations, affectations;
        QList<std::pair<QString, vb::Variant>> valeurs;
        for (std::size_t i = 0; i < champs.size(); ++i) {
            if (ecarts[i] == 0) continue;
            const QString champ = QString::fromLatin1(champs[i]);
            const QString p = QStringLiteral("p") + champ;
            declarations << p + QStringLiteral(" Currency");
            affectations << champ + QStringLiteral(" = Nz(") + champ + QStringLiteral(", 0) + ") + p;
            valeurs.append({ p, vb::Variant(vb::Currency::fromRaw(ecarts[i])) });
        }
        if (!reference.isEmpty()) {
            declarations << QStringLiteral("pNumPiece Text");
            affectations << QStringLiteral("NumPiece = pNumPiece");
            valeurs.append({ QStringLiteral("pNumPiece"), vb::Variant(reference) });
        }
        // These are added even when all four changes are zero, so the SET list is never empty and
        // the row is still dated.
        declarations << QStringLiteral("pDate DateTime") << QStringLiteral("pCode Text");
        affectations << QStringLiteral("DateDerModif = pDate");
        valeurs.append({ QStringLiteral("pDate"), vb::Variant(vb::Now()) });
        valeurs.append({ QStringLiteral("pCode"), vb::Variant(code) });
        const QString sql = QStringLiteral("PARAMETERS ") + declarations.join(QStringLiteral(", "))
            + QStringLiteral("; UPDATE ") + table + QStringLiteral(" SET ") + affectations.join(QStringLiteral(", "))
            + QStringLiteral(" WHERE ") + cle + QStringLiteral(" = pCode");
        const auto ecrit = [&] {
            dao::QueryDef q = core::base().DbDossier.CreateQueryDef(QString(), sql);
            for (const auto& [nom, valeur] : std::as_const(valeurs))
                q.setParameter(nom, valeur);
            q.Execute(dao::dbFailOnError);
            // Checked before logging, so an unknown code leaves no journal entry.
            if (q.RecordsAffected() == 0) return false;
            session::JournalUtilisateur(QStringLiteral("Initialisation"), action);
            return true;
        };
        // Inside an open transaction the write joins it, and the commit stays with whoever began
        // it.
        if (company::etatTransactions().NiveauTransaction > 0) return ecrit();
        TransactionPoste transaction;
        if (!transaction.debutee()) return false;
        return ecrit() && transaction.valide();
    }

} // namespace

bool AjouteCumulsCompte(const QString& compte, const EcartCumuls& e)
{
    return ajouteCumuls(QStringLiteral("PlanCP"), QStringLiteral("Compte"), compte,
        { "DebitN", "Debitn1", "CreditN", "Creditn1" }, e, QString(),
        QStringLiteral("Mise à jour de comptes comptables"));
}

bool AjouteCumulsJournal(const QString& journal, const EcartCumuls& e, const QString& reference)
{
    return ajouteCumuls(QStringLiteral("Journaux"), QStringLiteral("Code"), journal,
        { "TotDebN", "TotDebN1", "TotCredN", "TotCredN1" }, e, reference,
        QStringLiteral("Mise à jour de journaux"));
}

} // namespace server
