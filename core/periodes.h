#pragma once
// Period fields: many windows ask for a period as two fields, "from" and "to", typed as full
// dates or as months ("mm/yy", a field whose input format starts with "MA"). FiltreDate turns the
// pair into the SQL condition on a date column, the dates written through the quoting helpers;
// a start after the end exchanges the two fields. AppliquePeriode fills a pair from a period
// code. CreeSysSaisie creates the company table of the pop-up's predefined periods.

#include <QString>

namespace core {

// What FiltreDate reads of a field, and writes back when it exchanges the two.
struct ChampPeriode
{
    QString texte;
    QString format; // the field's input format; "MA..." for a month field
};

// Whether the field takes months ("MA" at the start of its format, in any case).
bool EstChampMois(const QString& format);

// "(column between #mm/dd/yyyy# AND #mm/dd/yyyy#)", "(column <= #...#)", "(column >= #...#)",
// "(column = #...#)", or "" when both fields are empty. The column is the table and the field
// joined by "."; a field without its pair passes nullptr.
QString FiltreDate(ChampPeriode* debut, ChampPeriode* fin, const QString& table = QString(),
    const QString& champ = QString());

// Fills the field and its pair with the dates of a period code (the codes of DatesPeriode), each in
// its field's form; false for an unknown code (the fields are left as they were).
bool AppliquePeriode(ChampPeriode& debut, ChampPeriode* fin, const QString& periode);

// Creates SysSaisie in the company database when it is missing.
void CreeSysSaisie();

} // namespace core
