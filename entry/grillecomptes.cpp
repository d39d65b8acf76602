/*
 * Builds the numbered rows of an account shortcut list and works out where that list fits beside
 * an input control.
 */
#include "entry/grillecomptes.h"

#include "server/clscompte.h"

namespace entry {

QList<RaccourciCompte> RaccourcisComptes(const QStringList& comptes)
{
    QList<RaccourciCompte> lignes;
    server::ClsCompte compte;
    compte.SetMessage(false);
    for (const QString& code : comptes) {
        if (code.isEmpty()) continue;
        if (lignes.size() == 9) break;
        RaccourciCompte r;
        // Counted from the rows kept, so blanks leave no gap: "401", "", "512" get 1 and 2.
        r.numero = static_cast<int>(lignes.size()) + 1;
        r.touche = QStringLiteral("Ctrl  ") + QString::number(r.numero);
        r.compte = code;
        if (compte.Init(r.compte, 0)) r.nom = compte.vNom();
        lignes << r;
    }
    return lignes;
}

PlacementGrille PlaceGrilleComptes(const QRect& c, int largeurEcran, int hauteurEcran, int largeur, int hauteur)
{
    PlacementGrille p;
    p.hauteur = hauteur;
    const int droite = c.x() + c.width();
    const int bas = c.y() + c.height();
    if (droite + largeur > largeurEcran) {
        p.x = c.x();
        // For a control at y 700, 20 high, a list of 100 on a screen of 768 would end at 820, so
        // it opens above, at 600.
        p.y = bas + hauteur > hauteurEcran ? c.y() - hauteur : bas;
        return p;
    }
    p.x = droite;
    p.y = c.y();
    if (c.y() + hauteur > hauteurEcran) {
        // Lines up the bottoms; a list too tall for that starts at 0 and is cut to the screen's
        // height.
        p.y = bas - hauteur;
        if (p.y < 0) {
            p.y = 0;
            if (p.hauteur > hauteurEcran) p.hauteur = hauteurEcran;
        }
    }
    return p;
}

} // namespace entry
