// The row-colour rules as the window edits them: five rows, the palette, the rules read back.

#include "lists/couleurs.h"

#include <gtest/gtest.h>

using namespace lists;

namespace {

TEST(EditionCouleurs, CinqReglesAuPlusEtSeulementLesLignesCompletes)
{
    QList<RegleCouleur> regles;
    for (int i = 0; i < 6; ++i)
        regles.append({ QStringLiteral("PlanCp.Compte"), QStringLiteral("="), QString::number(i), 255 });
    regles[1].champ.clear(); // skipped: its row stays empty
    EditionCouleurs e;
    e.SetValeurs(regles);
    EXPECT_TRUE(e.lignes[1].reference.isEmpty());
    EXPECT_EQ(e.lignes[4].valeur, QStringLiteral("4"));
    EXPECT_EQ(e.lignes[0].libelle, QStringLiteral("PlanCp.Compte")); // no display name without a database
    e.lignes[2].operateur.clear(); // a row without operator is not kept
    e.Efface(3);
    EXPECT_EQ(e.lignes[3].couleur, 0);
    EXPECT_FALSE(e.lignes[3].echantillon);
    const QList<RegleCouleur> lues = e.GetValeurs();
    ASSERT_EQ(lues.size(), 2);
    EXPECT_EQ(lues.at(0).valeur, QStringLiteral("0"));
    EXPECT_EQ(lues.at(1).valeur, QStringLiteral("4"));
    EXPECT_EQ(JoinReglesCouleur(lues.mid(0, 1)), QStringLiteral("PlanCp.Compte\n=\n0\n255\t"));
}

TEST(EditionCouleurs, LaPaletteDonneSesDixCouleurs)
{
    EditionCouleurs e;
    e.ChoisitChamp(0, QStringLiteral("Compte"));
    e.ChoisitCouleur(0, 8);
    EXPECT_EQ(e.lignes[0].couleur, 255); // red
    EXPECT_TRUE(e.lignes[0].echantillon);
    e.ChoisitCouleur(0, 10); // outside the palette: unchanged
    EXPECT_EQ(e.lignes[0].couleur, 255);
    EXPECT_EQ(IndexPalette(128), 9); // maroon
    EXPECT_EQ(IndexPalette(0x123456), -1);
}

} // namespace
