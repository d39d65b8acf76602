#pragma once
// Plays keys, one at a time, into whatever pop-up is open (menus, lists), while the code under
// test waits for the user.

#include <QApplication>
#include <QKeyEvent>
#include <QList>
#include <QTimer>
#include <QWidget>

namespace vztest {

inline void touchesDansPopup(QList<int> touches)
{
    if (touches.isEmpty()) return;
    QTimer::singleShot(20, [touches]() mutable {
        QWidget* popup = QApplication::activePopupWidget();
        if (!popup) {
            touchesDansPopup(touches);
            return;
        }
        const int t = touches.takeFirst();
        QKeyEvent appui(QEvent::KeyPress, t, Qt::NoModifier);
        QApplication::sendEvent(popup, &appui);
        touchesDansPopup(touches);
    });
}

} // namespace vztest
