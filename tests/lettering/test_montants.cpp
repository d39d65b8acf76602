// The statement amounts kept from one reconciliation to the next, and the movements received in
// Releve turned into kept amounts once.

#include "core/ini.h"
#include "lettering/montants.h"
#include "tests/lettering/societe_rapprochement.h"

#include <gtest/gtest.h>

namespace {

// Supplies the two inputs of these tests: statement amounts held in memory, as the grid has them,
// and rows of the Releve table waiting to be imported.
class Montants : public SocieteRapprochement
{
protected:
    // The account is fixed at 512000, which is the one the tests reload. Amount, reference and
    // state are the parts that vary.
    static lettering::MontantReleve montant(double m, const QString& reference = QStringLiteral("REF"),
        int etat = lettering::EtatNonRapproche)
    {
        lettering::MontantReleve r;
        r.montant = cur(m);
        r.devise = QStringLiteral("E");
        r.date = vb::Variant(QStringLiteral("12/03/08"));
        r.libelle = QStringLiteral("Libellé ") + reference;
        r.reference = reference;
        r.codeOpe = QStringLiteral("PRLV");
        r.compte = QStringLiteral("512000");
        r.etat = etat;
        return r;
    }
    // The defaults describe a row that ImportReleve accepts: code 4, not yet taken, on the bank
    // account of journal BQ. A test changes one argument to have the row left out for that single
    // reason.
    void releve(double montant, int code = 4, int traite = 0, const QString& numCompte = QStringLiteral("00012345678"),
        const QString& numPiece = QStringLiteral("1234567"))
    {
        execute(QStringLiteral("INSERT INTO Releve (CodeEnregistrement, NumCompte, Montant, CodeOpe, DateValeur, Libelle, "
                               "Reference, NumPiece, Traite) VALUES (%1, '%2', %3, 'VIR', #03/05/2008#, 'Mouvement', "
                               "'BQREF', '%4', %5)")
                    .arg(code)
                    .arg(numCompte)
                    .arg(montant)
                    .arg(numPiece)
                    .arg(traite));
    }
};

// Of the three amounts only A is kept: B is already reconciled and C is zero.
TEST_F(Montants, LesMontantsGardesRevienentALaProchaineOuverture)
{
    QList<lettering::MontantReleve> grille { montant(150, QStringLiteral("A")),
        montant(80, QStringLiteral("B"), lettering::EtatRapprochePointage), montant(0, QStringLiteral("C")) };
    ASSERT_TRUE(lettering::SaveMontant(grille));
    // SaveMontant writes the key of the new row back into the list it was given. Later saves and
    // DeleteMontant rely on that key.
    EXPECT_NE(grille.at(0).compteur, 0);
    const QList<lettering::MontantReleve> relus = lettering::ChargeMontants(QStringLiteral("512000"));
    ASSERT_EQ(relus.size(), 1);
    EXPECT_EQ(relus.at(0).montant, cur(150));
    EXPECT_EQ(relus.at(0).reference, QStringLiteral("A"));
    EXPECT_EQ(vb::CStr(relus.at(0).date), QStringLiteral("12/03/08"));
    EXPECT_EQ(relus.at(0).etat, lettering::EtatNonRapproche);
    EXPECT_TRUE(relus.at(0).lien.isEmpty());
    EXPECT_TRUE(lettering::ChargeMontants(QStringLiteral("512100")).isEmpty());
}

TEST_F(Montants, UnMontantRapprocheDisparaitALaSauvegardeSuivante)
{
    QList<lettering::MontantReleve> grille { montant(150) };
    ASSERT_TRUE(lettering::SaveMontant(grille));
    QList<lettering::MontantReleve> relus = lettering::ChargeMontants(QStringLiteral("512000"));
    // The state is changed on the list read back, which carries the key of the stored row, so the
    // next save can remove that row.
    relus[0].etat = lettering::EtatRapprocheEcriture;
    ASSERT_TRUE(lettering::SaveMontant(relus));
    EXPECT_EQ(nombre(QStringLiteral("MontantRap")), 0);
}

TEST_F(Montants, UnMontantModifieGardeSaLigne)
{
    QList<lettering::MontantReleve> grille { montant(150) };
    ASSERT_TRUE(lettering::SaveMontant(grille));
    grille[0].montant = cur(151);
    ASSERT_TRUE(lettering::SaveMontant(grille));
    // The second save finds the key left by the first and updates the row: one row at 151, not a
    // second one beside 150.
    EXPECT_EQ(nombre(QStringLiteral("MontantRap")), 1);
    EXPECT_DOUBLE_EQ(somme(QStringLiteral("SELECT Montant FROM MontantRap")), 151);
    lettering::DeleteMontant(grille.at(0).compteur);
    lettering::DeleteMontant(grille.at(0).compteur); // already gone: nothing
    EXPECT_EQ(nombre(QStringLiteral("MontantRap")), 0);
}

// Five rows are received and two qualify. The other three each fail one condition: already taken,
// wrong record code, other bank account.
TEST_F(Montants, SeulsLesMouvementsNonTraitesDuCompteSontImportesUneFois)
{
    releve(-45.5); // a bank charge: money out
    releve(200); // a deposit
    releve(10, 4, -1); // taken already
    releve(11, 7); // not a movement line
    releve(12, 4, 0, QStringLiteral("99999999999")); // another bank account
    EXPECT_EQ(lettering::ImportReleve(QStringLiteral("BQ"), QStringLiteral("512000")), 2);
    const QList<lettering::MontantReleve> l = lettering::ChargeMontants(QStringLiteral("512000"));
    ASSERT_EQ(l.size(), 2);
    // The sign is turned round on import: the charge of -45.5 is kept as 45.5 and the deposit of
    // 200 as -200.
    EXPECT_EQ(l.at(0).montant, cur(45.5));
    EXPECT_EQ(l.at(1).montant, cur(-200));
    // Without the key, the cheque numbers are the references and the key is written.
    EXPECT_EQ(l.at(0).reference, QStringLiteral("1234567"));
    EXPECT_EQ(core::LitIni(QStringLiteral("ETEBAC"), QStringLiteral("REFERENCE")), QStringLiteral("CHEQUE"));
    EXPECT_EQ(l.at(0).libelle, QStringLiteral("Mouvement"));
    // The first import marked its two rows as taken, so a second run brings in nothing and
    // MontantRap stays at two rows.
    EXPECT_EQ(lettering::ImportReleve(QStringLiteral("BQ"), QStringLiteral("512000")), 0);
    EXPECT_EQ(nombre(QStringLiteral("MontantRap")), 2);
    // The rows left at 0 are those of 11 and 12, which the import passed over without marking
    // them.
    EXPECT_EQ(nombre(QStringLiteral("Releve WHERE Traite = 0")), 2);
}

TEST_F(Montants, AvecBanqueLaReferenceEstCelleDeLaBanque)
{
    // Set before the import, which chooses the reference as it reads the rows. The row still has
    // its cheque number, yet BQREF is kept.
    core::EcritIni(QStringLiteral("ETEBAC"), QStringLiteral("REFERENCE"), vb::Variant(QStringLiteral("BANQUE")));
    releve(-45.5);
    EXPECT_EQ(lettering::ImportReleve(QStringLiteral("BQ"), QStringLiteral("512000")), 1);
    EXPECT_EQ(lettering::ChargeMontants(QStringLiteral("512000")).at(0).reference, QStringLiteral("BQREF"));
}

} // namespace
