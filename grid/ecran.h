#pragma once
// What a grid asks of the controls its host gives it: the picture it draws on (and the optional
// header picture), the vertical scroll bar, the entry field laid over the current cell, the host
// window's sizes and focus, and a few screen services (pointer, mouse confinement, beep).
//
// The grid decides everything; this interface only carries out, so that the grid links no widget.
// The windows layer implements it over the forms run time (grid/fenetres/ecranforms.h); tests
// use a recording one (tests/grid/support).
//
// Coordinates are pixels of the picture concerned; colours are VB colours (system colours
// &H800000nn are resolved by the implementation); rectangles are inclusive of their right and
// bottom edges only where a member says so.

#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

namespace grid {

// The font of a picture or of the header.
struct Police
{
    QString nom;
    double taille = 8;
    bool gras = false;
    bool italique = false;
    bool souligne = false;
    bool operator==(const Police&) const = default;
};

// Which picture a drawing goes to.
enum class Cible { Lignes, Entete };

// The mouse pointers of the program's cursor resources and the screen's.
namespace pointeurs {
    constexpr int Defaut = 0;
    constexpr int Sablier = 11;
    constexpr int Bordure = 102; // a horizontal double arrow across a vertical bar
    constexpr int TriCroissant = 105; // A above Z and a down arrow
    constexpr int TriDecroissant = 106; // Z above A
    constexpr int ColonneDeplacee = 208; // a small upward arrow
} // namespace pointeurs

// The pen styles of the frame and the line cursor.
constexpr int StyleTraitPlein = 0;
constexpr int StyleTraitInvisible = 5;

// The entry field's window messages.
constexpr int MsgSaisieTerminee = 29706;
constexpr int MsgSaisieMaintenue = 29707;

// One item of the header popup: a separator has neither key nor caption "-".
struct ElementMenu
{
    QString legende; // "&" marks the access key; "-" with no key is a separator
    QString cle;
    bool visible = true;
    bool coche = false;
    long donnee = 0; // the layout's ID of a layout item
};

class Ecran
{
public:
    virtual ~Ecran() = default;

    // ------------------------------------------------ the pictures
    // The line picture is always there; the header picture only when the host gives one.
    virtual bool aEntete() const = 0;
    // Persistent drawing, pixel scale, no tab stop.
    virtual void preparePicture(Cible c) = 0;
    virtual int largeur(Cible c) const = 0; // Width, in pixels
    virtual int hauteur(Cible c) const = 0; // Height, in pixels
    virtual int scaleWidth(Cible c) const = 0;
    virtual int scaleHeight(Cible c) const = 0;
    // Left and Top of the line picture in its container, in pixels.
    virtual int gauche() const = 0;
    virtual int haut() const = 0;
    virtual void dimensionne(Cible c, int largeur, int hauteur) = 0;
    virtual long backColor(Cible c) const = 0;
    virtual void backColor(Cible c, long couleur) = 0;
    virtual long foreColor() const = 0;
    virtual void foreColor(long couleur) = 0;
    virtual Police police(Cible c) const = 0;

    // ------------------------------------------------ drawing into the persistent image
    virtual void remplit(Cible c, const QRect& r, long couleur) = 0;
    virtual void ligne(Cible c, QPoint a, QPoint b, long couleur) = 0;
    // DrawText with the given flags, colour and font.
    virtual void texte(Cible c, const QString& t, const QRect& r, int drapeaux, long couleur, const Police& p) = 0;
    virtual int largeurTexte(const QString& t, const Police& p) const = 0;
    // A filled rectangle in XOR (the line cursor): drawing it twice erases it.
    virtual void rectangleXor(const QRect& r, long fond, long bord, int styleBord) = 0;
    // A vertical line in XOR in a picture (the border being dragged).
    virtual void ligneXor(Cible c, QPoint a, QPoint b, long couleur) = 0;
    // An outline without fill (the frame of a framed cell).
    virtual void cadre(const QRect& r, long couleur, int style) = 0;
    // Moves the pixels inside r by dy, r being also the clip.
    virtual void decale(const QRect& r, int dy) = 0;
    // Picture k (1-based) of a strip of n square pictures of the resource picture, put at p.
    virtual void ressource(int k, int n, QPoint p) = 0;
    virtual int largeurRessources() const = 0;
    // Copies a rectangle of the persistent image to the screen.
    virtual void copie(Cible c, const QRect& r) = 0;
    // The inverted picture of a header cell drawn straight on the screen (the dragged column),
    // and the screen put back from the image over a rectangle.
    virtual void fantome(Cible c, const QRect& zone, QPoint source) = 0;
    virtual void restaure(Cible c, const QRect& zone) = 0;
    // The native handle of the image being drawn (for the host's own drawing).
    virtual long hdc() const { return 0; }

    // ------------------------------------------------ the scroll bar
    virtual bool aBarre() const = 0;
    virtual int largeurBarre() const = 0;
    virtual void largeurBarre(int v) = 0;
    virtual void placeBarre(int gauche, int haut, int hauteur) = 0;
    virtual void barre(int min, int max, int valeur) = 0;
    virtual void maxBarre(int max) = 0;
    virtual void valeurBarre(int v) = 0;
    virtual int valeurBarre() const = 0;
    virtual void pasBarre(int petit, int grand) = 0;
    virtual void barreActive(bool v) = 0;

    // ------------------------------------------------ the entry field
    virtual QString texteSaisie() const = 0;
    virtual void texteSaisie(const QString& t) = 0;
    virtual double valeurSaisie() const = 0;
    virtual void valeurSaisie(double v) = 0;
    virtual QString defautSaisie() const = 0;
    virtual void defautSaisie(const QString& v) = 0;
    virtual int typeChamp() const = 0;
    virtual void typeChamp(int v) = 0;
    virtual QString formatSaisie() const = 0;
    virtual void formatSaisie(const QString& v) = 0;
    virtual QString paramSaisie() const = 0;
    virtual void paramSaisie(const QString& v) = 0;
    virtual void aideSaisie(long id) = 0;
    virtual int indicateurLectureSeule() const = 0;
    virtual void lectureSeule(bool v) = 0;
    virtual void dateSaisie(int& jour, int& mois, int& annee) const = 0;
    virtual void messageSaisie(int message) = 0;
    // The choice list of a choice field closes.
    virtual void fermeListeSaisie() { }
    // Set-up: tab stop on, the given height, navigation keys as move requests.
    virtual void prepareSaisie(int hauteur) = 0;
    virtual int gaucheSaisie() const = 0;
    virtual int hautSaisie() const = 0;
    virtual void placeSaisie(int x, int y, int largeur) = 0;
    virtual void parqueSaisie() = 0;
    virtual bool saisieDisponible() const = 0; // visible and enabled
    virtual void focusSaisie() = 0;
    // DonneFocus: the field keeps the value it had when it got the focus back after a refusal.
    virtual void rendFocusSaisie() = 0;

    // ------------------------------------------------ the host window
    virtual bool aFenetre() const = 0;
    virtual void echellePixels() = 0; // ScaleMode 3
    virtual int scaleWidthFenetre() const = 0;
    virtual int scaleHeightFenetre() const = 0;
    virtual int largeurFenetre() const = 0; // Width, in twips
    virtual int hauteurFenetre() const = 0;
    virtual void tailleFenetre(int largeur, int hauteur) = 0;
    virtual bool fenetreReduite() const = 0;
    virtual bool fenetreActive() const = 0;
    // Where the focus is in the host window.
    enum class Focus { Picture, Saisie, Barre, Autre };
    virtual Focus focus() const = 0;

    // ------------------------------------------------ the tab control the picture lies on (Onglet)
    // Its place and size in the host window's pixels; the picture's own place (gauche, haut) is
    // then within the tab control.
    virtual bool aOnglet() const { return false; }
    virtual QRect onglet() const { return {}; }
    virtual void dimensionneOnglet(int largeur, int hauteur)
    {
        (void)largeur;
        (void)hauteur;
    }
    // The window's size is in twips (largeurFenetre, hauteurFenetre), the rest in pixels.
    virtual int twipsParPixelX() const { return 15; }
    virtual int twipsParPixelY() const { return 15; }

    // ------------------------------------------------ the screen
    virtual int pixelsEcranY(double taille) const = 0;
    virtual long couleurBoutons() const = 0;
    virtual long eclaircir(long c) const = 0;
    virtual long assombrir(long c) const = 0;
    virtual void bip() = 0;
    virtual void pointeur(int p) = 0;
    virtual int pointeurEcran() const = 0;
    virtual void pointeurEcran(int p) = 0;
    // Confines the mouse to a rectangle of the line picture (header picture with Entete);
    // an empty rectangle frees it.
    virtual void confineSouris(Cible c, const QRect& r) = 0;
    virtual void placeSouris(Cible c, QPoint p) = 0;

    // ------------------------------------------------ stored layouts and the header popup
    // The line picture's Top, in its container's units.
    virtual void hautPicture(int haut) { (void)haut; }
    // The screen's width, in twips.
    virtual int largeurEcran() const { return 1 << 30; }
    // The host window maximised (its layout is then not stored).
    virtual bool fenetreAgrandie() const { return false; }
    // Centres the host window (CentreFenetre, keeping its icon).
    virtual void centreFenetre() { }
    // The host's complement button, enabled while the complement has fields.
    virtual void activeBoutonComplement(bool actif) { (void)actif; }
    // Shows the popup at the mouse and returns the key of the item chosen, "" when none was.
    // Without a screen no menu shows.
    virtual QString menuContextuel(const QList<ElementMenu>& elements)
    {
        (void)elements;
        return {};
    }
};

} // namespace grid
