// The other workstation of the access layer's tests: a separate process on the same file.
//   modbase_aide verrouille <base> <poste> <numero>  pessimistic Edit of a row of Comptes, held until
//                                                    its input closes
//   modbase_aide ecrit <base> <poste>                holds the write lock of the file until its input
//                                                    closes, then commits

#include "platform/dao/dao.h"
#include "platform/vb/erreur.h"
#include "tests/support/aide.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 4) return 2;
    try {
        auto& moteur = dao::DBEngine();
        moteur.nomOrdinateur = a[3];
        dao::Database db = moteur.OpenDatabase(a[2]);
        const auto pret = [] { vztest::repond(QStringLiteral("pret")); };
        if (a[1] == QLatin1String("verrouille") && a.size() >= 5) {
            dao::Recordset rs = db.OpenRecordset(QStringLiteral("Comptes"), dao::dbOpenTable);
            rs.setIndex(QStringLiteral("Primaire"));
            rs.Seek(QStringLiteral("="), a[4].toInt());
            if (rs.NoMatch()) return 3;
            rs.setLockEdits(true);
            rs.Edit();
            pret();
            vztest::attendFinEntree();
            rs.CancelUpdate();
            return 0;
        }
        if (a[1] == QLatin1String("ecrit")) {
            moteur.Workspaces(0).BeginTrans();
            db.Execute(
                QStringLiteral("UPDATE Comptes SET Solde = Solde + 1 WHERE Numero = 2"), dao::dbFailOnError);
            pret();
            vztest::attendFinEntree();
            moteur.Workspaces(0).CommitTrans();
            return 0;
        }
    } catch (const vb::Erreur& e) {
        std::fprintf(stderr, "%d %s\n", e.numero(), e.what());
        return 1;
    }
    return 2;
}
