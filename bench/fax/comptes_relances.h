#pragma once
// The customer accounts of the reminders' benchmarks: "411000000" on, each named "Client <account>",
// with that many unlettered debit lines of 12.50 dated 15/02/2008, the reminder level of account i
// being i modulo `niveaux`.

#include "platform/dao/dao.h"
#include "platform/dao/transaction.h"

#include <QString>

namespace vzbench {

inline void remplitComptesRelances(dao::Database& db, long comptes, int lignes, int niveaux)
{
    {
        dao::Transaction t(dao::DBEngine().Workspaces(0));
        for (long i = 0; i < comptes; ++i) {
            const QString compte = QStringLiteral("411%1").arg(i, 6, 10, QLatin1Char('0'));
            db.Execute(QStringLiteral("INSERT INTO PlanCp (Compte, Nom) VALUES ('%1', 'Client %1')").arg(compte));
            db.Execute(QStringLiteral("INSERT INTO Ecritures (Piece, Ligne, [Date], Journal, Reference, Compte, Montant, "
                                      "Sens, LibManu, CarLett, NivRelance) VALUES (1, '001', #02/15/2008#, 'VE', 'FA', "
                                      "'%1', 12.5, 1, 'Facture', '', %2)")
                           .arg(compte)
                           .arg(i % niveaux));
        }
        t.valide();
    }
    for (int k = 2; k <= lignes; ++k)
        db.Execute(QStringLiteral("INSERT INTO Ecritures (Piece, Ligne, [Date], Journal, Reference, Compte, Montant, Sens, "
                                  "LibManu, CarLett, NivRelance) SELECT %1, Ligne, [Date], Journal, Reference, Compte, "
                                  "Montant, Sens, LibManu, CarLett, NivRelance FROM Ecritures WHERE Piece = 1")
                       .arg(k));
}

} // namespace vzbench
