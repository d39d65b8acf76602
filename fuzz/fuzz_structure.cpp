// The structure check of the reorganisation against a model database of any bytes: the model
// is refused with its reason or compared and the company's database brought in line with it,
// never a crash.

#include "commun.h"

#include "core/ecranscript.h"
#include "core/processus.h"
#include "maintenance/structurereorg.h"
#include "platform/dao/dao.h"
#include "platform/vb/erreur.h"
#include "platform/win/chemins.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::prepare();
    static core::Processus processus;
    static core::EcranScript ecran;
    const QString modele = fuzz::ecritEntree(data, size, QStringLiteral("VUREZO.mdb"));
    const QString dossier = QFileInfo(modele).absolutePath() + QStringLiteral("/SOC1");
    QDir().mkpath(dossier);
    const QString base = dossier + QStringLiteral("/VUREZO.mdb");
    QFile::remove(base);
    dao::Database db = dao::DBEngine().CreateDatabase(base);
    dao::TableDef t = db.CreateTableDef(QStringLiteral("Ecritures"));
    t.fields().Append(t.CreateField(QStringLiteral("Numero"), dao::dbLong));
    t.fields().Append(t.CreateField(QStringLiteral("Libelle"), dao::dbText, 20));
    db.tableDefs().Append(t);
    db.Execute(QStringLiteral("INSERT INTO Ecritures (Numero, Libelle) VALUES (1, 'Ligne')"));

    maintenance::OptionsReorganisation options;
    options.exhaustif = true;
    options.forceTest = true;
    options.verifRelation = true;
    maintenance::EcranReorganisation ecranRun;
    maintenance::ServicesReorganisation services;
    maintenance::ResultatReorganisation resultat;
    maintenance::JournalReorganisation journal;
    maintenance::ContexteReorganisation c { options, ecranRun, services, journal, resultat };
    try {
        maintenance::VerifieStructure(c, win::cheminWindows(base), db, QStringLiteral("base"));
    } catch (const vb::Erreur&) {
        // Refused: the engine's error.
    }
    db.Close();
    ecran.vide();
    return 0;
}
