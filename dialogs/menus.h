#pragma once
// The shared pop-up menus, described in XML and read through the XML library, and the code each
// choice leaves. A menu is
//
//     <menu nom="MnuGestCalendrier" legende="Calendrier" titre="MnuCalendrier">
//       <item index="0" legende="&amp;Date du jour"/>
//       <item legende="-"/>
//       <item index="8" legende="&amp;Quitter"/>
//     </menu>
//
// an item with items of its own opens a sub-menu whose choices add `decalage` to their index. A
// menu whose `titre` is empty leaves its code in the window's Tag (the grids' and lists' menus);
// the others leave their title in MnuTitre and the index in Mnuindex. An item may carry `cle`
// (the key the caller knows it by), `coche`, `actif`, `bascule` (the choice switches its own
// check mark); a sub-menu with `gardetitre` leaves MnuTitre as it was.

#include <QList>
#include <QString>
#include <QStringList>

namespace dialogs {

struct ElementMenu
{
    QString legende; // "-" for a separator
    QString cle; // unique within the menu
    QString parent; // the key of the sub-menu holding it; "" at the top
    int code = -1; // what the choice leaves; -1 for a separator or a sub-menu
    bool coche = false;
    bool actif = true;
    bool basculeCoche = false; // the choice also switches its own check mark
    bool gardeTitre = false; // the choice leaves MnuTitre as it was
};

struct MenuDecrit
{
    QString nom;
    QString legende;
    QString titre; // "" : the code goes to Tag
    QList<ElementMenu> elements;
    const ElementMenu* element(const QString& cle) const;
};

// Reads a menu's XML; raises the XML library's error for malformed text.
MenuDecrit LitMenu(const QString& xml);

// The menus of the pop-up menu window, by name: "OptionsCol", "OptionsGen", "MnuGestCalendrier",
// "PopupFond", "PopupSaisie"; and the calendar's week-numbering menu "SemContextMenu" and the
// periods' "MenuPeriode".
QStringList MenusPartages();
// The XML of a shared menu; "" for an unknown name.
QString XmlMenu(const QString& nom);

} // namespace dialogs
