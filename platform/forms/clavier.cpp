#include "platform/forms/clavier.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QSet>
#include <QWindow>

#include "platform/codepage/codepage.h"
#include "platform/forms/controle.h"
#include "platform/forms/controles.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/interne.h"
#include "platform/forms/surface.h"
#include "platform/vb/numeroserreur.h"

// Delivers a key through the window system path, as a real key does, so that accelerators
// and menu shortcuts work (exported by Qt GUI; the same entry QtTest uses).
Q_GUI_EXPORT bool qt_handleKeyEvent(QWindow* window, QEvent::Type t, int k, Qt::KeyboardModifiers mods,
    const QString& text = QString(), bool autorep = false, ushort count = 1);

namespace forms {

namespace {

    struct Correspondance
    {
        int qt;
        int vb;
    };

    const Correspondance kTouches[] = {
        { Qt::Key_Backspace, vbKeyBack },
        { Qt::Key_Tab, vbKeyTab },
        { Qt::Key_Backtab, vbKeyTab },
        { Qt::Key_Return, vbKeyReturn },
        { Qt::Key_Enter, vbKeyReturn },
        { Qt::Key_Shift, vbKeyShift },
        { Qt::Key_Control, vbKeyControl },
        { Qt::Key_Alt, vbKeyMenu },
        { Qt::Key_Pause, vbKeyPause },
        { Qt::Key_Escape, vbKeyEscape },
        { Qt::Key_Space, vbKeySpace },
        { Qt::Key_PageUp, vbKeyPageUp },
        { Qt::Key_PageDown, vbKeyPageDown },
        { Qt::Key_End, vbKeyEnd },
        { Qt::Key_Home, vbKeyHome },
        { Qt::Key_Left, vbKeyLeft },
        { Qt::Key_Up, vbKeyUp },
        { Qt::Key_Right, vbKeyRight },
        { Qt::Key_Down, vbKeyDown },
        { Qt::Key_Insert, vbKeyInsert },
        { Qt::Key_Delete, vbKeyDelete },
        { Qt::Key_Asterisk, vbKeyMultiply },
        { Qt::Key_Plus, vbKeyAdd },
        { Qt::Key_Minus, vbKeySubtract },
        { Qt::Key_Slash, vbKeyDivide },
        { Qt::Key_CapsLock, 20 },
        { Qt::Key_NumLock, 144 },
        { Qt::Key_Print, 44 },
    };

    QSet<int>& enfoncees()
    {
        static QSet<int> s;
        return s;
    }

    bool g_renvoi = false;
    bool g_retourFocus = false;

    // While ToucheEnAttente runs: what it looks for, and whether it was seen.
    struct Attente
    {
        int code = 0;
        long hwnd = 0;
        bool vue = false;
    };
    Attente* g_attente = nullptr;

    long handleDe(QObject* o)
    {
        if (Control* c = controleDe(o)) return c->hWnd();
        if (Form* f = formDe(o)) return f->Loaded() ? f->hWnd() : 0;
        return 0;
    }

    bool capture(QObject* o, QEvent* e)
    {
        switch (e->type()) {
        case QEvent::KeyPress: {
            auto* k = static_cast<QKeyEvent*>(e);
            if (codeTouche(k->key(), k->modifiers() & Qt::KeypadModifier) == g_attente->code)
                g_attente->vue = true;
            return true;
        }
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton && handleDe(o) == g_attente->hwnd)
                g_attente->vue = true;
            return true;
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::ShortcutOverride:
            return true;
        default:
            return false;
        }
    }

    int codeAscii(QKeyEvent* e)
    {
        switch (e->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return 13;
        case Qt::Key_Escape:
            return 27;
        case Qt::Key_Backspace:
            return 8;
        default:
            break;
        }
        const QString t = e->text();
        if (t.isEmpty()) return 0;
        const ushort u = t.at(0).unicode();
        if (u < 32) return u;
        const int c = codepage::cp1252Code(t.at(0));
        return c < 0 ? 63 : c;
    }

    QWidget* fenetreCible()
    {
        if (QWidget* m = QApplication::activeModalWidget()) {
            // A window the modal one carries above itself (the help opened from a box) takes the
            // keys while it is the active one, as the window system gives them.
            QWidget* active = QApplication::activeWindow();
            for (QWidget* p = active ? active->parentWidget() : nullptr; p; p = p->parentWidget())
                if (p == m) return active;
            return m;
        }
        if (QWidget* f = QApplication::focusWidget()) return f->window();
        if (Form* a = Screen::ActiveForm()) return a->widgetCree() ? a->widgetCree()->window() : nullptr;
        return QApplication::activeWindow();
    }

    CommandButton* boutonSpecial(Form* f, bool defaut)
    {
        for (Control* c : f->Controls()) {
            auto* b = dynamic_cast<CommandButton*>(c);
            if (!b || !b->widgetCree() || !b->widgetCree()->isVisible() || !b->widgetCree()->isEnabled())
                continue;
            if (defaut ? b->Default() : b->Cancel()) return b;
        }
        return nullptr;
    }

    // The application-wide filter that turns Qt's input into the events of windows and
    // controls.
    class Filtre : public QObject
    {
    public:
        bool eventFilter(QObject* o, QEvent* e) override
        {
            if (g_attente) return capture(o, e);
            switch (e->type()) {
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
                return cle(o, static_cast<QKeyEvent*>(e));
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::MouseMove:
                return souris(o, static_cast<QMouseEvent*>(e));
            case QEvent::Shortcut:
                return accelerateur(o);
            default:
                return false;
            }
        }

    private:
        // Qt animates a button's accelerator and clicks later; VB clicks at once.
        bool accelerateur(QObject* o)
        {
            auto* b = dynamic_cast<CommandButton*>(controleDe(o));
            if (!b || b->widgetCree() != o) return false;
            protege([b] { b->appuie(); });
            return true;
        }

        bool cle(QObject* o, QKeyEvent* e)
        {
            if (g_renvoi || !o->isWidgetType()) return false;
            auto* w = static_cast<QWidget*>(o);
            QWidget* focus = QApplication::focusWidget();
            if (focus && w != focus) return false;
            Form* f = formDe(w);
            if (!f || !f->Loaded()) return false;
            // A window of its own that the form carries (the help opened from a box) keeps its keys
            // from the form; a pop-up of one of the form's controls does not.
            QWidget* fenetre = w->window();
            if (f->widgetCree() && fenetre != f->widgetCree()->window() && fenetre->windowType() != Qt::Popup)
                return false;
            bool avale = false;
            protege([&] { avale = traiteCle(f, w, e); });
            return avale;
        }

        // VB's order: the window's KeyDown (with KeyPreview), the control's KeyDown, then the
        // character's KeyPress, window first. A KeyCode set to 0 keeps the key from the control
        // but, as in VB, the character still comes through KeyPress; a KeyAscii set to 0
        // swallows the character, another value replaces it.
        bool traiteCle(Form* f, QWidget* w, QKeyEvent* e)
        {
            const bool presse = e->type() == QEvent::KeyPress;
            const int shift = masqueShift(static_cast<int>(e->modifiers()));
            int code = codeTouche(e->key(), e->modifiers() & Qt::KeypadModifier);
            Control* c = controleDe(w);
            if (presse)
                enfoncees().insert(code);
            else
                enfoncees().remove(code);
            if (presse && shift == 0 && (code == vbKeyReturn || code == vbKeyEscape)) {
                auto* b = boutonSpecial(f, code == vbKeyReturn);
                if (b && !(code == vbKeyReturn && dynamic_cast<CommandButton*>(c))) {
                    b->appuie();
                    return true;
                }
            }
            bool toucheAvalee = false;
            if (code != 0) {
                if (f->KeyPreview() || !c) {
                    if (presse)
                        f->evtKeyDown(code, shift);
                    else
                        f->evtKeyUp(code, shift);
                    toucheAvalee = code == 0;
                }
                if (!toucheAvalee && c && f->Loaded() && c->existe()) {
                    c->declenche(presse ? c->KeyDown : c->KeyUp, code, shift);
                    toucheAvalee = code == 0;
                }
            }
            if (!presse || !f->Loaded()) return toucheAvalee;
            int ascii = codeAscii(e);
            if (ascii != 0) {
                const int original = ascii;
                if (f->KeyPreview() || !c) {
                    f->evtKeyPress(ascii);
                    if (ascii == 0) return true;
                }
                if (c && f->Loaded() && c->existe()) {
                    c->declenche(c->KeyPress, ascii);
                    if (ascii == 0) return true;
                }
                if (ascii != original || toucheAvalee) {
                    // The control gets the character alone, without the key that made it.
                    if (ascii >= 32 && f->Loaded() && controleDe(w) == c) {
                        const QString texte(codepage::cp1252Char(ascii));
                        QKeyEvent caractere(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, texte);
                        g_renvoi = true;
                        QApplication::sendEvent(w, &caractere);
                        g_renvoi = false;
                    }
                    return true;
                }
            }
            if (toucheAvalee) return true;
            // Enter on a focused button presses it, as on Windows.
            if (code == vbKeyReturn && shift == 0) {
                if (auto* b = dynamic_cast<CommandButton*>(c)) {
                    b->appuie();
                    return true;
                }
            }
            return false;
        }

        bool souris(QObject* o, QMouseEvent* e)
        {
            if (!o->isWidgetType()) return false;
            auto* w = static_cast<QWidget*>(o);
            Form* f = formDe(w);
            if (!f || !f->Loaded()) return false;
            Control* c = controleDe(w);
            QWidget* reference = c ? c->widgetCree() : f->zoneClient();
            if (!reference) return false;
            // Only the widget the event is for: not again on its way up to the parents.
            if (c ? (w != reference && !reference->isAncestorOf(w)) : (w != reference)) return false;
            if (c && w != reference && controleDe(w->parentWidget()) != c && w->parentWidget() != reference)
                return false;
            QPointF global = e->globalPosition();
            if (const auto zone = confinementSouris()) {
                global.setX(std::clamp<qreal>(global.x(), zone->left(), zone->right()));
                global.setY(std::clamp<qreal>(global.y(), zone->top(), zone->bottom()));
            }
            const QPointF p = reference->mapFromGlobal(global);
            int bouton = 0;
            const Qt::MouseButtons bs = e->type() == QEvent::MouseMove ? e->buttons() : e->button();
            if (bs & Qt::LeftButton) bouton |= vbLeftButton;
            if (bs & Qt::RightButton) bouton |= vbRightButton;
            if (bs & Qt::MiddleButton) bouton |= vbMiddleButton;
            const int shift = masqueShift(static_cast<int>(e->modifiers()));
            protege([&] {
                if (c) {
                    const double x = p.x() * kTwips / c->echelleSourisX();
                    const double y = p.y() * kTwips / c->echelleSourisY();
                    switch (e->type()) {
                    case QEvent::MouseButtonPress:
                        c->declenche(c->MouseDown, bouton, shift, x, y);
                        break;
                    case QEvent::MouseMove:
                        c->declenche(c->MouseMove, bouton, shift, x, y);
                        break;
                    case QEvent::MouseButtonRelease:
                        c->declenche(c->MouseUp, bouton, shift, x, y);
                        if (c->clicParSouris() && c->existe() && reference->rect().contains(p.toPoint()))
                            c->declenche(c->Click);
                        break;
                    case QEvent::MouseButtonDblClick:
                        c->declenche(c->DblClick);
                        break;
                    default:
                        break;
                    }
                    return;
                }
                const double x = p.x() * kTwips / f->echelleX();
                const double y = p.y() * kTwips / f->echelleY();
                switch (e->type()) {
                case QEvent::MouseButtonPress:
                    f->evtMouse(0, bouton, shift, x, y);
                    break;
                case QEvent::MouseMove:
                    f->evtMouse(1, bouton, shift, x, y);
                    break;
                case QEvent::MouseButtonRelease:
                    f->evtMouse(2, bouton, shift, x, y);
                    if (f->Loaded()) f->evtClick();
                    break;
                case QEvent::MouseButtonDblClick:
                    f->evtDblClick();
                    break;
                default:
                    break;
                }
            });
            return false;
        }
    };

    void changementFocus(QWidget* ancien, QWidget* nouveau)
    {
        if (g_retourFocus) return;
        // The activation runs the windows' Activate and Deactivate, which may unload and free
        // the window left (and its controls): the controls are found afterwards, from widgets
        // still alive.
        const QPointer<QWidget> gardeAncien(ancien);
        const QPointer<QWidget> gardeNouveau(nouveau);
        if (nouveau) {
            if (Form* f = formDe(nouveau)) protege([f] { activeForm(f); });
        }
        Control* a = gardeAncien ? controleDe(gardeAncien.data()) : nullptr;
        Control* n = gardeNouveau ? controleDe(gardeNouveau.data()) : nullptr;
        if (a == n) return;
        protege([&] {
            if (a && n && &a->Parent() == &n->Parent() && n->CausesValidation() && a->Validate) {
                bool annule = false;
                a->declenche(a->Validate, annule);
                if (annule && a->existe()) {
                    g_retourFocus = true;
                    a->widgetCree()->setFocus(Qt::OtherFocusReason);
                    g_retourFocus = false;
                    return;
                }
            }
            if (a && a->existe()) a->declenche(a->LostFocus);
            if (n && n->existe() && QApplication::focusWidget() == nouveau) n->declenche(n->GotFocus);
        });
    }

} // namespace

void installeFiltre()
{
    auto& ex = Execution::get();
    if (ex.filtreInstalle || !qApp) return;
    ex.filtreInstalle = true;
    // The fonts the windows name, on a desktop without the Windows fonts.
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
        { QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"), QStringLiteral("DejaVu Sans Condensed"),
            QStringLiteral("DejaVu Sans") });
    QFont::insertSubstitutions(QStringLiteral("Arial"),
        { QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"), QStringLiteral("DejaVu Sans") });
    QFont::insertSubstitutions(QStringLiteral("Tahoma"),
        { QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans Condensed"),
            QStringLiteral("DejaVu Sans") });
    QFont::insertSubstitutions(QStringLiteral("Courier New"),
        { QStringLiteral("Liberation Mono"), QStringLiteral("Cousine"), QStringLiteral("DejaVu Sans Mono") });
    QFont::insertSubstitutions(QStringLiteral("Times New Roman"),
        { QStringLiteral("Liberation Serif"), QStringLiteral("Tinos"), QStringLiteral("DejaVu Serif") });
    // Owned by the application, which outlives every window.
    auto* filtre = new Filtre;
    filtre->setParent(qApp);
    qApp->installEventFilter(filtre);
    QObject::connect(qApp, &QApplication::focusChanged, qApp, &changementFocus);
}

int codeTouche(int qtKey, bool pave)
{
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return vbKeyF1 + (qtKey - Qt::Key_F1);
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return pave ? vbKeyNumpad0 + (qtKey - Qt::Key_0) : vbKey0 + (qtKey - Qt::Key_0);
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return vbKeyA + (qtKey - Qt::Key_A);
    if (pave && qtKey == Qt::Key_Period) return vbKeyDecimal;
    if (pave && qtKey == Qt::Key_Comma) return vbKeyDecimal;
    for (const auto& t : kTouches) {
        if (t.qt == qtKey) {
            if ((qtKey == Qt::Key_Plus || qtKey == Qt::Key_Minus || qtKey == Qt::Key_Asterisk
                    || qtKey == Qt::Key_Slash)
                && !pave)
                return qtKey == Qt::Key_Plus ? 187 : qtKey == Qt::Key_Minus ? 189 : 0;
            return t.vb;
        }
    }
    // The punctuation whose character code is that of a navigation key ("(" is 40, the code of
    // Down): the code of the key that types it on a French keyboard, so that typing it never
    // moves the cursor.
    if (qtKey >= Qt::Key_Exclam && qtKey <= Qt::Key_Slash) {
        static const int kPonctuation[] = { 223, 51, 51, 186, 192, 49, 52, 53, 219, 220, 187, 188, 54, 190, 191 };
        return kPonctuation[qtKey - Qt::Key_Exclam];
    }
    // Accented letters and other characters: their upper-case code, as a French keyboard gives.
    if (qtKey > 0 && qtKey < 0x10000) {
        const int c = codepage::cp1252Code(QChar(qtKey).toUpper());
        return c > 0 ? c : 0;
    }
    return 0;
}

int toucheQt(int vb)
{
    if (vb >= vbKeyF1 && vb <= vbKeyF1 + 23) return Qt::Key_F1 + (vb - vbKeyF1);
    if (vb >= vbKey0 && vb <= vbKey0 + 9) return Qt::Key_0 + (vb - vbKey0);
    if (vb >= vbKeyNumpad0 && vb <= vbKeyNumpad0 + 9) return Qt::Key_0 + (vb - vbKeyNumpad0);
    if (vb >= vbKeyA && vb <= vbKeyA + 25) return Qt::Key_A + (vb - vbKeyA);
    if (vb == vbKeyDecimal) return Qt::Key_Period;
    for (const auto& t : kTouches) {
        if (t.vb == vb) return t.qt;
    }
    return 0;
}

int masqueShift(int m)
{
    int r = 0;
    if (m & Qt::ShiftModifier) r |= vbShiftMask;
    if (m & Qt::ControlModifier) r |= vbCtrlMask;
    if (m & Qt::AltModifier) r |= vbAltMask;
    return r;
}

int modificateursQt(int masque)
{
    int r = 0;
    if (masque & vbShiftMask) r |= Qt::ShiftModifier;
    if (masque & vbCtrlMask) r |= Qt::ControlModifier;
    if (masque & vbAltMask) r |= Qt::AltModifier;
    return r;
}

bool ToucheEnfoncee(int codeVb)
{
    return enfoncees().contains(codeVb);
}

bool ToucheEnAttente(int codeVb, long hwnd)
{
    if (g_attente) return false;
    installeFiltre();
    Attente a { codeVb, hwnd, false };
    g_attente = &a;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    g_attente = nullptr;
    return a.vue;
}

// Key playing ----------------------------------------------------------------------------------------

namespace {
    void envoie(int qtKey, Qt::KeyboardModifiers mods, const QString& texte, int codeVb)
    {
        QWidget* cible = fenetreCible();
        if (!cible) return;
        // Keys go to the active window; the window system activates a window a moment after
        // it is asked to, and accelerators only work in the active one.
        if (QApplication::activeWindow() != cible) {
            cible->activateWindow();
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
        QWindow* fenetre = cible->windowHandle();
        if (!fenetre) {
            cible->winId();
            fenetre = cible->windowHandle();
        }
        enfoncees().insert(codeVb);
        qt_handleKeyEvent(fenetre, QEvent::KeyPress, qtKey, mods, texte);
        // The press may have closed the window.
        cible = fenetreCible();
        fenetre = cible ? cible->windowHandle() : nullptr;
        if (fenetre) qt_handleKeyEvent(fenetre, QEvent::KeyRelease, qtKey, mods, texte);
        enfoncees().remove(codeVb);
    }

    QString texteDe(int qtKey, Qt::KeyboardModifiers mods)
    {
        if (mods & (Qt::ControlModifier | Qt::AltModifier)) {
            if ((mods & Qt::ControlModifier) && qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
                return QString(QChar(qtKey - Qt::Key_A + 1));
            return {};
        }
        switch (qtKey) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return QStringLiteral("\r");
        case Qt::Key_Escape:
            return QString(QChar(27));
        case Qt::Key_Backspace:
            return QString(QChar(8));
        case Qt::Key_Tab:
            return QStringLiteral("\t");
        case Qt::Key_Space:
            return QStringLiteral(" ");
        default:
            return {};
        }
    }

    void envoieCaractere(QChar ch, Qt::KeyboardModifiers mods)
    {
        int key = ch.toUpper().unicode();
        if (ch.isLetter() && ch.unicode() < 128) key = Qt::Key_A + (ch.toUpper().unicode() - 'A');
        QString texte = (mods & (Qt::ControlModifier | Qt::AltModifier)) ? QString() : QString(ch);
        if ((mods & Qt::ShiftModifier) && !texte.isEmpty()) texte = texte.toUpper();
        envoie(key, mods, texte, codeTouche(key, false));
    }

    int toucheNommee(const QString& nom)
    {
        static const QHash<QString, int> noms = {
            { QStringLiteral("BACKSPACE"), Qt::Key_Backspace },
            { QStringLiteral("BS"), Qt::Key_Backspace },
            { QStringLiteral("BKSP"), Qt::Key_Backspace },
            { QStringLiteral("BREAK"), Qt::Key_Pause },
            { QStringLiteral("CAPSLOCK"), Qt::Key_CapsLock },
            { QStringLiteral("DELETE"), Qt::Key_Delete },
            { QStringLiteral("DEL"), Qt::Key_Delete },
            { QStringLiteral("DOWN"), Qt::Key_Down },
            { QStringLiteral("END"), Qt::Key_End },
            { QStringLiteral("ENTER"), Qt::Key_Return },
            { QStringLiteral("ESC"), Qt::Key_Escape },
            { QStringLiteral("HELP"), Qt::Key_Help },
            { QStringLiteral("HOME"), Qt::Key_Home },
            { QStringLiteral("INSERT"), Qt::Key_Insert },
            { QStringLiteral("INS"), Qt::Key_Insert },
            { QStringLiteral("LEFT"), Qt::Key_Left },
            { QStringLiteral("NUMLOCK"), Qt::Key_NumLock },
            { QStringLiteral("PGDN"), Qt::Key_PageDown },
            { QStringLiteral("PGUP"), Qt::Key_PageUp },
            { QStringLiteral("PRTSC"), Qt::Key_Print },
            { QStringLiteral("RIGHT"), Qt::Key_Right },
            { QStringLiteral("SCROLLLOCK"), Qt::Key_ScrollLock },
            { QStringLiteral("TAB"), Qt::Key_Tab },
            { QStringLiteral("UP"), Qt::Key_Up },
            { QStringLiteral("ADD"), Qt::Key_Plus },
            { QStringLiteral("SUBTRACT"), Qt::Key_Minus },
            { QStringLiteral("MULTIPLY"), Qt::Key_Asterisk },
            { QStringLiteral("DIVIDE"), Qt::Key_Slash },
        };
        if (nom.size() >= 2 && nom[0] == QLatin1Char('F')) {
            bool ok = false;
            const int n = nom.mid(1).toInt(&ok);
            if (ok && n >= 1 && n <= 16) return Qt::Key_F1 + n - 1;
        }
        return noms.value(nom, 0);
    }

    void joue(int qtKey, Qt::KeyboardModifiers mods)
    {
        if (qtKey == Qt::Key_Tab && (mods & Qt::ShiftModifier)) qtKey = Qt::Key_Backtab;
        const bool pave = qtKey == Qt::Key_Plus || qtKey == Qt::Key_Minus || qtKey == Qt::Key_Asterisk
            || qtKey == Qt::Key_Slash;
        if (pave) mods |= Qt::KeypadModifier;
        QString texte = texteDe(qtKey, mods);
        if (pave && !(mods & (Qt::ControlModifier | Qt::AltModifier))) texte = QString(QChar(qtKey));
        envoie(qtKey, mods, texte, codeTouche(qtKey, pave));
    }
} // namespace

void appuieTouche(int codeVb, int shift, const QString& texte)
{
    const int qtKey = toucheQt(codeVb);
    Qt::KeyboardModifiers mods(modificateursQt(shift));
    if (codeVb >= vbKeyNumpad0 && codeVb <= vbKeyDivide) mods |= Qt::KeypadModifier;
    QString t = texte;
    if (t.isNull()) {
        t = texteDe(qtKey, mods);
        if (t.isEmpty() && !(mods & (Qt::ControlModifier | Qt::AltModifier))) {
            if (codeVb >= vbKeyA && codeVb < vbKeyA + 26)
                t = QString(QChar((mods & Qt::ShiftModifier) ? codeVb : codeVb + 32));
            else if (codeVb >= vbKey0 && codeVb < vbKey0 + 10)
                t = QString(QChar(codeVb));
            else if (codeVb >= vbKeyNumpad0 && codeVb < vbKeyNumpad0 + 10)
                t = QString(QChar('0' + codeVb - vbKeyNumpad0));
        }
    }
    envoie(qtKey, mods, t, codeVb);
}

void tape(const QString& texte)
{
    for (QChar ch : texte) {
        if (ch == QLatin1Char('\r') || ch == QLatin1Char('\n'))
            joue(Qt::Key_Return, {});
        else if (ch == QLatin1Char('\t'))
            joue(Qt::Key_Tab, {});
        else
            envoieCaractere(ch, ch.isUpper() ? Qt::ShiftModifier : Qt::NoModifier);
        // The events a key leaves behind run before the next key, as between a typist's keys:
        // the file box's completion follows the folders typed one by one, and would otherwise
        // keep a stale list open that takes the final Enter.
        QCoreApplication::processEvents();
    }
}

namespace {
    using Coup = std::function<void()>;

    // The keys of a string, checked whole before any is played.
    QList<Coup> analyse(const QString& s)
    {
        QList<Coup> coups;
        Qt::KeyboardModifiers mods;
        auto apres = [&] { mods = {}; };
        for (qsizetype i = 0; i < s.size(); ++i) {
            const QChar ch = s[i];
            if (ch == QLatin1Char('+')) {
                mods |= Qt::ShiftModifier;
                continue;
            }
            if (ch == QLatin1Char('^')) {
                mods |= Qt::ControlModifier;
                continue;
            }
            if (ch == QLatin1Char('%')) {
                mods |= Qt::AltModifier;
                continue;
            }
            if (ch == QLatin1Char('~')) {
                coups.append([mods] { joue(Qt::Key_Return, mods); });
                apres();
                continue;
            }
            if (ch == QLatin1Char('(')) {
                // The modifiers hold for every key of the group.
                const qsizetype fin = s.indexOf(QLatin1Char(')'), i + 1);
                if (fin < 0) vb::leveErreur(vb::ErrAppelIncorrect, {}, QStringLiteral("SendKeys"));
                for (QChar g : s.mid(i + 1, fin - i - 1))
                    coups.append([g, mods] { envoieCaractere(g, mods); });
                i = fin;
                apres();
                continue;
            }
            if (ch == QLatin1Char('{')) {
                // "{{}" and "{}}" name the braces themselves.
                qsizetype fin = s.indexOf(QLatin1Char('}'), i + 2);
                if (i + 1 < s.size() && s[i + 1] == QLatin1Char('}'))
                    fin = i + 2 < s.size() && s[i + 2] == QLatin1Char('}') ? i + 2 : -1;
                if (fin < 0) vb::leveErreur(vb::ErrAppelIncorrect, {}, QStringLiteral("SendKeys"));
                const QString contenu = s.mid(i + 1, fin - i - 1);
                QString nom = contenu;
                int fois = 1;
                const qsizetype blanc = contenu.lastIndexOf(QLatin1Char(' '));
                if (blanc > 0) {
                    bool ok = false;
                    fois = contenu.mid(blanc + 1).toInt(&ok);
                    if (!ok) vb::leveErreur(vb::ErrAppelIncorrect, {}, QStringLiteral("SendKeys"));
                    nom = contenu.left(blanc);
                }
                const int touche = toucheNommee(nom.toUpper());
                if (!touche && nom.size() != 1) vb::leveErreur(vb::ErrAppelIncorrect, {}, QStringLiteral("SendKeys"));
                const QChar caractere = nom.isEmpty() ? QChar() : nom[0];
                for (int k = 0; k < fois; ++k) {
                    if (touche)
                        coups.append([touche, mods] { joue(touche, mods); });
                    else
                        coups.append([caractere, mods] { envoieCaractere(caractere, mods); });
                }
                i = fin;
                apres();
                continue;
            }
            if (ch == QLatin1Char(')') || ch == QLatin1Char('}'))
                vb::leveErreur(vb::ErrAppelIncorrect, {}, QStringLiteral("SendKeys"));
            coups.append([ch, mods] { envoieCaractere(ch, mods); });
            apres();
        }
        return coups;
    }

    // Keys sent without waiting are played when the events run, as queued input is.
    constexpr QEvent::Type kEvenementTouches = static_cast<QEvent::Type>(QEvent::User + 77);

    class EvenementTouches : public QEvent
    {
    public:
        explicit EvenementTouches(QList<Coup> c)
            : QEvent(kEvenementTouches)
            , coups(std::move(c))
        {
        }
        QList<Coup> coups;
    };

    class Joueur : public QObject
    {
    public:
        bool event(QEvent* e) override
        {
            if (e->type() != kEvenementTouches) return QObject::event(e);
            for (const Coup& c : static_cast<EvenementTouches*>(e)->coups)
                protege(c);
            return true;
        }
    };
    void differe(QList<Coup> coups)
    {
        static Joueur* joueur = new Joueur;
        QCoreApplication::postEvent(joueur, new EvenementTouches(std::move(coups)));
    }
} // namespace

void SendKeys(const QString& s, bool attendre)
{
    QList<Coup> coups = analyse(s);
    if (attendre || !QCoreApplication::instance()) {
        for (const Coup& c : coups)
            c();
        return;
    }
    differe(std::move(coups));
}

void SimuleClic(Control& c)
{
    QWidget* w = c.widget();
    if (!w) return;
    // Played when the events run, as posted messages are; the press gives the focus to a
    // control that takes it by click, as Windows does.
    QPointer<QWidget> cible(w);
    differe({ [cible] {
        if (!cible) return;
        if (cible->focusPolicy() & Qt::ClickFocus) cible->setFocus(Qt::MouseFocusReason);
        if (!cible) return;
        const QPointF local(1, 1);
        const QPointF global = cible->mapToGlobal(local);
        QMouseEvent presse(
            QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(cible, &presse);
        if (!cible) return;
        QMouseEvent relache(
            QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(cible, &relache);
    } });
}

} // namespace forms
