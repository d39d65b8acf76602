/*
 * Paints a wizard's banner and button area straight onto the window, taking every height from the
 * first page, which must therefore be in place beforehand. A page at 960 ends the gradient at 900,
 * with the rules at 915 and 930.
 */
#include "dialogs/fenetres/decorassistant.h"

#include "core/fenetres/couleurs.h"
#include "platform/forms/surface.h"

namespace dialogs {

void DecoreAssistant(forms::Form& fenetre, const forms::Control& page)
{
    fenetre.AutoRedraw(true);
    const double largeur = fenetre.ScaleWidth();
    const double banniere = page.Top() - 60;
    core::ParamDegradeFond fond;
    fond.haut = 0;
    fond.bas = banniere;
    core::DegradeFond(fenetre, fond);
    forms::Surface& dessin = fenetre.Dessin();
    dessin.Line(0, banniere + 15, largeur, banniere + 15, forms::couleurs::vbBlack);
    dessin.Line(0, banniere + 30, largeur, banniere + 30, 0xE0E0E0);
    const double bas = page.Top() + page.Height() + 60;
    // The fill comes first because it starts at the same height as the black rule and would paint
    // over both rules.
    dessin.Line(0, bas, largeur, fenetre.ScaleHeight(), forms::couleurs::vbButtonFace, forms::Boite::BF);
    dessin.Line(0, bas, largeur, bas, forms::couleurs::vbBlack);
    dessin.Line(0, bas + 15, largeur, bas + 15, 0xA0A0A0);
}

} // namespace dialogs
