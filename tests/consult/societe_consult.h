#pragma once
// A company for the consultation: fiscal years 2007 (N) and 2008 (N+1), the usual chart, and
// lines of 2006 archived in HEcritures and HEcrEnt as the closing leaves them.

#include "consult/requete.h"
#include "consult/edition.h"
#include "consult/presentation.h"
#include "consult/totaux.h"
#include "platform/jetsql/quote.h"
#include "tests/entry/societe_ecritures.h"

class SocieteConsult : public SocieteEcritures
{
protected:
    // An archived voucher of 2006 (its lines numbered 2 x piece and the next, below the current
    // lines' numbers once renumeroteCourantes() ran) on 411000 (debit `montant`) and 706000.
    void archive(long piece, int mois, double montant, const QString& reference = QStringLiteral("AR"))
    {
        const QString date = QStringLiteral("#%1/15/2006#").arg(mois);
        execute(QStringLiteral("INSERT INTO HEcrEnt (Piece, Journal, [Date], Devise, Etat, LibPiece) VALUES (%1, 'VE', %2, 'E', 2, 'Archive')")
                    .arg(piece)
                    .arg(date));
        const QString ligne = QStringLiteral(
            "INSERT INTO HEcritures (Numero, Piece, Ligne, [Date], Journal, Reference, Compte, Montant, Sens, Signe, LibManu, "
            "CarLett, CarRap, FlReport, FlEch, FlEnc, FlAna, DevMontant) VALUES (%1, %2, '%3', %4, 'VE', %5, '%6', %7, %8, 1, "
            "'Archive', '', '', 0, 0, 0, 0, %7)");
        execute(ligne.arg(piece * 2).arg(piece).arg(QStringLiteral("001"), date, jetsql::sqlTexte(reference), QStringLiteral("411000"))
                    .arg(montant)
                    .arg(1));
        execute(ligne.arg(piece * 2 + 1).arg(piece).arg(QStringLiteral("002"), date, jetsql::sqlTexte(reference), QStringLiteral("706000"))
                    .arg(montant)
                    .arg(-1));
    }

    // The current lines numbered after the archived ones, as the years follow each other.
    void renumeroteCourantes() { execute(QStringLiteral("UPDATE Ecritures SET Numero = Numero + 1000")); }

    // The rows of a query text run with its clause, as the grid opens them.
    dao::Recordset ouvre(const consult::Requete& r)
    {
        return db().OpenRecordset(r.texte + r.clauseTri, dao::dbOpenSnapshot);
    }

    static consult::Exercices exercices() { return consult::ExercicesOuverts(); }
};
