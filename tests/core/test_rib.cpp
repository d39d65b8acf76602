// Bank details: the parts padded to their widths, the key checked by the rule of 97 with the
// account's letters as digits, and the all-nines and all-zeros details checked like any other.

#include "core/ecranscript.h"
#include "core/etat.h"
#include "core/rib.h"
#include "tests/support/noms.h"

#include <gtest/gtest.h>

namespace {

// A valid RIB: 30002 00550 0000157845Z, key 02.
const QString kRibValide = QStringLiteral("30002005500000157845Z02");

TEST(Rib, NormaliseBanqueGuichetCompteEtCle)
{
    const struct
    {
        const char* zones[4];
        const char* attendu[4];
    } cas[] = {
        { { "123", "45", "678", "9" }, { "00123", "00045", "00000000678", "09" } },
        { { "", "", "", "" }, { "", "", "", "" } },
        { { "0", "", "0", "" }, { "", "", "", "" } },
        { { " 30002 ", "550", "123456789012", "7" }, { "30002", "00550", "23456789012", "07" } },
    };
    for (const auto& c : cas) {
        QString b = QString::fromLatin1(c.zones[0]), g = QString::fromLatin1(c.zones[1]),
                n = QString::fromLatin1(c.zones[2]), k = QString::fromLatin1(c.zones[3]);
        core::NormaliseRib(b, g, n, k);
        EXPECT_EQ((QStringList { b, g, n, k }),
            (QStringList { QString::fromLatin1(c.attendu[0]), QString::fromLatin1(c.attendu[1]),
                QString::fromLatin1(c.attendu[2]), QString::fromLatin1(c.attendu[3]) }))
            << c.zones[0] << "/" << c.zones[2];
    }
}

TEST(Rib, UneCleJusteEtChaqueChiffreChangeLaFausse)
{
    core::EcranScript ecran;
    ASSERT_TRUE(core::VerifCleRib(kRibValide, false));
    for (int i = 0; i < kRibValide.size(); ++i) {
        const QChar c = kRibValide.at(i);
        if (!c.isDigit()) continue;
        QString autre = kRibValide;
        autre[i] = QChar(u'0' + (c.unicode() - u'0' + 1) % 10);
        EXPECT_FALSE(core::VerifCleRib(autre, false)) << i;
    }
    EXPECT_TRUE(ecran.boites().isEmpty());
}

TEST(Rib, LesLettresSontLuesSelonLaTable)
{
    // S counts as 2: the same RIB with 2 in place of S is valid, with 1 it is not.
    QString avecS = QStringLiteral("30002005500000015784S");
    QString avec2 = QStringLiteral("300020055000000157842");
    const int reste = core::ResteRib(avec2 + QStringLiteral("00"));
    const int cle = 97 - reste;
    const QString k = QString::number(cle).rightJustified(2, u'0');
    EXPECT_TRUE(core::VerifCleRib(avec2.append(k), false));
    EXPECT_TRUE(core::VerifCleRib(avecS.append(k), false));
    EXPECT_EQ(core::ResteRib(QStringLiteral("J")), 1);
    EXPECT_EQ(core::ResteRib(QStringLiteral("Z")), 9);
    EXPECT_EQ(core::ResteRib(QStringLiteral("3 0")), -1);
}

TEST(Rib, NeufsEtZerosSontVerifiesCommeLesAutres)
{
    core::EcranScript ecran;
    EXPECT_FALSE(core::VerifCleRib(QString(23, u'9'), false));
    EXPECT_FALSE(core::VerifCleRib(QString(23, u'0'), false));
    EXPECT_FALSE(core::VerifCleRib(QString(23, u'0'), true));
    EXPECT_EQ(core::messages().DernierMessage,
        QStringLiteral("!#@ Le RIB n'est pas renseigné.@ (Code Banque, Guichet, N° de Compte, Clef RIB) @"));
}

TEST(Rib, RibVideSelonLAvertissement)
{
    core::EcranScript ecran;
    EXPECT_FALSE(core::VerifCleRib(QString(), false));
    EXPECT_TRUE(ecran.boites().isEmpty());
    EXPECT_TRUE(core::VerifCleRib(QString(), true, true));
    EXPECT_TRUE(ecran.boites().isEmpty());
    EXPECT_FALSE(core::VerifCleRib(QString(), true));
    ASSERT_EQ(ecran.boites().size(), 1);
    EXPECT_EQ(ecran.boites().at(0).titre, QStringLiteral("Attention"));
}

TEST(Rib, UneCleFausseToleranteAvertitEtPasse)
{
    core::EcranScript ecran;
    QString faux = kRibValide;
    faux[22] = u'3';
    EXPECT_TRUE(core::VerifCleRib(faux, true, true));
    ASSERT_EQ(ecran.boites().size(), 1);
    EXPECT_TRUE(core::messages().DernierMessage.contains(QStringLiteral("La clé RIB ne Correspond pas")));
    EXPECT_TRUE(core::VerifCleRib(kRibValide, true));
    EXPECT_TRUE(core::messages().DernierMessage.isEmpty());
    EXPECT_FALSE(core::VerifCleRib(faux, false));
}

} // namespace
