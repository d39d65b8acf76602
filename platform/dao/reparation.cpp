// The index part of the repair's check: what SQLite's integrity_check verifies of the indexes
// beyond its quick_check, read in a few sequential scans instead of one seek per row and index.

#include "platform/dao/interne.h"
#include "platform/jetsql/collation.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace dao::detail {

namespace {

    enum class Collation { Binaire, SansCasse, SansBlancsFinals, Jet };

    struct ColonneIndex
    {
        int position = 0; // among the columns read by the table's scan
        bool descendante = false;
        Collation collation = Collation::Binaire;
    };

    struct IndexAVerifier
    {
        QString nom;
        bool unique = false;
        std::vector<ColonneIndex> colonnes;
        quint64 sommeTable = 0; // of the hashes of each row's entry, as the table says
        qint64 lignes = 0;
    };

    // A column's value as SQLite compares it: a class (Null, number, text, blob) then its value.
    struct Valeur
    {
        int type = SQLITE_NULL;
        sqlite3_int64 entier = 0;
        double reel = 0;
        std::string octets;

        void lit(sqlite3_stmt* s, int col)
        {
            type = sqlite3_column_type(s, col);
            if (type == SQLITE_INTEGER) entier = sqlite3_column_int64(s, col);
            else if (type == SQLITE_FLOAT) reel = sqlite3_column_double(s, col);
            else if (type == SQLITE_TEXT || type == SQLITE_BLOB) {
                const auto* p = static_cast<const char*>(type == SQLITE_TEXT ? static_cast<const void*>(sqlite3_column_text(s, col))
                                                                             : sqlite3_column_blob(s, col));
                octets.assign(p ? p : "", static_cast<size_t>(sqlite3_column_bytes(s, col)));
            }
        }
    };

    // One hash over a whole entry, eight bytes at a time, mixed at the end so that the entries
    // can be summed in any order.
    struct Empreinte
    {
        quint64 h = 0x243f6a8885a308d3ull;
        void melange(quint64 mot)
        {
            h = (h ^ mot) * 0x9fb21c651e98df25ull;
            h ^= h >> 32;
        }
        void ajoute(const void* p, size_t n)
        {
            const auto* o = static_cast<const unsigned char*>(p);
            for (; n >= 8; n -= 8, o += 8) {
                quint64 mot;
                std::memcpy(&mot, o, 8);
                melange(mot);
            }
            quint64 reste = 0;
            std::memcpy(&reste, o, n);
            melange(reste ^ (quint64(n) << 56));
        }
        template <class T> void ajouteNombre(T v) { ajoute(&v, sizeof v); }
        // A whole real is hashed as the integer it equals, as SQLite finds them equal.
        void ajoute(const Valeur& v)
        {
            int classe = v.type;
            sqlite3_int64 entier = v.entier;
            if (v.type == SQLITE_FLOAT && std::floor(v.reel) == v.reel && std::fabs(v.reel) < 9.0e18) {
                classe = SQLITE_INTEGER;
                entier = static_cast<sqlite3_int64>(v.reel);
            }
            ajouteNombre(static_cast<unsigned char>(classe));
            if (classe == SQLITE_INTEGER) ajouteNombre(entier);
            else if (classe == SQLITE_FLOAT) ajouteNombre(v.reel);
            else if (classe != SQLITE_NULL) {
                ajouteNombre(static_cast<quint64>(v.octets.size()));
                ajoute(v.octets.data(), v.octets.size());
            }
        }
        quint64 fin() const
        {
            quint64 x = h + 0x9e3779b97f4a7c15ull;
            x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
            x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
            return x ^ (x >> 31);
        }
    };

    int signe(long double d)
    {
        return d < 0 ? -1 : (d > 0 ? 1 : 0);
    }

    int compareTexte(const std::string& a, const std::string& b, Collation c)
    {
        size_t na = a.size(), nb = b.size();
        switch (c) {
        case Collation::Jet:
            return jetsql::compareJet(a.data(), int(na), b.data(), int(nb));
        case Collation::SansCasse: {
            // SQLite's NOCASE folds the ASCII letters only.
            const auto plie = [](unsigned char x) { return x >= 'A' && x <= 'Z' ? x + 32 : int(x); };
            for (size_t i = 0; i < std::min(na, nb); ++i)
                if (const int d = plie(a[i]) - plie(b[i])) return d;
            return na < nb ? -1 : (na > nb ? 1 : 0);
        }
        case Collation::SansBlancsFinals:
            while (na > 0 && a[na - 1] == ' ')
                --na;
            while (nb > 0 && b[nb - 1] == ' ')
                --nb;
            [[fallthrough]];
        case Collation::Binaire:
            break;
        }
        if (const int d = std::memcmp(a.data(), b.data(), std::min(na, nb))) return d;
        return na < nb ? -1 : (na > nb ? 1 : 0);
    }

    // SQLite's order: Nulls, numbers, texts under the collation, blobs.
    int compare(const Valeur& a, const Valeur& b, Collation c)
    {
        const auto classe = [](int t) { return t == SQLITE_NULL ? 0 : (t == SQLITE_INTEGER || t == SQLITE_FLOAT ? 1 : (t == SQLITE_TEXT ? 2 : 3)); };
        if (const int d = classe(a.type) - classe(b.type)) return d;
        switch (classe(a.type)) {
        case 0:
            return 0;
        case 1:
            if (a.type == SQLITE_INTEGER && b.type == SQLITE_INTEGER) return a.entier < b.entier ? -1 : (a.entier > b.entier ? 1 : 0);
            // Exact for every integer and every real.
            return signe((a.type == SQLITE_INTEGER ? static_cast<long double>(a.entier) : a.reel)
                - (b.type == SQLITE_INTEGER ? static_cast<long double>(b.entier) : b.reel));
        case 2:
            return compareTexte(a.octets, b.octets, c);
        default:
            return compareTexte(a.octets, b.octets, Collation::Binaire);
        }
    }

    // Runs the statement, each row handed to `ligne`; false on any error. `nom`, when given, is
    // bound as ?1.
    bool lignes(sqlite3* db, const QString& sql, const QString& nom, const std::function<void(sqlite3_stmt*)>& ligne)
    {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &s, nullptr) != SQLITE_OK) return false;
        const QByteArray n = nom.toUtf8();
        if (!nom.isNull()) sqlite3_bind_text(s, 1, n.constData(), int(n.size()), SQLITE_STATIC);
        int rc;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW)
            ligne(s);
        sqlite3_finalize(s);
        return rc == SQLITE_DONE;
    }

    QString texte(sqlite3_stmt* s, int col)
    {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, col)));
    }

    // One table: its indexes' entries hashed from its rows, then each index read in its order.
    bool tableConforme(sqlite3* db, const QString& table)
    {
        QStringList colonnes; // read by the table's scan, after its rowid
        std::vector<IndexAVerifier> index;
        bool verifiable = true;
        QList<QPair<QString, bool>> noms;
        if (!lignes(db, QStringLiteral("SELECT name, \"unique\", partial FROM pragma_index_list(?1)"), table,
                [&](sqlite3_stmt* s) {
                    if (sqlite3_column_int(s, 2)) verifiable = false;
                    noms.append({ texte(s, 0), sqlite3_column_int(s, 1) != 0 });
                }))
            return false;
        if (!verifiable) return false;
        for (const auto& [nom, unique] : std::as_const(noms)) {
            IndexAVerifier ix;
            ix.nom = nom;
            ix.unique = unique;
            int rowids = 0;
            const bool lu = lignes(db,
                QStringLiteral("SELECT cid, name, desc, coll, key FROM pragma_index_xinfo(?1) ORDER BY seqno"), nom,
                [&](sqlite3_stmt* s) {
                    const int cid = sqlite3_column_int(s, 0);
                    if (!sqlite3_column_int(s, 4)) {
                        // Past the key: the rowid alone, in a table that has one.
                        if (cid == -1) ++rowids;
                        else verifiable = false;
                        return;
                    }
                    if (cid < 0) {
                        verifiable = false; // an expression
                        return;
                    }
                    ColonneIndex c;
                    const QString colonne = texte(s, 1);
                    c.position = int(colonnes.indexOf(colonne));
                    if (c.position < 0) {
                        c.position = int(colonnes.size());
                        colonnes << colonne;
                    }
                    c.descendante = sqlite3_column_int(s, 2) != 0;
                    const QString coll = texte(s, 3).toUpper();
                    if (coll == QLatin1String("BINARY")) c.collation = Collation::Binaire;
                    else if (coll == QLatin1String("NOCASE")) c.collation = Collation::SansCasse;
                    else if (coll == QLatin1String("RTRIM")) c.collation = Collation::SansBlancsFinals;
                    else if (coll == QLatin1String("JET")) c.collation = Collation::Jet;
                    else verifiable = false;
                    ix.colonnes.push_back(c);
                });
            if (!lu || !verifiable || rowids != 1 || ix.colonnes.empty()) return false;
            index.push_back(std::move(ix));
        }
        // The rows, in the table's own order, each read to its last column as the full check
        // does: a record whose header does not decode stops the scan.
        QString derniere;
        if (!lignes(db, QStringLiteral("SELECT name FROM pragma_table_info(?1)"), table, [&](sqlite3_stmt* s) { derniere = texte(s, 0); }))
            return false;
        if (!derniere.isEmpty() && !colonnes.contains(derniere)) colonnes << derniere;
        if (colonnes.isEmpty()) return false;
        QStringList lues;
        for (const QString& c : std::as_const(colonnes))
            lues << quoteNom(c);
        std::vector<Valeur> v(colonnes.size() + 1);
        const bool tableLue = lignes(db, QStringLiteral("SELECT %1, rowid FROM %2 NOT INDEXED").arg(lues.join(u','), quoteNom(table)), QString(),
            [&](sqlite3_stmt* s) {
                for (int k = 0; k < int(v.size()); ++k)
                    v[k].lit(s, k);
                for (IndexAVerifier& ix : index) {
                    Empreinte e;
                    for (const ColonneIndex& c : ix.colonnes)
                        e.ajoute(v[c.position]);
                    e.ajoute(v.back());
                    ix.sommeTable += e.fin();
                    ++ix.lignes;
                }
            });
        if (!tableLue) return false;

        // Each index through its entries alone: the same entries, each after the one before.
        for (const IndexAVerifier& ix : index) {
            QStringList cles;
            for (const ColonneIndex& c : ix.colonnes)
                cles << quoteNom(colonnes[c.position]);
            const QByteArray sql
                = QStringLiteral("SELECT %1, rowid FROM %2 INDEXED BY %3").arg(cles.join(u','), quoteNom(table), quoteNom(ix.nom)).toUtf8();
            sqlite3_stmt* s = nullptr;
            if (sqlite3_prepare_v2(db, sql.constData(), -1, &s, nullptr) != SQLITE_OK) return false;
            const int n = int(ix.colonnes.size());
            std::vector<Valeur> avant(n + 1), courant(n + 1);
            quint64 somme = 0;
            qint64 entrees = 0;
            bool conforme = true;
            int rc = SQLITE_ERROR;
            while (conforme && (rc = sqlite3_step(s)) == SQLITE_ROW) {
                Empreinte e;
                for (int k = 0; k <= n; ++k) {
                    courant[k].lit(s, k);
                    e.ajoute(courant[k]);
                }
                somme += e.fin();
                if (entrees++ > 0) {
                    int d = 0;
                    bool nul = false;
                    for (int k = 0; k < n && d == 0; ++k) {
                        d = compare(avant[k], courant[k], ix.colonnes[k].collation);
                        if (ix.colonnes[k].descendante) d = -d;
                        nul = nul || courant[k].type == SQLITE_NULL;
                    }
                    if (d > 0) conforme = false; // out of order
                    else if (d == 0 && ix.unique && !nul) conforme = false; // a duplicate
                    else if (d == 0 && compare(avant[n], courant[n], Collation::Binaire) >= 0) conforme = false;
                }
                std::swap(avant, courant);
            }
            // Read in the index's order only if SQLite sorted nothing.
            const bool sansTri = sqlite3_stmt_status(s, SQLITE_STMTSTATUS_SORT, 0) == 0;
            sqlite3_finalize(s);
            if (!conforme || rc != SQLITE_DONE || !sansTri || entrees != ix.lignes || somme != ix.sommeTable) return false;
        }
        return true;
    }

} // namespace

bool indexConformes(sqlite3* db)
{
    QStringList tables;
    if (!lignes(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND rootpage > 0"), QString(),
            [&](sqlite3_stmt* s) { tables << texte(s, 0); }))
        return false;
    for (const QString& t : std::as_const(tables))
        if (!tableConforme(db, t)) return false;
    return true;
}

} // namespace dao::detail
