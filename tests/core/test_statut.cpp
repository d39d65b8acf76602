#include "core/statut.h"

#include "platform/vb/convention.h"

#include "tests/support/noms.h"
#include <gtest/gtest.h>

using namespace core;

struct CasMessage
{
    int type;
    const char* format;
    const char* message;
    friend void PrintTo(const CasMessage& c, std::ostream* os) { *os << c.type << " " << c.format; }
};
class MessagesDeRefus : public ::testing::TestWithParam<CasMessage>
{
protected:
    void SetUp() override { vb::reinitialiseConvention(); }
};
TEST_P(MessagesDeRefus, SelonLeTypeEtLeFormat)
{
    EXPECT_EQ(MessageControleSaisie(GetParam().type, QString::fromUtf8(GetParam().format)),
        QString::fromUtf8(GetParam().message));
}
INSTANTIATE_TEST_SUITE_P(ControleSaisie, MessagesDeRefus,
    ::testing::Values(
        CasMessage { 1, "5.2", "!#Vous devez saisir une valeur@comprise entre -99 999,99 et 99 999,99" },
        CasMessage { 1, "<100;>0;3.0", "!#Vous devez saisir une valeur@comprise entre 0 et 100" },
        CasMessage { 1, "",
            "!#Vous devez saisir une valeur@comprise entre -100 000 000 000 000 et 100 000 000 000 000" },
        CasMessage { 1, ">-5;2.1", "!#Vous devez saisir une valeur@comprise entre -5,0 et 99,9" },
        CasMessage { 2, "", "!#La date saisie est invalide !" },
        CasMessage { 5, "", "!#L'heure n'est pas valide !" },
        CasMessage { 6, "", "!#La durée n'est pas valide !" }, CasMessage { 3, "x", "" },
        CasMessage { 4, "",
            "!#Le compte saisi est invalide.@@Un compte doit être constitué de 2 chiffres@suivis de 7 "
            "caractères "
            "alphanumériques." },
        CasMessage { 4, "401;411;R",
            "!#Le compte saisi est invalide.@@Un compte doit être constitué de 2 chiffres@suivis de 7 "
            "caractères "
            "alphanumériques.@@Le compte attendu ici doit être de@racine 401 ou 411." },
        CasMessage { 4, "F;401",
            "!#Le compte saisi est invalide.@@Un compte doit être constitué de 2 chiffres@suivis de 7 "
            "caractères "
            "alphanumériques.@@Le compte attendu ici doit être de@racine 401." },
        CasMessage { 4, "401;411;512",
            "!#Le compte saisi est invalide.@@Un compte doit être constitué de 2 chiffres@suivis de 7 "
            "caractères "
            "alphanumériques.@@Le compte attendu ici doit être de@racine 401, 411 ou 512." }),
    vztest::NomLisible());

TEST(ContexteAide, TableDesFenetresPartagees)
{
    EXPECT_EQ(ContexteAide(1), 5011);
    EXPECT_EQ(ContexteAide(20), 6002);
    EXPECT_EQ(ContexteAide(21), 6059);
    EXPECT_EQ(ContexteAide(2), 0);
    EXPECT_EQ(ContexteAide(99), 0);
}
