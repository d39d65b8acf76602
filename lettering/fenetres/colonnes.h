#pragma once
// The columns of the reconciliation grids described as tables: what DescriptionColonne gives
// the grid for each identifier. A format "$" is the company's amount format.

#include "entry/colonnes.h"
#include "grid/colonne.h"
#include "platform/forms/controles.h"
#include "session/ressource.h"

#include <QPixmap>

#include <QString>

namespace lettering {

// The colours of the columns.
constexpr long JauneClair = 0xC0FFFF; // red 255, green 255, blue 192
constexpr long VertClair = 0xC0FFC0; // red 192, green 255, blue 192

struct DefColonne
{
    const char* id;
    int numero, type;
    const char* champ;
    const char* titre;
    const char* court;
    int largeur;
    const char* format;
    int style, place;
    long couleur;
};

// Describes the column of that identifier from the table; false when it has none.
inline bool decrit(const DefColonne* debut, const DefColonne* fin, grid::Colonne& c, const QString& identifiant)
{
    for (const DefColonne* d = debut; d != fin; ++d) {
        if (identifiant != QLatin1String(d->id)) continue;
        c.Identifiant = identifiant;
        c.Numero = d->numero;
        c.TypeSaisie(d->type);
        c.Champ = QString::fromLatin1(d->champ);
        c.TitreLong = QString::fromUtf8(d->titre);
        c.TitreCourt = QString::fromUtf8(d->court);
        c.Largeur = d->largeur;
        if (QLatin1String(d->format) == QLatin1String("$")) {
            c.Format = entry::FormatMontants() + QStringLiteral(";B");
            c.FormatAff = entry::FormatAffMontants();
            c.Monetaire = true;
        } else {
            c.Format = QString::fromLatin1(d->format);
        }
        c.Style = d->style;
        c.Localisation = d->place;
        c.CouleurInv = d->couleur;
        c.LargeurDansCompl = 10;
        return true;
    }
    return false;
}

// The pictures of a column shown as pictures: value i shows picture i + 1 of its resource
// picture ("SELECT_COCHE": unpointed, pointed; "ETAT_RAPBAN": not reconciled, reconciled by an
// entry, by pointing).
inline void imagesParValeur(grid::Colonne& c, int nombre)
{
    for (int i = 0; i < nombre; ++i) c.AddRessource(vb::Variant(i), i + 1);
}

// The resource picture box of a grid: the pictures of the resource package under that name,
// side by side; empty when no package is open.
inline void chargeImagesGrille(forms::PictureBox& ressource, const QString& nom)
{
    ressource.Visible(false);
    if (!session::RessourceOuverte()) return;
    QPixmap image;
    image.loadFromData(session::DonneesBitmapRessource(session::BitmapRessource(nom)));
    ressource.Picture(image);
}

} // namespace lettering
