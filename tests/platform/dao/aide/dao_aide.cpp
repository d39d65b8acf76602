// The other workstation of the data engine's tests: a separate process on the same file.
//   dao_aide verrouille <base> <poste> <numero>  pessimistic Edit of row Numero, held until its
//                                                input closes
//   dao_aide plante <base>                       writes in a transaction, then dies
//   dao_aide ecrit <base> <poste>                holds the write lock of the file until its input
//                                                closes, then commits
//   dao_aide ecrivain <base> <poste>                        appends rows without a pause, 200 a
//                                                           transaction, until its input closes;
//                                                           says "pret" after its first commit
//   dao_aide proprietes <base> <table> <champ>              the field's NomClair changed, a Format added
//   dao_aide compte <base>                                  prints the number of rows of Ecritures, then
//                                                           closes the file (the last one out folds the
//                                                           WAL into the file)
//   dao_aide enregistre <base> <sql>                        runs the statement in a transaction at the
//                                                           engine's usual lock wait, prints the rows
//                                                           it touched; exits 1 with the error when
//                                                           the save is held back

#include "platform/dao/dao.h"
#include "platform/vb/erreur.h"
#include "tests/support/aide.h"

#include <QCoreApplication>
#include <atomic>
#include <cstdio>
#include <thread>
#include <unistd.h>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 3) return 2;
    try {
        auto& moteur = dao::DBEngine();
        const auto pret = [] { vztest::repond(QStringLiteral("pret")); };
        if (a[1] == QLatin1String("verrouille") && a.size() >= 5) {
            moteur.nomOrdinateur = a[3];
            dao::Database db = moteur.OpenDatabase(a[2]);
            dao::Recordset rs = db.OpenRecordset(QStringLiteral("Ecritures"), dao::dbOpenTable);
            rs.setIndex(QStringLiteral("Numero"));
            rs.Seek(QStringLiteral("="), a[4].toInt());
            if (rs.NoMatch()) return 3;
            rs.Edit();
            pret();
            vztest::attendFinEntree();
            rs.CancelUpdate();
            return 0;
        }
        if (a[1] == QLatin1String("plante")) {
            dao::Database db = moteur.OpenDatabase(a[2]);
            // Committed, then left in the journal as the crash finds it.
            db.Execute(
                QStringLiteral("UPDATE Ecritures SET Credit = 1 WHERE Numero = 1"), dao::dbFailOnError);
            moteur.Workspaces(0).BeginTrans();
            db.Execute(QStringLiteral("UPDATE Ecritures SET Debit = Debit + 1000"), dao::dbFailOnError);
            db.Execute(QStringLiteral("DELETE FROM Ecritures WHERE Numero > 2"), dao::dbFailOnError);
            pret();
            _exit(9); // no commit, no close: as a power cut would leave it
        }
        if (a[1] == QLatin1String("ecrit") && a.size() >= 4) {
            moteur.nomOrdinateur = a[3];
            dao::Database db = moteur.OpenDatabase(a[2]);
            moteur.Workspaces(0).BeginTrans();
            db.Execute(
                QStringLiteral("UPDATE Ecritures SET Libelle = 'X' WHERE Numero = 1"), dao::dbFailOnError);
            pret();
            vztest::attendFinEntree();
            moteur.Workspaces(0).CommitTrans();
            return 0;
        }
        if (a[1] == QLatin1String("compte")) {
            dao::Database db = moteur.OpenDatabase(a[2]);
            dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT Count(*) AS N FROM Ecritures"), dao::dbOpenSnapshot);
            vztest::repond(QString::number(vb::CLng(rs(QStringLiteral("N")).Value())));
            rs.Close();
            db.Close();
            return 0;
        }
        if (a[1] == QLatin1String("enregistre") && a.size() >= 4) {
            dao::Database db = moteur.OpenDatabase(a[2]);
            dao::Workspace ws = moteur.Workspaces(0);
            ws.BeginTrans();
            db.Execute(a[3], dao::dbFailOnError);
            const long touchees = db.RecordsAffected();
            ws.CommitTrans();
            db.Close();
            vztest::repond(QString::number(touchees));
            return 0;
        }
        if (a[1] == QLatin1String("proprietes") && a.size() >= 5) {
            dao::Database db = moteur.OpenDatabase(a[2]);
            dao::Field f = db.tableDefs()(a[3]).fields()(a[4]);
            const QString nom = vb::CStr(f.properties()(QStringLiteral("NomClair")).Value());
            f.properties()(QStringLiteral("NomClair")).setValue(QString(nom + QStringLiteral(" (autre poste)")));
            f.properties().Append(f.CreateProperty(QStringLiteral("Format"), dao::dbText, QStringLiteral("0.00")));
            return 0;
        }
        if (a[1] == QLatin1String("ecrivain") && a.size() >= 4) {
            moteur.nomOrdinateur = a[3];
            std::atomic<bool> fin = false;
            std::thread veille([&fin] {
                vztest::attendFinEntree();
                fin = true;
            });
            veille.detach();
            dao::Database db = moteur.OpenDatabase(a[2]);
            dao::Recordset rs = db.OpenRecordset(QStringLiteral("Ecritures"), dao::dbOpenTable);
            dao::Workspace ws = moteur.Workspaces(0);
            const long piece = 1000000L * (::getpid() % 1000);
            bool annonce = false;
            for (long paquet = 0; !fin; ++paquet) {
                try {
                    ws.BeginTrans();
                    for (int ligne = 1; ligne <= 200; ++ligne) {
                        rs.AddNew();
                        rs(QStringLiteral("Piece")) = vb::Variant(static_cast<int>(piece + paquet));
                        rs(QStringLiteral("Ligne")) = ligne;
                        rs(QStringLiteral("Compte")) = QStringLiteral("411000");
                        rs(QStringLiteral("Debit")) = 1.0;
                        rs.Update();
                    }
                    ws.CommitTrans();
                } catch (const vb::Erreur&) {
                    // Another's lock outlasted the wait: this batch is given up, the next one tried.
                    if (rs.EditMode() != dao::dbEditNone) rs.CancelUpdate();
                    if (ws.transactionDepth() > 0) ws.Rollback();
                    continue;
                }
                if (!annonce) pret();
                annonce = true;
            }
            return 0;
        }
    } catch (const vb::Erreur& e) {
        std::fprintf(stderr, "%d %s\n", e.numero(), e.what());
        return 1;
    }
    return 2;
}
