#pragma once
// What a polling loop watches for between two turns: Escape pressed in the window, or the left
// button released over its stop button. The button keeps no click handler; an event filter
// notes the release (or the key) as it passes, whether the loop's turn lets the event run or
// not, and `leve` tells it once.

#include <QObject>
#include <QPointer>

class QWidget;

namespace dialogs {

class GuetteurInterruption : public QObject
{
public:
    // Watches the window and its stop button (either may be null).
    void surveille(QWidget* fenetre, QWidget* bouton);
    // True once since the last call when the user asked to stop.
    bool leve();

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    QPointer<QWidget> m_fenetre;
    QPointer<QWidget> m_bouton;
    bool m_leve = false;
};

} // namespace dialogs
