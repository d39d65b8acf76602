// The drop-down list: offered for a short single-choice list only; its rows carry their key.

#include "lists/deroulante.h"
#include "tests/lists/base_listes.h"
#include "tests/support/texte.h"

#include <gtest/gtest.h>

using namespace lists;

namespace {

// Checks when a list definition may become a drop-down list, and which lines and keys it then
// holds. def() describes the accounts of class 4 and above, narrowed by an optional condition.
class Deroulante : public BaseListesTest
{
protected:
    session::DefListe def(const QString& condition = {})
    {
        session::DefListe d;
        d.TypeVue = QStringLiteral("LPC");
        d.Table = QStringLiteral("PlanCp");
        d.SqlDefaut = QStringLiteral(
            "SELECT PlanCp.Intitule FROM PlanCp WHERE PlanCp.Classe >= 4 ORDER BY PlanCp.Intitule;");
        d.Filtre = condition;
        return d;
    }
};

TEST_F(Deroulante, SeulementUneListeCourteAChoixUnique)
{
    EXPECT_TRUE(ListeDeroulable(db(), def(), 20));
    // The statement gives five accounts, so a limit of 5 still accepts the list and 4 refuses it.
    EXPECT_TRUE(ListeDeroulable(db(), def(), 5));
    EXPECT_FALSE(ListeDeroulable(db(), def(), 4));
    EXPECT_FALSE(ListeDeroulable(db(), def(), 1));
    // No account has class 9: an empty list is refused whatever the limit.
    EXPECT_FALSE(ListeDeroulable(db(), def(QStringLiteral("PlanCp.Classe = 9")), 20));
    session::DefListe multi = def();
    multi.MultiSelect = true;
    EXPECT_FALSE(ListeDeroulable(db(), multi, 20));
}

TEST_F(Deroulante, LesLignesPortentLeurCle)
{
    const ValeursDeroulantes v = ValeursListe(db(), def(QStringLiteral("PlanCp.Classe = 4")));
    EXPECT_EQ(v.lignes, QStringList({ "Clients", "Dupont", "Fournisseurs" }));
    ASSERT_EQ(v.cles.size(), 3);
    // The statement selects the title alone, yet the account comes along as the key, at the same
    // index as its line.
    EXPECT_EQ(vb::CStr(v.cles[1]), QStringLiteral("411DUP"));
}

} // namespace
