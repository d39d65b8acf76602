// The initialisation of earlier VAT movements: what it marks, what it leaves, a second run, and a
// failure that leaves both tables as they were.

#include "platform/vb/dates.h"
#include "platform/vb/format.h"
#include "tests/vat/societe_tva.h"
#include "vat/initialisation.h"

namespace {

// Posts balanced sales and register rows at chosen dates, runs the marking up to a first day, then
// reads the references back from the database. The month typed by the user goes through
// PremierJourMoisSaisi, and its result is the limit given to MarqueMouvementsAnterieurs. Pieces
// and register rows are marked together: both carry INIT after a success, neither after a failure.
class InitialisationTVA : public SocieteTVA
{
protected:
    QString declarationPiece(long ligne)
    {
        return declarationDe(ligne);
    }
    QString declarationRegistre(long numero)
    {
        return vb::CStr(valeur(QStringLiteral("SELECT DeclarationTVA FROM TVAEncaissement WHERE NumeroEcriture = ")
            + QString::number(numero)));
    }
    void vente(const vb::DateVB& date, QList<long>& lignes)
    {
        // The piece balances: 1196 = 1000 + 196. Only the number of its first line, the
        // customer's, is kept, which is enough for pieceDe to find the piece.
        lignes << piece(QStringLiteral("VE"), { { "411000001", 1196 }, { "706000", -1000 }, { "445790", -196 } },
            QStringLiteral("F1"), vb::Variant(date))
                      .at(0);
    }
};

TEST_F(InitialisationTVA, MarsMarqueCeQuiPrecedeLePremierJourEtRienDAutre)
{
    // With 1 March as the limit, 15 January and 29 February are marked and 1 March itself is not.
    // The 10 February piece has its reference before the run, so the count is 2 and not 3.
    QList<long> l;
    vente(vb::DateSerial(2008, 1, 15), l);
    vente(vb::DateSerial(2008, 2, 29), l);
    vente(vb::DateSerial(2008, 3, 1), l);
    vente(vb::DateSerial(2008, 2, 10), l);
    execute(QStringLiteral("UPDATE EcrEnt SET DeclarationTVA = 'EM2008/02' WHERE Piece = ") + QString::number(pieceDe(l[3])));
    ligneRegistre(101, QStringLiteral("445710"), -98, vb::DateSerial(2008, 2, 29));
    ligneRegistre(102, QStringLiteral("445710"), -98, vb::DateSerial(2008, 3, 1));
    const vb::Variant premier = vat::PremierJourMoisSaisi(QStringLiteral("03/08"));
    // Stops the test here if the month was not understood, before CDate is given something that is
    // not a date.
    ASSERT_TRUE(vb::IsDate(premier));
    const vat::MouvementsMarques m = vat::MarqueMouvementsAnterieurs(vb::CDate(premier));
    EXPECT_EQ(m.pieces, 2);
    EXPECT_EQ(m.registres, 1);
    EXPECT_EQ(declarationPiece(l[0]), QStringLiteral("INIT"));
    EXPECT_EQ(declarationPiece(l[1]), QStringLiteral("INIT"));
    EXPECT_EQ(declarationPiece(l[2]), QString());
    EXPECT_EQ(declarationPiece(l[3]), QStringLiteral("EM2008/02")) << "a reference already there stays";
    EXPECT_EQ(declarationRegistre(101), QStringLiteral("INIT"));
    EXPECT_EQ(declarationRegistre(102), QString());
    // A second run finds nothing left to mark.
    const vat::MouvementsMarques encore = vat::MarqueMouvementsAnterieurs(vb::CDate(premier));
    EXPECT_EQ(encore.pieces, 0);
    EXPECT_EQ(encore.registres, 0);
}

TEST_F(InitialisationTVA, UneMiseAJourQuiEchoueNeLaissePasLAutre)
{
    QList<long> l;
    vente(vb::DateSerial(2008, 1, 15), l);
    // Without the register table the marking cannot finish, so the piece must keep its empty
    // reference.
    execute(QStringLiteral("DROP TABLE TVAEncaissement"));
    EXPECT_THROW(vat::MarqueMouvementsAnterieurs(vb::DateSerial(2008, 3, 1)), vb::Erreur);
    EXPECT_EQ(declarationPiece(l[0]), QString());
}

TEST_F(InitialisationTVA, LeMoisSaisiDonneSonPremierJour)
{
    const struct
    {
        const char* mois;
        const char* jour; // "" when no date
    } cas[] = { { "03/08", "01/03/2008" }, { "12/2007", "01/12/2007" }, { "", "" }, { "13/08", "" }, { "ab", "" } };
    for (const auto& c : cas) {
        const vb::Variant d = vat::PremierJourMoisSaisi(QString::fromLatin1(c.mois));
        EXPECT_EQ(vb::IsDate(d) ? vb::Format(d, QStringLiteral("dd/mm/yyyy")) : QString(), QString::fromLatin1(c.jour)) << c.mois;
    }
}

} // namespace
