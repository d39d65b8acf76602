// The rubric set the program ships, as a new company gets it: what the ledger's sales bring to the
// return through the preparation's two files and the return library's computation.

#include "tests/vat/declaration_calculee.h"
#include "tests/vat/societe_tva.h"
#include "vat/preparation.h"
#include "vat/rubriques.h"
#include "vatreturn/calcultva.h"
#include "vatreturn/itemrubrique.h"

#include <memory>

namespace {

class RubriquesLivrees : public SocieteTVA
{
protected:
    void SetUp() override
    {
        SocieteTVA::SetUp();
        ASSERT_TRUE(vat::CompleteRubriquesMaitre(db(), vat::LitContenuRubriques(QStringLiteral(VZ_RUBRIQUES_LIVREES))));
        societe(QStringLiteral("Boulangerie Martin"));
        // The VAT collected at the normal rate on the debits, for sales in France.
        execute(QStringLiteral("UPDATE PlanCP SET TypeTVA = '0', TvaTypeTaux = '1' WHERE Compte = '445790'"));
    }
    // The return of February 2008 as the library computes it from the files the preparation wrote.
    std::unique_ptr<vatreturn::TCalculTVA> declaration()
    {
        return vztest::declarationCalculee(preparation(QStringLiteral("E"), QStringLiteral("02/08")));
    }
    static double montant(const vatreturn::TCalculTVA& calcul, const char* rubrique)
    {
        return vztest::montantCA3(calcul, rubrique);
    }
};

// A sale in France, and its credit note: their base reaches line 01 and the base of line 08 (the
// products have the normal rate type and no VAT kind, so French), their VAT the tax of line 08;
// neither the exports (DA) nor the intra-community deliveries (DC) take them.
TEST_F(RubriquesLivrees, UneVenteEnFranceNeVaNiAuxExportationsNiAuxLivraisonsIntracommunautaires)
{
    compte(QStringLiteral("707000"));
    piece(QStringLiteral("VE"), { { "411000001", 1196 }, { "706000", -600 }, { "707000", -400 }, { "445790", -196 } });
    piece(QStringLiteral("VE"), { { "411000001", -119.6 }, { "707000", 100 }, { "445790", 19.6 } },
        QStringLiteral("AV1"));
    const auto calcul = declaration();
    EXPECT_EQ(montant(*calcul, "DA"), 0);
    EXPECT_EQ(montant(*calcul, "DC"), 0);
    EXPECT_EQ(montant(*calcul, "GL"), 176);
    EXPECT_EQ(montant(*calcul, "CA"), 900);
    EXPECT_EQ(montant(*calcul, "FL"), 900);
}

} // namespace
