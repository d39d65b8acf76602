// The import of an ECR file of other software of 100,000 lines (10,000 vouchers of 10 lines on
// 1,000 accounts, one journal) in one workstation-wide transaction, against a baseline in the same
// run doing the same writes with nothing in between: the same vouchers and lines inserted raw in
// one transaction with prepared statements. Prints the processor time of each and the ratio
// (import / baseline; target 3). Run on demand:
//   bench_fixe [lines, 100000 by default]

#include "bench/echec.h"
#include "bench/mesure.h"
#include "bench/societe_bench.h"
#include "core/ecranscript.h"
#include "core/processus.h"
#include "exchange/importfixe.h"
#include "platform/jetsql/jetsql.h"
#include "platform/vb/erreur.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>
#include <sqlite3.h>

namespace {

// Bounds the account numbers used by both the file writer and the raw baseline. The chart filled
// in prepareSociete stops at the same 1000 through a literal in its SQL, so a higher value here
// would post lines to accounts that were not created.
constexpr int kComptes = 1000;

// Pads with spaces or cuts so that the result has exactly the asked width. The cut matters as much
// as the padding: one value too long would shift the columns after it.
QByteArray champ(const QByteArray& t, int longueur, bool droite = false)
{
    return droite ? t.rightJustified(longueur, ' ', true) : t.leftJustified(longueur, ' ', true);
}

// Ten lines a voucher: nine debits, then the credit of their total.
bool ecritFichier(const QString& chemin, long lignes)
{
    // Returns false if the file cannot be opened or is in error after the last write. The columns
    // filled are 8 + 9 + 6 + 60 + 20 + 20 = 123 bytes wide; the rest of the record is blank except
    // for one mark.
    QFile f(chemin);
    if (!f.open(QIODevice::WriteOnly)) return false;
    for (long i = 0; i < lignes; ++i) {
        const long piece = i / 10;
        const int rang = int(i % 10);
        // Gives day, month and year on two digits: voucher 29 has 29 % 28 = 1, so day 02 and
        // "020208". Stopping at day 28 keeps each date inside February, and insereBrut counts its
        // days the same way.
        const QByteArray date = QByteArray::number(1 + piece % 28).rightJustified(2, '0') + "0208";
        const QByteArray compte = "4" + QByteArray::number(1 + i % kComptes).rightJustified(5, '0');
        // Nine debits of 10.25 make 92.25, so the tenth line balances its voucher. The raw headers
        // carry the same total as a constant; the three amounts have to change together.
        const QByteArray montant = rang < 9 ? "10.25" : "92.25";
        QByteArray l = champ("R" + QByteArray::number(piece), 8) + champ(compte, 9) + date
            + champ("Ligne " + QByteArray::number(i), 60) + champ(rang < 9 ? montant : "", 20, true)
            + champ(rang < 9 ? "" : montant, 20, true);
        // Column 872 holds "1" on the first line of a voucher and a space on the nine others. The
        // record is then filled to 920 bytes before its line end, 922 bytes in the file.
        l = l.leftJustified(871, ' ') + (rang == 0 ? "1" : " ");
        f.write(l.leftJustified(920, ' ') + "\r\n");
    }
    return f.error() == QFile::NoError;
}

bool execute(sqlite3* db, const char* sql)
{
    // Stays null when the statement succeeds, and sqlite3_free accepts null, so one call covers
    // both outcomes.
    char* erreur = nullptr;
    const bool ok = sqlite3_exec(db, sql, nullptr, nullptr, &erreur) == SQLITE_OK;
    if (!ok) std::fprintf(stderr, "%s\n", erreur);
    sqlite3_free(erreur);
    return ok;
}

bool prepareSociete(const QString& base)
{
    // Fills the journal and the chart through a direct SQLite connection, before the import needs
    // them. The chain stops at the first refused statement; the transaction is then left open and
    // closing the connection rolls it back.
    sqlite3* db = nullptr;
    if (sqlite3_open(base.toUtf8().constData(), &db) != SQLITE_OK) return false;
    jetsql::registerFunctions(db);
    // The chart holds nine-character accounts, from 400001000 to 401000000, while the file carries
    // just the first six characters, such as 400001. The raw baseline appends the three zeros
    // itself.
    const bool ok = execute(db, "BEGIN")
        && execute(db,
            "INSERT INTO \"Journaux\" (\"Code\", \"Nom\", \"Type\", \"NumAuto\") VALUES ('BR', 'Brouillard', "
            "'D', 'A')")
        && execute(db,
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000) "
            "INSERT INTO \"PlanCP\" (\"Compte\", \"Nom\") SELECT printf('4%05d000', i), 'Compte ' || i FROM "
            "n")
        && execute(db, "COMMIT");
    sqlite3_close(db);
    return ok;
}

// The baseline: the same vouchers and lines inserted raw in one transaction, numbered after the
// import's.
bool insereBrut(const QString& base, long lignes)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(base.toUtf8().constData(), &db) != SQLITE_OK) return false;
    jetsql::registerFunctions(db);
    // Waits up to ten seconds for a lock held by another connection, where SQLite would otherwise
    // report busy at once.
    sqlite3_busy_timeout(db, 10000);
    sqlite3_stmt* entete = nullptr;
    sqlite3_stmt* ligne = nullptr;
    // IMMEDIATE takes the write lock at the start, so a conflict shows here and not in the middle
    // of the inserts. If a step of this chain fails, the loop is skipped and the statements not
    // prepared stay null, which sqlite3_finalize accepts.
    bool ok = execute(db, "BEGIN IMMEDIATE")
        && sqlite3_prepare_v2(db,
               "INSERT INTO \"EcrEnt\" (\"Piece\", \"Journal\", \"Date\", \"Etat\", \"Debit\", \"Credit\") "
               "VALUES (?, 'BR', ?, 1, 92.25, 92.25)",
               -1, &entete, nullptr)
            == SQLITE_OK
        && sqlite3_prepare_v2(db,
               "INSERT INTO \"Ecritures\" (\"Numero\", \"Piece\", \"Ligne\", \"Journal\", \"Compte\", "
               "\"Date\", "
               "\"Reference\", \"Montant\", \"Sens\", \"LibManu\") VALUES (?, ?, ?, 'BR', ?, ?, ?, ?, ?, ?)",
               -1, &ligne, nullptr)
            == SQLITE_OK;
    // Keeps the raw numbers clear of the imported rows, still present in the same tables. With
    // 100,000 lines, vouchers start at 1,000,000 and lines at 1,000,001.
    const long decalage = 10 * lignes;
    for (long i = 0; ok && i < lignes; ++i) {
        const long piece = decalage + i / 10;
        const int rang = int(i % 10);
        // 39479 is the day number of 1 February 2008, so the dates match those written in the
        // file.
        const double date = 39479 + (i / 10) % 28;
        // One header per ten lines, inserted before the lines that refer to it.
        if (rang == 0) {
            sqlite3_bind_int64(entete, 1, piece);
            sqlite3_bind_double(entete, 2, date);
            ok = sqlite3_step(entete) == SQLITE_DONE;
            sqlite3_reset(entete);
        }
        const QByteArray code = QByteArray::number(rang).rightJustified(3, '0');
        const QByteArray compte = "4" + QByteArray::number(1 + i % kComptes).rightJustified(5, '0') + "000";
        const QByteArray reference = "R" + QByteArray::number(i / 10);
        const QByteArray libelle = "Ligne " + QByteArray::number(i);
        sqlite3_bind_int64(ligne, 1, decalage + i + 1);
        sqlite3_bind_int64(ligne, 2, piece);
        // SQLITE_TRANSIENT makes SQLite copy the text. The byte arrays die at the end of the
        // iteration, while the bindings survive the reset.
        sqlite3_bind_text(ligne, 3, code.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(ligne, 4, compte.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(ligne, 5, date);
        sqlite3_bind_text(ligne, 6, reference.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(ligne, 7, rang < 9 ? 10.25 : 92.25);
        sqlite3_bind_int(ligne, 8, rang < 9 ? 1 : -1);
        sqlite3_bind_text(ligne, 9, libelle.constData(), -1, SQLITE_TRANSIENT);
        ok = ok && sqlite3_step(ligne) == SQLITE_DONE;
        sqlite3_reset(ligne);
    }
    // The message is read before the statements are finalized, as later calls on the connection
    // can replace it. Finalizing must also come before sqlite3_close, which refuses to close while
    // statements remain.
    if (!ok) std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
    sqlite3_finalize(entete);
    sqlite3_finalize(ligne);
    // Skipped after a failure, so the close discards the partial rows.
    ok = ok && execute(db, "COMMIT");
    sqlite3_close(db);
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Rounded down to whole vouchers, 25 giving 20: a cut voucher would lack its credit line and
    // not balance.
    const long n = argc > 1 ? std::atol(argv[1]) / 10 * 10 : 100000;
    QTemporaryDir dir;
    const QString mesure = QStringLiteral("import d'un fichier ECR, %1 lignes").arg(n);
    try {
        core::Processus processus { core::Processus::Plateforme::Neuve };
        core::EcranScript ecran;
        if (!vzbench::OuvreSocieteBench(dir))
            return vzbench::echec(mesure, QStringLiteral("poste non connecté"));
        const QString base = dir.filePath(QStringLiteral("donnees/SOC1/Vurezo.mdb"));
        if (!prepareSociete(base)) return vzbench::echec(mesure, QStringLiteral("société non remplie"));
        const QString fichier = dir.filePath(QStringLiteral("donnees/SOC1/ECR  BR.DAT"));
        if (!ecritFichier(fichier, n)) return vzbench::echec(mesure, QStringLiteral("fichier non écrit"));

        exchange::ImportFixe import;
        // The clock starts once the company and the file are ready, so their preparation does not
        // weigh on the ratio.
        double debut = vzbench::cpuMs();
        const exchange::ImportFixe::Issue issue = import.Traitement(fichier);
        const double tImport = vzbench::cpuMs() - debut;
        if (issue != exchange::ImportFixe::Issue::Integre) return vzbench::echec(mesure, import.Raison());
        // A short import would look fast, so the line count is checked before the time is used.
        if (import.Ecritures != n)
            return vzbench::echec(mesure, QStringLiteral("%1 lignes importées").arg(import.Ecritures));

        // Runs second, on tables that already hold the imported rows.
        debut = vzbench::cpuMs();
        const bool inseres = insereBrut(base, n);
        const double tBrut = vzbench::cpuMs() - debut;
        if (!inseres) return vzbench::echec(mesure, QStringLiteral("insertion brute refusée"));
        const double ratio = tImport / tBrut;
        std::printf("%-50s import %9.1f ms   insertion brute %9.1f ms   rapport %5.2f  (cible 3.0) %s\n",
            qPrintable(mesure), tImport, tBrut, ratio, ratio <= 3.0 ? "ok" : "AU-DESSUS");
        vzbench::mesure("import d'un fichier ECR", ratio, 3.0);
        // The database is closed while the temporary folder still exists; the folder is removed
        // when main ends.
        core::base().DbDossier.Close();
        company::registre().reinitialise();
        return 0;
    } catch (const vb::Erreur& e) {
        return vzbench::echec(mesure, QStringLiteral("erreur %1 : %2").arg(e.numero()).arg(e.description()));
    }
}
