#pragma once
// QorMessage, the message hook: an invisible control that reports chosen window messages of a
// window (activation, size, mouse, wheel, help, and the messages posted to it) through its
// Message event. The messages keep their Windows numbers, which the windows' code compares.

#include "platform/qorctl/invisible.h"

#include <QList>
#include <memory>

namespace qorctl {

constexpr int WM_SIZE = 5;
constexpr int WM_ACTIVATE = 6;
constexpr int WM_CLOSE = 16;
constexpr int WM_ACTIVATEAPP = 28;
constexpr int WM_GETMINMAXINFO = 36;
constexpr int WM_HELP = 83;
constexpr int WM_MOUSEMOVE = 512;
constexpr int WM_LBUTTONDOWN = 513;
constexpr int WM_LBUTTONUP = 514;
constexpr int WM_LBUTTONDBLCLK = 515;
constexpr int WM_RBUTTONDOWN = 516;
constexpr int WM_RBUTTONUP = 517;
constexpr int WM_MOUSEWHEEL = 522;
constexpr int WM_USER = 1024;

class EspionMessages;

class QorMessage : public ControleInvisible
{
public:
    QorMessage(forms::Form* form, const QString& name);
    explicit QorMessage(const forms::Emplacement& e);
    ~QorMessage() override;

    QString TypeName() const override { return QStringLiteral("QorMessage"); }

    // The window watched, by handle (0: none). A handle that names no loaded window watches
    // nothing.
    long hWnd() const { return m_hwnd; }
    void hWnd(long handle);
    // The same, given the window or the control itself.
    void Surveille(forms::Form& fenetre);
    void Surveille(forms::Control& controle);
    void Surveille(QWidget* widget);

    // The messages reported; the others pass unseen.
    void AjouteMessage(int message);
    void RetireMessage(int message);
    void VideMessages();
    bool surveille(int message) const { return m_messages.contains(message); }

    // Message number, wParam, lParam, result (0 unless the handler sets it).
    forms::Evenement<int, long, long, long&> Message;

    // Reports a message as if the system had sent it (the run time's own events and PostMessage).
    long recoit(int message, long wParam, long lParam);

protected:
    void reinitialise() override;

private:
    long m_hwnd = 0;
    QList<int> m_messages;
    std::unique_ptr<EspionMessages> m_espion;
};

// Posts a message to a window by handle, or to a widget: the QorMessage controls watching it
// report it once pending events run.
void PostMessage(long hwnd, int message, long wParam, long lParam);
void PostMessage(QWidget* widget, int message, long wParam, long lParam);

} // namespace qorctl
