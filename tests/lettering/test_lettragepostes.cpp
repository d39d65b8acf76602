// Several workstations lettering at once, each its own customers: every set gets a code of its
// own, no code is handed out twice, and every lettered set of an account balances. A workstation
// reading meanwhile sees each batch of pairs lettered whole or not at all.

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

// Two workstations letter 150 pairs each on their own customer while this one reads the lines
// over and over: what it reads never holds a code on a single line or an unbalanced set, each
// account shows whole batches (none, the first 100 pairs, all 150), and in the end every pair is
// lettered under a code of its own.
TEST_F(LettragePostes, UnPosteQuiLitPendantLeLettrageNeVoitJamaisUnePaireAMoitieLettree)
{
    constexpr int kPaires = 150;
    const QStringList comptes { QStringLiteral("411000001"), QStringLiteral("411000002") };
    for (const QString& c : comptes)
        for (int i = 0; i < kPaires; ++i) {
            ecriture(c, 10 + i);
            ecriture(c, -(10 + i), kDate, QStringLiteral("R1"), QStringLiteral("BQ"));
        }
    std::vector<std::unique_ptr<vztest::ProcessusAide>> postes;
    for (const QString& c : comptes) {
        postes.push_back(std::make_unique<vztest::ProcessusAide>(
            QStringLiteral("vz_lettering_aide"), QStringList { racine(), donneesWin(), c }));
        ASSERT_TRUE(postes.back()->attend(QStringLiteral("pret")));
    }
    for (auto& p : postes)
        p->ecrit(QStringLiteral("go"));

    const QSet<long> etatsPermis { 0, 2 * 100, 2 * kPaires };
    QStringList reponses(postes.size());
    const auto lit = [&] {
        for (const QString& c : comptes) {
            const QString surLeCompte = QStringLiteral("Ecritures WHERE Compte = '") + c + QStringLiteral("' AND CarLett <> ''");
            const long lettrees = nombre(surLeCompte);
            EXPECT_TRUE(etatsPermis.contains(lettrees)) << c.toStdString() << " : " << lettrees << " lignes lettrées";
            EXPECT_EQ(nombre(QStringLiteral("(SELECT CarLett FROM ") + surLeCompte
                          + QStringLiteral(" GROUP BY CarLett HAVING Count(*) <> 2)")),
                0)
                << c.toStdString();
            EXPECT_EQ(ensemblesDesequilibres(c), 0) << c.toStdString();
        }
    };
    for (bool enCours = true; enCours;) {
        lit();
        enCours = false;
        for (size_t i = 0; i < postes.size(); ++i) {
            QProcess& p = postes.at(i)->processus();
            if (reponses.at(i).isEmpty() && (p.canReadLine() || p.waitForReadyRead(0)) && p.canReadLine())
                reponses[i] = QString::fromUtf8(p.readLine()).trimmed();
            if (reponses.at(i).isEmpty()) {
                enCours = p.state() != QProcess::NotRunning;
                if (!enCours) break;
            }
        }
    }
    lit();
    for (size_t i = 0; i < postes.size(); ++i) {
        EXPECT_EQ(reponses.at(i), QStringLiteral("fini %1 0").arg(kPaires)) << postes.at(i)->erreurs().toStdString();
        postes.at(i)->fermeEntree();
        EXPECT_EQ(postes.at(i)->attendFin(), 0);
    }
    EXPECT_EQ(nombre(QStringLiteral("Ecritures WHERE CarLett = '' AND Compte LIKE '411*'")), 0);
    EXPECT_EQ(vb::CLng(valeur(QStringLiteral("SELECT Count(*) FROM (SELECT DISTINCT CarLett FROM Ecritures WHERE CarLett <> '')"))),
        2 * kPaires);
}

} // namespace
