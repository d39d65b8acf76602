// Closing January of ten journals holding 100,000 balanced vouchers (300,000 lines), against a
// baseline in the same run that updates the same header fields (Etat, IdentDGI, DateValid, Edit)
// of the same vouchers in one transaction through one prepared UPDATE of the data engine. The
// closing also reads the journals, checks every voucher for anomalies, moves the journals' closed
// month and logs them. Prints the processor time of each and the ratio (closing / prepared SQL;
// target 3). Run on demand:
//   bench_closing [vouchers, 100000 by default]

#include "bench/echec.h"
#include "bench/mesure.h"
#include "bench/societe_bench.h"
#include "closing/cloturemensuelle.h"
#include "company/taches.h"
#include "core/ecranscript.h"
#include "core/etat.h"
#include "core/modbase.h"
#include "core/schema.h"
#include "platform/dao/dao.h"
#include "platform/vb/dates.h"
#include "platform/vb/erreur.h"
#include "platform/vb/horloge.h"
#include "platform/win/chemins.h"
#include "platform/win/machine.h"
#include "server/serveur.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>

namespace {

QString journal(int i)
{
    return QStringLiteral("J%1").arg(i % 10);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int n = argc > 1 ? std::atoi(argv[1]) : 100000;
    QTemporaryDir dir;
    try {
        if (!vzbench::OuvreSocieteBench(dir)) return 3;
        dao::Database& db = core::base().DbDossier;
        db.Execute(QStringLiteral("INSERT INTO DefSte (Nom) VALUES ('Banc')"));
        for (int j = 0; j < 10; ++j)
            db.Execute(QStringLiteral("INSERT INTO Journaux (Code, Nom, Type, NumAuto) VALUES ('J%1', 'Journal %1', 'D', 'M')").arg(j));

        // The vouchers and their lines, untimed.
        {
            dao::Workspace ws = dao::DBEngine().Workspaces(0);
            dao::Recordset ent = db.OpenRecordset(QStringLiteral("EcrEnt"), dao::dbOpenTable);
            dao::Recordset lig = db.OpenRecordset(QStringLiteral("Ecritures"), dao::dbOpenTable);
            ws.BeginTrans();
            for (int i = 1; i <= n; ++i) {
                const vb::Variant date(vb::DateSerial(2007, 1, 1 + i % 31));
                ent.AddNew();
                ent(QStringLiteral("Piece")) = vb::Variant(i);
                ent(QStringLiteral("Journal")) = journal(i);
                ent(QStringLiteral("Date")) = date;
                ent(QStringLiteral("Etat")) = vb::Variant(static_cast<short>(1));
                ent(QStringLiteral("Debit")) = vb::Variant(vb::Currency::fromDouble(120));
                ent(QStringLiteral("Credit")) = vb::Variant(vb::Currency::fromDouble(120));
                ent.Update();
                for (int k = 0; k < 3; ++k) {
                    lig.AddNew();
                    lig(QStringLiteral("Piece")) = vb::Variant(i);
                    lig(QStringLiteral("Ligne")) = QStringLiteral("00%1").arg(k);
                    lig(QStringLiteral("Journal")) = journal(i);
                    lig(QStringLiteral("Date")) = date;
                    lig(QStringLiteral("Compte")) = k == 0 ? QStringLiteral("411000") : QStringLiteral("706000");
                    lig(QStringLiteral("Montant")) = vb::Variant(vb::Currency::fromDouble(k == 0 ? 120 : 60));
                    lig(QStringLiteral("Sens")) = vb::Variant(static_cast<short>(k == 0 ? 1 : -1));
                    lig.Update();
                }
            }
            ws.CommitTrans();
            ent.Close();
            lig.Close();
        }

        // The baseline: the same header fields of the same vouchers, in journal and date order, in
        // one transaction, through one prepared statement whose values are its parameters (as a
        // good engineer writes it, not a new SQL text per row).
        double debut = vzbench::cpuMs();
        {
            dao::Workspace ws = dao::DBEngine().Workspaces(0);
            ws.BeginTrans();
            dao::QueryDef q = db.CreateQueryDef(QString(),
                QStringLiteral("PARAMETERS pIdent Long, pDate DateTime, pPiece Long; "
                               "UPDATE EcrEnt SET Etat = 2, IdentDGI = pIdent, DateValid = pDate, Edit = 0 "
                               "WHERE Piece = pPiece"));
            const vb::Variant maintenant(vb::Now());
            long numero = 0;
            for (int j = 0; j < 10; ++j) {
                dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT Piece FROM EcrEnt WHERE Journal = 'J%1' "
                                                                    "ORDER BY [Date], Piece")
                                                         .arg(j),
                    dao::dbOpenSnapshot);
                while (!rs.Eof()) {
                    q.setParameter(QStringLiteral("pIdent"), vb::Variant(static_cast<int>(++numero)));
                    q.setParameter(QStringLiteral("pDate"), maintenant);
                    q.setParameter(QStringLiteral("pPiece"), rs(QStringLiteral("Piece")).Value());
                    q.Execute(dao::dbFailOnError);
                    rs.MoveNext();
                }
                rs.Close();
            }
            q.Close();
            ws.CommitTrans();
        }
        const double tSql = vzbench::cpuMs() - debut;
        db.Execute(QStringLiteral("UPDATE EcrEnt SET Etat = 1, IdentDGI = 0, DateValid = Null, Edit = 1"));

        core::EcranScript ecran;
        closing::RapportCloture rapport;
        debut = vzbench::cpuMs();
        const closing::Bilan b
            = closing::ExecuteCloture(closing::ChargeJournauxACloturer(vb::Variant(vb::DateSerial(2007, 1, 1))), true, rapport);
        const double tCloture = vzbench::cpuMs() - debut;
        const long numerotees = vb::CLng(core::ValeurRequete(QStringLiteral("SELECT Count(*) FROM EcrEnt WHERE IdentDGI > 0")));
        const QString mesure = QStringLiteral("%1 pièces en 10 journaux").arg(n);
        const bool ok = b.valides.size() == 10 && numerotees == n;
        if (!ok) {
            vzbench::echec(mesure, QStringLiteral("%1 journaux clôturés, %2 pièces numérotées").arg(b.valides.size()).arg(numerotees));
        } else {
            const double ratio = tCloture / tSql;
            std::printf("%-50s clôture %9.1f ms   SQL brut %9.1f ms   rapport %5.2f  (cible 3.0) %s\n", qPrintable(mesure),
                tCloture, tSql, ratio, ratio <= 3.0 ? "ok" : "AU-DESSUS");
            vzbench::mesure("clôture du mois de 10 journaux", ratio, 3.0);
        }
        server::reinitialiseServeur();
        db.Close();
        company::registre().reinitialise();
        return ok ? 0 : 1;
    } catch (const vb::Erreur& e) {
        std::fprintf(stderr, "erreur %d : %s\n", e.numero(), qPrintable(e.description()));
        return 1;
    }
}
