// The filter and sort window's logic: the condition and the order its owner reads, what counts as
// data, the checks of a typed value and the values chosen in a list.

#include "lists/filtre.h"
#include "tests/lists/base_listes.h"

#include <gtest/gtest.h>

using namespace lists;

namespace {

// Each test builds its own FiltreEdition, so lines and sorts set in one test cannot reach another.
class FiltreEditionTest : public BaseListesTest
{
protected:
    // The flags and the table are set before Prepare, and the object is handed back by value. On
    // return tris[0] already holds the table's first field, which the first test relies on.
    FiltreEdition filtre(bool classementInvisible = false)
    {
        FiltreEdition f;
        f.UneSeuleTableClass = true;
        f.ClassementInvisible = classementInvisible;
        f.TableEdition(QStringLiteral("PlanCp"));
        f.Prepare(db());
        return f;
    }
};

TEST_F(FiltreEditionTest, LeTriProposeEstLePremierChampEtNeCompteQueDescendant)
{
    FiltreEdition f = filtre();
    EXPECT_EQ(f.tris[0].reference, QStringLiteral("PlanCp.Compte"));
    EXPECT_EQ(f.tris[0].libelle, QStringLiteral("N° de compte"));
    // The proposed ascending sort goes into SqlOrder, yet it does not count as data and gives
    // nothing to delete.
    EXPECT_FALSE(f.IsDataInFiltre());
    EXPECT_FALSE(f.SuppressionPossible());
    EXPECT_EQ(f.SqlOrder(), QStringLiteral("PlanCp.Compte"));
    f.tris[0].descendant = true;
    EXPECT_TRUE(f.IsDataInFiltre());
    // The members go label, reference, descending. Sorts are joined by a bare comma and only a
    // descending one gets a suffix, hence "PlanCp.Compte DESC,PlanCp.Solde".
    f.tris[1] = { QStringLiteral("Solde"), QStringLiteral("PlanCp.Solde"), false };
    EXPECT_EQ(f.SqlOrder(), QStringLiteral("PlanCp.Compte DESC,PlanCp.Solde"));
    EXPECT_TRUE(f.SuppressionPossible());

    // With ClassementInvisible set, even a descending sort is ignored by both SqlOrder and
    // IsDataInFiltre. Only a value typed in a line counts.
    FiltreEdition seul = filtre(true);
    seul.tris[0] = { QStringLiteral("Solde"), QStringLiteral("PlanCp.Solde"), true };
    EXPECT_EQ(seul.SqlOrder(), QString());
    EXPECT_FALSE(seul.IsDataInFiltre());
    seul.lignes[0].valeur = QStringLiteral("x");
    EXPECT_TRUE(seul.IsDataInFiltre());
}

TEST_F(FiltreEditionTest, LaConditionJointLesLignesQuiOntUnChamp)
{
    FiltreEdition f = filtre();
    EXPECT_EQ(f.sqlwhere(db()), QString());
    // Choosing a field also sets the operator: "Comme" for the account, ">=" for the numeric
    // balance.
    f.ChoisitChamp(db(), 0, QStringLiteral("N° de compte"), QStringLiteral("PlanCp.Compte"));
    EXPECT_EQ(f.lignes[0].operateur, QStringLiteral("Comme"));
    f.lignes[0].valeur = QStringLiteral("411");
    f.ChoisitChamp(db(), 2, QStringLiteral("Solde"), QStringLiteral("PlanCp.Solde"));
    EXPECT_EQ(f.lignes[2].operateur, QStringLiteral(">="));
    f.lignes[2].valeur = QStringLiteral("10");
    const QString where = f.sqlwhere(db());
    EXPECT_TRUE(where.startsWith(QStringLiteral(" PlanCp.Compte LIKE "))) << where.toStdString();
    EXPECT_TRUE(where.contains(QStringLiteral(" AND PlanCp.Solde >= 10"))) << where.toStdString();
    // The condition starts with a space, so it can follow WHERE directly. Running it shows that
    // the engine accepts the text and that "411" matches as a prefix.
    const long n = vb::CLng(valeur(QStringLiteral("SELECT Count(*) FROM PlanCp WHERE") + where));
    EXPECT_EQ(n, 2); // 411000 (100.5) and 411DUP (12.5)
    // A blank label with an empty reference frees the line, operator included.
    f.ChoisitChamp(db(), 0, QStringLiteral("  "), QString());
    EXPECT_TRUE(f.lignes[0].reference.isEmpty());
    EXPECT_TRUE(f.lignes[0].operateur.isEmpty());
}

TEST_F(FiltreEditionTest, LesValeursSaisiesSontVerifieesParLeTypeDuChamp)
{
    FiltreEdition f = filtre();
    f.ChoisitChamp(db(), 0, QStringLiteral("Solde"), QStringLiteral("PlanCp.Solde"));
    // An empty answer means the value is accepted. The value is also rewritten in place, the
    // decimal point becoming a comma.
    f.lignes[0].valeur = QStringLiteral("12.5");
    EXPECT_EQ(f.VerifieValeur(db(), 0), QString());
    EXPECT_EQ(f.lignes[0].valeur, QStringLiteral("12,5"));
    // "Entre" needs two bounds; with "10" alone the check returns an error and empties the value.
    f.lignes[0].operateur = QStringLiteral("Entre");
    f.lignes[0].valeur = QStringLiteral("10");
    EXPECT_TRUE(f.VerifieValeur(db(), 0).startsWith(QStringLiteral("!#Erreur dans la formule 'ENTRE'")));
    EXPECT_TRUE(f.lignes[0].valeur.isEmpty());
    f.lignes[0].operateur = QStringLiteral("Dans");
    // "Dans" has its items checked one by one: "1" passes, "deux" is not a number.
    f.lignes[0].valeur = QStringLiteral("1,deux");
    EXPECT_EQ(f.VerifieValeur(db(), 0), QStringLiteral("!#Le format saisi doit être de type numérique."));
    f.ChoisitChamp(db(), 1, QStringLiteral("Création"), QStringLiteral("PlanCp.Creation"));
    f.lignes[1].valeur = QStringLiteral("31/02/2008");
    EXPECT_EQ(f.VerifieValeur(db(), 1), QStringLiteral("!#Le format saisi doit être de type date."));
    // A value on a line without a field is dropped without a message.
    f.lignes[2].valeur = QStringLiteral("sans champ");
    EXPECT_EQ(f.VerifieValeur(db(), 2), QString());
    EXPECT_TRUE(f.lignes[2].valeur.isEmpty());
}

TEST_F(FiltreEditionTest, LaValeurChoisieDansLaListeCompleteEntreEtDans)
{
    FiltreEdition f = filtre();
    f.lignes[0] = { QStringLiteral("PlanCp.Solde"), QStringLiteral("Entre"), QStringLiteral("100") };
    // "Entre" takes two values: 100 then 200 gives "100,200", and a third choice starts again with
    // "300".
    f.ValeurChoisie(0, vb::Variant(200));
    EXPECT_EQ(f.lignes[0].valeur, QStringLiteral("100,200"));
    f.ValeurChoisie(0, vb::Variant(300));
    EXPECT_EQ(f.lignes[0].valeur, QStringLiteral("300"));
    f.lignes[1] = { QStringLiteral("PlanCp.Compte"), QStringLiteral("Dans"), QStringLiteral("401000") };
    f.ValeurChoisie(1, vb::Variant(QStringLiteral("411000")));
    EXPECT_EQ(f.lignes[1].valeur, QStringLiteral("401000,411000"));
    // A Null choice leaves the list as it was.
    f.ValeurChoisie(1, vb::Variant(vb::Null));
    EXPECT_EQ(f.lignes[1].valeur, QStringLiteral("401000,411000"));
    FiltreEdition t;
    // Names are split on semicolons. One with a space gets brackets, one already bracketed is not
    // bracketed twice, and the fourth table is dropped.
    t.TableEdition(QStringLiteral("Plan Cp;Ecritures;[Mes Notes];Quatre"));
    EXPECT_EQ(t.tables(), QStringList({ "[Plan Cp]", "Ecritures", "[Mes Notes]" }));
}

} // namespace
