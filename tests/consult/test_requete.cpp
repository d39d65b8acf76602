// The consultation's query: its texts for the criteria, and each run on a small company with
// lines of the open years and archived lines.

#include "tests/consult/societe_consult.h"

#include "platform/vb/nombres.h"

#include <QStringList>

using consult::ConstruitRequete;
using consult::Criteres;

namespace {

// Fixed years for the tests on the query's text, which need no company. Dates before 01/01/2007
// belong to the archived lines.
consult::Exercices exercicesFixes()
{
    return { vb::Variant(vb::DateSerial(2007, 1, 1)), 2 };
}

// Takes the criteria by value because ClauseWhere can rewrite their dates; the caller's copy stays
// as it was.
QString where(Criteres c)
{
    return consult::ClauseWhere(c, exercicesFixes());
}

// Dates are text as typed, day first. An empty string sets no condition.
Criteres criteres(const QString& du = QString(), const QString& au = QString(), const QString& compte = QString())
{
    Criteres c;
    c.dateDebut = du;
    c.dateFin = au;
    c.compte = compte;
    return c;
}

} // namespace

TEST(RequeteConsultation, ExempleDuCompteSurUneAnnee)
{
    // The typed day/month/year becomes the month-first literal of the SQL: 31/12/2008 gives
    // #12/31/2008#.
    EXPECT_EQ(where(criteres(QStringLiteral("01/01/2008"), QStringLiteral("31/12/2008"), QStringLiteral("401000000"))),
        QStringLiteral("WHERE  (Ecr.Date between #01/01/2008# AND #12/31/2008#) AND Ecr.Compte ='401000000' "));
}

TEST(RequeteConsultation, ConditionsSelonLesCriteres)
{
    // regle alters default criteria, so each case states just what it changes. By default lettered
    // and unlettered lines are both wanted, which adds no condition.
    struct Cas
    {
        const char* nom;
        std::function<void(Criteres&)> regle;
        QString attendu;
    };
    // The tolerance counts by its absolute value: 100 with 2 or -2 gives 98 to 102. An amount of 0
    // sets no condition, even with a tolerance. In text, an apostrophe is doubled; in a reference
    // pattern # is bracketed to be taken literally, while * stays a wildcard, so F'A#* becomes
    // 'F''A[#]*'.
    const QList<Cas> cas {
        { "rien", [](Criteres&) { }, QString() },
        { "date seule", [](Criteres& c) { c.dateDebut = QStringLiteral("15/03/07"); },
            QStringLiteral("WHERE  (Ecr.Date >= #03/15/2007#)") },
        { "memes dates", [](Criteres& c) { c.dateDebut = c.dateFin = QStringLiteral("15/03/2007"); },
            QStringLiteral("WHERE  (Ecr.Date = #03/15/2007#)") },
        { "journal", [](Criteres& c) { c.journal = QStringLiteral("VE"); }, QStringLiteral("WHERE  Ecr.Journal ='VE' ") },
        { "apostrophe", [](Criteres& c) { c.compte = QStringLiteral("4'1"); }, QStringLiteral("WHERE  Ecr.Compte ='4''1' ") },
        { "reference jokers", [](Criteres& c) { c.reference = QStringLiteral("F'A#*"); },
            QStringLiteral("WHERE  Ecr.Reference Like 'F''A[#]*'") },
        { "non lettrees", [](Criteres& c) { c.lettree = false; }, QStringLiteral("WHERE  Ecr.CarLett = \"\" ") },
        { "lettrees code", [](Criteres& c) { c.nonLettree = false; c.carLett = QStringLiteral("A*"); },
            QStringLiteral("WHERE  Ecr.CarLett Like 'A*'") },
        { "lettrees", [](Criteres& c) { c.nonLettree = false; }, QStringLiteral("WHERE  Ecr.CarLett <>\"\" ") },
        { "les deux code", [](Criteres& c) { c.carLett = QStringLiteral("A*"); },
            QStringLiteral("WHERE  (Ecr.CarLett Like 'A*' or  Ecr.CarLett = \"\") ") },
        { "montant tolerance", [](Criteres& c) { c.montant = QStringLiteral("100"); c.tolerance = QStringLiteral("2"); },
            QStringLiteral("WHERE  Ecr.Montant >= 98 AND Ecr.Montant<= 102 ") },
        { "tolerance negative", [](Criteres& c) { c.montant = QStringLiteral("100"); c.tolerance = QStringLiteral("-2"); },
            QStringLiteral("WHERE  Ecr.Montant >= 98 AND Ecr.Montant<= 102 ") },
        { "montant decimal", [](Criteres& c) { c.montant = QStringLiteral("100,5"); },
            QStringLiteral("WHERE  Ecr.Montant >= 100.5 AND Ecr.Montant<= 100.5 ") },
        { "montant nul", [](Criteres& c) { c.montant = QStringLiteral("0"); c.tolerance = QStringLiteral("5"); }, QString() },
    };
    for (const Cas& k : cas) {
        Criteres c;
        k.regle(c);
        EXPECT_EQ(where(c), k.attendu) << k.nom;
    }
}

TEST(RequeteConsultation, DatesInverseesEchangeesDansLesChamps)
{
    Criteres c = criteres(QStringLiteral("31/12/2007"), QStringLiteral("01/01/2007"));
    // Calls ClauseWhere directly, not through where(), because the exchange must be seen in the
    // caller's own fields.
    EXPECT_EQ(consult::ClauseWhere(c, exercicesFixes()),
        QStringLiteral("WHERE  (Ecr.Date between #01/01/2007# AND #12/31/2007#)"));
    EXPECT_EQ(c.dateDebut, QStringLiteral("01/01/2007"));
    EXPECT_EQ(c.dateFin, QStringLiteral("31/12/2007"));
}

TEST(RequeteConsultation, BranchesEtClauseDeTri)
{
    // courante and archive tell which parts the query must read: the open years, the archived
    // lines, or both joined by UNION ALL.
    struct Cas
    {
        QString du, au, code;
        bool courante, archive;
        QString clause;
    };
    // A start before 01/01/2007, or none, brings in the archived part; an end from that day on, or
    // none, brings in the current one. From 01/01/2006 to 31/12/2006 just the archive is read. The
    // code picks the leading sort field, the account when it is empty. Over both parts the sort
    // shortens to that field and the number.
    const QList<Cas> cas {
        { "01/01/2007", "31/12/2007", "", true, false, "Order by  Ecr.Compte, Ecr.date, Ecr.reference, Ecr.numero" },
        { "01/01/2006", "31/12/2007", "", true, true, "Order by  Ecr.Compte, Ecr.numero " },
        { "01/01/2006", "31/12/2006", "J", false, true, "Order by  ecr.Journal, Ecr.date, Ecr.piece, Ecr.numero" },
        { "", "", "J", true, true, "Order by  Ecr.journal, Ecr.numero " },
        { "", "", "D", true, true, "Order by  Ecr.Date, Ecr.numero " },
        { "01/02/2007", "", "R", true, false, "Order by  Ecr.Reference, Ecr.date, Ecr.numero " },
        { "", "31/12/2008", "R", true, true, "Order by  Ecr.Reference, Ecr.numero " },
    };
    for (const Cas& k : cas) {
        Criteres c = criteres(k.du, k.au);
        const consult::Requete r = ConstruitRequete(c, exercicesFixes(), {}, k.code);
        EXPECT_EQ(r.courante, k.courante) << k.du.toStdString();
        EXPECT_EQ(r.archive, k.archive) << k.du.toStdString();
        // The union must appear exactly when both parts are read; a single part stands as a plain
        // SELECT.
        EXPECT_EQ(r.texte.contains(QStringLiteral(" UNION ALL ")), k.courante && k.archive);
        EXPECT_EQ(r.clauseTri, k.clause) << k.du.toStdString();
        EXPECT_EQ(r.texte.contains(QStringLiteral("FROM Hecritures As Ecr INNER JOIN HEcrEnt As Ent")), k.archive);
        EXPECT_EQ(r.texte.contains(QStringLiteral("FROM Ecritures As Ecr INNER JOIN EcrEnt As Ent")), k.courante);
    }
    Criteres vide;
    // With no criteria, nothing may follow the join as a WHERE, in either part of the union.
    EXPECT_FALSE(ConstruitRequete(vide, exercicesFixes(), {}, {}).texte.contains(QStringLiteral("Ent.Piece WHERE")));
}

TEST(RequeteConsultation, ChampsSupplementairesVidesDansLaPartieArchivee)
{
    Criteres c;
    const consult::Requete sans = ConstruitRequete(c, exercicesFixes(), {}, {});
    // Without extra fields the computed columns come straight after Ecr.*, with no stray comma or
    // blank column.
    EXPECT_TRUE(sans.texte.contains(QStringLiteral("UNION ALL SELECT Ecr.*, iif (Ecr.Sens=1,")));
    // Two more names than the query takes: the tenth is followed directly by the computed columns,
    // and the eleventh is dropped.
    QStringList douze;
    for (int i = 1; i <= 12; ++i) douze << QStringLiteral("Sup%1").arg(i);
    const consult::Requete avec = ConstruitRequete(c, exercicesFixes(), douze, {});
    // Keeps what follows the first UNION ALL, that is the archived part. There the extra fields
    // become blank text under the same names, since both sides of a union need the same number of
    // columns.
    const QString archive = avec.texte.section(QStringLiteral(" UNION ALL "), 1);
    EXPECT_TRUE(archive.startsWith(QStringLiteral("SELECT Ecr.*, '' AS [Sup1], '' AS [Sup2], ")));
    EXPECT_TRUE(archive.contains(QStringLiteral("'' AS [Sup10], iif")));
    EXPECT_FALSE(archive.contains(QStringLiteral("Sup11")));
}

TEST(RequeteConsultation, TriParEnTete)
{
    using consult::ClauseTriEntete;
    // These headers give no sort clause at all, so a caller must test the result before using it.
    for (const char* id : { "SOLDE", "SOLDECUM", "INFO" })
        EXPECT_FALSE(ClauseTriEntete(QString::fromLatin1(id), QString(), true, false).has_value()) << id;
    // The third argument chooses ascending order; false adds DESC, to the first field alone. The
    // fourth is true for a query over both parts, and then the secondary fields are left out:
    // JOURNAL loses its date and piece. DEBIT is sorted by its bare name, without the Ecr. prefix.
    EXPECT_EQ(*ClauseTriEntete(QStringLiteral("JOURNAL"), QStringLiteral("Journal"), true, false),
        QStringLiteral(" Order by  Ecr.Journal, Ecr.date, Ecr.piece"));
    EXPECT_EQ(*ClauseTriEntete(QStringLiteral("JOURNAL"), QStringLiteral("Journal"), false, true),
        QStringLiteral(" Order by  Ecr.journal  DESC"));
    EXPECT_EQ(*ClauseTriEntete(QStringLiteral("COMPTE"), QStringLiteral("compte"), false, false),
        QStringLiteral(" Order by  Ecr.Compte  DESC ,Ecr.date"));
    EXPECT_EQ(*ClauseTriEntete(QStringLiteral("LIBM"), QStringLiteral("Libmanu"), true, true),
        QStringLiteral(" Order by  Ecr.Libmanu"));
    EXPECT_EQ(*ClauseTriEntete(QStringLiteral("DEBIT"), QStringLiteral("Debit"), false, true),
        QStringLiteral(" Order by  Debit  DESC"));
}

TEST(RequeteConsultation, TableTemporaireDuPoste)
{
    // Set before the query is built, because the name of the temporary table ends with this
    // number: 07 gives TempoConsult07.
    core::programme().NumPoste = QStringLiteral("07");
    Criteres c = criteres(QStringLiteral("01/01/2007"), QStringLiteral("31/12/2007"));
    // The last argument turns the query into one that writes its rows to that table, through an
    // INTO placed before FROM.
    const consult::Requete r = ConstruitRequete(c, exercicesFixes(), {}, {}, std::nullopt, true);
    EXPECT_EQ(consult::TableTemporaire(), QStringLiteral("TempoConsult07"));
    EXPECT_TRUE(r.texte.contains(QStringLiteral("AS Info INTO TempoConsult07 FROM Ecritures")));
    // programme() is shared by the whole process, so the number must not stay at 07 for the tests
    // that follow.
    core::programme().NumPoste = QStringLiteral("01");
}

// ---------------------------------------------------------------- runs on a company

class ConsultationSurSociete : public SocieteConsult
{
protected:
    // Leaves two archived vouchers of 2006, with two lines each, and two invoices of 2007, with
    // three lines each. On account 411000 the debits are 50, 30, 120 and 120. The renumbering
    // comes last because it has to find the invoices already there.
    void SetUp() override
    {
        SocieteConsult::SetUp();
        plan();
        archive(1, 6, 50);
        archive(2, 9, 30, QStringLiteral("L'AR"));
        facture(vb::Variant(vb::DateSerial(2007, 2, 10)));
        facture(vb::Variant(vb::DateSerial(2007, 5, 10)), nullptr, QStringLiteral("FA2"));
        renumeroteCourantes();
    }

    struct Rangee
    {
        QString compte, reference;
        double debit, credit, solde;
        QString info;
    };
    // Runs the query with its own sort and copies the rows out, so that the recordset is closed
    // before the test looks at them. The criteria are a copy, so a test can go on changing its own
    // between calls.
    QList<Rangee> rangees(Criteres c, const QString& code = QString())
    {
        const consult::Requete r = ConstruitRequete(c, exercices(), {}, code);
        dao::Recordset rs = ouvre(r);
        QList<Rangee> liste;
        while (!rs.Eof()) {
            liste.append({ vb::CStr(rs(QStringLiteral("Compte")).Value()), vb::CStr(rs(QStringLiteral("Reference")).Value()),
                core::ValNum(rs(QStringLiteral("Debit")).Value()), core::ValNum(rs(QStringLiteral("Credit")).Value()),
                core::ValNum(rs(QStringLiteral("Solde")).Value()), vb::CStr(rs(QStringLiteral("Info")).Value()) });
            rs.MoveNext();
        }
        rs.Close();
        return liste;
    }
};

TEST_F(ConsultationSurSociete, DeuxExercicesEtSoldeCumule)
{
    Criteres c = criteres(QStringLiteral("01/01/2006"), QStringLiteral("31/12/2007"), QStringLiteral("411000"));
    const consult::Requete r = ConstruitRequete(c, exercices(), {}, {});
    // The balances below must run on from the archived lines into the current ones, so the test is
    // pointless unless both parts are read.
    ASSERT_TRUE(r.unionAvecArchives());
    dao::Recordset rs = ouvre(r);
    // Adds up the balances row by row: 50, then 50 + 30 = 80, then 200 and 320. The recordset
    // comes back to its first row, which lets it be walked again below.
    const QList<vb::Currency> soldes = consult::SoldesCumules(rs);
    QList<double> valeurs;
    for (const vb::Currency s : soldes) valeurs << s.toDouble();
    EXPECT_EQ(valeurs, (QList<double> { 50, 80, 200, 320 }));
    EXPECT_EQ(vb::CStr(rs(QStringLiteral("Compte")).Value()), QStringLiteral("411000")) << "back on the first row";
    // The second argument caps the number of rows added up.
    const QList<vb::Currency> deux = consult::SoldesCumules(rs, 2);
    EXPECT_EQ(deux.size(), 2);
    // Read as the grid asks: the same balances, the walk going only as far as the line asked.
    consult::SoldesProgressifs progressifs;
    progressifs.ouvre(rs, 3);
    EXPECT_EQ(progressifs.solde(2)->toDouble(), 80);
    EXPECT_EQ(progressifs.lus().size(), 2);
    EXPECT_EQ(progressifs.solde(3)->toDouble(), 200);
    EXPECT_EQ(progressifs.solde(1)->toDouble(), 50);
    EXPECT_FALSE(progressifs.solde(4).has_value()) << "beyond the maximum";
    progressifs.ouvre(rs);
    EXPECT_EQ(progressifs.solde(4)->toDouble(), 320);
    EXPECT_FALSE(progressifs.solde(5).has_value()) << "beyond the rows";
    // The reader works on rs, so it is closed first.
    progressifs.ferme();
    rs.Close();
}

TEST_F(ConsultationSurSociete, LigneAuCreditEtAncienneForme)
{
    Criteres c = criteres(QStringLiteral("01/01/2007"), QStringLiteral("31/12/2007"), QStringLiteral("706000"));
    const QList<Rangee> credit = rangees(c);
    ASSERT_EQ(credit.size(), 2);
    EXPECT_EQ(credit[0].debit, 0);
    EXPECT_EQ(credit[0].credit, 100);
    // The balance is debit less credit: 0 - 100 = -100.
    EXPECT_EQ(credit[0].solde, -100);
    // An older row: the same line stored with the other side and Signe -1 reads the same balance.
    ancienneForme(QStringLiteral("Compte = '706000' AND Reference = 'FA2'"));
    const QList<Rangee> ancienne = rangees(c);
    ASSERT_EQ(ancienne.size(), 2);
    // Within one account the rows are sorted by date, so index 1 is FA2 of May, the line just
    // rewritten.
    EXPECT_EQ(ancienne[1].solde, -100);
}

TEST_F(ConsultationSurSociete, LettrageSelonLesCoches)
{
    // Two of the six lines of 2007 are lettered, with codes that differ in their first letter so
    // that a pattern can tell them apart.
    execute(QStringLiteral("UPDATE Ecritures SET CarLett = 'AA' WHERE Compte = '411000' AND Reference = 'FA1'"));
    execute(QStringLiteral("UPDATE Ecritures SET CarLett = 'B' WHERE Compte = '706000' AND Reference = 'FA1'"));
    Criteres c = criteres(QStringLiteral("01/01/2007"), QStringLiteral("31/12/2007"));
    c.lettree = false;
    // The six lines less the two lettered ones.
    EXPECT_EQ(rangees(c).size(), 4);
    c.lettree = true;
    // While unlettered lines are also wanted, the pattern filters the lettered ones alone: four
    // unlettered lines plus AA make 5, and the line coded B drops out.
    c.carLett = QStringLiteral("A*");
    const QList<Rangee> mixte = rangees(c);
    EXPECT_EQ(mixte.size(), 5);
    for (const Rangee& l : mixte) EXPECT_NE(l.compte + l.reference, QStringLiteral("706000FA1"));
    c.nonLettree = false;
    c.carLett.clear();
    // With no code and unlettered lines excluded, any lettered line passes: AA and B.
    EXPECT_EQ(rangees(c).size(), 2);
}

TEST_F(ConsultationSurSociete, MontantAvecTolerance)
{
    Criteres c = criteres(QStringLiteral("01/01/2006"), QStringLiteral("31/12/2007"));
    // 98 with a tolerance of -2 accepts 96 to 100, bounds included, so the two lines of 100 match.
    // With a tolerance of 1 the range is 97 to 99 and nothing matches.
    c.montant = QStringLiteral("98");
    c.tolerance = QStringLiteral("-2");
    QStringList comptes;
    // One of the two columns is zero on each line, so their sum is the amount whichever side it is
    // on.
    for (const Rangee& l : rangees(c)) comptes << l.compte + u'/' + QString::number(l.debit + l.credit);
    comptes.sort();
    EXPECT_EQ(comptes, (QStringList { "706000/100", "706000/100" }));
    c.tolerance = QStringLiteral("1");
    EXPECT_TRUE(rangees(c).isEmpty());
}

TEST_F(ConsultationSurSociete, ReferenceTapeeCommeElleEst)
{
    Criteres c = criteres();
    c.reference = QStringLiteral("L'AR");
    // The apostrophe must reach the SQL doubled, or the query would fail to parse. With no dates
    // given the archived part is read too, and that is where these two lines are.
    EXPECT_EQ(rangees(c).size(), 2);
    c.reference = QStringLiteral("FA*");
    EXPECT_EQ(rangees(c).size(), 6);
    c.reference = QStringLiteral("F?2");
    // The question mark stands for exactly one character, so F?2 finds the three lines of FA2.
    EXPECT_EQ(rangees(c).size(), 3);
}

TEST_F(ConsultationSurSociete, LettresInfo)
{
    // Marks are set on single lines of FA1 and on the header of FA2, to show both sources of the
    // Info letters.
    execute(QStringLiteral("UPDATE Ecritures SET CarLett = 'AA', FlEnc = True WHERE Compte = '411000' AND Reference = 'FA1'"));
    execute(QStringLiteral("UPDATE Ecritures SET FlEch = 1 WHERE Compte = '706000' AND Reference = 'FA1'"));
    // The header is reached through the voucher number of its lines, where the reference is held.
    execute(QStringLiteral("UPDATE EcrEnt SET Etat = 0, OrigineCreation = 'Transfert comptable' WHERE Piece IN "
                           "(SELECT Piece FROM Ecritures WHERE Reference = 'FA2')"));
    Criteres c = criteres(QStringLiteral("01/01/2007"), QStringLiteral("31/12/2007"));
    QStringList infos;
    for (const Rangee& l : rangees(c, QStringLiteral("R"))) infos << l.compte + u':' + l.info;
    // Sorted by reference, FA1 comes first. Marks on a line stay with that line, so 445710 of FA1
    // has no letters, while those from the header of FA2 appear on its three lines.
    EXPECT_EQ(infos, (QStringList { "411000:LT", "706000:G", "445710:", "411000:SC", "706000:SC", "445710:SC" }));
}

TEST_F(ConsultationSurSociete, TriParEnTeteSurLesLignesCourantesEtArchivees)
{
    Criteres c = criteres(QStringLiteral("01/01/2006"), QStringLiteral("31/12/2007"), QStringLiteral("411000"));
    const consult::Requete r = ConstruitRequete(c, exercices(), {}, {});
    // The header's sort is appended to texte, which carries no ORDER BY of its own; clauseTri is
    // kept apart and would otherwise give a second one. It orders the union as a whole, so debits
    // of both years mix: 120, 120, 50, 30.
    dao::Recordset rs = db().OpenRecordset(
        r.texte + *consult::ClauseTriEntete(QStringLiteral("DEBIT"), QStringLiteral("Debit"), false, true), dao::dbOpenSnapshot);
    QList<double> debits;
    for (; !rs.Eof(); rs.MoveNext()) debits << core::ValNum(rs(QStringLiteral("Debit")).Value());
    EXPECT_EQ(debits, (QList<double> { 120, 120, 50, 30 }));
    rs.Close();
    // One branch: the lines of 2007 on every account, by debit.
    Criteres n = criteres(QStringLiteral("01/01/2007"), QStringLiteral("31/12/2007"));
    // Keeps amounts from 70 to 130.
    n.montant = QStringLiteral("100");
    n.tolerance = QStringLiteral("30");
    const consult::Requete une = ConstruitRequete(n, exercices(), {}, {});
    // The query's text is already built but not yet run, so the new amount is what it reads.
    // Changing 120 to 90 gives the two customer lines distinct debits.
    execute(QStringLiteral("UPDATE Ecritures SET Montant = 90 WHERE Compte = '411000' AND Reference = 'FA1'"));
    rs = db().OpenRecordset(
        une.texte + *consult::ClauseTriEntete(QStringLiteral("DEBIT"), QStringLiteral("Debit"), true, false), dao::dbOpenSnapshot);
    debits.clear();
    for (; !rs.Eof(); rs.MoveNext()) debits << core::ValNum(rs(QStringLiteral("Debit")).Value());
    // The two lines of 706000 are credits, so their debit is 0 and they come first in ascending
    // order.
    EXPECT_EQ(debits, (QList<double> { 0, 0, 90, 120 }));
    rs.Close();
}

// The grid reads one account over both years in the index on (account, number), merging the two
// parts as read: the same lines in the same order as the query's own text, whatever the criteria.
TEST_F(ConsultationSurSociete, LaGrilleLitLesMemesLignesQueLaRequeteDansLIndexDuCompte)
{
    for (const QString& table : { QStringLiteral("Ecritures"), QStringLiteral("HEcritures") }) {
        const dao::Index index = db().tableDefs()(table).indexes()(QStringLiteral("CompteNumero"));
        // Stops here on a wrong count, as the next lines read the fields by position.
        ASSERT_EQ(index.fields().Count(), 3) << qPrintable(table);
        EXPECT_EQ(index.fields()(0).Name(), QStringLiteral("Compte"));
        EXPECT_EQ(index.fields()(1).Name(), QStringLiteral("Numero"));
    }
    // A third archived voucher, in November 2006, brings account 411000 to three archived and two
    // current lines, and the whole company to 3 x 2 + 2 x 3 = 12 lines.
    archive(3, 11, 70, QStringLiteral("FA1"));
    struct Cas
    {
        const char* debut;
        const char* fin;
        const char* compte;
        const char* code;
        bool relue; // the grid's text differs from the query's
        int lignes;
    };
    // The grid's text differs when one account is asked, the dates given span both years and the
    // sort is by account. A sort by date, no account, a single year or no dates leaves it equal to
    // texte. From 01/10/2006 to 28/02/2007 just the November voucher and the February invoice
    // count, hence 2.
    const Cas cas[] = {
        { "01/01/2006", "31/12/2007", "411000", "", true, 5 },
        { "31/12/2007", "01/01/2006", "411000", "", true, 5 }, // exchanged
        { "01/10/2006", "28/02/2007", "411000", "C", true, 2 },
        { "01/01/2006", "31/12/2007", "411000", "D", false, 5 },
        { "01/01/2006", "31/12/2007", "", "", false, 12 },
        { "01/01/2007", "31/12/2007", "411000", "", false, 2 },
        { "", "", "411000", "", false, 5 },
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(std::string(k.debut) + " " + k.fin + " " + k.compte + " " + k.code);
        Criteres c = criteres(
            QString::fromLatin1(k.debut), QString::fromLatin1(k.fin), QString::fromLatin1(k.compte));
        const consult::Requete r = ConstruitRequete(c, exercices(), {}, QString::fromLatin1(k.code));
        EXPECT_EQ(r.texteGrille != r.texte, k.relue);
        // Both texts get the same sort clause, so a difference in the lists comes from the texts
        // themselves. Number, balance and letters are compared in reading order, which catches
        // misplaced rows as well as wrong ones.
        const auto lignes = [&](const QString& texte) {
            QStringList l;
            dao::Recordset rs = db().OpenRecordset(texte + u' ' + r.clauseTri, dao::dbOpenSnapshot);
            for (; !rs.Eof(); rs.MoveNext())
                l << vb::CStr(rs(QStringLiteral("Numero")).Value()) + u':'
                        + vb::CStr(rs(QStringLiteral("Solde")).Value()) + u':'
                        + vb::CStr(rs(QStringLiteral("Info")).Value());
            rs.Close();
            return l;
        };
        const QStringList attendues = lignes(r.texte);
        // Checked before the comparison, since two empty lists would also be equal.
        EXPECT_EQ(attendues.size(), k.lignes);
        EXPECT_EQ(lignes(r.texteGrille), attendues);
    }
}

// ---------------------------------------------------------------- presentation

TEST(PresentationConsultation, CouleurEtBoutonsDeLaLigne)
{
    const vb::Variant debutN(vb::DateSerial(2007, 1, 1));
    const vb::Variant en2007(vb::DateSerial(2007, 3, 1));
    const vb::Variant en2006(vb::DateSerial(2006, 3, 1));
    // etat is empty when the voucher's header was not found, which is not the same as state 0.
    struct Cas
    {
        const char* nom;
        bool dans;
        vb::Variant date;
        std::optional<int> etat;
        long couleur;
        bool modifiable;
    };
    // The tests apply in order: a line outside the criteria is grey even in state 1, which would
    // otherwise be black and editable. A line dated before debutN is red and locked. After that
    // the state decides: 0 is blue and editable, 1 black and editable, 2 red and locked.
    const QList<Cas> cas {
        { "hors criteres", false, en2007, 1, vb::RGB(128, 128, 128), false },
        { "archive", true, en2006, 2, vb::RGB(255, 0, 0), false },
        { "piece absente", true, en2007, std::nullopt, vb::RGB(128, 128, 128), false },
        { "brouillard", true, en2007, 1, 0, true },
        { "validee", true, en2007, 2, vb::RGB(255, 0, 0), false },
        { "simulation", true, en2007, 0, vb::RGB(0, 0, 255), true },
    };
    for (const Cas& k : cas) {
        const consult::FormatLigne f = consult::FormatDeLigne(k.dans, k.date, debutN, k.etat, true);
        EXPECT_EQ(f.couleur, k.couleur) << k.nom;
        EXPECT_EQ(f.modifiable, k.modifiable) << k.nom;
    }
    // The same line as the editable state 1 case, with the last argument false: that alone is
    // enough to lock it.
    EXPECT_FALSE(consult::FormatDeLigne(true, en2007, debutN, 1, false).modifiable);
}

TEST(PresentationConsultation, LigneDansLesCriteres)
{
    Criteres c;
    c.compte = QStringLiteral("411000");
    c.reference = QStringLiteral("FA*");
    // Applies the criteria to values already in memory, without a query. They are passed as
    // account, journal, reference and lettering code, and each criterion that is set must match.
    EXPECT_TRUE(consult::LigneDansCriteres(c, QStringLiteral("411000"), QStringLiteral("VE"), QStringLiteral("FA12"), QString()));
    EXPECT_FALSE(consult::LigneDansCriteres(c, QStringLiteral("401000"), QStringLiteral("VE"), QStringLiteral("FA12"), QString()));
    EXPECT_FALSE(consult::LigneDansCriteres(c, QStringLiteral("411000"), QStringLiteral("VE"), QStringLiteral("AV1"), QString()));
    c.nonLettree = false;
    // Once unlettered lines are excluded, an empty code fails and AB passes.
    EXPECT_FALSE(consult::LigneDansCriteres(c, QStringLiteral("411000"), QStringLiteral("VE"), QStringLiteral("FA1"), QString()));
    EXPECT_TRUE(consult::LigneDansCriteres(c, QStringLiteral("411000"), QStringLiteral("VE"), QStringLiteral("FA1"), QStringLiteral("AB")));
    c.carLett = QStringLiteral("A*");
    // The pattern applies to the whole code, so A* does not match BA, although it contains an A.
    EXPECT_FALSE(consult::LigneDansCriteres(c, QStringLiteral("411000"), QStringLiteral("VE"), QStringLiteral("FA1"), QStringLiteral("BA")));
}

TEST(PresentationConsultation, VingtSixColonnes)
{
    int connues = 0;
    // The three lists are simply joined, so a // must remain between them: without it two entries
    // would merge and the count would fall below 26.
    const QString toutes = consult::ListeColOrigine() + consult::ListeComplOrigine() + consult::ListeColNonGereOrigine();
    for (const QString& id : toutes
             .split(QStringLiteral("//"), Qt::SkipEmptyParts)) {
        // An entry such as JOURNAL@35 is cut at the @, and just the identifier before it is looked
        // up.
        grid::Colonne c;
        EXPECT_TRUE(consult::DescriptionColonne(c, id.section(u'@', 0, 0), false)) << id.toStdString();
        ++connues;
    }
    // A column added to one of the lists, or removed, changes this number.
    EXPECT_EQ(connues, 26);
    grid::Colonne c;
    // An unknown identifier is reported by the return value, not by an exception.
    EXPECT_FALSE(consult::DescriptionColonne(c, QStringLiteral("AUTRE"), false));
    ASSERT_TRUE(consult::DescriptionColonne(c, QStringLiteral("DEVISE"), true));
    EXPECT_EQ(c.TitreLong, QStringLiteral("Devise"));
    ASSERT_TRUE(consult::DescriptionColonne(c, QStringLiteral("INFO"), false));
    EXPECT_EQ(c.Style, 260);
    EXPECT_TRUE(consult::ListeColOrigine().startsWith(QStringLiteral("JOURNAL@35//COMPTE@60//REF@50//DATE@56//")));
}

TEST(PresentationConsultation, TotauxSousLesColonnes)
{
    const consult::Panneau debit { 3900, 1400 }, credit { 5330, 1400 };
    // DEBIT and CREDIT where the default layout puts them: the panels follow them.
    consult::DispositionTotaux d = consult::DisposeTotaux(60, 270, 70, 340, 70, debit, credit, 9800, 400);
    EXPECT_TRUE(d.deplaces);
    // Column positions and widths are multiplied by 15 to reach the panels' units, then shifted by
    // the grid's left edge: 60 + 270 x 15 = 4110. The width loses 30 as a gap: 70 x 15 - 30 =
    // 1020.
    EXPECT_EQ(d.debit.gauche, 60 + 270 * 15);
    EXPECT_EQ(d.debit.largeur, 70 * 15 - 30);
    EXPECT_EQ(d.ordre, QStringLiteral("Débit/Crédit/Solde"));
    // The credit runs from 5160 to 6180, so the balance starts at 6210, after the same gap of 30.
    EXPECT_EQ(d.solde.gauche, d.credit.gauche + d.credit.largeur + 30);
    // DEBIT dragged to the grid's left edge: the panels keep their place.
    d = consult::DisposeTotaux(60, 0, 70, 70, 70, debit, credit, 9800, 400);
    // The debit stays at 3900, the position passed in, and does not follow its column.
    EXPECT_FALSE(d.deplaces);
    EXPECT_EQ(d.debit.gauche, debit.gauche);
    // Little room at the right: the balance goes left of the debit and credit.
    d = consult::DisposeTotaux(60, 500, 70, 570, 70, debit, credit, 9800, 400);
    // ordre names the panels from left to right, so it changes along with the balance's position.
    EXPECT_EQ(d.ordre, QStringLiteral("Solde/Débit/Crédit"));
    EXPECT_EQ(d.solde.largeur, 1200);
    // The debit would start at 60 + 500 x 15 = 7560. The balance, 1200 wide, ends 30 before it and
    // so starts at 6330.
    EXPECT_EQ(d.solde.gauche, 60 + 500 * 15 - 1200 - 30);
}
