// The subscription entries: the due occurrences of the scheduled models and the generator that
// writes them, over a company with a monthly rent model.

#include "accounts/pieces.h"
#include "core/ini.h"
#include "company/preferences.h"
#include "entry/abonnements.h"
#include "entry/generateur.h"
#include "platform/jetsql/quote.h"
#include "session/servicessaisie.h"
#include "tests/entry/ecran_transactions.h"
#include "tests/entry/societe_ecritures.h"

#include <gtest/gtest.h>

using namespace entry;

namespace {

// Runs the listing of due occurrences and the generator against a company's tables, then reads
// vouchers, entry lines and programme dates back with SQL. The base fixture stores a balanced
// monthly model; the derived ones unbalance it or add a customer sale with due dates. A test
// passes the lines from ChargeAbonnements, or one built by occurrence(), to genere(), which
// returns an outcome per line. The answers to message boxes are queued on the shared screen before
// the generation that asks for them. Preferences, journals and models are also changed first,
// because the results depend on their stored state.
vb::Variant jour(int a, int m, int j)
{
    return vb::Variant(vb::DateSerial(a, m, j));
}

// The financial module of the shell's due dates, in memory.
class FinancierMemoire : public session::ServicesFinancier
{
public:
    bool LienUtilisable() override { return true; }
    std::optional<session::CompteFinancier> Compte(const QString& code) override
    {
        // The supplier accounts of the rent model get no financial account from this double; the
        // customer 411000 of the sale model does.
        if (!code.startsWith(QLatin1String("411"))) return std::nullopt;
        return session::CompteFinancier { 4, QString(), true, {}, {} };
    }
    bool Ecrit(const session::PieceFinanciere& p) override
    {
        // Keeps what it receives and accepts it, so a failure in the due date tests comes from the
        // books and not from this module. Nothing is ever removed from the list: a call made
        // before a failed write would stay visible.
        ecrites.append(p);
        return true;
    }
    QList<session::PieceFinanciere> ecrites;
};

class Abonnements : public SocieteEcritures
{
protected:
    void SetUp() override
    {
        // The base set-up comes first because the inserts that follow need its company; the
        // derived fixtures chain to this one in the same way.
        SocieteEcritures::SetUp();
        plan();
        journal(QStringLiteral("AC"), QStringLiteral("A"), QStringLiteral("A"));
        compte(QStringLiteral("613200"));
        // The rate is stored on the VAT account itself: TVA(#1) on a line of this account gives
        // 1000 x 19.6 % = 196.
        compte(QStringLiteral("445660"), QStringLiteral("TxTVA"), QStringLiteral("19.6"));
        compte(QStringLiteral("401100"));
        // LOYER: 1000 of rent, its VAT, the supplier's balance; the 15th of every month,
        // last generated on 15/12/2007 (today is 20/03/2008).
        modele(QStringLiteral("LOYER"), QStringLiteral("AC"), QStringLiteral("#12/15/2007#"));
        // Sens is 1 for a debit and -1 for a credit; the amounts themselves come from the
        // formulas, evaluated at generation.
        ligne(QStringLiteral("LOYER"), 1, QStringLiteral("613200"), 1, QStringLiteral("1000"), QStringLiteral("Loyer"));
        ligne(QStringLiteral("LOYER"), 2, QStringLiteral("445660"), 1, QStringLiteral("TVA(#1)"), QStringLiteral("IDEM"));
        // SOLDE takes what the lines above leave open: 1000 + 196 on the debit gives 1196 on this
        // credit line.
        ligne(QStringLiteral("LOYER"), 3, QStringLiteral("401100"), -1, QStringLiteral("SOLDE"), QStringLiteral("Bailleur"));
    }
    void TearDown() override
    {
        // Echeances installs a pointer to its own member. It is withdrawn here, while the fixture
        // still exists, so that the global pointer does not outlive the object. For the other
        // tests the call changes nothing.
        session::installeServicesFinancier(nullptr);
        SocieteEcritures::TearDown();
    }
    // Stores the header of a model that runs from 01/01/2007 to 31/12/2008 at an interval of 1, in
    // currency E. The date is pasted into the SQL as it is, so the caller supplies a Jet literal
    // with its # signs, month first; the other texts are quoted by sqlTexte.
    void modele(const QString& code, const QString& journal, const QString& dateProg, int jourProg = 15)
    {
        // Each arg call fills the lowest markers still open: code and date take %1 and %2, the day
        // %3, then the journal and the name %4 and %5. The name stands second in the SQL but is
        // passed last, so reordering the calls would shift the values.
        execute(QStringLiteral("INSERT INTO PieceE (Code, Nom, Type, Devise, automatique, DebProg, FinProg, DateProg, "
                               "jourProg, Intervalle, Journal) VALUES (%1, %5, 'A', 'E', True, #01/01/2007#, "
                               "#12/31/2008#, %2, %3, 1, %4)")
                    .arg(jetsql::sqlTexte(code), dateProg)
                    .arg(jourProg)
                    .arg(jetsql::sqlTexte(journal), jetsql::sqlTexte(QStringLiteral("Modèle ") + code)));
    }
    // Adds one line to a model already stored under the same code; lig gives the position that
    // formulas such as TVA(#1) refer to.
    void ligne(const QString& code, int lig, const QString& compte, int sens, const QString& formule,
        const QString& libelle = QString())
    {
        execute(QStringLiteral("INSERT INTO PieceL (Code, Lig, Compte, LibManu, Sens, Formule) VALUES (%1, %2, %3, %4, %5, %6)")
                    .arg(jetsql::sqlTexte(code))
                    .arg(lig)
                    .arg(jetsql::sqlTexte(compte), jetsql::sqlTexte(libelle))
                    .arg(sens)
                    .arg(jetsql::sqlTexte(formule)));
    }
    // Reads the stored date of the last occurrence dealt with, which shows whether a generation
    // moved the programme.
    vb::Variant dateProg(const QString& code = QStringLiteral("LOYER"))
    {
        return valeur(QStringLiteral("SELECT DateProg FROM PieceE WHERE Code = ") + jetsql::sqlTexte(code));
    }
    long pieces() { return nombre(QStringLiteral("EcrEnt")); }
    long lignesEcritures() { return nombre(QStringLiteral("Ecritures")); }
    // Passes the lines to a single generator in the order given and keeps the outcomes in that
    // order. A failure does not stop the loop, and each line finds the tables as the previous one
    // left them.
    QList<IssueAbonnement> genere(const QList<LigneAbonnement>& lignes)
    {
        GenerateurAbonnements g;
        QList<IssueAbonnement> issues;
        for (const LigneAbonnement& l : lignes)
            issues.append(g.GenereAbonnement(l));
        return issues;
    }
    // Builds a line by hand, for outcomes that the listing would not propose. The fields not set
    // here, dateMini among them, keep their defaults, so the generator cannot count on the listing
    // having checked the date.
    static LigneAbonnement occurrence(const vb::Variant& date, const QString& selection = SelectionGenerer,
        const QString& code = QStringLiteral("LOYER"))
    {
        LigneAbonnement l;
        l.code = code;
        // Both dates are equal, as in the lines of a fresh listing: the user has not moved the
        // proposed date.
        l.date = l.dateCalculee = date;
        l.selection = selection;
        return l;
    }
};

TEST_F(Abonnements, UnModeleMensuelEnRetardDeTroisMoisDonneTroisLignesDansLOrdreDesDates)
{
    // Counting from 15/12/2007 in steps of one month gives 15/01, 15/02 and 15/03; the next,
    // 15/04, lies after 20/03/2008 and is left out.
    const QList<LigneAbonnement> dues = ChargeAbonnements(false);
    ASSERT_EQ(dues.size(), 3);
    EXPECT_EQ(dues.at(0).date, jour(2008, 1, 15));
    EXPECT_EQ(dues.at(1).date, jour(2008, 2, 15));
    EXPECT_EQ(dues.at(2).date, jour(2008, 3, 15));
    for (const LigneAbonnement& l : dues) {
        EXPECT_EQ(l.selection, SelectionGenerer);
        EXPECT_EQ(l.journal, QStringLiteral("AC"));
        // With no closed month on the journal, the earliest date allowed is the start of the
        // programme.
        EXPECT_EQ(l.dateMini, jour(2007, 1, 1));
        EXPECT_EQ(l.dateCalculee, l.date);
    }

    const QList<LigneAbonnement> toutes = ChargeAbonnements(true);
    ASSERT_EQ(toutes.size(), 4) << "the full display adds the next future occurrence";
    EXPECT_EQ(toutes.last().date, jour(2008, 4, 15));
    EXPECT_EQ(toutes.last().selection, SelectionGenerer);
}

TEST_F(Abonnements, ValiderEcritTroisPiecesEtLaisseLaDateDeProgrammeSurLaDerniere)
{
    // The three occurrences belong to the same model, so the date order of the listing matters:
    // each generation moves the programme date one month further.
    const QList<IssueAbonnement> issues = genere(ChargeAbonnements(false));
    EXPECT_EQ(issues, QList<IssueAbonnement>(3, IssueAbonnement::Genere));
    EXPECT_EQ(pieces(), 3);
    // Three vouchers of three lines each.
    EXPECT_EQ(lignesEcritures(), 9);
    // The programme keeps the date of the last occurrence written, not of the next one to come.
    EXPECT_EQ(dateProg(), jour(2008, 3, 15));
    EXPECT_TRUE(ChargeAbonnements(false).isEmpty()) << "nothing is due any more";
    // Each voucher: rent 1000, its VAT 196 (the account's rate), the supplier's credit of 1196.
    EXPECT_DOUBLE_EQ(somme(QStringLiteral("SELECT Sum(Montant) FROM Ecritures WHERE Compte = '445660'")), 3 * 196.0);
    // Montant is stored positive and Sens carries the side, so the product of a credit is
    // negative.
    EXPECT_DOUBLE_EQ(somme(QStringLiteral("SELECT Sum(Montant * Sens) FROM Ecritures WHERE Compte = '401100'")), -3 * 1196.0);
    // The running total of the account is checked apart from the entry lines, since it is stored
    // separately and has to follow them.
    EXPECT_DOUBLE_EQ(totalCompte(QStringLiteral("CreditN1"), QStringLiteral("401100")), 3 * 1196.0);
    // The voucher takes its label from the model's name, as modele() composed it.
    EXPECT_EQ(vb::CStr(valeur(QStringLiteral("SELECT LibPiece FROM EcrEnt WHERE Date = #02/15/2008#"))), QStringLiteral("Modèle LOYER"));
    // The journal numbers its vouchers: each takes the next reference, on all of its lines.
    EXPECT_EQ(nombre(QStringLiteral("Ecritures WHERE Reference = '2' AND Date = #02/15/2008#")), 3);
    // The counter holds the last number given out: after references 1 to 3 it reads 3.
    EXPECT_EQ(vb::CStr(valeur(QStringLiteral("SELECT NumPiece FROM Journaux WHERE Code = 'AC'"))), QStringLiteral("3"));
    EXPECT_EQ(vb::CStr(valeur(QStringLiteral("SELECT LibManu FROM Ecritures WHERE Compte = '445660' AND Reference = '1'"))),
        QStringLiteral("Loyer"))
        << "IDEM repeats the label of the line above";
    EXPECT_TRUE(ecran->inattendues() == 0);
}

TEST_F(Abonnements, SupprimerDeplaceLeProgrammeSansRienEcrireEtAttenteNeChangeRien)
{
    // A waiting line is ignored, and the occurrence remains due at the next listing.
    EXPECT_EQ(genere({ occurrence(jour(2008, 1, 15), SelectionAttente) }), QList<IssueAbonnement> { IssueAbonnement::Ignore });
    EXPECT_EQ(dateProg(), jour(2007, 12, 15));
    // The same occurrence can be passed again because the waiting run left the programme
    // untouched.
    EXPECT_EQ(genere({ occurrence(jour(2008, 1, 15), SelectionSupprimer) }), QList<IssueAbonnement> { IssueAbonnement::Supprime });
    EXPECT_EQ(pieces(), 0);
    // Deleting consumes the occurrence: the date advances as if the voucher had been written.
    EXPECT_EQ(dateProg(), jour(2008, 1, 15));
    // February and March remain; January does not come back.
    EXPECT_EQ(ChargeAbonnements(false).size(), 2);
}

TEST_F(Abonnements, UneDateAnterieureAuProgrammeGenereSansLeFaireReculer)
{
    // The programme is put ahead of the occurrence, as when the user types a date earlier than the
    // last one generated.
    execute(QStringLiteral("UPDATE PieceE SET DateProg = #03/15/2008#"));
    EXPECT_EQ(genere({ occurrence(jour(2008, 2, 10)) }), QList<IssueAbonnement> { IssueAbonnement::Genere });
    EXPECT_EQ(pieces(), 1);
    // The stored date moves forward only. Taking it back to 10/02 would make the March occurrence
    // due a second time.
    EXPECT_EQ(dateProg(), jour(2008, 3, 15));
}

TEST_F(Abonnements, UnModeleDontToutesLesFormulesDonnentZeroNEcritRienMaisAvance)
{
    // One formula is enough to bring the whole model to zero: the VAT of 0 is 0, and so is the
    // balance.
    execute(QStringLiteral("UPDATE PieceL SET Formule = '0' WHERE Lig = 1"));
    // The outcome is still Genere although no voucher header is created, so this outcome alone
    // does not prove that something was written.
    EXPECT_EQ(genere({ occurrence(jour(2008, 1, 15)) }), QList<IssueAbonnement> { IssueAbonnement::Genere });
    EXPECT_EQ(pieces(), 0);
    // Without this advance the empty occurrence would be proposed again at each listing.
    EXPECT_EQ(dateProg(), jour(2008, 1, 15));
}

// Gives the model a gap of 96: 1196 on the debit against a fixed 1100 on the credit. What becomes
// of it depends on preference E20 and on the journal's suspense account, which each test sets for
// itself.
class Equilibrage : public Abonnements
{
protected:
    void SetUp() override
    {
        Abonnements::SetUp();
        // The supplier's line no longer balances: 1100 instead of 1196.
        execute(QStringLiteral("UPDATE PieceL SET Formule = '1100' WHERE Lig = 3"));
    }
};

// With E20 left unset the gap is neither corrected nor reported, and the three model lines are
// written as they are.
TEST_F(Equilibrage, SansE20LaPieceEstEcriteDesequilibreeSansQuestion)
{
    EXPECT_EQ(genere({ occurrence(jour(2008, 1, 15)) }), QList<IssueAbonnement> { IssueAbonnement::Genere });
    EXPECT_EQ(lignesEcritures(), 3);
    EXPECT_TRUE(ecran->boites().isEmpty());
}

TEST_F(Equilibrage, AvecE20SansCompteDAttenteRienNEstEcrit)
{
    // With E20 on, the voucher has to balance, and the journal has no account in CmptAtt to
    // receive the 96.
    company::PutPref(QStringLiteral("E20"), QStringLiteral("O"));
    EXPECT_EQ(genere({ occurrence(jour(2008, 1, 15)) }), QList<IssueAbonnement> { IssueAbonnement::Echec });
    EXPECT_EQ(pieces(), 0);
    // A failure leaves the programme date in place, so the occurrence is still due once the
    // journal has been set up.
    EXPECT_EQ(dateProg(), jour(2007, 12, 15));
    ASSERT_EQ(ecran->boites().size(), 1);
    EXPECT_EQ(ecran->boites().at(0).titre, QStringLiteral("Sortie annulée."));
}

TEST_F(Equilibrage, EnEurosLEcartVaAuCompteDAttenteApresLaQuestion)
{
    company::PutPref(QStringLiteral("E20"), QStringLiteral("O"));
    execute(QStringLiteral("UPDATE Journaux SET CmptAtt = '471000' WHERE Code = 'AC'"));
    // The answer is queued before the call because the question is asked during the generation.
    ecran->reponds(QStringLiteral("Non"));
    EXPECT_EQ(genere({ occurrence(jour(2008, 1, 15)) }), QList<IssueAbonnement> { IssueAbonnement::Echec });
    // Refusing cancels the whole voucher, not just the balancing line.
    EXPECT_EQ(pieces(), 0);
    ecran->reponds(QStringLiteral("Oui"));
    // The same occurrence can be tried again, since the refusal left both the books and the
    // programme date unchanged.
    EXPECT_EQ(genere({ occurrence(jour(2008, 1, 15)) }), QList<IssueAbonnement> { IssueAbonnement::Genere });
    // The boxes of both runs add up on the same screen: index 0 is the refused question, index 1
    // the accepted one.
    ASSERT_EQ(ecran->boites().size(), 2);
    EXPECT_TRUE(ecran->boites().at(1).texte.contains(QStringLiteral("Le compte d'attente 471000 va être mouvementé")))
        << ecran->boites().at(1).texte.toStdString();
    EXPECT_EQ(ecran->boites().at(1).titre, QStringLiteral("Confirmation de sortie"));
    // 1196 debit against 1100 credit: 96 more to the credit, on the suspense account.
    EXPECT_DOUBLE_EQ(somme(QStringLiteral("SELECT Sum(Montant * Sens) FROM Ecritures WHERE Compte = '471000'")), -96.0);
    EXPECT_EQ(vb::CStr(valeur(QStringLiteral("SELECT LibManu FROM Ecritures WHERE Compte = '471000'"))), QStringLiteral("Régularisation"));
    // With the added line the voucher comes to 1196 - 1100 - 96 = 0.
    EXPECT_DOUBLE_EQ(somme(QStringLiteral("SELECT Sum(Montant * Sens * Signe) FROM Ecritures")), 0.0);
    EXPECT_EQ(nombre(QStringLiteral("PlanCP WHERE Compte = '471EURO00'")), 0) << "no conversion rounding in the books' own currency";
}

// A model in francs whose franc amounts balance: the euro difference of the conversion goes to the
// rounding account, not to the suspense account.
TEST_F(Abonnements, EnFrancsLEcartDeConversionVaAuCompteDArrondi)
{
    // Balancing has to be on, with a suspense account on the journal, so that the generator has a
    // real choice between the two accounts.
    company::PutPref(QStringLiteral("E20"), QStringLiteral("O"));
    execute(QStringLiteral("UPDATE Journaux SET CmptAtt = '471000' WHERE Code = 'AC'"));
    // The conversion needs both currencies; valeuro is the number of units for one euro, hence 1
    // for the euro itself.
    execute(QStringLiteral("INSERT INTO DeviseE (Code, Nom, valeuro, DeviseIn) VALUES ('E', 'Euro', 1, True)"));
    execute(QStringLiteral("INSERT INTO DeviseE (Code, Nom, valeuro, DeviseIn) VALUES ('F', 'Franc', 6.55957, True)"));
    // A company allowed to go on with the franc (Ste.ini) after its legal end.
    core::EcritIniAux(QStringLiteral("OutrePasseMonnaie"), QStringLiteral("Valeur"), QStringLiteral("O"));
    // Three francs on the debit are 0,46 euro; one franc three times on the credit, 0,45.
    modele(QStringLiteral("FRANCS"), QStringLiteral("AC"), QStringLiteral("#12/15/2007#"));
    // modele() stores models in euros, so the currency is changed afterwards.
    execute(QStringLiteral("UPDATE PieceE SET Devise = 'F' WHERE Code = 'FRANCS'"));
    // 3 / 6.55957 = 0.457, rounded to 0.46.
    ligne(QStringLiteral("FRANCS"), 1, QStringLiteral("613200"), 1, QStringLiteral("3"));
    // Each line is rounded on its own: 1 / 6.55957 = 0.152 gives 0.15, and three of them 0.45. A
    // single line of 3 francs would give 0.46 and no difference.
    for (int i = 2; i <= 4; ++i)
        ligne(QStringLiteral("FRANCS"), i, QStringLiteral("401100"), -1, QStringLiteral("1"));
    ecran->reponds(QStringLiteral("Oui"));
    EXPECT_EQ(genere({ occurrence(jour(2008, 1, 15), SelectionGenerer, QStringLiteral("FRANCS")) }),
        QList<IssueAbonnement> { IssueAbonnement::Genere });
    // The texts are joined before the search, so the test does not depend on how many boxes appear
    // or in which order.
    QStringList textes;
    for (const core::BoiteMessage& b : ecran->boites()) textes << b.texte;
    EXPECT_TRUE(textes.join(u'|').contains(QStringLiteral("régularisation d'arrondis 471EURO00"))) << textes.join(u'|').toStdString();
    // The debit exceeds the credit by 0.46 - 0.45, so the cent goes to the credit.
    EXPECT_DOUBLE_EQ(somme(QStringLiteral("SELECT Sum(Montant * Sens) FROM Ecritures WHERE Compte = '471EURO00'")), -0.01);
    EXPECT_EQ(nombre(QStringLiteral("Ecritures WHERE Compte = '471000'")), 0);
    EXPECT_DOUBLE_EQ(somme(QStringLiteral("SELECT Sum(Montant * Sens * Signe) FROM Ecritures")), 0.0);
    // The francs balanced already, 3 against 3 x 1, so the rounding line must add nothing to the
    // total in currency.
    EXPECT_DOUBLE_EQ(somme(QStringLiteral("SELECT Sum(devMontant * Sens * Signe) FROM Ecritures")), 0.0);
    // The rounding account is not part of the starting chart: the generation creates it when a
    // conversion difference first needs it.
    EXPECT_EQ(nombre(QStringLiteral("PlanCP WHERE Compte = '471EURO00'")), 1);
}

// A model in francs whose euro amounts lean to the debit while its franc amounts lean to the
// credit: the balancing line on the suspense account carries the franc difference with its own
// sign (a negative currency amount here), so that both sides of the voucher balance; the absolute
// value would double the franc difference instead.
TEST_F(Abonnements, LaLigneDEquilibreSoldeAussiLesMontantsEnDevise)
{
    company::PutPref(QStringLiteral("E20"), QStringLiteral("O"));
    // The suspense account receives the line here, because the francs do not balance either: the
    // gap is more than a conversion difference.
    execute(QStringLiteral("UPDATE Journaux SET CmptAtt = '471000' WHERE Code = 'AC'"));
    execute(
        QStringLiteral("INSERT INTO DeviseE (Code, Nom, valeuro, DeviseIn) VALUES ('E', 'Euro', 1, True)"));
    execute(QStringLiteral(
        "INSERT INTO DeviseE (Code, Nom, valeuro, DeviseIn) VALUES ('F', 'Franc', 6.55957, True)"));
    core::EcritIniAux(QStringLiteral("OutrePasseMonnaie"), QStringLiteral("Valeur"), QStringLiteral("O"));
    // 2,99 francs on the debit are 0,46 euro; one franc three times on the credit, 0,45.
    modele(QStringLiteral("FRANCS"), QStringLiteral("AC"), QStringLiteral("#12/15/2007#"));
    // The two currency gaps have opposite signs in this model: in euros 0.46 - 0.45 = +0.01, in
    // francs 2.99 - 3.00 = -0.01.
    execute(QStringLiteral("UPDATE PieceE SET Devise = 'F' WHERE Code = 'FRANCS'"));
    ligne(QStringLiteral("FRANCS"), 1, QStringLiteral("613200"), 1, QStringLiteral("2.99"));
    for (int i = 2; i <= 4; ++i)
        ligne(QStringLiteral("FRANCS"), i, QStringLiteral("401100"), -1, QStringLiteral("1"));
    ecran->reponds(QStringLiteral("Oui"));
    EXPECT_EQ(genere({ occurrence(jour(2008, 1, 15), SelectionGenerer, QStringLiteral("FRANCS")) }),
        QList<IssueAbonnement> { IssueAbonnement::Genere });
    // The side of the balancing line is decided by the euros: the excess of 0.01 on the debit
    // calls for a credit.
    EXPECT_DOUBLE_EQ(
        somme(QStringLiteral("SELECT Sum(Montant * Sens) FROM Ecritures WHERE Compte = '471000'")), -0.01);
    // Summed without Sens, to show the sign as stored. On a credit line -0.01 counts as +0.01, and
    // 2.99 - 3.00 + 0.01 = 0; a positive amount would leave -0.02.
    EXPECT_DOUBLE_EQ(
        somme(QStringLiteral("SELECT Sum(devMontant) FROM Ecritures WHERE Compte = '471000'")), -0.01);
    EXPECT_DOUBLE_EQ(somme(QStringLiteral("SELECT Sum(Montant * Sens * Signe) FROM Ecritures")), 0.0);
    EXPECT_DOUBLE_EQ(somme(QStringLiteral("SELECT Sum(devMontant * Sens * Signe) FROM Ecritures")), 0.0);
}

// The balancing question is asked before the bracket opens: while the user thinks, the other
// workstations are not held.
TEST_F(Equilibrage, LaQuestionDEquilibreVientAvantLaTransaction)
{
    company::PutPref(QStringLiteral("E20"), QStringLiteral("O"));
    execute(QStringLiteral("UPDATE Journaux SET CmptAtt = '471000' WHERE Code = 'AC'"));
    ecran.reset(); // first, so that the new screen takes its place
    // The raw pointer keeps the derived type, whose niveaux the fixture's own pointer does not
    // give access to. The fixture owns the object, so e is valid until the next reset.
    auto* e = new EcranTransactions;
    ecran.reset(e);
    ecran->reponds(QStringLiteral("Oui"));
    EXPECT_EQ(genere({ occurrence(jour(2008, 1, 15)) }), QList<IssueAbonnement> { IssueAbonnement::Genere });
    ASSERT_EQ(ecran->boites().size(), 1);
    // One question, asked while the transaction level was still 0.
    EXPECT_EQ(e->niveaux, QList<int> { 0 });
    // The level is back to 0 after the write, so the bracket opened after the answer has been
    // closed.
    EXPECT_EQ(company::etatTransactions().NiveauTransaction, 0);
}

TEST_F(Abonnements, UneDateDansUnMoisClotureNEstNiListeeCommeDueNiGeneree)
{
    // January is closed up to its last day, so the occurrence of 15/01 falls in a closed month and
    // the first open date is 01/02.
    execute(QStringLiteral("UPDATE Journaux SET DernMoisClot = #01/31/2008# WHERE Code = 'AC'"));
    const QList<LigneAbonnement> dues = ChargeAbonnements(false);
    ASSERT_EQ(dues.size(), 1) << "shown waiting, with the reason, rather than left out";
    EXPECT_EQ(dues.at(0).date, jour(2008, 1, 15));
    // Waiting, so validating the list as it stands would not try to generate it.
    EXPECT_EQ(dues.at(0).selection, SelectionAttente);
    // The limit is now the later of two dates: the day after the closure, 01/02/2008, and no
    // longer the programme start of 01/01/2007.
    EXPECT_EQ(dues.at(0).dateMini, jour(2008, 2, 1));
    EXPECT_EQ(dues.at(0).observation, QStringLiteral("Mois clôturé : pas avant le 01/02/08"));
    const QList<LigneAbonnement> toutes = ChargeAbonnements(true);
    // One line here as well: the occurrences after the blocked one are not listed before it has
    // been dealt with.
    ASSERT_EQ(toutes.size(), 1);
    EXPECT_EQ(toutes.at(0).date, jour(2008, 2, 1)) << "fully displayed, proposed at the first open date";
    EXPECT_EQ(toutes.at(0).selection, SelectionGenerer);

    // A line built by hand, marked for generation and without dateMini, is refused all the same:
    // the generator checks the closed month itself.
    EXPECT_EQ(genere({ occurrence(jour(2008, 1, 15)) }), QList<IssueAbonnement> { IssueAbonnement::Echec });
    EXPECT_EQ(pieces(), 0);
    EXPECT_EQ(dateProg(), jour(2007, 12, 15));
}

TEST_F(Abonnements, LaDateDUneLigneSuitSaSelection)
{
    // The line starts on Generer, so the first check shows a real change of selection.
    LigneAbonnement l = occurrence(jour(2008, 1, 15));
    l.dateMini = jour(2008, 1, 1);
    QString message;
    // Emptying the date is accepted and means that the line waits.
    EXPECT_TRUE(ControleDateAbonnement(l, vb::Variant(), message));
    EXPECT_EQ(l.selection, SelectionAttente);
    // The typed text is read as day, month, year; a valid date puts the line back on Generer.
    EXPECT_TRUE(ControleDateAbonnement(l, vb::Variant(QStringLiteral("10/01/08")), message));
    EXPECT_EQ(l.selection, SelectionGenerer);
    EXPECT_EQ(l.date, jour(2008, 1, 10));
    // One day before dateMini: refused, with the reason in message.
    EXPECT_FALSE(ControleDateAbonnement(l, vb::Variant(QStringLiteral("31/12/07")), message));
    EXPECT_EQ(message, QStringLiteral("!#vous devez saisir une date supérieure ou égale au 01/01/08"));
    // The refused date is not kept, and the line still holds the last valid one.
    EXPECT_EQ(l.date, jour(2008, 1, 10));
    l.selection = SelectionSupprimer;
    EXPECT_TRUE(ControleDateAbonnement(l, vb::Variant(), message));
    EXPECT_EQ(l.selection, SelectionSupprimer) << "only G and A follow the date";
}

TEST_F(Abonnements, RienDeDuNeListeRien)
{
    // The next occurrence would be 15/04, after today, so the plain listing is empty while the
    // full one announces it.
    execute(QStringLiteral("UPDATE PieceE SET DateProg = #03/15/2008#"));
    EXPECT_TRUE(ChargeAbonnements(false).isEmpty());
    const QList<LigneAbonnement> toutes = ChargeAbonnements(true);
    ASSERT_EQ(toutes.size(), 1);
    EXPECT_EQ(toutes.at(0).date, jour(2008, 4, 15));
    // The occurrence after 15/12/2008 would be 15/01/2009, past the end of the programme on
    // 31/12/2008.
    execute(QStringLiteral("UPDATE PieceE SET DateProg = #12/15/2008#"));
    const QList<LigneAbonnement> finies = ChargeAbonnements(true);
    ASSERT_EQ(finies.size(), 1) << "a programme that has ended is shown without dates";
    EXPECT_TRUE(finies.at(0).date.isEmpty());
    // With no date to generate, the line can only wait.
    EXPECT_EQ(finies.at(0).selection, SelectionAttente);
}

// Adds a sales model whose customer account keeps due dates, with the in-memory financial module
// installed, so that a test can compare what reached the books with what reached the module.
class Echeances : public Abonnements
{
protected:
    void SetUp() override
    {
        Abonnements::SetUp();
        // The module is passed by address and belongs to the fixture; the inherited TearDown
        // withdraws it before the member is destroyed.
        session::installeServicesFinancier(&financier);
        company::PutPref(QStringLiteral("PAECH"), QStringLiteral("O"));
        // The customer's account must carry the due date flag; the preference above concerns the
        // option, this line the account.
        execute(QStringLiteral("UPDATE PlanCP SET FlCech = True WHERE Compte = '411000'"));
        modele(QStringLiteral("VENTE"), QStringLiteral("VE"), QStringLiteral("#12/15/2007#"));
        ligne(QStringLiteral("VENTE"), 1, QStringLiteral("411000"), 1, QStringLiteral("1196"));
        ligne(QStringLiteral("VENTE"), 2, QStringLiteral("706000"), -1, QStringLiteral("1000"));
        // The balance comes to 1196 - 1000 = 196 on the credit, so the voucher is balanced.
        ligne(QStringLiteral("VENTE"), 3, QStringLiteral("445710"), -1, QStringLiteral("SOLDE"));
    }
    FinancierMemoire financier;
};

TEST_F(Echeances, LaPieceGenereeALEcheanceDeSonClientApresSonEnregistrement)
{
    EXPECT_EQ(genere({ occurrence(jour(2008, 1, 15), SelectionGenerer, QStringLiteral("VENTE")) }),
        QList<IssueAbonnement> { IssueAbonnement::Genere });
    // One due date for three lines: the customer's line is the one that has it.
    ASSERT_EQ(financier.ecrites.size(), 1);
    EXPECT_EQ(financier.ecrites.at(0).compte, QStringLiteral("411000"));
    EXPECT_DOUBLE_EQ(financier.ecrites.at(0).montant, 1196.0);
    // The entry line itself is marked as having its due date, so the books and the module agree.
    EXPECT_TRUE(vb::CBool(valeur(QStringLiteral("SELECT FlEch FROM Ecritures WHERE Compte = '411000'"))));
}

TEST_F(Echeances, UnEchecAuMilieuDeLaPieceNeLaisseRienNiDansLesLivresNiDansLeModuleFinancier)
{
    // A model line on an account deleted since: the writer fails after the customer's line.
    ligne(QStringLiteral("VENTE"), 4, QStringLiteral("999999"), -1, QStringLiteral("5"));
    EXPECT_EQ(genere({ occurrence(jour(2008, 1, 15), SelectionGenerer, QStringLiteral("VENTE")) }),
        QList<IssueAbonnement> { IssueAbonnement::Echec });
    EXPECT_EQ(pieces(), 0);
    // The customer's line, written before the failure, is taken back together with the header.
    EXPECT_EQ(lignesEcritures(), 0);
    // The in-memory module cannot undo a write, so an empty list means that it was not called: the
    // due dates are sent after the voucher is complete.
    EXPECT_TRUE(financier.ecrites.isEmpty());
    // The account total is restored too, though the customer's line comes before the failing one.
    EXPECT_DOUBLE_EQ(totalCompte(QStringLiteral("DebitN1"), QStringLiteral("411000")), 0.0);
    // The occurrence remains due and can be generated once the model is corrected.
    EXPECT_EQ(dateProg(QStringLiteral("VENTE")), jour(2007, 12, 15));
}

} // namespace
