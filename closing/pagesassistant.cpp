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

} // namespace closing
