#pragma once
// The checks of the reorganisation inside one database: its structure brought in line with its
// model (the file of the same name in the folder above: the data folder's master), the rows too
// long for their fields corrected, every row read, the record copy into a model, the purge of
// the company's work tables, the element count. Every finding goes to the report.

#include "maintenance/reorganisation.h"
#include "platform/dao/dao.h"

#include <QString>

namespace maintenance {

// Raises 3163 when a text of the database is longer than its field's size.
void ControleLongueurs(const QString& chemin);

// The structure check. `chemin` is the real path (it locates the model); `db` may be a copy. A
// missing model, or one the engine refuses (damaged, not a database), is told and nothing
// changes. The database stays open.
void VerifieStructure(ContexteReorganisation& c, const QString& chemin, dao::Database& db, const QString& libelle);
// The relations of the database replaced by the model's in one transaction: all or none. False
// when they could not be, the old relations kept.
bool CopieRelations(ContexteReorganisation& c, const dao::Database& modele, dao::Database& db);

// The row check after error 3163: asks, then corrects each row whose texts are too long (cut to
// their fields, the cut reported) or whose values cannot be read. True when rows were handled.
bool VerifieEnregistrements(ContexteReorganisation& c, const QString& chemin);

// The reading check: every row of every table; False when some table could not be read.
bool LectureTable(ContexteReorganisation& c, const dao::Database& db);
// The number of the error that stopped the reading of the table, 0 when none.
int LectureEnregMove(const dao::Database& db, const QString& table);

// The record copy into "copie_reorg.mdb" (a copy of the model base of the options) beside the
// real database; the result of TraitementCopie.
bool CopieVersModele(ContexteReorganisation& c, const dao::Database& db, const QString& chemin);
bool TraitementCopie(ContexteReorganisation& c, const dao::Database& source, dao::Database& destination);
void CopieLigneALigne(ContexteReorganisation& c, const dao::Database& source, dao::Database& destination, const QString& table);

// The company's tables named "TMP..." that the data folder's master lacks are deleted.
void EffaceTablesTemporaires(ContexteReorganisation& c, dao::Database& db);

// Fields plus indexes of the non-system tables.
int NombreElementsBase(const QString& chemin);

// The property AccessVersion "07.53" given, after a conversion, to each database lacking it.
void VerifieVersionAccess(ContexteReorganisation& c, QList<BaseReorganisee>& bases);

// The SQL value a required field's Null rows receive: its default, a text's between single quotes
// ("''" for an empty one).
QString DefautSql(const dao::Field& champ);

} // namespace maintenance
