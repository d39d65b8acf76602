#include "platform/qorcmn/qorpopupmenu.h"

#include <QActionGroup>
#include <QHash>
#include <QMenu>
#include <QSet>

namespace qorcmn {

namespace {
    std::function<QIcon(const QString&)>& resolveur()
    {
        static std::function<QIcon(const QString&)> r;
        return r;
    }
}

void QorPopupMenu::resolveurImages(std::function<QIcon(const QString&)> r)
{
    resolveur() = std::move(r);
}

void QorPopupMenu::AddItem(const QString& caption, const QString& cle, const QString& parent, bool coche,
    bool actif, const QString& image, const QString& groupe)
{
    Item i;
    i.caption = caption;
    i.cle = cle;
    i.parent = parent;
    i.coche = coche;
    i.actif = actif;
    i.image = image;
    i.groupe = groupe;
    m_items.append(i);
}

void QorPopupMenu::RemoveItem(const QString& cle)
{
    if (cle.isEmpty()) return;
    m_items.removeIf([&](const Item& i) { return i.cle.compare(cle, Qt::CaseInsensitive) == 0; });
}

void QorPopupMenu::Clear()
{
    m_items.clear();
}

QorPopupMenu::Item* QorPopupMenu::item(const QString& cle)
{
    if (cle.isEmpty()) return nullptr;
    for (Item& i : m_items)
        if (i.cle.compare(cle, Qt::CaseInsensitive) == 0) return &i;
    return nullptr;
}

const QorPopupMenu::Item* QorPopupMenu::item(const QString& cle) const
{
    return const_cast<QorPopupMenu*>(this)->item(cle);
}

bool QorPopupMenu::existe(const QString& cle) const
{
    return item(cle) != nullptr;
}

bool QorPopupMenu::Visible(const QString& cle) const
{
    const Item* i = item(cle);
    return i && i->visible;
}

void QorPopupMenu::Visible(const QString& cle, bool v)
{
    if (Item* i = item(cle)) i->visible = v;
}

bool QorPopupMenu::Enabled(const QString& cle) const
{
    const Item* i = item(cle);
    return i && i->actif;
}

void QorPopupMenu::Enabled(const QString& cle, bool v)
{
    if (Item* i = item(cle)) i->actif = v;
}

bool QorPopupMenu::Checked(const QString& cle) const
{
    const Item* i = item(cle);
    return i && i->coche;
}

void QorPopupMenu::Checked(const QString& cle, bool v)
{
    if (Item* i = item(cle)) i->coche = v;
}

QString QorPopupMenu::Caption(const QString& cle) const
{
    const Item* i = item(cle);
    return i ? i->caption : QString();
}

void QorPopupMenu::Caption(const QString& cle, const QString& v)
{
    if (Item* i = item(cle)) i->caption = v;
}

void QorPopupMenu::Picture(const QString& cle, const QIcon& icone)
{
    if (Item* i = item(cle)) i->icone = icone;
}

vb::Variant QorPopupMenu::UserData(const QString& cle) const
{
    const Item* i = item(cle);
    return i ? i->donnee : vb::Variant();
}

void QorPopupMenu::UserData(const QString& cle, const vb::Variant& v)
{
    if (Item* i = item(cle)) i->donnee = v;
}

QString QorPopupMenu::Execute(int x, int y, QWidget* proprietaire)
{
    QMenu racine(proprietaire);
    QSet<QString> parents;
    for (const Item& i : m_items)
        if (!i.parent.isEmpty()) parents.insert(i.parent.toUpper());

    QHash<QString, QMenu*> sousMenus;
    QHash<QString, QActionGroup*> groupes;
    QHash<QAction*, QString> cles;
    for (const Item& i : m_items) {
        QMenu* menu = &racine;
        if (!i.parent.isEmpty()) {
            menu = sousMenus.value(i.parent.toUpper(), nullptr);
            if (!menu) // the parent was never added: the item has nowhere to go
                continue;
        }
        if (i.caption == QLatin1String("-") && !parents.contains(i.cle.toUpper())) {
            menu->addSeparator()->setVisible(i.visible);
            continue;
        }
        const QIcon icone = !i.icone.isNull()   ? i.icone
            : !i.image.isEmpty() && resolveur() ? resolveur()(i.image)
                                                : QIcon();
        if (!i.cle.isEmpty() && parents.contains(i.cle.toUpper())) {
            QMenu* sous = menu->addMenu(icone, i.caption);
            sous->menuAction()->setEnabled(i.actif);
            sous->menuAction()->setVisible(i.visible);
            sousMenus.insert(i.cle.toUpper(), sous);
            continue;
        }
        QAction* a = menu->addAction(icone, i.caption);
        a->setEnabled(i.actif);
        a->setVisible(i.visible);
        a->setCheckable(i.coche || !i.groupe.isEmpty());
        a->setChecked(i.coche);
        if (!i.groupe.isEmpty()) {
            QActionGroup*& g = groupes[i.groupe.toUpper()];
            if (!g) g = new QActionGroup(&racine);
            g->addAction(a);
        }
        cles.insert(a, i.cle);
    }
    QAction* choisie = racine.exec(QPoint(x, y));
    return choisie ? cles.value(choisie) : QString();
}

} // namespace qorcmn
