#pragma once
// The company SOC1 of the entry's tests with a sales journal VE and its accounts, and what the
// book checks read back: every stored total, as text, to compare before and after.

#include "consult/controle.h"
#include "tests/entry/societe_ecritures.h"

class SocieteControle : public SocieteEcritures
{
protected:
    void SetUp() override
    {
        SocieteEcritures::SetUp();
        plan();
        execute(QStringLiteral("INSERT INTO DefSte (Nom) VALUES ('Société 1')"));
    }

    // Every stored total: accounts, journals, headers, one row each.
    QStringList cumuls()
    {
        QStringList l;
        const auto lit = [&](const QString& sql) {
            dao::Recordset rs = db().OpenRecordset(sql, dao::dbOpenSnapshot);
            while (!rs.Eof()) {
                QStringList champs;
                for (int i = 0; i < rs.fields().Count(); ++i)
                    champs << vb::CStr(rs(i).Value());
                l << champs.join(u'|');
                rs.MoveNext();
            }
            rs.Close();
        };
        lit(QStringLiteral(
            "SELECT Compte, Nom, DebitN, CreditN, DebitN1, CreditN1 FROM PlanCP ORDER BY Compte"));
        lit(QStringLiteral(
            "SELECT Code, Nom, TotDebN, TotCredN, TotDebN1, TotCredN1 FROM Journaux ORDER BY Code"));
        lit(QStringLiteral("SELECT Piece, Debit, Credit FROM EcrEnt ORDER BY Piece"));
        return l;
    }

    // Spoils every stored total, as a crash in the middle of a write would.
    void abimeCumuls()
    {
        execute(QStringLiteral("UPDATE PlanCP SET DebitN = DebitN + 7, CreditN1 = 3"));
        execute(QStringLiteral("UPDATE Journaux SET TotDebN = 1, TotCredN1 = TotCredN1 + 2"));
        execute(QStringLiteral("UPDATE EcrEnt SET Debit = Debit * 2"));
    }

    // A line written straight into Ecritures, bypassing the writers.
    void ligneBrute(long piece, const QString& compte, const QString& journal, double montant, int sens,
        const QString& date = QStringLiteral("#6/1/2007#"), const QString& reference = QStringLiteral("R1"))
    {
        static int ligne = 0;
        execute(QStringLiteral(
            "INSERT INTO Ecritures (Piece, Ligne, [Date], Journal, Compte, Reference, Montant, "
            "Sens, Signe) VALUES (%1, '%2', %3, %4, %5, '%6', %7, %8, 1)")
                    .arg(piece)
                    .arg(QString::number(++ligne % 1000).rightJustified(3, u'0'), date,
                        journal.isNull() ? QStringLiteral("Null") : u'\'' + journal + u'\'',
                        compte.isNull() ? QStringLiteral("Null") : u'\'' + compte + u'\'', reference)
                    .arg(montant)
                    .arg(sens));
    }
};
