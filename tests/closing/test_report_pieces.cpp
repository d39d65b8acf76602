// A carry-forward with more open lines than one voucher holds: the opening entries fill vouchers
// numbered one after the other, each balanced, and the new year opens on the old year's balances.

#include "closing/report.h"
#include "entry/ecritures.h"
#include "platform/dao/dao.h"
#include "tests/closing/societe_exercice.h"

#include <gtest/gtest.h>

namespace {

class ReportEnPlusieursPieces : public SocieteExercice
{
protected:
    // Each account's balance (debit less credit) over the lines of a period.
    QMap<QString, qint64> soldes(const QString& periode)
    {
        QMap<QString, qint64> m;
        dao::Recordset rs = db().OpenRecordset(QStringLiteral("SELECT Compte, Sum(Sens * Nz(Signe, 1) * Montant) AS S FROM Ecritures "
                                                              "WHERE [Date] Between ")
                + periode + QStringLiteral(" GROUP BY Compte"),
            dao::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext()) {
            const qint64 centimes = qRound64(core::ValNum(rs(QStringLiteral("S")).Value()) * 100);
            if (centimes != 0) m.insert(vb::CStr(rs(QStringLiteral("Compte")).Value()), centimes);
        }
        rs.Close();
        return m;
    }
};

TEST_F(ReportEnPlusieursPieces, CinquanteMilleLignesOuvertesOuvrentLAnneeSurLesSoldesDeLAncienne)
{
    // 1,000 vouchers of 2007, each with 25 open lines on the customer, 25 on the supplier (both
    // carried line by line) and the bank balancing them: 50,000 open lines.
    execute(QStringLiteral("UPDATE PlanCP SET FlRlet = True WHERE Compte IN ('411000001', '401000001')"));
    {
        dao::Workspace ws = dao::DBEngine().Workspaces(0);
        ws.BeginTrans();
        dao::Recordset ent = db().OpenRecordset(QStringLiteral("EcrEnt"), dao::dbOpenTable);
        dao::Recordset lig = db().OpenRecordset(QStringLiteral("Ecritures"), dao::dbOpenTable);
        for (int p = 1; p <= 1000; ++p) {
            const vb::Variant date(vb::DateSerial(2007, 1 + p % 12, 1 + p % 28));
            qint64 solde = 0;
            QString code;
            const auto ligne = [&](const QString& compte, qint64 centimes) {
                code = entry::CodeSuivant(code);
                lig.AddNew();
                lig(QStringLiteral("Piece")) = vb::Variant(p);
                lig(QStringLiteral("Ligne")) = code;
                lig(QStringLiteral("Journal")) = QStringLiteral("OD");
                lig(QStringLiteral("Date")) = date;
                lig(QStringLiteral("Compte")) = compte;
                lig(QStringLiteral("Montant")) = vb::Variant(vb::Currency::fromDouble(std::abs(centimes) / 100.0));
                lig(QStringLiteral("Sens")) = vb::Variant(static_cast<short>(centimes > 0 ? 1 : -1));
                lig(QStringLiteral("Signe")) = vb::Variant(static_cast<short>(1));
                lig(QStringLiteral("Reference")) = QStringLiteral("F%1").arg(p);
                lig.Update();
                solde += centimes;
            };
            for (int k = 0; k < 50; ++k)
                ligne(k % 2 ? QStringLiteral("401000001") : QStringLiteral("411000001"),
                    (k % 2 ? -1 : 1) * (100 + (p * 50 + k) % 9973));
            ligne(QStringLiteral("512000000"), -solde);
            ent.AddNew();
            ent(QStringLiteral("Piece")) = vb::Variant(p);
            ent(QStringLiteral("Journal")) = QStringLiteral("OD");
            ent(QStringLiteral("Date")) = date;
            ent(QStringLiteral("Etat")) = vb::Variant(static_cast<short>(2));
            ent.Update();
        }
        ent.Close();
        lig.Close();
        ws.CommitTrans();
    }
    const QMap<QString, qint64> avant = soldes(QStringLiteral("#1/1/2007# And #12/31/2007#"));
    const double numeroMax = core::ValNum(valeur(QStringLiteral("SELECT Max(Piece) FROM EcrEnt")));

    const closing::ResultatReport r = reporte();
    ASSERT_EQ(r.issue, closing::IssueReport::Termine);

    // Two vouchers numbered one after the other, the first full.
    ASSERT_EQ(r.pieces.size(), 2);
    EXPECT_EQ(r.piece, r.pieces.at(0));
    EXPECT_EQ(r.pieces.at(0), static_cast<long>(numeroMax) + 1);
    EXPECT_EQ(r.pieces.at(1), r.pieces.at(0) + 1);
    const auto nombre = [&](const QString& sql) { return static_cast<long>(core::ValNum(valeur(sql))); };
    const QString premiere = QString::number(r.pieces.at(0)), seconde = QString::number(r.pieces.at(1));
    EXPECT_EQ(nombre(QStringLiteral("SELECT Count(*) FROM Ecritures WHERE Piece = ") + premiere), entry::LignesMaxParPiece);
    EXPECT_EQ(nombre(QStringLiteral("SELECT Count(*) FROM Ecritures WHERE Piece = ") + seconde), 50001 + 2 - entry::LignesMaxParPiece);
    EXPECT_EQ(r.lignes, 50003);
    EXPECT_EQ(vb::CStr(valeur(QStringLiteral("SELECT Max(Ligne) FROM Ecritures WHERE Piece = ") + premiere)), QStringLiteral("ZZZ"));

    // Each voucher balanced, its header holding its lines' totals, both alike in journal, date and marks.
    for (long piece : r.pieces) {
        const QString p = QString::number(piece);
        SCOPED_TRACE(p.toStdString());
        const double debit = entete(piece, QStringLiteral("Debit"));
        EXPECT_GT(debit, 0);
        EXPECT_EQ(debit, entete(piece, QStringLiteral("Credit")));
        EXPECT_DOUBLE_EQ(debit, core::ValNum(valeur(QStringLiteral("SELECT Sum(Montant) FROM Ecritures WHERE Sens = 1 AND Piece = ") + p)));
        EXPECT_EQ(vb::CStr(valeur(QStringLiteral("SELECT Journal & '|' & Format([Date], 'dd/mm/yyyy') & '|' & FlReport & '|' & Etat "
                                                 "FROM EcrEnt WHERE Piece = ") + p)),
            QStringLiteral("OD|01/01/2008|-1|1"));
        EXPECT_EQ(nombre(QStringLiteral("SELECT Count(*) FROM Ecritures WHERE (FlReport <> 2 OR Journal <> 'OD' OR [Date] <> #1/1/2008#) "
                                        "AND Piece = ") + p),
            0);
    }
    // The voucher's balance crosses over on one account, as a settled pair.
    EXPECT_EQ(nombre(QStringLiteral("SELECT Count(*) FROM Ecritures WHERE LibManu = 'Report à nouveau (suite)' AND CarLett = '***' "
                                    "AND CarRap = '***'")),
        2);
    EXPECT_EQ(nombre(QStringLiteral("SELECT Count(*) FROM Ecritures WHERE LibManu = 'Report à nouveau (suite)' AND Piece = ") + premiere
                  + QStringLiteral(" AND Compte & '|' & Montant & '|' & -Sens IN (SELECT Compte & '|' & Montant & '|' & Sens FROM "
                                   "Ecritures WHERE LibManu = 'Report à nouveau (suite)' AND Piece = ")
                  + seconde + QStringLiteral(")")),
        1);

    // The new year opens on the old year's balances, account by account, in its lines and in the
    // chart's totals; the open items stay open one by one.
    EXPECT_EQ(soldes(QStringLiteral("#1/1/2008# And #12/31/2008#")), avant);
    for (auto it = avant.cbegin(); it != avant.cend(); ++it)
        EXPECT_EQ(qRound64(core::ValNum(valeur(QStringLiteral("SELECT DebitN - CreditN FROM PlanCP WHERE Compte = '") + it.key()
                               + QStringLiteral("'"))) * 100),
            it.value())
            << it.key().toStdString();
    EXPECT_EQ(nombre(QStringLiteral("SELECT Count(*) FROM Ecritures WHERE Nz(CarLett, '') = '' AND Compte IN ('411000001', '401000001')")),
        50000);
    EXPECT_EQ(nombre(QStringLiteral("SELECT Count(*) FROM Ecritures WHERE [Date] < #1/1/2008#")), 0);
}

} // namespace
