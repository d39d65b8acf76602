#pragma once
// Screen and window services of the common module: sizing windows and labels, placing controls
// in their container, scrolling and copying back drawn areas, the program's icon, the list of
// company folders in a list box. None keeps state between calls, except the band that
// DefileZone leaves for its caller to repaint.

#include "core/ecran.h"

#include <QString>

namespace forms {
class Control;
class Form;
class Label;
class ListBox;
class Surface;
} // namespace forms

namespace core {

// A rectangle of pixels as the Windows calls give it: left, top, right, bottom.
struct RECT
{
    long left = 0;
    long top = 0;
    long right = 0;
    long bottom = 0;
    friend bool operator==(const RECT&, const RECT&) = default;
};

// Pixels left below the buttons when a window sizes itself.
constexpr int MargeBoutons()
{
    return 10;
}

// The twips in a pixel of the screen the windows were designed on.
constexpr int kTwips = 15;

// Caption and border height of a window of the reference screen, in pixels.
int HauteurCadre();
// A size designed at 15 twips per pixel, in pixels of the screen.
int PixelsEcranY(double taille);

// Width and height the window's frame takes, each plus one, in pixels.
struct Bords
{
    int largeur = 0;
    int hauteur = 0;
};
Bords BordsFenetre(forms::Form& fenetre);

// Sizes the label to its text: on one line, or wrapped at the given width (in the container's
// units) when one is given.
void TailleLabel(forms::Label& label, double largeur = -1);

// Scrolls the pixels of the rectangle by dx, dy; the band left uncovered is kept in
// ZoneDecouverte() for the caller to repaint.
void DefileZone(forms::Surface& surface, const RECT& zone, int dx, int dy);
RECT ZoneDecouverte();
// Shows again a rectangle (inclusive bounds) of the window's persistent drawing.
void RecopieZoneEcran(forms::Form& fenetre, const RECT& zone);

// Places a control in its container's client area; margins in pixels, negative when not set.
void AncreControle(forms::Control& controle, long gauche, long haut, long margeDroite, long margeBas);
void CentreControle(forms::Control& controle, bool horizontal, bool vertical);

// True when the active window belongs to this program.
bool ApplicationActive();
// The icons of an icon file become the main window's and the program's.
void IconeApplication(forms::Form& principale, const QString& fichierIcone);

// Fills the list with the company folders (EntreesDossiers), the company names aligned on one
// tab stop.
void ListeDossiers(forms::ListBox& liste, bool sansOuverte, bool avecIllisibles = false);

} // namespace core
