/*
 * Draws a row of small lettered boxes through the grid's screen interface. Each character of the
 * value is looked up; a known one gets a box computed from the current x, a gradient fill, a
 * two-tone edge and its letter, and then x moves past the box. The helpers above the drawing
 * routine work out the colours.
 */
#include "entry/fenetres/marqueurs.h"

#include "entry/commandes.h"
#include "platform/forms/surface.h"
#include "platform/qorctl/exports.h"
#include "platform/vb/nombres.h"

#include <cmath>

namespace entry {

namespace {

    // Blends two colours, t = 0 giving a and t = 1 giving b. Each 8-bit channel is handled alone
    // so that nothing carries into its neighbour; 0.5 rounds to nearest: from 100 to 201 at t =
    // 0.5, 151 is kept.
    long melange(long a, long b, double t)
    {
        const auto canal = [t](long x, long y, int decalage) {
            const double u = (x >> decalage) & 0xFF, v = (y >> decalage) & 0xFF;
            return static_cast<long>(u + (v - u) * t + 0.5) << decalage;
        };
        return canal(a, b, 0) | canal(a, b, 8) | canal(a, b, 16);
    }

    // Applies the library's lightening several times over; 0 leaves the colour unchanged.
    long eclaircie(long couleur, int fois)
    {
        for (int i = 0; i < fois; ++i)
            couleur = qorctl::Eclaircir(couleur);
        return couleur;
    }

    // From the lightened colour at the top to the darkened one at the bottom, row by row: each
    // row's share is taken in whole hundredths, as the shared gradients do.
    void degrade(grid::Ecran& ecran, grid::Cible cible, const QRect& r, long debut, long fin)
    {
        // At least 1, so a box of a single row does not divide by zero. With rows 10 to 20, h is
        // 10 and row 13 gets a 30 % share.
        const int h = std::max(1, r.bottom() - r.top());
        for (int y = r.top(); y <= r.bottom(); ++y) {
            const long p = std::lround((y - r.top()) * 100.0 / h);
            ecran.ligne(cible, QPoint(r.left(), y), QPoint(r.right(), y), melange(debut, fin, p / 100.0));
        }
    }

} // namespace

void DessineMarqueurs(grid::Ecran& ecran, grid::Cible cible, const QString& valeur, const QRect& cellule, double taille)
{
    if (valeur.isEmpty()) return;
    const PoliceMarqueurs pm = PoliceDesMarqueurs(taille);
    grid::Police police;
    police.nom = pm.nom;
    police.taille = pm.taille;
    const int largeurA = ecran.largeurTexte(QStringLiteral("A"), police);
    const long gris = vb::RGB(128, 128, 128);
    int x = cellule.left();
    for (const QChar code : valeur) {
        const std::optional<Marqueur> m = MarqueurInfo(code);
        // An unknown letter leaves x alone, so it makes no gap between the boxes.
        if (!m) continue;
        const BoiteMarqueur b = BoiteDeMarqueur(x, largeurA, cellule.top(), cellule.bottom());
        const QRect boite(QPoint(b.gauche, b.haut), QPoint(b.droite, b.bas));
        // The fill comes first, then the edges, then the letter, as each is painted over the
        // previous one.
        degrade(ecran, cible, boite, eclaircie(m->couleur, 4), qorctl::Assombrir(m->couleur));
        const long clair = eclaircie(m->couleur, 2);
        ecran.ligne(cible, boite.topLeft(), boite.topRight(), clair);
        ecran.ligne(cible, boite.topLeft(), boite.bottomLeft(), clair);
        ecran.ligne(cible, boite.bottomLeft(), boite.bottomRight(), gris);
        ecran.ligne(cible, boite.topRight(), boite.bottomRight(), gris);
        ecran.texte(cible, QString(m->lettre), boite, forms::DT_CENTER | forms::DT_VCENTER | forms::DT_SINGLELINE,
            m->couleurLettre, police);
        // The next box is computed from two pixels past this one's right edge.
        x = b.droite + 2;
    }
}

} // namespace entry
