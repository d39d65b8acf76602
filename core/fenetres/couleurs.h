#pragma once
// Colours, gradients and pictures shared by the windows: RGB components, the gradient banner
// of the wizards and dialogs, filled rectangles for the print engine, window icons and
// regions, and pictures loaded from image files. Colours are VB's: red + 256 × green +
// 65536 × blue.

#include "core/fenetres/ecran.h"

#include <QIcon>
#include <QPixmap>
#include <QString>
#include <optional>

class QImage;
class QPainter;
class QRegion;

namespace forms {
class Form;
class PictureBox;
class Surface;
} // namespace forms

namespace core {

int ComposanteRouge(long couleur);
int ComposanteVerte(long couleur);
int ComposanteBleue(long couleur);
long CouleurComplementaire(long couleur);
// The background of a list that has not the focus: the button face, lightened.
long FondListe();
// Two upper-case hexadecimal digits ("0A", "FF").
QString HexRouge(long couleur);
QString HexVert(long couleur);
QString HexBleu(long couleur);

// Colours several windows paint with.
constexpr long GrisFonce = 0x808080; // red, green and blue 128
constexpr long GrisClair = 0xC0C0C0; // red, green and blue 192

// Gradient directions of DegradeRectangle.
constexpr int DegradeVertical = 0;
constexpr int DegradeHorizontal = 1;
constexpr int DegradeDiagonal = 2;

// Paints a gradient from the first colour to the second over the rectangle (pixels, bounds
// included). A rectangle without height (vertical) or width (horizontal) raises 11.
bool DegradeRectangle(forms::Surface& surface, const RECT& zone, long couleur1, long couleur2, int mode);

// What DegradeFond may be given; every value is optional. Positions are in the surface's scale.
struct ParamDegradeFond
{
    std::optional<int> style = {}; // 0 blue, 1 green, 2 yellow, 3 light button face, 4 dark button face
    std::optional<long> couleur1 = {};
    std::optional<long> couleur2 = {};
    std::optional<double> haut = {};
    std::optional<double> gauche = {};
    std::optional<double> droite = {};
    std::optional<double> pas = {};
    std::optional<double> bas = {};
    bool inverse = false;
};
// The colours of a banner style.
struct CouleursDegrade
{
    long premiere = 0;
    long seconde = 0;
};
CouleursDegrade CouleursStyle(int style);
// Paints the banner of the wizards and dialogs: a white-to-colour gradient with a frame. Errors
// of a step are passed over.
void DegradeFond(forms::Form& fenetre, const ParamDegradeFond& param = {});
void DegradeFond(forms::PictureBox& image, const ParamDegradeFond& param = {});

// The target window takes the source's icon.
void CopieIcone(const forms::Form& source, forms::Form& cible);
// A rectangle filled and bordered in one colour.
void CadreRectangle(QPainter& dessin, const RECT& zone, long couleur);
void CadreRectangle(forms::Surface& surface, const RECT& zone, long couleur);
// Only a frame band of the window stays visible (20 pixels more at the top); the region is kept
// in RegionFenetreCadre().
void DecoupeFenetreCadre(forms::Form& fenetre);
const QRegion& RegionFenetreCadre();

int HauteurBitmap(const QImage& image);
int LargeurBitmap(const QImage& image);
int HauteurImage(const QPixmap& image);
int LargeurImage(const QPixmap& image);
// A picture of the icon; a null picture for a null icon.
QPixmap ImageDepuisIcone(const QIcon& icone, int taille = 32);

// The window's Picture from an image file, fitted to the window's inner area when asked; a file
// that does not exist or cannot be read clears the picture.
void ImageFormulaireFichier(forms::Form& fenetre, const QString& fichierImage, bool ajuste = false);
// The main window's background, fitted to its inner area, only while it is the active window.
void ImageFondMenuFichier(forms::Form& principale, const QString& fichierImage);

// Back to the start state (tests).
void reinitialiseCouleurs();

} // namespace core
