/*
 * Measures windows and labels, places controls inside their containers, scrolls drawn areas and
 * fills the company folder list. Forms give sizes in twips or in a container's own units while Qt
 * widgets count pixels, so the placement functions convert to pixels, compute there and convert
 * back just before Move. DefileZone and ZoneDecouverte work as a pair: the first stores the
 * uncovered band in state held by core::processus(), the second reads it back.
 */
#include "core/fenetres/ecran.h"
#include "core/processus.h"

#include "platform/forms/controles.h"
#include "platform/forms/execution.h"
#include "platform/forms/surface.h"
#include "platform/qorctl/exports.h"
#include "core/fichiers.h"
#include "platform/win/chemins.h"

#include <QApplication>
#include <QWidget>
#include <cmath>

namespace core {

namespace {

    struct EmplacementDecouverte
    {
        RECT valeur {};
    };
    RECT& etatDecouverte()
    {
        // One rectangle serves every surface, so a second DefileZone replaces the band of the
        // first; read ZoneDecouverte before scrolling again.
        return core::processus().etat<EmplacementDecouverte>().valeur;
    }

    // The reference screen's metrics: a caption of 19 pixels and a sizable border of 4.
    constexpr int kHauteurTitre = 19;
    constexpr int kBordureRedimensionnable = 4;

    QWidget* zoneConteneur(forms::Control& c)
    {
        // This comes before the client area is fetched, as the callers measure that area at once.
        c.widget(); // loads the window
        return c.Container() ? c.Container()->zoneClient() : c.Parent().zoneClient();
    }

    // Pixels of the control's container in the container's own units.
    double unitesX(const forms::Control& c, double pixels)
    {
        // Inverse of the conversion in AncreControle and CentreControle. At 15 twips per pixel, 10
        // pixels are 150 units for a scale of 1 and 10 units for a scale of 15.
        return pixels * forms::Screen::TwipsPerPixelX / c.echelleX();
    }
    double unitesY(const forms::Control& c, double pixels)
    {
        return pixels * forms::Screen::TwipsPerPixelY / c.echelleY();
    }

} // namespace

int HauteurCadre()
{
    return kHauteurTitre + kBordureRedimensionnable;
}

int PixelsEcranY(double taille)
{
    // Halves round to the even number in the default rounding mode: at 12 twips per pixel, 10
    // becomes 12.5 and then 12.
    return static_cast<int>(std::nearbyint(taille * 15.0 / forms::Screen::TwipsPerPixelY));
}

Bords BordsFenetre(forms::Form& fenetre)
{
    fenetre.widget();
    const QWidget* client = fenetre.zoneClient();
    const int largeur = static_cast<int>(std::lround(fenetre.Width() / forms::Screen::TwipsPerPixelX));
    const int hauteur = static_cast<int>(std::lround(fenetre.Height() / forms::Screen::TwipsPerPixelY));
    // A window 300 pixels wide with a client area of 292 gives 9. Without a client area the whole
    // window size, plus one, is returned.
    return { largeur - (client ? client->width() : 0) + 1, hauteur - (client ? client->height() : 0) + 1 };
}

void TailleLabel(forms::Label& label, double largeur)
{
    // Auto-size stays off while wrapping and width are set and comes back on last, so that it
    // works from the final settings. A width of 0 counts as given; only a negative one means a
    // single line.
    label.AutoSize(false);
    if (largeur >= 0) {
        label.WordWrap(true);
        label.Width(largeur);
    } else {
        label.WordWrap(false);
    }
    label.AutoSize(true);
}

void DefileZone(forms::Surface& surface, const RECT& zone, int dx, int dy)
{
    // QRect built from two points includes both corners, while zone excludes its right and bottom
    // edges, hence the two subtractions.
    const QRect r(QPoint(zone.left, zone.top), QPoint(zone.right - 1, zone.bottom - 1));
    surface.ScrollDC(r, dx, dy);
    RECT d = zone;
    // For a zone from 0 to 100, dy = 10 uncovers 0 to 10 and dy = -10 uncovers 90 to 100. The min
    // and max keep the band inside the zone when the shift exceeds its height.
    if (dy > 0)
        d.bottom = std::min(zone.bottom, zone.top + dy);
    else if (dy < 0)
        d.top = std::max(zone.top, zone.bottom + dy);
    if (dx > 0)
        d.right = std::min(zone.right, zone.left + dx);
    else if (dx < 0)
        d.left = std::max(zone.left, zone.right + dx);
    // Without this, d would hold only the corner where the two bands cross.
    if (dx != 0 && dy != 0) d = zone; // two bands: their bounding box is the whole rectangle
    if (dx == 0 && dy == 0) d = RECT {};
    etatDecouverte() = d;
}

RECT ZoneDecouverte()
{
    return etatDecouverte();
}

void RecopieZoneEcran(forms::Form& fenetre, const RECT& zone)
{
    QWidget* w = fenetre.zoneClient() ? fenetre.zoneClient() : fenetre.widget();
    if (!w) return;
    // The bounds are inclusive here, so nothing is subtracted as in DefileZone. repaint draws at
    // once instead of waiting for the event loop.
    w->repaint(QRect(QPoint(zone.left, zone.top), QPoint(zone.right, zone.bottom)));
}

void AncreControle(forms::Control& controle, long gauche, long haut, long margeDroite, long margeBas)
{
    const QWidget* zone = zoneConteneur(controle);
    if (!zone) return;
    // Units times the scale give twips, and twips divided by twips per pixel give pixels.
    const double largeur = controle.Width() * controle.echelleX() / forms::Screen::TwipsPerPixelX;
    const double hauteur = controle.Height() * controle.echelleY() / forms::Screen::TwipsPerPixelY;
    double x1 = controle.Left() * controle.echelleX() / forms::Screen::TwipsPerPixelX;
    double y1 = controle.Top() * controle.echelleY() / forms::Screen::TwipsPerPixelY;
    double x2 = x1 + largeur;
    double y2 = y1 + hauteur;
    // Each axis: both sides given size the control; one side given moves it at its size.
    const auto axe = [](long debut, long marge, double client, double taille, double& a, double& b) {
        // In a client width of 200, a start of 10 and a margin of 5 give 10 to 195. The margin
        // alone, for a control of 50, gives 145 to 195. With both negative the axis keeps its
        // position and size.
        if (debut >= 0) a = debut;
        if (marge >= 0) b = client - marge;
        if (debut >= 0 && marge < 0)
            b = a + taille;
        else if (debut < 0 && marge >= 0)
            a = b - taille;
    };
    axe(gauche, margeDroite, zone->width(), largeur, x1, x2);
    axe(haut, margeBas, zone->height(), hauteur, y1, y2);
    controle.Move(
        unitesX(controle, x1), unitesY(controle, y1), unitesX(controle, x2 - x1), unitesY(controle, y2 - y1));
}

void CentreControle(forms::Control& controle, bool horizontal, bool vertical)
{
    if (!horizontal && !vertical) return;
    const QWidget* zone = zoneConteneur(controle);
    if (!zone) return;
    // An axis that is not centred passes its current position back to Move unchanged.
    double gauche = controle.Left();
    double haut = controle.Top();
    if (horizontal) {
        const double largeur = controle.Width() * controle.echelleX() / forms::Screen::TwipsPerPixelX;
        // A control wider than its container gets a negative position and overflows equally on
        // both sides: (100 - 140) / 2 = -20.
        gauche = unitesX(controle, (zone->width() - largeur) / 2);
    }
    if (vertical) {
        const double hauteur = controle.Height() * controle.echelleY() / forms::Screen::TwipsPerPixelY;
        haut = unitesY(controle, (zone->height() - hauteur) / 2);
    }
    controle.Move(gauche, haut);
}

bool ApplicationActive()
{
    forms::Form* active = forms::Screen::ActiveForm();
    if (!active || !active->Loaded()) return false;
    // The window's owning task is compared with the calling one; no active form, or one not
    // loaded, already counts as inactive.
    return qorctl::QORGetWindowTask(active->hWnd()) == qorctl::QORGetCurrentTask();
}

void IconeApplication(forms::Form& principale, const QString& fichierIcone)
{
    // A missing file or a null icon leaves both current icons in place.
    if (!FichierExiste(fichierIcone)) return;
    const QIcon icone(win::cheminLinux(fichierIcone));
    if (icone.isNull()) return;
    principale.Icon(icone);
    // The task bar shows the program's icon.
    QApplication::setWindowIcon(icone);
}

void ListeDossiers(forms::ListBox& liste, bool sansOuverte, bool avecIllisibles)
{
    const int pointeur = forms::Screen::MousePointer();
    forms::Screen::MousePointer(forms::vbHourglass);
    liste.Clear();
    liste.TabStops({ 63 });
    for (const QString& e : EntreesDossiers(sansOuverte, avecIllisibles))
        liste.AddItem(e);
    // An hourglass already showing on entry is not put back: the pointer then ends as vbDefault.
    forms::Screen::MousePointer(pointeur == forms::vbHourglass ? forms::vbDefault : pointeur);
}

} // namespace core
