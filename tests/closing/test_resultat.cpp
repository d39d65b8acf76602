// The result computation: the voucher that balances classes 6 and 7, validated with its legal
// number, in one transaction with the date of the computation; and the checks before it.

#include "closing/resultat.h"
#include "company/sauvegarde.h"
#include "tests/closing/societe_exercice.h"

#include <gtest/gtest.h>

namespace {

// Books expenses and income into a test company, runs the computation of the result and reads the
// voucher back from the tables. A positive amount is a debit and a negative one a credit, and both
// helpers balance their account against 512000000. The first tests call CalculeResultat directly
// and look at the lines, totals, legal number and date it leaves. The later ones call only
// VerifieCalculResultat, whose answer depends on the closed journals, the date in RegulGestion,
// the backup and the button scripted on the screen before the call.
class CalculResultat : public SocieteExercice
{
protected:
    closing::ParametresResultat parametres() { return parametresResultat(); }
    void charges(double montant)
    {
        ecrit(vb::DateSerial(2007, 5, 2), { { "601000000", montant }, { "512000000", -montant } });
    }
    void produits(double montant)
    {
        ecrit(vb::DateSerial(2007, 5, 3), { { "512000000", montant }, { "701000000", -montant } });
    }
};

// The voucher lines are compared in order: first the accounts brought to zero, then the account
// that takes the difference.
struct CasResultat
{
    double charges, produits;
    QStringList lignes;
};

class LignesResultat : public CalculResultat, public ::testing::WithParamInterface<CasResultat>
{
};

TEST_P(LignesResultat, BalancesClassesSixAndSevenIntoTheResultAccount)
{
    charges(GetParam().charges);
    produits(GetParam().produits);
    // Every journal closed through the end of N: the result still goes in.
    clotureJournal(QStringLiteral("OD"), 2007, 12);
    const closing::ResultatCalcul r = closing::CalculeResultat(parametres());
    ASSERT_TRUE(r.fait) << textesBoites().join(u'|').toStdString();
    EXPECT_EQ(lignesPiece(r.piece), GetParam().lignes);
    // Both totals equal the larger side: with 600 and 1000 the credits are 600 + 400 against a
    // debit of 1000, with 1000 and 600 the debits are 600 + 400 against a credit of 1000.
    const double total = std::max(GetParam().charges, GetParam().produits);
    EXPECT_EQ(entete(r.piece, QStringLiteral("Debit")), total);
    EXPECT_EQ(entete(r.piece, QStringLiteral("Credit")), total);
    EXPECT_EQ(etat(r.piece), 2);
    EXPECT_EQ(vb::CLng(valeur(QStringLiteral("SELECT FlReport FROM EcrEnt WHERE Piece = ") + QString::number(r.piece))), -1);
    EXPECT_EQ(identDGI(r.piece), 1);
    EXPECT_FALSE(core::EstVide(valeur(QStringLiteral("SELECT DateValid FROM EcrEnt WHERE Piece = ") + QString::number(r.piece))));
    // The company's counter must agree with the number the voucher received, since the next
    // voucher continues from it.
    EXPECT_EQ(vb::CLng(valeur(QStringLiteral("SELECT DernIdentDGI FROM DefSte"))), 1);
    // The date kept is the last day of the year computed, not the day of the run.
    EXPECT_EQ(vb::Format(valeur(QStringLiteral("SELECT RegulGestion FROM DefSte")), QStringLiteral("dd/mm/yyyy")), QStringLiteral("31/12/2007"));
    EXPECT_EQ(ecran->boites().last().titre, closing::TitreCalculBenefice);
}

INSTANTIATE_TEST_SUITE_P(Cas, LignesResultat,
    ::testing::Values(CasResultat { 600, 1000,
                          { "601000000 C 600.00 \"Régularisation de gestion\" RES - - -1",
                              "701000000 D 1000.00 \"Régularisation de gestion\" RES - - -1",
                              "120000000 C 400.00 \"Régularisation de gestion\" RES - - -1" } },
        CasResultat { 1000, 600,
            { "601000000 C 1000.00 \"Régularisation de gestion\" RES - - -1",
                "701000000 D 600.00 \"Régularisation de gestion\" RES - - -1",
                "129000000 D 400.00 \"Régularisation de gestion\" RES - - -1" } }),
    [](const ::testing::TestParamInfo<CasResultat>& i) { return std::string(i.param.produits > i.param.charges ? "Benefice" : "Perte"); });

// The first voucher leaves 601000000 and 701000000 at zero, so the 50 booked afterwards is all
// there is to balance. No line is made for 701000000, and the 50 goes to the loss account
// 129000000 although the year as a whole still shows a profit of 350.
TEST_F(CalculResultat, ASecondComputationBooksOnlyWhatChangedWithTheNextLegalNumber)
{
    charges(600);
    produits(1000);
    const closing::ResultatCalcul premier = closing::CalculeResultat(parametres());
    ASSERT_TRUE(premier.fait);
    charges(50);
    const closing::ResultatCalcul second = closing::CalculeResultat(parametres());
    ASSERT_TRUE(second.fait);
    EXPECT_EQ(lignesPiece(second.piece),
        QStringList({ "601000000 C 50.00 \"Régularisation de gestion\" RES - - -1",
            "129000000 D 50.00 \"Régularisation de gestion\" RES - - -1" }));
    EXPECT_EQ(identDGI(second.piece), 2);
}

// Without entries there is no voucher and piece is 0, yet fait is true and the date is written:
// success is read from fait, not from piece.
TEST_F(CalculResultat, NothingToBookStillRecordsTheComputation)
{
    const closing::ResultatCalcul r = closing::CalculeResultat(parametres());
    ASSERT_TRUE(r.fait);
    EXPECT_EQ(r.piece, 0);
    EXPECT_EQ(nombre(QStringLiteral("EcrEnt")), 0);
    EXPECT_FALSE(core::EstVide(valeur(QStringLiteral("SELECT RegulGestion FROM DefSte"))));
}

// Income has to exceed expenses here, because it is a profit that brings in compteBenefice, the
// account made wrong below.
TEST_F(CalculResultat, AFailedLineLeavesNoVoucherAndNoDate)
{
    charges(600);
    produits(1000);
    // Taken after the two entries, so the comparison shows that they are untouched and that
    // nothing was added.
    const QStringList avant = societe();
    closing::ParametresResultat p = parametres();
    p.compteBenefice = QStringLiteral("999999999"); // not in the chart: its totals cannot be written
    const closing::ResultatCalcul r = closing::CalculeResultat(p);
    EXPECT_FALSE(r.fait);
    EXPECT_EQ(societe(), avant);
    EXPECT_TRUE(core::EstVide(valeur(QStringLiteral("SELECT RegulGestion FROM DefSte"))));
}

// The backup and the four closed journals keep the other questions away, so the single box is the
// one about the earlier date.
TEST_F(CalculResultat, AnEarlierComputationIsAskedAbout)
{
    company::EcritDateSauvegarde();
    for (const char* c : { "AC", "BQ", "OD", "VT" })
        clotureJournal(QString::fromLatin1(c), 2007, 12);
    execute(QStringLiteral("UPDATE DefSte SET RegulGestion = #12/31/2007#"));
    ecran->reponds(QStringLiteral("&Non"));
    EXPECT_EQ(closing::VerifieCalculResultat(parametres()), closing::ModeCalcul::Abandon);
    ASSERT_EQ(textesBoites().size(), 1);
    EXPECT_EQ(textesBoites().first(),
        vu(QStringLiteral("?#Le calcul du bénéfice a déjà été réalisé le 31/12/07@Souhaitez-vous relancer la procédure de calcul ?")));
    ecran->reponds(QStringLiteral("&Oui"));
    EXPECT_EQ(closing::VerifieCalculResultat(parametres()), closing::ModeCalcul::Execute);
}

// BQ stops one month short, at November 2007, and that is enough to get the question, which names
// the journal.
TEST_F(CalculResultat, AJournalNotClosedOffersTheMonthlyClosing)
{
    company::EcritDateSauvegarde();
    for (const char* c : { "AC", "OD", "VT" })
        clotureJournal(QString::fromLatin1(c), 2007, 12);
    clotureJournal(QStringLiteral("BQ"), 2007, 11);
    ecran->reponds(QStringLiteral("&Oui"));
    EXPECT_EQ(closing::VerifieCalculResultat(parametres()), closing::ModeCalcul::ClotureMensuelle);
    EXPECT_EQ(textesBoites().last(),
        vu(QStringLiteral("?#Le journal BQ n'est pas clôturé jusqu'au 31/12/07.@Souhaitez-vous procéder à la clôture mensuelle ?")));
}

// The button chosen comes back to the caller as Sauvegarde. Once the backup date is written, the
// same call returns Execute with no new answer scripted.
TEST_F(CalculResultat, WithoutABackupOfTheDayTheUserChooses)
{
    for (const char* c : { "AC", "BQ", "OD", "VT" })
        clotureJournal(QString::fromLatin1(c), 2007, 12);
    ecran->reponds(QStringLiteral("&Sauvegarder"));
    EXPECT_EQ(closing::VerifieCalculResultat(parametres()), closing::ModeCalcul::Sauvegarde);
    EXPECT_TRUE(textesBoites().last().startsWith(vu(QStringLiteral("!#La sauvegarde n'a pas été réalisée.@Nous vous conseillons"))));
    company::EcritDateSauvegarde();
    EXPECT_EQ(closing::VerifieCalculResultat(parametres()), closing::ModeCalcul::Execute);
}

} // namespace
