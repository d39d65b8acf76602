#pragma once
// The windows' company with what the VAT windows read: journals and vouchers written straight into
// the tables, a line each.

#include "tests/accounts/fenetres/societe_fenetres.h"

#include <cmath>
#include <tuple>

class SocieteTVAFenetres : public SocieteFenetres
{
protected:
    // Journals given as "code type" ("VE V").
    void journaux(const QList<const char*>& journaux)
    {
        for (const char* j : journaux) {
            const QStringList c = QString::fromLatin1(j).split(u' ');
            execute(QStringLiteral("INSERT INTO Journaux (Code, Nom, Type, NumAuto) VALUES ('%1', 'Journal %1', '%2', 'M')")
                        .arg(c.at(0), c.at(1)));
        }
    }
    // The voucher `numero` of the lines (line number, account, amount: positive debit), dated
    // `date` (a Jet literal), each line with that reference and label.
    void piece(long numero, const QString& journal, const QList<std::tuple<long, const char*, double>>& lignes,
        const QString& date = QStringLiteral("#03/05/2008#"), const QString& reference = QStringLiteral("F1"),
        const QString& libelle = QStringLiteral("Facture Dupont"))
    {
        execute(QStringLiteral("INSERT INTO EcrEnt (Piece, Journal, [Date], FlReport, DeclarationTVA) VALUES (%1, '%2', "
                               "%3, False, '')")
                    .arg(numero)
                    .arg(journal, date));
        for (const auto& [n, compte, montant] : lignes)
            execute(QStringLiteral("INSERT INTO Ecritures (Numero, Piece, Journal, [Date], Reference, Compte, Montant, Sens, "
                                   "Signe, LibManu, FlReport) VALUES (%1, %2, '%3', %4, '%5', '%6', %7, %8, 1, "
                                   "'%9', False)")
                        .arg(n)
                        .arg(numero)
                        .arg(journal, date, reference, QString::fromLatin1(compte))
                        .arg(std::abs(montant))
                        .arg(montant < 0 ? -1 : 1)
                        .arg(libelle));
    }
};
