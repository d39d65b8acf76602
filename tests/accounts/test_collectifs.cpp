// Collective accounts: the roots taken or refused, the record written and read back, the checks.

#include "accounts/collectif.h"
#include "tests/accounts/societe_comptes.h"
#include "tests/support/texte.h"

using namespace accounts;

namespace {

class Collectifs : public SocieteComptes
{
};

} // namespace

TEST_F(Collectifs, DesRacinesComptéesDeuxFoisSontRefuseesSousLeTitreDuRegroupement)
{
    ClsCol c;
    ASSERT_TRUE(c.Init(QStringLiteral("C1"), ModeCreationCode));
    // Class 41 without 411, plus 411 on its own, counts each account once, so this is accepted.
    // Dropping the exclusion, as below, makes 411 count twice.
    ASSERT_TRUE(c.setRacines(QStringLiteral("41-411\r\n411")));
    EXPECT_FALSE(c.setRacines(QStringLiteral("41\r\n411")));
    ASSERT_EQ(ecran->boites().size(), 1);
    EXPECT_EQ(ecran->boites().at(0).titre, QStringLiteral("Erreur sur le  2° regroupement."));
    EXPECT_TRUE(ecran->boites().at(0).texte.contains(QStringLiteral("Elle figure 2 fois dans la liste des racines")));
    // A refused entry leaves the roots accepted before it.
    EXPECT_EQ(c.vRacines(), QStringLiteral("41-411\r\n411"));

    // The text is put in capitals before the check, which is why the message names 'A' and not
    // 'a'.
    EXPECT_FALSE(c.setRacines(QStringLiteral("4a1")));
    EXPECT_EQ(ecran->boites().at(1).titre, QStringLiteral("Erreur"));
    EXPECT_TRUE(c.Meserreur().startsWith(QStringLiteral("Racine incorrecte 4A1.@Caractère non autorisé : 'A'@")));
    // An exclusion needs a class in front of it in the same group.
    EXPECT_FALSE(c.setRacines(QStringLiteral("-411")));
    EXPECT_EQ(c.Meserreur(), QStringLiteral("La racine 411 doit être prècédée de la classe dont elle doit être exclue."));
}

TEST_F(Collectifs, UnCollectifEcritSeRelitEnMajuscules)
{
    {
        ClsCol c;
        ASSERT_TRUE(c.Init(QStringLiteral("C2"), ModeCreationCode));
        c.setNom(QStringLiteral("Tiers"));
        // The outer spaces go and the letters become capitals, but the blank line inside is kept;
        // only TableauRacines drops it when splitting.
        ASSERT_TRUE(c.setRacines(QStringLiteral(" 40-401\r\n\r\n41a ")));
        EXPECT_NE(c.Maj(), MajNonEcrite) << c.Meserreur().toStdString();
    }
    ClsCol lu;
    // The code is passed as a variable because InitIdSaisi trims it in place.
    QString code = QStringLiteral(" C2 ");
    ASSERT_TRUE(lu.InitIdSaisi(code));
    EXPECT_EQ(code, QStringLiteral("C2"));
    EXPECT_EQ(lu.vNom(), QStringLiteral("Tiers"));
    EXPECT_EQ(lu.vRacines(), QStringLiteral("40-401\r\n\r\n41A"));
    EXPECT_EQ(ClsCol::TableauRacines(lu.vRacines()), QStringList({ "40-401", "41A" }));
    EXPECT_TRUE(ClsCol::TableauRacines(QStringLiteral("  ")).isEmpty());
    EXPECT_FALSE(lu.Existe(QStringLiteral("C9")));
}

TEST_F(Collectifs, SansRacinesLeCollectifNEstPasEcrit)
{
    ClsCol c;
    ASSERT_TRUE(c.Init(QStringLiteral("C3"), ModeCreationCode));
    // Code and name are both given, so the missing roots are the only cause of the refusal.
    c.setNom(QStringLiteral("Vide"));
    EXPECT_EQ(c.Maj(), MajNonEcrite);
    EXPECT_TRUE(c.Meserreur().contains(QStringLiteral("les racines composant le collectif")));
    EXPECT_EQ(nombre(QStringLiteral("Collectifs WHERE Code = 'C3'")), 0);
}
