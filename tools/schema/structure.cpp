#include "tools/schema/structure.h"

#include "accounts/schema_comptes.h"
#include "closing/schema_cloture.h"
#include "company/civilites.h"
#include "core/schema.h"
#include "dialogs/calendrier.h"
#include "editions/requeteecran.h"
#include "lists/parametres.h"
#include "lists/vues.h"
#include "maintenance/schema_maintenance.h"
#include "print/fax.h"
#include "server/schema_serveur.h"
#include "session/schema_session.h"
#include "statements/schema_etats.h"
#include "vat/schema_tva.h"

namespace structure {

void declareTout(core::schema::Registre& r)
{
    // One line per library that owns tables, lowest layer first.
    core::schema::declareStructureCore(r);
    print::declareStructureFax(r);
    company::schema::declareStructureSociete(r);
    session::declareStructureSession(r);
    session::declareStructureVoisins(r);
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
