// The users' search indexes and the database statistics against the data engine alone, in the same
// run, on the same file: a user index (Compte, Date descending) created by the maintenance module
// (checked, made in a transaction and marked) against the same index appended through the engine,
// and the described tables with their record counts against a count of each table's rows with SQL.
//   bench_index_recherche [lines, 1000000 by default]

#include "bench/echec.h"
#include "bench/mesure.h"
#include "maintenance/indexrecherche.h"
#include "maintenance/statistiques.h"
#include "platform/dao/dao.h"
#include "platform/vb/erreur.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <sqlite3.h>

namespace {

// Times two features of the maintenance module against the same work done directly on the engine,
// and keeps the best of three rounds for each side. prepare builds the file in two stages: the
// tables and their descriptions through dao, then the rows through SQLite. main reopens that file
// through dao, compares the index creation first and then the table counts. Both sides of a
// comparison must produce the same result, so the indexes have the same definition and the row
// totals are checked before their ratio is reported.
const QString Table = QStringLiteral("Ecritures");

// Appends through a local copy because p is const, which lets callers pass the temporary that
// properties() returns.
void decrit(const dao::Properties& p, const dao::Property& x)
{
    dao::Properties q = p;
    q.Append(x);
}

// Returns false when SQLite cannot open the file or insert the rows; an exception from the dao
// stage goes through to the caller.
bool prepare(const QString& chemin, long lignes)
{
    {
        dao::Database db = dao::DBEngine().CreateDatabase(chemin);
        dao::TableDef td = db.CreateTableDef(Table);
        td.fields().Append(td.CreateField(QStringLiteral("Numero"), dao::dbLong));
        td.fields().Append(td.CreateField(QStringLiteral("Compte"), dao::dbText, 9));
        td.fields().Append(td.CreateField(QStringLiteral("Date"), dao::dbDate));
        td.fields().Append(td.CreateField(QStringLiteral("LibManu"), dao::dbText, 50));
        db.tableDefs().Append(td);
        // The description goes on the table as read back from the database, after its definition
        // has been appended.
        const dao::TableDef t = db.tableDefs()(Table);
        decrit(t.properties(), t.CreateProperty(QStringLiteral("NomClair"), dao::dbText, vb::Variant(QStringLiteral("Écritures"))));
        for (const char* c : { "Numero", "Compte", "Date", "LibManu" }) {
            const dao::Field f = t.fields()(QString::fromLatin1(c));
            decrit(f.properties(), f.CreateProperty(QStringLiteral("NomClair"), dao::dbText, vb::Variant(QString::fromLatin1(c))));
        }
        // Twenty described but empty tables give the statistics more tables to go through without
        // changing the expected total, which stays that of Ecritures alone.
        for (int i = 0; i < 20; ++i) {
            const QString nom = QStringLiteral("Table%1").arg(i);
            dao::TableDef x = db.CreateTableDef(nom);
            x.fields().Append(x.CreateField(QStringLiteral("Code"), dao::dbText, 10));
            db.tableDefs().Append(x);
            const dao::TableDef y = db.tableDefs()(nom);
            decrit(y.properties(), y.CreateProperty(QStringLiteral("NomClair"), dao::dbText, vb::Variant(nom)));
        }
        // The dao handle is closed before SQLite opens the same file for writing.
        db.Close();
    }
    sqlite3* brut = nullptr;
    if (sqlite3_open(QFile::encodeName(chemin).constData(), &brut) != SQLITE_OK) return false;
    // Row 5001 gets account 411000001 (5001 % 5000 = 1) and date 42001 (40000 + 5001 % 3000). The
    // prefix and six digits fill the nine characters of Compte exactly. The recursion starts from
    // row 1 before testing its limit, so a count of 0 still inserts one row.
    const QByteArray sql = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + QByteArray::number(lignes)
        + ") INSERT INTO Ecritures (Numero, Compte, Date, LibManu) SELECT i, printf('411%06d', i % 5000), 40000 + i % 3000, "
          "'Ligne ' || i FROM n";
    char* erreur = nullptr;
    const bool ok = sqlite3_exec(brut, sql.constData(), nullptr, nullptr, &erreur) == SQLITE_OK;
    if (!ok) std::printf("%s\n", erreur);
    // erreur is still null after a success, and sqlite3_free accepts null.
    sqlite3_free(erreur);
    sqlite3_close(brut);
    return ok;
}

// Elapsed time, not processor time, so waiting on the disk counts; 2,500,000 ns gives 2.5.
double ms(const std::function<void()>& f)
{
    QElapsedTimer t;
    t.start();
    f();
    return static_cast<double>(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const long lignes = argc > 1 ? std::atol(argv[1]) : 1000000;
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath(QStringLiteral("Vurezo.mdb"));
    if (!dossier.isValid() || !prepare(chemin, lignes)) return vzbench::echec(QStringLiteral("index utilisateur"), QStringLiteral("base non préparée"));
    dao::Database db = dao::DBEngine().OpenDatabase(chemin);

    maintenance::ChampsIndex champs = maintenance::ChampsIndex::DeTable(db.tableDefs()(Table));
    // Positions start at zero among the fields not yet taken: Compte is 1 after Numero. Once it
    // has left, Date moves into position 1, hence the same list in the next call.
    champs.ajoute({ 1 }, 1);
    champs.ajoute({ 1 }, 2); // Compte ascending, then Date (now first out of the index) descending
    double module = 1e300, moteur = 1e300;
    try {
        // The two sides alternate within each round, so a change in machine load is less likely to
        // favour one of them.
        for (int tour = 0; tour < 3; ++tour) {
            module = std::min(module, ms([&] {
                const maintenance::ResultatIndex r = maintenance::EnregistreIndex(db, Table, QStringLiteral("Cpt date"), champs);
                // A refusal comes back as a result, not an exception; throwing here keeps a failed
                // creation from being timed as a fast one.
                if (!r.ok()) throw vb::Erreur(5, r.message);
            }));
            // Dropped outside the timed call, so that the engine can create an index of the same
            // name on the same table.
            db.tableDefs()(Table).indexes().Delete(QStringLiteral("Cpt date"));
            moteur = std::min(moteur, ms([&] {
                const dao::TableDef t = db.tableDefs()(Table);
                dao::Index x = t.CreateIndex(QStringLiteral("Cpt date"));
                // Must match the fields and directions chosen in champs, or the two times would
                // measure different indexes.
                x.setFields(QStringLiteral("+Compte;-Date"));
                dao::Indexes indexes = t.indexes();
                indexes.Append(x);
            }));
            db.tableDefs()(Table).indexes().Delete(QStringLiteral("Cpt date"));
        }
    } catch (const vb::Erreur& e) {
        return vzbench::echec(QStringLiteral("index utilisateur"), e.description());
    }
    std::printf("index utilisateur (%ld lignes)   module %9.1f ms   moteur %9.1f ms   rapport %5.2f (cible 1.30)\n", lignes, module,
        moteur, module / moteur);
    vzbench::mesure("index utilisateur / index du moteur", module / moteur, 1.3);

    double stats = 1e300, comptes = 1e300;
    long total = 0, totalBrut = 0;
    for (int tour = 0; tour < 3; ++tour) {
        stats = std::min(stats, ms([&] {
            // Reset inside the timed call, since it runs three times: otherwise a million lines
            // would add up to three million.
            total = 0;
            for (const maintenance::LigneTable& t : maintenance::TablesDecrites(db, QStringLiteral("TMP//SYS")))
                total += t.nombre;
        }));
        comptes = std::min(comptes, ms([&] {
            totalBrut = 0;
            const dao::TableDefs defs = db.tableDefs();
            for (int i = 0; i < defs.Count(); ++i) {
                const QString nom = defs(i).Name();
                // The engine's system tables are left out, as their rows would push this total
                // above the number of lines inserted.
                if (nom.startsWith(QLatin1String("MSys"))) continue;
                dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM [") + nom + u']', dao::dbOpenSnapshot);
                totalBrut += vb::CLng(rs.fields()(0).Value());
            }
        }));
    }
    // Comparing with lignes as well catches the case where both sides agree on a wrong total, such
    // as zero.
    if (total != totalBrut || total != lignes)
        return vzbench::echec(QStringLiteral("statistiques"), QStringLiteral("comptes différents (%1, %2)").arg(total).arg(totalBrut));
    std::printf("statistiques des tables             module %9.1f ms   COUNT  %9.1f ms   rapport %5.2f (cible 1.50)\n", stats, comptes,
        stats / comptes);
    vzbench::mesure("statistiques / COUNT(*) par table", stats / comptes, 1.5);
    db.Close();
    return 0;
}
