// The intermediate closing: every journal closed from the start of year N to the passage month
// without legal numbers; a journal unbalanced in total keeps its unbalanced vouchers as anomalies;
// only vouchers not validated yet change and the closed month only moves forward; the conversion
// to the euro once every journal is closed.

#include "closing/arrete.h"
#include "company/taches.h"
#include "tests/closing/societe_cloture.h"

namespace {

// Collects each anomaly as "journal voucher type", in call order, so a test can compare the whole
// list at once. The type is stored as its integer value.
class RapportCompte : public closing::RapportCloture
{
public:
    QStringList anomalies;
    void anomalie(const closing::LigneJournal& j, long piece, closing::Anomalie type) override
    {
        anomalies << QStringLiteral("%1 %2 %3").arg(j.code).arg(piece).arg(static_cast<int>(type));
    }
};

// Closings up to March 2007 on a company kept in currency 'F'. Googletest builds a new fixture for
// each test, so `rapport` starts empty, but it accumulates over several calls of `arrete` within
// one test.
class Arrete : public SocieteCloture
{
protected:
    void SetUp() override
    {
        SocieteCloture::SetUp();
        // The currency lives both in memory and in DefSte; both are set after the base set-up so
        // that they agree before the conversion test changes them.
        core::dossier().MonnaieDossier = QStringLiteral("F");
        execute(QStringLiteral("UPDATE DefSte SET Monnaie = 'F'"));
    }
    closing::BilanArrete arrete(bool controleEquilibre = true)
    {
        return closing::ExecuteArrete(vb::Variant(vb::DateSerial(2007, 3, 1)), controleEquilibre, rapport);
    }
    RapportCompte rapport;
};

TEST_F(Arrete, AJournalBalancedInTotalIsClosedWithoutLegalNumbers)
{
    // Neither voucher balances alone, but the journal totals 190 on both sides over January and
    // February, so no anomaly is raised.
    const long a = piece(QStringLiteral("AC"), 10, 1, 2007, 100, 90);
    const long b = piece(QStringLiteral("AC"), 11, 2, 2007, 90, 100);
    const long avril = piece(QStringLiteral("AC"), 2, 4, 2007);
    const closing::BilanArrete r = arrete();
    EXPECT_TRUE(r.tousClotures);
    EXPECT_EQ(r.bilan.valides, QStringList({ "AC", "BQ", "VT" }));
    EXPECT_TRUE(rapport.anomalies.isEmpty());
    // Each entry reads voucher:state:legal number:Edit. The April voucher lies after the passage
    // month and keeps state 1 and Edit 1.
    EXPECT_EQ(entetes(), QStringList({ QStringLiteral("%1:2:0:0").arg(a), QStringLiteral("%1:2:0:0").arg(b),
                             QStringLiteral("%1:1:0:1").arg(avril) }));
    // Unlike a journal validation, this closing writes no validation date and no row in Clotures;
    // only the state and the closed month move.
    EXPECT_EQ(nombre(QStringLiteral("EcrEnt WHERE DateValid IS NOT NULL")), 0);
    EXPECT_EQ(nombre(QStringLiteral("Clotures")), 0);
    EXPECT_EQ(vb::Format(dernMoisClot(QStringLiteral("VT")), QStringLiteral("dd/mm/yyyy")), QStringLiteral("31/03/2007"));
}

TEST_F(Arrete, AJournalUnbalancedInTotalKeepsItsUnbalancedVouchersAsAnomaliesUnlessTheTestIsOff)
{
    const long fausse = piece(QStringLiteral("VT"), 10, 1, 2007, 100, 90);
    // The conversion mark in the note keeps this unbalanced voucher out of the anomalies, yet it
    // stays in state 1 because the whole journal is refused.
    const long marquee = piece(QStringLiteral("VT"), 12, 1, 2007, 50, 40, 1, 0, QStringLiteral("Conversion F2"));
    piece(QStringLiteral("VT"), 11, 1, 2007);
    const closing::BilanArrete r = arrete();
    EXPECT_FALSE(r.tousClotures);
    EXPECT_EQ(rapport.anomalies, QStringList({ QStringLiteral("VT %1 2").arg(fausse) }));
    EXPECT_EQ(r.bilan.refuses, QStringList({ "VT" }));
    EXPECT_EQ(etat(fausse), 1);
    EXPECT_EQ(etat(marquee), 1);
    EXPECT_TRUE(core::EstVide(dernMoisClot(QStringLiteral("VT"))));

    // F7: the balance test off.
    rapport.anomalies.clear();
    const closing::BilanArrete sansControle = arrete(false);
    EXPECT_TRUE(sansControle.tousClotures);
    EXPECT_EQ(etat(fausse), 2);
}

TEST_F(Arrete, LesPiecesDejaValideesLeSontDeNouveauEtLeMoisClosNeReculeJamais)
{
    const long validee = piece(QStringLiteral("AC"), 10, 1, 2007, 100, 100, 2, 5);
    // Edit is forced to 1 so that its clearing by the closing can be observed.
    execute(QStringLiteral("UPDATE EcrEnt SET Edit = 1 WHERE Piece = ") + QString::number(validee));
    // The journal is already closed to the end of May, beyond the March passage month.
    clotureJournal(QStringLiteral("AC"), 2007, 5);
    const closing::BilanArrete r = arrete();
    EXPECT_TRUE(r.tousClotures);
    // Validated again: Edit cleared, the legal number kept.
    EXPECT_EQ(entetes().first(), QStringLiteral("%1:2:5:0").arg(validee));
    EXPECT_EQ(vb::Format(dernMoisClot(QStringLiteral("AC")), QStringLiteral("dd/mm/yyyy")), QStringLiteral("31/05/2007"));
}

TEST_F(Arrete, LesPiecesDeSimulationSontClotureesAvecLesAutres)
{
    // A simulation voucher, balanced or not, in a balanced journal and in one unbalanced in total.
    const long simulation = piece(QStringLiteral("BQ"), 10, 1, 2007, 100, 100, 0);
    // State 0 counts in the journal total: 100/90 here plus 90/100 below gives 190/190. Without
    // the simulation voucher, AC would be refused.
    const long simulationDesequilibree = piece(QStringLiteral("AC"), 10, 1, 2007, 100, 90, 0);
    piece(QStringLiteral("AC"), 11, 1, 2007, 90, 100);
    const long fausse = piece(QStringLiteral("VT"), 10, 1, 2007, 100, 90);
    // Balanced, so not reported, but VT totals 150/140 and is refused, which leaves this voucher
    // in state 0.
    const long simulationVT = piece(QStringLiteral("VT"), 11, 1, 2007, 50, 50, 0);
    const closing::BilanArrete r = arrete();
    EXPECT_EQ(rapport.anomalies, QStringList({ QStringLiteral("VT %1 2").arg(fausse) }));
    EXPECT_EQ(r.bilan.valides, QStringList({ "AC", "BQ" }));
    EXPECT_EQ(etat(simulation), 2);
    EXPECT_EQ(etat(simulationDesequilibree), 2);
    EXPECT_EQ(etat(simulationVT), 0);
    EXPECT_FALSE(r.tousClotures);
}

TEST_F(Arrete, ThePassageMonthLiesInYearN)
{
    // An empty month has its own message; an empty answer means the month is accepted.
    EXPECT_EQ(closing::ControleMoisArrete(QString()), closing::MessageMoisVide);
    EXPECT_EQ(closing::ControleMoisArrete(QStringLiteral("06/07")), QString());
    EXPECT_EQ(closing::ControleMoisArrete(QStringLiteral("01/08")),
        QStringLiteral("!#Le mois de clôture doit être compris entre le 01/07 et le 12/07 ."));
}

TEST_F(Arrete, TheConversionWaitsForNoOtherWorkstationThenRecordsTheEuro)
{
    piece(QStringLiteral("AC"), 10, 1, 2007);
    ASSERT_TRUE(arrete().tousClotures);
    // A second register plays another workstation holding a task on the same company. The
    // conversion must return false and leave the currency at 'F' until `LiberePoste` gives the
    // task back.
    company::RegistreTaches autre;
    ASSERT_TRUE(autre.InitTache());
    autre.CleSociete(QStringLiteral("SOC1"));
    autre.ReserveTache(QStringLiteral("-1"), QString());
    EXPECT_FALSE(closing::ConvertitEnEuro());
    EXPECT_EQ(vb::CStr(valeur(QStringLiteral("SELECT Monnaie FROM DefSte"))), QStringLiteral("F"));
    autre.LiberePoste();
    ASSERT_TRUE(closing::ConvertitEnEuro()) << textesBoites().join(u'|').toStdString();
    EXPECT_EQ(vb::CStr(valeur(QStringLiteral("SELECT Monnaie FROM DefSte"))), QStringLiteral("E"));
    // The copy in memory must follow the table, otherwise the running program would go on in the
    // old currency.
    EXPECT_EQ(core::dossier().MonnaieDossier, QStringLiteral("E"));
    autre.reinitialise();
}

} // namespace
