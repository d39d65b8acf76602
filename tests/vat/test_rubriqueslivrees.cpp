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

// The roots of the rubric lines decide the exports and the intra-community deliveries, whatever the
// VAT kind of the accounts (none here): a sale on 706100 goes to line 04, one on 706200 to line 06,
// each with the rubric line's rate type and category, and line 01 takes only the sales neither
// took.
TEST_F(RubriquesLivrees, LesRacinesDesRubriquesDecidentDesExportationsEtChaqueVenteCompteUneFois)
{
    execute(QStringLiteral("DELETE * FROM LigneRubriqueTVA WHERE CodeRubrique IN ('CA', 'DA', 'DC')"));
    racineRubrique(QStringLiteral("DA"), QStringLiteral("7061"), "4", -1);
    racineRubrique(QStringLiteral("DC"), QStringLiteral("7062"), "2", -1);
    racineRubrique(QStringLiteral("CA"), QStringLiteral("706"), "0", -1);
    piece(QStringLiteral("VE"),
        { { "411000001", 1996 }, { "706000", -1000 }, { "706100", -500 }, { "706200", -300 },
            { "445790", -196 } });
    const auto calcul = declaration();
    EXPECT_EQ(montant(*calcul, "DA"), 500);
    EXPECT_EQ(montant(*calcul, "DC"), 300);
    EXPECT_EQ(montant(*calcul, "CA"), 1000);
    // The selections of the control edition and the marking say the same, line by line.
    const vat::SelectionTVA s = selection(QStringLiteral("E"), QStringLiteral("02/08"));
    const struct
    {
        const char* categorie;
        bool ventesSeules;
        const char* compte;
    } lots[] = { { "0", false, "706000" }, { "4", false, "706100" }, { "2", true, "706200" } };
    for (const auto& l : lots) {
        const QString sql = vat::SqlChiffreAffaires(
            s, QString::fromLatin1(l.categorie), false, false, false, l.ventesSeules);
        EXPECT_EQ(vb::CStr(valeur(
                      QStringLiteral("SELECT Count(*) & '|' & Min(Compte) & '|' & Min(CategorieAV) FROM (")
                      + sql + u')')),
            QStringLiteral("1|%1|%2").arg(QString::fromLatin1(l.compte), QString::fromLatin1(l.categorie)))
            << l.categorie;
    }
}

} // namespace
