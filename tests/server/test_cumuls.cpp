// The cumulated totals of accounts and journals, kept by two workstations at once: each moves
// the totals by the change it makes, so that none of the other's changes is lost.

#include "tests/server/societe_serveur.h"

#include "server/clscompte.h"
#include "server/clsjournal.h"

namespace {

class Cumuls : public SocieteServeur
{
};

TEST_F(Cumuls, CumulMajNEcrasePasLeChangementDUnAutrePoste)
{
    compte(
        QStringLiteral("512000"), QStringLiteral("Banque"), QStringLiteral("DebitN"), QStringLiteral("100"));
    server::ClsCompte c;
    ASSERT_TRUE(c.CumulInit(QStringLiteral("512000")));
    // Another workstation adds 50 meanwhile.
    execute(QStringLiteral("UPDATE PlanCP SET DebitN = DebitN + 50 WHERE Compte = '512000'"));
    c.setDebit(0, vb::Currency::fromDouble(110));
    EXPECT_NE(c.CumulMaj(), 0);
    EXPECT_EQ(vb::CDbl(valeur(QStringLiteral("SELECT DebitN FROM PlanCP WHERE Compte = '512000'"))), 160);
    EXPECT_EQ(c.vDebit(0), vb::Currency::fromDouble(160)) << "the object reads back what is stored";
}

// The second workstation keeps the totals as the object does (CumulInit, CumulMaj) or as the
// voucher writers do (one UPDATE by difference per row, in the voucher's transaction).
class DeuxPostes : public SocieteServeur, public ::testing::WithParamInterface<const char*>
{
};

TEST_P(DeuxPostes, MilleFoisChacun)
{
    compte(QStringLiteral("512000"), QStringLiteral("Banque"));
    journal(QStringLiteral("BQ"), QStringLiteral("T"));
    const QStringList commun { racine(), donneesWin(), QStringLiteral("512000"), QStringLiteral("BQ"),
        QStringLiteral("1000") };
    vztest::ProcessusAide un(
        QStringLiteral("vz_server_aide"), commun + QStringList { QStringLiteral("1.25") });
    QStringList autre = commun + QStringList { QStringLiteral("0.5") };
    if (QLatin1String(GetParam()) == QLatin1String("Groupes")) autre << QStringLiteral("groupe");
    vztest::ProcessusAide deux(QStringLiteral("vz_server_aide"), autre);
    ASSERT_TRUE(un.attend(QStringLiteral("pret")));
    ASSERT_TRUE(deux.attend(QStringLiteral("pret")));
    EXPECT_EQ(un.lit(300000), QStringLiteral("fini 0"));
    EXPECT_EQ(deux.lit(300000), QStringLiteral("fini 0"));
    un.fermeEntree();
    deux.fermeEntree();
    EXPECT_EQ(un.attendFin(), 0);
    EXPECT_EQ(deux.attendFin(), 0);
    EXPECT_EQ(vb::CDbl(valeur(QStringLiteral("SELECT DebitN FROM PlanCP WHERE Compte = '512000'"))), 1750);
    EXPECT_EQ(vb::CDbl(valeur(QStringLiteral("SELECT TotCredN1 FROM Journaux WHERE Code = 'BQ'"))), 1750);
}

INSTANTIATE_TEST_SUITE_P(Cumuls, DeuxPostes, ::testing::Values("ParObjet", "Groupes"),
    [](const ::testing::TestParamInfo<const char*>& i) { return std::string(i.param); });

} // namespace
