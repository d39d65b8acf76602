#pragma once
// What the translator needs to know about a database to turn Jet SQL into SQLite SQL.
// The data engine implements it over an open database; tests implement it with a fake.

#include <QList>
#include <QString>
#include <optional>

namespace jetsql {

// Jet's field type codes, as DAO numbers them.
enum TypeJet : int {
    TypeBooleen = 1,
    TypeOctet = 2,
    TypeEntier = 3,
    TypeEntierLong = 4,
    TypeMonetaire = 5,
    TypeSimple = 6,
    TypeDouble = 7,
    TypeDate = 8,
    TypeBinaire = 9,
    TypeTexte = 10,
    TypeBinaireLong = 11,
    TypeMemo = 12,
    TypeGuid = 15,
    TypeEntierTresLong = 16,
    TypeDecimal = 20,
};

struct Colonne
{
    QString nom; // exact name, as created
    int type = TypeTexte;
    int taille = 0; // Text length; 0 where the type has no size
    bool compteur = false; // AutoNumber
};

class SchemaInfo
{
public:
    virtual ~SchemaInfo() = default;

    // The exact name of a table of the database, looked up without regard to case;
    // nothing when there is no such table. The SQLite table has this very name.
    virtual std::optional<QString> table(const QString& nom) const = 0;

    // The columns of a table (exact name as returned by table()), in their order.
    virtual QList<Colonne> colonnes(const QString& table) const = 0;

    // The SQLite name of the Jet index `index` of `table` (Jet names are per table and
    // compared without regard to case); nothing when the table has no such index.
    virtual std::optional<QString> index(const QString& table, const QString& index) const = 0;

    // The SQL text of a saved query (QueryDef) of the database, looked up without regard
    // to case; a query named in FROM is read as a subquery.
    virtual std::optional<QString> requete(const QString& /*nom*/) const { return std::nullopt; }

    // The file on disk of a database named in SQL (`[C:\X\Vurezo.mdb].T`, `IN 'file'`):
    // the path as written, with "\" and any case, resolved to the real file; empty when
    // it cannot be found.
    virtual QString cheminBase(const QString& nomDansSql) const = 0;

    // Whether a resolved file (from cheminBase) is this very database: a statement that names
    // its own file reads and writes it directly, never through a second attachment of it.
    virtual bool estCetteBase(const QString& /*chemin*/) const { return false; }

    // The schema of another database file (an attached one), to resolve its names;
    // nullptr when unknown, and names are then taken as written.
    virtual const SchemaInfo* schemaDe(const QString& /*chemin*/) const { return nullptr; }

    // Rises whenever tables, columns, indexes or queries change, so that cached
    // translations made against the old schema are not reused.
    virtual quint64 version() const = 0;
};

} // namespace jetsql
