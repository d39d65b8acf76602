#pragma once
// What the preview window decides without drawing: the zoom levels offered for a page in the
// room the window gives it, the zoom an edition opens at (kept per edition in VUREZO.ini,
// section "EditVisu"), the state of its buttons, and the headers of the page file.

#include <QIODevice>
#include <QList>
#include <QString>

namespace print {

// The room and the page, all in screen pixels at zoom 1 (model units).
struct MesuresApercu
{
    double largeurDispo = 0; // the window's inner width less the vertical bar and 6
    double hauteurDispo = 0; // its inner height less the top panel and 6
    double largeurPhysique = 0; // the physical page, in device pixels
    double hauteurPhysique = 0;
    double rapportX = 1; // device pixels to model units
    double plusGrandX = 0; // the page's bounding box, right and bottom
    double plusGrandY = 0;
    double margeGauche = 0; // the page margins, in device pixels
    double margeHaut = 0;
};

// The levels, ascending: 1, the whole page, the page's width and height where they do not fit,
// and 0.2, 0.4, 0.6, 0.8 where one falls strictly between two neighbours.
QList<double> NiveauxZoom(const MesuresApercu& m);
// The zoom actually shown: the smallest level when the zoom is not above it (to 2 decimals).
double ZoomAffiche(double zoom, const QList<double>& niveaux);
// The greatest level below the zoom, the smallest above it (to 3 decimals); the zoom itself
// when there is none.
double NiveauInferieur(double zoom, const QList<double>& niveaux);
double NiveauSuperieur(double zoom, const QList<double>& niveaux);
// The whole-page button: the smallest level, keeping the zoom in `memorise`; already there,
// back to `memorise`.
double ZoomPleinePage(double zoom, double& memorise, const QList<double>& niveaux);

// The zoom an edition opens at: its "EditVisu" value, read with "." or "," as the decimal
// point; out of 0.3 to 1 (or absent) it is 1.
double EchelleApercu(const QString& edition);
// Keeps the zoom of an edition, written with "." whatever the regional settings.
void MemoriseEchelleApercu(const QString& edition, double zoom);

struct BoutonsApercu
{
    bool actif[10] {}; // buttons 0 to 9
    QString zoom; // "80%"
    QString pages; // "2/5"
};
BoutonsApercu EtatBoutonsApercu(
    int page, int nbPages, bool terminee, double zoom, const QList<double>& niveaux);

// The header of the page at that position: the previous and next pages' positions (0: none).
bool LisEntetePage(QIODevice& fichier, qint64 position, qint64& precedente, qint64& suivante);

} // namespace print
