// Saving a voucher of ten lines through EcritPiece (number, line codes, header, journal and
// account totals kept, [RESEAU] TACHES off), against inserting the same eleven rows raw through the
// data engine in one transaction, in the same run, on the same company. Prints each time per
// voucher and the ratio (writer / raw; target 3). Run on demand:
//   bench_entry [vouchers per round, 200 by default]

#include "bench/echec.h"
#include "company/taches.h"
#include "core/etat.h"
#include "core/modbase.h"
#include "core/schema.h"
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
#include <functional>

namespace {

// One debit line and nine credit lines; with the header row this makes the eleven rows the raw
// side inserts per voucher.
constexpr int kLignes = 10;

// Both, in turns, so that a change of the machine's load falls on both alike; the best of each.
std::pair<double, double> paire(int fois, const std::function<void()>& a, const std::function<void()>& b)
{
    // Starts far above any real time, so the first turn always replaces it; with `fois` at 0 these
    // values would come back unchanged.
    double ta = 1e300, tb = 1e300;
    for (int i = 0; i < fois; ++i) {
        double debut = vzbench::cpuMs();
        a();
        ta = std::min(ta, vzbench::cpuMs() - debut);
        debut = vzbench::cpuMs();
        b();
        tb = std::min(tb, vzbench::cpuMs() - debut);
    }
    return { ta, tb };
}

// The order matters: index 0 is the account of the debit line, 1 to 3 those the credit lines
// rotate through. main also creates the chart of accounts from this list.
const char* const kComptes[] = { "411000", "706000", "706100", "445710" };

// The ten lines of voucher i, used by both sides so that they write the same amounts and accounts.
// They balance: one debit of 90 x 9 = 810 against nine credits of 90.
QList<entry::LigneEcriture> lignes(int i)
{
    QList<entry::LigneEcriture> l;
    for (int k = 0; k < kLignes; ++k) {
        entry::LigneEcriture x;
        entry::InitLigneEcriture(x);
        // The credit lines cycle through indexes 1 to 3: k = 1 gives 2 (706100), k = 2 gives 3
        // (445710), k = 3 gives 1 (706000), and so on.
        x.Compte = QString::fromLatin1(kComptes[k == 0 ? 0 : 1 + k % 3]);
        x.Sens = k == 0 ? 1 : -1;
        x.Montant = vb::Currency::fromDouble(k == 0 ? 90.0 * (kLignes - 1) : 90.0);
        x.Reference = QStringLiteral("FA%1").arg(i);
        x.LibManu = QStringLiteral("Facture %1").arg(i);
        l << x;
    }
    return l;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int n = argc > 1 ? std::atoi(argv[1]) : 200;
    QTemporaryDir dir;
    try {
        if (!vzbench::OuvreSocieteBench(dir)) return 3;
        dao::Database& db = core::base().DbDossier;
        db.Execute(QStringLiteral(
            "INSERT INTO Journaux (Code, Nom, Type, NumAuto) VALUES ('VE', 'Ventes', 'V', 'A')"));
        for (const char* c : kComptes)
            db.Execute(QStringLiteral("INSERT INTO PlanCP (Compte, Nom) VALUES ('%1', 'Compte')")
                           .arg(QLatin1String(c)));

        // Lives outside the lambda and keeps rising from round to round, so no two vouchers
        // written by EcritPiece share a reference.
        int serie = 0;
        int echecs = 0;
        auto parEcritPiece = [&] {
            for (int i = 0; i < n; ++i) {
                entry::EntetePiece e;
                entry::InitEntetePiece(e);
                e.Journal = QStringLiteral("VE");
                e.Date = vb::DateSerial(2007, 3, 1 + i % 28);
                QList<entry::LigneEcriture> l = lignes(++serie);
                // Counted over all the rounds, without stopping: one refusal is enough to drop the
                // ratio and return 1.
                if (!entry::EcritPiece(e, l)) ++echecs;
            }
        };
        long piece = 1000000; // downwards, below the numbers EcritPiece takes after the highest
        // The raw side does by hand only the inserts: number, line codes and header totals are
        // supplied here. Opening and closing the two recordsets is part of its measured time.
        auto brut = [&] {
            dao::Workspace ws = dao::DBEngine().Workspaces(0);
            dao::Recordset ent = db.OpenRecordset(QStringLiteral("EcrEnt"), dao::dbOpenTable);
            dao::Recordset lig = db.OpenRecordset(QStringLiteral("Ecritures"), dao::dbOpenTable);
            for (int i = 0; i < n; ++i) {
                // One transaction per voucher, holding its header and its ten lines, rather than
                // one for the whole round.
                ws.BeginTrans();
                // Decremented before use, and never reset between rounds: with 200 vouchers the
                // first round takes 999999 down to 999800, the second starts at 999799. A number
                // is therefore never used twice by this side.
                --piece;
                ent.AddNew();
                ent(QStringLiteral("Piece")) = vb::Variant(static_cast<int>(piece));
                ent(QStringLiteral("Journal")) = QStringLiteral("VE");
                ent(QStringLiteral("Date")) = vb::DateSerial(2007, 3, 1 + i % 28);
                ent(QStringLiteral("Devise")) = QStringLiteral("E");
                // The total of the lines built by lignes(), written as a constant: it has to
                // follow if kLignes or the amount of 90 changes.
                ent(QStringLiteral("Debit")) = vb::Currency::fromDouble(810);
                ent(QStringLiteral("Credit")) = vb::Currency::fromDouble(810);
                ent.Update();
                const QList<entry::LigneEcriture> l = lignes(i);
                // Each voucher starts its line codes again at 000; CodeSuivant moves the code on
                // after each line is written, so that lines of one voucher do not share a code.
                QString code = QStringLiteral("000");
                for (const entry::LigneEcriture& x : l) {
                    lig.AddNew();
                    lig(QStringLiteral("Piece")) = vb::Variant(static_cast<int>(piece));
                    lig(QStringLiteral("Ligne")) = code;
                    lig(QStringLiteral("Journal")) = QStringLiteral("VE");
                    lig(QStringLiteral("Date")) = vb::DateSerial(2007, 3, 1 + i % 28);
                    lig(QStringLiteral("Reference")) = x.Reference;
                    lig(QStringLiteral("Compte")) = x.Compte;
                    lig(QStringLiteral("Montant")) = x.Montant;
                    lig(QStringLiteral("Sens")) = x.Sens;
                    lig(QStringLiteral("LibManu")) = x.LibManu;
                    lig.Update();
                    code = entry::CodeSuivant(code);
                }
                ws.CommitTrans();
            }
            ent.Close();
            lig.Close();
        };
        // Three rounds each, EcritPiece first. The tables are not emptied in between, so later
        // rounds of both sides work on what the earlier ones left.
        const auto [tPiece, tBrut] = paire(3, parEcritPiece, brut);
        const QString mesure = QStringLiteral("pièce de %1 lignes (%2 pièces par tour)").arg(kLignes).arg(n);
        if (echecs) {
            vzbench::echec(mesure, QStringLiteral("%1 pièces refusées").arg(echecs));
        } else {
            // Both times are for a whole round of n vouchers, so n cancels out here; it is divided
            // out only for the times printed. A ratio above 3.0 changes the word shown, while the
            // return value below depends on refusals alone.
            const double rapport = tPiece / tBrut;
            std::printf("%-50s EcritPiece %7.3f ms   brut %7.3f ms   rapport %5.2f  (cible 3.0) %s\n", qPrintable(mesure),
                tPiece / n, tBrut / n, rapport, rapport <= 3.0 ? "ok" : "AU-DESSUS");
            vzbench::mesure("enregistrement d'une pièce", rapport, 3.0);
        }
        // The company is closed before `dir`, declared outside the try, goes out of scope.
        server::reinitialiseServeur();
        db.Close();
        company::registre().reinitialise();
        return echecs ? 1 : 0;
    } catch (const vb::Erreur& e) {
        // Reached when a database call throws: no ratio is printed and the closing steps above are
        // skipped.
        std::fprintf(stderr, "erreur %d : %s\n", e.numero(), qPrintable(e.description()));
        return 1;
    }
}
