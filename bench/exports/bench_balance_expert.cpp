// The trial balance for the accountant and its way back, each against a baseline in the same run
// doing the same work:
//  - the balance export (delimited) over 1,000,000 entry lines of 5,000 accounts, against the same
//    grouped statement read forward and its rows written by hand (target 1.2);
//  - the import of a file of 20,000 accounts into their N-1 totals, against the same rows' N-1
//    amounts updated through one prepared statement in one transaction (target 3).
// Prints the processor time of each and the ratios. Run on demand:
//   bench_balance_expert [vouchers of 10 lines, 100000 by default] [accounts imported, 20000]

#include "bench/echec.h"
#include "bench/mesure.h"
#include "bench/societe_bench.h"
#include "company/preferences.h"
#include "company/transaction.h"
#include "core/ecranscript.h"
#include "core/modbase.h"
#include "exports/balance.h"
#include "exports/importbalance.h"
#include "platform/codepage/codepage.h"
#include "platform/dao/dao.h"
#include "platform/vb/dates.h"
#include "platform/vb/erreur.h"
#include "platform/vb/operations.h"
#include "server/clscompte.h"
#include "server/serveur.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Nine characters: 7 gives "400000007". The chart, the entry lines, the raw update and the
// imported file all name their accounts through this function, which is what makes them meet.
QString compte(int i) { return QStringLiteral("4%1").arg(i, 8, 10, QLatin1Char('0')); }

// The grouped statement read forward, each row written as the delimited kind's line.
long baseline(const QString& sortie)
{
    // Returns the number of rows written, or -1 if the file cannot be opened or the last block is
    // not fully written.
    QFile f(sortie);
    if (!f.open(QIODevice::WriteOnly)) return -1;
    // Takes its SQL from the same function as the exports module, so the two sides share the
    // grouping and the comparison bears on what is added around it.
    dao::Recordset rs = core::base().DbDossier.OpenRecordset(exports::InstructionBalance(QString()), dao::dbOpenForwardOnly);
    QByteArray tampon;
    long lignes = 0;
    for (; !rs.Eof(); rs.MoveNext(), ++lignes) {
        QStringList v;
        for (int i = 0; i < 4; ++i)
            v << vb::CStr(core::ValeurChamp(rs, i)).trimmed();
        tampon += codepage::toCp1252(exports::LigneDelimitee(v, QStringLiteral(";")));
        // Written in blocks of about 64 KiB, so the baseline does not pay for one write per row.
        // What remains after the loop goes out in the final write.
        if (tampon.size() >= (1 << 16)) {
            f.write(tampon);
            tampon.clear();
        }
    }
    rs.Close();
    return f.write(tampon) == tampon.size() ? lignes : -1;
}

// The accounts 0 to n-1 created by the account object, in one workstation transaction.
bool creeComptes(int n)
{
    // Gives up at the first refused account. The transaction is validated only after the loop has
    // gone through, so no early return reaches valide().
    company::TransactionPoste transaction;
    if (!transaction.debutee()) return false;
    // One object serves for the whole loop; Init in creation mode starts the next account on it.
    server::ClsCompte c;
    for (int i = 0; i < n; ++i) {
        c.Init(compte(i), server::ModeCreation);
        c.setNom(QStringLiteral("Compte %1").arg(i));
        if (c.MajDansLot() == server::MajRefusee) return false;
    }
    if (!transaction.valide()) return false;
    // Checks that the creations also produced one third-party row per account. The equality
    // supposes that PlanTiers was empty before the call.
    dao::Recordset tiers = core::base().DbDossier.OpenRecordset(
        QStringLiteral("SELECT Count(*) FROM PlanTiers"), dao::dbOpenSnapshot);
    const bool tous = vb::CLng(tiers(0).Value()) == n;
    tiers.Close();
    return tous;
}

// The N-1 amounts of the file's accounts written through one prepared statement, in one
// transaction.
bool importBrut(int comptes)
{
    dao::Database& db = core::base().DbDossier;
    // Does by hand the writes of the import: name, debit and a zero credit per account. The
    // accounts must exist already, since an UPDATE that matches no row changes nothing and raises
    // no error.
    dao::Workspace ws = dao::DBEngine().Workspaces(0);
    ws.BeginTrans();
    // Created once outside the loop, so each account costs a change of parameters and an
    // execution, not a new statement.
    dao::QueryDef q = db.CreateQueryDef(QString(),
        QStringLiteral(
            "PARAMETERS pNom Text(255), pDebit Currency, pCompte Text(255); "
            "UPDATE PlanCP SET Nom = pNom, DebitP1 = pDebit, CreditP1 = 0 WHERE Compte = pCompte"));
    for (int i = 0; i < comptes; ++i) {
        q.setParameter(QStringLiteral("pNom"), QStringLiteral("Compte %1").arg(i));
        // The same formula as in the generated file: account 1234 gets 100 + 234 = 334 on both
        // sides.
        q.setParameter(QStringLiteral("pDebit"), vb::Variant(vb::Currency::fromDouble(100 + i % 1000)));
        q.setParameter(QStringLiteral("pCompte"), compte(i));
        q.Execute(dao::dbFailOnError);
    }
    q.Close();
    ws.CommitTrans();
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Counts vouchers, not lines: the default of 100,000 gives 1,000,000 entry lines.
    const int n = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int importes = argc > 2 ? std::atoi(argv[2]) : 20000;
    // Number of accounts that receive entries, and so the number of rows expected from both the
    // export and its baseline. More accounts are created when the import asks for more: 20,000 by
    // default.
    constexpr int kComptes = 5000;
    QTemporaryDir dir;
    const QString mesureExport = QStringLiteral("Export de balance, %1 lignes").arg(10L * n);
    const QString mesureImport = QStringLiteral("Import de balance, %1 comptes").arg(importes);
    core::EcranScript ecran;
    try {
        if (!vzbench::OuvreSocieteBench(dir)) return vzbench::echec(mesureExport, QStringLiteral("poste non connecté"));
        dao::Database& db = core::base().DbDossier;
        {
            // The chart as the program's account creation makes it: each supplier account with
            // its third-party details, as a user's company holds them.
            if (!creeComptes(std::max(kComptes, importes)))
                return vzbench::echec(mesureExport, QStringLiteral("comptes non créés"));
            // The entries go in under one transaction, opened after creeComptes has finished its
            // own.
            dao::Workspace ws = dao::DBEngine().Workspaces(0);
            ws.BeginTrans();
            db.Execute(QStringLiteral(
                "INSERT INTO Journaux (Code, Nom, Type) VALUES ('OD', 'Opérations diverses', 'D')"));
            dao::Recordset lig = db.OpenRecordset(QStringLiteral("Ecritures"), dao::dbOpenTable);
            long numero = 0;
            for (int i = 1; i <= n; ++i) {
                // Days stop at 28, so the date is valid in any month.
                const vb::Variant date(vb::DateSerial(2007, 1 + i % 12, 1 + i % 28));
                for (int k = 0; k < 10; ++k) {
                    lig.AddNew();
                    lig(QStringLiteral("Numero")) = vb::Variant(static_cast<int>(++numero));
                    lig(QStringLiteral("Piece")) = vb::Variant(i);
                    lig(QStringLiteral("Journal")) = QStringLiteral("OD");
                    lig(QStringLiteral("Date")) = date;
                    // Vouchers advance by 7 accounts and cover 10, so no account is skipped. It
                    // takes 714 vouchers to reach all 5,000: voucher 714 covers 4998 to 5007,
                    // which wraps to 0 to 7. With fewer, the row check after the export fails.
                    lig(QStringLiteral("Compte")) = compte((i * 7 + k) % kComptes);
                    lig(QStringLiteral("Montant")) = vb::Variant(vb::Currency::fromDouble(10.25 + (i + k) % 1000));
                    lig(QStringLiteral("Sens")) = vb::Variant(static_cast<short>(k % 2 ? -1 : 1));
                    lig.Update();
                }
            }
            // Closed before the commit, so no table is left open on the transaction.
            lig.Close();
            ws.CommitTrans();
        }

        // ---- the export
        exports::ExecutionBalance b;
        b.definition = exports::DefinitionBalance();
        b.definition.nom = QStringLiteral("BANC");
        b.definition.fichier = QStringLiteral("BAL.TXT");
        b.definition.separateur = QStringLiteral(";");
        // The baseline writes no heading line either, and its separator is the same semicolon.
        b.definition.enEntete = false;
        b.dossierSociete = core::dossier().RepDossier;
        double debut = vzbench::cpuMs();
        const exports::ResultatExportDonnees r = exports::LanceExportBalance(db, b);
        const double tExport = vzbench::cpuMs() - debut;
        debut = vzbench::cpuMs();
        const long brutes = baseline(dir.filePath(QStringLiteral("BRUT.TXT")));
        const double tBrut = vzbench::cpuMs() - debut;
        // Exit code kept aside, so that a failed export check does not prevent the import from
        // being measured.
        int sortie = 0;
        // Both sides must give one row per account with entries; otherwise no ratio is printed.
        if (!r.termine || r.lignes != kComptes || brutes != kComptes) {
            vzbench::echec(mesureExport, QStringLiteral("%1 lignes écrites, %2 lues brutes").arg(r.lignes).arg(brutes));
            sortie = 1;
        } else {
            const double ratio = tExport / tBrut;
            std::printf("%-50s export %9.1f ms   brut %9.1f ms   rapport %5.2f  (cible 1.2) %s\n", qPrintable(mesureExport), tExport, tBrut,
                ratio, ratio <= 1.2 ? "ok" : "AU-DESSUS");
            vzbench::mesure("export de balance", ratio, 1.2);
        }

        // ---- the import
        const QString fichier = dir.filePath(QStringLiteral("balance.txt"));
        {
            // The block closes the file at its end, which flushes it before the import opens it.
            QFile f(fichier);
            if (!f.open(QIODevice::WriteOnly)) return vzbench::echec(mesureImport, QStringLiteral("fichier non écrit"));
            QByteArray octets;
            long total = 0;
            for (int i = 0; i < importes; ++i) {
                // Account 1234 gives "400001234;Compte 1234;334;0;".
                octets += QStringLiteral("%1;Compte %2;%3;0;\r\n").arg(compte(i)).arg(i).arg(100 + i % 1000).toLatin1();
                total += 100 + i % 1000;
            }
            // Credits the sum of the debits to one more account, so the file balances. This line
            // is the extra one in the count checked after the import.
            octets += QStringLiteral("101000000;Capital;0;%1;\r\n").arg(total).toLatin1();
            f.write(octets);
        }
        // The raw update runs first, so the import finds the same names and amounts already in
        // place.
        debut = vzbench::cpuMs();
        importBrut(importes);
        const double tImportBrut = vzbench::cpuMs() - debut;
        debut = vzbench::cpuMs();
        const exports::ResultatImportBalance ri = exports::ImporteBalance(fichier);
        const double tImport = vzbench::cpuMs() - debut;
        // One more than requested, for the capital line. The raw update leaves that account out.
        if (!ri.ecrit || ri.comptes != importes + 1) {
            vzbench::echec(mesureImport, QStringLiteral("%1 comptes écrits").arg(ri.comptes));
            sortie = 1;
        } else {
            const double ratio = tImport / tImportBrut;
            std::printf("%-50s import %9.1f ms   brut %9.1f ms   rapport %5.2f  (cible 3.0) %s\n", qPrintable(mesureImport), tImport,
                tImportBrut, ratio, ratio <= 3.0 ? "ok" : "AU-DESSUS");
            vzbench::mesure("import de balance", ratio, 3.0);
        }
        // The server's state is dropped while the database is still open, then the database is
        // closed and the registry reset.
        server::reinitialiseServeur();
        db.Close();
        company::registre().reinitialise();
        return sortie;
    } catch (const vb::Erreur& e) {
        return vzbench::echec(mesureExport, QStringLiteral("erreur %1 : %2").arg(e.numero()).arg(e.description()));
    }
}
