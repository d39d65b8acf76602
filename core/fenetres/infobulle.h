#pragma once
// The program's tooltip window as the windows of the layers below it reach it (the pick list):
// whose tooltips it shows, and the tooltip of a control under the mouse. The print windows, which
// own that window, install the real one at start; until then nothing shows.

namespace forms {
class Control;
class Form;
} // namespace forms

namespace core {

class InfoBulle
{
public:
    virtual ~InfoBulle() = default;
    // The window whose tooltips show (null: the main window's); it also hides the tooltip.
    virtual void MenuFenetre(forms::Form* fenetre) = 0;
    // The control's tooltip (its Tag), while the mouse is over it.
    virtual void Affiche(forms::Control& controle) = 0;
};

// nullptr goes back to no tooltip. The caller keeps ownership.
void installeInfoBulle(InfoBulle* infoBulle);
// The installed tooltip window, or null.
InfoBulle* infoBulle();

} // namespace core
