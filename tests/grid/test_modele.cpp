// Set-up, geometry, columns and the entry rule of the grid.

#include "tests/grid/grille_test.h"

namespace grid {
namespace {

using Modele = GrilleTest;

// With no arguments, prepareMemoire leaves the limit of 500 lines, so the height alone sets how
// many lines show: 200 - 16 - 4 = 180, and 180 / 16 gives 11, the part line being dropped. Other
// tests lean on these defaults, so a new default here shifts their expected numbers too.
TEST_F(Modele, FinParamDonneLesValeursParDefaut)
{
    prepareMemoire();
    EXPECT_EQ(grille.Maxligne(), 500);
    EXPECT_EQ(grille.HauteurLigne(), 16);
    EXPECT_EQ(grille.HauteurTitre(), 16);
    EXPECT_EQ(grille.CouleurInverse(), 65535);
    EXPECT_EQ(grille.Cause(), cause::Repos);
    EXPECT_TRUE(grille.Saisie());
    EXPECT_EQ(grille.CurLig(), 1);
    EXPECT_EQ(grille.PremiereLigneAff(), 1);
    EXPECT_EQ(ecran.largeurB, 16);
    EXPECT_EQ(ecran.hauteurChamp, 19);
    EXPECT_TRUE(ecran.champParque());
    // (200 - 16 - 4) / 16 lines are visible.
    EXPECT_EQ(grille.NbLigne(), 11);
}

TEST_F(Modele, UneGrilleDeCinqLignesNEnMontreQueCinq)
{
    // The second argument caps the line count at 5. The height has room for 11, so the smaller of
    // the two figures is what NbLigne returns.
    prepareMemoire(0, 5);
    EXPECT_EQ(grille.NbLigne(), 5);
}

TEST_F(Modele, UneImageTropBassePourUneLigneLeDitEtRefuse)
{
    // The height has to be set before prepareMemoire, since the set-up itself measures it and
    // raises the box. Here (30 - 16 - 4) / 16 is 0, so not one line fits.
    ecran.hauteurP = 30;
    prepareMemoire();
    ASSERT_EQ(script->boites().size(), 1);
    EXPECT_TRUE(script->boites()[0].texte.startsWith(QStringLiteral("Il n'y a pas assez de place")));
    EXPECT_EQ(script->boites()[0].titre, QStringLiteral("Attention"));
    // Asking again still refuses: the outcome comes from the measurements, not from the box having
    // been shown.
    EXPECT_FALSE(grille.InitFnctTaille());
    EXPECT_LE(grille.NbLigne(), 0);
}

TEST_F(Modele, LaDerniereColonneAfficheeVaJusquAuBordDroit)
{
    prepareMemoire();
    // Width 400 less the scroll bar's 16.
    EXPECT_EQ(grille.zoneTexte(3, 0).right(), 384);
    EXPECT_EQ(grille.zoneTexte(1, 0).left(), 0);
    EXPECT_EQ(grille.zoneTexte(1, 0).right(), 60);
    EXPECT_EQ(grille.zoneTexte(2, 0).left(), 61);
    // The entry areas: x from 2, Largeur - 3 wide, the last to the edge.
    EXPECT_EQ(grille.zoneSaisie(1, 1), QRect(2, 18, 57, 16));
    // C starts at 122, after two columns of 60 and their separators, so its entry area starts at
    // 124 and takes what is left up to 384, whatever width the column was given.
    EXPECT_EQ(grille.zoneSaisie(3, 1).width(), 384 - 124 - 2);
    // The first argument picks the measure: 0 is x (61 + 2), 1 the width (60 - 3), 2 is y (16 + 2)
    // and 3 the height. A number outside these gives 0 instead of an error.
    EXPECT_EQ(grille.DimColonne(0, QStringLiteral("B")), 63);
    EXPECT_EQ(grille.DimColonne(1, QStringLiteral("B")), 57);
    EXPECT_EQ(grille.DimColonne(2, QStringLiteral("B")), 18);
    EXPECT_EQ(grille.DimColonne(3, QStringLiteral("B")), 16);
    EXPECT_EQ(grille.DimColonne(4, QStringLiteral("B")), 0);
}

TEST_F(Modele, AvecUneImageDEnTeteLesLignesNOntPasDEnTete)
{
    // The header image replaces the title line, so its 16 pixels go back to the lines: (200 - 4) /
    // 16 gives 12 instead of 11, and the first entry area moves up from y 18 to 2. Both sizes must
    // be in place before the set-up measures the screen.
    ecran.hauteurE = 20;
    ecran.largeurE = 400;
    prepareMemoire();
    EXPECT_EQ(grille.HauteurTitre(), 0);
    EXPECT_EQ(ecran.hautB, 0);
    EXPECT_EQ(grille.zoneSaisie(1, 1).y(), 2);
    EXPECT_EQ(grille.NbLigne(), (200 - 4) / 16);
}

// Entry needs two things at once: a rate of 0 or 1, and entry being wanted. The last step shows
// they are kept apart, as going back to a rate of 1 does not cancel SaisieSansTraite(0).
TEST_F(Modele, LeCoursEtLaSaisieDemandeeFontLaRegleDeSaisie)
{
    prepareMemoire();
    grille.Cours(6.55957);
    EXPECT_FALSE(grille.Saisie());
    grille.Cours(1);
    EXPECT_TRUE(grille.Saisie());
    grille.Cours(0);
    EXPECT_TRUE(grille.Saisie());
    grille.SaisieSansTraite(0);
    EXPECT_FALSE(grille.Saisie());
    grille.Cours(1);
    EXPECT_FALSE(grille.Saisie());
}

TEST_F(Modele, SaisieSansTraiteDeuxFoisLaMemeValeurNeFaitRienLaSeconde)
{
    prepareMemoire();
    grille.SaisieSansTraite(0);
    grille.Cours(1); // the rule would bring nothing back: entry wanted is off
    grille.SaisieSansTraite(0);
    EXPECT_FALSE(grille.Saisie());
}

TEST_F(Modele, UneGrilleSansColonneSaisissableEstSansSaisie)
{
    grille.ecran(&ecran);
    grille.Form(&hote);
    grille.Style(style::Memoire);
    // The columns are declared by hand because prepareMemoire brings enterable ones. A lone column
    // of style 8 leaves FinParam with nothing to enter, which switches entry off for the whole
    // grid.
    grille.AddCol(nouvelleColonne(QStringLiteral("A"), 60, types::Texte, 8));
    grille.FinParam();
    EXPECT_FALSE(grille.Saisie());
    EXPECT_EQ(grille.GetFirstSaisissable(), QString());
}

// ---------------------------------------------------------------- columns

TEST_F(Modele, AddColDonneLeStyle10AUneColonneSansStyle)
{
    // Style 0 counts as "not given" and is replaced by 10, while a style that was given, such as
    // 2, is kept.
    grille.AddCol(nouvelleColonne(QStringLiteral("A"), 60, types::Texte, 0));
    grille.AddCol(nouvelleColonne(QStringLiteral("B"), 60, types::Texte, 2));
    EXPECT_EQ(grille.colonne(1)->Style, 10);
    EXPECT_EQ(grille.colonne(2)->Style, 2);
}

TEST_F(Modele, LesColonnesSontNumeroteesParFinParam)
{
    prepareMemoire();
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(grille.colonne(i)->Numero, i);
        EXPECT_EQ(grille.colonne(i)->Corres, i);
        EXPECT_EQ(grille.colonne(i)->Index, i);
    }
    EXPECT_EQ(grille.GetIdentifiant(2), QStringLiteral("B"));
    EXPECT_EQ(grille.GetIdentifiant(9), QString());
    EXPECT_EQ(grille.NbCol(), 3);
}

// An added column has two numbers. Its place among the columns is 4, after A, B and C, and is what
// GetNumCol returns; its data index is the 7 chosen by the host, kept in Corres. A value written
// by name must therefore be readable at index 7, not 4.
TEST_F(Modele, UneColonneInconnueEstDemandeeALHoteAvecLeNomDeLaGrille)
{
    prepareMemoire();
    grille.NomScroll(QStringLiteral("TVA"));
    hote.descriptions[QStringLiteral("MT")] = [](Colonne& c) {
        c.Numero = 7;
        c.Largeur = 50;
        c.Localisation = localisation::Grille | 8;
    };
    EXPECT_EQ(grille.GetNumCol(QStringLiteral("MT")), 4);
    ASSERT_EQ(hote.journal().size(), 1);
    EXPECT_EQ(hote.journal()[0].membre, QStringLiteral("DescriptionColonne"));
    EXPECT_EQ(hote.journal()[0].nom, QStringLiteral("TVA"));
    EXPECT_EQ(hote.journal()[0].arguments, QStringLiteral("MT"));
    const auto c = grille.GetCol(QStringLiteral("MT"));
    EXPECT_EQ(c->Corres, 7);
    EXPECT_EQ(c->Index, 4);
    // The host asked for a place in the grid, yet the column comes back with none: one fetched on
    // demand holds data and is not displayed.
    EXPECT_EQ(c->Localisation, localisation::Nulle);
    // Asked once: the column is kept.
    EXPECT_EQ(hote.journal().size(), 1);
    // The table grew to the new data index.
    grille.DonneeL(2, QStringLiteral("MT"), 12.5);
    EXPECT_EQ(vb::CDbl(grille.DonneeL(2, 7)), 12.5);
}

TEST_F(Modele, UneColonneQueLHoteNeDecritPasEstSignaleeOuNon)
{
    prepareMemoire();
    // Passing false makes the lookup silent. GetCol reports the same unknown name in a box, so
    // callers that merely probe for a column need the silent form.
    EXPECT_EQ(grille.GetNumCol(QStringLiteral("ZZ"), false), -1);
    EXPECT_TRUE(script->boites().isEmpty());
    EXPECT_EQ(grille.GetCol(QStringLiteral("ZZ")), nullptr);
    ASSERT_EQ(script->boites().size(), 1);
    EXPECT_EQ(script->boites()[0].texte, QStringLiteral("Colonne : ZZ non référencée !"));
    EXPECT_EQ(grille.DimColonne(0, QStringLiteral("ZZ")), 0);
    EXPECT_TRUE(grille.Donnee(QStringLiteral("ZZ")).isEmpty());
}

TEST_F(Modele, UnHoteSansDescriptionColonneLaisseRemonterLErreur438)
{
    prepareMemoire();
    EvenementsScroll sansMembres;
    // The base class stands in for a host that implements no member. The error must cross
    // GetNumCol unchanged, and FAIL() catches the case where nothing is thrown.
    grille.Form(&sansMembres);
    try {
        grille.GetNumCol(QStringLiteral("ZZ"));
        FAIL();
    } catch (const vb::Erreur& e) {
        EXPECT_EQ(e.numero(), 438);
    }
}

TEST_F(Modele, LocalisationRepondParMasque)
{
    grille.AddCol(nouvelleColonne(QStringLiteral("MT")));
    // One shared bit is enough: 2 & 3 is 2, so true, while 4 & 3 is 0, so false. An unknown column
    // answers false.
    grille.colonne(1)->Localisation = 2;
    EXPECT_TRUE(grille.Localisation(QStringLiteral("MT"), 3));
    grille.colonne(1)->Localisation = 4;
    EXPECT_FALSE(grille.Localisation(QStringLiteral("MT"), 3));
    EXPECT_FALSE(grille.Localisation(QStringLiteral("XX"), 3));
}

struct CasType
{
    const char* nom;
    int type;
    // Differs from the type asked for when that type is refused, the earlier one then being kept.
    int typeAttendu;
    int cadrage;
    bool message;
};

class TypeSaisie : public GrilleTest, public ::testing::WithParamInterface<CasType>
{
};

TEST_P(TypeSaisie, FixeLeCadrageOuRefuse)
{
    Colonne c;
    // Starting from 3 makes a refusal visible: after the rejected 7 the type must still be 3,
    // which a fresh column would not prove.
    c.TypeSaisie(3);
    c.TypeSaisie(GetParam().type);
    EXPECT_EQ(c.TypeSaisie(), GetParam().typeAttendu);
    EXPECT_EQ(c.Cadrage, GetParam().cadrage);
    EXPECT_EQ(script->boites().size(), GetParam().message ? 1 : 0);
    if (GetParam().message) {
        EXPECT_EQ(script->boites()[0].texte, QStringLiteral("Type Saisie incorrect"));
    }
}

INSTANTIATE_TEST_SUITE_P(Colonne, TypeSaisie,
    ::testing::Values(CasType { "Texte", 0, 0, 2084, false }, CasType { "Nombre", 1, 1, 2086, false },
        CasType { "Date", 2, 2, 2084, false }, CasType { "Six", 6, 6, 2084, false }, CasType { "Sept", 7, 3, 2084, true }),
    [](const auto& i) { return std::string(i.param.nom); });

TEST_F(Modele, LaDernierePaireDeRessourceGagne)
{
    Colonne c;
    c.AddRessource(0, 1);
    c.AddRessource(1, 2);
    EXPECT_EQ(c.Ressource(1), 2);
    EXPECT_EQ(c.Ressource(5), 0);
    c.AddRessource(1, 52);
    EXPECT_EQ(c.Ressource(1), 52);
    // A repeated key adds a pair instead of replacing one: three pairs so far plus 17 make 20, the
    // limit. The next one is dropped with a box, and the count stays at 20.
    for (int i = 0; i < 17; ++i) c.AddRessource(10 + i, 3);
    EXPECT_EQ(c.NbreRessource(), 20);
    EXPECT_TRUE(script->boites().isEmpty());
    c.AddRessource(99, 4);
    EXPECT_EQ(c.NbreRessource(), 20);
    ASSERT_EQ(script->boites().size(), 1);
    EXPECT_EQ(script->boites()[0].texte, QStringLiteral("Nombre de ressource définissable dépassé !"));
}

} // namespace
} // namespace grid
