// Lines held as older rows hold them (a positive amount on the other side, Signe -1) read by the
// automatic lettering, the reconciliation totals and the reconciliation statement as the amount
// they stand for.

#include "lettering/automatique.h"
#include "lettering/etatrapprochement.h"
#include "tests/lettering/societe_lettrage.h"
#include "tests/lettering/societe_rapprochement.h"

#include <gtest/gtest.h>

namespace {

// Empty on purpose: it gives these tests a suite name of their own over the unchanged company.
class LettrageAncienneForme : public SocieteLettrage
{
};

// The credit is written normally and then turned into the older form, so a matching that read
// Montant without its sign would not see 100 against -100.
TEST_F(LettrageAncienneForme, LeLettrageParMontantPrendUnCreditDeLAncienneForme)
{
    const long debit = ecriture(QStringLiteral("411000001"), 100, vb::Variant(vb::DateSerial(2007, 2, 10)));
    const long credit = ecriture(QStringLiteral("411000001"), -100, vb::Variant(vb::DateSerial(2007, 3, 5)));
    ancienneForme(credit);
    lettering::CriteresAuto c;
    c.debut = vb::Variant(vb::DateSerial(2007, 1, 1));
    c.fin = vb::Variant(vb::DateSerial(2008, 12, 31));
    c.dateLettrage = vb::Variant(vb::DateSerial(2008, 3, 20));
    EXPECT_EQ(lettering::Lettrage_Montant(QStringLiteral("411000001"), c), 1);
    EXPECT_FALSE(champ(debit, QStringLiteral("CarLett")).isEmpty());
    EXPECT_EQ(champ(debit, QStringLiteral("CarLett")), champ(credit, QStringLiteral("CarLett")));
}

class RapprochementAncienneForme : public SocieteRapprochement
{
protected:
    // The period runs from January to March 2008 and so takes in 10 March, the default date of
    // `mouvement`.
    static lettering::CriteresEtat criteres()
    {
        lettering::CriteresEtat c;
        c.journal = QStringLiteral("BQ");
        c.compte = QStringLiteral("512000");
        c.mode = lettering::Mode::Compte;
        c.debutExercice = vb::Variant(vb::DateSerial(2008, 1, 1));
        c.du = QStringLiteral("01/01/08");
        c.au = QStringLiteral("31/03/08");
        return c;
    }
};

TEST_F(RapprochementAncienneForme, LesTotauxEtLeSoldeComptableLisentLesLignesDeLAncienneForme)
{
    const long sortie = mouvement(100); // credit 100 on 512000
    const long pointee = mouvement(70);
    const long entree = mouvement(-30);
    execute(QStringLiteral("UPDATE Ecritures SET CarRap = '8C3' WHERE Numero = ") + QString::number(pointee));
    for (long n : { sortie, pointee, entree })
        ancienneForme(n);
    const auto [rapprochees, nonRapprochees]
        = lettering::TotauxLignes(lettering::Mode::Compte, QStringLiteral("512000"), QStringLiteral("BQ"));
    // Money out counts as negative. The pointed total is the single line of 70; the unpointed one
    // is -100 + 30, which also makes -70, from different lines.
    EXPECT_EQ(rapprochees, vb::Currency::fromDouble(-70));
    EXPECT_EQ(nonRapprochees, vb::Currency::fromDouble(-70));
    lettering::EtatRapprochement e(criteres());
    e.Prepare();
    // The accounting balance takes pointed and unpointed lines together, -140 in all. It is read
    // between `Prepare` and `Ferme`.
    EXPECT_DOUBLE_EQ(e.soldeComptable(), -100 - 70 + 30);
    e.Ferme();
}

} // namespace
