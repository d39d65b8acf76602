/*
 * Checks the automatic lettering of an account's lines by equal amount, zero balance, shared
 * reference and combination, then the run that applies these methods to a list of accounts. The
 * tests on lines write balanced vouchers, build their criteria with `criteres`, call a method and
 * read the result back from Ecritures, where CarLett holds the code of a set and TypeLett the
 * method that made it. The methods return the number of sets made, not of lines, so the tests look
 * at both. The last suite checks sequences of methods as plain text and needs no company.
 */
#include "lettering/automatique.h"
#include "tests/lettering/societe_lettrage.h"

namespace {

class LettrageAuto : public SocieteLettrage
{
protected:
    // Criteria wide enough for every date used here, 2007 and 2008. A duration of 0 sets no limit
    // and an approach of 0 tolerates no difference. The journal, the label and the two accounts
    // serve for the entry that passes a difference; both accounts exist in the company that the
    // base class sets up.
    static lettering::CriteresAuto criteres(int duree = 0, double approche = 0)
    {
        lettering::CriteresAuto c;
        c.debut = vb::Variant(vb::DateSerial(2007, 1, 1));
        c.fin = vb::Variant(vb::DateSerial(2008, 12, 31));
        c.dateLettrage = vb::Variant(vb::DateSerial(2008, 3, 20));
        c.duree = duree;
        c.approche = vb::Currency::fromDouble(approche);
        c.journal = QStringLiteral("OD");
        c.libelle = QStringLiteral("Ecart");
        c.dateEcriture = vb::Variant(vb::DateSerial(2008, 3, 20));
        c.compteCharge = QStringLiteral("658000000");
        c.compteProduit = QStringLiteral("758000000");
        return c;
    }
    static vb::Variant le(int annee, int mois, int jour) { return vb::Variant(vb::DateSerial(annee, mois, jour)); }
    // Counts lettered lines, not sets; an empty `type` accepts whatever method made them. The
    // letters met below are V for the amount, S for the balance, R for the reference and C for the
    // combination.
    long lettrees(const QString& compte = QStringLiteral("411000001"), const QString& type = QString())
    {
        return nombre(QStringLiteral("Ecritures WHERE Compte = '") + compte + QStringLiteral("' AND CarLett <> ''")
            + (type.isEmpty() ? QString() : QStringLiteral(" AND TypeLett = '") + type + u'\''));
    }
    // Counts the distinct codes, that is the sets: three lines lettered together give 3 in
    // `lettrees` and 1 here.
    long codes(const QString& compte = QStringLiteral("411000001"))
    {
        return nombre(QStringLiteral("(SELECT DISTINCT CarLett FROM Ecritures WHERE Compte = '") + compte
            + QStringLiteral("' AND CarLett <> '')"));
    }
};

// Two amounts of 100 could answer the one of -100. With a duration of 2, the line of 10 February
// is near enough to 5 March and the one of 1 September is not, so exactly one pair is made.
TEST_F(LettrageAuto, MontantIdentiqueLettreLaPaireDansLaDuree)
{
    const long d = ecriture(QStringLiteral("411000001"), 100, le(2007, 2, 10));
    const long c = ecriture(QStringLiteral("411000001"), -100, le(2007, 3, 5));
    // Another 100 credit beyond the duration stays open.
    ecriture(QStringLiteral("411000001"), 100, le(2007, 9, 1));
    EXPECT_EQ(lettering::Lettrage_Montant(QStringLiteral("411000001"), criteres(2)), 1);
    EXPECT_EQ(champ(d, QStringLiteral("TypeLett")), QStringLiteral("V"));
    EXPECT_EQ(champ(d, QStringLiteral("CarLett")), champ(c, QStringLiteral("CarLett")));
    EXPECT_EQ(lettrees(), 2);
}

// Two credits of 50 fit the debit, and the one of January 2007 wins over that of April. More than
// sixteen months separate it from the debit, which a duration of 0 allows. The credit of 49.99 has
// the debit's own date but is one cent off, so it is never a candidate.
TEST_F(LettrageAuto, MontantIdentiquePrendLeCreditLePlusAncienEtUneDureeNulleNeLimiteRien)
{
    const long d = ecriture(QStringLiteral("411000001"), 50, le(2008, 6, 1));
    const long ancien = ecriture(QStringLiteral("411000001"), -50, le(2007, 1, 15));
    ecriture(QStringLiteral("411000001"), -50, le(2007, 4, 15));
    ecriture(QStringLiteral("411000001"), -49.99, le(2008, 6, 1));
    EXPECT_EQ(lettering::Lettrage_Montant(QStringLiteral("411000001"), criteres(0)), 1);
    EXPECT_EQ(champ(d, QStringLiteral("CarLett")), champ(ancien, QStringLiteral("CarLett")));
    EXPECT_EQ(lettrees(), 2);
}

// 100 - 60 - 40 = 0: no two lines match, yet the account as a whole balances, so its three lines
// go under a single code.
TEST_F(LettrageAuto, SoldeNulLettreToutLeCompteEnUnCode)
{
    ecriture(QStringLiteral("411000001"), 100);
    ecriture(QStringLiteral("411000001"), -60);
    ecriture(QStringLiteral("411000001"), -40);
    EXPECT_EQ(lettering::Lettrage_Solde(QStringLiteral("411000001"), criteres()), 1);
    EXPECT_EQ(lettrees(QStringLiteral("411000001"), QStringLiteral("S")), 3);
    EXPECT_EQ(codes(), 1);
}

// The account is left with 100 - 99 = 1. The first call, without approach, must change nothing and
// write nothing in OD, which also leaves the same lines for the second call, where 1 is within 2.
TEST_F(LettrageAuto, SansApprocheAucuneEcritureCompensatrice)
{
    ecriture(QStringLiteral("411000001"), 100);
    ecriture(QStringLiteral("411000001"), -99);
    EXPECT_EQ(lettering::Lettrage_Solde(QStringLiteral("411000001"), criteres(0, 0)), 0);
    EXPECT_EQ(lettrees(), 0);
    EXPECT_EQ(nombre(QStringLiteral("Ecritures WHERE Journal = 'OD'")), 0);
    // Within an approach of 2.00 the difference is passed and joins the set.
    EXPECT_EQ(lettering::Lettrage_Solde(QStringLiteral("411000001"), criteres(0, 2)), 1);
    EXPECT_EQ(lettrees(), 3);
    // The difference goes to the charge account because the debit is the larger side. Its
    // counterpart on the customer account is the third lettered line, and brings the set back to
    // zero.
    EXPECT_EQ(somme(QStringLiteral("SELECT Montant FROM Ecritures WHERE Compte = '658000000'")), 1);
    EXPECT_EQ(ensemblesDesequilibres(QStringLiteral("411000001")), 0);
}

// FA1 comes to 120 - 120 = 0 and is lettered; FA2 leaves 80 - 50 = 30 and is refused. Being
// refused, it must keep no code on either of its lines.
TEST_F(LettrageAuto, ReferenceNeMarqueQueLesGroupesAcceptes)
{
    ecriture(QStringLiteral("411000001"), 120, kDate, QStringLiteral("FA1"));
    ecriture(QStringLiteral("411000001"), -120, kDate, QStringLiteral("FA1"));
    ecriture(QStringLiteral("411000001"), 80, kDate, QStringLiteral("FA2"));
    ecriture(QStringLiteral("411000001"), -50, kDate, QStringLiteral("FA2"));
    EXPECT_EQ(lettering::Lettrage_Reference(QStringLiteral("411000001"), criteres()), 1);
    EXPECT_EQ(lettrees(QStringLiteral("411000001"), QStringLiteral("R")), 2);
    EXPECT_EQ(nombre(QStringLiteral("Ecritures WHERE Reference = 'FA2' AND CarLett <> ''")), 0);
    EXPECT_EQ(ensemblesDesequilibres(QStringLiteral("411000001")), 0);
}

// The run tells its follower each reference whose lines the reference method letters together.
// Lines without a reference share no reference: they are never lettered together by reference.
TEST_F(LettrageAuto, LesLignesSansReferenceNeFormentPasDeGroupe)
{
    // The two lines cancel out and share their date, so the missing reference is the only thing
    // that can keep them apart.
    ecriture(QStringLiteral("411000001"), 100, kDate, QString());
    ecriture(QStringLiteral("411000001"), -100, kDate, QString());
    EXPECT_EQ(lettering::Lettrage_Reference(QStringLiteral("411000001"), criteres()), 0);
    EXPECT_EQ(lettrees(), 0);
}

TEST_F(LettrageAuto, LeRunDonneLesReferencesEnCoursAuSuivi)
{
    ecriture(QStringLiteral("411000001"), 120, kDate, QStringLiteral("FA1"));
    ecriture(QStringLiteral("411000001"), -120, kDate, QStringLiteral("FA1"));
    ecriture(QStringLiteral("411000001"), 80, kDate, QStringLiteral("FA2"));
    ecriture(QStringLiteral("411000001"), -80, kDate, QStringLiteral("FA2"));
    ecriture(QStringLiteral("411000001"), 30, kDate, QStringLiteral("FA3"));
    QStringList references;
    // The last argument is called with each reference being lettered. FA3 has a single line with
    // nothing to balance it, so it is neither counted nor announced.
    EXPECT_EQ(lettering::LanceLettrage({ QStringLiteral("411000001") }, QStringLiteral("R"), {}, criteres(),
                  {}, [&](const QString& reference) { references << reference; }),
        2);
    EXPECT_EQ(references, (QStringList { QStringLiteral("FA1"), QStringLiteral("FA2") }));
}

// 300 = 100 + 200 is the set to find. The payment of 250 fits no combination with the others and
// stays open. The set holds three lines: the invoice and its two payments.
TEST_F(LettrageAuto, CombinaisonUneFactureContreDeuxReglements)
{
    const long f = ecriture(QStringLiteral("411000001"), 300, le(2007, 5, 1), QStringLiteral("FA1"));
    ecriture(QStringLiteral("411000001"), -100, le(2007, 5, 10), QStringLiteral("CH1"), QStringLiteral("BQ"));
    ecriture(QStringLiteral("411000001"), -200, le(2007, 5, 20), QStringLiteral("CH2"), QStringLiteral("BQ"));
    ecriture(QStringLiteral("411000001"), -250, le(2007, 5, 20), QStringLiteral("CH3"), QStringLiteral("BQ"));
    lettering::CriteresAuto c = criteres();
    c.cote = u'F';
    c.maxi = 3;
    EXPECT_EQ(lettering::LettrageCombinatoire(QStringLiteral("411000001"), c), 1);
    EXPECT_EQ(lettrees(QStringLiteral("411000001"), QStringLiteral("C")), 3);
    EXPECT_EQ(nombre(QStringLiteral("Ecritures WHERE Reference = 'CH3' AND CarLett <> ''")), 0);
    EXPECT_FALSE(champ(f, QStringLiteral("CarLett")).isEmpty());
}

// 411000009 is a customer account created without the lettrable flag, so it must not appear.
// 419000001 has the flag and shows that type C reaches beyond the accounts beginning with 411.
TEST_F(LettrageAuto, LesClientsSeulsEtLettrablesSontParcourus)
{
    compte(QStringLiteral("411000009"));
    compte(QStringLiteral("419000001"), QStringLiteral("FlCLet"), QStringLiteral("True"));
    EXPECT_EQ(lettering::ComptesDuType(QStringLiteral("C")),
        QStringList({ QStringLiteral("411000001"), QStringLiteral("411000002"), QStringLiteral("419000001") }));
    EXPECT_EQ(lettering::ComptesDuType(QStringLiteral("F")), QStringList { QStringLiteral("401000001") });
}

// The run adds up its sets over all the accounts: one pair on each of the two customers and two
// pairs, of 30 and of 45, on the supplier, which makes 4.
TEST_F(LettrageAuto, LeRunCompteSesLettragesSurChaqueCompte)
{
    for (const char* c : { "411000001", "411000002" }) {
        ecriture(QString::fromLatin1(c), 100);
        ecriture(QString::fromLatin1(c), -100);
    }
    ecriture(QStringLiteral("401000001"), -30);
    ecriture(QStringLiteral("401000001"), 30);
    ecriture(QStringLiteral("401000001"), -45);
    ecriture(QStringLiteral("401000001"), 45);
    const int n = lettering::LanceLettrage(
        QStringList { QStringLiteral("401000001"), QStringLiteral("411000001"), QStringLiteral("411000002") },
        QStringLiteral("V"), {}, criteres());
    EXPECT_EQ(n, 4);
    // The supplier's two pairs must get a code each, although its four lines together also come to
    // zero.
    EXPECT_EQ(codes(QStringLiteral("401000001")), 2);
    // Every account released.
    EXPECT_EQ(CompanyBase::nombre(QStringLiteral("41=411000001")), 0);
    EXPECT_EQ(lettering::MessageFinLettrage(1), QStringLiteral("i#Lettrage terminé.@1 lettrage réalisé"));
    EXPECT_EQ(lettering::MessageFinLettrage(3), QStringLiteral("i#Lettrage terminé.@3 lettrages réalisés"));
}

// Each method works on what the one before left open. R takes the two lines of 25 that share FA2;
// M then pairs the 70 and -70, whose references differ. M in the sequence is recorded as V in
// TypeLett, and A fills a place without any method.
TEST_F(LettrageAuto, UneSuccessionEnchaineLesMethodes)
{
    ecriture(QStringLiteral("411000001"), 70, kDate, QStringLiteral("FA1"));
    ecriture(QStringLiteral("411000001"), -70, kDate, QStringLiteral("RG1"));
    ecriture(QStringLiteral("411000001"), 25, kDate, QStringLiteral("FA2"));
    ecriture(QStringLiteral("411000001"), -25, kDate, QStringLiteral("FA2"));
    EXPECT_EQ(lettering::LanceLettrage({ QStringLiteral("411000001") }, QStringLiteral("Q"),
                  { QStringLiteral("R"), QStringLiteral("M"), QStringLiteral("A"), QStringLiteral("A") }, criteres()),
        2);
    EXPECT_EQ(lettrees(QStringLiteral("411000001"), QStringLiteral("R")), 2);
    EXPECT_EQ(lettrees(QStringLiteral("411000001"), QStringLiteral("V")), 2);
}

// One case: its name, a sequence of method letters separated by commas, and the refusal expected,
// where an empty text means that the sequence is accepted.
struct CasSequence
{
    const char* nom;
    const char* sequence;
    const char* refus;
};

// Built directly on GoogleTest's class and not on the company, since checking a sequence reads no
// data.
class SequenceDeMethodes : public ::testing::TestWithParam<CasSequence>
{
};

TEST_P(SequenceDeMethodes, RefuseUneMethodeEnDoubleOuAucune)
{
    // The refusals contain accented letters and are therefore read as UTF-8; the sequences are
    // plain ASCII.
    EXPECT_EQ(lettering::RefusSequence(QString::fromLatin1(GetParam().sequence).split(u',')), QString::fromUtf8(GetParam().refus));
}

// A method counts as repeated even when another stands between its two places, as in M,A,M,A. A
// may be repeated, but a sequence of nothing else is refused. The final function names each test
// after `nom`, which must therefore be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Sequences, SequenceDeMethodes,
    ::testing::Values(CasSequence { "Valide", "R,M,S,C", "" },
        CasSequence { "ReferenceDeuxFois", "R,M,R,A", "!#La méthode de lettrage Référence se trouve plusieurs fois dans la sélection." },
        CasSequence { "MontantDeuxFois", "M,A,M,A", "!#La méthode de lettrage Montant se trouve plusieurs fois dans la sélection." },
        CasSequence { "Aucune", "A,A,A,A", "Aucune méthode de lettrage n'a été sélectionnée." }),
    [](const ::testing::TestParamInfo<CasSequence>& i) { return std::string(i.param.nom); });

} // namespace
