/*
 * Runs VB-style windows on top of Qt widgets. A Form keeps its own state and, the first time
 * something needs the window, builds a FenetreWidget holding an inner client area for the controls
 * and the drawing. Loading builds the widgets, applies the design and then runs Form_Load;
 * unloading asks the handlers first, then takes the widgets apart, after which the same Form can
 * be loaded again. Qt's close, move, resize and activation events reach FenetreWidget, which turns
 * them into Form calls. The object returned by Execution::get() holds the lists of forms that
 * loading, modal display, unloading and destruction must keep in step.
 */
#include "platform/forms/fenetre.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScopeGuard>
#include <QScreen>
#include <utility>

#include "platform/forms/interne.h"
#include "platform/forms/mdi.h"
#include "platform/forms/menu.h"
#include "platform/forms/surface.h"
#include "platform/forms/tableau.h"
#include "platform/vb/numeroserreur.h"

namespace forms {

namespace {

    // The inner area paints the window's picture and its persistent image, then lets the
    // window paint.
    class ZoneClient : public QWidget
    {
    public:
        explicit ZoneClient(QWidget* parent)
            : QWidget(parent)
        {
            // Qt then fills the area from the Window colour of its palette, which is the colour
            // BackColor sets.
            setAutoFillBackground(true);
        }

    protected:
        void paintEvent(QPaintEvent*) override
        {
            Form* f = formDe(this);
            // Dessin() loads a form that is not loaded, so without this test a late paint during
            // an unload could build the window again.
            if (!f || !f->Loaded()) return;
            QPainter p(this);
            f->Dessin().peintSur(p);
        }
    };

} // namespace

// Gives the number of twips in one unit of a scale mode. An inch is 1440 twips and a point 20, so
// an inch holds 72 points. Characters are the only unit that differs by axis, 120 across and 240
// down. Modes without a case count as one twip per unit, which is also what echelleX and echelleY
// get for a user scale whose size is zero.
double twipsParUnite(int mode, bool horizontal)
{
    switch (mode) {
    case vbPoints:
        return 20;
    case vbPixels:
        return kTwips;
    case vbCharacters:
        return horizontal ? 120 : 240;
    case vbInches:
        return 1440;
    case vbMillimeters:
        return 1440 / 25.4;
    case vbCentimeters:
        return 1440 / 2.54;
    default:
        return 1;
    }
}

// Thickness in pixels of the frame on one side; callers count it twice per axis. The window's
// stored size includes this frame, while the Qt widget's size does not.
int bordure(int borderStyle)
{
    switch (borderStyle) {
    case vbBSNone:
        return 0;
    case vbSizable:
    case vbSizableToolWindow:
        return 4;
    default:
        return 3;
    }
}

// Height in pixels of the title bar, counted once and in addition to the frame. A sizable window
// 227 pixels high leaves 227 - 2 * 4 - 19 = 200 for the widget.
int hauteurTitre(int borderStyle)
{
    switch (borderStyle) {
    case vbBSNone:
        return 0;
    case vbFixedToolWindow:
    case vbSizableToolWindow:
        return 16;
    default:
        return 19;
    }
}

// ---------------------------------------------------------------------------------------------

FenetreWidget::FenetreWidget(Form* form)
    : m_form(form)
    , m_client(new ZoneClient(this))
{
    // Closing must not free the widget, since the Form owns it until termineDechargement hands it
    // over.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    m_client->setObjectName(QStringLiteral("client"));
}

// Makes the menu bar only when asked to, so with cree false the result may be null. The bar stays
// inside the window rather than going to the system's own menu bar, because placeClient reserves
// room for it.
QMenuBar* FenetreWidget::barreMenus(bool cree)
{
    if (!m_barre && cree) {
        m_barre = new QMenuBar(this);
        m_barre->setNativeMenuBar(false);
        m_barre->show();
        placeClient();
    }
    return m_barre;
}

int FenetreWidget::hauteurMenus() const
{
    // A bar without entries takes no room, so the client area then starts at the very top.
    return (m_barre && !m_barre->actions().isEmpty()) ? 19 : 0;
}

// Splits the widget between the menu bar and the client area, then lays out the aligned controls
// again because their space has changed. It has to run after any change to the widget's size or to
// the height of the menus.
void FenetreWidget::placeClient()
{
    const int hm = hauteurMenus();
    if (m_barre) m_barre->setGeometry(0, 0, width(), hm);
    m_client->setGeometry(0, hm, width(), height() - hm);
    if (m_form && m_form->Loaded()) m_form->placeAlignes();
}

bool FenetreWidget::event(QEvent* e)
{
    // While Show activates the window itself, this path stays silent and Show calls activeForm
    // after the dispatch, so the activation is not handled twice.
    if (e->type() == QEvent::WindowActivate && m_form && !Execution::get().activationParShow)
        protege([&] { activeForm(m_form); });
    return QWidget::event(e);
}

void FenetreWidget::closeEvent(QCloseEvent* e)
{
    // The run time decides: QueryUnload may refuse, and the widget is freed by Unload.
    e->ignore();
    Form* f = m_form;
    // A close that arrives while the form is still loading with code running in it is dropped;
    // unloading then would take the widgets away from under that code.
    if (!f || (f->occupe() && f->enChargement())) return;
    protege([f] { Unload(*f, vbFormControlMenu); });
}

void FenetreWidget::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    placeClient();
    // The size is read back before Form_Resize runs, so the handler sees the new Width and Height.
    // Hidden windows raise no Form_Resize here; Show raises the first one.
    if (m_form) m_form->noteGeometrie();
    if (m_form && m_form->Loaded() && isVisible()) protege([this] { m_form->evtResize(); });
}

void FenetreWidget::moveEvent(QMoveEvent* e)
{
    QWidget::moveEvent(e);
    if (m_form) m_form->noteGeometrie();
}

// Docks the aligned controls against the edges of the client area, in design order, each taking
// its strip from what the earlier ones left. In a 200 by 100 area, a top control 20 high leaves
// rows 20 to 99; a bottom control 10 high then goes to row 90 and leaves rows 20 to 89. The order
// of the design therefore decides who gets the corners.
void Form::placeAlignes()
{
    if (!m_widget) return;
    QRect reste = m_widget->client()->rect();
    for (const Design& d : m_design) {
        QList<Control*> liste;
        if (d.controle)
            liste.append(d.controle);
        else
            liste = d.tableau->elementsParCreation();
        for (Control* c : liste) {
            QWidget* w = c->widgetCree();
            const int a = c->Align();
            // Hidden controls give up their strip, and controls placed in another container are
            // left alone since the coordinates here are those of the client area.
            if (!w || a == 0 || w->isHidden() || w->parentWidget() != m_widget->client()) continue;
            switch (a) {
            case 1:
                w->setGeometry(reste.left(), reste.top(), reste.width(), w->height());
                reste.setTop(reste.top() + w->height());
                break;
            case 2:
                // QRect's bottom is the last row inside the rectangle, not the one after it, hence
                // the + 1 here; the right edge below works the same way.
                w->setGeometry(reste.left(), reste.bottom() + 1 - w->height(), reste.width(), w->height());
                reste.setBottom(reste.bottom() - w->height());
                break;
            case 3:
                w->setGeometry(reste.left(), reste.top(), w->width(), reste.height());
                reste.setLeft(reste.left() + w->width());
                break;
            default:
                w->setGeometry(reste.right() + 1 - w->width(), reste.top(), w->width(), reste.height());
                reste.setRight(reste.right() - w->width());
                break;
            }
        }
    }
    // The area for child windows gets whatever the docked controls left.
    if (auto* mdi = dynamic_cast<MDIForm*>(this)) {
        if (QWidget* zone = mdi->zoneMdi()) zone->setGeometry(reste);
    }
}

void Form::noteGeometrie()
{
    // A size set by the code stays as given while the window keeps it; one the user or the
    // window system made is read back, in whole pixels as VB gives it.
    if (m_placement || !m_widget) return;
    const int b = bordure(m_borderStyle);
    const int t = hauteurTitre(m_borderStyle);
    // The comparison is made in pixels, so a width in twips that falls between two pixels survives
    // as long as the widget still matches it. On a mismatch the frame is added back: a sizable
    // window whose widget is 200 pixels wide becomes 208 pixels, stored in twips.
    if (enPixels(m_width) - 2 * b != m_widget->width())
        m_width = (m_widget->width() + 2 * b) * double(kTwips);
    if (enPixels(m_height) - 2 * b - t != m_widget->height())
        m_height = (m_widget->height() + 2 * b + t) * double(kTwips);
    // Inside an MDI frame the widget's position is relative to its subwindow, so it says nothing
    // about the form's own Left and Top.
    if (m_widget->isWindow()) {
        if (enPixels(m_left) != m_widget->x()) m_left = m_widget->x() * double(kTwips);
        if (enPixels(m_top) != m_widget->y()) m_top = m_widget->y() * double(kTwips);
    }
}

// ---------------------------------------------------------------------------------------------

Form::Form(const QString& name)
    : m_name(name)
    , m_caption(name)
{
}

// Removes the form from the run time's lists so that none keeps a pointer to it. The unload comes
// first because it may itself put the form in aLiberer, which is then cleared below.
Form::~Form()
{
    if (Loaded()) {
        termineDechargement();
    }
    auto& ex = Execution::get();
    ex.charges.removeAll(this);
    ex.historique.removeAll(this);
    ex.modales.removeAll(this);
    ex.possedees.removeAll(this);
    ex.aLiberer.removeAll(this);
    ex.quarantaine.removeAll(this);
    for (auto it = ex.parDefaut.begin(); it != ex.parDefaut.end();) {
        if (it.value() == this)
            it = ex.parDefaut.erase(it);
        else
            ++it;
    }
    if (ex.active == this) ex.active = nullptr;
}

// Each design entry holds either a control or a control array, with the other pointer null. The
// order of registration is the design order used for docking, for Controls() and for the initial
// tab order.
void Form::inscrit(Control* c)
{
    m_design.append({ c, nullptr });
}
void Form::inscrit(ControlArrayBase* t)
{
    m_design.append({ nullptr, t });
}
void Form::desinscrit(const void* membre)
{
    m_design.removeIf([membre](const Design& d) { return d.controle == membre || d.tableau == membre; });
    m_tabulation.removeAll(static_cast<Control*>(const_cast<void*>(membre)));
}

// Loads the form on first use, as VB does when a property of an unloaded form needs its window. It
// is const so that getters can call it, yet it may run Form_Load. While the form is loading it
// does nothing.
void Form::assureCharge() const
{
    if (m_etat == Etat::Decharge) const_cast<Form*>(this)->charge();
}

QWidget* Form::widget()
{
    assureCharge();
    return m_widget.get();
}

// Returns the widget as it stands, possibly null, without causing a load; widget() is the one that
// loads.
QWidget* Form::widgetCree() const
{
    return m_widget.get();
}

QWidget* Form::zoneClient() const
{
    assureCharge();
    return m_widget ? m_widget->client() : nullptr;
}

long Form::hWnd()
{
    assureCharge();
    // The value is a counter taken at load time, not a native window handle, and it changes with
    // every load.
    return m_hwnd;
}

void Load(Form& f)
{
    f.charge();
}

// Builds the window and runs the design code and Form_Load. A form that is loaded or loading is
// left as it is, so calls made from Construit or Form_Load do not start a second load.
void Form::charge()
{
    if (m_etat != Etat::Decharge) return;
    auto& ex = Execution::get();
    installeFiltre();
    installeFenetresPropres();
    // The state changes before any widget exists, so that whatever calls assureCharge from here on
    // returns at once instead of loading again.
    m_etat = Etat::Chargement;
    m_hwnd = ++ex.prochainHwnd;
    m_affichee = false;
    m_sansActivation = false;
    m_widget = std::make_unique<FenetreWidget>(this);
    m_widget->setObjectName(m_name);
    m_surface = std::make_unique<Surface>(this, m_widget->client());
    ex.charges.append(this);
    if (auto* mdi = dynamic_cast<MDIForm*>(this)) mdi->creeZone();
    // Single controls get their widgets before Construit runs, so the design code finds them in
    // place.
    for (const Design& d : m_design) {
        if (d.controle) d.controle->creeDans(m_widget->client());
    }
    // A load stopped by an error leaves the form loaded, so that it can be unloaded.
    auto arret = qScopeGuard([&] {
        if (m_etat == Etat::Chargement) m_etat = Etat::Charge;
    });
    {
        {
            Control::Occupation o(this);
            // While this is set, nouvelleTabulation only records the TabIndex values, because the
            // list they refer to is filled after Construit.
            m_dansDessin = true;
            m_tabulationsDessin.clear();
            Construit();
            m_dansDessin = false;
        }
        // The tab order of the design follows the design order, array elements where their
        // array stands; the TabIndex values the design gives then move controls within it.
        m_tabulation = Controls();
        for (const auto& [c, position] : std::as_const(m_tabulationsDessin))
            nouvelleTabulation(c, position);
        m_tabulationsDessin.clear();
        // The border comes before the geometry because new window flags rebuild the native window,
        // and the tab order comes last, once the widgets are in place.
        appliqueBordure();
        appliqueGeometrie();
        ordonneTabulation();
        {
            Control::Occupation o(this);
            Form_Load();
        }
    }
    arret.dismiss();
    // Form_Load may have unloaded its own form. The caller then gets an error rather than a window
    // that no longer exists.
    if (m_etat == Etat::Decharge) vb::leveErreur(vb::ErrObjetDecharge, {}, m_name);
    m_etat = Etat::Charge;
}

bool Unload(Form& f, int mode)
{
    return f.decharge(mode);
}

// Asks the handlers in turn, QueryUnload first and then Form_Unload; a nonzero cancel from either
// one keeps the form loaded. If the form is already gone after the first, there is nothing left to
// ask and the answer is yes.
bool Form::demandeDechargement(int mode)
{
    if (!evtQueryUnload(mode)) return false;
    if (!Loaded()) return true;
    int cancel = 0;
    {
        Control::Occupation o(this);
        Form_Unload(cancel);
    }
    return cancel == 0;
}

// Returns false only when the unload was refused; a form that is not loaded counts as done. With
// demandeFaite true the handlers have already agreed, so they are not asked again and the test for
// an unload under way is passed over.
bool Form::decharge(int mode, bool demandeFaite)
{
    if (!Loaded()) return true;
    // An Unload asked from the window's own QueryUnload or Unload is the one under way.
    if (m_dechargement && !demandeFaite) return true;
    // Puts the flag back to its former value on every way out, including a refusal or an error
    // raised by a handler. Restoring the old value rather than false keeps an outer unload marked
    // as under way.
    struct Garde
    {
        bool& drapeau;
        bool avant;
        ~Garde() { drapeau = avant; }
    } garde { m_dechargement, m_dechargement };
    m_dechargement = true;
    if (auto* mdi = dynamic_cast<MDIForm*>(this)) {
        if (!demandeFaite) return mdi->fermeCadre(mode);
    }
    if (!demandeFaite && !demandeDechargement(mode)) return false;
    // The handlers may have let the form go in the meantime, so the state is tested again before
    // taking it apart.
    if (Loaded()) termineDechargement();
    return true;
}

// Takes the window apart without asking anyone. The Form object itself stays and can be loaded
// again.
void Form::termineDechargement()
{
    auto& ex = Execution::get();
    // Set first so that paint and resize events arriving during the teardown find the form not
    // loaded and leave it alone.
    m_etat = Etat::Decharge;
    // The controls go one by one: a hidden control holding the focus would hand it to the next
    // in the tab order, whose widget may already be on its way out. Nothing takes the focus now.
    if (m_widget) {
        for (QWidget* w : m_widget->findChildren<QWidget*>())
            w->setFocusPolicy(Qt::NoFocus);
    }
    for (const Design& d : m_design) {
        if (d.controle)
            d.controle->detruit();
        else
            d.tableau->videTout();
    }
    m_tabulation.clear();
    m_surface.reset();
    ex.charges.removeAll(this);
    ex.modales.removeAll(this);
    formCachee(this);
    ex.historique.removeAll(this);
    if (m_widget) {
        // Ownership passes from the Form to Qt here. The widget may be running its own closeEvent
        // further up the stack, so it is hidden now and deleted only when control is back in the
        // event loop. For an MDI child the subwindow is the parent, and deleting it deletes the
        // widget too.
        FenetreWidget* w = m_widget.release();
        w->detache();
        w->hide();
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) {
            sub->hide();
            sub->deleteLater();
        } else {
            w->deleteLater();
        }
    }
    m_modal = false;
    m_affichee = false;
    for (auto it = ex.parDefaut.begin(); it != ex.parDefaut.end();) {
        if (it.value() == this)
            it = ex.parDefaut.erase(it);
        else
            ++it;
    }
    // A form the run time owns is queued for release, at most once, rather than deleted here while
    // its own methods may still be running.
    if (ex.possedees.contains(this) && !ex.aLiberer.contains(this)) {
        ex.aLiberer.append(this);
        prevoitPurge();
    }
}

// Loads the form if needed, shows it, activates it and, when modal, returns only once it is hidden
// or unloaded. Handlers run at several points on the way, which is why Loaded() is tested again
// and again.
void Form::Show(int modal)
{
    auto& ex = Execution::get();
    const bool dejaVisible = Loaded() && m_widget && m_widget->isVisible();
    // Two cases are refused before anything is loaded: making a visible non-modal window modal,
    // and opening a new non-modal window while modal ones are open.
    if (modal && dejaVisible && !m_modal) vb::leveErreur(vb::ErrDejaAffichee, {}, m_name);
    if (!modal && !dejaVisible && !ex.modales.isEmpty() && !ex.modales.contains(this))
        vb::leveErreur(vb::ErrNonModaleSousModale, {}, m_name);
    charge();
    if (!Loaded()) vb::leveErreur(vb::ErrObjetDecharge, {}, m_name);
    if (m_mdiChild) MDIForm::accueille(*this);
    QWidget* cadre = m_widget.get();
    // An MDI child is shown, raised and activated through its subwindow, which is the frame the
    // user sees.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(cadre->parentWidget())) cadre = sub;
    if (modal) {
        m_modal = true;
        cadre->setWindowModality(Qt::ApplicationModal);
    }
    const bool premier = !m_affichee;
    m_affichee = true;
    cadre->show();
    m_widget->show();
    if (m_windowState == vbMaximized)
        cadre->showMaximized();
    else if (m_windowState == vbMinimized)
        cadre->showMinimized();
    // resizeEvent raises nothing until the window is visible, so the first Show after each load
    // raises Form_Resize itself.
    if (premier) evtResize();
    cadre->raise();
    if (m_sansActivation && !modal) {
        notifieAffichage(*this);
        return;
    }
    cadre->activateWindow();
    // Windows activates a window shown at once, and its first control gets the focus there and
    // then; the window system here answers later, so the activation is made now. Form_Activate
    // runs after Qt's activation dispatch, never inside it: that dispatch goes on to the windows
    // it listed beforehand (the one it deactivates), which an Activate that opens modal windows
    // may have seen unloaded and freed meanwhile.
    if (Enabled() && cadre->isWindow()) {
        // The old value is saved because a Show can run inside another one.
        const bool avant = ex.activationParShow;
        ex.activationParShow = true;
        QApplication::setActiveWindow(cadre);
        ex.activationParShow = avant;
    }
    if (Enabled()) activeForm(this);
    // As in VB, a window shown without a focused control gives the focus to the first one
    // in tab order that takes it.
    if (Loaded() && !m_widget->focusWidget()) {
        for (Control* c : m_tabulation) {
            QWidget* w = c->widgetCree();
            if (w && (w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled()) {
                w->setFocus(Qt::TabFocusReason);
                break;
            }
        }
    }
    notifieAffichage(*this);
    if (!modal || !Loaded()) return;
    // Unloaded from inside its own modal loop, the window object must outlive the loop: the
    // run time frees it only once nobody is running in it.
    Control::Occupation occupee(this);
    ex.modales.append(this);
    notifieModal(*this);
    // Hide and Unload both end the loop, since the condition is tested after each batch of events.
    // Waiting for events keeps it from spinning while idle.
    while (Loaded() && m_widget && m_widget->isVisible())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents);
    ex.modales.removeAll(this);
    m_modal = false;
    // After an unload there is no widget left to reset. After a Hide the form is still loaded, and
    // clearing the modality lets it be shown non-modal next time.
    if (m_widget) {
        QWidget* c = m_widget.get();
        if (auto* sub = qobject_cast<QMdiSubWindow*>(c->parentWidget())) c = sub;
        c->setWindowModality(Qt::NonModal);
    }
}

void Form::Hide()
{
    charge();
    QWidget* cadre = m_widget.get();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(cadre->parentWidget())) cadre = sub;
    cadre->hide();
    formCachee(this);
}

bool Form::Visible() const
{
    return m_widget && m_widget->isVisible();
}

void Form::Visible(bool v)
{
    if (v)
        Show();
    else
        Hide();
}

QString Form::Caption() const
{
    return m_caption;
}

void Form::Caption(const QString& v)
{
    m_caption = v;
    if (m_widget) {
        m_widget->setWindowTitle(v);
        if (auto* sub = qobject_cast<QMdiSubWindow*>(m_widget->parentWidget())) sub->setWindowTitle(v);
    }
}

bool Form::Enabled() const
{
    // Tests whether the window was disabled explicitly, not whether it can take input at the
    // moment. Without a widget the form counts as enabled.
    return !m_widget || !m_widget->testAttribute(Qt::WA_ForceDisabled);
}

void Form::Enabled(bool v)
{
    assureCharge();
    // The focus is noted only when going from enabled to disabled; a second Enabled(false) would
    // otherwise overwrite it with nothing. The pointer turns null by itself if that widget is
    // deleted meanwhile.
    if (!v && m_widget->isEnabled()) m_focusAvantInactif = m_widget->focusWidget();
    m_widget->setEnabled(v);
    if (!v) return;
    // Qt forgets the focus of a disabled window; Windows keeps it for the window's return.
    QPointer<QWidget> w = std::exchange(m_focusAvantInactif, nullptr);
    if (w && !m_widget->focusWidget() && w->isVisible() && w->isEnabled()) w->setFocus(Qt::OtherFocusReason);
}

// Geometry ---------------------------------------------------------------------------------------

double Form::Left() const
{
    return m_left;
}
double Form::Top() const
{
    return m_top;
}
double Form::Width() const
{
    return m_width;
}
double Form::Height() const
{
    return m_height;
}

void Form::Left(double v)
{
    Move(v, m_top, m_width, m_height);
}
void Form::Top(double v)
{
    Move(m_left, v, m_width, m_height);
}
void Form::Width(double v)
{
    Move(m_left, m_top, v, m_height);
}
void Form::Height(double v)
{
    Move(m_left, m_top, m_width, v);
}

// Every position and size property goes through here. The left value is required, while the others
// may be kAbsent, which keeps the current value. Sizes are outer sizes in twips.
void Form::Move(double left, double top, double width, double height)
{
    assureCharge();
    m_left = left;
    if (top != kAbsent) m_top = top;
    if (width != kAbsent) m_width = width;
    if (height != kAbsent) m_height = height;
    appliqueGeometrie();
}

// Adds the frame and title that appliqueGeometrie takes off, so the widget ends up with the size
// asked for. For a sizable window that is 8 pixels across and 27 down.
void Form::TailleClient(double largeur, double hauteur)
{
    const int b = bordure(m_borderStyle);
    const int t = hauteurTitre(m_borderStyle);
    Move(Left(), Top(), largeur + 2 * b * double(kTwips), hauteur + (2 * b + t) * double(kTwips));
}

void Form::appliqueGeometrie()
{
    if (!m_widget) return;
    const int b = bordure(m_borderStyle);
    // The widget gets the outer size less the frame, never below zero, so a form narrower than its
    // own borders does not ask for a negative size.
    const int largeur = std::max(0, enPixels(m_width) - 2 * b);
    const int hauteur = std::max(0, enPixels(m_height) - 2 * b - hauteurTitre(m_borderStyle));
    QWidget* cadre = m_widget.get();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(cadre->parentWidget())) {
        sub->move(enPixels(m_left), enPixels(m_top));
        // The subwindow draws its own frame, so its margins are added to leave the inner widget
        // the same size as a free window would have.
        const QMargins marges = sub->contentsMargins();
        sub->resize(largeur + marges.left() + marges.right(), hauteur + marges.top() + marges.bottom());
        return;
    }
    m_widget->move(enPixels(m_left), enPixels(m_top));
    m_widget->resize(largeur, hauteur);
    // Qt holds back the resize event of a hidden widget until it is shown, so the client area is
    // laid out directly; code in Form_Load then reads the right sizes.
    m_widget->placeClient();
}

// Translates the border style and the button properties into Qt window flags. MDI children are
// skipped, as their frame belongs to the subwindow. Minimize and maximize buttons need both a
// control box and the plain sizable border.
void Form::appliqueBordure()
{
    if (!m_widget || m_mdiChild) return;
    Qt::WindowFlags f = Qt::Window | Qt::CustomizeWindowHint;
    if (m_borderStyle == vbBSNone)
        f |= Qt::FramelessWindowHint;
    else
        f |= Qt::WindowTitleHint;
    if (m_borderStyle == vbFixedToolWindow || m_borderStyle == vbSizableToolWindow) f |= Qt::Tool;
    if (m_controlBox && m_borderStyle != vbBSNone) {
        f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (m_minButton && m_borderStyle == vbSizable) f |= Qt::WindowMinimizeButtonHint;
        if (m_maxButton && m_borderStyle == vbSizable) f |= Qt::WindowMaximizeButtonHint;
    }
    // Setting the flags hides a visible window, so it has to be shown again afterwards.
    const bool visible = m_widget->isVisible();
    m_widget->setWindowFlags(f);
    m_widget->setWindowTitle(m_caption);
    if (!m_icon.isNull()) m_widget->setWindowIcon(m_icon);
    if (visible) m_widget->show();
}

void Form::BorderStyle(int v)
{
    m_borderStyle = v;
    appliqueBordure();
    // Width and Height stay the same while the frame changes, so the widget must be resized: 208
    // pixels of outer width leave 200 inside a sizable border, 202 inside a fixed one and 208 with
    // none.
    appliqueGeometrie();
}

void Form::ControlBox(bool v)
{
    m_controlBox = v;
    appliqueBordure();
}

void Form::MinButton(bool v)
{
    m_minButton = v;
    appliqueBordure();
}

void Form::MaxButton(bool v)
{
    m_maxButton = v;
    appliqueBordure();
}

int Form::WindowState() const
{
    if (!m_widget) return m_windowState;
    QWidget* cadre = m_widget.get();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(cadre->parentWidget())) cadre = sub;
    // On the screen the user may have changed it: the window system knows, not the last value set.
    if (!cadre->isVisible()) return m_windowState;
    if (cadre->isMinimized()) return vbMinimized;
    if (cadre->isMaximized()) return vbMaximized;
    return vbNormal;
}

void Form::WindowState(int v)
{
    m_windowState = v;
    // For a window not on the screen the value is only kept; Show applies it.
    if (!m_widget || !m_widget->isVisible()) return;
    QWidget* cadre = m_widget.get();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(cadre->parentWidget())) cadre = sub;
    if (v == vbMinimized)
        cadre->showMinimized();
    else if (v == vbMaximized)
        cadre->showMaximized();
    else
        cadre->showNormal();
}

// Scale ------------------------------------------------------------------------------------------

void Form::ScaleMode(int v)
{
    m_scaleMode = v;
    m_scaleLeft = m_scaleTop = 0;
}

// Twips per horizontal unit of the current scale. A user scale stretches with the window: 300
// pixels of client width over a ScaleWidth of 100 make each unit worth 3 pixels.
double Form::echelleX() const
{
    if (m_scaleMode == vbUser && m_scaleW != 0) {
        const QWidget* c = zoneClient();
        return c->width() * double(kTwips) / m_scaleW;
    }
    return twipsParUnite(m_scaleMode, true);
}

double Form::echelleY() const
{
    if (m_scaleMode == vbUser && m_scaleH != 0) {
        const QWidget* c = zoneClient();
        return c->height() * double(kTwips) / m_scaleH;
    }
    return twipsParUnite(m_scaleMode, false);
}

double Form::ScaleWidth() const
{
    const QWidget* c = zoneClient();
    return c->width() * double(kTwips) / echelleX();
}

double Form::ScaleHeight() const
{
    const QWidget* c = zoneClient();
    return c->height() * double(kTwips) / echelleY();
}

void Form::ScaleWidth(double v)
{
    // The first switch to a user scale freezes the other axis at the size it has now. This must
    // come before the mode changes, because ScaleHeight() is worked out from the old mode.
    if (m_scaleMode != vbUser) m_scaleH = ScaleHeight();
    m_scaleMode = vbUser;
    m_scaleW = v;
}

void Form::ScaleHeight(double v)
{
    if (m_scaleMode != vbUser) m_scaleW = ScaleWidth();
    m_scaleMode = vbUser;
    m_scaleH = v;
}

// Converts a distance by way of twips: 2 inches to points is 2 * 1440 / 20 = 144. The user mode
// stands for this form's own scale on either side.
double Form::ScaleX(double v, int from, int to) const
{
    const double tFrom = from == vbUser ? echelleX() : twipsParUnite(from, true);
    const double tTo = to == vbUser ? echelleX() : twipsParUnite(to, true);
    return v * tFrom / tTo;
}

double Form::ScaleY(double v, int from, int to) const
{
    const double tFrom = from == vbUser ? echelleY() : twipsParUnite(from, false);
    const double tTo = to == vbUser ? echelleY() : twipsParUnite(to, false);
    return v * tFrom / tTo;
}

// Appearance -------------------------------------------------------------------------------------

void Form::AutoRedraw(bool v)
{
    m_autoRedraw = v;
    if (m_surface) m_surface->persistante(v);
}

void Form::Icon(const QIcon& v)
{
    m_icon = v;
    if (m_widget) m_widget->setWindowIcon(v);
}

void Form::Picture(const QPixmap& v)
{
    m_picture = v;
    if (m_widget) m_widget->client()->update();
}

long Form::BackColor() const
{
    return m_backColor;
}

void Form::BackColor(long v)
{
    m_backColor = v;
    assureCharge();
    QPalette p = m_widget->client()->palette();
    p.setColor(QPalette::Window, couleurQt(v));
    m_widget->client()->setPalette(p);
    // As in VB, a new back colour clears what was drawn.
    if (m_surface) m_surface->Cls();
}

void Form::MousePointer(int v)
{
    // The value is kept as given for reading back, but only the hourglass changes the cursor;
    // other values return to the default one.
    m_mousePointer = v;
    assureCharge();
    if (v == vbHourglass)
        m_widget->setCursor(Qt::WaitCursor);
    else
        m_widget->unsetCursor();
}

QString Form::FontName() const
{
    // Without a widget, the font properties give the same font that the FenetreWidget constructor
    // sets.
    return widgetCree() ? widgetCree()->font().family() : QStringLiteral("MS Sans Serif");
}
double Form::FontSize() const
{
    return widgetCree() ? widgetCree()->font().pointSizeF() : 8;
}
bool Form::FontBold() const
{
    return widgetCree() && widgetCree()->font().bold();
}
bool Form::FontItalic() const
{
    return widgetCree() && widgetCree()->font().italic();
}

namespace {
    // Changes one attribute of the form's font and keeps the rest. Going through widget() means
    // that setting a font property loads the form.
    template <class F> void changePolice(Form& f, F change)
    {
        QWidget* w = f.widget();
        QFont font = w->font();
        change(font);
        w->setFont(font);
    }
} // namespace

void Form::FontName(const QString& v)
{
    changePolice(*this, [&](QFont& f) { f.setFamily(v); });
}
void Form::FontSize(double v)
{
    changePolice(*this, [&](QFont& f) { f.setPointSizeF(v); });
}
void Form::FontBold(bool v)
{
    changePolice(*this, [&](QFont& f) { f.setBold(v); });
}
void Form::FontItalic(bool v)
{
    changePolice(*this, [&](QFont& f) { f.setItalic(v); });
}

double Form::TextWidth(const QString& text) const
{
    assureCharge();
    const QFontMetrics fm(m_widget->font());
    int largeur = 0;
    // The width is that of the widest line. Lines end at a carriage return, and the line feed of a
    // CR LF pair is dropped so that it is not measured.
    for (const QString& ligne : text.split(QLatin1Char('\r')))
        largeur = std::max(largeur, fm.horizontalAdvance(QString(ligne).remove(QLatin1Char('\n'))));
    return largeur * double(kTwips) / echelleX();
}

double Form::TextHeight(const QString& text) const
{
    assureCharge();
    const QFontMetrics fm(m_widget->font());
    // Counts carriage returns, so "a", CR, LF, "b" makes two lines, and an empty text still has
    // the height of one.
    const int lignes = std::max<qsizetype>(1, text.count(QLatin1Char('\r')) + 1);
    return lignes * fm.height() * double(kTwips) / echelleY();
}

Surface& Form::Dessin()
{
    assureCharge();
    return *m_surface;
}

// Controls ---------------------------------------------------------------------------------------

Control* Form::ActiveControl() const
{
    if (!m_widget) return nullptr;
    QWidget* f = QApplication::focusWidget();
    // When the application's focus is elsewhere, the form's own last focused widget answers
    // instead, so an inactive form still reports its active control.
    if (!f || formDe(f) != this) f = m_widget->focusWidget();
    return f ? controleDe(f) : nullptr;
}

// Lists the controls in design order, with the elements of an array in their order of creation
// where the array stands. Calling it loads the form.
QList<Control*> Form::Controls() const
{
    assureCharge();
    QList<Control*> l;
    for (const Design& d : m_design) {
        if (d.controle)
            l.append(d.controle);
        else
            l.append(d.tableau->elementsParCreation());
    }
    return l;
}

Control* Form::controle(const QString& name, int index) const
{
    for (Control* c : Controls()) {
        // Names compare without regard to case, as in VB, and the index must match exactly; the
        // elements of an array share a name and differ only there.
        if (c->Name().compare(name, Qt::CaseInsensitive) == 0 && c->Index() == index) return c;
    }
    return nullptr;
}

QList<Menu*> Form::menus() const
{
    QList<Menu*> l;
    for (Control* c : Controls()) {
        if (auto* m = dynamic_cast<Menu*>(c)) l.append(m);
    }
    return l;
}

void Form::SetFocus()
{
    assureCharge();
    // As in VB, giving the focus to a hidden or disabled form is an error.
    if (!Visible() || !Enabled()) vb::leveErreur(vb::ErrAppelIncorrect, {}, m_name);
    m_widget->activateWindow();
    if (m_widget->window()->isWindow()) QApplication::setActiveWindow(m_widget->window());
    activeForm(this);
    if (!m_widget->focusWidget()) {
        m_widget->setFocus();
    }
}

void Form::Refresh()
{
    assureCharge();
    m_widget->repaint();
}

// Makes later non-modal Shows leave the active window as it is. With jamais true the window also
// becomes a tooltip-type window that refuses the focus altogether.
void Form::SansActivation(bool jamais)
{
    assureCharge();
    m_sansActivation = true;
    m_widget->setAttribute(Qt::WA_ShowWithoutActivating);
    if (!jamais) return;
    m_widget->setWindowFlag(Qt::ToolTip);
    m_widget->setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    m_widget->setFocusPolicy(Qt::NoFocus);
}

void Form::PremierPlan()
{
    assureCharge();
    if (m_widget->windowFlags() & Qt::WindowStaysOnTopHint) {
        m_widget->raise();
        return;
    }
    // Changing the flags hides a shown window: shown again as it was, without the activation.
    const bool visible = m_widget->isVisible();
    // The attribute is only borrowed for the show below and then put back, so a form that normally
    // activates still does so next time.
    const bool sansActivation = m_widget->testAttribute(Qt::WA_ShowWithoutActivating);
    m_widget->setWindowFlag(Qt::WindowStaysOnTopHint);
    if (visible) {
        m_widget->setAttribute(Qt::WA_ShowWithoutActivating);
        m_widget->show();
        m_widget->setAttribute(Qt::WA_ShowWithoutActivating, sansActivation);
    }
    m_widget->raise();
}

void Form::ZOrder(int position)
{
    assureCharge();
    if (position == 0)
        m_widget->raise();
    else
        m_widget->lower();
}

void Form::PopupMenu(Menu& menu, double x, double y)
{
    assureCharge();
    QPoint p = QCursor::pos();
    // Both coordinates are needed, in units of the form's scale; if either is absent the menu
    // opens at the mouse pointer.
    if (x != kAbsent && y != kAbsent)
        p = zoneClient()->mapToGlobal(QPoint(enPixels(x * echelleX()), enPixels(y * echelleY())));
    menu.montreEn(p);
}

// Tab order --------------------------------------------------------------------------------------

void Form::ajouteTabulation(Control* c)
{
    if (!m_tabulation.contains(c)) m_tabulation.append(c);
}

void Form::retireTabulation(Control* c)
{
    m_tabulation.removeAll(c);
}

int Form::positionTabulation(const Control* c) const
{
    return static_cast<int>(m_tabulation.indexOf(const_cast<Control*>(c)));
}

// Moves a control to a new place in the tab order. It is removed before the position is limited,
// so the limit counts the other controls only: in A, B, C, moving A to 9 is cut to 2 and gives B,
// C, A.
void Form::nouvelleTabulation(Control* c, int position)
{
    if (m_dansDessin) {
        m_tabulationsDessin.append({ c, position });
        return;
    }
    m_tabulation.removeAll(c);
    position = std::clamp(position, 0, static_cast<int>(m_tabulation.size()));
    m_tabulation.insert(position, c);
    ordonneTabulation();
}

// Hands the list to Qt as a chain of pairs. Controls without a widget or that take no focus are
// passed over, so their neighbours are linked directly, though they keep their place in
// m_tabulation.
void Form::ordonneTabulation()
{
    QWidget* precedent = nullptr;
    for (Control* c : m_tabulation) {
        QWidget* w = c->widgetCree();
        if (!w || w->focusPolicy() == Qt::NoFocus) continue;
        if (precedent) QWidget::setTabOrder(precedent, w);
        precedent = w;
    }
}

// Events -----------------------------------------------------------------------------------------

void Form::evtActivate()
{
    Control::Occupation o(this);
    Form_Activate();
}

void Form::evtDeactivate()
{
    Control::Occupation o(this);
    Form_Deactivate();
}

void Form::evtResize()
{
    Control::Occupation o(this);
    Form_Resize();
}

void Form::evtPaint()
{
    Control::Occupation o(this);
    Form_Paint();
}

void Form::evtKeyDown(int& k, int s)
{
    Control::Occupation o(this);
    Form_KeyDown(k, s);
}

void Form::evtKeyUp(int& k, int s)
{
    Control::Occupation o(this);
    Form_KeyUp(k, s);
}

void Form::evtKeyPress(int& k)
{
    Control::Occupation o(this);
    Form_KeyPress(k);
}

void Form::evtClick()
{
    Control::Occupation o(this);
    Form_Click();
}

void Form::evtDblClick()
{
    Control::Occupation o(this);
    Form_DblClick();
}

void Form::evtMouse(int quoi, int b, int s, double x, double y)
{
    Control::Occupation o(this);
    // The first argument selects the handler: 0 for a press, 1 for a move, anything else for a
    // release.
    if (quoi == 0)
        Form_MouseDown(b, s, x, y);
    else if (quoi == 1)
        Form_MouseMove(b, s, x, y);
    else
        Form_MouseUp(b, s, x, y);
}

bool Form::evtQueryUnload(int mode)
{
    int cancel = 0;
    Control::Occupation o(this);
    Form_QueryUnload(cancel, mode);
    // The handler refuses the unload by setting cancel to any nonzero value; true means it may go
    // on.
    return cancel == 0;
}

void Form::Form_MouseDown(int, int, double, double) { }
void Form::Form_MouseMove(int, int, double, double) { }
void Form::Form_MouseUp(int, int, double, double) { }

} // namespace forms
