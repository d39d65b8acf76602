#include "shell/fenetres/copiedonnees.h"

#include "company/copiedonnees.h"
#include "company/fenetres/frmcopydata.h"
#include "core/fenetres/ecranfenetres.h"
#include "session/commandes.h"
#include "shell/fenetres/frmpassword.h"

namespace shell {

namespace {

    // The source company's login: its users' names and passwords, and whether the user accepted
    // is the master of its rights.
    bool ouvreConnexionSource(core::LogiqueFenetre& logique, core::ModeOuverture)
    {
        auto* demande = dynamic_cast<company::DemandeConnexionSource*>(&logique);
        if (!demande) return false;
        bool maitre = false;
        demande->accepte = frmPassBaseAux::Controle(demande->base, &maitre);
        demande->maitre = demande->accepte && maitre;
        return true;
    }

} // namespace

void enregistreFenetresCopie()
{
    core::enregistreFenetre(QStringLiteral("frmPassBaseAux"), ouvreConnexionSource);
    session::EnregistreOuvreur(QStringLiteral("frmCopyData"),
        [](const QVariantList& arguments) { company::OuvreCopieDonnees(arguments.value(0).toInt()); });
}

} // namespace shell
