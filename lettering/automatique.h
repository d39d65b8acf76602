#pragma once
// The automatic lettering runs: one method, or a sequence of methods, over a set of lettrable
// accounts, each group found lettered through the engine (lettering/lettrage.h) with a code of its
// own, all or nothing. One account at a time is reserved (option 41); a group whose total is not
// zero is lettered only within the approach amount, after its compensating voucher.
//
// Methods: "V" same amount (`Lettrage_Montant`), "R" same reference (`Lettrage_Reference`), "S"
// zero balance (`Lettrage_Solde`), "C" combinations (`LettrageCombinatoire`); "Q" runs the
// sequence given ("R", "M", "S", "C", "A" for none).

#include "lettering/lettrage.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace lettering {

struct CriteresAuto
{
    vb::Variant debut, fin; // the lines considered: the first date of the chosen years, the last entry's date
    vb::Variant dateLettrage; // Empty: the latest date of each group (latest-date rule)
    int duree = 0; // months between the lines of a group; 0: no limit
    vb::Currency approche; // the largest difference settled by a compensating voucher; 0: exact groups only
    QString journal; // the compensating voucher: OD journal, label, date
    QString libelle;
    vb::Variant dateEcriture;
    QString compteCharge; // takes a debit difference
    QString compteProduit; // takes a credit difference
    bool confirmation = false; // each compensating voucher asked first
    QChar cote = u'F'; // combinations: "F" one invoice against payments, "R" one payment against invoices
    int maxi = 2; // combinations: the largest number of lines matched against the single one
};

// The first and last key of the accounts of a type ("C", "F", "H", "P", "T").
struct PlageComptes
{
    QString premier, dernier;
};
PlageComptes PlageDuType(const QString& type);
// The lettrable accounts of the type, in account order.
QStringList ComptesDuType(const QString& type);

// Each method on one account, which the caller has reserved; the number of groups lettered.
int Lettrage_Montant(const QString& compte, const CriteresAuto& c);
int Lettrage_Solde(const QString& compte, const CriteresAuto& c);
// `reference`, when given, is told each reference whose lines form a group, before it is lettered.
int Lettrage_Reference(
    const QString& compte, const CriteresAuto& c, const std::function<void(const QString&)>& reference = {});
int LettrageCombinatoire(const QString& compte, const CriteresAuto& c);

// The message refusing a sequence of method "Q" ("" when it may run).
QString RefusSequence(const QStringList& sequence);

// The run over the accounts: each lettrable one reserved in turn (the wait window while another
// workstation letters, reconciles or enters on it; an account given up is skipped), then the
// method, or for "Q" the sequence. `avance`, when given, is told each account before it is
// reserved (its rank from 0, the account, the groups lettered so far) and stops the run by
// answering false; `reference` is told the references the reference method works on. The number
// of groups lettered.
int LanceLettrage(const QStringList& comptes, const QString& methode, const QStringList& sequence,
    const CriteresAuto& c, const std::function<bool(int, const QString&, int)>& avance = {},
    const std::function<void(const QString&)>& reference = {});

// "i#Lettrage terminé.@" and the count.
QString MessageFinLettrage(int nombre);

} // namespace lettering
