// The deletion of analytic lines by criteria: the statement per criteria set, the provenance,
// the FlAna clean-up in the same transaction, the lines of a voucher held elsewhere kept.

#include "analytic/suppressionana.h"

#include "company/reservations.h"
#include "company/taches.h"
#include "entry/ecrituresmaj.h"
#include "session/acces.h"
#include "tests/analytic/fixture_analytique.h"

using namespace analytic;

namespace {

class SuppressionAnalytique : public SocieteAnalytique
{
protected:
    void SetUp() override
    {
        SocieteAnalytique::SetUp();
        ligneLibre(QStringLiteral("L1"), QStringLiteral("05/20/2007"), 30);
        ligneLibre(QStringLiteral("L2"), QStringLiteral("06/03/2007"), 40);
    }
    static CriteresSuppressionAna criteres(const QString& du, const QString& au, ProvenanceAna p,
        const QString& journaux = QStringLiteral("Tout"), const QString& postes = QStringLiteral("Tout"))
    {
        CriteresSuppressionAna c;
        c.du = du;
        c.au = au;
        c.provenance = p;
        c.journaux = journaux;
        c.postes = postes;
        return c;
    }
};

TEST_F(SuppressionAnalytique, LaConditionSuitLesCriteresRemplis)
{
    const struct
    {
        CriteresSuppressionAna c;
        const char* condition;
    } cas[] = {
        { criteres({}, {}, ProvenanceAna::Toutes), "" },
        { criteres({}, {}, ProvenanceAna::ExtraComptable), " WHERE EcrAna.NumEcr = 0" },
        { criteres({}, {}, ProvenanceAna::Comptable, QStringLiteral("AC")),
            " WHERE [EcrAna].[Journal] = \"AC\" AND EcrAna.NumEcr <> 0" },
        { criteres(QStringLiteral("01/05/07"), {}, ProvenanceAna::Toutes, QStringLiteral("Tout"), QStringLiteral("A1,A2")),
            " WHERE (EcrAna.Date >= #05/01/2007#) AND ([EcrAna].[Code] = \"A1\" OR [EcrAna].[Code] = \"A2\")" },
        { criteres(QStringLiteral("01/05/07"), QStringLiteral("31/05/07"), ProvenanceAna::ExtraComptable),
            " WHERE (EcrAna.Date between #05/01/2007# AND #05/31/2007#) AND EcrAna.NumEcr = 0" },
    };
    for (const auto& c : cas) {
        const QString condition = ConditionSuppressionAna(c.c, true);
        EXPECT_EQ(condition, QString::fromUtf8(c.condition));
        // Every statement runs, whatever criteria are empty.
        EXPECT_NO_THROW(db().OpenRecordset(QStringLiteral("SELECT Count(*) FROM EcrAna") + condition, dao::dbOpenSnapshot).Close())
            << qPrintable(condition);
        // Nothing is protected in this company: the deletion is the criteria alone.
        EXPECT_EQ(RequeteSuppressionAna(c.c), QStringLiteral("DELETE FROM EcrAna") + condition);
    }
}

TEST_F(SuppressionAnalytique, LaProvenanceChoisitLesLignes)
{
    const struct
    {
        ProvenanceAna provenance;
        bool ana100;
        QStringList restent;
        bool flAna;
    } cas[] = {
        { ProvenanceAna::ExtraComptable, false, { QStringLiteral("A1:120.00*"), QStringLiteral("A2:80.00*") }, true },
        { ProvenanceAna::Comptable, false, { QStringLiteral("L1:30.00"), QStringLiteral("L2:40.00") }, false },
        { ProvenanceAna::Toutes, false, {}, false },
        // "ANA100" "O": tied lines are never deleted.
        { ProvenanceAna::Toutes, true, { QStringLiteral("A1:120.00*"), QStringLiteral("A2:80.00*") }, true },
    };
    for (const auto& c : cas) {
        dao::Database& d = db();
        d.Execute(QStringLiteral("DELETE FROM EcrAna WHERE NumEcr = 0"));
        ligneLibre(QStringLiteral("L1"), QStringLiteral("05/20/2007"), 30);
        ligneLibre(QStringLiteral("L2"), QStringLiteral("06/03/2007"), 40);
        ASSERT_TRUE(LignesAna::EcritRepartition(charge, { { QStringLiteral("A1"), 120 }, { QStringLiteral("A2"), 80 } }));
        CriteresSuppressionAna k = criteres({}, {}, c.provenance);
        k.ana100 = c.ana100;
        ASSERT_TRUE(SupprimeEcrituresAna(k));
        QStringList restent = lignesAna();
        restent.sort();
        EXPECT_EQ(restent, c.restent) << static_cast<int>(c.provenance) << c.ana100;
        EXPECT_EQ(flAna(charge), c.flAna) << static_cast<int>(c.provenance) << c.ana100;
    }
}

TEST_F(SuppressionAnalytique, FlAnaResteQuandUneLigneEstHorsDesDates)
{
    long autre = 0;
    nouvellePiece(vb::DateSerial(2007, 6, 15), &autre);
    ASSERT_TRUE(LignesAna::EcritRepartition(autre, { { QStringLiteral("A1"), 200 } }));
    // One of the charge's lines moves to June: outside the range.
    execute(QStringLiteral("UPDATE EcrAna SET [Date] = #06/15/2007# WHERE NumEcr = %1 AND Lig = 2").arg(charge));
    BilanSuppressionAna bilan;
    // Dates typed in reverse order are put in order.
    CriteresSuppressionAna c = criteres(QStringLiteral("31/05/07"), QStringLiteral("01/05/07"), ProvenanceAna::Comptable);
    OrdonneDatesSuppression(c);
    EXPECT_EQ(c.du, QStringLiteral("01/05/07"));
    ASSERT_TRUE(SupprimeEcrituresAna(c, &bilan));
    EXPECT_EQ(bilan.supprimees, 1);
    EXPECT_EQ(bilan.demarquees, 0);
    EXPECT_TRUE(flAna(charge));
    EXPECT_TRUE(flAna(autre));
    // The whole of June: the charge loses its last line, the other voucher too.
    ASSERT_TRUE(SupprimeEcrituresAna(criteres(QStringLiteral("01/06/07"), QStringLiteral("30/06/07"), ProvenanceAna::Comptable), &bilan));
    EXPECT_EQ(bilan.supprimees, 2);
    EXPECT_EQ(bilan.demarquees, 2);
    EXPECT_FALSE(flAna(charge));
    EXPECT_FALSE(flAna(autre));
    EXPECT_EQ(lignesAna(), (QStringList { QStringLiteral("L1:30.00"), QStringLiteral("L2:40.00") }));
}

// Analytic lines are no part of the books: those of a closed month and those of a validated
// voucher go like the others, and the entry line loses FlAna.
TEST_F(SuppressionAnalytique, LesMoisClosEtLesPiecesValideesSontSupprimesCommeLesAutres)
{
    clotureJournal(QStringLiteral("AC"), 2007, 5);
    execute(QStringLiteral("UPDATE EcrEnt SET Etat = 2 WHERE Piece = %1").arg(piece));
    BilanSuppressionAna bilan;
    ASSERT_TRUE(SupprimeEcrituresAna(criteres({}, {}, ProvenanceAna::Toutes), &bilan));
    EXPECT_EQ(bilan.supprimees, 4);
    EXPECT_EQ(bilan.demarquees, 1);
    EXPECT_TRUE(lignesAna().isEmpty());
    EXPECT_FALSE(flAna(charge));
}

TEST_F(SuppressionAnalytique, UnePieceOuverteSurUnAutrePosteGardeSesLignes)
{
    long autreCharge = 0;
    const long autrePiece = nouvellePiece(vb::DateSerial(2007, 5, 20), &autreCharge);
    ASSERT_TRUE(LignesAna::EcritRepartition(autreCharge, { { QStringLiteral("B1"), 200 } }));
    // Edited or being deleted on another workstation: its lines stay, the other voucher's go.
    for (const int option : { entry::OptionPieceEditee, entry::OptionPieceSupprimee }) {
        company::RegistreTaches autre;
        ASSERT_TRUE(autre.InitTache());
        const QString cle = QString::number(option) + QLatin1Char('=') + QString::number(piece);
        ASSERT_TRUE(autre.ReserveTache(cle, cle).isEmpty());
        // This workstation's own hold of the other voucher does not keep it.
        ASSERT_TRUE(company::VerrouEnregistrement(entry::OptionPieceEditee, QString::number(autrePiece)).isEmpty());
        BilanSuppressionAna bilan;
        ASSERT_TRUE(SupprimeEcrituresAna(criteres({}, {}, ProvenanceAna::Comptable), &bilan)) << option;
        EXPECT_EQ(bilan.tenues, 2) << option;
        EXPECT_EQ(bilan.demarquees, 1) << option;
        EXPECT_EQ(lignesAna(QStringLiteral("NumEcr <> 0")), (QStringList { QStringLiteral("A1:120.00*"), QStringLiteral("A2:80.00*") }))
            << option;
        EXPECT_TRUE(flAna(charge)) << option;
        EXPECT_FALSE(flAna(autreCharge)) << option;
        session::LibereOptionContexte(entry::OptionPieceEditee, QString::number(autrePiece));
        ASSERT_TRUE(LignesAna::EcritRepartition(autreCharge, { { QStringLiteral("B1"), 200 } }));
        autre.LiberePoste();
    }
    // Released there, the deletion takes them.
    BilanSuppressionAna bilan;
    ASSERT_TRUE(SupprimeEcrituresAna(criteres({}, {}, ProvenanceAna::Comptable), &bilan));
    EXPECT_EQ(bilan.tenues, 0);
    EXPECT_EQ(lignesAna(QStringLiteral("NumEcr <> 0")), QStringList());
    EXPECT_FALSE(flAna(charge));
}

} // namespace
