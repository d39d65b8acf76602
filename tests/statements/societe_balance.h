#pragma once
// A company whose March 2008 holds a few vouchers of each kind the balances tell apart: validated
// sales, bank and purchase vouchers, a carry-forward voucher, a draft voucher alone on its
// account, a February voucher before the period, and accounts never moved.
//
//   account  March validated         other lines
//   101000   -                       C 500 on 15/02 (validated)
//   401000   C 50, C 30 (carry)      C 10 draft
//   411000   D 120, C 120            -
//   411100   D 30 (carry-forward)    -
//   445710   C 20                    -
//   512000   D 120                   D 500 on 15/02
//   607000   D 50                    -
//   622000   -                       D 10 draft
//   706000   C 100                   -
//   999000   -                       -

#include "tests/entry/societe_ecritures.h"

class SocieteBalance : public SocieteEcritures
{
protected:
    void SetUp() override
    {
        SocieteEcritures::SetUp();
        journal(QStringLiteral("VE"));
        journal(QStringLiteral("BQ"), QStringLiteral("T"));
        journal(QStringLiteral("AC"), QStringLiteral("A"));
        journal(QStringLiteral("AN"), QStringLiteral("O"));
        for (const char* c : { "101000", "401000", "411000", "411100", "445710", "512000", "607000", "622000", "706000", "999000" })
            compte(QString::fromLatin1(c));
        piece(QStringLiteral("VE"), 5, { { "411000", 120 }, { "706000", -100 }, { "445710", -20 } });
        piece(QStringLiteral("BQ"), 10, { { "512000", 120 }, { "411000", -120 } });
        piece(QStringLiteral("AC"), 15, { { "607000", 50 }, { "401000", -50 } });
        piece(QStringLiteral("AN"), 1, { { "411100", 30 }, { "401000", -30 } }, entry::EtatValide, true);
        piece(QStringLiteral("AC"), 20, { { "622000", 10 }, { "401000", -10 } }, entry::EtatBrouillard);
        piece(QStringLiteral("BQ"), 15, { { "512000", 500 }, { "101000", -500 } }, entry::EtatValide, false, 2);
    }

    static constexpr int MarqueLigneReport = 2;

    struct Ligne
    {
        const char* compte;
        double montant;
    };
    long piece(const QString& code, int jour, const QList<Ligne>& lignes, int etat = entry::EtatValide, bool report = false,
        int mois = 3)
    {
        entry::EntetePiece e = entete(code, vb::Variant(vb::DateSerial(2008, mois, jour)));
        e.Etat = vb::Variant(etat);
        if (report) e.FlReport = vb::Variant(true);
        QList<entry::LigneEcriture> l;
        for (const Ligne& x : lignes) {
            entry::LigneEcriture le = ligne(QString::fromLatin1(x.compte), x.montant);
            if (report) le.FlReport = vb::Variant(MarqueLigneReport);
            l << le;
        }
        EXPECT_TRUE(entry::EcritPiece(e, l));
        // The voucher writer keeps new vouchers as drafts: the state asked is set afterwards.
        execute(QStringLiteral("UPDATE EcrEnt SET Etat = %1 WHERE Piece = %2").arg(etat).arg(e.Piece));
        // As the carry-forward writes them: the header True (-1), its lines 2.
        if (report) {
            execute(QStringLiteral("UPDATE EcrEnt SET FlReport = True WHERE Piece = %1").arg(e.Piece));
            execute(QStringLiteral("UPDATE Ecritures SET FlReport = %1 WHERE Piece = %2")
                        .arg(MarqueLigneReport)
                        .arg(e.Piece));
        }
        return e.Piece;
    }

    // Account -> "debit/credit" of the rows of a query, in its order.
    QList<QPair<QString, QString>> lignesBalance(const QString& sql)
    {
        QList<QPair<QString, QString>> l;
        dao::Recordset rs = db().OpenRecordset(sql, dao::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext())
            l << qMakePair(vb::CStr(rs(QStringLiteral("Compte")).Value()),
                QStringLiteral("%1/%2")
                    .arg(core::ValNum(rs(QStringLiteral("Debit")).Value()))
                    .arg(core::ValNum(rs(QStringLiteral("Credit")).Value())));
        rs.Close();
        return l;
    }
};
