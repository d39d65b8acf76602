// The data export run (exports/execution.h) against a baseline doing the same work in the same
// run: a delimited export of entry lines against the same rows read forward from the data engine
// and the same bytes written by hand; a workbook export against the same rows written by the
// spreadsheet writer alone. Each prints its time ratio; a run whose files differ, or that did
// not write every row, says so and prints no ratio.
//   bench_exports_donnees [lines, 1000000 by default] [workbook rows, 100000 by default]

#include "bench/echec.h"
#include "bench/mesure.h"
#include "core/ecranscript.h"
#include "exports/execution.h"
#include "platform/codepage/codepage.h"
#include "platform/dao/constantes.h"
#include "platform/dao/dao.h"
#include "platform/jetsql/jetsql.h"
#include "platform/win/chemins.h"
#include "print/classeur.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <sqlite3.h>

namespace {

// Read by both baselines, which take the columns by position: account, name, balance. The widths
// in delimiteBrut and the zones in definition follow the same order, so a column moved here has to
// be moved there too.
const QString kSelect = QStringLiteral("SELECT [Lignes].[Compte], [Lignes].[Nom], [Lignes].[Solde] FROM [Lignes]");

bool remplit(const QString& chemin, long n)
{
    {
        // The data engine creates the file and its table, then closes it before SQLite opens the
        // same file directly for the bulk insert.
        dao::Database db = dao::DBEngine().CreateDatabase(chemin);
        db.Execute(QStringLiteral("CREATE TABLE Lignes (Compte TEXT(9), Nom TEXT(30), Solde DOUBLE)"), dao::dbFailOnError);
        db.Close();
    }
    sqlite3* db = nullptr;
    sqlite3_open(chemin.toUtf8().constData(), &db);
    jetsql::registerFunctions(db);
    // One statement generates and inserts the rows, hence one implicit transaction. Row 123456
    // gets account '000023456', name 'Ligne 123456' and balance 2345.6. The first SELECT has no
    // condition, so a count of 0 still inserts one row, and the caller's row check then fails.
    const QByteArray sql = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                          "INSERT INTO \"Lignes\" (\"Compte\", \"Nom\", \"Solde\") "
                                          "SELECT printf('%09d', i % 100000), 'Ligne ' || i, (i % 100000) / 10.0 FROM n")
                               .arg(n)
                               .toUtf8();
    char* erreur = nullptr;
    const bool ok = sqlite3_exec(db, sql.constData(), nullptr, nullptr, &erreur) == SQLITE_OK;
    if (!ok) std::fprintf(stderr, "%s\n", erreur);
    sqlite3_free(erreur);
    sqlite3_close(db);
    return ok;
}

exports::ExecutionExport definition(const QString& type, const QString& fichier, const QString& dossier)
{
    // Builds the same export for both measures; just the type and the file name vary, "D" for the
    // delimited file and "E" for the workbook.
    exports::ExecutionExport e;
    e.definition.nom = QStringLiteral("BENCH");
    e.definition.table = QStringLiteral("Lignes");
    e.definition.type = type;
    e.definition.fichier = fichier;
    e.definition.separateur = QStringLiteral(";");
    e.definition.suppression = true;
    // The widths 9, 30 and 15 are repeated in delimiteBrut. A change on one side could cut values
    // differently and make the two files differ.
    e.definition.zones = { exports::ItemZone(QStringLiteral("Compte"), 9), exports::ItemZone(QStringLiteral("Nom"), 30),
        exports::ItemZone(QStringLiteral("Solde"), 15) };
    // The folder is handed over as a Windows path with its final backslash.
    e.dossierSociete = win::cheminWindows(dossier) + u'\\';
    return e;
}

QString texte(const vb::Variant& v)
{
    // Null and Empty are turned into an empty string before CStr sees them, so a missing value
    // gives an empty column.
    return v.isNull() || v.isEmpty() ? QString() : vb::CStr(v);
}

// The delimited baseline: the rows read forward, each value cut to its zone, the line written.
bool delimiteBrut(dao::Database& db, const QString& chemin, long& lignes)
{
    // The count starts inside the loop, so if the file cannot be opened the caller keeps its own
    // initial value.
    QFile f(chemin);
    if (!f.open(QIODevice::WriteOnly)) return false;
    dao::Recordset rs = db.OpenRecordset(kSelect, dao::dbOpenForwardOnly);
    QByteArray tampon;
    const int longueurs[] = { 9, 30, 15 };
    // Values are cut to their zone first and trimmed afterwards, and the last one is also followed
    // by a semicolon. Row 1 starts with "000000001;Ligne 1;". These details count, since the
    // result is compared byte for byte with the export.
    for (lignes = 0; !rs.Eof(); rs.MoveNext(), ++lignes) {
        QString ligne;
        for (int i = 0; i < 3; ++i)
            ligne += texte(rs(i).Value()).left(longueurs[i]).trimmed() + u';';
        tampon += codepage::toCp1252(ligne + QStringLiteral("\r\n"));
        // Flushed past 64 KiB, which keeps memory flat on a million rows.
        if (tampon.size() > (1 << 16)) {
            f.write(tampon);
            tampon.clear();
        }
    }
    rs.Close();
    // With nothing left in the buffer, zero bytes written equals a size of zero and the result is
    // still true.
    return f.write(tampon) == tampon.size();
}

// The workbook baseline: the same rows written by the spreadsheet writer alone.
bool classeurBrut(dao::Database& db, const QString& chemin, long& lignes)
{
    // Sends the rows to the writer in ascending order, without going through the export run.
    print::ClasseurEnFlux c(chemin, QStringLiteral("Lignes"));
    c.EcritTexte(1, 1, QStringLiteral("Compte"));
    c.EcritTexte(1, 2, QStringLiteral("Nom"));
    c.EcritTexte(1, 3, QStringLiteral("Solde"));
    dao::Recordset rs = db.OpenRecordset(kSelect, dao::dbOpenForwardOnly);
    for (lignes = 0; !rs.Eof(); rs.MoveNext(), ++lignes) {
        // Row 1 holds the headings, so record 0 goes to row 2. The balance is written as a number,
        // the two other columns as text.
        c.EcritTexte(int(lignes) + 2, 1, texte(rs(0).Value()));
        c.EcritTexte(int(lignes) + 2, 2, texte(rs(1).Value()));
        c.EcritNombre(int(lignes) + 2, 3, vb::CDbl(rs(2).Value()));
    }
    rs.Close();
    QString erreur;
    // The verdict comes from finishing the workbook; the message is dropped, as the caller reports
    // its own.
    return c.Termine(erreur);
}

// An unreadable file gives an empty array, the same result as an empty file.
QByteArray lit(const QString& chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

int mesureDelimite(const QString& dossier, long n)
{
    const QString nom = QStringLiteral("Export délimité de %1 lignes").arg(n);
    const QString chemin = dossier + QStringLiteral("/delim.mdb");
    // The filling is done before the clock starts, so neither side carries it.
    if (!remplit(chemin, n)) return vzbench::echec(nom, QStringLiteral("la base n'a pas pu être remplie"));
    dao::Database db = dao::DBEngine().OpenDatabase(chemin);
    core::EcranScript ecran;
    long brutes = 0;
    QElapsedTimer chrono;
    // Measures elapsed time, not processor time, so other activity on the machine and waits on the
    // disk show in the result.
    chrono.start();
    const bool brut = delimiteBrut(db, dossier + QStringLiteral("/brut.txt"), brutes);
    // restart() returns the time of the baseline and starts that of the export in one call.
    // Building the definition just below therefore counts in the export's time, a negligible part.
    const qint64 msBrut = chrono.restart();
    exports::ExecutionExport e = definition(QStringLiteral("D"), QStringLiteral("EXPORT.TXT"), dossier);
    const exports::ResultatExportDonnees r = exports::LanceExport(db, e);
    const qint64 msExport = chrono.elapsed();
    db.Close();
    // The checks come after both timings and before any ratio: first the baseline's count, then
    // the export's, then the content.
    if (!brut || brutes != n) return vzbench::echec(nom, QStringLiteral("la lecture brute n'a pas tout écrit"));
    if (!r.termine || r.lignes != n) return vzbench::echec(nom, QStringLiteral("l'export n'a pas tout écrit (%1 lignes)").arg(r.lignes));
    // Compares the whole files, at the path the export reports. Both are loaded in memory, outside
    // the timed part.
    if (lit(r.fichier) != lit(dossier + QStringLiteral("/brut.txt"))) return vzbench::echec(nom, QStringLiteral("les fichiers diffèrent"));
    // A baseline under one millisecond reads as 0; counting it as 1 avoids a division by zero.
    std::printf("%-50s brut %lld ms, export %lld ms, rapport %.2f (objectif 1,5)\n", qPrintable(nom), msBrut, msExport,
        double(msExport) / double(std::max<qint64>(1, msBrut)));
    vzbench::mesure("exports.delimite", double(msExport) / double(std::max<qint64>(1, msBrut)), 1.5);
    return 0;
}

int mesureClasseur(const QString& dossier, long n)
{
    const QString nom = QStringLiteral("Export en classeur de %1 lignes").arg(n);
    const QString chemin = dossier + QStringLiteral("/classeur.mdb");
    // Uses a database file of its own, so the two measures share the folder without meeting.
    if (!remplit(chemin, n)) return vzbench::echec(nom, QStringLiteral("la base n'a pas pu être remplie"));
    dao::Database db = dao::DBEngine().OpenDatabase(chemin);
    core::EcranScript ecran;
    long brutes = 0;
    QElapsedTimer chrono;
    chrono.start();
    const bool brut = classeurBrut(db, dossier + QStringLiteral("/brut.xlsx"), brutes);
    const qint64 msBrut = chrono.restart();
    // The name is given without an extension; the path actually written is read from the result.
    exports::ExecutionExport e = definition(QStringLiteral("E"), QStringLiteral("EXPORT"), dossier);
    const exports::ResultatExportDonnees r = exports::LanceExport(db, e);
    const qint64 msExport = chrono.elapsed();
    db.Close();
    if (!brut || brutes != n) return vzbench::echec(nom, QStringLiteral("le classeur seul n'a pas tout écrit"));
    // Unlike the delimited measure, the workbooks are not compared with each other: the row count
    // and the presence of the file are what is checked.
    if (!r.termine || r.lignes != n || !QFileInfo(r.fichier).isFile())
        return vzbench::echec(nom, QStringLiteral("l'export n'a pas tout écrit (%1 lignes)").arg(r.lignes));
    std::printf("%-50s classeur seul %lld ms, export %lld ms, rapport %.2f (objectif 2)\n", qPrintable(nom), msBrut, msExport,
        double(msExport) / double(std::max<qint64>(1, msBrut)));
    vzbench::mesure("exports.classeur", double(msExport) / double(std::max<qint64>(1, msBrut)), 2.0);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const long lignes = argc > 1 ? std::atol(argv[1]) : 1000000;
    const long classeur = argc > 2 ? std::atol(argv[2]) : 100000;
    QTemporaryDir dossier;
    if (!dossier.isValid()) return vzbench::echec(QStringLiteral("Exports de données"), QStringLiteral("pas de dossier temporaire"));
    // The second measure runs even if the first fails, and the two codes are combined: the program
    // returns 0 when both return 0.
    int statut = mesureDelimite(dossier.path(), lignes);
    statut |= mesureClasseur(dossier.path(), classeur);
    return statut;
}
