#pragma once
// Inside the data engine: the objects behind the handles of dao.h. Not for the business code.

#include "platform/dao/dao.h"
#include "platform/dao/erreurs.h"
#include "platform/dao/verrous.h"
#include "platform/jetsql/schema.h"

#include <QElapsedTimer>
#include <QHash>
#include <QStringList>
#include <cmath>
#include <deque>
#include <limits>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace dao::detail {

// ---------------------------------------------------------------- metadata

struct ChampMeta
{
    QString nom;
    int type = dbText;
    int taille = 0;
    int attributs = 0;
    bool requis = false;
    bool zeroOk = false;
    QString defaut; // Jet expression
    bool compteur() const { return (attributs & dbAutoIncrField) != 0; }
};

struct ChampIndexMeta
{
    QString nom;
    bool desc = false;
};

struct IndexMeta
{
    QString nom;
    QString physique;
    bool primaire = false;
    bool unique = false;
    bool ignoreNuls = false;
    bool requis = false;
    QList<ChampIndexMeta> champs;
};

struct TableMeta
{
    QString nom;
    int attributs = 0;
    QString champRowid; // the AutoNumber that is SQLite's row id, if any
    QList<ChampMeta> champs;
    QList<IndexMeta> index;
    int champ(const QString& nom) const;
    // The same, trying the field at `essai` first: the columns of "SELECT *" or "T.*" come in the
    // table's order, so that a wide table's columns are found without a search each.
    int champ(const QString& nom, int essai) const;
    const IndexMeta* indexNomme(const QString& nom) const;
};

struct RelationMeta
{
    QString nom, table, etrangere;
    int attributs = 0;
    QList<QPair<QString, QString>> champs; // Name, ForeignName
};

// Values between Variants and SQLite, by Jet type.
void lie(sqlite3_stmt* s, int i, const vb::Variant& v);
vb::Variant lit(sqlite3_stmt* s, int col, int type);
// What `lit` gives for a number SQLite stores: its integer (a real's as SQLite converts it,
// `entierDeReel`) and its real, by Jet type. Text types never come here: they read as text.
// Both inline: they are the read of every number in a walk.
inline std::int64_t entierDeReel(double r)
{
    // SQLite's own conversion of a real to an integer: saturated, then truncated.
    constexpr std::int64_t min = std::numeric_limits<std::int64_t>::min();
    constexpr std::int64_t max = std::numeric_limits<std::int64_t>::max();
    if (r <= static_cast<double>(min)) return min;
    if (r >= static_cast<double>(max)) return max;
    return static_cast<std::int64_t>(r);
}
inline vb::Variant depuisNombre(std::int64_t entier, double reel, bool estEntier, int type)
{
    switch (type) {
    case dbBoolean:
        return vb::Variant(entier != 0);
    case dbByte:
        return vb::Variant(static_cast<unsigned char>(entier));
    case dbInteger:
        return vb::Variant(static_cast<short>(entier));
    case dbLong: // Jet's Long is 32 bits
        return vb::Variant(static_cast<int>(entier));
    case dbCurrency:
        return vb::Variant(vb::Currency::fromRaw(std::llround(reel * 10000.0)));
    case dbSingle:
        return vb::Variant(static_cast<float>(reel));
    case dbDouble:
    case dbDecimal:
        return vb::Variant(reel);
    case dbDate:
        return vb::Variant::date(reel);
    default:
        return estEntier ? vb::Variant(static_cast<long long>(entier)) : vb::Variant(reel);
    }
}
inline bool typeTexte(int type)
{
    return type == dbText || type == dbMemo || type == dbGUID;
}
// The value a field of this type holds for `v`: 3421 when it cannot convert, 3163 when too long.
vb::Variant convertitPourChamp(const vb::Variant& v, const ChampMeta& c);
vb::Variant convertitPourChamp(const vb::Variant& v, int type, int taille);
// A Jet default expression ("" , 0, #12/31/2008#, True, "ABC") as a value; Empty when unknown.
vb::Variant evalueDefaut(const QString& expression, int type);
QString quoteNom(const QString& nom);
QString plieAscii(const QString& t); // as SQLite's NOCASE folds: ASCII letters only
QString nomParametre(const QString& nom); // a query parameter's key: without its brackets, lower case
QString texteColonne(sqlite3_stmt* s, int col);
QString declarationColonne(const ChampMeta& c, bool clePrimaireRowid);
// The first `taille` bytes of a database file (fewer when the file is shorter); nullopt when it
// cannot be opened for reading. Read through SQLite's own file handle: a descriptor of ours on
// the file, once closed, would drop every lock the process's connections hold on it (POSIX
// locks belong to the process), and another workstation's last connection would then fold the
// WAL into the file and delete it under the writes still to come.
std::optional<QByteArray> debutFichierBase(const QString& reel, int taille);
// What SQLite's integrity_check verifies beyond its quick_check, in a few sequential scans:
// every row decodes to its last column, every index holds exactly its table's rows (the count
// and a sum of one hash per entry on each side), each entry after the one before in the index's
// own order, no two alike in a unique index. False as well for an index it cannot check so (an
// expression, a partial index, an unknown collation, a table without rowid) or on any error
// (reparation.cpp).
bool indexConformes(sqlite3* db);

// ---------------------------------------------------------------- prepared statements

// A statement that is reset (never finalized) when it leaves scope: cached statements
// must never hold the file's read lock between two calls.
class Curseur
{
public:
    Curseur(sqlite3_stmt* s)
        : m_s(s)
    {
    }
    // A statement whose every parameter is bound at each use keeps its bindings when it goes
    // back to the cache: the next use replaces them all.
    enum Liaisons { Effacees, ToutesReliees };
    Curseur(sqlite3_stmt* s, Liaisons l)
        : m_s(s)
        , m_garderLiaisons(l == ToutesReliees)
    {
    }
    ~Curseur();
    Curseur(const Curseur&) = delete;
    Curseur& operator=(const Curseur&) = delete;
    sqlite3_stmt* get() const { return m_s; }
    operator sqlite3_stmt*() const { return m_s; }

private:
    sqlite3_stmt* m_s;
    bool m_garderLiaisons = false;
};

// ---------------------------------------------------------------- properties

struct ProprieteLocale
{
    QString nom;
    int type = dbText;
    vb::Variant valeur;
};

struct ProprietesImpl
{
    std::weak_ptr<BaseImpl> base; // set once the owner is in the file
    QString objet; // "" database, "T|t", "F|t|f", "I|t|i"
    QList<ProprieteLocale> locales; // before the owner is appended
    std::function<std::optional<vb::Variant>(const QString&)> integree; // Name, Type...
    QStringList nomsIntegres;

    QList<ProprieteLocale> liste() const;
    std::optional<ProprieteLocale> cherche(const QString& nom) const;
    void ecrit(const ProprieteLocale& p, bool creation);
    void supprime(const QString& nom);
    // Writes the local ones once the owner is appended.
    void attache(const std::shared_ptr<BaseImpl>& b, const QString& objet);
};

// ---------------------------------------------------------------- definitions

struct FieldImpl
{
    ChampMeta meta;
    QString foreignName;
    int ordinal = 0;
    QString tableSource, champSource;
    std::shared_ptr<TableDefImpl> table; // appended field of a table definition
    std::weak_ptr<RecordsetImpl> rs; // field of a recordset
    RecordsetImpl* rsBrut = nullptr; // the same, used while rs has not expired
    int colonne = -1;
    bool definitionIndex = false;
    std::shared_ptr<ProprietesImpl> props;
    void metaModifiee();
};

struct IndexImpl
{
    IndexMeta meta;
    std::shared_ptr<TableDefImpl> table; // once appended
    std::shared_ptr<ProprietesImpl> props;
};

struct TableDefImpl : std::enable_shared_from_this<TableDefImpl>
{
    std::shared_ptr<BaseImpl> base;
    bool ajoutee = false;
    TableMeta neuve; // before Append
    QList<std::shared_ptr<FieldImpl>> champsNeufs;
    QList<std::shared_ptr<IndexImpl>> indexNeufs;
    QString nom; // once appended
    std::shared_ptr<ProprietesImpl> props;
    const TableMeta& meta() const;
};

struct RelationImpl
{
    RelationMeta meta;
    std::shared_ptr<BaseImpl> base;
    bool ajoutee = false;
    QList<std::shared_ptr<FieldImpl>> champs;
};

struct QueryDefImpl
{
    std::shared_ptr<BaseImpl> base;
    QString nom, sql;
    QHash<QString, vb::Variant> parametres; // lower-case names
    long recordsAffected = 0;
};

// ---------------------------------------------------------------- databases

struct WorkspaceImpl
{
    QString nom;
    int profondeur = 0;
    QList<std::weak_ptr<BaseImpl>> bases;
};

// Where a connection stands while it holds the write lock: its write transaction, its writes and
// the rows they changed. No other connection commits while the lock is held, so a row read under
// a mark that is still the connection's current one reads exactly as stored. `transaction` is 0
// outside the lock: such a read proves nothing.
struct MarqueEcriture
{
    quint64 transaction = 0;
    quint64 generation = 0;
    std::int64_t changements = 0;
    bool operator==(const MarqueEcriture&) const = default;
};

struct BaseImpl : jetsql::SchemaInfo, std::enable_shared_from_this<BaseImpl>
{
    ~BaseImpl() override;

    sqlite3* db = nullptr;
    quint64 identite = 0; // this connection's, never given twice in the process
    QString chemin;
    bool lectureSeule = false;
    std::weak_ptr<WorkspaceImpl> ws;
    int profondeur = 0; // transaction levels begun on this connection
    FichierVerrous verrous;
    bool ecrivainNote = false;
    long recordsAffected = 0;
    quint64 generation = 1; // rises with each write of this connection
    quint64 transactionsEcriture = 0; // write transactions begun on this connection
    std::shared_ptr<ProprietesImpl> props;
    QList<std::weak_ptr<RecordsetImpl>> recordsets;

    // Schema cache.
    bool schemaCharge = false;
    QList<TableMeta> tables;
    QHash<QString, int> tablesParNom; // lower-case name -> position in tables
    QList<RelationMeta> relationsMeta;
    QHash<QString, QString> requetes; // lower name -> "Name\nSQL"
    quint64 versionSchema = 0;

    QHash<QString, sqlite3_stmt*> cache;
    quint64 epoqueCache = 1; // rises each time the cache's statements are finalized

    // jetsql::SchemaInfo
    std::optional<QString> table(const QString& nom) const override;
    QList<jetsql::Colonne> colonnes(const QString& table) const override;
    std::optional<QString> index(const QString& table, const QString& index) const override;
    std::optional<QString> requete(const QString& nom) const override;
    QString cheminBase(const QString& nomDansSql) const override;
    bool estCetteBase(const QString& chemin) const override;
    QString cheminCanonique; // the file on disk, to know it when SQL names it
    quint64 version() const override { return versionSchema; }

    // A new file (creation) takes pages of `taillePage` bytes, SQLite's own size when 0.
    void ouvre(const QString& chemin, bool exclusif, bool lectureSeule, bool creation, int taillePage = 0);
    void ferme();
    // The journal: WAL where every connection can share it, else the rollback journal.
    bool enWal = false;
    void choisitJournal(const QString& reel, bool exclusif);
    void quitteWal();
    // The wait for another connection's lock: its start on the clock of waits (seconds), and its
    // length (lockRetry x lockDelay, milliseconds).
    double debutAttente = 0;
    int delaiAttente() const;
    void laissePasser(); // lets the connections kept waiting in before taking the write lock
    void abandonne(); // after a failed open: closes and leaves no lock file of its own behind
    void verifieOuverte() const;
    sqlite3_stmt* prepare(const QString& sql); // cached, reset by the caller (Curseur)
    sqlite3_stmt* prepareNeuf(const QString& sql); // owned by the caller
    // The statements of queries read through, kept for the next recordset on the same text: a
    // small query opened once per record (a loop's detail lines) is not compiled each time.
    QHash<QString, sqlite3_stmt*> requetesLibres;
    sqlite3_stmt* prendRequete(const QString& sql); // owned by the caller, as prepareNeuf's
    void rendRequete(const QString& sql, sqlite3_stmt* s); // reset here; kept or finalized
    // `tableDdl`: the table whose design the statement changes (its lock errors become 3211).
    void exec(const QString& sql, bool ecriture = true, const QString& tableDdl = {});
    int pas(sqlite3_stmt* s, const QString& contexte, bool ecriture); // sqlite3_step + errors
    // The reads grouped by dao::LectureGroupee: while one stands (`lecturesGroupees` deep), the
    // connection's reads are one read transaction (`lectureOuverte`: its BEGIN stands), in which
    // the design is looked at once; a write ends it first.
    int lecturesGroupees = 0;
    bool lectureOuverte = false;
    bool schemaVuEnLecture = false;
    void commenceLecture();
    void finitLecture();
    void interromptLecture();
    void avantLecture();
    void avantEcriture();
    // `cible`: the table written or the statement's text, to know a write of the properties.
    void apresEcriture(QStringView cible = {});
    // What a cached row must match to be trusted: this connection's writes, the other
    // connections' commits (polled at most every pageTimeout ms) and Idle dbRefreshCache.
    quint64 empreinte();
    // This connection's mark now (see MarqueEcriture).
    MarqueEcriture marqueEcriture() const;
    quint64 versionDonnees = 0;
    quint64 rafraichiVu = ~0ull;
    qint64 sondage = -1; // when the file's state was last polled (the coarse clock, in ms); -1: never
    // Next AutoNumber of a table while this connection holds the write lock.
    QHash<QString, QPair<quint64, qint64>> compteurs;

    // The whole design, or when `seule` is given and the rest is known, that table's alone.
    void chargeSchema(const QString& seule = QString());
    // Reloads the schema when another connection changed the file's design since it was read
    // (SQLite's schema_version): every statement and table look-up then sees the new design.
    // The same look notes whether anything was committed to the file since (SQLite's data version).
    void verifieSchema();
    void rafraichitSchema(); // reads the design again unless nothing was committed since
    int versionFichier = -1;
    qint64 commitsAuChargement = -1; // the file's data version when the whole design was read
    qint64 versionCommits = -1; // the file's data version at the last look

    // Custom properties as MSysVzProprietes holds them, by object (its name folded as the
    // table's NOCASE compares), each object's read whole at its first use. They are dropped when
    // this connection writes a property or rolls back, when the design changes, and when a
    // commit was made to the file since they were read (another connection's is seen at the
    // next statement, recordset or TableDefs look-up, as a design change is).
    QHash<QString, QList<ProprieteLocale>> proprietes;
    const QList<ProprieteLocale>& proprietesDe(const QString& objet); // read on a miss
    void oublieProprietes() { proprietes.clear(); }
    void noteCommits(qint64 versionDonnees);
    void schemaChange(const QString& seule = QString()); // after DDL: reload and invalidate translations
    // After this connection's statement that changed `table`'s design, `avant` the design
    // version read just before it.
    void schemaChangeTable(const QString& table, int avant);
    int versionDesign();
    bool tableExiste(const QString& nom); // in the file, whatever this cache holds
    const TableMeta* tableMeta(const QString& nom); // reloads once on a miss
    const TableMeta& tableMetaOuErreur(const QString& nom, int erreur = 3265);
    void assureMetadonnees();

    void creeTable(const TableMeta& t, const QList<std::shared_ptr<FieldImpl>>& champs);
    void ajouteChamp(const QString& table, const ChampMeta& c);
    void creeIndex(const QString& table, const IndexMeta& i);
    void supprimeIndex(const QString& table, const QString& nom);
    void supprimeTable(const QString& nom);
    void renommeTable(const QString& ancien, const QString& nouveau);
    // The table made again with its columns in this order (TableDef::OrdonneChamps).
    void ordonneChamps(const QString& table, const QStringList& noms);
    void verifieTableLibre(const QString& table); // 3211 when a recordset has it open
    void enregistreChamp(const QString& table, const ChampMeta& c, int ordre);

    void executeJet(
        const QString& sql, int options, const QHash<QString, vb::Variant>& parametres, long* affectes);

    void synchroniseTransaction();
    void commence();
    void valide();
    void annule();
    void videCurseursOuverts(bool avecForwardOnly = false);
};

// ---------------------------------------------------------------- recordsets

struct Colonne
{
    QString nom;
    int type = 0; // Jet type; 0 when computed and unknown
    int taille = 0;
    int attributs = 0;
    QString tableSource, champSource;
    int champTable = -1; // index in the updatable table's fields, -1 when not one of them
};

// A row of a table-type recordset, or one taken out of a store to be read again or changed. The
// values read from the table wait as SQLite gave them (a number as such, a text as its UTF-8
// bytes one after another in `textes`) until a caller reads them: a walk that reads a row's
// amounts never builds its other values. A table-type recordset does not even take from SQLite
// the columns its caller has never read (`absente`): the recordset reads the row again whole
// when one of them is asked (see `RecordsetImpl::voulues`). `valeurs` holds the values made;
// `valeur` and `completes` make the waiting ones (an absent one reads as Empty: the recordset
// completes its row before), and `pose` replaces one. A row whose `valeurs` are replaced whole
// is completed first.
struct Ligne
{
    std::int64_t rowid = 0; // 0: not yet known
    mutable std::vector<vb::Variant> valeurs;
    quint64 lue = 0; // generation of the read
    MarqueEcriture marque; // the connection's when the row was read from the table
    bool supprimee = false;

    const vb::Variant& valeur(std::size_t i) const
    {
        if (enAttente && i < attente.size() && attente[i].etat != kPrete) decode(i);
        return valeurs[i];
    }
    // The value as a copy: a number still waiting is made as it is returned, not kept (making
    // it again costs less than keeping it); a text is made once and kept.
    vb::Variant copie(std::size_t i) const
    {
        if (enAttente && i < attente.size()) {
            const Attente& a = attente[i];
            if (a.etat == kEntier) return depuisNombre(a.entier, static_cast<double>(a.entier), true, a.type);
            if (a.etat == kReel) return depuisNombre(entierDeReel(a.reel), a.reel, false, a.type);
            if (a.etat != kPrete) decode(i);
        }
        return valeurs[i];
    }
    std::vector<vb::Variant>& completes() const
    {
        for (std::size_t i = 0; enAttente && i < attente.size(); ++i)
            if (attente[i].etat != kPrete) decode(i);
        return valeurs;
    }
    void pose(std::size_t i, vb::Variant v)
    {
        if (i < attente.size() && attente[i].etat != kPrete) {
            if (attente[i].etat == kAbsente) --absentes;
            attente[i].etat = kPrete;
            --enAttente;
        }
        valeurs[i] = std::move(v);
    }
    // Whether column i was left on the statement (never read since the row was read).
    bool absente(std::size_t i) const { return absentes && i < attente.size() && attente[i].etat == kAbsente; }
    // Whether every column was taken from the statement.
    bool sansAbsente() const
    {
        if (!absentes) return true;
        for (const Attente& a : attente)
            if (a.etat == kAbsente) return false;
        return true;
    }
    // Member by member: a walk exchanges its current row with the page's next one at each move.
    void echange(Ligne& o) noexcept
    {
        std::swap(rowid, o.rowid);
        valeurs.swap(o.valeurs);
        std::swap(lue, o.lue);
        std::swap(marque, o.marque);
        std::swap(supprimee, o.supprimee);
        textes.swap(o.textes);
        attente.swap(o.attente);
        std::swap(enAttente, o.enAttente);
        std::swap(absentes, o.absentes);
    }
    // Reads the row from a statement's columns (from `premiere` on), of these Jet types; given
    // `voulues`, only the columns it marks (the others are absent).
    void lit(sqlite3_stmt* s, int premiere, const std::vector<int>& types, const char* voulues = nullptr);

private:
    enum Etat : char { kPrete, kTexte, kEntier, kReel, kAbsente };
    // 16 bytes: a page of rows stays small enough to be read and walked in the processor's cache.
    struct Attente
    {
        union {
            std::int64_t entier = 0;
            double reel;
            struct
            {
                std::int32_t debut, longueur;
            } texte;
        };
        std::int16_t type = 0; // Jet's type codes are small
        Etat etat = kPrete;
    };
    static_assert(sizeof(Attente) == 16);
    mutable std::string textes;
    mutable std::vector<Attente> attente;
    mutable int enAttente = 0; // absent ones included
    mutable int absentes = 0;
    void decode(std::size_t i) const;
};

// A row of a dynaset, snapshot or forward-only recordset in its store. Its values stay as
// SQLite gave them, one after another in the store's blocks from `octets`, and become Variants
// only when read; a row re-read or written keeps Variants instead (`detaillee`).
struct Entree
{
    std::int64_t rowid = 0; // 0: not yet known
    quint64 lue = 0; // generation of the read
    const char* octets = nullptr;
    bool supprimee = false;
    bool detaillee = false;
};

// Memory for the stores of recordsets, in blocks of kTailleBloc (or one row's size when
// larger). The blocks a store gives back serve the next ones, up to a few megabytes, instead of
// going back to the system: a long query's store is then not faulted in afresh each time.
constexpr std::size_t kTailleBloc = 64 * 1024;
class Bloc
{
public:
    Bloc() = default;
    explicit Bloc(std::size_t taille); // at least kTailleBloc
    ~Bloc();
    Bloc(Bloc&& b) noexcept
        : m_p(std::exchange(b.m_p, nullptr))
        , m_taille(std::exchange(b.m_taille, 0))
    {
    }
    Bloc& operator=(Bloc&& b) noexcept
    {
        std::swap(m_p, b.m_p);
        std::swap(m_taille, b.m_taille);
        return *this;
    }
    char* donnees() const { return m_p; }
    std::size_t taille() const { return m_taille; }
    bool contient(const char* p) const { return p >= m_p && p < m_p + m_taille; }

private:
    char* m_p = nullptr;
    std::size_t m_taille = 0;
};

// The entries of a store, in blocks that never move (an entry stays in place while rows are
// added); dropping from the front frees whole blocks.
class Entrees
{
public:
    std::size_t size() const { return m_fin - m_debut; }
    bool empty() const { return m_fin == m_debut; }
    Entree& operator[](std::size_t i) { return a(m_debut + i); }
    const Entree& operator[](std::size_t i) const { return a(m_debut + i); }
    Entree& front() { return a(m_debut); }
    Entree& back() { return a(m_fin - 1); }
    void push_back(const Entree& e)
    {
        if (m_fin == m_blocs.size() * kParBloc) m_blocs.emplace_back(kTailleBloc);
        new (&a(m_fin)) Entree(e);
        ++m_fin;
    }
    void pop_front()
    {
        if (++m_debut == kParBloc) {
            m_blocs.erase(m_blocs.begin());
            m_debut = 0;
            m_fin -= kParBloc;
        }
    }
    void clear()
    {
        m_blocs.clear();
        m_debut = m_fin = 0;
    }

private:
    static_assert(std::is_trivially_destructible_v<Entree>);
    static constexpr std::size_t kParBloc = kTailleBloc / sizeof(Entree);
    std::vector<Bloc> m_blocs;
    std::size_t m_debut = 0, m_fin = 0; // from the first entry of the first block
    Entree& a(std::size_t i) const
    {
        return reinterpret_cast<Entree*>(m_blocs[i / kParBloc].donnees())[i % kParBloc];
    }
};

// The rows of a dynaset, snapshot or forward-only recordset, shared with its clones. A row
// costs its bytes and a small entry: walking a long query allocates nothing per row.
struct Magasin
{
    ~Magasin();
    sqlite3_stmt* stmt = nullptr; // still stepping; null once read to the end
    QString sqlRendu; // its text, to give it back to the connection once read; empty: finalize it
    bool avecRowid = false; // first column of stmt is the table's rowid
    // Forward-only: the row last read stays on the statement until the next step, and is copied
    // into the store only if it is still kept then (a walk reads each row where SQLite has it).
    bool surPlace = false;
    bool derniereSurCurseur = false; // the last entry's values are the statement's current row
    std::vector<int> types;
    Entrees lignes;
    long decalage = 0; // position of lignes[0] (forward-only drops the rows it has passed)
    long supprimees = 0; // entries marked deleted
    long total() const { return decalage + static_cast<long>(lignes.size()); }
    Entree& entree(long p) { return lignes[static_cast<size_t>(p - decalage)]; }
    bool avance(BaseImpl& b, quint64 generation); // reads one more row; false at the end
    void vide(BaseImpl& b, quint64 generation);
    void laisseLaSuite(BaseImpl& b); // the rows not read yet are left; the statement goes
    vb::Variant valeur(long p, int col) const;
    void valeurs(long p, std::vector<vb::Variant>& v) const; // every value, in one pass
    Ligne ligne(long p) const;
    // Writes a row back: its identity and state, and its values unless `avecValeurs` is false.
    void remplace(long p, const Ligne& l, bool avecValeurs);
    void ajoute(Ligne&& l); // a row added through the recordset, at the end
    void marque(Entree& e, bool supprimee);
    void oublieAvant(long p); // forward-only: drops the rows before p
    void efface();

private:
    // The rows' bytes, in blocks that never move: a row is written once, whole, in one block.
    std::deque<Bloc> blocs;
    std::size_t utilise = 0; // in the last block
    std::size_t debutLigne = 0; // where the row being written starts in the last block
    std::unordered_map<long, std::vector<vb::Variant>> detail; // by position
    void encode(sqlite3_stmt* s, int col, int type);
    void copieDerniere(); // the row on the statement into the blocks, before the next step
    bool surCurseur(long p) const { return derniereSurCurseur && p == total() - 1; }
    char* place(std::size_t n); // n bytes more for the row being written
    const char* debutValeur(const Entree& e, int col) const;
};

struct RecordsetImpl : std::enable_shared_from_this<RecordsetImpl>
{
    ~RecordsetImpl();
    std::shared_ptr<BaseImpl> base;
    int type = dbOpenDynaset;
    int options = 0;
    bool pessimiste = true;
    bool ferme = false;
    QString source; // table name or Jet SQL, as given
    QString sqlSqlite;
    QHash<QString, vb::Variant> parametres; // lower-case names
    std::vector<Colonne> colonnes;
    QHash<QString, int> parNom; // lower-case names
    QHash<QString, int> parNomExact; // as written, to spare the lower-casing in loops
    // The names looked up, by where their characters lie: a loop naming its fields by literals
    // finds each again without hashing it (the text is still compared), a record's thirty or
    // forty fields as well as a few. An open table by address, emptied when three quarters full.
    struct NomVu
    {
        const QChar* texte = nullptr;
        qsizetype taille = 0;
        int colonne = -1;
        bool casse = false; // found whatever its case: compared so
    };
    mutable std::array<NomVu, 64> nomsVus {};
    mutable int nombreNomsVus = 0;
    void indexeNoms();
    // A query's statement and the names of its parameters, in their order; the design's version it
    // was described in (its columns stay good while the design does not change).
    QStringList nomsParametres;
    quint64 versionDescription = 0;
    void lieParametres(); // `parametres` on the statement; 3061 for each one missing
    void litPremierLot(quint64 empreinte);
    void rouvre(); // Requery: opened again, described again
    bool relance(const QHash<QString, vb::Variant>& valeurs); // Recordset::Relance
    QString tableBase; // updatable table; empty when read-only
    std::vector<int> colonnesCle; // columns identifying a row of tableBase when no rowid
    bool modifiable = false;

    // Dynaset, snapshot, forward-only.
    std::shared_ptr<Magasin> mag;
    long pos = -1; // -1 before the first, total() after the last

    // Table-type.
    QString indexNom;
    IndexMeta ordre; // the index fields (empty: physical order)
    std::vector<Ligne> page; // rows after the current one, in order
    mutable std::vector<int> typesColonnes; // the Jet type of each column, for Ligne::lit
    // The columns a page takes from SQLite: those of the index's key and those the caller has
    // read at least once on this recordset. Taking every column of every row costs a walk that
    // reads two amounts more than twice the walk itself. A column asked for the first time makes
    // the current row read again whole, and the rest of the page is read again with it.
    mutable std::vector<char> voulues;
    void marqueCle() const;
    void apprendColonne(int col) const;
    void assureVoulues() const; // sized to the columns, the key marked
    // The columns of a page's statement, in their order: those not taken are NULL.
    QString colonnesLues() const;
    void oublieTextes() const; // the page and seek texts, after the columns taken change
    int lot = 8; // rows of the next page: doubles as a walk goes on, up to 512
    // Whether this recordset's seeks are followed by a walk (then "=" on an index that is not
    // unique reads the next rows with the row found), and whether the last move was a seek.
    bool seeksSuivis = false;
    bool apresSeek = false;
    size_t pagePos = 0;
    quint64 pageGeneration = 0;
    QElapsedTimer pageAge;

    Ligne courante;
    bool aCourante = false;
    bool bof = true, eof = true;
    bool noMatch = false;

    int editMode = dbEditNone;
    std::vector<vb::Variant> tampon;
    std::vector<bool> modifie;
    // Long binaries of the edit taken from files at Update (Field::ChargeFichier), by column:
    // the row is written with a blank of the file's size, which the file then fills in pieces.
    QHash<int, QString> fichiers;
    void remplitDepuisFichiers(std::int64_t rowid, const QHash<int, qint64>& tailles);
    class Remplissage;
    std::int64_t rowidVerrou = 0;
    bool verrouTenu = false;
    // The row last added or changed, its bookmark made only when asked for.
    bool aDernierModifie = false;
    std::int64_t rowidDernierModifie = 0;
    long posDernierModifie = 0;
    // The AutoNumber of the row the last AddNew and Update added; nothing after an Edit.
    std::optional<qint64> compteurAjoute;
    QElapsedTimer lecture; // age of the current row of a dynaset

    void ouvre();
    void ouvreTable();
    void ouvreRequete();
    void verifieOuvert() const // inline: every move and every read of a value checks it
    {
        if (ferme || !base || !base->db) leveJet(3420);
    }
    void verifieCourante() const;
    bool estTable() const { return type == dbOpenTable; }
    bool estMateriel() const { return type != dbOpenTable; }

    // Table-type navigation.
    QString selectTable() const;
    QString ordreSql(bool inverse) const;
    // `nulles`: the rows with a Null where the key decides, asked apart from `where` (see conditionOrdre).
    bool chargeTable(const QString& where, const QList<vb::Variant>& valeurs, bool inverse, int limite,
        const QString& nulles = QString());
    // `egal`: set from the first row's column after the fields (a seek's "has the key").
    bool chargeSql(const QString& sql, const QList<vb::Variant>& valeurs, bool* egal = nullptr);
    bool chargeStatement(sqlite3_stmt* s, const QList<vb::Variant>& valeurs, bool* egal = nullptr);
    QString sqlTable(const QString& where, bool inverse, int limite, const QString& nulles = QString()) const;
    mutable QString selectCache;
    // A seek's text by shape, with its statement as the connection's cache last gave it (kept
    // while that cache has not been emptied since): a loop of seeks hashes no text. Emptied with
    // the index.
    struct SeekPrepare
    {
        QString sql;
        quint64 epoque = 0;
        sqlite3_stmt* s = nullptr;
    };
    QHash<quint32, SeekPrepare> sqlSeek;
    QList<vb::Variant> seekConverties, seekValeurs;
    // The table's field of each of the index's fields, for the keys' conversion.
    std::vector<int> champsCle;
    const TableMeta* champsCleMeta = nullptr;
    Ligne reserve; // the storage of a row left by a seek, for the next page's first row
    void ligneDepuis(sqlite3_stmt* s, Ligne& l) const;
    // The rows after (">", ">=") or before ("<", "<=") the key in the index's order, as a condition
    // whose values are appended to `valeurs`. Given `nulles`, a backward condition on a key without
    // Null comes as two: the row value returned and, in `nulles`, the rows a Null puts first (their
    // values appended after the row value's).
    QString conditionOrdre(const QList<vb::Variant>& cles, int n, const QString& op, bool avecRowid,
        std::int64_t rowid, QList<vb::Variant>& valeurs, QString* nulles = nullptr) const;
    QList<vb::Variant> cleDe(const Ligne& l) const;

    // Materialized navigation.
    // Reads up to row p; false when there is none. `empreinte`: the file's state, if known.
    bool atteint(long p, std::optional<quint64> empreinte = std::nullopt);
    void placeMateriel(long p);
    void rafraichitSiPerime(std::optional<quint64> empreinte = std::nullopt);

    void deplace(int quoi); // 0 first, 1 last, 2 next, 3 previous
    void surLigne(Ligne& l);
    void horsLigne(bool auDebut);
    void allerSignet(const QByteArray& signet);
    QByteArray signetDe(std::int64_t rowid, long p) const;
    std::int64_t rowidDe(Ligne& l);
    bool relitLigne(Ligne& l); // from the table; false when it is gone
    // relitLigne's statement and the columns it reads, made at its first use (emptied by Requery).
    QString sqlRelecture;
    std::vector<int> colonnesRelues;
    bool changeeDepuisLecture(const Ligne& lue, const Ligne& actuelle) const; // a field of the table differs
    // Whether the row was read under this connection's write lock, nothing written since: it
    // reads as the table holds it.
    bool aJour(const Ligne& l) const;
    // Every column of the table read with each row from now on.
    void litLesLignesEntieres();
    // Whether the current row is up to date and holds exactly these values of the index's keys.
    bool surSaCle(const QList<vb::Variant>& cles) const;

    // The current row to read or change: the table-type's own, or a copy of a dynaset's row
    // that rendLigne writes back to its store.
    Ligne& prendLigne();
    void rendLigne(const Ligne& l, bool avecValeurs);
    Ligne travail;
    Ligne& ligneModifiable(); // the current row, to edit or delete
    vb::Variant valeur(int col) const;
    void seek(const QString& comparaison, const QList<vb::Variant>& cles);
    void addNew();
    void edit();
    void update();
    void supprime();
    qint64 prochainCompteur(const QString& champ);
    bool renumerote(const TableMeta* t);
    const QString& cleTable(); // tableBase in lower case, the key of BaseImpl::compteurs
    QString cleTableBase;
    std::shared_ptr<FieldImpl> champ(int i);
    std::vector<std::shared_ptr<FieldImpl>> champs;
    // The updatable table's definition and defaults, kept while the schema does not change.
    const TableMeta* tableModifiable();
    const TableMeta* metaCache = nullptr;
    quint64 metaVersion = 0;
    std::vector<vb::Variant> defauts;
    // The AutoNumber columns, and among them those written by the INSERT (not the row id).
    std::vector<char> compteurs, compteursEcrits;
    // The checks of an Update by column: a value required, an empty text refused.
    std::vector<char> requis, videRefuse;
    // The last INSERT and UPDATE texts, by the columns they write; the columns of this Update.
    std::vector<bool> masqueInsert, masqueUpdate, masqueCourant;
    QString sqlInsert, sqlUpdate;
    // Their statements from the connection's cache, held while that cache keeps them.
    sqlite3_stmt* stmtInsert = nullptr;
    sqlite3_stmt* stmtUpdate = nullptr;
    quint64 epoqueInsert = 0, epoqueUpdate = 0;
    sqlite3_stmt* instruction(const QString& sql, sqlite3_stmt*& garde, quint64& epoque);
    long vus = 0;
    void ecrit(int col, const vb::Variant& v);
    void find(const QString& condition, int sens); // 0 first, 1 last, 2 next, 3 previous
    void libereVerrou();
    void ferme_();
    Colonne& colonne(const QString& nom);
    int indexColonne(const QString& nom) const;
};

std::shared_ptr<RecordsetImpl> ouvreRecordset(const std::shared_ptr<BaseImpl>& base, const QString& source,
    int type, int options, int verrouillage, const QHash<QString, vb::Variant>& parametres);
std::shared_ptr<ProprietesImpl> proprietesChamp(const std::shared_ptr<FieldImpl>& f);
std::shared_ptr<FieldImpl> champDeTable(
    const std::shared_ptr<TableDefImpl>& t, const ChampMeta& c, int ordinal);
std::shared_ptr<TableDefImpl> tableDef(const std::shared_ptr<BaseImpl>& b, const QString& nom, bool ajoutee);

// The live state of the engine (tests reset it).
struct Etat
{
    quint64 rafraichissement = 0; // rises with Idle dbRefreshCache
};
Etat& etat();

} // namespace dao::detail

namespace dao {
struct Property::Impl
{
    std::shared_ptr<detail::ProprietesImpl> parent; // null until appended
    detail::ProprieteLocale p;
};

// The members of a Fields collection, wherever they live.
struct Fields::Source
{
    virtual ~Source() = default;
    virtual int count() const = 0;
    virtual Field item(int i) const = 0;
    // The position of a field named so (without regard to case), -1 when none: by default
    // each member's name in turn.
    virtual int indexOf(const QString& nom) const;
    virtual void append(const Field&);
    virtual void remove(const QString&);
};
} // namespace dao
