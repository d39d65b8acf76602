#pragma once
// frmPopupMenu: the invisible window holding the shared pop-up menus (dialogs/menus.h). A caller
// pops one up at the mouse; when it closes, the code of the choice is in Tag (grids' and lists'
// menus), or the title in MnuTitre and the index in Mnuindex (the others). Reading Mnuindex gives
// it and resets it to -1; reading MnuTitre gives it and resets it to "".

#include "dialogs/menus.h"
#include "platform/forms/fenetre.h"

#include <QHash>

class QWidget;

namespace qorcmn {
class QorPopupMenu;
}

namespace dialogs {

// Fills a pop-up menu object with a described menu (the keys of the items are theirs).
void RemplitMenu(qorcmn::QorPopupMenu& menu, const MenuDecrit& description);

class frmPopupMenu : public forms::Form
{
public:
    frmPopupMenu();

    int Mnuindex();
    void Mnuindex(int v) { m_index = v; }
    QString MnuTitre();
    void MnuTitre(const QString& v) { m_titre = v; }

    // Shows the menu of that name at the screen point (pixels) and leaves the code of the choice;
    // the key of the chosen item, "" when none.
    QString Montre(const QString& nom, int x, int y, QWidget* proprietaire = nullptr);
    // What choosing the item of that key leaves (as Montre does once the menu closed); the key,
    // "" for none, a separator or a sub-menu.
    QString Choisit(const QString& nom, const QString& cle);
    // The check mark an item keeps between two uses ("Colonne fi&xe", "&Etirer").
    bool Coche(const QString& cle) const { return m_coches.value(cle); }
    void Coche(const QString& cle, bool v) { m_coches.insert(cle, v); }

protected:
    void Construit() override;

private:
    QString Choisit(const MenuDecrit& description, const QString& cle);

    int m_index = -1;
    QString m_titre;
    QHash<QString, bool> m_coches;
};

} // namespace dialogs
