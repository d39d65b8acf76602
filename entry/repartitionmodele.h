#pragma once
// What the subscription generator and the reversal share when they write a voucher: the values
// of a record's Variants, the day of a date, and the analytic split of a line just written.

#include "entry/ecritures.h"
#include "session/analytique.h"

#include <QList>
#include <QString>

namespace entry {

// The day number of a date (its text with the century window), without its time.
double JourDe(const vb::Variant& date);
// "" for Empty and Null.
QString TexteDe(const vb::Variant& valeur);
// 0 for Empty and Null.
vb::Currency MontantDe(const vb::Variant& valeur);

// Splits the stored line `l` over `postes` in EcrAna (completed to 100 % on the default post when
// the company asks it) and marks it FlAna; false when the mark could not be written.
bool RepartitLigne(LigneEcriture& l, const QList<session::PosteRepartition>& postes);

} // namespace entry
