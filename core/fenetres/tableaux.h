#pragma once
// The windows' side of the variant tables' module (core/tableaux.h): a pop-up menu shown at a
// window's top-right corner, and the font sizes the control library offers.

#include <QString>

namespace qorcmn {
class QorPopupMenu;
}

namespace core {

// Shows the menu with its top-left corner at the window's top-right corner (its right edge and
// its top, on the screen) and answers the key of the chosen item, "" when none. The handle is a
// window's or a control's (`hWnd`); one that names no window of the program shows the menu at
// the mouse pointer.
QString AffichePopupMenu(qorcmn::QorPopupMenu& menu, long hwnd);

// The control library's answer to getFontSizes (sizes in points separated by ";"), at most 100
// characters, trimmed. `genre` 0 asks for the screen's sizes, another value for a printer's.
QString TaillesPolice(int genre, const QString& police);

} // namespace core
