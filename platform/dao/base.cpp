// Databases: the SQLite connection, the metadata tables that keep what Jet knows and
// SQLite does not (types, sizes, index names, properties, relations, queries),
// schema changes, statements and transactions.

#include "platform/dao/erreurs.h"
#include "platform/dao/interne.h"
#include "platform/dao/journal.h"
#include "platform/dao/lecture.h"
#include "platform/jetsql/jetsql.h"
#include "platform/vb/attente.h"
#include "platform/vb/erreur.h"
#include "platform/win/chemins.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSysInfo>
#include <atomic>
#include <sqlite3.h>

namespace dao::detail {

namespace {

    const char* const kMetadonnees[] = {
        "CREATE TABLE IF NOT EXISTS MSysVzInfo(Cle TEXT PRIMARY KEY, Valeur)",
        "CREATE TABLE IF NOT EXISTS MSysVzTables(Nom TEXT PRIMARY KEY COLLATE NOCASE, Attributs INTEGER)",
        "CREATE TABLE IF NOT EXISTS MSysVzChamps(Tbl TEXT COLLATE NOCASE, Nom TEXT COLLATE NOCASE, Ordre "
        "INTEGER,"
        " Type INTEGER, Taille INTEGER, Attributs INTEGER, Requis INTEGER, ZeroOk INTEGER, Defaut TEXT,"
        " PRIMARY KEY(Tbl, Nom))",
        "CREATE TABLE IF NOT EXISTS MSysVzIndex(Tbl TEXT COLLATE NOCASE, Nom TEXT COLLATE NOCASE, Physique "
        "TEXT,"
        " Primaire INTEGER, Uniq INTEGER, IgnoreNuls INTEGER, Requis INTEGER, Champs TEXT, Ordre INTEGER,"
        " PRIMARY KEY(Tbl, Nom))",
        "CREATE TABLE IF NOT EXISTS MSysVzProprietes(Objet TEXT COLLATE NOCASE, Nom TEXT COLLATE NOCASE,"
        " Type INTEGER, Valeur, PRIMARY KEY(Objet, Nom))",
        "CREATE TABLE IF NOT EXISTS MSysVzRelations(Ordre INTEGER, Nom TEXT PRIMARY KEY COLLATE NOCASE, Tbl "
        "TEXT,"
        " TblEtr TEXT, Attributs INTEGER, Champs TEXT)",
        "CREATE TABLE IF NOT EXISTS MSysVzRequetes(Nom TEXT PRIMARY KEY COLLATE NOCASE, Texte TEXT)",
    };

    // The SQLite index behind a Jet index of the table, under its physical name.
    QString sqlCreeIndex(const QString& table, const IndexMeta& x)
    {
        QStringList cols;
        for (const auto& c : x.champs)
            cols << quoteNom(c.nom) + (c.desc ? QStringLiteral(" DESC") : QString());
        return QStringLiteral("CREATE ") + ((x.unique || x.primaire) ? QStringLiteral("UNIQUE ") : QString())
            + QStringLiteral("INDEX ") + quoteNom(x.physique) + QStringLiteral(" ON ") + quoteNom(table)
            + QStringLiteral(" (") + cols.join(QStringLiteral(", ")) + QLatin1Char(')');
    }

    // The longest pause between two tries of a lock: a waiting connection looks often enough
    // to get in while the holder lets it (see BaseImpl::laissePasser).
    constexpr int kPauseMaxMs = 16;
    // How long a connection about to take the write lock anew lets the waiting ones in first.
    constexpr int kCourtoisieMs = 50;

    // SQLite's busy handler: pauses growing from 1 ms to kPauseMaxMs, for at most the engine's
    // lockRetry x lockDelay ms in all; the connection is marked as waiting meanwhile.
    int attenteVerrou(void* donnees, int essais)
    {
        auto* b = static_cast<BaseImpl*>(donnees);
        vb::HorlogeAttente& horloge = vb::HorlogeAttente::courante();
        if (essais == 0) {
            b->debutAttente = horloge.secondes();
            b->verrous.noteAttente();
        }
        const qint64 reste
            = b->delaiAttente() - static_cast<qint64>((horloge.secondes() - b->debutAttente) * 1000);
        if (reste <= 0) return 0;
        const qint64 pause = std::min<qint64>({ qint64(1) << std::min(essais, 4), kPauseMaxMs, reste });
        horloge.pause(static_cast<int>(pause));
        return 1;
    }

    // Bytes 18 and 19 of an SQLite file: 1 for the rollback journal, 2 for WAL.
    bool enteteWal(const QString& reel)
    {
        const std::optional<QByteArray> entete = debutFichierBase(reel, 20);
        return entete && entete->size() == 20 && entete->at(18) == 2;
    }

    // The journal mode a pragma leaves ("wal", "delete"); empty when it failed.
    QString modeJournal(sqlite3* db, const char* pragma)
    {
        sqlite3_stmt* s = nullptr;
        QString mode;
        if (sqlite3_prepare_v2(db, pragma, -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
            mode = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0))).toLower();
        sqlite3_finalize(s);
        return mode;
    }

    // A connection learns the file's journal only when it first reads it: before that a journal
    // pragma would change nothing but its own intent.
    void lisEntete(sqlite3* db)
    {
        modeJournal(db, "PRAGMA schema_version");
    }

    // Brings a file left in WAL back to the rollback journal through a connection of its own
    // (one that opened read-only cannot); false when other connections still use the WAL.
    bool remetEnRetourArriere(const QString& reel)
    {
        sqlite3* db = nullptr;
        bool fait = false;
        if (sqlite3_open_v2(QFile::encodeName(reel).constData(), &db,
                SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr)
            == SQLITE_OK) {
            lisEntete(db);
            fait = modeJournal(db, "PRAGMA journal_mode=DELETE") == QLatin1String("delete");
        }
        sqlite3_close_v2(db);
        return fait && !enteteWal(reel);
    }

    int typeDeclare(const QString& declare)
    {
        const QString d = declare.toUpper();
        if (d.contains(QLatin1String("INT"))) return dbLong;
        if (d.contains(QLatin1String("REAL")) || d.contains(QLatin1String("FLOA"))
            || d.contains(QLatin1String("DOUB")) || d.contains(QLatin1String("NUM"))
            || d.contains(QLatin1String("DEC")))
            return dbDouble;
        if (d.contains(QLatin1String("BLOB"))) return dbLongBinary;
        if (d.contains(QLatin1String("DATE")) || d.contains(QLatin1String("TIME"))) return dbDate;
        return dbMemo;
    }

    QString champsIndexTexte(const QList<ChampIndexMeta>& champs)
    {
        QStringList l;
        for (const auto& c : champs)
            l << (c.desc ? QStringLiteral("-") : QString()) + c.nom;
        return l.join(QLatin1Char(';'));
    }

} // namespace

std::optional<QByteArray> debutFichierBase(const QString& reel, int taille)
{
    sqlite3* db = nullptr;
    std::optional<QByteArray> r;
    // Opening reads nothing; SQLite shares the file's locks between its connections of the
    // process and closes its descriptor only once none of them holds a lock.
    if (sqlite3_open_v2(QFile::encodeName(reel).constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr)
        == SQLITE_OK) {
        sqlite3_file* fichier = nullptr;
        sqlite3_int64 longueur = 0;
        if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &fichier) == SQLITE_OK && fichier
            && fichier->pMethods && fichier->pMethods->xFileSize(fichier, &longueur) == SQLITE_OK) {
            QByteArray octets(static_cast<qsizetype>(std::min<sqlite3_int64>(taille, longueur)), '\0');
            if (octets.isEmpty()
                || fichier->pMethods->xRead(fichier, octets.data(), static_cast<int>(octets.size()), 0) == SQLITE_OK)
                r = octets;
        }
    }
    sqlite3_close_v2(db);
    return r;
}

// ------------------------------------------------------------------ metadata helpers

int TableMeta::champ(const QString& n) const
{
    for (int i = 0; i < champs.size(); ++i)
        if (champs[i].nom.compare(n, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

int TableMeta::champ(const QString& n, int essai) const
{
    if (essai >= 0 && essai < champs.size() && champs[essai].nom.compare(n, Qt::CaseInsensitive) == 0) return essai;
    return champ(n);
}

const IndexMeta* TableMeta::indexNomme(const QString& n) const
{
    for (const auto& i : index)
        if (i.nom.compare(n, Qt::CaseInsensitive) == 0) return &i;
    return nullptr;
}

// ------------------------------------------------------------------ connection

BaseImpl::~BaseImpl()
{
    ferme();
}

void BaseImpl::ouvre(const QString& cheminDemande, bool exclusif, bool lecture, bool creation, int taillePage)
{
    static std::atomic<quint64> connexions = 0;
    identite = ++connexions;
    chemin = cheminDemande;
    lectureSeule = lecture;
    const QString reel = cheminBase(cheminDemande);
    const QFileInfo fi(reel);
    bool walALOuverture = false;
    if (creation) {
        if (fi.exists()) leveJet(3204);
        if (!fi.absoluteDir().exists()) leveJet(3044, { QFileInfo(cheminDemande).path() });
    } else {
        if (!fi.exists()) {
            if (!fi.absoluteDir().exists()) leveJet(3044, { QFileInfo(cheminDemande).path() });
            leveJet(3024, { cheminDemande });
        }
        // Only an SQLite file is ours: anything else (a real Jet file) is refused untouched.
        const std::optional<QByteArray> entete = debutFichierBase(reel, 20);
        // Not 3051: that one means another workstation's exclusive opening, which callers wait for.
        if (!entete) leveJet(3033, { cheminDemande });
        if (entete->left(16) != QByteArray("SQLite format 3\0", 16)) leveJet(3343, { cheminDemande });
        walALOuverture = entete->size() == 20 && entete->at(18) == 2;
    }
    verrous.ouvre(reel, exclusif, DBEngine().nomOrdinateur);
    int flags = SQLITE_OPEN_NOMUTEX | (lecture ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE);
    if (creation) flags |= SQLITE_OPEN_CREATE;
    const int rc = sqlite3_open_v2(QFile::encodeName(reel).constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        abandonne();
        leveSqlite(nullptr, rc, cheminDemande);
    }
    sqlite3_extended_result_codes(db, 1);
    jetsql::registerFunctions(db);
    sqlite3_busy_handler(db, attenteVerrou, this);
    try {
        // A connection that could not be set up goes, whatever stopped it.
        auto abandon = qScopeGuard([&] { abandonne(); });
        exec(QStringLiteral("PRAGMA synchronous=FULL"), false);
        // The page size of a file is fixed by its first write: set before its journal or any table.
        if (creation && taillePage > 0) exec(QStringLiteral("PRAGMA page_size=%1").arg(taillePage), false);
        // One read for the whole schema: a single wait for the file, not one per table read.
        const auto litSchema = [this] {
            const bool lectureUnique = sqlite3_get_autocommit(db) != 0;
            if (lectureUnique) exec(QStringLiteral("BEGIN"), false);
            chargeSchema();
            if (lectureUnique) exec(QStringLiteral("COMMIT"), false);
        };
        // A file in the rollback journal, which this opening may turn to WAL (a write of its
        // header), is read whole first: a damaged one is refused before anything of it is written.
        // A file already in WAL is read only once its journal is agreed: a connection that must
        // not share that WAL does not open it.
        const bool schemaDAbord = !creation && !lecture && !walALOuverture;
        if (schemaDAbord) litSchema();
        choisitJournal(reel, exclusif);
        // A connection takes its place in a WAL at its first read under it: until then another
        // could turn the file back to the rollback journal under it.
        if (schemaDAbord && enWal) lisEntete(db);
        if (creation) assureMetadonnees();
        if (!schemaDAbord) litSchema();
        abandon.dismiss();
    } catch (const vb::Erreur& e) {
        // A damaged file fails at its first read, whichever statement that is: name the file.
        if (e.numero() == 3343 || e.numero() == 3049) leveJet(e.numero(), { cheminDemande });
        throw;
    }
    cheminCanonique = QFileInfo(reel).canonicalFilePath();
}

int BaseImpl::delaiAttente() const
{
    const MoteurDao& m = DBEngine();
    return std::max(0, m.lockRetry) * std::max(1, m.lockDelay);
}

void BaseImpl::choisitJournal(const QString& reel, bool exclusif)
{
    // Write-ahead logging lets readers open and read while others write, but only between
    // connections of one machine; the rollback journal serves every other case. The choice is
    // agreed through the lock file, one connection at a time (docs/dao.md, "Journal").
    const bool local = DBEngine().journalWal && !surReseau(reel);
    if (!verrous.actif()) {
        enWal = modeJournal(db, "PRAGMA journal_mode") == QLatin1String("wal");
        return; // a read-only medium: the file is read as it is
    }
    if (!verrous.prendMode(delaiAttente())) leveJet(3045, { chemin });
    struct Rend
    {
        FichierVerrous& v;
        ~Rend() { v.rendMode(); }
    } rend { verrous };
    if (!local) verrous.noteRetourArriere();
    const bool walVoulu = local && !exclusif && !verrous.autreEnRetourArriere();
    if (lectureSeule) {
        // It cannot change the journal: the file is taken as it is, brought back to the
        // rollback journal first when this machine must not share its WAL.
        if (!walVoulu && enteteWal(reel)) remetEnRetourArriere(reel);
    } else {
        lisEntete(db);
        modeJournal(db, walVoulu ? "PRAGMA journal_mode=WAL" : "PRAGMA journal_mode=DELETE");
    }
    enWal = enteteWal(reel);
    // Still in WAL: other connections use it, from a machine this one cannot share it with.
    if (enWal && !walVoulu) leveJet(3045, { chemin });
}

void BaseImpl::quitteWal()
{
    // The last connection leaves the file in the rollback journal, whole in itself: copies,
    // read-only media and the workstations of the network find it as they always did.
    if (lectureSeule || !verrous.prendMode(delaiAttente())) return;
    sqlite3_busy_handler(db, nullptr, nullptr); // the others still open: it stays as it is
    if (modeJournal(db, "PRAGMA journal_mode") == QLatin1String("wal"))
        modeJournal(db, "PRAGMA journal_mode=DELETE");
    verrous.rendMode();
}

void BaseImpl::abandonne()
{
    // The journal is settled while the lock file is still held, then the lock file goes.
    if (db && enWal) quitteWal();
    enWal = false;
    verrous.abandonne();
    ferme();
}

void BaseImpl::ferme()
{
    interromptLecture();
    for (auto& w : recordsets)
        if (auto r = w.lock()) r->ferme_();
    recordsets.clear();
    for (auto s : std::as_const(cache))
        sqlite3_finalize(s);
    cache.clear();
    ++epoqueCache;
    for (auto s : std::as_const(requetesLibres))
        sqlite3_finalize(s);
    requetesLibres.clear();
    if (db) {
        if (profondeur > 0) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        if (enWal) quitteWal();
        sqlite3_close_v2(db);
    }
    db = nullptr;
    enWal = false;
    profondeur = 0;
    verrous.ferme();
}

void BaseImpl::verifieOuverte() const
{
    if (!db) leveJet(3420);
}

sqlite3_stmt* BaseImpl::prepare(const QString& sql)
{
    verifieOuverte();
    auto it = cache.constFind(sql);
    if (it != cache.constEnd()) return it.value();
    sqlite3_stmt* s = nullptr;
    const QByteArray u = sql.toUtf8();
    const int rc = sqlite3_prepare_v3(db, u.constData(), u.size(), SQLITE_PREPARE_PERSISTENT, &s, nullptr);
    if (rc != SQLITE_OK) leveSqlite(db, rc, sql, false);
    if (cache.size() > 500) {
        for (auto x : std::as_const(cache))
            sqlite3_finalize(x);
        cache.clear();
        ++epoqueCache;
    }
    cache.insert(sql, s);
    return s;
}

sqlite3_stmt* BaseImpl::prepareNeuf(const QString& sql)
{
    verifieOuverte();
    sqlite3_stmt* s = nullptr;
    const QByteArray u = sql.toUtf8();
    const int rc = sqlite3_prepare_v2(db, u.constData(), u.size(), &s, nullptr);
    if (rc != SQLITE_OK) leveSqlite(db, rc, sql, false);
    return s;
}

sqlite3_stmt* BaseImpl::prendRequete(const QString& sql)
{
    const auto it = requetesLibres.constFind(sql);
    if (it == requetesLibres.constEnd()) return prepareNeuf(sql);
    verifieOuverte();
    sqlite3_stmt* s = it.value();
    requetesLibres.erase(it);
    return s;
}

void BaseImpl::rendRequete(const QString& sql, sqlite3_stmt* s)
{
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    if (!db || requetesLibres.contains(sql)) {
        sqlite3_finalize(s);
        return;
    }
    if (requetesLibres.size() >= 64) {
        for (auto x : std::as_const(requetesLibres))
            sqlite3_finalize(x);
        requetesLibres.clear();
    }
    requetesLibres.insert(sql, s);
}

int BaseImpl::pas(sqlite3_stmt* s, const QString& contexte, bool ecriture)
{
    if (ecriture) interromptLecture();
    const int rc = sqlite3_step(s);
    verrous.finAttente();
    if (rc == SQLITE_ROW || rc == SQLITE_DONE) return rc;
    const int code = sqlite3_extended_errcode(db);
    sqlite3_reset(s);
    QString detenteur;
    if ((code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED) detenteur = verrous.ecrivain();
    if (detenteur == verrous.nomOrdinateur() && !detenteur.isEmpty() && ecriture) leveJet(3188);
    leveSqlite(db, code, contexte, ecriture, detenteur);
}

void BaseImpl::exec(const QString& sql, bool ecriture, const QString& tableDdl)
{
    sqlite3_stmt* s = nullptr;
    auto libere = qScopeGuard([&] { sqlite3_finalize(s); });
    try {
        if (ecriture) avantEcriture();
        s = prepareNeuf(sql);
        while (pas(s, sql, ecriture) == SQLITE_ROW) { }
    } catch (const vb::Erreur& e) {
        // A table in use (an open read, another connection's lock) cannot change its design.
        if (!tableDdl.isEmpty()
            && (e.numero() == 3188 || e.numero() == 3218 || e.numero() == 3260 || e.numero() == 3624))
            leveJet(3211, { tableDdl });
        throw;
    }
    sqlite3_finalize(s);
    libere.dismiss();
    if (ecriture) apresEcriture();
}

void BaseImpl::avantLecture()
{
    // Reads outside this connection's own writes see what the others have committed, as Jet's
    // do: the SQLite transaction begins only with the first write (synchroniseTransaction).
    verifieOuverte();
}

void BaseImpl::commenceLecture()
{
    // Under the rollback journal a read transaction holds the file's shared lock, which keeps
    // the other workstations' commits out: there the reads stay one transaction each. Under WAL
    // it keeps no one out, even were a dialog shown in the middle of the operation.
    if (lecturesGroupees++ > 0 || !db || !enWal || profondeur > 0 || !sqlite3_get_autocommit(db)) return;
    Curseur s(prepare(QStringLiteral("BEGIN")));
    lectureOuverte = sqlite3_step(s) == SQLITE_DONE;
    schemaVuEnLecture = false;
}

void BaseImpl::finitLecture()
{
    if (lecturesGroupees > 0 && --lecturesGroupees == 0) interromptLecture();
}

void BaseImpl::interromptLecture()
{
    if (!lectureOuverte) return;
    lectureOuverte = false;
    schemaVuEnLecture = false;
    // A read transaction: its COMMIT waits for nothing (a query still being read keeps its own).
    if (db && !sqlite3_get_autocommit(db)) {
        Curseur s(prepare(QStringLiteral("COMMIT")));
        sqlite3_step(s);
    }
}

void BaseImpl::avantEcriture()
{
    verifieOuverte();
    interromptLecture();
    if (lectureSeule) leveJet(3027);
    // A query still being read would see this connection's writes, a row moved forward in its
    // order even twice: snapshots and dynasets keep the rows they had when it was opened.
    videCurseursOuverts();
    if (sqlite3_get_autocommit(db)) laissePasser();
    synchroniseTransaction();
}

void BaseImpl::laissePasser()
{
    // About to take the write lock anew: those kept waiting by the last holder go first, so
    // that a workstation writing without a pause cannot keep the others out.
    if (!verrous.autreEnAttente()) return;
    vb::HorlogeAttente& horloge = vb::HorlogeAttente::courante();
    const double debut = horloge.secondes();
    do
        horloge.pause(1);
    while (verrous.autreEnAttente() && (horloge.secondes() - debut) * 1000 < kCourtoisieMs);
}

void BaseImpl::apresEcriture(QStringView cible)
{
    ++generation;
    if (cible.contains(u"MSysVzProprietes", Qt::CaseInsensitive)) oublieProprietes();
    // The others name this workstation when they meet the lock it now holds.
    if (!ecrivainNote) {
        verrous.noteEcrivain();
        ecrivainNote = profondeur > 0; // outside a transaction each write is its own
    }
}

// ------------------------------------------------------------------ transactions

void BaseImpl::synchroniseTransaction()
{
    auto w = ws.lock();
    const int voulu = w ? w->profondeur : 0;
    while (profondeur < voulu)
        commence();
}

void BaseImpl::commence()
{
    // The first level takes the write lock at once: a transaction that read first, then wrote,
    // could meet under WAL a commit made in between that no retry of the statement gets past.
    const QString sql = profondeur == 0 ? QStringLiteral("BEGIN IMMEDIATE")
                                        : QStringLiteral("SAVEPOINT vz%1").arg(profondeur + 1);
    const QByteArray texte = sql.toUtf8();
    int rc = sqlite3_exec(db, texte.constData(), nullptr, nullptr, nullptr);
    if (rc == SQLITE_BUSY_SNAPSHOT) {
        // A forward-only read still open holds an older state of the file: read it through.
        videCurseursOuverts(true);
        rc = sqlite3_exec(db, texte.constData(), nullptr, nullptr, nullptr);
    }
    verrous.finAttente();
    if (rc != SQLITE_OK) {
        const int code = sqlite3_extended_errcode(db);
        const QString detenteur = verrous.ecrivain();
        if ((code & 0xff) == SQLITE_BUSY && detenteur == verrous.nomOrdinateur() && !detenteur.isEmpty())
            leveJet(3188);
        leveSqlite(db, code, sql, true, detenteur);
    }
    if (profondeur == 0) ++transactionsEcriture;
    ++profondeur;
}

MarqueEcriture BaseImpl::marqueEcriture() const
{
    if (profondeur == 0 || !db || sqlite3_txn_state(db, nullptr) != SQLITE_TXN_WRITE) return {};
    return { transactionsEcriture, generation, sqlite3_total_changes64(db) };
}

void BaseImpl::valide()
{
    if (profondeur == 0) return;
    const QString sql
        = profondeur == 1 ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE vz%1").arg(profondeur);
    char* err = nullptr;
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &err);
    sqlite3_free(err);
    verrous.finAttente();
    if (rc != SQLITE_OK) {
        QString detenteur = verrous.ecrivain();
        leveSqlite(db, sqlite3_extended_errcode(db), sql, true, detenteur);
    }
    --profondeur;
    if (profondeur == 0) ecrivainNote = false;
}

void BaseImpl::annule()
{
    if (profondeur == 0) return;
    // Reads still in progress would be cut short by the rollback: finish them first.
    videCurseursOuverts(true);
    if (profondeur == 1) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        ecrivainNote = false;
    } else {
        const QByteArray sql = QStringLiteral("ROLLBACK TO vz%1; RELEASE vz%1").arg(profondeur).toUtf8();
        sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
    }
    --profondeur;
    ++generation;
    oublieProprietes();
    schemaCharge = false; // a rolled back DDL must not stay in the cache
    chargeSchema();
}

void BaseImpl::videCurseursOuverts(bool avecForwardOnly)
{
    for (auto& w : recordsets)
        if (auto r = w.lock())
            if (r->mag && r->mag->stmt && (avecForwardOnly || r->type != dbOpenForwardOnly))
                r->mag->vide(*this, r->type == dbOpenDynaset ? empreinte() : 0);
}

// ------------------------------------------------------------------ schema

void BaseImpl::assureMetadonnees()
{
    bool present = false;
    {
        Curseur s(prepare(QStringLiteral("SELECT 1 FROM sqlite_master WHERE name='MSysVzRequetes'")));
        present = pas(s, QString(), false) == SQLITE_ROW;
    }
    if (present) return;
    // One commit for them all: one flush to the disk, not one a table.
    const bool seul = sqlite3_get_autocommit(db) != 0;
    if (seul) exec(QStringLiteral("BEGIN"), false);
    auto annule = qScopeGuard([&] {
        if (seul) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    });
    for (const char* sql : kMetadonnees)
        exec(QString::fromUtf8(sql));
    exec(QStringLiteral("INSERT OR IGNORE INTO MSysVzInfo VALUES('Version', 1)"));
    annule.dismiss();
    if (seul) exec(QStringLiteral("COMMIT"), false);
}

namespace {

    // The file's design version, and its data version: the count of the commits made to it, by
    // this connection or any other, as the read that gave the design version saw it (no second
    // statement: SQLite keeps it from the read).
    std::pair<int, qint64> versionsLues(BaseImpl& b)
    {
        Curseur s(b.prepare(QStringLiteral("PRAGMA schema_version")));
        if (b.pas(s, b.chemin, false) != SQLITE_ROW) return { -1, -1 };
        unsigned int donnees = 0;
        if (sqlite3_file_control(b.db, "main", SQLITE_FCNTL_DATA_VERSION, &donnees) != SQLITE_OK) return { -1, -1 };
        return { sqlite3_column_int(s, 0), donnees };
    }

} // namespace

void BaseImpl::chargeSchema(const QString& seule)
{
    // One table only when the cache is whole and the metadata tables are in it; else all of it.
    const bool partiel = !seule.isEmpty() && schemaCharge
        && tablesParNom.contains(QStringLiteral("msysvzrequetes"));
    // The statements of a partial reload end with this condition on the table's name (?1).
    const auto filtre = [&](const char* colonne) {
        return partiel ? QStringLiteral(" WHERE %1 = ?1 COLLATE NOCASE").arg(QLatin1String(colonne)) : QString();
    };
    const auto prepareFiltre = [&](const QString& sql) {
        sqlite3_stmt* s = prepare(sql);
        if (partiel) lie(s, 1, vb::Variant(seule));
        return s;
    };
    QList<TableMeta> lues;
    QHash<QString, int> parNom;
    QList<RelationMeta> relationsLues;
    QHash<QString, QString> requetesLues;
    bool meta = partiel;
    {
        Curseur s(prepareFiltre(QStringLiteral(
            "SELECT name FROM (SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite\\_%' "
            "ESCAPE '\\')%1 ORDER BY name COLLATE NOCASE").arg(filtre("name"))));
        while (pas(s, QString(), false) == SQLITE_ROW) {
            TableMeta t;
            t.nom = texteColonne(s, 0);
            if (t.nom.startsWith(QLatin1String("MSys"), Qt::CaseInsensitive)) t.attributs = dbSystemObject;
            if (t.nom == QLatin1String("MSysVzRequetes")) meta = true;
            parNom.insert(t.nom.toLower(), lues.size());
            lues.append(t);
        }
    }
    auto tableDe = [&](sqlite3_stmt* s) -> TableMeta* {
        const auto i = parNom.constFind(texteColonne(s, 0).toLower());
        return i == parNom.constEnd() ? nullptr : &lues[*i];
    };
    if (meta) {
        {
            Curseur s(prepareFiltre(QStringLiteral("SELECT Tbl, Nom, Type, Taille, Attributs, Requis, ZeroOk, Defaut "
                                                   "FROM MSysVzChamps%1 ORDER BY Tbl, Ordre")
                    .arg(filtre("Tbl"))));
            while (pas(s, QString(), false) == SQLITE_ROW) {
                TableMeta* t = tableDe(s);
                if (!t) continue;
                ChampMeta c;
                c.nom = texteColonne(s, 1);
                c.type = sqlite3_column_int(s, 2);
                c.taille = sqlite3_column_int(s, 3);
                c.attributs = sqlite3_column_int(s, 4);
                c.requis = sqlite3_column_int(s, 5) != 0;
                c.zeroOk = sqlite3_column_int(s, 6) != 0;
                c.defaut = texteColonne(s, 7);
                t->champs.append(c);
            }
        }
        {
            Curseur s(prepareFiltre(QStringLiteral("SELECT Tbl, Nom, Physique, Primaire, Uniq, IgnoreNuls, Requis, "
                                                   "Champs FROM MSysVzIndex%1 ORDER BY Tbl, Ordre")
                    .arg(filtre("Tbl"))));
            while (pas(s, QString(), false) == SQLITE_ROW) {
                TableMeta* t = tableDe(s);
                if (!t) continue;
                IndexMeta x;
                x.nom = texteColonne(s, 1);
                x.physique = texteColonne(s, 2);
                x.primaire = sqlite3_column_int(s, 3) != 0;
                x.unique = sqlite3_column_int(s, 4) != 0;
                x.ignoreNuls = sqlite3_column_int(s, 5) != 0;
                x.requis = sqlite3_column_int(s, 6) != 0;
                const QString champs = texteColonne(s, 7);
                for (const QString& c : champs.split(QLatin1Char(';'), Qt::SkipEmptyParts))
                    x.champs.append(
                        { c.startsWith(QLatin1Char('-')) ? c.mid(1) : c, c.startsWith(QLatin1Char('-')) });
                t->index.append(x);
            }
        }
        {
            Curseur s(prepareFiltre(QStringLiteral("SELECT Nom, Attributs FROM MSysVzTables%1").arg(filtre("Nom"))));
            while (pas(s, QString(), false) == SQLITE_ROW) {
                if (TableMeta* t = tableDe(s)) t->attributs = sqlite3_column_int(s, 1);
            }
        }
        if (!partiel) {
            {
                Curseur s(prepare(QStringLiteral(
                    "SELECT Nom, Tbl, TblEtr, Attributs, Champs FROM MSysVzRelations ORDER BY Ordre")));
                while (pas(s, QString(), false) == SQLITE_ROW) {
                    RelationMeta r;
                    r.nom = texteColonne(s, 0);
                    r.table = texteColonne(s, 1);
                    r.etrangere = texteColonne(s, 2);
                    r.attributs = sqlite3_column_int(s, 3);
                    const QString champs = texteColonne(s, 4);
                    for (const QString& p : champs.split(QLatin1Char(';'), Qt::SkipEmptyParts))
                        r.champs.append({ p.section(QLatin1Char('='), 0, 0), p.section(QLatin1Char('='), 1) });
                    relationsLues.append(r);
                }
            }
            {
                Curseur s(prepare(QStringLiteral("SELECT Nom, Texte FROM MSysVzRequetes")));
                while (pas(s, QString(), false) == SQLITE_ROW) {
                    const QString nom = texteColonne(s, 0);
                    requetesLues.insert(nom.toLower(), nom + QLatin1Char('\n') + texteColonne(s, 1));
                }
            }
        }
    }
    {
        // The AutoNumber declared INTEGER PRIMARY KEY is the row id: SQLite numbers it itself.
        Curseur s(prepareFiltre(partiel
                ? QStringLiteral("SELECT ?1, name FROM pragma_table_info(?1) WHERE pk = 1 AND upper(type) = 'INTEGER'")
                : QStringLiteral("SELECT m.name, p.name FROM sqlite_master AS m, pragma_table_info(m.name) AS p "
                                 "WHERE m.type = 'table' AND p.pk = 1 AND upper(p.type) = 'INTEGER'")));
        while (pas(s, QString(), false) == SQLITE_ROW)
            if (TableMeta* t = tableDe(s)) t->champRowid = texteColonne(s, 1);
    }
    // Tables made by another program (or the metadata tables themselves): their columns
    // as SQLite declares them.
    for (auto& t : lues) {
        if (!t.champs.isEmpty()) continue;
        Curseur s(prepare(QStringLiteral("SELECT name, type, \"notnull\" FROM pragma_table_info(?1)")));
        lie(s, 1, vb::Variant(t.nom));
        while (pas(s, QString(), false) == SQLITE_ROW) {
            ChampMeta c;
            c.nom = texteColonne(s, 0);
            c.type = typeDeclare(texteColonne(s, 1));
            c.requis = sqlite3_column_int(s, 2) != 0;
            c.zeroOk = true;
            t.champs.append(c);
        }
    }
    if (partiel) {
        // The table in its place of the name order, the others as they were.
        tables.removeIf([&](const TableMeta& t) { return t.nom.compare(seule, Qt::CaseInsensitive) == 0; });
        for (auto& t : lues) {
            const auto place = std::lower_bound(tables.begin(), tables.end(), t,
                [](const TableMeta& a, const TableMeta& b) { return a.nom.compare(b.nom, Qt::CaseInsensitive) < 0; });
            tables.insert(place, std::move(t));
        }
        tablesParNom.clear();
        for (int i = 0; i < tables.size(); ++i)
            tablesParNom.insert(tables[i].nom.toLower(), i);
    } else {
        // Into the same storage, as a reload always did.
        tables.clear();
        for (auto& t : lues)
            tables.append(std::move(t));
        tablesParNom = std::move(parNom);
        relationsMeta = std::move(relationsLues);
        requetes = std::move(requetesLues);
    }
    schemaCharge = true;
    versionSchema = jetsql::nouvelleVersion();
    const auto [schema, donnees] = versionsLues(*this);
    if (schema != versionFichier) oublieProprietes();
    versionFichier = schema;
    if (!partiel) commitsAuChargement = donnees;
    noteCommits(donnees);
}

void BaseImpl::rafraichitSchema()
{
    // Neither the design nor anything else was committed since the whole design was read (the
    // metadata tables included): the cache is the file's.
    const auto [schema, donnees] = versionsLues(*this);
    if (schemaCharge && schema == versionFichier && donnees == commitsAuChargement) return;
    chargeSchema();
}

void BaseImpl::verifieSchema()
{
    verifieOuverte();
    // Inside one read transaction the design cannot change: one look serves all of it (unless
    // an error has ended the transaction meanwhile).
    if (lectureOuverte && schemaVuEnLecture && !sqlite3_get_autocommit(db)) return;
    const auto [schema, donnees] = versionsLues(*this);
    if (schema != versionFichier)
        schemaChange();
    else
        noteCommits(donnees);
    schemaVuEnLecture = lectureOuverte;
}

QString plieAscii(const QString& t)
{
    QString r = t;
    for (QChar& c : r)
        if (c >= u'A' && c <= u'Z') c = QChar(c.unicode() + 32);
    return r;
}

void BaseImpl::noteCommits(qint64 versionDonnees)
{
    // A commit since the last look (another connection's, or this one's) may hold properties.
    if (versionDonnees != versionCommits) oublieProprietes();
    versionCommits = versionDonnees;
}

const QList<ProprieteLocale>& BaseImpl::proprietesDe(const QString& objet)
{
    const QString cle = plieAscii(objet);
    if (const auto i = proprietes.constFind(cle); i != proprietes.constEnd()) return *i;
    QList<ProprieteLocale> l;
    if (tableMeta(QStringLiteral("MSysVzProprietes"))) {
        Curseur s(prepare(
            QStringLiteral("SELECT Nom, Type, Valeur FROM MSysVzProprietes WHERE Objet = ?1 ORDER BY rowid")));
        lie(s, 1, vb::Variant(objet));
        while (pas(s, objet, false) == SQLITE_ROW) {
            ProprieteLocale p;
            p.nom = texteColonne(s, 0);
            p.type = sqlite3_column_int(s, 1);
            p.valeur = lit(s, 2, p.type);
            l.append(p);
        }
    }
    return *proprietes.insert(cle, l);
}

void BaseImpl::schemaChange(const QString& seule)
{
    oublieProprietes();
    // A statement kept from before would show its old columns until its next step.
    for (auto s : std::as_const(requetesLibres))
        sqlite3_finalize(s);
    requetesLibres.clear();
    chargeSchema(seule);
    for (auto& w : recordsets)
        if (auto r = w.lock()) r->pageGeneration = 0;
}

int BaseImpl::versionDesign()
{
    return versionsLues(*this).first;
}

void BaseImpl::schemaChangeTable(const QString& table, int avant)
{
    // Only this connection's one statement changed the design since the cache was read: the
    // table alone is read again. Anything else (another connection's change meanwhile) reads
    // the whole design, as a company's hundreds of tables would otherwise each cost a full read.
    const bool seul = avant == versionFichier && versionDesign() == avant + 1;
    schemaChange(seul ? table : QString());
}

bool BaseImpl::tableExiste(const QString& nom)
{
    Curseur s(prepare(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE")));
    lie(s, 1, vb::Variant(nom));
    return pas(s, QString(), false) == SQLITE_ROW;
}

const TableMeta* BaseImpl::tableMeta(const QString& nom)
{
    QString n = nom.trimmed();
    if (n.startsWith(QLatin1Char('[')) && n.endsWith(QLatin1Char(']'))) n = n.mid(1, n.size() - 2);
    const QString cle = n.toLower();
    for (int essai = 0; essai < 2; ++essai) {
        if (const auto i = tablesParNom.constFind(cle); i != tablesParNom.constEnd()) return &tables[*i];
        if (essai == 0) chargeSchema(); // another connection may have created it
    }
    return nullptr;
}

const TableMeta& BaseImpl::tableMetaOuErreur(const QString& nom, int erreur)
{
    const TableMeta* t = tableMeta(nom);
    if (!t) {
        if (erreur == 3265) leveJet(3265);
        leveJet(erreur, { nom });
    }
    return *t;
}

std::optional<QString> BaseImpl::table(const QString& nom) const
{
    for (const auto& t : tables)
        if (t.nom.compare(nom, Qt::CaseInsensitive) == 0) return t.nom;
    return std::nullopt;
}

QList<jetsql::Colonne> BaseImpl::colonnes(const QString& nom) const
{
    QList<jetsql::Colonne> r;
    for (const auto& t : tables)
        if (t.nom.compare(nom, Qt::CaseInsensitive) == 0)
            for (const auto& c : t.champs)
                r.append({ c.nom, c.type, c.taille, c.compteur() });
    return r;
}

std::optional<QString> BaseImpl::index(const QString& table, const QString& nom) const
{
    for (const auto& t : tables)
        if (t.nom.compare(table, Qt::CaseInsensitive) == 0)
            if (const IndexMeta* i = t.indexNomme(nom)) return i->physique;
    return std::nullopt;
}

std::optional<QString> BaseImpl::requete(const QString& nom) const
{
    const auto it = requetes.constFind(nom.toLower());
    if (it == requetes.constEnd()) return std::nullopt;
    return it.value().section(QLatin1Char('\n'), 1);
}

QString BaseImpl::cheminBase(const QString& nomDansSql) const
{
    // Windows paths as the business code writes them (drive letters, "\" separators, any
    // case) go through the platform's path service, as every other file of the program does.
    return win::cheminLinux(nomDansSql);
}

bool BaseImpl::estCetteBase(const QString& cheminFichier) const
{
    return !cheminCanonique.isEmpty() && QFileInfo(cheminFichier).canonicalFilePath() == cheminCanonique;
}

// ------------------------------------------------------------------ DDL

void BaseImpl::verifieTableLibre(const QString& table)
{
    // Jet refuses to change the design of a table that a recordset of this database has open.
    for (const auto& w : std::as_const(recordsets))
        if (auto r = w.lock(); r && !r->ferme) {
            bool utilise = r->tableBase.compare(table, Qt::CaseInsensitive) == 0;
            for (const auto& c : r->colonnes)
                utilise = utilise || c.tableSource.compare(table, Qt::CaseInsensitive) == 0;
            if (utilise) leveJet(3211, { table });
        }
}

void BaseImpl::enregistreChamp(const QString& table, const ChampMeta& c, int ordre)
{
    Curseur s(
        prepare(QStringLiteral("INSERT OR REPLACE INTO MSysVzChamps VALUES(?1,?2,?3,?4,?5,?6,?7,?8,?9)")));
    lie(s, 1, vb::Variant(table));
    lie(s, 2, vb::Variant(c.nom));
    lie(s, 3, vb::Variant(ordre));
    lie(s, 4, vb::Variant(c.type));
    lie(s, 5, vb::Variant(c.taille));
    lie(s, 6, vb::Variant(c.attributs));
    lie(s, 7, vb::Variant(c.requis ? 1 : 0));
    lie(s, 8, vb::Variant(c.zeroOk ? 1 : 0));
    lie(s, 9, vb::Variant(c.defaut));
    pas(s, table, true);
}

void BaseImpl::creeTable(const TableMeta& t, const QList<std::shared_ptr<FieldImpl>>& champs)
{
    if (t.nom.isEmpty()) leveJet(3301, { QStringLiteral("Name") });
    if (tableExiste(t.nom)) leveJet(3010, { t.nom });
    if (t.champs.isEmpty()) leveJet(3264); // no field defined
    assureMetadonnees();
    if (!schemaCharge || !tablesParNom.contains(QStringLiteral("msysvzrequetes"))) chargeSchema();
    const int avant = versionDesign();
    QStringList cols;
    bool rowidPris = false;
    for (const auto& c : t.champs) {
        const bool pk = c.compteur() && !rowidPris;
        rowidPris = rowidPris || pk;
        cols << declarationColonne(c, pk);
    }
    exec(QStringLiteral("CREATE TABLE ") + quoteNom(t.nom) + QStringLiteral(" (")
            + cols.join(QStringLiteral(", ")) + QLatin1Char(')'),
        true, t.nom);
    for (int i = 0; i < t.champs.size(); ++i)
        enregistreChamp(t.nom, t.champs[i], i);
    if (t.attributs != 0) {
        Curseur s(prepare(QStringLiteral("INSERT OR REPLACE INTO MSysVzTables VALUES(?1, ?2)")));
        lie(s, 1, vb::Variant(t.nom));
        lie(s, 2, vb::Variant(t.attributs));
        pas(s, t.nom, true);
    }
    schemaChangeTable(t.nom, avant);
    for (const auto& i : t.index)
        creeIndex(t.nom, i);
    for (const auto& f : champs)
        if (f->props)
            f->props->attache(
                shared_from_this(), QStringLiteral("F|") + t.nom + QLatin1Char('|') + f->meta.nom);
    oublieProprietes();
}

void BaseImpl::ajouteChamp(const QString& table, const ChampMeta& c)
{
    const TableMeta& t = tableMetaOuErreur(table, 3011);
    if (t.champ(c.nom) >= 0) leveJet(3191, { c.nom });
    const QString nomTable = t.nom;
    verifieTableLibre(nomTable);
    const int ordre = t.champs.size();
    ChampMeta copie = c;
    // SQLite adds no NOT NULL column without a default; Jet's Required is then kept
    // by the engine on each write.
    ChampMeta declare = c;
    if (evalueDefaut(c.defaut, c.type).isEmpty()) declare.requis = false;
    exec(QStringLiteral("ALTER TABLE ") + quoteNom(nomTable) + QStringLiteral(" ADD COLUMN ")
            + declarationColonne(declare, false),
        true, nomTable);
    enregistreChamp(nomTable, copie, ordre);
    schemaChange();
}

void BaseImpl::creeIndex(const QString& table, const IndexMeta& demande)
{
    const TableMeta& t = tableMetaOuErreur(table, 3011);
    if (t.indexNomme(demande.nom)) leveJet(3375, { demande.nom }); // index already exists
    if (demande.primaire)
        for (const auto& i : t.index)
            if (i.primaire) leveJet(3283); // primary key already exists
    if (demande.champs.isEmpty()) leveJet(3264);
    IndexMeta x = demande;
    const QString nomTable = t.nom;
    for (auto& c : x.champs) {
        const int f = t.champ(c.nom);
        if (f < 0) leveJet(3265);
        c.nom = t.champs[f].nom;
    }
    assureMetadonnees();
    // SQLite's index names are per database: prefix the table.
    x.physique = nomTable + QLatin1Char('_') + x.nom;
    for (int n = 2;; ++n) {
        Curseur s(prepare(QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = ?1 COLLATE NOCASE")));
        lie(s, 1, vb::Variant(x.physique));
        if (pas(s, QString(), false) != SQLITE_ROW) break;
        x.physique = nomTable + QLatin1Char('_') + x.nom + QLatin1Char('_') + QString::number(n);
    }
    const int avant = versionDesign();
    exec(sqlCreeIndex(nomTable, x), true, nomTable);
    Curseur s(
        prepare(QStringLiteral("INSERT OR REPLACE INTO MSysVzIndex VALUES(?1,?2,?3,?4,?5,?6,?7,?8,?9)")));
    lie(s, 1, vb::Variant(nomTable));
    lie(s, 2, vb::Variant(x.nom));
    lie(s, 3, vb::Variant(x.physique));
    lie(s, 4, vb::Variant(x.primaire ? 1 : 0));
    lie(s, 5, vb::Variant(x.unique || x.primaire ? 1 : 0));
    lie(s, 6, vb::Variant(x.ignoreNuls ? 1 : 0));
    lie(s, 7, vb::Variant(x.requis || x.primaire ? 1 : 0));
    lie(s, 8, vb::Variant(champsIndexTexte(x.champs)));
    lie(s, 9, vb::Variant(static_cast<int>(t.index.size())));
    pas(s, nomTable, true);
    schemaChangeTable(nomTable, avant);
}

void BaseImpl::supprimeIndex(const QString& table, const QString& nom)
{
    const TableMeta& t = tableMetaOuErreur(table, 3371);
    const IndexMeta* i = t.indexNomme(nom);
    if (!i) leveJet(3265);
    const QString nomTable = t.nom, nomIndex = i->nom;
    verifieTableLibre(nomTable);
    exec(QStringLiteral("DROP INDEX IF EXISTS ") + quoteNom(i->physique), true, nomTable);
    Curseur s(prepare(QStringLiteral("DELETE FROM MSysVzIndex WHERE Tbl = ?1 AND Nom = ?2")));
    lie(s, 1, vb::Variant(nomTable));
    lie(s, 2, vb::Variant(nomIndex));
    pas(s, nomTable, true);
    Curseur p(prepare(QStringLiteral("DELETE FROM MSysVzProprietes WHERE Objet = ?1")));
    lie(p, 1, vb::Variant(QStringLiteral("I|") + nomTable + QLatin1Char('|') + nomIndex));
    pas(p, nomTable, true);
    schemaChange();
}

void BaseImpl::supprimeTable(const QString& nom)
{
    const TableMeta* t = tableMeta(nom);
    if (!t) leveJet(3265);
    if (t->attributs == dbSystemObject) leveJet(3219);
    const QString n = t->nom;
    verifieTableLibre(n);
    exec(QStringLiteral("DROP TABLE ") + quoteNom(n), true, n);
    for (const char* sql : { "DELETE FROM MSysVzChamps WHERE Tbl = ?1",
             "DELETE FROM MSysVzIndex WHERE Tbl = ?1", "DELETE FROM MSysVzTables WHERE Nom = ?1",
             "DELETE FROM MSysVzProprietes WHERE Objet = 'T|' || ?1 OR Objet LIKE 'F|' || ?1 || '|%' "
             "OR Objet LIKE 'I|' || ?1 || '|%'" }) {
        Curseur s(prepare(QString::fromUtf8(sql)));
        lie(s, 1, vb::Variant(n));
        pas(s, n, true);
    }
    schemaChange();
}

void BaseImpl::renommeTable(const QString& ancien, const QString& nouveau)
{
    // The name kept before the next look-up, which may read the design again.
    const QString a = tableMetaOuErreur(ancien, 3011).nom;
    if (tableMeta(nouveau) && nouveau.compare(ancien, Qt::CaseInsensitive) != 0) leveJet(3012, { nouveau });
    verifieTableLibre(a);
    auto renomme = [&](const QString& de, const QString& vers) {
        exec(QStringLiteral("ALTER TABLE ") + quoteNom(de) + QStringLiteral(" RENAME TO ") + quoteNom(vers),
            true, a);
    };
    if (a.compare(nouveau, Qt::CaseInsensitive) == 0) {
        // Only the case changes: SQLite sees the same name, so the table goes through another.
        const QString passage = QStringLiteral("MSysVzRenomme_") + a;
        renomme(a, passage);
        renomme(passage, nouveau);
    } else {
        renomme(a, nouveau);
    }
    for (const char* sql :
        { "UPDATE MSysVzChamps SET Tbl = ?2 WHERE Tbl = ?1", "UPDATE MSysVzIndex SET Tbl = ?2 WHERE Tbl = ?1",
            "UPDATE MSysVzTables SET Nom = ?2 WHERE Nom = ?1",
            "UPDATE MSysVzRelations SET Tbl = ?2 WHERE Tbl = ?1",
            "UPDATE MSysVzRelations SET TblEtr = ?2 WHERE TblEtr = ?1",
            "UPDATE MSysVzProprietes SET Objet = substr(Objet, 1, 2) || ?2 || substr(Objet, 3 + length(?1)) "
            "WHERE Objet = 'T|' || ?1 OR Objet LIKE 'F|' || ?1 || '|%' OR Objet LIKE 'I|' || ?1 || '|%'" }) {
        Curseur s(prepare(QString::fromUtf8(sql)));
        lie(s, 1, vb::Variant(a));
        lie(s, 2, vb::Variant(nouveau));
        pas(s, a, true);
    }
    schemaChange();
}

void BaseImpl::ordonneChamps(const QString& table, const QStringList& noms)
{
    // A copy: the design is read again before this ends.
    const TableMeta t = tableMetaOuErreur(table, 3011);
    const QString nomTable = t.nom;
    QList<ChampMeta> champs;
    QList<bool> pris(t.champs.size(), false);
    for (const QString& nom : noms) {
        const int i = t.champ(nom);
        if (i < 0) leveJet(3265);
        if (pris[i]) leveJet(3191, { t.champs[i].nom });
        pris[i] = true;
        champs.append(t.champs[i]);
    }
    if (champs.size() != t.champs.size()) leveJet(3265);
    verifieTableLibre(nomTable);

    // The columns as SQLite holds them: NOT NULL where the file says so, not where the design
    // does (a required field added to a table with rows and no default stays open to Null, and
    // the rows that have it must come over as they are).
    QStringList physiques;
    QHash<QString, bool> nonNul;
    bool aliasRowid = false;
    {
        Curseur s(prepare(QStringLiteral("SELECT name, \"notnull\", pk FROM pragma_table_info(?1)")));
        lie(s, 1, vb::Variant(nomTable));
        while (pas(s, nomTable, false) == SQLITE_ROW) {
            const QString nom = texteColonne(s, 0);
            physiques << nom.toLower();
            nonNul.insert(nom.toLower(), sqlite3_column_int(s, 1) != 0);
            aliasRowid = aliasRowid || sqlite3_column_int(s, 2) != 0;
        }
    }
    QStringList voulus;
    for (const auto& c : std::as_const(champs))
        voulus << c.nom.toLower();
    QStringList ordreMeta;
    for (const auto& c : t.champs)
        ordreMeta << c.nom.toLower();
    if (voulus == physiques && voulus == ordreMeta) return;

    avantEcriture();
    commence();
    auto retour = qScopeGuard([&] { annule(); });
    // The AutoNumber counter goes on from where it was, even past rows deleted since.
    std::optional<qint64> sequence;
    if (tableExiste(QStringLiteral("sqlite_sequence"))) {
        Curseur s(prepare(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?1")));
        lie(s, 1, vb::Variant(nomTable));
        if (pas(s, nomTable, false) == SQLITE_ROW) sequence = sqlite3_column_int64(s, 0);
    }
    const QString passage = QStringLiteral("MSysVzOrdre_") + nomTable;
    if (tableExiste(passage)) leveJet(3010, { passage });
    QStringList declarations, colonnes;
    bool rowidPris = false;
    for (const auto& c : std::as_const(champs)) {
        ChampMeta declare = c;
        declare.requis = nonNul.value(c.nom.toLower());
        const bool pk = c.compteur() && !rowidPris;
        rowidPris = rowidPris || pk;
        declarations << declarationColonne(declare, pk);
        colonnes << quoteNom(c.nom);
    }
    exec(QStringLiteral("CREATE TABLE ") + quoteNom(passage) + QStringLiteral(" (")
            + declarations.join(QStringLiteral(", ")) + QLatin1Char(')'),
        true, nomTable);
    // The row ids go over too: bookmarks and the order of a table without a key stay the same.
    const QString liste
        = (aliasRowid ? QString() : QStringLiteral("rowid, ")) + colonnes.join(QStringLiteral(", "));
    exec(QStringLiteral("INSERT INTO ") + quoteNom(passage) + QStringLiteral(" (") + liste
            + QStringLiteral(") SELECT ") + liste + QStringLiteral(" FROM ") + quoteNom(nomTable),
        true, nomTable);
    exec(QStringLiteral("DROP TABLE ") + quoteNom(nomTable), true, nomTable);
    exec(QStringLiteral("ALTER TABLE ") + quoteNom(passage) + QStringLiteral(" RENAME TO ")
            + quoteNom(nomTable),
        true, nomTable);
    for (const auto& x : t.index)
        exec(sqlCreeIndex(nomTable, x), true, nomTable);
    if (sequence) {
        Curseur s(prepare(QStringLiteral("UPDATE sqlite_sequence SET seq = max(seq, ?2) WHERE name = ?1")));
        lie(s, 1, vb::Variant(nomTable));
        lie(s, 2, vb::Variant(static_cast<long long>(*sequence)));
        pas(s, nomTable, true);
        if (sqlite3_changes(db) == 0) {
            Curseur n(prepare(QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES (?1, ?2)")));
            lie(n, 1, vb::Variant(nomTable));
            lie(n, 2, vb::Variant(static_cast<long long>(*sequence)));
            pas(n, nomTable, true);
        }
    }
    for (int i = 0; i < champs.size(); ++i) {
        Curseur s(prepare(QStringLiteral("UPDATE MSysVzChamps SET Ordre = ?3 WHERE Tbl = ?1 AND Nom = ?2")));
        lie(s, 1, vb::Variant(nomTable));
        lie(s, 2, vb::Variant(champs[i].nom));
        lie(s, 3, vb::Variant(i));
        pas(s, nomTable, true);
    }
    valide();
    retour.dismiss();
    apresEcriture();
    schemaChange();
}

// ------------------------------------------------------------------ Execute

void BaseImpl::executeJet(
    const QString& sql, int options, const QHash<QString, vb::Variant>& parametres, long* affectes)
{
    avantLecture();
    interromptLecture(); // a write: translated on the design as it now stands
    verifieSchema();
    const jetsql::Statement st = jetsql::translate(sql, *this);
    if (affectes) *affectes = 0;
    auto creeDepuisDdl = [&](const QString& nom, const QList<jetsql::ChampDdl>& champs,
                             const QList<jetsql::IndexDdl>& index) {
        TableMeta t;
        t.nom = nom;
        for (const auto& c : champs) {
            ChampMeta m;
            m.nom = c.nom;
            m.type = c.type;
            m.taille = c.type == dbText ? (c.taille > 0 ? c.taille : 255) : c.taille;
            m.requis = c.requis;
            m.zeroOk = false;
            if (c.compteur) m.attributs |= dbAutoIncrField;
            t.champs.append(m);
        }
        for (const auto& i : index) {
            IndexMeta x;
            x.nom = i.nom;
            x.primaire = i.primaire;
            x.unique = i.unique;
            x.ignoreNuls = i.ignoreNuls;
            x.requis = i.interditNuls;
            for (const auto& c : i.champs)
                x.champs.append({ c.nom, c.descendant });
            t.index.append(x);
        }
        creeTable(t, {});
    };
    auto indexDepuisDdl = [](const jetsql::IndexDdl& i) {
        IndexMeta x;
        x.nom = i.nom;
        x.primaire = i.primaire;
        x.unique = i.unique;
        x.ignoreNuls = i.ignoreNuls;
        x.requis = i.interditNuls;
        for (const auto& c : i.champs)
            x.champs.append({ c.nom, c.descendant });
        return x;
    };
    switch (st.genre) {
    case jetsql::Genre::Select:
        leveJet(3065);
    case jetsql::Genre::CreateTable:
        creeDepuisDdl(st.table, st.champs, st.index);
        return;
    case jetsql::Genre::CreateIndex:
        for (const auto& i : st.index)
            creeIndex(i.table.isEmpty() ? st.table : i.table, indexDepuisDdl(i));
        return;
    case jetsql::Genre::DropTable: {
        if (!tableMeta(st.table)) leveJet(3376, { st.table });
        supprimeTable(st.table);
        return;
    }
    case jetsql::Genre::DropIndex:
        for (const auto& i : st.index)
            supprimeIndex(i.table.isEmpty() ? st.table : i.table, i.nom);
        return;
    case jetsql::Genre::AlterTable: {
        for (const auto& c : st.champs) {
            ChampMeta m;
            m.nom = c.nom;
            m.type = c.type;
            m.taille = c.type == dbText ? (c.taille > 0 ? c.taille : 255) : c.taille;
            m.requis = c.requis;
            ajouteChamp(st.table, m);
        }
        for (const QString& c : st.champsSupprimes) {
            const TableMeta& t = tableMetaOuErreur(st.table, 3011);
            const QString nomTable = t.nom;
            exec(QStringLiteral("ALTER TABLE ") + quoteNom(nomTable) + QStringLiteral(" DROP COLUMN ")
                    + quoteNom(c),
                true, nomTable);
            Curseur s(prepare(QStringLiteral("DELETE FROM MSysVzChamps WHERE Tbl = ?1 AND Nom = ?2")));
            lie(s, 1, vb::Variant(nomTable));
            lie(s, 2, vb::Variant(c));
            pas(s, nomTable, true);
            schemaChange();
        }
        for (const auto& i : st.index)
            creeIndex(st.table, indexDepuisDdl(i));
        return;
    }
    case jetsql::Genre::SelectInto:
        if (tableMeta(st.table)) leveJet(3010, { st.table });
        creeDepuisDdl(st.table, st.champs, {});
        break;
    default:
        break;
    }
    // DML: without dbFailOnError Jet carries on past the rows it cannot write.
    QString texte = st.sql;
    if (!(options & dbFailOnError)) {
        const QString debut = texte.trimmed().left(7).toUpper();
        const int p = texte.indexOf(QRegularExpression(QStringLiteral("\\S")));
        if (debut.startsWith(QLatin1String("INSERT ")))
            texte.insert(p + 6, QStringLiteral(" OR IGNORE"));
        else if (debut.startsWith(QLatin1String("UPDATE ")))
            texte.insert(p + 6, QStringLiteral(" OR IGNORE"));
    }
    avantEcriture();
    QStringList alias;
    auto detache = [&] {
        for (const QString& a : alias)
            sqlite3_exec(db, (QStringLiteral("DETACH DATABASE ") + quoteNom(a)).toUtf8().constData(), nullptr,
                nullptr, nullptr);
    };
    sqlite3_stmt* s = nullptr;
    // On every way out the statement and the attached files go; a failed run also forgets what
    // the connection knew of the design, which it may have changed.
    auto libere = qScopeGuard([&] {
        sqlite3_finalize(s);
        detache();
    });
    auto oublie = qScopeGuard([&] {
        ++generation;
        oublieProprietes();
    });
    {
        for (const auto& a : st.attaches) {
            Curseur at(prepare(QStringLiteral("ATTACH DATABASE ?1 AS ") + quoteNom(a.alias)));
            lie(at, 1, vb::Variant(a.chemin));
            pas(at, a.chemin, false);
            alias << a.alias;
        }
        // A statement run again (the same text, no attached database) is taken prepared.
        const bool reprise = st.attaches.isEmpty();
        s = reprise ? prendRequete(texte) : prepareNeuf(texte);
        int manquants = 0;
        for (int i = 0; i < st.parametres.size(); ++i) {
            const auto it = parametres.constFind(st.parametres[i].toLower());
            if (it == parametres.constEnd())
                ++manquants;
            else
                lie(s, i + 1, it.value());
        }
        if (manquants > 0) leveJet(3061, { QString::number(manquants) });
        while (pas(s, sql, true) == SQLITE_ROW) { }
        if (affectes) *affectes = sqlite3_changes(db);
        if (reprise) {
            rendRequete(texte, s);
            s = nullptr;
        }
    }
    oublie.dismiss();
    libere.dismiss();
    sqlite3_finalize(s);
    detache();
    apresEcriture(sql);
}

// ------------------------------------------------------------------ engine state

Etat& etat()
{
    static Etat e;
    return e;
}

} // namespace dao::detail

namespace dao {

LectureGroupee::LectureGroupee(const Database& db)
    : m_b(db.pimpl())
{
    if (!m_b) return;
    try {
        m_b->commenceLecture();
    } catch (const vb::Erreur&) {
        // A closed database: its reads will say so.
    }
}

LectureGroupee::~LectureGroupee()
{
    if (!m_b) return;
    try {
        m_b->finitLecture();
    } catch (...) {
    }
}

EtatFichier etatFichier(const Database& db)
{
    const auto& b = db.pimpl();
    if (!b || !b->db) return {};
    b->verifieSchema();
    return { b->identite, static_cast<quint64>(b->versionCommits), b->generation };
}

} // namespace dao
