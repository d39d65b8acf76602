/*
 * Passes the window's check and print requests on to TControleTVA and OuvreDialogueImpression,
 * holding nothing but the checker.
 */
#include "vatreturn/fenetres/controleimpression.h"

#include "vatreturn/calcultva.h"
#include "vatreturn/controletva.h"
#include "vatreturn/fenetres/frmimpression.h"

namespace vatreturn {

ControleImpression::ControleImpression(TCalculTVA& calcul)
    : m_controle(std::make_unique<TControleTVA>(&calcul))
{
}

// Defined here because unique_ptr needs the complete TControleTVA to delete it.
ControleImpression::~ControleImpression() = default;

bool ControleImpression::ControleTVA(QString& message, bool annexe)
{
    return m_controle->ControleTVA(message, annexe);
}

void OuvreImpression(TfrmInterfaceTVA& fenetre, bool document, bool agree)
{
    OuvreDialogueImpression(fenetre, document, agree);
}

} // namespace vatreturn
