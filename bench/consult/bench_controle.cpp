// The control of the books and the rebuild of their stored totals over a company of 1,000,000 entry
// lines (500,000 vouchers of two lines, 10 journals, 200 accounts, years N and N+1), each against a
// baseline in the same run doing the same work in raw SQL through the data engine:
//   - the control against the same four sums (accounts, journals, lines by side, headers by state);
//     target 1.2;
//   - the rebuild against the same sums grouped by voucher, by account and year and by journal and
//     year, then every header, account and journal total written back through one prepared UPDATE
//     per table and year, in one transaction; target 2. Before each run every stored total is zeroed, so both
//     write every row.
// Prints the processor time of each and the ratios. Run on demand:
//   bench_controle [lines, 1000000 by default]

#include "bench/echec.h"
#include "bench/mesure.h"
#include "bench/societe_bench.h"
#include "consult/controle.h"
#include "core/ecranscript.h"
#include "core/modbase.h"
#include "platform/dao/dao.h"
#include "platform/vb/dates.h"
#include "platform/vb/erreur.h"
#include "server/serveur.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Cycles through 200 six-digit codes, 400000 to 400199: 205 gives 400005. The setup in main
// creates exactly these codes, so an entry line built with any non-negative i finds its account.
QString compte(int i)
{
    return QStringLiteral("%1").arg(400000 + i % 200, 6, 10, QLatin1Char('0'));
}
// Yields J0 to J9, the ten codes main inserts into Journaux; the two must change together.
QString journal(int i)
{
    return QStringLiteral("J%1").arg(i % 10);
}

// Clears only the totals a rebuild writes back. The entry lines stay as they are, since both
// rebuilds recompute from them.
void zero(dao::Database& db)
{
    db.Execute(QStringLiteral("UPDATE PlanCp SET DebitN=0, CreditN=0, DebitN1=0, CreditN1=0"));
    db.Execute(QStringLiteral("UPDATE Journaux SET TotDebN=0, TotCredN=0, TotDebN1=0, TotCredN1=0"));
    db.Execute(QStringLiteral("UPDATE EcrEnt SET Debit=0, Credit=0"));
}

// Reads every row of a statement, as a window reads its sums.
long lit(dao::Database& db, const QString& sql)
{
    long n = 0;
    dao::Recordset rs = db.OpenRecordset(sql, dao::dbOpenSnapshot);
    while (!rs.Eof()) {
        // Each value is fetched although nothing uses it, so that the baseline's time includes
        // reading the results and not just running the statement.
        for (int i = 0; i < rs.fields().Count(); ++i)
            (void)rs(i).Value();
        ++n;
        rs.MoveNext();
    }
    rs.Close();
    return n;
}

const QString kSommeComptes
    = QStringLiteral("SELECT Sum(DebitP2), Sum(CreditP2), Sum(DebitP1), Sum(CreditP1), "
                     "Sum(DebitN) + Sum(DebitN1), Sum(CreditN) + Sum(CreditN1) FROM PlanCP");
const QString kSommeJournaux
    = QStringLiteral("SELECT Sum(TotDebN) + Sum(TotDebN1), Sum(TotCredN) + Sum(TotCredN1) FROM Journaux");
// A line counts as debit when Sens is 1 and as credit otherwise, so the -1 written by main falls
// in the second sum. Nz makes a line with no Signe count as positive.
const QString kSommeLignes = QStringLiteral("SELECT Sum(IIf(Sens = 1, Nz(Signe, 1) * Montant, 0)), "
                                            "Sum(IIf(Sens = 1, 0, Nz(Signe, 1) * Montant)) FROM Ecritures");
// Splits header totals into those with Etat 2 and all the others; main gives Etat 2 to odd
// vouchers and 1 to even ones.
const QString kSommeEntetes
    = QStringLiteral("SELECT Sum(IIf(Etat = 2, Debit, 0)), Sum(IIf(Etat = 2, Credit, 0)), "
                     "Sum(IIf(Etat = 2, 0, Debit)), Sum(IIf(Etat = 2, 0, Credit)) FROM EcrEnt");

// The rebuild's baseline: grouped sums, then each row written through one prepared statement per
// table, its values as parameters, in one transaction.
void reorgBrute(dao::Database& db)
{
    const QString debit = QStringLiteral("Sum(IIf(Sens = 1, Nz(Signe, 1) * Montant, 0))");
    const QString credit = QStringLiteral("Sum(IIf(Sens = 1, 0, Nz(Signe, 1) * Montant))");
    // Yields 0 for dates before 1 January 2008 and 1 from then on, which later serves as the index
    // of the year's statement. The boundary is tied to the dates main generates, all in 2007 or
    // 2008.
    const QString annee = QStringLiteral("IIf([Date] >= #1/1/2008#, 1, 0)");
    dao::Workspace ws = dao::DBEngine().Workspaces(0);
    ws.BeginTrans();
    dao::QueryDef q = db.CreateQueryDef(QString(),
        QStringLiteral("PARAMETERS pDebit Currency, pCredit Currency, pPiece Long; "
                       "UPDATE EcrEnt SET Debit = pDebit, Credit = pCredit WHERE Piece = pPiece"));
    // The walk reads Ecritures while the updates go to EcrEnt, so the writes don't disturb the
    // groups being read. Columns are taken by position: voucher, debit, credit.
    dao::Recordset p = db.OpenRecordset(
        QStringLiteral("SELECT Piece, %1, %2 FROM Ecritures GROUP BY Piece").arg(debit, credit),
        dao::dbOpenSnapshot);
    while (!p.Eof()) {
        q.setParameter(QStringLiteral("pDebit"), p(1).Value());
        q.setParameter(QStringLiteral("pCredit"), p(2).Value());
        q.setParameter(QStringLiteral("pPiece"), p(0).Value());
        // With dbFailOnError a failed update raises an error, which leaves this function before
        // the commit and ends in main's catch.
        q.Execute(dao::dbFailOnError);
        p.MoveNext();
    }
    p.Close();
    q.Close();
    // The four field names must stay in this order, debit then credit for N, then the same for N1,
    // because the statements below pick them by position.
    for (const auto& [table, cle, champs] :
        { std::tuple { "PlanCp", "Compte", std::array { "DebitN", "CreditN", "DebitN1", "CreditN1" } },
            { "Journaux", "Code", std::array { "TotDebN", "TotCredN", "TotDebN1", "TotCredN1" } } }) {
        const QString c = QString::fromLatin1(cle);
        // One statement per year's pair of fields.
        std::array<dao::QueryDef, 2> annees;
        // Turn 0 takes fields 0 and 1 (DebitN, CreditN for the accounts), turn 1 takes fields 2
        // and 3 (DebitN1, CreditN1).
        for (int a = 0; a < 2; ++a)
            annees[a] = db.CreateQueryDef(QString(),
                QStringLiteral("PARAMETERS pDebit Currency, pCredit Currency, pCle Text(255); "
                               "UPDATE %1 SET %2 = pDebit, %3 = pCredit WHERE %4 = pCle")
                    .arg(QString::fromLatin1(table), QString::fromLatin1(champs[2 * a]),
                        QString::fromLatin1(champs[2 * a + 1]), c));
        // The journal's key is called Code in Journaux but Journal in Ecritures, hence the
        // substitution. A key with no lines in a year gives no row for it, so that pair of fields
        // keeps the zero set beforehand: J0 holds only even vouchers, all dated 2007, and its N1
        // totals are never written here.
        dao::Recordset rs = db.OpenRecordset(
            QStringLiteral("SELECT %1, %2 AS A, %3, %4 FROM Ecritures GROUP BY %1, %2")
                .arg(c == QLatin1String("Code") ? QStringLiteral("Journal") : c, annee, debit, credit),
            dao::dbOpenSnapshot);
        while (!rs.Eof()) {
            dao::QueryDef& u = annees[vb::CLng(rs(1).Value()) == 1 ? 1 : 0];
            u.setParameter(QStringLiteral("pDebit"), rs(2).Value());
            u.setParameter(QStringLiteral("pCredit"), rs(3).Value());
            u.setParameter(QStringLiteral("pCle"), rs(0).Value());
            u.Execute(dao::dbFailOnError);
            rs.MoveNext();
        }
        rs.Close();
        for (dao::QueryDef& u : annees)
            u.Close();
    }
    ws.CommitTrans();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Counts lines, not vouchers: 1001 gives 500 vouchers and 1000 lines. Below 2 no voucher is
    // made, the account total stays at 0 and the rebuild is reported as failed.
    const int n = argc > 1 ? std::atoi(argv[1]) : 1000000;
    QTemporaryDir dir;
    try {
        if (!vzbench::OuvreSocieteBench(dir)) return 3;
        // A reference to the shared company database, so the Close at the end acts on that same
        // object.
        dao::Database& db = core::base().DbDossier;
        db.Execute(QStringLiteral("INSERT INTO DefSte (Nom) VALUES ('Banc')"));
        for (int j = 0; j < 10; ++j)
            db.Execute(QStringLiteral(
                "INSERT INTO Journaux (Code, Nom, Type, NumAuto) VALUES ('J%1', 'Journal %1', 'D', 'M')")
                           .arg(j));
        for (int c = 0; c < 200; ++c)
            db.Execute(
                QStringLiteral("INSERT INTO PlanCP (Compte, Nom) VALUES ('%1', 'Compte %1')").arg(compte(c)));
        {
            dao::Workspace ws = dao::DBEngine().Workspaces(0);
            dao::Recordset ent = db.OpenRecordset(QStringLiteral("EcrEnt"), dao::dbOpenTable);
            dao::Recordset lig = db.OpenRecordset(QStringLiteral("Ecritures"), dao::dbOpenTable);
            ws.BeginTrans();
            for (int i = 1; i <= n / 2; ++i) {
                // The day stops at 28 so that it exists in every month. Voucher 13 is dated 14
                // February 2008.
                const vb::Variant date(vb::DateSerial(2007 + i % 2, 1 + i % 12, 1 + i % 28));
                ent.AddNew();
                ent(QStringLiteral("Piece")) = vb::Variant(i);
                ent(QStringLiteral("Journal")) = journal(i);
                ent(QStringLiteral("Date")) = date;
                ent(QStringLiteral("Etat")) = vb::Variant(static_cast<short>(1 + i % 2));
                ent.Update();
                for (int k = 0; k < 2; ++k) {
                    lig.AddNew();
                    lig(QStringLiteral("Piece")) = vb::Variant(i);
                    lig(QStringLiteral("Ligne")) = QStringLiteral("00%1").arg(k);
                    lig(QStringLiteral("Journal")) = journal(i);
                    lig(QStringLiteral("Date")) = date;
                    // The second line goes seven accounts further, so a voucher never posts twice
                    // to one account: voucher 195 uses 400195 and 400002.
                    lig(QStringLiteral("Compte")) = compte(i + k * 7);
                    // Currency counts in ten-thousandths, so amounts run from 100.00 to 109.76 in
                    // steps of one cent. The amount depends on i alone, so both lines carry the
                    // same one.
                    lig(QStringLiteral("Montant"))
                        = vb::Variant(vb::Currency::fromRaw(1000000 + (i % 977) * 100));
                    // Opposite sides with equal amounts balance each voucher, which the control's
                    // expected result relies on.
                    lig(QStringLiteral("Sens")) = vb::Variant(static_cast<short>(k == 0 ? 1 : -1));
                    lig(QStringLiteral("Signe")) = vb::Variant(static_cast<short>(1));
                    lig.Update();
                }
            }
            ws.CommitTrans();
            ent.Close();
            lig.Close();
        }
        core::EcranScript ecran;
        const QString mesure = QStringLiteral("%1 lignes").arg(n);
        int code = 0;

        zero(db);
        // The clock starts after the zeroing, so that clearing the totals is charged to neither
        // rebuild.
        double debut = vzbench::cpuMs();
        reorgBrute(db);
        const double tReorgSql = vzbench::cpuMs() - debut;
        zero(db);
        debut = vzbench::cpuMs();
        const consult::ResultatReorg reorg = consult::ReorganiseCumuls(nullptr, true);
        const double tReorg = vzbench::cpuMs() - debut;
        // Read outside the timed part. The totals were zeroed just before, so a positive sum can
        // only come from this rebuild, not from the raw one.
        const double total
            = vb::CDbl(core::ValeurRequete(QStringLiteral("SELECT Sum(DebitN) + Sum(DebitN1) FROM PlanCP")));
        // A failure sets the exit code and records no ratio, but the control is still measured
        // afterwards.
        if (reorg.fin != consult::FinReorg::Terminee || total <= 0) {
            code
                = vzbench::echec(QStringLiteral("réorganisation, ") + mesure, QStringLiteral("non terminée"));
        } else {
            const double ratio = tReorg / tReorgSql;
            std::printf("%-40s réorganisation %9.1f ms   SQL brut %9.1f ms   rapport %5.2f  (cible 2.0) %s\n",
                qPrintable(mesure), tReorg, tReorgSql, ratio, ratio <= 2.0 ? "ok" : "AU-DESSUS");
            vzbench::mesure("réorganisation des cumuls", ratio, 2.0);
        }

        // Runs after the rebuild, so the baseline and the control both read the stored totals it
        // left.
        debut = vzbench::cpuMs();
        for (const QString& sql : { kSommeComptes, kSommeJournaux, kSommeLignes, kSommeEntetes })
            lit(db, sql);
        const double tSommes = vzbench::cpuMs() - debut;
        debut = vzbench::cpuMs();
        const consult::ResultatControle controle = consult::ControleComptabilite(nullptr, true);
        const double tControle = vzbench::cpuMs() - debut;
        // Anything but balanced books counts as a failure, and the time is then discarded.
        if (controle.fin != consult::FinControle::Equilibree) {
            code = vzbench::echec(
                QStringLiteral("contrôle, ") + mesure, QStringLiteral("livres non équilibrés"));
        } else {
            // A ratio above the target prints AU-DESSUS but leaves code unchanged.
            const double ratio = tControle / tSommes;
            std::printf("%-40s contrôle %9.1f ms   SQL brut %9.1f ms   rapport %5.2f  (cible 1.2) %s\n",
                qPrintable(mesure), tControle, tSommes, ratio, ratio <= 1.2 ? "ok" : "AU-DESSUS");
            vzbench::mesure("contrôle de la comptabilité", ratio, 1.2);
        }
        // The temporary folder is declared outside the try block, so it still exists while the
        // database is closed here.
        server::reinitialiseServeur();
        db.Close();
        company::registre().reinitialise();
        return code;
    } catch (const vb::Erreur& e) {
        std::fprintf(stderr, "erreur %d : %s\n", e.numero(), qPrintable(e.description()));
        return 1;
    }
}
