// The roots of the collective accounts: their syntax and the count of every root.

#include "accounts/racines.h"
#include "tests/support/noms.h"
#include "tests/support/texte.h"

#include <gtest/gtest.h>

using namespace accounts;

namespace {

// The structure serves two tables. For the count, groupe is the number of the faulty group and
// debutMessage the start of its message; for the syntax, debutMessage is the whole message and
// groupe is not read.
struct CasRacines
{
    const char* nom;
    const char* texte;
    int groupe; // 0: accepted
    const char* debutMessage;
};

void PrintTo(const CasRacines& c, std::ostream* os)
{
    *os << c.nom;
}

// A root is counted with the mother roots that contain it, plus for an inclusion and minus for an
// exclusion. "41-411" then "411" gives 1 - 1 + 1 = 1 and passes; "41" then "411" gives 2;
// "4-41-41" then "411" gives 1 - 2 + 1 = 0, as often excluded as included. Of several signs in a
// row the last one holds, so "41+-411" is an exclusion.
const CasRacines kOccurrences[] = {
    { "DeuxClassesSurDeuxLignes", "401\r\n411", 0, "" },
    { "RacineEtSaMereSurDeuxLignes", "41\r\n411", 2, "Vérifiez le nombre d'occurences de la racine 411.@@Elle figure 2 fois dans la liste des racines.@Soit sous cette forme, soit sous la forme d'une racine mère@Exemple : 411 ou 41" },
    { "ExclusionDansSaClasse", "41-411", 0, "" },
    { "ExclusionPuisRacineSeule", "41-411\r\n411", 0, "" },
    { "ExclusionEnTete", "-411", 1, "La racine 411 doit être prècédée de la classe dont elle doit être exclue." },
    { "ExclusionHorsDeSaClasse", "41-401", 1, "L'exclusion '-401' devrait appartenir à la racine 41." },
    { "AutantInclueQuExclue", "4-41-41\r\n411", 2, "Vérifiez le nombre d'occurences de la racine 411.@Elle figure autant en racine inclue qu'en racine exclue." },
    { "SignesRepetesLeDernierCompte", "41+-411", 0, "" },
    { "LignesVidesIgnorees", "40\r\n\r\n  \r\n41", 0, "" },
    { "MinusculesNormalisees", "41\r\n411a", 2, "Vérifiez le nombre d'occurences de la racine 411A." },
};

class OccurrencesRacines : public ::testing::TestWithParam<CasRacines>
{
};

TEST_P(OccurrencesRacines, CompteChaqueRacine)
{
    const CasRacines& c = GetParam();
    const RefusOccurrences r = TestOccurrences(QString::fromUtf8(c.texte));
    EXPECT_EQ(r.groupe, c.groupe);
    if (c.groupe != 0) {
        // Only the start is compared, as some cases give just the first sentence of a longer
        // message.
        EXPECT_TRUE(r.message.startsWith(QString::fromUtf8(c.debutMessage))) << r.message.toStdString();
    }
    // Group and message must agree: there is a text exactly when a group is refused.
    EXPECT_EQ(r.message.isEmpty(), c.groupe == 0);
}

INSTANTIATE_TEST_SUITE_P(Cas, OccurrencesRacines, ::testing::ValuesIn(kOccurrences), vztest::NomLisible());

// Blanks are forgiven at the ends of a line but not around a sign, so "41 - 411" is refused on the
// root "41 " with its blank. A wrong character among the first two adds the sentence about digits:
// it appears for "4 11" but not for "40_1". Nine characters pass and ten are refused.
const CasRacines kSyntaxe[] = {
    { "LettreEnDeuxiemePosition", "4A1", 1,
        "Racine incorrecte 4A1.@Caractère non autorisé : 'A'@Les 2 premiers caractères de la@ racine doivent "
        "être numériques." },
    { "LettreEnTroisiemePosition", "41A", 0, "" },
    { "DixCaracteres", "4111111111", 1,
        "Racine incorrecte 4111111111.@Vous devez saisir la racine du compte@ sur 9 caractères maximum." },
    { "NeufCaracteres", "411111111", 0, "" },
    { "CaractereInterdit", "41\r\n40_1", 1, "Racine incorrecte 40_1.@Caractère non autorisé : '_'" },
    { "MinusculesAcceptees", "41a-411b", 0, "" },
    { "BlancAutourDuSigne", "41 - 411", 1, "Racine incorrecte 41 .@Caractère non autorisé : ' '" },
    { "BlancEntreLesDeuxChiffres", "40\r\n4 11", 1,
        "Racine incorrecte 4 11.@Caractère non autorisé : ' '@Les 2 premiers caractères de la@ racine "
        "doivent être numériques." },
    { "RacineDeBlancs", "41+ +411", 1,
        "Racine incorrecte  .@Caractère non autorisé : ' '@Les 2 premiers caractères de la@ racine doivent "
        "être numériques." },
    { "BlancsEnBoutDeLigneEtLignesVides", "40 \r\n \r\n  41-411  \r\n411", 0, "" },
};

class SyntaxeRacines : public ::testing::TestWithParam<CasRacines>
{
};

TEST_P(SyntaxeRacines, RefuseLaPremiereRacineFautive)
{
    const CasRacines& c = GetParam();
    // A variable is needed because ControleRacines also changes the text it checks.
    QString texte = QString::fromUtf8(c.texte);
    EXPECT_EQ(ControleRacines(texte), QString::fromUtf8(c.debutMessage));
    // The text comes back trimmed at its ends and in capitals, in the refused cases as in the
    // accepted ones.
    EXPECT_EQ(texte, texte.trimmed().toUpper());
}

INSTANTIATE_TEST_SUITE_P(Cas, SyntaxeRacines, ::testing::ValuesIn(kSyntaxe), vztest::NomLisible());

} // namespace

TEST(Racines, TitreDuRegroupement)
{
    EXPECT_EQ(TitreOccurrences(2), QStringLiteral("Erreur sur le  2° regroupement."));
}

TEST(Racines, DecoupeEnGroupesEtLitLesRacinesSignees)
{
    // Each line makes one group, stripped of its outer blanks; an empty line makes none, so it
    // does not shift the group numbers.
    EXPECT_EQ(DecoupeRacines(QStringLiteral(" 40 \r\n\r\n41-411\r\n")), QStringList({ "40", "41-411" }));
    EXPECT_TRUE(DecoupeRacines(QStringLiteral("  ")).isEmpty());
    int position = 0;
    // Starting from true proves that LitRacine sets the flag itself for a root without a sign.
    bool exclue = true;
    EXPECT_EQ(LitRacine(QStringLiteral("41-411"), position, exclue), QStringLiteral("41"));
    EXPECT_FALSE(exclue);
    // The same position variable goes from call to call, so this one resumes after 41 and reads
    // the minus sign as an exclusion.
    EXPECT_EQ(LitRacine(QStringLiteral("41-411"), position, exclue), QStringLiteral("411"));
    EXPECT_TRUE(exclue);
    // An empty root marks the end of the group, which lets a caller loop until it gets one.
    EXPECT_TRUE(LitRacine(QStringLiteral("41-411"), position, exclue).isEmpty());
}
