// The next reference of a journal's vouchers.

#include "entry/reference.h"

#include <gtest/gtest.h>

namespace {

// Runs ReferenceSuivante on a table of references, where trailing digits are raised by one and an
// empty result means that no next reference is proposed.
struct Cas
{
    const char* nom;
    const char* derniere;
    const char* suivante;
};

class ReferenceSuivanteTest : public ::testing::TestWithParam<Cas>
{
};

TEST_P(ReferenceSuivanteTest, DonneLaSuivante)
{
    EXPECT_EQ(entry::ReferenceSuivante(QString::fromUtf8(GetParam().derniere)),
        QString::fromUtf8(GetParam().suivante));
}

// FA0099 keeps its four digits and becomes FA0100, while FA99 widens to FA100. GoogleTest needs
// case names that are unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(Saisie, ReferenceSuivanteTest,
    ::testing::Values(Cas{"Vide", "", "1"}, Cas{"ZerosGardes", "FA0099", "FA0100"},
        Cas{"ZerosSeuls", "0009", "0010"}, Cas{"SansZeroLaLargeurCroit", "FA99", "FA100"},
        Cas{"UnChiffre", "A9", "A10"}, Cas{"SansChiffre", "ABC", ""},
        Cas{"NeufChiffresRefuses", "99999999", ""}, Cas{"HuitChiffresPermis", "9999998", "9999999"},
        Cas{"ChiffresAuMilieuIgnores", "12A", ""}, Cas{"TropLongPourUnNombre", "1234567890123456789012", ""}),
    [](const ::testing::TestParamInfo<Cas>& info) { return std::string(info.param.nom); });

} // namespace
