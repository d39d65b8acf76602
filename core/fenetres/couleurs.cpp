/*
 * Splits and mixes colours stored as one long, and uses them to paint gradients, banners and
 * filled rectangles on form surfaces; it also loads pictures and cuts a window down to its frame.
 * Both DegradeFond overloads wrap their target in a CibleDegrade and share degradeFond, which
 * picks colours with CouleursStyle and paints through DegradeRectangle. The one state kept between
 * calls is the frame region, held in the process state and replaced at the next cut.
 */
#include "core/fenetres/couleurs.h"
#include "core/processus.h"

#include "core/fichiers.h"
#include "platform/forms/controles.h"
#include "platform/forms/execution.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/surface.h"
#include "platform/qorctl/exports.h"
#include "platform/vb/erreur.h"
#include "platform/vb/numeroserreur.h"
#include "platform/win/chemins.h"

#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QRegion>
#include <QWidget>
#include <cmath>

namespace core {

namespace {

    // The process state is asked for by type, so this private struct gives the region a slot of
    // its own.
    struct EmplacementRegionCadre
    {
        QRegion valeur {};
    };
    QRegion& etatRegionCadre()
    {
        return core::processus().etat<EmplacementRegionCadre>().valeur;
    }

    // VB's CInt: halves go to the even neighbour.
    long arrondi(double v)
    {
        // In the default rounding mode 2.5 gives 2 and 3.5 gives 4, where std::round would give 3
        // and 4.
        return static_cast<long>(std::nearbyint(v));
    }

    long rgb(long r, long v, long b)
    {
        return r + 256 * v + 65536 * b;
    }

    long melange(long c1, long c2, double pourcent)
    {
        // The share runs from 0 to 100, not 0 to 1. From 0 to 255 at 50 the sum is 127.5, rounded
        // to 128; a falling component works too, as b - a is then negative.
        const auto composante = [pourcent](int a, int b) { return arrondi(a + pourcent * (b - a) / 100.0); };
        return rgb(composante(ComposanteRouge(c1), ComposanteRouge(c2)),
            composante(ComposanteVerte(c1), ComposanteVerte(c2)),
            composante(ComposanteBleue(c1), ComposanteBleue(c2)));
    }

    long faceBouton()
    {
        // The trip through QColor turns the system colour constant into plain RGB, which the
        // component functions can mask.
        return forms::couleurVb(forms::couleurQt(forms::couleurs::vbButtonFace));
    }

    QString hex2(int v)
    {
        return QStringLiteral("%1").arg(v, 2, 16, QLatin1Char('0')).toUpper();
    }

    // What DegradeFond reads of a window or a picture box.
    struct CibleDegrade
    {
        int scaleMode = forms::vbTwips;
        double scaleWidth = 0;
        // These two are callables so that the window is touched only when degradeFond reaches
        // them; the scale values above are read before it starts.
        std::function<void()> autoRedraw;
        std::function<forms::Surface&()> surface;
    };

    // Runs one step and drops a VB error, so the steps after it still run and the variables it had
    // not yet set keep their defaults. Other exception types pass through.
    template <class F> void etape(F f)
    {
        try {
            f();
        } catch (const vb::Erreur&) {
        }
    }

    void degradeFond(const CibleDegrade& cible, const ParamDegradeFond& param)
    {
        double facteur = 1;
        double pas = 10, haut = 0, gauche = 0, droite = 0, bas = 0;
        CouleursDegrade couleurs = CouleursStyle(3);
        etape([&] { facteur = cible.scaleMode == forms::vbTwips ? forms::Screen::TwipsPerPixelX : 1; });
        // The step is given in pixels, unlike the other positions, and is converted here. At 15
        // twips per pixel the default 10 becomes 150, so the top is 150 and the bottom 150 + 3 ×
        // 150 = 600, that is pixels 10 to 40.
        etape([&] { pas = param.pas.value_or(10) * facteur; });
        etape([&] {
            haut = param.haut.value_or(pas);
            gauche = param.gauche.value_or(pas);
            droite = param.droite.value_or(cible.scaleWidth - pas);
            bas = param.bas.value_or(haut + 3 * pas);
        });
        // A style wins over colours, and a single colour without the other is ignored, which
        // leaves style 3.
        etape([&] {
            if (param.style)
                couleurs = CouleursStyle(*param.style);
            else if (param.couleur1 && param.couleur2)
                couleurs = { *param.couleur1, *param.couleur2 };
        });
        // The body uses only the first colour, against white; the second serves for the edges.
        const long debut = param.inverse ? couleurs.premiere : forms::couleurs::vbWhite;
        const long fin = param.inverse ? forms::couleurs::vbWhite : couleurs.premiere;
        etape([&] { cible.autoRedraw(); });
        RECT r;
        etape([&] {
            r = { arrondi(gauche / facteur), arrondi(haut / facteur), arrondi(droite / facteur),
                arrondi(bas / facteur) };
        });
        // Fetching the surface is outside etape: without it there is nothing to paint on, so an
        // error here reaches the caller.
        forms::Surface& s = cible.surface();
        etape([&] { DegradeRectangle(s, r, debut, fin, DegradeVertical); });
        // Equal left and right give a column one pixel wide, since the bounds are included. Both
        // side edges end in the body's own final colour and so melt into it at the bottom.
        etape([&] {
            DegradeRectangle(s, { r.left, r.top, r.left, r.bottom }, couleurs.seconde, fin, DegradeVertical);
        });
        etape([&] {
            DegradeRectangle(
                s, { r.right, r.top, r.right, r.bottom }, couleurs.seconde, fin, DegradeVertical);
        });
        etape([&] { s.FillRect(QRect(QPoint(r.left, r.top), QPoint(r.right, r.top)), couleurs.seconde); });
        s.Refresh();
    }

    // A null image has two causes: absent is true when the file does not exist, and false when it
    // exists but cannot be decoded.
    QImage litImage(const QString& fichier, bool& absent)
    {
        absent = !FichierExiste(fichier);
        if (absent) return {};
        QImageReader lecteur(win::cheminLinux(fichier));
        lecteur.setAutoTransform(true);
        return lecteur.read();
    }

    QSize tailleInterieure(forms::Form& f)
    {
        // The inner size is in the form's own scale unit and must become pixels before an image is
        // scaled to it.
        return QSize(static_cast<int>(arrondi(f.ScaleX(f.ScaleWidth(), f.ScaleMode(), forms::vbPixels))),
            static_cast<int>(arrondi(f.ScaleY(f.ScaleHeight(), f.ScaleMode(), forms::vbPixels))));
    }

} // namespace

int ComposanteRouge(long couleur)
{
    return static_cast<int>(couleur & 0xFF);
}
int ComposanteVerte(long couleur)
{
    return static_cast<int>((couleur >> 8) & 0xFF);
}
int ComposanteBleue(long couleur)
{
    return static_cast<int>((couleur >> 16) & 0xFF);
}

long CouleurComplementaire(long couleur)
{
    // Only the low 24 bits count: 0x808080 gives 0x7F7F7F.
    return rgb(
        255 - ComposanteRouge(couleur), 255 - ComposanteVerte(couleur), 255 - ComposanteBleue(couleur));
}

long FondListe()
{
    return qorctl::Eclaircir(forms::couleurs::vbButtonFace);
}

QString HexRouge(long couleur)
{
    return hex2(ComposanteRouge(couleur));
}
QString HexVert(long couleur)
{
    return hex2(ComposanteVerte(couleur));
}
QString HexBleu(long couleur)
{
    return hex2(ComposanteBleue(couleur));
}

// The result is true whenever the call returns; a flat zone raises before anything is painted. A
// mode other than horizontal or diagonal paints vertically.
bool DegradeRectangle(forms::Surface& surface, const RECT& zone, long couleur1, long couleur2, int mode)
{
    const long hauteur = zone.bottom - zone.top;
    const long largeur = zone.right - zone.left;
    if (mode == DegradeHorizontal) {
        if (largeur == 0) vb::leveErreur(vb::ErrDivisionParZero);
        for (long x = zone.left; x <= zone.right; ++x) {
            const long p = arrondi((x - zone.left) * 100.0 / largeur);
            surface.FillRect(
                QRect(QPoint(x, zone.top), QPoint(x, zone.bottom)), melange(couleur1, couleur2, p));
        }
    } else if (mode == DegradeDiagonal) {
        if (hauteur == 0) vb::leveErreur(vb::ErrDivisionParZero);
        for (long j = 0; j <= 2 * hauteur; ++j) {
            // With a height of 10, j runs from 0 to 20. At j = 10 the share is 50 and the line
            // starts at the bottom left corner; from there the start point moves along the bottom
            // edge.
            const long p = arrondi(j * 100.0 / (2 * hauteur));
            const long c = melange(couleur1, couleur2, p);
            if (j <= hauteur)
                surface.Ligne(QPoint(zone.left, zone.top + j), QPoint(zone.left + j, zone.top), c);
            else
                surface.Ligne(QPoint(zone.left + j - hauteur, zone.bottom),
                    QPoint(zone.right, zone.top + j - hauteur), c);
        }
    } else {
        if (hauteur == 0) vb::leveErreur(vb::ErrDivisionParZero);
        for (long y = zone.top; y <= zone.bottom; ++y) {
            // The share is rounded to a whole percent, so a tall zone shows at most 101 shades.
            // With a height of 30, the second row gets 3.33, rounded to 3.
            const long p = arrondi((y - zone.top) * 100.0 / hauteur);
            surface.FillRect(
                QRect(QPoint(zone.left, y), QPoint(zone.right, y)), melange(couleur1, couleur2, p));
        }
    }
    return true;
}

CouleursDegrade CouleursStyle(int style)
{
    switch (style) {
    case 0:
        return { 16770253, 15380114 };
    case 1:
        return { 6216050, 4959066 };
    case 2:
        return { 12648447, 16777215 };
    case 4:
        return { qorctl::Assombrir(faceBouton()), faceBouton() };
    // Style 3 and any unknown number end here.
    default:
        return { faceBouton(), qorctl::Eclaircir(faceBouton()) };
    }
}

void DegradeFond(forms::Form& fenetre, const ParamDegradeFond& param)
{
    degradeFond({ fenetre.ScaleMode(), fenetre.ScaleWidth(), [&] { fenetre.AutoRedraw(true); },
                    [&]() -> forms::Surface& { return fenetre.Dessin(); } },
        param);
}

void DegradeFond(forms::PictureBox& image, const ParamDegradeFond& param)
{
    degradeFond({ image.ScaleMode(), image.ScaleWidth(), [&] { image.AutoRedraw(true); },
                    [&]() -> forms::Surface& { return image.Dessin(); } },
        param);
}

void CopieIcone(const forms::Form& source, forms::Form& cible)
{
    cible.Icon(source.Icon());
}

void CadreRectangle(QPainter& dessin, const RECT& zone, long couleur)
{
    dessin.save();
    // Right and bottom are excluded here, unlike in DegradeRectangle, while a QRect built from two
    // points includes both; hence the - 1. Left 10 and right 20 fill columns 10 to 19.
    dessin.fillRect(QRect(QPoint(zone.left, zone.top), QPoint(zone.right - 1, zone.bottom - 1)),
        forms::couleurQt(couleur));
    dessin.restore();
}

void CadreRectangle(forms::Surface& surface, const RECT& zone, long couleur)
{
    surface.FillRect(QRect(QPoint(zone.left, zone.top), QPoint(zone.right - 1, zone.bottom - 1)), couleur);
}

void DecoupeFenetreCadre(forms::Form& fenetre)
{
    QWidget* w = fenetre.widget();
    if (!w) return;
    const int l = w->width();
    const int h = w->height();
    const QRegion tout(0, 0, l, h);
    // For a window of 800 by 600 the hole runs from (8, 26) to (791, 593), leaving bands of 8
    // pixels at the sides, 26 at the top and 6 at the bottom. Integer division leaves no side band
    // below a width of 100.
    const QRegion interieur(QRect(QPoint(l / 100, h / 100 + 20), QPoint(l - l / 100 - 1, h - h / 100 - 1)));
    etatRegionCadre() = tout.subtracted(interieur);
    w->setMask(etatRegionCadre());
}

const QRegion& RegionFenetreCadre()
{
    return etatRegionCadre();
}

int HauteurBitmap(const QImage& image)
{
    return image.height();
}
int LargeurBitmap(const QImage& image)
{
    return image.width();
}
int HauteurImage(const QPixmap& image)
{
    return image.height();
}
int LargeurImage(const QPixmap& image)
{
    return image.width();
}

QPixmap ImageDepuisIcone(const QIcon& icone, int taille)
{
    // Qt may return a pixmap smaller than asked, so the size is an upper limit.
    return icone.isNull() ? QPixmap() : icone.pixmap(taille, taille);
}

void ImageFormulaireFichier(forms::Form& fenetre, const QString& fichierImage, bool ajuste)
{
    bool absent = false;
    QImage image = litImage(fichierImage, absent);
    if (image.isNull()) {
        fenetre.Picture(QPixmap());
        return;
    }
    if (ajuste)
        image = image.scaled(tailleInterieure(fenetre), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    fenetre.Picture(QPixmap::fromImage(image));
}

void ImageFondMenuFichier(forms::Form& principale, const QString& fichierImage)
{
    // Unlike ImageFormulaireFichier, a missing or unreadable file keeps the current background
    // instead of clearing it.
    if (forms::Screen::ActiveForm() != &principale || !FichierExiste(fichierImage)) return;
    bool absent = false;
    const QImage image = litImage(fichierImage, absent);
    if (image.isNull()) return;
    principale.Picture(QPixmap::fromImage(
        image.scaled(tailleInterieure(principale), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
}

void reinitialiseCouleurs()
{
    // Only the stored region is emptied; a mask already set on a window stays.
    etatRegionCadre() = QRegion();
}

} // namespace core
