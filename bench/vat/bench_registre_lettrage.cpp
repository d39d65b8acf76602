// The lettering road of the VAT-on-encashment register over one customer account: N payments,
// each lettered under a code of its own with two invoices (2N invoices, 4N encashment VAT lines):
// per code the register lines computed (CalculRegistreLettrageCompte) and written
// (EcritLignesRegistre, one workstation transaction), against a baseline that computes the same
// shares with raw SQL sums (the lettered TTC, the payments, the VAT lines, each pièce's customer
// share) and writes the same rows through the data engine in one transaction per code, in the same
// run on the same company. Prints the processor time of each and the ratio (run / baseline;
// target 3). Run on demand:
//   bench_registre_lettrage [payments, 10000 by default]

#include "bench/mesure.h"
#include "bench/societe_bench.h"
#include "company/transaction.h"
#include "platform/dao/transaction.h"
#include "platform/vb/erreur.h"
#include "vat/calculregistre.h"

#include <QCoreApplication>
#include <cstdio>

namespace {

// The SQL strings in main repeat this account as a literal, so a change here must be made there
// too.
const QString kClient = QStringLiteral("411000001");

// Three letters a code, "AAA" on.
QString code(int i)
{
    // Writes i in base 26 with A as zero. The lowest letter comes out first, hence the prepend: 28
    // gives C, then B, then A, so "ABC".
    QString c;
    for (int k = 0; k < 3; ++k) {
        c.prepend(QChar(u'A' + i % 26));
        i /= 26;
    }
    return c;
}

double valeur(dao::Database& db, const QString& sql)
{
    dao::Recordset rs = db.OpenRecordset(sql, dao::dbOpenSnapshot);
    // Both an empty result and a Null, which SUM returns over no rows, become 0.
    const double v = rs.Eof() ? 0 : vb::CDbl(rs(0).Value().isNull() ? vb::Variant(0) : rs(0).Value());
    rs.Close();
    return v;
}

} // namespace

// Exit codes: 0 on success, 2 for a data engine error, 3 when the company does not open, 4 when
// writing the register fails, 5 when the line counts differ.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Three letters give 17,576 codes. Beyond that code() would start again at "AAA" and two
    // payments would share one lettering.
    const int reglements = std::min(argc > 1 ? std::atoi(argv[1]) : 10000, 26 * 26 * 26);
    QTemporaryDir dir;
    try {
        if (!vzbench::OuvreSocieteBench(dir)) return 3;
        dao::Database& db = core::base().DbDossier;
        // The baseline finds payments by type 'T' and invoices by any other type.
        for (const char* j : { "VE V", "BQ T" }) {
            const QStringList c = QString::fromLatin1(j).split(u' ');
            db.Execute(QStringLiteral("INSERT INTO Journaux (Code, Nom, Type, NumAuto) VALUES ('%1', '%1', '%2', 'M')").arg(c.at(0), c.at(1)));
        }
        db.Execute(QStringLiteral("INSERT INTO PlanCp (Compte, Nom, FlCLet) VALUES ('411000001', 'Client', True)"));
        // FlCenc marks the accounts whose lines go to the register. With two of them, each invoice
        // yields two register lines and each code four.
        db.Execute(QStringLiteral("INSERT INTO PlanCp (Compte, Nom, FlCenc, TxTVA) VALUES ('445710', 'TVA 1', True, 19.6)"));
        db.Execute(QStringLiteral("INSERT INTO PlanCp (Compte, Nom, FlCenc, TxTVA) VALUES ('445711', 'TVA 2', True, 19.6)"));

        // The vouchers, untimed: per payment two invoices of 1196 (1000 + 98 + 98) and the payment
        // of 2392, the customer lines lettered under the payment's code.
        {
            dao::Workspace ws = dao::DBEngine().Workspaces(0);
            dao::Recordset ent = db.OpenRecordset(QStringLiteral("EcrEnt"), dao::dbOpenTable);
            dao::Recordset lig = db.OpenRecordset(QStringLiteral("Ecritures"), dao::dbOpenTable);
            ws.BeginTrans();
            // Shared by both lambdas: entete moves to the next number and ligne uses the current
            // one, so a voucher's header must be written before its lines.
            long piece = 0;
            auto ligne = [&](const QString& journal, const QString& compte, double montant, const QString& carLett) {
                lig.AddNew();
                lig(QStringLiteral("Piece")) = vb::Variant(static_cast<int>(piece));
                lig(QStringLiteral("Journal")) = journal;
                lig(QStringLiteral("Date")) = vb::Variant(vb::DateSerial(2008, 3, 1));
                lig(QStringLiteral("Compte")) = compte;
                // The reference follows the voucher number, so a payment and its invoices have
                // different ones. Only the lettering code ties them together.
                lig(QStringLiteral("Reference")) = QStringLiteral("F%1").arg(piece);
                lig(QStringLiteral("Montant")) = vb::Variant(std::abs(montant));
                lig(QStringLiteral("Sens")) = vb::Variant(static_cast<short>(montant < 0 ? -1 : 1));
                lig(QStringLiteral("Signe")) = vb::Variant(static_cast<short>(1));
                lig(QStringLiteral("CarLett")) = carLett;
                // The baseline reads VAT only for vouchers whose lettered customer line has
                // FlReport at 0.
                lig(QStringLiteral("FlReport")) = vb::Variant(false);
                lig.Update();
            };
            auto entete = [&](const QString& journal) {
                ++piece;
                ent.AddNew();
                ent(QStringLiteral("Piece")) = vb::Variant(static_cast<int>(piece));
                ent(QStringLiteral("Journal")) = journal;
                ent(QStringLiteral("Date")) = vb::Variant(vb::DateSerial(2008, 3, 1));
                ent.Update();
            };
            // Each code gets three vouchers and ten lines, 100,000 lines for the default 10,000
            // payments.
            for (int i = 0; i < reglements; ++i) {
                const QString c = code(i);
                for (int f = 0; f < 2; ++f) {
                    entete(QStringLiteral("VE"));
                    // Only customer lines carry the code. The voucher balances: 1196 - 1000 - 98 -
                    // 98 = 0.
                    ligne(QStringLiteral("VE"), kClient, 1196, c);
                    ligne(QStringLiteral("VE"), QStringLiteral("706000"), -1000, QString());
                    ligne(QStringLiteral("VE"), QStringLiteral("445710"), -98, QString());
                    ligne(QStringLiteral("VE"), QStringLiteral("445711"), -98, QString());
                }
                entete(QStringLiteral("BQ"));
                // Equals the two invoices together (2 x 1196), so every lettering is settled in
                // full.
                ligne(QStringLiteral("BQ"), kClient, -2392, c);
                ligne(QStringLiteral("BQ"), QStringLiteral("512000"), 2392, QString());
            }
            ws.CommitTrans();
            ent.Close();
            lig.Close();
        }

        // The baseline: per code the same sums and reads, plainly, and the same rows written in
        // one transaction.
        double debut = vzbench::cpuMs();
        // Rows written by the baseline, four per payment. The run is checked against this count.
        long lignesBase = 0;
        for (int i = 0; i < reglements; ++i) {
            const QString c = QStringLiteral("'") + code(i) + u'\'';
            // The subquery is left without its closing parenthesis on purpose: the first use
            // closes it as it is, the second adds the FlReport condition first.
            const QString pieces = QStringLiteral("(SELECT Ecr2.Piece FROM Ecritures AS Ecr2, Journaux WHERE Ecr2.Journal = Journaux.Code "
                                                  "AND Journaux.Type <> 'T' AND Ecr2.CarLett = ")
                + c + QStringLiteral(" AND Ecr2.Compte = '411000001'");
            // The invoiced total with its sign reversed, here -(1196 + 1196) = -2392, to match the
            // sign of a payment.
            const double m = valeur(db, QStringLiteral("SELECT SUM(-Ecr.Montant * Ecr.Sens * Ecr.Signe) FROM Ecritures AS Ecr, Journaux "
                                                       "WHERE Ecr.Journal = Journaux.Code AND Journaux.Type <> 'T' AND Ecr.Piece IN ")
                + pieces + QStringLiteral(") AND Ecr.Compte = '411000001'"));
            dao::Recordset p = db.OpenRecordset(QStringLiteral("SELECT Numero, Montant * Sens * Signe FROM Ecritures, Journaux WHERE "
                                                               "Ecritures.Journal = Journaux.Code AND Journaux.Type = 'T' AND CarLett = ")
                    + c + QStringLiteral(" AND Compte = '411000001'"),
                dao::dbOpenSnapshot);
            // Reads the first row without an Eof test, because the data gives each code exactly
            // one payment line on this account.
            const long numero = vb::CLng(p(0).Value());
            // Share of the invoices covered by the payment: -2392 / -2392 = 1. As both signs
            // agree, the VAT lines keep their own sign.
            const double q = vb::CDbl(p(1).Value()) / m;
            p.Close();
            dao::Recordset t = db.OpenRecordset(QStringLiteral("SELECT Ecr.Compte, Ecr.Montant * Ecr.Sens * Ecr.Signe, Ecr.Piece FROM "
                                                               "Ecritures AS Ecr, PlanCp WHERE Ecr.Compte = PlanCp.Compte AND PlanCp.FlCEnc <> 0 "
                                                               "AND Ecr.Piece IN ")
                    + pieces + QStringLiteral(" AND Ecr2.FlReport = 0)"),
                dao::dbOpenSnapshot);
            dao::Transaction tr(dao::DBEngine().Workspaces(0));
            dao::Recordset reg = db.OpenRecordset(QStringLiteral("TVAEncaissement"), dao::dbOpenTable);
            // Vouchers are numbered from 1, so -1 matches none and the first row always computes
            // its share.
            long precedente = -1;
            double part = 1;
            for (; !t.Eof(); t.MoveNext()) {
                const long pc = vb::CLng(t(2).Value());
                // The share is computed once per run of rows from the same voucher. The query sets
                // no order, but scattered rows would only cost extra sums, not change the result.
                if (pc != precedente) {
                    precedente = pc;
                    const double total = valeur(db, QStringLiteral("SELECT SUM(Montant * Sens * Signe) FROM Ecritures WHERE Piece = %1 AND "
                                                                   "(Left(Compte, 2) = '40' OR Left(Compte, 2) = '41')").arg(pc));
                    const double client = valeur(db, QStringLiteral("SELECT SUM(Montant * Sens * Signe) FROM Ecritures WHERE Piece = %1 AND "
                                                                    "Compte = '411000001'").arg(pc));
                    // This customer's portion of all the third-party lines (accounts in 40 and 41)
                    // of the voucher, here 1196 / 1196 = 1. If either sum is zero, the VAT is
                    // taken whole.
                    part = total != 0 && client != 0 ? client / total : 1;
                }
                reg.AddNew();
                reg(QStringLiteral("NumeroEcriture")) = vb::Variant(static_cast<int>(numero));
                reg(QStringLiteral("Compte")) = t(0).Value();
                // With this data, -98 * 1 * 1 = -98 on each row.
                reg(QStringLiteral("Montant")) = vb::Variant(vb::CDbl(t(1).Value()) * q * part);
                reg(QStringLiteral("TypeDoc")) = QStringLiteral("F");
                reg.Update();
                ++lignesBase;
            }
            reg.Close();
            t.Close();
            tr.valide();
        }
        const double base = vzbench::cpuMs() - debut;
        // Empties the register between the two timings, so that the run starts from an empty table
        // and the final count sees only its rows.
        db.Execute(QStringLiteral("DELETE * FROM TVAEncaissement"));

        // The run.
        debut = vzbench::cpuMs();
        long lignesRun = 0;
        for (int i = 0; i < reglements; ++i) {
            // A new list for each code, so that size() counts that code alone and no line is
            // written twice.
            QList<vat::LigneRegistre> lignes;
            vat::CalculRegistreLettrageCompte(code(i), kClient, lignes);
            if (!vat::EcritLignesRegistre(lignes)) return 4;
            lignesRun += lignes.size();
        }
        const double run = vzbench::cpuMs() - debut;
        // Counted in the table itself, since the size of the lists would not show whether the rows
        // were really written.
        const double ecrites = valeur(db, QStringLiteral("SELECT Count(*) FROM TVAEncaissement"));
        if (lignesRun != lignesBase || ecrites != lignesBase) {
            std::printf("registre par lettrage : %ld lignes calculées, %.0f écrites, %ld attendues : échec\n", lignesRun, ecrites, lignesBase);
            return 5;
        }
        // Reached only when the computed, written and expected counts agree; the amounts
        // themselves are not compared.
        vzbench::mesure("registre_tva_lettrage", run / base, 3);
        std::printf("registre par lettrage, %d règlements (%ld lignes) : %.0f ms, base %.0f ms, rapport %.2f (objectif 3)\n",
            reglements, lignesRun, run, base, run / base);
    } catch (const vb::Erreur& e) {
        std::printf("échec : %d %s\n", e.numero(), qPrintable(e.description()));
        return 2;
    }
    return 0;
}
