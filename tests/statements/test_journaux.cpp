// The journal editions: the recapitulation and its root totals, the printed, lettered and
// carry-forward boxes, the printed mark of the vouchers, the centralising journals and the free
// editions, printed by the shipped models on the company's vouchers.

#include "platform/vb/format.h"
#include "statements/journaux.h"
#include "statements/libre.h"
#include "tests/statements/societe_editions.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using statements::CriteresJournaux;
using statements::LigneRecap;

// Checks the journal editions from the arithmetic of the root totals up to the printed pages. The
// recapitulation is tested alone on a map of accounts; the journals, centralising journals and
// free edition run on the company's database. Printing a journal changes the data, since it marks
// its vouchers as printed, and a later run in the same test may select on that mark, so the order
// of the runs matters there. Expected totals rest on the fixture's validated vouchers: 300 in
// January and 1212 in March.
CriteresJournaux marsJournaux()
{
    CriteresJournaux c;
    c.du.texte = QStringLiteral("01/03/2008");
    c.au.texte = QStringLiteral("31/03/2008");
    return c;
}

// A row with an empty racine is an account, otherwise it is a root's total; the prefix "Racine "
// keeps the two apart in the compared lists.
QStringList texteRecap(const QList<LigneRecap>& r)
{
    QStringList t;
    for (const LigneRecap& l : r)
        t << (l.racine.isEmpty() ? l.compte : QStringLiteral("Racine ") + l.racine)
                + QStringLiteral(" %1/%2").arg(l.debit.toDouble()).arg(l.credit.toDouble());
    return t;
}

TEST(Recapitulation, LesRacinesSeFermentApresLeurDernierCompteLesPlusLonguesDAbord)
{
    // The map sorts accounts as text, so those sharing a root are neighbours and a root can close
    // as soon as the next account no longer starts with it.
    QMap<QString, std::pair<vb::Currency, vb::Currency>> comptes;
    auto ajoute = [&comptes](const char* c, double d, double k) {
        comptes.insert(QString::fromLatin1(c), { vb::Currency::fromDouble(d), vb::Currency::fromDouble(k) });
    };
    ajoute("401000", 0, 60);
    ajoute("401100", 0, 600);
    ajoute("411000", 120, 120);
    ajoute("512000", 120, 0);
    // The index is the length of the root, so longueurs[2] asks for totals on two characters. With
    // none set, only the accounts come back.
    std::array<bool, 10> longueurs {};
    EXPECT_EQ(texteRecap(statements::Recapitulation(comptes, longueurs)),
        (QStringList { "401000 0/60", "401100 0/600", "411000 120/120", "512000 120/0" }));
    longueurs[2] = true;
    longueurs[4] = true;
    // Root 4010 closes when 401100 arrives, but 40 stays open. After 401100, 4011 closes first and
    // then 40, with 60 + 600 = 660.
    EXPECT_EQ(texteRecap(statements::Recapitulation(comptes, longueurs)),
        (QStringList { "401000 0/60", "Racine 4010 0/60", "401100 0/600", "Racine 4011 0/600",
            "Racine 40 0/660", "411000 120/120", "Racine 4110 120/120", "Racine 41 120/120", "512000 120/0",
            "Racine 5120 120/0", "Racine 51 120/0" }));
    longueurs[4] = false;
    longueurs[1] = true;
    // Root 4 closes after 41 and takes in both its two-character roots: 120 debit, and 660 + 120 =
    // 780 credit.
    EXPECT_EQ(texteRecap(statements::Recapitulation(comptes, longueurs)).filter(QStringLiteral("Racine")),
        (QStringList { "Racine 40 0/660", "Racine 41 120/120", "Racine 4 120/780", "Racine 51 120/0",
            "Racine 5 120/0" }));
}

class Journaux : public SocieteEditions
{
protected:
    // Counts in the current year's vouchers only; the history has its own table and its own marks.
    long editees() { return nombre(QStringLiteral("EcrEnt WHERE Edit <> 0")); }
};

TEST_F(Journaux, LeJournalSImprimeAvecLeRecapitulatifDesRacines)
{
    CriteresJournaux c = marsJournaux();
    c.recap[2] = true;
    statements::EditionJournaux j(c);
    ASSERT_TRUE(j.Imprime(1, QStringLiteral("I")));
    const QStringList t = textes();
    EXPECT_TRUE(t.contains(QStringLiteral("Journal")));
    EXPECT_EQ(
        apres(QStringLiteral("Total général")), (QStringList { montantEdite(1212), montantEdite(1212) }));
    EXPECT_EQ(apres(QStringLiteral("Racine 40")), (QStringList { montantEdite(0), montantEdite(600) }));
    // The debit of 492 is 120 on 411000 plus 372 on 411000001; the credit is the payment of 120.
    EXPECT_EQ(apres(QStringLiteral("Racine 41")), (QStringList { montantEdite(492), montantEdite(120) }));
    // The account number is also printed in the journal's own lines, so the last occurrence is the
    // one in the recapitulation, where its lines are totalled: 360 + 12.
    EXPECT_EQ(
        apresDernier(QStringLiteral("411000001")), (QStringList { montantEdite(372), montantEdite(0) }));
    EXPECT_TRUE(ecran->boites().isEmpty());
}

TEST_F(Journaux, SansCaseRecapitulatifAucunTotalDeRacine)
{
    statements::EditionJournaux j(marsJournaux());
    // The criteria leave every root length unticked, so the recapitulation's heading must be
    // missing too, not just its totals.
    ASSERT_TRUE(j.Imprime(1, QStringLiteral("I")));
    EXPECT_TRUE(textes().filter(QStringLiteral("Racine")).isEmpty());
    EXPECT_FALSE(textes().contains(QStringLiteral("Récapitulatif des comptes")));
}

TEST_F(Journaux, UnJournalImprimeMarqueSesPiecesEditees)
{
    // The PDF goes to a temporary folder that Qt deletes when the test ends.
    QTemporaryDir dossier;
    CriteresJournaux c = marsJournaux();
    c.journaux = QStringLiteral("VE");
    statements::EditionJournaux j(c);
    ASSERT_TRUE(j.Imprime(1, QStringLiteral("P"), dossier.filePath(QStringLiteral("EdJourn.pdf"))));
    EXPECT_EQ(editees(), 3) << "the three validated sales of March, not the draft nor January";

    // Only the vouchers not printed yet: nothing left in VE; in every journal, the others.
    CriteresJournaux n = marsJournaux();
    // Unticked, this box leaves out the vouchers already marked, so the result depends on the VE
    // run above.
    n.editees = false;
    statements::EditionJournaux k(n);
    QString message;
    ASSERT_TRUE(k.Prepare(&message)) << message.toStdString();
    // Forgets the first run's texts, whose own "Total général" would otherwise be found first.
    fabrique.journal.evenements.clear();
    ASSERT_TRUE(k.Imprime(1, QStringLiteral("I")));
    // What remains of March without VE: 1212 - 492 = 720, that is 600 in AC and 120 in BQ.
    EXPECT_EQ(apres(QStringLiteral("Total général")), (QStringList { montantEdite(720), montantEdite(720) }));
    n.journaux = QStringLiteral("VE");
    statements::EditionJournaux vide(n);
    // The three sales are already marked, so nothing is left in VE: the run returns false and
    // reports it in a message box.
    EXPECT_FALSE(vide.Imprime(1, QStringLiteral("I")));
    EXPECT_EQ(textesBoites().value(0), QStringLiteral("Aucune donnée correspondant aux\ncritères sélectionnés n'a été trouvée."));
    // The second run marked its two vouchers as well, 3 + 2 = 5, and the empty run added none.
    EXPECT_EQ(editees(), 5);
}

TEST_F(Journaux, LesCasesLettreesEtReportsChoisissentLesLignes)
{
    const long p = piece(QStringLiteral("VE"), 2008, 3, 1, { { "411000", 7 }, { "706000", -7 } }, 2);
    execute(QStringLiteral("UPDATE Ecritures SET FlReport = 2 WHERE Piece = %1").arg(p));
    // Letters every line of 411000, the one just entered included, on 12 March, within the period.
    execute(QStringLiteral("UPDATE Ecritures SET CarLett = 'AAA', DateLett = #03/12/2008# WHERE Compte = '411000'"));
    struct Cas
    {
        const char* nom;
        bool lettrees, nonLettrees, reports;
        int lignes;
    };
    // March has 14 validated lines, and the new voucher makes 16. Three of them are on 411000 and
    // lettered, which leaves 13 without them and 3 alone. Without the two carry-forward lines
    // there are 14.
    const Cas cas[] = {
        { "Tout", true, true, true, 16 },
        { "SansLettrees", false, true, true, 13 },
        { "LettreesSeules", true, false, true, 3 },
        { "SansReports", true, true, false, 14 },
    };
    for (const Cas& x : cas) {
        CriteresJournaux c = marsJournaux();
        c.lettrees = x.lettrees;
        c.nonLettrees = x.nonLettrees;
        c.reports = x.reports;
        statements::EditionJournaux j(c);
        ASSERT_TRUE(j.Prepare()) << x.nom;
        QList<vb::Variant> a;
        // The edition hands over its query through the same entry point that answers ESTOK, so the
        // test sees the lines as the edition selects them.
        const QString sql = vb::CStr(j.Proprietaire(QStringLiteral("MYSQL"), a));
        int imprimees = 0;
        dao::Recordset rs = db().OpenRecordset(sql, dao::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext()) {
            QList<vb::Variant> n { rs(QStringLiteral("Numero")).Value() };
            // A row of the query counts only if ESTOK accepts its Numero, so the number of rows
            // read is not itself the number of lines printed.
            imprimees += vb::CBool(j.Proprietaire(QStringLiteral("ESTOK"), n)) ? 1 : 0;
        }
        rs.Close();
        EXPECT_EQ(imprimees, x.lignes) << x.nom;
    }
}

TEST_F(Journaux, LHistoriqueLitLesPiecesDeLAnneePassee)
{
    execute(QStringLiteral("INSERT INTO HEcrEnt SELECT * FROM EcrEnt WHERE [Date] < #02/01/2008#"));
    execute(QStringLiteral("INSERT INTO HEcritures SELECT * FROM Ecritures WHERE [Date] < #02/01/2008#"));
    // No dates are typed, and both January vouchers placed in the history are still printed.
    CriteresJournaux c;
    c.historique = true;
    statements::EditionJournaux j(c);
    ASSERT_TRUE(j.Imprime(1, QStringLiteral("I")));
    EXPECT_EQ(apres(QStringLiteral("Total général")), (QStringList { montantEdite(300), montantEdite(300) }));
    // The printed marks go to the history's vouchers, one in VE and one in AC.
    EXPECT_EQ(nombre(QStringLiteral("HEcrEnt WHERE Edit <> 0")), 2);
}

TEST_F(Journaux, LeCentralisateurTotaliseChaqueJournalMoisParMois)
{
    statements::CriteresCentralisateur c;
    c.du.texte = QStringLiteral("03/08");
    c.au.texte = QStringLiteral("01/08"); // typed backwards: swapped
    statements::JournauxCentralisateurs j(c);
    ASSERT_TRUE(j.Prepare());
    QStringList lignes;
    dao::Recordset rs = db().OpenRecordset(j.requete(), dao::dbOpenSnapshot);
    for (; !rs.Eof(); rs.MoveNext())
        lignes << QStringLiteral("%1 %2 %3/%4")
                      .arg(vb::CStr(rs(QStringLiteral("Journal")).Value()), vb::CStr(rs(QStringLiteral("Mois")).Value()))
                      .arg(core::ValNum(rs(QStringLiteral("Débit")).Value()))
                      .arg(core::ValNum(rs(QStringLiteral("Crédit")).Value()));
    rs.Close();
    // Rows are sorted by journal and then by month, and February is absent because a month without
    // vouchers gives no row.
    EXPECT_EQ(lignes, (QStringList { "AC 01/2008 60/60", "AC 03/2008 600/600", "BQ 03/2008 120/120", "VE 01/2008 240/240",
                          "VE 03/2008 492/492" }));
    ASSERT_TRUE(j.Imprime(1, QStringLiteral("I")));
    EXPECT_TRUE(textes().contains(QStringLiteral("Journal centralisateur")));
    // Covers the whole period, 300 for January plus 1212 for March.
    EXPECT_EQ(
        apres(QStringLiteral("Total général")), (QStringList { montantEdite(1512), montantEdite(1512) }));
    // The first journal total on the pages is that of AC, 60 + 600 = 660.
    EXPECT_EQ(
        apres(QStringLiteral("Total du journal")), (QStringList { montantEdite(660), montantEdite(660) }));
}

// The centralising journals of the closed year read its tables only: January, moved into the
// history, is totalled there, and March's vouchers of the current year are not.
TEST_F(Journaux, LeCentralisateurHistoriqueNeLitQueLAnneeClose)
{
    execute(QStringLiteral("INSERT INTO HEcrEnt SELECT * FROM EcrEnt WHERE [Date] < #02/01/2008#"));
    execute(QStringLiteral("INSERT INTO HEcritures SELECT * FROM Ecritures WHERE [Date] < #02/01/2008#"));
    statements::CriteresCentralisateur c;
    c.historique = true;
    // The period runs to March although the history holds January only; reading the current year's
    // tables as well would bring March's 1212 into the total.
    c.du.texte = QStringLiteral("01/08");
    c.au.texte = QStringLiteral("03/08");
    statements::JournauxCentralisateurs j(c);
    ASSERT_TRUE(j.Imprime(1, QStringLiteral("I")));
    EXPECT_EQ(apres(QStringLiteral("Total général")), (QStringList { montantEdite(300), montantEdite(300) }));
    EXPECT_TRUE(textes().contains(QStringLiteral("01/2008"))) << textes().join(u'|').toStdString();
    EXPECT_FALSE(textes().contains(QStringLiteral("03/2008"))) << textes().join(u'|').toStdString();
}

TEST_F(Journaux, LEditionLibreDExempleListeLePlanComptable)
{
    statements::EditionLibre l;
    ASSERT_TRUE(l.Imprime(1, QStringLiteral("I")));
    EXPECT_TRUE(textes().contains(QStringLiteral("Edition libre")));
    EXPECT_TRUE(textes().contains(QStringLiteral("411000001")));
    EXPECT_TRUE(textes().contains(QStringLiteral("Régime fiscal : N"))) << "the company's field by its display name";
    // The count is of the chart's accounts, nine in this company, whether or not they have lines.
    EXPECT_EQ(apres(QStringLiteral("Nombre de comptes"), 1), QStringList { QStringLiteral("9") });
    // With the chart emptied, the same object is run again and must read the table afresh: no
    // rows, so it returns false with the usual message.
    execute(QStringLiteral("DELETE FROM PlanCp"));
    fabrique.journal.evenements.clear();
    EXPECT_FALSE(l.Imprime(1, QStringLiteral("I")));
    EXPECT_EQ(textesBoites().value(0), QStringLiteral("Aucune donnée correspondant aux\ncritères sélectionnés n'a été trouvée."));
}

} // namespace
