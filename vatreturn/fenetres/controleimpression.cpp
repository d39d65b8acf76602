#include "vatreturn/fenetres/controleimpression.h"

#include "vatreturn/calcultva.h"
#include "vatreturn/controletva.h"

namespace vatreturn {

ControleImpression::ControleImpression(TCalculTVA& calcul)
    : m_controle(std::make_unique<TControleTVA>(&calcul))
{
}

ControleImpression::~ControleImpression() = default;

bool ControleImpression::ControleTVA(QString& message, bool annexe)
{
    return m_controle->ControleTVA(message, annexe);
}

void OuvreImpression(TfrmInterfaceTVA& fenetre, bool document, bool agree)
{
    // The print dialog is not part of this library yet: the commit and the checks above are all a
    // print does.
    (void)fenetre;
    (void)document;
    (void)agree;
}

} // namespace vatreturn
