// Customer reminders: which accounts the balance query proposes, the dates it takes, the
// proposed levels, the rows, counts and result strings of the selection, the verbs the models
// ask, the levels written only for letters that went out, the faxed run and the results of a
// fax run.

#include "company/poste.h"
#include "core/ini.h"
#include "fax/fax.h"
#include "fax/relances.h"
#include "platform/vb/dates.h"
#include "print/etat.h"
#include "print/impression.h"
#include "print/moteurscript.h"
#include "tests/fax/relances/societe_relances.h"
#include "tests/statements/modeles_installes.h"
#include "tests/support/processus.h"

#include <QMap>
#include <algorithm>

#include <gtest/gtest.h>

namespace {

using fax::CriteresRelance;
using fax::RelancesClients;
using fax::SelectionRelance;

// Runs the reminder queries straight on the company's base, without a window or an engine, so the
// tests below compare plain lists of accounts and line numbers.
class Relances : public SocieteRelances
{
protected:
    // Returns the accounts in the order of the rows, so a comparison checks the query's sort as
    // well as its filter.
    QStringList comptesProposes(const CriteresRelance& c)
    {
        QStringList comptes;
        dao::Recordset rs = db().OpenRecordset(fax::RequeteSoldesRelance(c), dao::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext()) comptes << vb::CStr(rs(QStringLiteral("Compte")).Value());
        rs.Close();
        return comptes;
    }
    // With an empty account the query covers all accounts and takes no parameter. Otherwise the
    // second argument asks for a query with a parameter, and the account travels beside the text
    // in parametres, never inside it.
    QList<long> lignes(const CriteresRelance& c, const QString& compte = QString())
    {
        QList<long> n;
        QHash<QString, vb::Variant> parametres;
        if (!compte.isEmpty()) parametres.insert(fax::ParametreCompteRelance, vb::Variant(compte));
        dao::Recordset rs = print::OuvreRequeteParametree(
            db(), fax::RequeteLignesRelance(c, !compte.isEmpty()), parametres, dao::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext()) n << vb::CLng(rs(QStringLiteral("Numero")).Value());
        rs.Close();
        return n;
    }
    // The defaults let everything through: no account criterion, an end date after the lines made
    // by the tests, and a minimum of 0. The date is passed as text, day first, as a user types it.
    static CriteresRelance criteres(const char* comptes = "", const char* date = "31/03/08", double minimum = 0)
    {
        CriteresRelance c;
        c.comptes = QString::fromUtf8(comptes);
        c.date = vb::Variant(QString::fromLatin1(date));
        c.minimum = vb::Variant(minimum);
        return c;
    }
};

// One set of lines, seen through several criteria. 411B is in credit, 411C owes half a cent, 411E
// is lettered and 401X is a supplier: none of them may be proposed. 411D owes 60 in two lines, so
// a minimum of 70 leaves 411A alone with its 100.
TEST_F(Relances, SeulsLesSoldesDebiteursNonLettresSontProposes)
{
    ligneRelance(QStringLiteral("411A"), 100);
    ligneRelance(QStringLiteral("411B"), -40);
    ligneRelance(QStringLiteral("411C"), 0.005);
    // One line has a Null code and the next an empty one. Both mean unlettered and must add up in
    // one row; grouping on the code would list 411D twice.
    ligneRelance(QStringLiteral("411D"), 50, QStringLiteral("02/15/2008"), vb::Variant(vb::Null));
    ligneRelance(QStringLiteral("411D"), 10);
    ligneRelance(QStringLiteral("411E"), 80, QStringLiteral("02/15/2008"), vb::Variant(QStringLiteral("AA")));
    ligneRelance(QStringLiteral("401X"), 100);
    const struct
    {
        const char* nom;
        CriteresRelance c;
        QStringList attendus;
    } cas[] = {
        { "tous", criteres(), { "411A", "411D" } },
        { "un code Null et un vide font un seul compte", criteres("411D"), { "411D" } },
        { "minimum", criteres("", "31/03/08", 70), { "411A" } },
        { "critère de comptes", criteres("411A"), { "411A" } },
        { "préfixe", criteres("411"), { "411A", "411D" } },
        { "date avant les écritures", criteres("", "14/02/08"), {} },
        { "critère piégé", criteres("411A' OR ''='"), {} },
    };
    // The last case puts a quote and an OR in the criterion; it must be taken as an account code
    // that matches nothing, not as part of the query.
    for (const auto& x : cas) EXPECT_EQ(comptesProposes(x.c), x.attendus) << x.nom;
}

// A line of the older form carries a positive amount and its sign in Signe; a line without Signe
// counts as Signe 1.
TEST_F(Relances, LeSoldeDUnCompteTientCompteDuSigneDesLignesAnciennes)
{
    // The balance is 100 - 80 = 20: the second line is entered as a debit and the update alone
    // turns it into a credit.
    ligneRelance(QStringLiteral("411A"), 100);
    const long avoir = ligneRelance(QStringLiteral("411A"), 80);
    execute(QStringLiteral("UPDATE Ecritures SET Signe = -1 WHERE Numero = ") + QString::number(avoir));
    const long sansSigne = ligneRelance(QStringLiteral("411B"), 30);
    execute(QStringLiteral("UPDATE Ecritures SET Signe = Null WHERE Numero = ") + QString::number(sansSigne));
    // A map sorts by account, so this comparison does not depend on the order of the rows.
    QMap<QString, double> soldes;
    dao::Recordset rs = db().OpenRecordset(fax::RequeteSoldesRelance(criteres()), dao::dbOpenSnapshot);
    for (; !rs.Eof(); rs.MoveNext())
        soldes.insert(
            vb::CStr(rs(QStringLiteral("Compte")).Value()), vb::CDbl(rs(QStringLiteral("Somme")).Value()));
    rs.Close();
    EXPECT_EQ(soldes, (QMap<QString, double> { { "411A", 20.0 }, { "411B", 30.0 } }));
    // With a minimum of 25 the signed balance of 20 is refused. Without the sign 411A would stand
    // at 180 and be proposed.
    EXPECT_EQ(comptesProposes(criteres("", "31/03/08", 25)), QStringList { "411B" });
}

// The later line is created first, so its smaller Numero cannot be what puts the lines in order.
// Dates here are month first: 01/10 is 10 January.
TEST_F(Relances, LesLignesDUnCompteSontSesLignesNonLettreesParDate)
{
    const long tard = ligneRelance(QStringLiteral("411A"), 30, QStringLiteral("03/01/2008"));
    const long tot = ligneRelance(QStringLiteral("411A"), 70, QStringLiteral("01/10/2008"), vb::Variant(vb::Null));
    ligneRelance(QStringLiteral("411A"), 20, QStringLiteral("01/11/2008"), vb::Variant(QStringLiteral("AB")));
    const long autre = ligneRelance(QStringLiteral("411D"), 5);
    EXPECT_EQ(lignes(criteres(), QStringLiteral("411A")), QList<long>({ tot, tard }));
    // 411D's line of 15 February comes after 411A's of 1 March, so the order is by account, then
    // by date.
    EXPECT_EQ(lignes(criteres()), QList<long>({ tot, tard, autre }));
    // Passed as a parameter, the whole text is compared with the account code and matches no line.
    EXPECT_EQ(lignes(criteres(), QStringLiteral("411A' OR 'x'='x")), QList<long>());
}

// Needs no database: it only looks in the query text for the date literal, which Jet wants month
// first. Two-digit years on both sides of VB's usual pivot, 29 and 30, fall in the 2000s, and a
// four-digit year is kept.
TEST(RequetesRelance, LaDateTapeeEstFenetreeSurLeSiecle)
{
    const struct
    {
        const char* tapee;
        const char* jet;
    } cas[] = { { "31/12/29", "#12/31/2029#" }, { "01/01/30", "#01/01/2030#" }, { "15/03/2008", "#03/15/2008#" } };
    for (const auto& x : cas) {
        CriteresRelance c;
        c.date = vb::Variant(QString::fromLatin1(x.tapee));
        EXPECT_TRUE(fax::RequeteSoldesRelance(c).contains(QString::fromLatin1(x.jet))) << x.tapee;
        EXPECT_TRUE(fax::RequeteLignesRelance(c).contains(QString::fromLatin1(x.jet))) << x.tapee;
    }
}

// With Auto the level is the one reached plus one, held at 3: Null gives 1, 2 gives 3, and 5 gives
// 3. Without Auto the parameter set's number is returned and the level reached is ignored, so 2
// with parameter 1 gives 1.
TEST(NiveauPropose, UnDePlusQueLeNiveauAtteintSansDepasserTrois)
{
    const struct
    {
        vb::Variant relance;
        bool automatique;
        int parametrage;
        int attendu;
    } cas[] = { { vb::Variant(vb::Null), true, 1, 1 }, { vb::Variant(0), true, 2, 1 }, { vb::Variant(2), true, 1, 3 },
        { vb::Variant(3), true, 1, 3 }, { vb::Variant(5), true, 1, 3 }, { vb::Variant(0), false, 2, 2 },
        { vb::Variant(2), false, 1, 1 } };
    for (const auto& x : cas)
        EXPECT_EQ(fax::NiveauPropose(x.relance, x.automatique, x.parametrage), x.attendu)
            << vb::CStr(x.relance).toStdString() << ' ' << x.automatique;
}

// The name is padded or cut to 23 characters and the amount right-aligned on 15, while the account
// keeps its own length. The level ends the row, which other tests rely on when they look at the
// last character.
TEST(SelectionRelance, LigneEtEnteteOntLeursLargeurs)
{
    EXPECT_EQ(fax::LigneSelectionRelance(QStringLiteral("411A"), QStringLiteral("Client 411A"), vb::Variant(1234.5), 3),
        QStringLiteral("411A\tClient 411A            \t       1 234,50\t 3"));
    EXPECT_EQ(fax::LigneSelectionRelance(QStringLiteral("411C00000"),
                  QStringLiteral("Un nom bien plus long que vingt-trois"), vb::Variant(12.0), 1),
        QStringLiteral("411C00000\tUn nom bien plus long q\t          12,00\t 1"));
    EXPECT_EQ(fax::EnteteSelectionRelance(),
        QStringLiteral("Compte                    Désignation                                Montant     Num"));
}

// Fills a selection from real balances: 411A reached level 2, 411C00000 none, 411D level 3, in
// that order of rows.
class SelectionRempli : public Relances
{
protected:
    SelectionRelance selection(bool automatique, int parametrage = 1)
    {
        ligneRelance(QStringLiteral("411A"), 100, QStringLiteral("02/15/2008"), vb::Variant(QString()), 2);
        // The account is renamed to the full 9 characters, so its element in the result string has
        // no padding between code and level. It is done before the line below uses the new code.
        execute(QStringLiteral("UPDATE PlanCP SET Compte = '411C00000' WHERE Compte = '411C'"));
        ligneRelance(QStringLiteral("411C00000"), 30);
        ligneRelance(QStringLiteral("411D"), 20, QStringLiteral("02/15/2008"), vb::Variant(QString()), 3);
        RelancesClients r;
        r.criteres = criteres();
        dao::Recordset rs = r.OuvreSoldes();
        SelectionRelance s;
        s.Remplit(rs, automatique, parametrage);
        // The recordset can be closed here because the selection keeps its own rows.
        rs.Close();
        return s;
    }
};

// With Auto the rows offer 3, 1 and 3. The result string grows with the selected rows, in row
// order, and is empty when none is selected.
TEST_F(SelectionRempli, LesNiveauxProposesEtLaChaineResultat)
{
    SelectionRelance s = selection(true);
    ASSERT_EQ(s.lignes().size(), 3);
    EXPECT_TRUE(s.lignes().at(0).endsWith(u'3'));
    EXPECT_TRUE(s.lignes().at(1).endsWith(u'1'));
    EXPECT_TRUE(s.lignes().at(2).endsWith(u'3')) << "level 3 stays 3";
    EXPECT_EQ(s.legende(), QStringLiteral("0 Sélection"));
    EXPECT_TRUE(s.resultat().isEmpty());
    EXPECT_FALSE(s.FrappeNiveau(0, u'2', true)) << "typing does nothing with Auto";
    s.Selectionne(0, true);
    EXPECT_EQ(s.legende(), QStringLiteral("1 Sélection"));
    s.Selectionne(1, true);
    // Two elements of 10 characters with nothing between them: "411A" padded to 9 and 3, then
    // "411C00000" and 1.
    EXPECT_EQ(s.resultat(), QStringLiteral("411A     3411C000001"));
    // F9 twice: all, then none.
    s.Selectionne(0, false);
    s.Selectionne(1, false);
    // The answer tells the new state: true when all rows have just been selected, false when they
    // have been cleared. It starts here from no selected row.
    EXPECT_TRUE(s.BasculeTout());
    EXPECT_EQ(s.legende(), QStringLiteral("3 Sélections"));
    EXPECT_FALSE(s.BasculeTout());
    EXPECT_EQ(s.legende(), QStringLiteral("0 Sélection"));
}

// The three accounts have reached different levels, yet each row shows the parameter 2. Typing
// accepts 3 but refuses 4 and a letter, and a refused key leaves the row as it was.
TEST_F(SelectionRempli, SansAutoLeNiveauEstLeParametrageEtSeTape)
{
    SelectionRelance s = selection(false, 2);
    for (const QString& l : s.lignes()) EXPECT_TRUE(l.endsWith(u'2')) << l.toStdString();
    EXPECT_TRUE(s.FrappeNiveau(1, u'3', false));
    EXPECT_FALSE(s.FrappeNiveau(1, u'4', false));
    EXPECT_FALSE(s.FrappeNiveau(1, u'x', false));
    EXPECT_TRUE(s.lignes().at(1).endsWith(u'3'));
    s.Selectionne(1, true);
    EXPECT_EQ(s.resultat(), QStringLiteral("411C000003"));
    // The next level, from 3 back to 1; nothing with Auto.
    EXPECT_TRUE(s.AvanceNiveau(1, false));
    // The level goes round: 3 is followed by 1, then 2. The selected row's part of the result
    // string follows at once.
    EXPECT_EQ(s.resultat(), QStringLiteral("411C000001"));
    EXPECT_TRUE(s.AvanceNiveau(1, false));
    EXPECT_EQ(s.resultat(), QStringLiteral("411C000002"));
    EXPECT_FALSE(s.AvanceNiveau(1, true));
    // There are three rows, so row 7 does not exist; the call is refused and changes nothing.
    EXPECT_FALSE(s.AvanceNiveau(7, false));
}

// The text has 21 characters: two whole elements and a stray "4". The incomplete tail is ignored,
// and the padding is taken off the account, so "411A     " is read as "411A".
TEST(ElementsRelance, LaChaineSeLitParDixCaracteres)
{
    const QList<fax::ElementRelance> e = fax::ElementsRelance(QStringLiteral("411A     3411C0000014"));
    ASSERT_EQ(e.size(), 2);
    EXPECT_EQ(e.at(0).compte, QStringLiteral("411A"));
    EXPECT_EQ(e.at(0).niveau, 3);
    EXPECT_EQ(e.at(1).compte, QStringLiteral("411C00000"));
    EXPECT_EQ(e.at(1).niveau, 1);
}

// ---------------------------------------------------------------- jobs and levels

// An engine that plays the letter model's verbs: the level, then "RELANCE" for every line of the
// account's query; the job ends as told.
class MoteurRelances : public print::MoteurImpression
{
public:
    // Arrete stops the printing as a user would and Echoue merely reports failure. The job answers
    // false for both, but a stop also ends the run.
    enum class Fin { Imprime, Arrete, Echoue };
    Fin fin = Fin::Imprime;
    QList<print::TravailImpression> travaux;
    QStringList requetes; // "MYSQLRELANCE" as each letter's job asked it
    QList<int> niveaux;

    // Gives out every line's level before the job's end is decided, so a stopped or failed job
    // leaves levels that the run must drop and not write.
    bool ImprimeEdition(print::TravailImpression& travail) override
    {
        travaux << travail;
        // Both flags start afresh for each job: a stop asked during an earlier job must not count
        // against this one, and a job is empty until a row proves otherwise.
        print::etat().ArretUtilisateur = false;
        print::etat().EditionVide = true;
        QList<vb::Variant> aucun;
        if (travail.TypeEdition != fax::EditionLettresRelance) return true;
        const int niveau = static_cast<int>(vb::CLng(travail.Proprietaire->Proprietaire(QStringLiteral("NIVEAU"), aucun)));
        niveaux << niveau;
        const QString sql = vb::CStr(travail.Proprietaire->Proprietaire(QStringLiteral("MYSQLRELANCE"), aucun));
        requetes << sql;
        dao::Recordset rs = print::OuvreRequeteParametree(core::base().DbDossier, sql, travail.Parametres, dao::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext()) {
            print::etat().EditionVide = false;
            QList<vb::Variant> args { rs(QStringLiteral("Numero")).Value(), vb::Variant(niveau) };
            travail.Proprietaire->Proprietaire(QStringLiteral("RELANCE"), args);
        }
        rs.Close();
        // Asked after the last line, so the stop falls on a letter whose lines have all been given
        // their level.
        if (fin == Fin::Arrete) print::ArreteImpression();
        return fin == Fin::Imprime;
    }
};

// Two accounts with three lines: 411A has a1 at level 1 and a2 at level 0, 411D has d1 at level 2.
// The list {1, 0, 2} is thus the untouched state, and any other shows that something was written.
class NiveauxEcrits : public Relances
{
protected:
    void SetUp() override
    {
        Relances::SetUp();
        a1 = ligneRelance(QStringLiteral("411A"), 60, QStringLiteral("02/15/2008"), vb::Variant(QString()), 1);
        a2 = ligneRelance(QStringLiteral("411A"), 40);
        d1 = ligneRelance(QStringLiteral("411D"), 50, QStringLiteral("02/15/2008"), vb::Variant(vb::Null), 2);
        avant = print::installeMoteurImpression(&moteur);
        relances.criteres = criteres();
    }
    void TearDown() override
    {
        // The engine is a member of the fixture, so the former one is put back before it
        // disappears.
        print::installeMoteurImpression(avant);
        Relances::TearDown();
    }
    // Read from the table at each call, always in the order a1, a2, d1.
    QList<int> niveaux() { return { niveau(a1), niveau(a2), niveau(d1) }; }

    MoteurRelances moteur;
    print::MoteurImpression* avant = nullptr;
    RelancesClients relances;
    long a1 = 0, a2 = 0, d1 = 0;
};

// Each element of the string makes one job. Both lines of 411A end at 2, although they started at
// 1 and 0: a letter gives its own level to all its lines and does not add one to each.
TEST_F(NiveauxEcrits, UneLettreParCompteEtSesLignesPrennentSonNiveau)
{
    ASSERT_TRUE(relances.Imprime(QStringLiteral("411A     2411D     3"), QStringLiteral("I")));
    ASSERT_EQ(moteur.travaux.size(), 2);
    EXPECT_EQ(moteur.niveaux, QList<int>({ 2, 3 }));
    EXPECT_EQ(moteur.travaux.at(0).TypeEdition, QStringLiteral("RELANCLI"));
    EXPECT_EQ(moteur.travaux.at(0).Titre, QStringLiteral("Relance Clients"));
    EXPECT_EQ(niveaux(), QList<int>({ 2, 2, 3 }));
    EXPECT_TRUE(textesBoites().isEmpty()) << textesBoites().join(u'|').toStdString();
    // The account goes with the job, never into the query's text: every letter has the same.
    EXPECT_EQ(vb::CStr(moteur.travaux.at(0).Parametres.value(fax::ParametreCompteRelance)), QStringLiteral("411A"));
    EXPECT_EQ(vb::CStr(moteur.travaux.at(1).Parametres.value(fax::ParametreCompteRelance)), QStringLiteral("411D"));
    // Two equal copies of the query with a parameter: had an account been written into the text,
    // the two letters would differ.
    EXPECT_EQ(moteur.requetes, QStringList(2, relances.CreeRequeteRel(true)));
}

// The cases share one set of lines because none may change it. A re-edition prints normally and
// still writes nothing.
TEST_F(NiveauxEcrits, UnTravailArreteEchoueOuReediteNEcritAucunNiveau)
{
    const struct
    {
        const char* nom;
        MoteurRelances::Fin fin;
        bool reedition;
    } cas[] = { { "arrêté", MoteurRelances::Fin::Arrete, false }, { "échoué", MoteurRelances::Fin::Echoue, false },
        { "réédition", MoteurRelances::Fin::Imprime, true } };
    for (const auto& x : cas) {
        moteur.fin = x.fin;
        relances.reedition = x.reedition;
        relances.Imprime(QStringLiteral("411A     2411D     3"), QStringLiteral("I"));
        EXPECT_EQ(niveaux(), QList<int>({ 1, 0, 2 })) << x.nom;
    }
    // The stop comes in the first letter, so that run has 1 job. A failure does not keep the
    // second letter from being tried, so that run has 2, as has the re-edition.
    EXPECT_EQ(moteur.travaux.size(), 1 + 2 + 2) << "a stopped job ends the run";
}

// The helper works on the same company base in a process of its own. A level written line by line
// during the letter would survive the kill and show up here.
TEST_F(NiveauxEcrits, UnProcessusTueEnPleineLettreNEcritAucunNiveau)
{
    vztest::ProcessusAide poste(QStringLiteral("vz_relances_aide"),
        { tmp.filePath(QStringLiteral("machine")), base(), QStringLiteral("411A     2411D     3") });
    // The helper answers only after it has asked "RELANCE" for each line of the first letter, so
    // the kill comes when the levels are given but the job has not ended.
    ASSERT_TRUE(poste.attend(QStringLiteral("dedans"))) << poste.erreurs().toStdString();
    poste.tue();
    EXPECT_EQ(niveaux(), QList<int>({ 1, 0, 2 }));
}

// MisRelance only notes a level; EcritNiveaux writes them all. The last level given to a line
// wins, so a1, given 3 then 2, ends at 2, while d1 is given none and keeps its 2.
TEST_F(NiveauxEcrits, ChaqueLigneGardeLeDernierNiveauDonneEtUneLigneInconnueNeChangeRien)
{
    // More lines than one lot of a statement, on two levels, one line given two levels in turn.
    QList<long> autres;
    for (int i = 0; i < 600; ++i)
        autres << ligneRelance(QStringLiteral("411B"), 10 + i);
    // The level depends on whether Numero is odd or even, so both levels are spread over the 600
    // lines and the expected value can be worked out again below.
    for (long numero : std::as_const(autres))
        relances.MisRelance(numero, numero % 2 ? 3 : 2);
    relances.MisRelance(a1, 3);
    relances.MisRelance(a2, 1);
    relances.MisRelance(a1, 2);
    // No line has this number: the write must pass over it without creating a row or disturbing
    // the others.
    relances.MisRelance(999999, 3);
    relances.EcritNiveaux();
    EXPECT_EQ(niveaux(), QList<int>({ 2, 1, 2 }));
    // Errors are counted and checked once, so a fault gives one message and not hundreds.
    int faux = 0;
    for (long numero : std::as_const(autres))
        faux += niveau(numero) != (numero % 2 ? 3 : 2);
    EXPECT_EQ(faux, 0);
    EXPECT_EQ(vb::CLng(valeur(QStringLiteral("SELECT Count(*) FROM Ecritures WHERE Numero = 999999"))), 0);
}

// The models ask for their data by name. Two names give the same balance query, one of them in
// mixed case; the date comes back as it was typed, and an unknown name gives an empty value.
TEST_F(NiveauxEcrits, LesVerbesDesModeles)
{
    QList<vb::Variant> aucun;
    EXPECT_EQ(vb::CStr(relances.Proprietaire(QStringLiteral("MYSQL"), aucun)), relances.CreeRequete());
    EXPECT_EQ(vb::CStr(relances.Proprietaire(QStringLiteral("InitSql"), aucun)), relances.CreeRequete());
    EXPECT_EQ(vb::CStr(relances.Proprietaire(QStringLiteral("INITSQLRELANCE"), aucun)), relances.CreeRequeteRel());
    EXPECT_EQ(vb::CStr(relances.Proprietaire(QStringLiteral("DATEFIN"), aucun)), QStringLiteral("31/03/08"));
    EXPECT_TRUE(relances.Proprietaire(QStringLiteral("AUTRE"), aucun).isEmpty());
}

// A list needs no result string. When the criteria match nothing, Imprime answers false and shows
// a message before any job starts, so the count stays at 1.
TEST_F(NiveauxEcrits, LaListeEstUnSeulTravailEtRienSansDonnees)
{
    relances.typeEdition = fax::EditionListeRelance;
    EXPECT_TRUE(relances.Imprime(QString(), QStringLiteral("E")));
    ASSERT_EQ(moteur.travaux.size(), 1);
    EXPECT_EQ(moteur.travaux.at(0).TypeEdition, QStringLiteral("LISTEREL"));
    relances.criteres.comptes = QStringLiteral("411Z");
    EXPECT_FALSE(relances.Imprime(QString(), QStringLiteral("E")));
    EXPECT_EQ(moteur.travaux.size(), 1);
    EXPECT_EQ(textesBoites(), QStringList({ QStringLiteral("Aucune donnée correspondant aux\ncritères sélectionnés n'a été trouvée.") }));
    EXPECT_EQ(niveaux(), QList<int>({ 1, 0, 2 }));
}

// ---------------------------------------------------------------- the faxed run

class RelancesFaxees : public NiveauxEcrits
{
protected:
    void SetUp() override
    {
        // The engine and the three lines are in place before the fax side is set up.
        NiveauxEcrits::SetUp();
        core::programme().RepDonnees = donneesWin();
        // The ini file is named before the fax settings are written and read; the tests also read
        // the pending request and the number of faxes from it.
        core::programme().FichierIni = donneesWin() + QStringLiteral("VUREZO.ini");
        fax::EcritParamFax(fax::SectionFax, QStringLiteral("FAXMODE"), QStringLiteral("1"));
        fax::LitReglagesFax();
        company::EcritIdentifiant(QStringLiteral("POSTE-A"));
        fax::InitFax();
        ASSERT_FALSE(fax::etatFax().BaseFax.isNothing());
    }
    void TearDown() override
    {
        // The fax base is closed first, while the company is still there.
        core::FermeBase(fax::etatFax().BaseFax);
        NiveauxEcrits::TearDown();
    }
    // Puts a result in the fax base as if an earlier run had left it. IdTiers is always 'X', which
    // makes that column easy to spot in the rows read back.
    void resultat(const char* utilisateur, const char* nomTiers, const char* resultat)
    {
        fax::etatFax().BaseFax.Execute(QStringLiteral("INSERT INTO ResultatMailing (Utilisateur, IdTiers, NomTiers, TitreFax, "
                                                      "Resultat) VALUES (%1, 'X', %2, 'Relance', %3)")
                .arg(jetsql::sqlTexte(QString::fromUtf8(utilisateur)), jetsql::sqlTexte(QString::fromUtf8(nomTiers)),
                    jetsql::sqlTexte(QString::fromUtf8(resultat))));
    }
};

// Imprime with "T" only records the request: it answers true, writes this computer's name in the
// ini file and prints nothing. ExecuteFaxEnAttente then prints the letters as one batch and clears
// the request, so a second call has nothing to do.
TEST_F(RelancesFaxees, LeFaxAttendLeTopPuisPartEnUnLot)
{
    resultat("POSTE-A", "ancien", "Emission du document réalisée");
    resultat("POSTE-B", "autre poste", "Le numéro de fax est occupé");
    ASSERT_TRUE(relances.Imprime(QStringLiteral("411A     2411D     3"), QStringLiteral("T")));
    EXPECT_TRUE(moteur.travaux.isEmpty()) << "nothing before the timer's tick";
    EXPECT_TRUE(relances.faxEnAttente());
    EXPECT_EQ(core::LitIni(QStringLiteral("Mailing"), QStringLiteral("Demande")), QStringLiteral("POSTE-A"));
    ASSERT_TRUE(relances.ExecuteFaxEnAttente());
    EXPECT_FALSE(relances.faxEnAttente());
    EXPECT_FALSE(relances.ExecuteFaxEnAttente()) << "one run only";
    ASSERT_EQ(moteur.travaux.size(), 2);
    const print::TravailImpression& t = moteur.travaux.at(1);
    EXPECT_EQ(t.ModeSortie, QStringLiteral("T"));
    // The number comes from PlanTiers, where the fixture ends it with the last letter of the
    // account, so a mix-up between accounts would show.
    EXPECT_EQ(t.NumeroFax, QStringLiteral("01 02 03 04 0D"));
    EXPECT_EQ(t.NomTiers, QStringLiteral("411D      Client 43"));
    // The level stands at index 18, after 10 characters of account and 8 of name; a later
    // re-edition finds it there.
    EXPECT_EQ(t.NomTiers.at(fax::PositionNiveauResultat), u'3');
    EXPECT_EQ(t.IdTiers, QStringLiteral("411D"));
    // The title carries today's date, fixed at 20/03/2008 for the tests, not the 31/03/08 of the
    // criteria.
    EXPECT_EQ(t.Titre, QStringLiteral("Relance 20/03/2008"));
    EXPECT_EQ(niveaux(), QList<int>({ 2, 2, 3 }));
    EXPECT_EQ(core::LitIni(QStringLiteral("Mailing"), QStringLiteral("Demande")), QString());
    EXPECT_EQ(core::LitIni(QStringLiteral("Mailing"), QStringLiteral("NbFax")), QStringLiteral("2"));
    EXPECT_FALSE(print::LotFaxEnCours());
    // This computer's earlier results are gone, the other's stay.
    const fax::SyntheseMailing a = fax::LitSyntheseMailing(fax::etatFax().BaseFax, QStringLiteral("POSTE-A"));
    // This engine writes no result of its own, so 0 shows that the run removed the earlier row.
    EXPECT_EQ(a.total(), 0);
    EXPECT_EQ(fax::LitSyntheseMailing(fax::etatFax().BaseFax, QStringLiteral("POSTE-B")).rejets, 1);
}

// An interruption does not cut a letter: the flag is raised as the first one starts, that letter
// is finished and its levels are written, and the second is never begun.
TEST_F(RelancesFaxees, LInterruptionDemandeeArreteApresLaLettreEnCours)
{
    relances.Imprime(QStringLiteral("411A     2411D     3"), QStringLiteral("T"));
    moteur.fin = MoteurRelances::Fin::Imprime;
    struct Interrompt : MoteurRelances
    {
        bool ImprimeEdition(print::TravailImpression& t) override
        {
            fax::etatFax().InterruptionMailingDemandee = true;
            return MoteurRelances::ImprimeEdition(t);
        }
    } interrompt;
    // Takes the place of the fixture's engine for this run; TearDown puts back the one kept before
    // both.
    print::installeMoteurImpression(&interrompt);
    relances.ExecuteFaxEnAttente();
    EXPECT_EQ(interrompt.travaux.size(), 1);
    // 411A's two lines took level 2; the last 2 is d1's starting level, since its letter at 3 was
    // not printed.
    EXPECT_EQ(niveaux(), QList<int>({ 2, 2, 2 }));
}

// The total is 3, because the row of POSTE-B is left out: 2 sent and 1 rejected. Shares are cut
// after five decimals, not rounded.
TEST_F(RelancesFaxees, LaSyntheseCompteLesEnvoisEtListeLesRejetsDeCePoste)
{
    resultat("POSTE-A", "411A      Client 42", "Emission du document réalisée");
    resultat("POSTE-A", "411D      Client 43", "Le numéro de fax est occupé");
    resultat("POSTE-A", "411C      Client 41", "Emission du document réalisée");
    resultat("POSTE-B", "411E      Client 41", "Le numéro de fax est occupé");
    const fax::SyntheseMailing s = fax::LitSyntheseMailing(fax::etatFax().BaseFax, QStringLiteral("POSTE-A"));
    EXPECT_EQ(s.envois, 2);
    EXPECT_EQ(s.rejets, 1);
    EXPECT_EQ(fax::TexteProportion(s.envois, s.total()), QStringLiteral("2 soit 66,66666 %"));
    EXPECT_EQ(fax::TexteProportion(s.rejets, s.total()), QStringLiteral("1 soit 33,33333 %"));
    ASSERT_EQ(s.lignesRejets.size(), 1);
    // A rejected row joins the name, the IdTiers and the result with tabs. The name comes first,
    // so its fixed places for account and level still hold in the joined text.
    EXPECT_EQ(s.lignesRejets.at(0), QStringLiteral("411D      Client 43\tX\tLe numéro de fax est occupé"));
    // The account is taken from the start of the row and the level from index 18, then put back
    // into the 10-character form that Imprime reads.
    EXPECT_EQ(fax::ChaineReedition(s.lignesRejets), QStringLiteral("411D     3"));
}

// ---------------------------------------------------------------- the shipped models printed

class RelancesImprimees : public Relances
{
protected:
    // Uses the installed models and the program's own engine; what replaces the printer is the
    // recording factory, whose journal keeps the texts drawn.
    void SetUp() override
    {
        Relances::SetUp();
        core::programme().RepDonnees = donneesWin();
        modeles_installes::installe(donnees(), moteur, fabrique);
        moteur.Courante = { QStringLiteral("Bureau"), QStringLiteral("Laser"), QStringLiteral("Bureau:") };
        a = ligneRelance(QStringLiteral("411A"), 100, QStringLiteral("02/15/2008"), vb::Variant(QString()), 1);
        d = ligneRelance(QStringLiteral("411D"), 45.25, QStringLiteral("02/20/2008"), vb::Variant(vb::Null), 2);
        relances.criteres = criteres();
    }
    void TearDown() override
    {
        modeles_installes::libere();
        Relances::TearDown();
    }
    print::Etat& moteur = print::etatNeuf();
    print::test::FabriqueEnregistreuse fabrique;
    RelancesClients relances;
    long a = 0, d = 0;
};

// The journal holds both letters in one sequence, cut here at the first text that is exactly
// "411D". What comes before belongs to 411A's letter at level 2, what follows to 411D's at level
// 3.
TEST_F(RelancesImprimees, ChaqueLettreMontreLeTexteDeSonNiveauEtSesLignesLePrennent)
{
    ASSERT_TRUE(relances.Imprime(QStringLiteral("411A     2411D     3"), QStringLiteral("I")))
        << textesBoites().join(u'|').toStdString();
    const QStringList t = fabrique.journal.textes();
    const qsizetype lettreD = t.indexOf(QStringLiteral("411D"));
    // Must be above 0: -1 means the second letter is missing, and 0 would leave nothing for the
    // first.
    ASSERT_GT(lettreD, 0) << t.join(u'|').toStdString();
    const QStringList lettreA = t.mid(0, lettreD), suite = t.mid(lettreD);
    // Compares the beginning of a text, so the wording further along the line does not matter.
    const auto contient = [](const QStringList& l, const char* debut) {
        return std::any_of(l.cbegin(), l.cend(), [&](const QString& s) { return s.startsWith(QString::fromUtf8(debut)); });
    };
    EXPECT_TRUE(contient(lettreA, "Malgré notre précédent courrier")) << lettreA.join(u'|').toStdString();
    EXPECT_FALSE(contient(lettreA, "Nos relances sont restées sans effet"));
    EXPECT_TRUE(lettreA.contains(QStringLiteral("100,00")));
    EXPECT_TRUE(contient(suite, "Nos relances sont restées sans effet")) << suite.join(u'|').toStdString();
    EXPECT_TRUE(suite.contains(QStringLiteral("45,25")));
    EXPECT_EQ(niveau(a), 2);
    EXPECT_EQ(niveau(d), 3);
}

// Letters into a PDF file are one document, written at the run's end: their levels are written
// only once it is; a file that cannot be written, at its opening (a missing folder) or at the end
// (a full disk), is said once and writes no level; a stop keeps the letters ended before it.
struct CasLettresPdf
{
    const char* nom;
    bool ouverture; // the file cannot be opened
    bool fermeture; // the file cannot be written whole
    int arretALaPage; // the page started when the user stops; 0: none
    // What Imprime is expected to answer; a run stopped by the user still answers true.
    bool imprime;
    // Levels expected at the end; the lines start at 1 for 411A and 2 for 411D, so 1 and 2 mean
    // that nothing was written.
    int niveauA, niveauD;
};

class LettresPdf : public RelancesImprimees, public ::testing::WithParamInterface<CasLettresPdf>
{
};

TEST_P(LettresPdf, LesNiveauxSuiventLeFichierEcrit)
{
    const CasLettresPdf& cas = GetParam();
    const QString fichier = tmp.filePath(QStringLiteral("relances.pdf"));
    moteur.DernierFichierPDF = fichier;
    // The faults are set before the run because the factory meets them while printing.
    fabrique.pannes.ouverture = cas.ouverture;
    fabrique.pannes.fermeture = cas.fermeture;
    fabrique.pannes.arretALaPage = cas.arretALaPage;
    EXPECT_EQ(relances.Imprime(QStringLiteral("411A     2411D     3"), QStringLiteral("P")), cas.imprime)
        << textesBoites().join(u'|').toStdString();
    EXPECT_EQ(niveau(a), cas.niveauA);
    EXPECT_EQ(niveau(d), cas.niveauD);
    // Holds for the failing cases too: after a file that could not be opened, the second letter
    // does not try again.
    EXPECT_EQ(fabrique.journal.nombre(QStringLiteral("fichier ") + fichier), 1) << "one document for the run";
    const QStringList boites = textesBoites();
    // Covers the complete run and the one stopped by the user: a stop is the user's own choice and
    // calls for no message.
    if (!cas.ouverture && !cas.fermeture) {
        EXPECT_TRUE(boites.isEmpty()) << boites.join(u'|').toStdString();
        return;
    }
    ASSERT_EQ(boites.size(), 1) << boites.join(u'|').toStdString();
    EXPECT_TRUE(boites.at(0).contains(fichier)) << boites.at(0).toStdString();
}

// In the last case the stop comes on page 2, the first of 411D's letter: 411A goes from 1 to 2 and
// 411D stays at 2. The function at the end names each test after its case, so nom must be unique
// and fit for an identifier.
INSTANTIATE_TEST_SUITE_P(Relances, LettresPdf,
    ::testing::Values(CasLettresPdf { "LeFichierEcritDonneChaqueNiveau", false, false, 0, true, 2, 3 },
        CasLettresPdf { "UnDossierAbsentNEcritAucunNiveau", true, false, 0, false, 1, 2 },
        CasLettresPdf { "UnDisquePleinALaFinNEcritAucunNiveau", false, true, 0, false, 1, 2 },
        CasLettresPdf { "UnArretALaSecondeLettreGardeLaPremiere", false, false, 2, true, 2, 2 }),
    [](const auto& i) { return std::string(i.param.nom); });

TEST_F(RelancesImprimees, LaListeMontreLesComptesLeursSoldesEtLeNiveauPropose)
{
    relances.typeEdition = fax::EditionListeRelance;
    ASSERT_TRUE(relances.Imprime(QString(), QStringLiteral("I"))) << textesBoites().join(u'|').toStdString();
    const QStringList t = fabrique.journal.textes();
    const qsizetype i = t.indexOf(QStringLiteral("411A"));
    ASSERT_GE(i, 0) << t.join(u'|').toStdString();
    // Four texts for each account: code, name, balance and the level that would come next, so 1 is
    // shown as 2 and 2 as 3.
    EXPECT_EQ(t.mid(i, 8), QStringList({ "411A", "Client 411A", "100,00", "2", "411D", "Client 411D", "45,25", "3" }));
    EXPECT_TRUE(t.contains(QStringLiteral("Ecritures non lettrées au 31/03/08")));
    // 100 + 45,25 over the two accounts.
    EXPECT_TRUE(t.contains(QStringLiteral("145,25"))) << "the total";
    EXPECT_EQ(niveau(a), 1) << "a list writes no level";
}

} // namespace
