// Deleting 500,000 analytic lines (tied lines of 100,000 entry lines, five each, and the company's
// free lines) through SupprimeEcrituresAna, criteria "Tout" over the whole year, against the same
// two statements run raw in one engine transaction: the DELETE of the lines and the UPDATE that
// clears FlAna of the entry lines left without analytic lines. The same rows are written again,
// untimed, before each run. Prints the processor time of each and the ratio (target 2). Run on
// demand:
//   bench_analytic [entry lines, 100000 by default]

#include "analytic/suppressionana.h"
#include "bench/echec.h"
#include "bench/mesure.h"
#include "bench/societe_bench.h"
#include "core/ecranscript.h"
#include "core/modbase.h"
#include "platform/vb/erreur.h"
#include "server/serveur.h"

#include <QCoreApplication>
#include <cstdio>

namespace {

constexpr int kParLigne = 5;

// The entry lines (FlAna set) and their analytic lines, written in one transaction.
void remplit(dao::Database& db, int lignes)
{
    db.Execute(QStringLiteral("DELETE FROM EcrAna"));
    db.Execute(QStringLiteral("DELETE FROM Ecritures"));
    dao::Workspace ws = dao::DBEngine().Workspaces(0);
    ws.BeginTrans();
    dao::Recordset e = db.OpenRecordset(QStringLiteral("Ecritures"), dao::dbOpenTable);
    dao::Recordset a = db.OpenRecordset(QStringLiteral("EcrAna"), dao::dbOpenTable);
    for (int i = 1; i <= lignes; ++i) {
        const vb::Variant date(vb::DateSerial(2007, 1 + i % 12, 1 + i % 28));
        e.AddNew();
        e(QStringLiteral("Numero")) = vb::Variant(i);
        e(QStringLiteral("Piece")) = vb::Variant(1 + i / 4);
        e(QStringLiteral("Journal")) = vb::Variant(QStringLiteral("AC"));
        e(QStringLiteral("Compte")) = vb::Variant(QStringLiteral("601000"));
        e(QStringLiteral("Date")) = date;
        e(QStringLiteral("Montant")) = vb::Variant(100.0);
        e(QStringLiteral("Sens")) = vb::Variant(1);
        e(QStringLiteral("Signe")) = vb::Variant(1);
        e(QStringLiteral("FlAna")) = vb::Variant(true);
        e.Update();
        for (int k = 1; k <= kParLigne; ++k) {
            a.AddNew();
            a(QStringLiteral("NumEcr")) = vb::Variant(i);
            a(QStringLiteral("Lig")) = vb::Variant(k);
            a(QStringLiteral("Code")) = vb::Variant(QStringLiteral("P%1").arg(k));
            a(QStringLiteral("Montant")) = vb::Variant(20.0);
            a(QStringLiteral("Sens")) = vb::Variant(1);
            a(QStringLiteral("Signe")) = vb::Variant(1);
            a(QStringLiteral("Date")) = date;
            a(QStringLiteral("Journal")) = vb::Variant(QStringLiteral("AC"));
            a(QStringLiteral("Compte")) = vb::Variant(QStringLiteral("601000"));
            a.Update();
        }
    }
    e.Close();
    a.Close();
    ws.CommitTrans();
}

long nombre(const QString& sql)
{
    return vb::CLng(core::ValeurRequete(QStringLiteral("SELECT Count(*) FROM ") + sql));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int n = argc > 1 ? std::atoi(argv[1]) : 100000;
    QTemporaryDir dir;
    const QString mesure = QStringLiteral("suppression de %1 lignes analytiques").arg(n * kParLigne);
    try {
        if (!vzbench::OuvreSocieteBench(dir)) return vzbench::echec(mesure, QStringLiteral("poste non connecté"));
        dao::Database& db = core::base().DbDossier;
        db.Execute(QStringLiteral("INSERT INTO Journaux (Code, Nom, Type, NumAuto) VALUES ('AC', 'Achats', 'A', 'M')"));
        core::EcranScript ecran;
        analytic::CriteresSuppressionAna c;
        c.du = QStringLiteral("01/01/07");
        c.au = QStringLiteral("31/12/07");
        c.provenance = analytic::ProvenanceAna::Toutes;

        // Each side starts with the write-ahead log folded into the file: otherwise the commit that
        // crosses the log's checkpoint threshold pays for writing the refill's pages back too, and
        // that fell on one side or the other from one run to the next.
        const QString fichier = core::dossier().RepDossier + QStringLiteral("Vurezo.mdb");
        // The baseline: the same two statements, raw, in one transaction.
        remplit(db, n);
        dao::DBEngine().videJournal(fichier);
        double debut = vzbench::cpuMs();
        {
            dao::Workspace ws = dao::DBEngine().Workspaces(0);
            ws.BeginTrans();
            db.Execute(QStringLiteral("DELETE FROM EcrAna WHERE (EcrAna.Date between #01/01/2007# AND #12/31/2007#)"),
                dao::dbFailOnError);
            db.Execute(QStringLiteral("UPDATE Ecritures SET FlAna = False WHERE FlAna <> 0 AND NOT EXISTS "
                                      "(SELECT * FROM EcrAna WHERE EcrAna.NumEcr = Ecritures.Numero)"),
                dao::dbFailOnError);
            ws.CommitTrans();
        }
        const double tBrut = vzbench::cpuMs() - debut;
        const long resteBrut = nombre(QStringLiteral("EcrAna")) + nombre(QStringLiteral("Ecritures WHERE FlAna <> 0"));

        remplit(db, n);
        dao::DBEngine().videJournal(fichier);
        analytic::BilanSuppressionAna bilan;
        debut = vzbench::cpuMs();
        const bool fait = analytic::SupprimeEcrituresAna(c, &bilan);
        const double tSuppression = vzbench::cpuMs() - debut;
        const long reste = nombre(QStringLiteral("EcrAna")) + nombre(QStringLiteral("Ecritures WHERE FlAna <> 0"));

        int code = 0;
        if (!fait || reste != 0 || resteBrut != 0 || bilan.supprimees != long(n) * kParLigne || bilan.demarquees != n) {
            code = vzbench::echec(mesure,
                QStringLiteral("%1 supprimées, %2 démarquées, %3 restes").arg(bilan.supprimees).arg(bilan.demarquees).arg(reste + resteBrut));
        } else {
            const double rapport = tSuppression / tBrut;
            std::printf("%-50s SupprimeEcrituresAna %9.1f ms   brut %9.1f ms   rapport %5.2f  (cible 2.0) %s\n",
                qPrintable(mesure), tSuppression, tBrut, rapport, rapport <= 2.0 ? "ok" : "AU-DESSUS");
            vzbench::mesure("suppression des écritures analytiques", rapport, 2.0);
        }
        server::reinitialiseServeur();
        db.Close();
        company::registre().reinitialise();
        return code;
    } catch (const vb::Erreur& e) {
        std::fprintf(stderr, "erreur %d : %s\n", e.numero(), qPrintable(e.description()));
        return 1;
    }
}
