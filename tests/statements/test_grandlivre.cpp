// The general ledger: the older query as text per variant and boxes, the current query by its
// rows (lettering, states, cumulated accounts, collectives), the balances brought forward, and
// the shipped ledger models printed on the company's vouchers.

#include "platform/vb/format.h"
#include "statements/grandlivre.h"
#include "statements/journaux.h"
#include "tests/statements/societe_editions.h"

#include <gtest/gtest.h>

namespace {

using statements::CriteresGrandLivre;

// Checks the general ledger at three levels: the SQL text of the older query, the rows of the
// current one, and the texts drawn on the printed pages. The tests start from March 2008 for one
// edition type, change a box or the data, then build the query, so the data must be altered before
// the query is opened or the ledger prepared. Opening balances are read from a ledger object after
// Prepare and again from a free function, and both must agree. Expected amounts come from the
// shared company fixture, so a voucher added there shifts figures throughout these tests.
CriteresGrandLivre marsGrandLivre(int variante = 0)
{
    CriteresGrandLivre c;
    c.typeEdition = variante;
    c.du.texte = QStringLiteral("01/03/2008");
    c.au.texte = QStringLiteral("31/03/2008");
    return c;
}

class GrandLivre : public SocieteEditions
{
protected:
    // Account | label | debit | credit of each row of the current query.
    QStringList lignes(const CriteresGrandLivre& c, const statements::OptionsNouvelleRequete& o = {})
    {
        QString erreur;
        // A refused query is recorded as a failure with its message but doesn't stop the helper,
        // since gtest's ASSERT macros can't be used in a function that returns a value. Criteria
        // expected to be refused therefore call GetNewRequete directly.
        const std::optional<QString> sql = statements::GetNewRequete(c, o, &erreur);
        EXPECT_TRUE(sql.has_value()) << erreur.toStdString();
        QStringList r;
        dao::Recordset rs = db().OpenRecordset(sql.value_or(QString()), dao::dbOpenSnapshot);
        // Rows keep the order of the query, so the lists compared also check the sorting. Whole
        // amounts come out without decimals: 372 gives "372".
        for (; !rs.Eof(); rs.MoveNext())
            r << QStringLiteral("%1|%2|%3|%4")
                     .arg(vb::CStr(rs(QStringLiteral("Compte")).Value()), vb::CStr(rs(QStringLiteral("Libellé")).Value()))
                     .arg(core::ValNum(rs(QStringLiteral("Débit")).Value()))
                     .arg(core::ValNum(rs(QStringLiteral("Crédit")).Value()));
        rs.Close();
        return r;
    }
    // Gives one entry per ledger line, not per account: an account with two lines appears twice,
    // so the size of the list is the number of lines.
    QStringList comptesAnciens(const CriteresGrandLivre& c)
    {
        const std::optional<QString> sql = statements::CreeRequete(c);
        EXPECT_TRUE(sql.has_value());
        QStringList r;
        dao::Recordset rs = db().OpenRecordset(sql.value_or(QString()), dao::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext())
            r << vb::CStr(rs(QStringLiteral("Compte")).Value());
        rs.Close();
        return r;
    }
};

// Uses TEST and not the company fixture, so the older query has to be built from the criteria
// alone. The comparison is on the whole text, double spaces included.
TEST(RequeteGrandLivre, LAncienneRequeteSuitLesCasesEtLaVariante)
{
    struct Cas
    {
        const char* nom;
        int variante;
        bool lettrees, nonLettrees, reports;
        const char* attendue;
    };
    // Type 0 limits the accounts to the range from '41', 3 sets no limit, 5 takes '5*' and tests
    // CarRap instead of CarLett, and 6 reads the H tables. Both lettering boxes ticked add no
    // condition at all. Unticking the reports adds flReport <= 0. The typed 01/03/2008 becomes
    // #03/01/2008#, because Access date literals put the month first.
    const Cas cas[] = {
        { "ClientsToutLettrage", 0, true, true, true,
            "Select Ecritures.* , PlanCp.Nom From   Ecritures INNER JOIN PlanCp ON Ecritures.Compte = PlanCP.Compte   WHERE "
            "Ecritures.Piece IN (SELECT EcrEnt.Piece FROM EcrEnt WHERE ( EcrEnt.Etat <> 0  AND EcrEnt.Etat <> 1 )) "
            " AND (Ecritures.Date between #03/01/2008# AND #03/31/2008#) AND (Ecritures.compte BetWeen '41' AND '41ZZZZZZZ')"
            " ORDER BY PlanCP.Compte, Ecritures.Date ,Ecritures.journal,-(Ecritures.Sens) ; " },
        { "GeneralLettreesSansReport", 3, true, false, false,
            "Select Ecritures.* , PlanCp.Nom From   Ecritures INNER JOIN PlanCp ON Ecritures.Compte = PlanCP.Compte   WHERE "
            "Ecritures.CarLett <> \"\" AND Ecritures.DateLett <= #03/31/2008# AND Ecritures.Piece IN (SELECT EcrEnt.Piece FROM "
            "EcrEnt WHERE ( EcrEnt.Etat <> 0  AND EcrEnt.Etat <> 1 ))  AND Ecritures.flReport <= 0  AND (Ecritures.Date "
            "between #03/01/2008# AND #03/31/2008#) ORDER BY PlanCP.Compte, Ecritures.Date ,Ecritures.journal,-(Ecritures.Sens) ; " },
        { "BanqueNonPointees", 5, false, true, true,
            "Select Ecritures.* , PlanCp.Nom From   Ecritures INNER JOIN PlanCp ON Ecritures.Compte = PlanCP.Compte   WHERE "
            "Ecritures.CarRap = \"\"  AND Ecritures.Piece IN (SELECT EcrEnt.Piece FROM EcrEnt WHERE ( EcrEnt.Etat <> 0  AND "
            "EcrEnt.Etat <> 1 ))  AND (Ecritures.Date between #03/01/2008# AND #03/31/2008#) AND (Ecritures.compte Like '5*' )"
            " ORDER BY PlanCP.Compte, Ecritures.Date ,Ecritures.journal,-(Ecritures.Sens) ; " },
        { "HistoriqueNonLettrees", 6, false, true, true,
            "Select HEcritures.* From  HEcritures INNER JOIN PlanCp ON HEcritures.Compte = PlanCP.Compte   WHERE "
            "(HEcritures.CarLett = \"\" OR HEcritures.DateLett > #03/31/2008#) AND HEcritures.Piece IN (SELECT HEcrEnt.Piece "
            "FROM HEcrEnt WHERE ( HEcrEnt.Etat <> 0  AND HEcrEnt.Etat <> 1 ))  AND (HEcritures.Date between #03/01/2008# AND "
            "#03/31/2008#) ORDER BY PlanCP.Compte, HEcritures.Date ,HEcritures.journal,-(HEcritures.Sens) ; " },
    };
    for (const Cas& x : cas) {
        CriteresGrandLivre c = marsGrandLivre(x.variante);
        c.lettrees = x.lettrees;
        c.nonLettrees = x.nonLettrees;
        c.reports = x.reports;
        // A refusal becomes an empty text, which differs from every expected query and so fails
        // under the case's name.
        EXPECT_EQ(statements::CreeRequete(c).value_or(QString()), QString::fromUtf8(x.attendue)) << x.nom;
    }
}

TEST_F(GrandLivre, UnCompteTapeRemplaceLaPlageDeLaVarianteEtLeGeneralPrendTout)
{
    CriteresGrandLivre c = marsGrandLivre(0);
    // Each of the two customers has two validated lines in March, so each account comes twice.
    EXPECT_EQ(comptesAnciens(c), (QStringList { "411000", "411000", "411000001", "411000001" }));
    // The typed mask takes the place of the range '41' to '41ZZZZZZZ'. Were the two combined, no
    // account could satisfy both and the list would be empty.
    c.comptes = QStringLiteral("512*");
    EXPECT_EQ(comptesAnciens(c), QStringList { "512000" }) << "the customers' ledger prints the bank accounts typed";
    c = marsGrandLivre(3);
    EXPECT_EQ(comptesAnciens(c).size(), 14) << "every line of March in validated vouchers";
    c.comptes = QStringLiteral("4110000001"); // ten characters
    QString erreur;
    // The ten-character account is refused with a message, rather than giving a query that finds
    // nothing.
    EXPECT_FALSE(statements::CreeRequete(c, &erreur).has_value());
    EXPECT_FALSE(erreur.isEmpty());
}

TEST_F(GrandLivre, LesComptesCumulesSImprimentEnTotalParMoisEtSansLeursLignes)
{
    CriteresGrandLivre c = marsGrandLivre(0);
    EXPECT_EQ(lignes(c), (QStringList { "411000|Ligne 411000|120|0", "411000|Ligne 411000|0|120", "411000001|Ligne 411000001|360|0",
                             "411000001|Ligne 411000001|12|0" }))
        << "unchecked, the cumulated account prints line by line";
    // The two lines of 411000001 merge into one row, 360 + 12 = 372, labelled with the month.
    // 411000 is not a cumulated account and keeps its two lines.
    c.cumules = true;
    EXPECT_EQ(lignes(c), (QStringList { "411000|Ligne 411000|120|0", "411000|Ligne 411000|0|120",
                             "411000001|Cumul 411000001 Mois : 03/2008|372|0" }));
    statements::OptionsNouvelleRequete o;
    // Grouping by journal adds the journal code to the label; the amount stays 372 because both
    // lines are in VE.
    o.cumul = statements::CumulComptes::Journal;
    EXPECT_EQ(lignes(c, o).last(), QStringLiteral("411000001|Cumul 411000001 J. VE Mois : 03/2008|372|0"));
    o.cumul = statements::CumulComptes::Periode;
    EXPECT_EQ(lignes(c, o).last(), QStringLiteral("411000001|Cumul 411000001|372|0"));
    // Two months of one account stay in date order across years ("12/2007" before "03/2008").
    c.du.texte = QStringLiteral("01/12/2007");
    // The options still hold the whole-period mode from the check above, so the monthly mode has
    // to be set again.
    o.cumul = statements::CumulComptes::Mensuel;
    // Amounts are signed, positive for a debit and negative for a credit, and they sum to zero in
    // a balanced voucher: 5 here is expected back as "5|0".
    piece(QStringLiteral("VE"), 2007, 12, 2, { { "411000001", 5 }, { "706000", -5 } }, 2);
    // The widened period also takes in January's lines of 411000, so only the last two rows are
    // compared. Sorted as text, "03/2008" would come before "12/2007".
    const QStringList l = lignes(c, o);
    EXPECT_EQ(l.mid(l.size() - 2), (QStringList { "411000001|Cumul 411000001 Mois : 12/2007|5|0",
                                        "411000001|Cumul 411000001 Mois : 03/2008|372|0" }));
}

// The month of a cumulated account's total is its date ("MM/YYYY"), whatever the day of its first
// line; a whole-period total has none.
TEST_F(GrandLivre, LeCumulDUnCompteEstDateDeSonMois)
{
    CriteresGrandLivre c = marsGrandLivre(0);
    c.cumules = true;
    const struct
    {
        statements::CumulComptes cumul;
        const char* date;
    } cas[] = { { statements::CumulComptes::Mensuel, "03/2008" },
        { statements::CumulComptes::Journal, "03/2008" }, { statements::CumulComptes::Periode, "" } };
    for (const auto& x : cas) {
        statements::OptionsNouvelleRequete o;
        o.cumul = x.cumul;
        dao::Recordset rs
            = db().OpenRecordset(statements::GetNewRequete(c, o).value_or(QString()), dao::dbOpenSnapshot);
        // The "?" tells a missing row from a row without a date. Starting from an empty text, the
        // whole-period case would pass even if the account were not found.
        QString date = QStringLiteral("?");
        for (; !rs.Eof(); rs.MoveNext())
            if (vb::CStr(rs(QStringLiteral("Compte")).Value()) == QLatin1String("411000001")) {
                // A whole-period total holds Null as its date; it is turned into an empty text to
                // match the table above.
                const vb::Variant d = rs(QStringLiteral("DateEcriture")).Value();
                date = vb::IsNull(d) ? QString() : vb::CStr(d);
            }
        rs.Close();
        EXPECT_EQ(date, QString::fromLatin1(x.date)) << int(x.cumul);
    }
}

// A line whose account left the chart (deleted, or never created by an import) still prints: the
// ledger's total is the journals' total, cumulated accounts shown or not.
TEST_F(GrandLivre, UneLigneSurUnCompteHorsDuPlanSImprimeEtLeTotalEstCeluiDesJournaux)
{
    // The lines on 706000 stay in Ecritures while their account leaves the chart. An inner join on
    // PlanCp would drop them and unbalance the total.
    execute(QStringLiteral("DELETE FROM PlanCp WHERE Compte = '706000'"));
    // The account exists only while the voucher is entered and is deleted just after, which leaves
    // a line whose account has no row in the chart.
    execute(QStringLiteral("INSERT INTO PlanCP (Compte, Nom) VALUES ('467999', 'Compte à définir')"));
    piece(QStringLiteral("VE"), 2008, 3, 20, { { "411000", 30 }, { "467999", -30 } }, 2);
    execute(QStringLiteral("DELETE FROM PlanCp WHERE Compte = '467999'"));
    statements::CriteresJournaux j;
    j.du.texte = QStringLiteral("01/03/2008");
    j.au.texte = QStringLiteral("31/03/2008");
    // Serves both the journals' and the ledger's query, as each returns the columns Débit and
    // Crédit.
    const auto totaux = [this](const QString& sql) {
        double debit = 0, credit = 0;
        dao::Recordset rs = db().OpenRecordset(sql, dao::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext()) {
            debit += core::ValNum(rs(QStringLiteral("Débit")).Value());
            credit += core::ValNum(rs(QStringLiteral("Crédit")).Value());
        }
        rs.Close();
        return QStringLiteral("%1/%2").arg(debit).arg(credit);
    };
    const QString journaux = totaux(statements::RequeteJournaux(j).value_or(QString()));
    // Fixes the reference before it is compared: March's 1212 plus the 30 just entered. Without
    // it, two queries that both returned nothing would agree at "0/0".
    ASSERT_EQ(journaux, QStringLiteral("1242/1242"));
    for (bool cumules : { false, true }) {
        CriteresGrandLivre c = marsGrandLivre(3);
        c.cumules = cumules;
        EXPECT_EQ(totaux(statements::GetNewRequete(c).value_or(QString())), journaux) << cumules;
        const QStringList l = lignes(c);
        // The orphan line must appear exactly once, as a credit of 30, with the cumulated accounts
        // detailed or totalled.
        EXPECT_EQ(l.filter(QStringLiteral("467999|")), QStringList { "467999|Ligne 467999|0|30" }) << cumules;
    }
    // The same must hold on paper: the printed general ledger shows the orphan line and totals
    // 1242 on both sides.
    statements::GrandLivre g(marsGrandLivre(3));
    ASSERT_TRUE(g.Imprime(1, QStringLiteral("I"), QStringLiteral("GDLIVREGEN")));
    EXPECT_EQ(
        apres(QStringLiteral("Total général")), (QStringList { montantEdite(1242), montantEdite(1242) }));
    EXPECT_TRUE(textes().contains(QStringLiteral("Ligne 467999")));
}

TEST_F(GrandLivre, LeLettrageApresLaPeriodeCompteCommeNonLettre)
{
    // The lettering date is 5 April, after the period's end on 31 March, so on the ledger's last
    // day these lines were still open.
    execute(QStringLiteral("UPDATE Ecritures SET CarLett = 'AAA', DateLett = #04/05/2008# WHERE Compte = '411000' AND "
                           "[Date] >= #03/01/2008#"));
    struct Cas
    {
        bool lettrees, nonLettrees;
        int lignes411;
    };
    // The two March lines of 411000 show whenever the non-lettered box is ticked, and vanish when
    // only the lettered one is.
    for (const Cas& x : { Cas { true, true, 2 }, Cas { false, true, 2 }, Cas { true, false, 0 } }) {
        CriteresGrandLivre c = marsGrandLivre(0);
        c.lettrees = x.lettrees;
        c.nonLettrees = x.nonLettrees;
        // The bar in the filter matters: "411000" alone would also match the rows of 411000001.
        EXPECT_EQ(lignes(c).filter(QStringLiteral("411000|")).size(), x.lignes411) << x.lettrees << x.nonLettrees;
    }
    // Moved to 20 March, the lettering falls within the period and the answers are reversed: two
    // lines as lettered, none as non-lettered.
    execute(QStringLiteral("UPDATE Ecritures SET DateLett = #03/20/2008# WHERE CarLett = 'AAA'"));
    CriteresGrandLivre c = marsGrandLivre(0);
    c.nonLettrees = false;
    EXPECT_EQ(lignes(c).filter(QStringLiteral("411000|")).size(), 2) << "lettered within the period";
    c.nonLettrees = true;
    c.lettrees = false;
    EXPECT_EQ(lignes(c).filter(QStringLiteral("411000|")).size(), 0);
}

TEST_F(GrandLivre, LesEtatsChoisisEtLaColonneEtat)
{
    CriteresGrandLivre c = marsGrandLivre(0);
    c.brouillards = true;
    EXPECT_EQ(lignes(c).filter(QStringLiteral("411000|")).size(), 3) << "the draft sale joins";
    statements::OptionsNouvelleRequete o;
    // Asks the query for the extra column Etat, which is read by name below.
    o.etats = true;
    QStringList etats;
    dao::Recordset rs = db().OpenRecordset(statements::GetNewRequete(c, o).value_or(QString()), dao::dbOpenSnapshot);
    for (; !rs.Eof(); rs.MoveNext())
        etats << vb::CStr(rs(QStringLiteral("Etat")).Value());
    rs.Close();
    // The first three states belong to 411000, whose draft comes last, and the last two to
    // 411000001.
    EXPECT_EQ(etats, (QStringList { "V", "V", "B", "V", "V" }));
}

TEST_F(GrandLivre, LeReportDOuvertureVientDeLExerciceDuPremierJour)
{
    struct Cas
    {
        const char* du;
        double report411;
    };
    // From 1 March the opening is January's 240. From 1 January nothing precedes the first day, so
    // it is 0. From 15 March it is 240 again, since the sale of 120 and the payment of 120 cancel
    // out: 240 + 120 - 120.
    for (const Cas& x : { Cas { "01/03/2008", 240 }, Cas { "01/01/2008", 0 }, Cas { "15/03/2008", 240 } }) {
        CriteresGrandLivre c = marsGrandLivre(0);
        c.du.texte = QString::fromLatin1(x.du);
        statements::GrandLivre g(c);
        ASSERT_TRUE(g.Prepare());
        EXPECT_EQ(g.GetReport(QStringLiteral("411000")).toDouble(), x.report411) << x.du;
        // This function works from the criteria alone, without a prepared ledger, and must give
        // the same opening as GetReport.
        EXPECT_EQ(statements::SoldeOuvertureCompte(c, QStringLiteral("411000")).toDouble(), x.report411) << x.du;
    }
    // 15/03: the sale of the 5th and the payment of the 12th are in the opening.
    CriteresGrandLivre c = marsGrandLivre(0);
    c.du.texte = QStringLiteral("15/03/2008");
    statements::GrandLivre g(c);
    ASSERT_TRUE(g.Prepare());
    // Of March's 372 on this account, 360 precede the 15th; the remaining 12 belong to the period
    // itself and stay out of the opening.
    EXPECT_EQ(g.GetReport(QStringLiteral("411000001")).toDouble(), 360);
    // The account is compared as a plain value, quotes included. It matches no account, and an
    // account without an opening gives 0.
    EXPECT_EQ(g.GetReport(QStringLiteral("4'; DROP TABLE Ecritures; --")).toDouble(), 0);
    EXPECT_EQ(statements::SoldeOuvertureCompte(c, QStringLiteral("4' OR ''='")).toDouble(), 0) << "a parameter, never pasted";
    // No fiscal year holds the day: nothing brought forward.
    c.du.texte = QStringLiteral("01/03/2009");
    c.au.texte = QStringLiteral("31/03/2009");
    // The "?" would show a refusal. A day outside every fiscal year is accepted and gives an empty
    // query, so callers must tell empty from absent.
    EXPECT_EQ(statements::RequeteSoldesOuverture(c).value_or(QStringLiteral("?")), QString());
}

TEST_F(GrandLivre, LesLignesDeReportComptentToujoursDansLOuverture)
{
    const long p = piece(QStringLiteral("VE"), 2008, 1, 1, { { "411000", 1000 }, { "706000", -1000 } }, 2);
    // Marks both lines of the voucher of 1 January as carry-forward lines, the kind that the
    // reports box hides.
    execute(QStringLiteral("UPDATE Ecritures SET FlReport = 2 WHERE Piece = %1").arg(p));
    CriteresGrandLivre c = marsGrandLivre(0);
    // The box only affects the lines listed. The opening still counts the carry-forward, 240 +
    // 1000 = 1240; leaving it out would falsify the account's balance.
    c.reports = false;
    statements::GrandLivre g(c);
    ASSERT_TRUE(g.Prepare());
    EXPECT_EQ(g.GetReport(QStringLiteral("411000")).toDouble(), 1240);
}

TEST_F(GrandLivre, UnCollectifOuvreLeGrandLivreAvecSesTotaux)
{
    // In Racines the part after the dash is excluded: every account starting with 411 except
    // 411000001, which leaves 411000 with 120 on each side.
    execute(QStringLiteral("INSERT INTO Collectifs (Code, Nom, Racines) VALUES ('CLI', 'Clients', '411-411000001')"));
    CriteresGrandLivre c = marsGrandLivre(0);
    c.collectif = QStringLiteral("CLI");
    const QStringList l = lignes(c);
    // Stops the test here if there are no rows, because first() must not be called on an empty
    // list.
    ASSERT_FALSE(l.isEmpty());
    EXPECT_EQ(l.first(), QStringLiteral("CLI|Clients|120|120")) << "the roots exclude the cumulated customer";
    statements::GrandLivre g(c);
    ASSERT_TRUE(g.Prepare());
    // The collective has its own opening under its code, here the 240 of its only account, 411000.
    EXPECT_EQ(g.soldesOuverture().value(QStringLiteral("CLI")).toDouble(), 240);
    // A code missing from the table is not refused. It opens the ledger under a default name with
    // both customers: 120 + 372 = 492 debit and 120 credit.
    c.collectif = QStringLiteral("ZZ");
    EXPECT_EQ(lignes(c).first(), QStringLiteral("ZZ|Collectif par défaut|492|120"));
}

TEST_F(GrandLivre, UnFiltreNEstQuUneCondition)
{
    CriteresGrandLivre c = marsGrandLivre(3);
    // The condition is added to the others: 9 of March's 14 validated lines belong to journal VE.
    c.filtre = QStringLiteral("Ecritures.Journal = 'VE'");
    EXPECT_EQ(lignes(c).size(), 9);
    // A semicolon followed by a second statement is not a condition, so both query builders refuse
    // the criteria.
    c.filtre = QStringLiteral("1=1; DELETE FROM Ecritures");
    QString erreur;
    EXPECT_FALSE(statements::GetNewRequete(c, {}, &erreur).has_value());
    EXPECT_FALSE(erreur.isEmpty());
    EXPECT_FALSE(statements::CreeRequete(c).has_value());
}

TEST_F(GrandLivre, LeGrandLivreClientsSImprimeAvecSesReportsEtSesTotaux)
{
    CriteresGrandLivre c = marsGrandLivre(0);
    c.cumules = true;
    statements::GrandLivre g(c);
    ASSERT_TRUE(g.Imprime(1, QStringLiteral("I")));
    const QStringList t = textes();
    EXPECT_TRUE(t.contains(QStringLiteral("Grand Livre Clients")));
    EXPECT_TRUE(t.contains(QStringLiteral("Boulangerie Martin")));
    EXPECT_TRUE(t.contains(QStringLiteral("Cumul 411000001 Mois : 03/2008")));
    EXPECT_FALSE(t.contains(QStringLiteral("Ligne 411000001")));
    // Reads the single text after the first "Report", the opening of 411000.
    EXPECT_EQ(apres(QStringLiteral("Report"), 1), QStringList { montantEdite(240) });
    // The totals cover the period's movements only, 120 + 372 debit and 120 credit; the opening of
    // 240 is not added in.
    EXPECT_EQ(apres(QStringLiteral("Total général")), (QStringList { montantEdite(492), montantEdite(120) }));
    EXPECT_TRUE(ecran->boites().isEmpty());
}

TEST_F(GrandLivre, ChaqueModeleDuGrandLivreSImprime)
{
    struct Cas
    {
        const char* code;
        int variante;
        double debit, credit;
    };
    // The two general models must print all of March's validated vouchers, 1212 on each side,
    // while the bank ledger has only the debit of 120 on 512000.
    for (const Cas& x : { Cas { "GDLIVREGEN", 3, 1212, 1212 }, Cas { "GDL1", 3, 1212, 1212 }, Cas { "GDLIVRE", 5, 120, 0 } }) {
        // Clears the texts of the previous model; otherwise the search for "Total général" would
        // find the earlier total first.
        fabrique.journal.evenements.clear();
        statements::GrandLivre g(marsGrandLivre(x.variante));
        ASSERT_TRUE(g.Imprime(1, QStringLiteral("I"), QString::fromLatin1(x.code))) << x.code;
        EXPECT_EQ(apres(QStringLiteral("Total général")),
            (QStringList { montantEdite(x.debit), montantEdite(x.credit) }))
            << x.code;
    }
    // The journal now holds only the last model's pages, so this title check depends on the bank
    // ledger staying last in the list.
    EXPECT_TRUE(textes().contains(QStringLiteral("Livre de Banque")));
}

TEST_F(GrandLivre, LeGrandLivreHistoriqueLitLesTablesDeLAnnéePassee)
{
    // Access reads #02/01/2008# as 1 February, so January alone is copied, vouchers and lines
    // both. Its sales of 240 and the 60 of journal AC make the 300 expected.
    execute(QStringLiteral("INSERT INTO HEcrEnt SELECT * FROM EcrEnt WHERE [Date] < #02/01/2008#"));
    execute(QStringLiteral("INSERT INTO HEcritures SELECT * FROM Ecritures WHERE [Date] < #02/01/2008#"));
    CriteresGrandLivre c;
    c.typeEdition = 6;
    c.du.texte = QStringLiteral("01/01/2008");
    c.au.texte = QStringLiteral("31/01/2008");
    statements::GrandLivre g(c);
    ASSERT_TRUE(g.Imprime(1, QStringLiteral("I")));
    EXPECT_EQ(apres(QStringLiteral("Total général")), (QStringList { montantEdite(300), montantEdite(300) }));
}

TEST_F(GrandLivre, RienASelectionnerLeDitEtNImprimeRien)
{
    CriteresGrandLivre c = marsGrandLivre(0);
    c.comptes = QStringLiteral("999*");
    statements::GrandLivre g(c);
    // An empty selection is not an error of the query: Imprime returns false after a single
    // message box, and no page is started.
    EXPECT_FALSE(g.Imprime(1, QStringLiteral("I")));
    EXPECT_EQ(textesBoites(), QStringList { QStringLiteral("Aucune donnée correspondant aux\ncritères sélectionnés n'a été trouvée.") });
    EXPECT_EQ(fabrique.journal.nombre(QStringLiteral("page")), 0);
}

TEST_F(GrandLivre, LeReportDOuvertureLitLesLignesDeLAncienneForme)
{
    // The condition covers exactly the lines that make up the opening of 411000 on 1 March, so the
    // older form of those lines must still add up to 240 by both routes.
    ancienneForme(QStringLiteral("Compte = '411000' AND [Date] < #03/01/2008#"));
    CriteresGrandLivre c = marsGrandLivre(0);
    statements::GrandLivre g(c);
    ASSERT_TRUE(g.Prepare());
    EXPECT_EQ(g.GetReport(QStringLiteral("411000")).toDouble(), 240);
    EXPECT_EQ(statements::SoldeOuvertureCompte(c, QStringLiteral("411000")).toDouble(), 240);
}

} // namespace
