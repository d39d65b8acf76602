#include "closing/schema_cloture.h"

#include "platform/dao/dao.h"
#include "session/schema_session.h"

namespace closing {

void declareStructureCloture(core::schema::Registre& r)
{
    using namespace core::schema;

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

void declareStructureHistorique(core::schema::Registre& r)
{
    using namespace core::schema;

    // The lines of earlier years keep their number of the current year: no counter.
    Table historique(QStringLiteral("HEcritures"), QStringLiteral("closing"));
    historique.champs = session::champsLigneEcriture();
    historique.index = session::indexLignesEcriture();
    r.declare(BaseDossier, historique);
    // The vouchers of earlier years, as the current ones (the currencies check their use there).
    Table entetesHistorique(QStringLiteral("HEcrEnt"), QStringLiteral("closing"));
    entetesHistorique.champs = session::champsEntetePiece();
    entetesHistorique.index = session::indexEntetesPiece();
    r.declare(BaseDossier, entetesHistorique);
}

} // namespace closing
