// The columns of an entry grid follow the options and the header once refreshed: only the
// properties that depend on them change, the width the user gave stays.

#include "grid/colonne.h"
#include "grille_saisie.h"

namespace {

class RafraichissementTest : public GrilleSaisie
{
};

TEST_F(RafraichissementTest, LesColonnesSuiventLesOptionsLues)
{
    hote->prepare();
    grid::Scroll& g = hote->grille;
    g.GetCol(colonne::Debit)->Largeur = 140;
    EXPECT_EQ(g.GetCol(colonne::Ref)->Style, entry::style::Saisie);
    EXPECT_EQ(g.GetCol(colonne::Debit)->Format, QStringLiteral("13.2;>0;B"));

    hote->ctx.numerotation = u'A';
    hote->ctx.options.fixe(option::E90, true);
    hote->ctx.options.fixe(option::EENT, true);
    hote->ctx.devise.libelle = QStringLiteral("Devise:");
    entry::RafraichitColonnes(g, hote->ctx);

    EXPECT_EQ(g.GetCol(colonne::Ref)->Style, entry::style::Affichage);
    EXPECT_EQ(g.GetCol(colonne::Debit)->Format, QStringLiteral("13.2;B"));
    EXPECT_EQ(g.GetCol(colonne::Debit)->Largeur, 140);
    EXPECT_EQ(g.GetCol(colonne::Date)->Style, entry::style::Affichage);
    EXPECT_EQ(g.GetCol(colonne::Devise)->Style, entry::style::Affichage);
    EXPECT_EQ(g.GetCol(colonne::DevDeb)->TitreLong, QStringLiteral("Débit Devise"));
    // A column the grid does not hold is not created by the refresh.
    const int colonnes = g.NbCol();
    entry::RafraichitColonnes(g, hote->ctx, { colonne::Com });
    EXPECT_EQ(g.NbCol(), colonnes);
}

} // namespace
