// A real year-end carry-forward of a year of 100,000 vouchers of 10 lines (1,000,000 lines) on
// 20,000 accounts, a tenth of the balance-sheet accounts carried in detail for lettering or
// pointing, history kept (HECR "O"), against a baseline in the same run doing the same work in raw
// SQL in one transaction: the same grouped sums and detail reads, the same carry-forward rows
// inserted through one prepared statement (in as many vouchers as they need), the history copied by INSERT ... SELECT and the current rows deleted, the same totals
// updated (the baseline is rolled back afterwards, untimed). Prints the processor time of each and
// the ratio (carry-forward / raw SQL; target 3). Run on demand:
//   bench_report [vouchers, 100000 by default]

#include "bench/echec.h"
#include "closing/report.h"
#include "closing/requetes.h"
#include "entry/ecritures.h"
#include "company/preferences.h"
#include "company/taches.h"
#include "core/ecranscript.h"
#include "core/etat.h"
#include "core/modbase.h"
#include "core/valeurs.h"
#include "platform/dao/dao.h"
#include "platform/vb/dates.h"
#include "platform/vb/erreur.h"
#include "server/serveur.h"
#include "session/exercices.h"
#include "session/schema_session.h"
#include "bench/mesure.h"
#include "bench/societe_bench.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>

namespace {

// Sizes both the chart and the random draw of accounts for the lines, so a drawn account exists in
// PlanCP. The limit of 16000 is written separately in compte and in main: changing this constant
// alone moves the number of income and expense accounts.
constexpr int kComptes = 20000;

// Accounts 0..15999 balance sheet ("4" + number), 16000..19999 income and expenses ("6"/"7").
QString compte(int i)
{
    // The index is padded to eight digits: 123 gives 400000123.
    if (i < 16000) return QStringLiteral("4%1").arg(i, 8, 10, QLatin1Char('0'));
    // Odd indexes give a 7 and even ones a 6: 16001 becomes 700016001 and 16002 becomes 600016002.
    // carryForwardBrut recognises these accounts by that first digit.
    return QStringLiteral("%1%2").arg(i % 2 ? 7 : 6).arg(i, 8, 10, QLatin1Char('0'));
}

// Builds a column list with bracketed names, so that a name such as Date is not read as a keyword.
// The history copies use the same string for the INSERT and the SELECT, which keeps the columns
// lined up.
QString champs(const QList<core::schema::Champ>& l)
{
    QStringList noms;
    for (const core::schema::Champ& c : l)
        noms << QLatin1Char('[') + c.nom + QLatin1Char(']');
    return noms.join(QStringLiteral(", "));
}

// The raw-SQL carry-forward: the same reads and writes, no checks, no writers.
long carryForwardBrut(dao::Database& db)
{
    // Starts with a space because it is appended straight after WHERE or AND. The opening lines
    // are dated 1 January 2008, outside this range, so the reads, copies and deletes that use it
    // leave them alone.
    const QString periode = QStringLiteral(" [Date] Between #1/1/2007# And #12/31/2007#");
    // The sums per account and set.
    struct Ensemble
    {
        double d = 0, c = 0;
    };
    // Four sums per account, indexed by the marks of the lines: 2 for a CarLett plus 1 for a
    // CarRap. Index 3 holds lines with both marks, 0 those with neither. A set without lines stays
    // at zero.
    QMap<QString, std::array<Ensemble, 4>> sommes;
    {
        dao::Recordset rs = db.OpenRecordset(
            QStringLiteral("SELECT Compte, IIf(Nz(CarLett, '') <> '', 2, 0) + IIf(Nz(CarRap, '') <> '', 1, 0) AS E, "
                           "Sum(IIf(Sens > 0, Montant, 0)) AS D, Sum(IIf(Sens < 0, Montant, 0)) AS C FROM Ecritures WHERE")
                + periode + QStringLiteral(" GROUP BY Compte, IIf(Nz(CarLett, '') <> '', 2, 0) + IIf(Nz(CarRap, '') <> '', 1, 0)"),
            dao::dbOpenSnapshot);
        while (!rs.Eof()) {
            Ensemble& e = sommes[vb::CStr(rs(QStringLiteral("Compte")).Value())][vb::CLng(rs(QStringLiteral("E")).Value())];
            e.d += core::ValNum(rs(QStringLiteral("D")).Value());
            e.c += core::ValNum(rs(QStringLiteral("C")).Value());
            rs.MoveNext();
        }
        rs.Close();
    }
    // The opening lines through one prepared statement, as many vouchers as they need, each
    // balanced by a pair of lines carrying its balance into the next.
    closing::Requete ligne(QStringLiteral("INSERT INTO Ecritures (Piece, Ligne, [Date], Journal, Compte, Montant, Sens, Signe, "
                                          "FlReport, CarLett, CarRap, Reference) VALUES (pPiece, pLigne, #1/1/2008#, 'OD', pCompte, "
                                          "pMontant, pSens, 1, 2, pLett, pRap, 'RAN')"),
        { { QStringLiteral("pPiece"), QStringLiteral("Long") }, { QStringLiteral("pLigne"), QStringLiteral("Text") },
            { QStringLiteral("pCompte"), QStringLiteral("Text") }, { QStringLiteral("pMontant"), QStringLiteral("Currency") },
            { QStringLiteral("pSens"), QStringLiteral("Short") }, { QStringLiteral("pLett"), QStringLiteral("Text") },
            { QStringLiteral("pRap"), QStringLiteral("Text") } });
    // The header is inserted after its lines, because its Debit and Credit are the totals gathered
    // while they were written.
    closing::Requete entete(QStringLiteral("INSERT INTO EcrEnt (Piece, Journal, [Date], Etat, LibPiece, FlReport, Debit, Credit) "
                                           "VALUES (pPiece, 'OD', #1/1/2008#, 1, 'Report à nouveau', True, pDebit, pCredit)"),
        { { QStringLiteral("pPiece"), QStringLiteral("Long") }, { QStringLiteral("pDebit"), QStringLiteral("Currency") },
            { QStringLiteral("pCredit"), QStringLiteral("Currency") } });
    // Voucher numbers start at 999000, above the 1 to 100,000 that main creates by default.
    long lignes = 0, piece = 999000, dansPiece = 0;
    QString code;
    // Totals are kept in whole cents, so adding many amounts does not drift and the test for a
    // zero balance is exact.
    qint64 debit = 0, credit = 0;
    // Writes one line in the current voucher without checking the limit, which is the task of
    // insere. The sign goes into pSens and the amount is stored positive: m = -12.5 gives 12.50
    // with -1, and adds 1250 cents to the credit.
    const auto ecrit = [&](const QString& c, double m, const QString& lettre, const QString& rap) {
        code = entry::CodeSuivant(code);
        const qint64 centimes = qRound64(std::abs(m) * 100);
        ligne.valeur(QStringLiteral("pPiece"), vb::Variant(static_cast<int>(piece)))
            .valeur(QStringLiteral("pLigne"), code)
            .valeur(QStringLiteral("pCompte"), c)
            .valeur(QStringLiteral("pMontant"), vb::Variant(vb::Currency::fromDouble(std::abs(m))))
            .valeur(QStringLiteral("pSens"), vb::Variant(static_cast<short>(m > 0 ? 1 : -1)))
            .valeur(QStringLiteral("pLett"), lettre)
            .valeur(QStringLiteral("pRap"), rap)
            .execute();
        (m > 0 ? debit : credit) += centimes;
        ++lignes;
        ++dansPiece;
    };
    const auto fermePiece = [&]() {
        entete.valeur(QStringLiteral("pPiece"), vb::Variant(static_cast<int>(piece)))
            .valeur(QStringLiteral("pDebit"), vb::Variant(vb::Currency::fromDouble(debit / 100.0)))
            .valeur(QStringLiteral("pCredit"), vb::Variant(vb::Currency::fromDouble(credit / 100.0)))
            .execute();
    };
    // Writes a carried line, first moving to a new voucher when the current one is nearly full.
    // The limit less one keeps the last place for the balancing line. With 500 debit and 300
    // credit, the full voucher gets a line of -200, and the next one opens with +200 before the
    // new line. The pair cancels out on account c but is counted in lignes.
    const auto insere = [&](const QString& c, double m, const QString& lettre, const QString& rap) {
        if (dansPiece >= entry::LignesMaxParPiece - 1) {
            const double ecart = (debit - credit) / 100.0;
            if (ecart != 0) ecrit(c, -ecart, QStringLiteral("***"), QStringLiteral("***"));
            // Must run before piece and the totals change, since fermePiece reads them as they
            // stand.
            fermePiece();
            ++piece;
            dansPiece = 0;
            debit = credit = 0;
            // Emptying the code restarts the line numbering for the new voucher.
            code.clear();
            if (ecart != 0) ecrit(c, ecart, QStringLiteral("***"), QStringLiteral("***"));
        }
        ecrit(c, m, lettre, rap);
    };
    // Shifts the yearly totals by one year in a single statement: the right-hand sides read the
    // values from before the update, so DebitP2 receives the old DebitP1 although that is set to 0
    // in the same statement. It has to precede the loop, whose updates add to DebitN and CreditN.
    db.Execute(QStringLiteral("UPDATE PlanCP SET DebitP2 = DebitP1, CreditP2 = CreditP1, DebitP1 = 0, CreditP1 = 0, "
                              "DebitN = Nz(Debitn1, 0), CreditN = Nz(Creditn1, 0), Debitn1 = 0, Creditn1 = 0"),
        dao::dbFailOnError);
    // A snapshot keeps the list of accounts fixed while the loop updates PlanCP.
    dao::Recordset plan = db.OpenRecordset(QStringLiteral("SELECT Compte, FlRlet, FlrPoint FROM PlanCP ORDER BY Compte"), dao::dbOpenSnapshot);
    while (!plan.Eof()) {
        const QString c = vb::CStr(plan(QStringLiteral("Compte")).Value());
        const bool let = core::ValNum(plan(QStringLiteral("FlRlet")).Value()) != 0;
        const bool point = core::ValNum(plan(QStringLiteral("FlrPoint")).Value()) != 0;
        // Moves on as soon as the fields are read, so that the continue below cannot leave the
        // loop on the same account. An account without lines in the year is skipped and keeps the
        // shifted totals.
        plan.MoveNext();
        const auto it = sommes.constFind(c);
        if (it == sommes.cend()) continue;
        double yd = 0, yc = 0, cd = 0, cc = 0;
        const bool gestion = c.startsWith(u'6') || c.startsWith(u'7');
        for (int e : { 3, 2, 1, 0 }) {
            yd += (*it)[e].d;
            yc += (*it)[e].c;
            // Income and expense accounts are not carried. On an account flagged for lettering,
            // sets 3 and 2 are carried as one balance each, while sets 1 and 0, which have no
            // lettering mark, wait for the detail read. With pointing, the balances are those of
            // sets 3 and 1.
            if (gestion || (let && !(e & 2)) || (point && !(e & 1))) continue;
            const double m = (*it)[e].d - (*it)[e].c;
            // A set that balances, such as 300 debit and 300 credit, produces no line. The amounts
            // made by main are whole numbers, so comparing the doubles with zero is exact.
            if (m == 0) continue;
            (m > 0 ? cd : cc) += std::abs(m);
            // The mark tells which set the balance came from: set 2 gets *** in CarLett and an
            // empty CarRap.
            insere(c, m, e & 2 ? QStringLiteral("***") : QString(), e & 1 ? QStringLiteral("***") : QString());
        }
        if (!gestion && (let || point)) {
            // One filter is enough because main gives an account at most one of the two flags. The
            // snapshot also keeps the lines that insere adds to this same table out of the loop.
            dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM Ecritures WHERE Compte = '") + c + QStringLiteral("' AND")
                    + periode + (let ? QStringLiteral(" AND Nz(CarLett, '') = ''") : QStringLiteral(" AND Nz(CarRap, '') = ''")),
                dao::dbOpenSnapshot);
            while (!rs.Eof()) {
                // Gives the line a signed amount, positive for a debit, as insere expects.
                const double m = core::ValNum(rs(QStringLiteral("Montant")).Value()) * vb::CLng(rs(QStringLiteral("Sens")).Value());
                (m > 0 ? yd : yc) += std::abs(m);
                (m > 0 ? cd : cc) += std::abs(m);
                const vb::Variant lettre = rs(QStringLiteral("CarLett")).Value();
                const vb::Variant pointage = rs(QStringLiteral("CarRap")).Value();
                // The line keeps its other mark: on a lettering account CarLett is empty by the
                // filter, but a CarRap of R1 is carried along. A null mark becomes an empty
                // string.
                insere(c, m, core::EstVide(lettre) ? QString() : vb::CStr(lettre), core::EstVide(pointage) ? QString() : vb::CStr(pointage));
                rs.MoveNext();
            }
            rs.Close();
        }
        db.Execute(QStringLiteral("UPDATE PlanCP SET DebitP1 = %1, CreditP1 = %2, DebitN = DebitN + %3, CreditN = CreditN + %4 "
                                  "WHERE Compte = '%5'")
                       .arg(yd)
                       .arg(yc)
                       .arg(cd)
                       .arg(cc)
                       .arg(c),
            dao::dbFailOnError);
    }
    plan.Close();
    // insere closes a voucher when the next one starts, so the last one still needs its header.
    // With nothing carried there is no voucher to close.
    if (dansPiece > 0) fermePiece();
    db.Execute(QStringLiteral("UPDATE Journaux SET TotDebN = TotDebN1, TotCredN = TotCredN1, TotDebN1 = 0, TotCredN1 = 0"),
        dao::dbFailOnError);
    // The lines are chosen through the vouchers of EcrEnt, which fixes the order of what follows:
    // both copies come before the deletes, and the lines are deleted before the headers that the
    // subquery reads.
    const QString pieces = QStringLiteral("SELECT Piece FROM EcrEnt WHERE") + periode;
    const QString entetes = champs(session::champsEntetePiece());
    const QString lignesH = champs(session::champsLigneEcriture());
    db.Execute(QStringLiteral("INSERT INTO HEcrEnt (") + entetes + QStringLiteral(") SELECT ") + entetes
            + QStringLiteral(" FROM EcrEnt WHERE") + periode,
        dao::dbFailOnError);
    db.Execute(QStringLiteral("INSERT INTO HEcritures (") + lignesH + QStringLiteral(") SELECT ") + lignesH
            + QStringLiteral(" FROM Ecritures WHERE Piece IN (") + pieces + QStringLiteral(")"),
        dao::dbFailOnError);
    db.Execute(QStringLiteral("DELETE * FROM Ecritures WHERE Piece IN (") + pieces + QStringLiteral(")"), dao::dbFailOnError);
    db.Execute(QStringLiteral("DELETE * FROM EcrEnt WHERE") + periode, dao::dbFailOnError);
    // Counts the balancing pairs too; main requires the measured carry-forward to report the same
    // number.
    return lignes;
}

} // namespace

// Returns 0 when the results agree, 1 when they differ or an error is raised, and 3 when the
// company cannot be opened. A ratio above the target is printed without changing the exit code.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int n = argc > 1 ? std::atoi(argv[1]) : 100000;
    QTemporaryDir dir;
    try {
        if (!vzbench::OuvreSocieteBench(dir)) return 3;
        dao::Database& db = core::base().DbDossier;
        db.Execute(QStringLiteral("INSERT INTO DefSte (Nom, DatDebN, DatFinN, [DatDebN+1], [DatFinN+1], NbreDec, Monnaie) "
                                  "VALUES ('Banc', #1/1/2007#, #12/31/2007#, #1/1/2008#, #12/31/2008#, 2, 'E')"));
        session::SynchroniseExercices();
        db.Execute(QStringLiteral("INSERT INTO Journaux (Code, Nom, Type, NumAuto) VALUES ('OD', 'Opérations diverses', 'D', 'M')"));
        company::PutPref(QStringLiteral("HECR"), QStringLiteral("O"));

        // The chart, the vouchers and their lines, untimed.
        {
            dao::Workspace ws = dao::DBEngine().Workspaces(0);
            ws.BeginTrans();
            dao::Recordset plan = db.OpenRecordset(QStringLiteral("PlanCP"), dao::dbOpenTable);
            // Multiples of 20 get FlRlet and the other multiples of 10 FlrPoint, below 16000: 800
            // accounts of each kind and none with both.
            for (int i = 0; i < kComptes; ++i) {
                plan.AddNew();
                plan(QStringLiteral("Compte")) = compte(i);
                plan(QStringLiteral("Nom")) = QStringLiteral("Compte %1").arg(i);
                // A tenth of the balance-sheet accounts carried in detail.
                if (i < 16000 && i % 10 == 0) plan(i % 20 == 0 ? QStringLiteral("FlRlet") : QStringLiteral("FlrPoint")) = vb::Variant(true);
                plan.Update();
            }
            plan.Close();
            dao::Recordset ent = db.OpenRecordset(QStringLiteral("EcrEnt"), dao::dbOpenTable);
            dao::Recordset lig = db.OpenRecordset(QStringLiteral("Ecritures"), dao::dbOpenTable);
            unsigned graine = 12345;
            // A small generator with a fixed start, so each run builds the same books. Unsigned
            // overflow wraps by definition, and the shift drops the low bits, which repeat quickly
            // in this kind of generator. The result lies between 0 and m - 1. Adding or moving a
            // call changes the values drawn after it.
            const auto hasard = [&graine](int m) {
                graine = graine * 1103515245u + 12345u;
                return static_cast<int>((graine >> 8) % static_cast<unsigned>(m));
            };
            for (int i = 1; i <= n; ++i) {
                // Days stop at 28 so that any month accepts them: voucher 13 is dated 14 February.
                const vb::Variant date(vb::DateSerial(2007, 1 + i % 12, 1 + i % 28));
                ent.AddNew();
                ent(QStringLiteral("Piece")) = vb::Variant(i);
                ent(QStringLiteral("Journal")) = QStringLiteral("OD");
                ent(QStringLiteral("Date")) = date;
                ent(QStringLiteral("Etat")) = vb::Variant(static_cast<short>(2));
                ent.Update();
                for (int k = 0; k < 10; ++k) {
                    const int c = hasard(kComptes);
                    lig.AddNew();
                    lig(QStringLiteral("Piece")) = vb::Variant(i);
                    lig(QStringLiteral("Ligne")) = QStringLiteral("00%1").arg(k);
                    lig(QStringLiteral("Journal")) = QStringLiteral("OD");
                    lig(QStringLiteral("Date")) = date;
                    lig(QStringLiteral("Compte")) = compte(c);
                    // Whole amounts from 10 to 1009.
                    lig(QStringLiteral("Montant")) = vb::Variant(vb::Currency::fromDouble(10 + hasard(1000)));
                    lig(QStringLiteral("Sens")) = vb::Variant(static_cast<short>(k % 2 ? -1 : 1));
                    lig(QStringLiteral("Signe")) = vb::Variant(static_cast<short>(1));
                    // About one balance-sheet line in three is lettered and, drawn separately, one
                    // in four is pointed, so the four sets summed by the baseline are all fed.
                    // Income and expense lines carry no mark.
                    if (c < 16000 && hasard(3) == 0) lig(QStringLiteral("CarLett")) = QStringLiteral("AB");
                    if (c < 16000 && hasard(4) == 0) lig(QStringLiteral("CarRap")) = QStringLiteral("R1");
                    lig.Update();
                }
            }
            ent.Close();
            lig.Close();
            ws.CommitTrans();
        }
        session::ChargeDatesDossier();

        // The baseline, rolled back afterwards.
        long brutes = 0;
        double debut = vzbench::cpuMs();
        double tSql = 0;
        {
            dao::Workspace ws = dao::DBEngine().Workspaces(0);
            ws.BeginTrans();
            brutes = carryForwardBrut(db);
            // Read before the rollback, so that undoing the work is not charged to the baseline.
            tSql = vzbench::cpuMs() - debut;
            // Puts the books back as they were, so the carry-forward below starts from the same
            // data. The line count survives in brutes.
            ws.Rollback();
        }

        core::EcranScript ecran;
        closing::ParametresReport p;
        p.journal = QStringLiteral("OD");
        // The parameters describe the year being opened, 2008, while the lines to carry are those
        // of 2007.
        p.debut = vb::Variant(vb::DateSerial(2008, 1, 1));
        p.fin = vb::Variant(vb::DateSerial(2008, 12, 31));
        p.reference = QStringLiteral("RAN");
        p.euro = 0;
        debut = vzbench::cpuMs();
        const closing::ResultatReport r = closing::ReportAnouveau(p);
        const double tReport = vzbench::cpuMs() - debut;
        const QString mesure = QStringLiteral("%1 lignes, %2 comptes").arg(n * 10).arg(kComptes);
        const long historique = vb::CLng(core::ValeurRequete(QStringLiteral("SELECT Count(*) FROM HEcritures")));
        // The baseline's history was rolled back, so the rows counted come from the carry-forward:
        // 1,000,000 for the default 100,000 vouchers. Requiring the same number of carried lines
        // makes sure the two times compare equal work.
        const bool ok = r.issue == closing::IssueReport::Termine && historique == 10L * n && r.lignes == brutes;
        if (!ok) {
            vzbench::echec(mesure, QStringLiteral("issue %1, %2 lignes d'historique, %3 lignes reportées (SQL brut %4)")
                                       .arg(static_cast<int>(r.issue)).arg(historique).arg(r.lignes).arg(brutes));
        } else {
            // A carry-forward of 4,500 ms against 1,500 ms of raw SQL gives 3.00, which still
            // meets the target.
            const double ratio = tReport / tSql;
            std::printf("%-50s report %9.1f ms   SQL brut %9.1f ms   rapport %5.2f  (cible 3.0) %s\n", qPrintable(mesure),
                tReport, tSql, ratio, ratio <= 3.0 ? "ok" : "AU-DESSUS");
            vzbench::mesure("report à nouveau", ratio, 3.0);
        }
        // Runs after a mismatch as well, which is why the exit code waits until the end.
        server::reinitialiseServeur();
        db.Close();
        company::registre().reinitialise();
        return ok ? 0 : 1;
    } catch (const vb::Erreur& e) {
        std::fprintf(stderr, "erreur %d : %s\n", e.numero(), qPrintable(e.description()));
        return 1;
    }
}
