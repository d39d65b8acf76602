#pragma once
// The main window's background, chosen by each workstation: a colour and, optionally, a picture
// at its natural size or stretched. The choice lives in the workstation's section of the data
// folder's INI file; the picture is a copy kept in the data folder under the workstation's name.
// What is decided here; the window applies it and shows the menu (shell/fenetres/frmmenu).

#include <QList>
#include <QString>
#include <optional>

namespace shell {

// One item of the background's pop-up menu ("-" is a separator).
struct ElementMenuFond
{
    QString legende;
    QString cle;
    QString parent;
    bool coche = false;
};

// The one-byte number the process puts into the workstation's picture file name.
int& OctetImageFond();

// The picture file of the workstation ("ImgF" + workstation + number + ".DAT"). When it is
// missing and the workstation never took the shared default, the shared "ImgF.DAT" is the file of
// this call, copied to the workstation's name when it exists (and the workstation marked as having
// taken it, once and for all).
QString FichierImageFond();
// "O" natural size (also any unknown value), "E" stretched, "C" centred, "M" tiled.
QString AspectImageFond();
bool ImageFondEtiree();
// The stored background colour, none when not chosen.
std::optional<long> CouleurFond();
void EcritCouleurFond(long couleur);

// The pop-up menu's items, by whether a picture is shown.
QList<ElementMenuFond> MenuFond(bool imageAffichee, const QString& aspect);
// The aspect a key of the menu asks ("IMG_ORGSIZE" "O", "IMG_STRETCH" "E", "IMG_CENTER" "C",
// "IMG_TILE" "M"), written; false for any other key.
bool ChoisitAspectFond(const QString& cle);

// Gives a newly registered workstation the program's default picture (the executable's name +
// ".bmp" in the data folder), errors ignored.
void InitImageFond(const QString& numeroPoste, const QString& nomExecutable);

} // namespace shell
