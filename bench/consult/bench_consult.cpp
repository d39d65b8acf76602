// The account consultation on 1,000,000 lines of one account over two fiscal years (500,000 of
// year N in Ecritures, 500,000 archived of N-1 in HEcritures): its first page of 30 lines with
// their running balances against the same page read raw through the data engine, and its totals
// walked over a copy of the rows against the raw SUM of the same query. Prints each time and the
// ratio with its target. Run on demand: bench_consult [lines]

#include "bench/echec.h"
#include "bench/mesure.h"
#include "bench/societe_bench.h"
#include "consult/requete.h"
#include "consult/totaux.h"
#include "core/etat.h"
#include "core/modbase.h"
#include "core/valeurs.h"
#include "platform/dao/dao.h"
#include "platform/jetsql/jetsql.h"
#include "platform/vb/erreur.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <sqlite3.h>

namespace {

constexpr int kPage = 30;

// Half the lines in each year, on one account, with SQLite itself (the engine's functions and
// collation registered); dates are day serials, 2006 from 38718 and 2007 from 39083.
bool remplit(const QString& chemin, long lignes)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(chemin.toUtf8().constData(), &db) != SQLITE_OK) return false;
    jetsql::registerFunctions(db);
    const QString moitie = QString::number(lignes / 2);
    QString sql = QStringLiteral(R"(
        BEGIN;
        WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000)
          INSERT INTO "EcrEnt" ("Piece", "Journal", "Date", "Devise", "Etat") SELECT i, 'VE', 39083 + i % 360, 'E', 1 FROM n;
        WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000)
          INSERT INTO "HEcrEnt" ("Piece", "Journal", "Date", "Devise", "Etat") SELECT i, 'VE', 38718 + i % 360, 'E', 2 FROM n;
        WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)
          INSERT INTO "Ecritures" ("Numero", "Piece", "Ligne", "Date", "Journal", "Reference", "Compte", "Montant", "Sens", "Signe",
            "CarLett", "CarRap", "DevMontant")
          SELECT %1 + i, i % 1000 + 1, '001', 39083 + (i % 1000) % 360, 'VE', 'R' || i, '411000000', i % 500, 1 - 2 * (i % 2), 1, '', '', i % 500 FROM n;
        WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)
          INSERT INTO "HEcritures" ("Numero", "Piece", "Ligne", "Date", "Journal", "Reference", "Compte", "Montant", "Sens", "Signe",
            "CarLett", "CarRap", "DevMontant")
          SELECT i, i % 1000 + 1, '001', 38718 + (i % 1000) % 360, 'VE', 'R' || i, '411000000', i % 500, 1 - 2 * (i % 2), 1, '', '', i % 500 FROM n;
        COMMIT;)");
    sql = sql.arg(moitie);
    char* erreur = nullptr;
    const bool ok = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &erreur) == SQLITE_OK;
    if (!ok) std::fprintf(stderr, "%s\n", erreur);
    sqlite3_free(erreur);
    sqlite3_close(db);
    return ok;
}

void ligne(const char* nom, double a, double b, double cible)
{
    std::printf("%-46s consultation %9.2f ms   moteur %9.2f ms   rapport %5.2f (cible <= %.1f)\n", nom, a, b, a / b, cible);
    vzbench::mesure(nom, a / b, cible);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const long lignes = argc > 1 ? std::atol(argv[1]) : 1000000;
    QTemporaryDir temp;
    const char* page = "consultation : premiere page et soldes";
    const char* totaux = "consultation : totaux";
    if (!vzbench::OuvreSocieteBench(temp)) return vzbench::echec(QString::fromLatin1(page), QStringLiteral("société non ouverte"));
    core::base().DbDossier.Close();
    if (!remplit(temp.filePath(QStringLiteral("donnees/SOC1/Vurezo.mdb")), lignes))
        return vzbench::echec(QString::fromLatin1(page), QStringLiteral("remplissage refusé"));
    core::base().DbDossier = dao::DBEngine().OpenDatabase(temp.filePath(QStringLiteral("donnees/SOC1/Vurezo.mdb")));
    dao::Database& db = core::base().DbDossier;

    consult::Criteres c;
    c.dateDebut = QStringLiteral("01/01/2006");
    c.dateFin = QStringLiteral("31/12/2007");
    c.compte = QStringLiteral("411000000");
    const consult::Requete r = consult::ConstruitRequete(c, consult::ExercicesOuverts(), {}, {});
    const QString sql = r.texte + u' ' + r.clauseTri;
    try {
        // The first page: the rows read, and with the consultation their running balances.
        long lus = 0;
        double dernier = 0;
        const double consultation = vzbench::meilleur(5, [&] {
            dao::Recordset rs = db.OpenRecordset(sql, dao::dbOpenDynaset);
            for (int i = 0; i < kPage && !rs.Eof(); ++i, rs.MoveNext())
                for (int j = 0; j < rs.fields().Count(); ++j)
                    rs(j).Value();
            consult::SoldesProgressifs soldes;
            soldes.ouvre(rs);
            dernier = soldes.solde(kPage).value_or(vb::Currency()).toDouble();
            soldes.ferme();
            rs.Close();
        });
        const double moteur = vzbench::meilleur(5, [&] {
            dao::Recordset rs = db.OpenRecordset(sql, dao::dbOpenDynaset);
            lus = 0;
            for (int i = 0; i < kPage && !rs.Eof(); ++i, rs.MoveNext(), ++lus)
                for (int j = 0; j < rs.fields().Count(); ++j)
                    rs(j).Value();
            rs.Close();
        });
        if (lus != kPage) return vzbench::echec(QString::fromLatin1(page), QStringLiteral("page incomplète"));
        std::printf("(solde cumulé de la ligne %d : %.2f)\n", kPage, dernier);
        ligne(page, consultation, moteur, 2.0);

        // The totals as the window makes them: the grid's record set is open on its first page
        // (the query and its sort already paid for by the page above), a copy of it is walked
        // over every line. Against the raw SUM of the same lines.
        consult::TotauxPeriode t;
        double marche = 1e300, complet = 1e300;
        for (int tour = 0; tour < 2; ++tour) {
            const double debut = vzbench::cpuMs();
            dao::Recordset grille = db.OpenRecordset(sql, dao::dbOpenDynaset);
            for (int i = 0; i < kPage && !grille.Eof(); ++i, grille.MoveNext())
                for (int j = 0; j < grille.fields().Count(); ++j)
                    grille(j).Value();
            const double page = vzbench::cpuMs();
            dao::Recordset copie = grille.Clone();
            t = consult::CalculeTotaux(copie);
            copie.Close();
            const double fin = vzbench::cpuMs();
            grille.Close();
            marche = std::min(marche, fin - page);
            complet = std::min(complet, fin - debut);
        }
        double brut = 0;
        const double somme = vzbench::meilleur(2, [&] {
            dao::Recordset rs = db.OpenRecordset(
                QStringLiteral("SELECT Sum(Debit) - Sum(Credit) FROM (") + r.texte + QStringLiteral(") AS Q"), dao::dbOpenSnapshot);
            brut = core::ValNum(rs(0).Value());
            rs.Close();
        });
        if (t.lignes != lignes || std::abs(t.solde().toDouble() - brut) > 0.001)
            return vzbench::echec(QString::fromLatin1(totaux), QStringLiteral("totaux différents de la somme brute"));
        ligne(totaux, marche, somme, 1.2);
        // For information: the query opened, its first page and the totals, against the SUM.
        std::printf("%-46s %9.2f ms   rapport %5.2f\n", "consultation : requête, page et totaux", complet,
            complet / somme);
        vzbench::mesureIndicative("consultation : requete, page et totaux", complet / somme);
    } catch (const vb::Erreur& e) {
        return vzbench::echec(QString::fromLatin1(page), e.description());
    }
    db.Close();
    return 0;
}
