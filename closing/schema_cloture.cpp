#include "closing/schema_cloture.h"

#include "platform/dao/dao.h"

namespace closing {

using namespace core::schema;

void declareStructureCloture(Registre& r)
{
    // One row per journal closed by a monthly closing: the period closed, when, where and by whom.
    Table clotures(QStringLiteral("Clotures"), QStringLiteral("closing"));
    clotures.champs = {
        texte(QStringLiteral("Journal"), 5).videPermis(),
        champ(QStringLiteral("DateDebut"), dao::dbDate),
        champ(QStringLiteral("DateFin"), dao::dbDate),
        champ(QStringLiteral("DateCloture"), dao::dbDate),
        texte(QStringLiteral("PostePhysiqCloture"), 2).videPermis().parDefaut(QStringLiteral("\"\"")),
        texte(QStringLiteral("UtilDroitCloture"), 8).videPermis().parDefaut(QStringLiteral("\"\"")),
    };
    clotures.index = { indexSur(QStringLiteral("JournalDateFin"), QStringLiteral("Journal;DateFin")) };
    r.declare(BaseDossier, clotures);
}

} // namespace closing
