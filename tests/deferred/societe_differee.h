/*
 * Sets up the company that the deferred entry is tested on, and gives the tests two ways to make a
 * line. One writes a row straight into EcrSimple by SQL, as if it had been stored earlier; the
 * other builds a LigneSimple in memory and leaves the database alone until the test saves it.
 * Saving also needs a journal, obtained through the same ChoisitJournal that the tests check. The
 * journals and accounts come after the base set-up, and the tests count on their differences: VE
 * has a suspense account and AC has none.
 */
#pragma once
// A company SOC1 (fiscal years 2007 and 2008, today 20/03/2008) for the deferred entry: a
// purchase journal AC, a sales journal VE (suspense account 471000), a treasury journal BQ on
// 512000, their accounts with VAT at 20 %, and rows of EcrSimple made in a line each.

#include "deferred/differees.h"
#include "tests/entry/societe_ecritures.h"

class SocieteDifferee : public SocieteEcritures
{
protected:
    void SetUp() override
    {
        SocieteEcritures::SetUp();
        journal(QStringLiteral("AC"), QStringLiteral("A"));
        journal(QStringLiteral("VE"), QStringLiteral("V"), QStringLiteral("A"), QStringLiteral("471000"));
        journal(QStringLiteral("BQ"), QStringLiteral("T"));
        // The balancing account is set by an update, as the call above gives only the code and the
        // type.
        execute(QStringLiteral("UPDATE Journaux SET cmptsold = '512000' WHERE Code = 'BQ'"));
        for (const char* c : { "401000", "411000", "471000", "512000", "607000", "706000", "625000" })
            compte(QString::fromLatin1(c));
        // The rate is stored as a percentage: 20 here is read back by TauxTva as 0.2.
        compte(QStringLiteral("445660"), QStringLiteral("TxTVA"), QStringLiteral("20"));
        compte(QStringLiteral("445710"), QStringLiteral("TxTVA"), QStringLiteral("20"));
    }

    // A row of EcrSimple; its counter.
    long differee(const QString& journal, const QString& reference, const QString& date, const QString& compte,
        double montant, const QString& compteTva = QString(), double montantTva = 0, const QString& compteHT = QString(),
        double montantHT = 0, bool lien = false, const QString& type = QStringLiteral("F"))
    {
        // The first arg() fills %1 to %5 together, and each later one fills the lowest marker
        // left, so their order must follow %6 to %11. The reference serves twice: FA1 also gives
        // the label "Libellé FA1".
        execute(QStringLiteral("INSERT INTO EcrSimple (Journal, Reference, [Date], Type, LibManu, Compte, Montant, CompteTva, "
                               "MontantTva, CompteHT, MontantHT, Devise, Lien) VALUES ('%1', '%2', #%3#, '%4', 'Libellé %2', "
                               "'%5', %6, '%7', %8, '%9', %10, 'E', %11)")
                    .arg(journal, reference, date, type, compte)
                    .arg(montant)
                    .arg(compteTva)
                    .arg(montantTva)
                    .arg(compteHT)
                    .arg(montantHT)
                    .arg(lien ? QStringLiteral("True") : QStringLiteral("False")));
        // The highest counter is taken to be that of the row just inserted.
        return vb::CLng(valeur(QStringLiteral("SELECT Max(Compteur) FROM EcrSimple")));
    }

    // The journal as the entry window has it once chosen.
    deferred::JournalSaisie choisi(const QString& code, deferred::Face face)
    {
        // A refused journal fails the test with its message, but an empty JournalSaisie is still
        // returned, since a function that returns a value cannot use ASSERT.
        const deferred::ChoixJournal c = deferred::ChoisitJournal(code, face);
        EXPECT_TRUE(c.journal.has_value()) << c.refus.toStdString();
        return c.journal.value_or(deferred::JournalSaisie());
    }

    // lieeA is the number, counted from 1, of the head line in the list, and 0 for a line that is
    // itself a head. The counter is not set here: it is for the save to give one, or for the test
    // when the line stands for a stored row.
    static deferred::LigneSimple saisie(const QString& reference, const vb::Variant& date, const QString& compte,
        double montant, const QString& compteTva = QString(), double montantTva = 0, const QString& compteHT = QString(),
        double montantHT = 0, int lieeA = 0)
    {
        deferred::LigneSimple l;
        l.Reference = reference;
        l.Date = date;
        l.LibManu = QStringLiteral("Facture ") + reference;
        l.Compte = compte;
        l.Montant = montant;
        l.CompteTva = compteTva;
        l.MontantTva = montantTva;
        l.CompteHT = compteHT;
        l.MontantHT = montantHT;
        l.Devise = QStringLiteral("E");
        l.LigneLiee = lieeA;
        return l;
    }
};
