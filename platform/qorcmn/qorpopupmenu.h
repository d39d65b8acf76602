#pragma once
// QorPopupMenu, the pop-up menu object: a tree of items added in order, each with a caption,
// a key, a parent, a tick, an enabled state, a picture and a radio group; Execute shows it at
// a screen position and answers the key of the chosen item.
//
//   QorPopupMenu menu;
//   menu.AddItem("Image", "IMG");
//   menu.AddItem("Changer d'image...", "IMG_LOAD", "IMG");
//   menu.AddItem("-", {}, "IMG");
//   const QString cle = menu.Execute(x, y, fenetre);   // "" when nothing was chosen

#include "platform/vb/variant.h"

#include <QIcon>
#include <QList>
#include <QString>
#include <functional>

class QWidget;

namespace qorcmn {

class QorPopupMenu
{
public:
    // A caption "-" makes a separator. Items with the same radio group tick one at a time.
    void AddItem(const QString& caption, const QString& cle = {}, const QString& parent = {},
        bool coche = false, bool actif = true, const QString& image = {}, const QString& groupe = {});
    void RemoveItem(const QString& cle);
    void Clear();
    int Count() const { return int(m_items.size()); }
    bool existe(const QString& cle) const;

    // By key; a key no item has is ignored (and reads empty or false).
    bool Visible(const QString& cle) const;
    void Visible(const QString& cle, bool v);
    bool Enabled(const QString& cle) const;
    void Enabled(const QString& cle, bool v);
    bool Checked(const QString& cle) const;
    void Checked(const QString& cle, bool v);
    QString Caption(const QString& cle) const;
    void Caption(const QString& cle, const QString& v);
    // A picture given as it is (a program's own icon) rather than by name.
    void Picture(const QString& cle, const QIcon& icone);
    vb::Variant UserData(const QString& cle) const;
    void UserData(const QString& cle, const vb::Variant& v);

    // Shows the menu at (x, y), screen pixels, waits for the user and answers the key of the
    // chosen item, "" when none. The owner window may be null.
    QString Execute(int x, int y, QWidget* proprietaire = nullptr);

    // Pictures by name ("IMG_PDF"): the program's resource package, once it is open.
    static void resolveurImages(std::function<QIcon(const QString&)> resolveur);

private:
    struct Item
    {
        QString caption;
        QString cle;
        QString parent;
        bool coche = false;
        bool actif = true;
        bool visible = true;
        QString image;
        QIcon icone;
        QString groupe;
        vb::Variant donnee;
    };
    Item* item(const QString& cle);
    const Item* item(const QString& cle) const;

    QList<Item> m_items;
};

} // namespace qorcmn
