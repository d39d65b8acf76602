// The other workstation of the access layer's tests: a separate process on the same file.
//   modbase_aide verrouille <base> <poste> <numero> <secondes>  pessimistic Edit of a row of Comptes, held
//   modbase_aide ecrit <base> <poste> <secondes>                 holds the write lock of the file

#include "platform/dao/dao.h"
#include "platform/vb/erreur.h"
#include "tests/support/aide.h"

#include <QCoreApplication>
#include <QThread>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 5) return 2;
    try {
        auto& moteur = dao::DBEngine();
        moteur.nomOrdinateur = a[3];
        dao::Database db = moteur.OpenDatabase(a[2]);
        const auto pret = [] { vztest::repond(QStringLiteral("pret")); };
        if (a[1] == QLatin1String("verrouille") && a.size() >= 6) {
            dao::Recordset rs = db.OpenRecordset(QStringLiteral("Comptes"), dao::dbOpenTable);
            rs.setIndex(QStringLiteral("Primaire"));
            rs.Seek(QStringLiteral("="), a[4].toInt());
            if (rs.NoMatch()) return 3;
            rs.setLockEdits(true);
            rs.Edit();
            pret();
            QThread::msleep(static_cast<unsigned long>(a[5].toDouble() * 1000));
            rs.CancelUpdate();
            return 0;
        }
        if (a[1] == QLatin1String("ecrit")) {
            moteur.Workspaces(0).BeginTrans();
            db.Execute(
                QStringLiteral("UPDATE Comptes SET Solde = Solde + 1 WHERE Numero = 2"), dao::dbFailOnError);
            pret();
            QThread::msleep(static_cast<unsigned long>(a[4].toDouble() * 1000));
            moteur.Workspaces(0).CommitTrans();
            return 0;
        }
    } catch (const vb::Erreur& e) {
        std::fprintf(stderr, "%d %s\n", e.numero(), e.what());
        return 1;
    }
    return 2;
}
