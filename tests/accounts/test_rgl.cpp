// Payment terms: the record with its lines written and read back, the checks, and the deletion
// refused for terms an account uses.

#include "accounts/controlespreferences.h"
#include "accounts/rgl.h"
#include "session/changementpreferences.h"
#include "tests/accounts/societe_comptes.h"
#include "tests/support/texte.h"

using namespace accounts;

namespace {

// Runs the payment terms record against the tables of a test company: saving and reading back,
// refusal of a wrong total, deletion alone or from a list, and the check on default preferences.
// Terms are created through the record itself, so they pass the same checks as user input; the
// header goes to Modereglement and the lines to ModereglementL under the same Code. Accounts using
// the terms are inserted in PlanTiers by SQL. The tests then compare the rows left in the tables
// with the message boxes kept by ecran.
class ModesDeReglement : public SocieteComptes
{
protected:
    void cree(const QString& code, const QList<QPair<double, QString>>& lignes)
    {
        ClsRgl r;
        ASSERT_TRUE(r.Init(code, ModeCreationCode));
        r.setNom(QStringLiteral("Règlement ") + code);
        // The record numbers its lines from 1 and the list from 0, hence i + 1 throughout.
        for (int i = 0; i < lignes.size(); ++i) {
            r.setPour(i + 1, lignes[i].first);
            r.setTypeP(i + 1, lignes[i].second);
            // Types other than C get 30 days, because a type N line without days is refused by the
            // line checks.
            if (lignes[i].second != u"C") r.setNj(i + 1, 30);
            r.setModeP(i + 1, QStringLiteral("V"));
        }
        ASSERT_NE(r.Maj(), MajNonEcrite) << r.Meserreur().toStdString();
    }
};

} // namespace

TEST_F(ModesDeReglement, TrentePourCentComptantEtSoixanteDixATrenteJours)
{
    cree(QStringLiteral("3070"), { { 30, QStringLiteral("C") }, { 70, QStringLiteral("N") } });
    ClsRgl r;
    QString code = QStringLiteral("3070");
    ASSERT_TRUE(r.InitIdSaisi(code));
    EXPECT_FLOAT_EQ(r.vPour(1), 30);
    EXPECT_EQ(r.vTypeP(2), QStringLiteral("N"));
    EXPECT_EQ(r.vNj(2), 30);
    EXPECT_EQ(r.vModeP(2), QStringLiteral("V"));
    // A line that was never written reads back as 0 percent.
    EXPECT_EQ(r.vPour(3), 0);
    EXPECT_EQ(nombre(QStringLiteral("ModereglementL WHERE Code = '3070'")), 2);

    // A line emptied loses its row.
    r.setPour(2, 0);
    r.setPour(1, 100);
    EXPECT_NE(r.Maj(), MajNonEcrite);
    EXPECT_EQ(nombre(QStringLiteral("ModereglementL WHERE Code = '3070'")), 1);
}

TEST_F(ModesDeReglement, TroisTiersArrondisSontRefuses)
{
    ClsRgl r;
    ASSERT_TRUE(r.Init(QStringLiteral("TIER"), ModeCreationCode));
    r.setNom(QStringLiteral("Tiers"));
    // Three times 33.33 makes 99.99, short of 100.
    for (int n = 1; n <= 3; ++n) {
        r.setPour(n, 33.33);
        r.setTypeP(n, QStringLiteral("C"));
    }
    EXPECT_EQ(r.Maj(), MajNonEcrite);
    EXPECT_EQ(r.Meserreur(), QStringLiteral("La somme des pourcentages doit être égale à 100 !"));
    EXPECT_EQ(ecran->boites().at(0).titre, QStringLiteral("Mise à jour"));
    // The refused record keeps its values, so correcting the last line alone brings the total to
    // 100 and the same object can be saved.
    r.setPour(3, 33.34);
    EXPECT_NE(r.Maj(), MajNonEcrite) << r.Meserreur().toStdString();
}

TEST_F(ModesDeReglement, DesConditionsDonneesAUnCompteNeSontPasSupprimees)
{
    cree(QStringLiteral("30J"), { { 100, QStringLiteral("N") } });
    cree(QStringLiteral("L'A"), { { 100, QStringLiteral("C") } });
    execute(QStringLiteral("INSERT INTO PlanTiers (Compte, CodeRgl) VALUES ('411DUPONT', '30J')"));
    ClsRgl r;
    // The account inserted above uses 30J, so the deletion is refused, the box names that account,
    // and the line row stays.
    EXPECT_FALSE(r.Supprime(QStringLiteral("30J")));
    ASSERT_EQ(ecran->boites().size(), 1);
    EXPECT_EQ(ecran->boites().at(0).titre, QStringLiteral("Suppression le mode de règlement 30J"));
    EXPECT_TRUE(ecran->boites().at(0).texte.contains(QStringLiteral("411DUPONT")));
    EXPECT_EQ(nombre(QStringLiteral("ModereglementL WHERE Code = '30J'")), 1);
    // A code holding a quote is deleted as itself.
    EXPECT_TRUE(r.Supprime(QStringLiteral("L'A")));
    // Inside an SQL literal a quote is written twice, so 'L''A' stands for the code L'A.
    EXPECT_EQ(nombre(QStringLiteral("Modereglement WHERE Code = 'L''A'")), 0);
    EXPECT_EQ(nombre(QStringLiteral("ModereglementL WHERE Code = 'L''A'")), 0);
}

TEST_F(ModesDeReglement, LaListeSupprimeLesMarquesLibresEtNommeLesAutres)
{
    cree(QStringLiteral("30J"), { { 100, QStringLiteral("N") } });
    cree(QStringLiteral("CPT"), { { 100, QStringLiteral("C") } });
    cree(QStringLiteral("60J"), { { 100, QStringLiteral("N") } });
    execute(QStringLiteral("INSERT INTO PlanTiers (Compte, CodeRgl) VALUES ('401MARTIN', '60J')"));
    ClsRgl r;
    auto l = liste(QStringLiteral("LMODREG"), QStringLiteral("Modereglement"), &r);
    // One marked code is free and the other is used by an account; CPT stays unmarked and must
    // survive.
    marque(*l, { QStringLiteral("30J"), QStringLiteral("60J") });
    // The answer has to be ready before FromQorListe, which asks its question while it runs.
    ecran->reponds(QStringLiteral("Oui"));
    int action = 4;
    r.FromQorListe(*l, QStringLiteral("LMODREG"), action);
    EXPECT_EQ(textes(QStringLiteral("SELECT Code FROM Modereglement ORDER BY Code")), QStringList({ "60J", "CPT" }));
    EXPECT_EQ(nombre(QStringLiteral("ModereglementL WHERE Code = '30J'")), 0);
    // The used code does not stop the deletion of the free one: 30J goes, and the second box names
    // 60J with its account.
    ASSERT_EQ(ecran->boites().size(), 2);
    EXPECT_TRUE(ecran->boites().at(1).texte.contains(QStringLiteral("60J (compte 401MARTIN)")));
}

TEST_F(ModesDeReglement, LesReglementsParDefautDesPreferencesDoiventExister)
{
    cree(QStringLiteral("30J"), { { 100, QStringLiteral("N") } });
    accounts::installeControlesPreferences();
    // An existing code and an empty one are both accepted as default terms; the unknown XX is
    // refused with a box.
    EXPECT_TRUE(session::AppliquePreferences(QStringLiteral("P13"), {}, QStringLiteral("30J")));
    EXPECT_TRUE(session::AppliquePreferences(QStringLiteral("P14"), {}, QString()));
    EXPECT_FALSE(session::AppliquePreferences(QStringLiteral("P14"), {}, QStringLiteral("XX")));
    ASSERT_FALSE(ecran->boites().isEmpty());
    EXPECT_EQ(ecran->boites().last().titre, QStringLiteral("Mode de règlement"));
    // An empty check replaces the one installed above, so that it does not stay in place for later
    // tests.
    session::installeControleReglement({});
}
