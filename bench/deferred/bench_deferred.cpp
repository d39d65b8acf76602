// Integrating deferred entries (10,000 rows of EcrSimple in 3,000 purchase documents of three or
// four rows) into vouchers, against writing the same 3,000 vouchers through EcritPiece directly, one
// workstation-wide transaction each, in the same run on the same company. The integration also
// reads the rows, groups them and deletes them with their voucher. Prints the processor time of
// each and the ratio (integration / EcritPiece; target 3). Run on demand:
//   bench_deferred [documents, 3000 by default]

#include "bench/echec.h"
#include "company/taches.h"
#include "core/ecranscript.h"
#include "core/etat.h"
#include "core/modbase.h"
#include "core/schema.h"
#include "deferred/integration.h"
#include "entry/ecritures.h"
#include "entry/ecrituresmaj.h"
#include "platform/dao/dao.h"
#include "platform/vb/dates.h"
#include "platform/vb/erreur.h"
#include "platform/win/chemins.h"
#include "platform/win/machine.h"
#include "server/serveur.h"
#include "bench/mesure.h"
#include "bench/societe_bench.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>

namespace {

// Document i: a head (TTC, VAT 20, HT 100) and two or three linked rows (VAT 10, HT 50 each).
int liees(int i)
{
    // Every third document gets three linked rows, the others two, so with its head a document has
    // four or three rows: 3,000 documents give 1,000 x 4 + 2,000 x 3 = 10,000 rows.
    return i % 3 == 0 ? 3 : 2;
}
double ttc(int i)
{
    // The head's 100 + 20 plus 60 for each linked row, so that the 401000 line balances the
    // voucher: 300 for document 0 (three linked rows), 240 for document 1 (two).
    return 120 + 60 * liees(i);
}

// Builds one line of the baseline's vouchers. The amount is passed without a sign and `sens`
// carries the side: -1 for the 401000 line, 1 for the VAT and HT lines. InitLigneEcriture has to
// come first, since the assignments after it fill only five fields.
entry::LigneEcriture ligne(const QString& compte, double montant, int sens, int i)
{
    entry::LigneEcriture l;
    entry::InitLigneEcriture(l);
    l.Compte = compte;
    l.Montant = vb::Currency::fromDouble(montant);
    l.Sens = sens;
    l.Reference = QStringLiteral("FB%1").arg(i);
    l.LibManu = QStringLiteral("Facture %1").arg(i);
    return l;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int n = argc > 1 ? std::atoi(argv[1]) : 3000;
    QTemporaryDir dir;
    try {
        // Exit code 3 keeps a company that did not open apart from 1, which covers refused
        // vouchers, a wrong count and a database error.
        if (!vzbench::OuvreSocieteBench(dir)) return 3;
        dao::Database& db = core::base().DbDossier;
        db.Execute(QStringLiteral("INSERT INTO Journaux (Code, Nom, Type, NumAuto) VALUES ('AC', 'Achats', 'A', 'M')"));
        for (const char* c : { "401000", "445660", "607000" })
            db.Execute(QStringLiteral("INSERT INTO PlanCP (Compte, Nom) VALUES ('%1', 'Compte')").arg(QLatin1String(c)));

        // The baseline: the same vouchers through the writer.
        int echecs = 0;
        double debut = vzbench::cpuMs();
        for (int i = 0; i < n; ++i) {
            entry::EntetePiece e;
            entry::InitEntetePiece(e);
            e.Journal = QStringLiteral("AC");
            // The day stays between 1 and 28, so each date exists in March; the EcrSimple rows
            // below use the same formula.
            e.Date = vb::DateSerial(2007, 3, 1 + i % 28);
            // Document 0 comes out as 300 against 20 + 100 + 3 x (10 + 50) = 300, in nine lines;
            // document 1 as 240 against 240, in seven.
            QList<entry::LigneEcriture> l { ligne(QStringLiteral("401000"), ttc(i), -1, i),
                ligne(QStringLiteral("445660"), 20, 1, i), ligne(QStringLiteral("607000"), 100, 1, i) };
            for (int k = 0; k < liees(i); ++k) {
                l << ligne(QStringLiteral("445660"), 10, 1, i);
                l << ligne(QStringLiteral("607000"), 50, 1, i);
            }
            // A refusal is counted and the loop goes on; a single one is enough to replace the
            // ratio with a failure at the end.
            if (!entry::EcritPiece(e, l)) ++echecs;
        }
        const double tDirect = vzbench::cpuMs() - debut;

        // The rows, untimed.
        int rangees = 0;
        // Removes the vouchers the baseline has just written, so that the integration does not add
        // its own on top of them.
        db.Execute(QStringLiteral("DELETE FROM Ecritures"));
        db.Execute(QStringLiteral("DELETE FROM EcrEnt"));
        {
            dao::Workspace ws = dao::DBEngine().Workspaces(0);
            dao::Recordset rs = db.OpenRecordset(QStringLiteral("EcrSimple"), dao::dbOpenTable);
            // One transaction covers all the rows and is committed before the second clock starts,
            // so filling EcrSimple weighs on neither time.
            ws.BeginTrans();
            for (int i = 0; i < n; ++i) {
                // The bound is inclusive because k = 0 is the head and k = 1 to liees(i) are the
                // linked rows.
                for (int k = 0; k <= liees(i); ++k) {
                    rs.AddNew();
                    rs(QStringLiteral("Journal")) = QStringLiteral("AC");
                    // The rows of a document share one reference. Padding to five digits (FB00007)
                    // makes references sort as text in document order, up to 99999.
                    rs(QStringLiteral("Reference")) = QStringLiteral("FB%1").arg(i, 5, 10, QLatin1Char('0'));
                    rs(QStringLiteral("Date")) = vb::DateSerial(2007, 3, 1 + i % 28);
                    rs(QStringLiteral("Type")) = QStringLiteral("F");
                    rs(QStringLiteral("LibManu")) = QStringLiteral("Facture %1").arg(i);
                    // Only the head carries the 401000 account and the document's total; a linked
                    // row leaves them empty and 0, and brings just its own VAT and HT.
                    rs(QStringLiteral("Compte")) = k == 0 ? QStringLiteral("401000") : QString();
                    rs(QStringLiteral("Montant")) = vb::Variant(k == 0 ? ttc(i) : 0.0);
                    rs(QStringLiteral("CompteTva")) = QStringLiteral("445660");
                    rs(QStringLiteral("MontantTva")) = vb::Variant(k == 0 ? 20.0 : 10.0);
                    rs(QStringLiteral("CompteHT")) = QStringLiteral("607000");
                    rs(QStringLiteral("MontantHT")) = vb::Variant(k == 0 ? 100.0 : 50.0);
                    rs(QStringLiteral("Devise")) = QStringLiteral("E");
                    rs(QStringLiteral("Lien")) = vb::Variant(k != 0);
                    rs.Update();
                    ++rangees;
                }
            }
            ws.CommitTrans();
            rs.Close();
        }

        // Set up before the clock starts, so that preparing the answer is not counted in the
        // integration's time.
        core::EcranScript ecran;
        ecran.reponds(QStringLiteral("Oui"));
        debut = vzbench::cpuMs();
        const deferred::BilanIntegration b = deferred::IntegreDifferees(QStringLiteral("Tout"));
        const double tIntegration = vzbench::cpuMs() - debut;
        const QString mesure = QStringLiteral("%1 lignes différées en %2 pièces").arg(rangees).arg(n);
        // Both sides must have produced n vouchers, otherwise the two times would cover different
        // work.
        if (echecs || b.pieces != n) {
            vzbench::echec(mesure, QStringLiteral("%1 pièces refusées, %2 intégrées").arg(echecs).arg(b.pieces));
        } else {
            const double rapport = tIntegration / tDirect;
            std::printf("%-50s intégration %9.1f ms   EcritPiece %9.1f ms   rapport %5.2f  (cible 3.0) %s\n",
                qPrintable(mesure), tIntegration, tDirect, rapport, rapport <= 3.0 ? "ok" : "AU-DESSUS");
            vzbench::mesure("intégration des écritures différées", rapport, 3.0);
        }
        // Done while the temporary folder still exists: `dir` is declared before the try, so its
        // destructor runs after the database is closed.
        server::reinitialiseServeur();
        db.Close();
        company::registre().reinitialise();
        return echecs || b.pieces != n ? 1 : 0;
    } catch (const vb::Erreur& e) {
        std::fprintf(stderr, "erreur %d : %s\n", e.numero(), qPrintable(e.description()));
        return 1;
    }
}
