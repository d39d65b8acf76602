#pragma once
// Every library's declaration of the tables it owns, in one call: the program runs it once at
// start, the master-database tool at build time.

#include <QStringList>

namespace core::schema {
class Registre;
}

namespace structure {

// Declares the structure of every database into the registry.
void declareTout(core::schema::Registre& r);

// The tables declared right after the session's, each by its owner, in the company's order: the
// vouchers and entry lines (entry), their history (closing), the analytic lines (analytic), the
// deferred entries (deferred), the bank reconciliation's amounts and statements (lettering), the
// edition models (print), the windows' places (core), the import parameter sets (exchange).
// `declareTout` runs it after the session's own; the tests of the layers between the session and
// those owners build their company from the two alone.
void declareVoisinsSession(core::schema::Registre& r);

// The display names ("NomClair") of the company database's tables, and of the fields of those
// users search and list, declared once every table is: a new company carries them, and the
// upgrade's structure step gives them to an older one.
void declareNomsClairs(core::schema::Registre& r);
// The company tables left without a display name on purpose (besides those beginning with Sys or
// Tmp): they never show in the statistics, the printed structure or the list views.
const QStringList& TablesNonDecrites();

} // namespace structure
