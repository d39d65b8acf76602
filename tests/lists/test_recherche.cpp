// The search dialog's search: first, next, previous and last rows meeting a condition.

#include "lists/liste.h"
#include "lists/recherche.h"
#include "tests/lists/base_listes.h"
#include "tests/support/texte.h"

#include <gtest/gtest.h>

using namespace lists;

namespace {

class Recherche : public BaseListesTest
{
protected:
    std::unique_ptr<Liste> ouvre()
    {
        auto l = std::make_unique<Liste>();
        InitListe i;
        i.TypeVue = QStringLiteral("LPC");
        i.Table = QStringLiteral("PlanCp");
        i.SqlDefaut = QStringLiteral(
            "SELECT PlanCp.Compte, PlanCp.Intitule, PlanCp.Classe FROM PlanCp ORDER BY PlanCp.Compte");
        l->Init(i);
        EXPECT_TRUE(l->Charge());
        return l;
    }
};

TEST_F(Recherche, PremierSuivantPrecedentDernier)
{
    auto l = ouvre();
    // Three rows meet this condition, in list order 401000, 411000 and 411DUP.
    const LigneFiltre classe4 { "PlanCp.Classe", "=", "4" };
    EXPECT_TRUE(ChercheCondition(*l, classe4, SensRecherche::Dernier));
    EXPECT_EQ(vb::CStr(l->GetID()), QStringLiteral("411DUP"));
    // Precedent starts from the current row, so this step depends on the search for the last one:
    // from 411DUP it goes back to 411000.
    EXPECT_TRUE(ChercheCondition(*l, classe4, SensRecherche::Precedent));
    EXPECT_EQ(vb::CStr(l->GetID()), QStringLiteral("411000"));
    EXPECT_TRUE(ChercheCondition(*l, classe4, SensRecherche::Premier));
    EXPECT_EQ(vb::CStr(l->GetID()), QStringLiteral("401000"));
    // Comme matches the beginning of the text, and Suivant searches onwards from 401000, where the
    // previous search stopped.
    EXPECT_TRUE(ChercheCondition(*l, { "PlanCp.Intitule", "Comme", "Ban" }, SensRecherche::Suivant));
    EXPECT_EQ(vb::CStr(l->GetID()), QStringLiteral("512000"));
    EXPECT_TRUE(ecran->boites().isEmpty());
}

TEST_F(Recherche, SansCorrespondanceLaListeResteEtLeMessageNommeLaValeur)
{
    auto l = ouvre();
    // The list is first moved to a known row, so that the check on 411000 shows a failed search
    // leaves the position alone.
    l->Positionne(1);
    EXPECT_FALSE(ChercheCondition(*l, { "PlanCp.Classe", "=", "9" }, SensRecherche::Premier));
    ASSERT_EQ(ecran->boites().size(), 1);
    EXPECT_EQ(ecran->boites()[0].texte, QStringLiteral("\"9\" non trouvé."));
    EXPECT_EQ(vb::CStr(l->GetID()), QStringLiteral("411000"));
    // An unknown field also returns false, but its message differs from that of a value not found.
    EXPECT_FALSE(ChercheCondition(*l, { "Inconnu.Champ", "=", "1" }, SensRecherche::Premier));
    EXPECT_EQ(ecran->boites()[1].texte, QStringLiteral("Expression de recherche invalide."));
}

} // namespace
