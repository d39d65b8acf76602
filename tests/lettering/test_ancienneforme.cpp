// Lines held as older rows hold them (a positive amount on the other side, Signe -1) read by the
// automatic lettering, the reconciliation totals and the reconciliation statement as the amount
// they stand for.

#include "core/valeurs.h"
#include "lettering/automatique.h"
#include "lettering/etatrapprochement.h"
#include "lettering/manuel.h"
#include "lettering/pointagemanuel.h"
#include "lettering/rapprochement.h"
#include "tests/lettering/societe_lettrage.h"
#include "tests/lettering/societe_rapprochement.h"

#include <gtest/gtest.h>

namespace {

class LettrageAncienneForme : public SocieteLettrage
{
};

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

TEST_F(LettrageAncienneForme, LesColonnesDebitEtCreditMontrentLeMontantDeLAncienneFormeDeSonCote)
{
    const long debit = ecriture(QStringLiteral("411000001"), 100, vb::Variant(vb::DateSerial(2007, 2, 10)));
    const long credit = ecriture(QStringLiteral("411000001"), -40, vb::Variant(vb::DateSerial(2007, 3, 5)));
    execute(QStringLiteral("UPDATE Ecritures SET DevMontant = Montant"));
    execute(QStringLiteral("INSERT INTO DeviseE (Code, Nom, valeuro) VALUES ('E', 'Euro', 1)"));
    ancienneForme(credit); // now on the debit side: -40
    const QString lignes = QStringLiteral(" FROM Ecritures INNER JOIN EcrEnt ON Ecritures.Piece = EcrEnt.Piece");
    const struct
    {
        const char* nom;
        QString sql;
        const char *debit, *credit, *debitDevise, *creditDevise;
    } cas[] = {
        { "le lettrage manuel",
            lettering::RequeteManuel(QStringLiteral("411000001"), vb::Variant(vb::DateSerial(2007, 1, 1)),
                vb::Variant(vb::DateSerial(2007, 12, 31)), QString()),
            "Debit", "Credit", "DebitDevise", "CreditDevise" },
        { "le rapprochement", QStringLiteral("SELECT ") + lettering::ColonnesEcritures() + lignes, "Debit", "Credit", "DevDeb",
            "DevCre" },
        { "le pointage manuel", QStringLiteral("SELECT ") + lettering::ColonnesPointageManuel() + lignes, "Debit", "Credit",
            "DevDeb", "DevCre" },
    };
    for (const auto& x : cas) {
        QStringList l;
        dao::Recordset rs = db().OpenRecordset(x.sql, dao::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext()) {
            const long n = vb::CLng(rs(QStringLiteral("Numero")).Value());
            if (n != debit && n != credit) continue;
            QStringList v;
            for (const char* c : { x.debit, x.credit, x.debitDevise, x.creditDevise })
                v << QString::number(core::ValNum(rs(QString::fromLatin1(c)).Value()));
            l << v.join(u'/');
        }
        rs.Close();
        l.sort();
        EXPECT_EQ(l, (QStringList { "-40/0/-40/0", "100/0/100/0" })) << x.nom;
    }
}

class RapprochementAncienneForme : public SocieteRapprochement
{
protected:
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
    EXPECT_EQ(rapprochees, vb::Currency::fromDouble(-70));
    EXPECT_EQ(nonRapprochees, vb::Currency::fromDouble(-70));
    lettering::EtatRapprochement e(criteres());
    e.Prepare();
    EXPECT_DOUBLE_EQ(e.soldeComptable(), -100 - 70 + 30);
    e.Ferme();
}

// The statement's printed amounts.
class SortieMuette : public lettering::SortieEtat
{
public:
    void definitionPage(const QString&) override { }
    void bloc(const QString&) override { }
    void finPage() override { }
    void source(const QString&, dao::Recordset&) override { }
    bool arretee() override { return false; }
};

TEST_F(RapprochementAncienneForme, LEtatImprimeLeMontantEtLeTotalDesLignesDeLAncienneForme)
{
    const long sortie = mouvement(100); // credit 100 on 512000
    const long entree = mouvement(-40);
    execute(QStringLiteral("UPDATE Ecritures SET DevMontant = Montant"));
    for (long n : { sortie, entree })
        ancienneForme(n);
    lettering::EtatRapprochement e(criteres());
    e.Prepare();
    ASSERT_FALSE(e.lignes().Eof());
    EXPECT_EQ(vb::CLng(e.lignes()(QStringLiteral("Numero")).Value()), sortie);
    EXPECT_DOUBLE_EQ(vb::CDbl(e.Valeur(22)), -100);
    EXPECT_DOUBLE_EQ(vb::CDbl(e.Valeur(25)), -100);
    SortieMuette s;
    e.Imprime(s);
    // Lines total: -100 + 40 = -60, as a credit; seen from the bank, 60.
    EXPECT_DOUBLE_EQ(e.totalLignes(), -60);
    EXPECT_DOUBLE_EQ(vb::CDbl(e.Valeur(31)), 60);
    e.Ferme();
}

} // namespace
