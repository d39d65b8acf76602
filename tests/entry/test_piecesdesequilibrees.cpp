// Unbalanced vouchers: the statement of the edition, the recount and the deletion, with the
// vouchers the opener leaves aside out of every treatment.

#include "company/taches.h"
#include "core/divers.h"
#include "core/valeurs.h"
#include "entry/piecesdesequilibrees.h"
#include "print/impression.h"
#include "session/droits.h"
#include "tests/entry/financier_memoire.h"
#include "tests/entry/societe_ecritures.h"

#include <gtest/gtest.h>

namespace {

using entry::PiecesDesequilibrees;

// A voucher counts as unbalanced when its header's debit and credit differ, whatever its lines
// say. PiecesDesequilibrees builds one condition from that rule and the list of vouchers to leave
// aside; the listing, the recount and the deletion are each checked against that list. The first
// tests compare its SQL as text, without a company. The others use a company with one balanced and
// two unbalanced vouchers, then check the printing, what a deletion takes and keeps, and what can
// stop it.
TEST(PiecesDesequilibrees, LaRequeteDeLEditionLaisseDeCoteLesPiecesEcartees)
{
    PiecesDesequilibrees p;
    p.LstEcrituresAEcarter(QStringLiteral("12,15"));
    // The text is compared character for character, double spaces included. In the columns, Sens
    // chooses debit or credit and Signe carries the sign, a Null counting as 1: Sens 1, Signe -1
    // and Montant 50 give -50 under Débit.
    EXPECT_EQ(p.CreeRequete(),
        QStringLiteral("SELECT Ecrent.Piece as PieceEntete, EcrEnt.*, Ecritures.*, IIf(Ecritures.Sens = 1, "
                       "(Nz(Ecritures.Signe, 1) * Ecritures.Montant), 0) as Débit, IIf(Ecritures.Sens = -1, "
                       "(Nz(Ecritures.Signe, 1) * Ecritures.Montant), 0) as Crédit  "
                       "FROM Ecritures INNER JOIN EcrEnt ON Ecritures.Piece = EcrEnt.Piece  WHERE  EcrEnt.Debit <> "
                       "EcrEnt.Credit AND Ecrent.Piece NOT IN (12,15) ORDER BY EcrEnt.Piece;"));
}

TEST(PiecesDesequilibrees, LaListeEcarteeNeGardeQueDesNumeros)
{
    PiecesDesequilibrees p;
    // The list is cut at the commas and an item is kept only if the whole of it is a number. "12)
    // OR (1=1" is dropped entirely, its 12 included, and " 15" is kept in spite of the space, so
    // only numbers reach the NOT IN of the query.
    p.LstEcrituresAEcarter(QStringLiteral("12) OR (1=1, 15"));
    EXPECT_EQ(p.ecartees(), QList<long> { 15 });
    // A new call replaces the list instead of adding to it, and an empty list removes the NOT IN
    // part altogether.
    p.LstEcrituresAEcarter(QString());
    EXPECT_EQ(p.Condition(), QStringLiteral(" EcrEnt.Debit <> EcrEnt.Credit"));
}

class Desequilibrees : public SocieteEcritures
{
protected:
    void SetUp() override
    {
        SocieteEcritures::SetUp();
        plan();
        // Three vouchers exist once the setup is done, one balanced and two not; the counts of 3
        // in the tests below rest on this.
        m_equilibree = facture(vb::DateSerial(2008, 3, 3)).Piece;
        // Lines that balance under a header whose totals differ.
        m_a = desequilibree(QStringLiteral("FA2"));
        m_b = desequilibree(QStringLiteral("FA3"));
    }
    long desequilibree(const QString& reference)
    {
        const long piece = facture(vb::DateSerial(2008, 3, 4), nullptr, reference).Piece;
        // Only the header is touched: its debit becomes 130 while the lines still add up to 120 on
        // each side. The lines and the account totals stay as they were posted.
        execute(QStringLiteral("UPDATE EcrEnt SET Debit = 130 WHERE Piece = ") + QString::number(piece));
        return piece;
    }
    long m_equilibree = 0, m_a = 0, m_b = 0;
};

TEST_F(Desequilibrees, LesTotauxDEnteteSeulsComptent)
{
    PiecesDesequilibrees p;
    // The numbers come in ascending order, and m_a was posted before m_b.
    EXPECT_EQ(p.Pieces(), (QList<long> { m_a, m_b }));
    EXPECT_EQ(p.Recompte(), 2);
    p.LstEcrituresAEcarter(QString::number(m_a));
    EXPECT_EQ(p.Pieces(), QList<long> { m_b });
    EXPECT_EQ(p.Recompte(), 1);
}

// The customer lines rewritten as older rows hold them (a positive amount on the other side,
// Signe -1), the debit and credit columns still balance.
TEST_F(Desequilibrees, LesColonnesDebitEtCreditLisentLesLignesDeLAncienneForme)
{
    // A customer line of 120 in debit becomes a credit line of 120 with Signe -1, which the query
    // must show as -120 under Crédit. With the 120 of the other two lines, the voucher then gives
    // 0 in both columns. A query that ignored Signe would give 0 against 240.
    ancienneForme(QStringLiteral("Compte LIKE '411*'"));
    // Makes sure that rows were really rewritten; otherwise the test would pass on ordinary lines
    // and prove nothing.
    ASSERT_GT(nombre(QStringLiteral("Ecritures WHERE Signe = -1")), 0);
    const struct
    {
        const char* nom;
        QString sql;
    } cas[] = { { "l'édition des pièces déséquilibrées", PiecesDesequilibrees().CreeRequete() },
        { "la liste des écritures", core::SqlListe(QStringLiteral("LECR")) } };
    for (const auto& x : cas) {
        double debit = 0, credit = 0;
        int lignes = 0;
        dao::Recordset rs = db().OpenRecordset(x.sql, dao::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext()) {
            ++lignes;
            debit += core::ValNum(rs(QStringLiteral("Débit")).Value());
            credit += core::ValNum(rs(QStringLiteral("Crédit")).Value());
        }
        rs.Close();
        // With no row read, both sums would be 0 and the comparison below would succeed for
        // nothing.
        EXPECT_GT(lignes, 0) << x.nom;
        EXPECT_DOUBLE_EQ(debit, credit) << x.nom;
    }
}

// The engine as the print sees it: the job kept.
class MoteurNote : public print::MoteurImpression
{
public:
    // Keeps a copy of the job and reports success, so that the test can look at what was asked
    // without printing.
    bool ImprimeEdition(print::TravailImpression& travail) override
    {
        travaux << travail;
        return true;
    }
    QList<print::TravailImpression> travaux;
};

TEST_F(Desequilibrees, LImpressionChargeLeModeleDuParametrageChoisi)
{
    MoteurNote moteur;
    print::MoteurImpression* avant = print::installeMoteurImpression(&moteur);
    EXPECT_TRUE(PiecesDesequilibrees().Imprime(2, QStringLiteral("E")));
    // The former engine is put back before the ASSERT, which leaves the function when it fails:
    // the installed pointer would otherwise outlive the local engine.
    print::installeMoteurImpression(avant);
    ASSERT_EQ(moteur.travaux.size(), 1);
    EXPECT_EQ(moteur.travaux.first().TypeEdition, QStringLiteral("PIENONEQU"));
    EXPECT_EQ(moteur.travaux.first().NumEdition, 2) << "without it the engine prints the title alone";
}

TEST_F(Desequilibrees, NonNeSupprimeRien)
{
    ecran->reponds(QStringLiteral("&Non"));
    EXPECT_FALSE(PiecesDesequilibrees().Supprime());
    // All three vouchers remain, and Supprime() returns false when the user declines.
    EXPECT_EQ(nombre(QStringLiteral("EcrEnt")), 3);
}

TEST_F(Desequilibrees, LaSuppressionPasseParLaSuppressionDesPiecesEtGardeLesValideesEtLesEcartees)
{
    // One voucher is validated and a fourth one, added below, is left aside, so that of the three
    // unbalanced vouchers only m_a may go.
    execute(QStringLiteral("UPDATE EcrEnt SET Etat = 2 WHERE Piece = ") + QString::number(m_b));
    const long c = desequilibree(QStringLiteral("FA4"));
    const double avant = totalCompte(QStringLiteral("Debitn1"), QStringLiteral("411000"));
    PiecesDesequilibrees p;
    p.LstEcrituresAEcarter(QString::number(c));
    ecran->reponds(QStringLiteral("&Oui"));
    ASSERT_TRUE(p.Supprime());
    EXPECT_EQ(nombre(QStringLiteral("EcrEnt WHERE Piece = ") + QString::number(m_a)), 0);
    EXPECT_EQ(nombre(QStringLiteral("Ecritures WHERE Piece = ") + QString::number(m_a)), 0);
    EXPECT_EQ(nombre(QStringLiteral("EcrEnt")), 3); // the balanced, the validated, the one left aside
    // The account falls by 120, the amount of the customer line, and not by the 130 forced into
    // the header: the deletion undoes what the lines had posted.
    EXPECT_EQ(totalCompte(QStringLiteral("Debitn1"), QStringLiteral("411000")), avant - 120);
    QStringList textes;
    // The outcome must be the last message shown, while the count of validated vouchers may stand
    // in any of them.
    for (const core::BoiteMessage& b : ecran->boites()) textes << b.texte;
    EXPECT_TRUE(textes.last().contains(QStringLiteral("ont été supprimées")));
    EXPECT_TRUE(textes.join(u'|').contains(QStringLiteral("1 pièce(s) validée(s)")));
}

} // namespace

namespace {

TEST_F(Desequilibrees, UnAutrePosteDansLaSocieteEmpecheLaSuppression)
{
    company::RegistreTaches autre; // a second workstation on the same data folder
    ASSERT_TRUE(autre.InitTache());
    // An empty result means that the reservation was obtained; without it there would be nothing
    // to stop the deletion.
    ASSERT_TRUE(autre.ReserveTache(QStringLiteral("25=999"), QStringLiteral("25=999")).isEmpty());
    ecran->reponds(QStringLiteral("&Oui"));
    // The refusal holds even though a "yes" is waiting for the question, and no voucher is
    // deleted.
    EXPECT_FALSE(PiecesDesequilibrees().Supprime());
    EXPECT_EQ(nombre(QStringLiteral("EcrEnt")), 3);
    ASSERT_FALSE(ecran->boites().isEmpty());
    EXPECT_EQ(ecran->boites().last().texte,
        QStringLiteral("Tout les utilisateurs doivent se déconnecter pour pouvoir supprimer les pièces déséquilibrées."));
    // Once the other workstation has finished, the deletion goes through.
    autre.EnleveTache(QStringLiteral("25=999"));
    ecran->reponds(QStringLiteral("&Oui"));
    EXPECT_TRUE(PiecesDesequilibrees().Supprime());
    autre.reinitialise();
}

} // namespace

namespace {

// Without the deletion right nothing is asked and nothing deleted.
TEST_F(Desequilibrees, SansLeDroitDeSuppressionRienNEstDemandeNiSupprime)
{
    session::droit(entry::OptionPieceSupprimee).Refusee = true;
    EXPECT_FALSE(PiecesDesequilibrees().Supprime());
    // The right is shared by the whole program, so it is restored at once, before the ASSERT can
    // leave the function and let the refusal spill into other tests.
    session::droit(entry::OptionPieceSupprimee).Refusee = false;
    ASSERT_EQ(ecran->boites().size(), 1) << "no question before the refusal";
    EXPECT_EQ(ecran->boites().at(0).texte,
        QStringLiteral("Vous n'avez pas les droits nécessaires\n pour supprimer les pièces."));
    EXPECT_EQ(nombre(QStringLiteral("EcrEnt")), 3);
}

// A voucher declared to the VAT stays, and is counted among those kept.
TEST_F(Desequilibrees, UnePieceDeclareeALaTvaEstGardee)
{
    execute(QStringLiteral("UPDATE EcrEnt SET DeclarationTVA = 'T2008-03' WHERE Piece = ") + QString::number(m_b));
    ecran->reponds(QStringLiteral("&Oui"));
    ASSERT_TRUE(PiecesDesequilibrees().Supprime());
    EXPECT_EQ(nombre(QStringLiteral("EcrEnt WHERE Piece = ") + QString::number(m_a)), 0);
    EXPECT_EQ(nombre(QStringLiteral("EcrEnt WHERE Piece = ") + QString::number(m_b)), 1);
    // The header and its three lines must stay together; a kept header alone would not prove that
    // the lines were spared.
    EXPECT_EQ(nombre(QStringLiteral("Ecritures WHERE Piece = ") + QString::number(m_b)), 3);
    QStringList textes;
    for (const core::BoiteMessage& b : ecran->boites()) textes << b.texte;
    EXPECT_TRUE(textes.join(u'|').contains(QStringLiteral("1 pièce(s) validée(s) ou déclarée(s) en TVA")))
        << textes.join(u'|').toStdString();
}

// What hangs on the lines goes with them, as when one voucher is deleted: the analytic lines and
// the due dates of the financial module.
TEST_F(Desequilibrees, CeQuiTientAuxLignesPartAvecLaPiece)
{
    ModuleFinancierMemoire module;
    entry::installeModuleFinancier(&module);
    const QString a = QString::number(m_a);
    // The line numbers are read before the deletion, because afterwards the lines are gone and
    // nothing leads from the voucher to the rows attached to them.
    const long vente = vb::CLng(valeur(QStringLiteral("SELECT Numero FROM Ecritures WHERE Compte = '706000' AND Piece = ") + a));
    const long client = vb::CLng(valeur(QStringLiteral("SELECT Numero FROM Ecritures WHERE Compte = '411000' AND Piece = ") + a));
    execute(QStringLiteral("UPDATE Ecritures SET FlAna = True WHERE Numero = ") + QString::number(vente));
    // The analytic row hangs on the sales line and the due date on the customer line. Each is tied
    // to its line by number alone and knows nothing of the voucher.
    execute(QStringLiteral("INSERT INTO EcrAna (NumEcr, Lig, Code, Montant, Sens) VALUES (%1, 1, 'P1', 100, -1)").arg(vente));
    execute(QStringLiteral("UPDATE Ecritures SET FlEch = -1 WHERE Numero = ") + QString::number(client));
    entry::EcheanceFinanciere ech;
    ech.numEch = 1;
    ech.numero = 1;
    ech.numEcr = client;
    module.echeances << ech;
    ecran->reponds(QStringLiteral("&Oui"));
    ASSERT_TRUE(PiecesDesequilibrees().Supprime());
    EXPECT_EQ(nombre(QStringLiteral("EcrAna WHERE NumEcr = ") + QString::number(vente)), 0);
    EXPECT_TRUE(module.echeances.isEmpty()) << module.appels.join(u'|').toStdString();
    // Neither unbalanced voucher is protected here, so both go and only the balanced one is left.
    EXPECT_EQ(nombre(QStringLiteral("EcrEnt")), 1);
}

} // namespace
