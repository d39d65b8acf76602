// The voucher writers: numbers, line codes, the header's totals and those of journals and
// accounts, the journal's last reference, deletions, the reference lettering, the financial
// module following a voucher.

#include "entry/cumuls.h"
#include "entry/ecrituresmaj.h"
#include "entry/voisinsecritures.h"
#include "session/acces.h"
#include "tests/entry/financier_memoire.h"
#include "tests/entry/societe_ecritures.h"

#include <gtest/gtest.h>

namespace {

using Ecrivains = SocieteEcritures;

// One date in each open year of the test company: 2007 is year N, 2008 is year N+1. The year of
// the date decides which total columns a voucher feeds.
const vb::Variant kMai2007 = vb::DateSerial(2007, 5, 3);
const vb::Variant kJuin2008 = vb::DateSerial(2008, 6, 10);

TEST_F(Ecrivains, EcritUnePieceAvecSesTotaux)
{
    plan();
    QList<entry::LigneEcriture> l;
    const entry::EntetePiece e = facture(kMai2007, &l);
    // The writer puts the number it assigned into the caller's header; the tests rely on it to
    // find the voucher again.
    EXPECT_EQ(e.Piece, 1);
    EXPECT_EQ(nombre(QStringLiteral("Ecritures WHERE Piece = 1")), 3);
    // The invoice debits 411000 with 120 and credits 706000 with 100; the third line, on 445710,
    // carries the remaining 20, so both header totals reach 120.
    EXPECT_EQ(entete(1, QStringLiteral("Debit")), 120);
    EXPECT_EQ(entete(1, QStringLiteral("Credit")), 120);
    EXPECT_EQ(vb::CStr(valeur(QStringLiteral("SELECT Ligne FROM Ecritures WHERE Compte = '445710'"))),
        QStringLiteral("002"));
    EXPECT_EQ(totalJournal(QStringLiteral("TotDebN")), 120);
    EXPECT_EQ(totalJournal(QStringLiteral("TotCredN")), 120);
    // A voucher of year N must leave the columns of N+1 alone.
    EXPECT_EQ(totalJournal(QStringLiteral("TotDebN1")), 0);
    EXPECT_EQ(totalCompte(QStringLiteral("DebitN"), QStringLiteral("411000")), 120);
    EXPECT_EQ(totalCompte(QStringLiteral("CreditN"), QStringLiteral("706000")), 100);
    // The journal remembers the last reference used, from which the next one is worked out.
    EXPECT_EQ(vb::CStr(valeur(QStringLiteral("SELECT NumPiece FROM Journaux WHERE Code = 'VE'"))),
        QStringLiteral("FA1"));
    // Each line of the caller's list has received its own number, needed later to rewrite or find
    // that line.
    for (const entry::LigneEcriture& x : l)
        EXPECT_NE(x.Numero, 0);

    // The next voucher, in year N+1, takes the next number and the totals of its own year.
    facture(kJuin2008, nullptr, QStringLiteral("FA2"));
    EXPECT_EQ(vb::CLng(valeur(QStringLiteral("SELECT Max(Piece) FROM EcrEnt"))), 2);
    EXPECT_EQ(totalJournal(QStringLiteral("TotDebN1")), 120);
    EXPECT_EQ(totalCompte(QStringLiteral("Debitn1"), QStringLiteral("411000")), 120);
    // No dialog may have opened without the test expecting it; a message from the writer would be
    // counted here.
    EXPECT_EQ(ecran->inattendues(), 0);
}

TEST_F(Ecrivains, TotauxTenusParUnPassageEcritsUneFoisOuAbandonnes)
{
    // While a run holds the totals, the vouchers go in without them; ecrit() writes them all, and
    // a run ended without ecrit() leaves them as they were (its caller rolls back its vouchers).
    plan();
    {
        // The run lasts as long as this object: the inner braces matter, since its destruction
        // ends the run.
        entry::CumulsDifferes tenus;
        facture(kMai2007);
        facture(kJuin2008, nullptr, QStringLiteral("FA2"));
        // Both vouchers are already written at this point; only the totals of journals and
        // accounts are waiting.
        EXPECT_EQ(totalJournal(QStringLiteral("TotDebN")), 0);
        EXPECT_EQ(totalCompte(QStringLiteral("DebitN"), QStringLiteral("411000")), 0);
        ASSERT_TRUE(tenus.ecrit());
    }
    // One call to ecrit() serves both years: the May voucher goes to the N columns and the June
    // one to the N+1 columns, 120 on each side of the journal.
    EXPECT_EQ(totalJournal(QStringLiteral("TotDebN")), 120);
    EXPECT_EQ(totalJournal(QStringLiteral("TotCredN1")), 120);
    EXPECT_EQ(totalCompte(QStringLiteral("DebitN"), QStringLiteral("411000")), 120);
    EXPECT_EQ(totalCompte(QStringLiteral("Creditn1"), QStringLiteral("706000")), 100);
    // The journal's last reference is held with the totals, and the later voucher of the run wins.
    EXPECT_EQ(vb::CStr(valeur(QStringLiteral("SELECT NumPiece FROM Journaux WHERE Code = 'VE'"))),
        QStringLiteral("FA2"));
    {
        entry::CumulsDifferes tenus;
        facture(kMai2007, nullptr, QStringLiteral("FA3"));
    }
    // Voucher FA3 stays in the tables here, as nothing rolls it back, yet neither its 120 nor its
    // reference reached the journal.
    EXPECT_EQ(totalJournal(QStringLiteral("TotDebN")), 120);
    EXPECT_EQ(vb::CStr(valeur(QStringLiteral("SELECT NumPiece FROM Journaux WHERE Code = 'VE'"))),
        QStringLiteral("FA2"));
    // Without a run, a voucher writes its own totals again.
    facture(kMai2007, nullptr, QStringLiteral("FA4"));
    // 120 from the first run plus 120 from FA4. The amounts of the abandoned run are gone for good
    // and are not caught up by the next voucher.
    EXPECT_EQ(totalJournal(QStringLiteral("TotDebN")), 240);
    EXPECT_EQ(ecran->inattendues(), 0);
}

TEST_F(Ecrivains, UnMontantNegatifResteNegatifAvecSigneUn)
{
    plan();
    entry::EntetePiece e = entete(QStringLiteral("VE"), kMai2007);
    // The sign given to ligne() chooses the side: a positive amount makes a debit, a negative one
    // a credit. The amounts replaced below leave that side as it is.
    QList<entry::LigneEcriture> l { ligne(QStringLiteral("411000"), 100),
        ligne(QStringLiteral("706000"), -100) };
    l[1].Montant = vb::Currency::fromDouble(-100); // a credit typed negative
    l[0].Montant = vb::Currency::fromDouble(-100);
    ASSERT_TRUE(entry::EcritPiece(e, l));
    // The minus sign stays in Montant and is not moved to Signe.
    EXPECT_EQ(somme(QStringLiteral("SELECT Signe FROM Ecritures WHERE Compte = '706000'")), 1);
    EXPECT_EQ(entete(e.Piece, QStringLiteral("Credit")), -100);
    // A negative credit lowers the credit total; it is not turned into a debit of 100.
    EXPECT_EQ(totalCompte(QStringLiteral("CreditN"), QStringLiteral("706000")), -100);
    // Debit: -100 * 1 * 1 = -100; credit: -100 * -1 * 1 = 100. The voucher still balances.
    EXPECT_EQ(somme(QStringLiteral("SELECT Sum(Montant * Sens * Signe) FROM Ecritures")), 0);
}

TEST_F(Ecrivains, UnePieceRefuseeNEcritRien)
{
    plan();
    entry::EntetePiece e = entete(QStringLiteral("VE"), kMai2007);
    // The first line is valid and the second names an unknown account, so the refusal must also
    // undo whatever was done for the first.
    QList<entry::LigneEcriture> l { ligne(QStringLiteral("411000"), 100),
        ligne(QStringLiteral("999999"), -100) };
    EXPECT_FALSE(entry::EcritPiece(e, l));
    // After a refusal the caller's header and lines carry no number either; otherwise a second
    // attempt would take them for records that already exist.
    EXPECT_EQ(e.Piece, 0);
    EXPECT_EQ(l[0].Numero, 0);
    EXPECT_EQ(nombre(QStringLiteral("EcrEnt")), 0);
    EXPECT_EQ(nombre(QStringLiteral("Ecritures")), 0);
    EXPECT_EQ(totalJournal(QStringLiteral("TotDebN")), 0);
    EXPECT_EQ(totalCompte(QStringLiteral("DebitN"), QStringLiteral("411000")), 0);
    ASSERT_EQ(ecran->boites().size(), 1);
    // The user gets one message for the whole voucher, naming the account at fault.
    EXPECT_EQ(ecran->boites().at(0).titre, QStringLiteral("Compte 999999 inexistant"));
}

TEST_F(Ecrivains, RefuseUnJournalInconnuOuUneDateFermee)
{
    plan();
    entry::EntetePiece e = entete(QStringLiteral("XX"), kMai2007);
    QList<entry::LigneEcriture> l { ligne(QStringLiteral("411000"), 100) };
    EXPECT_FALSE(entry::EcritPiece(e, l));
    // 2009 lies beyond both open years, so the date alone is enough for a refusal, the journal
    // being valid this time.
    e = entete(QStringLiteral("VE"), vb::DateSerial(2009, 1, 5));
    EXPECT_FALSE(entry::EcritPiece(e, l));
    EXPECT_EQ(nombre(QStringLiteral("EcrEnt")), 0);
    ASSERT_EQ(ecran->boites().size(), 2);
    EXPECT_EQ(ecran->boites().at(0).texte, QStringLiteral("Le journal 'XX' n'existe pas."));
}

TEST_F(Ecrivains, LaLigneNouvelleDonneSaReferenceAuJournalLaReecritureNon)
{
    plan();
    entry::EntetePiece e = entete(QStringLiteral("VE"), kMai2007);
    // The header is written first and alone: it receives the number that the line needs as its
    // link.
    ASSERT_TRUE(entry::EcritEntetePiece(e, nullptr, nullptr, { true, true, true, QString() }));
    entry::LigneEcriture l = ligne(QStringLiteral("411000"), 50, QStringLiteral("FA7"));
    // EcritLigneEcriture takes one line on its own, so the caller fills in the voucher number,
    // journal and date itself.
    l.Piece = e.Piece;
    l.Journal = QStringLiteral("VE");
    l.Date = kMai2007;
    ASSERT_TRUE(entry::EcritLigneEcriture(l, nullptr, nullptr, { true }));
    // The line came without a code and took the first one of the voucher.
    EXPECT_EQ(vb::CStr(l.Ligne), QStringLiteral("000"));
    EXPECT_EQ(vb::CStr(valeur(QStringLiteral("SELECT NumPiece FROM Journaux WHERE Code = 'VE'"))),
        QStringLiteral("FA7"));
    // The line now carries its number from the first write, so the second call rewrites the row
    // instead of adding one.
    l.Reference = QStringLiteral("FA9");
    l.Montant = vb::Currency::fromDouble(80);
    ASSERT_TRUE(entry::EcritLigneEcriture(l, nullptr, nullptr, { true }));
    // Only a new line hands its reference to the journal: FA9 is in the rewritten row, while the
    // journal stays at FA7.
    EXPECT_EQ(vb::CStr(valeur(QStringLiteral("SELECT NumPiece FROM Journaux WHERE Code = 'VE'"))),
        QStringLiteral("FA7"));
    EXPECT_EQ(nombre(QStringLiteral("Ecritures")), 1);
    // The former 50 is taken out before the 80 goes in. Adding without taking out would give 130
    // in the header, the journal and the account.
    EXPECT_EQ(entete(e.Piece, QStringLiteral("Debit")), 80);
    EXPECT_EQ(totalJournal(QStringLiteral("TotDebN")), 80);
    EXPECT_EQ(totalCompte(QStringLiteral("DebitN"), QStringLiteral("411000")), 80);
    // The reservation the window asked for the new voucher.
    EXPECT_EQ(CompanyBase::nombre(QStringLiteral("25=") + QString::number(e.Piece)), 1);
}

TEST_F(Ecrivains, LaReferencePriseEntreTempsDonneLaSuivante)
{
    plan();
    facture(kMai2007, nullptr, QStringLiteral("FA0041"));
    // A second workstation proposed FA0041 too before the first voucher was written.
    QList<entry::LigneEcriture> l;
    // The writer finds the reference taken and moves to the next one, keeping the leading zeros:
    // FA0041 gives FA0042. It writes the new value into the caller's lines too, so that screen and
    // table agree.
    const entry::EntetePiece e = facture(kMai2007, &l, QStringLiteral("FA0041"));
    for (const entry::LigneEcriture& x : l)
        EXPECT_EQ(vb::CStr(x.Reference), QStringLiteral("FA0042"));
    // All three lines of the voucher changed together; a voucher split between two references
    // would be hard to letter.
    EXPECT_EQ(nombre(QStringLiteral("Ecritures WHERE Reference = 'FA0042' AND Piece = ")
                  + QString::number(e.Piece)),
        3);
    EXPECT_EQ(vb::CStr(valeur(QStringLiteral("SELECT NumPiece FROM Journaux WHERE Code = 'VE'"))),
        QStringLiteral("FA0042"));
    // An older reference never takes the journal back.
    facture(kMai2007, nullptr, QStringLiteral("FA0007"));
    // FA0007 is lower than FA0042. Going back would propose references that are already in use.
    EXPECT_EQ(vb::CStr(valeur(QStringLiteral("SELECT NumPiece FROM Journaux WHERE Code = 'VE'"))),
        QStringLiteral("FA0042"));
}

TEST_F(Ecrivains, SeuleLaPremiereLigneConfirmeSaReference)
{
    plan();
    facture(kMai2007, nullptr, QStringLiteral("FA0041"));
    entry::EntetePiece e = entete(QStringLiteral("VE"), kMai2007);
    QList<entry::LigneEcriture> l { ligne(QStringLiteral("411000"), 100), ligne(QStringLiteral("706000"), -100) };
    // FA0050 is free, so the first line has nothing to change, and the journal's next reference is
    // not forced on it.
    l[0].Reference = QStringLiteral("FA0050");
    l[1].Reference = QStringLiteral("FA0041"); // another voucher's, named on purpose
    ASSERT_TRUE(entry::EcritPiece(e, l));
    EXPECT_EQ(vb::CStr(l[0].Reference), QStringLiteral("FA0050"));
    // A reference already in use is accepted on a later line, for example to point to the invoice
    // being settled.
    EXPECT_EQ(vb::CStr(l[1].Reference), QStringLiteral("FA0041"));
    EXPECT_EQ(nombre(QStringLiteral("Ecritures WHERE Reference = 'FA0041' AND Piece = ") + QString::number(e.Piece)), 1);
}

TEST_F(Ecrivains, UnJournalManuelGardeLaReferenceSaisie)
{
    plan();
    // The last argument, M, makes the journal a manual one: the writer does not replace a
    // reference already used there.
    journal(QStringLiteral("OD"), QStringLiteral("D"), QStringLiteral("M"));
    entry::EntetePiece e1 = entete(QStringLiteral("OD"), kMai2007);
    entry::EntetePiece e2 = entete(QStringLiteral("OD"), kMai2007);
    // Each voucher has a single line and does not balance; the writer accepts it, so balancing is
    // up to the caller.
    QList<entry::LigneEcriture> l1 { ligne(QStringLiteral("471000"), 5, QStringLiteral("X")) };
    QList<entry::LigneEcriture> l2 { ligne(QStringLiteral("471000"), -5, QStringLiteral("X")) };
    ASSERT_TRUE(entry::EcritPiece(e1, l1));
    ASSERT_TRUE(entry::EcritPiece(e2, l2));
    EXPECT_EQ(vb::CStr(l2[0].Reference), QStringLiteral("X"));
}

TEST_F(Ecrivains, DeplacerUnEnteteVersUnAutreJournalDeplaceSesTotaux)
{
    plan();
    journal(QStringLiteral("AC"), QStringLiteral("A"));
    entry::EntetePiece e = facture(kMai2007);
    // Only the header is changed; the lines are not passed, so the writer has to find them from
    // the voucher number.
    e.Journal = QStringLiteral("AC");
    ASSERT_TRUE(entry::EcritEntetePiece(e, nullptr, nullptr, { true, true, false, QString() }));
    // The amounts leave the former journal and enter the new one, 120 on each side, and the three
    // lines take the new journal code.
    EXPECT_EQ(totalJournal(QStringLiteral("TotDebN")), 0);
    EXPECT_EQ(totalJournal(QStringLiteral("TotDebN"), QStringLiteral("AC")), 120);
    EXPECT_EQ(totalJournal(QStringLiteral("TotCredN"), QStringLiteral("AC")), 120);
    EXPECT_EQ(nombre(QStringLiteral("Ecritures WHERE Journal = 'AC'")), 3);
    // Written again unchanged, it touches no total.
    ASSERT_TRUE(entry::EcritEntetePiece(e, nullptr, nullptr, { true, true, false, QString() }));
    // Still 120, not 240: the writer compares with the stored header before moving any amount.
    EXPECT_EQ(totalJournal(QStringLiteral("TotDebN"), QStringLiteral("AC")), 120);
}

TEST_F(Ecrivains, UneNouvelleDateDeplaceLesLignesEtLeursTotaux)
{
    plan();
    entry::EntetePiece e = facture(kMai2007);
    e.Date = kJuin2008;
    ASSERT_TRUE(entry::EcritEntetePiece(e, nullptr, nullptr, { true, true, false, QString() }));
    // Dates in this SQL are written month first: 10 June 2008, the value of kJuin2008.
    EXPECT_EQ(nombre(QStringLiteral("Ecritures WHERE [Date] = #06/10/2008#")), 3);
    // The change of year moves the amounts from the N columns to the N+1 columns, for the journal
    // and for the accounts alike.
    EXPECT_EQ(totalJournal(QStringLiteral("TotDebN")), 0);
    EXPECT_EQ(totalJournal(QStringLiteral("TotDebN1")), 120);
    EXPECT_EQ(totalCompte(QStringLiteral("DebitN"), QStringLiteral("411000")), 0);
    EXPECT_EQ(totalCompte(QStringLiteral("Debitn1"), QStringLiteral("411000")), 120);
    // A treasury journal's lines keep their own dates.
    e.Date = kMai2007;
    // The last option carries the journal's type; with T the header goes back to May while the
    // three lines stay in June.
    ASSERT_TRUE(entry::EcritEntetePiece(e, nullptr, nullptr, { true, true, false, QStringLiteral("T") }));
    EXPECT_EQ(nombre(QStringLiteral("Ecritures WHERE [Date] = #06/10/2008#")), 3);
}

TEST_F(Ecrivains, LeModuleFinancierSuitLaDateDeLaPiece)
{
    ModuleFinancierMemoire module;
    entry::installeModuleFinancier(&module);
    plan();
    QList<entry::LigneEcriture> l;
    entry::EntetePiece e = facture(kMai2007, &l);
    // FlEch marks the line as having due dates in the module. Without it the writer would not look
    // there.
    ASSERT_TRUE(
        entry::MajChampsLigne(nullptr, l[0].Numero, { { QStringLiteral("FlEch"), vb::Variant(short(1)) } }));
    entry::EcheanceFinanciere ech;
    ech.numEcr = l[0].Numero;
    ech.genre = QStringLiteral("C");
    // Due on the 20th. The voucher is then moved to the 25th, so the due date would fall before
    // the document's own date.
    ech.dateE = vb::DateSerial(2007, 5, 20);
    ech.dateP = kMai2007;
    ASSERT_TRUE(module.EcritEcheance(ech));
    e.Date = vb::DateSerial(2007, 5, 25);
    ASSERT_TRUE(entry::EcritEntetePiece(e, nullptr, nullptr, { true, true, false, QString() }));
    // The existing due date is changed in place; no second record is added.
    ASSERT_EQ(module.echeances.size(), 1);
    EXPECT_EQ(vb::CDate(module.echeances[0].dateP).serie, vb::DateSerial(2007, 5, 25).serie);
    // A due date earlier than the new date is brought to it.
    EXPECT_EQ(vb::CDate(module.echeances[0].dateE).serie, vb::DateSerial(2007, 5, 25).serie);
}

TEST_F(Ecrivains, SupprimeUnePieceEtSesTotaux)
{
    plan();
    const entry::EntetePiece e = facture(kMai2007);
    facture(kMai2007, nullptr, QStringLiteral("FA2"));
    // Answers are queued before the call, because the question is asked and answered inside
    // SupprimePiece.
    ecran->reponds(QStringLiteral("&Oui"));
    ASSERT_TRUE(entry::SupprimePiece(e.Piece));
    EXPECT_EQ(ecran->boites().at(0).titre, QStringLiteral("Suppression d'une pièce"));
    // One of two identical invoices goes: one header and three lines remain, the journal falls
    // from 240 to 120 and account 706000 from 200 to 100.
    EXPECT_EQ(nombre(QStringLiteral("EcrEnt")), 1);
    EXPECT_EQ(nombre(QStringLiteral("Ecritures")), 3);
    EXPECT_EQ(totalJournal(QStringLiteral("TotDebN")), 120);
    EXPECT_EQ(totalCompte(QStringLiteral("CreditN"), QStringLiteral("706000")), 100);
}

TEST_F(Ecrivains, UnNonAUneLigneLieeGardeToutLaPiece)
{
    plan();
    QList<entry::LigneEcriture> l;
    const entry::EntetePiece e = facture(kMai2007, &l);
    // Lettering one line is enough to link it, and a linked line needs a second confirmation of
    // its own.
    execute(QStringLiteral("UPDATE Ecritures SET CarLett = 'AAA' WHERE Numero = ")
        + QString::number(l[0].Numero));
    // Two answers in the order of the questions: yes to deleting the voucher, then no to losing
    // the lettering of its line.
    ecran->reponds(QStringLiteral("&Oui"));
    ecran->reponds(QStringLiteral("&Non"));
    EXPECT_FALSE(entry::SupprimePiece(e.Piece));
    ASSERT_EQ(ecran->boites().size(), 2);
    EXPECT_TRUE(ecran->boites().at(1).texte.startsWith(
        QStringLiteral("L'annulation de l'écriture FA1, contenant\n le compte 411000, du 03/05/07\nentraine "
                       "la suppression de son lettrage,\n")));
    // The second refusal cancels the whole deletion: no line, header or total may have changed,
    // even though the first answer was yes.
    EXPECT_EQ(nombre(QStringLiteral("Ecritures")), 3);
    EXPECT_EQ(nombre(QStringLiteral("EcrEnt")), 1);
    EXPECT_EQ(totalJournal(QStringLiteral("TotDebN")), 120);
}

TEST_F(Ecrivains, UnePieceDeclareeEnTvaNeSeSupprimePas)
{
    plan();
    const entry::EntetePiece e = facture(kMai2007);
    execute(QStringLiteral("UPDATE EcrEnt SET DeclarationTVA = 'D1'"));
    // No answer is queued: the refusal comes before any question, so the only box is the
    // explanation.
    EXPECT_FALSE(entry::SupprimePiece(e.Piece));
    ASSERT_EQ(ecran->boites().size(), 1);
    EXPECT_EQ(ecran->boites().at(0).texte,
        QStringLiteral("La pièce 1 n'est pas supprimable car elle a été déclarée en TVA (Déclaration D1)."));
    EXPECT_EQ(nombre(QStringLiteral("Ecritures")), 3);
}

TEST_F(Ecrivains, SupprimerUneLigneLettreeDelettreSonCode)
{
    plan();
    QList<entry::LigneEcriture> l;
    const entry::EntetePiece e = facture(kMai2007, &l);
    QList<entry::LigneEcriture> r;
    entry::EntetePiece reglement = entete(QStringLiteral("VE"), kMai2007);
    // The settlement credits 411000 with 120 against 471000, so the invoice and its payment
    // balance on the customer account and can share one lettering code.
    r << ligne(QStringLiteral("411000"), -120, QStringLiteral("RG1"))
      << ligne(QStringLiteral("471000"), 120, QStringLiteral("RG1"));
    ASSERT_TRUE(entry::EcritPiece(reglement, r));
    execute(QStringLiteral("UPDATE Ecritures SET CarLett = 'AAB', TypeLett = 'M' WHERE Compte = '411000'"));
    ecran->reponds(QStringLiteral("&Oui"));
    ASSERT_TRUE(entry::SupprimeLigne(lignes(), e.Piece, QStringLiteral("000")));
    EXPECT_EQ(ecran->boites().at(0).texte,
        QStringLiteral(
            "L'écriture référence 'FA1' de la pièce '1' va être supprimée.\nainsi que son lettrage."
            "\nConfirmez-vous votre choix ? "));
    // The payment's line remains but loses its code and its type: a lettering group that has lost
    // a member no longer balances.
    EXPECT_EQ(nombre(QStringLiteral("Ecritures WHERE CarLett = 'AAB'")), 0);
    EXPECT_EQ(vb::CStr(valeur(QStringLiteral("SELECT TypeLett FROM Ecritures WHERE Compte = '411000'"))),
        QString());
    // 120 of debit is removed from the header and the account. The journal held 240 and keeps 120,
    // the settlement's debit on 471000.
    EXPECT_EQ(entete(e.Piece, QStringLiteral("Debit")), 0);
    EXPECT_EQ(totalCompte(QStringLiteral("DebitN"), QStringLiteral("411000")), 0);
    EXPECT_EQ(totalJournal(QStringLiteral("TotDebN")), 120);
}

TEST_F(Ecrivains, UnNonALaLigneNeSupprimeRien)
{
    plan();
    const entry::EntetePiece e = facture(kMai2007);
    ecran->reponds(QStringLiteral("&Non"));
    // The answer no returns false before anything is deleted, so the caller can tell a refusal
    // from a success.
    EXPECT_FALSE(entry::SupprimeLigne(lignes(), e.Piece, QStringLiteral("001")));
    EXPECT_EQ(nombre(QStringLiteral("Ecritures")), 3);
}

TEST_F(Ecrivains, LettreParReferenceLesEcrituresQuiSeSoldent)
{
    plan();
    entry::EntetePiece f = entete(QStringLiteral("VE"), kMai2007);
    // The apostrophe in the reference must be escaped in the SQL criteria, or the search for
    // matching entries would break.
    QList<entry::LigneEcriture> l { ligne(QStringLiteral("411000"), 60, QStringLiteral("O'NEIL")),
        ligne(QStringLiteral("706000"), -60, QStringLiteral("O'NEIL")) };
    ASSERT_TRUE(entry::EcritPiece(f, l));
    // A debit of 60 stands alone, so the entries do not balance and nothing is lettered.
    EXPECT_FALSE(entry::LettrageReference(1, QStringLiteral("411000"), QStringLiteral("O'NEIL")));
    entry::EntetePiece r = entete(QStringLiteral("VE"), kMai2007);
    QList<entry::LigneEcriture> m { ligne(QStringLiteral("411000"), -60, QStringLiteral("O'NEIL")),
        ligne(QStringLiteral("471000"), 60, QStringLiteral("O'NEIL")) };
    ASSERT_TRUE(entry::EcritPiece(r, m));
    // 60 - 60 = 0: the two entries of the account now balance and take the first code, 000, with
    // type R.
    ASSERT_TRUE(entry::LettrageReference(1, QStringLiteral("411000"), QStringLiteral("O'NEIL")));
    EXPECT_EQ(
        nombre(QStringLiteral("Ecritures WHERE Compte = '411000' AND CarLett = '000' AND TypeLett = 'R'")),
        2);
    // The lines on 706000 and 471000 carry the same reference but belong to other accounts, so
    // they stay unlettered.
    EXPECT_EQ(nombre(QStringLiteral("Ecritures WHERE Compte <> '411000' AND CarLett <> ''")), 0);
    // The account is not left reserved.
    EXPECT_EQ(CompanyBase::nombre(QStringLiteral("41=411000")), 0);
}

TEST_F(Ecrivains, LeLettrageAttendLaFinDeLaReservationDuCompte)
{
    plan();
    // An empty result means that the reservation was obtained; from here the account is held.
    ASSERT_TRUE(
        session::VerifAccesPosteContexte(entry::OptionCompteLettre, QStringLiteral("411000")).isEmpty());
    // With the account reserved, the lettering gives up and returns false instead of changing
    // entries in use elsewhere.
    EXPECT_FALSE(entry::LettrageReference(2, QStringLiteral("411000"), QString()));
}

TEST_F(Ecrivains, LesMontantsSuiventLaDeviseEtLaDateDeLEntete)
{
    plan();
    execute(QStringLiteral("INSERT INTO DeviseE (Code, Nom, valeuro) VALUES ('E', 'Euro', 1)"));
    execute(QStringLiteral("INSERT INTO DeviseE (Code, Nom, valeuro) VALUES ('USD', 'Dollar', 2)"));
    execute(QStringLiteral("INSERT INTO DeviseE (Code, Nom, valeuro) VALUES ('GBP', 'Livre', 0.5)"));
    // A dated rate, which applies from 1 June 2007: a voucher of May uses the dollar's general
    // rate of 2, one of 10 June uses 4.
    execute(QStringLiteral(
        "INSERT INTO DeviseL (Code, [Date], Valeur, valeuro) VALUES ('USD', #06/01/2007#, 0.25, 4)"));
    entry::EntetePiece e = facture(kMai2007);
    // Gives the company amount, then the currency amount, of the one line on the account.
    const auto montants = [&](const QString& compte) {
        return std::pair { somme(QStringLiteral("SELECT Montant FROM Ecritures WHERE Compte = '") + compte
                               + u'\''),
            somme(QStringLiteral("SELECT devMontant FROM Ecritures WHERE Compte = '") + compte + u'\'') };
    };
    const entry::OptionsEntete options { true, true, false, QString() };
    // From the company's currency: the currency amount converted from the company amount.
    e.Devise = QStringLiteral("USD");
    ASSERT_TRUE(entry::EcritEntetePiece(e, nullptr, nullptr, options));
    // 120 * 2 = 240; the company amount does not move when only the currency changes.
    EXPECT_EQ(montants(QStringLiteral("411000")), std::pair(120.0, 240.0));
    // From one foreign currency to another: again from the company amount, never the former
    // currency's amount taken as the new one's.
    e.Devise = QStringLiteral("GBP");
    ASSERT_TRUE(entry::EcritEntetePiece(e, nullptr, nullptr, options));
    // 120 * 0.5 = 60. Starting from the 240 dollars would have given a wrong amount.
    EXPECT_EQ(montants(QStringLiteral("411000")), std::pair(120.0, 60.0));
    // A foreign-currency voucher moved to another date: the company amount from the currency
    // amount at that date, and every total follows.
    e.Devise = QStringLiteral("USD");
    // Goes back to dollars first, which restores 240, so that the next write changes the date and
    // nothing else.
    ASSERT_TRUE(entry::EcritEntetePiece(e, nullptr, nullptr, options));
    e.Date = vb::DateSerial(2007, 6, 10);
    ASSERT_TRUE(entry::EcritEntetePiece(e, nullptr, nullptr, options));
    // Here the currency amount is the fixed one: 240 / 4 = 60.
    EXPECT_EQ(montants(QStringLiteral("411000")), std::pair(60.0, 240.0));
    EXPECT_EQ(entete(e.Piece, QStringLiteral("Debit")), 60);
    EXPECT_EQ(entete(e.Piece, QStringLiteral("Credit")), 60);
    EXPECT_EQ(totalJournal(QStringLiteral("TotDebN")), 60);
    EXPECT_EQ(totalCompte(QStringLiteral("DebitN"), QStringLiteral("411000")), 60);
    // The 100 credited to 706000 was 200 dollars, which at 4 gives 50.
    EXPECT_EQ(totalCompte(QStringLiteral("CreditN"), QStringLiteral("706000")), 50);
    // Back to the company's currency: no currency amount.
    e.Devise = QStringLiteral("E");
    ASSERT_TRUE(entry::EcritEntetePiece(e, nullptr, nullptr, options));
    // The company amount keeps the 60 from the last conversion; it does not return to the original
    // 120.
    EXPECT_EQ(montants(QStringLiteral("411000")), std::pair(60.0, 0.0));
}

TEST_F(Ecrivains, LesLignesAnalytiquesSuiventLeMontantEtLeCompte)
{
    plan();
    execute(
        QStringLiteral("INSERT INTO DeviseE (Code, Nom, Symbole, valeuro) VALUES ('E', 'Euro', 'EUR', 1)"));
    // The account must keep analytic accounts, or rewriting the line would delete its split, as
    // the end of this test shows.
    execute(QStringLiteral("UPDATE PlanCP SET FLCana = True WHERE Compte = '706000'"));
    QList<entry::LigneEcriture> l;
    facture(kMai2007, &l);
    const QString numero = QString::number(l[1].Numero);
    // The split covers the line's 100 exactly: 60 on P1 and 40 on P2.
    execute(
        QStringLiteral("INSERT INTO EcrAna (NumEcr, Lig, Code, Montant, Sens) VALUES (%1, 1, 'P1', 60, -1)")
            .arg(numero));
    execute(
        QStringLiteral("INSERT INTO EcrAna (NumEcr, Lig, Code, Montant, Sens) VALUES (%1, 2, 'P2', 40, -1)")
            .arg(numero));
    // The flag is set in the stored row, then in the caller's copy, which was filled before the
    // split existed.
    ASSERT_TRUE(
        entry::MajChampsLigne(nullptr, l[1].Numero, { { QStringLiteral("FlAna"), vb::Variant(true) } }));
    l[1].FlAna = true;
    l[1].Montant = vb::Currency::fromDouble(200);
    l[1].LibManu = QStringLiteral("Prestations");
    ASSERT_TRUE(entry::EcritLigneEcriture(l[1], nullptr, nullptr, { true }));
    // Each part follows in proportion to the new amount: 60 * 200 / 100 = 120 and 40 * 200 / 100 =
    // 80, so the parts still add up to the line.
    EXPECT_EQ(somme(QStringLiteral("SELECT Montant FROM EcrAna WHERE Lig = 1")), 120);
    EXPECT_EQ(somme(QStringLiteral("SELECT Montant FROM EcrAna WHERE Lig = 2")), 80);
    // The line's label is copied to both parts of the split.
    EXPECT_EQ(nombre(QStringLiteral("EcrAna WHERE LibManu = 'Prestations'")), 2);
    ASSERT_EQ(ecran->boites().size(), 1);
    EXPECT_EQ(ecran->boites().at(0).titre, QStringLiteral("Analytique"));
    EXPECT_EQ(ecran->boites().at(0).texte,
        QStringLiteral(
            "La répartition analytique de l'écriture référence FA1\na été mise à jour en fonction du "
            "nouveau montant de 200,00 EUR."));
    // An account that no longer keeps analytic accounts loses the line's split.
    execute(QStringLiteral("UPDATE PlanCP SET FLCana = False WHERE Compte = '706000'"));
    // The same line is written again with no change of its own: the account's setting alone
    // removes the split.
    ASSERT_TRUE(entry::EcritLigneEcriture(l[1], nullptr, nullptr, { true }));
    EXPECT_EQ(nombre(QStringLiteral("EcrAna")), 0);
    // The stored flag is cleared with the split, although the caller's copy still had it set.
    EXPECT_EQ(somme(QStringLiteral("SELECT FlAna FROM Ecritures WHERE Numero = ") + numero), 0);
}

} // namespace
