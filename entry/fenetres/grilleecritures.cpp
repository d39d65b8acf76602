// The voucher entry grid on its window's controls.

#include "entry/fenetres/grilleecritures.h"

#include "core/ini.h"
#include "entry/colonnes.h"
#include "grid/fenetres/ecranforms.h"
#include "grid/scroll.h"
#include "platform/forms/fenetre.h"

#include <cmath>

namespace entry {

// Measures the whole string of n characters and converts it from the form's scale to whole pixels,
// rounded to the nearest. The returned function holds a reference to the window and must not
// outlive it.
std::function<int(int, QChar)> LargeurTexteFenetre(forms::Form& fenetre)
{
    return [&fenetre](int n, QChar caractere) {
        const double largeur = fenetre.TextWidth(QString(n, caractere));
        return static_cast<int>(std::lround(fenetre.ScaleX(largeur, fenetre.ScaleMode(), forms::vbPixels)));
    };
}

void InitGrilleEcritures(grid::Scroll& grille, grid::EcranForms& ecran, grid::EvenementsScroll& hote,
    const QString& typeParametrage, int nbRubriques)
{
    // Screen updating goes off first, so the settings below cause no drawing.
    grille.MajEcran(0);
    grille.ecran(&ecran);
    grille.Form(&hote);
    grille.ListeColOrigine(ListeColOrigine());
    grille.ListeComplOrigine(ListeComplOrigine());
    grille.ListeColNonGereOrigine(ListeColNonGereOrigine(nbRubriques));
    grille.TypeParametrage(typeParametrage);
    grille.CouleurInverse(CouleurInverseEcritures);
    grille.Style(StyleGrilleEcritures);
    grille.Maxligne(MaxLigneEcritures(core::LitIni(QStringLiteral("ECRITURE"), QStringLiteral("MAXLIGNE"))));
    // Comes after the host, the lists and the key, because it uses them to build the columns; set
    // any of these later and the columns would not reflect it.
    grille.FinParam(true);
    grid::relieControles(grille, ecran);
}

} // namespace entry
