// Cells and lines of memory grids: reads and writes by identifier and by data index, growth,
// clearing, insertion and deletion.

#include "tests/grid/grille_test.h"

namespace grid {
namespace {

using Memoire = GrilleTest;

TEST_F(Memoire, UneEcritureAuDelaDeLaDerniereLigneAgranditLaGrille)
{
    prepareMemoire();
    remplit(3);
    grille.DonneeL(7, QStringLiteral("A"), QStringLiteral("x"));
    EXPECT_EQ(grille.CurMaxLigne(), 7);
    EXPECT_EQ(ecran.max, 7);
    for (int l = 4; l <= 6; ++l) {
        EXPECT_EQ(vb::CStr(grille.DonneeL(l, QStringLiteral("A"))), QString()) << l;
        EXPECT_EQ(vb::CDbl(grille.DonneeL(l, QStringLiteral("C"))), 0) << l;
        // Read by data index, the untouched cell is an empty Variant, not an empty string.
        EXPECT_TRUE(grille.DonneeL(l, 1).isEmpty()) << l;
    }
    EXPECT_TRUE(grille.DonneesPresentes());
}

TEST_F(Memoire, UneLigneHorsDeLaTableEstUneErreurDeLAppelant)
{
    prepareMemoire(0, 10);
    EXPECT_THROW(grille.DonneeL(11, QStringLiteral("A"), QStringLiteral("x")), vb::Erreur);
    EXPECT_THROW(grille.DonneeL(0, 1), vb::Erreur);
}

TEST_F(Memoire, LesCellulesVisiblesSontDessineesQuandLEcranEstActif)
{
    prepareMemoire();
    remplit(2);
    EXPECT_EQ(ecran.texteA(grille.zoneTexte(1, 2)), QStringLiteral("a2"));
    EXPECT_EQ(ecran.texteA(grille.zoneTexte(3, 1)), QStringLiteral("1"));
    grille.DonneeL(2, QStringLiteral("A"), QStringLiteral("neuf"));
    EXPECT_EQ(ecran.texteA(grille.zoneTexte(1, 2)), QStringLiteral("neuf"));
    // With drawing off, the write below must leave the text drawn earlier on the screen.
    grille.MajEcran(0);
    grille.DonneeL(2, QStringLiteral("A"), QStringLiteral("cache"));
    EXPECT_EQ(ecran.texteA(grille.zoneTexte(1, 2)), QStringLiteral("neuf"));
}

TEST_F(Memoire, LeChampDeSaisiePoseSurLaCelluleEnPrendLaValeur)
{
    prepareMemoire();
    remplit(2);
    grille.GotFocus();
    // The field's text says something about the cell only once the field has been placed, hence
    // the ASSERT.
    ASSERT_FALSE(ecran.champParque());
    EXPECT_EQ(ecran.texteChamp, QStringLiteral("a1"));
    // The write goes through the grid, and the field standing on that cell must show it at once.
    grille.Donnee(QStringLiteral("A"), QStringLiteral("tapé"));
    EXPECT_EQ(ecran.texteChamp, QStringLiteral("tapé"));
}

// The bounds of the lines to erase in a grid of ten, the last line expected afterwards, and column
// A expected over all ten lines.
struct CasEfface
{
    const char* nom;
    int de;
    int a;
    int maxAttendu;
    QStringList colonneA;
};

class Efface : public GrilleTest, public ::testing::WithParamInterface<CasEfface>
{
};

TEST_P(Efface, RemonteLesLignesSuivantes)
{
    prepareMemoire();
    remplit(10);
    grille.EffaceDonnee(GetParam().de, GetParam().a);
    EXPECT_EQ(grille.CurMaxLigne(), GetParam().maxAttendu);
    QStringList a;
    // Reads past the new last line too, so that a value left behind by the move up would show.
    for (int l = 1; l <= 10; ++l) a.append(vb::CStr(grille.DonneeL(l, QStringLiteral("A"))));
    EXPECT_EQ(a, GetParam().colonneA);
}

INSTANTIATE_TEST_SUITE_P(EffaceDonnee, Efface,
    ::testing::Values(CasEfface { "DeTroisACinq", 3, 5, 7,
                          { "a1", "a2", "a6", "a7", "a8", "a9", "a10", "", "", "" } },
        CasEfface { "Tout", 0, 0, 1, { "", "", "", "", "", "", "", "", "", "" } },
        CasEfface { "LaDerniere", 10, 10, 9, { "a1", "a2", "a3", "a4", "a5", "a6", "a7", "a8", "a9", "" } }),
    [](const auto& i) { return std::string(i.param.nom); });

// An emptied grid normally keeps one line, so DonneesPresentes, not CurMaxLigne, tells whether it
// holds data; with SansLigneLibre the count does fall to 0.
TEST_F(Memoire, EffacerUneGrilleDUneLigneLaLaisseAUneLigneOuAZeroSansLigneLibre)
{
    prepareMemoire();
    remplit(1);
    grille.EffaceDonnee();
    EXPECT_EQ(grille.CurMaxLigne(), 1);
    EXPECT_FALSE(grille.DonneesPresentes());

    EcranMemoire e; // outlives the grid, which frees the mouse on it as it goes
    Scroll autre;
    autre.ecran(&e);
    autre.Form(&hote);
    autre.Style(style::Memoire | style::SansLigneLibre);
    autre.AddCol(nouvelleColonne(QStringLiteral("A")));
    autre.FinParam();
    autre.DonneeL(1, QStringLiteral("A"), QStringLiteral("x"));
    autre.EffaceDonnee();
    EXPECT_EQ(autre.CurMaxLigne(), 0);
}

TEST_F(Memoire, InsereOuvreUneLigneVideALaLigneCourante)
{
    prepareMemoire();
    remplit(3);
    grille.CurLig(2);
    grille.Insere();
    EXPECT_EQ(grille.CurMaxLigne(), 4);
    EXPECT_EQ(grille.CurLig(), 2);
    EXPECT_EQ(vb::CStr(grille.DonneeL(2, QStringLiteral("A"))), QString());
    EXPECT_EQ(vb::CStr(grille.DonneeL(3, QStringLiteral("A"))), QStringLiteral("a2"));
    EXPECT_EQ(vb::CStr(grille.DonneeL(4, QStringLiteral("A"))), QStringLiteral("a3"));
    EXPECT_EQ(ecran.texteA(grille.zoneTexte(1, 3)), QStringLiteral("a2"));
}

TEST_F(Memoire, InsereDansUneGrillePleineLeDitEtNeChangeRien)
{
    prepareMemoire(0, 3);
    remplit(3);
    // Three lines filled out of three allowed: the insertion is refused with a single message box,
    // which the script collects.
    grille.Insere();
    EXPECT_EQ(grille.CurMaxLigne(), 3);
    ASSERT_EQ(script->boites().size(), 1);
    EXPECT_EQ(script->boites()[0].texte, QStringLiteral("Nombre de ligne maximum atteint !"));
}

TEST_F(Memoire, SupprimeRemonteLesLignesEtLaDerniereVaALaNouvelleDerniere)
{
    prepareMemoire();
    remplit(3);
    grille.CurLig(2);
    grille.Supprime();
    EXPECT_EQ(grille.CurMaxLigne(), 2);
    EXPECT_EQ(vb::CStr(grille.DonneeL(2, QStringLiteral("A"))), QStringLiteral("a3"));
    EXPECT_EQ(ecran.texteA(grille.zoneTexte(1, 2)), QStringLiteral("a3"));
    grille.Supprime();
    EXPECT_EQ(grille.CurLig(), 1);
    EXPECT_EQ(grille.CurMaxLigne(), 1);
    grille.Supprime();
    EXPECT_EQ(grille.CurMaxLigne(), 1);
    EXPECT_FALSE(grille.DonneesPresentes());
}

TEST_F(Memoire, ParIndexLaValeurEstCommeStockee)
{
    prepareMemoire();
    // Donnee takes no line and works on the current one; index 2 and identifier B reach the same
    // cell.
    grille.Donnee(2, QStringLiteral("deux"));
    EXPECT_EQ(vb::CStr(grille.Donnee(2)), QStringLiteral("deux"));
    EXPECT_EQ(vb::CStr(grille.Donnee(QStringLiteral("B"))), QStringLiteral("deux"));
    EXPECT_EQ(grille.CurMaxLigne(), 1);
}

} // namespace
} // namespace grid
