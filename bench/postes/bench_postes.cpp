// A workstation opening the company database and reading its first rows, then writing a row of
// its own through the access layer, while other workstations (processes of this program) append
// rows without a pause, 200 a transaction, as batch writers do. Against the same with no writer,
// in the same run. Prints the median and the 95th percentile of each. Run on demand:
//   bench_postes [writers, 3 by default] [openings, 40 by default] [--sans-wal]
// --sans-wal keeps the rollback journal, as a data folder on the network does.

#include "bench/mesure.h"
#include "core/modbase.h"
#include "platform/dao/dao.h"
#include "platform/vb/erreur.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Enough rows for the 20 that each opening reads: Numero is a counter, so the rows added later
// sort after these.
constexpr int kLignesInitiales = 5000;
constexpr double kObjectifMs = 2000; // opening and first rows, under writers

void creeBase(const QString& chemin)
{
    dao::Database db = dao::DBEngine().CreateDatabase(chemin);
    db.Execute(
        QStringLiteral("CREATE TABLE Ecritures (Numero COUNTER CONSTRAINT Numero PRIMARY KEY, Piece LONG, "
                       "Ligne SHORT, Compte TEXT(13), Libelle TEXT(30), Debit DOUBLE, Credit DOUBLE)"),
        dao::dbFailOnError);
    db.Execute(QStringLiteral("CREATE INDEX Compte ON Ecritures (Compte)"), dao::dbFailOnError);
    dao::Recordset rs = db.OpenRecordset(QStringLiteral("Ecritures"), dao::dbOpenTable);
    // A single transaction covers the whole filling; without it each Update would be committed on
    // its own.
    dao::DBEngine().Workspaces(0).BeginTrans();
    for (int i = 0; i < kLignesInitiales; ++i) {
        rs.AddNew();
        rs(QStringLiteral("Piece")) = i / 4;
        rs(QStringLiteral("Ligne")) = i % 4;
        rs(QStringLiteral("Compte")) = QStringLiteral("4110%1").arg(i % 50, 2, 10, QLatin1Char('0'));
        rs(QStringLiteral("Libelle")) = QStringLiteral("Facture %1").arg(i / 4);
        rs(QStringLiteral("Debit")) = (i % 2) ? 0.0 : 12.5;
        rs(QStringLiteral("Credit")) = (i % 2) ? 12.5 : 0.0;
        rs.Update();
    }
    dao::DBEngine().Workspaces(0).CommitTrans();
    rs.Close();
    db.Close();
}

// A batch writer: appends through the access layer, commits every 200 rows, until its input
// closes; says "pret" after its first commit and prints the rows it wrote at the end.
int ecrivain(const QString& chemin, const QString& poste)
{
    dao::DBEngine().nomOrdinateur = poste;
    std::atomic<bool> fin = false;
    // The parent's signal to stop is the closing of this process's standard input: read then
    // returns 0 and the flag is raised. Bytes that arrive before that are discarded. A separate
    // thread is needed because read blocks while the main loop writes.
    std::thread veille([&fin] {
        char c;
        while (::read(0, &c, 1) > 0) { }
        fin = true;
    });
    // The thread refers to fin on this function's stack. That holds because the loop below ends
    // only once fin is set, which is the thread's last use of it.
    veille.detach();
    core::base().SansTransaction = true;
    dao::Database db = core::OuvreBase(chemin);
    dao::Recordset rs = core::OuvreRecordsetTable(db, QStringLiteral("Ecritures"));
    dao::Workspace ws = dao::DBEngine().Workspaces(0);
    ws.BeginTrans();
    long lignes = 0, echecs = 0;
    // Gives writers separate ranges of piece numbers, by the last three digits of their process
    // number: 12345 starts at 345000000. The highest start, 999000000, fits in an int.
    const int piece = 1000000 * (::getpid() % 1000);
    while (!fin) {
        core::AjouteEnregistrement(rs);
        rs(QStringLiteral("Piece")) = piece + static_cast<int>(lignes / 4);
        rs(QStringLiteral("Ligne")) = static_cast<int>(lignes % 4);
        rs(QStringLiteral("Compte")) = QStringLiteral("401000");
        rs(QStringLiteral("Libelle")) = QStringLiteral("Lot %1").arg(poste);
        rs(QStringLiteral("Debit")) = 1.0;
        // A refused row is abandoned and counted, not tried again. lignes does not advance, so the
        // next row takes the same piece and line numbers.
        if (core::MajEnregistrement(rs, true) != core::StatutOk) {
            rs.CancelUpdate();
            ++echecs;
            continue;
        }
        // Nothing else in the loop changes lignes, so the count of written rows depends on this
        // call.
        core::ValideParPaquetMoteur(lignes);
        if (lignes == 200) {
            std::puts("pret");
            std::fflush(stdout);
        }
    }
    // Commits the rows of the last, incomplete batch, so that the total printed next includes no
    // pending row.
    ws.CommitTrans();
    std::printf("%ld %ld\n", lignes, echecs);
    std::fflush(stdout);
    return 0;
}

// Times are in milliseconds. echecs counts both refused writes and turns ended by an exception, so
// ecriture can hold fewer values than ouverture.
struct Mesures
{
    std::vector<double> ouverture, ecriture;
    int echecs = 0;
};

double centile(std::vector<double> v, double p)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, static_cast<size_t>(p * (v.size() - 1) + 0.5));
    return v[i];
}

// One workstation's turn: open, read the first 20 rows, close the reading; write one row.
Mesures mesure(const QString& chemin, int ouvertures, int premierePiece)
{
    Mesures m;
    for (int i = 0; i < ouvertures; ++i) {
        QElapsedTimer t;
        t.start();
        try {
            dao::Database db = core::OuvreBase(chemin);
            dao::Recordset rs = db.OpenRecordset(
                QStringLiteral("SELECT * FROM Ecritures ORDER BY Numero"), dao::dbOpenDynaset);
            for (int n = 0; n < 20 && !rs.Eof(); ++n)
                rs.MoveNext();
            rs.Close();
            m.ouverture.push_back(t.nsecsElapsed() / 1e6);
            // The write below receives no database as argument, so the one just opened is made the
            // current company database first. The clock restarts after this assignment, which
            // falls in neither measure.
            core::base().DbDossier = db;
            t.restart();
            const int statut = core::ExecuteSQLTransaction(
                QStringLiteral("INSERT INTO Ecritures (Piece, Ligne, Compte, Libelle, Debit) VALUES (%1, 1, "
                               "'512000', 'Poste témoin', 1)")
                    .arg(premierePiece + i),
                true);
            if (statut == core::StatutOk)
                m.ecriture.push_back(t.nsecsElapsed() / 1e6);
            else
                ++m.echecs;
            // Drops the shared reference before the database is closed, so that no later code
            // finds a closed one there.
            core::base().DbDossier = dao::Database();
            db.Close();
        } catch (const vb::Erreur& e) {
            // A failed turn is reported and counted, and the loop goes on with the next opening.
            std::fprintf(stderr, "ouverture %d : %d %s\n", i, e.numero(), qPrintable(e.description()));
            ++m.echecs;
        }
        // The pause lies outside both timings; the writers keep appending during it.
        QThread::msleep(50);
    }
    return m;
}

void ligne(const char* nom, const std::vector<double>& sans, const std::vector<double>& avec)
{
    const double ms = centile(sans, 0.5), ps = centile(sans, 0.95);
    const double ma = centile(avec, 0.5), pa = centile(avec, 0.95);
    std::printf("%-22s sans écrivain : médiane %8.1f ms  p95 %8.1f ms   avec : médiane %8.1f ms  p95 %8.1f ms"
                "   rapport p95 %6.1f\n",
        nom, ms, ps, ma, pa, ps > 0 ? pa / ps : 0);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    // The same executable serves as writer when the parent starts it with this option, so the test
    // comes before the ordinary arguments are read.
    if (a.size() >= 4 && a[1] == QLatin1String("--ecrivain")) return ecrivain(a[2], a[3]);
    const bool sansWal = a.contains(QStringLiteral("--sans-wal"));
    QStringList nombres = a.mid(1);
    // Once the option is removed, the two numbers keep their positions wherever it was placed on
    // the command line.
    nombres.removeAll(QStringLiteral("--sans-wal"));
    const int nbEcrivains = nombres.value(0, QStringLiteral("3")).toInt();
    const int ouvertures = nombres.value(1, QStringLiteral("40")).toInt();
    if (sansWal) {
        // The writer processes inherit this variable, while the next line sets the engine of the
        // present process. Both come before the database is created.
        qputenv("VZ_SANS_WAL", "1");
        dao::DBEngine().journalWal = false;
    }
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath(QStringLiteral("Vurezo.mdb"));
    creeBase(chemin);
    std::printf("%d écrivains, %d ouvertures, journal : %s\n", nbEcrivains, ouvertures,
        sansWal ? "retour arrière" : "WAL (dossier local)");

    // The baseline is taken before any writer starts. Its pieces begin at 800000 and those of the
    // second series at 900000, which keeps the two apart.
    const Mesures sans = mesure(chemin, ouvertures, 800000);

    std::vector<std::unique_ptr<QProcess>> ecrivains;
    for (int i = 0; i < nbEcrivains; ++i) {
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QCoreApplication::applicationFilePath(),
            { QStringLiteral("--ecrivain"), chemin, QStringLiteral("POSTE%1").arg(i + 2) });
        ecrivains.push_back(std::move(p));
    }
    // A writer's first output is the word printed after 200 rows, so the second series starts only
    // when every writer has committed a batch.
    for (auto& p : ecrivains)
        if (!p->waitForReadyRead(60000)) {
            std::fprintf(stderr, "un écrivain n'a pas commencé\n");
            return 1;
        }
    const Mesures avec = mesure(chemin, ouvertures, 900000);
    long lignes = 0, echecsEcrivains = 0;
    for (auto& p : ecrivains) {
        // Ends the writer's input, which makes its loop stop. Writers are stopped one after the
        // other, so the later ones write a little longer.
        p->closeWriteChannel();
        p->waitForFinished(120000);
        // The earlier word was waited for but not read, so the output holds two lines and the last
        // has the totals: 1400 3 means 1400 rows written and 3 abandoned. A missing number counts
        // as 0.
        const QList<QByteArray> sortie = p->readAllStandardOutput().trimmed().split('\n');
        const QList<QByteArray> fin = sortie.last().split(' ');
        lignes += fin.value(0).toLong();
        echecsEcrivains += fin.value(1).toLong();
    }

    ligne("ouverture + lecture", sans.ouverture, avec.ouverture);
    ligne("écriture du poste", sans.ecriture, avec.ecriture);
    const double maxEcriture
        = avec.ecriture.empty() ? 0 : *std::max_element(avec.ecriture.begin(), avec.ecriture.end());
    std::printf("écritures du poste sous écrivains : la plus longue %.1f ms ; échecs %d (sans écrivain %d)\n",
        maxEcriture, avec.echecs, sans.echecs);
    std::printf("les écrivains ont écrit %ld lignes (%ld écritures abandonnées)\n", lignes, echecsEcrivains);
    // Both conditions decide the word printed, but only failures change the exit code: a slow
    // opening still prints its measure and returns 0.
    const bool ok = avec.echecs == 0 && centile(avec.ouverture, 0.95) <= kObjectifMs;
    std::printf("objectif (p95 ouverture + lecture <= %.0f ms, toutes les écritures passent) : %s\n",
        kObjectifMs, ok ? "ok" : "NON ATTEINT");
    // A refused write is a failure of the run; a slow opening, a goal missed.
    if (avec.echecs != 0) return 1;
    vzbench::mesure("p95 ouverture + lecture sous écrivains (ms)", centile(avec.ouverture, 0.95), kObjectifMs);
    return 0;
}
