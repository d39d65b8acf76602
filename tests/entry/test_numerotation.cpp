// Several workstations posting vouchers in one journal at once: every voucher number and every
// reference once, no gap, no header written over another's, totals equal to the lines.

#include "tests/entry/societe_ecritures.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

using Numerotation = SocieteEcritures;

// Four helper processes post 250 vouchers each into the same company at once, then this process
// reopens the company and checks the outcome with queries. A text handshake paces them: each
// helper says "pret", all are sent "go", and each must answer "fini 0" and exit with code 0. The
// checks go from the headers to the lines, then to the references and the journal's counter, and
// last to the running totals of each year.
TEST_F(Numerotation, QuatrePostesNumerotentSansTrouNiDoublon)
{
    constexpr int kPostes = 4;
    constexpr int kPieces = 250;
    plan();
    // The workstations open the company themselves.
    core::base().DbDossier.Close();
    // The test lets go of its own connection before the helpers start; ouvreSociete() takes a new
    // one once they have all ended.
    core::base().DbDossier = dao::Database();
    std::vector<std::unique_ptr<vztest::ProcessusAide>> postes;
    for (int i = 0; i < kPostes; ++i) {
        postes.push_back(std::make_unique<vztest::ProcessusAide>(QStringLiteral("vz_entry_aide"),
            QStringList { racine(), donneesWin(), QString::number(kPieces) }));
        // A helper that does not get ready ends the test here, before any of them has been told to
        // post.
        ASSERT_TRUE(postes.back()->attend(QStringLiteral("pret")));
    }
    // The release has its own loop so that the postings overlap. Sent from the launch loop, "go"
    // would let the first helper post while the others were still starting.
    for (auto& p : postes)
        p->ecrit(QStringLiteral("go"));
    for (auto& p : postes)
        EXPECT_EQ(p->lit(300000), QStringLiteral("fini 0")) << p->erreurs().toStdString();
    for (auto& p : postes) {
        p->fermeEntree();
        EXPECT_EQ(p->attendFin(), 0);
    }
    ouvreSociete();

    constexpr int kTotal = kPostes * kPieces;
    EXPECT_EQ(nombre(QStringLiteral("EcrEnt")), kTotal);
    EXPECT_EQ(vb::CLng(valeur(QStringLiteral("SELECT Min(Piece) FROM EcrEnt"))), 1);
    // 1000 headers numbered from 1 to 1000 could still hide a gap behind a number used twice. The
    // check of three lines per voucher closes that hole, since a shared number would gather six.
    EXPECT_EQ(vb::CLng(valeur(QStringLiteral("SELECT Max(Piece) FROM EcrEnt"))), kTotal);
    EXPECT_EQ(nombre(QStringLiteral("Ecritures")), 3 * kTotal);
    // Every voucher has its three lines, one reference, and a header that sums them.
    EXPECT_EQ(nombre(QStringLiteral("EcrEnt WHERE Piece NOT IN (SELECT Piece FROM Ecritures GROUP BY Piece "
                                    "HAVING Count(*) = 3 AND Min(Reference) = Max(Reference))")),
        0);
    // A voucher without lines would give a Null sum and pass unnoticed here; the query before this
    // one catches it.
    EXPECT_EQ(nombre(QStringLiteral(
                  "EcrEnt WHERE Debit <> (SELECT Sum(Montant) FROM Ecritures WHERE Ecritures.Piece = "
                  "EcrEnt.Piece AND Sens = 1) OR Credit <> Debit")),
        0);
    // The references "1" to "1000", each on one voucher.
    QSet<QString> references;
    dao::Recordset rs = db().OpenRecordset(
        QStringLiteral("SELECT Reference, Count(*) AS N FROM Ecritures GROUP BY Reference"),
        dao::dbOpenSnapshot);
    while (!rs.Eof()) {
        references.insert(vb::CStr(rs(QStringLiteral("Reference")).Value()));
        // Six lines under one reference would mean that two vouchers were given the same one.
        EXPECT_EQ(vb::CLng(rs(QStringLiteral("N")).Value()), 3)
            << vb::CStr(rs(QStringLiteral("Reference")).Value()).toStdString();
        rs.MoveNext();
    }
    rs.Close();
    EXPECT_EQ(references.size(), kTotal);
    for (int i = 1; i <= kTotal; ++i)
        EXPECT_TRUE(references.contains(QString::number(i))) << i;
    EXPECT_EQ(vb::CStr(valeur(QStringLiteral("SELECT NumPiece FROM Journaux WHERE Code = 'VE'"))),
        QString::number(kTotal));
    // Journal and account totals equal the sums of the lines, year by year.
    const QString n = QStringLiteral(" AND [Date] <= #12/31/2007#");
    const QString n1 = QStringLiteral(" AND [Date] > #12/31/2007#");
    const auto lignes = [&](const QString& condition) {
        return somme(QStringLiteral("SELECT Sum(Montant) FROM Ecritures WHERE ") + condition);
    };
    EXPECT_DOUBLE_EQ(totalJournal(QStringLiteral("TotDebN")), lignes(QStringLiteral("Sens = 1") + n));
    EXPECT_DOUBLE_EQ(totalJournal(QStringLiteral("TotCredN1")), lignes(QStringLiteral("Sens = -1") + n1));
    // The side is not in this condition: the sum matches the debit total because the customer
    // account is only debited by these vouchers.
    EXPECT_DOUBLE_EQ(totalCompte(QStringLiteral("DebitN"), QStringLiteral("411000")),
        lignes(QStringLiteral("Compte = '411000'") + n));
    EXPECT_DOUBLE_EQ(totalCompte(QStringLiteral("Creditn1"), QStringLiteral("706000")),
        lignes(QStringLiteral("Compte = '706000'") + n1));
    EXPECT_DOUBLE_EQ(totalCompte(QStringLiteral("CreditN"), QStringLiteral("445710")),
        lignes(QStringLiteral("Compte = '445710'") + n));
}

} // namespace
