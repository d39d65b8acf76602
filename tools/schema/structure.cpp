#include "tools/schema/structure.h"

#include "accounts/schema_comptes.h"
#include "analytic/schema_analytique.h"
#include "closing/schema_cloture.h"
#include "company/civilites.h"
#include "core/positionsfiches.h"
#include "core/schema.h"
#include "deferred/schema_differe.h"
#include "dialogs/calendrier.h"
#include "editions/requeteecran.h"
#include "entry/schema_pieces.h"
#include "exchange/schema_echange.h"
#include "lettering/schema_rapprochement.h"
#include "lists/parametres.h"
#include "lists/vues.h"
#include "maintenance/schema_maintenance.h"
#include "print/fax.h"
#include "print/parametrages.h"
#include "server/schema_serveur.h"
#include "session/schema_session.h"
#include "statements/schema_etats.h"
#include "vat/schema_tva.h"

namespace structure {

void declareVoisinsSession(core::schema::Registre& r)
{
    entry::declareStructurePieces(r);
    closing::declareStructureHistorique(r);
    analytic::declareStructureVentilation(r);
    deferred::declareStructureDifferee(r);
    lettering::declareStructureRapprochement(r);
    print::declareStructureParam(r);
    core::declareStructurePositionsFiches(r);
    exchange::declareStructureImports(r);
}

void declareTout(core::schema::Registre& r)
{
    // One line per library that owns tables, lowest layer first; the tables declared beside the
    // session's keep the place in the company's order they had when the session declared them.
    core::schema::declareStructureCore(r);
    print::declareStructureFax(r);
    company::schema::declareStructureSociete(r);
    session::declareStructureSession(r);
    declareVoisinsSession(r);
    lists::declareStructureListes(r);
    lists::declareParametresPredefinis(r);
    server::declareStructureServeur(r);
    accounts::declareStructureComptes(r);
    dialogs::declareStructureCalendrier(r);
    editions::declareStructureEditions(r);
    closing::declareStructureCloture(r);
    statements::declareStructureEtats(r);
    vat::declareStructureTVA(r);
    maintenance::declareStructureMaintenance(r);
    // Last: the display names of the tables declared above.
    declareNomsClairs(r);
}

} // namespace structure
