/*
 * Moves a wizard through its pages on a page order that reaches one page past the last, that extra
 * page being the run page, and settles two choices of the monthly closing from the values passed
 * in.
 */
#include "closing/pagesassistant.h"

namespace closing {

PagesAssistant::PagesAssistant(int derniere)
    : m_derniere(derniere)
    , m_ordre(derniere + 1)
{
}

PagesAssistant::Annulation PagesAssistant::annule(bool enTraitement) const
{
    if (enTraitement) return Annulation::Interruption;
    return pageDeTraitement() ? Annulation::Fermeture : Annulation::Confirmation;
}

void PagesAssistant::recommence()
{
    m_ordre.recommence();
}

bool PagesAssistant::recule()
{
    return m_ordre.recule();
}

bool PagesAssistant::avance()
{
    // The permission test comes first, so "next" on the last page cannot move onto the run page,
    // which lanceTraitement alone opens.
    return suivantPermis() && m_ordre.avance();
}

void PagesAssistant::lanceTraitement()
{
    m_ordre.va(m_derniere + 1);
}

void PagesAssistant::rendTraitement()
{
    m_ordre.va(m_derniere);
}

bool RechargeAvantCloture(const QString& mois, bool grilleActive, const QString& moisCharge)
{
    return !grilleActive || mois != moisCharge;
}

SuiteCloture SuiteApresCloture(const PreparationArchivage& archivage, const QString& periodeSaisie)
{
    SuiteCloture s;
    if (periodeSaisie.trimmed().isEmpty() && !archivage.libelles.isEmpty()) s.periode = archivage.libelles.first();
    s.fin = archivage.cle.isEmpty();
    return s;
}

} // namespace closing
