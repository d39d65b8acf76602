// The list's opening and paging against the data engine alone, in the same run, on the same
// data: "LPC" over 100,000 accounts and "LECR" over 1,000,000 entry lines, in an account order
// and in the program's own order (journal and date, the lines' index for it as the program
// declares it). Prints each time and the ratio (list / engine) with its target; then the
// program's query's first page against the account order's, both on the engine alone. Run on
// demand:
//   bench_lists [folder] [--profil N]   (--profil: only N openings of "LPC", for a profiler)

#include "bench/echec.h"
#include "bench/lists/planbench.h"
#include "bench/mesure.h"
#include "bench/societe_bench.h"
#include "core/divers.h"
#include "core/etat.h"
#include "core/modbase.h"
#include "core/schema.h"
#include "lists/liste.h"
#include "lists/vues.h"
#include "platform/dao/dao.h"
#include "platform/jetsql/jetsql.h"
#include "session/schema_session.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>
#include <functional>
#include <sqlite3.h>

namespace {

constexpr int kPage = 30;

// The best of `fois` batches of `lot` calls, per call.
double mesure(int fois, const std::function<void()>& f, int lot = 1)
{
    double meilleur = 1e300;
    for (int i = 0; i < fois; ++i) {
        const double debut = vzbench::cpuMs();
        for (int j = 0; j < lot; ++j)
            f();
        meilleur = std::min(meilleur, (vzbench::cpuMs() - debut) / lot);
    }
    return meilleur;
}

// Both, in turns, so that a change of the machine's load falls on both alike.
std::pair<double, double> paire(const std::function<void()>& a, const std::function<void()>& b)
{
    constexpr int kFois = 15, kLot = 20;
    double ma = 1e300, mb = 1e300;
    for (int i = 0; i < kFois; ++i) {
        ma = std::min(ma, mesure(1, a, kLot));
        mb = std::min(mb, mesure(1, b, kLot));
    }
    return { ma, mb };
}

vzbench::Controles controles;

void ligne(const char* nom, double l, double b, double cible, bool memeTravail, const QString& pourquoi)
{
    if (!controles.accord(QString::fromUtf8(nom), memeTravail, pourquoi)) return;
    std::printf(
        "%-44s liste %9.2f ms   base %9.2f ms   rapport %5.2f (cible <= %.1f)\n", nom, l, b, l / b, cible);
    vzbench::mesure(nom, l / b, cible);
}

// Fills the tables with SQLite itself (the engine's functions and collation registered), far
// faster than row-by-row inserts.
bool remplit(const QString& chemin)
{
    sqlite3* db = nullptr;
    sqlite3_open(chemin.toUtf8().constData(), &db);
    jetsql::registerFunctions(db);
    // 100,000 accounts and 1,000,000 lines; a tenth and a hundredth in a run on small sizes.
    const QByteArray texte = QStringLiteral(R"(
        BEGIN;
        WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)
          INSERT INTO "PlanCp" ("Compte", "Nom", "Solde") SELECT printf('%09d', i * 7), 'Compte ' || i, (i % 1000) / 10.0 FROM n;
        WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %2)
          INSERT INTO "Ecritures" ("Numero", "Compte", "Libelle", "Debit", "Credit", "Journal", "Date",
            "Reference", "LibManu", "Montant", "Sens", "Signe")
          SELECT i, printf('%09d', (i % %1 + 1) * 7), 'Ligne ' || i, i % 500, 0, 'J' || (i % 12),
            39448 + (i * 7) % 366, 'F' || (i / 3), 'Ligne ' || i, i % 500, 1 - 2 * (i % 2), 1 FROM n;
        COMMIT;)")
                                 .arg(vzbench::taille(100000, 10000))
                                 .arg(vzbench::taille(1000000, 10000))
                                 .toUtf8();
    const char* sql = texte.constData();
    char* erreur = nullptr;
    const bool ecrit = sqlite3_exec(db, sql, nullptr, nullptr, &erreur) == SQLITE_OK;
    if (!ecrit) std::fprintf(stderr, "%s\n", erreur);
    sqlite3_free(erreur);
    sqlite3_close(db);
    return ecrit;
}

// The first page of a statement on the engine alone: opened and its first rows read; counts a
// page that came short.
void litPremierePage(const QString& sql, int& incompletes)
{
    dao::Recordset rs = core::base().DbDossier.OpenRecordset(sql, dao::dbOpenDynaset);
    int lues = 0;
    for (; lues < kPage && !rs.Eof(); ++lues, rs.MoveNext())
        for (int j = 0; j < rs.fields().Count(); ++j)
            rs(j).Value();
    rs.Close();
    incompletes += lues != kPage;
}

void compare(const char* nom, const QString& code, const QString& table, const QString& sql)
{
    lists::InitListe init;
    init.TypeVue = code;
    init.Table = table;
    init.SqlDefaut = sql;
    init.MultiSelect = true;
    lists::Liste chauffe;
    chauffe.Init(init);
    chauffe.Charge();
    // Each side counts its calls that did not read a whole page: a run with one measures nothing.
    int incompletsListe = 0, incompletsBase = 0;
    const auto [liste, base] = paire(
        [&] {
            lists::Liste l;
            l.Init(init);
            l.setTaillePage(kPage);
            l.Charge();
            incompletsListe += l.Page().size() != kPage;
        },
        [&] { litPremierePage(sql, incompletsBase); });
    ligne(nom, liste, base, 1.8, incompletsListe == 0 && incompletsBase == 0,
        QStringLiteral("pages incomplètes : %1 en liste, %2 en base").arg(incompletsListe).arg(incompletsBase));

    lists::Liste l;
    l.Init(init);
    l.setTaillePage(kPage);
    l.Charge();
    const long loin = l.NbrTotal() * 9 / 10;
    // Both walks read ten whole pages.
    int pagesIncompletes = 0;
    const auto pageSuivante = [&](long depart) {
        return mesure(5, [&] {
            l.Positionne(depart, 2);
            for (int i = 0; i < 10; ++i) {
                l.Positionne(kPage);
                pagesIncompletes += l.Page().size() != kPage;
            }
        });
    };
    const double proche = pageSuivante(10);
    const double lointaine = pageSuivante(loin);
    const QByteArray suivante = QByteArray(nom) + " page suivante x10";
    if (!controles.accord(QString::fromUtf8(suivante), pagesIncompletes == 0,
            QStringLiteral("%1 pages incomplètes").arg(pagesIncompletes)))
        return;
    std::printf("%-44s à 10 %9.2f ms   à %ld %9.2f ms   rapport %5.2f (cible <= 1.5)\n",
        QByteArray(QByteArray(nom) + " page suivante x10").constData(), proche, loin, lointaine,
        lointaine / proche);
    vzbench::mesure(QByteArray(QByteArray(nom) + " page suivante x10").constData(), lointaine / proche, 1.5);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir temp;
    QStringList args = app.arguments().mid(1);
    int profil = 0;
    if (const int i = args.indexOf(QStringLiteral("--profil")); i >= 0 && i + 1 < args.size()) {
        profil = args.at(i + 1).toInt();
        args.remove(i, 2);
    }
    const QString dossier = !args.isEmpty() ? args.first() : temp.path();
    const QString chemin = dossier + QStringLiteral("/Vurezo.mdb");
    using namespace core::schema;
    Registre r;
    vzbench::declarePlanBench(r);
    Table ecr(QStringLiteral("Ecritures"), QStringLiteral("bench"));
    ecr.champs = { champ(QStringLiteral("Numero"), dao::dbLong), texte(QStringLiteral("Compte"), 9),
        texte(QStringLiteral("Libelle"), 30), champ(QStringLiteral("Debit"), dao::dbCurrency),
        champ(QStringLiteral("Credit"), dao::dbCurrency), texte(QStringLiteral("Journal"), 5),
        champ(QStringLiteral("Date"), dao::dbDate), texte(QStringLiteral("Reference"), 15),
        texte(QStringLiteral("LibManu"), 50), champ(QStringLiteral("Montant"), dao::dbCurrency),
        champ(QStringLiteral("Sens"), dao::dbInteger), champ(QStringLiteral("Signe"), dao::dbInteger) };
    ecr.index = { indexSur(QStringLiteral("PrimaryKey"), QStringLiteral("Numero"), true, true),
        indexSur(QStringLiteral("Compte"), QStringLiteral("Compte;Numero")) };
    // The program's own indexes of the lines that start with the journal: those its list's order
    // can use.
    for (const Index& x : session::indexLignesEcriture())
        if (x.champs.startsWith(QLatin1String("Journal;"))) ecr.index << x;
    r.declare(BaseDossier, ecr);
    QFile::remove(chemin);
    CreeBase(chemin, *r.base(BaseDossier));
    if (!remplit(chemin)) return vzbench::echec(QStringLiteral("listes"), QStringLiteral("lignes non écrites"));
    core::base().DbDossier = dao::DBEngine().OpenDatabase(chemin);
    // The shipped views name fields this small schema lacks: each list starts from its own.
    core::base().DbDossier.Execute(QStringLiteral("DELETE FROM SysVues"), dao::dbFailOnError);
    if (profil > 0) {
        // Only the opening, many times, for a profiler.
        lists::InitListe init;
        init.TypeVue = QStringLiteral("LPC");
        init.Table = QStringLiteral("PlanCp");
        init.SqlDefaut
            = QStringLiteral("SELECT PlanCp.Compte, PlanCp.Nom, PlanCp.Solde FROM PlanCp ORDER BY PlanCp.Compte");
        for (int i = 0; i < profil; ++i) {
            lists::Liste l;
            l.Init(init);
            l.setTaillePage(kPage);
            l.Charge();
            l.Page();
        }
        core::base().DbDossier.Close();
        return 0;
    }
    compare("LPC, 100 000 comptes : ouverture", QStringLiteral("LPC"), QStringLiteral("PlanCp"),
        QStringLiteral("SELECT PlanCp.Compte, PlanCp.Nom, PlanCp.Solde FROM PlanCp ORDER BY PlanCp.Compte"));
    const QString parCompte = QStringLiteral(
        "SELECT Ecritures.Compte, Ecritures.Libelle, Ecritures.Debit, Ecritures.Credit, Ecritures.Debit "
        "- "
        "Ecritures.Credit AS Solde FROM Ecritures ORDER BY Ecritures.Compte, Ecritures.Numero");
    compare(
        "LECR, 1 000 000 lignes : ouverture", QStringLiteral("LECR"), QStringLiteral("Ecritures"), parCompte);
    // The program's own query of the list, its view made anew from it.
    const QString livree = core::SqlListe(QStringLiteral("LECR"));
    core::base().DbDossier.Execute(QStringLiteral("DELETE FROM SysVues"), dao::dbFailOnError);
    compare("LECR livrée, 1 000 000 lignes : ouverture", QStringLiteral("LECR"), QStringLiteral("Ecritures"),
        livree);
    // Its order served by an index: its first page costs about what the account order's does.
    int incompletes = 0;
    double pageLivree = 1e300, pageCompte = 1e300;
    for (int i = 0; i < 5; ++i) {
        pageLivree = std::min(pageLivree,
            mesure(
                1, [&] { litPremierePage(livree, incompletes); }, 5));
        pageCompte = std::min(pageCompte,
            mesure(
                1, [&] { litPremierePage(parCompte, incompletes); }, 5));
    }
    if (controles.accord(QStringLiteral("LECR livrée : première page"), incompletes == 0,
            QStringLiteral("%1 pages incomplètes").arg(incompletes))) {
        std::printf("%-44s livrée %9.2f ms   par compte %9.2f ms   rapport %5.2f (cible <= 2.0)\n",
            "LECR livrée : première page", pageLivree, pageCompte, pageLivree / pageCompte);
        vzbench::mesure("LECR livrée : première page", pageLivree / pageCompte, 2.0);
    }
    core::base().DbDossier.Close();
    return controles.code();
}
