#include "closing/pagesassistant.h"

namespace closing {

PagesAssistant::PagesAssistant(int derniere)
    : m_derniere(derniere)
{
}

PagesAssistant::Annulation PagesAssistant::annule(bool enTraitement) const
{
    if (enTraitement) return Annulation::Interruption;
    return pageDeTraitement() ? Annulation::Fermeture : Annulation::Confirmation;
}

void PagesAssistant::recommence()
{
    m_courante = m_precedente = 0;
}

bool PagesAssistant::recule()
{
    if (m_courante <= 0) return false;
    va(m_courante - 1);
    return true;
}

bool PagesAssistant::avance()
{
    if (!suivantPermis()) return false;
    va(m_courante + 1);
    return true;
}

void PagesAssistant::lanceTraitement()
{
    va(m_derniere + 1);
}

void PagesAssistant::rendTraitement()
{
    va(m_derniere);
}

void PagesAssistant::va(int page)
{
    m_precedente = m_courante;
    m_courante = page;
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
