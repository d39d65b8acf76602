#pragma once
// A company SOC1 that keeps the VAT-on-encashment register: the sales journal VE, the purchases
// journal AC and the bank BQ; the customer 411000001 and the supplier 401000001; the encashment
// VAT accounts 445710 (19.6 %), 445720 (20 %) and 445700 (rate 0), the debit VAT account
// 445790 (no encashment), the product 706000 and the bank 512000.

#include "tests/entry/societe_ecritures.h"

class SocieteRegistre : public SocieteEcritures
{
protected:
    void SetUp() override
    {
        SocieteEcritures::SetUp();
        journal(QStringLiteral("VE"), QStringLiteral("V"), QStringLiteral("M"));
        journal(QStringLiteral("AC"), QStringLiteral("A"), QStringLiteral("M"));
        journal(QStringLiteral("BQ"), QStringLiteral("T"), QStringLiteral("M"));
        for (const char* c : { "411000001", "401000001" })
            compte(QString::fromLatin1(c), QStringLiteral("FlCLet"), QStringLiteral("True"));
        compte(QStringLiteral("445710"), QStringLiteral("FlCenc, TxTVA"), QStringLiteral("True, 19.6"));
        compte(QStringLiteral("445720"), QStringLiteral("FlCenc, TxTVA"), QStringLiteral("True, 20"));
        compte(QStringLiteral("445700"), QStringLiteral("FlCenc, TxTVA"), QStringLiteral("True, 0"));
        compte(QStringLiteral("445790"), QStringLiteral("TxTVA"), QStringLiteral("19.6"));
        compte(QStringLiteral("706000"));
        compte(QStringLiteral("512000"));
    }

    // A voucher of the lines (account, amount: positive debit) in `code`; the Numero of each line.
    QList<long> piece(const QString& code, const QList<QPair<const char*, double>>& lignes,
        const QString& reference = QStringLiteral("F1"), const vb::Variant& date = vb::DateSerial(2008, 2, 10))
    {
        entry::EntetePiece e = entete(code, date);
        QList<entry::LigneEcriture> l;
        for (const auto& [c, m] : lignes) l << ligne(QString::fromLatin1(c), m, reference);
        EXPECT_TRUE(entry::EcritPiece(e, l));
        QList<long> numeros;
        for (const entry::LigneEcriture& x : l) numeros << x.Numero;
        return numeros;
    }
    long pieceDe(long numero)
    {
        return vb::CLng(valeur(QStringLiteral("SELECT Piece FROM Ecritures WHERE Numero = ") + QString::number(numero)));
    }
    // A sales invoice of 1196 (1000 + 196 of VAT on encashment) on the customer; its lines.
    QList<long> facture(const QString& reference = QStringLiteral("F1"))
    {
        return piece(QStringLiteral("VE"), { { "411000001", 1196 }, { "706000", -1000 }, { "445710", -196 } }, reference);
    }
    // A customer's payment of `montant` (credit of the customer when positive); its customer line.
    long reglement(double montant, const QString& reference = QStringLiteral("F1"))
    {
        return piece(QStringLiteral("BQ"), { { "411000001", -montant }, { "512000", montant } }, reference,
            vb::DateSerial(2008, 3, 5))
            .at(0);
    }
    void registre(long numero, const QString& compte, double montant, const QString& declaration = QString())
    {
        execute(QStringLiteral("INSERT INTO TVAEncaissement (NumeroEcriture, Compte, Montant, TypeDoc, DeclarationTVA) "
                               "VALUES (%1, '%2', %3, 'F', '%4')")
                    .arg(numero)
                    .arg(compte)
                    .arg(montant)
                    .arg(declaration));
    }
    long lignesRegistre(long numero)
    {
        return nombre(QStringLiteral("TVAEncaissement WHERE NumeroEcriture = ") + QString::number(numero));
    }
};
