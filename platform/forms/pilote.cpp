#include "platform/forms/pilote.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStyle>
#include <QTabBar>
#include <QTimer>
#include <QTreeWidget>
#include <QWheelEvent>
#include <QWindow>
#include <algorithm>
#include <stdexcept>

#include "platform/forms/clavier.h"
#include "platform/forms/communs.h"
#include "platform/forms/controle.h"
#include "platform/forms/execution.h"
#include "platform/forms/interne.h"
#include "platform/forms/menu.h"
#include "platform/vb/erreur.h"
#include "platform/vb/numeroserreur.h"

// The window system entry of mouse events (exported by Qt GUI, as QtTest uses it).
Q_GUI_EXPORT void qt_handleMouseEvent(QWindow* window, const QPointF& local, const QPointF& global,
    Qt::MouseButtons state, Qt::MouseButton button, QEvent::Type type, Qt::KeyboardModifiers mods,
    int timestamp);

namespace forms {

namespace {
    int g_horodatage = 100000;

    // Mouse events must go through the top window of the widget, in its coordinates.
    void souris(QWidget* w, QPoint p, Qt::MouseButton bouton, QEvent::Type type, int pas,
        Qt::KeyboardModifiers modificateurs = Qt::NoModifier)
    {
        QWidget* haut = w->window();
        QWindow* fenetre = haut->windowHandle();
        if (!fenetre) {
            haut->winId();
            fenetre = haut->windowHandle();
        }
        const QPointF local = w->mapTo(haut, p);
        const QPointF global = w->mapToGlobal(p);
        g_horodatage += pas;
        const Qt::MouseButtons etat = type == QEvent::MouseButtonPress || type == QEvent::MouseMove
            ? Qt::MouseButtons(bouton)
            : Qt::NoButton;
        qt_handleMouseEvent(fenetre, local, global, etat, bouton, type, modificateurs, g_horodatage);
    }
} // namespace

Pilote::Pilote()
{
    auto script = std::make_unique<PresentateurScript>();
    m_messages = script.get();
    m_ancien = installePresentateur(std::move(script));
    auto dialogues = std::make_unique<PresentateurDialoguesScript>();
    m_dialogues = dialogues.get();
    m_ancienDialogues = installePresentateurDialogues(std::move(dialogues));
    auto menus = std::make_unique<PresentateurMenusScript>();
    m_menus = menus.get();
    m_ancienMenus = installePresentateurMenus(std::move(menus));
    gestionnaireErreurs([this](const vb::Erreur& e) {
        m_erreurs.append(e.numero());
        m_descriptions.append(e.description());
    });
    m_observateur = observeModal([this](Form& f) {
        if (!m_actions.isEmpty()) {
            auto action = m_actions.takeFirst();
            action(f);
            return;
        }
        QPointer<QWidget> w(f.widgetCree());
        Form* fp = &f;
        const long hwnd = f.hWnd();
        QTimer::singleShot(delaiModal, w, [this, w, fp, hwnd] {
            if (w && fp->Loaded() && fp->hWnd() == hwnd && fp->Visible() && fenetreModale() == fp) {
                ++m_bloquees;
                fp->Hide();
            }
        });
    });
}

Pilote::~Pilote()
{
    oublieObservateur(m_observateur);
    oublieObservateur(m_observateurAffichage);
    reinitialise();
    installePresentateur(std::move(m_ancien));
    installePresentateurDialogues(std::move(m_ancienDialogues));
    installePresentateurMenus(std::move(m_ancienMenus));
}

Form* Pilote::fenetre(const QString& name)
{
    const auto liste = Forms();
    for (auto it = liste.rbegin(); it != liste.rend(); ++it) {
        if ((*it)->Name().compare(name, Qt::CaseInsensitive) == 0) return *it;
    }
    return nullptr;
}

Control& Pilote::controle(Form& f, const QString& name, int index)
{
    Control* c = f.controle(name, index);
    if (!c)
        vb::leveErreur(vb::ErrElementDeGroupeAbsent, QStringLiteral("Contrôle introuvable : %1(%2)").arg(name).arg(index), f.Name());
    return *c;
}

void Pilote::cliqueEn(Control& c, int x, int y, int bouton)
{
    QWidget* w = c.widget();
    QWidget* cible = w;
    // Lists take their clicks in their viewport.
    if (auto* zone
        = w->findChild<QWidget*>(QStringLiteral("qt_scrollarea_viewport"), Qt::FindDirectChildrenOnly))
        cible = zone;
    const QPoint p = cible == w ? QPoint(x, y) : cible->mapFrom(w, QPoint(x, y));
    souris(cible, p, static_cast<Qt::MouseButton>(bouton), QEvent::MouseButtonPress, 600);
    // A press that closed a dropped menu is passed on to the control once the menu is gone:
    // between a user's press and release.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MouseButtonPress);
    if (c.existe() && cible)
        souris(cible, p, static_cast<Qt::MouseButton>(bouton), QEvent::MouseButtonRelease, 10);
    DoEvents();
}

bool Pilote::cliqueOnglet(SSTab& onglets, int onglet)
{
    QTabBar* barre = onglets.barre();
    for (int j = 0; j < barre->count(); ++j) {
        if (barre->tabData(j).toInt() != onglet) continue;
        const QPoint centre = barre->mapTo(onglets.widget(), barre->tabRect(j).center());
        cliqueEn(onglets, centre.x(), centre.y());
        return true;
    }
    return false;
}

namespace {
    // Press at a point of the widget, move to a point of the screen in `pas` even steps, release
    // there; `reste` tells whether the widget is still there.
    void glisseDans(QWidget* w, QPoint depart, QPoint arrivee, int pas, const std::function<bool()>& reste)
    {
        souris(w, depart, Qt::LeftButton, QEvent::MouseButtonPress, 600);
        const QPoint g0 = w->mapToGlobal(depart);
        pas = std::max(1, pas);
        for (int i = 1; i <= pas; ++i) {
            if (!reste()) return;
            const QPoint g = g0 + (arrivee - g0) * i / pas;
            souris(w, w->mapFromGlobal(g), Qt::LeftButton, QEvent::MouseMove, 30);
            DoEvents();
        }
        if (reste()) souris(w, w->mapFromGlobal(arrivee), Qt::LeftButton, QEvent::MouseButtonRelease, 10);
        DoEvents();
    }
} // namespace

void Pilote::glisse(Control& c, int x, int y, QPoint arrivee, int pas)
{
    glisseDans(c.widget(), QPoint(x, y), arrivee, pas, [&c] { return c.existe(); });
}

void Pilote::glisseFenetre(Form& f, int x, int y, QPoint arrivee)
{
    glisseDans(f.zoneClient(), QPoint(x, y), arrivee, 4, [&f] { return f.Loaded(); });
}

void Pilote::molette(Control& c, int crans)
{
    QWidget* w = c.widget();
    const QPoint p(w->width() / 2, w->height() / 2);
    QWheelEvent e(QPointF(p), QPointF(w->mapToGlobal(p)), QPoint(), QPoint(0, 120 * crans), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
    DoEvents();
}

void Pilote::redimensionne(Form& f, int largeur, int hauteur)
{
    QWidget* w = f.widget();
    largeur = std::max(0, largeur);
    hauteur = std::max(0, hauteur);
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) {
        const QMargins marges = sub->contentsMargins();
        sub->resize(largeur + marges.left() + marges.right(), hauteur + marges.top() + marges.bottom());
    } else
        w->resize(largeur, hauteur);
    DoEvents();
}

void Pilote::clique(Control& c)
{
    if (auto* m = dynamic_cast<Menu*>(&c)) {
        m->choisit();
        return;
    }
    QWidget* w = c.widget();
    // Check and option boxes take clicks on their box, at the left.
    if (qobject_cast<QAbstractButton*>(w) && !w->inherits("QPushButton"))
        cliqueEn(c, 7, w->height() / 2);
    else
        cliqueEn(c, w->width() / 2, w->height() / 2);
}

void Pilote::doubleClique(Control& c)
{
    QWidget* w = c.widget();
    QWidget* cible = w;
    if (auto* zone
        = w->findChild<QWidget*>(QStringLiteral("qt_scrollarea_viewport"), Qt::FindDirectChildrenOnly))
        cible = zone;
    const QPoint p(std::min(cible->width() / 2, 20), std::min(cible->height() / 2, 6));
    souris(cible, p, Qt::LeftButton, QEvent::MouseButtonPress, 600);
    souris(cible, p, Qt::LeftButton, QEvent::MouseButtonRelease, 10);
    souris(cible, p, Qt::LeftButton, QEvent::MouseButtonPress, 10);
    souris(cible, p, Qt::LeftButton, QEvent::MouseButtonRelease, 10);
    DoEvents();
}

namespace {
    // The centre of a node in the tree's viewport, the node brought into view first.
    QPoint centreNoeud(TreeView& t, const QString& cle)
    {
        const Node n = t.node(cle);
        if (!n.existe()) throw std::runtime_error("no node " + cle.toStdString());
        t.arbre()->scrollToItem(n.item());
        return t.arbre()->visualItemRect(n.item()).center();
    }

    Qt::KeyboardModifiers modificateursVb(int shift)
    {
        Qt::KeyboardModifiers m;
        if (shift & vbShiftMask) m |= Qt::ShiftModifier;
        if (shift & vbCtrlMask) m |= Qt::ControlModifier;
        if (shift & vbAltMask) m |= Qt::AltModifier;
        return m;
    }
} // namespace

void Pilote::cliqueNoeud(TreeView& t, const QString& cle, int shift)
{
    const QPoint p = centreNoeud(t, cle);
    QWidget* zone = t.arbre()->viewport();
    const Qt::KeyboardModifiers m = modificateursVb(shift);
    souris(zone, p, Qt::LeftButton, QEvent::MouseButtonPress, 600, m);
    souris(zone, p, Qt::LeftButton, QEvent::MouseButtonRelease, 10, m);
    DoEvents();
}

void Pilote::cliqueImageNoeud(TreeView& t, const QString& cle)
{
    centreNoeud(t, cle);
    QTreeWidget* arbre = t.arbre();
    const QRect ligne = arbre->visualItemRect(t.node(cle).item());
    const int marge = arbre->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, arbre) + 1;
    const QPoint p(ligne.left() + marge + 4, ligne.center().y());
    QWidget* zone = arbre->viewport();
    souris(zone, p, Qt::LeftButton, QEvent::MouseButtonPress, 600);
    souris(zone, p, Qt::LeftButton, QEvent::MouseButtonRelease, 10);
    DoEvents();
}

void Pilote::doubleCliqueNoeud(TreeView& t, const QString& cle)
{
    const QPoint p = centreNoeud(t, cle);
    QWidget* zone = t.arbre()->viewport();
    souris(zone, p, Qt::LeftButton, QEvent::MouseButtonPress, 600);
    souris(zone, p, Qt::LeftButton, QEvent::MouseButtonRelease, 10);
    souris(zone, p, Qt::LeftButton, QEvent::MouseButtonPress, 10);
    souris(zone, p, Qt::LeftButton, QEvent::MouseButtonRelease, 10);
    DoEvents();
}

void Pilote::cliqueFenetre(Form& f, int x, int y)
{
    QWidget* z = f.zoneClient();
    souris(z, QPoint(x, y), Qt::LeftButton, QEvent::MouseButtonPress, 600);
    souris(z, QPoint(x, y), Qt::LeftButton, QEvent::MouseButtonRelease, 10);
    DoEvents();
}

bool Pilote::choisitMenu(Form& f, const QStringList& chemin)
{
    QList<Menu*> niveau;
    Menu* parent = nullptr;
    for (const QString& legende : chemin) {
        Menu* trouve = nullptr;
        for (Menu* m : f.menus()) {
            if (m->MenuParent() == parent
                && sansAccelerateur(m->Caption()).compare(legende, Qt::CaseInsensitive) == 0) {
                trouve = m;
                break;
            }
        }
        if (!trouve || !trouve->Enabled() || !trouve->Visible()) return false;
        parent = trouve;
    }
    if (!parent) return false;
    parent->choisit();
    DoEvents();
    return true;
}

void Pilote::focus(Control& c)
{
    c.SetFocus();
    DoEvents();
}

void Pilote::tape(const QString& texte)
{
    forms::tape(texte);
    DoEvents();
}

void Pilote::saisit(Control& c, const QString& texte)
{
    focus(c);
    QWidget* w = c.widget();
    if (auto* l = qobject_cast<QLineEdit*>(w))
        l->selectAll();
    else if (auto* p = qobject_cast<QPlainTextEdit*>(w))
        p->selectAll();
    else if (auto* l2 = w->findChild<QLineEdit*>())
        l2->selectAll();
    tape(texte);
}

void Pilote::touche(int codeVb, int shift)
{
    appuieTouche(codeVb, shift);
    DoEvents();
}

void Pilote::envoie(const QString& sendKeys)
{
    SendKeys(sendKeys, true);
    DoEvents();
}

void Pilote::fermeParCaseSysteme(Form& f)
{
    if (!f.Loaded()) return;
    QWidget* w = f.widgetCree();
    if (auto* parent = w->parentWidget())
        parent->close();
    else
        w->close();
    DoEvents();
}

void Pilote::pendantModal(std::function<void(Form&)> action)
{
    m_actions.append(std::move(action));
}

void Pilote::quandAffichee(const QString& name, std::function<void(Form&)> action)
{
    m_quandAffichee.append({ name, std::move(action) });
    if (m_observateurAffichage) return;
    m_observateurAffichage = observeAffichage([this](Form& f) {
        for (qsizetype i = 0; i < m_quandAffichee.size(); ++i) {
            if (m_quandAffichee[i].first.compare(f.Name(), Qt::CaseInsensitive) != 0) continue;
            auto action = m_quandAffichee.takeAt(i).second;
            // The code that showed the window goes on first, as it would before a user acts.
            QPointer<QWidget> w(f.widgetCree());
            Form* fp = &f;
            // The window object may be destroyed before this turn while its widget lives on
            // (deleted later): only a window still loaded, and still owning that widget, is acted on.
            QTimer::singleShot(0, w, [w, fp, action] {
                if (w && Forms().contains(fp) && fp->Loaded() && fp->widgetCree() == w)
                    protege([&] { action(*fp); });
            });
            return;
        }
    });
}

bool Pilote::attend(const std::function<bool()>& condition, int delaiMs)
{
    QElapsedTimer t;
    t.start();
    while (!condition()) {
        if (t.elapsed() > delaiMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

bool Pilote::attendOuverture(const QString& name, int delaiMs)
{
    return attend(
        [&] {
            Form* f = fenetre(name);
            return f && f->Visible();
        },
        delaiMs);
}

bool Pilote::attendFermeture(const QString& name, int delaiMs)
{
    return attend(
        [&] {
            Form* f = fenetre(name);
            return !f || !f->Visible();
        },
        delaiMs);
}

namespace {
    // The picture of a widget with the reference screen's border and caption drawn around it.
    bool captureAvecCadre(QWidget* w, int style, const QString& legende, const QString& chemin)
    {
        if (!w->isVisible()) {
            w->show();
        }
        DoEvents();
        const QPixmap contenu = w->grab();
        // Offscreen windows have no frame: draw the reference screen's border and caption.
        const int b = bordure(style);
        const int titre = hauteurTitre(style);
        QImage image(contenu.width() + 2 * b, contenu.height() + titre + 2 * b, QImage::Format_RGB32);
        image.fill(couleurQt(couleurs::vbButtonFace));
        QPainter p(&image);
        if (titre > 0) {
            QLinearGradient g(0, 0, image.width(), 0);
            g.setColorAt(0, QColor(10, 36, 106));
            g.setColorAt(1, QColor(166, 202, 240));
            p.fillRect(QRect(b, b, contenu.width(), titre - 1), g);
            QFont police(QStringLiteral("MS Sans Serif"), 8);
            police.setBold(true);
            p.setFont(police);
            p.setPen(Qt::white);
            p.drawText(
                QRect(b + 4, b, contenu.width() - 8, titre - 1), Qt::AlignVCenter | Qt::AlignLeft, legende);
        }
        p.drawPixmap(b, b + titre, contenu);
        if (b > 0) {
            p.setPen(QColor(64, 64, 64));
            p.drawRect(image.rect().adjusted(0, 0, -1, -1));
            p.setPen(Qt::white);
            p.drawLine(1, 1, image.width() - 2, 1);
            p.drawLine(1, 1, 1, image.height() - 2);
        }
        p.end();
        return image.save(chemin, "PNG");
    }
} // namespace

bool Pilote::capture(Form& f, const QString& chemin)
{
    return captureAvecCadre(f.widget(), f.BorderStyle(), f.Caption(), chemin);
}

bool Pilote::capture(QWidget& boite, const QString& legende, const QString& chemin)
{
    return captureAvecCadre(&boite, vbSizable, legende, chemin);
}

} // namespace forms
