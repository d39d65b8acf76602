#pragma once
// The block renderer: one block of the loaded model drawn at the current position of the page
// (frames, lines, pictures, text), or, for the outputs replayed later (preview, document save,
// analysis) and while bottom blocks are deferred, its values recorded into the page file. The
// position moves on: labels side by side, then down, never below the page's bottom limit.

#include "print/modele.h"
#include "print/proprietaire.h"
#include "print/texte.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QPoint>
#include <QPointF>
#include <QRect>

namespace print {

// What a block is drawn on, in device units; colours are RGB longs (r + 256 g + 65536 b).
class SurfaceBloc : public SurfaceTexte
{
public:
    // Drawing is clipped to the zone; an empty zone removes the clip.
    virtual void decoupe(const QRect& zone) = 0;
    virtual void peint(const QRect& r, long couleur) = 0;
    virtual void couleurTexte(long couleur) = 0;
    // A frame: fond -1 is hollow; a diameter above 0 rounds the corners.
    virtual void rectangle(const QRect& r, long crayon, int largeur, long fond, int diametre) = 0;
    virtual void ligne(const QPoint& a, const QPoint& b, long couleur, int largeur) = 0;
    // A picture file's bytes drawn in the rectangle; false when they cannot be decoded.
    virtual bool image(const QByteArray& octets, const QRect& r) = 0;
    // The same on a monochrome output: each of its colours as CouleurImageMonochrome makes it.
    virtual bool imageMonochrome(const QByteArray& octets, const QRect& r) { return image(octets, r); }
    // Outlined text turned on the page (a specimen mark): the letters' closed outlines, each a
    // polyline in device units, stroked in that colour and width and never filled.
    virtual void contour(const QList<QList<QPointF>>& traces, long couleur, int largeur)
    {
        (void)traces;
        (void)couleur;
        (void)largeur;
    }
    // A bar code of the designer's symbology (0 Code 39 ... 8 EAN128(A)); false when it cannot be made.
    virtual bool codeBarre(int symbologie, int orientation, bool texte, const QString& valeur, const QRect& r)
    {
        (void)symbologie;
        (void)orientation;
        (void)texte;
        (void)valeur;
        (void)r;
        return false;
    }
};

// The page the edition run fills, as far as the renderer and the page handling share it.
struct EtatPage
{
    int positionY = 0; // model units
    int colonneX = 0;
    int limiteBas = 1602;
    int hauteurPage = 1602; // model units
    int largeurPage = 960; // model units, for labels side by side
    bool rejeu = false;
    bool styleEnregistre = false;
    bool basDifferes = false;
    bool blocContinue = false;
    bool pageOuverte = false;
    bool enteteOuPied = false;
    int dernierBloc = -1;
    QByteArray texteEnregistre; // the recorded text of the block replayed
    qsizetype lectureEnregistree = 0; // where its next value starts
    QRect boite { QPoint(32000, 32000), QPoint(0, 0) }; // what the page drew, model units
    QList<QPair<int, QByteArray>> basEnregistres; // deferred bottom blocks
    // The style a line type gives the block (recorded with it).
    bool styleApplique = false;
    long couleurFondLigne = -1;
    long couleurTexteLigne = -1;
    PoliceLigne policeLigne;
    SurfaceBloc* surface = nullptr; // the graphic output's surface, when any
    bool surfacePeripherique = false; // it is the job's device's, gone with its document
};

// The 16 colours of the monochrome rule, in palette order.
long CouleurPalette(int index);
int IndexPalette(long couleur); // 16 when not in the palette
// The colours of a control on a monochrome output (a fax, or the company's choice).
void CouleursMonochromes(ControleModele& controle);
// A colour of a picture on a monochrome output, taken as a fill is: white stays white, a colour
// nearest to a dark colour of the palette becomes black, any other light grey.
long CouleurImageMonochrome(long couleur);
// Whether a picture value names a file that is there (an empty name never does).
bool FichierImageExiste(const QString& nom);
// The corners' diameter of a rounded frame, in device units.
int DiametreCoins(int largeurModele, int hauteurModele, double echelleX);
// The position after a block of height H: beside it while another fits across, else below.
void AvanceBloc(int& x, int& y, int hauteur, int largeurBloc, int ecartHorizontal, int ecartVertical, int largeurPage,
    int limiteBas);

// The recorded text of a block: per recorded control, its length (a reference) and its bytes.
void AjouteValeurEnregistree(QByteArray& texte, const QString& valeur);
// Takes the next value from the front of the recorded text; false when it runs short.
bool PrendValeurEnregistree(QByteArray& texte, QString& valeur);
// The same read in place: the value at position, which moves past it (to the end when it runs short).
bool PrendValeurEnregistree(const QByteArray& texte, qsizetype& position, QString& valeur);
// The block record of the page file.
QByteArray EnregistrementBloc(int bloc, int y, bool style, long fond, long texte, const QByteArray& valeurs);

// Asks the job's owner for the style of the block's line type, if the script associated one:
// whether a style applies (a font is named).
bool AppliqueTypeLigneBloc(int bloc);

// Draws (or records) the block at (x, y) and moves the position on. Overflowing texts leave
// their rest per control and set EtatPage::blocContinue: the run then prints the block again.
void ImprBlocDirect(int bloc, int& x, int& y);

// Into how many pieces a control's text is cut when it prints piece by piece in its rectangle
// (1 without a surface to measure on).
int PiecesTexte(int controle, const QString& valeur);
// How many heights of its block a control's text needs: its pieces, or for a rich text the
// heights its layout reaches, plus one.
int RepetitionsTexte(int bloc, int controle, const QString& valeur);

} // namespace print
