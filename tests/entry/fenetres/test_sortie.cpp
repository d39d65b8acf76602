// Leaving a voucher in the entry window: an unbalanced voucher by the journal's rules (E20, E21),
// the close box going the same way as Escape.

#include "company/preferences.h"
#include "entry/colonnes.h"
#include "grid/scroll.h"
#include "platform/forms/pilote.h"
#include "tests/entry/fenetres/societe_fenetres_saisie.h"

#include <gtest/gtest.h>

namespace {

// Enters vouchers in frmEcri and checks what leaving them does to the window and to the tables.
// Moving the focus to the journal field is the usual way out here: it triggers the balance check,
// whose boxes take the replies given to the pilot, so a reply must be queued before the focus
// moves. Piece at 0 in the header state means the window no longer holds a stored voucher. Further
// tests enter a whole voucher from a text, or chain vouchers with F2.
class SortiePiece : public SocieteSaisieFenetres
{
protected:
    // Each test that uses it calls it before opening the window. With E21 at O, an imbalance can
    // be left as it is after a question when E20 is N, and goes to the journal's suspense account
    // when E20 is O.
    void options(const QString& e20, const QString& e21)
    {
        company::PutPref(QStringLiteral("E20"), e20);
        company::PutPref(QStringLiteral("E21"), e21);
    }
    // Debit 1000 on the customer, credit 900 on sales: 100 short.
    void pieceDesequilibree(frmEcri& f)
    {
        tape(f, colonne::Compte, QStringLiteral("411000"));
        tape(f, colonne::Debit, QStringLiteral("1000"));
        ligneSuivante(f);
        tape(f, colonne::Compte, QStringLiteral("706000"));
        tape(f, colonne::Credit, QStringLiteral("900"));
        // The second line is left as well, which stores it: the tests then find two rows in
        // Ecritures, plus one when a balancing line is added.
        ligneSuivante(f);
        forms::DoEvents();
    }
};

// The same way out is taken twice: Non keeps the voucher in the window, Oui lets it go. The two
// rows counted at the end show that no balancing line was written.
TEST_F(SortiePiece, SansEquilibrageLaQuestionLaisseLaPieceDesequilibree)
{
    options(QStringLiteral("N"), QStringLiteral("O"));
    frmEcri& f = ouvreSurJournal(QStringLiteral("VT"));
    pieceDesequilibree(f);
    pilote->messages().reponds(QStringLiteral("Non"));
    pilote->focus(f.Saisie(frmEcri::ChampJournal));
    forms::DoEvents();
    ASSERT_EQ(pilote->messages().boites().size(), 1);
    EXPECT_EQ(pilote->messages().boites().at(0).titre, QStringLiteral("Pièce déséquilibrée"));
    EXPECT_NE(f.etat().entete.Piece, 0);

    pilote->messages().reponds(QStringLiteral("Oui"));
    pilote->focus(f.Saisie(frmEcri::ChampJournal));
    forms::DoEvents();
    EXPECT_EQ(f.etat().entete.Piece, 0);
    EXPECT_EQ(nombre(QStringLiteral("Ecritures")), 2);
}

TEST_F(SortiePiece, SansCompteDAttenteLaSortieEstAnnulee)
{
    options(QStringLiteral("O"), QStringLiteral("O"));
    // E20 at O needs a suspense account to post the missing 100 to; emptying CmptAtt takes it
    // away, and the way out is refused with one message instead of a question.
    execute(QStringLiteral("UPDATE Journaux SET CmptAtt = '' WHERE Code = 'VT'"));
    frmEcri& f = ouvreSurJournal(QStringLiteral("VT"));
    pieceDesequilibree(f);
    pilote->focus(f.Saisie(frmEcri::ChampJournal));
    forms::DoEvents();
    ASSERT_EQ(pilote->messages().boites().size(), 1);
    EXPECT_EQ(pilote->messages().boites().at(0).titre, QStringLiteral("Sortie annulée."));
    EXPECT_EQ(pilote->messages().boites().at(0).texte,
        QStringLiteral("Vous n'avez pas défini le compte d'attente de ce journal.\nVeuillez équilibrer votre saisie manuellement."));
    EXPECT_NE(f.etat().entete.Piece, 0);
}

TEST_F(SortiePiece, UnePieceDontLesLignesOntEteSupprimeesPerdSonEntete)
{
    frmEcri& f = ouvreSurJournal(QStringLiteral("VT"));
    tape(f, colonne::Compte, QStringLiteral("411000"));
    tape(f, colonne::Debit, QStringLiteral("50"));
    // Down then Up leaves the line and comes back to it, which stores it with its header; the next
    // assertion makes sure there is something to delete.
    pilote->touche(forms::vbKeyDown);
    pilote->touche(forms::vbKeyUp);
    ASSERT_EQ(nombre(QStringLiteral("EcrEnt")), 1);
    // Account and amount are blanked straight in the grid, not typed; leaving a stored line that
    // has lost both is treated as its deletion.
    f.grille().DonneeL(1, colonne::Compte, QString());
    f.grille().DonneeL(1, colonne::Debit, QString());
    // The line's question, then the voucher's: the header goes through the voucher deletion.
    pilote->messages().reponds(QStringLiteral("Oui"));
    pilote->messages().reponds(QStringLiteral("Oui"));
    pilote->focus(f.Saisie(frmEcri::ChampJournal));
    forms::DoEvents();
    EXPECT_EQ(nombre(QStringLiteral("Ecritures")), 0);
    EXPECT_EQ(nombre(QStringLiteral("EcrEnt")), 0);
}

} // namespace

namespace {

// Same imbalance with VT keeping its suspense account: after Oui, 1000 of debit less 900 of credit
// gives a third row of 100 with Sens -1, a credit on 471000 that brings the voucher to zero.
TEST_F(SortiePiece, LaQuestionDeSortieSoldeSurLeCompteDAttente)
{
    options(QStringLiteral("O"), QStringLiteral("O"));
    frmEcri& f = ouvreSurJournal(QStringLiteral("VT"));
    pieceDesequilibree(f);
    pilote->messages().reponds(QStringLiteral("Oui"));
    pilote->focus(f.Saisie(frmEcri::ChampJournal));
    forms::DoEvents();
    ASSERT_EQ(pilote->messages().boites().size(), 1);
    const auto& b = pilote->messages().boites().at(0);
    EXPECT_EQ(b.titre, QStringLiteral("Confirmation de sortie"));
    EXPECT_TRUE(b.texte.startsWith(QStringLiteral("La pièce n'est pas soldée.\nLe compte d'attente 471000 va être mouvementé")))
        << b.texte.toStdString();
    EXPECT_EQ(nombre(QStringLiteral("Ecritures")), 3);
    EXPECT_EQ(vb::CDbl(valeur(QStringLiteral("SELECT Montant FROM Ecritures WHERE Compte = '471000' AND Sens = -1"))), 100);
    EXPECT_EQ(vb::CStr(valeur(QStringLiteral("SELECT LibManu FROM Ecritures WHERE Compte = '471000'"))),
        QStringLiteral("Régularisation"));
    EXPECT_EQ(f.etat().entete.Piece, 0);
}

} // namespace

namespace {

TEST_F(SortiePiece, UnePieceDecriteParUnTexteEstSaisieEtQuittee)
{
    frmEcri& f = ouvreSurJournal(QStringLiteral("VT"));
    pilote->focus(f.Saisie(frmEcri::ChampJournal));
    EXPECT_TRUE(f.SaisiePieceTexte(QStringLiteral(
        "<JOURNAL CODE=\"VT\"/><PIECE DATE=\"14\" DEVISE=\"E\" ETAT=\"0\"/>"
        "<LIGNE COMPTE=\"411000\" LIBMANU=\"Facture Durand\" SENS=\"1\" MONTANTREF=\"240\"/>"
        "<LIGNE COMPTE=\"706000\" LIBMANU=\"Facture Durand\" SENS=\"-1\" MONTANTREF=\"240\"/>")));
    EXPECT_TRUE(textesBoites().isEmpty()) << textesBoites().join(u'|').toStdString();
    EXPECT_EQ(nombre(QStringLiteral("Ecritures WHERE Reference = 'FA0100'")), 2);
    EXPECT_EQ(vb::Day(valeur(QStringLiteral("SELECT [Date] FROM EcrEnt"))), 14);
    EXPECT_EQ(f.etat().entete.Piece, 0);
    EXPECT_EQ(f.etat().reference, QStringLiteral("FA0101"));
}

// The text's date is checked as the day field checks a typed day, with its message.
TEST_F(SortiePiece, UneDateDeTexteRefuseeLeDitEtNeSaisitRien)
{
    frmEcri& f = ouvreSurJournal(QStringLiteral("VT"));
    pilote->focus(f.Saisie(frmEcri::ChampJournal));
    // No month has a day 45, so the refusal does not depend on the month being entered. The text
    // also holds a line, which must not be stored without its header.
    EXPECT_FALSE(f.SaisiePieceTexte(QStringLiteral(
        "<JOURNAL CODE=\"VT\"/><PIECE DATE=\"45\" DEVISE=\"E\" ETAT=\"0\"/>"
        "<LIGNE COMPTE=\"411000\" LIBMANU=\"Facture Durand\" SENS=\"1\" MONTANTREF=\"240\"/>")));
    ASSERT_EQ(pilote->messages().boites().size(), 1);
    EXPECT_EQ(pilote->messages().boites().at(0).titre, entry::TitreDate);
    EXPECT_TRUE(pilote->messages().boites().at(0).texte.startsWith(QStringLiteral("Vous devez saisir une date comprise")))
        << pilote->messages().boites().at(0).texte.toStdString();
    EXPECT_EQ(nombre(QStringLiteral("Ecritures")), 0);
}

// A text entered while the window holds a stored voucher makes a voucher of its own: the stored
// one keeps its date.
TEST_F(SortiePiece, UnTexteNeDeplacePasLaPieceOuverte)
{
    const long ouverte = pieceVT(vb::DateSerial(2008, 3, 5), QStringLiteral("FA0050"));
    frmEcri& f = ouvreSurBande();
    // Return on the band opens the stored voucher; the test means nothing unless the window really
    // holds it, hence the assertion below.
    pilote->touche(forms::vbKeyReturn);
    forms::DoEvents();
    ASSERT_EQ(f.etat().entete.Piece, ouverte);
    EXPECT_TRUE(f.SaisiePieceTexte(QStringLiteral(
        "<JOURNAL CODE=\"VT\"/><PIECE DATE=\"20\" DEVISE=\"E\" ETAT=\"0\"/>"
        "<LIGNE COMPTE=\"411000\" LIBMANU=\"Facture Durand\" SENS=\"1\" MONTANTREF=\"240\"/>"
        "<LIGNE COMPTE=\"706000\" LIBMANU=\"Facture Durand\" SENS=\"-1\" MONTANTREF=\"240\"/>")));
    EXPECT_EQ(vb::Day(valeur(QStringLiteral("SELECT [Date] FROM EcrEnt WHERE Piece = %1").arg(ouverte))), 5);
    EXPECT_EQ(nombre(QStringLiteral("Ecritures WHERE Piece = %1").arg(ouverte)), 2);
    // The new voucher is found as any number but the open one's, on day 20. Two rows on each side
    // show that the text's lines were not added to the open voucher.
    EXPECT_EQ(nombre(QStringLiteral("Ecritures WHERE Piece <> %1 AND Day([Date]) = 20").arg(ouverte)), 2);
}

// The window is open on VT while the text names OD: the call returns false and stores nothing,
// instead of posting the line to VT.
TEST_F(SortiePiece, UnTexteDUnAutreJournalNeSaisitRien)
{
    frmEcri& f = ouvreSurJournal(QStringLiteral("VT"));
    pilote->focus(f.Saisie(frmEcri::ChampJournal));
    EXPECT_FALSE(f.SaisiePieceTexte(QStringLiteral(
        "<JOURNAL CODE=\"OD\"/><LIGNE COMPTE=\"411000\" SENS=\"1\" MONTANTREF=\"240\"/>")));
    EXPECT_EQ(nombre(QStringLiteral("Ecritures")), 0);
}

} // namespace

namespace {

// The amounts of a text voucher are the formulas of its model lines: a figure, a reference to a
// line above, the balance.
TEST_F(SortiePiece, LesMontantsDUnTexteSontLesFormulesDuModele)
{
    execute(QStringLiteral("INSERT INTO PlanCP (Compte, Nom) VALUES ('445710', 'TVA collectée')"));
    frmEcri& f = ouvreSurJournal(QStringLiteral("VT"));
    pilote->focus(f.Saisie(frmEcri::ChampJournal));
    EXPECT_TRUE(f.SaisiePieceTexte(QStringLiteral(
        "<JOURNAL CODE=\"VT\"/><PIECE DATE=\"14\" DEVISE=\"E\" ETAT=\"0\"/>"
        "<LIGNE COMPTE=\"706000\" LIBMANU=\"Vente Durand\" SENS=\"-1\" MONTANTREF=\"1000\"/>"
        "<LIGNE COMPTE=\"445710\" LIBMANU=\"TVA Durand\" SENS=\"-1\" MONTANTREF=\"#1*0.2\"/>"
        "<LIGNE COMPTE=\"411000\" LIBMANU=\"Facture Durand\" SENS=\"1\" MONTANTREF=\"SOLDE\"/>")));
    EXPECT_TRUE(textesBoites().isEmpty()) << textesBoites().join(u'|').toStdString();
    // Montant is stored without sign and Sens carries the side, so the product is negative for a
    // credit. One value is enough, each account having one line here.
    const auto montant = [this](const char* compte) {
        return vb::CDbl(valeur(QStringLiteral("SELECT Montant * Sens FROM Ecritures WHERE Compte = '%1'")
                                   .arg(QLatin1String(compte))));
    };
    EXPECT_EQ(montant("706000"), -1000);
    EXPECT_EQ(montant("445710"), -200);
    EXPECT_EQ(montant("411000"), 1200);
    EXPECT_EQ(vb::Day(valeur(QStringLiteral("SELECT [Date] FROM Ecritures WHERE Compte = '411000'"))), 14);
    EXPECT_EQ(f.etat().entete.Piece, 0);
}

} // namespace

namespace {

using SaisieEnchainee = SortiePiece;

// F2 saves the voucher and starts the next one in the same window; Insert there (as from the
// band) starts it again. Its lines keep what is typed in them, the first line's account first.
TEST_F(SaisieEnchainee, LaPieceSuivanteGardeLeCompteDeSaPremiereLigne)
{
    frmEcri& f = ouvreSurJournal(QStringLiteral("VT"));
    for (int piece = 1; piece <= 2; ++piece) {
        // The same customer in both: the cell's value on entering must not be the last voucher's.
        tape(f, colonne::Compte, QStringLiteral("411000"));
        tape(f, colonne::Debit, QStringLiteral("100"));
        ligneSuivante(f);
        ASSERT_EQ(f.grille().CurLig(), 2) << "voucher " << piece;
        EXPECT_EQ(vb::CStr(f.grille().DonneeL(1, colonne::Compte)).trimmed(), QStringLiteral("411000")) << "voucher " << piece;
        tape(f, colonne::Compte, QStringLiteral("706000"));
        tape(f, colonne::Credit, QStringLiteral("100"));
        ligneSuivante(f);
        pilote->touche(forms::vbKeyF2);
        forms::DoEvents();
        // Insert falls on the voucher F2 has just started, still empty, and must not leave a
        // header behind: two passes give two rows in EcrEnt, not more.
        pilote->touche(forms::vbKeyInsert);
        forms::DoEvents();
    }
    EXPECT_EQ(nombre(QStringLiteral("EcrEnt")), 2);
    EXPECT_EQ(nombre(QStringLiteral("Ecritures WHERE Compte = '411000'")), 2);
}

} // namespace

namespace {

// "&Suppr.;F10" on a credit line with the cursor in CREDIT: the next line's credit comes under the
// cursor and counts as its entry value, so that leaving it unchanged corrects nothing; the voucher,
// balanced again, is left without a balancing question.
TEST_F(SortiePiece, ApresF10LaCelluleSousLeCurseurNeFaussePasLesTotaux)
{
    // With both at O, an imbalance would raise a question or a line on 471000, so a silent way out
    // at the end tells that the totals are right.
    options(QStringLiteral("O"), QStringLiteral("O"));
    frmEcri& f = ouvreSurJournal(QStringLiteral("VT"));
    tape(f, colonne::Compte, QStringLiteral("411000"));
    tape(f, colonne::Debit, QStringLiteral("100"));
    ligneSuivante(f);
    // Credits of 50 and 100 against a debit of 100: 50 too many until the 50 line is deleted, then
    // balanced.
    for (const char* montant : { "50", "100" }) {
        tape(f, colonne::Compte, QStringLiteral("706000"));
        tape(f, colonne::Credit, QString::fromLatin1(montant));
        ligneSuivante(f);
    }
    ASSERT_EQ(nombre(QStringLiteral("Ecritures")), 3);
    pilote->touche(forms::vbKeyUp);
    pilote->touche(forms::vbKeyUp);
    ASSERT_EQ(f.grille().CurLig(), 2);
    // Return moves from cell to cell; the limit of 12 keeps a cursor that never reaches CREDIT
    // from looping forever, and the assertion after it then fails.
    for (int i = 0; i < 12 && f.grille().Curcol() != colonne::Credit; ++i)
        pilote->touche(forms::vbKeyReturn);
    ASSERT_EQ(f.grille().Curcol(), colonne::Credit);
    pilote->messages().reponds(QStringLiteral("Oui"));
    pilote->touche(forms::vbKeyF10);
    forms::DoEvents();
    ASSERT_EQ(nombre(QStringLiteral("Ecritures")), 2);
    ASSERT_EQ(f.grille().Curcol(), colonne::Credit);
    ASSERT_EQ(vb::CDbl(f.grille().Donnee(colonne::Credit)), 100);
    // Leaving the cell is where a stale entry value would count: 100 against a remembered 50 would
    // add 50 and bring the credit total to 150.
    pilote->touche(forms::vbKeyTab);
    forms::DoEvents();
    EXPECT_TRUE(f.info(2).Caption().contains(QStringLiteral("100,00"))) << f.info(2).Caption().toStdString();
    EXPECT_TRUE(f.info(3).Caption().trimmed().endsWith(QStringLiteral("0,00")))
        << f.info(3).Caption().toStdString();

    // The F10 question is already in the list, so the way out is judged by the count not growing.
    const qsizetype avant = pilote->messages().boites().size();
    pilote->focus(f.Saisie(frmEcri::ChampJournal));
    forms::DoEvents();
    EXPECT_EQ(pilote->messages().boites().size(), avant) << textesBoites().join(u'|').toStdString();
    EXPECT_EQ(f.etat().entete.Piece, 0);
    EXPECT_EQ(nombre(QStringLiteral("Ecritures WHERE Compte = '471000'")), 0);
}

} // namespace
