#pragma once
// The raw text output (kind "R"): an edition model drawn in pixels for graphic printers printed
// on a printer driven in text mode. The model is turned once per job into a grid of columns and
// lines: frames and lines become box characters, each text control a run of blanks framed by
// the printer's own size, bold and italic sequences, where its value goes. The lines are then
// written as bytes to the raw printer: Windows-1252 text, the box characters in OEM 437.

#include "platform/spouleur/spouleur.h"
#include "print/modele.h"
#include "print/texte.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

namespace print {

// What the conversion keeps for one control of the model.
struct ControleTexte
{
    // A frame or a line: its left column + 1. A text control: the positions (from 1) in the
    // output line where its value starts, one 4-character number per line it covers.
    QByteArray colonnes;
    int haut = 0; // top line
    int largeur = 0; // width in characters
    int bas = 0; // bottom line
    bool symbole = false; // a text control whose font is a symbol font: it prints nothing

    bool operator==(const ControleTexte&) const = default;
};

// The raw-text tables of the current job, emptied when the job ends.
struct ModeTexte
{
    QStringList lignes; // the line templates of the grid
    QList<ControleTexte> controles; // one per control of the loaded model
    int largeurPage = 0; // characters
    int hauteurPage = 0; // lines
    int compteurLignes = 0; // lines written on the current page
    QStringList tampon; // the raw lines of the blocks of the current row, not yet written
    QByteArray octets; // the bytes of the line being written, its room kept from line to line
    std::unique_ptr<spouleur::ImprimanteBrute> sortie; // the raw printer, while the document is open
    // What measures the letters of the text controls at the screen's resolution; without one, a
    // letter is as high as its font's points at that resolution.
    SurfaceTexte* mesure = nullptr;

    void vide()
    {
        lignes.clear();
        controles.clear();
        tampon.clear();
        largeurPage = hauteurPage = compteurLignes = 0;
    }
};

// Box characters: a cell's directions (1 down, 2 right, 4 up, 8 left) as the character joining
// them, with the printer's semi-graphics (OEM 437 single-line boxes) or in plain ASCII.
QChar CaractereCadre(int masque, bool semiGraphique);

// Text to the printer's bytes: Windows-1252, the box characters in OEM 437, and the characters
// 0x80-0x9F (the codes of a control sequence) as the bytes they stand for.
QByteArray OctetsTexteBrut(const QString& texte);

// Converts the loaded model for the current raw printer (its sequences loaded, its page
// measured): the grid, the controls' positions, the blocks' lines, the page in characters.
// False when it cannot be converted (no line or column pitch, a model beyond the grid's size).
bool PrepareModeTexte();

// The conversion of a kind "R" job once its model is loaded (true for any other kind); when the
// model cannot be converted, says so and answers false.
bool PrepareSortieTexte();

// Puts item p back in its vertical order against items 0 to dernier once their pixels have
// become lines. Items are rows of the conversion table (see textebrut.cpp).
struct CadreTexte
{
    int gauche = 0, haut = 0, droite = 0, bas = 0; // columns and lines
    int gaucheP = 0, hautP = 0, droiteP = 0, basP = 0; // design pixels
    int hauteur = 0; // lines
    bool solidaire = false; // text and horizontal lines: top and bottom move together
};
// False when an item would leave the grid (the model cannot be put in order).
bool AligneCadres(QList<CadreTexte>& cadres, int p, int dernier);

// Opens the raw printer of the current job (under its port, else its name) and starts the
// document with the "DEdit" and "Font2" sequences: the job's number (1), 0 when no printer opens.
int DebutDocumentTexte(const QString& nomDocument);
// Ends it with "FEdit", unless abandoned (then the job is dropped); true when completed.
bool FinDocumentTexte(bool abandonne);

// Writes text to the raw printer; with finLigne, a line end after it (CR LF, or "Eject" every
// "LPage" lines). Waits "Tempo" seconds first. The length written, 0 when nothing was.
int EcritImprimante(const QString& texte, bool finLigne);

// A block on the raw printer: the grid lines from `haut` (`lignes`, one per line of the block)
// get the value of a text control placed at its start positions, fitted to its width by its
// Cadrage (0 left, 1 centred, 2 right, 3 as it is), piece by piece with the word-break bit.
void PlaceValeurTexte(QStringList& lignes, int haut, const ControleModele& controle, const ControleTexte& positions,
    QString valeur);
// Appends the block's lines to the raw line buffer: line i at the end of buffer line i (labels
// side by side share the lines), the buffer keeping as many lines as the block.
void AjouteLignesTexte(const QStringList& lignes);
void AjouteLignesTexte(QStringList&& lignes);
// Writes the raw line buffer to the printer, each line after the page's left margin in blanks,
// stopping after the line during which the job was stopped; then empties it.
void VideLignesTexte();
// The free space of a page on the raw printer: one line of bars where the block's frames and
// lines reach below it in the model, written `hauteur` times.
void RemplirVideTexte(int bloc, int hauteur);

} // namespace print
