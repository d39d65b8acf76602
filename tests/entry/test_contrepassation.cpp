// The reversal of a voucher: its checks, the new voucher of either kind, which cancels the
// reversed one line by line, and what the new voucher does not inherit.

#include "company/preferences.h"
#include "entry/contrepassation.h"
#include "session/commandes.h"
#include "tests/entry/ecran_transactions.h"
#include "tests/entry/societe_ecritures.h"

#include "tests/support/noms.h"

#include <gtest/gtest.h>

using namespace entry;

namespace {

// The invoice is dated 3 May 2007 and reversed on 12 June 2007. The two dates differ, so a
// reversal that copied the date of the reversed voucher instead of taking the one asked for would
// fail the date check.
const vb::Variant kMai2007 = vb::DateSerial(2007, 5, 3);
const vb::Variant kJuin2007 = vb::DateSerial(2007, 6, 12);

// Every test starts from one stored invoice of three lines: 120 on the customer account 411000,
// 100 on 706000 and 20 on the VAT account 445710. Its header therefore totals 120 on each side,
// and the expected figures below all come from these amounts.
class ContrePassation : public SocieteEcritures
{
protected:
    // GoogleTest calls only the most derived SetUp, so the base one must be called by hand, and
    // first. The accounts and the OD journal are created before the invoice is stored.
    void SetUp() override
    {
        SocieteEcritures::SetUp();
        plan();
        journal(QStringLiteral("OD"), QStringLiteral("D"), QStringLiteral("M"));
        m_facture = facture(kMai2007);
    }
    // Reads the header back from the database, so changes made to the stored voucher by an UPDATE
    // are seen by the reversal. EXPECT_TRUE is used because an ASSERT cannot stand in a function
    // that returns a value; after a failed read the test goes on with whatever header it got.
    EntetePiece lue(long piece)
    {
        EntetePiece e;
        EXPECT_TRUE(LitPieceAContrePasser(piece, e));
        return e;
    }
    // The sum of the signed amounts of the two vouchers on each account.
    double soldeDesDeux(const QString& compte, long nouvelle)
    {
        // Montant alone would not show a cancellation, because the side is held in Sens. On 411000
        // the invoice counts for 120 * 1; an opposite-side reversal adds 120 * -1 and a negative
        // one adds -120 * 1, so both bring the sum to 0.
        return somme(QStringLiteral("SELECT Sum(Montant * Sens * Signe) FROM Ecritures WHERE Compte = '") + compte
            + QStringLiteral("' AND Piece IN (") + QString::number(m_facture.Piece) + QStringLiteral(", ")
            + QString::number(nouvelle) + QStringLiteral(")"));
    }
    EntetePiece m_facture;
};

// One header goes through the checks in turn, and the set-up changes between calls so that each
// refusal has a single possible cause. An empty string means accepted.
TEST_F(ContrePassation, LesControlesDeLaValidation)
{
    const EntetePiece e = lue(m_facture.Piece);
    EXPECT_EQ(ControleContrePassation(e, QStringLiteral("XX"), kJuin2007), QStringLiteral("!#Le journal n'existe pas."));
    // Jet date literals put the month first, so this closes OD up to 30 June 2007. VE is left open
    // and serves as the counterexample below.
    execute(QStringLiteral("UPDATE Journaux SET DernMoisClot = #06/30/2007# WHERE Code = 'OD'"));
    EXPECT_EQ(ControleContrePassation(e, QStringLiteral("OD"), kJuin2007),
        QStringLiteral("!#Le journal ne peut être mouvementé."));
    // The requested 12 June lies in the closed period, so the proposed date becomes the first day
    // after the closing: 30 June gives 1 July.
    EXPECT_EQ(DateContrePassation(QStringLiteral("OD"), kJuin2007), vb::Variant(vb::DateSerial(2007, 7, 1)));
    EXPECT_TRUE(ControleContrePassation(e, QStringLiteral("VE"), kJuin2007).isEmpty());
    // Only this copy in memory carries the flag; the stored voucher is untouched. VE and the June
    // date have just been accepted, so the flag alone explains the refusal.
    EntetePiece report = e;
    report.FlReport = true;
    EXPECT_EQ(ControleContrePassation(report, QStringLiteral("VE"), kJuin2007),
        QStringLiteral("!#Vous ne pouvez pas contrepasser@ une pièce de report."));
}

struct CasGenre
{
    const char* nom;
    // The kind is passed as its bare letter, whereas the other tests use the named constants, so
    // this suite also pins the letters that callers may send.
    const char* genre;
    double debit, credit; // the new header's totals
    int sensClient; // the new customer line's side
    double montantClient; // and amount
};

// GoogleTest finds this function by argument-dependent lookup, so it must stay in the namespace of
// CasGenre. Without it a failing case would be printed as raw bytes.
void PrintTo(const CasGenre& c, std::ostream* os) { *os << c.nom; }

// The fixture already brings in the GoogleTest base class, so the parameter comes through
// WithParamInterface; TestWithParam would add a second copy of that base.
class Genres : public ContrePassation, public ::testing::WithParamInterface<CasGenre>
{
};

TEST_P(Genres, ChaqueLigneAnnuleLaSienneEtLesTotauxSuivent)
{
    const CasGenre& c = GetParam();
    const long avant = nombre(QStringLiteral("Ecritures"));
    const long n = ContrePassePiece(lue(m_facture.Piece), QStringLiteral("OD"), kJuin2007, QString::fromLatin1(c.genre));
    // Every later query is built on n, so a failed reversal has to stop the test here.
    ASSERT_GT(n, m_facture.Piece);
    // The count is asserted before at(0) is used, since at() is not valid on an empty list. No
    // account is analytic here, so only the outcome is shown.
    ASSERT_EQ(ecran->boites().size(), 1);
    EXPECT_TRUE(ecran->boites().at(0).texte.endsWith(
        QStringLiteral("La pièce ") + QString::number(n) + QStringLiteral(" a été créée.")))
        << ecran->boites().at(0).texte.toStdString();
    EXPECT_TRUE(ecran->boites().at(0).texte.startsWith(QStringLiteral("Le traitement a été effectué avec succés.")));
    // One new line for each line of the invoice: no merging and no extra balancing line.
    EXPECT_EQ(nombre(QStringLiteral("Ecritures")), avant + 3);
    for (const char* compte : { "411000", "706000", "445710" })
        EXPECT_DOUBLE_EQ(soldeDesDeux(QString::fromLatin1(compte), n), 0.0) << compte;
    EXPECT_DOUBLE_EQ(entete(n, QStringLiteral("Debit")), c.debit);
    EXPECT_DOUBLE_EQ(entete(n, QStringLiteral("Credit")), c.credit);
    EXPECT_EQ(vb::CInt(valeur(QStringLiteral("SELECT Sens FROM Ecritures WHERE Compte = '411000' AND Piece = ")
                  + QString::number(n))),
        c.sensClient);
    EXPECT_DOUBLE_EQ(somme(QStringLiteral("SELECT Montant FROM Ecritures WHERE Compte = '411000' AND Piece = ")
                         + QString::number(n)),
        c.montantClient);
    EXPECT_EQ(vb::CStr(valeur(QStringLiteral("SELECT Journal FROM EcrEnt WHERE Piece = ") + QString::number(n))),
        QStringLiteral("OD"));
    // The journal and account totals follow the new voucher: they net to nothing over both.
    EXPECT_DOUBLE_EQ(totalCompte(QStringLiteral("DebitN"), QStringLiteral("411000"))
            - totalCompte(QStringLiteral("CreditN"), QStringLiteral("411000")),
        0.0);
    // The reversed voucher is left as it was.
    EXPECT_DOUBLE_EQ(entete(m_facture.Piece, QStringLiteral("Debit")), 120.0);
    EXPECT_EQ(nombre(QStringLiteral("Ecritures WHERE Piece = ") + QString::number(m_facture.Piece)), 3);
}

// Opposite side: the customer line of 120 on side 1 becomes 120 on side -1, and the header stays
// at 120 and 120. Negative: the side stays 1, the amount becomes -120, and both header totals turn
// to -120.
INSTANTIATE_TEST_SUITE_P(Cas, Genres,
    ::testing::Values(CasGenre { "SensOppose", "S", 120, 120, -1, 120 },
        CasGenre { "Negative", "N", -120, -120, 1, -120 }),
    vztest::NomLisible());

TEST_F(ContrePassation, LaNouvellePieceEstUnBrouillardSansNumeroLegalNiDeclaration)
{
    // Each field that must not be inherited first gets a telling value on the reversed voucher.
    // Left at their defaults, a reversal that copied them would still pass.
    execute(QStringLiteral("UPDATE EcrEnt SET Etat = 2, IdentDGI = 17, DateValid = #05/31/2007#, Edit = 1, "
                           "DeclarationTVA = 'T2007-05', Note = 'vue', OrigineCreation = 'Transfert comptable', "
                           "OrigineLogiciel = 'Autre', OrigineIdentDGI = 4 WHERE Piece = ")
        + QString::number(m_facture.Piece));
    // The header is read after the UPDATE, so it carries all those values into the reversal.
    const long n = ContrePassePiece(lue(m_facture.Piece), QStringLiteral("VE"), kJuin2007, ContrePassationSensOppose);
    ASSERT_GT(n, 0);
    const QString ou = QStringLiteral(" FROM EcrEnt WHERE Piece = ") + QString::number(n);
    EXPECT_EQ(vb::CInt(valeur(QStringLiteral("SELECT Etat") + ou)), EtatBrouillard);
    EXPECT_EQ(vb::CLng(valeur(QStringLiteral("SELECT IdentDGI") + ou)), 0);
    EXPECT_TRUE(core::EstVide(valeur(QStringLiteral("SELECT DateValid") + ou)));
    EXPECT_EQ(vb::CInt(valeur(QStringLiteral("SELECT Edit") + ou)), 0);
    EXPECT_TRUE(core::EstVide(valeur(QStringLiteral("SELECT DeclarationTVA") + ou)));
    EXPECT_TRUE(core::EstVide(valeur(QStringLiteral("SELECT Note") + ou)));
    EXPECT_TRUE(core::EstVide(valeur(QStringLiteral("SELECT OrigineLogiciel") + ou)));
    EXPECT_EQ(vb::CLng(valeur(QStringLiteral("SELECT OrigineIdentDGI") + ou)), 0);
    EXPECT_EQ(vb::CDate(valeur(QStringLiteral("SELECT Date") + ou)).serie, vb::CDate(kJuin2007).serie);
    // The reversed voucher keeps its legal number.
    EXPECT_EQ(vb::CLng(valeur(QStringLiteral("SELECT IdentDGI FROM EcrEnt WHERE Piece = ") + QString::number(m_facture.Piece))), 17);
}

TEST_F(ContrePassation, UnMontantNegatifEstAnnuleExactement)
{
    // A credit typed negative on the VAT line (the sign rule: -20 credit, Signe 1).
    EntetePiece e = entete(QStringLiteral("VE"), kMai2007);
    QList<LigneEcriture> l { ligne(QStringLiteral("411000"), 80), ligne(QStringLiteral("706000"), -100) };
    LigneEcriture tva = ligne(QStringLiteral("445710"), -20);
    // These two lines replace the side and amount that the helper derived from -20, so that a
    // negative Montant really reaches the table.
    tva.Sens = 1;
    tva.Montant = vb::Currency::fromDouble(-20);
    l.append(tva);
    ASSERT_TRUE(EcritPiece(e, l));
    // The same voucher is reversed twice, but each sum takes in only the original and the reversal
    // just made. The first reversal therefore cannot hide an error in the second.
    for (const QString& genre : { ContrePassationSensOppose, ContrePassationNegative }) {
        const long n = ContrePassePiece(lue(e.Piece), QStringLiteral("VE"), kJuin2007, genre);
        ASSERT_GT(n, 0);
        EXPECT_DOUBLE_EQ(somme(QStringLiteral("SELECT Sum(Montant * Sens * Signe) FROM Ecritures WHERE Compte = '445710' "
                                              "AND Piece IN (")
                             + QString::number(e.Piece) + QStringLiteral(", ") + QString::number(n) + QStringLiteral(")")),
            0.0)
            << genre.toStdString();
    }
}

TEST_F(ContrePassation, SansPosteParDefautUnAvertissementPuisAucuneLigneAnalytique)
{
    // The account is made analytic but no PlanAna row is added for it, which is what leaves it
    // without a default post.
    execute(QStringLiteral("UPDATE PlanCP SET FLCana = True WHERE Compte = '706000'"));
    company::PutPref(QStringLiteral("ANA100"), QStringLiteral("O"));
    const long n = ContrePassePiece(lue(m_facture.Piece), QStringLiteral("VE"), kJuin2007, ContrePassationSensOppose);
    // The missing post leads to a warning, not a refusal: the voucher is still created.
    ASSERT_GT(n, 0);
    ASSERT_EQ(ecran->boites().size(), 2) << "the warning once, then the outcome";
    EXPECT_TRUE(ecran->boites().at(0).texte.startsWith(QStringLiteral("Attention, il n'y a pas de poste analytique")));
    EXPECT_EQ(nombre(QStringLiteral("EcrAna")), 0);
}

// A voucher in dollars: the currency amounts cancel as the company's do, for both kinds.
TEST_F(ContrePassation, LesMontantsEnDeviseSAnnulentAussi)
{
    execute(QStringLiteral("INSERT INTO DeviseE (Code, Nom, DeviseIn) VALUES ('USD', 'Dollar', 0)"));
    execute(QStringLiteral("INSERT INTO DeviseL (Code, [Date], Valeur, valeuro) VALUES ('USD', #05/01/2007#, 2, 2)"));
    EntetePiece e = entete(QStringLiteral("VE"), kMai2007);
    e.Devise = QStringLiteral("USD");
    QList<LigneEcriture> l { ligne(QStringLiteral("411000"), 150), ligne(QStringLiteral("706000"), -150) };
    // The currency amount is positive on both lines, 300 for 150 at the rate of 2; the side comes
    // from Sens, as for Montant.
    for (LigneEcriture& x : l)
        x.devMontant = vb::Currency::fromDouble(300);
    ASSERT_TRUE(EcritPiece(e, l));
    for (const QString& genre : { ContrePassationSensOppose, ContrePassationNegative }) {
        const long n = ContrePassePiece(lue(e.Piece), QStringLiteral("VE"), kJuin2007, genre);
        ASSERT_GT(n, 0) << genre.toStdString();
        // Limits the sums to the original and the reversal of this pass, since the loop leaves
        // both reversals in the table.
        const QString deux = QStringLiteral(" AND Piece IN (") + QString::number(e.Piece) + QStringLiteral(", ")
            + QString::number(n) + QStringLiteral(")");
        for (const char* compte : { "411000", "706000" }) {
            const QString ou = QStringLiteral(" FROM Ecritures WHERE Compte = '") + QString::fromLatin1(compte) + u'\'';
            EXPECT_DOUBLE_EQ(somme(QStringLiteral("SELECT Sum(devMontant * Sens * Signe)") + ou + deux), 0.0)
                << genre.toStdString() << ' ' << compte;
            EXPECT_DOUBLE_EQ(somme(QStringLiteral("SELECT Sum(Montant * Sens * Signe)") + ou + deux), 0.0)
                << genre.toStdString() << ' ' << compte;
        }
        EXPECT_EQ(vb::CStr(valeur(QStringLiteral("SELECT Devise FROM EcrEnt WHERE Piece = ") + QString::number(n))),
            QStringLiteral("USD"));
    }
}

// The warning about the analytic posts and the outcome are shown outside the bracket.
TEST_F(ContrePassation, RienNAttendLUtilisateurPendantLaTransaction)
{
    execute(QStringLiteral("UPDATE PlanCP SET FLCana = True WHERE Compte = '706000'"));
    company::PutPref(QStringLiteral("ANA100"), QStringLiteral("O"));
    ecran.reset(); // first, so that the new screen takes its place
    // The smart pointer owns the screen; the plain pointer is kept only to read niveaux, which is
    // declared by the derived class.
    auto* e = new EcranTransactions;
    ecran.reset(e);
    ASSERT_GT(ContrePassePiece(lue(m_facture.Piece), QStringLiteral("VE"), kJuin2007, ContrePassationSensOppose), 0);
    ASSERT_EQ(ecran->boites().size(), 2);
    // Two boxes, two recorded levels, both 0: neither the warning nor the outcome was shown with a
    // transaction open.
    EXPECT_EQ(e->niveaux, QList<int>({ 0, 0 }));
}

TEST_F(ContrePassation, UnCompteAnalytiqueEstRepartiSurSesPostes)
{
    // The account becomes analytic only after SetUp has stored the invoice, so the invoice has no
    // split of its own. The single EcrAna row, read below without a WHERE, can only come from the
    // reversal; at 100 percent it takes the whole 100.
    execute(QStringLiteral("UPDATE PlanCP SET FLCana = True WHERE Compte = '706000'"));
    execute(QStringLiteral("INSERT INTO PlanAna (Compte, Code, Pourcent) VALUES ('706000', 'ATELIER', 100)"));
    const long n = ContrePassePiece(lue(m_facture.Piece), QStringLiteral("VE"), kJuin2007, ContrePassationSensOppose);
    ASSERT_GT(n, 0);
    EXPECT_EQ(nombre(QStringLiteral("EcrAna")), 1);
    EXPECT_DOUBLE_EQ(somme(QStringLiteral("SELECT Montant FROM EcrAna")), 100.0);
    EXPECT_TRUE(vb::CBool(valeur(QStringLiteral("SELECT FlAna FROM Ecritures WHERE Compte = '706000' AND Piece = ")
        + QString::number(n))));
}

// An account that asks for its split line by line: the split window opens on the new line in
// mode 1 (the voucher already stored), and nothing is split from the account's key.
TEST_F(ContrePassation, UnCompteARepartitionSaisieOuvreLaFenetreDeRepartitionEnMode1)
{
    execute(QStringLiteral("UPDATE PlanCP SET FLCana = True, FlSAna = True WHERE Compte = '706000'"));
    execute(QStringLiteral("INSERT INTO PlanAna (Compte, Code, Pourcent) VALUES ('706000', 'ATELIER', 100)"));
    QList<QVariantList> ouvertures;
    // The opener captures a local list by reference, so it must not outlive this test. It is
    // removed right after the call, before any ASSERT that could leave the test early.
    session::EnregistreOuvreur(QStringLiteral("FrmRepAna"), [&](const QVariantList& a) { ouvertures.append(a); });
    const long n = ContrePassePiece(lue(m_facture.Piece), QStringLiteral("VE"), kJuin2007, ContrePassationSensOppose);
    session::RetireOuvreur(QStringLiteral("FrmRepAna"));
    ASSERT_GT(n, 0);
    ASSERT_EQ(ouvertures.size(), 1);
    // Argument 1 is the number of the new line and argument 3 the mode. QList::value gives an
    // empty variant when the index is out of range, so a call with too few arguments fails the
    // comparison instead of stopping the program.
    EXPECT_EQ(ouvertures.at(0).value(1).toLongLong(),
        vb::CLng(valeur(QStringLiteral("SELECT Numero FROM Ecritures WHERE Compte = '706000' AND Piece = ") + QString::number(n))));
    EXPECT_EQ(ouvertures.at(0).value(3).toInt(), 1);
    // A key of 100 percent does exist for this account, so an empty table shows that it was not
    // applied.
    EXPECT_EQ(nombre(QStringLiteral("EcrAna")), 0);
}

} // namespace
