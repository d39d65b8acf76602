#pragma once
// The icon-bar editor IcoParam ("Paramétrage de la barre d'icônes"): a palette of every button
// of a bar (and the separator) that the user drags onto the bar, along it, or off it. Each drop
// edits the bar's layout (shell/barreicones.h), which saves it and lays the bar out again at once.
// While the editor is open the bar's buttons run no command: their mouse events come here.

#include "platform/forms/communs.h"
#include "platform/forms/controles.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"

#include <QPoint>
#include <functional>

namespace shell {

// The bar the editor works on, as its window gives it.
struct BarreEditee
{
    forms::ControlArray<qorctl::StdBout>* boutons = nullptr;
    forms::Control* conteneur = nullptr;
    QString cle;
    // Lays the bar out from its layout (creating an empty one when there is none).
    std::function<void()> charge;
    // While true the bar's buttons send their mouse events to the editor.
    std::function<void(class IcoParam*)> edition;
    // The buttons get back their state from the user's rights.
    std::function<void()> retablit;
};

class IcoParam : public forms::Form
{
public:
    IcoParam();
    ~IcoParam() override;

    // The bar to edit and its layout key; without it the editor edits the main window's bar.
    void Init(const BarreEditee& barre);

    forms::Panel PictureSep { this, QStringLiteral("PictureSep") };
    forms::Panel Conteneur { this, QStringLiteral("Conteneur") };
    forms::Panel Picture1 { this, QStringLiteral("Picture1") };
    forms::VScrollBar VScroll1 { this, QStringLiteral("VScroll1") };
    forms::ControlArray<forms::PictureBox> Bt { this, QStringLiteral("Bt") };
    forms::ControlArray<qorctl::StdLabel> lbl { this, QStringLiteral("lbl") };
    forms::ControlArray<qorctl::StdBout> Bouton { this, QStringLiteral("Bouton") };

    // A mouse event of a bar element, while the editor is open.
    void SourisBarre(int type, int index, int bouton, double x, double y);

    // The place of the bar under a point of the screen: the visible elements left of the element
    // under it (0 left of all of them, all of them past the last); -1 outside the bar's band.
    int PlaceSous(const QPoint& global) const;

    bool Glisse = false;
    int IndexGlisse = -1; // the palette tile dragged (0: the separator)
    bool DepuisBarre = false;
    int PlaceGlissee = -1; // for a drag from the bar, its place

protected:
    void Construit() override;
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int& Cancel) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

private:
    void construitPalette();
    void debut(int tuile, bool depuisBarre, int place);
    void deplace(const QPoint& global);
    void depose(const QPoint& global);
    void ferme();
    QPoint globalDe(forms::Control& c, double x, double y) const;

    BarreEditee m_barre;
    bool m_init = false;
};

} // namespace shell
