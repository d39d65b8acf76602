// The progress of an exchange run: the time-left texts, the gauges and the Quit button of the
// progress window.

#include "core/ecranscript.h"
#include "core/processus.h"
#include "exchange/progression.h"

#include <gtest/gtest.h>

namespace {

// Checks what the user is told during an exchange run and how the run learns that it must stop.
// TempsRestant and SecondesRestantes compute the time left; ProgressionEcx holds the gauges, the
// texts and the interruption; SuiviListe drives one list on it, with commence, then avant and
// apres around each record, then termine. A false from these calls tells the run to stop, and once
// the user has confirmed the interruption both lists see it through the shared progress object.
TEST(ProgressionEchange, TempsRestant)
{
    // The larger unit appears only above its limit: 60 stays in seconds and 3600 in minutes, while
    // 3725 splits into 1 hour, 2 minutes and 5 seconds. Fractions are cut, not rounded. The flag
    // selects the wording for entries, which has a singular minute and leaves out a count of zero
    // seconds.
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
    // With nothing done yet there is no pace to go by, and the answer is 0 instead of a division
    // by zero.
    EXPECT_EQ(exchange::SecondesRestantes(100, 0, 50), 0);
    // 25 of 100 took 50 seconds, 2 each, so the 75 left need 150.
    EXPECT_EQ(exchange::SecondesRestantes(100, 25, 50), 150);
}

class ProgrEcx : public ::testing::Test
{
protected:
    void SetUp() override { p.charge(); }
    // Declared first, hence built before the screen and the progress object and destroyed after
    // them.
    core::Processus processus { core::Processus::Plateforme::Neuve };
    core::EcranScript ecran;
    exchange::ProgressionEcx p;
};

TEST_F(ProgrEcx, JaugeAuDelaDuMaximumInchangeeMaisLaSuiteContinue)
{
    p.vEcrituresMax(10);
    EXPECT_TRUE(p.IncrementeEcritures(4));
    EXPECT_EQ(p.ecritures().valeur, 4);
    // The argument is the new position, not a step: 4 and later 10 leave the gauge at 10. A value
    // above the maximum is ignored, and the true answer lets the run go on.
    EXPECT_TRUE(p.IncrementeEcritures(11));
    EXPECT_EQ(p.ecritures().valeur, 4);
    EXPECT_TRUE(p.IncrementeEcritures(10));
    EXPECT_EQ(p.ecritures().valeur, 10);
}

TEST_F(ProgrEcx, QuitterRepondNonLaisseLaSuiteContinuer)
{
    // The answer has to be queued before quitte asks its question, and is given as the button's
    // caption with its ampersand.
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
    // Gives the field a content, so that the empty text at the end can only come from the
    // unloading.
    p.vTxtEch(QStringLiteral("3"));
    ecran.reponds(QStringLiteral("&Oui"));
    EXPECT_TRUE(p.quitte(QStringLiteral("Export Ecr / Ecx")));
    // The interruption must outlive the window, since the run may ask for it only afterwards.
    p.decharge();
    EXPECT_TRUE(p.vIsInterrompu());
    EXPECT_FALSE(p.vIsLoad());
    EXPECT_FALSE(p.IncrementeComptes(1));
    EXPECT_FALSE(p.IncrementeEcritures(1));
    EXPECT_EQ(p.vTxtEch(), QString());
}

TEST_F(ProgrEcx, QuitterApresLaFinSansQuestion)
{
    // Once the export is marked as finished, leaving needs no confirmation and does not count as
    // an interruption.
    p.vFinExport(true);
    EXPECT_TRUE(p.quitte(QStringLiteral("Export Ecr / Ecx")));
    EXPECT_TRUE(ecran.boites().isEmpty());
    EXPECT_FALSE(p.vIsInterrompu());
}

} // namespace

namespace {

// A list of a run on the progress window, with a clock the test moves.
class SuiviListe : public ProgrEcx
{
protected:
    double t = 100;
    // Reads t at each call, so a test moves the time by changing t; the function must not outlive
    // the fixture it points to.
    std::function<double()> horloge = [this] { return t; };
};

TEST_F(SuiviListe, EcrituresAfficheesToutesLesCinqSecondesEtTerminees)
{
    // The namespace is needed here: inside this test the bare name means the fixture.
    exchange::SuiviListe s(&p, exchange::SuiviListe::Genre::Ecritures, horloge);
    s.estime();
    EXPECT_EQ(p.txtTempsEcritures(), QStringLiteral("Estimation du temps ..."));
    ASSERT_TRUE(s.commence(4));
    EXPECT_EQ(p.ecritures().maximum, 4);
    ASSERT_TRUE(s.avant());
    ASSERT_TRUE(s.apres());
    t += 5; // exactly 5 s: not yet
    ASSERT_TRUE(s.avant());
    EXPECT_EQ(p.txtEnrEcritures(), QString());
    t += 1; // 6 s for one line: 18 s left for three
    // One record in 6 seconds leaves three at the same pace, hence 18.
    ASSERT_TRUE(s.avant());
    EXPECT_EQ(p.txtEnrEcritures(), QStringLiteral("1 / 4"));
    EXPECT_EQ(p.txtTempsEcritures(), QStringLiteral("18 secondes restantes"));
    ASSERT_TRUE(s.apres());
    EXPECT_EQ(p.ecritures().valeur, 2);
    s.termine();
    // termine shows the full count although only two records went through.
    EXPECT_EQ(p.txtEnrEcritures(), QStringLiteral("4 / 4"));
    EXPECT_EQ(p.txtTempsEcritures(), QStringLiteral("Traitement terminé."));
}

TEST_F(SuiviListe, ListesVidesDisentPourquoi)
{
    exchange::SuiviListe comptes(&p, exchange::SuiviListe::Genre::Comptes, horloge);
    EXPECT_FALSE(comptes.commence(0));
    EXPECT_EQ(p.txtTempsComptes(), QStringLiteral("Aucun compte à exporter."));
    // A maximum other than 0 beforehand shows that commence resets it even for an empty list.
    p.vEcrituresMax(7);
    exchange::SuiviListe ecritures(&p, exchange::SuiviListe::Genre::Ecritures, horloge);
    EXPECT_FALSE(ecritures.commence(0));
    EXPECT_EQ(p.txtTempsEcritures(), QStringLiteral("Aucune ecriture à exporter."));
    EXPECT_EQ(p.ecritures().maximum, 0);
    // Without a progress object nothing is reported and nothing stops the run.
    exchange::SuiviListe sans(nullptr, exchange::SuiviListe::Genre::Ecritures, horloge);
    EXPECT_TRUE(sans.commence(2));
    EXPECT_TRUE(sans.avant());
    EXPECT_TRUE(sans.apres());
}

TEST_F(SuiviListe, InterruptionArreteLesDeuxListes)
{
    exchange::SuiviListe comptes(&p, exchange::SuiviListe::Genre::Comptes, horloge);
    exchange::SuiviListe ecritures(&p, exchange::SuiviListe::Genre::Ecritures, horloge);
    ASSERT_TRUE(comptes.commence(3));
    ASSERT_TRUE(ecritures.commence(3));
    ecran.reponds(QStringLiteral("&Oui"));
    ASSERT_TRUE(p.quitte(QStringLiteral("Export Ecr / Ecx")));
    // Accounts: the gauge answers false; entries: the interruption is seen before the record.
    EXPECT_TRUE(comptes.avant());
    EXPECT_FALSE(comptes.apres());
    EXPECT_FALSE(ecritures.avant());
}

} // namespace
