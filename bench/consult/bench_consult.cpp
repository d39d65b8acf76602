// The account consultation on 1,000,000 lines of one account over two fiscal years (500,000 of
// year N in Ecritures, 500,000 archived of N-1 in HEcritures): its first page of 30 lines with
// their running balances against the first page of the list window "LECR" on the same company
// (goal 2), and the query, its first page and its totals together, as the window makes them,
// against the raw SUM of the same query (goal 1.2). Then the monthly
// consultation of that account (its statement built, run and walked with the totals and running
// balance the window shows) and the customers' turnover statistic (built, run and read), each
// against the same sums written for SQLite and run raw on the same file. Prints each time and the
// ratio with its target. Run on demand: bench_consult [lines]

#include "bench/echec.h"
#include "bench/mesure.h"
#include "bench/societe_bench.h"
#include "consult/mensuelle.h"
#include "consult/requete.h"
#include "consult/statistiques.h"
#include "consult/totaux.h"
#include "core/divers.h"
#include "core/etat.h"
#include "core/modbase.h"
#include "core/valeurs.h"
#include "lists/liste.h"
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

// Runs a statement on the file with SQLite alone and reads every column of every row; the rows.
long natif(const QString& chemin, const QString& sql)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(chemin.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return -1;
    // The columns name the engine's collation.
    jetsql::registerFunctions(db);
    sqlite3_stmt* st = nullptr;
    long n = -1;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK) {
        n = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int i = 0; i < sqlite3_column_count(st); ++i) sqlite3_column_value(st, i);
            ++n;
        }
    } else {
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return n;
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
    const char* totaux = "consultation : requete, page et totaux";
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
    // The lines as the window's grid opens them.
    const QString sql = r.texteGrille + u' ' + r.clauseTri;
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
        // The list window "LECR" on the same company, its first page as the list shows it.
        lists::InitListe init;
        init.TypeVue = QStringLiteral("LECR");
        init.Table = QStringLiteral("Ecritures");
        init.SqlDefaut = core::SqlListe(QStringLiteral("LECR"));
        const double liste = vzbench::meilleur(5, [&] {
            lists::Liste l;
            l.Init(init);
            l.setTaillePage(kPage);
            l.Charge();
            lus = static_cast<long>(l.Page().size());
            l.Ferme();
        });
        if (lus != kPage)
            return vzbench::echec(QString::fromLatin1(page), QStringLiteral("page de la liste incomplète"));
        std::printf("(solde cumulé de la ligne %d : %.2f)\n", kPage, dernier);
        ligne(page, consultation, liste, 2.0);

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
        // The query opened, its first page and the totals, as the window makes them, against the SUM.
        ligne(totaux, complet, somme, 1.2);
        // For information: the walk over the rows alone.
        std::printf("%-46s %9.2f ms   rapport %5.2f\n", "consultation : parcours des totaux seul", marche,
            marche / somme);
        vzbench::mesureIndicative("consultation : parcours des totaux seul", marche / somme);

        // The monthly consultation: the statement, its rows and the window's sums.
        const char* mois = "consultation mensuelle d'un compte";
        const QString fichier = temp.filePath(QStringLiteral("donnees/SOC1/Vurezo.mdb"));
        long nbMois = 0;
        double cumul = 0;
        const double mensuelle = vzbench::meilleur(3, [&] {
            consult::CriteresMois m { QStringLiteral("411000000"), QString(), QString(), QString() };
            const consult::RequeteMois rm = consult::RequeteMensuelle(m, core::dossier().DateDebutN);
            dao::Recordset rs = db.OpenRecordset(rm.texte, dao::dbOpenSnapshot);
            double debit = 0, credit = 0;
            nbMois = 0;
            for (; !rs.Eof(); rs.MoveNext(), ++nbMois) {
                debit = core::Arrondi(debit + core::ValNum(rs(QStringLiteral("Debit")).Value()), 2);
                credit = core::Arrondi(credit + core::ValNum(rs(QStringLiteral("Credit")).Value()), 2);
                rs(QStringLiteral("Mois")).Value();
                cumul = core::Arrondi(debit - credit, 2);
            }
            rs.Close();
        });
        long nbNatif = 0;
        const QString sqlMois = QStringLiteral(
            "SELECT sum(CASE WHEN Sens = 1 THEN Signe * Montant ELSE 0 END), sum(CASE WHEN Sens = -1 THEN Signe * Montant ELSE 0 END), "
            "strftime('%Y/%m', Date + 2415018.5) AS Mois FROM %1 WHERE Compte = '411000000' GROUP BY strftime('%Y/%m', Date + 2415018.5)");
        const double brutMois = vzbench::meilleur(3, [&] {
            nbNatif = natif(fichier, sqlMois.arg(QStringLiteral("Ecritures")) + QStringLiteral(" UNION ALL ")
                    + sqlMois.arg(QStringLiteral("HEcritures")) + QStringLiteral(" ORDER BY Mois"));
        });
        if (nbMois == 0 || nbMois != nbNatif)
            return vzbench::echec(QString::fromLatin1(mois), QStringLiteral("mois différents de la requête brute"));
        std::printf("(%ld mois, solde cumulé %.2f)\n", nbMois, cumul);
        ligne(mois, mensuelle, brutMois, 1.2);

        // The customers' turnover over both years: one account, 1,000,000 lines.
        const char* stat = "statistique chiffre d'affaires clients";
        db.Execute(QStringLiteral("INSERT INTO PlanCp (Compte, Nom) VALUES ('411000000', 'Clients')"), dao::dbFailOnError);
        db.Execute(QStringLiteral("INSERT INTO Journaux (Code, Nom, Type) VALUES ('VE', 'Ventes', 'V')"), dao::dbFailOnError);
        consult::CriteresStat cs;
        cs.debut = vb::Variant(vb::DateSerial(2006, 1, 1));
        cs.fin = vb::Variant(vb::DateSerial(2007, 12, 31));
        double solde = 0;
        const double statistique = vzbench::meilleur(3, [&] {
            const QString sqlStat = consult::RequeteStat(cs, core::dossier().DateDebutExercices);
            dao::Recordset rs = db.OpenRecordset(sqlStat, dao::dbOpenSnapshot);
            solde = 0;
            for (; !rs.Eof(); rs.MoveNext()) {
                rs(QStringLiteral("Compte")).Value();
                rs(QStringLiteral("Nom")).Value();
                solde += core::ValNum(rs(QStringLiteral("Solde")).Value());
            }
            rs.Close();
        });
        const QString partie = QStringLiteral(
            "SELECT P.Compte, P.Nom, sum(E.Sens * E.Signe * E.Montant * 1) AS Solde FROM %1 E JOIN PlanCp P ON E.Compte = P.Compte "
            "JOIN %2 H ON H.Piece = E.Piece WHERE E.Date BETWEEN %3 AND %4 AND E.FlReport = 0 AND E.Compte LIKE '41%' "
            "AND E.Journal IN (SELECT Code FROM Journaux WHERE Type <> 'T') AND H.Etat <> 0 GROUP BY P.Compte, P.Nom");
        long nbStat = 0;
        const double brutStat = vzbench::meilleur(3, [&] {
            nbStat = natif(fichier, partie.arg(QStringLiteral("Ecritures"), QStringLiteral("EcrEnt"), QStringLiteral("39083"), QStringLiteral("39447"))
                    + QStringLiteral(" UNION ALL ")
                    + partie.arg(QStringLiteral("HEcritures"), QStringLiteral("HEcrEnt"), QStringLiteral("38718"), QStringLiteral("39082"))
                    + QStringLiteral(" ORDER BY 1"));
        });
        if (nbStat != 2) return vzbench::echec(QString::fromLatin1(stat), QStringLiteral("lignes différentes de la requête brute"));
        std::printf("(solde des clients %.2f)\n", solde);
        ligne(stat, statistique, brutStat, 1.2);
    } catch (const vb::Erreur& e) {
        return vzbench::echec(QString::fromLatin1(page), e.description());
    }
    db.Close();
    return 0;
}
