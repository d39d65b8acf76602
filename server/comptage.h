#pragma once
// What the record objects share to write their rows: the workstation-wide transaction as a
// scope, amounts read from fields, and the cumulated totals moved by the difference an object
// made since it loaded them (never overwritten with the object's own copy, so that what other
// workstations added in between stays).

#include "company/transaction.h"
#include "platform/dao/dao.h"
#include "platform/vb/variant.h"

#include <QString>
#include <QStringList>
#include <array>

namespace server {

// The workstation-wide transaction as a scope (company/transaction.h).
using company::TransactionPoste;

// A currency field, 0 for Null.
vb::Currency montantChamp(const dao::Recordset& rs, const QString& champ);
vb::Currency somme(vb::Currency a, vb::Currency b);
vb::Currency ecart(vb::Currency courant, vb::Currency charge);

// On a record being edited: the stored total plus what the object changed (courant - charge);
// on a new record: the object's total.
void ajouteEcart(
    dao::Recordset& rs, const QString& champ, bool creation, vb::Currency courant, vb::Currency charge);
// "Champ = Nz(Champ, 0) + difference" for an UPDATE, when the object changed the total.
void ajouteAffectation(
    QStringList& affectations, const QString& champ, vb::Currency courant, vb::Currency charge);

// Runs an action statement on the company database; the number of rows it touched.
long executeCompte(const QString& sql);

// What writes move on the cumulated totals of one account or journal, in ten-thousandths, by
// fiscal year (0 year N, 1 year N+1).
struct EcartCumuls
{
    std::array<qint64, 2> debit {}, credit {};
    // A line's amount on its side (sens 1 debit, else credit) of year `exercice` (0 N, else N+1).
    void ajoute(int exercice, int sens, vb::Currency montant);
    bool nul() const { return debit == std::array<qint64, 2> {} && credit == std::array<qint64, 2> {}; }
};

// Adds the change to the stored totals of account `compte` (DebitN, CreditN, Debitn1, Creditn1)
// with one UPDATE by difference, in the caller's workstation-wide transaction (one of its own
// when there is none), and names the update in the user journal as CumulMaj does. Nothing is
// read back. False when the account does not exist.
bool AjouteCumulsCompte(const QString& compte, const EcartCumuls& ecart);
// The same for journal `journal` (TotDebN, TotCredN, TotDebN1, TotCredN1); `reference`, when not
// empty, becomes its last voucher reference (NumPiece).
bool AjouteCumulsJournal(const QString& journal, const EcartCumuls& ecart, const QString& reference = {});

} // namespace server
