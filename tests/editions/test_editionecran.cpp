// The screen edition over a table: columns titled by their display names and the label of a
// related table, rows grouped with sub-totals and a total, contexts saved by type code and
// restored, the filter, the print through the model "SYS_EDEC" and the print refused without it.

#include "editions/editionecran.h"
#include "editions/graphique.h"
#include "platform/vb/dates.h"
#include "print/modelesource.h"
#include "tests/editions/base_editions.h"
#include "tests/print/impression_support.h"
#include "tests/support/texte.h"

#include <gtest/gtest.h>

using namespace editions;

namespace {

// Fixture for the screen edition over PlanCp and its related table. The edition objects are built
// afresh by edition(), while the database lasts for the whole test, so what passes from one
// edition to another goes through the database.
class EditionEcranTest : public BaseEditionsTest
{
protected:
    // Prints e on a recording device through "SYS_EDEC" of an edition database compiled from the
    // content's models, as the build makes it, with the company's record the page top names.
    // True when it printed; the texts drawn, and the "SYS_EDEC" rows left in the database.
    bool imprime(EditionEcran& e, QStringList& textes, int& modeles)
    {
        dao::Database editions = print::test::creeBaseEditions(dossier() + QStringLiteral("/PrmEdt.mdb"));
        QStringList erreurs;
        EXPECT_TRUE(print::CompileContenuEditions(QStringLiteral(VZ_CONTENU_EDITIONS), editions, erreurs))
            << erreurs.join(u'\n').toStdString();
        print::Etat& moteur = print::etatNeuf();
        print::test::FabriqueEnregistreuse fabrique;
        // The engine keeps a pointer to a local object, so it has to be replaced by a new one
        // before this method returns.
        moteur.Fabrique = &fabrique;
        moteur.Courante = { QStringLiteral("Bureau"), QStringLiteral("Laser"), QStringLiteral("Bureau:") };
        core::base().DbParam = editions;
        // The table is created on each call, so a second call in the same test would fail on a
        // table that already exists.
        db().Execute(QStringLiteral("CREATE TABLE DefSte (Nom TEXT(50))"));
        db().Execute(QStringLiteral("INSERT INTO DefSte VALUES ('Société Essai')"));
        e.sortie = QStringLiteral("I");
        const bool imprime = e.Imprime(editions);
        // The shared reference to the edition database is dropped before the database is closed
        // below.
        core::base().DbParam = dao::Database();
        print::etatNeuf();
        textes = fabrique.journal.textes();
        // When the print fails, the recorded events replace the texts, so the failed assertion of
        // the caller shows what happened.
        if (!imprime) textes = fabrique.journal.evenements;
        // The count is taken after the job and before closing, to see whether the model generated
        // for this print was removed.
        dao::Recordset rs = editions.OpenRecordset(QStringLiteral("SELECT Count(*) AS N FROM Param WHERE TypParam = 'SYS_EDEC'"));
        modeles = static_cast<int>(vb::CDbl(rs(QStringLiteral("N")).Value()));
        rs.Close();
        editions.Close();
        return imprime;
    }

    EditionEcran edition(const QString& sql = QStringLiteral("SELECT * FROM PlanCp"))
    {
        session::ParamEdEcran p;
        p.TypeEdition = QStringLiteral("consult");
        p.Sql = sql;
        // The relation by account lets the edition bring in a column of PlanTiers; ChampsTables
        // then names the one wanted, the town.
        session::CreeRelation(p, QStringLiteral("PlanCp"), QStringLiteral("Compte"), QStringLiteral("PlanTiers"), QStringLiteral("Compte"));
        p.ChampsTables.append({ QStringLiteral("PlanTiers"), QStringLiteral("Ville") });
        EditionEcran e(p);
        e.Init(db());
        return e;
    }
    // Titles in column order, for comparison in a single assertion.
    static QStringList titres(const EditionEcran& e)
    {
        QStringList t;
        for (const ColonneEdEcran& c : e.colonnes())
            t << c.titre;
        return t;
    }
};

TEST_F(EditionEcranTest, ColonnesTitreesParNomClairAvecLeLibelleJoint)
{
    const EditionEcran e = edition();
    // The columns of the query come first and the joined one last, with its table's display name
    // in parentheses to tell where it comes from.
    EXPECT_EQ(titres(e), (QStringList { QStringLiteral("N° de compte"), QStringLiteral("Intitulé"), QStringLiteral("Classe"),
                             QStringLiteral("Solde"), QStringLiteral("Creation"), QStringLiteral("Ville (Tiers)") }));
    // 2086 is the alignment of numbers and 2084 that of text, as AlignementTypeChamp gives them.
    EXPECT_EQ(e.colonnes()[3].alignement, 2086);
    EXPECT_EQ(e.colonnes()[0].alignement, 2084);
    EXPECT_TRUE(e.colonnes()[3].totalisable);
}

TEST_F(EditionEcranTest, GroupesSousTotauxEtTotal)
{
    EditionEcran e = edition();
    e.contexte.groupes = { QStringLiteral("Classe") };
    const QList<LigneEdEcran> l = e.lignes(db());
    QStringList genres;
    // The kinds of rows are joined into one string: 1 is a group title, 0 a detail row, 2 a
    // sub-total and 3 the total. Class 4 gives 1, 000, 2, then classes 5 and 6 give 1, 0, 2 each,
    // and 3 closes the list.
    for (const LigneEdEcran& x : l)
        genres << QString::number(x.genre);
    // Class 4 (three accounts), 5 and 6 (one each), then the total.
    EXPECT_EQ(genres.join(QString()), QStringLiteral("100021021023"));
    // Row 4 is the sub-total of class 4, after its title and three accounts; column 3 is the
    // balance.
    EXPECT_DOUBLE_EQ(vb::CDbl(l[4].valeurs[3]), 113);
    // A sub-total row keeps the value of its group in the grouping column, here the class, and
    // does not add it up.
    EXPECT_EQ(vb::CLng(l[4].valeurs[2]), 4);
    // The total is 117, so classes 5 and 6 bring 4 together. Sub-totals are not counted a second
    // time.
    EXPECT_DOUBLE_EQ(vb::CDbl(l.last().valeurs[3]), 117);
    // Row 1 is the first account, and its last column comes from the related table.
    EXPECT_EQ(vb::CStr(l[1].valeurs[5]), QStringLiteral("Lyon"));
}

TEST_F(EditionEcranTest, ContexteSauveRestaureALaSecondeOuverture)
{
    EditionEcran e = edition();
    e.contexte.groupes = { QStringLiteral("Classe") };
    e.contexte.filtre = QStringLiteral("[PlanCp].[Solde] > 0");
    e.sauveContexte(db(), QStringLiteral("Par classe"), true);
    // Saved as the default too, so the mark has to leave "Par classe".
    e.sauveContexte(db(), QStringLiteral("Autre"), true);
    e.contexte = {};
    // An empty context is saved under a name already used, and the full one is saved again after
    // it. The four saves must still end as two contexts.
    e.sauveContexte(db(), QStringLiteral("Par classe"), true);
    e.contexte.groupes = { QStringLiteral("Classe") };
    e.contexte.filtre = QStringLiteral("[PlanCp].[Solde] > 0");
    e.sauveContexte(db(), QStringLiteral("Par classe"), true);

    // A new edition starts without a context, so what it finds below was read from the database.
    EditionEcran seconde = edition();
    ASSERT_TRUE(seconde.restaureContexteDefaut(db()));
    // Groups, hidden columns and filter are compared as a whole.
    EXPECT_EQ(seconde.contexte, e.contexte);
    const auto sauves = seconde.contextesSauves(db());
    ASSERT_EQ(sauves.size(), 2);
    EXPECT_FALSE(sauves[0].defaut); // "Autre"
    EXPECT_TRUE(sauves[1].defaut);
    EXPECT_EQ(vb::CLng(valeur(QStringLiteral("SELECT Count(*) FROM SysContextes WHERE Type = 'CONSULT'"))), 2);
    // Filtered: the three accounts whose balance is above 0, two of class 4 and one of class 6.
    EXPECT_EQ(seconde.lignes(db()).size(), 4 + 3 + 1);
}

TEST_F(EditionEcranTest, ImprimeeParSysEdecSesColonnesEtSesLignesSortent)
{
    EditionEcran e = edition();
    // Columns are hidden by field name, not by title.
    e.contexte.masquees = { QStringLiteral("Creation") };
    QStringList textes;
    int n = 0;
    ASSERT_TRUE(imprime(e, textes, n)) << textes.join(u'|').toStdString();
    for (const char* attendu : { "Société Essai", "N° de compte", "Intitulé", "Solde", "401000", "Fournisseurs", "607000", "Achats" })
        EXPECT_TRUE(textes.contains(QString::fromUtf8(attendu))) << attendu << " in " << textes.join(u'|').toStdString();
    EXPECT_FALSE(textes.contains(QStringLiteral("Creation"))) << "a hidden column is not printed";
    // A text starting with "SYS_" would be the name of a model drawn in place of its content.
    for (const QString& t : textes) EXPECT_FALSE(t.startsWith(QLatin1String("SYS_"))) << t.toStdString();
    EXPECT_EQ(n, 1) << "the generated model goes after the job";
}

// Grouped by class, the print shows each class's title, its accounts and its sub-total under the
// balance column, then the grand total, as the screen shows them.
TEST_F(EditionEcranTest, ImprimeeGroupeeSesTitresDeGroupeEtSesTotauxSortent)
{
    EditionEcran e = edition();
    e.contexte.groupes = { QStringLiteral("Classe") };
    // The joined column is hidden by its field name "Ville", although its title is "Ville
    // (Tiers)".
    e.contexte.masquees = { QStringLiteral("Creation"), QStringLiteral("Ville") };
    // The rows of the screen are taken before the print and serve as the reference for the printed
    // totals.
    const QList<LigneEdEcran> ecranLignes = e.lignes(db());
    QStringList t;
    int n = 0;
    ASSERT_TRUE(imprime(e, t, n)) << t.join(u'|').toStdString();
    const QString tout = t.join(u'|');
    // Each class's title before its accounts, in the order of the screen.
    const qsizetype classe4 = t.indexOf(QStringLiteral("Classe : 4"));
    const qsizetype classe5 = t.indexOf(QStringLiteral("Classe : 5"));
    const qsizetype classe6 = t.indexOf(QStringLiteral("Classe : 6"));
    // indexOf gives -1 for a missing text. Once the first title is known to be present, the
    // increasing order below also proves that the two others are.
    ASSERT_GE(classe4, 0) << tout.toStdString();
    EXPECT_LT(classe4, classe5) << tout.toStdString();
    EXPECT_LT(classe5, classe6) << tout.toStdString();
    EXPECT_LT(classe4, t.indexOf(QStringLiteral("401000"))) << tout.toStdString();
    EXPECT_GT(t.indexOf(QStringLiteral("607000")), classe6) << tout.toStdString();
    // The sub-totals and the total are those of the screen.
    QStringList attendus;
    for (const LigneEdEcran& l : ecranLignes)
        if (l.genre == LigneEdEcran::SousTotal || l.genre == LigneEdEcran::Total) attendus << vb::CStr(l.valeurs[3]);
    // Three sub-totals and the grand total. The stop here prevents the loop from passing with
    // nothing to look for.
    ASSERT_EQ(attendus.size(), 4);
    qsizetype depuis = classe4;
    for (const QString& total : attendus) {
        // The search starts after the previous match, so the amounts must come in the order of the
        // screen, and two equal amounts need two printed texts.
        const qsizetype i = t.indexOf(total, depuis + 1);
        EXPECT_GT(i, depuis) << total.toStdString() << " in " << tout.toStdString();
        // If an amount is missing, i is -1; keeping the larger value lets the next searches go on
        // from the last match instead of from the start.
        depuis = std::max(i, depuis);
    }
    EXPECT_GT(t.indexOf(QStringLiteral("Total général")), t.indexOf(QStringLiteral("607000"))) << tout.toStdString();
    for (const QString& x : t) EXPECT_FALSE(x.startsWith(QLatin1String("SYS_"))) << x.toStdString();
}

TEST_F(EditionEcranTest, ImpressionSansModeleDitPourquoi)
{
    EditionEcran e = edition();
    // The database of the company is passed where the edition database is expected, and it holds
    // no "SYS_EDEC" model. The print returns false and explains itself in one box.
    EXPECT_FALSE(e.Imprime(db()));
    ASSERT_EQ(ecran->boites().size(), 1);
    EXPECT_EQ(ecran->boites()[0].titre, QStringLiteral("Erreur"));
    EXPECT_EQ(ecran->boites()[0].texte,
        QStringLiteral("Le paramétrage modèle n'existe pas.\nVeuillez effectuer une réorganisation de la société."));
}

TEST_F(EditionEcranTest, RequeteQuelconqueSansTablePrincipale)
{
    const EditionEcran e = edition(QStringLiteral("SELECT Classe, Sum(Solde) AS Total FROM PlanCp GROUP BY Classe"));
    // An aggregate query has no main table, so the relation set by edition() adds no town column
    // and the titles are the names given by the query.
    EXPECT_TRUE(e.tablePrincipale().isEmpty());
    EXPECT_EQ(titres(e), (QStringList { QStringLiteral("Classe"), QStringLiteral("Total") }));
    // Without groups there are three class rows and the total.
    EXPECT_EQ(e.lignes(db()).size(), 4);
}

TEST(ContexteEdEcran, RelitCeQuIlEcritEtIgnoreLeReste)
{
    ContexteEdEcran c;
    c.groupes = { QStringLiteral("Journal"), QStringLiteral("Compte") };
    c.masquees = { QStringLiteral("Lig") };
    c.filtre = QStringLiteral("[Ecritures].[Debit] > 10");
    EXPECT_EQ(ContexteEdEcran::lit(c.serialise()), c);
    // Bytes that are not a saved context give an empty one and no exception, so an unreadable
    // record opens the edition without a context.
    EXPECT_EQ(ContexteEdEcran::lit(QByteArray("\x01\x02garbage")), ContexteEdEcran {});
}

} // namespace

namespace {

class GraphiqueTest : public BaseEditionsTest
{
protected:
    void declare(core::schema::Registre& r) override
    {
        // The tables of the base fixture are declared first, then the entries are added to the
        // same registry.
        BaseEditionsTest::declare(r);
        using namespace core::schema;
        Table e(QStringLiteral("Ecritures"), QStringLiteral("entry"));
        // The INSERT statements below name no columns, so their values follow this order: date,
        // journal, account, amount, Sens, Signe.
        e.champs = { champ(QStringLiteral("Date"), dao::dbDate), texte(QStringLiteral("Journal"), 5).videPermis(),
            texte(QStringLiteral("Compte"), 9).videPermis(), champ(QStringLiteral("Montant"), dao::dbCurrency),
            champ(QStringLiteral("Sens"), dao::dbInteger), champ(QStringLiteral("Signe"), dao::dbInteger) };
        r.declare(BaseDossier, e);
    }
};

TEST_F(GraphiqueTest, DebitCreditEtSoldeCumuleParMois)
{
    // SQL dates between # signs are written month first, so this is 10 January. Sens 2 is a credit
    // and 1 a debit.
    execute(QStringLiteral("INSERT INTO Ecritures VALUES (#01/10/2008#, 'AC', '401000', 100, 2, 1)"));
    execute(QStringLiteral("INSERT INTO Ecritures VALUES (#01/20/2008#, 'BQ', '401000', 40, 1, 1)"));
    execute(QStringLiteral("INSERT INTO Ecritures VALUES (#03/05/2008#, 'BQ', '401000', 60, 1, 1)"));
    execute(QStringLiteral("INSERT INTO Ecritures VALUES (#03/05/2008#, 'BQ', '512000', 60, 2, 1)"));
    const SeriesGraphique s
        = SeriesMensuelles(db(), QStringLiteral("LPC"), QStringLiteral("401000"), vb::DateSerial(2008, 1, 1), vb::DateSerial(2008, 4, 30));
    EXPECT_EQ(s.titre, QStringLiteral("Mouvements mensuels du compte 401000"));
    // February and April have no entries but keep their place, so the lists have one value per
    // month of the period.
    EXPECT_EQ(s.mois, (QStringList { QStringLiteral("01/2008"), QStringLiteral("02/2008"), QStringLiteral("03/2008"), QStringLiteral("04/2008") }));
    EXPECT_EQ(s.debit, (QList<double> { 40, 0, 60, 0 }));
    EXPECT_EQ(s.credit, (QList<double> { 100, 0, 0, 0 }));
    // The balance is cumulative, debit less credit: 40 - 100 = -60 in January, unchanged in
    // February, then -60 + 60 = 0 in March.
    EXPECT_EQ(s.solde, (QList<double> { -60, -60, 0, 0 }));
    const SeriesGraphique j
        = SeriesMensuelles(db(), QStringLiteral("LJOURN"), QStringLiteral("BQ"), vb::DateSerial(2008, 3, 1), vb::DateSerial(2008, 3, 31));
    // By journal, the account no longer matters: the two March lines of BQ, on 401000 and 512000,
    // give 60 on each side.
    EXPECT_EQ(j.debit, QList<double> { 60 });
    EXPECT_EQ(j.credit, QList<double> { 60 });
    // An unknown list type gives empty series instead of an error.
    EXPECT_TRUE(SeriesMensuelles(db(), QStringLiteral("LXX"), QStringLiteral("1"), vb::DateSerial(2008, 1, 1), vb::DateSerial(2008, 1, 31)).vide());
}

TEST_F(GraphiqueTest, UneLigneDeLAncienneFormeCompteDeSonCote)
{
    // A credit of 100 as older rows hold it: on the debit side, Signe -1.
    execute(QStringLiteral("INSERT INTO Ecritures VALUES (#01/10/2008#, 'AC', '401000', 100, 1, -1)"));
    execute(QStringLiteral("INSERT INTO Ecritures VALUES (#01/20/2008#, 'BQ', '401000', 40, 1, 1)"));
    const SeriesGraphique s
        = SeriesMensuelles(db(), QStringLiteral("LPC"), QStringLiteral("401000"), vb::DateSerial(2008, 1, 1), vb::DateSerial(2008, 1, 31));
    // The amount is multiplied by Signe and stays on the side given by Sens: 40 - 100 = -60 in
    // debit. The balance is the same as if the 100 had been a credit.
    EXPECT_EQ(s.debit, QList<double> { -60 });
    EXPECT_EQ(s.solde, QList<double> { -60 });
}

// A separate fixture, because the budget tables include an Ecritures with other columns than the
// one declared in GraphiqueTest.
class GraphiqueBudgetTest : public BaseEditionsTest
{
protected:
    void declare(core::schema::Registre& r) override
    {
        BaseEditionsTest::declare(r);
        declareTablesBudget(r);
    }
};

// An expense budget on two account roots: each month's forecast against the lines on its
// accounts, debit counted, credit deducted, other accounts and carried-forward lines left out.
TEST_F(GraphiqueBudgetTest, PrevuContreRealiseDesComptesDuBudgetParMois)
{
    // The account roots are held one per line, and the space after 61 must not prevent it from
    // matching 611000.
    execute(QStringLiteral("INSERT INTO Budget VALUES ('FG', 'Frais généraux', '', '606\r\n61 ')"));
    execute(QStringLiteral("INSERT INTO BudgLig VALUES ('FG', #01/31/2008#, 100)"));
    execute(QStringLiteral("INSERT INTO BudgLig VALUES ('FG', #02/29/2008#, 200)"));
    // March of another year: months must be matched with their year, so March 2008 keeps a
    // forecast of 0.
    execute(QStringLiteral("INSERT INTO BudgLig VALUES ('FG', #03/31/2009#, 999)"));
    execute(QStringLiteral("INSERT INTO Ecritures VALUES (#01/10/2008#, '606100', 80, 1, 0, 1)"));
    execute(QStringLiteral("INSERT INTO Ecritures VALUES (#01/15/2008#, '611000', 10, -1, 0, 1)"));
    execute(QStringLiteral("INSERT INTO Ecritures VALUES (#01/15/2008#, '607000', 500, 1, 0, 1)"));
    // The -1 in fifth place marks a carried-forward line. It is on an account of the budget and in
    // the period, so this mark alone keeps its 900 out.
    execute(QStringLiteral("INSERT INTO Ecritures VALUES (#01/01/2008#, '606100', 900, 1, -1, 1)"));
    execute(QStringLiteral("INSERT INTO Ecritures VALUES (#02/03/2008#, '401000', 80, -1, 0, 1)"));
    const SeriesGraphique s = SeriesBudget(db(), QStringLiteral("FG"), vb::DateSerial(2008, 1, 1), vb::DateSerial(2008, 3, 31));
    EXPECT_EQ(s.titre, QStringLiteral("Budget FG - Frais généraux"));
    EXPECT_EQ(s.legendeBarre1, QStringLiteral("Prévu"));
    EXPECT_EQ(s.legendeBarre2, QStringLiteral("Réalisé"));
    EXPECT_EQ(s.mois, (QStringList { QStringLiteral("01/2008"), QStringLiteral("02/2008"), QStringLiteral("03/2008") }));
    // For a budget, the debit series holds the forecast and the credit series the realised amount,
    // as the legends say.
    EXPECT_EQ(s.debit, (QList<double> { 100, 200, 0 }));
    // January gives 80 - 10 = 70; the 500 on 607000 matches neither root.
    EXPECT_EQ(s.credit, (QList<double> { 70, 0, 0 }));
    // The gap between realised and forecast accumulates: 70 - 100 = -30, then -30 - 200 = -230,
    // and March adds nothing.
    EXPECT_EQ(s.solde, (QList<double> { -30, -230, -230 }));
}

// A revenue budget on an analytic post: its post's analytic lines, credit counted.
TEST_F(GraphiqueBudgetTest, BudgetDeProduitsSurUnPosteLitLesLignesAnalytiquesDuPoste)
{
    execute(QStringLiteral("INSERT INTO Budget VALUES ('VT', 'Ventes', 'P1', '706')"));
    execute(QStringLiteral("INSERT INTO EcrAna VALUES (#02/10/2008#, '706000', 'P1', 500, -1, 1)"));
    execute(QStringLiteral("INSERT INTO EcrAna VALUES (#02/11/2008#, '706000', 'P1', 50, 1, 1)"));
    execute(QStringLiteral("INSERT INTO EcrAna VALUES (#02/12/2008#, '706000', 'P2', 300, -1, 1)"));
    // This general entry is on the right account and in the period, but must not be added, since a
    // budget with a post reads the analytic lines.
    execute(QStringLiteral("INSERT INTO Ecritures VALUES (#02/10/2008#, '706000', 700, -1, 0, 1)"));
    const SeriesGraphique s = SeriesBudget(db(), QStringLiteral("VT"), vb::DateSerial(2008, 1, 1), vb::DateSerial(2008, 2, 29));
    // February gives 500 - 50 = 450; the 300 belongs to another post.
    EXPECT_EQ(s.credit, (QList<double> { 0, 450 }));
    // There is no forecast line, so the gap equals the realised amount.
    EXPECT_EQ(s.solde, (QList<double> { 0, 450 }));
}

TEST_F(GraphiqueBudgetTest, UnBudgetInconnuOuSansComptesNeMontreRienDeRealise)
{
    EXPECT_TRUE(SeriesBudget(db(), QStringLiteral("XX"), vb::DateSerial(2008, 1, 1), vb::DateSerial(2008, 1, 31)).vide());
    // The accounts are NULL, not an empty text. No root must mean no account, and not a prefix
    // that matches them all.
    execute(QStringLiteral("INSERT INTO Budget VALUES ('VIDE', 'Sans comptes', '', NULL)"));
    execute(QStringLiteral("INSERT INTO BudgLig VALUES ('VIDE', #01/31/2008#, 40)"));
    execute(QStringLiteral("INSERT INTO Ecritures VALUES (#01/10/2008#, '606100', 80, 1, 0, 1)"));
    const SeriesGraphique s = SeriesBudget(db(), QStringLiteral("VIDE"), vb::DateSerial(2008, 1, 1), vb::DateSerial(2008, 1, 31));
    // The forecast is still shown, although nothing can be set against it.
    EXPECT_EQ(s.debit, QList<double> { 40 });
    EXPECT_EQ(s.credit, QList<double> { 0 });
}

TEST(SeriesConsultation, LignesDuMoisSansLeTotal)
{
    // The rows are the displayed texts. The one with an empty first cell is the total and is left
    // out, otherwise the chart would have an extra month.
    const SeriesGraphique s = SeriesConsultation(
        { { QStringLiteral("Janvier 2008"), QStringLiteral("1 200,50"), QStringLiteral("0,00"), QStringLiteral("1 200,50") },
            { QString(), QStringLiteral("1 200,50"), QStringLiteral("0,00"), QStringLiteral("1 200,50") } },
        QStringLiteral("411000"));
    EXPECT_EQ(s.titre, QStringLiteral("Consultation Mensuelle du compte 411000"));
    EXPECT_EQ(s.mois, QStringList { QStringLiteral("Janvier 2008") });
    // The amount is read back from its French form, with a space between thousands and a decimal
    // comma.
    EXPECT_DOUBLE_EQ(s.debit[0], 1200.5);
}

} // namespace
