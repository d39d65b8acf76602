#pragma once
// frmPopupSaisie: the hidden holder of the entry window's pop-up menus (the filter menu, the
// band's display preferences and the go-to menu). One holder serves every entry window, so the
// filter's check marks stay while it is loaded. A click records the menu's name and the item's
// index, which the window reads once after the menu closed.

#include "platform/forms/fenetre.h"
#include "platform/forms/menu.h"
#include "platform/forms/tableau.h"

namespace entry {

class frmPopupSaisie : public forms::Form
{
public:
    frmPopupSaisie();

    forms::Menu PopupEcr { this, QStringLiteral("PopupEcr") };
    forms::ControlArray<forms::Menu> MnuEcr { this, QStringLiteral("MnuEcr") };
    forms::Menu PopupPref { this, QStringLiteral("PopupPref") };
    forms::ControlArray<forms::Menu> MnuPref { this, QStringLiteral("MnuPref") };
    forms::Menu PopupPiece { this, QStringLiteral("PopupPiece") };
    forms::ControlArray<forms::Menu> MnuPiece { this, QStringLiteral("MnuPiece") };

    // The name of the menu whose item was chosen, in capitals; emptied by the reading.
    QString MnuTitre();
    // The index of the item chosen, -1 when none; back to -1 by the reading.
    int Mnuindex();

protected:
    void Construit() override;

private:
    void choisi(const QString& menu, int index);
    QString m_titre;
    int m_index = -1;
};

// The shared holder, loaded hidden on first use.
frmPopupSaisie& PopupSaisie();

} // namespace entry
