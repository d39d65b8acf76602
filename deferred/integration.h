#pragma once
// The integration of the deferred entries into vouchers of the books, and their deletion without
// booking, for the journals a criterion names ("Tout", "AC,VE"...).
//
// One voucher per group of rows (a head and its linked rows): its header and lines are written
// by the voucher writer of the journal entry, its analytic rows split over the accounts' keys, and
// its rows of EcrSimple deleted, all in one workstation-wide transaction: a failure leaves neither
// a half voucher nor a row integrated twice. A group whose rows another workstation integrated
// or deleted since they were read is passed over. The run stops between two vouchers when asked.

#include "entry/ecritures.h"

#include <QList>
#include <QString>

namespace deferred {

// What the run reports as it goes; the window shows it and answers the stop request.
class SuiviIntegration
{
public:
    virtual ~SuiviIntegration() = default;
    // After each voucher: the rows done out of all.
    virtual void progression(int faites, int total)
    {
        (void)faites;
        (void)total;
    }
    // True when the user asked to stop (the run ends before the next voucher).
    virtual bool arretDemande() { return false; }
};

struct BilanIntegration
{
    bool lance = false; // the question was answered "Oui" and the checks passed
    bool interrompu = false; // stopped by the user or by a voucher that could not be written
    int pieces = 0;
    int lignes = 0;
    double debit = 0;
    double credit = 0;
    double solde() const;
};

// One voucher to write, built from the rows of one group.
struct PieceDifferee
{
    entry::EntetePiece entete;
    QList<entry::LigneEcriture> lignes;
    QList<long> compteurs; // its rows of EcrSimple
};

// Asks, checks the journals' periods, then integrates (see above).
BilanIntegration IntegreDifferees(const QString& critere, SuiviIntegration* suivi = nullptr);
// Asks, then deletes the rows of the journals named; the number deleted, -1 when not asked to or
// the criterion is not valid.
long SupprimeDifferees(const QString& critere);

} // namespace deferred
