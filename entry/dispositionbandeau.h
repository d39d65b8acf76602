#pragma once
// The layout of the entry window's upper part, apart from the window: how many band rows fit
// between the band's top and the grid, the band's height, where the voucher label, day and
// currency fields stand, the window's least height, and where the six browsing arrows stand on
// their panel at the band's right. Every measure is in pixels.
//
//     const entry::DispositionBandeau d = entry::CalculeDisposition(mesures);
//     bande.Height(d.hauteurBande); ... if (fenetre.Height() < d.hauteurMinimale) ...
//
// The arrows, by index: 0 the first voucher, 1 a page up, 2 the row above, 3 the row below,
// 4 a page down, 5 the last vouchers; 1 to 4 repeat their move while held.

#include <array>

namespace entry {

namespace fleche {
    inline constexpr int Premiere = 0;
    inline constexpr int PagePrecedente = 1;
    inline constexpr int Precedente = 2;
    inline constexpr int Suivante = 3;
    inline constexpr int PageSuivante = 4;
    inline constexpr int Derniere = 5;
    inline constexpr int Nombre = 6;
    // The top given to the arrows when the band is too short for all six.
    inline constexpr int Cachee = -1000;
    // Milliseconds between two moves of an arrow held down.
    inline constexpr int IntervalleRepetition = 50;
} // namespace fleche

// The band move (entry::deplacement) of an arrow; 0 for an index that is no arrow.
int DeplacementFleche(int index);
// Whether an arrow held down repeats its move.
bool FlecheRepetee(int index);

struct MesuresBandeau
{
    bool pieceUnique = false; // the window shows one voucher: no band
    bool champs = false; // the voucher label, day and currency fields are shown (journal's EENT)
    int hauteurChamp = 0; // the day field's height
    int hautBande = 0; // the band's top in the window
    int hautGrille = 0; // the grid's top in the window
    int hauteurTitre = 0; // the band's title row (the grid's title height)
    int bordBande = 0; // the band's borders, top and bottom together
    int hauteurLigne = 0; // a band row, a grid line
    int sousGrille = 0; // what lies under the grid: totals and buttons
    int bordFenetre = 0; // the window's frame and caption
    int hauteurFleche = 0; // an arrow picture
};

struct DispositionBandeau
{
    int rangees = 0; // the band's visible rows; 0 in single-voucher mode
    int hauteurBande = 0; // with its borders
    int hautGrille = 0; // moved in single-voucher mode, else unchanged
    int hautChamps = 0; // the header fields' top, when shown
    int hauteurMinimale = 0; // the window's outer height below which it is raised
    // The arrow panel inside the band (under the title row), and each arrow's top on it.
    int hautFleches = 0;
    int hauteurFleches = 0;
    std::array<int, fleche::Nombre> fleches {};
    bool flechesVisibles() const { return fleches[0] != fleche::Cachee; }
};

// The band as high as whole rows allow above the grid (one row at least), the fields centred
// between band and grid; the window at least as high as the grid's top, the fields, one line and
// what lies under the grid. Arrows 0, 1, 2 stacked from the panel's top and 5, 4, 3 from its
// bottom when all six fit, else all out of sight.
DispositionBandeau CalculeDisposition(const MesuresBandeau& m);

} // namespace entry
