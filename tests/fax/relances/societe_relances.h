#pragma once
// A company SOC1 (today 20/03/2008) for the customer reminders: customer accounts 411A to 411E
// with their names and fax numbers, a supplier 401X, and entry lines made in a line each.

#include "tests/entry/societe_ecritures.h"

#include "platform/jetsql/quote.h"

class SocieteRelances : public SocieteEcritures
{
protected:
    void SetUp() override
    {
        SocieteEcritures::SetUp();
        for (const char* c : { "411A", "411B", "411C", "411D", "411E", "401X" }) {
            const QString compte = QString::fromLatin1(c);
            execute(QStringLiteral("INSERT INTO PlanCP (Compte, Nom) VALUES ('%1', 'Client %1')").arg(compte));
            execute(QStringLiteral("INSERT INTO PlanTiers (Compte, Fax) VALUES ('%1', '01 02 03 04 0%2')")
                        .arg(compte, compte.right(1)));
        }
    }

    // An entry line of `montant` (positive: debit) dated `date` ("mm/dd/yyyy"); its Numero.
    long ligneRelance(const QString& compte, double montant, const QString& date = QStringLiteral("02/15/2008"),
        const vb::Variant& carLett = vb::Variant(QString()), int niveau = 0)
    {
        execute(QStringLiteral("INSERT INTO Ecritures (Piece, Ligne, [Date], Journal, Reference, Compte, Montant, Sens, "
                               "LibManu, CarLett, NivRelance) VALUES (1, '001', #%1#, 'VE', 'FA-%2', '%2', %3, %4, "
                               "'Facture %2', %5, %6)")
                    .arg(date, compte, jetsql::sqlNombre(std::abs(montant)))
                    .arg(montant < 0 ? -1 : 1)
                    .arg(jetsql::sqlValeur(carLett))
                    .arg(niveau));
        return vb::CLng(valeur(QStringLiteral("SELECT Max(Numero) FROM Ecritures")));
    }
    int niveau(long numero)
    {
        return static_cast<int>(vb::CLng(valeur(QStringLiteral("SELECT NivRelance FROM Ecritures WHERE Numero = ")
            + QString::number(numero))));
    }
};
