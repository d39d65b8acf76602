// What the grid draws: titles, formats, amounts under a rate, pictures, host-drawn cells and
// the host's call-backs while drawing.

#include "tests/grid/grille_test.h"

namespace grid {
namespace {

using Peinture = GrilleTest;

// At 7 pixels a character, the long title of A cannot fit its 60-pixel column, so the short one
// takes its place. B has no short title and needs none: 6 characters make 42 pixels in a column of
// 100.
TEST_F(Peinture, UnTitreLongQuiNeTientPasLaissePlaceAuCourt)
{
    grille.ecran(&ecran);
    grille.Form(&hote);
    grille.Style(style::Memoire);
    auto a = nouvelleColonne(QStringLiteral("A"), 60);
    a->TitreLong = QStringLiteral("Libellé long"); // 12 characters of 7 pixels: 84 >= 58
    a->TitreCourt = QStringLiteral("Lib.");
    auto b = nouvelleColonne(QStringLiteral("B"), 100);
    b->TitreLong = QStringLiteral("Compte");
    grille.AddCol(a);
    grille.AddCol(b);
    grille.FinParam();
    grille.MajEcran(-1);
    grille.Refresh();
    EXPECT_TRUE(ecran.textesTitres.contains(QStringLiteral("Lib.")));
    EXPECT_TRUE(ecran.textesTitres.contains(QStringLiteral("Compte")));
}

// One rate, its direction and the text expected for the amount 10.5, which is the same in each
// case.
struct CasCours
{
    // Becomes the end of the test's name, so it must be unique and made of letters, digits or
    // underscores, as GoogleTest requires.
    const char* nom;
    double cours;
    bool inverse;
    const char* texte;
};

class Cours : public GrilleTest, public ::testing::WithParamInterface<CasCours>
{
};

// The amount is stored as 10.5 and the rate is judged on the drawn text alone: the test sets the
// rate on the grid and does not touch the stored value.
TEST_P(Cours, ConvertitLesMontantsAffiches)
{
    grille.ecran(&ecran);
    grille.Form(&hote);
    grille.Style(style::Memoire);
    auto m = nouvelleColonne(QStringLiteral("MT"), 80, types::Nombre);
    // Marks the column as holding money, the kind of amount the rate is meant to convert.
    m->Monetaire = true;
    m->Format = QStringLiteral("12.2");
    grille.AddCol(m);
    grille.FinParam();
    grille.Cours(GetParam().cours);
    // The flag is passed as a number: -1 for an inverse rate, 0 for a direct one.
    grille.TauxInverse(GetParam().inverse ? -1 : 0);
    grille.DonneeL(1, 1, 10.5);
    grille.MajEcran(-1);
    grille.Refresh();
    EXPECT_EQ(ecran.texteA(grille.zoneTexte(1, 1)), QString::fromUtf8(GetParam().texte));
}

// A rate of 0 stands for no rate and leaves 10,50, where a plain product would give 0,00. A rate
// of 2 multiplies, 10.5 x 2 = 21,00; inverted it divides, 10.5 / 2 = 5,25.
INSTANTIATE_TEST_SUITE_P(Montants, Cours,
    ::testing::Values(CasCours { "SansCours", 0, false, "10,50" }, CasCours { "CoursUn", 1, false, "10,50" },
        CasCours { "CoursDeux", 2, false, "21,00" }, CasCours { "CoursDeuxInverse", 2, true, "5,25" }),
    [](const auto& i) { return std::string(i.param.nom); });

TEST_F(Peinture, UnMontantVideResteBlancQuandSaLigneEstRedessinee)
{
    grille.ecran(&ecran);
    grille.Form(&hote);
    grille.Style(style::Memoire);
    auto m = nouvelleColonne(QStringLiteral("MT"), 80, types::Nombre);
    m->Format = QStringLiteral("12.2");
    // The display format differs from the entry format above. An empty value sent through it as a
    // number would be drawn 0,00, which the checks below exclude.
    m->FormatAff = QStringLiteral("#,##0.00");
    grille.AddCol(m);
    grille.FinParam();
    grille.DonneeL(1, 1, 50.0);
    grille.MajEcran(-1);
    grille.Refresh();
    EXPECT_EQ(ecran.texteA(grille.zoneTexte(1, 1)), QStringLiteral("50,00"));
    // The host empties the cell and redraws that line alone: blank, as a full redraw shows it.
    grille.DonneeL(1, QStringLiteral("MT"), QString());
    grille.AffLigne(1);
    EXPECT_EQ(ecran.texteA(grille.zoneTexte(1, 1)), QString());
    // The text given to the host must agree with the one on the screen, blank too, even though the
    // cell's value counts as 0.
    EXPECT_EQ(grille.TexteAffiche(1, QStringLiteral("MT")), QString());
    // The host still reads it as 0.
    EXPECT_EQ(core::ValNum(grille.DonneeL(1, QStringLiteral("MT"))), 0);
    grille.Refresh();
    EXPECT_EQ(ecran.texteA(grille.zoneTexte(1, 1)), QString());
}

// A month and year typed without a day must keep their meaning. Taken for the 3rd of August, 03/08
// would be shown by mm/yy with 08 as its month.
TEST_F(Peinture, UnMoisEtUneAnneeSontMontresParLaDateEntiere)
{
    grille.ecran(&ecran);
    grille.Form(&hote);
    grille.Style(style::Memoire);
    auto d = nouvelleColonne(QStringLiteral("MOIS"), 80, types::Date);
    d->FormatAff = QStringLiteral("mm/yy");
    grille.AddCol(d);
    auto c = nouvelleColonne(QStringLiteral("SENS"), 80, types::Choix);
    // The stored letter C selects the second choice, which is drawn in full and without its
    // ampersand.
    c->Format = QStringLiteral("&Débit;&Crédit");
    grille.AddCol(c);
    grille.FinParam();
    grille.DonneeL(1, 1, QStringLiteral("03/08"));
    grille.DonneeL(1, 2, QStringLiteral("C"));
    grille.MajEcran(-1);
    grille.Refresh();
    EXPECT_EQ(ecran.texteA(grille.zoneTexte(1, 1)), QStringLiteral("03/08"));
    EXPECT_EQ(ecran.texteA(grille.zoneTexte(2, 1)), QStringLiteral("Crédit"));
}

TEST_F(Peinture, LesImagesEtLesCellulesDeLHote)
{
    grille.ecran(&ecran);
    grille.Form(&hote);
    grille.Style(style::Memoire | style::SetFormatLigne);
    auto i = nouvelleColonne(QStringLiteral("OK"), 30, types::Nombre, stylecol::Image);
    i->AddRessource(1, 1);
    i->AddRessource(2, 2);
    grille.AddCol(i);
    grille.AddCol(nouvelleColonne(QStringLiteral("DESSIN"), 30, types::Texte, stylecol::DessineeParHote));
    auto s = nouvelleColonne(QStringLiteral("STYLE"), 60);
    s->MultiColor = true;
    grille.AddCol(s);
    grille.FinParam();
    // Drawing is off while the cells are filled, then on again before the calls are counted.
    grille.MajEcran(0);
    grille.DonneeL(1, 1, 2);
    grille.DonneeL(2, 1, 5);
    grille.DonneeL(2, 3, QStringLiteral("x"));
    grille.MajEcran(-1);
    // Forgets what the host was asked during the preparation, so the list below holds the calls of
    // this Refresh alone.
    hote.efface();
    grille.Refresh();
    // zoneTexte takes the column first and then the line, whereas DonneeL takes the line first.
    const QRect r1 = grille.zoneTexte(1, 1), r2 = grille.zoneTexte(1, 2);
    // 64 pixels of pictures for two: squares of 32, centred.
    EXPECT_EQ(ecran.images.value({ r1.left() + (r1.right() - r1.left() - 32) / 2, r1.top() }), QStringLiteral("2/2"));
    EXPECT_TRUE(ecran.images.value({ r2.left() + (r2.right() - r2.left() - 32) / 2, r2.top() }).isEmpty());
    // Each line drawn, then the current line made current again.
    EXPECT_EQ(hote.appels(), QStringList({ "SetFormatLigne", "DessineRessource", "GetStyles", "SetFormatLigne",
                                 "DessineRessource", "GetStyles", "SetFormatLigne" }));
    EXPECT_EQ(hote.journal()[5].arguments, QStringLiteral("2,STYLE,x"));
    EXPECT_EQ(hote.journal()[3].cause, cause::Redessin);
}

TEST_F(Peinture, SansMajEcranRienNEstDessine)
{
    prepareMemoire();
    grille.MajEcran(0);
    // Counted after drawing is turned off, so whatever the preparation drew does not matter.
    // Neither an assignment nor a direct request to draw a cell may add to it.
    const int dessins = ecran.dessins;
    grille.DonneeL(1, QStringLiteral("A"), QStringLiteral("x"));
    grille.AffCellule(1, 1);
    EXPECT_EQ(ecran.dessins, dessins);
}

// The cursor is drawn by inversion: GotFocus puts it on the screen, and a second drawing at the
// same place takes it away. An unpaired call to AffCurseur would therefore hide it.
TEST_F(Peinture, LeCurseurDeLigneDessineDeuxFoisSEfface)
{
    prepareMemoire();
    remplit(3);
    grille.Saisie(0);
    grille.GotFocus();
    ASSERT_EQ(ecran.curseurs().size(), 1);
    grille.AffCurseur();
    EXPECT_TRUE(ecran.curseurs().isEmpty());
}

} // namespace
} // namespace grid
