/*
 * Builds VB's common controls on Qt widgets: picture list, tree, progress bar, status bar, tab
 * strips and bevelled panel. creeWidget makes the Qt widget, connecte turns its signals into VB
 * events through protege and declenche, and the properties then read or write the widget through
 * casts that rely on what creeWidget made. Where code changes a tree or tab bar itself, m_silence
 * is raised around the change so that the resulting Qt signal is not taken for a user action.
 * Images, panels and TabStrip tabs are numbered from 1 for callers, SSTab tabs from 0. Bad indexes
 * and keys mostly raise VB errors before anything is changed.
 */
#include "platform/forms/communs.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QResizeEvent>
#include <QStyle>
#include <QTabBar>
#include <QTreeWidget>

#include "platform/forms/interne.h"
#include "platform/forms/message.h"
#include "platform/vb/numeroserreur.h"

namespace forms {

namespace {
    // The node's key, tag and picture key are stored on column 0 of the tree item itself, so two
    // Node values built on the same item read the same data.
    constexpr int kRoleCle = Qt::UserRole + 10;
    constexpr int kRoleTag = Qt::UserRole + 11;
    constexpr int kRoleImage = Qt::UserRole + 12;

    // Gives a control that shows nothing a real widget all the same: zero size, and never a stop
    // for the Tab key.
    QWidget* invisible(QWidget* parent)
    {
        auto* w = new QWidget(parent);
        w->setFocusPolicy(Qt::NoFocus);
        w->setFixedSize(0, 0);
        return w;
    }
} // namespace

// ImageList --------------------------------------------------------------------------------------

QWidget* ImageList::creeWidget(QWidget* parent)
{
    return invisible(parent);
}

// The new count is also the 1-based index of the image just added: with two images present, the
// third returns 3. Images without a key are accepted in any number, since only non-empty keys are
// checked for duplicates.
int ImageList::Add(const QPixmap& image, const QString& key)
{
    // Checked before both appends, because m_images and m_cles are parallel lists: position i in
    // one must describe position i in the other.
    if (!key.isEmpty() && m_cles.contains(key)) vb::leveErreur(vb::ErrCleEnDouble, {}, Name());
    m_images.append(image);
    m_cles.append(key);
    return Count();
}

// An index outside 1 to Count() gives a null pixmap, not an error. Callers such as Node::Image can
// therefore pass it straight on and end up with an empty icon.
QPixmap ImageList::image(int index) const
{
    return index >= 1 && index <= Count() ? m_images[index - 1] : QPixmap();
}

QPixmap ImageList::image(const QString& key) const
{
    const qsizetype i = m_cles.indexOf(key);
    return i < 0 ? QPixmap() : m_images[i];
}

// Both lists must be emptied together, or later key lookups would give positions that do not match
// the images.
void ImageList::Clear()
{
    m_images.clear();
    m_cles.clear();
}

void ImageList::reinitialise()
{
    Control::reinitialise();
    Clear();
}

// Node -------------------------------------------------------------------------------------------

QString Node::Key() const
{
    // The readers of Node accept a Node without an item and return an empty value, so the result
    // of a failed search can be read without a test.
    return m_item ? m_item->data(0, kRoleCle).toString() : QString();
}
QString Node::Text() const
{
    return m_item ? m_item->text(0) : QString();
}
void Node::Text(const QString& v)
{
    // Unlike the readers, the setters use the item directly: the Node must hold one, which
    // existe() tells.
    m_item->setText(0, v);
}
QString Node::Tag() const
{
    return m_item ? m_item->data(0, kRoleTag).toString() : QString();
}
void Node::Tag(const QString& v)
{
    m_item->setData(0, kRoleTag, v);
}
bool Node::Expanded() const
{
    return m_item && m_item->isExpanded();
}
void Node::Expanded(bool v)
{
    m_item->setExpanded(v);
}
bool Node::Selected() const
{
    return m_item && m_item->isSelected();
}

// Selecting goes through the tree, so that the node also becomes the current item, with NodeClick
// muted. Deselecting only removes the highlight; the item stays current.
void Node::Selected(bool v)
{
    if (v)
        m_arbre->SelectedItem(*this);
    else
        m_item->setSelected(false);
}

int Node::Children() const
{
    return m_item ? m_item->childCount() : 0;
}
Node Node::Parent() const
{
    // A top-level node has no parent item, so the result is a Node for which existe() is false;
    // loops climbing the tree can stop on that.
    return Node(m_arbre, m_item ? m_item->parent() : nullptr);
}
Node Node::Child() const
{
    return Node(m_arbre, m_item && m_item->childCount() ? m_item->child(0) : nullptr);
}

// Next sibling at the same level, or a Node without an item after the last one. For the last of
// three siblings i is 2, and 2 + 1 < 3 fails.
Node Node::Next() const
{
    if (!m_item) return {};
    QTreeWidgetItem* parent = m_item->parent();
    if (parent) {
        const int i = parent->indexOfChild(m_item);
        return Node(m_arbre, i + 1 < parent->childCount() ? parent->child(i + 1) : nullptr);
    }
    // A top-level item has no parent item to ask for its position, so the tree widget itself
    // supplies the index and the count.
    QTreeWidget* t = m_item->treeWidget();
    const int i = t->indexOfTopLevelItem(m_item);
    return Node(m_arbre, i + 1 < t->topLevelItemCount() ? t->topLevelItem(i + 1) : nullptr);
}

// Needs an image list on the tree; without one the call does nothing. An index the list does not
// know removes the icon, as the pixmap is then null.
void Node::Image(int index)
{
    if (ImageList* l = m_arbre->imageList()) m_item->setIcon(0, QIcon(l->image(index)));
}

// The key is stored even when the tree has no image list, so ImageKey returns it in either case.
// The icon is looked up once, at this moment.
void Node::Image(const QString& key)
{
    m_item->setData(0, kRoleImage, key);
    if (ImageList* l = m_arbre->imageList()) m_item->setIcon(0, QIcon(l->image(key)));
}

QString Node::ImageKey() const
{
    return m_item ? m_item->data(0, kRoleImage).toString() : QString();
}

// TreeView ---------------------------------------------------------------------------------------

QWidget* TreeView::creeWidget(QWidget* parent)
{
    auto* t = new QTreeWidget(parent);
    t->setHeaderHidden(true);
    t->setColumnCount(1);
    return t;
}

QTreeWidget* TreeView::arbre() const
{
    return static_cast<QTreeWidget*>(widget());
}

// NodeClick follows the current item, so moving with the arrow keys raises it as well as the
// mouse. Expand and Collapse do not look at m_silence: setting Node::Expanded from code raises
// them when the state changes. The widget is the context object of each connection, which
// therefore ends with it.
void TreeView::connecte()
{
    auto* t = static_cast<QTreeWidget*>(widgetCree());
    QObject::connect(t, &QTreeWidget::currentItemChanged, t, [this](QTreeWidgetItem* item) {
        // The item is null when the tree is left without a current item, which is no click on a
        // node.
        if (!m_silence && item) protege([this, item] { declenche(NodeClick, Node(this, item)); });
    });
    QObject::connect(t, &QTreeWidget::itemExpanded, t,
        [this](QTreeWidgetItem* item) { protege([this, item] { declenche(Expand, Node(this, item)); }); });
    QObject::connect(t, &QTreeWidget::itemCollapsed, t,
        [this](QTreeWidgetItem* item) { protege([this, item] { declenche(Collapse, Node(this, item)); }); });
}

// Walks the whole tree depth first and returns the first item with that key, so the cost grows
// with the number of nodes. The cast is needed because a Node can modify its tree, while this
// search is const.
Node TreeView::node(const QString& key) const
{
    QTreeWidgetItemIterator it(arbre());
    for (; *it; ++it) {
        if ((*it)->data(0, kRoleCle).toString() == key) return Node(const_cast<TreeView*>(this), *it);
    }
    return {};
}

// Adds a node placed relative to an existing one and returns it. With an empty relative the node
// goes to the end of the top level, whatever the relation.
Node TreeView::Add(const QString& relative, int relation, const QString& key, const QString& text, int image)
{
    QTreeWidget* t = arbre();
    // Both key checks come before the item is allocated, so an error leaves the tree unchanged and
    // nothing to free.
    if (!key.isEmpty() && node(key).existe()) vb::leveErreur(vb::ErrCleEnDouble, {}, Name());
    Node rel;
    if (!relative.isEmpty()) {
        rel = node(relative);
        if (!rel.existe()) vb::leveErreur(vb::ErrElementIntrouvable, {}, Name());
    }
    auto* item = new QTreeWidgetItem(QStringList(text));
    item->setData(0, kRoleCle, key);
    m_silence = true;
    if (!rel.existe()) {
        t->addTopLevelItem(item);
    } else if (relation == tvwChild) {
        rel.item()->addChild(item);
    } else {
        QTreeWidgetItem* parent = rel.item()->parent();
        const int i = parent ? parent->indexOfChild(rel.item()) : t->indexOfTopLevelItem(rel.item());
        // With the relative at index 2 among five siblings, tvwFirst gives 0, tvwPrevious 2 (the
        // relative moves down), tvwNext 3, and any other relation 5, the end.
        const int pos = relation == tvwFirst ? 0
            : relation == tvwPrevious        ? i
            : relation == tvwNext            ? i + 1
                                             : (parent ? parent->childCount() : t->topLevelItemCount());
        if (parent)
            parent->insertChild(pos, item);
        else
            t->insertTopLevelItem(pos, item);
    }
    m_silence = false;
    Node n(this, item);
    // The item must already be known to the Node, and zero or less means no picture.
    if (image > 0) n.Image(image);
    return n;
}

// Counts the nodes of all levels, including those under collapsed parents.
int TreeView::Count() const
{
    int n = 0;
    QTreeWidgetItemIterator it(arbre());
    for (; *it; ++it)
        ++n;
    return n;
}

// Removes the node with its whole subtree. Node values still held for any of these items must not
// be used afterwards, since they point to deleted items.
void TreeView::Remove(const QString& key)
{
    Node n = node(key);
    if (!n.existe()) vb::leveErreur(vb::ErrElementIntrouvable, {}, Name());
    // Deleting the current item makes Qt choose another one, which would otherwise raise
    // NodeClick.
    m_silence = true;
    delete n.item();
    m_silence = false;
}

void TreeView::Clear()
{
    m_silence = true;
    arbre()->clear();
    m_silence = false;
}

Node TreeView::SelectedItem() const
{
    return Node(const_cast<TreeView*>(this), arbre()->currentItem());
}

// A selection made by code raises no NodeClick, whereas TabStrip::SelectedItem does raise its
// Click.
void TreeView::SelectedItem(const Node& n)
{
    m_silence = true;
    arbre()->setCurrentItem(n.item());
    m_silence = false;
}

// The point is in twips from the control's corner, but itemAt expects pixels of the viewport,
// which lies inside the frame; hence the division, then the mapping. Below the last node the
// result has no item.
Node TreeView::HitTest(double x, double y) const
{
    QTreeWidget* t = arbre();
    const QPoint dansArbre(int(x / kTwips), int(y / kTwips));
    const QPoint p = t->viewport()->mapFrom(t, dansArbre);
    return Node(const_cast<TreeView*>(this), t->itemAt(p));
}

Node TreeView::HitTestImage(double x, double y) const
{
    QTreeWidget* t = arbre();
    const QPoint p = t->viewport()->mapFrom(t, QPoint(int(x / kTwips), int(y / kTwips)));
    QTreeWidgetItem* item = t->itemAt(p);
    // A node without a picture never counts as hit, even at the place where a picture would be.
    if (!item || item->icon(0).isNull()) return {};
    // The picture sits at the start of the item's text, after the style's focus margin.
    const QRect ligne = t->visualItemRect(item);
    // The style leaves this margin on both sides of the picture. With a focus margin of 2 and a
    // 16-pixel icon, marge is 3 and the sensitive area is 16 + 2 * 3 = 22 pixels wide, over the
    // full height of the row.
    const int marge = t->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, t) + 1;
    // The icon size is invalid until one is set on the tree; the style's small icon size is then
    // the one used for drawing.
    const int cote = t->iconSize().isValid() ? t->iconSize().width()
                                             : t->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, t);
    const QRect image(ligne.left(), ligne.top(), cote + 2 * marge, ligne.height());
    return image.contains(p) ? Node(const_cast<TreeView*>(this), item) : Node();
}

void TreeView::reinitialise()
{
    Control::reinitialise();
    // Only the link is dropped; the image list is not deleted here.
    m_images = nullptr;
}

// ProgressBar ------------------------------------------------------------------------------------

QWidget* ProgressBar::creeWidget(QWidget* parent)
{
    auto* p = new QProgressBar(parent);
    // QProgressBar counts in integers while Min, Max and Value are doubles, so the bar keeps a
    // fixed scale of thousandths and montre converts to it.
    p->setRange(0, 1000);
    p->setTextVisible(false);
    p->setFocusPolicy(Qt::NoFocus);
    return p;
}

// Rounds the value's share of the range to the nearest thousandth: with Min 0, Max 3 and Value 2,
// 666.67 + 0.5 is cut to 667. The test on the range avoids dividing by zero.
void ProgressBar::montre()
{
    const double etendue = m_max - m_min;
    const int v = etendue > 0 ? static_cast<int>((m_value - m_min) * 1000 / etendue + 0.5) : 0;
    static_cast<QProgressBar*>(widget())->setValue(v);
}

// Min must stay below Max, so the order of calls matters: going from 0..100 to 200..300 requires
// Max first, since Min(200) would be refused against the old maximum. A value below the new
// minimum is raised to it.
void ProgressBar::Min(double v)
{
    if (v >= m_max) vb::leveErreur(vb::ErrValeurPropriete, {}, Name());
    m_min = v;
    m_value = std::max(m_value, v);
    montre();
}

// Mirror of Min: to move the range below the current minimum, set Min first. A value above the new
// maximum is lowered to it.
void ProgressBar::Max(double v)
{
    if (v <= m_min) vb::leveErreur(vb::ErrValeurPropriete, {}, Name());
    m_max = v;
    m_value = std::min(m_value, v);
    montre();
}

// Both ends are allowed. A value outside raises an error instead of being clamped, unlike a change
// of bounds.
void ProgressBar::Value(double v)
{
    if (v < m_min || v > m_max) vb::leveErreur(vb::ErrValeurPropriete, {}, Name());
    m_value = v;
    montre();
}

void ProgressBar::reinitialise()
{
    Control::reinitialise();
    // The fields are set directly because the property setters would check each bound against the
    // other one's old value and could refuse it.
    m_min = 0;
    m_max = 100;
    m_value = 0;
}

// StatusBar --------------------------------------------------------------------------------------

QWidget* StatusBar::creeWidget(QWidget* parent)
{
    auto* w = new QFrame(parent);
    w->setFocusPolicy(Qt::NoFocus);
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(2, 2, 2, 2);
    l->setSpacing(2);
    // One label for the simple style lives beside the panels from the start. Style and SimpleText
    // find it again by its object name, so the name must stay the same in all three places.
    auto* simple = new QLabel(w);
    simple->setObjectName(QStringLiteral("simple"));
    simple->hide();
    l->addWidget(simple, 1);
    // Starts as a 20-pixel strip along the bottom of the parent, which must therefore not be null.
    w->setGeometry(0, parent->height() - 20, parent->width(), 20);
    return w;
}

void StatusBar::place()
{
    widget()->updateGeometry();
}

// Adds a panel at the right and returns its 1-based number. Keys are not checked for duplicates; a
// search by key finds the first.
int StatusBar::AddPanel(const QString& text, const QString& key, double largeur)
{
    QWidget* w = widget();
    auto* l = new QLabel(text, w);
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // The name carries the panel's number, and panneau() relies on it. It is built before the key
    // is appended, hence the + 1: the first panel is "panneau1".
    l->setObjectName(QStringLiteral("panneau%1").arg(PanelCount() + 1));
    l->setMinimumWidth(enPixels(largeur));
    static_cast<QHBoxLayout*>(w->layout())->addWidget(l);
    l->setVisible(m_style == 0);
    m_cles.append(key);
    return PanelCount();
}

int StatusBar::PanelCount() const
{
    // The key list doubles as the panel count, so each panel needs an entry in it, even an empty
    // one.
    return static_cast<int>(m_cles.size());
}

namespace {
    // Returns null for an unknown number; callers check the range before using the result.
    QLabel* panneau(QWidget* w, int index)
    {
        return w->findChild<QLabel*>(QStringLiteral("panneau%1").arg(index));
    }
} // namespace

QString StatusBar::PanelText(int index) const
{
    if (index < 1 || index > PanelCount()) vb::leveErreur(vb::ErrIndiceHorsLimites, {}, Name());
    return panneau(widget(), index)->text();
}

void StatusBar::PanelText(int index, const QString& v)
{
    if (index < 1 || index > PanelCount()) vb::leveErreur(vb::ErrIndiceHorsLimites, {}, Name());
    panneau(widget(), index)->setText(v);
}

// Turns the key into its number, then uses the indexed form: a key at position 0 is panel 1.
void StatusBar::PanelText(const QString& key, const QString& v)
{
    const qsizetype i = m_cles.indexOf(key);
    if (i < 0) vb::leveErreur(vb::ErrElementIntrouvable, {}, Name());
    PanelText(static_cast<int>(i) + 1, v);
}

void StatusBar::PanelWidth(int index, double twips)
{
    if (index < 1 || index > PanelCount()) vb::leveErreur(vb::ErrIndiceHorsLimites, {}, Name());
    panneau(widget(), index)->setMinimumWidth(enPixels(twips));
}

// Style 1 shows the simple text alone and 0 the panels alone; with another value both stay hidden.
void StatusBar::Style(int v)
{
    m_style = v;
    QWidget* w = widget();
    w->findChild<QLabel*>(QStringLiteral("simple"))->setVisible(v == 1);
    for (int i = 1; i <= PanelCount(); ++i)
        panneau(w, i)->setVisible(v == 0);
}

void StatusBar::SimpleText(const QString& v)
{
    m_simple = v;
    widget()->findChild<QLabel*>(QStringLiteral("simple"))->setText(v);
}

// In style 1 this is the simple text. Otherwise the panels' texts are joined in order, so that
// panels "A" and "B" give "A|B".
QString StatusBar::texteVisible() const
{
    if (m_style == 1) return m_simple;
    QStringList l;
    for (int i = 1; i <= PanelCount(); ++i)
        l << PanelText(i);
    return l.join(QLatin1Char('|'));
}

void StatusBar::reinitialise()
{
    Control::reinitialise();
    m_cles.clear();
    m_style = 0;
    m_simple.clear();
}

// TabStrip ---------------------------------------------------------------------------------------

QWidget* TabStrip::creeWidget(QWidget* parent)
{
    auto* b = new QTabBar(parent);
    b->setExpanding(false);
    b->setDrawBase(true);
    return b;
}

QTabBar* TabStrip::barre() const
{
    return static_cast<QTabBar*>(widget());
}

void TabStrip::connecte()
{
    auto* b = static_cast<QTabBar*>(widgetCree());
    QObject::connect(b, &QTabBar::currentChanged, b, [this] {
        if (!m_silence) protege([this] { declenche(Click); });
    });
}

int TabStrip::AddTab(const QString& caption, const QString& key)
{
    // Adding the first tab makes it current, which Qt signals; without the mute, filling the strip
    // would raise Click.
    m_silence = true;
    const int i = barre()->addTab(caption);
    barre()->setTabData(i, key);
    m_silence = false;
    return i + 1;
}

int TabStrip::TabCount() const
{
    return barre()->count();
}

QString TabStrip::TabCaption(int index) const
{
    if (index < 1 || index > TabCount()) vb::leveErreur(vb::ErrIndiceHorsLimites, {}, Name());
    return barre()->tabText(index - 1);
}

int TabStrip::SelectedItem() const
{
    // Qt gives -1 for an empty bar, so 0 here means that no tab is selected.
    return barre()->currentIndex() + 1;
}

// Raises Click exactly once for a real change and not at all when the tab is already selected. The
// Qt signal is muted and the event raised by hand, after m_silence is lowered, so that changes
// made in the handler are seen normally.
void TabStrip::SelectedItem(int index)
{
    if (index < 1 || index > TabCount()) vb::leveErreur(vb::ErrIndiceHorsLimites, {}, Name());
    if (barre()->currentIndex() == index - 1) return;
    m_silence = true;
    barre()->setCurrentIndex(index - 1);
    m_silence = false;
    declenche(Click);
}

// SSTab ------------------------------------------------------------------------------------------

namespace {
    // The tab bar on top, the tabs' controls below it in the same widget.
    class CadreOnglets : public QWidget
    {
    public:
        explicit CadreOnglets(QWidget* parent)
            : QWidget(parent)
            , barre(new QTabBar(this))
        {
            barre->setExpanding(false);
            barre->setDrawBase(true);
            setFocusPolicy(Qt::NoFocus);
            // The control's focus is its tab bar's.
            setFocusProxy(barre);
        }
        QTabBar* barre;

    protected:
        // The bar is placed by hand, without a layout, because the tabs' controls are in the same
        // widget and keep their own coordinates.
        void resizeEvent(QResizeEvent*) override { barre->setGeometry(0, 0, width(), barre->sizeHint().height()); }
    };
} // namespace

QWidget* SSTab::creeWidget(QWidget* parent)
{
    return new CadreOnglets(parent);
}

QTabBar* SSTab::barre() const
{
    return static_cast<CadreOnglets*>(widget())->barre;
}

QWidget* SSTab::zoneClient() const
{
    // Contained controls are children of the whole frame, so their positions count from the top of
    // the tab bar, not from below it.
    return widget();
}

void SSTab::connecte()
{
    QObject::connect(barre(), &QTabBar::currentChanged, barre(), [this](int i) {
        if (m_silence || i < 0) return;
        // Hidden tabs are missing from the bar, so its index is not the tab number. With tab 1 of
        // 0, 1, 2 hidden, bar index 1 holds tab 2, as recorded in the tab data.
        const int onglet = barre()->tabData(i).toInt();
        protege([this, onglet] { Tab(onglet); });
        // A tab the user chose (click, accelerator) gives the control the focus, as the original
        // control does: its GotFocus hands it on to the tab's controls. A tab set by the code
        // leaves the focus where it is.
        if (!existe()) return;
        // The Click handler has run by now and may have unloaded the control, so the bar is
        // fetched only after existe() has confirmed that it is still there.
        QTabBar* b = barre();
        if (b->isVisible() && b->isEnabled() && !b->hasFocus()) b->setFocus(Qt::MouseFocusReason);
    });
}

// Tab numbers start at 0: with three tabs, 0 to 2 pass and 3 raises the error.
void SSTab::verifie(int onglet) const
{
    if (onglet < 0 || onglet >= Tabs()) vb::leveErreur(vb::ErrValeurPropriete, {}, Name());
}

// Rebuilds the bar from m_onglets, which holds the real state; any change to a caption, visibility
// or enabling must be followed by this call. Removing and adding tabs moves the bar's current
// index, hence the mute.
void SSTab::synchroniseBarre()
{
    QTabBar* b = barre();
    m_silence = true;
    while (b->count() > 0)
        b->removeTab(0);
    for (int i = 0; i < Tabs(); ++i) {
        if (!m_onglets[i].visible) continue;
        const int j = b->addTab(m_onglets[i].legende);
        b->setTabData(j, i);
        b->setTabEnabled(j, m_onglets[i].actif);
        if (i == m_courant) b->setCurrentIndex(j);
    }
    m_silence = false;
}

void SSTab::Tabs(int nombre)
{
    if (nombre < 1) vb::leveErreur(vb::ErrValeurPropriete, {}, Name());
    // The caption uses the 0-based number: with two tabs present, the new third one is called "Tab
    // 2".
    while (Tabs() < nombre)
        m_onglets.append(Onglet { QStringLiteral("Tab %1").arg(Tabs()), true, true, {} });
    // The controls of a removed tab come back in place; they stay in the control.
    while (Tabs() > nombre) {
        // The current tab's controls are already in place, and moving them again would push them
        // off by the same distance.
        if (Tabs() - 1 != m_courant) montre(Tabs() - 1, true);
        m_onglets.removeLast();
    }
    // When the current tab was removed, the last remaining one takes over and its controls are
    // brought in. From four tabs with 3 current, Tabs(2) makes 1 current. No Click is raised.
    if (m_courant >= nombre) {
        m_courant = nombre - 1;
        montre(m_courant, true);
    }
    synchroniseBarre();
}

// A hidden tab's controls are not made invisible but moved left by DecalageOngletCache, as their
// Left shows. Nothing records the shift, so each hide must be matched by exactly one show, or the
// controls drift.
void SSTab::montre(int onglet, bool visible)
{
    for (Control* c : m_onglets[onglet].controles)
        c->Left(c->Left() + (visible ? DecalageOngletCache : -DecalageOngletCache));
}

// Changes the current tab, then raises Click with the number of the previous one. m_courant must
// be updated before the bar is rebuilt, since the rebuild selects by it, and the event comes last
// so that its handler sees the finished state. Choosing the current tab again does nothing.
void SSTab::Tab(int onglet)
{
    verifie(onglet);
    if (onglet == m_courant) return;
    const int avant = m_courant;
    montre(avant, false);
    m_courant = onglet;
    montre(onglet, true);
    synchroniseBarre();
    declenche(Click, avant);
}

QString SSTab::TabCaption(int onglet) const
{
    verifie(onglet);
    return m_onglets[onglet].legende;
}

void SSTab::TabCaption(int onglet, const QString& legende)
{
    verifie(onglet);
    m_onglets[onglet].legende = legende;
    synchroniseBarre();
}

bool SSTab::TabVisible(int onglet) const
{
    verifie(onglet);
    return m_onglets[onglet].visible;
}

void SSTab::TabVisible(int onglet, bool visible)
{
    verifie(onglet);
    m_onglets[onglet].visible = visible;
    synchroniseBarre();
}

bool SSTab::TabEnabled(int onglet) const
{
    verifie(onglet);
    return m_onglets[onglet].actif;
}

void SSTab::TabEnabled(int onglet, bool actif)
{
    verifie(onglet);
    m_onglets[onglet].actif = actif;
    synchroniseBarre();
}

// Moves a control to a tab, from another tab or another container. Any shift from a hidden old tab
// is undone first, so that Left is the real position when the new shift is applied: a Left of 300
// going from one hidden tab to another returns to 300, then is shifted once. The list keeps the
// control's address, not a copy.
void SSTab::placeDansOnglet(Control& controle, int onglet)
{
    verifie(onglet);
    const int avant = ongletDe(controle);
    if (avant >= 0) {
        m_onglets[avant].controles.removeAll(&controle);
        if (avant != m_courant) controle.Left(controle.Left() + DecalageOngletCache);
    }
    if (controle.Container() != this) controle.Container(*this);
    m_onglets[onglet].controles.append(&controle);
    if (onglet != m_courant) controle.Left(controle.Left() - DecalageOngletCache);
}

// Gives -1 for a control that was not assigned to a tab; such a control does not move when tabs
// change.
int SSTab::ongletDe(const Control& controle) const
{
    for (int i = 0; i < Tabs(); ++i) {
        if (m_onglets[i].controles.contains(const_cast<Control*>(&controle))) return i;
    }
    return -1;
}

// Panel ------------------------------------------------------------------------------------------

namespace {
    class CadrePanneau : public QFrame
    {
    public:
        CadrePanneau(forms::Panel* p, QWidget* parent)
            : QFrame(parent)
            , m_p(p)
        {
            setFrameStyle(QFrame::Panel | QFrame::Raised);
            setLineWidth(1);
        }

    protected:
        void paintEvent(QPaintEvent* e) override
        {
            QFrame::paintEvent(e);
            // The panel is read only while this widget is still linked to it, because a paint
            // event can arrive when that link does not hold.
            if (controleDe(this) != m_p || m_p->Caption().isEmpty()) return;
            QPainter p(this);
            const int a = m_p->Alignment();
            Qt::Alignment h = (a % 3 == 0) ? Qt::AlignLeft : (a % 3 == 1) ? Qt::AlignRight : Qt::AlignHCenter;
            Qt::Alignment v = a < 3 ? Qt::AlignTop : a < 6 ? Qt::AlignBottom : Qt::AlignVCenter;
            p.drawText(contentsRect().adjusted(3, 1, -3, -1), static_cast<int>(h | v),
                sansAccelerateur(m_p->Caption()));
        }

    private:
        forms::Panel* m_p;
    };
} // namespace

QWidget* Panel::creeWidget(QWidget* parent)
{
    auto* f = new CadrePanneau(this, parent);
    f->setFocusPolicy(Qt::NoFocus);
    return f;
}

void Panel::Caption(const QString& v)
{
    m_caption = v;
    // The caption is drawn by the frame's paintEvent and not by a label, so a change only has to
    // ask for a repaint.
    widget()->update();
}

// 0 removes the bevel, 1 gives a sunken one, and other values a raised one, the look the frame has
// when created.
void Panel::BevelOuter(int v)
{
    auto* f = static_cast<QFrame*>(widget());
    f->setFrameStyle(v == 0 ? QFrame::NoFrame : QFrame::Panel | (v == 1 ? QFrame::Sunken : QFrame::Raised));
}

void Panel::Alignment(int v)
{
    m_alignment = v;
    widget()->update();
}

void Panel::reinitialise()
{
    Control::reinitialise();
    m_caption.clear();
    m_alignment = 7;
}

} // namespace forms
