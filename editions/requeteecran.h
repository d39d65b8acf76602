#pragma once
// The queries of the screen edition: the LEFT JOINs that a field list or a filter needs, the SQL
// literal of a criterion typed in a field's type, display names of fields, and the table of the
// saved contexts (SysContextes). The edition criteria use the same joins and literals.

#include "core/schema.h"
#include "platform/dao/dao.h"
#include "session/editionecran.h"

#include <QList>
#include <QString>
#include <utility>

namespace editions {

// A relation as the joins read it: its name, its primary and foreign tables, and its field pairs
// (field of the primary table, field of the foreign table).
struct RelationJointure
{
    QString nom;
    QString table;
    QString tableEtrangere;
    QList<std::pair<QString, QString>> champs;
};
using Relations = QList<RelationJointure>;

// The relations of a request, in the order they were made: each named table + "_" + foreign
// table, its "."-separated field lists read in step up to the first empty item; a relation
// without a pair, or made twice, is left out.
Relations RelationsRequete(const session::ParamEdEcran& param);
// The relations of a database, in the database's order.
Relations RelationsBase(const dao::Database& db);

// The tables a text names: " [A] ; [B] " (each enclosed in blanks, "" when none). With `clauseFrom`
// the tables listed before the first join count too. Sub-queries name no table; a number such as
// 1.5 is no table.
QString TablesReferencees(const QString& texte, bool clauseFrom);
// Completes the FROM clause with a LEFT JOIN for each table the expression qualifies that the
// clause lacks and that a relation links to a table of the clause; a GROUP BY tail stays last.
void AjouteJointures(const QString& expression, QString& from, const Relations& relations);

// "#12/31/2008#" (month/day/year) given back as "31/12/2008"; any other text unchanged.
QString DateSQLEnTexte(const QString& texte);
// The characters [ ] ? # ! put between brackets so that a LIKE pattern matches them as themselves.
QString EchappeLike(const QString& texte);
// "[Table].[Champ]", or the one of the two that is given, each trimmed and bracketed.
QString NomQualifie(const QString& table, const QString& champ);

// The SQL literal of a criterion for a field of that DAO type; operator "LIKE" escapes a text.
// Texts are quoted so that they read back as typed. A criterion that cannot be read as the type,
// or a type without literal, gives the empty text: the caller refuses the criterion.
QString LitteralSQL(const QString& critere, int typeChamp, const QString& operateur = QString());

// The display name of a reference "Table.Champ" (brackets allowed): the field's NomClair, with
// " (" + the table's NomClair + ")" when the table is not the main one; the field's name when it
// has no NomClair; "" without a point.
QString NomClairChamp(const dao::Database& db, const QString& tablePrincipale, const QString& reference);

// The table of the saved contexts, opened as a table recordset, created first when missing;
// Nothing when it can be neither opened nor created.
dao::Recordset OuvreSysContextes(dao::Database& db);
// The structure of the saved contexts and of the saved criteria (SysEditions).
void declareStructureEditions(core::schema::Registre& r);

} // namespace editions
