/*
 * Builds a company whose totals are known in advance, spread over three fiscal years, for the
 * year-end statements to be checked against. SetUp creates the journals and accounts, then posts
 * vouchers through piece, which writes each one with the entry code and afterwards patches its
 * state and carry-forward marks by SQL. The rows of 2006 go straight into the history tables.
 * annee2008 gives the criteria whose two periods cover the vouchers of 2008 and 2007.
 */
#pragma once
// A company for the year-end statements: fiscal year N is 2007, N+1 2008.
//
//   2008 (statement 01/08 to 12/08)           2007 (reference)        2006 (history)
//   706000  C 100 (sales, validated)         706000 C 80             706000 C 70
//   411000  D 120, C 120                      411000 D 80             411000 D 70
//   411200  C 15 (a customer in credit)
//   445710  C 20
//   512000  D 120
//   607000  D 50, 401000 C 50
//   622000  D 10, 401000 C 10 (draft)
//   411100  D 30, 401000 C 30: carry-forward lines (FlReport 2), kept
//   the result voucher of 31/12/08 (FlReport -1): 706000 D 100, 607000 C 50, 622000 C 10,
//   120000 C 40 — left out by every statement

#include "statements/etatsfinanciers.h"
#include "tests/entry/societe_ecritures.h"

class SocieteEtats : public SocieteEcritures
{
protected:
    void SetUp() override
    {
        SocieteEcritures::SetUp();
        journal(QStringLiteral("VE"));
        journal(QStringLiteral("BQ"), QStringLiteral("T"));
        journal(QStringLiteral("AC"), QStringLiteral("A"));
        journal(QStringLiteral("AN"), QStringLiteral("O"));
        journal(QStringLiteral("OD"), QStringLiteral("O"));
        for (const char* c : { "120000", "401000", "411000", "411100", "411200", "445710", "512000", "607000", "622000", "706000" })
            compte(QString::fromLatin1(c));
        // A positive amount is a debit, a negative one a credit, and the lines of a voucher sum to
        // zero: 120 - 100 - 20 = 0.
        piece(QStringLiteral("VE"), 2008, 3, 5, { { "411000", 120 }, { "706000", -100 }, { "445710", -20 } });
        piece(QStringLiteral("BQ"), 2008, 3, 10, { { "512000", 120 }, { "411000", -120 } });
        piece(QStringLiteral("BQ"), 2008, 4, 10, { { "512000", 15 }, { "411200", -15 } });
        piece(QStringLiteral("BQ"), 2008, 4, 11, { { "512000", -15 }, { "512000", 15 } });
        piece(QStringLiteral("AC"), 2008, 3, 15, { { "607000", 50 }, { "401000", -50 } });
        piece(QStringLiteral("AC"), 2008, 3, 20, { { "622000", 10 }, { "401000", -10 } }, entry::EtatBrouillard);
        piece(QStringLiteral("AN"), 2008, 1, 1, { { "411100", 30 }, { "401000", -30 } }, entry::EtatValide, 2);
        // Reverses the result accounts of the year: 706000 stood at C 100, 607000 at D 50 and
        // 622000 at D 10, so 100 - 50 - 10 leaves 40 for 120000. A statement that counted this
        // voucher would show sales and expenses at zero.
        piece(QStringLiteral("OD"), 2008, 12, 31,
            { { "706000", 100 }, { "607000", -50 }, { "622000", -10 }, { "120000", -40 } }, entry::EtatValide, -1);
        piece(QStringLiteral("VE"), 2007, 6, 10, { { "411000", 80 }, { "706000", -80 } });
        // The history of 2006, as the carry-forward leaves it.
        execute(QStringLiteral("INSERT INTO HEcrEnt (Piece, Journal, [Date], Etat, Debit, Credit, FlReport) VALUES "
                               "(900, 'VE', #06/10/2006#, 2, 70, 70, 0)"));
        // History lines hold a positive Montant and give the side in Sens: 1 for the debit of
        // 411000, -1 for the credit of 706000.
        execute(QStringLiteral("INSERT INTO HEcritures (Numero, Piece, Ligne, Journal, [Date], Compte, Montant, Sens, FlReport) "
                               "VALUES (9001, 900, 1, 'VE', #06/10/2006#, '411000', 70, 1, 0)"));
        execute(QStringLiteral("INSERT INTO HEcritures (Numero, Piece, Ligne, Journal, [Date], Compte, Montant, Sens, FlReport) "
                               "VALUES (9002, 900, 2, 'VE', #06/10/2006#, '706000', 70, -1, 0)"));
    }

    struct Ligne
    {
        const char* compte;
        double montant;
    };
    long piece(const QString& code, int annee, int mois, int jour, const QList<Ligne>& lignes, int etat = entry::EtatValide,
        int report = 0)
    {
        entry::EntetePiece e = entete(code, vb::Variant(vb::DateSerial(annee, mois, jour)));
        QList<entry::LigneEcriture> l;
        for (const Ligne& x : lignes)
            l << ligne(QString::fromLatin1(x.compte), x.montant);
        EXPECT_TRUE(entry::EcritPiece(e, l));
        // The number is read from e after EcritPiece has written the voucher; a refused write is
        // reported above but does not stop the updates.
        execute(QStringLiteral("UPDATE EcrEnt SET Etat = %1 WHERE Piece = %2").arg(etat).arg(e.Piece));
        // 0 leaves both tables as written. Otherwise the header takes a plain True, while the
        // lines keep the exact value (2 or -1 in SetUp).
        if (report != 0) {
            execute(QStringLiteral("UPDATE EcrEnt SET FlReport = True WHERE Piece = %1").arg(e.Piece));
            execute(QStringLiteral("UPDATE Ecritures SET FlReport = %1 WHERE Piece = %2").arg(report).arg(e.Piece));
        }
        return e.Piece;
    }

    // The criteria of a statement of 2008 against 2007.
    static statements::CriteresEtats annee2008(int typeEdition = 1)
    {
        statements::CriteresEtats c;
        c.typeEdition = typeEdition;
        // The bounds are month/year: 01/08 to 12/08 runs from January to December 2008.
        c.du = QStringLiteral("01/08");
        c.au = QStringLiteral("12/08");
        c.refDu = QStringLiteral("01/07");
        c.refAu = QStringLiteral("12/07");
        return c;
    }
};
