/*
 * Computes where the band of vouchers, the fields and the grid sit in the window, and links each
 * scroll arrow to its movement. CalculeDisposition works from the measurements alone and returns
 * positions without touching the window; with a single voucher there is no band, and the arrows
 * stay hidden.
 */
#include "entry/dispositionbandeau.h"

#include "entry/bandeau.h"

#include <algorithm>

namespace entry {

int DeplacementFleche(int index)
{
    switch (index) {
    case fleche::Premiere: return deplacement::Debut;
    case fleche::PagePrecedente: return deplacement::PagePrecedente;
    case fleche::Precedente: return deplacement::Precedente;
    case fleche::Suivante: return deplacement::Suivante;
    case fleche::PageSuivante: return deplacement::PageSuivante;
    case fleche::Derniere: return deplacement::Fin;
    default: return 0;
    }
}

bool FlecheRepetee(int index)
{
    return index >= fleche::PagePrecedente && index <= fleche::PageSuivante;
}

DispositionBandeau CalculeDisposition(const MesuresBandeau& m)
{
    DispositionBandeau d;
    const int f = m.hauteurChamp + 2;
    // At least 1, because the height available is divided by it.
    const int ligne = std::max(1, m.hauteurLigne);
    d.fleches.fill(fleche::Cachee);
    if (m.pieceUnique) {
        d.hautGrille = m.hautBande + (m.champs ? f : 0);
        d.hautChamps = m.hautBande;
        d.hauteurMinimale = d.hautGrille + m.hauteurTitre + ligne + m.sousGrille + m.bordFenetre;
        return d;
    }
    const int b = m.hauteurTitre + m.bordBande;
    // With the band at 30, the grid at 200, title and border 20 and fields 22, 128 remain: eight
    // rows of 16.
    const int place = m.hautGrille - m.hautBande - b - (m.champs ? f : 0);
    d.rangees = std::max(1, place / ligne);
    d.hauteurBande = b + d.rangees * ligne;
    d.hautGrille = m.hautGrille;
    d.hauteurMinimale = m.hautGrille + f + ligne + m.sousGrille + m.bordFenetre;
    const int basBande = m.hautBande + d.hauteurBande;
    d.hautChamps = basBande + (m.hautGrille - basBande - m.hauteurChamp) / 2;

    d.hautFleches = m.hauteurTitre + 1;
    d.hauteurFleches = std::max(0, d.hauteurBande - m.bordBande - m.hauteurTitre - 1);
    const int a = m.hauteurFleche;
    // The arrows appear together or not at all: three from the top, three against the bottom. For
    // a height of 127 and arrows of 15, they start at 0, 15, 30, 82, 97 and 112.
    if (a > 0 && d.hauteurFleches >= fleche::Nombre * a) {
        d.fleches[fleche::Premiere] = 0;
        d.fleches[fleche::PagePrecedente] = a;
        d.fleches[fleche::Precedente] = 2 * a;
        d.fleches[fleche::Suivante] = d.hauteurFleches - 3 * a;
        d.fleches[fleche::PageSuivante] = d.hauteurFleches - 2 * a;
        d.fleches[fleche::Derniere] = d.hauteurFleches - a;
    }
    return d;
}

} // namespace entry
