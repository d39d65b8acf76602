#include "platform/forms/menu.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QWindow>
#include <algorithm>

#include "platform/forms/fenetre.h"
#include "platform/forms/interne.h"
#include "platform/forms/message.h"
#include "platform/forms/tableau.h"

namespace forms {

namespace {
    // A press outside a dropped menu closes it and goes on to the control under the mouse, as
    // the user means it: the main window drops its menu at every company opening, and a click on
    // an icon of its bar must not be lost to it. Qt passes such a press through only where it
    // could grab the mouse for the menu; this does it on every platform, and tells Qt not to
    // do it twice.
    class RelaisPressionHorsMenu : public QObject
    {
    public:
        using QObject::QObject;

    protected:
        bool eventFilter(QObject* o, QEvent* e) override
        {
            if (e->type() != QEvent::MouseButtonPress) return false;
            auto* menu = qobject_cast<QMenu*>(o);
            const auto* souris = static_cast<QMouseEvent*>(e);
            if (!menu || menu->rect().contains(souris->position().toPoint())) return false;
            const QPointF global = souris->globalPosition();
            // Another menu of the chain, or a menu bar, handle the press themselves.
            for (QWidget* w : QApplication::topLevelWidgets())
                if (qobject_cast<QMenu*>(w) && w->isVisible() && w->geometry().contains(global.toPoint())) return false;
            QWidget* cible = QApplication::widgetAt(global.toPoint());
            if (!cible || qobject_cast<QMenuBar*>(cible) || qobject_cast<QMenu*>(cible)) return false;
            QWindow* fenetre = cible->window()->windowHandle();
            if (!fenetre) return false;
            menu->setAttribute(Qt::WA_NoMouseReplay);
            const QPointF local = fenetre->mapFromGlobal(global);
            auto* rejouee = new QMouseEvent(QEvent::MouseButtonPress, local, local, global, souris->button(),
                souris->buttons(), souris->modifiers(), souris->pointingDevice());
            rejouee->setTimestamp(souris->timestamp());
            // Posted: it arrives once the menu has closed.
            QCoreApplication::postEvent(fenetre, rejouee);
            return false;
        }
    };
} // namespace

Menu::~Menu()
{
    if (m_action && m_widget) delete m_action;
}

QWidget* Menu::creeWidget(QWidget* parent)
{
    auto* m = new QMenu(parent);
    m->setFocusPolicy(Qt::NoFocus);
    m->installEventFilter(new RelaisPressionHorsMenu(m));
    m_action = new QAction(m);
    m_action->setMenu(nullptr);
    return m;
}

void Menu::connecte()
{
    QObject::connect(
        m_action, &QAction::triggered, widgetCree(), [this] { protege([this] { declenche(Click); }); });
    attache();
}

QAction* Menu::action() const
{
    widget();
    return m_action;
}

QMenu* Menu::sousMenu() const
{
    return static_cast<QMenu*>(widget());
}

void Menu::attache()
{
    QWidget* cible = nullptr;
    if (m_parent) {
        QMenu* sm = m_parent->sousMenu();
        m_parent->action()->setMenu(sm);
        cible = sm;
    } else {
        auto* fw = dynamic_cast<FenetreWidget*>(m_form->widgetCree());
        if (!fw) return;
        cible = fw->barreMenus(true);
    }
    // Run-time elements of a menu array follow the last element of their array.
    QAction* avant = nullptr;
    if (m_tableau && m_index >= 0) {
        const QList<QAction*> actions = cible->actions();
        int dernier = -1;
        for (Control* c : m_tableau->elementsParCreation()) {
            if (c == this) continue;
            auto* m = static_cast<Menu*>(c);
            const int pos = static_cast<int>(actions.indexOf(m->m_action));
            if (pos > dernier) dernier = pos;
        }
        if (dernier >= 0 && dernier + 1 < actions.size()) avant = actions[dernier + 1];
    }
    cible->insertAction(avant, m_action);
    if (!m_parent) {
        if (auto* fw = dynamic_cast<FenetreWidget*>(m_form->widgetCree())) fw->placeClient();
    }
}

void Menu::Sous(Menu& parent)
{
    widget();
    for (QObject* o : m_action->associatedObjects()) {
        if (auto* w = qobject_cast<QWidget*>(o)) w->removeAction(m_action);
    }
    m_parent = &parent;
    attache();
}

void Menu::Caption(const QString& v)
{
    widget();
    m_caption = v;
    const bool separateur = v == QLatin1String("-");
    m_action->setSeparator(separateur);
    // Some styles draw a separator's text beside its line.
    m_action->setText(separateur ? QString() : v);
}

bool Menu::Checked() const
{
    return action()->isChecked();
}

void Menu::Checked(bool v)
{
    action()->setCheckable(true);
    m_action->setChecked(v);
}

bool Menu::Enabled() const
{
    return action()->isEnabled();
}
void Menu::Enabled(bool v)
{
    action()->setEnabled(v);
}
bool Menu::Visible() const
{
    return action()->isVisible();
}

void Menu::Visible(bool v)
{
    action()->setVisible(v);
    if (!m_parent) {
        if (auto* fw = dynamic_cast<FenetreWidget*>(m_form->widgetCree())) fw->placeClient();
    }
}

QString Menu::Shortcut() const
{
    return action()->shortcut().toString();
}

void Menu::Shortcut(const QString& v)
{
    action()->setShortcut(QKeySequence::fromString(v));
    m_action->setShortcutContext(Qt::WindowShortcut);
}

void Menu::montreEn(const QPoint& global)
{
    action()->setMenu(sousMenu());
    presentateurMenus().presente(*this, global);
}

void Menu::choisit()
{
    QAction* a = action();
    if (!a->isEnabled() || !a->isVisible() || a->isSeparator()) return;
    if (a->isCheckable()) a->setChecked(a->isChecked());
    declenche(Click);
}

void Menu::copieDe(const Control& m)
{
    const auto& modele = static_cast<const Menu&>(m);
    if (modele.m_parent && modele.m_parent != m_parent) Sous(*modele.m_parent);
    Caption(modele.m_caption);
    m_tag = modele.m_tag;
}

void Menu::reinitialise()
{
    Control::reinitialise();
    m_caption.clear();
    m_parent = nullptr;
    m_action = nullptr;
}

// Presenters ------------------------------------------------------------------------------------

namespace {
    std::unique_ptr<PresentateurMenus>& presentateurCourant()
    {
        static std::unique_ptr<PresentateurMenus> p;
        return p;
    }

    // The items right under `parent`, in the order the menu shows them.
    QList<Menu*> elementsDe(Menu& parent)
    {
        QList<Menu*> elements;
        for (Menu* m : parent.Parent().menus())
            if (m->MenuParent() == &parent) elements.append(m);
        const QList<QAction*> ordre = parent.sousMenu()->actions();
        std::sort(elements.begin(), elements.end(),
            [&](Menu* a, Menu* b) { return ordre.indexOf(a->action()) < ordre.indexOf(b->action()); });
        return elements;
    }

    bool montre(const Menu& m)
    {
        return m.Visible() && m.Caption() != QLatin1String("-");
    }

    // The item at the path of captions under `menu`, when every step is enabled and visible.
    Menu* elementAuChemin(Menu& menu, const QStringList& chemin)
    {
        Menu* courant = &menu;
        for (const QString& legende : chemin) {
            Menu* trouve = nullptr;
            for (Menu* m : elementsDe(*courant)) {
                if (montre(*m) && sansAccelerateur(m->Caption()).compare(legende, Qt::CaseInsensitive) == 0) {
                    trouve = m;
                    break;
                }
            }
            if (!trouve || !trouve->Enabled()) return nullptr;
            courant = trouve;
        }
        return courant == &menu ? nullptr : courant;
    }
} // namespace

QStringList MenuMontre::legendes() const
{
    QStringList l;
    for (const Element& e : elements)
        l.append(e.legende);
    return l;
}

QStringList MenuMontre::actifs() const
{
    QStringList l;
    for (const Element& e : elements)
        if (e.actif) l.append(e.legende);
    return l;
}

QStringList MenuMontre::coches() const
{
    QStringList l;
    for (const Element& e : elements)
        if (e.coche) l.append(e.legende);
    return l;
}

std::unique_ptr<PresentateurMenus> installePresentateurMenus(std::unique_ptr<PresentateurMenus> p)
{
    auto ancien = std::move(presentateurCourant());
    presentateurCourant() = std::move(p);
    return ancien;
}

PresentateurMenus& presentateurMenus()
{
    auto& p = presentateurCourant();
    if (!p) p = std::make_unique<PresentateurMenusEcran>();
    return *p;
}

void PresentateurMenusEcran::presente(Menu& menu, const QPoint& global)
{
    menu.sousMenu()->exec(global);
}

void PresentateurMenusScript::presente(Menu& menu, const QPoint&)
{
    MenuMontre vu;
    vu.nom = menu.Name();
    for (Menu* m : elementsDe(menu)) {
        if (!montre(*m)) continue;
        vu.elements.append({ sansAccelerateur(m->Caption()), m->Enabled(), m->action()->isChecked() });
    }
    m_montres.append(vu);
    if (m_script.isEmpty()) {
        ++m_inattendus;
        return;
    }
    const QStringList chemin = m_script.takeFirst();
    if (chemin.isEmpty()) return;
    Menu* element = elementAuChemin(menu, chemin);
    if (!element) {
        ++m_inattendus;
        return;
    }
    protege([element] { element->choisit(); });
}

} // namespace forms
