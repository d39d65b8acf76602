// The auto-filters: per column one value, the ten most frequent or the ten largest values; the
// choices a column offers under the others; removing one never cuts another.

#include "lists/autofiltres.h"
#include "lists/liste.h"
#include "tests/lists/base_listes.h"
#include "tests/support/texte.h"

#include <gtest/gtest.h>

using namespace lists;

namespace {

// Drives AutoFiltres against a Liste opened on the PlanCp table: a test picks a choice for a
// column, then reads back the condition text, the row count, the caption or the current row.
// ouvre() supplies the loaded list, while filtres keeps the choices made so far, so the calls
// within one test build on one another. Where the filter takes its raw value from the offered
// choices, Choix has to run before Applique.
class AutoFiltre : public BaseListesTest
{
protected:
    std::unique_ptr<Liste> ouvre()
    {
        // The sixth account has class 4 and a title holding the word AND, which a removal that
        // splits the conditions on AND would cut in two. It brings class 4 to four rows and the
        // table to six, the counts expected below.
        execute(QStringLiteral(
            "INSERT INTO PlanCp VALUES ('467000', 'Débiteurs AND créditeurs', 4, 1, #01/01/2008#)"));
        auto l = std::make_unique<Liste>();
        InitListe i;
        i.TypeVue = QStringLiteral("LPC");
        i.Table = QStringLiteral("PlanCp");
        i.SqlDefaut = QStringLiteral(
            "SELECT PlanCp.Compte, PlanCp.Intitule, PlanCp.Classe FROM PlanCp ORDER BY PlanCp.Compte");
        l->Init(i);
        // EXPECT and not ASSERT, because GoogleTest's fatal form can only be used in a function
        // that returns void.
        EXPECT_TRUE(l->Charge());
        return l;
    }
    AutoFiltres filtres;
};

TEST_F(AutoFiltre, UneValeurRestreintSaColonne)
{
    auto l = ouvre();
    QList<vb::Variant> valeurs;
    EXPECT_EQ(filtres.Choix(*l, 2, &valeurs),
        QStringList({ "Tous", "10 plus fréquents", "10 plus grands", "4", "5", "6" }));
    filtres.Applique(*l, 2, QStringLiteral("4"), valeurs.at(0));
    EXPECT_EQ(l->NbrTotal(), 4);
    EXPECT_EQ(l->Caption(), QStringLiteral("Liste [Filtre en cours...]"));
    // Column 0 offers the three fixed choices plus the four accounts that the class filter leaves.
    EXPECT_EQ(filtres.Choix(*l, 0).size(), 3 + 4);
    filtres.Applique(*l, 2, QStringLiteral("Tous"));
    EXPECT_EQ(l->NbrTotal(), 6);
    EXPECT_EQ(filtres.texte(), QString());
}

TEST_F(AutoFiltre, RetirerUneColonneNeCoupePasUneValeurQuiContientAnd)
{
    auto l = ouvre();
    filtres.Applique(*l, 2, QStringLiteral("4"), vb::Variant(4));
    filtres.Applique(*l, 1, QStringLiteral("Débiteurs AND créditeurs"));
    EXPECT_EQ(l->NbrTotal(), 1);
    // Both conditions are active here. Dropping the one on Classe must leave the title's whole,
    // and 467000 is still the only match.
    filtres.Applique(*l, 2, QStringLiteral("Tous"));
    EXPECT_EQ(filtres.texte(), QStringLiteral("[PlanCp].[Intitule]=\"Débiteurs AND créditeurs\""));
    EXPECT_EQ(l->NbrTotal(), 1);
    EXPECT_EQ(vb::CStr(l->GetRcs()(0).Value()), QStringLiteral("467000"));
}

TEST_F(AutoFiltre, LesDixPlusFrequentsEtLesDixPlusGrands)
{
    auto l = ouvre();
    filtres.Applique(*l, 2, QStringLiteral("10 plus grands"));
    EXPECT_EQ(filtres.texte(), QStringLiteral("[PlanCp].[Classe] IN (6, 5, 4)"));
    filtres.Applique(*l, 2, QStringLiteral("10 plus fréquents"));
    // Class 4 has four rows against one each for 5 and 6, so it comes first; the order of the tied
    // two is left open.
    EXPECT_TRUE(filtres.texte().startsWith(QStringLiteral("[PlanCp].[Classe] IN (4, ")));
    EXPECT_EQ(l->NbrTotal(), 6);
    filtres.Efface(*l);
    EXPECT_EQ(l->Caption(), QStringLiteral("Liste"));
}

// The conditions follow their columns: a column inserted before or moved keeps its condition
// on its own field; a removed column's condition stops filtering, and the list shows every row
// again from the first one.
TEST_F(AutoFiltre, LesFiltresSuiventLeursColonnes)
{
    auto l = ouvre();
    filtres.Applique(*l, 2, QStringLiteral("4"), vb::Variant(4));
    // An insertion at 0 pushes the condition from index 2 to 3, and index 2 is left without one.
    filtres.InsereAutoFiltre(0);
    EXPECT_EQ(filtres.choixColonne(3), QStringLiteral("4"));
    EXPECT_EQ(filtres.choixColonne(2), QStringLiteral("Tous"));
    filtres.DeplaceAutoFiltre(3, 1);
    EXPECT_EQ(filtres.choixColonne(1), QStringLiteral("4"));
    EXPECT_EQ(filtres.choixColonne(3), QStringLiteral("Tous"));
    filtres.DeplaceAutoFiltre(0, 2);
    EXPECT_EQ(filtres.choixColonne(0), QStringLiteral("4")) << "moved up as the column before it left";
    // Leaves the first row, so that finding row 0 at the end shows that the removal moved the list
    // back.
    ASSERT_TRUE(l->Positionne(2));
    filtres.SupprimeAutoFiltre(*l, 1);
    EXPECT_EQ(filtres.choixColonne(0), QStringLiteral("4")) << "a column after it went, not its own";
    EXPECT_EQ(l->NbrTotal(), 4);
    filtres.SupprimeAutoFiltre(*l, 0);
    EXPECT_EQ(filtres.texte(), QString());
    EXPECT_EQ(l->NbrTotal(), 6) << "the removed column filters no more";
    EXPECT_EQ(l->ligneCourante(), 0);
    EXPECT_EQ(vb::CStr(l->GetID()), QStringLiteral("401000")) << "from the first row";
}

// A formatted column offers its values as it shows them, and filters on the raw value.
TEST_F(AutoFiltre, LesChoixSontFormatesEtLeFiltrePrendLaValeurBrute)
{
    auto l = ouvre();
    l->SetFormatColonne(2, QStringLiteral("0.00"));
    QList<vb::Variant> valeurs;
    const QStringList choix = filtres.Choix(*l, 2, &valeurs);
    EXPECT_EQ(choix.mid(3), QStringList({ "4,00", "5,00", "6,00" }));
    // The texts start with three fixed choices that have no entry in valeurs, so text 4 and value
    // 1 both mean class 5.
    filtres.Applique(*l, 2, choix.at(4), valeurs.at(1));
    EXPECT_EQ(filtres.texte(), QStringLiteral("[PlanCp].[Classe]=5"));
    EXPECT_EQ(l->NbrTotal(), 1);
    EXPECT_EQ(filtres.choixColonne(2), QStringLiteral("5,00"));
}

} // namespace
