#pragma once
// The statement amounts of the account being reconciled: those kept in MontantRap from one
// reconciliation to the next, the movements received in Releve (after a QIF import, for
// instance) turned into kept amounts, and the saving of the statement grid at quit. Each writing
// runs in one workstation-wide transaction: a movement is taken once or not at all, and the
// amounts are saved whole or not at all. The journal's bank account is held under option 46 by
// the reconciliation window, so one workstation at a time writes its amounts.

#include "platform/vb/variant.h"

#include <QList>
#include <QString>

namespace lettering {

// States of a statement amount.
inline constexpr int EtatNonRapproche = 0;
inline constexpr int EtatRapprocheEcriture = 1;
inline constexpr int EtatRapprochePointage = 2;

// One line of the statement grid.
struct MontantReleve
{
    long compteur = 0; // its MontantRap row; 0 for an amount not saved yet
    vb::Currency montant; // positive when money leaves the bank account
    QString devise;
    vb::Variant date; // value date
    QString libelle, reference, codeOpe;
    QString compte;
    int etat = EtatNonRapproche;
    QString lien;
};

// What leaving a cell of a statement amount decides: a reconciled amount keeps its amount and its
// currency, which its pointing stands on (it may be deleted instead, which unpoints its lines).
// A refusal carries its message and title; the cell then takes its value back.
struct RefusMontant
{
    QString texte, titre;
    bool refuse() const { return !texte.isEmpty(); }
};
RefusMontant RefusChangementMontant(int etat, vb::Currency avant, vb::Currency apres);
// Currency codes are compared trimmed and without regard to case.
RefusMontant RefusChangementDevise(int etat, const QString& avant, const QString& apres);

// The kept amounts of the account, not reconciled and unlinked.
QList<MontantReleve> ChargeMontants(const QString& compte);

// Turns the movements of Releve not yet taken (record code 4, the journal's bank account number
// CompteBqe) into kept amounts of the account `compte`, in the sign convention of statement
// amounts (Releve holds a deposit positive), and marks them taken. The reference is the bank's
// (ETEBAC REFERENCE "BANQUE") or the cheque number (otherwise; "CHEQUE" written when missing).
// The number of amounts added; -1 when nothing could be written (the user was told).
int ImportReleve(const QString& journal, const QString& compte);

// Writes the grid's amounts: rows of reconciled amounts deleted, amounts not reconciled and not
// 0 written (their new counters given back); false when nothing was written.
bool SaveMontant(QList<MontantReleve>& montants);
// Deletes the row of a kept amount (nothing for 0 or a row already gone).
void DeleteMontant(long compteur);

} // namespace lettering
