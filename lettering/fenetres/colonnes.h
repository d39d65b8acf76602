#pragma once
// The columns of the reconciliation grids described as tables: what DescriptionColonne gives
// the grid for each identifier. A format "$" is the company's amount format.

#include "entry/colonnes.h"
#include "grid/colonne.h"

#include <QString>

namespace lettering {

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

} // namespace lettering
