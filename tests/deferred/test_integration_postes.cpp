// Two workstations integrate the same deferred entries at once: each document becomes exactly one
// voucher, by one workstation or the other, the voucher numbers follow each other without a gap,
// and nothing is left in EcrSimple.

#include "tests/deferred/societe_differee.h"
#include "tests/support/processus.h"

#include <gtest/gtest.h>

namespace {

// Fills EcrSimple with 120 deferred documents, then starts two helper processes on the same data
// folder. Both must have answered "pret" before either is sent "go", so that their runs overlap.
// Each then answers with a "fini" line that carries its own count of documents, and the tables are
// read after both processes have ended.
class IntegrationDeuxPostes : public SocieteDifferee
{
};

TEST_F(IntegrationDeuxPostes, ChaqueDocumentDevientUneSeulePieceEtLesNumerosSeSuivent)
{
    constexpr int documents = 120;
    for (int i = 1; i <= documents; ++i) {
        const QString ref = QStringLiteral("FV%1").arg(i, 4, 10, QLatin1Char('0'));
        // 40 documents are sales written by two calls under one reference, the other 80 are
        // purchases. A sale balances over both its lines together: 180 = 20 + 100 + 10 + 50.
        if (i % 3 == 0) {
            // A document over two lines.
            differee(QStringLiteral("VE"), ref, QStringLiteral("03/11/2008"), QStringLiteral("411000"), 180,
                QStringLiteral("445710"), 20, QStringLiteral("706000"), 100);
            differee(QStringLiteral("VE"), ref, QStringLiteral("03/11/2008"), QString(), 0, QStringLiteral("445710"), 10,
                QStringLiteral("706000"), 50, true);
        } else {
            differee(QStringLiteral("AC"), ref, QStringLiteral("03/10/2008"), QStringLiteral("401000"), 120,
                QStringLiteral("445660"), 20, QStringLiteral("607000"), 100);
        }
    }
    const QStringList arguments { racine(), donneesWin() };
    vztest::ProcessusAide un(QStringLiteral("vz_deferred_aide"), arguments);
    vztest::ProcessusAide deux(QStringLiteral("vz_deferred_aide"), arguments);
    ASSERT_TRUE(un.attend(QStringLiteral("pret")));
    ASSERT_TRUE(deux.attend(QStringLiteral("pret")));
    un.ecrit(QStringLiteral("go"));
    deux.ecrit(QStringLiteral("go"));
    const QString finUn = un.lit(300000);
    const QString finDeux = deux.lit(300000);
    ASSERT_TRUE(finUn.startsWith(QLatin1String("fini "))) << finUn.toStdString() << un.erreurs().toStdString();
    ASSERT_TRUE(finDeux.startsWith(QLatin1String("fini "))) << finDeux.toStdString() << deux.erreurs().toStdString();
    un.fermeEntree();
    deux.fermeEntree();
    EXPECT_EQ(un.attendFin(), 0);
    EXPECT_EQ(deux.attendFin(), 0);
    EXPECT_EQ(finUn.section(u' ', 2, 2), QStringLiteral("0")) << "not stopped";
    EXPECT_EQ(finDeux.section(u' ', 2, 2), QStringLiteral("0")) << "not stopped";
    // How the documents are split between the two is left open; the counts must add up to 120.
    EXPECT_EQ(finUn.section(u' ', 1, 1).toInt() + finDeux.section(u' ', 1, 1).toInt(), documents);

    EXPECT_EQ(nombre(QStringLiteral("EcrSimple")), 0);
    EXPECT_EQ(nombre(QStringLiteral("EcrEnt")), documents);
    // One voucher per reference, and voucher numbers without a gap.
    EXPECT_EQ(nombre(QStringLiteral("(SELECT DISTINCT Reference, Piece FROM Ecritures)")), documents);
    // With 120 headers, a span of 120 from lowest to highest number leaves no hole: numbers 1 to
    // 121 would give 121.
    EXPECT_EQ(somme(QStringLiteral("SELECT Max(Piece) - Min(Piece) + 1 FROM EcrEnt")), documents);
    EXPECT_DOUBLE_EQ(somme(QStringLiteral("SELECT Sum(Montant * Sens * Signe) FROM Ecritures")), 0);
    // The 80 purchases credit 401000 with 120 each, 9600 in all; one integrated twice would raise
    // this sum.
    EXPECT_DOUBLE_EQ(somme(QStringLiteral("SELECT Sum(Montant) FROM Ecritures WHERE Compte = '401000'")), 80 * 120);
}

} // namespace
