// The legal numbers across the year end: the monthly closing numbers the vouchers of N, the
// result voucher, written validated, takes the next number, and the opening voucher of N+1 and
// the vouchers of its first month go on from there, whether the year stays in history or not.

#include "closing/resultat.h"
#include "company/preferences.h"
#include "tests/closing/societe_exercice.h"

#include <gtest/gtest.h>

namespace {

class NumerotationAnnuelle : public SocieteExercice, public ::testing::WithParamInterface<bool>
{
protected:
    // Every legal number given, in the current vouchers and in history, in increasing order.
    QList<long> numeros()
    {
        QList<long> l;
        for (const char* table : { "EcrEnt", "HEcrEnt" }) {
            dao::Recordset rs = db().OpenRecordset(
                QStringLiteral("SELECT IdentDGI FROM %1 WHERE IdentDGI > 0").arg(QString::fromLatin1(table)), dao::dbOpenSnapshot);
            while (!rs.Eof()) {
                l << vb::CLng(rs(QStringLiteral("IdentDGI")).Value());
                rs.MoveNext();
            }
            rs.Close();
        }
        std::sort(l.begin(), l.end());
        return l;
    }
};

TEST_P(NumerotationAnnuelle, LaPieceDeResultatPrendLeNumeroSuivantEtLaSuiteResteSansTrou)
{
    company::PutPref(QStringLiteral("HECR"), GetParam() ? QStringLiteral("O") : QStringLiteral("N"));
    const long charges = ecrit(vb::DateSerial(2007, 5, 2), { { "601000000", 600 }, { "512000000", -600 } });
    const long produits = ecrit(vb::DateSerial(2007, 11, 3), { { "512000000", 1000 }, { "701000000", -1000 } });
    const long decembre = ecrit(vb::DateSerial(2007, 12, 20), { { "411000001", 80 }, { "701000000", -80 } });

    // The monthly closing through the end of N.
    const closing::ResultatValidation mensuelle = valide(QStringLiteral("OD"), 2007, 12);
    ASSERT_EQ(mensuelle.issue, closing::IssueValidation::Validee);
    EXPECT_EQ(identDGI(charges), 1);
    EXPECT_EQ(identDGI(produits), 2);
    EXPECT_EQ(identDGI(decembre), 3);

    // The result of N, in the journal closed through December.
    const closing::ResultatCalcul resultat = closing::CalculeResultat(parametresResultat());
    ASSERT_TRUE(resultat.fait) << textesBoites().join(u'|').toStdString();
    EXPECT_EQ(identDGI(resultat.piece), 4);
    EXPECT_EQ(vb::CLng(valeur(QStringLiteral("SELECT DernIdentDGI FROM DefSte"))), 4);

    // The year-end closing: the opening voucher of N+1 is not numbered until its month is closed.
    const closing::ResultatReport report = reporte();
    ASSERT_EQ(report.issue, closing::IssueReport::Termine);
    ASSERT_NE(report.piece, 0);
    EXPECT_EQ(identDGI(report.piece), 0);
    const long janvier = ecrit(vb::DateSerial(2008, 1, 15), { { "512000000", 5 }, { "101000000", -5 } });
    const closing::ResultatValidation suivante = valide(QStringLiteral("OD"), 2008, 1);
    ASSERT_EQ(suivante.issue, closing::IssueValidation::Validee);
    EXPECT_EQ(suivante.premierNumero, 5);
    EXPECT_EQ(identDGI(report.piece), 5);
    EXPECT_EQ(identDGI(janvier), 6);
    EXPECT_EQ(numeros(), QList<long>({ 1, 2, 3, 4, 5, 6 }).mid(GetParam() ? 0 : 4)) << "no number skipped nor given twice";
}

INSTANTIATE_TEST_SUITE_P(Historique, NumerotationAnnuelle, ::testing::Bool(),
    [](const ::testing::TestParamInfo<bool>& i) { return std::string(i.param ? "Gardee" : "Supprimee"); });

} // namespace
