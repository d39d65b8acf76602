// The default options by root (Prefopt.dat): the file, the order of its characters, the checks of
// a root and the boxes a root offers.

#include "accounts/prefopt.h"
#include "platform/codepage/codepage.h"
#include "server/clscompte.h"
#include "tests/support/fichiers.h"
#include "tests/support/noms.h"
#include "tests/support/texte.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace accounts;

namespace {

// Each test gets its own temporary directory, which QTemporaryDir removes with its content when
// the fixture is destroyed. The file does not exist until the test writes it.
class OptionsParRacine : public ::testing::Test
{
protected:
    QString chemin() const { return dir.filePath(QStringLiteral("Prefopt.dat")); }
    QTemporaryDir dir;
};

} // namespace

TEST_F(OptionsParRacine, UneLigneDOnzeCaracteresGardeLeSensDeLaFenetre)
{
    // Written by the earlier window: quantity (9th), unlettered and unreconciled (10th, 11th).
    vztest::ecrit(chemin(), QByteArrayLiteral("\"401\",\"11000000111          \"\r\n"));
    const QList<RacinePrefopt> r = LitPrefopt(chemin());
    ASSERT_EQ(r.size(), 1);
    // Two zeros are inserted after the 8th character: the old positions 9, 10 and 11 become 11, 12
    // and 13, and the new 9 and 10 are the freeze options, which the short form did not have. The
    // blanks that pad the line in the file are dropped.
    EXPECT_EQ(r[0].options, QStringLiteral("1100000000111"));
    // The server's own conversion must give the same thirteen characters, otherwise the window and
    // the program would read one file in two ways.
    EXPECT_EQ(server::OptionsPrefOpt(QStringLiteral("11000000111")), QStringLiteral("1100000000111"));
    const auto coches = CochesDe(r[0].options);
    EXPECT_TRUE(coches[CocheSQte]);
    EXPECT_TRUE(coches[CocheRPoint]);
    EXPECT_FALSE(coches[CocheSAna]);
}

TEST_F(OptionsParRacine, LaValidationEcritTreizeCaracteresTriesEnGardantLeGel)
{
    // These two boxes set positions 2 and 12, as the expected lines show.
    std::array<bool, NombreCoches> coches {};
    coches[CocheCLet] = true;
    coches[CocheRLet] = true;
    // 4111 was read with its freeze options set (positions 9 and 10): they stay.
    EcritPrefopt({ { QStringLiteral("4111"), OptionsAvecCoches(QStringLiteral("0000000011000"), coches) },
                     { QString(), QStringLiteral("1111111111111") },
                     { QStringLiteral("401"), OptionsAvecCoches(QStringLiteral("00000000000"), coches) } },
        chemin());
    // 401 comes first though it was given last, and the row with an empty root is not written. The
    // short options of 401 are brought to thirteen characters; 4111 has positions 2 and 12 from
    // the boxes, plus 9 and 10 kept from its former options.
    EXPECT_EQ(vztest::contenu(chemin()),
        QByteArrayLiteral("\"401\",\"0100000000010\"\r\n\"4111\",\"0100000011010\"\r\n"));
    EXPECT_EQ(LitPrefopt(chemin())[1].options, QStringLiteral("0100000011010"));
}

TEST_F(OptionsParRacine, LaLectureSArreteA500Racines)
{
    QByteArray texte;
    // 600 different roots, from 10000 to 10599, are well over the limit, so the reading has to
    // stop by itself.
    for (int i = 0; i < 600; ++i) texte += QStringLiteral("\"%1\",\"00000000000\"\r\n").arg(10000 + i).toLatin1();
    vztest::ecrit(chemin(), texte);
    EXPECT_EQ(LitPrefopt(chemin()).size(), LignesPrefoptMax);
    // A file that is absent gives an empty list, so it needs no separate test before reading.
    EXPECT_TRUE(LitPrefopt(dir.filePath(QStringLiteral("absent.dat"))).isEmpty());
}

TEST(RacinePrefopt, ControleDUneRacineTapee)
{
    // The comparison is on the whole root: 401 is accepted beside 40, although it begins with it,
    // and only 40 itself is a duplicate.
    const QStringList autres { QStringLiteral("40") };
    EXPECT_TRUE(ControleRacinePrefopt(QStringLiteral("401"), autres, false).message.isEmpty());
    EXPECT_TRUE(ControleRacinePrefopt(QStringLiteral("40Z"), autres, false).message.isEmpty());
    // The last argument decides the fate of an empty root: accepted with false, refused with true.
    EXPECT_TRUE(ControleRacinePrefopt(QString(), autres, false).message.isEmpty());
    const RefusRacine vide = ControleRacinePrefopt(QString(), autres, true);
    EXPECT_EQ(vide.message, QStringLiteral("!#La racine du compte ne peut être nulle !"));
    EXPECT_EQ(vide.titre, QStringLiteral("Attention"));
    EXPECT_EQ(ControleRacinePrefopt(QStringLiteral("40"), autres, false).message,
        QStringLiteral("!#Ce code est déjà présent dans la liste !"));
    // Letters are allowed from the third character on, which is why 40Z passes above and 4A1 does
    // not.
    const RefusRacine lettre = ControleRacinePrefopt(QStringLiteral("4A1"), autres, false);
    EXPECT_EQ(lettre.message, QStringLiteral("!#La racine doit être numérique sur les 2 premiers caractères."));
    EXPECT_EQ(lettre.titre, QStringLiteral("Erreur saisie"));
    EXPECT_EQ(ControleRacinePrefopt(QStringLiteral("40-"), autres, false).message,
        QStringLiteral("!#La racine doit être de type comptable.@Les caractères utilisés sont "
                       "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
}

namespace {

// One box, one root and whether the box may be offered. sansFinancier is the third argument of
// OptionPermise and closes the schedule boxes even for a root that would have them.
struct CasOption
{
    const char* nom;
    int coche;
    const char* racine;
    bool sansFinancier;
    bool permise;
};

void PrintTo(const CasOption& c, std::ostream* os)
{
    *os << c.nom;
}

// The cases go in pairs around a limit: 44571 is accepted and 44567 refused, 512 takes the
// unreconciled entries and 401 does not. The schedule on 401 is lost once sansFinancier is true,
// while lettering stays open on root 6 with the same flag.
const CasOption kOptions[] = {
    { "TvaEncaissementPour44571", CocheCEnc, "44571", false, true },
    { "TvaEncaissementPas44567", CocheCEnc, "44567", false, false },
    { "TvaEncaissementPas401", CocheCEnc, "401", false, false },
    { "AnalytiquePour6", CocheCAna, "6", false, true },
    { "AnalytiqueSaisiePour41", CocheSAna, "411", false, true },
    { "AnalytiquePas512", CocheCAna, "512", false, false },
    { "NonPointeesPour512", CocheRPoint, "512", false, true },
    { "NonPointeesPas401", CocheRPoint, "401", false, false },
    { "EcheancierPour401", CocheCEch, "401", false, true },
    { "EcheancierPas401SansFinancier", CocheSEch, "401", true, false },
    { "EcheancierPas6", CocheCEch, "6", false, false },
    { "LettrageToujours", CocheCLet, "6", true, true },
};

class OptionsOffertes : public ::testing::TestWithParam<CasOption>
{
};

TEST_P(OptionsOffertes, SelonLaRacine)
{
    const CasOption& c = GetParam();
    EXPECT_EQ(OptionPermise(c.coche, QString::fromLatin1(c.racine), c.sansFinancier), c.permise);
}

INSTANTIATE_TEST_SUITE_P(Cas, OptionsOffertes, ::testing::ValuesIn(kOptions), vztest::NomLisible());

} // namespace
