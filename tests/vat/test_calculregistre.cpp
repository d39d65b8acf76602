// The register lines computed from an invoice pièce for a payment line, and from a lettering.

#include "entry/voisinsecritures.h"
#include "tests/support/noms.h"
#include "tests/vat/societe_registre.h"
#include "vat/calculregistre.h"
#include "vat/registre.h"

namespace {

class CalculRegistre : public SocieteRegistre
{
protected:
    // Runs the calculation of one pièce for one payment into a fresh list, with 5 March 2008 as
    // the VAT date. The arguments are not of the same kind: the first is an entry number, the
    // second a pièce number.
    QList<vat::LigneRegistre> calcule(long reglement, long piece)
    {
        QList<vat::LigneRegistre> l;
        vat::CalculRegistrePiece(reglement, piece, l, vb::DateSerial(2008, 3, 5));
        return l;
    }
};

struct CasPiece
{
    const char* nom;
    double paiement; // positive: the customer credited
    double attendu; // the VAT of the register line, signed
    const char* type;
};
// GoogleTest finds this function through the namespace of CasPiece, so it has to stay beside the
// type. A failing case then shows its name rather than its raw bytes.
void PrintTo(const CasPiece& c, std::ostream* os) { *os << c.nom; }

class PartDuReglement : public CalculRegistre, public ::testing::WithParamInterface<CasPiece>
{
};

TEST_P(PartDuReglement, LaTVADuRegistreSuitLaPartDeLaFactureReglee)
{
    // The first entry of the invoice is its customer line; pieceDe goes from it to the number of
    // the pièce.
    const long f = pieceDe(facture().at(0));
    const long r = reglement(GetParam().paiement);
    const QList<vat::LigneRegistre> l = calcule(r, f);
    ASSERT_EQ(l.size(), 1);
    // The share is the payment over the invoice total, at most 1. 598 of 1196 is one half, so 196
    // of VAT gives 98; 1500 exceeds the total and gives the whole 196. A payment on the opposite
    // side keeps the amount and changes the document type to A.
    EXPECT_NEAR(l.at(0).Montant, GetParam().attendu, 0.001);
    EXPECT_EQ(l.at(0).TypeDoc, QString::fromLatin1(GetParam().type));
    EXPECT_EQ(l.at(0).Compte, QStringLiteral("445710"));
    // The register line belongs to the payment's entry, not to the invoice's. Its VAT date is the
    // one passed in, while the document date remains that of the invoice.
    EXPECT_EQ(l.at(0).NumeroEcriture, r);
    EXPECT_EQ(l.at(0).DateTVA, vb::Variant(vb::DateSerial(2008, 3, 5)));
    EXPECT_EQ(l.at(0).DateDoc, vb::Variant(vb::DateSerial(2008, 2, 10)));
}

INSTANTIATE_TEST_SUITE_P(Reglements, PartDuReglement,
    ::testing::Values(CasPiece { "moitie_meme_cote", 598, -98, "F" }, CasPiece { "plafonne", 1500, -196, "F" },
        CasPiece { "cote_oppose", -598, -98, "A" }),
    vztest::NomLisible());

TEST_F(CalculRegistre, DeuxLignesDeTVAIdentiquesComptentChacuneEtLeReglementEnPrendLaMoitie)
{
    // 100 of VAT at 20 % twice: a rebuilt TTC of 1200, of which 600 are paid.
    const long f = pieceDe(piece(QStringLiteral("VE"),
        { { "411000001", 1200 }, { "706000", -1000 }, { "445720", -100 }, { "445720", -100 } })
                               .at(0));
    const QList<vat::LigneRegistre> l = calcule(reglement(600), f);
    // The two lines must stay apart even though nothing distinguishes them. Each gives half of its
    // own 100; merging them would lose 50 of VAT.
    ASSERT_EQ(l.size(), 2);
    EXPECT_NEAR(l.at(0).Montant, -50, 1e-9);
    EXPECT_NEAR(l.at(1).Montant, -50, 1e-9);
}

TEST_F(CalculRegistre, UneLigneAuTauxZeroPrendLaPartDesAutresSansRienArreter)
{
    const long f = pieceDe(piece(QStringLiteral("VE"),
        { { "411000001", 1206 }, { "706000", -1000 }, { "445710", -196 }, { "445700", -10 } })
                               .at(0));
    QList<vat::LigneRegistre> l = calcule(reglement(598), f);
    ASSERT_EQ(l.size(), 2);
    // The total of 1196 is rebuilt from the 196 line, so 598 pays one half. The line of 10 takes
    // the same half: 98 + 5 = 103.
    EXPECT_NEAR(l.at(0).Montant + l.at(1).Montant, -103, 0.001);
    // Every line at rate 0: the whole VAT.
    const long g = pieceDe(piece(QStringLiteral("VE"), { { "411000001", 10 }, { "445700", -10 } }, QStringLiteral("F2")).at(0));
    // With no rate there is no total to rebuild and so no share to compute: paying 5 of 10 still
    // gives the full 10.
    l = calcule(reglement(5, QStringLiteral("F2")), g);
    ASSERT_EQ(l.size(), 1);
    EXPECT_NEAR(l.at(0).Montant, -10, 1e-9);
}

TEST_F(CalculRegistre, UnePieceDUnExerciceAnterieurSeLitDansLHistorique)
{
    // Pièce 9000 is written only to the history table, so a line can come out only if the
    // calculation looks there too.
    execute(QStringLiteral("INSERT INTO HEcritures (Numero, Piece, Journal, [Date], Reference, Compte, Montant, Sens, Signe, "
                           "LibManu) VALUES (90001, 9000, 'VE', #11/20/2006#, 'F0', '445710', 196, -1, 1, 'TVA ancienne')"));
    execute(QStringLiteral("INSERT INTO HEcritures (Numero, Piece, Journal, [Date], Reference, Compte, Montant, Sens, Signe, "
                           "LibManu) VALUES (90002, 9000, 'VE', #11/20/2006#, 'F0', '411000001', 1196, 1, 1, 'Client')"));
    const QList<vat::LigneRegistre> l = calcule(reglement(1196, QStringLiteral("F0")), 9000);
    ASSERT_EQ(l.size(), 1);
    // The payment equals the total of 1196, so the whole VAT is taken.
    EXPECT_NEAR(l.at(0).Montant, -196, 0.001);
    EXPECT_EQ(l.at(0).Libelle, QStringLiteral("TVA ancienne"));
}

TEST_F(CalculRegistre, UnePieceSansTVASurEncaissementNeDonneAucuneLigne)
{
    const long f = pieceDe(piece(QStringLiteral("VE"), { { "411000001", 1196 }, { "706000", -1000 }, { "445790", -196 } }).at(0));
    // The VAT here is on account 445790, the one used for VAT on debits, so being paid creates
    // nothing to register.
    EXPECT_TRUE(calcule(reglement(598), f).isEmpty());
}

TEST_F(CalculRegistre, UneLigneDAncienneFormeGardeSonMontantSigne)
{
    const QList<long> f = facture();
    ancienneForme(f.at(2)); // the VAT line: debit side, Signe -1
    const QList<vat::LigneRegistre> l = calcule(reglement(598), pieceDe(f.at(0)));
    ASSERT_EQ(l.size(), 1);
    // Side and Signe are combined before the share is taken: the result is the same -98, type F,
    // as for an invoice in the current form.
    EXPECT_NEAR(l.at(0).Montant, -98, 0.001);
    EXPECT_EQ(l.at(0).TypeDoc, QStringLiteral("F"));
}

TEST_F(CalculRegistre, DesLignesSansSigneComptentCommeAuSigneUn)
{
    const long f = pieceDe(facture().at(0));
    // In SQL an expression with Null gives Null, so a missing Signe would lose the amount if it
    // were not read as 1.
    execute(QStringLiteral("UPDATE Ecritures SET Signe = Null WHERE Piece = ") + QString::number(f));
    const QList<vat::LigneRegistre> l = calcule(reglement(598), f);
    ASSERT_EQ(l.size(), 1);
    EXPECT_NEAR(l.at(0).Montant, -98, 0.001);
}

TEST_F(CalculRegistre, LaPieceDeReportEstReconnue)
{
    const long f = pieceDe(facture().at(0));
    EXPECT_FALSE(vat::EstPieceReport(f));
    // Here the flag is put on the pièce header. The lettering test further down puts it on an
    // entry line instead.
    execute(QStringLiteral("UPDATE EcrEnt SET FlReport = True WHERE Piece = ") + QString::number(f));
    EXPECT_TRUE(vat::EstPieceReport(f));
    EXPECT_TRUE(vat::MessagePieceReport(f).startsWith(QStringLiteral("i#La pièce '") + QString::number(f)));
}

class LettrageRegistre : public CalculRegistre
{
protected:
    // Letters entries by writing the same code on each of them. Nothing is computed here; the
    // tests start the calculation themselves.
    void lettre(const QList<long>& numeros, const QString& code = QStringLiteral("AA"))
    {
        for (long n : numeros)
            execute(QStringLiteral("UPDATE Ecritures SET CarLett = '%1' WHERE Numero = %2").arg(code).arg(n));
    }
};

TEST_F(LettrageRegistre, ChaqueReglementLettrePrendSaPartDesLignesDeTVA)
{
    const long client = facture().at(0);
    const long r1 = reglement(598);
    const long r2 = reglement(598);
    lettre({ client, r1, r2 });
    QList<vat::LigneRegistre> l;
    vat::CalculRegistreLettrageCompte(QStringLiteral("AA"), QStringLiteral("411000001"), l);
    // One VAT line shared between two payments gives two register lines, in the order of the
    // payments, each for 598 / 1196 of 196.
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l.at(0).NumeroEcriture, r1);
    EXPECT_EQ(l.at(1).NumeroEcriture, r2);
    EXPECT_NEAR(l.at(0).Montant, -98, 1e-9);
    EXPECT_EQ(l.at(0).TypeDoc, QStringLiteral("F"));
    EXPECT_EQ(l.at(0).DateTVA, vb::Variant(vb::DateSerial(2008, 3, 5)));

    QList<vat::LigneRegistre> sansCompte;
    // The form without an account gives the same lines here because a single account carries the
    // code.
    vat::CalculRegistreLettrage(QStringLiteral("AA"), sansCompte);
    ASSERT_EQ(sansCompte.size(), 2);
    EXPECT_NEAR(sansCompte.at(1).Montant, -98, 1e-9);
}

TEST_F(LettrageRegistre, LesLignesDeReportSontEcarteesEtUnReglementQuiADesLignesNEnRecoitPas)
{
    const QList<long> f = facture();
    // The customer line of the first invoice becomes a carry-forward, so its VAT must stay out.
    // Only F2 still contributes.
    execute(QStringLiteral("UPDATE Ecritures SET FlReport = True WHERE Numero = ") + QString::number(f.at(0)));
    const long client2 = facture(QStringLiteral("F2")).at(0);
    const long r1 = reglement(1196);
    const long r2 = reglement(1196, QStringLiteral("F2"));
    lettre({ f.at(0), client2, r1, r2 });
    // The second payment already has a register line, with an amount that no calculation here
    // would give, so any rewriting would show.
    registre(r2, QStringLiteral("445710"), -10);
    // The next call goes through the entry services and not straight to the register code, so the
    // register is installed first.
    vat::installeRegistre();
    entry::servicesEcritures().MajTvaEncaissementLettrage(QStringLiteral("411000001"), QStringLiteral("AA"));
    // Only the pièce without carry-forward lines gives its VAT, in the share of each payment.
    EXPECT_EQ(lignesRegistre(r1), 1);
    // The 196 of F2 is spread over both lettered payments: 1196 of 2392 is one half, hence 98. The
    // other half would go to the second payment, which keeps its own line instead.
    EXPECT_NEAR(somme(QStringLiteral("SELECT Montant FROM TVAEncaissement WHERE NumeroEcriture = ") + QString::number(r1)), -98,
        1e-6);
    EXPECT_EQ(lignesRegistre(r2), 1);
    EXPECT_EQ(somme(QStringLiteral("SELECT Montant FROM TVAEncaissement WHERE NumeroEcriture = ") + QString::number(r2)), -10);
    // A second lettering of the account writes nothing twice.
    entry::servicesEcritures().MajTvaEncaissementLettrage(QStringLiteral("411000001"), QStringLiteral("AA"));
    // The first payment now has a line of its own, so the same rule stops it from getting another.
    EXPECT_EQ(lignesRegistre(r1), 1);
}

TEST_F(LettrageRegistre, UnCodeDeLettrageDUnAutreCompteNEntrePasDansLeCalcul)
{
    const long client = facture().at(0);
    const long r = reglement(1196);
    lettre({ client, r });
    // The supplier's own "AA": an invoice and its payment.
    const QList<long> achat
        = piece(QStringLiteral("AC"), { { "401000001", -600 }, { "706000", 500 }, { "445720", 100 } }, QStringLiteral("A1"));
    const long paye = piece(QStringLiteral("BQ"), { { "401000001", 600 }, { "512000", -600 } }, QStringLiteral("A1")).at(0);
    // The same code on another account is a separate lettering. Without the account as a filter,
    // the purchase and its payment would enter the customer's shares.
    lettre({ achat.at(0), paye });
    QList<vat::LigneRegistre> l;
    vat::CalculRegistreLettrageCompte(QStringLiteral("AA"), QStringLiteral("411000001"), l);
    ASSERT_EQ(l.size(), 1);
    EXPECT_EQ(l.at(0).Compte, QStringLiteral("445710"));
    EXPECT_NEAR(l.at(0).Montant, -196, 1e-6);
    EXPECT_DOUBLE_EQ(vat::ProrataTiersPiece(pieceDe(client), QStringLiteral("411000001")), 1);
    // An account that does not appear in the pièce gives 1 as well, so the factor then leaves an
    // amount unchanged.
    EXPECT_DOUBLE_EQ(vat::ProrataTiersPiece(pieceDe(client), QStringLiteral("401000001")), 1);
}

} // namespace

namespace {

TEST_F(CalculRegistre, LeCalculAutoTrouveLesPiecesDuCompteEtDeLaReferenceAvecTVASurEncaissement)
{
    const long f1 = pieceDe(facture(QStringLiteral("F1")).at(0));
    const long f2 = pieceDe(facture(QStringLiteral("F12")).at(0));
    // A pièce without encashment VAT, and one of another reference.
    piece(QStringLiteral("VE"), { { "411000001", 1196 }, { "706000", -1000 }, { "445790", -196 } }, QStringLiteral("F1"));
    const long autre = pieceDe(facture(QStringLiteral("G7")).at(0));
    // The reference need not match in full: F1 also finds F12. The other pièce with reference F1
    // is left out for lack of encashment VAT.
    EXPECT_EQ(vat::PiecesCalculAuto(QStringLiteral("411000001"), 4, QStringLiteral("F1")), (QList<long> { f1, f2 }));
    // An empty reference lifts that filter, and G7 appears; the condition on encashment VAT still
    // applies.
    EXPECT_EQ(vat::PiecesCalculAuto(QStringLiteral("411000001"), 4, QString()), (QList<long> { f1, f2, autre }));
    // A supplier's payment looks for purchases: none here.
    EXPECT_TRUE(vat::PiecesCalculAuto(QStringLiteral("411000001"), 8, QString()).isEmpty());
    // The filter typed is a literal.
    EXPECT_TRUE(vat::PiecesCalculAuto(QStringLiteral("411000001"), 4, QStringLiteral("' OR ''='")).isEmpty());
    // As a pattern, [F]1 would match F1. An empty result shows that the brackets are taken as
    // typed.
    EXPECT_TRUE(vat::PiecesCalculAuto(QStringLiteral("411000001"), 4, QStringLiteral("[F]1")).isEmpty());
}

} // namespace

namespace {

TEST_F(CalculRegistre, LesPiecesChoisiesDansLaListeSeCumulentSaufLaPieceDeReport)
{
    const long f1 = pieceDe(facture(QStringLiteral("F1")).at(0));
    const long f2 = pieceDe(facture(QStringLiteral("F2")).at(0));
    const long report = pieceDe(facture(QStringLiteral("F3")).at(0));
    execute(QStringLiteral("UPDATE EcrEnt SET FlReport = True WHERE Piece = ") + QString::number(report));
    const long r = reglement(2392);
    QStringList messages;
    // The carry-forward pièce stands in the middle of the list to show that refusing it does not
    // stop the ones after it. The payment of 2392 covers both invoices in full, so 196 + 196 =
    // 392.
    const QList<vat::LigneRegistre> l = vat::CalculDepuisPieces(r, { f1, report, f2 }, vb::DateSerial(2008, 3, 5), messages);
    ASSERT_EQ(l.size(), 2);
    EXPECT_NEAR(l.at(0).Montant + l.at(1).Montant, -392, 0.001);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages.at(0), vat::MessagePieceReport(report));

    // Pièces without encashment VAT: the message that no line came.
    const long sans
        = pieceDe(piece(QStringLiteral("VE"), { { "411000001", 1196 }, { "706000", -1000 }, { "445790", -196 } }).at(0));
    messages.clear();
    EXPECT_TRUE(vat::CalculDepuisPieces(r, { sans }, vb::DateSerial(2008, 3, 5), messages).isEmpty());
    EXPECT_EQ(messages, QStringList { vat::AucuneLigneGeneree });
    // Only a carry-forward pièce: its message alone.
    messages.clear();
    EXPECT_TRUE(vat::CalculDepuisPieces(r, { report }, vb::DateSerial(2008, 3, 5), messages).isEmpty());
    // The list is empty here too, but the message that no line came is not added: the refusal
    // already explains it.
    EXPECT_EQ(messages.size(), 1);
}

} // namespace
