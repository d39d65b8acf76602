// The data engine against plain prepared SQLite statements, in the same run, on the same
// data: prints each time and the ratio (layer / SQLite). Each baseline does exactly what the
// layer's side does: the same rows written or read, the same columns read (a value the layer's
// loop never reads is not decoded by the baseline either), on a file in the same journal mode as
// the layer's. Run on demand:
//   bench_dao [rows-for-the-walk, 1000000 by default]

#include "bench/echec.h"
#include "bench/mesure.h"
#include "bench/societe_bench.h"
#include "platform/dao/dao.h"
#include "platform/jetsql/jetsql.h"
#include "platform/vb/erreur.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>
#include <sqlite3.h>

namespace {

long rssKo()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith("VmRSS:")) return l.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

double meilleur(int fois, const std::function<void()>& f)
{
    double m = 1e300;
    for (int i = 0; i < fois; ++i) {
        const double debut = vzbench::cpuMs();
        f();
        m = std::min(m, vzbench::cpuMs() - debut);
    }
    return m;
}

// Both, in turns, so that a change of the machine's load falls on both alike.
std::pair<double, double> paire(
    int fois, const std::function<void()>& couche, const std::function<void()>& brut)
{
    double a = 1e300, b = 1e300;
    for (int i = 0; i < fois; ++i) {
        a = std::min(a, meilleur(1, couche));
        b = std::min(b, meilleur(1, brut));
    }
    return { a, b };
}

vzbench::Controles controles;

// Two sums of the same amounts, added in the same order, one read as currency: equal to the cent.
bool memesSommes(double a, double b)
{
    return std::abs(a - b) <= 0.005 + 1e-9 * std::abs(a);
}

void ligne(const char* nom, double couche, double sqlite, double cible, bool memeTravail, const QString& pourquoi)
{
    if (!controles.accord(QString::fromUtf8(nom), memeTravail, pourquoi)) return;
    const double r = couche / sqlite;
    std::printf("%-44s couche %9.1f ms   SQLite %9.1f ms   rapport %5.2f  (cible %.2f) %s\n", nom, couche,
        sqlite, r, cible, r <= cible ? "ok" : "AU-DESSUS");
    vzbench::mesure(nom, r, cible);
}

void exec(sqlite3* db, const char* sql)
{
    char* err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", sql, err);
        std::exit(1);
    }
}

sqlite3* ouvreBrut(const QString& chemin)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(
        QFile::encodeName(chemin).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    jetsql::registerFunctions(db);
    exec(db, "PRAGMA synchronous=FULL");
    return db;
}

// The raw connection takes the journal mode the layer left on its own file (bytes 18 and 19 of
// the header: 1 for the rollback journal, 2 for write-ahead logging), so that neither side pays
// the other's locking.
void memeJournal(sqlite3* brut, const QString& fichierCouche)
{
    QFile f(fichierCouche);
    const QByteArray entete = f.open(QIODevice::ReadOnly) ? f.read(20) : QByteArray();
    const bool wal = entete.size() == 20 && entete.at(18) == 2;
    exec(brut, wal ? "PRAGMA journal_mode=WAL" : "PRAGMA journal_mode=DELETE");
}

sqlite3_stmt* prepare(sqlite3* db, const char* sql)
{
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", sql, sqlite3_errmsg(db));
        std::exit(1);
    }
    return s;
}

// Ecritures as the entry code has it: Numero AutoNumber, voucher, line, account, label, amounts, date.
dao::Database creeBase(const QString& chemin)
{
    dao::Database db = dao::DBEngine().CreateDatabase(chemin);
    db.Execute(
        QStringLiteral("CREATE TABLE Ecritures (Numero COUNTER, Piece LONG, Ligne SHORT, Compte TEXT(13), "
                       "Libelle TEXT(30), Debit DOUBLE, Credit DOUBLE, DateEcr DATETIME)"),
        dao::dbFailOnError);
    db.Execute(
        QStringLiteral("CREATE UNIQUE INDEX PieceLigne ON Ecritures (Piece, Ligne)"), dao::dbFailOnError);
    db.Execute(QStringLiteral("CREATE INDEX Compte ON Ecritures (Compte)"), dao::dbFailOnError);
    return db;
}

QString compte(int i)
{
    return QStringLiteral("4%1").arg(i % 500, 5, 10, QLatin1Char('0'));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const long n = argc > 1 ? std::atol(argv[1]) : 1000000;
    // A second argument runs one measure alone (for a profiler): ajouts, seek, parcours, somme.
    const QString seul = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    auto mesure = [&](const char* nom) { return seul.isEmpty() || seul == QLatin1String(nom); };
    // The rows' names keep the full run's counts; a run on small sizes only checks the bench.
    const int ajouts = vzbench::taille(100000, 1000), seeks = vzbench::taille(100000, 1000);
    QTemporaryDir dir;
    try {
        // 1. AddNew/Update of entry lines in one transaction.
        const QString fa = dir.filePath(QStringLiteral("ajouts.mdb")),
                      fb = dir.filePath(QStringLiteral("ajouts_brut.mdb"));
        dao::Database da = creeBase(fa);
        creeBase(fb).Close();
        sqlite3* brut = ouvreBrut(fb);
        memeJournal(brut, fa);
        int tourCouche = 0, tourBrut = 0; // each turn adds other vouchers
        auto ajoutsCouche = [&] {
            const int base = ajouts * tourCouche++;
            dao::Workspace ws = dao::DBEngine().Workspaces(0);
            ws.BeginTrans();
            dao::Recordset rs = da.OpenRecordset(QStringLiteral("Ecritures"), dao::dbOpenTable);
            for (int i = 0; i < ajouts; ++i) {
                rs.AddNew();
                rs(QStringLiteral("Piece")) = (base + i) / 4;
                rs(QStringLiteral("Ligne")) = static_cast<short>(i % 4);
                rs(QStringLiteral("Compte")) = compte(i);
                rs(QStringLiteral("Libelle")) = QStringLiteral("Facture %1").arg(i / 4);
                rs(QStringLiteral("Debit")) = (i % 2) ? 0.0 : 12.34;
                rs(QStringLiteral("Credit")) = (i % 2) ? 12.34 : 0.0;
                rs(QStringLiteral("DateEcr")) = vb::Variant::date(39448 + i % 365);
                rs.Update();
            }
            rs.Close();
            ws.CommitTrans(dao::dbForceOSFlush);
        };
        auto ajoutsBrut = [&] {
            const int base = ajouts * tourBrut++;
            exec(brut, "BEGIN");
            sqlite3_stmt* s = prepare(brut,
                "INSERT INTO Ecritures (Piece, Ligne, Compte, Libelle, Debit, Credit, DateEcr) "
                "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
            for (int i = 0; i < ajouts; ++i) {
                const QByteArray c = compte(i).toUtf8();
                const QByteArray l = QStringLiteral("Facture %1").arg(i / 4).toUtf8();
                sqlite3_bind_int(s, 1, (base + i) / 4);
                sqlite3_bind_int(s, 2, i % 4);
                sqlite3_bind_text(s, 3, c.constData(), c.size(), SQLITE_TRANSIENT);
                sqlite3_bind_text(s, 4, l.constData(), l.size(), SQLITE_TRANSIENT);
                sqlite3_bind_double(s, 5, (i % 2) ? 0.0 : 12.34);
                sqlite3_bind_double(s, 6, (i % 2) ? 12.34 : 0.0);
                sqlite3_bind_double(s, 7, 39448 + i % 365);
                sqlite3_step(s);
                sqlite3_reset(s);
            }
            sqlite3_finalize(s);
            exec(brut, "COMMIT");
        };
        const auto [tCouche, tBrut] = paire(mesure("ajouts") ? 3 : 1, ajoutsCouche, ajoutsBrut);
        if (mesure("ajouts")) {
            // Each side's file holds the lines of each of its turns.
            dao::Recordset c = da.OpenRecordset(QStringLiteral("SELECT Count(*) FROM Ecritures"), dao::dbOpenSnapshot);
            const long lignesCouche = vb::CLng(c(0).Value());
            c.Close();
            sqlite3_stmt* cb = prepare(brut, "SELECT count(*) FROM Ecritures");
            const long lignesBrut = sqlite3_step(cb) == SQLITE_ROW ? long(sqlite3_column_int64(cb, 0)) : -1;
            sqlite3_finalize(cb);
            ligne("100 000 AddNew/Update en une transaction", tCouche, tBrut, 1.25,
                tourCouche == tourBrut && lignesCouche == long(ajouts) * tourCouche && lignesBrut == long(ajouts) * tourBrut,
                QStringLiteral("%1 lignes écrites par la couche, %2 par SQLite").arg(lignesCouche).arg(lignesBrut));
        }

        // 2. Seek "=" on the two-field index.
        dao::Recordset rs = da.OpenRecordset(QStringLiteral("Ecritures"), dao::dbOpenTable);
        rs.setIndex(QStringLiteral("PieceLigne"));
        double somme1 = 0, somme2 = 0;
        long trouvees1 = 0, trouvees2 = 0;
        auto seekCouche = [&] {
            for (int i = 0; i < seeks; ++i) {
                const int k = (i * 7919) % ajouts;
                rs.Seek(QStringLiteral("="), k / 4, static_cast<short>(k % 4));
                trouvees1 += !rs.NoMatch();
                somme1 += vb::CDbl(rs(QStringLiteral("Debit")).Value());
            }
        };
        sqlite3_stmt* sk = prepare(brut,
            "SELECT rowid, Numero, Piece, Ligne, Compte, Libelle, Debit, Credit, DateEcr "
            "FROM Ecritures WHERE Piece = ?1 AND Ligne = ?2 LIMIT 1");
        auto seekBrut = [&] {
            for (int i = 0; i < seeks; ++i) {
                const int k = (i * 7919) % ajouts;
                sqlite3_bind_int(sk, 1, k / 4);
                sqlite3_bind_int(sk, 2, k % 4);
                // The row found, of which the layer's loop reads the debit.
                if (sqlite3_step(sk) == SQLITE_ROW) {
                    somme2 += sqlite3_column_double(sk, 6);
                    ++trouvees2;
                }
                sqlite3_reset(sk);
            }
        };
        const auto [sCouche, sBrut]
            = mesure("seek") ? paire(5, seekCouche, seekBrut) : std::pair<double, double>();
        sqlite3_finalize(sk);
        if (mesure("seek"))
            ligne("100 000 Seek \"=\" sur un index de deux champs", sCouche, sBrut, 1.1,
                trouvees1 == trouvees2 && trouvees1 > 0 && memesSommes(somme1, somme2),
                QStringLiteral("couche : %1 lignes trouvées, débits %2 ; SQLite : %3 lignes, débits %4")
                    .arg(trouvees1)
                    .arg(somme1, 0, 'f', 2)
                    .arg(trouvees2)
                    .arg(somme2, 0, 'f', 2));
        rs.Close();
        sqlite3_close(brut);
        da.Close();

        // 3 and 4 on a file of n lines.
        const QString fg = dir.filePath(QStringLiteral("grand.mdb"));
        creeBase(fg).Close();
        brut = ouvreBrut(fg);
        exec(brut, "BEGIN");
        sqlite3_stmt* ins = prepare(brut,
            "INSERT INTO Ecritures (Piece, Ligne, Compte, Libelle, Debit, Credit, DateEcr) "
            "VALUES (?1, ?2, ?3, 'Libellé', ?4, ?5, ?6)");
        for (long i = 0; i < n; ++i) {
            const QByteArray c = compte(static_cast<int>(i)).toUtf8();
            sqlite3_bind_int64(ins, 1, i / 4);
            sqlite3_bind_int(ins, 2, static_cast<int>(i % 4));
            sqlite3_bind_text(ins, 3, c.constData(), c.size(), SQLITE_TRANSIENT);
            sqlite3_bind_double(ins, 4, (i % 2) ? 0.0 : 0.1 * (i % 100));
            sqlite3_bind_double(ins, 5, (i % 2) ? 0.1 * ((i - 1) % 100) : 0.0);
            sqlite3_bind_double(ins, 6, 39448 + i % 365);
            sqlite3_step(ins);
            sqlite3_reset(ins);
        }
        sqlite3_finalize(ins);
        exec(brut, "COMMIT");
        dao::Database dg = dao::DBEngine().OpenDatabase(fg);
        memeJournal(brut, fg);

        // 3. A MoveNext walk, reading the amounts of each row.
        for (int genre : { dao::dbOpenTable, dao::dbOpenForwardOnly }) {
            if (!mesure("parcours")) break;
            double t1 = 0;
            long avant = 0, apres = 0, lues1 = 0, lues2 = 0;
            auto walkCouche = [&] {
                dao::Recordset w = genre == dao::dbOpenTable
                    ? dg.OpenRecordset(QStringLiteral("Ecritures"), dao::dbOpenTable)
                    : dg.OpenRecordset(QStringLiteral("SELECT * FROM Ecritures"), dao::dbOpenForwardOnly);
                dao::Field debit = w(QStringLiteral("Debit"));
                dao::Field credit = w(QStringLiteral("Credit"));
                long i = 0;
                while (!w.Eof()) {
                    t1 += vb::CDbl(debit.Value()) - vb::CDbl(credit.Value());
                    w.MoveNext();
                    if (++i == 1000) avant = rssKo();
                }
                lues1 += i;
                apres = rssKo();
            };
            double t2 = 0;
            auto walkBrut = [&] {
                sqlite3_stmt* s = prepare(brut,
                    "SELECT rowid, Numero, Piece, Ligne, Compte, Libelle, Debit, Credit, DateEcr "
                    "FROM Ecritures");
                // The two amounts of each row, as the layer's loop reads them.
                while (sqlite3_step(s) == SQLITE_ROW) {
                    t2 += sqlite3_column_double(s, 6) - sqlite3_column_double(s, 7);
                    ++lues2;
                }
                sqlite3_finalize(s);
            };
            const auto [wCouche, wBrut] = paire(5, walkCouche, walkBrut);
            ligne(genre == dao::dbOpenTable ? "MoveNext sur toute la table (table-type)"
                                            : "MoveNext sur toute la table (forward-only)",
                wCouche, wBrut, 1.3, lues1 == lues2 && lues1 == 5 * n && memesSommes(t1, t2),
                QStringLiteral("couche : %1 lignes, solde %2 ; SQLite : %3 lignes, solde %4")
                    .arg(lues1)
                    .arg(t1, 0, 'f', 2)
                    .arg(lues2)
                    .arg(t2, 0, 'f', 2));
            std::printf(
                "    mémoire pendant le parcours : %+ld Ko (de la 1000e ligne à la fin)\n", apres - avant);
        }

        // 4. A grouped SUM through OpenRecordset, against the statement written for SQLite.
        // Each side counts its groups; the last run's are compared.
        long groupes1 = 0, groupes2 = 0;
        auto sommeCouche = [&] {
            dao::Recordset g = dg.OpenRecordset(
                QStringLiteral(
                    "SELECT Compte, Sum(Debit) AS D, Sum(Credit) AS C FROM Ecritures GROUP BY Compte"),
                dao::dbOpenSnapshot);
            groupes1 = 0;
            for (; !g.Eof(); g.MoveNext()) ++groupes1;
        };
        auto sommeBrut = [&] {
            sqlite3_stmt* s
                = prepare(brut, "SELECT Compte, sum(Debit), sum(Credit) FROM Ecritures GROUP BY Compte");
            groupes2 = 0;
            while (sqlite3_step(s) == SQLITE_ROW) ++groupes2;
            sqlite3_finalize(s);
        };
        const auto [gCouche, gBrut]
            = mesure("somme") ? paire(5, sommeCouche, sommeBrut) : std::pair<double, double>();
        if (mesure("somme"))
            ligne("SUM groupé sur toutes les lignes", gCouche, gBrut, 1.1, groupes1 == groupes2 && groupes1 > 0,
                QStringLiteral("%1 comptes par la couche, %2 par SQLite").arg(groupes1).arg(groupes2));
        sqlite3_close(brut);
        std::printf("(%ld lignes)\n", n);
    } catch (const vb::Erreur& e) {
        std::fprintf(stderr, "Erreur %d : %s\n", e.numero(), qPrintable(e.description()));
        return 1;
    }
    return controles.code();
}
