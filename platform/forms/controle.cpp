/*
 * Implements what every control shares, by mapping Visual Basic style properties onto a Qt widget
 * that the form creates on demand. Most accessors go through widget(), which asks the form to load
 * when no widget exists yet, so even reading a property can trigger loading. creeDans attaches a
 * widget, remplaceWidget swaps it, and detruit drops it and resets the fields, while the Control
 * object lives on. A marker property on each widget leads from Qt objects back to their control.
 * Container links are kept on both sides, and they also decide the scale in which coordinates are
 * expressed.
 */
#include "platform/forms/controle.h"

#include <QApplication>
#include <QColor>
#include <QFont>
#include <QPalette>
#include <QTimer>
#include <QWidget>

#include "platform/forms/interne.h"
#include "platform/forms/tableau.h"
#include "platform/vb/numeroserreur.h"

namespace forms {

namespace {
    // Key of the dynamic property that holds the owning Control's address as an integer. Zero
    // means the widget has been cut off from its control.
    const char* kPropriete = "vz_controle";

    // The Windows 2000 standard scheme, so that windows look the same on every desktop.
    QColor couleurSysteme(int index)
    {
        // An index not listed takes the button face colour, through the default label.
        switch (index) {
        case 0x05: // window background
        case 0x0E: // highlight text
        case 0x14: // 3-D highlight
            return QColor(255, 255, 255);
        case 0x08: // window text
        case 0x12: // button text
        case 0x15: // 3-D dark shadow
        case 0x07: // menu text
            return QColor(0, 0, 0);
        case 0x0D: // highlight
            return QColor(10, 36, 106);
        case 0x10: // button shadow
        case 0x11: // grey text
            return QColor(128, 128, 128);
        case 0x0C: // application workspace
            return QColor(128, 128, 128);
        case 0x16: // 3-D light
        case 0x0F: // button face
        case 0x04: // menu
        default:
            return QColor(212, 208, 200);
        }
    }
} // namespace

QColor couleurQt(long vb)
{
    // The high bit marks a system colour whose index is the low byte: 0x8000000F gives index 0x0F,
    // hence 212, 208, 200.
    if (vb & 0x80000000L) return couleurSysteme(static_cast<int>(vb & 0xFF));
    // Plain colours keep red in the lowest byte: 0xFF8000 gives red 0, green 128, blue 255.
    return QColor(
        static_cast<int>(vb & 0xFF), static_cast<int>((vb >> 8) & 0xFF), static_cast<int>((vb >> 16) & 0xFF));
}

// Packs the channels back in the same order. A system colour does not survive the round trip:
// 0x8000000F comes back as 0xC8D0D4, which is why the setters store the original number.
long couleurVb(const QColor& c)
{
    return static_cast<long>(c.red()) | (static_cast<long>(c.green()) << 8)
        | (static_cast<long>(c.blue()) << 16);
}

namespace {
    // A widget may outlive its control until Qt frees it: nothing it does may reach the
    // control any more.
    void coupe(QWidget* w)
    {
        // The marker goes to zero first, so controleDe passes over this widget. Connections that
        // have the widget as receiver, from itself or its descendants, are then dropped, and
        // descendant timers are stopped so that none fires later.
        marqueWidget(w, nullptr);
        QObject::disconnect(w, nullptr, w, nullptr);
        for (QObject* o : w->findChildren<QObject*>()) {
            QObject::disconnect(o, nullptr, w, nullptr);
            if (auto* t = qobject_cast<QTimer*>(o)) t->stop();
        }
    }
} // namespace

void marqueWidget(QWidget* w, Control* c)
{
    w->setProperty(kPropriete, QVariant::fromValue(reinterpret_cast<quintptr>(c)));
}

Control* controleDe(const QObject* o)
{
    // Climbs from the object to the nearest ancestor with a non-zero marker, so an inner part of a
    // composite widget resolves to its control. A zero marker doesn't end the climb, but a form's
    // window does, once its own marker has been looked at.
    for (; o; o = o->parent()) {
        const QVariant v = o->property(kPropriete);
        if (v.isValid()) {
            auto* c = reinterpret_cast<Control*>(v.value<quintptr>());
            if (c) return c;
        }
        if (dynamic_cast<const FenetreWidget*>(o)) return nullptr;
    }
    return nullptr;
}

Form* formDe(const QObject* o)
{
    for (; o; o = o->parent()) {
        if (auto* f = dynamic_cast<const FenetreWidget*>(o)) return f->form();
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------------

Control::Occupation::Occupation(Form* f)
    : form(f)
{
    // A counter rather than a flag, so that nested guards on one form balance out. A null form is
    // accepted and counts nothing.
    if (form) ++form->m_occupation;
}

Control::Occupation::~Occupation()
{
    if (form) --form->m_occupation;
}

Control::Control(Form* form, const QString& name)
    : m_form(form)
    , m_name(name)
{
    form->inscrit(this);
}

// Unlike the constructor above, this one does not register with the form; the destructor relies on
// m_tableau to know whether there is a registration to undo.
Control::Control(const Emplacement& e)
    : m_form(e.form)
    , m_name(e.name)
    , m_index(e.index)
    , m_tableau(e.tableau)
{
}

Control::~Control()
{
    // Links are cut before anything else, so that neither the container nor the contained controls
    // keep a pointer to this object.
    quitteConteneur();
    if (!m_tableau)
        m_form->desinscrit(this);
    else
        m_form->retireTabulation(this);
    if (m_widget) {
        coupe(m_widget);
        // deleteLater postpones the deletion to the event loop, because the widget may still be
        // handling an event. On a form already unloaded, the widget is just cut off.
        if (m_form && m_form->m_etat != Form::Etat::Decharge) {
            m_form->retireTabulation(this);
            m_widget->hide();
            m_widget->deleteLater();
        }
    }
}

long Control::hWnd() const
{
    // This is the widget's address converted to a number, not a native window handle.
    return static_cast<long>(reinterpret_cast<quintptr>(widget()));
}

QWidget* Control::widget() const
{
    if (!m_widget) m_form->assureCharge();
    return m_widget.data();
}

void Control::creeDans(QWidget* parent)
{
    QWidget* w = creeWidget(parent);
    // Set before the steps below, so that a call to widget() from one of them finds the widget
    // instead of asking the form to load again.
    m_widget = w;
    // An element of a control array is named with its index: name cmd with index 2 gives "cmd(2)".
    // A negative index means no array suffix.
    w->setObjectName(m_index >= 0 ? QStringLiteral("%1(%2)").arg(m_name).arg(m_index) : m_name);
    marqueWidget(w, this);
    sortDuConteneur();
    m_form->ajouteTabulation(this);
    connecte();
    // A menu's drop-down list shows only when it is dropped: shown here, the menus of a window
    // loaded before it is shown would drop down, empty, and take the keyboard and the mouse from
    // the menu the user opens next.
    if (w->windowType() != Qt::Popup) w->setVisible(true);
}

void Control::remplaceWidget(QWidget* nouveau)
{
    QWidget* ancien = m_widget.data();
    if (ancien) {
        nouveau->setParent(ancien->parentWidget());
        nouveau->setGeometry(ancien->geometry());
        nouveau->setFont(ancien->font());
        nouveau->setToolTip(ancien->toolTip());
        // WA_ForceDisabled tells whether the widget itself was disabled; isEnabled() would also be
        // false because of a disabled parent, and that state would then stick to the new widget.
        nouveau->setEnabled(!ancien->testAttribute(Qt::WA_ForceDisabled));
        // Needed after setParent, which hides the widget.
        nouveau->setVisible(!ancien->isHidden());
        coupe(ancien);
        ancien->hide();
        ancien->deleteLater();
    }
    m_widget = nouveau;
    nouveau->setObjectName(m_index >= 0 ? QStringLiteral("%1(%2)").arg(m_name).arg(m_index) : m_name);
    marqueWidget(nouveau, this);
    connecte();
    m_form->ordonneTabulation();
}

void Control::detruit()
{
    if (m_widget) {
        coupe(m_widget);
        m_widget->hide();
        // Placed in a container of another window, the widget would outlive its own window
        // there: it goes with it.
        if (m_container && &m_container->Parent() != m_form) m_widget->deleteLater();
    }
    m_widget = nullptr;
    reinitialise();
}

void Control::sortDuConteneur()
{
    if (m_container) m_container->m_contenus.removeAll(this);
    m_container = nullptr;
}

void Control::quitteConteneur()
{
    // The contained controls lose their link but are not reparented here; their coordinates go
    // back to the form's scale.
    sortDuConteneur();
    for (Control* c : std::as_const(m_contenus))
        c->m_container = nullptr;
    m_contenus.clear();
}

void Control::reinitialise()
{
    quitteConteneur();
    m_tag.clear();
    m_tabStop = true;
    m_causesValidation = true;
    m_helpContextId = 0;
    m_mousePointer = 0;
    m_foreColor = m_backColor = -1;
    m_align = -1;
}

void Control::copieDe(const Control& m)
{
    QWidget* w = widget();
    QWidget* mw = m.widget();
    // The container comes first because geometry is relative to the parent widget. Visibility and
    // alignment are not copied.
    if (m.m_container) Container(*m.m_container);
    w->setGeometry(mw->geometry());
    w->setFont(mw->font());
    w->setPalette(mw->palette());
    w->setEnabled(!mw->testAttribute(Qt::WA_ForceDisabled));
    w->setToolTip(mw->toolTip());
    w->setFocusPolicy(mw->focusPolicy());
    m_tag = m.m_tag;
    m_tabStop = m.m_tabStop;
    m_causesValidation = m.m_causesValidation;
    m_helpContextId = m.m_helpContextId;
    m_foreColor = m.m_foreColor;
    m_backColor = m.m_backColor;
    m_mousePointer = m.m_mousePointer;
}

// Geometry ---------------------------------------------------------------------------------------

double Control::echelleX() const
{
    if (m_container) return m_container->echelleInterieureX();
    return m_form->echelleX();
}

double Control::echelleY() const
{
    if (m_container) return m_container->echelleInterieureY();
    return m_form->echelleY();
}

double Control::Left() const
{
    // Pixels become twips, then units of the container or form. A widget at pixel 10 reads 10 *
    // kTwips with a scale of 1, and 10 with a scale equal to kTwips.
    return widget()->x() * double(kTwips) / echelleX();
}
double Control::Top() const
{
    return widget()->y() * double(kTwips) / echelleY();
}
double Control::Width() const
{
    return widget()->width() * double(kTwips) / echelleX();
}
double Control::Height() const
{
    return widget()->height() * double(kTwips) / echelleY();
}

void Control::Left(double v)
{
    Move(v);
}
void Control::Top(double v)
{
    Move(Left(), v);
}
void Control::Width(double v)
{
    // Move always applies a left position, so the current one is read and passed back.
    Move(Left(), Top(), v);
}
void Control::Height(double v)
{
    Move(Left(), Top(), Width(), v);
}

void Control::Move(double left, double top, double width, double height)
{
    QWidget* w = widget();
    const double ex = echelleX();
    const double ey = echelleY();
    QRect r = w->geometry();
    // moveLeft and moveTop shift the rectangle without changing its size, as setLeft and setTop
    // would. Dimensions equal to kAbsent stay as they are, and negative sizes become 0.
    r.moveLeft(enPixels(left * ex));
    if (top != kAbsent) r.moveTop(enPixels(top * ey));
    if (width != kAbsent) r.setWidth(std::max(0, enPixels(width * ex)));
    if (height != kAbsent) r.setHeight(std::max(0, enPixels(height * ey)));
    w->setGeometry(r);
    // Moving or resizing an aligned control changes the room left for the others, so the form lays
    // them out again.
    if (Align() != 0) m_form->placeAlignes();
}

bool Control::Visible() const
{
    // isHidden reflects the control's own setting, so a control can be Visible while its window is
    // not yet shown.
    return !widget()->isHidden();
}
void Control::Visible(bool v)
{
    widget()->setVisible(v);
    if (Align() != 0) m_form->placeAlignes();
}

bool Control::Enabled() const
{
    return !widget()->testAttribute(Qt::WA_ForceDisabled);
}
void Control::Enabled(bool v)
{
    widget()->setEnabled(v);
}

int Control::TabIndex() const
{
    // Called for its effect: the control enters the tab order when its widget is created.
    widget();
    return m_form->positionTabulation(this);
}

void Control::TabIndex(int v)
{
    widget();
    m_form->nouvelleTabulation(this, v);
}

void Control::TabStop(bool v)
{
    m_tabStop = v;
    QWidget* w = widget();
    // A widget that takes no focus must not start to; the value is still remembered. Otherwise,
    // False leaves focus by click and removes focus by Tab.
    if (w->focusPolicy() == Qt::NoFocus) return;
    w->setFocusPolicy(v ? Qt::StrongFocus : Qt::ClickFocus);
}

QString Control::ToolTipText() const
{
    return widget()->toolTip();
}
void Control::ToolTipText(const QString& v)
{
    widget()->setToolTip(v);
}

long Control::ForeColor() const
{
    return m_foreColor >= 0 || (m_foreColor & 0x80000000L) ? m_foreColor : couleurs::vbButtonText;
}

void Control::ForeColor(long v)
{
    m_foreColor = v;
    QWidget* w = widget();
    QPalette p = w->palette();
    // Widgets draw their text with different palette roles, so all three are set.
    p.setColor(QPalette::WindowText, couleurQt(v));
    p.setColor(QPalette::ButtonText, couleurQt(v));
    p.setColor(QPalette::Text, couleurQt(v));
    w->setPalette(p);
}

long Control::BackColor() const
{
    return m_backColor >= 0 || (m_backColor & 0x80000000L) ? m_backColor : couleurs::vbButtonFace;
}

void Control::BackColor(long v)
{
    m_backColor = v;
    QWidget* w = widget();
    QPalette p = w->palette();
    p.setColor(QPalette::Window, couleurQt(v));
    p.setColor(QPalette::Base, couleurQt(v));
    p.setColor(QPalette::Button, couleurQt(v));
    w->setPalette(p);
    // Without this, Qt lets a plain child widget show its parent's background.
    w->setAutoFillBackground(true);
}

void Control::MousePointer(int v)
{
    m_mousePointer = v;
    QWidget* w = widget();
    switch (v) {
    case vbHourglass:
        w->setCursor(Qt::WaitCursor);
        break;
    case vbSizeWE:
        w->setCursor(Qt::SizeHorCursor);
        break;
    case vbSizeNS:
        w->setCursor(Qt::SizeVerCursor);
        break;
    case vbCrosshair:
        w->setCursor(Qt::CrossCursor);
        break;
    case vbIbeam:
        w->setCursor(Qt::IBeamCursor);
        break;
    case vbArrow:
        w->setCursor(Qt::ArrowCursor);
        break;
    default:
        // Any other value makes the widget follow its parent's cursor, though MousePointer keeps
        // the number given.
        w->unsetCursor();
    }
}

QFont Control::police() const
{
    return widget()->font();
}
void Control::police(const QFont& f)
{
    widget()->setFont(f);
}

QString Control::FontName() const
{
    return police().family();
}
double Control::FontSize() const
{
    // Qt returns -1 here when the font's size was set in pixels.
    return police().pointSizeF();
}
bool Control::FontBold() const
{
    return police().bold();
}
bool Control::FontItalic() const
{
    return police().italic();
}
bool Control::FontUnderline() const
{
    return police().underline();
}

void Control::FontName(const QString& v)
{
    QFont f = police();
    f.setFamily(v);
    police(f);
}

void Control::FontSize(double v)
{
    QFont f = police();
    f.setPointSizeF(v);
    police(f);
}

void Control::FontBold(bool v)
{
    QFont f = police();
    f.setBold(v);
    police(f);
}

void Control::FontItalic(bool v)
{
    QFont f = police();
    f.setItalic(v);
    police(f);
}

void Control::FontUnderline(bool v)
{
    QFont f = police();
    f.setUnderline(v);
    police(f);
}

void Control::Align(int v)
{
    // Values 0 to 4 are accepted; 5 raises the error before m_align or the layout changes.
    if (v < 0 || v > 4) vb::leveErreur(vb::ErrValeurPropriete, {}, m_name);
    widget();
    m_align = v;
    m_form->placeAlignes();
}

void Control::Container(Control& c)
{
    QWidget* w = widget();
    // Geometry and visibility are saved because setParent moves the widget to the new parent's
    // origin and hides it. The pixel position is kept, so Left and Top can read differently if the
    // new container has another scale.
    const QRect r = w->geometry();
    const bool visible = !w->isHidden();
    w->setParent(c.zoneClient());
    w->setGeometry(r);
    w->setVisible(visible);
    // Leaving the old container before the append keeps a control from being listed twice when it
    // is given the same container again.
    sortDuConteneur();
    m_container = &c;
    c.m_contenus.append(this);
    conteneurChange();
}

void Control::SetFocus()
{
    QWidget* w = widget();
    // Stricter than Visible and Enabled: isVisible and isEnabled also depend on the ancestors, so
    // a control on a hidden window raises the error.
    if (!w->isVisible() || !w->isEnabled()) vb::leveErreur(vb::ErrAppelIncorrect, {}, m_name);
    QWidget* fenetre = w->window();
    if (!fenetre->isActiveWindow()) {
        fenetre->activateWindow();
        QApplication::setActiveWindow(fenetre);
    }
    activeForm(m_form);
    w->setFocus(Qt::OtherFocusReason);
}

namespace {
    bool g_focusEnPassage = false;
}

bool focusEnPassage()
{
    return g_focusEnPassage;
}

// Passes the focus through another control on its way here, with focusEnPassage() true for the
// whole trip.
void Control::SetFocusPar(Control& via)
{
    // The former value is restored rather than false, on both the normal and the exception path,
    // so that a nested call doesn't end the outer passage.
    const bool avant = g_focusEnPassage;
    g_focusEnPassage = true;
    try {
        via.SetFocus();
        // Handlers run by the first focus change may have removed, hidden or disabled this
        // control, in which case the focus stays where it is.
        if (existe() && Visible() && Enabled()) SetFocus();
    } catch (...) {
        g_focusEnPassage = avant;
        throw;
    }
    g_focusEnPassage = avant;
}

void Control::Refresh()
{
    // repaint draws at once, whereas update would wait for the event loop.
    widget()->repaint();
}

void Control::ZOrder(int position)
{
    // Position 0 brings the control to the front and any other value sends it to the back, among
    // widgets of the same parent.
    if (position == 0)
        widget()->raise();
    else
        widget()->lower();
}

} // namespace forms
