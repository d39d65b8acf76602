// The progress of an exchange run: the time-left texts, the gauges and the Quit button of the
// progress window.

#include "core/ecranscript.h"
#include "core/processus.h"
#include "exchange/progression.h"

#include <gtest/gtest.h>

namespace {

TEST(ProgressionEchange, TempsRestant)
{
    const struct {
        double secondes;
        bool ecritures;
        const char* texte;
    } cas[] = {
        { 3725, false, "1 heures, 2 minutes, 5 secondes restantes" },
        { 3725, true, "1 heures, 2 minutes, 5 secondes restantes" },
        { 61, true, "1 minute, 1 secondes restantes" },
        { 61, false, "1 minutes, 1 secondes restantes" },
        { 60, true, "60 secondes restantes" },
        { 3600, false, "60 minutes, 0 secondes restantes" },
        { 3600, true, "60 minutes, " },
        { 0, false, "0 secondes restantes" },
        { 0, true, "" },
        { 12.9, false, "12 secondes restantes" },
    };
    for (const auto& c : cas)
        EXPECT_EQ(exchange::TempsRestant(c.secondes, c.ecritures), QString::fromUtf8(c.texte))
            << c.secondes << (c.ecritures ? " ecritures" : " comptes");
    EXPECT_EQ(exchange::SecondesRestantes(100, 0, 50), 0);
    EXPECT_EQ(exchange::SecondesRestantes(100, 25, 50), 150);
}

class ProgrEcx : public ::testing::Test
{
protected:
    void SetUp() override { p.charge(); }
    core::Processus processus { core::Processus::Plateforme::Neuve };
    core::EcranScript ecran;
    exchange::ProgressionEcx p;
};

TEST_F(ProgrEcx, JaugeAuDelaDuMaximumInchangeeMaisLaSuiteContinue)
{
    p.vEcrituresMax(10);
    EXPECT_TRUE(p.IncrementeEcritures(4));
    EXPECT_EQ(p.ecritures().valeur, 4);
    EXPECT_TRUE(p.IncrementeEcritures(11));
    EXPECT_EQ(p.ecritures().valeur, 4);
    EXPECT_TRUE(p.IncrementeEcritures(10));
    EXPECT_EQ(p.ecritures().valeur, 10);
}

TEST_F(ProgrEcx, QuitterRepondNonLaisseLaSuiteContinuer)
{
    ecran.reponds(QStringLiteral("&Non"));
    EXPECT_FALSE(p.quitte(QStringLiteral("Export Ecr / Ecx")));
    ASSERT_EQ(ecran.boites().size(), 1);
    EXPECT_EQ(ecran.boites().at(0).titre, QStringLiteral("Export Ecr / Ecx"));
    EXPECT_TRUE(ecran.boites().at(0).texte.contains(QStringLiteral("Voulez-vous vraiment interrompre l'export ?")));
    EXPECT_TRUE(p.vIsLoad());
    EXPECT_FALSE(p.vIsInterrompu());
    EXPECT_TRUE(p.IncrementeComptes(1));
}

TEST_F(ProgrEcx, QuitterRepondOuiArreteLaSuite)
{
    p.vTxtEch(QStringLiteral("3"));
    ecran.reponds(QStringLiteral("&Oui"));
    EXPECT_TRUE(p.quitte(QStringLiteral("Export Ecr / Ecx")));
    p.decharge();
    EXPECT_TRUE(p.vIsInterrompu());
    EXPECT_FALSE(p.vIsLoad());
    EXPECT_FALSE(p.IncrementeComptes(1));
    EXPECT_FALSE(p.IncrementeEcritures(1));
    EXPECT_EQ(p.vTxtEch(), QString());
}

TEST_F(ProgrEcx, QuitterApresLaFinSansQuestion)
{
    p.vFinExport(true);
    EXPECT_TRUE(p.quitte(QStringLiteral("Export Ecr / Ecx")));
    EXPECT_TRUE(ecran.boites().isEmpty());
    EXPECT_FALSE(p.vIsInterrompu());
}

} // namespace
