#pragma once
// Due dates of payment terms and calendar day counts. CalculeEcheance turns an entry date and one
// line of a payment term into a due date; CompteJoursPeriode counts the days, working days and
// days off of a range for the calendar window, through the calendar's holidays and weekly
// closing days.

#include "platform/vb/variant.h"

#include <QString>
#include <cstdint>

namespace core {

// Payment types: "C" cash, "N" net, "L" net then on a given day, "D" end of the ten-day period,
// "F" end of month, "M" end of month then on a given day. Any other letter is "L" without a day.
// With `moisEntiers` the delay counts as (delay \ 30) whole calendar months. Empty when the date
// is none.
vb::Variant CalculeEcheance(const vb::Variant& date, int delai, const QString& type, int jour, bool moisEntiers = false);

// What the calendar knows of days off; the default has no company holidays, the French legal
// public holidays, and Sunday as the weekly closing day.
class ServicesCalendrier
{
public:
    virtual ~ServicesCalendrier() = default;
    virtual bool JourFerieSociete(const vb::DateVB& date);
    virtual bool JourFerieLegal(const vb::DateVB& date);
    virtual bool JourHebdo(const vb::DateVB& date);
};
ServicesCalendrier& servicesCalendrier();
void installeServicesCalendrier(ServicesCalendrier* services);

// Easter Sunday of a year (Gregorian computus).
vb::DateVB Paques(int annee);

// False when the value is no date. `sansHebdo`: the weekly closing days count as working days.
bool EstJourNonTravaille(const vb::Variant& date, bool sansHebdo = false);

struct TypeComptageJours
{
    vb::Variant DateDu;
    vb::Variant DateAu;
    int JourExclu = 0; // 1 Sunday ... 7 Saturday; 0 none
    std::int32_t NbJours = 0;
    std::int32_t NbOuvrables = 0;
    std::int32_t NbOuvres = 0;
    std::int32_t NbChomes = 0;
    vb::Variant DernierOuvre; // "DD/MM/YYYY", Empty when none
    vb::Variant DernierOuvrable;
    vb::Variant DernierChome;
};
// Fills the counts of the range (the two dates swapped in the record when the end comes first).
void CompteJoursPeriode(TypeComptageJours& c, bool sansHebdo = false);

} // namespace core
