#pragma once
// The company SOC1 of the server's tests (fiscal years 01/01/2007 to 31/12/2008, today
// 20/03/2008) with a few journals and accounts for voucher entry: VT sales (numbered "A", last
// reference FA0099, suspense account 471000), BQ bank (treasury account 512000), OD manual, and
// voucher headers to open.

#include "platform/vb/dates.h"
#include "tests/server/societe_serveur.h"

class SocieteSaisie : public SocieteServeur
{
protected:
    void SetUp() override
    {
        SocieteServeur::SetUp();
        compte(QStringLiteral("411000"), QStringLiteral("Clients"));
        compte(QStringLiteral("512000"), QStringLiteral("Banque"), QStringLiteral("DebitN, CreditN1"),
            QStringLiteral("1500, 250.5"));
        compte(QStringLiteral("706000"), QStringLiteral("Ventes"));
        journal(QStringLiteral("VT"), QStringLiteral("V"), QStringLiteral("NumAuto, NumPiece, CmptAtt, Cmpt1, Cmpt3"),
            QStringLiteral("'A', 'FA0099', '471000', '411000', '706000'"));
        journal(QStringLiteral("BQ"), QStringLiteral("T"), QStringLiteral("NumAuto, cmptsold"), QStringLiteral("'S', '512000'"));
        journal(QStringLiteral("OD"), QStringLiteral("D"), QStringLiteral("NumAuto, NumPiece"), QStringLiteral("'M', '12'"));
    }

    void entete(long piece, const QString& journal, int etat = 1, bool report = false,
        const QString& declaration = QString())
    {
        execute(QStringLiteral("INSERT INTO EcrEnt (Piece, Journal, [Date], Devise, Etat, FlReport, DeclarationTVA, "
                               "LibPiece) VALUES (%1, '%2', #03/05/2008#, 'E', %3, %4, '%5', 'Facture Dupont')")
                    .arg(piece)
                    .arg(journal)
                    .arg(etat)
                    .arg(report ? QStringLiteral("True") : QStringLiteral("False"), declaration));
    }
    void clotureJournal(const QString& code, int annee, int mois)
    {
        execute(QStringLiteral("UPDATE Journaux SET DernMoisClot = #%1/%2/%3# WHERE Code = '%4'")
                    .arg(mois)
                    .arg(vb::Day(vb::Variant(vb::DateSerial(annee, mois + 1, 0))))
                    .arg(annee)
                    .arg(code));
    }
};
