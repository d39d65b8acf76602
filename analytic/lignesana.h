#pragma once
// The analytic lines (table EcrAna): amounts booked on analytic posts, each tied to one entry
// line (`NumEcr` = Ecritures.Numero; negated for a line of the history) or free (`NumEcr` 0).
// The rows of one entry line are its distribution, ranked by `Lig` 1, 2, 3...; the entry line's
// `FlAna` is True while it has at least one. Every read and write of a distribution goes through
// LignesAna; the entry lines' writers keep their own statements (deletion, date, account and
// journal changes).
//
// Sign rule: a distribution shares out the entry line's signed amount (`Signe` x `Montant`) and
// its rows carry `Signe` 1 with the line's `Sens`; every sum reads `Sens` x `Signe` x `Montant`,
// so that rows written with `Signe` -1 by older writers read right too.

#include "platform/vb/variant.h"

#include <QList>
#include <QString>

namespace analytic {

// One row of a distribution.
struct LigneAna
{
    int Lig = 0;
    QString Code;
    double Montant = 0;
    int Sens = 1;
    int Signe = 1;
    bool operator==(const LigneAna&) const = default;
};

// One line of a distribution to write: a post and its amount (0: no row at that rank).
struct PartAna
{
    QString Code;
    double Montant = 0;
};

// The entry line a distribution belongs to, as Ecritures holds it.
struct LigneComptable
{
    long Numero = 0;
    long Piece = 0;
    QString Compte, Journal, Reference, LibManu;
    vb::Variant Date;
    double Montant = 0; // as stored
    int Sens = 1;
    int Signe = 1;
    bool FlAna = false;
    // The amount a distribution shares out.
    double MontantARepartir() const { return Signe * Montant; }
};

struct SoldesPoste
{
    double Debit = 0;
    double Credit = 0;
    double Solde() const { return Debit - Credit; }
};

class LignesAna
{
public:
    // The entry line; false when no line has that number.
    static bool LitLigne(long numEcr, LigneComptable& ligne);
    // The rows of the entry line in `Lig` order.
    static QList<LigneAna> LitRepartition(long numEcr);
    // Why the entry line's distribution may not be changed now, "" when it may: the line is gone,
    // its voucher is validated, its month is closed in its journal, or another workstation holds
    // its voucher.
    static QString RefusModification(const LigneComptable& ligne);
    // Writes the distribution of the entry line: line k of `parts` becomes row k, every other row
    // of the entry line goes (those ranked above the last part and those with no rank), and
    // `FlAna` tells whether a row remains. One workstation-wide transaction: a failure leaves the
    // former distribution whole. Refused (see RefusModification) or failed, the user is told and
    // the answer is false.
    static bool EcritRepartition(long numEcr, const QList<PartAna>& parts);
    // Deletes row (numEcr, lig); `FlAna` goes False with the last row. False when refused.
    static bool SupprimeLigne(long numEcr, int lig);
    // Sets the entry line's `FlAna` (leaving a distribution window without any stored row).
    static bool MarqueVentilee(long numEcr, bool ventilee);
    // The debit, credit and balance of a post over the current lines (free ones included).
    static SoldesPoste Soldes(const QString& code);
};

} // namespace analytic
