// A workstation changing the user index "Par date" of Ecritures (the date ascending) into the
// account then the date descending, for the tests of a change ended by a crash.
//
//     vz_maintenance_aide_index BASE ARRET
//
// At the step named ARRET ("supprime", "cree", "marque", "valide") it answers "dedans" and waits
// there to be killed; a change that never meets it answers "fini <state>".

#include "maintenance/indexrecherche.h"
#include "platform/dao/dao.h"
#include "tests/support/aide.h"

#include <QCoreApplication>
#include <cstdlib>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 3) return 2;
    const QString arret = a[2];
    dao::Database db = dao::DBEngine().OpenDatabase(a[1]);
    maintenance::ChampsIndex champs;
    champs.ajouteLigne({ QStringLiteral("Compte"), QStringLiteral("Compte"), 1, 1 });
    champs.ajouteLigne({ QStringLiteral("DateEcr"), QStringLiteral("Date"), 2, 2 });
    const maintenance::ResultatIndex r = maintenance::EnregistreIndex(db, QStringLiteral("Ecritures"),
        QStringLiteral("Par date"), champs, QStringLiteral("Par date"), [&arret](const QString& etape) {
            if (etape != arret) return;
            vztest::repond(QStringLiteral("dedans"));
            vztest::attendFinEntree();
            std::_Exit(4); // never reached: the test kills it first
        });
    vztest::repond(QStringLiteral("fini %1").arg(r.etat));
    db.Close();
    return 0;
}
