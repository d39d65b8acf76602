// The record classes name what is missing before they write: each class its own items, in one
// sentence, nothing written.

#include "accounts/budgets.h"
#include "accounts/collectif.h"
#include "accounts/groupe.h"
#include "accounts/rgl.h"
#include "tests/accounts/societe_comptes.h"

#include <functional>
#include <memory>

using namespace accounts;

namespace {

// Calls Maj on records left empty and checks that each one refuses to write and names its missing
// items, in Meserreur and in a single box. Each case of kCas gives a function that makes an
// initialised record and the exact message expected, and one test body runs them all through
// ClsFiche.
struct CasManquants
{
    const char* nom;
    std::function<std::unique_ptr<ClsFiche>()> cree;
    const char* message;
};

// Found by GoogleTest through its name, so a failure shows the case's name.
void PrintTo(const CasManquants& c, std::ostream* os)
{
    *os << c.nom;
}

template <class C> std::unique_ptr<ClsFiche> vide()
{
    auto c = std::make_unique<C>();
    EXPECT_TRUE(c->Init());
    return c;
}

const CasManquants kCas[] = {
    { "ModeDeReglement", vide<ClsRgl>, "Veuillez renseigner le code,la désignation." },
    { "LibelleAutomatique",
        [] {
            // Cannot go through vide, because this Init needs the kind of list and a code, empty
            // here.
            auto g = std::make_unique<ClsGroupe>();
            EXPECT_TRUE(g->Init(ListeLibAuto, QString()));
            return std::unique_ptr<ClsFiche>(std::move(g));
        },
        "Veuillez renseigner le code,la désignation." },
    { "Collectif", vide<ClsCol>,
        "Veuillez renseigner le code,la désignation,les racines composant le collectif." },
    // The budgets keep their own wording, each item on a line.
    { "Budget", vide<ClsBudget>, "Veuillez renseigner @le code ,@la désignation." },
};

class ElementsManquants : public SocieteComptes, public ::testing::WithParamInterface<CasManquants>
{
};

TEST_P(ElementsManquants, SontNommesEnUnePhraseEtRienNEstEcrit)
{
    const CasManquants& c = GetParam();
    auto fiche = c.cree();
    EXPECT_EQ(fiche->Maj(), MajNonEcrite);
    EXPECT_EQ(fiche->Meserreur(), QString::fromUtf8(c.message));
    ASSERT_EQ(ecran->boites().size(), 1);
    // The record keeps the '@' marks, while the box shows them as line breaks.
    EXPECT_EQ(ecran->boites().at(0).texte, QString::fromUtf8(c.message).replace(u'@', u'\n'));
    EXPECT_EQ(ecran->boites().at(0).titre, QStringLiteral("Mise à jour"));
}

INSTANTIATE_TEST_SUITE_P(Classes, ElementsManquants, ::testing::ValuesIn(kCas),
    [](const ::testing::TestParamInfo<CasManquants>& info) { return std::string(info.param.nom); });

} // namespace
