#pragma once
// Whether a currency can be used at a date, as the currencies window answers the windows that
// make a document in a currency (voucher entry, models, the subscription generator, bank
// reconciliation, deferred entry, the euro conversion's parity check): the euro not before the
// law allowed it, the franc and the euro-zone currencies not after the franc's last date, any other
// currency known and with a rate (and a euro value after the cut-off) not older than the company
// accepts. The user may create the currency or type its rate: the currencies window opens, and
// the check runs again once it is closed.

#include "platform/vb/variant.h"

#include <QString>
#include <functional>

namespace accounts {

// `InitIdSaisi`: true when `code` can be used at `date` (Empty: no date checks). `avertissement`
// (true when left out) lets the advance notice accept the franc and the euro-zone currencies;
// `periodeFranc` (given by the entry window, the generator, bank reconciliation and deferred
// entry) takes the franc's last date from the data folder's settings ("DATEBUTOIRFRANC" of
// section "DATE", "01/07/2002" written there when missing) instead of 01/01/2002. Every message
// goes under "Devises".
bool InitIdSaisi(const QString& code, const vb::Variant& date, bool avertissement = true, bool periodeFranc = false);

// Whether the currency has a rate (and a euro value after the cut-off) at the date: the franc, the
// euro and a euro-zone currency from its entry have theirs; for another, a missing or old rate
// lets the user type it in the currencies window, and the check runs again once it is closed.
bool VerifieCoursDevise(const QString& code, const vb::Variant& date);

// Opens the currencies window on the date and waits until it is closed; false when it could not
// open. By default the window registered under "FrmDevises"; tests install their own.
using OuvertureDevises = std::function<bool(const vb::Variant& date)>;
void installeOuvertureDevises(OuvertureDevises ouverture); // empty: the default

} // namespace accounts
