#pragma once
// A company SOC1 (fiscal years 2007 and 2008, today 20/03/2008) with a purchase journal AC, a bank
// journal BQ and a sales journal VT, and vouchers made in a line each (header totals only, or
// through the voucher writers when the lines matter).

#include "closing/cloture.h"
#include "platform/vb/format.h"
#include "tests/entry/societe_ecritures.h"

class SocieteCloture : public SocieteEcritures
{
protected:
    void SetUp() override
    {
        SocieteEcritures::SetUp();
        journal(QStringLiteral("AC"), QStringLiteral("A"));
        journal(QStringLiteral("BQ"), QStringLiteral("T"));
        journal(QStringLiteral("VT"), QStringLiteral("V"));
        for (const char* c : { "401000", "411000", "512000", "607000", "706000" })
            compte(QString::fromLatin1(c));
        execute(QStringLiteral("UPDATE Journaux SET CmptSold = '512000' WHERE Code = 'BQ'"));
        execute(QStringLiteral("INSERT INTO DefSte (Nom) VALUES ('Société 1')"));
    }

    // A voucher header of `table` (EcrEnt or HEcrEnt) dated d/m/y; its number.
    long piece(const QString& journal, int jour, int mois, int annee, double debit = 100, double credit = 100,
        int etat = 1, long identDGI = 0, const QString& note = QString(), const QString& table = QStringLiteral("EcrEnt"))
    {
        const long n = ++m_derniere;
        execute(QStringLiteral("INSERT INTO %1 (Piece, Journal, [Date], Etat, Edit, Debit, Credit, IdentDGI, Note) "
                               "VALUES (%2, '%3', #%4/%5/%6#, %7, 1, %8, %9, %10, '%11')")
                    .arg(table)
                    .arg(n)
                    .arg(journal)
                    .arg(mois)
                    .arg(jour)
                    .arg(annee)
                    .arg(etat)
                    .arg(debit)
                    .arg(credit)
                    .arg(identDGI)
                    .arg(note));
        return n;
    }

    long identDGI(long piece) { return vb::CLng(valeur(QStringLiteral("SELECT IdentDGI FROM EcrEnt WHERE Piece = ") + QString::number(piece))); }
    int etat(long piece) { return vb::CLng(valeur(QStringLiteral("SELECT Etat FROM EcrEnt WHERE Piece = ") + QString::number(piece))); }
    vb::Variant dernMoisClot(const QString& code)
    {
        return valeur(QStringLiteral("SELECT DernMoisClot FROM Journaux WHERE Code = '") + code + QStringLiteral("'"));
    }

    // Validates the journal through the end of that month from its closable period.
    closing::ResultatValidation valide(const QString& code, int annee, int mois, closing::SuiviValidation* suivi = nullptr)
    {
        const closing::Periode p = closing::PeriodeCloturable(dernMoisClot(code), vb::Variant(vb::DateSerial(annee, mois, 1)));
        return closing::ValideJournal(code, p.debut, p.fin, suivi);
    }

    // The state of every voucher header: piece, state, number, printed mark.
    QStringList entetes()
    {
        QStringList l;
        dao::Recordset rs = db().OpenRecordset(
            QStringLiteral("SELECT Piece, Etat, IdentDGI, Edit FROM EcrEnt ORDER BY Piece"), dao::dbOpenSnapshot);
        while (!rs.Eof()) {
            l << QStringLiteral("%1:%2:%3:%4")
                     .arg(vb::CLng(rs(QStringLiteral("Piece")).Value()))
                     .arg(vb::CLng(rs(QStringLiteral("Etat")).Value()))
                     .arg(vb::CLng(rs(QStringLiteral("IdentDGI")).Value()))
                     .arg(vb::CLng(rs(QStringLiteral("Edit")).Value()));
            rs.MoveNext();
        }
        rs.Close();
        return l;
    }

private:
    long m_derniere = 0;
};
