// The exports of a list ("EXCELSTD", the XML document, and "EXCEL97", the workbook), of every
// row and of every row but one unmarked, and the editions' spreadsheet export (the general ledger
// of bench_grandlivre as an "X" job), written as their rows are read: the peak memory of a process
// exporting the large size against the same export of a size a hundred times smaller, each run in
// a process of its own whose peak is the largest resident size the system reports for it (as
// bench/tous reads it, from wait4). Memory that does not grow with the rows gives a ratio near 1.
// Run on demand (offscreen):
//   bench_exports [rows, 1000000 by default]

#include "bench/echec.h"
#include "bench/lists/planbench.h"
#include "bench/mesure.h"
#include "bench/print/grandlivre.h"
#include "core/ecranscript.h"
#include "core/etat.h"
#include "core/modbase.h"
#include "core/schema.h"
#include "lists/export.h"
#include "lists/liste.h"
#include "lists/vues.h"
#include "platform/dao/dao.h"
#include "platform/jetsql/jetsql.h"
#include "platform/win/machine.h"
#include "print/exportedition.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class Destination : public lists::DemandesExport
{
public:
    explicit Destination(const QString& f)
        : fichier(f)
    {
    }
    bool ChoisitFichier(QString& f, const QString&) override
    {
        f = fichier;
        return true;
    }
    QString fichier;
};

// The export of n accounts in this process, all of them or (`sauf`) every one but the second
// one unmarked: 0 when every row was written.
int exporte(const QString& code, long n, const QString& dossier, bool sauf)
{
    const QString chemin = dossier + QStringLiteral("/Vurezo.mdb");
    using namespace core::schema;
    Registre r;
    vzbench::declarePlanBench(r);
    CreeBase(chemin, *r.base(BaseDossier));
    sqlite3* db = nullptr;
    sqlite3_open(chemin.toUtf8().constData(), &db);
    jetsql::registerFunctions(db);
    const QByteArray sql
        = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                         "INSERT INTO \"PlanCp\" (\"Compte\", \"Nom\", \"Solde\") "
                         "SELECT printf('%09d', i), 'Compte ' || i, (i % 100000) / 10.0 FROM n")
              .arg(n)
              .toUtf8();
    char* erreur = nullptr;
    const bool rempli = sqlite3_exec(db, sql.constData(), nullptr, nullptr, &erreur) == SQLITE_OK;
    if (!rempli) std::fprintf(stderr, "%s\n", erreur);
    sqlite3_free(erreur);
    sqlite3_close(db);
    if (!rempli) return 1;
    core::base().DbDossier = dao::DBEngine().OpenDatabase(chemin);
    core::base().DbDossier.Execute(QStringLiteral("DELETE FROM SysVues"), dao::dbFailOnError);
    int statut = 0;
    {
        lists::InitListe init;
        init.TypeVue = QStringLiteral("LPC");
        init.Table = QStringLiteral("PlanCp");
        init.SqlDefaut = QStringLiteral(
            "SELECT PlanCp.Compte, PlanCp.Nom, PlanCp.Solde FROM PlanCp ORDER BY PlanCp.Compte");
        init.MultiSelect = true;
        lists::Liste l;
        l.Init(init);
        l.Charge();
        if (sauf) {
            l.SelectionneTout();
            l.Positionne(1);
            l.Selectionne();
        }
        const long attendues = sauf ? n - 1 : n;
        Destination d(dossier
            + (code == QLatin1String("EXCEL97") ? QStringLiteral("/liste.xlsx")
                                                : QStringLiteral("/liste.xls")));
        QElapsedTimer chrono;
        chrono.start();
        const lists::ResultatExport e = lists::ExporteListe(l, code, d);
        const qint64 ms = chrono.elapsed();
        if (!e.termine || e.lignes != attendues || !QFileInfo(d.fichier).isFile()) {
            std::fprintf(stderr, "export %s : %s, %ld lignes sur %ld\n", qPrintable(code),
                e.termine ? "terminé" : "non terminé", e.lignes, attendues);
            statut = 1;
        } else {
            std::printf("    %s, %ld lignes : %lld ms, fichier de %lld Ko\n", qPrintable(code), n, ms,
                QFileInfo(d.fichier).size() / 1024);
        }
    }
    core::base().DbDossier.Close();
    return statut;
}

// The editions' spreadsheet export of a general ledger of n lines in this process: 0 when its
// workbook was written and handed to the desktop.
int exporteEdition(long n, const QString& dossier)
{
    win::definitRacineMachine(dossier);
    core::EcranScript ecran;
    dao::Database db = dao::DBEngine().CreateDatabase(dossier + QStringLiteral("/bench.mdb"));
    vzbench::grandlivre::Remplit(db, int(n), int(std::max(1L, n / 50)));
    core::base().DbDossier = db;
    print::FabriquePeripheriquesQt fabrique;
    QElapsedTimer chrono;
    chrono.start();
    vzbench::grandlivre::Imprime(QStringLiteral("X"), int(n), fabrique,
        [](print::Etat&, print::TravailImpression&, vzbench::grandlivre::Services&) {
            print::DebutExportEdition(print::ExportTableur);
        });
    const qint64 ms = chrono.elapsed();
    db.Close();
    if (ecran.fichiersOuverts().size() != 1 || QFileInfo(ecran.fichiersOuverts().first()).size() == 0) {
        std::fprintf(stderr, "export de l'édition en classeur : aucun classeur (%s)\n",
            ecran.boites().isEmpty() ? "" : qPrintable(ecran.boites().first().texte));
        return 1;
    }
    std::printf("    classeur de l'édition, %ld lignes : %lld ms, fichier de %lld Ko\n", n, ms,
        QFileInfo(ecran.fichiersOuverts().first()).size() / 1024);
    return 0;
}

// Runs one export in a process of its own; its peak resident size in KB, or -1 when it failed.
// `code`: a list export's code, "+" and a code for every row but one, or "EDITION".
long pic(const char* programme, const QString& code, long n, QString& pourquoi)
{
    QTemporaryDir dossier;
    const QByteArray c = code.toUtf8(), taille = QByteArray::number(qlonglong(n)),
                     d = QFile::encodeName(dossier.path());
    std::fflush(stdout);
    const pid_t p = fork();
    if (p == 0) {
        const char* arguments[]
            = { programme, "--export", c.constData(), taille.constData(), d.constData(), nullptr };
        execv("/proc/self/exe", const_cast<char* const*>(arguments));
        _exit(127);
    }
    if (p < 0) {
        pourquoi = QStringLiteral("fork impossible");
        return -1;
    }
    int statut = 0;
    rusage usage {};
    if (wait4(p, &statut, 0, &usage) != p || !WIFEXITED(statut) || WEXITSTATUS(statut) != 0) {
        pourquoi = WIFSIGNALED(statut) ? QStringLiteral("arrêté par le signal %1").arg(WTERMSIG(statut))
                                       : QStringLiteral("statut %1").arg(WEXITSTATUS(statut));
        return -1;
    }
    return usage.ru_maxrss;
}

} // namespace

constexpr long kLignesEdition = 500000;

int main(int argc, char** argv)
{
    if (argc == 5 && QByteArray(argv[1]) == "--export") {
        const QString code = QString::fromUtf8(argv[2]);
        const QString dossier = QFile::decodeName(argv[4]);
        if (code == QLatin1String("EDITION")) {
            QApplication app(argc, argv);
            return exporteEdition(std::atol(argv[3]), dossier);
        }
        QCoreApplication app(argc, argv);
        const bool sauf = code.startsWith(u'+');
        return exporte(sauf ? code.mid(1) : code, std::atol(argv[3]), dossier, sauf);
    }
    const long lignes = argc > 1 ? std::atol(argv[1]) : 1000000;
    int echecs = 0;
    for (const char* code : { "EXCELSTD", "EXCEL97", "+EXCELSTD", "+EXCEL97", "EDITION" }) {
        const QString c = QLatin1String(code);
        const QString nom = c == QLatin1String("EDITION")
            ? QStringLiteral("Export du grand livre en classeur : pic mémoire grand / petit")
            : c.startsWith(u'+')
            ? QStringLiteral("Export %1 sauf une ligne : pic mémoire grand / petit").arg(c.mid(1))
            : QStringLiteral("Export %1 : pic mémoire grand / petit").arg(c);
        // A sheet holds 1,048,576 rows: the ledger of half a million lines fills about half of it.
        const long grand = c == QLatin1String("EDITION") ? std::min(lignes, kLignesEdition) : lignes;
        const long petit = std::max(1L, grand / 100);
        QString pourquoi;
        const long a = pic(argv[0], QLatin1String(code), petit, pourquoi);
        const long b = a < 0 ? -1 : pic(argv[0], QLatin1String(code), grand, pourquoi);
        if (a <= 0 || b < 0) {
            echecs += vzbench::echec(nom, pourquoi);
            continue;
        }
        const double rapport = double(b) / double(a);
        std::printf("%-44s %ld lignes %8ld Ko / %ld lignes %8ld Ko   rapport %5.2f (cible <= 1.2)\n",
            qPrintable(nom), grand, b, petit, a, rapport);
        vzbench::mesure(qPrintable(nom), rapport, 1.2);
    }
    return echecs ? 1 : 0;
}
