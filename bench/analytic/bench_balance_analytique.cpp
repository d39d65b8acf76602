// The analytic balance by post and account with two levels of root totals, over a year of
// analytic lines: the balance's query opened on the data engine and read to its last row, each
// row given to the run's "CUMULRACINE" and each closed root to "CALCUL", against the same
// grouped sums in raw SQL on the same file through SQLite itself, in the same run.
// Run on demand: bench_balance_analytique [lines] (default 1,000,000 lines over 50 posts and 400 accounts).

#include "analytic/editionsana.h"
#include "bench/analytic/lignes_ana.h"
#include "bench/echec.h"
#include "bench/mesure.h"
#include "bench/societe_bench.h"
#include "core/etat.h"
#include "core/modbase.h"
#include "platform/dao/dao.h"
#include "platform/jetsql/jetsql.h"
#include "platform/vb/erreur.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <sqlite3.h>

namespace {

// The raw grouped sums read to the last row; their debit minus credit.
bool brute(const QString& chemin, long& nombre, double& solde)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(chemin.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return false;
    // The columns' collation is the engine's.
    jetsql::registerFunctions(db);
    sqlite3_stmt* st = nullptr;
    const char* sql = "SELECT Code, Compte, SUM(CASE WHEN Sens = 1 THEN IFNULL(Signe, 1) * Montant ELSE 0 END), "
                      "SUM(CASE WHEN Sens = -1 THEN IFNULL(Signe, 1) * Montant ELSE 0 END) FROM EcrAna "
                      "WHERE Date BETWEEN 39083 AND 39447 GROUP BY Code, Compte ORDER BY Code, Compte";
    const bool ok = sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK;
    nombre = 0;
    solde = 0;
    qsizetype longueur = 0;
    while (ok && sqlite3_step(st) == SQLITE_ROW) {
        longueur += sqlite3_column_bytes(st, 0) + sqlite3_column_bytes(st, 1);
        solde += sqlite3_column_double(st, 2) - sqlite3_column_double(st, 3);
        ++nombre;
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    if (longueur == 42) std::printf("\n");
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const long lignes = argc > 1 ? std::max(1000L, std::atol(argv[1])) : 1000000L;
    const char* nom = "balance analytique";
    QTemporaryDir temp;
    if (!vzbench::OuvreSocieteBench(temp)) return vzbench::echec(QString::fromLatin1(nom), QStringLiteral("société non ouverte"));
    const QString chemin = temp.filePath(QStringLiteral("donnees/SOC1/Vurezo.mdb"));
    core::base().DbDossier.Close();
    if (!vzbench::analytique::RemplitEcrAna(chemin, lignes)) return vzbench::echec(QString::fromLatin1(nom), QStringLiteral("remplissage refusé"));
    core::base().DbDossier = dao::DBEngine().OpenDatabase(chemin);
    dao::Database& db = core::base().DbDossier;

    analytic::CriteresBalanceAna c;
    c.du.texte = QStringLiteral("01/01/2007");
    c.au.texte = QStringLiteral("31/12/2007");
    c.niveaux[0] = c.niveaux[1] = true;
    analytic::ExecutionBalanceAna run;
    run.criteres = [&c] { return c; };
    long nBalance = 0, nBrute = 0;
    double sBalance = 0, sBrute = 0, calcul = 0;
    try {
        const double balance = vzbench::meilleur(3, [&] {
            run.Debut();
            QList<vb::Variant> rien;
            const QString sql = vb::CStr(run.Verbe(QStringLiteral("MYSQL"), rien));
            dao::Recordset rs = db.OpenRecordset(sql, dao::dbOpenSnapshot, dao::dbReadOnly);
            dao::Field code = rs(0), compte = rs(1), debit = rs(2), credit = rs(3);
            QString precedent;
            nBalance = 0;
            sBalance = 0;
            calcul = 0;
            for (; !rs.Eof(); rs.MoveNext()) {
                const QString cpt = vb::CStr(code.Value()) + u'|' + vb::CStr(compte.Value());
                // The roots of one and two characters that close before this account.
                for (int n = 2; n >= 1 && !precedent.isEmpty(); --n) {
                    if (precedent.left(precedent.indexOf(u'|') + 1 + n) == cpt.left(cpt.indexOf(u'|') + 1 + n)) continue;
                    QList<vb::Variant> a { vb::Variant(QString::number(n)) };
                    run.Verbe(QStringLiteral("CALCUL"), a);
                    calcul += vb::CDbl(run.Valeur(9));
                }
                const vb::Variant d = debit.Value(), k = credit.Value();
                QList<vb::Variant> a { d, k };
                run.Verbe(QStringLiteral("CUMULRACINE"), a);
                sBalance += vb::CDbl(d) - vb::CDbl(k);
                precedent = cpt;
                ++nBalance;
            }
            rs.Close();
        });
        const double base = vzbench::meilleur(3, [&] {
            if (!brute(chemin, nBrute, sBrute)) nBrute = -1;
        });
        if (nBrute < 0) return vzbench::echec(QString::fromLatin1(nom), QStringLiteral("requête brute refusée"));
        std::printf("Balance analytique de %ld lignes, %ld postes x comptes (brute %ld)   balance %8.0f ms   SQL brut %8.0f ms   "
                    "rapport %5.2f (cible <= 1.2)   (totaux des racines %.2f)\n",
            lignes, nBalance, nBrute, balance, base, balance / base, calcul);
        if (nBalance != nBrute || std::abs(sBalance - sBrute) > 0.005)
            return vzbench::echec(QString::fromLatin1(nom), QStringLiteral("totaux différents"));
        vzbench::mesure(nom, balance / base, 1.2);
    } catch (const vb::Erreur& e) {
        return vzbench::echec(QString::fromLatin1(nom), e.description());
    }
    core::base().DbDossier = dao::Database();
    return 0;
}
