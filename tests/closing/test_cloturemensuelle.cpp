// The monthly closing run: the journals to close, the month field, and the run that reports the
// vouchers keeping a journal open and validates the others; a voucher held open on another
// workstation.

#include "closing/cloturemensuelle.h"
#include "company/taches.h"
#include "session/societe.h"
#include "tests/closing/societe_cloture.h"

#include <csignal>

namespace {

// The report as lines of text: "J <code>", "A <code> <piece> <kind>", "F <code> <validated>".
class RapportTexte : public closing::RapportCloture
{
public:
    QStringList lignes;
    void debutJournal(const closing::LigneJournal& j) override { lignes << QStringLiteral("J ") + j.code; }
    void anomalie(const closing::LigneJournal& j, long piece, closing::Anomalie type) override
    {
        lignes << QStringLiteral("A %1 %2 %3").arg(j.code).arg(piece).arg(static_cast<int>(type));
    }
    void finJournal(const closing::LigneJournal& j, bool valide) override
    {
        lignes << QStringLiteral("F %1 %2").arg(j.code).arg(valide ? 1 : 0);
    }
};

QStringList codes(const QList<closing::LigneJournal>& lignes)
{
    QStringList c;
    for (const closing::LigneJournal& l : lignes)
        c << l.code + QLatin1Char(':') + l.moisClot;
    return c;
}

class ClotureMensuelle : public SocieteCloture
{
};

TEST_F(ClotureMensuelle, TheGridListsTheJournalsNotClosedThroughTheMonthByCode)
{
    clotureJournal(QStringLiteral("BQ"), 2007, 3);
    clotureJournal(QStringLiteral("VT"), 2007, 1);
    EXPECT_EQ(codes(closing::ChargeJournauxACloturer(QStringLiteral("03/07"))),
        QStringList({ "AC:03/07", "VT:03/07" }));
    const QList<closing::LigneJournal> lignes = closing::ChargeJournauxACloturer(QStringLiteral("03/07"));
    EXPECT_TRUE(lignes[0].dernMoisClot.isNull());
    EXPECT_EQ(vb::Format(lignes[1].dernMoisClot, QStringLiteral("mm/yy")), QStringLiteral("01/07"));
    clotureJournal(QStringLiteral("AC"), 2007, 3);
    clotureJournal(QStringLiteral("VT"), 2007, 3);
    EXPECT_TRUE(closing::ChargeJournauxACloturer(QStringLiteral("03/07")).isEmpty());
}

TEST_F(ClotureMensuelle, TheMonthFieldLiesBetweenTheStartOfYearNAndTheLaterOfThisMonthAndTheEndOfYearN)
{
    // Today is 20/03/2008: this month ends after year N.
    const QString plage = QStringLiteral("!#Le mois de clôture doit être compris entre le 01/07 et le 03/08 .");
    const struct
    {
        const char* texte;
        QString attendu;
    } cas[] = { { "", closing::MessageMoisVide }, { "01/07", QString() }, { "12/07", QString() },
        { "03/08", QString() }, { "12/06", plage }, { "04/08", plage } };
    for (const auto& c : cas)
        EXPECT_EQ(closing::ControleMoisCloture(QString::fromLatin1(c.texte)), c.attendu) << c.texte;
    // Today (20/03/2008) lies in the open years: its month is proposed.
    EXPECT_EQ(closing::MoisParDefaut(), QStringLiteral("03/08"));
}

TEST_F(ClotureMensuelle, AnUnbalancedVoucherKeepsItsJournalOpenAndTheOthersAreClosed)
{
    const long ac = piece(QStringLiteral("AC"), 10, 1, 2007);
    const long bq = piece(QStringLiteral("BQ"), 11, 1, 2007);
    const long vtBonne = piece(QStringLiteral("VT"), 5, 1, 2007);
    const long vtFausse = piece(QStringLiteral("VT"), 12, 1, 2007, 100, 90);
    RapportTexte rapport;
    const closing::Bilan b
        = closing::ExecuteCloture(closing::ChargeJournauxACloturer(QStringLiteral("01/07")), true, rapport);
    EXPECT_EQ(b.valides, QStringList({ "AC", "BQ" }));
    EXPECT_EQ(b.refuses, QStringList({ "VT" }));
    EXPECT_FALSE(b.complet());
    EXPECT_EQ(rapport.lignes,
        QStringList({ "F AC 1", "F BQ 1", "J VT", QStringLiteral("A VT %1 2").arg(vtFausse), "F VT 0" }));
    EXPECT_EQ(identDGI(ac), 1);
    EXPECT_EQ(identDGI(bq), 2);
    EXPECT_EQ(etat(vtBonne), 1);
    EXPECT_TRUE(core::EstVide(dernMoisClot(QStringLiteral("VT"))));
    // The grid loaded again holds the journal left open.
    EXPECT_EQ(codes(closing::ChargeJournauxACloturer(QStringLiteral("01/07"))), QStringList({ "VT:01/07" }));

    // The same voucher marked by the conversion does not block.
    execute(QStringLiteral("UPDATE EcrEnt SET [Note] = 'conversion F2' WHERE Piece = ") + QString::number(vtFausse));
    RapportTexte second;
    const closing::Bilan b2
        = closing::ExecuteCloture(closing::ChargeJournauxACloturer(QStringLiteral("01/07")), true, second);
    EXPECT_TRUE(b2.complet());
    EXPECT_EQ(b2.valides, QStringList({ "VT" }));
    EXPECT_EQ(identDGI(vtBonne), 3);
    EXPECT_EQ(identDGI(vtFausse), 4);
}

TEST_F(ClotureMensuelle, ASimulationVoucherIsAnAnomalyAndAnEmptiedMonthLeavesItsJournalOut)
{
    const long simulation = piece(QStringLiteral("AC"), 10, 1, 2007, 100, 100, 0);
    piece(QStringLiteral("BQ"), 11, 1, 2007);
    QList<closing::LigneJournal> lignes = closing::ChargeJournauxACloturer(QStringLiteral("01/07"));
    lignes[1].moisClot.clear(); // BQ
    RapportTexte rapport;
    const closing::Bilan b = closing::ExecuteCloture(lignes, true, rapport);
    EXPECT_EQ(rapport.lignes, QStringList({ "J AC", QStringLiteral("A AC %1 1").arg(simulation), "F AC 0", "F VT 1" }));
    EXPECT_EQ(b.valides, QStringList({ "VT" }));
    EXPECT_TRUE(core::EstVide(dernMoisClot(QStringLiteral("BQ"))));
}

TEST_F(ClotureMensuelle, TheQuestionWarnsAboutSimulationsOnlyWhenTheyAreClosedToo)
{
    EXPECT_FALSE(closing::QuestionCloture(true).contains(QStringLiteral("simulation")));
    EXPECT_TRUE(closing::QuestionCloture(false).contains(QStringLiteral("mouvements de type simulation")));
    EXPECT_TRUE(closing::QuestionCloture(true).endsWith(QStringLiteral("@@Souhaitez-vous clôturer ?")));
}

// Another workstation keeps a voucher of the period open: the wait window is asked for; the user
// giving up leaves that journal unclosed, the others closed.
TEST_F(ClotureMensuelle, AVoucherHeldOpenElsewhereLeavesItsJournalUnclosedWhenTheUserGivesUp)
{
    company::RegistreTaches autre;
    ASSERT_TRUE(autre.InitTache());
    autre.CleSociete(QStringLiteral("SOC1"));
    const long tenue = piece(QStringLiteral("AC"), 10, 1, 2007);
    const long libre = piece(QStringLiteral("BQ"), 11, 1, 2007);
    ASSERT_TRUE(autre.ReserveTache(QStringLiteral("25=") + QString::number(tenue), QString()).isEmpty());
    RapportTexte rapport;
    const closing::Bilan b
        = closing::ExecuteCloture(closing::ChargeJournauxACloturer(QStringLiteral("01/07")), true, rapport);
    EXPECT_TRUE(ecran->fenetresDemandees().contains(QStringLiteral("FrmWait")));
    EXPECT_EQ(b.tenus, QStringList({ "AC" }));
    EXPECT_EQ(b.valides, QStringList({ "BQ", "VT" }));
    EXPECT_EQ(identDGI(tenue), 0);
    EXPECT_EQ(identDGI(libre), 1);
    EXPECT_TRUE(core::EstVide(dernMoisClot(QStringLiteral("AC"))));
    // Released, the journal closes on the next run with the next number.
    autre.EnleveTache(QStringLiteral("25=") + QString::number(tenue));
    const closing::Bilan b2
        = closing::ExecuteCloture(closing::ChargeJournauxACloturer(QStringLiteral("01/07")), true, rapport);
    EXPECT_EQ(b2.valides, QStringList({ "AC" }));
    EXPECT_EQ(identDGI(tenue), 2);
    autre.reinitialise();
}

// A closing killed once its first journal is validated (each journal in its own transaction):
// the next start of the company tells which journals were closed through which month and which
// were not, once; a run that ends leaves nothing to tell.
TEST_F(ClotureMensuelle, UneClotureTueeEnCoursDitAuDemarrageSuivantQuelsJournauxSontClos)
{
    GTEST_FLAG_SET(death_test_style, "fast");
    piece(QStringLiteral("AC"), 10, 1, 2007);
    piece(QStringLiteral("BQ"), 11, 1, 2007);
    piece(QStringLiteral("VT"), 5, 1, 2007);
    class Tue : public closing::RapportCloture
    {
    public:
        void finJournal(const closing::LigneJournal&, bool) override { ::raise(SIGKILL); }
    };
    EXPECT_EXIT(
        {
            Tue tue;
            closing::ExecuteCloture(closing::ChargeJournauxACloturer(QStringLiteral("01/07")), true, tue);
            std::_Exit(0);
        },
        testing::KilledBySignal(SIGKILL), "");
    ASSERT_FALSE(core::EstVide(dernMoisClot(QStringLiteral("AC"))));
    ASSERT_TRUE(core::EstVide(dernMoisClot(QStringLiteral("BQ"))));

    session::SignaleClotureInterrompue();
    ASSERT_EQ(ecran->boites().size(), 1);
    const QString texte = ecran->boites().first().texte;
    EXPECT_EQ(ecran->boites().first().titre, QStringLiteral("Clôture mensuelle interrompue"));
    EXPECT_TRUE(texte.contains(QStringLiteral("(société SOC1)"))) << qPrintable(texte);
    EXPECT_TRUE(texte.contains(QStringLiteral("Journaux clôturés : AC jusqu'à 01/07\n")))
        << qPrintable(texte);
    EXPECT_TRUE(
        texte.contains(QStringLiteral("Journaux non clôturés : BQ jusqu'à 01/07, VT jusqu'à 01/07\n")))
        << qPrintable(texte);
    // Told once.
    session::SignaleClotureInterrompue();
    EXPECT_EQ(ecran->boites().size(), 1);

    RapportTexte rapport;
    EXPECT_TRUE(
        closing::ExecuteCloture(closing::ChargeJournauxACloturer(QStringLiteral("01/07")), true, rapport)
            .complet());
    session::SignaleClotureInterrompue();
    EXPECT_EQ(ecran->boites().size(), 1) << "a closing that ended leaves nothing to tell";
}

} // namespace
