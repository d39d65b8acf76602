#pragma once
// A company with a purchase journal AC, an analytic account 601000 and a voucher of 10/05/2007
// whose charge line is distributed on posts A1 and A2 (tied analytic lines), for the analytic
// entry and deletion tests.

#include "analytic/lignesana.h"
#include "tests/entry/societe_ecritures.h"

#include <gtest/gtest.h>

class SocieteAnalytique : public SocieteEcritures
{
protected:
    void SetUp() override
    {
        SocieteEcritures::SetUp();
        plan();
        journal(QStringLiteral("AC"), QStringLiteral("A"));
        compte(QStringLiteral("601000"), QStringLiteral("FlCAna"), QStringLiteral("True"));
        compte(QStringLiteral("701000"), QStringLiteral("FlCAna"), QStringLiteral("True"));
        piece = nouvellePiece(vb::DateSerial(2007, 5, 10), &charge);
        ASSERT_TRUE(analytic::LignesAna::EcritRepartition(
            charge, { { QStringLiteral("A1"), 120 }, { QStringLiteral("A2"), 80 } }));
    }
    // A voucher of 200 on 601000 against 401000; its charge line in `ligneCharge`.
    long nouvellePiece(const vb::DateVB& date, long* ligneCharge)
    {
        entry::EntetePiece e = entete(QStringLiteral("AC"), vb::Variant(date));
        QList<entry::LigneEcriture> l { ligne(QStringLiteral("601000"), 200, QStringLiteral("F12")),
            ligne(QStringLiteral("401000"), -200, QStringLiteral("F12")) };
        EXPECT_TRUE(entry::EcritPiece(e, l));
        *ligneCharge = l.at(0).Numero;
        return e.Piece;
    }
    // A free line written as the database holds it.
    void ligneLibre(const QString& poste, const QString& date, double montant, int sens = 1,
        const QString& journal = QStringLiteral("AC"))
    {
        static int lig = 100;
        execute(QStringLiteral("INSERT INTO EcrAna (NumEcr, Lig, Code, Montant, Sens, Signe, [Date], Journal, "
                               "Compte) VALUES (0, %1, '%2', %3, %4, 1, #%5#, '%6', '601000')")
                    .arg(++lig)
                    .arg(poste)
                    .arg(montant)
                    .arg(sens)
                    .arg(date, journal));
    }
    bool flAna(long numero)
    {
        analytic::LigneComptable l;
        EXPECT_TRUE(analytic::LignesAna::LitLigne(numero, l));
        return l.FlAna;
    }
    // "code:signed amount" of the rows matching the condition, by Numero.
    QStringList lignesAna(const QString& condition = QStringLiteral("1 = 1"))
    {
        QStringList r;
        dao::Recordset rs = db().OpenRecordset(
            QStringLiteral("SELECT Code, Sens, Signe, Montant, NumEcr FROM EcrAna WHERE ") + condition
                + QStringLiteral(" ORDER BY Numero"),
            dao::dbOpenSnapshot);
        while (!rs.Eof()) {
            const double m = vb::CLng(rs(QStringLiteral("Sens")).Value()) * vb::CLng(rs(QStringLiteral("Signe")).Value())
                * core::ValNum(rs(QStringLiteral("Montant")).Value());
            r << QStringLiteral("%1:%2%3")
                     .arg(vb::CStr(rs(QStringLiteral("Code")).Value()).trimmed())
                     .arg(m, 0, 'f', 2)
                     .arg(vb::CLng(rs(QStringLiteral("NumEcr")).Value()) == 0 ? QString() : QStringLiteral("*"));
            rs.MoveNext();
        }
        rs.Close();
        return r;
    }
    long piece = 0, charge = 0;
};
