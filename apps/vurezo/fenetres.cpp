#include "apps/vurezo/fenetres.h"

#include "accounts/fenetres/enregistrement.h"
#include "accounts/fenetres/fenetres.h"
#include "analytic/fenetres/frmrepana.h"
#include "closing/fenetres/enregistrement.h"
#include "company/fenetres/frmutilisateurs.h"
#include "consult/fenetres/frmconsult.h"
#include "consult/fenetres/frmcontrole.h"
#include "deferred/fenetres/enregistrement.h"
#include "dialogs/fenetres/enregistrement.h"
#include "editions/fenetres/criteresfenetre.h"
#include "editions/fenetres/frmparam.h"
#include "entry/fenetres/frmecri.h"
#include "entry/fenetres/frmrepech.h"
#include "exchange/fenetres/enregistrement.h"
#include "exchange/fenetres/frmassistantimport.h"
#include "exports/fenetres/enregistrement.h"
#include "fax/fenetres/frmrechnumfax.h"
#include "grid/fenetres/frmscrollparam.h"
#include "lettering/fenetres/enregistrement.h"
#include "maintenance/fenetres/frmlisteindex.h"
#include "maintenance/fenetres/frmstattable.h"
#include "maintenance/fenetres/frmutireorg.h"
#include "print/fenetres/convrubr.h"
#include "print/fenetres/frmimprimante.h"
#include "print/impression.h"
#include "session/commandes.h"
#include "shell/fenetres/astuces.h"
#include "shell/fenetres/frmmenu.h"
#include "statements/fenetres/enregistrement.h"
#include "triggers/fenetres/frmdclconsole.h"
#include "vat/fenetres/frmdeclarationtva.h"
#include "vat/fenetres/frmedittva.h"
#include "vat/fenetres/frminittva.h"
#include "vat/fenetres/frmparamrubtvaracine.h"
#include "vat/fenetres/frmtvaenc.h"

namespace vurezo {

void enregistreFenetresProgramme()
{
    dialogs::enregistreFenetres();
    company::enregistreFenetres();
    grid::enregistreFenetres();
    shell::enregistreFenetres();
    accounts::enregistreFenetres();
    accounts::enregistreFenetresReferences();
    entry::enregistreFenetres();
    editions::enregistreFenetres();
    entry::enregistreFrmRepEch();
    deferred::enregistreFenetres();
    statements::enregistreFenetres();
    lettering::enregistreFenetres();
    closing::enregistreFenetres();
    vat::enregistreFenetreInitialisation();
    vat::enregistreFenetres();
    vat::enregistreFenetreRegistre();
    exports::enregistreFenetres();
    // The ECR and ECX export window and the export wizard.
    exchange::enregistreFenetres();
    maintenance::enregistreFenetresIndex();
    maintenance::enregistreFenetresStatistiques();
    maintenance::enregistreFenetresReorganisation();
    consult::enregistreFenetresControle();
    vat::enregistreFenetreEditionTva();
    vat::enregistreFrmDeclarationTVA();
    analytic::enregistreFenetres();
    // The account and journal consultation, and the owner of the list of entry lines.
    consult::enregistreFenetres();
    // The regularisation import wizard, the ECX import window and the exchange preview.
    exchange::enregistreFenetresImport();
    // The sending parameters of a fax job.
    fax::enregistreFenetres();
    declencheurs::enregistreFenetres();
    // What the main window opens by name for the others.
    shell::frmMenu::enregistreOuvreurs();
    // The rubric converter, which the utilities menu offers in debug mode.
    session::EnregistreOuvreur(QStringLiteral("ConvRubr"), [](const QVariantList&) { print::OuvreConvRubr(); });
    // The printer choice of the utilities menu and of the icon bar.
    session::EnregistreOuvreur(QStringLiteral("frmImprimante"), [](const QVariantList&) { print::OuvreChoixImprimante(); });
    // The archived editions of the utilities menu: a library chosen, an edition restored.
    session::EnregistreOuvreur(QStringLiteral("EditionsArchivees"), [](const QVariantList&) { print::OuvreEditionsArchivees(); });
}

} // namespace vurezo
