// Recordsets. Table-type recordsets walk a table in the order of a Jet index by keyed
// queries (the current row's key, then "the rows after it"), read a page at a time, so
// that no statement stays open between two calls and other connections are never
// blocked by a reader. Dynasets, snapshots and forward-only recordsets read their query
// as the caller moves; a dynaset re-reads a row from its table when the file has changed.

#include "platform/codepage/codepage.h"
#include "platform/dao/compteur.h"
#include "platform/dao/erreurs.h"
#include "platform/dao/fichier.h"
#include "platform/dao/interne.h"
#include "platform/jetsql/collation.h"
#include "platform/jetsql/jetsql.h"
#include "platform/vb/attente.h"
#include "platform/vb/erreur.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QtEndian>
#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <ctime>
#include <mutex>
#include <sqlite3.h>

namespace dao {

using namespace detail;

namespace detail {

    namespace {

        constexpr int kPremierLot = 64; // rows read at open, so that small queries free the file at once

        // Puts a little-endian number back together from at most `octets` bytes; a shorter array
        // gives the bytes it has and the rest stay zero. The bytes 02 01 00 00 give 258. The cast
        // to unsigned char comes before the widening because a signed char of 0xFF would spread
        // ones over the upper bits.
        quint64 litLe(const QByteArray& b, int octets)
        {
            quint64 v = 0;
            for (int i = 0; i < octets && i < b.size(); ++i)
                v |= static_cast<quint64>(static_cast<unsigned char>(b[i])) << (8 * i);
            return v;
        }

        // Compares two values as they are held, without conversion. Values of different kinds are
        // equal only when both are without content, so Null matches Empty, while an integer 5 and
        // a Double 5 count as different. update() relies on this both to find another user's
        // change and to leave out columns whose value has not moved.
        bool memeValeur(const vb::Variant& a, const vb::Variant& b)
        {
            if (a.kind() != b.kind())
                return (a.isNull() || a.isEmpty()) == (b.isNull() || b.isEmpty())
                    && (a.isNull() || a.isEmpty());
            switch (a.kind()) {
            case vb::Kind::String:
                return a.texteBrut() == b.texteBrut();
            case vb::Kind::Bytes:
                return a.octetsBrut() == b.octetsBrut();
            case vb::Kind::Single:
            case vb::Kind::Double:
            case vb::Kind::Date:
                return a.reelBrut() == b.reelBrut();
            default:
                return a.entierBrut() == b.entierBrut();
            }
        }

    } // namespace

    // Gives one number standing for the state of the file as this connection knows it. Rows of a
    // dynaset are stamped with it when read, and a stamp that differs later means the row must be
    // read again. SQLite's data_version moves when another connection commits but not for this
    // connection's own writes, which is why `generation` is mixed in.
    quint64 BaseImpl::empreinte()
    {
        // The coarse clock (a few ms of resolution) is read without a system call: a walk asks
        // for the state at each row.
        timespec t {};
        clock_gettime(CLOCK_MONOTONIC_COARSE, &t);
        const qint64 maintenant = static_cast<qint64>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
        if (rafraichiVu != etat().rafraichissement || sondage < 0
            || maintenant - sondage >= DBEngine().pageTimeout) {
            rafraichiVu = etat().rafraichissement;
            sondage = maintenant;
            Curseur s(prepare(QStringLiteral("PRAGMA data_version")));
            if (sqlite3_step(s) == SQLITE_ROW)
                versionDonnees = static_cast<quint64>(sqlite3_column_int64(s, 0));
        }
        // The data version fills the upper half so that the two counters do not cancel each other:
        // version 3 with generation 5 gives 0x300000005.
        return generation ^ (versionDonnees << 32);
    }

    // ------------------------------------------------------------------ row store

    namespace {

        // A value in the store: its kind, then 8 bytes for a number, or a length and the bytes
        // of a text (UTF-8) or binary. A null pointer from SQLite stays one, so that the value
        // reads back exactly as `lit` reads it from the statement.
        enum Etiquette : char { kNul, kEntier, kReel, kTexte, kTexteNul, kOctets, kOctetsNul };

        // Numbers in the store follow a one-byte tag, so they lie at unaligned addresses; copying
        // the bytes out is the defined way to read them, where a cast pointer would not be.
        template <typename T> T litBrut(const char* p)
        {
            T v;
            std::memcpy(&v, p, sizeof(T));
            return v;
        }

        // Steps from one stored value to the next by the length its tag implies. A number takes 9
        // bytes, the text "abc" takes 8 (the tag, a four-byte length, three characters), and the
        // null forms take the tag alone. The sizes here must match what Magasin::encode writes, or
        // every later column of the row is misread.
        const char* apres(const char* p)
        {
            switch (*p) {
            case kEntier:
            case kReel:
                return p + 1 + 8;
            case kTexte:
            case kOctets:
                return p + 1 + 4 + litBrut<std::int32_t>(p + 1);
            default:
                return p + 1;
            }
        }

        // Turns stored bytes back into a Variant for a column of the given type. Numbers go
        // through depuisNombre with both their integer and their real form and a flag telling
        // which one was stored, so that the column's type decides the final kind.
        vb::Variant decode(const char* p, int type)
        {
            switch (*p) {
            case kEntier: {
                const auto i = litBrut<std::int64_t>(p + 1);
                return depuisNombre(i, static_cast<double>(i), true, type);
            }
            case kReel: {
                const auto d = litBrut<double>(p + 1);
                return depuisNombre(entierDeReel(d), d, false, type);
            }
            case kTexte:
                return vb::Variant(QString::fromUtf8(p + 5, litBrut<std::int32_t>(p + 1)));
            case kTexteNul:
                return vb::Variant(QString::fromUtf8(nullptr, 0));
            case kOctets:
                return vb::Variant::bytes(QByteArray(p + 5, litBrut<std::int32_t>(p + 1)));
            case kOctetsNul:
                return vb::Variant::bytes(QByteArray());
            default:
                return vb::Variant(vb::Null);
            }
        }

    } // namespace

    // A statement still open here is finalized, not given back to the connection as avance() and
    // laisseLaSuite() do, since the store holds no connection. Finalizing a null statement does
    // nothing.
    Magasin::~Magasin()
    {
        sqlite3_finalize(stmt);
    }

    // Reserves n bytes at the end of the row being written. `utilise` is how much of the last
    // block is taken and `debutLigne` where the current row starts in it. A later call may move
    // the row to another block, so the returned pointer must be filled before the next call, and
    // the row's own address taken only once the whole row is written.
    char* Magasin::place(std::size_t n)
    {
        if (blocs.empty() || blocs.back().taille() - utilise < n) {
            // The row moves whole to a new block: a row's bytes never straddle two blocks.
            const std::size_t deja = blocs.empty() ? 0 : utilise - debutLigne;
            // Twice the need is asked for, so that a large row written value by value moves few
            // times. With 100 bytes written and 900 more wanted, the need is 1000 and the block
            // asked for 2000; Bloc raises that to kTailleBloc when it is smaller.
            Bloc b(2 * (deja + n));
            if (deja) std::memcpy(b.donnees(), blocs.back().donnees() + debutLigne, deja);
            blocs.push_back(std::move(b));
            debutLigne = 0;
            utilise = deja;
        }
        char* p = blocs.back().donnees() + utilise;
        utilise += n;
        return p;
    }

    void Magasin::encode(sqlite3_stmt* s, int col, int type)
    {
        // As `lit` reads it: a text type reads every value as its text. Written straight into
        // the block, a value at a time, from one look-up of the column's value.
        sqlite3_value* v = sqlite3_column_value(s, col);
        const int stockage = sqlite3_value_type(v);
        auto octets = [&](Etiquette e, const void* o) {
            // SQLite gives a null pointer for a binary of zero length, so an empty binary is
            // stored as its tag alone and reads back as an empty array.
            if (!o) {
                *place(1) = e == kTexte ? kTexteNul : kOctetsNul;
                return;
            }
            // The length is asked for after the text pointer was obtained: fetching the text may
            // convert the value to UTF-8, and the byte count must be that of the converted form.
            const auto n = static_cast<std::int32_t>(sqlite3_value_bytes(v));
            char* p = place(5 + static_cast<std::size_t>(n));
            *p = e;
            std::memcpy(p + 1, &n, 4);
            std::memcpy(p + 5, o, static_cast<std::size_t>(n));
        };
        // Both number forms must be exactly eight bytes wide, since `apres` skips eight bytes
        // after the tag without looking further; the assertion stops the build if a call passes
        // another size.
        auto nombre = [&](Etiquette e, const auto& x) {
            static_assert(sizeof(x) == 8);
            char* p = place(9);
            *p = e;
            std::memcpy(p + 1, &x, 8);
        };
        if (stockage == SQLITE_NULL)
            *place(1) = kNul;
        else if (stockage == SQLITE_TEXT || typeTexte(type))
            octets(kTexte, sqlite3_value_text(v));
        else if (stockage == SQLITE_INTEGER)
            nombre(kEntier, static_cast<std::int64_t>(sqlite3_value_int64(v)));
        else if (stockage == SQLITE_FLOAT)
            nombre(kReel, sqlite3_value_double(v));
        else
            octets(kOctets, sqlite3_value_blob(v));
    }

    namespace {

        // The blocks given back, for the next stores: at most kBlocsGardes (8 MB).
        struct BlocsLibres
        {
            // The pool is one for the whole process, so the lock covers stores used on different
            // threads.
            std::mutex verrou;
            std::vector<char*> libres;
        };
        constexpr std::size_t kBlocsGardes = 128;

        BlocsLibres& blocsLibres()
        {
            static auto* b = new BlocsLibres; // never destroyed: stores may outlive static destruction
            return *b;
        }

    } // namespace

    // Gives a block of at least kTailleBloc bytes, its content not initialized. Only blocks of
    // exactly that size come from the pool; a larger one, made for a big row, is allocated for
    // itself. That is what lets the pool keep bare pointers without their sizes.
    Bloc::Bloc(std::size_t taille)
        : m_taille(std::max(taille, kTailleBloc))
    {
        if (m_taille == kTailleBloc) {
            BlocsLibres& b = blocsLibres();
            std::lock_guard<std::mutex> garde(b.verrou);
            if (!b.libres.empty()) {
                m_p = b.libres.back();
                b.libres.pop_back();
                return;
            }
        }
        m_p = new char[m_taille];
    }

    // Gives the memory back to the pool when the block has the standard size and fewer than
    // kBlocsGardes are waiting there, and frees it otherwise. A block that holds no memory has
    // nothing to return.
    Bloc::~Bloc()
    {
        if (!m_p) return;
        if (m_taille == kTailleBloc) {
            BlocsLibres& b = blocsLibres();
            std::lock_guard<std::mutex> garde(b.verrou);
            if (b.libres.size() < kBlocsGardes) {
                b.libres.push_back(m_p);
                return;
            }
        }
        delete[] m_p;
    }

    // Copies the row the statement stands on into the blocks. It has to run before the statement
    // is stepped, reset or given back, because the column values belong to SQLite and are gone
    // after that.
    void Magasin::copieDerniere()
    {
        derniereSurCurseur = false;
        // The row on the statement may have been dropped already by oublieAvant(), and then there
        // is nothing to copy.
        if (lignes.empty()) return;
        const int debut = avecRowid ? 1 : 0;
        debutLigne = utilise;
        for (size_t i = 0; i < types.size(); ++i)
            encode(stmt, static_cast<int>(i) + debut, types[i]);
        // A row without columns writes nothing, yet the next line needs a block to point into;
        // asking for zero bytes makes sure one exists.
        if (types.empty()) place(0);
        // The address is worked out after the last value is encoded, as place() may have moved the
        // row to a new block on the way.
        lignes.back().octets = blocs.back().donnees() + debutLigne;
        debutLigne = utilise;
    }

    // Reads one more row from the statement and adds it to the store with the given stamp. Returns
    // false when there is no statement or no row left, and raises on an SQLite error. At the end
    // `stmt` becomes null, which is how atteint() and RecordCount() know that the store is
    // complete.
    bool Magasin::avance(BaseImpl& b, quint64 empreinte)
    {
        if (!stmt) return false;
        if (derniereSurCurseur) copieDerniere();
        const int rc = sqlite3_step(stmt);
        b.verrous.finAttente();
        if (rc == SQLITE_ROW) {
            Entree e;
            e.rowid = avecRowid ? sqlite3_column_int64(stmt, 0) : 0;
            e.lue = empreinte;
            lignes.push_back(e);
            // A forward-only read leaves the row on the statement and has its values read from
            // there. The copy is made only if the row is still wanted when the statement moves on.
            if (surPlace)
                derniereSurCurseur = true;
            else
                copieDerniere();
            return true;
        }
        sqlite3_stmt* s = stmt;
        stmt = nullptr;
        if (rc == SQLITE_DONE) {
            // A statement with a kept text goes back to the connection to serve the next opening
            // of the same query; one without, such as a read over attached files, is finalized.
            if (sqlRendu.isEmpty())
                sqlite3_finalize(s);
            else
                b.rendRequete(sqlRendu, s);
            return false;
        }
        // The error code is taken before the statement is finalized, as it belongs to the
        // connection and later calls on it may replace it.
        const int code = sqlite3_extended_errcode(b.db);
        sqlite3_finalize(s);
        leveSqlite(b.db, code, QString(), false, b.verrous.ecrivain());
    }

    // Ends the read where it stands. The rows already read stay available, those not yet read will
    // not come, and total() is final from here on. The row still on the statement is copied first,
    // since the statement is about to be used by someone else.
    void Magasin::laisseLaSuite(BaseImpl& b)
    {
        if (!stmt) return;
        if (derniereSurCurseur) copieDerniere();
        derniereSurCurseur = false;
        sqlite3_stmt* s = stmt;
        stmt = nullptr;
        if (sqlRendu.isEmpty())
            sqlite3_finalize(s);
        else
            b.rendRequete(sqlRendu, s);
    }

    // Reads all the remaining rows and stamps them with the same state. At its end the statement
    // is released, so the file is no longer held by this read.
    void Magasin::vide(BaseImpl& b, quint64 empreinte)
    {
        while (avance(b, empreinte)) { }
    }

    // Finds a column by walking over the values before it, as their lengths differ. The cost grows
    // with the column's place, which is why valeurs() goes through the row once instead of calling
    // this for each column.
    const char* Magasin::debutValeur(const Entree& e, int col) const
    {
        const char* p = e.octets;
        for (int i = 0; i < col; ++i)
            p = apres(p);
        return p;
    }

    // Gives one value of the row at position p, which must lie between `decalage` and total().
    // Positions count from the first row of the recordset, so with 10 rows dropped position 12 is
    // the third entry kept. Values put in `detail` come first, because they replace the bytes read
    // at the start; then the statement, if the row is still on it; then the blocks.
    vb::Variant Magasin::valeur(long p, int col) const
    {
        const Entree& e = lignes[static_cast<size_t>(p - decalage)];
        if (e.detaillee) return detail.at(p)[static_cast<size_t>(col)];
        if (surCurseur(p)) return lit(stmt, col + (avecRowid ? 1 : 0), types[static_cast<size_t>(col)]);
        return decode(debutValeur(e, col), types[static_cast<size_t>(col)]);
    }

    // Fills v with the whole row in one pass over its bytes. The vector is resized and
    // overwritten, so a caller that goes through many rows, as find() does, keeps the same
    // storage.
    void Magasin::valeurs(long p, std::vector<vb::Variant>& v) const
    {
        const Entree& e = lignes[static_cast<size_t>(p - decalage)];
        if (e.detaillee) {
            v = detail.at(p);
            return;
        }
        v.resize(types.size());
        if (surCurseur(p)) {
            for (size_t i = 0; i < types.size(); ++i)
                v[i] = lit(stmt, static_cast<int>(i) + (avecRowid ? 1 : 0), types[i]);
            return;
        }
        const char* o = e.octets;
        for (size_t i = 0; i < types.size(); ++i) {
            v[i] = decode(o, types[i]);
            o = apres(o);
        }
    }

    // Makes an independent copy of the row with its marks. Changing the copy changes nothing in
    // the store until remplace() puts it back.
    Ligne Magasin::ligne(long p) const
    {
        const Entree& e = lignes[static_cast<size_t>(p - decalage)];
        Ligne l;
        l.rowid = e.rowid;
        l.lue = e.lue;
        l.supprimee = e.supprimee;
        valeurs(p, l.valeurs);
        return l;
    }

    // Keeps the count of deleted rows in step with the marks. The count moves only when the mark
    // really changes, so marking a row twice does not take it twice from RecordCount().
    void Magasin::marque(Entree& e, bool supprimee)
    {
        if (e.supprimee != supprimee) supprimees += supprimee ? 1 : -1;
        e.supprimee = supprimee;
    }

    // Puts back a row that was re-read, edited or deleted. With `avecValeurs` its values go to
    // `detail`, which from then on hides the encoded bytes. Without it only the marks change and
    // the former values stay, as when the row is found to be gone.
    void Magasin::remplace(long p, const Ligne& l, bool avecValeurs)
    {
        Entree& e = entree(p);
        e.rowid = l.rowid;
        e.lue = l.lue;
        marque(e, l.supprimee);
        if (avecValeurs) {
            detail[p] = l.valeurs;
            e.detaillee = true;
        }
    }

    void Magasin::ajoute(Ligne&& l)
    {
        Entree e;
        e.rowid = l.rowid;
        e.lue = l.lue;
        e.detaillee = true;
        // total() is the position the new row will have only as long as the row is not yet in the
        // list, so its values are filed before it is added.
        detail[total()] = std::move(l.valeurs);
        lignes.push_back(e);
        marque(lignes.back(), l.supprimee);
    }

    // Drops the rows before position p. The positions of the others do not change, because
    // `decalage` grows by one for each row dropped; a position below it can no longer be reached.
    void Magasin::oublieAvant(long p)
    {
        if (p <= decalage) return;
        while (decalage < p && !lignes.empty()) {
            // When the last row goes, the one on the statement goes with it and needs no copy at
            // the next step.
            if (lignes.size() == 1) derniereSurCurseur = false;
            // Clearing the mark takes a deleted row out of the count before its entry disappears.
            marque(lignes.front(), false);
            if (lignes.front().detaillee) detail.erase(decalage);
            lignes.pop_front();
            ++decalage;
        }
        // The blocks before the first row kept are done with: rows are written in order.
        const char* premier = nullptr;
        // A row with values in `detail` no longer needs its bytes, so it does not hold a block
        // back.
        for (size_t i = 0; i < lignes.size(); ++i)
            if (!lignes[i].detaillee && lignes[i].octets) {
                premier = lignes[i].octets;
                break;
            }
        // One block is kept in all cases, since `utilise` and `debutLigne` describe the last one
        // and the next row is written there.
        while (blocs.size() > 1 && !(premier && blocs.front().contient(premier)))
            blocs.pop_front();
    }

    void Magasin::efface()
    {
        derniereSurCurseur = false;
        lignes.clear();
        blocs.clear();
        utilise = debutLigne = 0;
        detail.clear();
        supprimees = 0;
        decalage = 0;
    }

    // ------------------------------------------------------------------ opening

    RecordsetImpl::~RecordsetImpl()
    {
        // A recordset released in the middle of an edit gives its record lock back, so that the
        // row does not stay held.
        libereVerrou();
    }

    // Opens a source that may be a table name, a saved query name or SQL text. The steps are: tell
    // which it is, settle the type, build the columns when it is a table, read the first rows,
    // then index the column names and enter the recordset in the connection's list. A failure on
    // the way raises before the recordset is listed.
    std::shared_ptr<RecordsetImpl> ouvreRecordset(const std::shared_ptr<BaseImpl>& base,
        const QString& source, int type, int options, int verrouillage,
        const QHash<QString, vb::Variant>& parametres)
    {
        base->avantLecture();
        base->verifieSchema();
        auto r = std::make_shared<RecordsetImpl>();
        r->base = base;
        r->source = source;
        r->options = options;
        r->pessimiste = verrouillage != dbOptimistic;
        QString src = source.trimmed();
        // Brackets are taken off only when the source holds a single pair around it all: [Clients]
        // becomes Clients, while a text with a second opening bracket is left as it is.
        if (src.startsWith(QLatin1Char('[')) && src.endsWith(QLatin1Char(']'))
            && src.count(QLatin1Char('[')) == 1)
            src = src.mid(1, src.size() - 2);
        // A source with white space in it is taken as SQL; only one without is looked up as a
        // table and then as a saved query.
        const bool simpleNom = std::none_of(src.cbegin(), src.cend(), [](QChar c) { return c.isSpace(); });
        const TableMeta* t = simpleNom ? base->tableMeta(src) : nullptr;
        QString jet = src;
        if (!t && simpleNom)
            if (auto q = base->requete(src)) jet = *q;
        // With no type asked for, a table opens as table-type and anything else as a dynaset. The
        // forward-only option then overrides the type, even one given explicitly.
        if (type == 0) type = t ? dbOpenTable : dbOpenDynaset;
        if (options & dbForwardOnly) type = dbOpenForwardOnly;
        if (type != dbOpenTable && type != dbOpenDynaset && type != dbOpenSnapshot
            && type != dbOpenForwardOnly)
            leveJet(3001);
        if (!t && simpleNom && jet == src && !src.startsWith(QLatin1String("TRANSFORM"), Qt::CaseInsensitive))
            leveJet(3078, { src }); // neither a table nor a saved query
        // Table-type navigation builds its own keyed queries on a table, so it cannot be had for a
        // query.
        if (type == dbOpenTable && !t) leveJet(3219);
        r->type = type;
        // Read-only can come from the options, from the lock argument or from the connection
        // itself; one of them is enough.
        const bool lecture = (options & dbReadOnly) || verrouillage == dbReadOnly || base->lectureSeule;
        if (t) {
            r->tableBase = t->nom;
            for (int i = 0; i < t->champs.size(); ++i) {
                const ChampMeta& c = t->champs[i];
                Colonne col;
                col.nom = c.nom;
                col.type = c.type;
                col.taille = c.taille;
                col.attributs = c.attributs;
                col.tableSource = t->nom;
                col.champSource = c.nom;
                col.champTable = i;
                r->colonnes.push_back(col);
            }
            r->modifiable = !lecture && (type == dbOpenTable || type == dbOpenDynaset);
        }
        if (type == dbOpenTable)
            r->ouvreTable();
        else {
            // An empty `sqlSqlite` is what marks a recordset opened on a table; rouvre() relies on
            // it to choose between reading the table's design again and translating the query
            // again.
            r->sqlSqlite = t ? QString() : jet;
            if (!t) {
                r->parametres = parametres;
                r->source = jet;
            }
            r->ouvreRequete();
            if (!t) r->modifiable = r->modifiable && !lecture && type == dbOpenDynaset;
            if (r->modifiable && (options & dbAppendOnly)) {
                r->mag->vide(*base, 0);
                r->mag->efface();
            }
        }
        r->indexeNoms();
        // Remove the recordsets already closed, so that a long session keeps a short list.
        for (int i = 0; i < base->recordsets.size(); ++i)
            if (base->recordsets[i].expired()) base->recordsets.removeAt(i--);
        // The list holds weak references: it lets the connection find its open recordsets without
        // keeping them alive.
        base->recordsets.append(r);
        return r;
    }

    // A table-type recordset opens by moving to its first row. No index is chosen yet, so the
    // order is that of the rowid.
    void RecordsetImpl::ouvreTable()
    {
        deplace(0);
    }

    // Runs the query of a dynaset, snapshot or forward-only recordset: makes the SQL, attaches
    // other files if the query names some, works out the columns and whether they can be updated,
    // reads the first rows and stands on the first one. When tableBase is already set the columns
    // are known and the rowid is read along with them.
    void RecordsetImpl::ouvreRequete()
    {
        mag = std::make_shared<Magasin>();
        mag->surPlace = type == dbOpenForwardOnly;
        QString sql;
        QList<jetsql::Colonne> typesDeduits;
        QList<jetsql::Attache> attaches;
        QStringList noms;
        if (!tableBase.isEmpty()) {
            QStringList cols;
            for (const auto& c : colonnes)
                cols << quoteNom(c.nom);
            // The rowid comes before the columns, so each column sits one place further in the
            // statement; avecRowid tells the store to allow for it.
            sql = QStringLiteral("SELECT rowid, ") + cols.join(QStringLiteral(", "))
                + QStringLiteral(" FROM ") + quoteNom(tableBase);
            mag->avecRowid = true;
        } else {
            const jetsql::Statement st = jetsql::translate(source, *base);
            // An action query has no rows to show and is refused here.
            if (st.genre != jetsql::Genre::Select) leveJet(3219);
            sql = st.sql;
            typesDeduits = st.colonnes;
            attaches = st.attaches;
            noms = st.parametres;
        }
        QStringList alias;
        for (const auto& a : attaches) {
            Curseur at(base->prepare(QStringLiteral("ATTACH DATABASE ?1 AS ") + quoteNom(a.alias)));
            lie(at, 1, vb::Variant(a.chemin));
            base->pas(at, a.chemin, false);
            alias << a.alias;
        }
        auto detache = [&] {
            for (const QString& a : alias)
                sqlite3_exec(base->db,
                    (QStringLiteral("DETACH DATABASE ") + quoteNom(a)).toUtf8().constData(), nullptr, nullptr,
                    nullptr);
        };
        // If anything below raises, the statement is finalized before the files are detached:
        // SQLite does not detach a database that a statement is still using.
        auto libere = qScopeGuard([&] {
            sqlite3_finalize(mag->stmt);
            mag->stmt = nullptr;
            detache();
        });
        {
            mag->stmt = base->prendRequete(sql);
            // A statement reading attached files is not kept: they are detached after the read.
            if (alias.isEmpty()) mag->sqlRendu = sql;
            nomsParametres = noms;
            // relance() compares this with the connection's schema version to know whether the
            // columns worked out here still hold.
            versionDescription = base->versionSchema;
            lieParametres();
            if (tableBase.isEmpty()) {
                // The columns of a query: names, and the table field each one reads, so that
                // its type and properties are those of the field.
                const int n = sqlite3_column_count(mag->stmt);
                for (int i = 0; i < n; ++i) {
                    Colonne c;
                    c.nom = QString::fromUtf8(sqlite3_column_name(mag->stmt, i));
                    // SQLite gives a table and an origin name only for a column read directly from
                    // a table. A computed column has none, so it keeps no source field and takes
                    // the type deduced by the translation.
                    const char* tbl = sqlite3_column_table_name(mag->stmt, i);
                    const char* org = sqlite3_column_origin_name(mag->stmt, i);
                    if (tbl && org) {
                        if (const TableMeta* t = base->tableMeta(QString::fromUtf8(tbl))) {
                            const int f = t->champ(QString::fromUtf8(org), i);
                            if (f >= 0) {
                                c.tableSource = t->nom;
                                c.champSource = t->champs[f].nom;
                                c.type = t->champs[f].type;
                                c.taille = t->champs[f].taille;
                                c.attributs = t->champs[f].attributs;
                            }
                        }
                    }
                    if (c.type == 0 && i < typesDeduits.size()) c.type = typesDeduits[i].type;
                    colonnes.push_back(c);
                }
                // Updatable where Jet's would be: one table (the first column's) read as is.
                // (The translation writes these keywords in capitals.)
                const bool agrege = sql.contains(QLatin1String("DISTINCT")) || sql.contains(QLatin1String("GROUP BY"))
                    || sql.contains(QLatin1String("UNION")) || !attaches.isEmpty();
                QString premiere;
                for (const auto& c : colonnes)
                    if (!c.tableSource.isEmpty()) {
                        premiere = c.tableSource;
                        break;
                    }
                // Only the fields of the first table met get a place in it. Columns of a joined
                // table or computed ones can be read, but ecrit() refuses them with 3164.
                if (!agrege && !premiere.isEmpty()) {
                    const TableMeta* t = base->tableMeta(premiere);
                    tableBase = t->nom;
                    for (auto& c : colonnes)
                        if (c.tableSource == tableBase) c.champTable = t->champ(c.champSource);
                    // The row's identity: a unique index read whole, else every field read.
                    for (const auto& x : t->index) {
                        // An index identifies a row only if all its fields are among the columns
                        // read. A unique index on two fields of which the query reads one collects
                        // 1 place out of 2 and is passed over.
                        if (!(x.unique || x.primaire)) continue;
                        std::vector<int> cle;
                        for (const auto& f : x.champs)
                            for (size_t i = 0; i < colonnes.size(); ++i)
                                if (colonnes[i].champTable >= 0
                                    && colonnes[i].champSource.compare(f.nom, Qt::CaseInsensitive) == 0) {
                                    cle.push_back(static_cast<int>(i));
                                    break;
                                }
                        if (cle.size() == static_cast<size_t>(x.champs.size())) {
                            colonnesCle = cle;
                            break;
                        }
                    }
                    if (colonnesCle.empty())
                        for (size_t i = 0; i < colonnes.size(); ++i)
                            if (colonnes[i].champTable >= 0) colonnesCle.push_back(static_cast<int>(i));
                    modifiable = true;
                }
            }
            // The types must be in the store before its first row is read, because the values are
            // encoded and decoded by them.
            for (const auto& c : colonnes)
                mag->types.push_back(c.type);
            const quint64 e = base->empreinte();
            // With attached files the whole result is read now, as the files are detached just
            // below. Otherwise a first lot is enough and the rest comes as the caller moves.
            if (!alias.isEmpty())
                mag->vide(*base, e);
            else
                litPremierLot(e);
        }
        // From here on the statement belongs to the store, so the guard must not finalize it; only
        // the files are detached.
        libere.dismiss();
        detache();
        pos = -1;
        placeMateriel(0);
    }

    // Binds the parameters by name, looked up in lower case, so the keys of `parametres` must be
    // in lower case too. The missing ones are counted to the end before raising, as the message of
    // error 3061 gives their number.
    void RecordsetImpl::lieParametres()
    {
        int manquants = 0;
        for (int i = 0; i < nomsParametres.size(); ++i) {
            const auto it = parametres.constFind(nomsParametres[i].toLower());
            if (it == parametres.constEnd())
                ++manquants;
            else
                lie(mag->stmt, i + 1, it.value());
        }
        if (manquants > 0) leveJet(3061, { QString::number(manquants) });
    }

    // Stops after kPremierLot rows or at the end of the query, whichever comes first. For a query
    // of 10 rows the eleventh step meets the end and the statement is released at once.
    void RecordsetImpl::litPremierLot(quint64 empreinte)
    {
        for (int i = 0; i < kPremierLot && mag->avance(*base, empreinte); ++i) { }
    }

    // Opens the query again from nothing, with the parameter values it already has. All that was
    // derived from the old columns is dropped first: names, field objects, key columns, the
    // re-read text and the table's description. Field objects obtained before are not those handed
    // out afterwards.
    void RecordsetImpl::rouvre()
    {
        libereVerrou();
        editMode = dbEditNone;
        colonnes.clear();
        sqlRelecture.clear();
        colonnesRelues.clear();
        champs.clear();
        parNom.clear();
        colonnesCle.clear();
        cleTableBase.clear();
        metaCache = nullptr;
        const bool table = sqlSqlite.isEmpty();
        if (!table) {
            tableBase.clear();
            modifiable = false;
        } else {
            // The design is read again because the table may have gained or lost fields since the
            // opening, or be gone, which raises 3078.
            const TableMeta* t = base->tableMeta(tableBase);
            if (!t) leveJet(3078, { tableBase });
            for (int i = 0; i < t->champs.size(); ++i) {
                Colonne col;
                col.nom = t->champs[i].nom;
                col.type = t->champs[i].type;
                col.taille = t->champs[i].taille;
                col.attributs = t->champs[i].attributs;
                col.tableSource = t->nom;
                col.champSource = col.nom;
                col.champTable = i;
                colonnes.push_back(col);
            }
        }
        const bool etaitModifiable = modifiable;
        ouvreRequete();
        if (!table)
            modifiable = modifiable && type == dbOpenDynaset && !(options & dbReadOnly);
        else
            modifiable = etaitModifiable;
        indexeNoms();
        // RecordCount() starts again from the rows reached in the new result.
        vus = 0;
    }

    // Runs the same query with other parameter values. Returns true when the statement could serve
    // again and the columns are unchanged, false when the query had to be opened whole, so that a
    // caller holding field objects knows they were replaced.
    bool RecordsetImpl::relance(const QHash<QString, vb::Variant>& valeurs)
    {
        verifieOuvert();
        if (estTable()) leveJet(3251);
        base->avantLecture();
        base->verifieSchema();
        parametres = valeurs;
        // The design changed since it was opened, or the query reads attached files: the columns
        // may differ, it is opened again whole.
        if (!mag || mag->sqlRendu.isEmpty() || versionDescription != base->versionSchema) {
            rouvre();
            return false;
        }
        libereVerrou();
        editMode = dbEditNone;
        // A new store, as the clones keep the old one's rows; the old statement goes back to the
        // connection when no clone reads it any more, to be taken again at once.
        std::shared_ptr<Magasin> ancien = std::exchange(mag, std::make_shared<Magasin>());
        if (ancien.use_count() == 1) ancien->laisseLaSuite(*base);
        // The new store takes its description from the old one, as the query and its columns are
        // the same; only the rows are new.
        mag->surPlace = ancien->surPlace;
        mag->avecRowid = ancien->avecRowid;
        mag->sqlRendu = ancien->sqlRendu;
        mag->types = ancien->types;
        ancien.reset();
        {
            // If a parameter is missing or the first read fails, the statement is finalized here
            // and the store is left without one.
            auto libere = qScopeGuard([&] {
                sqlite3_finalize(mag->stmt);
                mag->stmt = nullptr;
            });
            mag->stmt = base->prendRequete(mag->sqlRendu);
            lieParametres();
            // Under write-ahead logging an unfinished read holds no one out: a forward-only read
            // takes its rows where SQLite has them, as they are asked for.
            if (base->enWal && mag->surPlace)
                mag->avance(*base, base->empreinte());
            else
                litPremierLot(base->empreinte());
            libere.dismiss();
        }
        // The position is reset as after an opening, then the first row of the new result becomes
        // the current one.
        page.clear();
        aCourante = false;
        vus = 0;
        pos = -1;
        placeMateriel(0);
        return true;
    }

    // ------------------------------------------------------------------ table-type navigation

    QString RecordsetImpl::selectTable() const
    {
        // The rowid is in column 0 and the recordset's columns follow from 1; ligneDepuis() and
        // chargeStatement() read by these places.
        return QStringLiteral("SELECT rowid, ") + colonnesLues() + QStringLiteral(" FROM ") + quoteNom(tableBase);
    }

    QString RecordsetImpl::colonnesLues() const
    {
        // A column never read stays a NULL in its place: SQLite then neither decodes it from the
        // record nor copies it, and every column keeps its position in the statement.
        assureVoulues();
        QStringList cols;
        for (size_t i = 0; i < colonnes.size(); ++i)
            cols << (voulues[i] ? quoteNom(colonnes[i].nom) : QStringLiteral("NULL"));
        return cols.join(QStringLiteral(", "));
    }

    // Sets up the list of columns to read the first time, or when their number changed. All start
    // as not wanted except those of the current index; the others are added by apprendColonne()
    // when the caller first asks for their value.
    void RecordsetImpl::assureVoulues() const
    {
        if (voulues.size() == colonnes.size()) return;
        voulues.assign(colonnes.size(), 0);
        marqueCle();
        oublieTextes();
    }

    void RecordsetImpl::oublieTextes() const
    {
        // The texts name the columns read: they are made again with the new ones.
        auto& moi = const_cast<RecordsetImpl&>(*this);
        moi.selectCache.clear();
        moi.sqlSeek.clear();
    }

    // Writes the order of the current index, each direction turned round when walking backwards.
    // The rowid closes the list so that rows with equal keys still have one fixed order, without
    // which "the rows after this one" would be ambiguous. An index on Nom, Date DESC read
    // backwards gives Nom DESC, Date, rowid DESC.
    QString RecordsetImpl::ordreSql(bool inverse) const
    {
        QStringList o;
        for (const auto& c : ordre.champs)
            o << quoteNom(c.nom) + ((c.desc != inverse) ? QStringLiteral(" DESC") : QString());
        o << (inverse ? QStringLiteral("rowid DESC") : QStringLiteral("rowid"));
        return o.join(QStringLiteral(", "));
    }

    // Takes a row off the statement without converting it: numbers and text are set aside as
    // SQLite has them and become Variants in decode() when they are asked for. A null `voulues`
    // means that all columns are wanted. The storage of the former row is used again.
    void Ligne::lit(sqlite3_stmt* s, int premiere, const std::vector<int>& types, const char* voulues)
    {
        const std::size_t n = types.size();
        textes.clear();
        enAttente = 0;
        absentes = 0;
        if (valeurs.size() != n) valeurs.resize(n);
        if (attente.size() != n) attente.resize(n);
        Attente* a = attente.data();
        for (std::size_t i = 0; i < n; ++i, ++a) {
            a->type = static_cast<std::int16_t>(types[i]);
            if (voulues && !voulues[i]) {
                // The statement holds a NULL in this place because the column was not asked for.
                // Marking it absent keeps it apart from a field that really contains Null.
                a->etat = kAbsente;
                ++absentes;
                ++enAttente;
                continue;
            }
            // One look-up of the column's value, then its type and content from it.
            sqlite3_value* v = sqlite3_column_value(s, static_cast<int>(i) + premiere);
            const int stockage = sqlite3_value_type(v);
            if (stockage == SQLITE_FLOAT && !typeTexte(a->type)) {
                a->etat = kReel;
                a->reel = sqlite3_value_double(v);
                ++enAttente;
                continue;
            }
            if (stockage == SQLITE_INTEGER && !typeTexte(a->type)) {
                a->etat = kEntier;
                a->entier = sqlite3_value_int64(v);
                ++enAttente;
                continue;
            }
            // As `detail::lit` reads it: a text column's number reads as its text.
            if (stockage == SQLITE_TEXT || (stockage != SQLITE_NULL && typeTexte(a->type))) {
                if (const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v))) {
                    a->etat = kTexte;
                    // An offset is kept and not a pointer, because `textes` may move in memory as
                    // further columns are added to it.
                    a->texte.debut = static_cast<std::int32_t>(textes.size());
                    a->texte.longueur = sqlite3_value_bytes(v);
                    textes.append(p, static_cast<std::size_t>(a->texte.longueur));
                    ++enAttente;
                    continue;
                }
            }
            // Nulls and binaries are converted at once; they have no waiting form.
            a->etat = kPrete;
            valeurs[i] = detail::lit(s, static_cast<int>(i) + premiere, a->type);
        }
    }

    // Converts a value set aside by lit() the first time it is needed. A value already converted
    // returns at once, so the counters go down a single time per column.
    void Ligne::decode(std::size_t i) const
    {
        Attente& a = attente[i];
        switch (a.etat) {
        case kTexte:
            valeurs[i] = vb::Variant(QString::fromUtf8(textes.data() + a.texte.debut, a.texte.longueur));
            break;
        case kEntier:
            valeurs[i] = depuisNombre(a.entier, static_cast<double>(a.entier), true, a.type);
            break;
        case kReel:
            valeurs[i] = depuisNombre(entierDeReel(a.reel), a.reel, false, a.type);
            break;
        // A column that was not read becomes an empty Variant and stops counting as absent. Code
        // that needs the stored value therefore asks absente() beforehand, as surSaCle() and
        // apprendColonne() do.
        case kAbsente:
            valeurs[i] = vb::Variant();
            --absentes;
            break;
        case kPrete:
            return;
        }
        a.etat = kPrete;
        --enAttente;
    }

    // Fills l from a statement laid out as selectTable() writes it. The mark taken at the end
    // records the connection's write state at the time of the read, which aJour() later compares
    // to decide whether the row can be trusted to be unchanged.
    void RecordsetImpl::ligneDepuis(sqlite3_stmt* s, Ligne& l) const
    {
        l.rowid = sqlite3_value_int64(sqlite3_column_value(s, 0));
        if (typesColonnes.size() != colonnes.size()) {
            typesColonnes.clear();
            for (const auto& c : colonnes)
                typesColonnes.push_back(c.type);
        }
        assureVoulues();
        l.lit(s, 1, typesColonnes, voulues.data());
        l.supprimee = false;
        l.lue = 0; // a page's rows reuse the storage of rows read before
        l.marque = base->marqueEcriture();
    }

    // The columns of the index must be read with each row, even if the caller never asks for them:
    // cleDe() takes the key of the current row from them to find the next page, and an unread
    // column would pass there for a Null.
    void RecordsetImpl::marqueCle() const
    {
        if (voulues.size() != colonnes.size()) return; // made at the next read, the key marked then
        for (const auto& c : ordre.champs)
            if (const int i = indexColonne(c.nom); i >= 0 && !voulues[static_cast<size_t>(i)]) {
                voulues[static_cast<size_t>(i)] = 1;
                oublieTextes();
            }
    }

    // Marks all the columns as wanted, so that edit() finds complete rows. The rows of the page
    // not yet reached lack some of them and are cut off: with 8 rows and pagePos at 3, five go,
    // and the next move reads a new page.
    void RecordsetImpl::litLesLignesEntieres()
    {
        if (std::ranges::all_of(voulues, [](char v) { return v != 0; })) return;
        std::ranges::fill(voulues, 1);
        oublieTextes();
        page.resize(std::min(page.size(), pagePos));
    }

    // Called when a column is read for the first time. The column joins the SELECT for the pages
    // to come, and the current row is read again whole by its rowid. That costs one extra
    // statement on the first row and none on the following ones.
    void RecordsetImpl::apprendColonne(int col) const
    {
        // The rows read after the current one lack this column: they are read again with it.
        auto& moi = const_cast<RecordsetImpl&>(*this);
        voulues[static_cast<size_t>(col)] = 1;
        oublieTextes();
        moi.page.resize(std::min(moi.page.size(), pagePos));
        // A row that can no longer be read was deleted in the meantime; it is marked so, and
        // valeur() raises 3167 right after.
        if (courante.absente(static_cast<size_t>(col)) && !moi.relitLigne(moi.courante))
            moi.courante.supprimee = true;
    }

    // Builds the text of a page from the cached SELECT. When `nulles` is given it becomes the
    // second arm of a UNION ALL, and its parameters come after those of `where`. SQLite wants the
    // ORDER BY terms of such a query to match result columns, which holds because the rowid and
    // the index's columns are read by name and not replaced by NULL.
    QString RecordsetImpl::sqlTable(const QString& where, bool inverse, int limite, const QString& nulles) const
    {
        if (selectCache.isEmpty()) selectCache = selectTable();
        QString sql = selectCache;
        if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where;
        // Two ordered arms merged by SQLite, each walking the index from where it starts.
        if (!nulles.isEmpty()) sql += QStringLiteral(" UNION ALL ") + selectCache + QStringLiteral(" WHERE ") + nulles;
        return sql + QStringLiteral(" ORDER BY ") + ordreSql(inverse) + QStringLiteral(" LIMIT ")
            + QString::number(limite);
    }

    bool RecordsetImpl::chargeTable(const QString& where, const QList<vb::Variant>& valeurs, bool inverse,
        int limite, const QString& nulles)
    {
        return chargeSql(sqlTable(where, inverse, limite, nulles), valeurs);
    }

    bool RecordsetImpl::chargeSql(const QString& sql, const QList<vb::Variant>& valeurs, bool* egal)
    {
        base->avantLecture();
        return chargeStatement(base->prepare(sql), valeurs, egal);
    }

    // Binds the values in order, reads all the rows into `page` and tells whether there was one.
    // pagePos is left at 0: the caller takes page[0] and moves it to 1. With `egal`, the statement
    // has one more column after the recordset's own, telling whether the first row has the key
    // sought.
    bool RecordsetImpl::chargeStatement(sqlite3_stmt* statement, const QList<vb::Variant>& valeurs, bool* egal)
    {
        Curseur s(statement,
            sqlite3_bind_parameter_count(statement) == valeurs.size() ? Curseur::ToutesReliees : Curseur::Effacees);
        for (int i = 0; i < valeurs.size(); ++i)
            lie(s, i + 1, valeurs[i]);
        // The rows of the last page are overwritten in place: a walk allocates no row.
        size_t n = 0;
        pagePos = 0;
        while (base->pas(s, tableBase, false) == SQLITE_ROW) {
            // Column 0 is the rowid and the recordset's columns run from 1 to their number, so the
            // extra one comes next: with 5 columns it is number 6.
            if (egal && n == 0) *egal = sqlite3_column_int(s, static_cast<int>(colonnes.size()) + 1) != 0;
            // The page grows only when it has fewer rows than the result, and the new row starts
            // with the storage kept in `reserve`.
            if (n == page.size()) {
                page.emplace_back();
                page.back().echange(reserve);
            }
            ligneDepuis(s, page[n++]);
        }
        page.resize(n);
        // The generation and the age tell deplace() how long the rows of this page may be served
        // without a new query.
        pageGeneration = base->generation;
        pageAge.start();
        return !page.empty();
    }

    // Gives the values of the index's fields for a row, in the index's order, ready for
    // conditionOrdre(). A field that is not among the columns counts as Null.
    QList<vb::Variant> RecordsetImpl::cleDe(const Ligne& l) const
    {
        QList<vb::Variant> r;
        for (const auto& c : ordre.champs) {
            const int i = indexColonne(c.nom);
            r.append(i >= 0 ? l.valeur(static_cast<size_t>(i)) : vb::Variant(vb::Null));
        }
        return r;
    }

    // Writes the SQL condition for the rows equal to, before or after a key, using the first n
    // fields of the index and the rowid if asked. The values are appended to `valeurs` in the
    // order of the question marks. With `nulles`, a backward search may come back in two parts:
    // the returned condition and a second one for the rows with Null.
    QString RecordsetImpl::conditionOrdre(const QList<vb::Variant>& cles, int n, const QString& op,
        bool avecRowid, std::int64_t rowid, QList<vb::Variant>& valeurs, QString* nulles) const
    {
        struct Terme
        {
            QString col;
            bool desc;
            vb::Variant v;
        };
        QList<Terme> termes;
        for (int i = 0; i < n; ++i)
            termes.append({ quoteNom(ordre.champs[i].nom), ordre.champs[i].desc, cles[i] });
        if (avecRowid)
            termes.append({ QStringLiteral("rowid"), false, vb::Variant(static_cast<long long>(rowid)) });
        auto nul = [](const vb::Variant& v) { return v.isNull() || v.isEmpty(); };
        // A Null key is written as IS NULL and binds nothing, so the values appended stay in step
        // with the question marks in the text.
        auto eq = [&](const Terme& t) -> QString {
            if (nul(t.v)) return t.col + QStringLiteral(" IS NULL");
            valeurs.append(t.v);
            return t.col + QStringLiteral(" = ?");
        };
        // Greater or smaller than the key in SQLite's order, where Null comes first as in Jet;
        // "after" in a descending field of the index is "smaller".
        auto cote = [&](const Terme& t, bool plusGrand) -> QString {
            if (plusGrand) {
                if (nul(t.v)) return t.col + QStringLiteral(" IS NOT NULL");
                valeurs.append(t.v);
                return t.col + QStringLiteral(" > ?");
            }
            // Null sorts first, so nothing is smaller than it: the term is false and takes no
            // value.
            if (nul(t.v)) return QStringLiteral("0");
            valeurs.append(t.v);
            return QStringLiteral("(") + t.col + QStringLiteral(" < ? OR ") + t.col
                + QStringLiteral(" IS NULL)");
        };
        if (op == QLatin1String("=")) {
            QStringList l;
            for (const auto& t : termes)
                l << eq(t);
            return l.join(QStringLiteral(" AND "));
        }
        const bool versLAvant = op.startsWith(QLatin1Char('>'));
        const bool inclus = op.endsWith(QLatin1Char('='));
        // The short row-value form fits only when all the fields ascend and no key is Null. Going
        // backwards it also needs `nulles`, since it misses rows that have to be asked for
        // separately.
        bool simple = versLAvant || nulles;
        for (const auto& t : termes)
            simple = simple && !t.desc && !nul(t.v);
        if (simple && !versLAvant) {
            // Backwards, the rows before the key in SQLite's order are those the row value finds
            // (an index range, walked from the key) and those with a Null where the key decides,
            // which sort first and which a row value leaves out: asked apart, so that neither
            // condition is a disjunction SQLite can only answer by reading the whole index.
            QStringList ou;
            // For a key on A and B this gives (A IS NULL) OR (A = ? AND B IS NULL). When no index
            // is in use the rowid is the only term, the list stays empty and sqlTable() writes no
            // second arm.
            for (int i = 0; i < termes.size(); ++i) {
                if (avecRowid && i == termes.size() - 1) break; // a rowid is never Null
                QStringList et;
                for (int j = 0; j < i; ++j)
                    et << termes[j].col + QStringLiteral(" = ?");
                et << termes[i].col + QStringLiteral(" IS NULL");
                ou << QLatin1Char('(') + et.join(QStringLiteral(" AND ")) + QLatin1Char(')');
            }
            QList<vb::Variant> valeursNulles;
            // The arm number i+1 compares the first i+1 fields, so it needs their values. With A =
            // 5 and B = 7 that is just 5, for the second arm.
            for (int i = 0; i + 1 < ou.size(); ++i)
                for (int j = 0; j <= i; ++j)
                    valeursNulles.append(termes[j].v);
            *nulles = ou.join(QStringLiteral(" OR "));
            QStringList cols, ph;
            for (const auto& t : termes) {
                cols << t.col;
                ph << QStringLiteral("?");
                valeurs.append(t.v);
            }
            // These values go after those of the row value, because sqlTable() places the second
            // arm after the main condition.
            valeurs.append(valeursNulles);
            if (termes.size() == 1) return cols[0] + QLatin1Char(' ') + op + QStringLiteral(" ?");
            return QLatin1Char('(') + cols.join(QLatin1Char(',')) + QStringLiteral(") ") + op
                + QStringLiteral(" (") + ph.join(QLatin1Char(',')) + QLatin1Char(')');
        }
        // Forwards no second part is needed: a row with a Null where the key decides sorts before
        // the key, and the comparison leaves it out as it should.
        if (simple) {
            // A row value: SQLite walks the index from the key.
            QStringList cols, ph;
            for (const auto& t : termes) {
                cols << t.col;
                ph << QStringLiteral("?");
                valeurs.append(t.v);
            }
            if (termes.size() == 1) return cols[0] + QLatin1Char(' ') + op + QStringLiteral(" ?");
            return QLatin1Char('(') + cols.join(QLatin1Char(',')) + QStringLiteral(") ") + op
                + QStringLiteral(" (") + ph.join(QLatin1Char(',')) + QLatin1Char(')');
        }
        // The general form has one arm per field: equal on the fields before it, then beyond the
        // key on this one. For A = 5 ascending and B = 7 descending, "after" reads (A > ?) OR (A =
        // ? AND (B < ? OR B IS NULL)), with the values 5, 5, 7.
        QStringList ou;
        for (int i = 0; i < termes.size(); ++i) {
            QStringList et;
            for (int j = 0; j < i; ++j)
                et << eq(termes[j]);
            et << cote(termes[i], versLAvant != termes[i].desc);
            ou << QLatin1Char('(') + et.join(QStringLiteral(" AND ")) + QLatin1Char(')');
        }
        // For ">=" and "<=" the rows having the key itself form one more arm.
        if (inclus) {
            QStringList et;
            for (const auto& t : termes)
                et << eq(t);
            ou << QLatin1Char('(') + et.join(QStringLiteral(" AND ")) + QLatin1Char(')');
        }
        return QLatin1Char('(') + ou.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    }

    // ------------------------------------------------------------------ materialized navigation

    bool RecordsetImpl::atteint(long p, std::optional<quint64> empreinte)
    {
        // Reads on until the row at position p is in the store, and tells whether it exists. A
        // position already dropped by a forward-only read is refused. Callers pass LONG_MAX - 1 to
        // have the whole result read, and look at total() afterwards.
        if (p < mag->decalage) return false;
        if (mag->total() <= p && mag->stmt) {
            // Only a dynaset checks its rows against the file's changes.
            const quint64 e = type != dbOpenDynaset ? 0 : empreinte ? *empreinte : base->empreinte();
            while (mag->total() <= p && mag->avance(*base, e)) { }
        }
        return p < mag->total();
    }

    // Moves a dynaset, snapshot or forward-only recordset to position p and sets the flags. Before
    // the start pos is -1 and after the end it is total(), so that one step back in the other
    // direction lands on the first or the last row. An empty result has both bof and eof set.
    void RecordsetImpl::placeMateriel(long p)
    {
        if (p < 0) {
            pos = -1;
            aCourante = false;
            bof = true;
            eof = atteint(0) ? false : true;
            return;
        }
        // One look at the file's state for the move (a walk makes one per row).
        const std::optional<quint64> e
            = type == dbOpenDynaset ? std::optional<quint64>(base->empreinte()) : std::nullopt;
        // Forward-only never comes back: the rows before the target are dropped first, so that
        // the one still on the statement needs no copy.
        if (type == dbOpenForwardOnly && mag->derniereSurCurseur && p >= mag->total())
            mag->oublieAvant(mag->total());
        if (!atteint(p, e)) {
            pos = mag->total();
            aCourante = false;
            eof = true;
            bof = mag->total() == 0;
            return;
        }
        pos = p;
        aCourante = true;
        bof = eof = false;
        // A forward-only recordset keeps nothing behind its current row, so the memory of a long
        // read does not grow with it.
        if (type == dbOpenForwardOnly) mag->oublieAvant(pos);
        rafraichitSiPerime(e);
    }

    // Reads the current row of a dynaset again if the file has changed since the row was stamped.
    // If the row is gone it is marked deleted and keeps its old values, and reading it raises
    // 3167. The new stamp is set in both cases, so the check costs nothing more until the next
    // change.
    void RecordsetImpl::rafraichitSiPerime(std::optional<quint64> empreinte)
    {
        if (type != dbOpenDynaset || tableBase.isEmpty() || !aCourante) return;
        const Entree& entree = mag->entree(pos);
        const quint64 e = empreinte ? *empreinte : base->empreinte();
        if (entree.lue == e || entree.supprimee) return;
        Ligne& l = prendLigne();
        const bool lue = relitLigne(l);
        if (!lue) l.supprimee = true;
        l.lue = e;
        rendLigne(l, lue);
    }

    // Gives the rowid of a row, or 0 if it cannot be found. Rows of a query come without one, so
    // it is looked up from the key columns and kept in the row. The comparison is IS and not =, so
    // that a Null in the key finds a Null.
    std::int64_t RecordsetImpl::rowidDe(Ligne& l)
    {
        if (l.rowid) return l.rowid;
        if (colonnesCle.empty()) return 0;
        QStringList et;
        for (int c : colonnesCle)
            et << quoteNom(colonnes[c].champSource) + QStringLiteral(" IS ?");
        Curseur s(base->prepare(QStringLiteral("SELECT rowid FROM ") + quoteNom(tableBase)
            + QStringLiteral(" WHERE ") + et.join(QStringLiteral(" AND ")) + QStringLiteral(" LIMIT 1")));
        for (size_t i = 0; i < colonnesCle.size(); ++i)
            lie(s, static_cast<int>(i) + 1, l.valeur(static_cast<size_t>(colonnesCle[i])));
        if (base->pas(s, tableBase, false) == SQLITE_ROW) l.rowid = sqlite3_column_int64(s, 0);
        return l.rowid;
    }

    // Reads a row again by its rowid. Returns false, leaving the values as they were, when the row
    // no longer exists or has no known rowid. Only the fields of tableBase are refreshed; computed
    // columns and those of joined tables keep what they had.
    bool RecordsetImpl::relitLigne(Ligne& l)
    {
        base->avantLecture();
        const std::int64_t id = rowidDe(l);
        if (!id) return false;
        // The text is made once and serves for all later rows; rouvre() empties it when the
        // columns change.
        if (sqlRelecture.isEmpty()) {
            QStringList cols;
            colonnesRelues.clear();
            for (size_t i = 0; i < colonnes.size(); ++i)
                if (colonnes[i].champTable >= 0) {
                    cols << quoteNom(colonnes[i].champSource);
                    colonnesRelues.push_back(static_cast<int>(i));
                }
            // With no column belonging to the table there is nothing to refresh, and the row is
            // known to exist.
            if (cols.isEmpty()) return true;
            sqlRelecture = QStringLiteral("SELECT ") + cols.join(QStringLiteral(", ")) + QStringLiteral(" FROM ")
                + quoteNom(tableBase) + QStringLiteral(" WHERE rowid = ?1");
        }
        const std::vector<int>& quelles = colonnesRelues;
        Curseur s(base->prepare(sqlRelecture));
        sqlite3_bind_int64(s, 1, id);
        if (base->pas(s, tableBase, false) != SQLITE_ROW) return false;
        for (size_t k = 0; k < quelles.size(); ++k)
            l.pose(static_cast<size_t>(quelles[k]), lit(s, static_cast<int>(k), colonnes[quelles[k]].type));
        l.supprimee = false;
        l.marque = base->marqueEcriture();
        return true;
    }

    // ------------------------------------------------------------------ moves

    void RecordsetImpl::deplace(int quoi)
    {
        // All simple moves come here: 0 is first, 1 last, 2 next, 3 previous. A move abandons an
        // edit in progress and its lock without an error. Stored rows are reached by position; a
        // table-type recordset is walked by keyed queries, one page at a time.
        verifieOuvert();
        if (editMode != dbEditNone) {
            libereVerrou();
            editMode = dbEditNone;
        }
        noMatch = false;
        // A MoveNext straight after a Seek shows that the caller walks on from the rows it finds;
        // seek() then fetches the following rows together with the one sought.
        if (apresSeek && quoi == 2) seeksSuivis = true;
        apresSeek = false;
        if (estMateriel()) {
            // Forward-only has no way back: last and previous are refused, and so is first once a
            // row has been dropped.
            if (type == dbOpenForwardOnly && (quoi == 1 || quoi == 3 || (quoi == 0 && mag->decalage > 0)))
                leveJet(3251);
            switch (quoi) {
            case 0:
                placeMateriel(0);
                if (!aCourante && eof && mag->total() == 0) bof = true;
                break;
            case 1:
                // The number of rows is known only after all of them are read. For an empty result
                // the target is -1, which leaves no current row.
                atteint(LONG_MAX - 1);
                placeMateriel(mag->total() - 1);
                break;
            case 2:
                if (eof && !aCourante) leveJet(3021);
                placeMateriel(pos + 1);
                break;
            case 3:
                if (bof && !aCourante) leveJet(3021);
                placeMateriel(pos - 1);
                break;
            }
            if ((quoi == 0 || quoi == 1) && !aCourante) {
                bof = eof = true;
            }
            return;
        }
        // Table-type.
        if (quoi == 0 || quoi == 1) {
            // A walk starts with small pages that grow as it goes on. The last row is found by
            // reading the order backwards with a limit of one.
            lot = 8;
            if (chargeTable(QString(), {}, quoi == 1, quoi == 1 ? 1 : lot)) {
                surLigne(page[0]);
                pagePos = 1;
                // The page of a backward read holds no rows that follow the current one, so
                // MoveNext must not draw from it.
                if (quoi == 1) page.clear();
            } else {
                horsLigne(true);
                eof = true;
            }
            return;
        }
        const bool suivant = quoi == 2;
        if (!aCourante) {
            if (suivant ? eof : bof) leveJet(3021);
            // Before the first row MoveNext goes to the first, after the last MovePrevious to the last.
            if (!courante.rowid || (!suivant && eof) || (suivant && bof)) {
                deplace(suivant ? 0 : 1);
                return;
            }
        }
        // A row of the page is served without a query as long as this connection has written
        // nothing since the page was read. The page's age is looked at only when pagePos is a
        // multiple of 64, to spare the clock; once it reaches pageTimeout, the walk goes on with a
        // new query.
        if (suivant && pagePos < page.size() && pageGeneration == base->generation
            && ((pagePos & 63) != 0 || pageAge.elapsed() < DBEngine().pageTimeout)) {
            surLigne(page[pagePos++]);
            return;
        }
        QList<vb::Variant> valeurs;
        QString nulles;
        // The next page starts from the key and the rowid of the current row and not from a count,
        // so rows added or removed elsewhere neither shift the walk nor repeat a row.
        const QString w = conditionOrdre(cleDe(courante), ordre.champs.size(),
            suivant ? QStringLiteral(">") : QStringLiteral("<"), true, courante.rowid, valeurs, &nulles);
        // Forward pages double from one query to the next up to 512 rows: after the 8 of MoveFirst
        // come 16, 32, 64. Going backwards reads a single row and sets the size back to 8.
        lot = suivant ? std::min(lot * 2, 512) : 8;
        if (chargeTable(w, valeurs, !suivant, suivant ? lot : 1, nulles)) {
            surLigne(page[0]);
            pagePos = 1;
        } else {
            horsLigne(!suivant);
        }
        if (!suivant) page.clear();
    }

    // Makes l the current row by exchanging the two. After the call l holds the former row, so
    // callers must not read it as the one found.
    void RecordsetImpl::surLigne(Ligne& l)
    {
        courante.echange(l); // the page keeps the old row's storage for the next page
        aCourante = true;
        bof = eof = false;
    }

    // Leaves the rows at one end. The values in `courante` stay, and with them the key; an empty
    // table sets eof in the caller as well.
    void RecordsetImpl::horsLigne(bool auDebut)
    {
        aCourante = false;
        bof = auDebut;
        eof = !auDebut;
    }

    namespace {

        // The bookmarks of the first positions, shared by every dynaset and snapshot: a bookmark
        // is a position, and its four bytes are read from a table filled once, in slices as
        // positions are reached, and never freed, so that a walk that keeps every row's bookmark
        // (a grid's first load) allocates none. At most kSignetsPartages positions (2 MB).
        constexpr quint32 kParTranche = 1u << 16;
        constexpr quint32 kTranches = 8;
        constexpr quint32 kSignetsPartages = kParTranche * kTranches;

        // Gives the address of the four bytes for the number v, filling its slice of 65536 numbers
        // at the first use. For 70000 that is entry 4464 of slice 1, whose first number is 65536.
        const char* signetPartage(quint32 v)
        {
            static std::array<std::atomic<const quint32*>, kTranches> tranches {};
            static std::mutex verrou;
            std::atomic<const quint32*>& t = tranches[v / kParTranche];
            const quint32* p = t.load(std::memory_order_acquire);
            // The slice is tested again under the lock, as another thread may have filled it in
            // between. The release store, paired with the acquire load above, makes its content
            // visible before its address.
            if (!p) {
                std::lock_guard<std::mutex> garde(verrou);
                p = t.load(std::memory_order_relaxed);
                if (!p) {
                    auto* q = new quint32[kParTranche]; // never freed: bookmarks may outlive everything
                    const quint32 premier = v / kParTranche * kParTranche;
                    // The numbers are stored in little-endian order whatever the machine, the
                    // order in which litLe() reads them.
                    for (quint32 i = 0; i < kParTranche; ++i)
                        q[i] = qToLittleEndian(premier + i);
                    t.store(q, std::memory_order_release);
                    p = q;
                }
            }
            return reinterpret_cast<const char*>(p + v % kParTranche);
        }

    } // namespace

    // Makes a bookmark: the eight bytes of the rowid for a table-type recordset, otherwise the
    // position plus one in four bytes, so that the first row gives 01 00 00 00. Both are
    // little-endian, and the size alone tells allerSignet() whether a bookmark is of the right
    // sort.
    QByteArray RecordsetImpl::signetDe(std::int64_t rowid, long p) const
    {
        // The array points at the shared bytes without copying them, which holds because the
        // slices are not freed.
        if (!estTable() && p >= 0 && static_cast<quint64>(p) + 1 < kSignetsPartages)
            return QByteArray::fromRawData(signetPartage(static_cast<quint32>(p + 1)), 4);
        const int n = estTable() ? 8 : 4;
        QByteArray b(n, Qt::Uninitialized);
        const quint64 v = estTable() ? static_cast<quint64>(rowid) : static_cast<quint64>(p + 1);
        for (int i = 0; i < n; ++i)
            b[i] = static_cast<char>((v >> (8 * i)) & 0xff);
        return b;
    }

    // Goes to the row of a bookmark. A wrong size or a position that does not exist raises 3159,
    // and a row deleted since raises 3167. As with the moves, an edit in progress is dropped
    // first.
    void RecordsetImpl::allerSignet(const QByteArray& signet)
    {
        verifieOuvert();
        if (type == dbOpenForwardOnly) leveJet(3251);
        if (editMode != dbEditNone) {
            libereVerrou();
            editMode = dbEditNone;
        }
        if (estTable()) {
            if (signet.size() != 8) leveJet(3159);
            Ligne l;
            // The row is built from its rowid alone and read whole from the table; the values are
            // sized beforehand because relitLigne() sets them by place.
            l.rowid = static_cast<std::int64_t>(litLe(signet, 8));
            l.valeurs.resize(colonnes.size());
            if (!relitLigne(l)) leveJet(3167);
            surLigne(l);
            // The rows of the page followed the former current row and not this one.
            page.clear();
            return;
        }
        if (signet.size() != 4) leveJet(3159);
        const long p = static_cast<long>(litLe(signet, 4)) - 1;
        if (p < 0 || !atteint(p)) leveJet(3159);
        placeMateriel(p);
        if (mag->entree(p).supprimee) leveJet(3167);
    }

    // ------------------------------------------------------------------ values

    int RecordsetImpl::indexColonne(const QString& nom) const
    {
        // Finds a column by name, or gives -1. A small table remembers names by the address of
        // their characters, so that a literal used in a loop is found without hashing its text. An
        // entry serves only if its column's name still equals the text given, since another string
        // may have taken that address.
        constexpr size_t kPlaces = std::tuple_size_v<decltype(nomsVus)>;
        const auto adresse = static_cast<quint64>(reinterpret_cast<quintptr>(nom.constData()));
        size_t place = static_cast<size_t>(((adresse >> 1) * 0x9E3779B97F4A7C15ull) >> 58) % kPlaces;
        for (size_t essai = 0; essai < kPlaces; ++essai, place = (place + 1) % kPlaces) {
            const NomVu& vu = nomsVus[place];
            if (!vu.texte) break;
            if (vu.texte != nom.constData() || vu.taille != nom.size()) continue;
            if (vu.colonne >= 0 && static_cast<size_t>(vu.colonne) < colonnes.size()
                && QStringView(colonnes[static_cast<size_t>(vu.colonne)].nom)
                        .compare(nom, vu.casse ? Qt::CaseInsensitive : Qt::CaseSensitive)
                    == 0)
                return vu.colonne;
            break; // other characters at the same address now: their place is taken again
        }
        int i = -1;
        bool casse = false;
        // The exact spelling is tried before the one in lower case, so that two columns differing
        // only by case can both be reached. `casse` remembers which comparison made the match, for
        // the later checks.
        if (const auto exact = parNomExact.constFind(nom); exact != parNomExact.constEnd()) {
            i = exact.value();
        } else if (const auto it = parNom.constFind(nom.toLower()); it != parNom.constEnd()) {
            i = it.value();
            casse = true;
        }
        if (i < 0) return i;
        if (!nomsVus[place].texte || nomsVus[place].texte != nom.constData()) {
            // The table is emptied at three quarters full: a search stops at a free place, so some
            // must remain.
            if (nombreNomsVus >= static_cast<int>(kPlaces * 3 / 4)) {
                nomsVus.fill(NomVu {});
                nombreNomsVus = 0;
                place = static_cast<size_t>(((adresse >> 1) * 0x9E3779B97F4A7C15ull) >> 58) % kPlaces;
            }
            ++nombreNomsVus;
        }
        nomsVus[place] = { nom.constData(), nom.size(), i, casse };
        return i;
    }

    // The table's name in lower case is the key of the connection's counters, so that recordsets
    // opened with different spellings share one entry.
    const QString& RecordsetImpl::cleTable()
    {
        if (cleTableBase.isEmpty()) cleTableBase = tableBase.toLower();
        return cleTableBase;
    }

    // Must be called whenever the columns are rebuilt, as the remembered names hold column
    // numbers. With two columns of the same name the later one replaces the former: Nom in places
    // 0 and 3 answers 3.
    void RecordsetImpl::indexeNoms()
    {
        parNom.clear();
        parNomExact.clear();
        nomsVus.fill(NomVu {});
        nombreNomsVus = 0;
        for (int i = 0; i < static_cast<int>(colonnes.size()); ++i) {
            parNom.insert(colonnes[i].nom.toLower(), i);
            parNomExact.insert(colonnes[i].nom, i);
        }
    }

    // Gives the description of the table being written, null if it no longer exists, and prepares
    // per column what AddNew and Update need. All this is kept until the schema version changes,
    // so a loop of additions does not work it out again.
    const TableMeta* RecordsetImpl::tableModifiable()
    {
        if (metaCache && metaVersion == base->versionSchema) return metaCache;
        metaCache = base->tableMeta(tableBase);
        metaVersion = base->versionSchema;
        defauts.assign(colonnes.size(), vb::Variant());
        compteurs.assign(colonnes.size(), 0);
        compteursEcrits.assign(colonnes.size(), 0);
        requis.assign(colonnes.size(), 0);
        videRefuse.assign(colonnes.size(), 0);
        if (metaCache)
            for (size_t i = 0; i < colonnes.size(); ++i)
                if (const int f = colonnes[i].champTable; f >= 0 && f < metaCache->champs.size()) {
                    const ChampMeta& c = metaCache->champs[f];
                    defauts[i] = evalueDefaut(c.defaut, c.type);
                    compteurs[i] = c.compteur();
                    // The row id is given by SQLite at the insert (the same number, unless
                    // another workstation took it meanwhile); another AutoNumber is written as shown.
                    compteursEcrits[i] = c.compteur() && c.nom.compare(metaCache->champRowid, Qt::CaseInsensitive) != 0;
                    // An AutoNumber is not demanded from the caller, since addNew() fills it.
                    requis[i] = c.requis && !c.compteur();
                    videRefuse[i] = !c.zeroOk && (c.type == dbText || c.type == dbMemo);
                }
        // Empty masks match no set of columns, so the next INSERT and UPDATE are written anew for
        // the changed design.
        masqueInsert.clear();
        masqueUpdate.clear();
        return metaCache;
    }

    // Gives the current row to work on. For a table-type recordset that is the row itself;
    // otherwise it is a copy in `travail`, which the next call overwrites and which must go back
    // through rendLigne() for the store to see the change.
    Ligne& RecordsetImpl::prendLigne()
    {
        if (estTable()) return courante;
        travail = mag->ligne(pos);
        return travail;
    }

    // Counterpart of prendLigne(); for a table-type recordset the row was changed in place and
    // nothing is left to do.
    void RecordsetImpl::rendLigne(const Ligne& l, bool avecValeurs)
    {
        if (!estTable()) mag->remplace(pos, l, avecValeurs);
    }

    // Reads a column of the current row. During an edit or an addition the buffer answers, so the
    // caller sees the values it has just set, even where there is no current row.
    vb::Variant RecordsetImpl::valeur(int col) const
    {
        verifieOuvert();
        if (editMode != dbEditNone) return tampon[col];
        if (!aCourante) leveJet(3021);
        if (estTable()) {
            // The missing column is fetched before the deletion test, because that fetch may be
            // what finds the row gone.
            if (static_cast<size_t>(col) < voulues.size() && !voulues[static_cast<size_t>(col)])
                apprendColonne(col);
            if (courante.supprimee) leveJet(3167);
            return courante.copie(static_cast<size_t>(col));
        }
        if (mag->entree(pos).supprimee) leveJet(3167);
        return mag->valeur(pos, col);
    }

    // Sets a value in the buffer; the table is touched only by update(). A column from outside the
    // table is refused, and so is an AutoNumber of an existing row, though one may be given while
    // adding. The value is converted to the field's type and size here, at the assignment.
    void RecordsetImpl::ecrit(int col, const vb::Variant& v)
    {
        verifieOuvert();
        if (editMode == dbEditNone) leveJet(3020);
        const Colonne& c = colonnes[col];
        if (c.champTable < 0) leveJet(3164);
        if ((c.attributs & dbAutoIncrField) && editMode == dbEditInProgress) leveJet(3164);
        tampon[col] = convertitPourChamp(v, c.type, c.taille);
        modifie[col] = true;
        // A plain value takes the place of a file given earlier for the same column.
        if (!fichiers.isEmpty()) fichiers.remove(col);
    }

    // Can be called at any time: it does nothing unless a lock is held, and so a lock is given
    // back once.
    void RecordsetImpl::libereVerrou()
    {
        if (verrouTenu && base) {
            base->verrous.deverrouille(tableBase, rowidVerrou);
            verrouTenu = false;
        }
    }

    namespace {

        // Error 3188 is for a holder that is unknown or is this same computer; 3260 names the
        // other user's machine.
        [[noreturn]] void leveVerrouille(BaseImpl& b, const QString& detenteur)
        {
            if (detenteur.isEmpty() || detenteur == b.verrous.nomOrdinateur()) leveJet(3188);
            leveJet(3260, { DBEngine().utilisateur, detenteur });
        }

        // A record another connection holds is tried again for the engine's lockRetry x lockDelay
        // milliseconds, pauses growing from 1 ms to 16, before the lock error: a caller that
        // retries the error in a loop (the layer's lock wait) is slowed by each attempt instead of
        // spinning for the whole of its wait.
        void verrouilleOuLeve(BaseImpl& b, const QString& table, std::int64_t rowid)
        {
            QString detenteur;
            if (b.verrous.verrouille(table, rowid, &detenteur)) return;
            vb::HorlogeAttente& horloge = vb::HorlogeAttente::courante();
            const double debut = horloge.secondes();
            // The pause doubles and is cut to what is left of the wait. For 20 ms the pauses are
            // 1, 2, 4 and 8, then 5 instead of 16, after which a last attempt is made before the
            // error.
            for (int pause = 1;; pause = std::min(2 * pause, 16)) {
                const qint64 reste
                    = b.delaiAttente() - static_cast<qint64>((horloge.secondes() - debut) * 1000);
                if (reste <= 0) leveVerrouille(b, detenteur);
                horloge.pause(static_cast<int>(std::min<qint64>(pause, reste)));
                if (b.verrous.verrouille(table, rowid, &detenteur)) return;
            }
        }

    } // namespace

    // ------------------------------------------------------------------ seek and find

    void RecordsetImpl::seek(const QString& comparaison, const QList<vb::Variant>& cles)
    {
        // Finds the first row, or the last for "<" and "<=", that stands in the given relation to
        // the keys in the index's order. Fewer keys than the index has fields are allowed and
        // compare its first fields only. On failure there is no current row and noMatch is set; no
        // error is raised.
        verifieOuvert();
        if (!estTable()) leveJet(3251);
        if (ordre.champs.isEmpty()) leveJet(3019);
        const QStringView op = QStringView(comparaison).trimmed();
        if (op != QLatin1String("=") && op != QLatin1String(">=") && op != QLatin1String(">")
            && op != QLatin1String("<=") && op != QLatin1String("<"))
            leveJet(3001);
        if (cles.isEmpty() || cles.size() > ordre.champs.size()) leveJet(3001);
        if (editMode != dbEditNone) {
            libereVerrou();
            editMode = dbEditNone;
        }
        assureVoulues(); // before a kept text is looked up: sizing them drops the kept ones
        const TableMeta* t = tableModifiable();
        // The places of the index's fields in the table are worked out again only when the
        // description or the number of fields changes; setIndex() empties the list for an index of
        // the same length.
        if (t != champsCleMeta || champsCle.size() != static_cast<size_t>(ordre.champs.size())) {
            champsCle.clear();
            for (const auto& c : ordre.champs)
                champsCle.push_back(t ? t->champ(c.nom) : -1);
            champsCleMeta = t;
        }
        // The lists of the last seek serve again: a loop of seeks allocates none.
        QList<vb::Variant>& converties = seekConverties;
        converties.clear();
        for (int i = 0; i < cles.size(); ++i) {
            const int f = champsCle[static_cast<size_t>(i)];
            // A key that cannot be converted to the field's type is compared as it was given, so
            // the seek can end without a match instead of failing.
            try {
                converties.append(f >= 0 ? convertitPourChamp(cles[i], t->champs[f]) : cles[i]);
            } catch (const vb::Erreur&) {
                converties.append(cles[i]);
            }
        }
        // "=" on a unique index for the key of the current row, read under this connection's write
        // lock with nothing written since: the row found would be this one, as it stands.
        if (op == QLatin1String("=") && (ordre.unique || ordre.primaire) && surSaCle(converties)) {
            if (apresSeek) seeksSuivis = false;
            noMatch = false;
            // The first row's storage is put by before the page is emptied, for the next row read.
            if (!page.empty()) reserve.echange(page[0]);
            page.clear();
            apresSeek = true;
            lot = 4;
            return;
        }
        QList<vb::Variant>& valeurs = seekValeurs;
        valeurs.clear();
        const bool versLArriere = op.startsWith(QLatin1Char('<'));
        // "=" and the ascending forms without Null are the seeks of every loop: their text is
        // kept by shape (comparison, number of keys, which keys are Null).
        quint32 forme = (op == QLatin1String("=")           ? 1u
                                : op == QLatin1String(">=") ? 2u
                                : op == QLatin1String(">")  ? 3u
                                                            : 0u)
            | static_cast<quint32>(converties.size()) << 4;
        // Completes the number that stands for the shape of the seek: the comparison in the lowest
        // four bits, the number of keys from bit 4, the Null keys from bit 8, the descending
        // fields from bit 20. An "=" on two keys of which the second is Null gives 1 + 32 + 512 =
        // 0x221.
        for (int i = 0; i < converties.size(); ++i) {
            if (converties[i].isNull() || converties[i].isEmpty()) forme |= 1u << (8 + i);
            if (ordre.champs[i].desc) forme |= 1u << (20 + i);
        }
        // "=" on an index that is not unique is often followed by a walk of the key's rows: when
        // this recordset's seeks are, the rows from the key on come with the one found, SQLite
        // telling whether the first has the key, so that the walk's first moves need no statement.
        // A row found and left without a move: this recordset's seeks are not walks' beginnings.
        if (apresSeek) seeksSuivis = false;
        const bool suite
            = seeksSuivis && (forme & 0xf) == 1 && (forme >> 8) == 0 && !ordre.unique && !ordre.primaire;
        if (suite) forme |= 1u << 30;
        // An "=" can be kept whatever its keys, as the direction does not matter to it and the
        // Nulls are part of the shape. ">=" and ">" are kept only without Null or descending
        // field, and the backward comparisons, numbered 0, are written each time.
        const bool enCache = (forme & 0xf) == 1 || ((forme & 0xf) != 0 && (forme >> 8) == 0);
        // The pointer leads into sqlSeek, so nothing between here and its last use may empty that
        // table.
        SeekPrepare* gardee = enCache ? &sqlSeek[forme] : nullptr;
        QString sql = gardee ? gardee->sql : QString();
        if (sql.isEmpty()) {
            if (suite) {
                // The equality test stands in the list of columns, before the WHERE, so its values
                // are bound first and those of the condition after them.
                QStringList egal;
                for (int i = 0; i < converties.size(); ++i) {
                    egal << quoteNom(ordre.champs[i].nom) + QStringLiteral(" = ?");
                    valeurs.append(converties[i]);
                }
                sql = QStringLiteral("SELECT rowid, ") + colonnesLues() + QStringLiteral(", (")
                    + egal.join(QStringLiteral(" AND ")) + QStringLiteral(") FROM ") + quoteNom(tableBase)
                    + QStringLiteral(" WHERE ")
                    + conditionOrdre(converties, converties.size(), QStringLiteral(">="), false, 0, valeurs)
                    + QStringLiteral(" ORDER BY ") + ordreSql(false) + QStringLiteral(" LIMIT 4");
            } else {
                QString nulles;
                const QString w = conditionOrdre(converties, converties.size(), op.toString(), false, 0, valeurs, &nulles);
                sql = sqlTable(w, versLArriere, 1, nulles);
            }
            if (gardee) gardee->sql = sql;
        } else {
            // A kept text gets its values without going through conditionOrdre(), in the same
            // order: once, or twice when the equality column is there. Null keys are skipped, as
            // they were written as IS NULL.
            for (int fois = suite ? 2 : 1; fois > 0; --fois)
                for (const auto& v : std::as_const(converties))
                    if (!v.isNull() && !v.isEmpty()) valeurs.append(v);
        }
        bool egal = true;
        base->avantLecture();
        sqlite3_stmt* statement = nullptr;
        // The statement belongs to the connection's cache. A change of epoqueCache means that the
        // pointer may no longer be good, and the statement is asked for again from its text.
        if (gardee && gardee->s && gardee->epoque == base->epoqueCache) {
            statement = gardee->s;
        } else {
            statement = base->prepare(sql);
            if (gardee) {
                gardee->s = statement;
                gardee->epoque = base->epoqueCache;
            }
        }
        // With the following rows fetched too, a row may come back that lies after the key; only
        // the equality column tells whether the first one really has it.
        noMatch = !chargeStatement(statement, valeurs, suite ? &egal : nullptr) || !egal;
        if (noMatch)
            horsLigne(versLArriere);
        else
            surLigne(page[0]);
        // The rows after the one found stay in the page for the moves that follow.
        if (suite && !noMatch) {
            pagePos = 1;
        } else {
            // The row's storage serves the next seek's row: a loop of seeks allocates no row.
            if (!page.empty()) reserve.echange(page[0]);
            page.clear();
        }
        apresSeek = !noMatch;
        // A walk from the row found goes on with short pages, as one from MoveFirst does: most
        // walks after a seek read a few rows (an account's lines), not the rest of the table.
        lot = 4;
    }

    // Looks through the rows for one that meets the condition, from the first (0), the last (1),
    // or onwards (2) or backwards (3) from the current one. Rows are read from the query as the
    // search reaches them. Without a match the position and any edit stay as they were and noMatch
    // is set.
    void RecordsetImpl::find(const QString& condition, int sens)
    {
        verifieOuvert();
        if (estTable() || type == dbOpenForwardOnly) leveJet(3251);
        const QString expr = jetsql::translateCondition(condition, source, *base);
        // The condition is evaluated on each row's values, bound as the columns of a one-row
        // table named like the recordset's table, text compared in Jet's order.
        QStringList cols;
        for (size_t i = 0; i < colonnes.size(); ++i) {
            const int t = colonnes[i].type;
            const bool texte = t == dbText || t == dbMemo;
            cols << QStringLiteral("?%1").arg(i + 1) + (texte ? QStringLiteral(" COLLATE JET") : QString())
                    + QStringLiteral(" AS ") + quoteNom(colonnes[i].nom);
        }
        const QString alias = tableBase.isEmpty() ? QStringLiteral("T") : tableBase;
        sqlite3_stmt* s
            = base->prepare(QStringLiteral("SELECT 1 FROM (SELECT ") + cols.join(QStringLiteral(", "))
                + QStringLiteral(") AS ") + quoteNom(alias) + QStringLiteral(" WHERE ") + expr);
        std::vector<vb::Variant> valeurs;
        // Binds a row's values into the prepared test. A row comes back only if the condition is
        // true, so one that evaluates to Null counts as not met. Rows marked deleted are passed
        // over.
        auto vrai = [&](long p) {
            if (mag->entree(p).supprimee) return false;
            mag->valeurs(p, valeurs);
            Curseur c(s);
            for (size_t i = 0; i < valeurs.size(); ++i)
                lie(s, static_cast<int>(i) + 1, valeurs[i]);
            return base->pas(s, condition, false) == SQLITE_ROW;
        };
        long p = 0;
        int pasDe = 1;
        switch (sens) {
        case 0:
            p = 0;
            break;
        case 1:
            // Searching from the end needs the whole result in the store first.
            atteint(LONG_MAX - 1);
            p = mag->total() - 1;
            pasDe = -1;
            break;
        case 2:
            p = aCourante ? pos + 1 : (bof ? 0 : pos + 1);
            break;
        case 3:
            if (eof && !aCourante) atteint(LONG_MAX - 1);
            // At the beginning there is nothing before the current place, and -1 keeps the loop
            // from starting.
            p = aCourante ? pos - 1 : (eof ? mag->total() - 1 : -1);
            pasDe = -1;
            break;
        }
        for (; p >= 0 && atteint(p); p += pasDe) {
            if (vrai(p)) {
                if (editMode != dbEditNone) {
                    libereVerrou();
                    editMode = dbEditNone;
                }
                placeMateriel(p);
                noMatch = false;
                return;
            }
        }
        noMatch = true;
    }

    // ------------------------------------------------------------------ changes

    void RecordsetImpl::addNew()
    {
        // Prepares a new row in the buffer without touching the table. All columns start as Null,
        // then the AutoNumber and the defaults are filled in, so that the caller can read them
        // before Update.
        verifieOuvert();
        if (!modifiable) leveJet(3027);
        libereVerrou();
        const TableMeta* t = tableModifiable();
        if (!t) leveJet(3078, { tableBase });
        tampon.assign(colonnes.size(), vb::Variant(vb::Null));
        modifie.assign(colonnes.size(), false);
        fichiers.clear();
        for (size_t i = 0; i < colonnes.size(); ++i) {
            const int f = colonnes[i].champTable;
            if (f < 0) continue;
            if (compteurs[i]) {
                tampon[i] = vb::Variant(static_cast<long long>(prochainCompteur(t->champs[f].nom)));
                // A number that SQLite gives as the rowid is shown but not written, and update()
                // replaces it with the one really given. Another AutoNumber is marked as written.
                modifie[i] = compteursEcrits[i];
            } else if (!defauts[i].isEmpty()) {
                // The default is shown in the buffer but not marked as changed, so the INSERT
                // leaves the column out and the table's own default applies.
                tampon[i] = defauts[i];
            }
        }
        editMode = dbEditAdd;
    }

    // Called after an INSERT failed on a duplicate. It forgets the number remembered for the table
    // and takes a new one for the AutoNumber columns that were written. If there are none it
    // returns false: the duplicate lies in another field and the error must go on to the caller.
    bool RecordsetImpl::renumerote(const TableMeta* t)
    {
        bool change = false;
        base->compteurs.remove(cleTable());
        for (size_t i = 0; i < colonnes.size(); ++i) {
            if (!masqueInsert[i]) continue;
            if (t->champs[colonnes[i].champTable].compteur()) {
                tampon[i] = vb::Variant(static_cast<long long>(prochainCompteur(colonnes[i].champSource)));
                change = true;
            }
        }
        return change;
    }

    // Gives one more than the larger of the highest number in the table and the last one in
    // SQLite's sequence. If the highest is 12 but 15 was given to a row deleted since, the result
    // is 16. In an empty table the maximum is Null and reads as 0.
    qint64 RecordsetImpl::prochainCompteur(const QString& champ)
    {
        base->avantLecture();
        const QString& cle = cleTable();
        // While this connection holds the write lock nobody else can add rows: count on.
        const auto it = base->compteurs.constFind(cle);
        // The remembered number serves only inside a transaction and while the generation is the
        // one it was stored with; otherwise the table is asked.
        if (base->profondeur > 0 && it != base->compteurs.constEnd() && it->first == base->generation)
            return it->second + 1;
        qint64 n = 0;
        {
            Curseur s(base->prepare(QStringLiteral("SELECT max(") + quoteNom(champ)
                + QStringLiteral(") FROM ") + quoteNom(tableBase)));
            if (base->pas(s, tableBase, false) == SQLITE_ROW) n = sqlite3_column_int64(s, 0);
        }
        {
            Curseur s(base->prepare(
                QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?1 AND EXISTS(SELECT 1 FROM "
                               "sqlite_master WHERE name = 'sqlite_sequence')")));
            lie(s, 1, vb::Variant(tableBase));
            if (base->pas(s, tableBase, false) == SQLITE_ROW)
                n = std::max<qint64>(n, sqlite3_column_int64(s, 0));
        }
        return n + 1;
    }

    // Checks shared by Edit and Delete, in this order: the recordset can be updated, it has a
    // current row, and that row is not known to be deleted. What it returns follows the rules of
    // prendLigne().
    Ligne& RecordsetImpl::ligneModifiable()
    {
        verifieOuvert();
        if (!modifiable) leveJet(3027);
        if (!aCourante) leveJet(3021);
        Ligne& l = prendLigne();
        if (l.supprimee) leveJet(3167);
        return l;
    }

    // Starts the edit of the current row: reads it again if needed, takes the lock when edits are
    // pessimistic, and copies the row to the buffer. An edit already under way is dropped.
    void RecordsetImpl::edit()
    {
        Ligne* l = &ligneModifiable();
        libereVerrou();
        editMode = dbEditNone;
        // Jet reads the row again before an edit; a row read under this connection's write lock,
        // nothing written since, reads as stored already.
        const bool entiere = l->sansAbsente();
        if (!(entiere && aJour(*l)) && !relitLigne(*l)) {
            // The row was deleted by someone else: it is marked so and the error raised, with no
            // edit started.
            l->supprimee = true;
            rendLigne(*l, false);
            leveJet(3167);
        }
        // A table-type recordset that edits its rows under the write lock reads them whole from
        // now on: the edit of the next row read under the lock needs no second statement.
        if (!entiere && estTable() && l->marque.transaction != 0) litLesLignesEntieres();
        l->lue = base->empreinte();
        rendLigne(*l, true);
        // The pessimistic lock is held from here until the edit ends, by Update, CancelUpdate or a
        // move. An optimistic edit takes none and is checked in update() instead.
        if (pessimiste) {
            verrouilleOuLeve(*base, tableBase, l->rowid);
            verrouTenu = true;
            rowidVerrou = l->rowid;
        }
        tampon = l->completes();
        modifie.assign(colonnes.size(), false);
        fichiers.clear();
        // Set last, so that a lock refused or a row not found leaves the recordset out of edit
        // mode.
        editMode = dbEditInProgress;
    }

    namespace {

        [[noreturn]] void erreurFichier(const QString& chemin)
        {
            throw vb::Erreur(
                3043, QStringLiteral("Erreur de disque ou de réseau (%1).").arg(chemin), QStringLiteral("DAO"));
        }

        // Pieces of a file read and written at a time: large enough that SQLite's calls cost
        // nothing beside the copy, small enough to stay in the processor's cache.
        constexpr qint64 TailleMorceau = 256 * 1024;

    } // namespace

    // The savepoint of an Update that fills its row from files: commence() before the statement,
    // termine() once the row is there; a savepoint still open when it goes is rolled back.
    class RecordsetImpl::Remplissage
    {
    public:
        // The sizes are held by reference and must outlive this object; when there are none, no
        // savepoint is made and the other calls do nothing.
        Remplissage(RecordsetImpl& r, const QHash<int, qint64>& tailles)
            : m_r(r)
            , m_tailles(tailles)
        {
        }
        ~Remplissage()
        {
            // ROLLBACK TO undoes the work but leaves the savepoint in place; the RELEASE is what
            // removes it.
            if (m_ouvert)
                sqlite3_exec(m_r.base->db, "ROLLBACK TO vzfichier; RELEASE vzfichier", nullptr, nullptr, nullptr);
        }
        void commence()
        {
            if (m_tailles.isEmpty()) return;
            sqlite3* db = m_r.base->db;
            // Outside a transaction SQLite opens one for the savepoint, and the final RELEASE
            // commits it.
            if (sqlite3_exec(db, "SAVEPOINT vzfichier", nullptr, nullptr, nullptr) != SQLITE_OK)
                leveSqlite(db, sqlite3_extended_errcode(db), m_r.tableBase);
            m_ouvert = true;
        }
        void termine(std::int64_t rowid)
        {
            if (!m_ouvert) return;
            // The savepoint is still open while the files are copied and until its release
            // succeeds, so an error in either is undone by the destructor. The list of files is
            // emptied only afterwards, which leaves it in place for another try of the Update.
            m_r.remplitDepuisFichiers(rowid, m_tailles);
            if (sqlite3_exec(m_r.base->db, "RELEASE vzfichier", nullptr, nullptr, nullptr) != SQLITE_OK)
                leveSqlite(m_r.base->db, sqlite3_extended_errcode(m_r.base->db), m_r.tableBase);
            m_ouvert = false;
            m_r.fichiers.clear();
        }

    private:
        RecordsetImpl& m_r;
        const QHash<int, qint64>& m_tailles;
        bool m_ouvert = false;
    };

    // Copies the files into the blanks that the statement left in the row, one piece in memory at
    // a time. SQLite's incremental writing cannot change the size of a value, so the file must
    // still have the size measured for the blank. A file of 614400 bytes goes in pieces of 262144,
    // 262144 and 90112.
    void RecordsetImpl::remplitDepuisFichiers(std::int64_t rowid, const QHash<int, qint64>& tailles)
    {
        QByteArray morceau(static_cast<qsizetype>(TailleMorceau), Qt::Uninitialized);
        for (auto t = tailles.cbegin(); t != tailles.cend(); ++t) {
            const QString chemin = fichiers.value(t.key());
            QFile f(chemin);
            // The file as it was measured for the blank, or nothing.
            if (!f.open(QIODevice::ReadOnly) || f.size() != t.value()) erreurFichier(chemin);
            sqlite3_blob* blob = nullptr;
            const QByteArray table = tableBase.toUtf8();
            const QByteArray colonne = colonnes[static_cast<size_t>(t.key())].champSource.toUtf8();
            if (sqlite3_blob_open(base->db, "main", table.constData(), colonne.constData(), rowid, 1, &blob)
                != SQLITE_OK) {
                // The error code is taken before the close, which may replace it; closing a null
                // handle does nothing.
                const int code = sqlite3_extended_errcode(base->db);
                sqlite3_blob_close(blob);
                leveSqlite(base->db, code, tableBase);
            }
            qint64 ecrit = 0;
            int rc = SQLITE_OK;
            while (rc == SQLITE_OK && ecrit < t.value()) {
                const qint64 n = f.read(morceau.data(), std::min(TailleMorceau, t.value() - ecrit));
                // The file ended sooner than its size said, or could not be read; the error makes
                // the savepoint go back.
                if (n <= 0) {
                    sqlite3_blob_close(blob);
                    erreurFichier(chemin);
                }
                rc = sqlite3_blob_write(blob, morceau.constData(), static_cast<int>(n), static_cast<int>(ecrit));
                ecrit += n;
            }
            // Closing can report an error of its own, and it counts when the writing itself went
            // well.
            const int fin = sqlite3_blob_close(blob);
            if (rc == SQLITE_OK) rc = fin;
            if (rc != SQLITE_OK) leveSqlite(base->db, rc, tableBase);
        }
    }

    // Keeps the prepared statement in the caller's variable until the connection's cache changes
    // epoch. The text is not compared, so whoever changes it must set that variable to null, as
    // update() does.
    sqlite3_stmt* RecordsetImpl::instruction(const QString& sql, sqlite3_stmt*& garde, quint64& epoque)
    {
        if (!garde || epoque != base->epoqueCache) {
            garde = base->prepare(sql);
            epoque = base->epoqueCache;
        }
        return garde;
    }

    // Writes the buffer to the table, as an INSERT after AddNew or an UPDATE after Edit. The
    // values are checked first; an UPDATE is then compared with the row as it now stands. An error
    // raised on the way generally leaves the edit open for another try, except when the row is
    // gone.
    void RecordsetImpl::update()
    {
        verifieOuvert();
        if (editMode == dbEditNone) leveJet(3020);
        const TableMeta* t = tableModifiable();
        if (!t) leveJet(3078, { tableBase });
        for (size_t i = 0; i < colonnes.size(); ++i) {
            if (requis[i] && tampon[i].isNull()) leveJet(3314, { t->champs[colonnes[i].champTable].nom });
            // An empty text is refused only if the caller set it; one already in the row does not
            // prevent editing the other fields.
            if (videRefuse[i] && modifie[i] && tampon[i].isString() && tampon[i].texteBrut().isEmpty())
                leveJet(3315, { t->champs[colonnes[i].champTable].nom });
        }
        // The columns written, bound from the buffer in their order.
        std::vector<bool>& masque = masqueCourant;
        masque.assign(colonnes.size(), false);
        int nombreEcrits = 0;
        // The files of the edit: the blank each leaves in the statement (by place), and its size
        // (by column) for the pieces written once the row is there.
        QHash<int, qint64> blancs, tailles;
        for (size_t i = 0; i < colonnes.size(); ++i)
            if (modifie[i] && colonnes[i].champTable >= 0) {
                masque[i] = true;
                if (!fichiers.isEmpty()) {
                    const auto f = fichiers.constFind(static_cast<int>(i));
                    if (f != fichiers.constEnd()) {
                        const QFileInfo info(*f);
                        if (!info.isFile()) erreurFichier(*f);
                        // The same file is noted twice, by its place among the columns written and
                        // by its column. If columns 0, 2 and 5 are written and the file is for 5,
                        // the blank has place 2, bound as parameter 3, and the size is filed under
                        // 5.
                        blancs.insert(nombreEcrits, info.size());
                        tailles.insert(static_cast<int>(i), info.size());
                    }
                }
                ++nombreEcrits;
            }
        // Binds the values in the order in which colonnesEcrites lists the names. The blanks come
        // afterwards and replace the empty value bound for a file's column.
        const auto lieTout = [&](sqlite3_stmt* s) {
            int place = 0;
            for (size_t i = 0; i < colonnes.size(); ++i)
                if (masque[i]) lie(s, ++place, tampon[i]);
            for (auto b = blancs.cbegin(); b != blancs.cend(); ++b)
                if (sqlite3_bind_zeroblob64(s, b.key() + 1, static_cast<sqlite3_uint64>(b.value())) != SQLITE_OK)
                    leveSqlite(base->db, SQLITE_TOOBIG, tableBase);
        };
        // With files, the row and its pieces are one savepoint: a failure in the middle, or a
        // workstation that dies, leaves no row half written, in a transaction or outside one.
        Remplissage remplissage(*this, tailles);
        auto colonnesEcrites = [&] {
            QStringList cols;
            for (size_t i = 0; i < colonnes.size(); ++i)
                if (masque[i]) cols << quoteNom(colonnes[i].champSource);
            return cols;
        };
        if (editMode == dbEditAdd) {
            // The text is made again only when other columns are written than the last time, so a
            // loop of similar additions keeps its statement.
            if (masque != masqueInsert) {
                const QStringList cols = colonnesEcrites();
                if (cols.isEmpty())
                    sqlInsert = QStringLiteral("INSERT INTO ") + quoteNom(tableBase)
                        + QStringLiteral(" DEFAULT VALUES");
                else {
                    QStringList ph;
                    for (int i = 0; i < cols.size(); ++i)
                        ph << QStringLiteral("?%1").arg(i + 1);
                    sqlInsert = QStringLiteral("INSERT INTO ") + quoteNom(tableBase) + QStringLiteral(" (")
                        + cols.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (")
                        + ph.join(QStringLiteral(", ")) + QLatin1Char(')');
                }
                masqueInsert = masque;
                // instruction() does not see that the text has changed; clearing the pointer makes
                // it prepare the new one.
                stmtInsert = nullptr;
            }
            base->avantEcriture();
            remplissage.commence();
            // At most one second attempt is made, and only for a duplicate that a new AutoNumber
            // can settle.
            for (int essai = 0;; ++essai) {
                Curseur s(instruction(sqlInsert, stmtInsert, epoqueInsert), Curseur::ToutesReliees);
                lieTout(s);
                try {
                    base->pas(s, tableBase, true);
                    break;
                } catch (const vb::Erreur& e) {
                    // Another connection took the AutoNumber shown at AddNew: take the next one.
                    if (e.numero() != 3022 || essai > 0 || !renumerote(t)) throw;
                }
            }
            // Taken right after the insert, before the files and the end of the write, which could
            // run other statements on the connection.
            const std::int64_t id = sqlite3_last_insert_rowid(base->db);
            remplissage.termine(id);
            base->apresEcriture(tableBase);
            compteurAjoute.reset();
            for (size_t i = 0; i < colonnes.size(); ++i) {
                if (colonnes[i].champTable < 0 || !t->champs[colonnes[i].champTable].compteur()) continue;
                // The number shown at AddNew was a forecast; the buffer now gets the one SQLite
                // gave.
                if (!modifie[i]) tampon[i] = vb::Variant(static_cast<long long>(id));
                base->compteurs.insert(cleTable(), { base->generation, vb::CLng(tampon[i]) });
                compteurAjoute = vb::CLng(tampon[i]);
            }
            Ligne l;
            l.rowid = id;
            editMode = dbEditNone;
            aDernierModifie = true;
            if (estTable()) {
                // The new row may belong among those of the page, which is therefore read again at
                // the next move. The current row does not change; LastModified leads to the new
                // one.
                page.clear();
                rowidDernierModifie = l.rowid;
                posDernierModifie = 0;
            } else {
                // A dynaset shows the rows it adds at its end.
                l.valeurs = std::move(tampon);
                l.lue = base->empreinte();
                // The rows still to come are read before the new one is added, so that it takes
                // the last position and theirs do not move.
                mag->vide(*base, l.lue);
                mag->ajoute(std::move(l));
                rowidDernierModifie = 0;
                posDernierModifie = mag->total() - 1;
            }
            return;
        }
        if (!aCourante) leveJet(3021);
        Ligne* l = &prendLigne();
        const std::int64_t id = rowidDe(*l);
        // An optimistic edit holds no lock: taking it and giving it back at once checks that
        // nobody else is editing the row.
        if (!pessimiste) {
            verrouilleOuLeve(*base, tableBase, id);
            base->verrous.deverrouille(tableBase, id);
        }
        // The row must still be there, and an optimistic edit must find it as it read it.
        Ligne actuelle;
        // The row as it now stands starts as a copy of the one read and is refreshed from the
        // table, unless nothing can have been written since the read.
        actuelle.rowid = id;
        actuelle.valeurs = l->completes();
        if (!id || (!aJour(*l) && !relitLigne(actuelle))) {
            l->supprimee = true;
            rendLigne(*l, false);
            libereVerrou();
            editMode = dbEditNone;
            leveJet(3167);
        }
        if (!pessimiste && changeeDepuisLecture(*l, actuelle)) {
            // As Jet does, the row as it now stands becomes the one read, and the edit stays: a
            // second Update of the same edit overwrites the other user's change, instead of
            // meeting the same conflict on every retry of the caller's lock loop.
            for (size_t i = 0; i < colonnes.size(); ++i)
                if (!modifie[i]) tampon[i] = actuelle.valeurs[i];
            l->valeurs = std::move(actuelle.valeurs);
            l->lue = base->empreinte();
            // An empty mark makes aJour() say no, so the second Update reads the row again.
            l->marque = {};
            rendLigne(*l, true);
            leveJet(3197);
        }
        // A column given the value the row holds now is left out: the row reads the same, and
        // the indexes over that column are not rewritten.
        if (fichiers.isEmpty())
            for (size_t i = 0; i < colonnes.size(); ++i)
                if (masque[i] && memeValeur(tampon[i], actuelle.valeurs[i])) {
                    // The reduced mask then decides the text of the UPDATE and the binding. With
                    // files this step is skipped, because the places of the blanks were counted
                    // with all the columns.
                    masque[i] = false;
                    --nombreEcrits;
                }
        // If no value differs nothing is written at all, yet the edit ends normally and the row
        // counts as the last modified.
        if (nombreEcrits > 0) {
            if (masque != masqueUpdate) {
                const QStringList cols = colonnesEcrites();
                QStringList set;
                for (int i = 0; i < cols.size(); ++i)
                    set << cols[i] + QStringLiteral(" = ?%1").arg(i + 1);
                sqlUpdate = QStringLiteral("UPDATE ") + quoteNom(tableBase) + QStringLiteral(" SET ")
                    + set.join(QStringLiteral(", "))
                    + QStringLiteral(" WHERE rowid = ?%1").arg(cols.size() + 1);
                masqueUpdate = masque;
                stmtUpdate = nullptr;
            }
            base->avantEcriture();
            remplissage.commence();
            {
                Curseur s(instruction(sqlUpdate, stmtUpdate, epoqueUpdate), Curseur::ToutesReliees);
                lieTout(s);
                // The rowid is the parameter after the last value, whose number is that of the
                // columns still in the mask.
                sqlite3_bind_int64(s, nombreEcrits + 1, id);
                base->pas(s, tableBase, true);
            }
            remplissage.termine(id);
            base->apresEcriture(tableBase);
        }
        l->valeurs = tampon;
        // The row now holds the buffer and not a fresh read, so without a mark the next Edit reads
        // it again.
        l->marque = {};
        // A file's content is in the row, not in the buffer: the row as written.
        if (!tailles.isEmpty()) relitLigne(*l);
        l->lue = base->empreinte();
        rendLigne(*l, true);
        // The edit may have changed a field of the index and so the order of the rows already in
        // the page.
        if (estTable()) page.clear();
        aDernierModifie = true;
        compteurAjoute.reset();
        rowidDernierModifie = l->rowid;
        posDernierModifie = pos;
        // The lock is given back only once the row is written.
        libereVerrou();
        editMode = dbEditNone;
    }

    // True when the row was read under this connection's write lock and nothing was written since.
    // Without that lock the mark's transaction is 0 and the answer is no, as another connection
    // could have changed the row in between.
    bool RecordsetImpl::aJour(const Ligne& l) const
    {
        return l.marque.transaction != 0 && l.marque == base->marqueEcriture();
    }

    // Tells whether the current row is surely the one an "=" would find. All the fields of the
    // index must be given, and none may be Null, because a unique index in SQLite accepts several
    // rows with Null.
    bool RecordsetImpl::surSaCle(const QList<vb::Variant>& cles) const
    {
        if (!aCourante || courante.supprimee || cles.size() != ordre.champs.size() || !aJour(courante))
            return false;
        for (int i = 0; i < cles.size(); ++i) {
            const int col = indexColonne(ordre.champs[i].nom);
            if (col < 0 || courante.absente(static_cast<size_t>(col)) || cles[i].isNull() || cles[i].isEmpty()
                || !memeValeur(courante.valeur(static_cast<size_t>(col)), cles[i]))
                return false;
        }
        return true;
    }

    // Compares all the fields of the table that were read, including those this edit leaves alone:
    // a change made elsewhere to one of them is a conflict. Columns from outside the table do not
    // count.
    bool RecordsetImpl::changeeDepuisLecture(const Ligne& lue, const Ligne& actuelle) const
    {
        for (size_t i = 0; i < colonnes.size(); ++i)
            if (colonnes[i].champTable >= 0 && !memeValeur(actuelle.valeurs[i], lue.valeurs[i])) return true;
        return false;
    }

    // Deletes the current row. The row stays current but marked deleted: reading it raises 3167,
    // while its key or position still lets the caller move on from it.
    void RecordsetImpl::supprime()
    {
        Ligne* l = &ligneModifiable();
        if (editMode != dbEditNone) {
            libereVerrou();
            editMode = dbEditNone;
        }
        const std::int64_t id = rowidDe(*l);
        if (!id) l->supprimee = true;
        rendLigne(*l, false);
        if (!id) leveJet(3167);
        // The lock is taken and given back only to make sure that no other user is editing the
        // row.
        verrouilleOuLeve(*base, tableBase, id);
        base->verrous.deverrouille(tableBase, id);
        base->avantEcriture();
        Curseur s(base->prepare(
            QStringLiteral("DELETE FROM ") + quoteNom(tableBase) + QStringLiteral(" WHERE rowid = ?1")));
        sqlite3_bind_int64(s, 1, id);
        base->pas(s, tableBase, true);
        // The number of rows deleted is read at once, before another statement on the connection
        // can change it. Zero means that someone else deleted the row first, which raises 3167
        // once the row is marked.
        const int n = sqlite3_changes(base->db);
        base->apresEcriture(tableBase);
        l->supprimee = true;
        rendLigne(*l, false);
        if (estTable()) page.clear();
        if (n == 0) leveJet(3167);
    }

    // Releases the lock, the rows and the page. The statement is finalized only if no clone shares
    // the store, since a clone goes on reading from it.
    void RecordsetImpl::ferme_()
    {
        libereVerrou();
        editMode = dbEditNone;
        if (mag && mag.use_count() == 1 && mag->stmt) {
            sqlite3_finalize(mag->stmt);
            mag->stmt = nullptr;
        }
        mag.reset();
        page.clear();
        aCourante = false;
        ferme = true;
    }

    // Makes the field object of a column at the first request and gives the same one afterwards.
    // Without a known type the column passes for text.
    std::shared_ptr<FieldImpl> RecordsetImpl::champ(int i)
    {
        if (i < 0 || i >= static_cast<int>(colonnes.size())) leveJet(3265);
        if (champs.size() != colonnes.size()) champs.resize(colonnes.size());
        if (!champs[i]) {
            auto f = std::make_shared<FieldImpl>();
            const Colonne& c = colonnes[i];
            f->meta.nom = c.nom;
            f->meta.type = c.type ? c.type : dbText;
            f->meta.taille = c.taille;
            f->meta.attributs = c.attributs | (c.champTable >= 0 ? dbUpdatableField : 0);
            f->tableSource = c.tableSource;
            f->champSource = c.champSource;
            f->ordinal = i;
            // This reference is weak, so the field objects kept by the recordset do not keep it
            // alive in turn. The bare pointer beside it may be used only after checking that the
            // weak one has not expired.
            f->rs = shared_from_this();
            f->rsBrut = this;
            f->colonne = i;
            f->props = proprietesChamp(f);
            if (!c.tableSource.isEmpty()) {
                // A column answers the properties of the table field it reads.
                f->props->base = base;
                f->props->objet = QStringLiteral("F|") + c.tableSource + QLatin1Char('|') + c.champSource;
                if (const TableMeta* t = base->tableMeta(c.tableSource))
                    if (const int k = t->champ(c.champSource); k >= 0) {
                        f->meta.requis = t->champs[k].requis;
                        f->meta.zeroOk = t->champs[k].zeroOk;
                        f->meta.defaut = t->champs[k].defaut;
                    }
            }
            champs[i] = f;
        }
        return champs[i];
    }

} // namespace detail

// ================================================================== handles

RecordsetImpl& Recordset::impl() const
{
    // An unset handle raises 3420; a recordset that was closed is caught by the next line.
    if (!m_p) leveJet(3420);
    m_p->verifieOuvert();
    return *m_p;
}

// Reads all the non-null keys of a table with their rowids, once, so that etat() can answer for
// many keys without a query each. Rows added or deleted later are not seen.
EnregistrementsParCle::EnregistrementsParCle(const Database& db, const QString& table, const QString& champ)
    : m_base(db.pimpl())
    , m_table(table)
{
    if (!m_base) leveJet(3420);
    m_base->verifieOuverte();
    // In the order of the key's collation, as its index keeps it.
    const QString nom = quoteNom(champ);
    Curseur s(m_base->prepare(QStringLiteral("SELECT rowid, ") + nom + QStringLiteral(" FROM ")
        + quoteNom(table) + QStringLiteral(" WHERE ") + nom + QStringLiteral(" IS NOT NULL ORDER BY ") + nom
        + QStringLiteral(" COLLATE JET")));
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        const auto* texte = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
        const int n = sqlite3_column_bytes(s, 1);
        // The keys lie end to end in one buffer, each found by its offset, as the buffer moves
        // while it grows. For "A1" then "B22" the offsets are 0 and 2, the sizes 2 and 3.
        m_lignes.push_back({ m_cles.size(), n, sqlite3_column_int64(s, 0) });
        m_cles.append(texte, n);
    }
    if (rc != SQLITE_DONE) leveSqlite(m_base->db, rc, table, false);
}

EnregistrementsParCle::~EnregistrementsParCle() = default;

// Tells whether a key is missing, shared by several rows, held by another user or free. The binary
// search is valid only because compareJet orders the keys as the JET collation of the query did.
// The lock is asked for at the time of the call, unlike the keys.
EnregistrementsParCle::Etat EnregistrementsParCle::etat(const QString& cle) const
{
    const QByteArray u = cle.toUtf8();
    const auto compare = [&](const Ligne& l) {
        return jetsql::compareJet(m_cles.constData() + l.debut, l.taille, u.constData(), int(u.size()));
    };
    const auto it = std::partition_point(
        m_lignes.begin(), m_lignes.end(), [&](const Ligne& l) { return compare(l) < 0; });
    if (it == m_lignes.end() || compare(*it) != 0) return Aucun;
    // Equal keys are neighbours in the sorted list, so looking at the next one is enough.
    if (std::next(it) != m_lignes.end() && compare(*std::next(it)) == 0) return Plusieurs;
    m_base->verifieOuverte();
    return m_base->verrous.enregistrementTenu(m_table, it->rowid) ? TenuParUnAutre : Libre;
}

int Recordset::Type() const
{
    return impl().type;
}

QString Recordset::Name() const
{
    return impl().source.left(256);
}

bool Recordset::Updatable() const
{
    return impl().modifiable;
}

bool Recordset::Bof() const
{
    return impl().bof && !m_p->aCourante;
}

bool Recordset::Eof() const
{
    return impl().eof && !m_p->aCourante;
}

bool Recordset::NoMatch() const
{
    return impl().noMatch;
}

void Recordset::MoveFirst()
{
    // An empty recordset raises 3021 here and in MoveLast, while MoveNext past the last row just
    // leaves the caller at Eof.
    impl().deplace(0);
    if (!m_p->aCourante) leveJet(3021);
}

void Recordset::MoveLast()
{
    impl().deplace(1);
    if (!m_p->aCourante) leveJet(3021);
}

void Recordset::MoveNext()
{
    impl().deplace(2);
}

void Recordset::MovePrevious()
{
    impl().deplace(3);
}

// Moves by a number of rows, from a bookmark if one is given. Zero reads the current row again for
// a dynaset or a table, and raises 3167 if it is gone; a snapshot keeps what it read.
void Recordset::Move(long lignes, const QByteArray& depuis)
{
    RecordsetImpl& r = impl();
    if (!depuis.isEmpty()) r.allerSignet(depuis);
    if (lignes == 0) {
        // Move 0 reads the current row again.
        if (!r.aCourante) leveJet(3021);
        if (r.type == dbOpenDynaset || r.estTable()) {
            Ligne& l = r.prendLigne();
            const bool lue = r.relitLigne(l);
            if (!lue) l.supprimee = true;
            l.lue = r.base->empreinte();
            r.rendLigne(l, lue);
            if (!lue) leveJet(3167);
        }
        return;
    }
    if (r.estMateriel()) {
        if (r.type == dbOpenForwardOnly && lignes < 0) leveJet(3251);
        if (!r.aCourante) leveJet(3021);
        r.editMode = dbEditNone;
        r.libereVerrou();
        // A target before the start becomes -1, the place before the first row: from position 2, a
        // move of -5 gives -3 and then -1. Beyond the end, placeMateriel() stops at Eof.
        r.placeMateriel(std::max(-1L, r.pos + lignes));
        return;
    }
    // A table has no positions to add to, so it is walked row by row until the rows run out. The
    // first step is tried even without a current row, so that one can come back from Bof or Eof.
    for (long i = 0; i < std::labs(lignes) && (r.aCourante || i == 0); ++i)
        r.deplace(lignes > 0 ? 2 : 3);
}

// A table is counted by a query at each call. For the others the result is the furthest row
// reached, less those deleted: 1 after opening a query of 500 rows, 500 after MoveLast, 497 once
// three were deleted. Going back to the first row does not lower it.
long Recordset::RecordCount() const
{
    RecordsetImpl& r = impl();
    if (r.estTable()) {
        r.base->avantLecture();
        Curseur s(r.base->prepare(QStringLiteral("SELECT count(*) FROM ") + quoteNom(r.tableBase)));
        r.base->pas(s, r.tableBase, false);
        return static_cast<long>(sqlite3_column_int64(s, 0));
    }
    // As Jet counts: the rows reached so far, all of them once the last was reached.
    long n = r.aCourante ? r.pos + 1 : (r.eof ? r.mag->total() : 0);
    r.vus = std::max(r.vus, n);
    if (!r.mag->stmt && r.vus > 0)
        r.vus = std::max(r.vus, r.eof || r.pos == r.mag->total() - 1 ? r.mag->total() : r.vus);
    return std::max(0L, r.vus - r.mag->supprimees);
}

// Gives the place of the current row counted from 0, or -1 without one. For a table-type recordset
// this counts the rows before it, so the cost grows with the distance from the start.
double Recordset::AbsolutePosition() const
{
    RecordsetImpl& r = impl();
    if (!r.aCourante) return -1.0;
    if (!r.estTable()) return static_cast<double>(r.pos);
    // The rows before the current one in the index's order.
    QList<vb::Variant> valeurs;
    // No place is given for a second condition, so conditionOrdre() returns a single one that
    // includes the rows with Null, as a count needs.
    const QString w = r.conditionOrdre(
        r.cleDe(r.courante), r.ordre.champs.size(), QStringLiteral("<"), true, r.courante.rowid, valeurs);
    r.base->avantLecture();
    Curseur s(r.base->prepare(
        QStringLiteral("SELECT count(*) FROM ") + quoteNom(r.tableBase) + QStringLiteral(" WHERE ") + w));
    for (int i = 0; i < valeurs.size(); ++i)
        lie(s, i + 1, valeurs[i]);
    r.base->pas(s, r.tableBase, false);
    return static_cast<double>(sqlite3_column_int64(s, 0));
}

// Goes to a row by its place from 0; decimals are cut off, so 2.7 means 2. Negative places and
// those past the end raise 3001. On a table the rows before it are skipped by OFFSET in the
// index's order.
void Recordset::setAbsolutePosition(double position)
{
    RecordsetImpl& r = impl();
    if (r.type == dbOpenForwardOnly) leveJet(3251);
    const long p = static_cast<long>(position);
    if (p < 0) leveJet(3001);
    r.editMode = dbEditNone;
    r.libereVerrou();
    if (r.estTable()) {
        r.base->avantLecture();
        Curseur s(r.base->prepare(r.selectTable() + QStringLiteral(" ORDER BY ") + r.ordreSql(false)
            + QStringLiteral(" LIMIT 1 OFFSET ?1")));
        sqlite3_bind_int64(s, 1, p);
        if (r.base->pas(s, r.tableBase, false) != SQLITE_ROW) leveJet(3001);
        r.ligneDepuis(s, r.courante);
        // The row was read in place, so this call serves to set the flags.
        r.surLigne(r.courante);
        r.page.clear();
        return;
    }
    if (!r.atteint(p)) leveJet(3001);
    r.placeMateriel(p);
}

// The place as a share of the rows, counted from 1: position 24 out of 200 gives 12.5. Except for
// tables the total is that of the rows read so far, so the result can fall as more rows come in.
double Recordset::PercentPosition() const
{
    RecordsetImpl& r = impl();
    if (!r.aCourante) return 0;
    if (r.estTable()) {
        const long n = RecordCount();
        return n > 0 ? 100.0 * (AbsolutePosition() + 1) / n : 0;
    }
    const long n = r.mag->total();
    return n > 0 ? 100.0 * (r.pos + 1) / n : 0;
}

QByteArray Recordset::Bookmark() const
{
    RecordsetImpl& r = impl();
    if (r.type == dbOpenForwardOnly) leveJet(3251);
    if (!r.aCourante) leveJet(3021);
    return r.signetDe(r.courante.rowid, r.pos);
}

void Recordset::setBookmark(const QByteArray& signet)
{
    impl().allerSignet(signet);
}

bool Recordset::Bookmarkable() const
{
    return impl().type != dbOpenForwardOnly;
}

// The bookmark of the row last written by Update, which after AddNew is not the current row.
// Nothing written yet raises 3021.
QByteArray Recordset::LastModified() const
{
    RecordsetImpl& r = impl();
    if (!r.aDernierModifie) leveJet(3021);
    return r.signetDe(r.rowidDernierModifie, r.posDernierModifie);
}

// The AutoNumber of the last row added through this recordset. It raises 3021 if the last Update
// was an edit or the table has no AutoNumber.
qint64 CompteurAjoute(const Recordset& rs)
{
    const RecordsetImpl& r = *rs.pimpl();
    if (!r.aDernierModifie || !r.compteurAjoute) leveJet(3021);
    return *r.compteurAjoute;
}

QString Recordset::Index() const
{
    return impl().indexNom;
}

// Chooses the index that gives the order of the walk and the fields of Seek; an empty name goes
// back to the order of the rowid. The recordset then stands on the first row in the new order.
void Recordset::setIndex(const QString& nom)
{
    RecordsetImpl& r = impl();
    if (!r.estTable()) leveJet(3251);
    if (nom.isEmpty()) {
        r.indexNom.clear();
        r.ordre = {};
        r.sqlSeek.clear();
    } else {
        const TableMeta* t = r.base->tableMeta(r.tableBase);
        const IndexMeta* x = t ? t->indexNomme(nom) : nullptr;
        if (!x) leveJet(3800, { nom });
        r.indexNom = x->nom;
        r.ordre = *x;
        // What was kept for the former index goes: the places of its fields and the seek texts,
        // whose shape number does not name the index.
        r.champsCle.clear();
        r.sqlSeek.clear();
        // The fields of the new index must be among the columns read before the move below builds
        // its first query.
        r.marqueCle();
    }
    // The rows still in the page follow the old order.
    r.page.clear();
    r.deplace(0);
}

void Recordset::Seek(const QString& comparaison, const QList<vb::Variant>& cles)
{
    impl().seek(comparaison, cles);
}

void Recordset::FindFirst(const QString& condition)
{
    impl().find(condition, 0);
}

void Recordset::FindLast(const QString& condition)
{
    impl().find(condition, 1);
}

void Recordset::FindNext(const QString& condition)
{
    impl().find(condition, 2);
}

void Recordset::FindPrevious(const QString& condition)
{
    impl().find(condition, 3);
}

void Recordset::AddNew()
{
    impl().addNew();
}

void Recordset::Edit()
{
    impl().edit();
}

void Recordset::Update()
{
    impl().update();
}

// Leaves edit mode and gives the lock back. The buffer is not cleared; the next Edit or AddNew
// fills it anew.
void Recordset::CancelUpdate()
{
    RecordsetImpl& r = impl();
    if (r.editMode == dbEditNone) leveJet(3020);
    r.libereVerrou();
    r.editMode = dbEditNone;
}

void Recordset::Delete()
{
    impl().supprime();
}

int Recordset::EditMode() const
{
    return impl().editMode;
}

bool Recordset::LockEdits() const
{
    return impl().pessimiste;
}

void Recordset::setLockEdits(bool pessimiste)
{
    impl().pessimiste = pessimiste;
}

namespace {

    struct ChampsRecordset : Fields::Source
    {
        // A shared reference: a collection of fields keeps its recordset alive as long as it is
        // held.
        std::shared_ptr<RecordsetImpl> r;
        explicit ChampsRecordset(std::shared_ptr<RecordsetImpl> x)
            : r(std::move(x))
        {
        }
        int count() const override { return static_cast<int>(r->colonnes.size()); }
        Field item(int i) const override { return Field(r->champ(i)); }
        int indexOf(const QString& nom) const override { return r->indexColonne(nom); }
    };

} // namespace

Fields Recordset::fields() const
{
    // Called for its checks only, so that a closed recordset raises here.
    impl();
    return Fields(std::make_shared<ChampsRecordset>(m_p));
}

Field Recordset::operator()(const QString& nom) const
{
    RecordsetImpl& r = impl();
    const int i = r.indexColonne(nom);
    if (i < 0) leveJet(3265);
    return Field(r.champ(i));
}

Field Recordset::operator()(int i) const
{
    return Field(impl().champ(i));
}

// Makes a second recordset over the same rows with its own position and edit state. The store is
// shared, statement included, so rows read through one are there for the other. Forward-only is
// refused, as its rows are dropped behind the reader.
Recordset Recordset::Clone() const
{
    RecordsetImpl& r = impl();
    if (r.type == dbOpenForwardOnly) leveJet(3251);
    auto c = std::make_shared<RecordsetImpl>();
    c->base = r.base;
    c->type = r.type;
    c->options = r.options;
    c->pessimiste = r.pessimiste;
    c->source = r.source;
    c->colonnes = r.colonnes;
    c->parNom = r.parNom;
    c->parNomExact = r.parNomExact;
    c->tableBase = r.tableBase;
    c->colonnesCle = r.colonnesCle;
    c->modifiable = r.modifiable;
    c->mag = r.mag; // clones share their rows, so bookmarks pass between them
    c->indexNom = r.indexNom;
    c->ordre = r.ordre;
    // A clone starts without a current row; the caller has to move it before reading.
    c->bof = c->eof = false;
    c->aCourante = false;
    r.base->recordsets.append(c);
    return Recordset(c);
}

// Lets the statement go without closing the recordset: the rows read so far remain and the others
// will not come. A closed or unset handle is ignored, and a table-type recordset has no statement
// to let go.
void Recordset::LaisseLaSuite()
{
    if (!m_p || m_p->ferme) return;
    if (m_p->mag) m_p->mag->laisseLaSuite(*m_p->base);
}

// Runs the query again with the same parameters. Tables are read live and forward-only recordsets
// cannot start over, so both raise 3251.
void Recordset::Requery()
{
    RecordsetImpl& r = impl();
    if (r.estTable() || r.type == dbOpenForwardOnly) leveJet(3251);
    r.rouvre();
}

// The names are brought to the form under which the parameters are looked up. The result is that
// of relance(): true if the columns, and the field objects with them, are still the same.
bool Recordset::Relance(const QHash<QString, vb::Variant>& parametres)
{
    QHash<QString, vb::Variant> valeurs;
    for (auto it = parametres.cbegin(); it != parametres.cend(); ++it)
        valeurs.insert(nomParametre(it.key()), it.value());
    return impl().relance(valeurs);
}

// Closing twice, or closing an unset handle, does nothing.
void Recordset::Close()
{
    if (m_p && !m_p->ferme) m_p->ferme_();
}

Database Recordset::Parent() const
{
    if (!m_p || m_p->ferme || !m_p->base || !m_p->base->db) return {};
    return Database(m_p->base);
}

// ================================================================== field values

vb::Variant Field::Value() const
{
    if (!m_p) leveJet(3420);
    // expired() reads the count without changing it: this is the read of every loop.
    if (m_p->rs.expired()) leveJet(3219);
    // The bare pointer can be followed because the weak reference was found alive just before.
    return m_p->rsBrut->valeur(m_p->colonne);
}

void Field::setValue(const vb::Variant& v)
{
    if (!m_p) leveJet(3420);
    if (m_p->rs.expired()) leveJet(3219);
    m_p->rsBrut->ecrit(m_p->colonne, v);
}

namespace {

    // A Memo or Text field's chunks are its text in Windows-1252, as a VB program's ANSI
    // strings were; a binary field's are its bytes.
    QByteArray octetsDe(const vb::Variant& v)
    {
        if (v.isNull() || v.isEmpty()) return {};
        return v.kind() == vb::Kind::Bytes ? v.octetsBrut() : codepage::toCp1252(vb::CStr(v));
    }

} // namespace

// For a text this is the number of bytes in Windows-1252 and not the length in UTF-8, so that it
// agrees with the offsets of GetChunk.
int Field::FieldSize() const
{
    return static_cast<int>(octetsDe(Value()).size());
}

// Gives up to `nombre` bytes from the offset. Past the end the result is short or empty, which
// lets a caller loop until nothing comes.
QByteArray Field::GetChunk(int offset, int nombre) const
{
    if (offset < 0 || nombre < 0) leveJet(3001);
    return octetsDe(Value()).mid(offset, nombre);
}

// Gives a binary column of a table-type recordset the content of a file, during an edit or an
// addition. Only the path is kept here; the file is read by Update, so it must still be there at
// that time. Until then the column reads as empty.
void ChargeFichier(const Field& champ, const QString& chemin)
{
    const std::shared_ptr<detail::FieldImpl>& f = champ.pimpl();
    if (!f) leveJet(3420);
    auto r = f->rs.lock();
    if (!r) leveJet(3219);
    r->verifieOuvert();
    if (r->editMode == dbEditNone) leveJet(3020);
    if (!r->estTable()) leveJet(3251);
    const int col = f->colonne;
    if (r->colonnes[col].type != dbLongBinary) leveJet(3421);
    // ecrit() comes before the path is noted, because it removes the file already noted for the
    // column. It also marks the column as changed, so that Update includes it.
    r->ecrit(col, vb::Variant::bytes(QByteArray()));
    r->fichiers.insert(col, chemin);
}

// Adds bytes to the value in the buffer. Text goes from Windows-1252 to Unicode and back at each
// call, so that chunks join at byte level, as FieldSize and GetChunk count them.
void Field::AppendChunk(const QByteArray& octets)
{
    auto r = m_p->rs.lock();
    if (!r) leveJet(3219);
    r->verifieOuvert();
    if (r->editMode == dbEditNone) leveJet(3020);
    const int col = m_p->colonne;
    // The first chunk after Edit or AddNew replaces the value; the next ones add to it.
    QByteArray b = r->modifie[col] ? octetsDe(r->valeur(col)) : QByteArray();
    b.append(octets);
    const int type = r->colonnes[col].type;
    if (type == dbMemo || type == dbText)
        r->ecrit(col, vb::Variant(codepage::fromCp1252(b)));
    else
        r->ecrit(col, vb::Variant::bytes(b));
}

} // namespace dao
