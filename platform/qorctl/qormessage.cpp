#include "platform/qorctl/qormessage.h"

#include "platform/forms/execution.h"
#include "platform/qorctl/exports.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QResizeEvent>
#include <QWheelEvent>

namespace qorctl {

namespace {

    const QEvent::Type kMessagePoste = static_cast<QEvent::Type>(QEvent::User + 742);

    struct MessagePoste : QEvent
    {
        MessagePoste(int m, long w, long l)
            : QEvent(kMessagePoste)
            , message(m)
            , wParam(w)
            , lParam(l)
        {
        }
        int message;
        long wParam;
        long lParam;
    };

    QWidget* widgetDeHandle(long hwnd)
    {
        if (hwnd == 0) return nullptr;
        for (forms::Form* f : forms::Forms())
            if (f->Loaded() && f->hWnd() == hwnd) return f->widget();
        return nullptr;
    }

    long positionSouris(const QPointF& p)
    {
        return QorMakeLong(int(p.x()), int(p.y()));
    }

} // namespace

class EspionMessages : public QObject
{
public:
    explicit EspionMessages(QorMessage* hook)
        : m_hook(hook)
    {
        if (QCoreApplication::instance()) {
            qApp->installEventFilter(this);
            m_surApplication = true;
        }
    }

    // The application's filter already sees the target's events: a filter on the target too would
    // report each of its messages twice.
    void cible(QWidget* w)
    {
        if (m_cible && !m_surApplication) m_cible->removeEventFilter(this);
        m_cible = w;
        if (w && !m_surApplication) w->installEventFilter(this);
    }

    QWidget* cible() const { return m_cible.data(); }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o == qApp) {
            if (e->type() == QEvent::ApplicationStateChange && m_cible)
                rapporte(
                    WM_ACTIVATEAPP, QApplication::applicationState() == Qt::ApplicationActive ? 1 : 0, 0);
            return false;
        }
        if (e->type() == QEvent::KeyPress && m_cible && o->isWidgetType()) {
            auto* k = static_cast<QKeyEvent*>(e);
            auto* w = static_cast<QWidget*>(o);
            if (k->key() == Qt::Key_F1 && w == QApplication::focusWidget()
                && (w == m_cible || m_cible->isAncestorOf(w)))
                rapporte(WM_HELP, 0, 0);
            return false;
        }
        if (o != m_cible) return false;
        switch (e->type()) {
        case QEvent::WindowActivate:
            rapporte(WM_ACTIVATE, 1, 0);
            break;
        case QEvent::WindowDeactivate:
            rapporte(WM_ACTIVATE, 0, 0);
            break;
        case QEvent::Resize: {
            const QSize s = static_cast<QResizeEvent*>(e)->size();
            rapporte(WM_GETMINMAXINFO, 0, 0);
            rapporte(WM_SIZE, 0, QorMakeLong(s.width(), s.height()));
            break;
        }
        case QEvent::Close:
            rapporte(WM_CLOSE, 0, 0);
            break;
        case QEvent::Wheel: {
            auto* r = static_cast<QWheelEvent*>(e);
            rapporte(WM_MOUSEWHEEL, QorMakeLong(0, r->angleDelta().y()), positionSouris(r->globalPosition()));
            break;
        }
        case QEvent::MouseMove:
            rapporte(WM_MOUSEMOVE, 0, positionSouris(static_cast<QMouseEvent*>(e)->position()));
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick: {
            auto* m = static_cast<QMouseEvent*>(e);
            const bool droit = m->button() == Qt::RightButton;
            int message = droit ? WM_RBUTTONDOWN : WM_LBUTTONDOWN;
            if (e->type() == QEvent::MouseButtonRelease)
                message = droit ? WM_RBUTTONUP : WM_LBUTTONUP;
            else if (e->type() == QEvent::MouseButtonDblClick && !droit)
                message = WM_LBUTTONDBLCLK;
            rapporte(message, 0, positionSouris(m->position()));
            break;
        }
        default:
            if (e->type() == kMessagePoste) {
                auto* p = static_cast<MessagePoste*>(e);
                rapporte(p->message, p->wParam, p->lParam);
                return true;
            }
            break;
        }
        return false;
    }

private:
    void rapporte(int message, long w, long l) { m_hook->recoit(message, w, l); }

    QorMessage* m_hook;
    QPointer<QWidget> m_cible;
    bool m_surApplication = false;
};

QorMessage::QorMessage(forms::Form* form, const QString& name)
    : ControleInvisible(form, name)
    , m_espion(std::make_unique<EspionMessages>(this))
{
}

QorMessage::QorMessage(const forms::Emplacement& e)
    : ControleInvisible(e)
    , m_espion(std::make_unique<EspionMessages>(this))
{
}

QorMessage::~QorMessage() = default;

void QorMessage::reinitialise()
{
    Control::reinitialise();
    m_hwnd = 0;
    m_messages.clear();
    m_espion->cible(nullptr);
}

void QorMessage::hWnd(long handle)
{
    m_hwnd = handle;
    m_espion->cible(widgetDeHandle(handle));
}

void QorMessage::Surveille(forms::Form& fenetre)
{
    m_hwnd = fenetre.hWnd();
    m_espion->cible(fenetre.widget());
}

void QorMessage::Surveille(forms::Control& controle)
{
    Surveille(controle.widget());
}

void QorMessage::Surveille(QWidget* widget)
{
    m_hwnd = 0;
    m_espion->cible(widget);
}

void QorMessage::AjouteMessage(int message)
{
    if (!m_messages.contains(message)) m_messages.append(message);
}

void QorMessage::RetireMessage(int message)
{
    m_messages.removeAll(message);
}

void QorMessage::VideMessages()
{
    m_messages.clear();
}

long QorMessage::recoit(int message, long wParam, long lParam)
{
    long resultat = 0;
    if (m_messages.contains(message)) declenche(Message, message, wParam, lParam, resultat);
    return resultat;
}

void PostMessage(QWidget* widget, int message, long wParam, long lParam)
{
    if (widget) QCoreApplication::postEvent(widget, new MessagePoste(message, wParam, lParam));
}

void PostMessage(long hwnd, int message, long wParam, long lParam)
{
    PostMessage(widgetDeHandle(hwnd), message, wParam, lParam);
}

} // namespace qorctl
