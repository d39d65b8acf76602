#pragma once
// A company SOC1 at the end of fiscal year 2007 (N 2007, N+1 2008, both in DefSte and Exercices,
// two decimals, in euro), with an OD journal OD and a chart of balance-sheet and income-statement
// accounts; vouchers written through the voucher writers.

#include "closing/report.h"
#include "closing/resultat.h"
#include "session/exercices.h"
#include "session/societe.h"
#include "tests/closing/societe_cloture.h"

class SocieteExercice : public SocieteCloture
{
protected:
    // A message as its box shows it: without its "!#" or "?#" head, "@" breaking the lines.
    static QString vu(const QString& message)
    {
        QString t = message;
        if (t.size() > 1 && t.at(1) == u'#') t = t.mid(2);
        return t.replace(u'@', u'\n');
    }

    void SetUp() override
    {
        SocieteCloture::SetUp();
        journal(QStringLiteral("OD"), QStringLiteral("D"), QStringLiteral("M"));
        for (const char* c : { "101000000", "120000000", "129000000", "411000001", "401000001", "512000000",
                 "601000000", "701000000" })
            compte(QString::fromLatin1(c));
        execute(QStringLiteral("UPDATE DefSte SET DatDebN = #1/1/2007#, DatFinN = #12/31/2007#, [DatDebN+1] = #1/1/2008#, "
                               "[DatFinN+1] = #12/31/2008#, NbreDec = 2, Monnaie = 'E', ExerEnCours = 1"));
        session::SynchroniseExercices();
        session::ChargeDatesDossier();
    }

    // The result of 2007 in OD, to the profit account 120000000 or the loss account 129000000.
    static closing::ParametresResultat parametresResultat()
    {
        closing::ParametresResultat p;
        p.journal = QStringLiteral("OD");
        p.reference = QStringLiteral("RES");
        p.date = vb::Variant(vb::DateSerial(2007, 12, 31));
        p.libelle = QStringLiteral("Régularisation de gestion");
        p.compteBenefice = QStringLiteral("120000000");
        p.comptePerte = QStringLiteral("129000000");
        return p;
    }

    // A voucher of OD at that date with lines (account, amount: positive debit, negative credit).
    long ecrit(const vb::DateVB& date, const QList<QPair<QString, double>>& lignes,
        const QString& journal = QStringLiteral("OD"))
    {
        entry::EntetePiece e = entete(journal, vb::Variant(date));
        QList<entry::LigneEcriture> l;
        for (const auto& [compte, montant] : lignes)
            l << ligne(compte, montant, QStringLiteral("R") + compte.left(3));
        EXPECT_TRUE(entry::EcritPiece(e, l));
        return e.Piece;
    }
    // Marks the lines of `compte` in that voucher lettered or pointed.
    void marque(long piece, const QString& compte, const QString& champ, const QString& code)
    {
        execute(QStringLiteral("UPDATE Ecritures SET %1 = '%2' WHERE Piece = %3 AND Compte = '%4'")
                    .arg(champ, code)
                    .arg(piece)
                    .arg(compte));
    }

    closing::ResultatReport reporte(bool simulation = false, closing::SuiviReport* suivi = nullptr,
        const vb::DateVB& fin = vb::DateSerial(2008, 12, 31))
    {
        closing::ParametresReport p;
        p.journal = QStringLiteral("OD");
        p.simulation = simulation;
        p.debut = vb::Variant(vb::DateSerial(2008, 1, 1));
        p.fin = vb::Variant(fin);
        p.reference = QStringLiteral("RAN");
        p.euro = 0;
        return closing::ReportAnouveau(p, suivi);
    }

    // The lines of a voucher: account, side, amount, label, reference, CarLett, CarRap, FlReport.
    QStringList lignesPiece(long piece, const QString& table = QStringLiteral("Ecritures"))
    {
        QStringList l;
        dao::Recordset rs = db().OpenRecordset(QStringLiteral("SELECT * FROM ") + table
                + QStringLiteral(" WHERE Piece = ") + QString::number(piece) + QStringLiteral(" ORDER BY Ligne"),
            dao::dbOpenSnapshot);
        while (!rs.Eof()) {
            const auto t = [&rs](const char* c) { return core::EstVide(rs(QString::fromLatin1(c)).Value()) ? QString() : vb::CStr(rs(QString::fromLatin1(c)).Value()); };
            l << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8")
                     .arg(t("Compte"), vb::CLng(rs(QStringLiteral("Sens")).Value()) == 1 ? QStringLiteral("D") : QStringLiteral("C"))
                     .arg(core::ValNum(rs(QStringLiteral("Montant")).Value()), 0, 'f', 2)
                     .arg(t("LibManu").trimmed().isEmpty() ? QStringLiteral("-") : QString(u'"' + t("LibManu") + u'"'),
                         t("Reference").isEmpty() ? QStringLiteral("-") : t("Reference"),
                         t("CarLett").isEmpty() ? QStringLiteral("-") : t("CarLett"),
                         t("CarRap").isEmpty() ? QStringLiteral("-") : t("CarRap"))
                     .arg(vb::CLng(rs(QStringLiteral("FlReport")).Value()));
            rs.MoveNext();
        }
        rs.Close();
        return l;
    }

    // Every row of a table in a stable text, to compare a company before and after.
    QStringList contenu(const QString& table, const QString& ordre)
    {
        QStringList l;
        dao::Recordset rs = db().OpenRecordset(
            QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" ORDER BY ") + ordre, dao::dbOpenSnapshot);
        while (!rs.Eof()) {
            QStringList champs;
            for (int i = 0; i < rs.fields().Count(); ++i) {
                const vb::Variant v = rs.fields()(i).Value();
                champs << (core::EstVide(v) ? QStringLiteral("·") : vb::CStr(v));
            }
            l << champs.join(u'|');
            rs.MoveNext();
        }
        rs.Close();
        return l;
    }
    QStringList societe()
    {
        return contenu(QStringLiteral("EcrEnt"), QStringLiteral("Piece")) + contenu(QStringLiteral("Ecritures"), QStringLiteral("Numero"))
            + contenu(QStringLiteral("HEcrEnt"), QStringLiteral("Piece")) + contenu(QStringLiteral("HEcritures"), QStringLiteral("Numero"))
            + contenu(QStringLiteral("PlanCP"), QStringLiteral("Compte")) + contenu(QStringLiteral("Journaux"), QStringLiteral("Code"))
            + contenu(QStringLiteral("DefSte"), QStringLiteral("Nom")) + contenu(QStringLiteral("Exercices"), QStringLiteral("Code"))
            + contenu(QStringLiteral("EcrAna"), QStringLiteral("NumEcr"));
    }
};
