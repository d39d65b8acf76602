/*
 * Watches the events of a window and its stop button and keeps a request to stop in m_leve until
 * leve reads and clears it. Calling surveille again moves the filter to the new widgets and drops
 * an unread request.
 */
#include "dialogs/fenetres/interruption.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

namespace dialogs {

void GuetteurInterruption::surveille(QWidget* fenetre, QWidget* bouton)
{
    if (m_fenetre) m_fenetre->removeEventFilter(this);
    if (m_bouton) m_bouton->removeEventFilter(this);
    m_fenetre = fenetre;
    m_bouton = bouton;
    if (m_fenetre) m_fenetre->installEventFilter(this);
    if (m_bouton) m_bouton->installEventFilter(this);
    m_leve = false;
}

bool GuetteurInterruption::leve()
{
    const bool l = m_leve;
    m_leve = false;
    return l;
}

bool GuetteurInterruption::eventFilter(QObject* objet, QEvent* e)
{
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
        m_leve = true;
    } else if (e->type() == QEvent::MouseButtonRelease && objet == m_bouton.data()) {
        auto* souris = static_cast<QMouseEvent*>(e);
        // Releasing the mouse after dragging it off the button does not count.
        if (souris->button() == Qt::LeftButton && m_bouton->rect().contains(souris->position().toPoint())) m_leve = true;
    }
    return QObject::eventFilter(objet, e);
}

} // namespace dialogs
