#pragma once
// The Jet/DAO object model on SQLite. Objects are handles: copies share the same object,
// as VB object references do, and a default-constructed handle is Nothing.
// Errors are vb::Erreur with Jet's numbers (platform/dao/erreurs.h).

#include "platform/dao/constantes.h"
#include "platform/vb/variant.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace dao {

namespace detail {
    struct BaseImpl;
    struct WorkspaceImpl;
    struct RecordsetImpl;
    struct TableDefImpl;
    struct FieldImpl;
    struct IndexImpl;
    struct RelationImpl;
    struct QueryDefImpl;
    struct ProprietesImpl;
} // namespace detail

class Recordset;
class TableDef;
class Database;

// ---------------------------------------------------------------- properties

class Property
{
public:
    Property() = default;
    bool isNothing() const { return !m_p; }
    QString Name() const;
    int Type() const;
    vb::Variant Value() const;
    void setValue(const vb::Variant& v);

    // A property not yet appended to any object (CreateProperty).
    static Property cree(const QString& nom, int type, const vb::Variant& valeur);

    struct Impl;

private:
    friend class Properties;
    std::shared_ptr<Impl> m_p;
};

// The properties of a database, table, field or index: the built-in ones (Name, Type...)
// read-only, and the custom ones created by name, which persist in the file.
class Properties
{
public:
    explicit Properties(std::shared_ptr<detail::ProprietesImpl> p)
        : m_p(std::move(p))
    {
    }
    int Count() const;
    Property operator()(const QString& nom) const; // 3270 when missing
    Property operator()(int i) const;
    void Append(const Property& p); // 3367 when the name exists
    void Delete(const QString& nom); // 3265 when missing
    void Refresh() const { }

private:
    std::shared_ptr<detail::ProprietesImpl> m_p;
};

// ---------------------------------------------------------------- fields

class Field
{
public:
    Field() = default;
    // Inside the engine: a handle on an object.
    explicit Field(std::shared_ptr<detail::FieldImpl> p)
        : m_p(std::move(p))
    {
    }
    const std::shared_ptr<detail::FieldImpl>& pimpl() const { return m_p; }
    bool isNothing() const { return !m_p; }

    QString Name() const;
    void setName(const QString& nom);
    int Type() const;
    void setType(int type);
    int Size() const;
    void setSize(int taille);
    int Attributes() const;
    void setAttributes(int a);
    bool Required() const;
    void setRequired(bool r);
    bool AllowZeroLength() const;
    void setAllowZeroLength(bool a);
    QString DefaultValue() const; // a Jet expression: "" (two quotes), 0, #date#...
    void setDefaultValue(const QString& expression);
    int OrdinalPosition() const;
    QString SourceTable() const;
    QString SourceField() const;
    // For a field of an index or relation.
    QString ForeignName() const;
    void setForeignName(const QString& nom);

    // The value in the current record of a recordset, or in its edit buffer.
    vb::Variant Value() const;
    void setValue(const vb::Variant& v);
    Field& operator=(const vb::Variant& v)
    {
        setValue(v);
        return *this;
    }
    operator vb::Variant() const { return Value(); }
    int FieldSize() const;
    QByteArray GetChunk(int offset, int nombre) const;
    void AppendChunk(const QByteArray& octets);

    Properties properties() const;
    Property CreateProperty(const QString& nom, int type, const vb::Variant& valeur) const;

private:
    friend struct detail::FieldImpl;
    friend class Fields;
    friend class TableDef;
    friend class Index;
    friend class Relation;
    friend class Recordset;
    std::shared_ptr<detail::FieldImpl> m_p;
};

// The fields of a table definition, an index, a relation or a recordset.
class Fields
{
public:
    struct Source;
    explicit Fields(std::shared_ptr<Source> s)
        : m_s(std::move(s))
    {
    }
    int Count() const;
    Field operator()(const QString& nom) const; // without regard to case; 3265 when missing
    Field operator()(int i) const;
    bool contains(const QString& nom) const;
    void Append(const Field& f);
    void Delete(const QString& nom);
    void Refresh() const { }

private:
    std::shared_ptr<Source> m_s;
};

// ---------------------------------------------------------------- indexes

class Index
{
public:
    Index() = default;
    // Inside the engine: a handle on an object.
    explicit Index(std::shared_ptr<detail::IndexImpl> p)
        : m_p(std::move(p))
    {
    }
    const std::shared_ptr<detail::IndexImpl>& pimpl() const { return m_p; }
    bool isNothing() const { return !m_p; }
    QString Name() const;
    void setName(const QString& nom);
    bool Primary() const;
    void setPrimary(bool p);
    bool Unique() const;
    void setUnique(bool u);
    bool IgnoreNulls() const;
    void setIgnoreNulls(bool i);
    bool Required() const;
    void setRequired(bool r);
    Fields fields() const;
    // DAO's `Index.Fields = "+A;-B"`: the whole field list at once.
    void setFields(const QString& liste);
    Field CreateField(const QString& nom) const;
    Properties properties() const;
    Property CreateProperty(const QString& nom, int type, const vb::Variant& valeur) const;

private:
    friend class Indexes;
    friend class TableDef;
    friend struct detail::IndexImpl;
    std::shared_ptr<detail::IndexImpl> m_p;
};

class Indexes
{
public:
    explicit Indexes(std::shared_ptr<detail::TableDefImpl> t)
        : m_t(std::move(t))
    {
    }
    int Count() const;
    Index operator()(const QString& nom) const;
    Index operator()(int i) const;
    bool contains(const QString& nom) const;
    void Append(const Index& i);
    void Delete(const QString& nom);
    void Refresh() const { }

private:
    std::shared_ptr<detail::TableDefImpl> m_t;
};

// ---------------------------------------------------------------- table definitions

class TableDef
{
public:
    TableDef() = default;
    // Inside the engine: a handle on an object.
    explicit TableDef(std::shared_ptr<detail::TableDefImpl> p)
        : m_p(std::move(p))
    {
    }
    const std::shared_ptr<detail::TableDefImpl>& pimpl() const { return m_p; }
    bool isNothing() const { return !m_p; }
    QString Name() const;
    void setName(const QString& nom); // renames an appended table
    int Attributes() const;
    void setAttributes(int a);
    long RecordCount() const;
    QString Connect() const { return {}; }
    QString SourceTableName() const { return {}; }
    Fields fields() const;
    Indexes indexes() const;
    Field CreateField(const QString& nom = {}, int type = dbText, int taille = 0) const;
    Index CreateIndex(const QString& nom = {}) const;
    Properties properties() const;
    Property CreateProperty(const QString& nom, int type, const vb::Variant& valeur) const;
    Recordset OpenRecordset(int type = dbOpenTable, int options = 0) const;
    // The fields of an appended table put in this order, each named once (3265 for a name the
    // table lacks or one left out, 3191 for one named twice). SQLite keeps a table's columns
    // where they were created: the table is made again and its rows, row ids, indexes,
    // AutoNumber counter and properties go over, all in one transaction, so that a failure
    // leaves it as it was. Field handles taken before keep their former OrdinalPosition.
    void OrdonneChamps(const QStringList& noms) const;

private:
    friend class TableDefs;
    friend class Database;
    friend struct detail::TableDefImpl;
    std::shared_ptr<detail::TableDefImpl> m_p;
};

class TableDefs
{
public:
    explicit TableDefs(std::shared_ptr<detail::BaseImpl> b)
        : m_b(std::move(b))
    {
    }
    int Count() const;
    TableDef operator()(const QString& nom) const; // without regard to case; 3265 when missing
    TableDef operator()(int i) const;
    bool contains(const QString& nom) const;
    void Append(const TableDef& t); // 3010 when the table exists
    void Delete(const QString& nom); // 3265 when missing
    void Refresh() const;

private:
    std::shared_ptr<detail::BaseImpl> m_b;
};

// ---------------------------------------------------------------- relations

class Relation
{
public:
    Relation() = default;
    // Inside the engine: a handle on an object.
    explicit Relation(std::shared_ptr<detail::RelationImpl> p)
        : m_p(std::move(p))
    {
    }
    const std::shared_ptr<detail::RelationImpl>& pimpl() const { return m_p; }
    bool isNothing() const { return !m_p; }
    QString Name() const;
    QString Table() const;
    QString ForeignTable() const;
    int Attributes() const;
    void setTable(const QString& t);
    void setForeignTable(const QString& t);
    void setAttributes(int a);
    Fields fields() const;
    Field CreateField(const QString& nom) const;

private:
    friend class Relations;
    friend class Database;
    std::shared_ptr<detail::RelationImpl> m_p;
};

class Relations
{
public:
    explicit Relations(std::shared_ptr<detail::BaseImpl> b)
        : m_b(std::move(b))
    {
    }
    int Count() const;
    Relation operator()(const QString& nom) const;
    Relation operator()(int i) const;
    void Append(const Relation& r);
    void Delete(const QString& nom);
    void Refresh() const { }

private:
    std::shared_ptr<detail::BaseImpl> m_b;
};

// ---------------------------------------------------------------- query definitions

class QueryDef
{
public:
    QueryDef() = default;
    // Inside the engine: a handle on an object.
    explicit QueryDef(std::shared_ptr<detail::QueryDefImpl> p)
        : m_p(std::move(p))
    {
    }
    const std::shared_ptr<detail::QueryDefImpl>& pimpl() const { return m_p; }
    bool isNothing() const { return !m_p; }
    QString Name() const;
    QString SQL() const;
    void setSQL(const QString& sql); // checks the statement: syntax errors are raised here
    // The parameters of the PARAMETERS clause, set by name before opening or executing.
    void setParameter(const QString& nom, const vb::Variant& valeur);
    QStringList parameterNames() const;
    Recordset OpenRecordset(int type = dbOpenDynaset, int options = 0) const;
    void Execute(int options = 0);
    long RecordsAffected() const;
    void Close();

private:
    friend class Database;
    std::shared_ptr<detail::QueryDefImpl> m_p;
};

// ---------------------------------------------------------------- recordsets

class Recordset
{
public:
    Recordset() = default;
    // Inside the engine: a handle on an object.
    explicit Recordset(std::shared_ptr<detail::RecordsetImpl> p)
        : m_p(std::move(p))
    {
    }
    const std::shared_ptr<detail::RecordsetImpl>& pimpl() const { return m_p; }
    bool isNothing() const { return !m_p; }
    bool operator==(const Recordset& o) const { return m_p == o.m_p; }

    int Type() const;
    QString Name() const;
    bool Updatable() const;
    // BOF and EOF (EOF is a C macro, hence the spelling).
    bool Bof() const;
    bool Eof() const;
    bool NoMatch() const;

    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();
    void Move(long lignes, const QByteArray& depuis = {});

    long RecordCount() const;
    double AbsolutePosition() const; // -1 without a current record
    void setAbsolutePosition(double position);
    double PercentPosition() const;
    QByteArray Bookmark() const;
    void setBookmark(const QByteArray& signet);
    bool Bookmarkable() const;
    QByteArray LastModified() const;

    // Table-type recordsets: the Jet index that orders the rows and that Seek uses.
    QString Index() const;
    void setIndex(const QString& nom);
    void Seek(const QString& comparaison, const QList<vb::Variant>& cles);
    template <typename... T> void Seek(const QString& comparaison, const T&... cles)
    {
        Seek(comparaison, QList<vb::Variant> { vb::Variant(cles)... });
    }

    void FindFirst(const QString& condition);
    void FindLast(const QString& condition);
    void FindNext(const QString& condition);
    void FindPrevious(const QString& condition);

    void AddNew();
    void Edit();
    void Update();
    void CancelUpdate();
    void Delete();
    int EditMode() const;
    bool LockEdits() const;
    void setLockEdits(bool pessimiste);

    Fields fields() const;
    Field operator()(const QString& nom) const; // rs("Nom"): the field, by name
    Field operator()(int i) const;
    Field operator[](const QString& nom) const { return (*this)(nom); }

    Recordset Clone() const;
    // Leaves the rows of a query not read yet: the recordset (and its clones) end at the last
    // row read, and its statement no longer holds the file (under the rollback journal an
    // unfinished read keeps the other workstations' commits out). Nothing for a table-type or
    // closed one.
    void LaisseLaSuite();
    void Requery();
    // Runs a query's recordset again with other values of its parameters (named as
    // QueryDef::setParameter names them), whatever its type, as it was opened: its columns, its
    // fields and the names already found stay, unless the design changed since, which describes it
    // again (false: the fields got before are no longer its own). A loop opening the same query for
    // each of many keys spends its time reading rows.
    // 3251 for a table-type recordset; 3061 for a parameter without a value.
    bool Relance(const QHash<QString, vb::Variant>& parametres);
    void Close();
    // The database that opened it, Nothing once closed.
    Database Parent() const;

private:
    friend class Database;
    friend struct detail::RecordsetImpl;
    friend class Field;
    detail::RecordsetImpl& impl() const;
    std::shared_ptr<detail::RecordsetImpl> m_p;
};

// ---------------------------------------------------------------- databases

class Database
{
public:
    Database() = default;
    // Inside the engine: a handle on an object.
    explicit Database(std::shared_ptr<detail::BaseImpl> p)
        : m_p(std::move(p))
    {
    }
    const std::shared_ptr<detail::BaseImpl>& pimpl() const { return m_p; }
    bool isNothing() const { return !m_p; }
    bool operator==(const Database& o) const { return m_p == o.m_p; }

    QString Name() const; // the path as opened
    bool Updatable() const;
    // A table name opens a table-type recordset by default, SQL a dynaset.
    Recordset OpenRecordset(const QString& source, int type = 0, int options = 0, int verrouillage = 0);
    void Execute(const QString& sql, int options = 0);
    long RecordsAffected() const;

    TableDefs tableDefs() const;
    TableDef CreateTableDef(const QString& nom = {}, int attributs = 0) const;
    Relations relations() const;
    Relation CreateRelation(const QString& nom = {}, const QString& table = {}, const QString& etrangere = {},
        int attributs = 0) const;
    QueryDef CreateQueryDef(const QString& nom = {}, const QString& sql = {});
    QueryDef QueryDefs(const QString& nom) const; // 3265 when missing
    QStringList queryDefNames() const;
    void deleteQueryDef(const QString& nom);
    Properties properties() const;
    Property CreateProperty(const QString& nom, int type, const vb::Variant& valeur) const;
    // The recordsets this database has open.
    QList<Recordset> Recordsets() const;
    void Close();

private:
    friend class Workspace;
    friend class Recordset;
    friend class MoteurDao;
    friend class TableDef;
    friend struct detail::BaseImpl;
    detail::BaseImpl& impl() const;
    std::shared_ptr<detail::BaseImpl> m_p;
};

// The rows of a table by a text key field, for a writer that updates many rows by a statement
// inside its transaction and leaves to an edit's own wait and refusal the rows another connection
// holds in an edit. The rows' places are read once, when the object is made (inside the writer's
// transaction, so that they stay the same until its commit); then, for each key, `etat()` says
// whether no row, exactly one, or more hold it (compared as Seek compares it), and whether that
// one row's record lock, the one an edit takes, is held by another connection. A question: it
// takes nothing. Taking the lock for the statement alone would protect nothing more: another
// connection's edit begun once it is let go reads the row as the file held it before the
// writer's transaction, as an edit begun after the question does, and no other connection
// writes the row before the commit.
class EnregistrementsParCle
{
public:
    enum Etat { Aucun, Libre, TenuParUnAutre, Plusieurs };
    EnregistrementsParCle(const Database& db, const QString& table, const QString& champ);
    ~EnregistrementsParCle();
    EnregistrementsParCle(const EnregistrementsParCle&) = delete;
    EnregistrementsParCle& operator=(const EnregistrementsParCle&) = delete;
    Etat etat(const QString& cle) const;

private:
    struct Ligne
    {
        qsizetype debut = 0; // the key in m_cles, in UTF-8 as the collation compares it
        int taille = 0;
        std::int64_t rowid = 0;
    };
    std::shared_ptr<detail::BaseImpl> m_base;
    QString m_table;
    QByteArray m_cles;
    std::vector<Ligne> m_lignes; // in the order of the key's collation
};

// ---------------------------------------------------------------- workspaces and engine

class Workspace
{
public:
    Workspace() = default;
    // Inside the engine: a handle on an object.
    explicit Workspace(std::shared_ptr<detail::WorkspaceImpl> p)
        : m_p(std::move(p))
    {
    }
    const std::shared_ptr<detail::WorkspaceImpl>& pimpl() const { return m_p; }
    bool isNothing() const { return !m_p; }
    QString Name() const;
    Database OpenDatabase(
        const QString& chemin, bool exclusif = false, bool lectureSeule = false, const QString& connect = {});
    Database CreateDatabase(const QString& chemin, const QString& locale = dbLangGeneral, int options = 0);
    QList<Database> Databases() const;
    // Nested transactions over every database of the workspace; CommitTrans with
    // dbForceOSFlush writes through to disk (every commit does).
    void BeginTrans();
    void CommitTrans(int options = 0);
    void Rollback();
    int transactionDepth() const;
    void Close();

private:
    friend class MoteurDao;
    std::shared_ptr<detail::WorkspaceImpl> m_p;
};

// DBEngine: the process's engine, its workspaces and settings.
class MoteurDao
{
public:
    Workspace Workspaces(int i);
    int workspaceCount() const;
    Workspace CreateWorkspace(const QString& nom);
    Database OpenDatabase(
        const QString& chemin, bool exclusif = false, bool lectureSeule = false, const QString& connect = {})
    {
        return Workspaces(0).OpenDatabase(chemin, exclusif, lectureSeule, connect);
    }
    Database CreateDatabase(const QString& chemin, const QString& locale = dbLangGeneral, int options = 0)
    {
        return Workspaces(0).CreateDatabase(chemin, locale, options);
    }
    // Copies every table, index, property, relation and query into a new file;
    // 3204 when the destination exists.
    void CompactDatabase(const QString& source, const QString& destination, const QString& locale = {});
    void RepairDatabase(const QString& chemin);
    // Writes what the write-ahead log of a database holds into the file itself (nothing to do for
    // a file in the rollback journal): a program copying a database calls it just before copying
    // the file alone, never its "-wal" and "-shm".
    void videJournal(const QString& chemin);
    void Idle(int action = 0);
    void SetOption(int option, const vb::Variant& valeur);
    QString Version() const { return QStringLiteral("3.6"); }

    // Lock waits: a statement that meets another connection's lock tries again, after pauses
    // growing from 1 ms, for `lockRetry` x `lockDelay` ms in all before the lock error is raised.
    int lockRetry = 20;
    int lockDelay = 100;
    int pageTimeout = 5000; // ms a dynaset trusts the rows it has read
    // Write-ahead logging for the files of a local file system (see docs/dao.md). False keeps
    // the rollback journal everywhere: a machine whose data folder other workstations reach
    // through the network sets it (VZ_SANS_WAL=1 in the environment does at start).
    bool journalWal = true;
    // The name this workstation gives in lock messages ("ordinateur '...'"), and the user.
    QString nomOrdinateur;
    QString utilisateur = QStringLiteral("Admin");

    // Closes everything and restores the default settings (tests).
    void reinitialise();

private:
    friend MoteurDao& DBEngine();
    MoteurDao();
    QList<std::shared_ptr<detail::WorkspaceImpl>> m_workspaces;
};

MoteurDao& DBEngine();

} // namespace dao
