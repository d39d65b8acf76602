// The statements of the monthly consultation and of the statistics editions: their texts for the
// criteria, and each run on a small company with lines of the open years (2007 and 2008) and
// archived lines (2006).

#include "consult/mensuelle.h"
#include "consult/statistiques.h"
#include "tests/consult/societe_consult.h"

#include "platform/vb/format.h"

#include <QStringList>
#include <algorithm>
#include <functional>

using consult::CriteresStat;
using consult::RequeteStat;

namespace {

// First day of the open years, handed to each query builder that must choose its tables: dates
// from here on are read in Ecritures, dates before it in HEcritures. The expected texts below
// depend on this split falling on 1 January 2007.
const vb::Variant D0 = vb::Variant(vb::DateSerial(2007, 1, 1));

vb::Variant jour(int a, int m, int j)
{
    return vb::Variant(vb::DateSerial(a, m, j));
}

// Base criteria that the tests alter one field at a time. The account type and the sort order are
// left at their defaults, which the first test shows to be the accounts in '41*' sorted on
// PlanCp.Compte. With one of the three state flags off, the query gains a join on EcrEnt.
CriteresStat annee2008()
{
    CriteresStat c;
    c.debut = jour(2008, 1, 1);
    c.fin = jour(2008, 12, 31);
    c.validees = c.brouillard = c.simulation = true; // no state condition
    return c;
}

// Two-digit years keep the expected dates short, so a wrong century would not show in these
// comparisons.
QString jjmmaa(const vb::DateVB& d)
{
    return vb::Format(vb::Variant(d), QStringLiteral("dd/mm/yy"));
}

} // namespace

// ---------------------------------------------------------------- texts

TEST(RequeteStatistique, ExempleDesClientsSurUneAnnee)
{
    // The whole text is compared, doubled spaces included, so a change of spacing in the builder
    // fails here even if the SQL still means the same. The date literals are month first, as
    // Access SQL reads them between # signs, whatever the order the user types.
    EXPECT_EQ(RequeteStat(annee2008(), D0),
        QStringLiteral(
            "SELECT PlanCp.Compte, PlanCp.Nom,  Sum((Ecritures.Sens * Nz(Ecritures.Signe, 1) * "
            "Ecritures.Montant) * 1) as Solde "
            "FROM  ( Ecritures INNER JOIN PlanCp ON Ecritures.Compte = PlanCp.Compte )  WHERE "
            "(Ecritures.Date between "
            "#01/01/2008# AND #12/31/2008#) AND Ecritures.FlReport = 0  AND Ecritures.Compte LIKE '41*' AND "
            "Ecritures.Journal IN (SELECT Journaux.Code FROM Journaux WHERE Journaux.Type <> 'T') GROUP BY "
            "PlanCp.Compte, PlanCp.Nom  ORDER BY  PlanCp.Compte "));
}

// Each case changes one or two criteria and looks for the fragment that must appear or vanish.
// Fragments are used instead of whole texts, so a change to one clause breaks just the cases about
// that clause.
TEST(RequeteStatistique, MorceauxSelonLesCriteres)
{
    // A case edits the criteria through regle. An empty periode asks for a plain edition; a number
    // asks for one member of a comparative edition and adds that number as the column Période.
    struct Cas
    {
        const char* nom;
        std::function<void(CriteresStat&)> regle;
        std::optional<int> periode;
        QStringList contient;
        QStringList absent;
    };
    // The factor after the sum follows the account type: 1 for customers and charges, -1 for
    // suppliers and products, so that balances normally in credit come out positive. The type is
    // accepted in lower case ("f"). Of the numbered members 0, 1 and 2, the last alone carries the
    // ORDER BY, since in a union the sort is written once, after the final SELECT. A minimum of 0
    // gives no HAVING at all.
    const QList<Cas> cas {
        { "minimum 1500", [](CriteresStat& c) { c.montantMinimum = QStringLiteral("1500"); }, {},
            { " GROUP BY PlanCp.Compte, PlanCp.Nom  HAVING Sum((Ecritures.Sens * Nz(Ecritures.Signe, 1) * "
              "Ecritures.Montant) * 1) > 1500" },
            {} },
        { "minimum nul", [](CriteresStat& c) { c.montantMinimum = QStringLiteral("0"); }, {}, {},
            { "HAVING" } },
        { "fournisseurs", [](CriteresStat& c) { c.typeCompte = QStringLiteral("f"); }, {},
            { "Ecritures.Montant) * -1) as Solde", "Ecritures.Compte LIKE '40*'" }, {} },
        { "charges", [](CriteresStat& c) { c.typeCompte = QStringLiteral("H"); }, {},
            { "Ecritures.Montant) * 1) as Solde", "LIKE '6*'" }, {} },
        { "produits", [](CriteresStat& c) { c.typeCompte = QStringLiteral("P"); }, {},
            { "Ecritures.Montant) * -1) as Solde", "LIKE '7*'" }, {} },
        { "periode 1 sans tri", [](CriteresStat&) {}, 1, { " as Solde, 1 as Période FROM " },
            { "ORDER BY" } },
        { "periode 2 triee", [](CriteresStat&) {}, 2,
            { " as Solde, 2 as Période FROM ", " ORDER BY  PlanCp.Compte " }, {} },
        { "periode 0 sans tri", [](CriteresStat&) {}, 0, {}, { "ORDER BY" } },
        { "libelle", [](CriteresStat& c) { c.classement = QStringLiteral("L"); }, {},
            { " ORDER BY  PlanCp.Nom " }, {} },
        { "CA une partie",
            [](CriteresStat& c) {
                // In a one-part edition the turnover sort repeats the sum itself, without the
                // factor of the account type, and runs in descending order.
                c.classement = QStringLiteral("C");
                c.typeCompte = QStringLiteral("F");
            },
            {}, { " ORDER BY  Sum((Ecritures.Sens * Nz(Ecritures.Signe, 1) * Ecritures.Montant))  DESC" },
            {} },
        { "CA comparative",
            [](CriteresStat& c) {
                // In the last member of a comparative edition the sort names the output column
                // Solde instead of repeating the sum, because it applies to the rows of the whole
                // union.
                c.classement = QStringLiteral("C");
                c.typeEdition = consult::StatComparative;
            },
            2, { " ORDER BY  Solde " }, {} },
        { "tresorerie", [](CriteresStat& c) { c.prefJournaux = QStringLiteral("O"); }, {},
            { "WHERE Journaux.Type = 'T')" }, {} },
        { "sans D", [](CriteresStat& c) { c.prefTypeD = QStringLiteral("N"); }, {},
            { "WHERE Journaux.Type <> 'T' AND Journaux.Type <> 'D')" }, {} },
        { "etats", [](CriteresStat& c) { c.simulation = false; }, {},
            { ")  INNER JOIN EcrEnt ON EcrEnt.Piece = Ecritures.Piece  WHERE",
                "Type <> 'T') AND ( EcrEnt.Etat <> 0 )" },
            {} },
        { "comptes cites", [](CriteresStat& c) { c.comptes = QStringLiteral("411'X"); }, {},
            { "'T') AND [PlanCp].[Compte] = \"411'X\" GROUP BY" }, {} },
        { "tout", [](CriteresStat&) {}, {}, {}, { "INNER JOIN EcrEnt", "HEcritures", "UNION" } },
    };
    // Criteria are rebuilt for each case, so an edit made by one rule cannot leak into the next.
    // The case name and the full text are printed on failure, as the line number is the same for
    // all cases.
    for (const Cas& k : cas) {
        CriteresStat c = annee2008();
        k.regle(c);
        const QString t = RequeteStat(c, D0, std::nullopt, k.periode);
        for (const QString& s : k.contient) EXPECT_TRUE(t.contains(s)) << k.nom << "\n" << t.toStdString();
        for (const QString& s : k.absent) EXPECT_FALSE(t.contains(s)) << k.nom << "\n" << t.toStdString();
    }
}

// The period is compared with D0 to choose the tables: wholly before it, the archive alone; across
// it, a union of both tables, each limited to its own side of the date.
TEST(RequeteStatistique, PeriodeAvantOuAChevalSurLesExercicesOuverts)
{
    CriteresStat c = annee2008();
    c.debut = jour(2006, 1, 1);
    c.fin = jour(2006, 12, 31);
    const QString archive = RequeteStat(c, D0);
    EXPECT_TRUE(archive.contains(QStringLiteral("FROM  ( HEcritures INNER JOIN PlanCp ON HEcritures.Compte = PlanCp.Compte )")));
    EXPECT_FALSE(archive.contains(QStringLiteral("UNION")));
    // The leading space matters: "HEcritures." itself contains "Ecritures.", so a search without
    // the space would find a match in a correct archive query.
    EXPECT_FALSE(archive.contains(QStringLiteral(" Ecritures.")));

    // The start is still 1 January 2006, so the period now crosses D0. It is cut into 01/01/2006
    // to 12/31/2006 for the archive and 01/01/2007 to 12/31/2008 for the open years: no day is
    // read twice and none is lost.
    c.fin = jour(2008, 12, 31);
    const QString deux = RequeteStat(c, D0);
    // The open years come first in the union. The first call keeps the text before the separator,
    // the second all that follows it.
    const QString courante = deux.section(QStringLiteral(" UNION ALL "), 0, 0);
    const QString ancienne = deux.section(QStringLiteral(" UNION ALL "), 1);
    EXPECT_TRUE(courante.contains(QStringLiteral("(Ecritures.Date between #01/01/2007# AND #12/31/2008#)")));
    EXPECT_TRUE(ancienne.contains(QStringLiteral("(HEcritures.Date between #01/01/2006# AND #12/31/2006#)")));
    // The dates are values: the criteria keep the user's period.
    EXPECT_EQ(vb::CDate(c.debut), vb::DateSerial(2006, 1, 1));
}

// Covers the helpers of the editions by family: which edition numbers are by family, how balances
// add up along the rows, and the code and title of each edition.
TEST(RequeteStatistique, LesFamillesGroupentParLeCodeDeFamilleEtCumulentParFamille)
{
    EXPECT_FALSE(consult::EstStatFamille(consult::StatCA));
    EXPECT_FALSE(consult::EstStatFamille(consult::StatComparative));
    EXPECT_TRUE(consult::EstStatFamille(consult::StatFamille));
    EXPECT_TRUE(consult::EstStatFamille(consult::StatComparativeFamille));
    using consult::CumulFamille;
    // The running total is kept for neighbouring rows of one family: 10 + 5 makes GROS 15, then
    // DETAIL 7, the unnamed family 1, and a second GROS entry of 2. Rows must therefore arrive
    // grouped by family for a total to be complete, as the lookup below returns 15 and not 17.
    const QList<CumulFamille> cumuls = consult::CumulsParFamille(
        { { "GROS", 10 }, { "GROS", 5 }, { "DETAIL", 7 }, { "", 1 }, { "GROS", 2 } });
    ASSERT_EQ(cumuls.size(), 4) << "a family met again after another starts a new entry";
    EXPECT_EQ(cumuls.at(0).famille, QStringLiteral("GROS"));
    EXPECT_EQ(cumuls.at(0).solde, 15);
    EXPECT_EQ(cumuls.at(1).solde, 7);
    EXPECT_EQ(vb::CDbl(consult::CumulDeFamille(cumuls, vb::Variant(QStringLiteral("GROS")))), 15)
        << "the first entry";
    EXPECT_EQ(vb::CDbl(consult::CumulDeFamille(cumuls, vb::Variant(QStringLiteral("DETAIL")))), 7);
    EXPECT_EQ(vb::CDbl(consult::CumulDeFamille(cumuls, vb::Variant(0))), 0);
    // A family absent from the list gives an empty Variant rather than a number, so a caller can
    // tell it from a family whose total is 0.
    EXPECT_TRUE(consult::CumulDeFamille(cumuls, vb::Variant(QStringLiteral("AUTRE"))).isEmpty());
    EXPECT_EQ(consult::CodeEditionStat(3), QStringLiteral("STATCOMPF"));
    EXPECT_EQ(consult::TitreStat(2), QStringLiteral("Statistiques Comparatives par compte "));
    // An edition number outside the known ones still gets a general title, but its code is empty.
    EXPECT_EQ(consult::TitreStat(7), QStringLiteral("Statistiques"));
    EXPECT_TRUE(consult::CodeEditionStat(7).isEmpty());
}

// Checks the period set beside the user's one. In all these cases it ends on the day before the
// user's start; what varies is how far back it begins.
TEST(PeriodeComparee, PeriodesDeComparaison)
{
    struct Cas
    {
        vb::DateVB du, au;
        const char* attenduDu;
        const char* attenduAu;
    };
    // Periods of whole months go back by as many months: March gives 1 to 29 February 2008, April
    // to June gives January to March. Inside one month the step is in days: 10 to 17 March is a
    // distance of 7, so the start goes from the 10th to the 3rd. From 31 March to 30 April the
    // step is one month, and 31 February 2008 rolls over to 2 March; counting 30 days back would
    // have given 1 March.
    const QList<Cas> cas {
        { vb::DateSerial(2008, 1, 1), vb::DateSerial(2008, 12, 31), "01/01/07", "31/12/07" },
        { vb::DateSerial(2007, 1, 1), vb::DateSerial(2007, 12, 31), "01/01/06", "31/12/06" },
        { vb::DateSerial(2008, 3, 1), vb::DateSerial(2008, 3, 31), "01/02/08", "29/02/08" },
        { vb::DateSerial(2008, 4, 1), vb::DateSerial(2008, 6, 30), "01/01/08", "31/03/08" },
        { vb::DateSerial(2008, 3, 10), vb::DateSerial(2008, 3, 17), "03/03/08", "09/03/08" },
        { vb::DateSerial(2008, 3, 10), vb::DateSerial(2008, 3, 20), "29/02/08", "09/03/08" },
        { vb::DateSerial(2008, 3, 31), vb::DateSerial(2008, 4, 30), "02/03/08", "30/03/08" },
        { vb::DateSerial(2008, 7, 1), vb::DateSerial(2008, 12, 31), "01/01/08", "30/06/08" },
        { vb::DateSerial(2008, 3, 1), vb::DateSerial(2008, 4, 30), "01/01/08", "29/02/08" },
    };
    for (const Cas& k : cas) {
        const auto p = consult::PeriodeComparee(k.du, k.au);
        EXPECT_EQ(jjmmaa(p.first), QString::fromLatin1(k.attenduDu)) << jjmmaa(k.du).toStdString();
        EXPECT_EQ(jjmmaa(p.second), QString::fromLatin1(k.attenduAu)) << jjmmaa(k.du).toStdString();
    }
}

TEST(RequeteMensuelle, TablesLuesEtConditions)
{
    // The fields stand in the order period, account, journal, which is not the order of
    // CriteresMois. All four are strings, so a swap would compile without a word.
    struct Cas
    {
        QString du, au, compte, journal;
        QString attendu;
    };
    // Debit and credit are split on Sens, and a missing Signe counts as 1. The month is taken from
    // Min(Date) because a grouped SELECT may only return aggregates or grouped expressions; any
    // date of the group gives the same month.
    const QString ecr = QStringLiteral("SELECT Sum(IIf(Sens = 1, (Nz(Signe, 1) * Montant), 0)) as Debit,"
                                       "Sum(IIf(Sens = -1, (Nz(Signe, 1) * Montant), 0)) as "
                                       "Credit,Format(Min(Date),\"YYYY/MM\") as Mois FROM Ecritures ");
    // The archive is spelled Hecritures here and HEcritures in the statistics. Access ignores the
    // case of table names, but this comparison does not.
    const QString hecr = QString(ecr).replace(QStringLiteral("FROM Ecritures"), QStringLiteral("FROM Hecritures"));
    // The group key holds year and month in one number, so March 2007 is 200703 and stays apart
    // from March 2008, 200803.
    const QString groupe = QStringLiteral(" GROUP BY Year(Date)*100+Month(Date) ");
    // Without dates both tables are read and the union is sorted on its column Mois; with one
    // table the sort repeats the Format expression. The quote in 411'0 is doubled so that it does
    // not close the SQL string. WHERE appears only when there is a condition.
    const QList<Cas> cas {
        { "", "", "", "", ecr + groupe + " UNION ALL " + hecr + groupe + " ORDER BY Mois " },
        { "01/02/07", "31/03/07", "", "",
            ecr + " WHERE  (Date between #02/01/2007# AND #03/31/2007#)" + groupe
                + " ORDER BY Format(Min(Date),\"YYYY/MM\") " },
        { "01/01/06", "31/12/06", "411'0", "VE",
            hecr
                + " WHERE  (Date between #01/01/2006# AND #12/31/2006#) AND Compte ='411''0'  AND Journal "
                  "='VE' "
                + groupe + " ORDER BY Format(Min(Date),\"YYYY/MM\") " },
        { "", "", "", "VE",
            ecr + " WHERE  Journal ='VE' " + groupe + " UNION ALL " + hecr + " WHERE  Journal ='VE' " + groupe
                + " ORDER BY Mois " },
    };
    for (const Cas& k : cas) {
        consult::CriteresMois c { k.compte, k.journal, k.du, k.au };
        EXPECT_EQ(consult::RequeteMensuelle(c, D0).texte, k.attendu) << k.du.toStdString();
    }
}

TEST(RequeteMensuelle, PeriodeParDefautEtConditionsDEdition)
{
    // A count of 3 goes back three months from the given day, to 15 February 2008. A count of 0
    // ignores that day and takes the open years whole, from D0 to the closing date passed last.
    const consult::PeriodeDefaut p = consult::PeriodeConsultation(3, jour(2008, 5, 15), D0, jour(2008, 12, 31));
    EXPECT_EQ(p.debut, QStringLiteral("15/02/08"));
    EXPECT_EQ(p.fin, QStringLiteral("15/05/08"));
    const consult::PeriodeDefaut e = consult::PeriodeConsultation(0, jour(2008, 5, 15), D0, jour(2008, 12, 31));
    EXPECT_EQ(e.debut, QStringLiteral("01/01/07"));
    EXPECT_EQ(e.fin, QStringLiteral("31/12/08"));

    // The first argument picks which value makes the condition: the account for "cpt", the journal
    // for "jou". With "CPT" and no account the result is empty even though a journal is given.
    EXPECT_EQ(consult::ConditionEditionMois(QStringLiteral("cpt"), QStringLiteral("411'A"), QString()),
        QStringLiteral("PlanCp.Compte ='411''A'"));
    EXPECT_TRUE(consult::ConditionEditionMois(QStringLiteral("CPT"), QString(), QStringLiteral("VE")).isEmpty());
    EXPECT_EQ(consult::ConditionEditionMois(QStringLiteral("jou"), QString(), QStringLiteral("VE")), QStringLiteral("Journaux.Code ='VE'"));
}

// Looks for accounts whose latest line is older than a date. The limit stands in HAVING, on
// Max(Date): in a WHERE it would hide the recent lines first, and an account still in use would
// pass as dormant.
TEST(RequeteDernOpe, TexteEtTri)
{
    consult::CriteresDernOpe c;
    c.avant = jour(2008, 3, 1);
    c.comptes = QStringLiteral("411*");
    c.classement = QStringLiteral("D");
    const QString t = consult::RequeteDernOpe(c);
    EXPECT_TRUE(t.startsWith(QStringLiteral(" SELECT PlanCP.Compte, PlanCp.Nom, Max(Ecritures.Date) as DateLimite  FROM  ( PlanCP INNER JOIN "
                                            "Ecritures ON PlanCP.Compte = Ecritures.Compte )  INNER JOIN EcrEnt ON Ecritures.Piece = "
                                            "EcrEnt.Piece WHERE ( EcrEnt.Etat <> 0 ) GROUP BY PlanCP.Compte, PlanCp.Nom HAVING "
                                            "(Max(Ecritures.Date) < #03/01/2008#) ")))
        << t.toStdString();
    // The account filter is expected twice, once in each member of the union; left out of one, it
    // would let in other accounts from that table.
    EXPECT_EQ(t.count(QStringLiteral("[PlanCp].[Compte] Like \"411*\"")), 2) << t.toStdString();
    EXPECT_TRUE(t.endsWith(QStringLiteral(" ORDER BY DateLimite;")));
    // The sort code is compared with its case: "d" gives no ORDER BY, unlike the account type of
    // the statistics, where "f" is accepted.
    c.classement = QStringLiteral("d");
    EXPECT_FALSE(consult::RequeteDernOpe(c).contains(QStringLiteral("ORDER BY")));
}

// Months are given as mm/yy and widened to full days, so "01/08" to "03/08" runs from 1 January to
// 31 March. With all three states wanted, the subquery on EcrEnt is dropped.
TEST(ConditionMarges, MoisEtEtats)
{
    EXPECT_EQ(consult::ConditionMarges(QStringLiteral("01/08"), QStringLiteral("03/08"), true, true, false),
        QStringLiteral("(Ecritures.Date between #01/01/2008# AND #03/31/2008#) AND Ecritures.Piece IN (SELECT EcrEnt.Piece FROM "
                       "EcrEnt WHERE ( EcrEnt.Etat <> 0 ))"));
    EXPECT_EQ(consult::ConditionMarges(QStringLiteral("01/08"), QStringLiteral("03/08"), true, true, true),
        QStringLiteral("(Ecritures.Date between #01/01/2008# AND #03/31/2008#)"));
    const vb::Variant n = jour(2008, 1, 1);
    // The first day of the month is what counts: January 2008 is before a year starting on 15
    // January, but not before one starting on the 1st.
    EXPECT_TRUE(consult::MoisAvantExercice(QStringLiteral("12/07"), n));
    EXPECT_FALSE(consult::MoisAvantExercice(QStringLiteral("01/08"), n));
    EXPECT_TRUE(consult::MoisAvantExercice(QStringLiteral("01/08"), jour(2008, 1, 15)));
    EXPECT_EQ(consult::LibelleRacine(QString()), QString());
}

// ---------------------------------------------------------------- runs on a company

class StatistiquesSociete : public SocieteConsult
{
protected:
    // Sets the amounts that the expectations below add up: 120 for the customer in each of the two
    // open years, and 50 + 30 = 80 in the archive. Adding or changing a voucher here shifts the
    // results of all the tests of this class.
    void SetUp() override
    {
        SocieteConsult::SetUp();
        plan();
        compte(QStringLiteral("411200"));
        journal(QStringLiteral("BQ"), QStringLiteral("T"));
        facture(jour(2007, 3, 15)); // 411000 120 in March 2007
        facture(jour(2008, 2, 10)); // and in February 2008
        archive(1, 5, 50.0); // 411000 50 in May 2006
        archive(2, 3, 30.0); // and 30 in March 2006
        renumeroteCourantes();
    }

    // Runs a query and returns its first columns as trimmed text, in the order the query gives
    // them, so comparing the list also checks the ORDER BY. Asking for more columns than the query
    // has would read past its fields.
    QList<QStringList> lignes(const QString& sql, int colonnes)
    {
        QList<QStringList> r;
        dao::Recordset rs = db().OpenRecordset(sql, dao::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext()) {
            QStringList l;
            for (int i = 0; i < colonnes; ++i) l << vb::CStr(rs.fields()(i).Value()).trimmed();
            r << l;
        }
        rs.Close();
        return r;
    }
};

TEST_F(StatistiquesSociete, ClientsSurUnAnPuisSurLesAnneesArchiveesAussi)
{
    CriteresStat c = annee2008();
    c.simulation = false;
    EXPECT_EQ(lignes(RequeteStat(c, D0), 3), (QList<QStringList> { { "411000", "Compte 411000", "120" } }));
    c.typeCompte = QStringLiteral("P");
    // The same invoice seen from the products: the line of 100 is a credit, and the factor -1
    // turns it positive.
    EXPECT_EQ(lignes(RequeteStat(c, D0), 3), (QList<QStringList> { { "706000", "Compte 706000", "100" } }));
    c.typeCompte = QStringLiteral("C");
    c.debut = jour(2006, 1, 1);
    c.classement = QStringLiteral("C");
    // UNION ALL does not merge the two tables, so the account has one row for the archive, 50 + 30
    // = 80, and one for the open years, 120 + 120 = 240.
    EXPECT_EQ(lignes(RequeteStat(c, D0), 3),
        (QList<QStringList> { { "411000", "Compte 411000", "80" }, { "411000", "Compte 411000", "240" } }));
    c.montantMinimum = QStringLiteral("100");
    // The minimum is tested inside each member and not on the account's total of 320: the row of
    // 80 falls below 100 and goes, the row of 240 stays.
    EXPECT_EQ(lignes(RequeteStat(c, D0), 3), (QList<QStringList> { { "411000", "Compte 411000", "240" } }));
}

TEST_F(StatistiquesSociete, ComparativeUnitLesTroisAnneesTrieesUneFois)
{
    CriteresStat c = annee2008();
    c.typeEdition = consult::StatComparative;
    c.simulation = false;
    // The builder is given this check as a function, so it can ask whether a query finds any line
    // without opening the database itself.
    const auto vide = [this](const QString& sql) { return lignes(sql, 1).isEmpty(); };
    const consult::Comparaison r = consult::RequeteComparative(c, D0, false, vide);
    EXPECT_FALSE(r.arret);
    EXPECT_EQ(jjmmaa(r.comp1.first), QStringLiteral("01/01/07"));
    EXPECT_EQ(jjmmaa(r.comp1.second), QStringLiteral("31/12/07"));
    EXPECT_EQ(jjmmaa(r.comp2.first), QStringLiteral("01/01/06"));
    EXPECT_EQ(jjmmaa(r.comp2.second), QStringLiteral("31/12/06"));
    EXPECT_EQ(r.sql.count(QStringLiteral("ORDER BY")), 1);
    // Sorted on the account alone: the members of one account come in any order.
    QList<QStringList> rangs = lignes(r.sql, 4);
    // The fourth column is the member's number, a single digit, so comparing it as text gives the
    // right order. The balances are then those of 2008, 2007 and 2006.
    std::sort(rangs.begin(), rangs.end(), [](const QStringList& a, const QStringList& b) { return a.at(3) < b.at(3); });
    EXPECT_EQ(rangs,
        (QList<QStringList> { { "411000", "Compte 411000", "120", "0" }, { "411000", "Compte 411000", "120", "1" },
            { "411000", "Compte 411000", "80", "2" } }));

    // No line in the user's period: the first member alone, the job stopped.
    c.debut = jour(2008, 6, 1);
    const consult::Comparaison arret = consult::RequeteComparative(c, D0, false, vide);
    EXPECT_TRUE(arret.arret);
    EXPECT_FALSE(arret.sql.contains(QStringLiteral("UNION")));
    EXPECT_FALSE(consult::RequeteComparative(c, D0, true, vide).arret);
}

TEST_F(StatistiquesSociete, MoisDesDeuxTablesEtSoldeCumule)
{
    // An archived voucher dated in March 2007, a month the open years hold too.
    archive(3, 7, 10.0);
    // The header and the lines each hold the date, so both archive tables are moved together. The
    // voucher was created in July 2006.
    execute(QStringLiteral("UPDATE HEcritures SET [Date] = #03/20/2007# WHERE Piece = 3"));
    execute(QStringLiteral("UPDATE HEcrEnt SET [Date] = #03/20/2007# WHERE Piece = 3"));
    consult::CriteresMois c { QStringLiteral("411000"), QString(), QString(), QString() };
    const QList<QStringList> mois = lignes(consult::RequeteMensuelle(c, D0).texte, 3);
    // Five rows for four months: March 2007 is in both tables and each gives its own row. Nothing
    // orders rows with the same month, so for these two only the month is checked.
    ASSERT_EQ(mois.size(), 5);
    EXPECT_EQ(mois.at(0), (QStringList { "30", "0", "2006/03" }));
    EXPECT_EQ(mois.at(1), (QStringList { "50", "0", "2006/05" }));
    EXPECT_EQ(mois.at(2).at(2), QStringLiteral("2007/03"));
    EXPECT_EQ(mois.at(3).at(2), QStringLiteral("2007/03"));
    EXPECT_EQ(mois.at(4), (QStringList { "120", "0", "2008/02" }));

    consult::CriteresMois p { QString(), QStringLiteral("VE"), QStringLiteral("01/01/08"), QStringLiteral("31/12/08") };
    // On the sales journal the whole voucher is read, so debit and credit are equal: 120 for the
    // customer against 100 of sales and 20 of tax.
    EXPECT_EQ(lignes(consult::RequeteMensuelle(p, D0).texte, 3), (QList<QStringList> { { "120", "120", "2008/02" } }));
}

// The months are grouped on the month's number: the days of one month make one line, the same
// month of two years two, and a period on the open years alone is ordered on its months too.
TEST_F(StatistiquesSociete, LesJoursDUnMoisFontUneLigneEtLeMemeMoisDeDeuxAnneesDeux)
{
    // The invoices are entered out of date order, so the expected order can only come from the
    // sort. With those of SetUp, March 2007 and March 2008 hold two each, 240, and February 2008
    // one.
    facture(jour(2008, 3, 28));
    facture(jour(2007, 3, 1));
    facture(jour(2008, 3, 2));
    consult::CriteresMois c { QStringLiteral("411000"), QString(), QStringLiteral("01/01/07"),
        QStringLiteral("31/12/08") };
    EXPECT_EQ(lignes(consult::RequeteMensuelle(c, D0).texte, 3),
        (QList<QStringList> {
            { "240", "0", "2007/03" }, { "120", "0", "2008/02" }, { "240", "0", "2008/03" } }));
}

// Older lines may have no Signe: they count as Signe 1 in the months, the statistics and the margins.
TEST_F(StatistiquesSociete, UneLigneSansSigneCompteCommeSiSonSigneEtaitUn)
{
    // A product with Null is Null and Sum skips it, so without the Nz in the queries this invoice
    // would vanish from the totals instead of counting for 120.
    execute(QStringLiteral("UPDATE Ecritures SET Signe = Null WHERE [Date] = #02/10/2008#"));
    consult::CriteresMois m { QStringLiteral("411000"), QString(), QStringLiteral("01/01/08"),
        QStringLiteral("31/12/08") };
    EXPECT_EQ(lignes(consult::RequeteMensuelle(m, D0).texte, 3),
        (QList<QStringList> { { "120", "0", "2008/02" } }));
    CriteresStat c = annee2008();
    c.simulation = false;
    EXPECT_EQ(lignes(RequeteStat(c, D0), 3), (QList<QStringList> { { "411000", "Compte 411000", "120" } }));
    // In the margins the sales account 706000 comes back under its two-character root 70, with
    // class 7 beside it and the 100 as a positive amount.
    EXPECT_EQ(lignes(consult::RequeteMarges(QStringLiteral("Ecritures.[Date] >= #01/01/2008#"), 2), 3),
        (QList<QStringList> { { "70", "7", "100" } }));
}

TEST_F(StatistiquesSociete, DernieresOperationsCourantesPuisArchivees)
{
    // The accounts must exist before lines are moved to them, because the query joins the lines to
    // PlanCP and an unknown account would drop out.
    compte(QStringLiteral("411300"));
    compte(QStringLiteral("411400"));
    // 411200: archived in 2006 and a line in the open years after d; 411300 archived only;
    // 411400 open years only, before d.
    execute(QStringLiteral("UPDATE HEcritures SET Compte = '411200' WHERE Piece = 2 AND Compte = '411000'"));
    archive(4, 4, 10.0);
    execute(QStringLiteral("UPDATE HEcritures SET Compte = '411300' WHERE Piece = 4 AND Compte = '411000'"));
    // The two lines of each voucher cancel out, 10 against -10. The writes are asserted, since the
    // results below would mean nothing without them.
    entry::EntetePiece e = entete(QStringLiteral("VE"), jour(2008, 6, 1));
    QList<entry::LigneEcriture> l { ligne(QStringLiteral("411200"), 10), ligne(QStringLiteral("706000"), -10) };
    ASSERT_TRUE(entry::EcritPiece(e, l));
    entry::EntetePiece b = entete(QStringLiteral("VE"), jour(2007, 2, 1));
    QList<entry::LigneEcriture> m { ligne(QStringLiteral("411400"), 10), ligne(QStringLiteral("706000"), -10) };
    ASSERT_TRUE(entry::EcritPiece(b, m));

    consult::CriteresDernOpe c;
    c.avant = jour(2008, 1, 1);
    c.comptes = QStringLiteral("411*");
    c.classement = QStringLiteral("D");
    // 411200 is the case to watch: its archived line of March 2006 alone would qualify, but its
    // line of June 2008 is after the limit, so the archive member has to take the open years into
    // account before it returns an account.
    EXPECT_EQ(lignes(consult::RequeteDernOpe(c), 3),
        (QList<QStringList> { { "411300", "Compte 411300", "15/04/2006" }, { "411400", "Compte 411400", "01/02/2007" } }));
    // "Tout" lifts the account filter, so tax and sales accounts are examined too; 445710 stays
    // out because the invoice of 2008 touches it.
    c.classement = QStringLiteral("C");
    c.comptes = QStringLiteral("Tout");
    const QList<QStringList> tout = lignes(consult::RequeteDernOpe(c), 1);
    EXPECT_TRUE(tout.contains(QStringList { "411300" }));
    EXPECT_FALSE(tout.contains(QStringList { "411000" })); // a line of 2008 on or after d
    EXPECT_FALSE(tout.contains(QStringList { "411200" }));
    EXPECT_FALSE(tout.contains(QStringList { "445710" }));

    // Validated vouchers left out of both members: only the drafts count.
    execute(QStringLiteral("UPDATE EcrEnt SET Etat = 2"));
    c.validees = false;
    const QList<QStringList> brouillard = lignes(consult::RequeteDernOpe(c), 1);
    EXPECT_TRUE(brouillard.isEmpty()) << brouillard.size();
}
