#pragma once
// The result of translating one Jet SQL statement: what to run on SQLite, and for the
// statements that change the schema, a description the data engine carries out itself
// so that its metadata stays right.

#include "platform/jetsql/schema.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace jetsql {

enum class Genre {
    Select, // SELECT, also UNION, TRANSFORM-free crosstab-free queries
    SelectInto, // SELECT ... INTO t: create `table` with `champs`, then run `sql` (an INSERT)
    Insert,
    Update,
    Delete,
    CreateTable,
    CreateIndex,
    DropTable,
    DropIndex,
    AlterTable, // ALTER TABLE t ADD [COLUMN] / DROP [COLUMN]
};

struct ChampDdl
{
    QString nom;
    int type = TypeTexte;
    int taille = 0;
    bool requis = false; // NOT NULL
    bool compteur = false; // COUNTER / AUTOINCREMENT
};

struct ChampIndex
{
    QString nom;
    bool descendant = false;
};

struct IndexDdl
{
    QString nom; // Jet name, per table
    QString table; // exact table name
    QList<ChampIndex> champs;
    bool primaire = false;
    bool unique = false;
    bool ignoreNuls = false; // WITH IGNORE NULL
    bool interditNuls = false; // WITH DISALLOW NULL
};

// A database file the statement names (`[C:\X\Vurezo.mdb].T`, `IN 'file'`): attach it
// under `alias` for the time of the statement.
struct Attache
{
    QString chemin; // resolved through SchemaInfo::cheminBase
    QString alias;
};

struct Statement
{
    Genre genre = Genre::Select;

    // The SQLite text. For Select, Insert, Update, Delete: the statement to run. For
    // SelectInto: the INSERT INTO <table> SELECT ... that fills the new table once
    // created. Empty for the other DDL kinds.
    QString sql;

    // Parameter names in binding order: `?1` is parametres[0]. The PARAMETERS clause
    // comes first, then any other unknown name, as Jet asks for it (error 3061 when
    // left unbound).
    QStringList parametres;
    QList<int> typesParametres; // Jet type code of each parameter; 0 when undeclared

    QList<Attache> attaches;

    // SELECT and SELECT INTO: the output columns, with the Jet type the translator
    // infers (0 when unknown), so that computed dates read back as dates.
    QList<Colonne> colonnes;

    // DDL and SELECT INTO.
    QString table; // exact name of the table created, dropped, altered, indexed
    QList<ChampDdl> champs; // CREATE TABLE, SELECT INTO, ALTER TABLE ADD
    QStringList champsSupprimes; // ALTER TABLE DROP
    QList<IndexDdl> index; // CREATE INDEX, DROP INDEX, CONSTRAINTs of CREATE TABLE

    // SELECT INTO and INSERT INTO with `IN '<file>'`: the file holding the target table
    // (also listed in `attaches`); empty for this database.
    QString baseCible;

    QString texteJet; // the statement as written, for error messages
};

} // namespace jetsql
