// The year-end statements' calculation: calculation lines and their roots, the automatic
// reference period and its check, the collective an account is reported under, and the sums of
// the statement run on a company whose year was closed (result voucher booked, carry-forward
// lines) with a reference year and a history year.

#include "company/taches.h"
#include "core/modbase.h"
#include "platform/vb/dates.h"
#include "platform/vb/format.h"
#include "print/impression.h"
#include "tests/statements/modeles_installes.h"
#include "tests/statements/societe_etats.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace statements;

namespace {

// Writes each term as its sign, its root and /D or /C, so that a whole parsed line is compared as
// one string: "411D+401c" must read "+411/D +401/C". A flag other than 1 or -1 adds nothing.
QString texteTermes(const LigneCalcul& l)
{
    QStringList t;
    for (const TermeCalcul& x : l.termes)
        t << QStringLiteral("%1%2%3")
                 .arg(x.signe < 0 ? QStringLiteral("-") : QStringLiteral("+"), x.racine,
                     x.flagDebitCredit == 1       ? QStringLiteral("/D")
                         : x.flagDebitCredit == -1 ? QStringLiteral("/C")
                                                   : QString());
    return t.join(u' ');
}

// The table fixes the parser's edge cases: outer spaces are dropped, the D or C suffix is taken in
// either case, and a leading minus belongs to the first term. In "601+602,603" the text from the
// comma on is ignored and only tropDArguments tells of it, while an empty line gives no term and
// no warning.
TEST(LignesCalcul, LesRacinesSesSignesEtLeursSoldesDebiteursOuCrediteurs)
{
    const struct
    {
        const char* ligne;
        const char* termes;
        bool trop;
    } cas[] = {
        { "70+71-709", "+70 +71 -709", false },
        { " 401C ", "+401/C", false },
        { "411D+401c", "+411/D +401/C", false },
        { "-6+7", "-6 +7", false },
        { "601+602,603", "+601 +602", true },
        { "", "", false },
        { "C", "+C", false }, // a lone letter is a root, not a flag
    };
    for (const auto& c : cas) {
        const LigneCalcul l = AnalyseLigneCalcul(QString::fromUtf8(c.ligne));
        EXPECT_EQ(texteTermes(l), QString::fromUtf8(c.termes)) << c.ligne;
        EXPECT_EQ(l.tropDArguments, c.trop) << c.ligne;
    }
}

// Keeps the day in the text, so the tests see whether a period ends on the last day of its month
// or on another one.
QString mois(const vb::Variant& d)
{
    return vb::Format(d, QStringLiteral("dd/mm/yy"));
}

// In the last case 01/09 to 12/09 moved back six months, the length of year N, is 07/08 to 06/09.
// That end falls inside the statement, so the expected end is in 12/08, the month before the
// statement starts.
TEST(PeriodesEtats, LaReferenceAutomatiqueReprendLesMemesMoisAvantLEtat)
{
    const struct
    {
        // Year, month and day, in the order DateSerial takes them; du and au below are typed as
        // month/year and go through PremierJourMois first.
        int debutN[3], finN[3];
        const char *du, *au;
        const char *refDu, *refAu;
    } cas[] = {
        { { 2009, 1, 1 }, { 2009, 12, 31 }, "01/09", "12/09", "01/01/08", "31/12/08" },
        { { 2009, 1, 1 }, { 2009, 12, 31 }, "03/09", "06/09", "01/03/08", "30/06/08" },
        // A six-month year: the reference would reach into the statement, it ends the month before.
        { { 2009, 7, 1 }, { 2009, 12, 31 }, "01/09", "12/09", "01/07/08", "01/12/08" },
    };
    for (const auto& c : cas) {
        vb::Variant debut, fin;
        PeriodeReferenceAuto(vb::Variant(vb::DateSerial(c.debutN[0], c.debutN[1], c.debutN[2])),
            vb::Variant(vb::DateSerial(c.finN[0], c.finN[1], c.finN[2])), PremierJourMois(QString::fromLatin1(c.du)),
            PremierJourMois(QString::fromLatin1(c.au)), debut, fin);
        EXPECT_EQ(mois(debut), QString::fromLatin1(c.refDu)) << c.du;
        EXPECT_EQ(mois(fin), QString::fromLatin1(c.refAu)) << c.du;
    }
}

// A false result means the reference had to be cut, not that the periods are unusable: the
// corrected months are already in the structure. A statement starting 03/09 with a reference
// ending 06/09 gets 02/09 as the new end. A reference with one bound missing loses the other too
// and is accepted, as is one whose months were merely swapped.
TEST(PeriodesEtats, LaReferenceQuiChevaucheEstCoupeeAuMoisPrecedent)
{
    const struct
    {
        PeriodesEtat avant;
        bool accepte;
        PeriodesEtat apres;
    } cas[] = {
        { { "01/09", "12/09", "01/08", "12/08" }, true, { "01/09", "12/09", "01/08", "12/08" } },
        { { "01/09", "12/09", "", "12/08" }, true, { "01/09", "12/09", "", "" } },
        // Months typed in the wrong order are put back in order.
        { { "12/09", "01/09", "12/08", "01/08" }, true, { "01/09", "12/09", "01/08", "12/08" } },
        { { "01/09", "12/09", "01/08", "01/09" }, false, { "01/09", "12/09", "01/08", "12/08" } },
        { { "03/09", "12/09", "01/08", "06/09" }, false, { "03/09", "12/09", "01/08", "02/09" } },
    };
    for (const auto& c : cas) {
        // ControlePeriodeReference corrects its argument in place, so it works on a copy and the
        // table keeps the typed values for the messages.
        PeriodesEtat p = c.avant;
        EXPECT_EQ(ControlePeriodeReference(p), c.accepte) << c.avant.refAu.toStdString();
        // The four months are compared as one list, so that a failure shows the whole period and
        // not a single bound.
        EXPECT_EQ(QStringList({ p.du, p.au, p.refDu, p.refAu }), QStringList({ c.apres.du, c.apres.au, c.apres.refDu, c.apres.refAu }))
            << c.avant.refAu.toStdString();
    }
}

// The answer is the full root text of the collective, or the account itself when no collective
// takes it. The order of the list decides between several: 401000 fits "401 + 404" and then "40",
// so "40" is returned. Within one collective a minus root beats a wider plus root, which is why
// 411900 is not taken by 411.
TEST(CollectifsEtats, LeDernierCollectifQuiPrendLaRacineGagne)
{
    const QList<Collectif> collectifs = {
        { QStringLiteral("CLI"), QStringLiteral("411+416-4119") },
        { QStringLiteral("FOU"), QStringLiteral("401 + 404") },
        { QStringLiteral("TOUS"), QStringLiteral("40") },
    };
    const struct
    {
        const char *compte, *resultat;
    } cas[] = {
        { "411000", "411+416-4119" },
        { "416100", "411+416-4119" },
        { "411900", "411900" }, // excluded by its "-" root
        { "401000", "40" }, // FOU takes it, TOUS comes later and wins
        { "512000", "512000" },
    };
    for (const auto& c : cas)
        EXPECT_EQ(RacineCollectif(collectifs, QString::fromLatin1(c.compte)), QString::fromLatin1(c.resultat)) << c.compte;
}

// The verbs object carries the state of a run, so each test calls Debut with its criteria before
// it asks for a sum, and calls it again when the criteria change.
class CalculEtatsTest : public SocieteEtats
{
protected:
    // With passif a credit balance comes out positive, without it a debit balance does. The
    // reference flag asks for the same line over the reference period given to Debut.
    double calcul(const QString& ligne, bool passif = false, bool reference = false)
    {
        return verbes.calcul().Calcul(ligne, passif, reference);
    }
    VerbesEtats verbes;
};

// Signs apply to balances, not to displayed amounts. On the credit side 7 is worth 100 and 6 is
// worth -60, so "7+6" gives 40 and "7-6" gives 160. The D and C suffixes choose accounts by the
// side of their own balance: 411D finds 30 and 411C finds 15, while plain 411 nets them to 15.
TEST_F(CalculEtatsTest, LesLignesSommentLesSoldesDesRacinesSansLEcritureDeResultat)
{
    verbes.Debut(annee2008());
    const struct
    {
        const char* ligne;
        bool passif;
        double periode, reference;
    } cas[] = {
        // The income and expenses of the year, though the result voucher moved them to 120.
        { "7", true, 100, 80 },
        { "6", false, 60, 0 },
        // A line sums balances: the result is the balance of 7 and 6 together, on the credit side.
        { "7+6", true, 40, 80 },
        { "7-6", true, 160, 80 },
        { "120", true, 0, 0 },
        // Carry-forward lines count: 411100 and 401000's 30.
        { "411D", false, 30, 80 },
        { "411C", true, 15, 0 },
        { "411", false, 15, 80 },
        { "401", true, 90, 0 },
        { "609", false, 0, 0 },
        { "44+512", false, 115, 0 },
    };
    // Both columns are read from the single Debut above, so asking for the reference must not
    // disturb the period's sums.
    for (const auto& c : cas) {
        EXPECT_DOUBLE_EQ(calcul(QString::fromLatin1(c.ligne), c.passif), c.periode) << c.ligne;
        EXPECT_DOUBLE_EQ(calcul(QString::fromLatin1(c.ligne), c.passif, true), c.reference) << c.ligne;
    }
}

// Without drafts, class 6 falls from 60 to 50. The second part moves only the end of the
// reference, from 12/06 to 12/07, so that it covers a year kept in the history and one kept in the
// current lines.
TEST_F(CalculEtatsTest, LesEtatsCochesEtLHistoriqueChoisissentLesLignes)
{
    CriteresEtats c = annee2008();
    c.brouillard = false;
    c.refDu = QStringLiteral("01/06");
    c.refAu = QStringLiteral("12/06");
    verbes.Debut(c);
    EXPECT_DOUBLE_EQ(calcul(QStringLiteral("6")), 50) << "the draft purchase is left out";
    EXPECT_DOUBLE_EQ(calcul(QStringLiteral("7"), true, true), 70) << "2006 is read in the history";
    // A reference straddling N's start reads both the history and the current lines.
    c.refDu = QStringLiteral("01/06");
    c.refAu = QStringLiteral("12/07");
    verbes.Debut(c);
    // The 150 is the 80 that 411 shows for the usual reference in the test above, plus 70 from the
    // history; reading only one of the two sources would lose a part.
    EXPECT_DOUBLE_EQ(calcul(QStringLiteral("411"), false, true), 150);
}

// An account used by two lines keeps one row: 401000 has its count raised to 2 while its amount
// stays 90, not 180. The root 609 finds no account but still leaves a row with a zero amount, so
// the check shows that it was asked for. RESULTEXE has a count of 0 because no line took it.
TEST_F(CalculEtatsTest, LeControleCompteChaqueCompteEtLaRacineQuiNeTrouveRien)
{
    verbes.Debut(annee2008());
    verbes.calcul().AddEnteteVerif(QStringLiteral("PASSIF"));
    calcul(QStringLiteral("401+609"), true);
    calcul(QStringLiteral("401"), true);
    calcul(QStringLiteral("7"), true, true); // the reference period records nothing
    const QList<LigneVerif> l = verbes.calcul().LignesVerif();
    QStringList rangs;
    for (const LigneVerif& v : l)
        rangs << QStringLiteral("%1:%2:%3:%4").arg(v.compte).arg(v.nombre).arg(v.montant).arg(v.passif ? 1 : 0);
    // Each text reads account, count, amount and 1 for the liabilities side. The order matters
    // too, as the checks on l.at(3) below rely on RESULTEXE being fourth.
    EXPECT_EQ(rangs,
        QStringList({ "000000000:0:0:0", "401000:2:90:1", "609:1:0:1", "RESULTEXE:0:40:1", "999999999:0:0:0" }));
    EXPECT_EQ(l.at(3).libelle, LibelleResultat);
    // The same row also carries the reference period's result, 80, beside the period's 40.
    EXPECT_DOUBLE_EQ(l.at(3).montantN, 80);

    // Written into the company's check table, with its Passif field.
    EcritVerifCompte(l);
    EXPECT_EQ(nombre(QStringLiteral("VerifCompte")), 5);
    EXPECT_EQ(vb::CLng(valeur(QStringLiteral("SELECT Nombre FROM VerifCompte WHERE Compte = '401000' AND Passif = True"))), 2);
    EXPECT_DOUBLE_EQ(somme(QStringLiteral("SELECT MontantN FROM VerifCompte WHERE Compte = 'RESULTEXE'")), 80);
}

// The line still gives its value from the part before the comma, 100, both times. The warning is
// kept for the whole run, so the second evaluation of the same line adds no box.
TEST_F(CalculEtatsTest, UneLigneATropDArgumentsNAvertitQuUneFois)
{
    verbes.Debut(annee2008());
    QList<vb::Variant> args { vb::Variant(QStringLiteral("706+602,603")), vb::Variant(QStringLiteral("P")) };
    EXPECT_DOUBLE_EQ(core::ValNum(verbes.Verbe(QStringLiteral("CALCUL"), args)), 100);
    EXPECT_DOUBLE_EQ(core::ValNum(verbes.Verbe(QStringLiteral("CALCUL"), args)), 100);
    ASSERT_EQ(ecran->boites().size(), 1);
    // The message constant uses @ for its line breaks, and the line is quoted only up to its
    // comma, with "..." in place of the rest.
    EXPECT_EQ(ecran->boites().at(0).texte,
        QString(MessageTropDArguments).replace(u'@', u'\n') + QStringLiteral("\n706+602,..."));
    EXPECT_EQ(ecran->boites().at(0).titre, TitreAttention);
}

// DETAILLE takes a line and an index: 0 asks for the number of accounts, and 1 onwards gives each
// account's number or, with a side as third argument, its amount. Here 411D+512 has two accounts,
// 411100 first and 512 second with 135.
TEST_F(CalculEtatsTest, LeDetailDUneLigneDonneSesComptesEtLeursEcritures)
{
    verbes.Debut(annee2008());
    // The list is taken by value so that callers can pass a braced list while Verbe still receives
    // a named one.
    auto verbe = [this](const char* v, QList<vb::Variant> args) { return verbes.Verbe(QString::fromLatin1(v), args); };
    EXPECT_EQ(vb::CLng(verbe("DETAILLE", { vb::Variant(QStringLiteral("411D+512")), vb::Variant(0) })), 2);
    EXPECT_EQ(vb::CStr(verbe("DETAILLE", { vb::Variant(QStringLiteral("411D+512")), vb::Variant(1) })), QStringLiteral("411100"));
    EXPECT_DOUBLE_EQ(core::ValNum(verbe("DETAILLE",
                         { vb::Variant(QStringLiteral("411D+512")), vb::Variant(2), vb::Variant(QStringLiteral("A")) })),
        135);
    // A liabilities account's entries are reversed.
    verbe("CALCUL", { vb::Variant(QStringLiteral("401")), vb::Variant(QStringLiteral("P")) });
    // The account was just computed on the liabilities side, so the entries listed by this query
    // must add up to the 90 shown there, with credits positive.
    const QString sql = vb::CStr(verbe("GETREQUETEECRITURE", { vb::Variant(QStringLiteral("401000")) }));
    dao::Recordset rs = db().OpenRecordset(sql, dao::dbOpenSnapshot);
    double total = 0;
    int n = 0;
    for (; !rs.Eof(); rs.MoveNext(), ++n)
        total += core::ValNum(rs(QStringLiteral("MontantN")).Value());
    // The recordset is closed before the variable is used again for the second query.
    rs.Close();
    EXPECT_EQ(n, 3);
    EXPECT_DOUBLE_EQ(total, 90);
    // An account typed with a quote stays a value.
    const QString piege = vb::CStr(verbe("GETREQUETEECRITURE", { vb::Variant(QStringLiteral("4' OR 1=1 OR '")) }));
    // If the quote ended the literal early, the OR 1=1 would be true for each row and the query
    // would return entries; an empty set shows that the whole text was compared with the account.
    rs = db().OpenRecordset(piege, dao::dbOpenSnapshot);
    EXPECT_TRUE(rs.Eof());
    rs.Close();
}

// The amounts are stored unsigned with Sens giving the side, -1 for credit and 1 for debit. Both
// workshops together give 120 + 30 = 150 for class 6; limiting postes to ATELIER leaves 120. A
// class without analytic lines gives 0.
TEST_F(CalculEtatsTest, LeCompteDeResultatAnalytiqueSommeLesLignesAnalytiques)
{
    // The date literals are month first whatever the local settings, so this one is 5 March 2008.
    execute(QStringLiteral("INSERT INTO EcrAna (NumEcr, Code, Compte, [Date], Montant, Sens) VALUES (1, 'ATELIER', '706000', "
                           "#03/05/2008#, 500, -1)"));
    execute(QStringLiteral("INSERT INTO EcrAna (NumEcr, Code, Compte, [Date], Montant, Sens) VALUES (2, 'ATELIER', '607000', "
                           "#03/15/2008#, 120, 1)"));
    execute(QStringLiteral("INSERT INTO EcrAna (NumEcr, Code, Compte, [Date], Montant, Sens) VALUES (3, 'BUREAU', '607000', "
                           "#03/15/2008#, 30, 1)"));
    CriteresEtats c = annee2008(3);
    // The inserted lines set no entry state, so the three states are ticked together to keep that
    // choice from deciding which lines are summed.
    c.validees = c.brouillard = c.simulation = true;
    verbes.Debut(c);
    EXPECT_DOUBLE_EQ(verbes.calcul().CalculAna(QStringLiteral("7")), 500) << "a credit balance shows positive";
    EXPECT_DOUBLE_EQ(verbes.calcul().CalculAna(QStringLiteral("6")), 150);
    EXPECT_DOUBLE_EQ(verbes.calcul().CalculAna(QStringLiteral("8")), 0);
    c.postes = QStringLiteral("ATELIER");
    verbes.Debut(c);
    EXPECT_DOUBLE_EQ(verbes.calcul().CalculAna(QStringLiteral("6")), 120);
}

// A second task registry plays the other workstation. It has to be initialised before it can
// reserve, and an empty answer from ReserveTache means that nobody else held the task.
TEST_F(CalculEtatsTest, UnDeuxiemePosteAttendLaTableDeControle)
{
    company::RegistreTaches autre;
    ASSERT_TRUE(autre.InitTache());
    ASSERT_TRUE(autre.ReserveTache(TacheVerifCompte, TacheVerifCompte).isEmpty());
    // The other workstation's run holds the table: this one waits in the wait window (closed
    // here without the other one ending, as a user giving up).
    EXPECT_FALSE(ReserveVerifCompte());
    // The refusal must come after one wait window was asked for, not straight away; once the other
    // registry removes its task, the same call succeeds.
    EXPECT_EQ(ecran->fenetresDemandees().size(), 1);
    autre.EnleveTache(TacheVerifCompte);
    EXPECT_TRUE(ReserveVerifCompte());
    LibereVerifCompte();
    autre.reinitialise();
}

} // namespace

// ---------------------------------------------------------------- the run on the shipped models


namespace {

// The statements window's run as logic: its criteria, its query, its verbs and its hold on the
// check table.
class ImpressionEtat : public statements::EditionCriteres
{
public:
    // The code, titles and caption are looked up from criteres at each call, so a test changes
    // statement by changing the criteria alone, with no other state to update.
    QString CodeEdition() const override { return VarianteEtats(criteres.typeEdition).code; }
    QString TitreEdition() const override { return VarianteEtats(criteres.typeEdition).titre; }
    QString CreeRequete() override { return RequeteEtat(criteres); }
    QString TitreCriteres() const override { return VarianteEtats(criteres.typeEdition).caption; }
    QList<session::ElementParametrage> Parametrages() const override { return { { QStringLiteral(" 1. Standard"), 1 } }; }
    int ParametrageSelectionne() const override { return 0; }
    // A fixed date, so the printed text does not depend on the day the tests run.
    QString DateEdition() const override { return QStringLiteral("15/01/09"); }
    QString SortieChoisie() const override { return QStringLiteral("P"); }
    bool LanceEdition(const QString& sortie) override
    {
        // The run is wrapped by ExecutionEtats, which calls back to print once it is ready. The
        // base class must be named in the callback: a plain LanceEdition would come back to this
        // override and recurse.
        return execution.Lance(criteres, sortie, [this, &sortie] { return EditionCriteres::LanceEdition(sortie); });
    }

    // To be set before LanceEdition, since the query, the titles and the variables are all built
    // from it.
    CriteresEtats criteres;
    ExecutionEtats execution;

protected:
    QList<QPair<QString, QString>> VariablesEdition() const override { return VariablesEtats(criteres); }
    // The model's verbs go to the same execution object that LanceEdition uses, so they compute
    // with the criteria of the run in progress.
    vb::Variant Verbe(const QString& verbe, QList<vb::Variant>& args) override { return execution.verbes().Verbe(verbe, args); }
};

class ImpressionEtats : public SocieteEtats
{
protected:
    void SetUp() override
    {
        // The base class comes first because the insert and the data folder below need the company
        // it sets up.
        SocieteEtats::SetUp();
        execute(QStringLiteral("INSERT INTO DefSte (Nom) VALUES ('Boulangerie Martin')"));
        modeles_installes::installe(donnees(), moteur, fabrique);
        e.FichierPDF = donnees() + QStringLiteral("/Etat.pdf");
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp: the models were installed in the company's folder,
        // so they are released before the company goes.
        modeles_installes::libere();
        SocieteEtats::TearDown();
    }
    QStringList textes() const { return fabrique.journal.textes(); }
    // The amounts printed after a label: the period's, then the reference's.
    QStringList apres(const QString& libelle, int n = 2) const
    {
        const QStringList t = textes();
        const qsizetype i = t.indexOf(libelle);
        // A missing label returns a marker with its name instead of an empty list, so the failed
        // comparison says which label was not printed.
        return i < 0 ? QStringList { QStringLiteral("absent: ") + libelle } : t.mid(i + 1, n);
    }

    print::Etat& moteur = print::etatNeuf();
    print::test::FabriqueEnregistreuse fabrique;
    ImpressionEtat e;
};

// The assets are 30 + 135 = 165. The liabilities reach the same total with the result 40,
// suppliers 90, the 15 of customers in credit and the 20 owed under 44. Customers print 30 and not
// the net 15, because accounts in credit are shown on the other side.
TEST_F(ImpressionEtats, LeBilanEquilibreSonActifEtSonPassifAvecLaReference)
{
    e.criteres = annee2008(1);
    ASSERT_TRUE(e.LanceEdition(QStringLiteral("P"))) << textesBoites().join(u'\n').toStdString();
    const QStringList t = textes();
    EXPECT_TRUE(t.contains(QStringLiteral("Bilan"))) << t.join(u'|').toStdString();
    EXPECT_EQ(apres(QStringLiteral("Clients et comptes rattachés")), QStringList({ "30,00", "80,00" }));
    EXPECT_EQ(apres(QStringLiteral("Disponibilités")), QStringList({ "135,00", "0,00" }));
    EXPECT_EQ(apres(QStringLiteral("Résultat de l'exercice")), QStringList({ "40,00", "80,00" }));
    EXPECT_EQ(apres(QStringLiteral("Fournisseurs et comptes rattachés")), QStringList({ "90,00", "0,00" }));
    EXPECT_EQ(apres(QStringLiteral("TOTAL ACTIF")), QStringList({ "165,00", "80,00" })) << t.join(u'|').toStdString();
    EXPECT_EQ(apres(QStringLiteral("TOTAL PASSIF")), QStringList({ "165,00", "80,00" })) << t.join(u'|').toStdString();
    EXPECT_TRUE(ecran->boites().isEmpty()) << textesBoites().join(u'\n').toStdString();
    // The check table holds the run's accounts, each taken once, and the year's result.
    EXPECT_EQ(nombre(QStringLiteral("VerifCompte WHERE Ordre = 1 AND Len(Compte) = 6 AND Nombre <> 1")), 0);
    EXPECT_EQ(nombre(QStringLiteral("VerifCompte WHERE Compte = '401000' AND Passif = True")), 1);
    // The table's result agrees with the 40 printed on the balance sheet.
    EXPECT_DOUBLE_EQ(somme(QStringLiteral("SELECT Montant FROM VerifCompte WHERE Compte = 'RESULTEXE'")), 40);
}

// The closing moved 6 and 7 to 120, yet the statement must still show them: 100 - 50 - 10 leaves
// the 40 of the last line, and the reference has 80 of income without expenses.
TEST_F(ImpressionEtats, LeCompteDeResultatGardeLesChargesEtProduitsApresLEcritureDeResultat)
{
    e.criteres = annee2008(2);
    ASSERT_TRUE(e.LanceEdition(QStringLiteral("P"))) << textesBoites().join(u'\n').toStdString();
    EXPECT_EQ(apres(QStringLiteral("Production vendue (biens et services)")), QStringList({ "100,00", "80,00" }));
    EXPECT_EQ(apres(QStringLiteral("Achats de marchandises")), QStringList({ "50,00", "0,00" }));
    EXPECT_EQ(apres(QStringLiteral("Autres achats et charges externes")), QStringList({ "10,00", "0,00" }));
    EXPECT_EQ(apres(QStringLiteral("BENEFICE OU PERTE")), QStringList({ "40,00", "80,00" })) << textes().join(u'|').toStdString();
}

TEST_F(ImpressionEtats, ChaqueEtatSImprimeSurSonModele)
{
    for (int type : { 4, 5, 6, 7 }) {
        // Emptied for each statement, otherwise a title printed by an earlier one could satisfy
        // the check.
        fabrique.journal = {};
        e.criteres = annee2008(type);
        ASSERT_TRUE(e.LanceEdition(QStringLiteral("P"))) << type << textesBoites().join(u'\n').toStdString();
        EXPECT_TRUE(textes().contains(VarianteEtats(type).titre)) << type << textes().join(u'|').toStdString();
    }
    // The journal now holds only the last statement, type 7. Its debts are the suppliers' 90 plus
    // the 20 under 44, and one amount is read after the label.
    EXPECT_EQ(apres(QStringLiteral("Total des dettes"), 1), QStringList({ "110,00" })) << textes().join(u'|').toStdString();
    EXPECT_TRUE(ecran->boites().isEmpty()) << textesBoites().join(u'\n').toStdString();
}

TEST_F(ImpressionEtats, UnEtatSansEcritureNImprimeRien)
{
    e.criteres = annee2008(1);
    // Both bounds are June 2008, a month without entries. The run must then fail with a single box
    // and print nothing, not even an empty statement.
    e.criteres.du = e.criteres.au = QStringLiteral("06/08");
    EXPECT_FALSE(e.LanceEdition(QStringLiteral("P")));
    ASSERT_EQ(ecran->boites().size(), 1);
    EXPECT_EQ(ecran->boites().at(0).titre, QStringLiteral("Edition du Bilan"));
    EXPECT_TRUE(ecran->boites().at(0).texte.startsWith(QStringLiteral("Aucune donnée"))) << ecran->boites().at(0).texte.toStdString();
    EXPECT_TRUE(textes().isEmpty());
}

// The refused run must leave the table as it was, and the later run must replace its contents. The
// row AUTRE serves as the marker: still there after the refusal, gone after the successful run.
TEST_F(ImpressionEtats, UnAutrePosteQuiImprimeUnEtatFaitAttendre)
{
    company::RegistreTaches autre;
    ASSERT_TRUE(autre.InitTache());
    ASSERT_TRUE(autre.ReserveTache(TacheVerifCompte, TacheVerifCompte).isEmpty());
    // This writes directly without asking for the task, so the row can be put in place while the
    // other registry holds the table.
    EcritVerifCompte({ LigneVerif { QStringLiteral("AUTRE"), QString(), 1, 0, 1, 1, 0, 0, false } });
    e.criteres = annee2008(1);
    EXPECT_FALSE(e.LanceEdition(QStringLiteral("P")));
    EXPECT_TRUE(textes().isEmpty());
    EXPECT_EQ(nombre(QStringLiteral("VerifCompte WHERE Compte = 'AUTRE'")), 1) << "the other run's rows stay";
    autre.EnleveTache(TacheVerifCompte);
    ASSERT_TRUE(e.LanceEdition(QStringLiteral("P")));
    EXPECT_EQ(nombre(QStringLiteral("VerifCompte WHERE Compte = 'AUTRE'")), 0);
    autre.reinitialise();
}

// The progress of a run as the shipped model drives it: its number of lines first, each line of
// the period as it is computed, then the end; the user stopping it stops the job.
class SuiviNote : public SuiviEtats
{
public:
    void Debut(int lignes) override { etapes << QStringLiteral("debut %1").arg(lignes); }
    // The rank is noted before the stop is decided, so the line that stopped the run is the last
    // one in rangs. Returning false asks the run to stop.
    bool Avance(int rang, const QString& texte) override
    {
        rangs << rang;
        dernierTexte = texte;
        return rang != arretAu;
    }
    void Fin() override { etapes << QStringLiteral("fin"); }
    QStringList etapes;
    QList<int> rangs;
    QString dernierTexte;
    // The ranks start at 1, so -1 matches none of them and the run goes to its end.
    int arretAu = -1;
};

TEST_F(ImpressionEtats, LaProgressionSuitLesLignesDuModeleEtPeutArreterLeTravail)
{
    SuiviNote suivi;
    // Only the address is handed over, so suivi must outlive the runs that use it.
    e.execution.verbes().suivi(&suivi);
    e.criteres = annee2008(1);
    ASSERT_TRUE(e.LanceEdition(QStringLiteral("P"))) << textesBoites().join(u'\n').toStdString();
    // Checked with ASSERT because first() and last() must not be called on an empty list.
    ASSERT_FALSE(suivi.etapes.isEmpty());
    EXPECT_EQ(suivi.etapes.first(), QStringLiteral("debut 25"));
    EXPECT_EQ(suivi.etapes.last(), QStringLiteral("fin"));
    ASSERT_FALSE(suivi.rangs.isEmpty());
    EXPECT_EQ(suivi.rangs.first(), 1);
    // Equal neighbours are accepted: a line with several roots may report its rank more than once,
    // but the ranks must never go back.
    EXPECT_TRUE(std::is_sorted(suivi.rangs.begin(), suivi.rangs.end()));
    EXPECT_TRUE(suivi.dernierTexte.startsWith(QStringLiteral("Préparation édition en cours... Traitement de la racine ")))
        << suivi.dernierTexte.toStdString();

    // Stopped at its third line: nothing more is printed and the check table is not written.
    execute(QStringLiteral("DELETE * FROM VerifCompte"));
    fabrique.journal = {};
    // Assigning a fresh object clears the notes and keeps the address, so the pointer given to the
    // verbs stays valid.
    suivi = SuiviNote();
    suivi.arretAu = 3;
    EXPECT_FALSE(e.LanceEdition(QStringLiteral("P")));
    EXPECT_EQ(suivi.rangs.last(), 3);
    // Fin is called for a stopped run too, so whatever shows the progress can be closed in both
    // cases.
    EXPECT_EQ(suivi.etapes.last(), QStringLiteral("fin"));
    EXPECT_EQ(nombre(QStringLiteral("VerifCompte")), 0);
    // The fixture's execution object outlives this local variable, so the pointer is taken back
    // before suivi is destroyed.
    e.execution.verbes().suivi(nullptr);
}

} // namespace
