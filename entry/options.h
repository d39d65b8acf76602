#pragma once
// The entry options of a journal: the preferences the voucher entry window reads for the journal
// of its header (the journal's own value, else the company's) or for the company, kept as the
// window's option array (indexes 1 to 18, -1 on and 0 off, as the entry routines test them).

#include "platform/vb/variant.h"

#include <QChar>
#include <QString>
#include <array>

namespace entry {

// Indexes of the option array.
namespace option {
    constexpr int EREF = 1; // an empty reference takes the one of the line above
    constexpr int E91 = 2; // quantities may be typed
    constexpr int E90 = 3; // negative amounts
    constexpr int E20 = 4; // an unbalanced voucher is balanced when left
    constexpr int E21 = 5; // the balancing questions are asked when it is left
    constexpr int E32 = 6; // a first save that balances the voucher ends it
    constexpr int E22 = 7; // an amount is proposed on a line without one
    constexpr int E23 = 8; // the first forward move switches to the guided mode
    constexpr int EDEBCRE = 9; // read and kept only
    constexpr int E29 = 11; // treasury: payment references tested against the lettering
    constexpr int E30 = 12; // turns E29 off
    constexpr int E31 = 13; // sales: the order of the references is tested
    constexpr int E33 = 14; // the voucher number in the totals' and note's titles
    constexpr int EENT = 15; // the header has its own date, label and currency fields
    constexpr int E35 = 16; // treasury: each line keeps its own date
    constexpr int E40 = 17; // company amounts of a foreign-currency line are computed
    constexpr int E41 = 18; // the counter-value panel
    constexpr int Dernier = 18;
} // namespace option

// Band display modes (ECPTYPE).
namespace bandeau {
    constexpr int Normal = 0;
    constexpr int Simple = 1; // "S"
    constexpr int Etendu = 2; // "E"
} // namespace bandeau

struct OptionsSaisie
{
    // False until ChargeOptionsSaisie ran: the columns then take the signed amount format, DATE
    // and DEVISE are shown only, QTE and UNI may be typed.
    bool lues = false;
    std::array<int, option::Dernier + 1> valeurs {};
    // First character of E28: "P" the header's or previous label, "L" the account's name, "T"
    // the previous label on automatic lines, anything else the partner's name.
    QChar modeLibelle;
    bool decor = false; // ECLIG21: the main window's decorative picture shows
    int modeBandeau = bandeau::Normal;

    bool active(int index) const { return index >= 1 && index <= option::Dernier && valeurs[index] != 0; }
    void fixe(int index, bool on) { valeurs[index] = on ? -1 : 0; }
};

// Reads the options for the journal of that code and type ("A", "V", "T", "D"): E35 counts only
// in a treasury journal. The preferences are read in the order the entry window reads them.
OptionsSaisie ChargeOptionsSaisie(const QString& journal, const QString& typeJournal);

// Entry by month: the header's date field holds a day of the month; its format allows the days
// of that month ("2.0;>1;<29;R" for February 2024). `mois` is any date of the month, or a "mm/yy"
// text.
QString FormatJourSaisie(const vb::Variant& mois);

} // namespace entry
