#include "dialogs/ordrepages.h"

#include <algorithm>

namespace dialogs {

OrdrePages::OrdrePages(int derniere)
    : m_derniere(std::max(derniere, 0))
{
}

void OrdrePages::recommence()
{
    m_courante = m_precedente = 0;
}

bool OrdrePages::recule()
{
    if (m_courante <= 0) return false;
    va(m_courante - 1);
    return true;
}

bool OrdrePages::avance()
{
    if (m_courante >= m_derniere) return false;
    va(m_courante + 1);
    return true;
}

void OrdrePages::va(int page)
{
    page = std::clamp(page, 0, m_derniere);
    const int sens = page >= m_courante ? 1 : -1;
    while (page > 0 && page < m_derniere && Saute && Saute(page))
        page += sens;
    m_precedente = m_courante;
    m_courante = page;
}

} // namespace dialogs
