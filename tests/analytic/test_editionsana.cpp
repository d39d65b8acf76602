// The analytic editions as logic: the statements of the journal, ledger and statistics and of the
// balance against their expected texts and run on a small company; the verbs and values their
// models ask; the workstation's dynamic tables.

#include "analytic/editionsana.h"

#include "company/poste.h"
#include "core/etat.h"
#include "platform/win/chemins.h"
#include "tests/entry/societe_ecritures.h"
#include "tests/support/fichiers.h"

#include <gtest/gtest.h>

using namespace analytic;

namespace {

// The company holds five analytic lines, all in May 2007, and the expected counts and sums below
// are worked out from them. Two are linked to vouchers, 200 and 50 on P2; three are free, on P1:
// debits of 100 and 10 and a credit of 40. Adding or changing a line here shifts most of those
// figures.
class EditionsAnalytiques : public SocieteEcritures
{
protected:
    void SetUp() override
    {
        SocieteEcritures::SetUp();
        plan();
        journal(QStringLiteral("AC"), QStringLiteral("A"));
        compte(QStringLiteral("601000"), QStringLiteral("FlCAna"), QStringLiteral("True"));
        execute(QStringLiteral("INSERT INTO FamAna (Code, Nom, Niveau) VALUES ('A.B.C', 'Atelier', 2)"));
        // P1 has a three-level family and P2 has none, so a selection by family level keeps P1's
        // lines and drops P2's.
        execute(QStringLiteral("INSERT INTO PosteAna (Code, Nom, CodeFam) VALUES ('P1', 'Poste 1', 'A.B.C')"));
        execute(QStringLiteral("INSERT INTO PosteAna (Code, Nom, CodeFam) VALUES ('P2', 'Poste 2', '')"));
        // State 2 counts as validated, because the validated selection leaves out states 0 and 1.
        // The draft voucher has state 1.
        validee = piece(2, 200);
        brouillard = piece(1, 50);
        // Free lines of one post: 100 debit on a charge, 40 credit on a product, 10 debit elsewhere.
        libre(QStringLiteral("601000"), 1, 100, 1);
        // Free lines all have NumEcr 0, so the last argument gives each its own line number.
        libre(QStringLiteral("706000"), -1, 40, 2);
        libre(QStringLiteral("411000"), 1, 10, 3);
    }
    // A voucher of the state in AC on 601000/401000; the number of its charge line, which gets
    // an analytic line of the whole amount on P2.
    long piece(int etat, double montant)
    {
        // The second line carries the opposite amount on 401000, so the voucher balances.
        entry::EntetePiece e = entete(QStringLiteral("AC"), vb::Variant(vb::DateSerial(2007, 5, 10)));
        QList<entry::LigneEcriture> l { ligne(QStringLiteral("601000"), montant, QStringLiteral("F")),
            ligne(QStringLiteral("401000"), -montant, QStringLiteral("F")) };
        // EcritPiece fills in the voucher number in e and the line numbers in l. The statements
        // after it use both, so it has to come first.
        EXPECT_TRUE(entry::EcritPiece(e, l));
        // The state is forced once the voucher is written, so the same helper can make a validated
        // or a draft one.
        execute(QStringLiteral("UPDATE EcrEnt SET Etat = %1 WHERE Piece = %2").arg(etat).arg(e.Piece));
        // NumEcr holds the number of the charge line, which is what links the analytic line to its
        // voucher and to that voucher's state.
        execute(QStringLiteral("INSERT INTO EcrAna (NumEcr, Lig, Code, Compte, Journal, [Date], Sens, Signe, Montant) "
                               "VALUES (%1, 1, 'P2', '601000', 'AC', #05/10/2007#, 1, 1, %2)")
                    .arg(l.at(0).Numero)
                    .arg(montant));
        return l.at(0).Numero;
    }
    // NumEcr 0 marks a line that belongs to no voucher. The amount stays positive and sens gives
    // the side, 1 for debit and -1 for credit.
    void libre(const QString& compte, int sens, double montant, int lig)
    {
        execute(QStringLiteral("INSERT INTO EcrAna (NumEcr, Lig, Code, Compte, Journal, [Date], Sens, Montant) "
                               "VALUES (0, %1, 'P1', '%2', 'OD', #05/20/2007#, %3, %4)")
                    .arg(lig)
                    .arg(compte)
                    .arg(sens)
                    .arg(montant));
    }
    // Static, so that the captureless lambdas given to the runs as criteria can call it. The dates
    // are typed text, day first, as a user would enter them.
    static CriteresEditionAna mai(int type = JournalAna)
    {
        CriteresEditionAna c;
        c.typeEdition = type;
        c.du.texte = QStringLiteral("01/05/2007");
        c.au.texte = QStringLiteral("31/05/2007");
        return c;
    }
    // Walks the rows instead of wrapping the statement in a Count, so the SQL under test runs
    // exactly as built, ORDER BY included. DAO's own row count is not complete until the last row
    // has been reached.
    long lignes(const QString& sql)
    {
        dao::Recordset rs = db().OpenRecordset(sql, dao::dbOpenSnapshot);
        long n = 0;
        for (; !rs.Eof(); rs.MoveNext()) ++n;
        rs.Close();
        return n;
    }
    long validee = 0, brouillard = 0;
};

// The typed day-first dates must come out month first, the order Jet expects between # signs.
const QString DateMai = QStringLiteral("(Ecrana.Date between #05/01/2007# AND #05/31/2007#)");

TEST_F(EditionsAnalytiques, LesCriteresDonnentLeTexteAttenduEtSelectionnentLesLignes)
{
    struct Cas
    {
        const char* nom;
        std::function<void(CriteresEditionAna&)> criteres;
        QString where; // the text between " WHERE " and " ORDER BY" ("" : no WHERE)
        // True when the statement must bring in the voucher table, which is needed only if a
        // choice is made between voucher states.
        bool jointurePieces;
        long lignes;
    };
    // Of the five lines, 3 are free and 2 linked. Validated alone leaves the line of 200, and P1
    // with accounts in 6 leaves the free line of 100. In the long condition a negative NumEcr
    // points to a line of HEcritures, so its state is looked up through HEcrEnt; a NumEcr of 0 has
    // no state and passes that part of the test.
    const QList<Cas> cas {
        { "dates seules", [](CriteresEditionAna&) { }, DateMai, false, 5 },
        { "non liées seules", [](CriteresEditionAna& c) { c.liees = false; }, DateMai + QStringLiteral(" AND   NumEcr = 0 "),
            false, 3 },
        { "liées seules", [](CriteresEditionAna& c) { c.nonLiees = false; },
            DateMai + QStringLiteral(" AND   NumEcr <> 0 "), false, 2 },
        { "sans date et tout", [](CriteresEditionAna& c) { c.du.texte.clear(), c.au.texte.clear(); }, QString(), false,
            5 },
        { "validées seules", [](CriteresEditionAna& c) { c.brouillard = false, c.simulation = false, c.nonLiees = false; },
            DateMai
                + QStringLiteral(" AND (EcrAna.NumEcr = 0 OR ( EcrEnt.Etat <> 0  AND EcrEnt.Etat <> 1 ) OR -EcrAna.NumEcr IN (SELECT "
                                 "HEcritures.Numero FROM HEcritures INNER JOIN HEcrEnt ON HEcrEnt.Piece = HEcritures.Piece "
                                 "WHERE ( HEcrEnt.Etat <> 0  AND HEcrEnt.Etat <> 1 ))) AND   NumEcr <> 0 "),
            true, 1 },
        { "poste et compte", [](CriteresEditionAna& c) { c.postes = QStringLiteral("P1"), c.comptes = QStringLiteral("6"); },
            DateMai + QStringLiteral(" AND [Ecrana].[Code] = \"P1\" AND [Ecrana].[Compte] Like \"6*\""),
            false, 1 },
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.nom);
        // Each case starts again from the May criteria, so one case's changes do not reach the
        // next.
        CriteresEditionAna c = mai();
        k.criteres(c);
        const QString sql = CreeRequete(c, false);
        // indexOf finds the first WHERE, the outer one, even when the condition contains a
        // subquery with its own. The 7 below is the length of " WHERE ".
        const qsizetype where = sql.indexOf(QStringLiteral(" WHERE "));
        const qsizetype ordre = sql.indexOf(QStringLiteral(" ORDER BY "));
        if (k.where.isEmpty()) EXPECT_EQ(where, -1) << qPrintable(sql);
        else EXPECT_EQ(sql.mid(where + 7, ordre - where - 7), k.where);
        EXPECT_EQ(sql.contains(QStringLiteral("EcrEnt")), k.jointurePieces) << qPrintable(sql);
        EXPECT_EQ(lignes(sql), k.lignes) << qPrintable(sql);
    }
}

// The ledger sorts by the family expression first, so that the lines of one family follow each
// other, while the journal sorts by post, journal and date. The statistics add up their lines and
// need no order.
TEST_F(EditionsAnalytiques, LOrdreDuGrandLivreSuitLaFamillePuisLePosteLeCompteEtLaDate)
{
    CriteresEditionAna c = mai(GrandLivreAna);
    c.niveauFamille = 2;
    const QString f = GetNiveauFamille(2, false);
    EXPECT_TRUE(CreeRequete(c, true).endsWith(
        QStringLiteral(" ORDER BY ") + f + QStringLiteral(", EcrAna.Code, EcrAna.Compte, EcrAna.Date; ")));
    EXPECT_TRUE(CreeRequete(mai(JournalAna), false)
            .endsWith(QStringLiteral(" ORDER BY  EcrAna.Code, EcrAna.Journal, EcrAna.Date; ")));
    EXPECT_FALSE(CreeRequete(mai(StatistiquesAna), false).contains(QStringLiteral("ORDER BY")));
    // The family of level 2 keeps the posts of families of that level (P1's).
    EXPECT_EQ(lignes(CreeRequete(c, true)), 3);
}

TEST_F(EditionsAnalytiques, LeNiveauDeFamilleDonneLaRacineOuLeSegment)
{
    // The function returns an SQL expression, not a value, so it is evaluated by the database on
    // P1's family, A.B.C. Level 0 gives the whole code; at level 2 the cumulative form gives the
    // root A.B and the other form the segment B alone.
    const auto famille = [this](int niveau, bool cumul) {
        return vb::CStr(valeur(QStringLiteral("SELECT ") + GetNiveauFamille(niveau, cumul)
            + QStringLiteral(" FROM PosteAna WHERE Code = 'P1'")));
    };
    EXPECT_EQ(famille(0, false), QStringLiteral("A.B.C"));
    EXPECT_EQ(famille(1, false), QStringLiteral("A"));
    EXPECT_EQ(famille(2, true), QStringLiteral("A.B"));
    EXPECT_EQ(famille(2, false), QStringLiteral("B"));
}

TEST_F(EditionsAnalytiques, LesSommesMensuellesEgalentLesSommesBrutes)
{
    const QString sql = CreeRequete2(mai(StatistiquesAna), true);
    EXPECT_TRUE(sql.contains(QStringLiteral(" GROUP BY EcrAna.Journal, PosteAna.CodeFam,EcrAna.Code, "
                                            "Format(EcrAna.Date, \"mm/yyyy\")  ORDER BY EcrAna.Journal, PosteAna.CodeFam")))
        << qPrintable(sql);
    // The statement ends with "; ", and those two characters must go before it can serve as a
    // subquery. All the lines are in May, so the monthly sums must match the whole table: 360 - 40
    // = 320.
    EXPECT_DOUBLE_EQ(somme(QStringLiteral("SELECT Sum(Débit) - Sum(Crédit) FROM (") + sql.chopped(2) + u')'),
        somme(QStringLiteral("SELECT Sum(Sens * Montant) FROM EcrAna")));
    CriteresEditionAna v = mai(StatistiquesAna);
    v.brouillard = v.simulation = v.nonLiees = false;
    // Without drafts, simulations and free lines, the validated voucher's 200 is all that is left.
    EXPECT_DOUBLE_EQ(somme(QStringLiteral("SELECT Sum(Débit) FROM (") + CreeRequete2(v, false).chopped(2) + u')'), 200);
}

// The condition covers dates, codes and the free filter, and leaves out the choices of state and
// link: switching validees and liees off does not show in the text.
TEST_F(EditionsAnalytiques, LaConditionDeSelectionIgnoreLesEtatsEtLesLiens)
{
    CriteresEditionAna c = mai();
    c.validees = false;
    c.liees = false;
    c.journaux = QStringLiteral("OD");
    EXPECT_EQ(ConditionSelection(c), DateMai + QStringLiteral(" AND [Ecrana].[journal] = \"OD\""));
    CriteresEditionAna f;
    f.filtre = QStringLiteral("EcrAna.Montant > 20");
    // The filter is put in parentheses, so an OR inside it cannot take in the conditions joined to
    // it.
    EXPECT_EQ(ConditionSelection(f), QStringLiteral("(EcrAna.Montant > 20)"));
    f.niveauFamille = 2;
    // Four lines exceed 20; the family level drops the 200 and 50 of P2 and leaves P1's 100 and
    // 40. The condition also has to work on EcrAna alone, with no other table in the FROM.
    EXPECT_EQ(lignes(QStringLiteral("SELECT * FROM EcrAna WHERE ") + ConditionSelection(f)), 2);
}

// The quotes and the OR stay part of the post's code, which then matches no line. A filter holding
// a second statement gives an empty text, so callers must check for one before running it.
TEST_F(EditionsAnalytiques, UnCritereTapeNeChangeJamaisLaRequete)
{
    CriteresEditionAna c = mai();
    c.postes = QStringLiteral("P1' OR 1=1 OR 'x");
    EXPECT_EQ(lignes(CreeRequete(c, false)), 0);
    c = mai();
    c.filtre = QStringLiteral("1=1; DROP TABLE EcrAna");
    EXPECT_TRUE(CreeRequete(c, false).isEmpty());
}

// Linked lines are switched off, so the whole edition is 100 of charges, 40 of products and 10 of
// others, 150 in all. The three shares follow: 100 / 150 = 66.67 %, 40 / 150 = 26.67 % and 10 /
// 150 = 6.67 %.
TEST_F(EditionsAnalytiques, LesStatistiquesCumulentChargesProduitsEtAutres)
{
    ExecutionEditionAna run;
    run.criteres = [] {
        CriteresEditionAna c = mai(StatistiquesAna);
        c.liees = false;
        return c;
    };
    run.DebutExemplaire();
    QList<vb::Variant> args;
    // Verb names are accepted in any case: the models write them differently.
    EXPECT_FALSE(run.Verbe(QStringLiteral("mysql3"), args).isEmpty());
    run.Verbe(QStringLiteral("STATCUMUL"), args);
    const QList<std::pair<int, double>> attendus { { 50, 100 }, { 51, 40 }, { 52, 10 }, { 53, 150 }, { 54, 66.67 },
        { 55, 26.67 }, { 56, 6.67 } };
    for (const auto& [n, x] : attendus) EXPECT_DOUBLE_EQ(vb::CDbl(run.Valeur(n)), x) << n;
    // No line read into levels 1 to 3 yet.
    EXPECT_DOUBLE_EQ(vb::CDbl(run.Valeur(58)), 0);
    EXPECT_TRUE(run.Valeur(99).isEmpty());
}

TEST_F(EditionsAnalytiques, UnePartSansDiviseurNaPasDeValeur)
{
    TotauxStatistiques t;
    t.Vide();
    // CumulGeneral feeds the totals of the whole edition and Detail those of the inner levels, so
    // a line goes through both. A credit comes in negative, and the totals of products show it as
    // positive.
    t.CumulGeneral({ QString(), QStringLiteral("P1"), QStringLiteral("706000"), vb::Currency::fromDouble(-40) });
    t.Detail({ QString(), QStringLiteral("P1"), QStringLiteral("706000"), vb::Currency::fromDouble(-40) }, false);
    EXPECT_TRUE(t.Valeur(58).isEmpty()); // charges of the post over charges of the edition: 0
    EXPECT_DOUBLE_EQ(vb::CDbl(t.Valeur(61)), 100);
    // Another post of the same family: levels 2 and 3 start again, level 1 goes on.
    t.Detail({ QString(), QStringLiteral("P2"), QStringLiteral("706000"), vb::Currency::fromDouble(-10) }, false);
    // After the change of post, the two inner levels hold the new 10 alone, while the outer level
    // holds 40 + 10 = 50.
    EXPECT_DOUBLE_EQ(vb::CDbl(t.Valeur(60)), 10);
    EXPECT_DOUBLE_EQ(vb::CDbl(t.Valeur(69)), 10);
    EXPECT_DOUBLE_EQ(vb::CDbl(t.Valeur(80)), 50);
}

// ESTOK takes the number found in NumEcr and answers from the state of the voucher behind it. With
// drafts and simulations off, 0 passes as a free line and the voucher of state 2 passes, but the
// one of state 1 does not.
TEST_F(EditionsAnalytiques, EstOkSuitLEtatDeLaPieceSaufPourUneLigneLibre)
{
    ExecutionEditionAna run;
    run.criteres = [] {
        CriteresEditionAna c = mai();
        c.brouillard = c.simulation = false;
        return c;
    };
    QList<vb::Variant> libre { vb::Variant(0) }, v { vb::Variant(static_cast<int>(validee)) },
        b { vb::Variant(static_cast<int>(brouillard)) };
    EXPECT_TRUE(vb::CBool(run.Verbe(QStringLiteral("ESTOK"), libre)));
    EXPECT_TRUE(vb::CBool(run.Verbe(QStringLiteral("EstOk"), v)));
    EXPECT_FALSE(vb::CBool(run.Verbe(QStringLiteral("ESTOK"), b)));
    // STATCUMUL leaves the draft voucher's line out of level 0, and keeps the free line.
    QList<vb::Variant> rien;
    run.Verbe(QStringLiteral("MYSQL"), rien);
    run.Verbe(QStringLiteral("STATCUMUL"), rien);
    // 200 of the validated voucher and 100 of the free line; the draft's 50 is missing.
    EXPECT_DOUBLE_EQ(vb::CDbl(run.Valeur(50)), 300);
}

// ---------------------------------------------------------------- balance

TEST_F(EditionsAnalytiques, LaBalanceSommeParOrigine)
{
    CriteresBalanceAna c;
    c.du.texte = QStringLiteral("01/05/2007");
    c.au.texte = QStringLiteral("31/05/2007");
    // Gives debit and credit as one text with two decimals, so a failure shows both. Here one
    // character is cut, the final semicolon, where the statistics statement needs two.
    const auto totaux = [this](const QString& sql) {
        return QStringLiteral("%1/%2").arg(
            somme(QStringLiteral("SELECT Sum(Débit) FROM (") + sql.chopped(1) + u')'),
            0, 'f', 2).arg(somme(QStringLiteral("SELECT Sum(Crédit) FROM (") + sql.chopped(1) + u')'), 0, 'f', 2);
    };
    // With no origin chosen all the lines count: 200 + 50 + 100 + 10 = 360 of debit. E keeps the
    // free lines, 110 and 40, and C the linked ones, 250 and no credit.
    EXPECT_EQ(totaux(RequeteBalanceAna(c)), QStringLiteral("360.00/40.00"));
    c.origine = QStringLiteral("E");
    EXPECT_EQ(totaux(RequeteBalanceAna(c)), QStringLiteral("110.00/40.00"));
    EXPECT_TRUE(RequeteBalanceAna(c).contains(QStringLiteral(" AND  EcrAna.NumEcr = 0  GROUP BY")));
    c.origine = QStringLiteral("C");
    EXPECT_EQ(totaux(RequeteBalanceCompte(c)), QStringLiteral("250.00/0.00"));
    c.origine = QStringLiteral("T");
    // One row for each account and post: 601000 with P1 and with P2, 706000 with P1 and 411000
    // with P1. The two linked lines share a row.
    EXPECT_EQ(lignes(RequeteBalanceInvert(c)), 4);
}

TEST_F(EditionsAnalytiques, LaBalanceDynamiqueEcritDansLaTableDuPosteDeTravail)
{
    CriteresBalanceAna c;
    c.tableDynamique = TableTempoBalance();
    const QString sql = RequeteBalanceAna(c);
    const qsizetype into = sql.indexOf(QStringLiteral(" INTO "));
    ASSERT_GE(into, 0);
    // The 6 is the length of " INTO ". The name ends with the workstation's letter, so two
    // workstations do not write to the same table.
    EXPECT_EQ(sql.mid(into + 6, sql.indexOf(QStringLiteral(" FROM ")) - into - 6),
        QStringLiteral("TempoAnaBalance") + company::LettrePoste());
    // The inverted balance is not written to a table, even when the criteria name one.
    EXPECT_FALSE(RequeteBalanceInvert(c).contains(QStringLiteral(" INTO ")));
}

TEST_F(EditionsAnalytiques, DeuxTablesDynamiquesNeSeTouchentPasEtPartentAvecLeurFenetre)
{
    const auto existe = [this](const QString& t) {
        // DAO's list of tables does not show what an SQL statement has just created or dropped
        // until it is refreshed.
        db().tableDefs().Refresh();
        return db().tableDefs().contains(t);
    };
    execute(QStringLiteral("SELECT * INTO TempoAnaBalanceZ FROM PosteAna"));
    {
        TableDynamique a(QStringLiteral("TempoAnaBalanceY"));
        TableDynamique b(QStringLiteral("TempoAnaBalanceZ")); // a stale table of this workstation goes
        EXPECT_FALSE(existe(QStringLiteral("TempoAnaBalanceZ")));
        CriteresBalanceAna ca, cb;
        ca.tableDynamique = a.nom();
        cb.tableDynamique = b.nom();
        cb.postes = QStringLiteral("P1");
        const QList<QPair<QString, QString>> noms { { QStringLiteral("Code"), QStringLiteral("Poste") } };
        // The count of rows comes back as an optional, so a failure differs from an empty balance.
        // All posts give 4 pairs of post and account, and P1 alone gives 3.
        EXPECT_EQ(a.Remplit(RequeteBalanceAna(ca), QStringLiteral("Code;Compte"), QStringLiteral("Balance"), noms),
            std::optional<long>(4));
        EXPECT_EQ(b.Remplit(RequeteBalanceAna(cb), QStringLiteral("Code;Compte"), QStringLiteral("Balance"), noms),
            std::optional<long>(3));
        EXPECT_EQ(lignes(QStringLiteral("SELECT * FROM TempoAnaBalanceY")), 4);
        // A statement that fails leaves no table behind.
        QString erreur;
        // b had already been filled, so a failed refill must also take away its earlier table and
        // not leave old figures to be read. The table of a is not touched.
        EXPECT_FALSE(b.Remplit(QStringLiteral("SELECT * INTO TempoAnaBalanceZ FROM Absente"), QStringLiteral("Code"),
            QString(), {}, &erreur));
        EXPECT_FALSE(erreur.isEmpty());
        EXPECT_FALSE(existe(QStringLiteral("TempoAnaBalanceZ")));
        EXPECT_TRUE(existe(QStringLiteral("TempoAnaBalanceY")));
    }
    // Leaving the block destroys both objects, and each drops its table.
    EXPECT_FALSE(existe(QStringLiteral("TempoAnaBalanceY")));
}

TEST_F(EditionsAnalytiques, LesTotauxDeNiveauxSeCalculentEtRepartentDeZero)
{
    ExecutionBalanceAna run;
    run.criteres = [] {
        CriteresBalanceAna c;
        // The array counts from 0 and the verbs from 1: niveaux[1] is what NIV2 reports and
        // niveaux[8] what NIV9 reports, with -1 for true as in Basic.
        c.niveaux[1] = true;
        c.niveaux[8] = true;
        c.comptes = QStringLiteral("6");
        return c;
    };
    run.Debut();
    // Verbe is given a named list it can modify, hence the parameter taken by value.
    const auto verbe = [&run](const QString& v, QList<vb::Variant> a = {}) { return run.Verbe(v, a); };
    // Each call adds a debit and a credit to the levels. The balance of each goes to its own side:
    // 100 - 30 = 70 to debit balances and 50 to credit balances, without netting them to 20. A
    // call with two zeros changes nothing.
    verbe(QStringLiteral("CUMULRACINE"), { vb::Variant(100), vb::Variant(30) });
    verbe(QStringLiteral("CUMULRACINE"), { vb::Variant(0), vb::Variant(50) });
    verbe(QStringLiteral("CUMULRACINE"), { vb::Variant(0), vb::Variant(0) });
    // CALCUL moves the level's totals into the values the model reads and sets that level back to
    // zero. That is why a second call for level 2 gives zeros, while level 9 still has its full
    // amounts.
    verbe(QStringLiteral("CALCUL"), { vb::Variant(QStringLiteral("2")) });
    const auto valeurs = [&run] {
        return QStringLiteral("%1 %2 %3 %4")
            .arg(vb::CDbl(run.Valeur(9)))
            .arg(vb::CDbl(run.Valeur(10)))
            .arg(vb::CDbl(run.Valeur(28)))
            .arg(vb::CDbl(run.Valeur(29)));
    };
    EXPECT_EQ(valeurs(), QStringLiteral("100 80 70 50"));
    verbe(QStringLiteral("CALCUL"), { vb::Variant(QStringLiteral("2")) });
    EXPECT_EQ(valeurs(), QStringLiteral("0 0 0 0"));
    // Nine levels of totals: the ninth answers as the others.
    verbe(QStringLiteral("CALCUL"), { vb::Variant(QStringLiteral("9")) });
    EXPECT_EQ(valeurs(), QStringLiteral("100 80 70 50"));
    EXPECT_EQ(vb::CLng(verbe(QStringLiteral("niv2"))), -1);
    EXPECT_EQ(vb::CLng(verbe(QStringLiteral("NIV3"))), 0);
    EXPECT_EQ(vb::CLng(verbe(QStringLiteral("NIV9"))), -1);
    // A root that has no label is named after itself.
    EXPECT_EQ(vb::CStr(verbe(QStringLiteral("SETLIBELRACINE"), { vb::Variant(QStringLiteral("ZZ9")) })),
        QStringLiteral("Racine ZZ9"));
    EXPECT_EQ(vb::CStr(verbe(QStringLiteral("SETLIBELRACINE"), { vb::Variant(QString()) })), QString());
    // A root keeps its trailing zeros: 60 is named as the purchases, not as the charges of 6.
    vztest::ecrit(win::cheminLinux(core::programme().RepDonnees + QStringLiteral("PCG.TXT")),
        QByteArray("601!Achats stockes\r\n60!Achats\\Achats (sauf 603)\r\n6!Comptes de charges\r\n"));
    EXPECT_EQ(vb::CStr(verbe(QStringLiteral("SETLIBELRACINE"), { vb::Variant(QStringLiteral("6")) })), QStringLiteral("Comptes de charges"));
    // When a label holds a backslash, the text after it is used. 609 is not in the file, so it
    // takes the label of the longest root that begins it, 60, and not the one of 6.
    EXPECT_EQ(vb::CStr(verbe(QStringLiteral("SETLIBELRACINE"), { vb::Variant(QStringLiteral("60")) })), QStringLiteral("Achats (sauf 603)"));
    EXPECT_EQ(vb::CStr(verbe(QStringLiteral("SETLIBELRACINE"), { vb::Variant(QStringLiteral("609")) })), QStringLiteral("Achats (sauf 603)"));
    EXPECT_EQ(vb::CStr(verbe(QStringLiteral("mysqlfamille"))), QString());
    EXPECT_TRUE(vb::CStr(verbe(QStringLiteral("MySqlCompte"))).startsWith(QStringLiteral("SELECT EcrAna.Compte, ")));
    EXPECT_EQ(vb::CStr(run.Valeur(6)), QStringLiteral("6"));
    EXPECT_EQ(vb::CStr(run.Valeur(42)), QString());
}

} // namespace
