#pragma once
// The dynamic edition of the consultation: the lines of the query copied into this
// workstation's table TempoConsult (consult/requete.h: TableTemporaire), which the screen
// edition analyses. Only a period that does not begin before fiscal year N can be copied.

#include "platform/dao/dao.h"
#include "platform/vb/variant.h"

#include <QString>

namespace consult {

// The message refusing a period beginning before fiscal year N; empty when the edition can run.
QString RefusEditionDynamique(const QString& dateDebut, const vb::Variant& debutN, const vb::Variant& finN1);

// Runs the query built for the table (its "INTO" clause) after the previous table is dropped, then
// gives the table its unique index "Codes" on Numero and its clear names. The number of lines.
long RemplitTableConsultation(dao::Database& db, const QString& requeteVersTable);

} // namespace consult
