// The screen edition's first page (its SELECT built, opened and its first rows read, as the grid
// reads them) against the list window's first page, on the same query over 1,000,000 entry lines,
// in the same run. Prints both times and the ratio (screen edition / list) with its target.
//   bench_editions [folder]

#include "core/etat.h"
#include "core/modbase.h"
#include "core/schema.h"
#include "editions/editionecran.h"
#include "lists/liste.h"
#include "lists/vues.h"
#include "platform/dao/dao.h"
#include "platform/jetsql/jetsql.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>
#include <functional>
#include <sqlite3.h>

namespace {

constexpr int kPage = 30;
constexpr int kLotGrille = 100; // the rows the screen edition's grid reads at once

double cpuMs()
{
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// The best of 15 turns of 10 calls each, both in turns so that the machine's load falls on both.
std::pair<double, double> paire(const std::function<void()>& a, const std::function<void()>& b)
{
    double ma = 1e300, mb = 1e300;
    for (int i = 0; i < 15; ++i) {
        double debut = cpuMs();
        for (int j = 0; j < 10; ++j)
            a();
        ma = std::min(ma, (cpuMs() - debut) / 10);
        debut = cpuMs();
        for (int j = 0; j < 10; ++j)
            b();
        mb = std::min(mb, (cpuMs() - debut) / 10);
    }
    return { ma, mb };
}

void remplit(const QString& chemin)
{
    sqlite3* db = nullptr;
    sqlite3_open(chemin.toUtf8().constData(), &db);
    jetsql::registerFunctions(db);
    const char* sql = R"(
        BEGIN;
        WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000000)
          INSERT INTO "Ecritures" ("Numero", "Compte", "Libelle", "Debit", "Credit")
          SELECT i, printf('%09d', (i % 100000 + 1) * 7), 'Ligne ' || i, i % 500, 0 FROM n;
        COMMIT;)";
    char* erreur = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &erreur) != SQLITE_OK) std::fprintf(stderr, "%s\n", erreur);
    sqlite3_close(db);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir temp;
    const QString dossier = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temp.path();
    const QString chemin = dossier + QStringLiteral("/Vurezo.mdb");
    using namespace core::schema;
    Registre r;
    lists::declareStructureListes(r);
    Table ecr(QStringLiteral("Ecritures"), QStringLiteral("bench"));
    ecr.champs = { champ(QStringLiteral("Numero"), dao::dbLong), texte(QStringLiteral("Compte"), 9),
        texte(QStringLiteral("Libelle"), 30), champ(QStringLiteral("Debit"), dao::dbCurrency),
        champ(QStringLiteral("Credit"), dao::dbCurrency) };
    ecr.index = { indexSur(QStringLiteral("PrimaryKey"), QStringLiteral("Numero"), true, true),
        indexSur(QStringLiteral("Compte"), QStringLiteral("Compte;Numero")) };
    r.declare(BaseDossier, ecr);
    QFile::remove(chemin);
    CreeBase(chemin, *r.base(BaseDossier));
    remplit(chemin);
    core::base().DbDossier = dao::DBEngine().OpenDatabase(chemin);
    core::base().DbDossier.Execute(QStringLiteral("DELETE FROM SysVues"), dao::dbFailOnError);

    const QString sql = QStringLiteral("SELECT Ecritures.Compte, Ecritures.Libelle, Ecritures.Debit, Ecritures.Credit "
                                       "FROM Ecritures ORDER BY Ecritures.Compte, Ecritures.Numero");
    lists::InitListe init;
    init.TypeVue = QStringLiteral("LECR");
    init.Table = QStringLiteral("Ecritures");
    init.SqlDefaut = sql;
    session::ParamEdEcran p;
    p.TypeEdition = QStringLiteral("LECR");
    p.Sql = sql;
    const auto [ecran, liste] = paire(
        [&] {
            editions::EditionEcran e(p);
            e.Init(core::base().DbDossier);
            dao::Recordset rs = e.ouvre(core::base().DbDossier);
            if (e.litLignes(rs, kLotGrille).size() != kLotGrille) std::fprintf(stderr, "page incomplète\n");
            rs.Close();
        },
        [&] {
            lists::Liste l;
            l.Init(init);
            l.setTaillePage(kPage);
            l.Charge();
            if (l.Page().size() != kPage) std::fprintf(stderr, "page incomplète\n");
        });
    std::printf("%-44s écran %9.2f ms   liste %9.2f ms   rapport %5.2f (cible <= 2.0)\n",
        "Edition à l'écran, 1 000 000 lignes", ecran, liste, ecran / liste);
    core::base().DbDossier.Close();
    return 0;
}
