// The currency cell of a line, as the company's currencies set it up.

#include "grid/devise.h"
#include "tests/grid/grille_test.h"

namespace grid {
namespace {

// One company setting and what the cell must become: multiDevise and monnaie go into
// core::dossier(), the last three are expected on the column, and monnaie is expected again as the
// cell's value.
struct CasDevise
{
    const char* nom;
    bool multiDevise;
    const char* monnaie;
    int typeSaisie;
    const char* format;
    const char* param;
};

class CelluleDevise : public GrilleTest, public ::testing::WithParamInterface<CasDevise>
{
};

TEST_P(CelluleDevise, LaColonneEtLaCelluleSuiventLeDossier)
{
    const CasDevise& c = GetParam();
    // Set before InitCelluleDevise runs, since it receives neither setting as an argument.
    core::dossier().MultiDevise = c.multiDevise;
    core::dossier().MonnaieDossier = QString::fromLatin1(c.monnaie);
    prepareMemoire();
    remplit(3);
    InitCelluleDevise(grille, 2, QStringLiteral("B"));
    const ColonnePtr b = grille.colonne(grille.GetNumCol(QStringLiteral("B"), false));
    // ASSERT rather than EXPECT, because the next checks dereference b.
    ASSERT_TRUE(b);
    EXPECT_EQ(b->TypeSaisie(), c.typeSaisie);
    EXPECT_EQ(b->Format, QString::fromUtf8(c.format));
    EXPECT_EQ(b->Param, QString::fromUtf8(c.param));
    EXPECT_EQ(vb::CStr(grille.DonneeL(2, QStringLiteral("B"))), QString::fromLatin1(c.monnaie));
    // The other lines keep their values.
    EXPECT_EQ(vb::CStr(grille.DonneeL(1, QStringLiteral("B"))), QStringLiteral("b1"));
}

// With a single currency the company's own comes first in the choice: F expects &Franc then &Euro,
// E the reverse.
INSTANTIATE_TEST_SUITE_P(Devises, CelluleDevise,
    ::testing::Values(CasDevise { "PlusieursDevises", true, "E", types::Texte, "", "A4@CODE Car=M RCH" },
        CasDevise { "DossierEnFrancs", false, "F", types::Choix, "&Franc;&Euro;#F", "" },
        CasDevise { "DossierEnEuros", false, "E", types::Choix, "&Euro;&Franc;#F", "" }),
    [](const auto& i) { return std::string(i.param.nom); });

// A plain TEST_F on the parametrised fixture: GetParam has no value here and must not be called.
TEST_F(CelluleDevise, UneColonneInconnueNeChangeRien)
{
    prepareMemoire();
    remplit(1);
    InitCelluleDevise(grille, 1, QStringLiteral("Z"));
    EXPECT_EQ(vb::CStr(grille.DonneeL(1, QStringLiteral("A"))), QStringLiteral("a1"));
}

} // namespace
} // namespace grid
