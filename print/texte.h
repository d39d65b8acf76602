#pragma once
// Fonts and text layout of the edition controls: the font a control asks for on a device (so that
// the preview at its zoom shows the font the printer prints), a plain text drawn in a control's
// rectangle with its alignment and word breaks, and a long text cut into the pieces that fit.
// Line breaks are the engine's own, measured on the output device, never the drawing library's.

#include "print/modele.h"

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

namespace print {

struct Etat;

// The logical font of a control on a device (heights in device pixels, negative: character height).
struct DescriptionFonte
{
    QString nom; // empty: the device picks the closest face by the attributes
    int hauteur = 0;
    int largeur = 0;
    int graisse = 400;
    bool italique = false;
    bool souligne = false;
    bool barre = false;
    int jeuCaracteres = 1; // 1 default, 2 symbol
    int familleEtPas = 0;
    bool imprimante = false; // the face came only from the printer's list

    bool operator==(const DescriptionFonte&) const = default;
};

// A device text is measured and drawn on, in its own units, with the font last selected.
class SurfaceTexte
{
public:
    virtual ~SurfaceTexte() = default;
    virtual void selectionne(const DescriptionFonte& fonte) = 0;
    // Width and height of the text in the selected font.
    virtual QSize mesure(const QString& texte) const = 0;
    // The text with its reference point at (x, y), top of the line; alignement 0 left, 1 centred
    // (x is the centre), 2 right (x is the right edge); nothing outside clip.
    virtual void dessine(int x, int y, const QString& texte, int alignement, const QRect& clip) = 0;
};

// The entry of the engine's font list at that index; false when there is none.
bool ChercheFonte(int index, DescriptionFonte& description);
// The entry of that face name (compared without regard to case on its first 33 characters);
// its index, -1 when none.
int ChercheFonte(const QString& nom);
// The same for a control's font name as the model stores it (Windows-1252), kept by name.
int ChercheFontePolice(const QByteArray& police);

// The font of a control on a device of that vertical resolution. Off the printer, the height
// follows the output scale (echelle) and the screen; a printer-only face becomes the closest
// face the device has ("Courier" without a printer).
DescriptionFonte FonteControle(const ControleModele& controle, int pointsParPouceY, bool surImprimante,
    bool echelle, bool imprimantePresente);
// Makes the surface use the control's font (SelectionneFonte).
void SelectionneFonte(SurfaceTexte& surface, const ControleModele& controle, int pointsParPouceY,
    bool surImprimante, bool echelle = true);
// The same for the control of that index in the loaded model, its font made again only when what
// it is made from has changed.
void SelectionneFonteControle(SurfaceTexte& surface, int indice, const ControleModele& controle, int pointsParPouceY,
    bool surImprimante, bool echelle = true);
// The same on the engine's state in hand.
void SelectionneFonteControle(Etat& etat, SurfaceTexte& surface, int indice, const ControleModele& controle,
    int pointsParPouceY, bool surImprimante, bool echelle = true);

// Draws count characters of the text in the rectangle with the control's Cadrage. Tabs are 12
// blanks and line feeds blanks; with the word-break bit the text runs on lines that fit the
// width; without it, one line, and when count is one less than the text's length the colon of a
// label is drawn against the right edge.
void DessineTexte(SurfaceTexte& surface, const QString& texte, int& count, const QRect& rectangle, int flags);

// Removes from the text the first piece that fits the room and answers it; a single character
// that does not fit is still taken, so the cutting always progresses. texteBrut: the room is in
// characters and lines (the raw text output).
QString CoupeTexte(QString& texte, const QSize& place, const SurfaceTexte* surface);

} // namespace print
