// Closing records and legal numbering: the closable period, the validation of a journal in one
// transaction, the numbering across journals, years and history, and what a closed month refuses.

#include "closing/cloture.h"
#include "core/etat.h"
#include "platform/vb/erreur.h"
#include "tests/closing/societe_cloture.h"

#include <unistd.h>

namespace {

QString jour(const vb::DateVB& d)
{
    return vb::Format(vb::Variant(d), QStringLiteral("dd/mm/yyyy"));
}

// One case of the closable period. `mois` is typed as month/year, the other dates as
// day/month/year, and `nom` becomes the suffix of the test name, so it must be unique and hold
// only letters, digits or underscores.
struct CasPeriode
{
    const char* nom;
    const char* dernMoisClot; // "" never closed
    const char* mois;
    const char* debut;
    const char* fin;
};

class PeriodeCloturable : public SocieteCloture, public ::testing::WithParamInterface<CasPeriode>
{
};

TEST_P(PeriodeCloturable, RunsFromTheDayAfterTheLastClosedMonthToTheEndOfTheChosenOne)
{
    const CasPeriode& c = GetParam();
    // A journal never closed is passed as Null, not as an empty string.
    const vb::Variant dern = QString::fromLatin1(c.dernMoisClot).isEmpty()
        ? vb::Variant(vb::Null)
        : core::DateSiecle(QString::fromLatin1(c.dernMoisClot));
    // The qualification is needed: inside this test the bare name means the fixture class.
    const closing::Periode p = closing::PeriodeCloturable(dern, QString::fromLatin1(c.mois));
    EXPECT_EQ(jour(p.debut), QString::fromLatin1(c.debut));
    EXPECT_EQ(jour(p.fin), QString::fromLatin1(c.fin));
}

// The start is the first day of the month after the last closed one, but not before year N:
// 15/02/2007 gives 01/03/2007, whereas 30/11/2006 gives 01/01/2007 and not 01/12/2006. The end is
// the last day of the chosen month, 29 February in 2008.
INSTANTIATE_TEST_SUITE_P(Cas, PeriodeCloturable,
    ::testing::Values(CasPeriode { "JamaisCloture", "", "03/07", "01/01/2007", "31/03/2007" },
        CasPeriode { "ApresJanvier", "31/01/2007", "03/07", "01/02/2007", "31/03/2007" },
        CasPeriode { "MoisCloturePrisEntier", "15/02/2007", "04/07", "01/03/2007", "30/04/2007" },
        CasPeriode { "ClotureAvantExerciceN", "30/11/2006", "02/07", "01/01/2007", "28/02/2007" },
        CasPeriode { "FevrierBissextile", "31/01/2008", "02/08", "01/02/2008", "29/02/2008" }),
    [](const auto& info) { return std::string(info.param.nom); });

TEST_F(SocieteCloture, MonthOfAJournalMustLieInYearNAfterItsLastClosedMonth)
{
    const vb::Variant janvier = core::DateSiecle(QStringLiteral("31/01/2007"));
    // An empty month is accepted here, whereas the intermediate closing refuses it.
    EXPECT_EQ(closing::ControleMoisJournal(janvier, QString()), QString());
    EXPECT_EQ(closing::ControleMoisJournal(janvier, QStringLiteral("02/07")), QString());
    EXPECT_EQ(closing::ControleMoisJournal(janvier, QStringLiteral("12/07")), QString());
    const QString attendu = QStringLiteral(
        "!#Vous devez saisir un mois appartenant à l'exercice N,@et postérieur au dernier mois clôturé du journal.@"
        "La date de clôture doit être comprise entre @le 02/07 et le 12/07.");
    // With January closed, 01/07 is too early and 01/08 falls after year N; both get the same
    // message, whose lower bound is the month after the closed one.
    EXPECT_EQ(closing::ControleMoisJournal(janvier, QStringLiteral("01/07")), attendu);
    EXPECT_EQ(closing::ControleMoisJournal(janvier, QStringLiteral("01/08")), attendu);
}

// One voucher given by its state, totals and note, with the anomaly expected. State 0 is a
// simulation, which is refused only when `exclureSimulation` is true.
struct CasAnomalie
{
    const char* nom;
    int etat;
    double debit, credit;
    const char* note;
    bool exclureSimulation;
    closing::Anomalie attendue;
};

// Plain parameterized test without the company fixture: the function works on the values passed
// alone and needs no database.
class AnomaliePiece : public ::testing::TestWithParam<CasAnomalie>
{
};

TEST_P(AnomaliePiece, SaysWhatKeepsAVoucherFromBeingValidated)
{
    const CasAnomalie& c = GetParam();
    // The note is read as UTF-8 because one case holds an accented letter.
    EXPECT_EQ(closing::AnomaliePiece(c.etat, c.debit, c.credit, QString::fromUtf8(c.note), c.exclureSimulation, 2),
        c.attendue);
}

// A gap of 0.004 counts as balanced, a gap of 10 does not. The conversion mark excuses the gap in
// upper or lower case and anywhere in the note, but the word must stand apart: "CONVERSIONS"
// excuses nothing.
INSTANTIATE_TEST_SUITE_P(Cas, AnomaliePiece,
    ::testing::Values(CasAnomalie { "Equilibree", 1, 100, 100, "", true, closing::AucuneAnomalie },
        CasAnomalie { "EcartSousLeCentime", 1, 100.004, 100, "", true, closing::AucuneAnomalie },
        CasAnomalie { "Desequilibree", 1, 100, 90, "", true, closing::AnomalieDesequilibre },
        CasAnomalie { "SimulationExclue", 0, 100, 100, "", true, closing::AnomalieSimulation },
        CasAnomalie { "SimulationAdmise", 0, 100, 100, "", false, closing::AucuneAnomalie },
        CasAnomalie { "MarqueConversion", 1, 100, 90, "conversion F2", true, closing::AucuneAnomalie },
        CasAnomalie { "MarqueConversionMajuscules", 1, 100, 90, "Pièce CONVERSION V5", true, closing::AucuneAnomalie },
        CasAnomalie { "MotSansBlanc", 1, 100, 90, "CONVERSIONS", true, closing::AnomalieDesequilibre }),
    [](const auto& info) { return std::string(info.param.nom); });

TEST_F(SocieteCloture, TwoJournalsClosedInCodeOrderShareOneGaplessSequence)
{
    // Vouchers are entered out of date order and with the journals interleaved, so that numbers
    // following the order of entry would fail the checks below.
    const long ac1 = piece(QStringLiteral("AC"), 15, 1, 2007);
    const long bq1 = piece(QStringLiteral("BQ"), 3, 1, 2007);
    const long ac2 = piece(QStringLiteral("AC"), 5, 1, 2007);
    const long fevrier = piece(QStringLiteral("AC"), 1, 2, 2007);
    const long bq2 = piece(QStringLiteral("BQ"), 31, 1, 2007);

    // AC goes first and draws 1 and 2; BQ then goes on at 3. The order of these two calls decides
    // the numbers.
    const closing::ResultatValidation ac = valide(QStringLiteral("AC"), 2007, 1);
    const closing::ResultatValidation bq = valide(QStringLiteral("BQ"), 2007, 1);

    ASSERT_EQ(ac.issue, closing::IssueValidation::Validee);
    ASSERT_EQ(bq.issue, closing::IssueValidation::Validee);
    // Within a journal by date, then across journals in the order they are closed.
    EXPECT_EQ(identDGI(ac2), 1);
    EXPECT_EQ(identDGI(ac1), 2);
    EXPECT_EQ(identDGI(bq1), 3);
    EXPECT_EQ(identDGI(bq2), 4);
    // The February voucher belongs to a journal being closed but lies outside the period, so it
    // keeps state 1 and no number.
    EXPECT_EQ(identDGI(fevrier), 0);
    EXPECT_EQ(etat(fevrier), 1);
    for (long p : { ac1, ac2, bq1, bq2 }) {
        EXPECT_EQ(etat(p), 2);
        EXPECT_EQ(vb::CLng(valeur(QStringLiteral("SELECT Edit FROM EcrEnt WHERE Piece = ") + QString::number(p))), 0);
        EXPECT_FALSE(core::EstVide(valeur(QStringLiteral("SELECT DateValid FROM EcrEnt WHERE Piece = ") + QString::number(p))));
    }
    EXPECT_EQ(jour(vb::CDate(dernMoisClot(QStringLiteral("AC")))), QStringLiteral("31/01/2007"));
    EXPECT_EQ(jour(vb::CDate(dernMoisClot(QStringLiteral("BQ")))), QStringLiteral("31/01/2007"));
    EXPECT_TRUE(core::EstVide(dernMoisClot(QStringLiteral("VT"))));
    // One log row per journal closed, with the workstation and the period; VT was not closed and
    // has neither a row nor a closed month.
    EXPECT_EQ(nombre(QStringLiteral("Clotures")), 2);
    EXPECT_EQ(vb::CStr(valeur(QStringLiteral("SELECT PostePhysiqCloture FROM Clotures WHERE Journal = 'AC'"))),
        core::programme().NumPoste);
    EXPECT_EQ(jour(vb::CDate(valeur(QStringLiteral("SELECT DateDebut FROM Clotures WHERE Journal = 'BQ'")))),
        QStringLiteral("01/01/2007"));
    // The company record keeps the last number drawn, from which later closings can go on.
    EXPECT_EQ(vb::CLng(valeur(QStringLiteral("SELECT DernIdentDGI FROM DefSte"))), 4);
}

TEST_F(SocieteCloture, AJournalWithoutVoucherStillMovesItsClosedMonthAndLogsIt)
{
    const closing::ResultatValidation r = valide(QStringLiteral("VT"), 2007, 3);
    EXPECT_EQ(r.issue, closing::IssueValidation::Validee);
    // No voucher is a success, not a failure: the month is closed and logged all the same.
    EXPECT_EQ(r.pieces, 0);
    EXPECT_EQ(jour(vb::CDate(dernMoisClot(QStringLiteral("VT")))), QStringLiteral("31/03/2007"));
    // Dates between # signs are written month first, so #03/31/2007# is 31 March.
    EXPECT_EQ(nombre(QStringLiteral("Clotures WHERE Journal = 'VT' AND DateDebut = #01/01/2007# AND DateFin = #03/31/2007#")), 1);
}

// Three places can hold the greatest number already used: the history, the company record and the
// current vouchers. A 0 leaves that source without a number.
struct CasSuite
{
    const char* nom;
    long historique; // greatest number of HEcrEnt (0: no history row)
    long dernierTire; // DefSte.DernIdentDGI
    long courant; // a validated voucher of EcrEnt already numbered (0: none)
    long attendu; // number of the new voucher
};

class SuiteLegale : public SocieteCloture, public ::testing::WithParamInterface<CasSuite>
{
};

TEST_P(SuiteLegale, GoesOnFromTheGreatestNumberEverDrawn)
{
    const CasSuite& c = GetParam();
    if (c.historique) {
        // Two history vouchers with consecutive numbers, dated in the year before N, so that the
        // greatest must be found among several rows.
        piece(QStringLiteral("AC"), 10, 12, 2006, 100, 100, 2, c.historique - 1, QString(), QStringLiteral("HEcrEnt"));
        piece(QStringLiteral("AC"), 20, 12, 2006, 100, 100, 2, c.historique, QString(), QStringLiteral("HEcrEnt"));
    }
    execute(QStringLiteral("UPDATE DefSte SET DernIdentDGI = ") + QString::number(c.dernierTire));
    if (c.courant) {
        // The numbered voucher sits in BQ while AC is the journal validated: the search for the
        // greatest number must cover the other journals too.
        piece(QStringLiteral("BQ"), 2, 1, 2007, 100, 100, 2, c.courant);
        clotureJournal(QStringLiteral("BQ"), 2007, 1);
    }
    const long nouvelle = piece(QStringLiteral("AC"), 10, 1, 2007);
    ASSERT_EQ(valide(QStringLiteral("AC"), 2007, 1).issue, closing::IssueValidation::Validee);
    EXPECT_EQ(identDGI(nouvelle), c.attendu);
}

// The next number is the greatest of the three sources plus one: 57, 57 and 60 give 61, while 12,
// 90 and 0 give 91. Each source is the greatest in at least one case, so dropping one would give a
// number twice.
INSTANTIATE_TEST_SUITE_P(Cas, SuiteLegale,
    ::testing::Values(CasSuite { "SocieteNeuve", 0, 0, 0, 1 },
        CasSuite { "ApresReportGardantLHistorique", 57, 0, 0, 58 },
        CasSuite { "ApresReportSansHistorique", 0, 57, 0, 58 },
        CasSuite { "HistoriqueEtExerciceEnCours", 57, 57, 60, 61 },
        CasSuite { "DernierTireAuDelaDesTables", 12, 90, 0, 91 }),
    [](const auto& info) { return std::string(info.param.nom); });

TEST_F(SocieteCloture, AVoucherAlreadyNumberedKeepsItsNumber)
{
    // Already in state 2 with number 7 inside the period: it passes through the validation without
    // being renumbered, and the new voucher takes 8 rather than 1.
    const long numerotee = piece(QStringLiteral("AC"), 3, 1, 2007, 100, 100, 2, 7);
    const long nouvelle = piece(QStringLiteral("AC"), 4, 1, 2007);
    ASSERT_EQ(valide(QStringLiteral("AC"), 2007, 1).issue, closing::IssueValidation::Validee);
    EXPECT_EQ(identDGI(numerotee), 7);
    EXPECT_EQ(identDGI(nouvelle), 8);
}

TEST_F(SocieteCloture, TheClosedMonthOnlyMovesForward)
{
    clotureJournal(QStringLiteral("AC"), 2007, 5);
    // The dates are passed directly to ask for January to March on a journal already closed to
    // May. The validation succeeds but leaves the later closed month in place.
    ASSERT_EQ(closing::ValideJournal(QStringLiteral("AC"), vb::DateSerial(2007, 1, 1), vb::DateSerial(2007, 3, 31)).issue,
        closing::IssueValidation::Validee);
    EXPECT_EQ(jour(vb::CDate(dernMoisClot(QStringLiteral("AC")))), QStringLiteral("31/05/2007"));
}

// A failure after the second voucher: the bracket is left by the error.
class ArretApres : public closing::SuiviValidation
{
public:
    // `n` counts the calls up to and including the one that throws, so it must be at least 1.
    explicit ArretApres(int n)
        : m_reste(n)
    {
    }
    // The exception leaves from inside the validation, between two vouchers, as an error in the
    // middle of the work would.
    void pieceValidee(long, long) override
    {
        if (--m_reste == 0) throw vb::Erreur(3021, QStringLiteral("Arrêt"));
    }

private:
    int m_reste;
};

TEST_F(SocieteCloture, AnInterruptedValidationLeavesTheJournalAsItWasAndTheNextRunNumbersWithoutGap)
{
    piece(QStringLiteral("AC"), 2, 1, 2007);
    piece(QStringLiteral("AC"), 3, 1, 2007);
    piece(QStringLiteral("AC"), 4, 1, 2007);
    const QStringList avant = entetes();
    // Two of the three vouchers have been handled when the error comes.
    ArretApres arret(2);
    // The error does not reach the caller; it comes back as the issue `Echec`.
    EXPECT_EQ(valide(QStringLiteral("AC"), 2007, 1, &arret).issue, closing::IssueValidation::Echec);
    EXPECT_EQ(entetes(), avant);
    EXPECT_TRUE(core::EstVide(dernMoisClot(QStringLiteral("AC"))));
    EXPECT_EQ(nombre(QStringLiteral("Clotures")), 0);
    // The counter must go back with the vouchers, otherwise the next run would start at 3 and
    // leave a gap.
    EXPECT_EQ(vb::CLng(valeur(QStringLiteral("SELECT DernIdentDGI FROM DefSte"))), 0);

    ASSERT_EQ(valide(QStringLiteral("AC"), 2007, 1).issue, closing::IssueValidation::Validee);
    // Each entry reads voucher:state:legal number:Edit, so the three vouchers carry 1, 2 and 3.
    EXPECT_EQ(entetes(), QStringList({ "1:2:1:0", "2:2:2:0", "3:2:3:0" }));
}

// The program killed in the middle of a journal: the database, opened again, holds the journal
// exactly as before, and the next run numbers without gap.
class Tue : public closing::SuiviValidation
{
public:
    void pieceValidee(long, long) override
    {
        // `_exit` ends the process at once, without destructors or exit handlers, so no rollback
        // code of the program can run. Code 3 lets the test tell this stop from another ending.
        if (++m_n == 2) ::_exit(3);
    }

private:
    int m_n = 0;
};

TEST_F(SocieteCloture, AProcessKilledInTheMiddleOfAJournalLeavesItUnchanged)
{
    // In this style the child starts the test program afresh and runs this test again up to the
    // statement, instead of going on from a fork of the parent.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    piece(QStringLiteral("AC"), 2, 1, 2007);
    piece(QStringLiteral("AC"), 3, 1, 2007);
    piece(QStringLiteral("AC"), 4, 1, 2007);
    const QStringList avant = entetes();
    EXPECT_EXIT(
        {
            Tue tue;
            valide(QStringLiteral("AC"), 2007, 1, &tue);
        },
        ::testing::ExitedWithCode(3), "");
    // The global tables are closed before the database they were opened on. Opening it again makes
    // the checks below read what the file holds, not what this process kept open.
    server::FermeTablesGlobales();
    db().Close();
    core::base().DbDossier = dao::DBEngine().OpenDatabase(base());
    EXPECT_EQ(entetes(), avant);
    EXPECT_TRUE(core::EstVide(dernMoisClot(QStringLiteral("AC"))));
    // The reopened database must also accept a full validation: no lock or half-done work may
    // remain, and numbering starts at 1.
    ASSERT_EQ(valide(QStringLiteral("AC"), 2007, 1).issue, closing::IssueValidation::Validee);
    EXPECT_EQ(entetes(), QStringList({ "1:2:1:0", "2:2:2:0", "3:2:3:0" }));
}

} // namespace
