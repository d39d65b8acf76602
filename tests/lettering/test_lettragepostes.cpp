// Several workstations lettering at once, each its own customers: every set gets a code of its
// own, no code is handed out twice, and every lettered set of an account balances.

#include "tests/lettering/societe_lettrage.h"

#include <QSet>

namespace {

using LettragePostes = SocieteLettrage;

TEST_F(LettragePostes, DeuxPostesLettrantChacunSesComptesPrennentDesCodesDistincts)
{
    constexpr int kPaires = 40;
    // 411000001 for the first workstation, 411000002 and the supplier for the second.
    const QStringList comptes { QStringLiteral("411000001"), QStringLiteral("411000002"), QStringLiteral("401000001") };
    for (const QString& c : comptes)
        for (int i = 0; i < kPaires; ++i) {
            ecriture(c, 10 + i);
            ecriture(c, -(10 + i), kDate, QStringLiteral("R1"), QStringLiteral("BQ"));
        }
    core::base().DbDossier.Close();
    core::base().DbDossier = dao::Database();
    const QStringList parPoste[] = { { comptes.at(0) }, { comptes.at(1), comptes.at(2) } };
    std::vector<std::unique_ptr<vztest::ProcessusAide>> postes;
    for (const QStringList& siens : parPoste) {
        postes.push_back(std::make_unique<vztest::ProcessusAide>(
            QStringLiteral("vz_lettering_aide"), QStringList { racine(), donneesWin() } + siens));
        ASSERT_TRUE(postes.back()->attend(QStringLiteral("pret")));
    }
    for (auto& p : postes)
        p->ecrit(QStringLiteral("go"));
    EXPECT_EQ(postes.at(0)->lit(300000), QStringLiteral("fini %1 0").arg(kPaires)) << postes.at(0)->erreurs().toStdString();
    EXPECT_EQ(postes.at(1)->lit(300000), QStringLiteral("fini %1 0").arg(2 * kPaires)) << postes.at(1)->erreurs().toStdString();
    for (auto& p : postes) {
        p->fermeEntree();
        EXPECT_EQ(p->attendFin(), 0);
    }
    ouvreSociete();

    EXPECT_EQ(nombre(QStringLiteral("Ecritures WHERE CarLett = '' AND Compte LIKE '4*'")), 0);
    // Each code is on the two lines of one pair only, whatever the account.
    QSet<QString> codes;
    dao::Recordset rs = db().OpenRecordset(
        QStringLiteral("SELECT CarLett, Count(*) AS N, Min(Compte) AS C1, Max(Compte) AS C2 FROM Ecritures "
                       "WHERE CarLett <> '' GROUP BY CarLett"),
        dao::dbOpenSnapshot);
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString code = vb::CStr(rs(QStringLiteral("CarLett")).Value());
        codes.insert(code);
        EXPECT_EQ(vb::CLng(rs(QStringLiteral("N")).Value()), 2) << code.toStdString();
        EXPECT_EQ(vb::CStr(rs(QStringLiteral("C1")).Value()), vb::CStr(rs(QStringLiteral("C2")).Value())) << code.toStdString();
    }
    rs.Close();
    EXPECT_EQ(codes.size(), 3 * kPaires);
    for (const QString& c : comptes)
        EXPECT_EQ(ensemblesDesequilibres(c), 0) << c.toStdString();
    // The last code handed out is the highest: the sequence went on without going back.
    EXPECT_EQ(dernierCode(), vb::CStr(valeur(QStringLiteral("SELECT Max(CarLett) FROM Ecritures"))));
}

} // namespace
