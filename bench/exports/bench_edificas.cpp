// An EDIFICAS "ENTREC" file of 1,000,000 entry lines (100,000 vouchers of 10 lines over ten
// journals) against a baseline in the same run doing the same reads and the same output: the same
// query per journal read field by field, then the bytes of the file written with one buffered
// write. Prints the processor time of each and the ratio (export / baseline; target 2). Run on
// demand:
//   bench_edificas [vouchers, 100000 by default]

#include "bench/echec.h"
#include "bench/mesure.h"
#include "bench/societe_bench.h"
#include "core/modbase.h"
#include "exports/edificas.h"
#include "platform/dao/dao.h"
#include "platform/vb/dates.h"
#include "platform/vb/erreur.h"
#include "platform/vb/operations.h"
#include "server/serveur.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Shared by the filling and the baseline: a journal filled but not read back would make the line
// count fall short.
constexpr int kJournaux = 10;

// Gives the codes J0 to J9, so voucher 10 falls back on J0.
QString journal(int j) { return QStringLiteral("J%1").arg(j); }

// The same query and field reads as the writer, and the file's bytes written in one go.
long baseline(const QByteArray& octets, const QString& sortie)
{
    // Returns the number of lines read, or -1 if the output cannot be written whole or if the
    // fields read were all empty.
    dao::Database& db = core::base().DbDossier;
    // Built once and run again with another journal code, so the ten passes share one query. The
    // sort by account stays in because its cost belongs to the reads being compared.
    dao::QueryDef q = db.CreateQueryDef(QString(),
        QStringLiteral("PARAMETERS CodeJournal Text(255); SELECT * FROM Ecritures WHERE Ecritures.Journal = CodeJournal "
                       "AND (Ecritures.FlReport <= 0) ORDER BY Compte;"));
    long lignes = 0;
    qint64 taille = 0;
    for (int j = 0; j < kJournaux; ++j) {
        q.setParameter(QStringLiteral("CodeJournal"), vb::Variant(journal(j)));
        dao::Recordset rs = q.OpenRecordset(dao::dbOpenSnapshot);
        while (!rs.Eof()) {
            // The lengths are added up so that the conversions have a use; the sum is tested on
            // return. Fields are fetched by name, in text form, on each row.
            for (const char* champ : { "Compte", "Numero", "Date", "Montant", "Sens", "Piece", "LibManu" })
                taille += vb::CStr(core::ValeurChamp(rs, QString::fromLatin1(champ))).size();
            ++lignes;
            rs.MoveNext();
        }
        rs.Close();
    }
    q.Close();
    // The bytes are those the export has just produced, received ready made. The baseline thus
    // pays for writing them but not for formatting them.
    QFile f(sortie);
    if (!f.open(QIODevice::WriteOnly) || f.write(octets) != octets.size()) return -1;
    return taille > 0 ? lignes : -1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int n = argc > 1 ? std::atoi(argv[1]) : 100000;
    QTemporaryDir dir;
    const QString mesure = QStringLiteral("EDIFICAS, %1 lignes").arg(10L * n);
    try {
        if (!vzbench::OuvreSocieteBench(dir)) return vzbench::echec(mesure, QStringLiteral("poste non connecté"));
        dao::Database& db = core::base().DbDossier;
        db.Execute(QStringLiteral("INSERT INTO DefSte (Nom, Adresse, Siret) VALUES ('Société du banc', '1 rue du Banc', '123')"));
        {
            // One transaction holds the journals, the vouchers and their lines, which spares a
            // commit per row.
            dao::Workspace ws = dao::DBEngine().Workspaces(0);
            ws.BeginTrans();
            for (int j = 0; j < kJournaux; ++j)
                db.Execute(QStringLiteral("INSERT INTO Journaux (Code, Nom, Type) VALUES ('%1', 'Journal %1', 'D')").arg(journal(j)));
            // Both tables stay open through the loop, so a voucher is followed at once by its ten
            // lines.
            dao::Recordset ent = db.OpenRecordset(QStringLiteral("EcrEnt"), dao::dbOpenTable);
            dao::Recordset lig = db.OpenRecordset(QStringLiteral("Ecritures"), dao::dbOpenTable);
            long numero = 0;
            for (int i = 1; i <= n; ++i) {
                const vb::Variant date(vb::DateSerial(2007, 1 + i % 12, 1 + i % 28));
                ent.AddNew();
                ent(QStringLiteral("Piece")) = vb::Variant(i);
                // Spreads the vouchers evenly: with 100,000, each journal holds 10,000 of them, or
                // 100,000 lines. The lines repeat this journal code, and it is on theirs that the
                // baseline filters.
                ent(QStringLiteral("Journal")) = journal(i % kJournaux);
                ent(QStringLiteral("Date")) = date;
                ent(QStringLiteral("Etat")) = vb::Variant(static_cast<short>(2));
                ent.Update();
                for (int k = 0; k < 10; ++k) {
                    lig.AddNew();
                    lig(QStringLiteral("Numero")) = vb::Variant(static_cast<int>(++numero));
                    lig(QStringLiteral("Piece")) = vb::Variant(i);
                    lig(QStringLiteral("Journal")) = journal(i % kJournaux);
                    lig(QStringLiteral("Date")) = date;
                    lig(QStringLiteral("Compte")) = QStringLiteral("4%1").arg((i * 7 + k) % 5000, 6, 10, QLatin1Char('0'));
                    lig(QStringLiteral("Montant")) = vb::Variant(vb::Currency::fromDouble(10.25 + (i + k) % 1000));
                    lig(QStringLiteral("Sens")) = vb::Variant(static_cast<short>(k % 2 ? -1 : 1));
                    // The accents put characters outside ASCII in each label, so the text
                    // conversion is part of what is timed.
                    lig(QStringLiteral("LibManu")) = QStringLiteral("Écriture %1 de la pièce %2").arg(k).arg(i);
                    lig.Update();
                }
            }
            // Both recordsets are closed before the commit that ends their transaction.
            ent.Close();
            lig.Close();
            ws.CommitTrans();
        }

        const QString fichier = dir.filePath(QStringLiteral("ENVOI.ECR"));
        // Left as constructed; the check below expects this selection to take in all the lines
        // inserted.
        exports::SelectionEcritures s;
        double debut = vzbench::cpuMs();
        const exports::ResultatExport r = exports::ExporteEcritures(fichier, s);
        const double tExport = vzbench::cpuMs() - debut;
        // Read back between the two timings, so that neither side is charged for it.
        QFile f(fichier);
        const QByteArray octets = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        debut = vzbench::cpuMs();
        const long brutes = baseline(octets, dir.filePath(QStringLiteral("BRUT.ECR")));
        const double tBrut = vzbench::cpuMs() - debut;
        // Both counts must reach ten lines per voucher, 1,000,000 by default. A side that skipped
        // rows would make the ratio meaningless.
        const bool ok = r.ecrit && r.enregistrements == 10L * n && brutes == 10L * n;
        // A failed check does not return at once: the cleanup below still runs and the exit code
        // becomes 1.
        if (!ok) {
            vzbench::echec(mesure, QStringLiteral("%1 lignes écrites, %2 lues brutes (%3)").arg(r.enregistrements).arg(brutes).arg(r.message));
        } else {
            const double ratio = tExport / tBrut;
            std::printf("%-50s export %9.1f ms   brut %9.1f ms   rapport %5.2f  (cible 2.0) %s\n", qPrintable(mesure), tExport, tBrut,
                ratio, ratio <= 2.0 ? "ok" : "AU-DESSUS");
            vzbench::mesure("export EDIFICAS", ratio, 2.0);
        }
        // The database is closed here, before the temporary folder that holds it goes away at the
        // end of main.
        server::reinitialiseServeur();
        db.Close();
        company::registre().reinitialise();
        return ok ? 0 : 1;
    } catch (const vb::Erreur& e) {
        return vzbench::echec(mesure, QStringLiteral("erreur %1 : %2").arg(e.numero()).arg(e.description()));
    }
}
