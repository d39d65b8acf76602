#include "vatreturn/fenetres/controleimpression.h"

#include "vatreturn/calcultva.h"

namespace vatreturn {

ControleImpression::ControleImpression(TCalculTVA& calcul)
    : m_calcul(calcul)
{
}

ControleImpression::~ControleImpression() = default;

bool ControleImpression::ControleTVA(QString& message, bool annexe)
{
    // The return checks are not part of this library yet: every return passes.
    (void)m_calcul;
    (void)annexe;
    message.clear();
    return true;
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
