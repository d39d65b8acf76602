// The keys of the entry grid's cells: the other side of a line emptied as an amount is typed,
// the copies of Ctrl+L, the shortcut accounts, the automatic labels, the lists of F4, the next
// reference of F11 and the line modes.

#include "grille_saisie.h"

namespace evenement = entry::evenement;

namespace {

constexpr int Ctrl = 2;

// Keys are driven straight into EvenementGrille, which receives the code and the state by
// reference and writes back what remains to be handled. A consumed key comes back as 0 and 0. The
// helpers copy their arguments into locals first, so a test can read what the cells left behind.
class ToucheTest : public GrilleSaisie
{
protected:
    void SetUp() override
    {
        GrilleSaisie::SetUp();
        hote->prepare();
    }
    // A key down in the current cell; true when the cells consumed it.
    bool touche(int code, int etat = 0, const QString& texte = {})
    {
        // The locals are needed because the event writes into them. Ctrl+Enter shows why both are
        // tested: it leaves code 13 with state 0, so it is not consumed.
        int a = code;
        int b = etat;
        hote->cellules.EvenementGrille(evenement::ToucheBas, complement, a, b, texte);
        derniereTouche = a;
        dernierEtat = b;
        return a == 0 && b == 0;
    }
    // Only the code is tested, since the state goes in as 0 and could not show that the character
    // was taken.
    bool caractere(int code, const QString& texte)
    {
        int a = code;
        int b = 0;
        hote->cellules.EvenementGrille(evenement::Caractere, false, a, b, texte);
        return a == 0;
    }
    // Passed as the second argument of the key down event by touche; caractere passes false
    // whatever this holds.
    bool complement = false;
    // What the last touche left of its code and state, for the tests where the key must go on
    // changed or intact.
    int derniereTouche = 0;
    int dernierEtat = 0;
};

TEST_F(ToucheTest, UnMontantTapeVideLAutreCote)
{
    // The credit, its currency twin and the total are set to the same 150 by hand, so removing the
    // line's credit must bring the total to exactly 0.
    hote->grille.DonneeL(1, colonne::Credit, 150.0);
    hote->grille.DonneeL(1, colonne::DevCre, 150.0);
    hote->cellules.totaux().credit = 150;
    hote->va(1, colonne::Debit);
    int a = 0;
    int b = 0;
    // A typed 0 counts as no amount: the credit of 150 on the other side has to survive it.
    hote->cellules.EvenementGrille(evenement::Texte, false, a, b, QStringLiteral("0"), 0.0);
    EXPECT_EQ(core::ValNum(hote->grille.DonneeL(1, colonne::Credit)), 150);
    hote->cellules.EvenementGrille(evenement::Texte, false, a, b, QStringLiteral("12"), 12.0);
    EXPECT_EQ(core::ValNum(hote->grille.DonneeL(1, colonne::Credit)), 0);
    EXPECT_EQ(core::ValNum(hote->grille.DonneeL(1, colonne::DevCre)), 0);
    EXPECT_EQ(hote->cellules.totaux().credit, 0);
    // Two text events but one display of the totals: only the one that emptied the other side
    // refreshed them.
    EXPECT_EQ(hote->totauxAffiches, 1);
    EXPECT_TRUE(hote->appels.contains(QStringLiteral("StylesMontantsSaisie DEBIT 12")));
}

TEST_F(ToucheTest, UnTexteQuiNEstPasUnNombreCompteUn)
{
    hote->grille.DonneeL(1, colonne::Debit, 80.0);
    hote->va(1, colonne::Credit);
    int a = 0;
    int b = 0;
    // No number goes with the text here. A lone minus sign is counted as 1, which is enough to
    // empty the debit of 80 and is the amount the styles receive.
    hote->cellules.EvenementGrille(evenement::Texte, false, a, b, QStringLiteral("-"));
    EXPECT_EQ(core::ValNum(hote->grille.DonneeL(1, colonne::Debit)), 0);
    EXPECT_TRUE(hote->appels.contains(QStringLiteral("StylesMontantsSaisie CREDIT 1")));
}

TEST_F(ToucheTest, CtrlLCopieLaLigneDuDessus)
{
    hote->cellules.entete.libelle = QStringLiteral("Facture Dupont");
    hote->va(1, colonne::Debit);
    EXPECT_TRUE(touche('L', Ctrl));
    EXPECT_EQ(hote->bips, 1);
    hote->va(1, colonne::Ref);
    EXPECT_TRUE(touche('L', Ctrl));
    EXPECT_EQ(hote->cellule(1, colonne::Ref), QStringLiteral("0"));
    hote->va(1, colonne::LibManu);
    EXPECT_TRUE(touche('L', Ctrl));
    // On the first line the label comes from the header instead of a line above.
    EXPECT_EQ(hote->cellule(1, colonne::LibManu), QStringLiteral("Facture Dupont"));
    hote->grille.DonneeL(2, colonne::Debit, 42.0);
    hote->grille.DonneeL(3, colonne::Compte, QString());
    hote->va(3, colonne::Debit);
    // Without this check a move that failed would test the copy on another line than the third.
    ASSERT_EQ(hote->grille.CurLig(), 3);
    EXPECT_TRUE(touche('L', Ctrl));
    EXPECT_EQ(core::ValNum(hote->grille.DonneeL(3, colonne::Debit)), 42);
}

TEST_F(ToucheTest, CtrlChiffreDonneLeCompteRaccourci)
{
    // The journal's shortcuts as the entry keeps them, packed.
    hote->cellules.entete.comptesRaccourcis = { QStringLiteral("401DUPONT"), QStringLiteral("607000") };
    hote->va(1, colonne::Compte);
    // The digit counts from 1 and the list from 0: Ctrl+2 gives entry 1, 607000, and keypad 1
    // gives entry 0, 401DUPONT.
    EXPECT_TRUE(touche('2', Ctrl));
    EXPECT_EQ(hote->cellule(1, colonne::Compte), QStringLiteral("607000"));
    EXPECT_TRUE(touche(97, Ctrl)); // numeric keypad 1
    EXPECT_EQ(hote->cellule(1, colonne::Compte), QStringLiteral("401DUPONT"));
    // A digit beyond the two shortcuts empties the account without a beep; the single beep counted
    // at the end comes from the label column, where shortcuts do not apply.
    EXPECT_TRUE(touche('3', Ctrl));
    EXPECT_EQ(hote->cellule(1, colonne::Compte), QString());
    hote->va(1, colonne::LibManu);
    EXPECT_TRUE(touche('3', Ctrl));
    EXPECT_EQ(hote->bips, 1);
}

TEST_F(ToucheTest, CtrlTEtCtrlDCompletentLeLibelle)
{
    hote->va(1, colonne::Compte);
    // The account has to be entered first, as both shortcuts take the name Martin SA from the
    // line's account.
    ASSERT_TRUE(hote->tape(QStringLiteral("411MARTIN")));
    hote->va(1, colonne::LibManu);
    EXPECT_TRUE(touche('T', Ctrl, QStringLiteral("Règlement ")));
    // Two spaces are expected: the one that ends the typed text and the one put before the
    // account's name. With an empty text, as for Ctrl+D below, the name stands alone.
    EXPECT_EQ(hote->cellule(1, colonne::LibManu), QStringLiteral("Règlement  Martin SA"));
    EXPECT_TRUE(touche('D', Ctrl, QString()));
    EXPECT_EQ(hote->cellule(1, colonne::LibManu), QStringLiteral("Martin SA"));
}

TEST_F(ToucheTest, LibelleAutomatiqueParSonCode)
{
    hote->va(1, colonne::LibManu);
    // The space is what triggers the replacement, and the text before it must be exactly a known
    // code: FA gives the label, FAC and ZZ do not, nor does FA followed by another character.
    EXPECT_TRUE(caractere(' ', QStringLiteral("FA")));
    EXPECT_TRUE(hote->appels.contains(QStringLiteral("TexteControleActif Facture ")));
    // Cleared so that the final check speaks only of the three characters that must change
    // nothing.
    hote->appels.clear();
    EXPECT_FALSE(caractere(' ', QStringLiteral("FAC")));
    EXPECT_FALSE(caractere(' ', QStringLiteral("ZZ")));
    EXPECT_FALSE(caractere('a', QStringLiteral("FA")));
    EXPECT_TRUE(hote->appels.isEmpty());
}

TEST_F(ToucheTest, CtrlInserEtCtrlSupprInserentOuSupprimentLaLigne)
{
    EXPECT_TRUE(touche(45, Ctrl));
    EXPECT_TRUE(touche(46, Ctrl));
    // The cells do not touch the lines themselves: they pass the window key 120 for an insertion
    // and 121 for a deletion.
    EXPECT_EQ(hote->appels, (QStringList { "ToucheFenetre 120", "ToucheFenetre 121" }));
    complement = true;
    // With the complement flag set the key is still swallowed, but it beeps instead of reaching
    // the window.
    EXPECT_TRUE(touche(45, Ctrl));
    EXPECT_EQ(hote->bips, 1);
}

TEST_F(ToucheTest, CtrlEntreeDevientUneEntreeEnLigneAutomatique)
{
    // Only the state is cleared: the key goes on as a plain Enter, with modeLigne already set to
    // 2.
    EXPECT_FALSE(touche(13, Ctrl));
    EXPECT_EQ(derniereTouche, 13);
    EXPECT_EQ(dernierEtat, 0);
    EXPECT_EQ(hote->cellules.modeLigne, 2);
    hote->cellules.options.fixe(option::E23, true);
    hote->cellules.DemandeDeplacement(grid::deplacement::Suivante);
    // Under E23 a move to the next line sets the mode to 1 only from 0; a mode 2 already asked for
    // is kept.
    EXPECT_EQ(hote->cellules.modeLigne, 2);
    hote->cellules.modeLigne = 0;
    hote->cellules.DemandeDeplacement(grid::deplacement::Suivante);
    EXPECT_EQ(hote->cellules.modeLigne, 1);
}

TEST_F(ToucheTest, LesToucheNonGereesPassent)
{
    EXPECT_FALSE(touche('A', Ctrl));
    EXPECT_FALSE(touche('A', 0));
    // One more state bit beside Ctrl makes it another combination, so the code must come back
    // intact and without a beep.
    EXPECT_FALSE(touche('X', Ctrl | 4));
    EXPECT_EQ(derniereTouche, 'X');
    EXPECT_EQ(hote->bips, 0);
}

TEST_F(ToucheTest, F4OuvreLaListeDeLaColonne)
{
    int a = 0;
    int b = 0;
    hote->cellules.entete.typeJournal = QStringLiteral("A");
    hote->va(1, colonne::Ref);
    // The text sent with the request is kept as the header's piece reference before the list
    // opens.
    hote->cellules.EvenementGrille(evenement::Recherche, false, a, b, QStringLiteral("F12"));
    EXPECT_EQ(hote->cellules.entete.referencePiece, QStringLiteral("F12"));
    hote->va(1, colonne::Compte);
    hote->cellules.EvenementGrille(evenement::Recherche, false, a, b);
    EXPECT_EQ(hote->cellules.champListe, QStringLiteral("Compte"));
    EXPECT_EQ(hote->appels.filter(QStringLiteral("OuvreListe")),
        (QStringList { QStringLiteral("OuvreListe LPIECES A") + QChar(255) + QStringLiteral("AC choix"),
            QStringLiteral("OuvreListe LPC  creation") }));
    // With model lines present the reference list is refused with a beep.
    hote->cellules.nbLignesModele = 2;
    hote->va(1, colonne::Ref);
    hote->cellules.EvenementGrille(evenement::Recherche, false, a, b, QStringLiteral("F12"));
    EXPECT_EQ(hote->bips, 1);
}

TEST_F(ToucheTest, F11DonneLaReferenceSuivanteDuJournal)
{
    // The number is changed in the table between the two F11, and the second key sees the new
    // value, so it is read again each time.
    execute(QStringLiteral("UPDATE Journaux SET NumPiece = 'FA0099' WHERE Code = 'AC'"));
    hote->va(1, colonne::Ref);
    EXPECT_TRUE(touche(122));
    // The digits carry and keep their width: 0099 becomes 0100 behind the same prefix.
    EXPECT_EQ(hote->cellule(1, colonne::Ref), QStringLiteral("FA0100"));
    execute(QStringLiteral("UPDATE Journaux SET NumPiece = 'ABC' WHERE Code = 'AC'"));
    EXPECT_TRUE(touche(122));
    // With no digits to increase, the number is given as it stands and a message box warns the
    // user.
    EXPECT_EQ(hote->cellule(1, colonne::Ref), QStringLiteral("ABC"));
    EXPECT_EQ(titresBoites(), QStringList { QStringLiteral("Référence") });
}

TEST_F(ToucheTest, F7OuvreLaFicheDuCompteAvecOuSansMajuscule)
{
    // The account the host's card hands back; it must land in the current cell.
    hote->ficheRendue = QStringLiteral("512000");
    hote->va(1, colonne::Compte);
    EXPECT_TRUE(touche(118, 1));
    EXPECT_EQ(hote->cellule(1, colonne::Compte), QStringLiteral("512000"));
    EXPECT_TRUE(hote->appels.contains(QStringLiteral("OuvreFicheListe LPC")));
    hote->va(1, colonne::Debit);
    // Outside the account column no card opens: the key is consumed with a beep.
    EXPECT_TRUE(touche(118));
    EXPECT_EQ(hote->bips, 1);
}

} // namespace
