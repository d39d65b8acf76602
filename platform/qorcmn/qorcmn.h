#pragma once
// The exports of the maker's common library: the drop-down list under a control, the font
// sizes, and the fax entry points of a fax service this system does not have.

#include <QString>
#include <QStringList>

class QWidget;

namespace forms {
class Control;
}

namespace qorcmn {

// A drop-down list of `liste` under a widget, the item `index` (or else the one equal to
// `texte`) selected. Without a receiver it waits for the choice and answers the chosen
// text, "" when the user cancels (Escape, a click elsewhere). With a receiver it answers ""
// at once and, once the list closes, posts the message 1025 (WM_USER + 1) to the receiver,
// whose QorMessage reads the result with GetLastPopupListBoxResult.
QString PopupListBox(QWidget* sous, const QStringList& liste, QWidget* destinataire = nullptr, int index = -1,
    const QString& texte = {});
QString PopupListBox(forms::Control& sous, const QStringList& liste, QWidget* destinataire = nullptr,
    int index = -1, const QString& texte = {});
// The result of the last list: the chosen index (negative when cancelled) and its text.
void GetLastPopupListBoxResult(int& index, QString& valeur);

constexpr int kMessageFinListe = 1025;

// The sizes, in points, a font offers, separated by ";" (at most 100 characters). The kind
// chooses the device: 0 the screen, any other a printer; both answer the font's sizes here.
QString getFontSizes(int genre, const QString& police);

// No fax service exists here: not supported, and starting a fax answers no handle.
int QorMSFAX_IsSupported();
long QorMSFAX_StartNewFax(const QString& numero, const QString& destinataire, const QString& texte1,
    const QString& texte2, long& etat);
// Why the last fax could not start.
QString QorMSFAX_DernierMessage();

} // namespace qorcmn
