#pragma once
// A company SOC1 to letter: a sales journal VE, a bank journal BQ and an OD journal OD, the
// lettrable customer accounts 411000001 and 411000002, the lettrable supplier 401000001, a
// product account and the difference accounts 658000000 and 758000000; lines of one amount each
// are written as vouchers balanced on the product or bank account.

#include "entry/voisinsecritures.h"
#include "lettering/lettrage.h"
#include "tests/entry/societe_ecritures.h"

class SocieteLettrage : public SocieteEcritures
{
protected:
    void SetUp() override
    {
        SocieteEcritures::SetUp();
        // References as typed: every journal is numbered by hand.
        journal(QStringLiteral("VE"), QStringLiteral("V"), QStringLiteral("M"));
        journal(QStringLiteral("BQ"), QStringLiteral("T"), QStringLiteral("M"));
        journal(QStringLiteral("OD"), QStringLiteral("D"), QStringLiteral("M"));
        for (const char* c : { "411000001", "411000002", "401000001" })
            compte(QString::fromLatin1(c), QStringLiteral("FlCLet"), QStringLiteral("True"));
        for (const char* c : { "706000000", "512000000", "658000000", "758000000" })
            compte(QString::fromLatin1(c));
        execute(QStringLiteral("INSERT INTO DefSte (Nom, DernCarLett) VALUES ('Société', '')"));
        lettering::installeLettrage();
    }
    void TearDown() override
    {
        entry::installeServicesEcritures(nullptr);
        SocieteEcritures::TearDown();
    }

    // A voucher of one line of `montant` (positive: debit) on `compte`, balanced on the product
    // (VE) or the bank (BQ); the Numero of the line on `compte`.
    long ecriture(const QString& compte, double montant, const vb::Variant& date = kDate,
        const QString& reference = QStringLiteral("F1"), const QString& code = QStringLiteral("VE"))
    {
        entry::EntetePiece e = entete(code, date);
        const QString contrepartie = code == u"BQ" ? QStringLiteral("512000000") : QStringLiteral("706000000");
        QList<entry::LigneEcriture> l { ligne(compte, montant, reference), ligne(contrepartie, -montant, reference) };
        EXPECT_TRUE(entry::EcritPiece(e, l));
        return l.at(0).Numero;
    }
    long piece(long numero)
    {
        return vb::CLng(valeur(QStringLiteral("SELECT Piece FROM Ecritures WHERE Numero = ") + QString::number(numero)));
    }
    QString champ(long numero, const QString& nom)
    {
        const vb::Variant v = valeur(
            QStringLiteral("SELECT ") + nom + QStringLiteral(" FROM Ecritures WHERE Numero = ") + QString::number(numero));
        return core::EstVide(v) ? QString() : vb::CStr(v);
    }
    QString dernierCode() { return vb::CStr(valeur(QStringLiteral("SELECT DernCarLett FROM DefSte"))); }
    // The lettered lines of an account that do not sum to zero under their code.
    long ensemblesDesequilibres(const QString& compte)
    {
        return nombre(QStringLiteral("(SELECT CarLett FROM Ecritures WHERE Compte = '") + compte
            + QStringLiteral("' AND CarLett <> '' GROUP BY CarLett HAVING Sum(Montant * Sens) <> 0)"));
    }

    static lettering::Ensemble ensemble(const QString& compte, const QList<long>& numeros,
        const vb::Variant& date = kDate, const QString& type = QStringLiteral("M"))
    {
        lettering::Ensemble e;
        e.compte = compte;
        e.numeros = numeros;
        e.type = type;
        e.date = date;
        return e;
    }

    static inline const vb::Variant kDate { vb::DateSerial(2007, 5, 15) };
};
