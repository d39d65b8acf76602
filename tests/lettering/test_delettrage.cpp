/*
 * Removes lettering codes from accounts and checks which lines still carry one afterwards.
 * Balanced pairs are written straight into the company's database, a request limited to May 2007
 * goes to `lettering::Delettre`, and the outcome is read both from the count it returns and from
 * the lines left with a code. Where a confirmation is wanted, the answers must be queued on the
 * scripted screen before the call.
 */
#include "lettering/delettrage.h"
#include "tests/lettering/societe_lettrage.h"

namespace {

class Delettrage : public SocieteLettrage
{
protected:
    // A lettered pair of `montant` on the account, its lines dated `premier` and `second`.
    void paire(const QString& compte, const QString& code, double montant, const vb::Variant& premier = kDate,
        const vb::Variant& second = kDate)
    {
        // The two amounts cancel out, so the set balances; the code is then put on both lines by
        // SQL, without going through the lettering itself.
        const long a = ecriture(compte, montant, premier);
        const long b = ecriture(compte, -montant, second);
        execute(QStringLiteral("UPDATE Ecritures SET CarLett = '%1', TypeLett = 'M' WHERE Numero IN (%2, %3)").arg(code).arg(a).arg(b));
    }
    long lettrees(const QString& compte)
    {
        return nombre(QStringLiteral("Ecritures WHERE Compte = '") + compte + QStringLiteral("' AND CarLett <> ''"));
    }
    static lettering::DemandeDelettrage demande(const QString& comptes, const QString& code = QString())
    {
        lettering::DemandeDelettrage d;
        d.comptes = comptes;
        d.code = code;
        d.debut = vb::Variant(vb::DateSerial(2007, 5, 1));
        d.fin = vb::Variant(vb::DateSerial(2007, 5, 31));
        return d;
    }
};

TEST_F(Delettrage, SansPaireLeMessageDitAucun)
{
    EXPECT_EQ(lettering::Delettre(demande(QStringLiteral("411000001"))), 0);
    EXPECT_EQ(lettering::MessageFinDelettrage(0), QStringLiteral("!#Traitement terminé@Aucun délettrage effectué"));
    EXPECT_EQ(lettering::MessageFinDelettrage(1), QStringLiteral("!#Traitement terminé@1 délettrage effectué"));
    EXPECT_EQ(lettering::MessageFinDelettrage(2), QStringLiteral("!#Traitement terminé@2 délettrages effectués"));
}

TEST_F(Delettrage, ChaquePaireDuCompteEstDelettreeToutEntiere)
{
    paire(QStringLiteral("411000001"), QStringLiteral("AAA"), 10);
    // A set straddling the period: its line of June goes with it.
    paire(QStringLiteral("411000001"), QStringLiteral("AAB"), 20, kDate, vb::Variant(vb::DateSerial(2007, 6, 10)));
    paire(QStringLiteral("411000002"), QStringLiteral("AAA"), 30);
    // The result counts sets, not lines: AAA and AAB make 2, while four lines lose their code.
    EXPECT_EQ(lettering::Delettre(demande(QStringLiteral("411000001"))), 2);
    EXPECT_EQ(lettrees(QStringLiteral("411000001")), 0);
    EXPECT_EQ(lettrees(QStringLiteral("411000002")), 2);
}

TEST_F(Delettrage, UnCodeDonneEtUnNonALaQuestionLaissentLesAutres)
{
    paire(QStringLiteral("411000001"), QStringLiteral("AAA"), 10);
    paire(QStringLiteral("411000002"), QStringLiteral("AAA"), 20);
    paire(QStringLiteral("411000002"), QStringLiteral("AAC"), 30);
    lettering::DemandeDelettrage d = demande(QStringLiteral("411000001,411000002"), QStringLiteral("AAA"));
    d.confirmer = true;
    // Answers are taken in the order queued: Oui for 411000001, Non for 411000002. The request
    // names AAA, so AAC raises no question and two boxes are expected.
    ecran->reponds(QStringLiteral("Oui"));
    ecran->reponds(QStringLiteral("Non"));
    EXPECT_EQ(lettering::Delettre(d), 1);
    ASSERT_EQ(ecran->boites().size(), 2);
    EXPECT_EQ(ecran->boites().at(1).titre, QStringLiteral("Délettrage du compte 411000002"));
    EXPECT_EQ(lettrees(QStringLiteral("411000001")), 0);
    // Two lines of AAA kept by the Non, and two of AAC outside the request.
    EXPECT_EQ(lettrees(QStringLiteral("411000002")), 4);
}

TEST_F(Delettrage, UnCodeMalFormeEstRefuse)
{
    // An empty text means that the request is accepted.
    EXPECT_FALSE(lettering::RefusDelettrage(demande(QStringLiteral("411000001"), QStringLiteral("A'B"))).isEmpty());
    EXPECT_TRUE(lettering::RefusDelettrage(demande(QStringLiteral("411000001"), QStringLiteral("ABC"))).isEmpty());
}

} // namespace
