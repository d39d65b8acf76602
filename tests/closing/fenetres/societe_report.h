/*
 * Prepares, straight in SQL, the company that year-end closing tests derive from. The rows go in
 * first, then the session reloads its years and dates, then preferences and clock are set over
 * them. A derived fixture adds its own rows after calling this SetUp.
 */
#pragma once
// A company at the end of 2008, ready for its year-end closing: year N 2008 with N+1 2009, its
// result computed on 31/12/2008, an OD journal closed through December, one printed voucher of
// 700.00 between 512000000 and 101000000, history kept ("HECR" "O"), the clock on 15/01/2009.

#include "company/preferences.h"
#include "session/exercices.h"
#include "tests/accounts/fenetres/societe_fenetres.h"

class SocieteReport : public SocieteFenetres
{
protected:
    void SetUp() override
    {
        SocieteFenetres::SetUp();
        execute(QStringLiteral("INSERT INTO DefSte (Nom, DatDebN, DatFinN, [DatDebN+1], [DatFinN+1], NbreDec, Monnaie, RegulGestion, JournalOD) "
                               "VALUES ('Société 1', #1/1/2008#, #12/31/2008#, #1/1/2009#, #12/31/2009#, 2, 'E', #12/31/2008#, 'OD')"));
        // Called once the DefSte row exists, since the years and dates of the session are to match
        // that row.
        session::SynchroniseExercices();
        session::ChargeDatesDossier();
        execute(QStringLiteral("INSERT INTO Journaux (Code, Nom, Type, NumAuto, DernMoisClot) VALUES ('OD', 'Opérations diverses', 'D', 'M', #12/31/2008#)"));
        for (const char* c : { "101000000", "512000000" })
            execute(QStringLiteral("INSERT INTO PlanCP (Compte, Nom) VALUES ('%1', 'Compte %1')").arg(QString::fromLatin1(c)));
        execute(QStringLiteral("INSERT INTO EcrEnt (Piece, Journal, [Date], Etat, Edit, Debit, Credit) VALUES (1, 'OD', #6/2/2008#, 2, 1, 700, 700)"));
        int numero = 0;
        // The sign of the pair becomes Sens: 700 is stored as Montant 700, Sens 1, and -700 as
        // Montant 700, Sens -1. The two lines balance and agree with the 700 in Debit and Credit
        // of the EcrEnt row above.
        for (const auto& [compte, montant] : { std::pair { "512000000", 700 }, { "101000000", -700 } }) {
            ++numero;
            execute(QStringLiteral("INSERT INTO Ecritures (Numero, Piece, Ligne, [Date], Journal, Compte, Montant, Sens, Signe) "
                                   "VALUES (%1, 1, '%1', #6/2/2008#, 'OD', '%2', %3, %4, 1)")
                        .arg(numero)
                        .arg(QString::fromLatin1(compte))
                        .arg(std::abs(montant))
                        .arg(montant < 0 ? -1 : 1));
        }
        // Reset before the two PutPref calls: done after them, it would act on the values just
        // put.
        company::preferences().reinitialise();
        company::PutPref(QStringLiteral("CLOTBJOU"), QStringLiteral("OD"));
        company::PutPref(QStringLiteral("HECR"), QStringLiteral("O"));
        vb::Horloge::fixe(vb::DateSerial(2009, 1, 15));
    }
};
