// The distribution of an entry line in EcrAna: written whole or not at all, FlAna in step with
// the rows, refused on a validated voucher, in a closed month and while another workstation
// holds the voucher; the balances of a post.

#include "analytic/lignesana.h"

#include "company/reservations.h"
#include "company/taches.h"
#include "tests/entry/societe_ecritures.h"

#include <gtest/gtest.h>

using namespace analytic;

namespace {

// Checks how entry-line distributions are stored in EcrAna, and the FlAna mark that goes with
// them. The set-up writes one voucher of 200 between a charge line and a supplier line, and keeps
// their numbers. The tests change rows through LignesAna or by direct SQL, then read them back
// with rangs and the mark with flAna, so rows and mark are compared after the same operation.
// Refusals are also seen in the message boxes that ecran collects, counted from a size taken
// beforehand.
class LignesAnalytiques : public SocieteEcritures
{
protected:
    void SetUp() override
    {
        SocieteEcritures::SetUp();
        plan();
        journal(QStringLiteral("AC"), QStringLiteral("A"));
        compte(QStringLiteral("601000"), QStringLiteral("FlCAna"), QStringLiteral("True"));
        entry::EntetePiece e = entete(QStringLiteral("AC"), vb::Variant(vb::DateSerial(2007, 5, 10)));
        QList<entry::LigneEcriture> l { ligne(QStringLiteral("601000"), 200, QStringLiteral("F12")),
            ligne(QStringLiteral("401000"), -200, QStringLiteral("F12")) };
        // A fatal failure here keeps the test body from running, so no test works on line numbers
        // that were not set. The numbers are read from e and l after the call, because writing the
        // voucher fills them in; the order in l gives charge first, then fournisseur.
        ASSERT_TRUE(entry::EcritPiece(e, l));
        piece = e.Piece;
        charge = l.at(0).Numero;
        fournisseur = l.at(1).Numero;
    }
    // "lig:code:amount" of the rows of a line.
    QStringList rangs(long numero)
    {
        QStringList r;
        // The amount shown is the signed one, so two ways of storing it read the same: Sens 1,
        // Signe -1 and Montant 200 give 1 * -1 * 200 = -200.00, as do Sens 1, Signe 1 and Montant
        // -200.
        for (const LigneAna& l : LignesAna::LitRepartition(numero))
            r << QStringLiteral("%1:%2:%3")
                     .arg(l.Lig)
                     .arg(l.Code)
                     .arg(l.Sens * l.Signe * l.Montant, 0, 'f', 2);
        return r;
    }
    bool flAna(long numero)
    {
        LigneComptable l;
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and does not
        // compile in a function that returns bool.
        EXPECT_TRUE(LignesAna::LitLigne(numero, l));
        return l.FlAna;
    }
    long piece = 0, charge = 0, fournisseur = 0;
};

TEST_F(LignesAnalytiques, UneRepartitionEcriteSeRelitEtMarqueLaLigne)
{
    EXPECT_FALSE(flAna(charge));
    // Ranks follow the order of the list, starting at 1. The post typed in lower case, a1, comes
    // back as A1.
    ASSERT_TRUE(
        LignesAna::EcritRepartition(charge, { { QStringLiteral("a1"), 120 }, { QStringLiteral("A2"), 80 } }));
    // The extra parentheses are needed: the preprocessor splits macro arguments at commas inside
    // braces, so a list of two strings would otherwise count as several arguments.
    EXPECT_EQ(rangs(charge), (QStringList { QStringLiteral("1:A1:120.00"), QStringLiteral("2:A2:80.00") }));
    EXPECT_TRUE(flAna(charge));
    // The row carries the entry line's account, journal, date, reference and side.
    EXPECT_EQ(vb::CStr(valeur(
                  QStringLiteral("SELECT Compte & '|' & Journal & '|' & Reference & '|' & Sens FROM EcrAna "
                                 "WHERE Lig = 1"))),
        QStringLiteral("601000|AC|F12|1"));
}

TEST_F(LignesAnalytiques, UneReecritureRemplaceLesRangsEtEnleveCeuxAuDela)
{
    // Three rows first, so that the shorter rewrite below has ranks 2 and 3 to remove.
    ASSERT_TRUE(LignesAna::EcritRepartition(charge,
        { { QStringLiteral("A1"), 100 }, { QStringLiteral("A2"), 50 }, { QStringLiteral("A3"), 50 } }));
    // A row another writer left without a rank: the grid showed it as one of its lines.
    execute(QStringLiteral(
        "INSERT INTO EcrAna (NumEcr, Lig, Code, Montant, Sens, Signe) VALUES (%1, 0, 'X', 5, 1, 1)")
                .arg(charge));
    // The second line emptied (no amount): its row goes; the third moves up to nothing beyond.
    ASSERT_TRUE(
        LignesAna::EcritRepartition(charge, { { QStringLiteral("A1"), 140 }, { QStringLiteral("A2"), 0 } }));
    EXPECT_EQ(rangs(charge), QStringList { QStringLiteral("1:A1:140.00") });
    EXPECT_TRUE(flAna(charge));
    // An empty list is a valid write: it removes the remaining rows and clears the mark.
    ASSERT_TRUE(LignesAna::EcritRepartition(charge, {}));
    EXPECT_TRUE(rangs(charge).isEmpty());
    EXPECT_FALSE(flAna(charge));
}

TEST_F(LignesAnalytiques, FlAnaSuitLaSuppressionDesLignes)
{
    ASSERT_TRUE(
        LignesAna::EcritRepartition(charge, { { QStringLiteral("A1"), 120 }, { QStringLiteral("A2"), 80 } }));
    ASSERT_TRUE(LignesAna::SupprimeLigne(charge, 1));
    EXPECT_TRUE(flAna(charge)); // one of several
    // The remaining row is still addressed as rank 2: deleting rank 1 does not renumber the rows
    // after it.
    ASSERT_TRUE(LignesAna::SupprimeLigne(charge, 2));
    EXPECT_FALSE(flAna(charge)); // the last
    // The mark can also be set by itself; the line has no row left in EcrAna at this point.
    ASSERT_TRUE(LignesAna::MarqueVentilee(charge, true));
    EXPECT_TRUE(flAna(charge));
}

TEST_F(LignesAnalytiques, UneEcritureQuiEchoueAMiCheminLaisseLAncienneRepartition)
{
    ASSERT_TRUE(
        LignesAna::EcritRepartition(charge, { { QStringLiteral("A1"), 120 }, { QStringLiteral("A2"), 80 } }));
    // The second post is too long for its field: the first row is already rewritten when it fails.
    EXPECT_FALSE(LignesAna::EcritRepartition(
        charge, { { QStringLiteral("B1"), 150 }, { QStringLiteral("B2345678901234567890"), 50 } }));
    // Both old rows are back, including rank 1 which had already become B1 with 150: the rows are
    // written as one unit, and a failure on any of them undoes the others.
    EXPECT_EQ(rangs(charge), (QStringList { QStringLiteral("1:A1:120.00"), QStringLiteral("2:A2:80.00") }));
    EXPECT_TRUE(flAna(charge));
}

TEST_F(LignesAnalytiques, RienNeChangeSurUnePieceValideeNiDansUnMoisClos)
{
    // Written while the voucher is still open, since the same call is refused once a case has been
    // prepared.
    ASSERT_TRUE(LignesAna::EcritRepartition(charge, { { QStringLiteral("A1"), 200 } }));
    // The cases share one voucher, so each has a defait that lifts its own block. Without it the
    // validated state would still be there in the closed-month case and could give the refusal in
    // its place.
    const struct
    {
        const char* nom;
        std::function<void()> prepare;
        std::function<void()> defait;
        QString debutMessage;
    } cas[] = {
        { "pièce validée",
            [&] { execute(QStringLiteral("UPDATE EcrEnt SET Etat = 2 WHERE Piece = %1").arg(piece)); },
            [&] { execute(QStringLiteral("UPDATE EcrEnt SET Etat = 1 WHERE Piece = %1").arg(piece)); },
            QStringLiteral("La pièce ") },
        { "mois clos", [&] { clotureJournal(QStringLiteral("AC"), 2007, 5); },
            [&] { execute(QStringLiteral("UPDATE Journaux SET DernMoisClot = Null WHERE Code = 'AC'")); },
            QStringLiteral("Le journal AC est clôturé") },
    };
    for (const auto& c : cas) {
        c.prepare();
        // Each of the three refused calls opens one box, so the first refusal's text is at index
        // avant. The count is a fatal check because reading that index needs the box to exist.
        const qsizetype avant = ecran->boites().size();
        EXPECT_FALSE(LignesAna::EcritRepartition(charge, { { QStringLiteral("A9"), 200 } })) << c.nom;
        EXPECT_FALSE(LignesAna::SupprimeLigne(charge, 1)) << c.nom;
        // Tries to clear a mark that is set, so a call that went through would show in the flAna
        // check below.
        EXPECT_FALSE(LignesAna::MarqueVentilee(charge, false)) << c.nom;
        ASSERT_EQ(ecran->boites().size(), avant + 3) << c.nom;
        const QString texte = ecran->boites().at(avant).texte;
        EXPECT_TRUE(texte.startsWith(c.debutMessage)) << c.nom << qPrintable(texte);
        EXPECT_EQ(rangs(charge), QStringList { QStringLiteral("1:A1:200.00") }) << c.nom;
        EXPECT_TRUE(flAna(charge)) << c.nom;
        c.defait();
    }
}

TEST_F(LignesAnalytiques, UnePieceOuverteSurUnAutrePosteRefuseLEcriture)
{
    ASSERT_TRUE(LignesAna::EcritRepartition(charge, { { QStringLiteral("A1"), 200 } }));
    company::RegistreTaches autre; // a second workstation on the same data folder
    ASSERT_TRUE(autre.InitTache());
    // The key is the record type 25, an equals sign and the voucher number. The other workstation
    // must hold this exact key for the write to meet its reservation; the same type and number are
    // passed to VerrouEnregistrement below.
    const QString cle = QStringLiteral("25=") + QString::number(piece);
    // An empty result means the reservation was obtained.
    ASSERT_TRUE(autre.ReserveTache(cle, cle).isEmpty());
    const qsizetype avant = ecran->boites().size();
    EXPECT_FALSE(LignesAna::EcritRepartition(charge, { { QStringLiteral("A9"), 200 } }));
    ASSERT_EQ(ecran->boites().size(), avant + 1);
    EXPECT_TRUE(ecran->boites().last().texte.startsWith(
        QStringLiteral("La pièce %1 est en cours de modification").arg(piece)))
        << qPrintable(ecran->boites().last().texte);
    EXPECT_EQ(rangs(charge), QStringList { QStringLiteral("1:A1:200.00") });
    // Released there, the distribution goes through; this workstation's own hold does not block it.
    autre.EnleveTache(cle);
    ASSERT_TRUE(company::VerrouEnregistrement(25, QString::number(piece)).isEmpty());
    EXPECT_TRUE(LignesAna::EcritRepartition(charge, { { QStringLiteral("A9"), 200 } }));
    EXPECT_EQ(rangs(charge), QStringList { QStringLiteral("1:A9:200.00") });
    autre.reinitialise();
}

TEST_F(LignesAnalytiques, UneLigneNegativeSeRepartitEnMontantsNegatifs)
{
    execute(QStringLiteral("UPDATE Ecritures SET Montant = -200 WHERE Numero = %1").arg(charge));
    LigneComptable l;
    ASSERT_TRUE(LignesAna::LitLigne(charge, l));
    // The amount to distribute carries the sign of the line, and the parts given to
    // EcritRepartition carry it too: -200 is passed as -200, not as 200 with a side.
    EXPECT_EQ(l.MontantARepartir(), -200);
    ASSERT_TRUE(LignesAna::EcritRepartition(charge, { { QStringLiteral("A1"), -200 } }));
    EXPECT_EQ(rangs(charge), QStringList { QStringLiteral("1:A1:-200.00") });
    // An older line: positive amount with Signe -1; the rows keep Signe 1 and read the same.
    ancienneForme(fournisseur);
    ASSERT_TRUE(LignesAna::LitLigne(fournisseur, l));
    // The part comes from the line just read, so the test follows whatever sign LitLigne gives to
    // the older form.
    ASSERT_TRUE(LignesAna::EcritRepartition(fournisseur, { { QStringLiteral("A1"), l.MontantARepartir() } }));
    EXPECT_EQ(rangs(fournisseur), QStringList { QStringLiteral("1:A1:-200.00") });
}

TEST_F(LignesAnalytiques, SoldesDUnPosteDebitCreditEtLignesLibres)
{
    execute(QStringLiteral(
        "INSERT INTO EcrAna (NumEcr, Lig, Code, Montant, Sens, Signe) VALUES (0, 1, 'P', 10, 1, 1)"));
    execute(QStringLiteral(
        "INSERT INTO EcrAna (NumEcr, Lig, Code, Montant, Sens, Signe) VALUES (0, 2, 'P', 4, -1, 1)"));
    // Written by an older writer with Signe -1, and a history row that is not counted.
    execute(QStringLiteral(
        "INSERT INTO EcrAna (NumEcr, Lig, Code, Montant, Sens, Signe) VALUES (0, 3, 'Q', 3, 1, -1)"));
    execute(QStringLiteral(
        "INSERT INTO EcrAna (NumEcr, Lig, Code, Montant, Sens, Signe) VALUES (-5, 1, 'P', 99, 1, 1)"));
    // Debit and credit are split by Sens: 10 on one side, 4 on the other, balance 10 - 4 = 6. If
    // the row with the negative NumEcr were counted, the debit would be 109.
    const SoldesPoste p = LignesAna::Soldes(QStringLiteral("P"));
    EXPECT_EQ(p.Debit, 10);
    EXPECT_EQ(p.Credit, 4);
    EXPECT_EQ(p.Solde(), 6);
    // Signe turns the amount round: 3 * 1 * -1 = -3.
    EXPECT_EQ(LignesAna::Soldes(QStringLiteral("Q")).Solde(), -3);
}

TEST_F(LignesAnalytiques, LaSuppressionDUneLigneComptableLaisseLesLignesLibres)
{
    ASSERT_TRUE(LignesAna::EcritRepartition(charge, { { QStringLiteral("A1"), 200 } }));
    execute(QStringLiteral(
        "INSERT INTO EcrAna (NumEcr, Lig, Code, Montant, Sens, Signe) VALUES (0, 1, 'L', 7, 1, 1)"));
    // Removing the entry line takes its own rows along, matched by NumEcr. Rows with NumEcr 0
    // belong to no entry line and must stay.
    ASSERT_TRUE(entry::SupprimeLigneSansQuestion(lignes(), charge));
    EXPECT_EQ(nombre(QStringLiteral("EcrAna WHERE NumEcr = ") + QString::number(charge)), 0);
    EXPECT_EQ(nombre(QStringLiteral("EcrAna WHERE NumEcr = 0")), 1);
}

} // namespace
