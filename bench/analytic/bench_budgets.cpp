// The comparison edition of the budgets: 100 budgets, each on one root of three characters ("600"
// to "699"), over 1,000,000 entry lines of 2007 spread on those roots. The edition's preparation
// (the work table filled with the periods of three months and their realised amounts, months of
// 2007) against the same realised sums asked raw through the data engine, one grouped query per
// budget with its root written in. Prints each time and the ratio with its target. Run on demand:
// bench_budgets [lines]

#include "analytic/editionbudget.h"
#include "bench/echec.h"
#include "bench/mesure.h"
#include "bench/societe_bench.h"
#include "core/etat.h"
#include "core/modbase.h"
#include "core/valeurs.h"
#include "platform/dao/dao.h"
#include "platform/jetsql/jetsql.h"
#include "platform/vb/dates.h"
#include "platform/vb/erreur.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <sqlite3.h>

namespace {

constexpr int kBudgets = 100;

// The budgets, their 24 months and the lines, with SQLite itself; dates are day serials (2007
// from 39083), each line on one of the 100 roots.
bool remplit(const QString& chemin, long lignes)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(chemin.toUtf8().constData(), &db) != SQLITE_OK) return false;
    jetsql::registerFunctions(db);
    QString sql = QStringLiteral(R"(
        BEGIN;
        WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 99)
          INSERT INTO "Budget" ("Code", "Nom", "PosteAna", "Comptes", "PrevExer")
          SELECT 'B' || (600 + i), 'Budget ' || i, '', '' || (600 + i), 120000 FROM n;
        WITH RECURSIVE m(j) AS (SELECT 0 UNION ALL SELECT j + 1 FROM m WHERE j < 23)
          INSERT INTO "BudgLig" ("Code", "Mois", "Prevu", "PourcPess", "MtPess")
          SELECT b."Code", julianday(date('2007-01-01', '+' || (j + 1) || ' months', '-1 day')) - 2415018.5, 10000, 10, 11000
          FROM "Budget" b, m;
        WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)
          INSERT INTO "Ecritures" ("Numero", "Piece", "Ligne", "Date", "Journal", "Reference", "Compte", "Montant", "Sens", "Signe",
            "FlReport", "FlAna", "CarLett", "CarRap", "DevMontant")
          SELECT i, i % 1000 + 1, '001', 39083 + i % 365, 'AC', 'R' || i, '' || (600 + i % 100) || '000', i % 500,
            1 - 2 * (i % 7 = 0), 1, 0, 0, '', '', i % 500 FROM n;
        COMMIT;)");
    sql = sql.arg(lignes);
    char* erreur = nullptr;
    const bool ok = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &erreur) == SQLITE_OK;
    if (!ok) std::fprintf(stderr, "%s\n", erreur);
    sqlite3_free(erreur);
    sqlite3_close(db);
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const long lignes = argc > 1 ? std::atol(argv[1]) : 1000000;
    const QString nom = QStringLiteral("comparatif budgétaire : 100 budgets");
    QTemporaryDir temp;
    if (!vzbench::OuvreSocieteBench(temp)) return vzbench::echec(nom, QStringLiteral("société non ouverte"));
    core::base().DbDossier.Close();
    const QString chemin = temp.filePath(QStringLiteral("donnees/SOC1/Vurezo.mdb"));
    if (!remplit(chemin, lignes)) return vzbench::echec(nom, QStringLiteral("remplissage refusé"));
    core::base().DbDossier = dao::DBEngine().OpenDatabase(chemin);
    dao::Database& db = core::base().DbDossier;
    try {
        // The edition's preparation: periods of three months of 2007 and their realised amounts.
        double realiseEdition = 0;
        long rangs = 0;
        const double edition = vzbench::meilleur(3, [&] {
            analytic::EditionBudget e(analytic::EditionBudget::Comparatif);
            e.du = vb::Variant(vb::DateSerial(2007, 1, 1));
            e.au = vb::Variant(vb::DateSerial(2007, 12, 31));
            e.moisParLigne = 3;
            e.Prepare();
            realiseEdition = 0;
            rangs = e.lignes().size();
            for (const analytic::EditionBudget::Ligne& l : e.lignes())
                realiseEdition += l.realise;
            e.Termine();
        });
        // The same realised sums, raw: one grouped query per budget, its root written in.
        double realiseBrut = 0;
        const double brut = vzbench::meilleur(3, [&] {
            realiseBrut = 0;
            for (int k = 0; k < kBudgets; ++k) {
                dao::Recordset rs = db.OpenRecordset(
                    QStringLiteral("SELECT Year([Date]) AS A, Month([Date]) AS M, Sum(Sens * Nz(Signe, 1) * Montant) AS S "
                                   "FROM Ecritures WHERE Compte Like '%1*' AND [Date] >= #01/01/2007# AND [Date] < #01/01/2008# "
                                   "GROUP BY Year([Date]), Month([Date])")
                        .arg(600 + k),
                    dao::dbOpenSnapshot);
                while (!rs.Eof()) {
                    realiseBrut += core::ValNum(rs(QStringLiteral("S")).Value());
                    rs.MoveNext();
                }
                rs.Close();
            }
        });
        if (rangs != kBudgets * 4) return vzbench::echec(nom, QStringLiteral("périodes manquantes"));
        if (std::abs(realiseEdition - realiseBrut) > 0.5)
            return vzbench::echec(nom, QStringLiteral("réalisé différent de la somme brute"));
        std::printf("(réalisé total : %.2f sur %ld périodes)\n", realiseEdition, rangs);
        std::printf("%-46s édition %9.2f ms   SQL brut %9.2f ms   rapport %5.2f (cible <= 1.5)\n", qPrintable(nom), edition,
            brut, edition / brut);
        vzbench::mesure("comparatif budgetaire : 100 budgets", edition / brut, 1.5);
    } catch (const vb::Erreur& e) {
        return vzbench::echec(nom, e.description());
    }
    db.Close();
    return 0;
}
