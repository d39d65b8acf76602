#pragma once
// The functions the control library exports beside its controls: the state of the entry
// field being left, the arrow-key mode, colour shades, text and disk measures, and the
// print hooks the print engine installs.

#include <QString>
#include <functional>

class QFont;
class QWidget;

namespace qorctl {

// True while the entry field being left holds a refused input (read in its Sortie event).
bool ErreurSaisie();
// The key that ended the input of the field being left (13 Enter, 9 Tab, 38 and 40 the
// arrows...); 0 when the mouse moved the focus.
int KeyLostFocus();

// Arrow-key mode: -1 makes Up and Down (and Enter) move the focus between the entry fields
// of a window; 0 leaves them to the control. Returns the mode in force before.
int GestFleches(int mode);
int modeFleches();

// Colours as VB holds them (&HBBGGRR; system colours &H800000nn are resolved first).
long Eclaircir(long couleur);
long Assombrir(long couleur);
// `pourcentage` of the second colour mixed into the first (0: the first, 100: the second).
long Melanger(long couleur1, long couleur2, int pourcentage = 50);

// Width (low 16 bits) and height (high 16 bits), in pixels, of the first `nombre`
// characters of a text in a widget's font (the screen's font without one).
long GetTextExtent(const QWidget* surface, const QString& texte, int nombre = -1);
// The same in a given font (a printer's, for the print engine).
long GetTextExtent(const QFont& police, const QString& texte, int nombre = -1);
long QorMakeLong(int bas, int haut);
int QorLoWord(long valeur);
int QorHiWord(long valeur);

// Free and total bytes of a drive by number (A = 1). The program's drives are folders; the
// resolver gives the folder of a drive number (by default the root of the file system).
double GetDiskFree(int lecteur);
double GetDiskTotal(int lecteur);
double GetDiskFree(const QString& chemin);
double GetDiskTotal(const QString& chemin);
void resolveurLecteurs(std::function<QString(int)> resolveur);

// Moves the current point of a drawing; returns the previous point.
struct Point
{
    int x = 0;
    int y = 0;
};
Point MoveTo(Point& courant, int x, int y);

// Printing: the print engine installs what stopping and resetting mean while it runs.
void StopImpression();
void ResetPrinter(long imprimante);
void crochetsImpression(std::function<void()> arret, std::function<void(long)> remiseAZero);

// The task of a window and of the program: every window of this process answers the
// program's task.
long QORGetCurrentTask();
long QORGetWindowTask(long hwnd);

// Back to the start state (tests).
void reinitialiseEtat();

// Set by the entry fields.
void noteSortie(bool erreur, int touche);

} // namespace qorctl
