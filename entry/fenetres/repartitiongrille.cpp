/*
 * Gives split grids a shared key handler and a shared currency switch. Both act on the caller's
 * grid and keep no state: the copy flag and the converter's state belong to the caller, which
 * passes them in and stores what comes back.
 */
#include "entry/fenetres/repartitiongrille.h"

#include "core/fenetres/convertisseur.h"
#include "core/fenetres/saisies.h"
#include "core/fenetres/touches.h"
#include "core/servicesecran.h"
#include "grid/scroll.h"
#include "platform/forms/clavier.h"
#include "platform/forms/controles.h"

namespace entry {

bool TouchesGrilleRepartition(forms::Form& fenetre, grid::Scroll& grille, int& KeyCode, int Shift, bool& copiee,
    bool complement)
{
    // Exact comparison: Ctrl together with Shift or Alt does not count as Ctrl here.
    const bool ctrl = Shift == forms::vbCtrlMask;
    if (Shift == forms::vbCtrlMask + forms::vbAltMask && KeyCode == 'O') {
        KeyCode = 0;
        grille.RestitutionEnvironnementOrigine();
        grille.MajEcran(-1);
    } else if (ctrl && (KeyCode == forms::vbKeyInsert || KeyCode == forms::vbKeyDelete)) {
        int touche = KeyCode == forms::vbKeyInsert ? forms::vbKeyF9 : forms::vbKeyF10;
        // The caller's key is consumed before the replacement is sent, which travels in its own
        // variable.
        KeyCode = 0;
        if (complement) core::ecran().Bip();
        else core::GereTouches(fenetre, touche, 0);
    } else if (ctrl && KeyCode == 'L') {
        KeyCode = 0;
        const int ligne = grille.CurLig();
        // There is no line above the first; the key still counts as handled, and copiee is left as
        // it was.
        if (ligne <= 1) {
            core::ecran().Bip();
            return true;
        }
        const QString c = grille.Curcol();
        grille.Donnee(c, grille.DonneeL(ligne - 1, c));
        copiee = true;
    } else {
        return false;
    }
    return true;
}

int ConvertisseurGrilleRepartition(
    forms::Form& fenetre, grid::Scroll& grille, forms::Control& saisie, int etat, const QString& devise)
{
    // The callback sets the rate's direction (-1 is Visual Basic's True) and the rate before the
    // refresh, so the amounts are redrawn with both.
    const int nouvel = core::PanneauConvertisseurFenetre(fenetre, etat, devise, [&grille](double taux, bool inverse) {
        grille.TauxInverse(inverse ? -1 : 0);
        grille.Cours(taux);
        grille.Refresh();
    });
    if (saisie.Visible()) core::DonneFocus(saisie);
    return nouvel;
}

} // namespace entry
