#include "core/fenetres/tableaux.h"

#include "platform/qorcmn/qorcmn.h"
#include "platform/qorcmn/qorpopupmenu.h"

#include <QApplication>
#include <QCursor>
#include <QWidget>

namespace core {

namespace {

    // The program's widget of that handle, found among its widgets (a handle is never used as
    // a pointer on its own).
    QWidget* widgetDuHandle(long hwnd)
    {
        if (hwnd == 0) return nullptr;
        for (QWidget* w : QApplication::allWidgets())
            if (static_cast<long>(reinterpret_cast<quintptr>(w)) == hwnd) return w;
        return nullptr;
    }

} // namespace

QString AffichePopupMenu(qorcmn::QorPopupMenu& menu, long hwnd)
{
    QWidget* w = widgetDuHandle(hwnd);
    const QPoint coin = w ? w->mapToGlobal(QPoint(w->width(), 0)) : QCursor::pos();
    return menu.Execute(coin.x(), coin.y(), w);
}

QString TaillesPolice(int genre, const QString& police)
{
    return qorcmn::getFontSizes(genre, police).left(100).trimmed();
}

} // namespace core
