// The year-end carry-forward: opening lines by account options and sets, totals, fiscal dates,
// history, simulation, and a run that fails or dies leaving the company as it was.

#include "closing/report.h"
#include "platform/vb/erreur.h"
#include "tests/closing/societe_exercice.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Takes day, month, year, the order of the expected texts, and turns it round for DateSerial: j(6,
// 3, 2007) is 6 March 2007, which SQL literals write as #3/6/2007#.
vb::DateVB j(int jour, int mois, int annee)
{
    return vb::DateSerial(annee, mois, jour);
}

// Puts a date in the same text form as the expected values. An empty value gives "-", so a test
// can expect a missing date in the same comparison as a real one.
QString date(const vb::Variant& v)
{
    return core::EstVide(v) ? QStringLiteral("-") : vb::Format(v, QStringLiteral("dd/mm/yyyy"));
}

// Adds nothing to the fixture. It gives these tests their suite name and serves as the base of
// ReportInterrompu, which fills the company before its tests.
class ReportANouveau : public SocieteExercice
{
};

TEST_F(ReportANouveau, CarriesBalancesAndOpenItemsAsTheAccountsAsk)
{
    // This flag asks for the customer's unlettered lines to be carried one by one. The other
    // accounts of this test are carried as balances, so both ways meet in one voucher.
    execute(QStringLiteral("UPDATE PlanCP SET FlRlet = True WHERE Compte = '411000001'"));
    // A lettered pair on the customer, an unlettered invoice of 250.
    const long a = ecrit(j(1, 3, 2007), { { "411000001", 100 }, { "701000000", -100 } });
    const long b = ecrit(j(5, 3, 2007), { { "512000000", 100 }, { "411000001", -100 } });
    ecrit(j(10, 4, 2007), { { "411000001", 250 }, { "701000000", -250 } });
    // The two lines lettered AA, 100 debit and 100 credit, settle each other and give no opening
    // line. Of the customer only the invoice of 250 is left, and it keeps its own label and
    // reference.
    marque(a, QStringLiteral("411000001"), QStringLiteral("CarLett"), QStringLiteral("AA"));
    marque(b, QStringLiteral("411000001"), QStringLiteral("CarLett"), QStringLiteral("AA"));
    // The bank: 1,000 debit of plain lines.
    ecrit(j(6, 3, 2007), { { "512000000", 900 }, { "101000000", -900 } });
    // A supplier's lettered set that does not balance within N.
    const long e = ecrit(j(7, 3, 2007), { { "601000000", 300 }, { "401000001", -300 } });
    // The 300 on the supplier is lettered but has no counterpart under AB in the year, so it must
    // still be carried. It comes out as a balance marked (L.), with *** in place of the letters
    // AB.
    marque(e, QStringLiteral("401000001"), QStringLiteral("CarLett"), QStringLiteral("AB"));

    const closing::ResultatReport r = reporte();
    ASSERT_EQ(r.issue, closing::IssueReport::Termine);
    ASSERT_NE(r.piece, 0);
    // The bank's 1000 is 100 from the customer's payment plus the 900 of plain lines. 601000000
    // and 701000000 give no line, being income-statement accounts.
    EXPECT_EQ(lignesPiece(r.piece),
        QStringList({
            "101000000 C 900.00 \"Report à nouveau \" RAN - - 2",
            "401000001 C 300.00 \"Report à nouveau (L.)\" RAN *** - 2",
            "411000001 D 250.00 \"Ligne 411000001\" R411 - - 2",
            "512000000 D 1000.00 \"Report à nouveau \" RAN - - 2",
        }));
    // The *** lettering is dated the last day of the old year, while the voucher that holds the
    // line is dated the first day of the new one.
    EXPECT_EQ(date(valeur(QStringLiteral("SELECT DateLett FROM Ecritures WHERE CarLett = '***'"))), QStringLiteral("31/12/2007"));
    EXPECT_EQ(vb::CLng(valeur(QStringLiteral("SELECT FlReport FROM EcrEnt WHERE Piece = ") + QString::number(r.piece))), -1);
    EXPECT_EQ(etat(r.piece), 1);
    // Debit is 250 + 1000 = 1250 and credit 900 + 300 = 1200. The gap of 50 is the year's result
    // left out of the voucher: 350 of income on 701000000 less 300 of expenses on 601000000. A
    // header with equal totals would be wrong here.
    EXPECT_EQ(entete(r.piece, QStringLiteral("Debit")), 1250.0);
    EXPECT_EQ(entete(r.piece, QStringLiteral("Credit")), 1200.0);
    EXPECT_EQ(date(valeur(QStringLiteral("SELECT [Date] FROM EcrEnt WHERE Piece = ") + QString::number(r.piece))), QStringLiteral("01/01/2008"));
    EXPECT_EQ(vb::CStr(valeur(QStringLiteral("SELECT LibPiece FROM EcrEnt WHERE Piece = ") + QString::number(r.piece))), QStringLiteral("Report à nouveau"));
}

// One entry of each set on the bank account (lettered and pointed 1, lettered 2, pointed 4,
// neither 8), carried by each pair of options.
struct CasOptions
{
    // Written to FlRlet and FlrPoint of the bank account. The first asks for detail where
    // lettering is missing, the second where pointing is missing.
    bool lettrage, pointage;
    QStringList lignes;
};

class OptionsDeReport : public SocieteExercice, public ::testing::WithParamInterface<CasOptions>
{
};

// The four amounts are 1, 2, 4 and 8, so a wrongly merged line tells by its sum which sets went
// into it: 5 could only be the sets of 1 and 4.
TEST_P(OptionsDeReport, CarriesEachSetAsBalanceOrDetail)
{
    const CasOptions& c = GetParam();
    execute(QStringLiteral("UPDATE PlanCP SET FlRlet = %1, FlrPoint = %2 WHERE Compte = '512000000'")
                .arg(c.lettrage ? QStringLiteral("True") : QStringLiteral("False"), c.pointage ? QStringLiteral("True") : QStringLiteral("False")));
    const long lp = ecrit(j(1, 2, 2007), { { "512000000", 1 }, { "101000000", -1 } });
    const long l = ecrit(j(2, 2, 2007), { { "512000000", 2 }, { "101000000", -2 } });
    const long p = ecrit(j(3, 2, 2007), { { "512000000", 4 }, { "101000000", -4 } });
    ecrit(j(4, 2, 2007), { { "512000000", 8 }, { "101000000", -8 } });
    marque(lp, QStringLiteral("512000000"), QStringLiteral("CarLett"), QStringLiteral("A"));
    // The same line gets both marks, which makes it the one set that stays a balance under the
    // four pairs of options.
    marque(lp, QStringLiteral("512000000"), QStringLiteral("CarRap"), QStringLiteral("R1"));
    marque(l, QStringLiteral("512000000"), QStringLiteral("CarLett"), QStringLiteral("B"));
    marque(p, QStringLiteral("512000000"), QStringLiteral("CarRap"), QStringLiteral("R2"));

    const closing::ResultatReport r = reporte();
    ASSERT_EQ(r.issue, closing::IssueReport::Termine);
    // The voucher also carries the other side of these entries, on 101000000. The comparison keeps
    // the bank's lines alone, in the order of the voucher.
    QStringList banque;
    for (const QString& ligne : lignesPiece(r.piece))
        if (ligne.startsWith(QStringLiteral("512"))) banque << ligne;
    EXPECT_EQ(banque, c.lignes);
}

// A set is carried as a balance when it has the marks its account's options ask for, otherwise
// line by line. With lettering alone asked for, 1 and 2 are balances and 4 and 8 details; with
// both, only 1 is a balance. Balances show *** for their marks, while details keep their own, such
// as B or R2. Balances come before details, which is why 4 precedes 2 in the third case.
INSTANTIATE_TEST_SUITE_P(Options, OptionsDeReport,
    ::testing::Values(CasOptions { false, false,
                          { "512000000 D 1.00 \"Report à nouveau (L.P.)\" RAN *** *** 2",
                              "512000000 D 2.00 \"Report à nouveau (L.)\" RAN *** - 2",
                              "512000000 D 4.00 \"Report à nouveau (P.)\" RAN - *** 2",
                              "512000000 D 8.00 \"Report à nouveau \" RAN - - 2" } },
        CasOptions { true, false,
            { "512000000 D 1.00 \"Report à nouveau (L.P.)\" RAN *** *** 2", "512000000 D 2.00 \"Report à nouveau (L.)\" RAN *** - 2",
                "512000000 D 4.00 \"Ligne 512000000\" R512 - R2 2", "512000000 D 8.00 \"Ligne 512000000\" R512 - - 2" } },
        CasOptions { false, true,
            { "512000000 D 1.00 \"Report à nouveau (L.P.)\" RAN *** *** 2", "512000000 D 4.00 \"Report à nouveau (P.)\" RAN - *** 2",
                "512000000 D 2.00 \"Ligne 512000000\" R512 B - 2", "512000000 D 8.00 \"Ligne 512000000\" R512 - - 2" } },
        CasOptions { true, true,
            { "512000000 D 1.00 \"Report à nouveau (L.P.)\" RAN *** *** 2", "512000000 D 2.00 \"Ligne 512000000\" R512 B - 2",
                "512000000 D 4.00 \"Ligne 512000000\" R512 - R2 2", "512000000 D 8.00 \"Ligne 512000000\" R512 - - 2" } }),
    [](const ::testing::TestParamInfo<CasOptions>& i) {
        // Googletest needs parameter names that are unique and made of letters, digits or
        // underscores. The two flags give four distinct ones, such as LettrageSansPointage.
        return std::string(i.param.lettrage ? "Lettrage" : "SansLettrage") + (i.param.pointage ? "Pointage" : "SansPointage");
    });

TEST_F(ReportANouveau, IncomeStatementAccountsAndSettledSetsGiveNoLine)
{
    // Income and expenses; the bank's lettered set balances within N.
    const long a = ecrit(j(1, 3, 2007), { { "512000000", 100 }, { "701000000", -100 } });
    const long b = ecrit(j(2, 3, 2007), { { "601000000", 100 }, { "512000000", -100 } });
    marque(a, QStringLiteral("512000000"), QStringLiteral("CarLett"), QStringLiteral("A"));
    marque(b, QStringLiteral("512000000"), QStringLiteral("CarLett"), QStringLiteral("A"));
    const closing::ResultatReport r = reporte();
    ASSERT_EQ(r.issue, closing::IssueReport::Termine);
    // With nothing to carry, the closing still succeeds and reports voucher number 0, so a caller
    // must test the number before using it to look up a voucher.
    EXPECT_EQ(r.piece, 0);
    // The count covers the whole table: no empty opening header was created, and the two vouchers
    // of 2007 have left it.
    EXPECT_EQ(nombre(QStringLiteral("EcrEnt")), 0);
    // The year's totals of the income-statement accounts go to the year before.
    EXPECT_EQ(totalCompte(QStringLiteral("CreditP1"), QStringLiteral("701000000")), 100.0);
    // The new year's total starts from the old N+1 total, zero here, plus what was carried, which
    // is nothing for an income-statement account.
    EXPECT_EQ(totalCompte(QStringLiteral("CreditN"), QStringLiteral("701000000")), 0.0);
}

TEST_F(ReportANouveau, ShiftsTheTotalsOfAccountsAndJournalsByOneYear)
{
    ecrit(j(6, 3, 2007), { { "512000000", 1000 }, { "101000000", -1000 } });
    ecrit(j(6, 3, 2008), { { "512000000", 50 }, { "101000000", -50 } });
    // Planted figures, different for debit and credit, that must turn up in P2. If P1 took the
    // year's totals before P2 had taken its own, 7 and 8 would be lost.
    execute(QStringLiteral("UPDATE PlanCP SET DebitP1 = 7, CreditP1 = 8 WHERE Compte = '512000000'"));
    // Checks the starting point: the 2008 entry is already in the N+1 total. The 1050 expected
    // later is these 50 plus the 1000 carried, and a second count of either would show.
    ASSERT_EQ(totalCompte(QStringLiteral("Debitn1"), QStringLiteral("512000000")), 50.0);

    const closing::ResultatReport r = reporte();
    ASSERT_EQ(r.issue, closing::IssueReport::Termine);
    // Old N+1 plus what was carried, written once.
    EXPECT_EQ(totalCompte(QStringLiteral("DebitN"), QStringLiteral("512000000")), 1050.0);
    EXPECT_EQ(totalCompte(QStringLiteral("CreditN"), QStringLiteral("101000000")), 1050.0);
    EXPECT_EQ(totalCompte(QStringLiteral("Debitn1"), QStringLiteral("512000000")), 0.0);
    EXPECT_EQ(totalCompte(QStringLiteral("DebitP1"), QStringLiteral("512000000")), 1000.0);
    EXPECT_EQ(totalCompte(QStringLiteral("DebitP2"), QStringLiteral("512000000")), 7.0);
    EXPECT_EQ(totalCompte(QStringLiteral("CreditP2"), QStringLiteral("512000000")), 8.0);
    // The journal's total moves the same way: 50 from its 2008 voucher plus 1000 from the opening
    // voucher, which is itself written in journal OD.
    EXPECT_EQ(totalJournal(QStringLiteral("TotDebN"), QStringLiteral("OD")), 1050.0);
    EXPECT_EQ(totalJournal(QStringLiteral("TotCredN"), QStringLiteral("OD")), 1050.0);
    EXPECT_EQ(totalJournal(QStringLiteral("TotDebN1"), QStringLiteral("OD")), 0.0);
}

// The customer's two lines are unlettered, so both are carried although they cancel out. Totals
// derived from the account's balance would give 0 and 0; they have to come from the carried lines,
// 250 on each side.
TEST_F(ReportANouveau, DetailLinesThatBalanceStillCountInTheNewYearsTotals)
{
    execute(QStringLiteral("UPDATE PlanCP SET FlRlet = True WHERE Compte = '411000001'"));
    ecrit(j(1, 3, 2007), { { "411000001", 250 }, { "701000000", -250 } });
    ecrit(j(2, 3, 2007), { { "512000000", 250 }, { "411000001", -250 } });
    const closing::ResultatReport r = reporte();
    ASSERT_EQ(r.issue, closing::IssueReport::Termine);
    EXPECT_EQ(nombre(QStringLiteral("Ecritures WHERE FlReport = 2 AND Compte = '411000001'")), 2);
    EXPECT_EQ(totalCompte(QStringLiteral("DebitN"), QStringLiteral("411000001")), 250.0);
    EXPECT_EQ(totalCompte(QStringLiteral("CreditN"), QStringLiteral("411000001")), 250.0);
}

TEST_F(ReportANouveau, MovesTheCompanyIntoTheNewYearOnlyOnceCommitted)
{
    // The closing records the current user in the row of the year it closes, as the last column
    // expected below shows.
    session::session().UtilisateurCourant = QStringLiteral("PAUL");
    ecrit(j(6, 3, 2007), { { "512000000", 1000 }, { "101000000", -1000 } });
    ASSERT_EQ(reporte().issue, closing::IssueReport::Termine);
    EXPECT_EQ(date(valeur(QStringLiteral("SELECT DatDebN FROM DefSte"))), QStringLiteral("01/01/2008"));
    EXPECT_EQ(date(valeur(QStringLiteral("SELECT [DatFinN+1] FROM DefSte"))), QStringLiteral("31/12/2009"));
    EXPECT_EQ(vb::CLng(valeur(QStringLiteral("SELECT ExerEnCours FROM DefSte"))), 0);
    // The session keeps its own copy of the fiscal dates, apart from DefSte. Both must move, or
    // the program would go on working in 2007 on a company already in 2008.
    EXPECT_EQ(date(core::dossier().DateDebutN), QStringLiteral("01/01/2008"));
    EXPECT_EQ(date(core::dossier().DateFinN1), QStringLiteral("31/12/2009"));
    // The closed year's row receives the closing's details, a row for 2009 stands after 2008, and
    // the two flags are set on 2008 and 2009 respectively.
    EXPECT_EQ(contenu(QStringLiteral("Exercices"), QStringLiteral("DateDeb")),
        QStringList({ "1|01/01/2007|31/12/2007|Faux|Faux|20/03/2008|01|PAUL", "2|01/01/2008|31/12/2008|Vrai|Faux|·|·|·",
            "3|01/01/2009|31/12/2009|Faux|Vrai|·|·|·" }));
}

struct CasDates
{
    vb::DateVB debut, fin;
    const char* debutN1;
    const char* finN1;
};

class DatesExercices : public ::testing::TestWithParam<CasDates>
{
};

// Works on the dates alone, with no company open. The start and end given are those of the year N,
// and its start must come back unchanged.
TEST_P(DatesExercices, NextYearLastsWhatTwentyFourMonthsLeave)
{
    const closing::DatesExercices d = closing::NouvellesDates(vb::Variant(GetParam().debut), vb::Variant(GetParam().fin));
    EXPECT_EQ(date(d.debutN), date(vb::Variant(GetParam().debut)));
    EXPECT_EQ(date(d.debutN1), QString::fromLatin1(GetParam().debutN1));
    EXPECT_EQ(date(d.finN1), QString::fromLatin1(GetParam().finN1));
}

// The next year starts on the first of the month after N ends and stops 24 months after N began.
// From 01/01/2008 the limit is 31/12/2009: an end on 10/06/2009 leaves July to December, while an
// end on 01/12/2009 would mean starting on 01/01/2010, past the limit, so both dates are empty.
INSTANTIATE_TEST_SUITE_P(Durees, DatesExercices,
    ::testing::Values(CasDates { j(1, 1, 2008), j(31, 12, 2008), "01/01/2009", "31/12/2009" },
        CasDates { j(1, 1, 2008), j(10, 6, 2009), "01/07/2009", "31/12/2009" },
        CasDates { j(1, 1, 2008), j(1, 12, 2009), "-", "-" },
        CasDates { j(1, 9, 2008), j(31, 8, 2009), "01/09/2009", "31/08/2010" }));

TEST_F(ReportANouveau, KeepsTheYearInHistoryOrDeletesItAsThePreferenceSays)
{
    for (const bool garde : { true, false }) {
        SCOPED_TRACE(garde);
        company::PutPref(QStringLiteral("HECR"), garde ? QStringLiteral("O") : QStringLiteral("N"));
        execute(QStringLiteral("DELETE FROM HEcrEnt"));
        execute(QStringLiteral("DELETE FROM HEcritures"));
        // A voucher of 2005 already in history. The preference decides the fate of the year being
        // closed and must not touch what was kept earlier.
        piece(QStringLiteral("OD"), 3, 3, 2005, 10, 10, 2, 0, QString(), QStringLiteral("HEcrEnt"));
        const long a = ecrit(j(6, 3, 2007), { { "512000000", 1000 }, { "101000000", -1000 } });
        const long suivante = ecrit(j(6, 3, 2008), { { "512000000", 5 }, { "101000000", -5 } });
        ASSERT_EQ(reporte().issue, closing::IssueReport::Termine);
        EXPECT_EQ(nombre(QStringLiteral("EcrEnt WHERE Piece = ") + QString::number(a)), 0);
        EXPECT_EQ(nombre(QStringLiteral("Ecritures WHERE Piece = ") + QString::number(a)), 0);
        // The voucher dated in 2008 belongs to the year being opened and stays in the live table
        // whatever the preference.
        EXPECT_EQ(nombre(QStringLiteral("EcrEnt WHERE Piece = ") + QString::number(suivante)), 1);
        EXPECT_EQ(nombre(QStringLiteral("HEcrEnt WHERE Piece = ") + QString::number(a)), garde ? 1 : 0);
        EXPECT_EQ(nombre(QStringLiteral("HEcritures WHERE Piece = ") + QString::number(a)), garde ? 2 : 0);
        // With history kept, the 2005 voucher and the closed one make 2; without it, the 2005
        // voucher remains alone.
        EXPECT_EQ(nombre(QStringLiteral("HEcrEnt")), garde ? 2 : 1);
        // Back to 2007 for the next round.
        execute(QStringLiteral("DELETE FROM EcrEnt"));
        execute(QStringLiteral("DELETE FROM Ecritures"));
        execute(QStringLiteral("UPDATE DefSte SET DatDebN = #1/1/2007#, DatFinN = #12/31/2007#, [DatDebN+1] = #1/1/2008#, "
                               "[DatFinN+1] = #12/31/2008#"));
        // The update above changes the table alone. The session's copy of the dates, moved on by
        // the closing, has to be read again before the next round.
        session::ChargeDatesDossier();
    }
}

// A voucher of N whose number the history holds already: the older holder gives it up, to its
// negated number, or below the smallest when that one is taken too; its lines follow it.
struct CasHistorique
{
    QList<long> anciennes; // numbers held in history before (lines: one per voucher)
    QStringList apres; // history numbers after: voucher=its lines' number
};

class NumerosHistorique : public SocieteExercice, public ::testing::WithParamInterface<CasHistorique>
{
};

TEST_P(NumerosHistorique, EveryVoucherKeepsItsLinesUnderAUniqueNumber)
{
    company::PutPref(QStringLiteral("HECR"), QStringLiteral("O"));
    for (long n : GetParam().anciennes) {
        execute(QStringLiteral("INSERT INTO HEcrEnt (Piece, Journal, [Date], Etat, LibPiece) VALUES (%1, 'OD', #3/3/2005#, 2, 'ancienne %1')").arg(n));
        // A line's own number is distinct from its voucher's. Adding 1000 keeps it positive and
        // unique for negative vouchers too: 1, -1 and -5 give 1001, 999 and 995.
        execute(QStringLiteral("INSERT INTO HEcritures (Numero, Piece, Ligne, [Date], Compte, Montant, Sens) "
                               "VALUES (%1, %2, '000', #3/3/2005#, '512000000', 1, 1)")
                    .arg(1000 + n)
                    .arg(n));
    }
    const long a = ecrit(j(6, 3, 2007), { { "512000000", 1000 }, { "101000000", -1000 } });
    // The cases are built on the closed voucher being number 1, the number some of them already
    // hold in history. With another number there would be no clash to test.
    ASSERT_EQ(a, 1);
    ASSERT_EQ(reporte().issue, closing::IssueReport::Termine);
    QStringList apres;
    dao::Recordset rs = db().OpenRecordset(QStringLiteral("SELECT Piece, LibPiece FROM HEcrEnt ORDER BY Piece"), dao::dbOpenSnapshot);
    while (!rs.Eof()) {
        const long p = vb::CLng(rs(QStringLiteral("Piece")).Value());
        // Pairs a voucher with the count of lines under its number. The closed voucher has 2 lines
        // and the older ones 1, so "1=2" proves that number 1 went to the newcomer and that no
        // older line stayed behind under it.
        apres << QStringLiteral("%1=%2").arg(p).arg(nombre(QStringLiteral("HEcritures WHERE Piece = ") + QString::number(p)));
        rs.MoveNext();
    }
    rs.Close();
    EXPECT_EQ(apres, GetParam().apres);
    // Counts the lines whatever their voucher, which catches a line left without a header that the
    // loop over headers would miss.
    EXPECT_EQ(nombre(QStringLiteral("HEcritures")), GetParam().anciennes.size() + 2);
}

// With 1 held, the old voucher moves to -1. With 1 and -1 held, it goes one below the smallest, to
// -2. With -5 held as well the smallest is -5, so it goes to -6 and not to the free -2.
INSTANTIATE_TEST_SUITE_P(Cas, NumerosHistorique,
    ::testing::Values(CasHistorique { {}, { "1=2" } }, CasHistorique { { 1 }, { "-1=1", "1=2" } },
        CasHistorique { { 1, -1 }, { "-2=1", "-1=1", "1=2" } }, CasHistorique { { 1, -1, -5 }, { "-6=1", "-5=1", "-1=1", "1=2" } }));

TEST_F(ReportANouveau, ASimulationAddsItsVoucherAndChangesNothingOfTheYear)
{
    // History is switched on so that a simulation that wrongly copied the year there would be seen
    // by the count of HEcrEnt below.
    company::PutPref(QStringLiteral("HECR"), QStringLiteral("O"));
    ecrit(j(6, 3, 2007), { { "512000000", 1000 }, { "101000000", -1000 } });
    const QStringList annee = contenu(QStringLiteral("EcrEnt"), QStringLiteral("Piece"));
    const QStringList defste = contenu(QStringLiteral("DefSte"), QStringLiteral("Nom")) + contenu(QStringLiteral("Exercices"), QStringLiteral("Code"));
    const double debitN = totalCompte(QStringLiteral("DebitN"), QStringLiteral("512000000"));
    const double journalN = totalJournal(QStringLiteral("TotDebN"), QStringLiteral("OD"));

    const closing::ResultatReport r = reporte(true);
    ASSERT_EQ(r.issue, closing::IssueReport::Termine);
    // State 0 tells a simulated voucher from the one a real closing writes, which has state 1.
    EXPECT_EQ(etat(r.piece), 0);
    // The new voucher is left out by its number; the rest of the table must match the snapshot
    // taken before the run.
    EXPECT_EQ(contenu(QStringLiteral("EcrEnt WHERE Piece <> ") + QString::number(r.piece), QStringLiteral("Piece")), annee);
    EXPECT_EQ(contenu(QStringLiteral("DefSte"), QStringLiteral("Nom")) + contenu(QStringLiteral("Exercices"), QStringLiteral("Code")), defste);
    EXPECT_EQ(totalCompte(QStringLiteral("DebitN"), QStringLiteral("512000000")), debitN);
    EXPECT_EQ(totalJournal(QStringLiteral("TotDebN"), QStringLiteral("OD")), journalN);
    EXPECT_EQ(nombre(QStringLiteral("HEcrEnt")), 0);
    EXPECT_EQ(date(core::dossier().DateDebutN), QStringLiteral("01/01/2007"));
}

TEST_F(ReportANouveau, AnotherWorkstationInTheCompanyKeepsTheRealClosingOut)
{
    ecrit(j(6, 3, 2007), { { "512000000", 1000 }, { "101000000", -1000 } });
    const QStringList avant = societe();
    auto b = autrePoste();
    ASSERT_FALSE(b->commande(QStringLiteral("init")).isEmpty());
    ASSERT_EQ(b->commande(QStringLiteral("cle SOC1")), QStringLiteral("OK"));
    // The company open there.
    ASSERT_EQ(b->commande(QStringLiteral("reserve -1|")), QStringLiteral("OK"));
    // The real closing needs the company to itself. While the other workstation holds it, the run
    // fails with a message and changes nothing.
    EXPECT_EQ(reporte().issue, closing::IssueReport::Echec);
    EXPECT_EQ(societe(), avant);
    EXPECT_FALSE(ecran->boites().isEmpty());
    // A simulation does not need the company alone.
    EXPECT_EQ(reporte(true).issue, closing::IssueReport::Termine);
    EXPECT_EQ(b->commande(QStringLiteral("libere")), QStringLiteral("OK"));
    // The call refused earlier now succeeds, so the reservation was what blocked it, and neither
    // that refusal nor the simulation left a hold on the company.
    EXPECT_EQ(reporte().issue, closing::IssueReport::Termine);
}

TEST_F(ReportANouveau, AnalyticLinesOfTheYearFollowTheirLinesIntoHistoryOrGo)
{
    for (const bool garde : { true, false }) {
        SCOPED_TRACE(garde);
        // History is kept in both rounds and only HANA varies, so the entry line itself goes to
        // history either way and the test isolates what becomes of its analytic line.
        company::PutPref(QStringLiteral("HECR"), QStringLiteral("O"));
        company::PutPref(QStringLiteral("HANA"), garde ? QStringLiteral("O") : QStringLiteral("N"));
        execute(QStringLiteral("DELETE FROM EcrAna"));
        ecrit(j(6, 3, 2007), { { "601000000", 100 }, { "512000000", -100 } });
        const long numero = vb::CLng(valeur(QStringLiteral("SELECT Numero FROM Ecritures WHERE Compte = '601000000'")));
        execute(QStringLiteral("INSERT INTO EcrAna (NumEcr, Lig, Code, Montant, Sens, Signe, [Date], Compte) "
                               "VALUES (%1, 1, 'A1', 100, 1, 1, #3/6/2007#, '601000000')")
                    .arg(numero));
        ASSERT_EQ(reporte().issue, closing::IssueReport::Termine);
        // A kept analytic line stays in EcrAna, attached to the negated number of its entry line.
        // The entry line keeps its positive number in HEcritures, so the sign tells history from
        // the live year.
        EXPECT_EQ(nombre(QStringLiteral("EcrAna WHERE NumEcr = ") + QString::number(-numero)), garde ? 1 : 0);
        EXPECT_EQ(nombre(QStringLiteral("HEcritures WHERE Numero = ") + QString::number(numero)), 1);
        execute(QStringLiteral("DELETE FROM EcrEnt"));
        execute(QStringLiteral("DELETE FROM Ecritures"));
        execute(QStringLiteral("UPDATE DefSte SET DatDebN = #1/1/2007#, DatFinN = #12/31/2007#, [DatDebN+1] = #1/1/2008#, "
                               "[DatFinN+1] = #12/31/2008#"));
        session::ChargeDatesDossier();
    }
}

// A progress that stops, fails or kills the process after some accounts.
class Suivi : public closing::SuiviReport
{
public:
    enum Action { Arrete, Erreur, Tue };
    explicit Suivi(Action a)
        : m_action(a)
    {
    }
    // Lets the counts below 4 pass so that the action strikes once the carry-forward is under way.
    // Returning false asks for a stop, which the closing is free to ignore.
    bool DoProgress(long compteur, const QString&, const QString&) override
    {
        if (compteur < 4) return true;
        // _exit ends the process at once, running no destructors and no exit handlers, so no
        // rollback code gets a chance. The code 3 is what the death test waits for.
        if (m_action == Tue) ::_exit(3);
        if (m_action == Erreur) vb::leveErreur(3197);
        return false;
    }
    bool interruptionRefusee = false;
    // The closing calls this to announce that it will not accept a stop. A real closing does so; a
    // simulation does not.
    void sansInterruption() override { interruptionRefusee = true; }

private:
    Action m_action;
};

class ReportInterrompu : public ReportANouveau
{
protected:
    void SetUp() override
    {
        ReportANouveau::SetUp();
        company::PutPref(QStringLiteral("HECR"), QStringLiteral("O"));
        // The two vouchers of 2007 leave four accounts with a balance, hence the four opening
        // lines of a complete run. The 2008 voucher gives the new year something to preserve.
        ecrit(j(6, 3, 2007), { { "512000000", 1000 }, { "101000000", -1000 } });
        ecrit(j(7, 3, 2007), { { "411000001", 300 }, { "401000001", -300 } });
        ecrit(j(6, 3, 2008), { { "512000000", 5 }, { "101000000", -5 } });
    }
};

TEST_F(ReportInterrompu, AStoppedSimulationLeavesNothing)
{
    const QStringList avant = societe();
    Suivi s(Suivi::Arrete);
    EXPECT_EQ(reporte(true, &s).issue, closing::IssueReport::Interrompu);
    EXPECT_FALSE(s.interruptionRefusee);
    EXPECT_EQ(societe(), avant);
}

// The same request that stops a simulation is ignored here, and the closing runs to its end. The
// euro conversion reports through its own progress, and a stop asked there does cancel a real
// closing.
TEST_F(ReportInterrompu, ARealClosingCannotBeStoppedFromItsProgress)
{
    Suivi s(Suivi::Arrete);
    const closing::ResultatReport r = reporte(false, &s);
    EXPECT_TRUE(s.interruptionRefusee);
    ASSERT_EQ(r.issue, closing::IssueReport::Termine);
    EXPECT_EQ(lignesPiece(r.piece).size(), 4);
}

TEST_F(ReportInterrompu, AnErrorLeavesTheCompanyAsItWasAndNamesTheBackup)
{
    const QStringList avant = societe();
    Suivi s(Suivi::Erreur);
    EXPECT_EQ(reporte(false, &s).issue, closing::IssueReport::Echec);
    EXPECT_EQ(societe(), avant);
    // The session must stay in 2007 as well: its dates may move only after the commit, since a
    // rollback of the database would not bring them back.
    EXPECT_EQ(date(core::dossier().DateDebutN), QStringLiteral("01/01/2007"));
    ASSERT_FALSE(ecran->boites().isEmpty());
    EXPECT_EQ(ecran->boites().last().titre, QStringLiteral("ERREUR"));
    EXPECT_TRUE(ecran->boites().last().texte.contains(QStringLiteral("IMPERATIVEMENT")));
}

TEST_F(ReportInterrompu, AProcessKilledInTheMiddleLeavesTheCompanyInTheOldYear)
{
    // In this style googletest starts the test program afresh to run the dying statement, instead
    // of going on from a bare fork, which copies only the calling thread.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const QStringList avant = societe();
    EXPECT_EXIT(
        {
            Suivi s(Suivi::Tue);
            reporte(false, &s);
        },
        ::testing::ExitedWithCode(3), "");
    // The parent gives up its own open tables and connection, then opens the database again, so
    // the comparison reads what the killed process left on disk.
    server::FermeTablesGlobales();
    db().Close();
    core::base().DbDossier = dao::DBEngine().OpenDatabase(base());
    EXPECT_EQ(societe(), avant);
    // A full closing must then work with no repair step: the killed run leaves neither a lock nor
    // half-written data in its way.
    ASSERT_EQ(reporte().issue, closing::IssueReport::Termine);
    EXPECT_EQ(date(valeur(QStringLiteral("SELECT DatDebN FROM DefSte"))), QStringLiteral("01/01/2008"));
}

} // namespace
