#pragma once
// VB's date functions on Date values (days since 30/12/1899, the time as the fraction).
// Functions taking a Variant accept a Date, a number or a text read as CDate reads it;
// Null raises 94 where the result is a plain number.

#include "platform/vb/variant.h"

class QDate;
class QDateTime;

namespace vb {

// First day of the week (Weekday, DateDiff "ww", DatePart) and first week of the year.
enum : int {
    vbUseSystemDayOfWeek = 0,
    vbSunday = 1,
    vbMonday = 2,
    vbTuesday = 3,
    vbWednesday = 4,
    vbThursday = 5,
    vbFriday = 6,
    vbSaturday = 7
};
enum : int { vbUseSystem = 0, vbFirstJan1 = 1, vbFirstFourDays = 2, vbFirstFullWeek = 3 };

// The parts of a Date value, the time rounded to the second.
struct PartiesDate
{
    int annee = 1899, mois = 12, jour = 30;
    int heure = 0, minute = 0, seconde = 0;
};
PartiesDate decompose(DateVB d);
// Error 6 outside 01/01/100 - 31/12/9999.
DateVB verifiePlage(double serie);
// A Date value keeps its time as a positive fraction even before 1899 (-1.25 is 29/12/1899
// 06:00): arithmetic on instants goes through this linear form (days, -0.75 there) and back.
double instantLineaire(DateVB d);
DateVB depuisInstantLineaire(double instant);

// The two-digit-year window, kept here alone: a year written with one or two digits is read in
// anneePivot .. anneePivot + 99 (1950-2049). Every reading of typed or imported text goes
// through anneeFenetre; a year written with four digits is never windowed.
inline constexpr int anneePivot = 1950;
// The last year of the window: what a two-digit display (the calendar, "dd/mm/yy" fields) can show
// is anneePivot .. anneeFenetreFin.
inline constexpr int anneeFenetreFin = anneePivot + 99;
// A year of 0-99 moved into the window ("30" is 2030, "50" is 1950); any other year unchanged.
int anneeFenetre(int annee);

// Month and day roll over as in VB (DateSerial(2008, 2, 30) is 01/03/2008, month 0 is
// December of the year before); a year 0-99 is windowed (anneeFenetre).
DateVB DateSerial(int annee, int mois, int jour);
// Rolls over likewise; the result is a time of day, or a whole date when it passes a day.
DateVB TimeSerial(int heure, int minute, int seconde);
// The date part and the time part of a text (CDate's reading); error 13 when it is none.
DateVB DateValue(const Variant& v);
DateVB TimeValue(const Variant& v);

int Year(const Variant& d);
int Month(const Variant& d);
int Day(const Variant& d);
int Hour(const Variant& d);
int Minute(const Variant& d);
int Second(const Variant& d);
// 1 for the first day of the week (Sunday by default, as in VB).
int Weekday(const Variant& d, int premierJour = vbSunday);

// Intervals: "yyyy", "q", "m", "y", "d", "w", "ww", "h", "n", "s" (any case); another raises 5.
// DateAdd on months keeps the day, or the last day of a shorter month.
DateVB DateAdd(const QString& intervalle, double nombre, const Variant& d);
long long DateDiff(const QString& intervalle, const Variant& d1, const Variant& d2,
    int premierJour = vbSunday, int premiereSemaine = vbFirstJan1);
int DatePart(const QString& intervalle, const Variant& d, int premierJour = vbSunday,
    int premiereSemaine = vbFirstJan1);

// French names: "janvier".."décembre", "lundi".."dimanche"; abbreviated "janv.", "lun.".
QString MonthName(int mois, bool abrege = false);
QString WeekdayName(int jour, bool abrege = false, int premierJour = vbUseSystemDayOfWeek);

// True when CDate would accept the value (a Date, or a text holding a date or a time).
bool IsDate(const Variant& v);

// Reads a date and/or time typed under the convention: day first, parts separated by
// "/", "-", "." or blanks, a year of one or two digits windowed (anneeFenetre) while three or
// four digits stand as written, a missing year is this year,
// a month may be named ("1 mars 2008"), a year first when it has four digits; "hh:nn[:ss]"
// after or alone. False when the text is no date (an impossible day such as 31/04 included).
bool lisDate(QStringView texte, DateVB& resultat);

// Between Qt's and VB's dates; an invalid QDate/QDateTime raises 13.
QDate versQDate(DateVB d);
QDateTime versQDateTime(DateVB d);
DateVB depuisQDate(const QDate& d);
DateVB depuisQDateTime(const QDateTime& d);

} // namespace vb
