// "&Tout Pointer;F9" of the manual pointing window over a selection of 10,000 bank lines: the
// lines pointed one by one (each voucher reserved, the three marks written in a short transaction
// of its own, the reservation released, the line marked) against a baseline that writes the same
// three fields of the same lines, one short transaction per line, through the data engine, in the
// same run on the same company. Prints the processor time of each and the ratio (pointing /
// baseline; target 3), and the elapsed time of each, since both wait on the disk. Run on demand:
//   bench_pointagemanuel [lines, 10000 by default]

#include "bench/mesure.h"
#include "bench/echec.h"
#include "bench/societe_bench.h"
#include "company/transaction.h"
#include "deferred/requete.h"
#include "lettering/pointagemanuel.h"
#include "platform/dao/dao.h"
#include "platform/vb/dates.h"
#include "platform/vb/erreur.h"

#include <QCoreApplication>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace {

double murMs()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The baseline: the same three fields of the same lines, one short transaction per line.
long ecritBrut(const lettering::LignesMemoire& lignes, const lettering::Marques& m)
{
    long ecrites = 0;
    const vb::Variant date(vb::DateSerial(2008, 3, 20));
    for (const lettering::LigneRap& l : lignes.lignes) {
        company::TransactionPoste transaction;
        if (!transaction.debutee()) continue;
        deferred::Requete r;
        const QString sql = QStringLiteral("UPDATE Ecritures SET CarRap = ") + r.texte(m.caractere) + QStringLiteral(", DateRap = ")
            + r.valeur(date) + QStringLiteral(", TypeRap = ") + r.texte(QStringLiteral("C")) + QStringLiteral(" WHERE Numero = ")
            + r.valeur(vb::Variant(static_cast<long long>(l.numero)));
        if (r.execute(sql) == 1 && transaction.valide()) ++ecrites;
    }
    return ecrites;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int nombre = argc > 1 ? std::atoi(argv[1]) : 10000;
    QTemporaryDir dir;
    try {
        if (!vzbench::OuvreSocieteBench(dir)) return 3;
        dao::Database& db = core::base().DbDossier;

        // Vouchers of a bank line and a counterpart in March.
        dao::Workspace ws = dao::DBEngine().Workspaces(0);
        ws.BeginTrans();
        for (int i = 1; i <= nombre; ++i) {
            db.Execute(QStringLiteral("INSERT INTO EcrEnt (Piece, Journal, [Date], Devise, Etat) VALUES (%1, 'BQ', #03/%2/2008#, 'E', 2)")
                           .arg(i)
                           .arg(1 + i % 28));
            for (const auto& [compte, s] : { std::pair { "512000", -1 }, std::pair { "401000", 1 } })
                db.Execute(QStringLiteral("INSERT INTO Ecritures (Piece, Ligne, Journal, [Date], Compte, Montant, Sens, Signe, "
                                          "devMontant, CarRap, Reference, LibManu) VALUES (%1, '000', 'BQ', #03/%2/2008#, '%3', %4, "
                                          "%5, 1, %4, '', 'R%1', 'Mouvement')")
                               .arg(i)
                               .arg(1 + i % 28)
                               .arg(QLatin1String(compte))
                               .arg(1 + i % 50)
                               .arg(s));
        }
        ws.CommitTrans();

        lettering::CriteresPointage c;
        c.compte = QStringLiteral("512000");
        c.periode = QStringLiteral("(Ecritures.Date between #03/01/2008# AND #03/31/2008#)");
        c.ordre = QStringLiteral("D");
        const QString selection = lettering::SelectionPointage(c);
        const lettering::Marques marques { QStringLiteral("8C3"), QStringLiteral("20/03/08") };
        const QString efface = QStringLiteral("UPDATE Ecritures SET CarRap = '', DateRap = Null, TypeRap = ''");

        lettering::LignesMemoire lignes = lettering::LitLignes(selection);
        ecritBrut(lignes, marques); // both measures meet a warm cache
        db.Execute(efface);
        double debut = vzbench::cpuMs();
        double debutMur = murMs();
        const long brut = ecritBrut(lignes, marques);
        const double tBrut = vzbench::cpuMs() - debut;
        const double mBrut = murMs() - debutMur;
        db.Execute(efface);
        lignes = lettering::LitLignes(selection);
        debut = vzbench::cpuMs();
        debutMur = murMs();
        const int pointees = lettering::PointeLignesManuel(lignes, true, marques, lettering::Mode::Compte);
        const double tPointage = vzbench::cpuMs() - debut;
        const double mPointage = murMs() - debutMur;
        if (brut != pointees || pointees != nombre) {
            vzbench::echec(QStringLiteral("%1 lignes").arg(nombre),
                QStringLiteral("%1 pointées, %2 par la base").arg(pointees).arg(brut));
            return 4;
        }
        std::printf("%d lines: processor baseline %.0f ms, pointing %.0f ms, ratio %.2f; elapsed baseline %.0f ms, "
                    "pointing %.0f ms, ratio %.2f (target 3)\n",
            pointees, tBrut, tPointage, tPointage / tBrut, mBrut, mPointage, mPointage / mBrut);
        vzbench::mesure("Tout Pointer (processeur)", tPointage / tBrut, 3.0);
        vzbench::mesureIndicative("Tout Pointer (temps écoulé)", mPointage / mBrut);
    } catch (const vb::Erreur& e) {
        std::fprintf(stderr, "error %d: %s\n", e.numero(), qPrintable(e.description()));
        return 1;
    }
    return 0;
}
