/*
 * recule, avance and va all run tente, which saves the old pair of pages and clamps the target,
 * then confirme, which slides past skipped pages; the saved pair serves a single undo.
 */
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
    m_annulable = false;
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
    tente(page);
    confirme();
}

void OrdrePages::tente(int page)
{
    m_couranteAvant = m_courante;
    m_precedenteAvant = m_precedente;
    m_annulable = true;
    m_precedente = m_courante;
    m_courante = std::clamp(page, 0, m_derniere);
}

void OrdrePages::confirme()
{
    // From 1 to a skipped 2, m_precedente is 1, so the step is +1 and 3 is tried next; the bounds
    // 0 and m_derniere end the loop.
    const int sens = m_courante >= m_precedente ? 1 : -1;
    while (m_courante > 0 && m_courante < m_derniere && Saute && Saute(m_courante))
        m_courante += sens;
}

void OrdrePages::annuleDernierMouvement()
{
    if (!m_annulable) return;
    m_courante = m_couranteAvant;
    m_precedente = m_precedenteAvant;
    m_annulable = false;
}

} // namespace dialogs
