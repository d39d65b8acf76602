// The purchase, sales and treasury deferred entry windows, driven as a user drives them: the
// journal chosen, documents typed over a head and its linked lines, the totals, storing.

#include "company/fenetres/frmpreference.h"
#include "company/preferences.h"
#include "core/fenetres/chainefenetre.h"
#include "core/formats.h"
#include "core/statut.h"
#include "core/valeurs.h"
#include "deferred/fenetres/frmsaisiesimple.h"
#include "dialogs/fenetres/frmmemo.h"
#include "grid/fenetres/frmscrollparam.h"
#include "lists/fenetres/frmqorliste.h"
#include "lists/fenetres/ouverture.h"
#include "lists/proprietaires.h"
#include "platform/vb/format.h"
#include "session/miseajour.h"
#include "tests/deferred/fenetres/societe_fenetres_differees.h"
#include "tests/support/popup.h"

#include <gtest/gtest.h>

namespace {

// Helpers that drive the window through the keyboard. Keys go to whatever holds the focus, so the
// calls have an order: ouvreSur chooses the journal, entreGrille puts the focus in the grid, then
// tape, cellules, recule and facture move from the cell where the previous call stopped.
class FenetreSaisieDifferee : public SocieteFenetresDifferees
{
protected:
    // Types the journal in Saisie(0) and leaves the field with Tab, because leaving it is what
    // makes the window check the code and load the journal. DoEvents lets queued events run before
    // the test looks at the result. The code may be a refused one: the caller then finds the
    // message boxes already recorded.
    deferred::FrmSaisieSimple& ouvreSur(const QString& nom, const QVariantList& arguments, const QString& journal)
    {
        auto& f = ouvre<deferred::FrmSaisieSimple>(nom, arguments);
        pilote->focus(f.Saisie(0));
        pilote->saisit(f.Saisie(0), journal);
        pilote->touche(forms::vbKeyTab);
        forms::DoEvents();
        return f;
    }
    // Saisie1 is the one editor shared by the cells of the grid; giving it the focus enters the
    // grid at its current cell.
    void entreGrille(deferred::FrmSaisieSimple& f)
    {
        pilote->focus(f.Saisie1);
        forms::DoEvents();
    }
    // Moves with Enter to the column of the current line (or the next one), then types there.
    void tape(deferred::FrmSaisieSimple& f, const QString& id, const QString& valeur)
    {
        // The loop is bounded: a cell that refuses to be left would otherwise hold the cursor
        // forever. Twenty presses are enough to pass the end of a line, and no key is sent when
        // the cursor is already in the column wanted.
        for (int i = 0; i < 20 && f.grille().Curcol() != id; ++i)
            pilote->touche(forms::vbKeyReturn);
        // A failed ASSERT leaves this helper but not the test that called it: the test is marked
        // failed and goes on, so its later steps, restoring global state among them, still run.
        ASSERT_EQ(f.grille().Curcol(), id);
        // The value stays in the editor until the cursor leaves the cell. Checks made on leaving
        // therefore run on the Enter of the next call, or on a key the test sends itself.
        pilote->saisit(f.Saisie1, valeur);
    }
    // Types the cells given ("column", "value"), in order, on the current line.
    void cellules(deferred::FrmSaisieSimple& f, const QList<QPair<const char*, const char*>>& valeurs)
    {
        // Cells are reached going forward, so the pairs must follow the order of the columns; a
        // column already passed would be looked for on the next line. Values are read as UTF-8 so
        // that they may hold accents, column names as Latin-1.
        for (const auto& v : valeurs)
            tape(f, QString::fromLatin1(v.first), QString::fromUtf8(v.second));
    }
    // Shift+Tab back to that column of the line.
    void recule(deferred::FrmSaisieSimple& f, const QString& id)
    {
        // Eight presses at most, for the same reason as in tape. Callers that need the column wrap
        // the call in ASSERT_NO_FATAL_FAILURE, which stops the test if the cursor did not get
        // there.
        for (int i = 0; i < 8 && f.grille().Curcol() != id; ++i)
            pilote->touche(forms::vbKeyTab, forms::vbShiftMask);
        ASSERT_EQ(f.grille().Curcol(), id);
    }
    // The complement's field whose title begins with `titre`.
    static qorctl::StdSais* zoneDuComplement(forms::Form& w, const QString& titre)
    {
        // The cast is to a reference, so another kind of window throws std::bad_cast instead of
        // giving a null pointer.
        auto& c = dynamic_cast<grid::FrmScrollParam&>(w);
        // A title and its field share the same index. The control arrays may have gaps, so both
        // are tested with existe before being read, and UBound is itself a valid index.
        for (int k = 0; k <= c.Saisie.UBound(); ++k)
            if (c.Saisie.existe(k) && c.Texte.existe(k) && c.Texte(k).Caption().startsWith(titre))
                return &c.Saisie(k);
        // Null when no title matches. Callers skip their steps in that case, and the starting
        // values of their variables then make the expectations fail.
        return nullptr;
    }
    // Types one document on the current line, up to the Enter that leaves the HT amount. The VAT
    // amount is not typed: the cursor crosses SOLDETVA on its way from CMPTTVA to CMPTAV and the
    // window proposes it there. What that last Enter leads to depends on the balance: with 120 and
    // 100 the next line is a new document, with 120 and 90 it is a linked line.
    void facture(deferred::FrmSaisieSimple& f, const QString& ref, const QString& ttc, const QString& ht)
    {
        tape(f, QStringLiteral("REF"), ref);
        tape(f, QStringLiteral("DATE"), QStringLiteral("10/03/08"));
        tape(f, QStringLiteral("COMPTE"), QStringLiteral("401000"));
        tape(f, QStringLiteral("SOLDE"), ttc);
        tape(f, QStringLiteral("CMPTTVA"), QStringLiteral("445660"));
        tape(f, QStringLiteral("CMPTAV"), QStringLiteral("607000"));
        tape(f, QStringLiteral("SOLDEAV"), ht);
        // Without this Enter the HT amount would still be in the editor and the document would not
        // be closed.
        pilote->touche(forms::vbKeyReturn);
    }
};

TEST_F(FenetreSaisieDifferee, UneFactureSaisieEstEnregistreeAvecSaTvaProposee)
{
    // The argument chooses the kind of journals: 0 for purchases, 1 for sales. The treasury has
    // its own window name and takes no argument.
    auto& f = ouvreSur(QStringLiteral("FrmSaisieSimple"), { 0 }, QStringLiteral("AC"));
    EXPECT_EQ(f.Caption(), QStringLiteral("Saisie des écritures différées - Journaux Achats"));
    EXPECT_EQ(f.Info(0).Caption(), QStringLiteral("Achats"));
    entreGrille(f);
    facture(f, QStringLiteral("FA1"), QStringLiteral("120"), QStringLiteral("100"));
    // Read before storing, because a successful store clears the window. The size is asserted
    // first so that l[0] exists.
    const QList<deferred::LigneSimple> l = f.lignes();
    ASSERT_GE(l.size(), 1);
    // The VAT is proposed when 120 is the only amount typed; 20 then leaves 100 for the HT amount,
    // which is what facture types next, so the document balances.
    EXPECT_DOUBLE_EQ(l[0].MontantTva, 20); // proposed on entering the VAT amount
    EXPECT_EQ(l[0].LigneLiee, 0);
    image(f, QStringLiteral("saisie-achats.png"));
    // Bouton(1) stores. The query below looks for the HT amount as well as the reference, so a row
    // written without its last cell would not be counted.
    pilote->clique(f.Bouton(1));
    EXPECT_EQ(nombre(QStringLiteral("EcrSimple WHERE Journal = 'AC' AND Reference = 'FA1' AND MontantHT = 100")), 1);
    EXPECT_TRUE(f.Saisie(0).Text().isEmpty()) << "stored, the window is cleared";
    pilote->clique(f.Bouton(0));
}

TEST_F(FenetreSaisieDifferee, LaPremiereLigneEntreeEstUneFactureDansLaMonnaieDuDossier)
{
    auto& f = ouvreSur(QStringLiteral("FrmSaisieSimple"), { 0 }, QStringLiteral("AC"));
    entreGrille(f);
    // Grid lines are counted from 1, whereas the list returned by lignes() starts at 0.
    ASSERT_EQ(f.grille().CurLig(), 1);
    EXPECT_EQ(vb::CStr(f.grille().DonneeL(1, QStringLiteral("TYPE"))), QStringLiteral("F"));
    EXPECT_FALSE(vb::CStr(f.grille().DonneeL(1, QStringLiteral("DEVISE"))).trimmed().isEmpty());
    EXPECT_TRUE(f.Bouton(11).Enabled()) << "the grid is active from its first line";
    pilote->clique(f.Bouton(0));
}

TEST_F(FenetreSaisieDifferee, UnBlancApresLeCodeDUnLibelleAutomatiqueDonneLeLibelle)
{
    // One code is the beginning of the other, so the cases tell a match on the whole code from a
    // match on its first letters.
    execute(QStringLiteral("INSERT INTO Libauto (Code, Nom) VALUES ('FA', 'Facture')"));
    execute(QStringLiteral("INSERT INTO Libauto (Code, Nom) VALUES ('FAC', 'Facture fournisseur')"));
    execute(QStringLiteral("INSERT INTO Journaux (Code, Nom, Type, cmptsold) VALUES ('BQ', 'Banque', 'T', '512000')"));
    // A trailing blank in `libelle` marks the cases where the code is replaced by its label; the
    // others expect the typed text to stay. FAC appears for both windows with the same stored
    // label, and only the purchase window expands it.
    const struct
    {
        const char* fenetre;
        int type;
        const char* journal;
        const char* tape;
        const char* libelle;
    } cas[] = {
        { "FrmSaisieSimple", 0, "AC", "FAC", "Facture fournisseur " },
        { "FrmSaisieSimple", 0, "AC", "FA", "Facture " },
        { "FrmSaisieSimple", 0, "AC", "ZZ", "ZZ" },
        // The treasury face expands codes of one or two characters only.
        { "FrmSaisieSimpleTres", 0, "BQ", "FAC", "FAC" },
        { "FrmSaisieSimpleTres", 0, "BQ", "FA", "Facture " },
    };
    for (const auto& c : cas) {
        const QString fenetre = QString::fromLatin1(c.fenetre);
        // The treasury window is opened without arguments, so the `type` of its cases is not used.
        auto& f = ouvreSur(fenetre, fenetre == QLatin1String("FrmSaisieSimple") ? QVariantList { c.type } : QVariantList {},
            QString::fromLatin1(c.journal));
        entreGrille(f);
        tape(f, QStringLiteral("LIBMANU"), QString::fromLatin1(c.tape));
        pilote->touche(' ');
        // Trimmed on both sides, because a code that is not expanded may keep the blank that was
        // just typed after it.
        EXPECT_EQ(f.Saisie1.Text().trimmed(), QString::fromUtf8(c.libelle).trimmed()) << c.fenetre << ' ' << c.tape;
        // For an expanded label the text must match to the last blank, with the caret behind it,
        // so that the user can go on typing the rest of the label.
        if (QString::fromUtf8(c.libelle).endsWith(u' ')) {
            EXPECT_EQ(f.Saisie1.Text(), QString::fromUtf8(c.libelle)) << c.tape;
            EXPECT_EQ(f.Saisie1.SelStart(), f.Saisie1.Text().size()) << c.tape;
        }
        pilote->clique(f.Bouton(0));
    }
}

// The journal gets three accounts of different kinds, and each account column must offer the one
// that suits it: 401000 under COMPTE, 607000 under CMPTAV.
TEST_F(FenetreSaisieDifferee, LesComptesPredefinisDuJournalSeProposentDansLeursColonnes)
{
    execute(QStringLiteral("UPDATE Journaux SET cmpt1 = '607000', cmpt2 = '401000', cmpt3 = '445660' WHERE Code = 'AC'"));
    // The preference and the journal's accounts are both set before the window opens, as they
    // would be for a user.
    company::PutPref(QStringLiteral("SIMP01"), QStringLiteral("O"));
    auto& f = ouvreSur(QStringLiteral("FrmSaisieSimple"), { 0 }, QStringLiteral("AC"));
    entreGrille(f);
    EXPECT_FALSE(f.Grid1.Visible()) << "built, hidden until an account cell";
    tape(f, QStringLiteral("REF"), QStringLiteral("FA1"));
    // An empty value serves to bring the cursor to the column while leaving the account blank.
    tape(f, QStringLiteral("COMPTE"), QString());
    ASSERT_TRUE(f.Grid1.Visible());
    ASSERT_EQ(f.Grid1.ListCount(), 1) << "only the supplier account";
    EXPECT_TRUE(f.Grid1.List(0).contains(QStringLiteral("401000")));
    EXPECT_TRUE(f.Grid1.List(0).startsWith(QStringLiteral("Ctrl  1")));
    // The list of accounts must not stick out beyond the right edge of the grid.
    EXPECT_LE(f.Grid1.Left() + f.Grid1.Width(), f.picture1.Left() + f.picture1.Width());
    // Ctrl and a digit takes the account of that rank in the list shown, and the account's name is
    // filled in along with it.
    pilote->touche('1', forms::vbCtrlMask);
    EXPECT_EQ(vb::CStr(f.grille().Donnee(QStringLiteral("COMPTE"))), QStringLiteral("401000"));
    EXPECT_EQ(vb::CStr(f.grille().Donnee(QStringLiteral("DESCOMPTE"))), QStringLiteral("Compte 401000"));
    // The list has one entry, so Ctrl+2 matches nothing and must leave the account chosen before
    // untouched.
    pilote->touche('2', forms::vbCtrlMask);
    EXPECT_EQ(vb::CStr(f.grille().Donnee(QStringLiteral("COMPTE"))), QStringLiteral("401000")) << "no second account here";
    tape(f, QStringLiteral("SOLDE"), QStringLiteral("120"));
    EXPECT_FALSE(f.Grid1.Visible()) << "hidden outside the account columns";
    tape(f, QStringLiteral("CMPTAV"), QString());
    ASSERT_TRUE(f.Grid1.Visible());
    EXPECT_TRUE(f.Grid1.List(0).contains(QStringLiteral("607000")));
    pilote->clique(f.Bouton(0));
}

TEST_F(FenetreSaisieDifferee, UnePieceCourteSeContinueSurUneLigneLiee)
{
    auto& f = ouvreSur(QStringLiteral("FrmSaisieSimple"), { 0 }, QStringLiteral("AC"));
    entreGrille(f);
    facture(f, QStringLiteral("FA2"), QStringLiteral("120"), QStringLiteral("90"));
    EXPECT_EQ(f.grille().CurLig(), 2);
    // Index 1 is the second line, while LigneLiee holds the number of the head line counted from
    // 1. A head line has 0 there, as the first test checks.
    EXPECT_EQ(f.lignes().value(1).LigneLiee, 1);
    // Montant(3) shows what is still to be placed, here 120 - 20 - 90.
    EXPECT_EQ(f.Montant(3).Caption(), QStringLiteral("10,00"));
    tape(f, QStringLiteral("CMPTAV"), QStringLiteral("607000"));
    // These 10 bring the document to balance, so that it can be stored.
    tape(f, QStringLiteral("SOLDEAV"), QStringLiteral("10"));
    pilote->touche(forms::vbKeyReturn);
    image(f, QStringLiteral("saisie-achats-ligne-liee.png"));
    pilote->clique(f.Bouton(1));
    // The head and its continuation are two rows under the same reference, and Lien is set on the
    // continuation alone.
    EXPECT_EQ(nombre(QStringLiteral("EcrSimple WHERE Reference = 'FA2'")), 2);
    EXPECT_EQ(nombre(QStringLiteral("EcrSimple WHERE Reference = 'FA2' AND Lien = True")), 1);
    pilote->clique(f.Bouton(0));
}

// VT is accepted first so that there is a journal to go back to: the refused code must be replaced
// by it. AC exists but has the wrong type, which gives a message; a purchase journal code that
// does not exist opens the list instead, as a later test shows.
TEST_F(FenetreSaisieDifferee, UnJournalDAchatEstRefuseEnVente)
{
    auto& f = ouvreSur(QStringLiteral("FrmSaisieSimple"), { 1 }, QStringLiteral("VT"));
    EXPECT_EQ(f.Info(0).Caption(), QStringLiteral("Ventes"));
    pilote->saisit(f.Saisie(0), QStringLiteral("AC"));
    pilote->touche(forms::vbKeyTab);
    ASSERT_FALSE(pilote->messages().boites().isEmpty());
    EXPECT_EQ(pilote->messages().boites().last().texte, QStringLiteral("Ce journal n'est pas de type Vente"));
    EXPECT_EQ(f.Saisie(0).Text(), QStringLiteral("VT"));
    pilote->clique(f.Bouton(0));
}

TEST_F(FenetreSaisieDifferee, UneLigneQuiNePeutEtreEnregistreeResteALEcran)
{
    // The amounts balance (2 + 10 = 12), which leaves the 2009 date as the reason for the refusal.
    differee(QStringLiteral("AC"), QStringLiteral("FA9"), QStringLiteral("02/01/2009"), QStringLiteral("401000"), 12,
        QStringLiteral("445660"), 2, QStringLiteral("607000"), 10);
    auto& f = ouvreSur(QStringLiteral("FrmSaisieSimple"), { 0 }, QStringLiteral("AC"));
    // Choosing the journal loads the lines already stored for it, so nothing has to be typed.
    ASSERT_EQ(f.lignes().size(), 1);
    // The answer is prepared before the click because the box is shown, and must be answered,
    // while the click is still running.
    pilote->messages().reponds(1);
    pilote->clique(f.Bouton(1));
    ASSERT_FALSE(pilote->messages().boites().isEmpty());
    EXPECT_TRUE(pilote->messages().boites().last().texte.contains(QStringLiteral("ligne 1 : date hors de la période")));
    // The journal and the line are still there: unlike a successful store, a refused one does not
    // clear the window.
    EXPECT_EQ(f.Saisie(0).Text(), QStringLiteral("AC"));
    EXPECT_EQ(f.lignes().size(), 1);
    pilote->clique(f.Bouton(0));
}

// The balance is carried from line to line: 500 on the first, then 500 + 250 = 750 on the second.
TEST_F(FenetreSaisieDifferee, LaTresorerieTientSesSoldes)
{
    execute(QStringLiteral("INSERT INTO Journaux (Code, Nom, Type, cmptsold) VALUES ('BQ', 'Banque', 'T', '512000')"));
    execute(QStringLiteral("INSERT INTO PlanCP (Compte, Nom) VALUES ('512000', 'Banque')"));
    auto& f = ouvreSur(QStringLiteral("FrmSaisieSimpleTres"), {}, QStringLiteral("BQ"));
    EXPECT_EQ(f.Caption(), QStringLiteral("Saisie des écritures différées - Journaux Trésorerie"));
    entreGrille(f);
    tape(f, QStringLiteral("REF"), QStringLiteral("R1"));
    tape(f, QStringLiteral("DATE"), QStringLiteral("10/03/08"));
    tape(f, QStringLiteral("CMPTREC"), QStringLiteral("411000"));
    tape(f, QStringLiteral("MTREC"), QStringLiteral("500"));
    pilote->touche(forms::vbKeyReturn);
    // Columns remain after the amount received, so Enter is repeated until the cursor is on the
    // next line. The bound stops the loop if a cell refuses to be left.
    for (int i = 0; i < 20 && f.grille().CurLig() < 2; ++i)
        pilote->touche(forms::vbKeyReturn);
    // No date is typed for this second entry, and both are expected to be stored.
    tape(f, QStringLiteral("REF"), QStringLiteral("R2"));
    tape(f, QStringLiteral("CMPTREC"), QStringLiteral("411000"));
    tape(f, QStringLiteral("MTREC"), QStringLiteral("250"));
    pilote->touche(forms::vbKeyReturn);
    for (int i = 0; i < 20 && f.grille().CurLig() < 3; ++i)
        pilote->touche(forms::vbKeyReturn);
    EXPECT_DOUBLE_EQ(core::ValNum(f.grille().DonneeL(2, QStringLiteral("SOLDEREC"))), 750);
    image(f, QStringLiteral("saisie-tresorerie.png"));
    pilote->clique(f.Bouton(1));
    EXPECT_EQ(nombre(QStringLiteral("EcrSimple WHERE Journal = 'BQ'")), 2);
    pilote->clique(f.Bouton(0));
}

// "&Compl.;F6" opens the grid's complement on the current line; "&Note;F12" edits the window's
// note in the memo window, kept while the window stays open, its button showing it holds text.
TEST_F(FenetreSaisieDifferee, F6OuvreLeComplementDeLaLigne)
{
    auto& f = ouvreSur(QStringLiteral("FrmSaisieSimple"), { 0 }, QStringLiteral("AC"));
    entreGrille(f);
    tape(f, QStringLiteral("REF"), QStringLiteral("FA7"));
    bool ouvert = false;
    // Registered before F6, since the handler runs when the window appears. The flag proves that
    // it did appear: without it, a key that does nothing would leave no message box and the test
    // would pass.
    pilote->quandAffichee(QStringLiteral("FrmScrollParam"), [&](forms::Form&) {
        ouvert = true;
        pilote->touche(forms::vbKeyEscape);
    });
    pilote->touche(forms::vbKeyF6);
    forms::DoEvents();
    EXPECT_TRUE(ouvert);
    EXPECT_TRUE(textesBoites().isEmpty()) << textesBoites().join(u'|').toStdString();
}

TEST_F(FenetreSaisieDifferee, LaNoteF12EstGardeeTantQueLaFenetreEstOuverte)
{
    auto& f = ouvreSur(QStringLiteral("FrmSaisieSimple"), { 0 }, QStringLiteral("AC"));
    entreGrille(f);
    EXPECT_EQ(f.Bouton(9).ToolTipText(), QStringLiteral("Note"));
    // The memo is modal: the F12 below does not return until it closes, so what is done in it has
    // to be handed over beforehand. The static_cast checks nothing and relies on the memo being
    // the modal window shown.
    pilote->pendantModal([&](forms::Form& m) {
        auto& memo = static_cast<dialogs::frmMemo&>(m);
        EXPECT_TRUE(memo.txtMemo.Text().isEmpty());
        pilote->saisit(memo.txtMemo, QStringLiteral("Relancer le fournisseur"));
        // F2 closes the memo keeping the text; the second visit leaves with Escape since it only
        // reads.
        pilote->touche(forms::vbKeyF2);
    });
    pilote->touche(forms::vbKeyF12);
    forms::DoEvents();
    EXPECT_TRUE(textesBoites().isEmpty()) << textesBoites().join(u'|').toStdString();
    EXPECT_EQ(f.Bouton(9).Image(), 9);
    // Filled from inside the handler and checked after the memo has closed, so it must live
    // outside the lambda.
    QString relue;
    pilote->pendantModal([&](forms::Form& m) {
        relue = static_cast<dialogs::frmMemo&>(m).txtMemo.Text();
        pilote->touche(forms::vbKeyEscape);
    });
    pilote->touche(forms::vbKeyF12);
    forms::DoEvents();
    EXPECT_EQ(relue, QStringLiteral("Relancer le fournisseur"));
}

// A click on the grid while no journal is chosen says so; an
// unknown code in the treasury window is refused by name.
TEST_F(FenetreSaisieDifferee, UnClicSurLaGrilleSansJournalLeDemande)
{
    // Opened directly, not through ouvreSur, which would type a journal.
    auto& f = ouvre<deferred::FrmSaisieSimple>(QStringLiteral("FrmSaisieSimple"), { 0 });
    pilote->cliqueEn(f.picture1, 40, 40);
    forms::DoEvents();
    // The journal field left empty says so too, as it does whatever takes the focus.
    ASSERT_FALSE(pilote->messages().boites().isEmpty());
    // The last box is read, not the only one, because the click and the emptied field may each
    // give the message.
    EXPECT_EQ(pilote->messages().boites().last().texte, QStringLiteral("Vous devez saisir un journal !"));
    EXPECT_EQ(pilote->messages().boites().last().titre, QStringLiteral("Attention"));
}

TEST_F(FenetreSaisieDifferee, UnJournalInconnuEnTresorerieEstRefuse)
{
    auto& f = ouvreSur(QStringLiteral("FrmSaisieSimpleTres"), {}, QStringLiteral("ZZ"));
    // Exactly one box: the same refusal must not be repeated when the focus moves again.
    ASSERT_EQ(pilote->messages().boites().size(), 1) << textesBoites().join(u'|').toStdString();
    EXPECT_EQ(pilote->messages().boites().at(0).texte, QStringLiteral("Ce journal n'existe pas."));
    // No journal was shown before, so the field goes back to empty.
    EXPECT_TRUE(f.Saisie(0).Text().isEmpty());
}

// F4 in an account cell opens the accounts list restricted by the journal's filter of that column
// (a purchase journal without roots: suppliers only for the TTC account).
TEST_F(FenetreSaisieDifferee, F4SurLeCompteTtcListeLesComptesDuFiltreDuJournal)
{
    auto& f = ouvreSur(QStringLiteral("FrmSaisieSimple"), { 0 }, QStringLiteral("AC"));
    entreGrille(f);
    // The cursor walks to the account without typing, so the list is opened from an empty cell.
    for (int i = 0; i < 20 && f.grille().Curcol() != QLatin1String("COMPTE"); ++i)
        pilote->touche(forms::vbKeyReturn);
    ASSERT_EQ(f.grille().Curcol(), QStringLiteral("COMPTE"));
    // A short list drops down under the cell; Down then Enter would take the second account of
    // an unfiltered chart.
    vztest::touchesDansPopup({ Qt::Key_Down, Qt::Key_Return });
    pilote->touche(forms::vbKeyF4);
    forms::DoEvents();
    EXPECT_TRUE(textesBoites().isEmpty()) << textesBoites().join(u'|').toStdString();
    EXPECT_EQ(vb::CStr(f.grille().DonneeL(f.grille().CurLig(), QStringLiteral("COMPTE"))), QStringLiteral("401000"));
}

// A card of a list code as the deferred entry reaches it through F7: it notes the code it was
// asked for and "saves" the code it was made with.
class FicheRendue : public lists::FicheDeListe
{
public:
    // The list of requests is held by reference: it belongs to the test and must outlive the cards
    // made by the registered functions.
    FicheRendue(QStringList& demandes, QString rendu)
        : m_demandes(demandes)
        , m_rendu(std::move(rendu))
    {
    }
    QString FenetreFiche() const override { return QStringLiteral("frmFicheDiffereeTest"); }
    // Answering true makes the card count as loaded whatever the code, even one such as 4011 that
    // is not a complete account.
    bool ChargeFiche(const QString& code, int) override
    {
        m_demandes << code;
        return true;
    }
    void MontreFiche(const QString&) override { }
    // This code is the one that goes back into the cell, whatever code was asked for.
    QString CodeMontre() const override { return m_rendu; }

private:
    QStringList& m_demandes;
    QString m_rendu;
};

// F7 in an account cell opens the card of the account typed and the card's account comes back in
// the cell with its name; in the label the automatic label's card; elsewhere a beep.
TEST_F(FenetreSaisieDifferee, F7DansUneCelluleOuvreLaFicheDuCodeTape)
{
    lists::installeListes();
    // The card returns a code and no name, so the account must be in the chart for its name to be
    // found.
    execute(QStringLiteral("INSERT INTO PlanCP (Compte, Nom) VALUES ('401100', 'Fournisseur Martin')"));
    QStringList demandes;
    // The card has a window name but no real window, so its opener does nothing.
    session::EnregistreOuvreur(QStringLiteral("frmFicheDiffereeTest"), [](const QVariantList&) {});
    lists::EnregistreFiche(QStringLiteral("LPC"),
        [&demandes] { return std::make_unique<FicheRendue>(demandes, QStringLiteral("401100")); });
    lists::EnregistreFiche(QStringLiteral("LLIBAUTO"),
        [&demandes] { return std::make_unique<FicheRendue>(demandes, QStringLiteral("FAC")); });
    EcranBips ecran;
    // The screen services are global. The previous ones are kept to be put back before `ecran`
    // goes out of scope.
    core::ServicesEcran* avant = core::installeEcran(&ecran);
    auto& f = ouvreSur(QStringLiteral("FrmSaisieSimple"), { 0 }, QStringLiteral("AC"));
    entreGrille(f);
    tape(f, QStringLiteral("REF"), QStringLiteral("FA1"));
    // The reference has no card, so F7 beeps and asks for nothing: `demandes` later holds two
    // codes, not three.
    pilote->touche(forms::vbKeyF7);
    EXPECT_EQ(ecran.bips, 1) << "the reference has no card";
    tape(f, QStringLiteral("LIBMANU"), QStringLiteral("FA"));
    pilote->touche(forms::vbKeyF7);
    EXPECT_EQ(vb::CStr(f.grille().Donnee(QStringLiteral("LIBMANU"))), QStringLiteral("FAC"));
    tape(f, QStringLiteral("COMPTE"), QStringLiteral("4011"));
    pilote->touche(forms::vbKeyF7);
    forms::DoEvents();
    // The registered functions hold a reference to the local `demandes`, so they are withdrawn
    // before the test ends. This is done ahead of the expectations, once the last key has been
    // handled.
    lists::RetireFiche(QStringLiteral("LPC"));
    lists::RetireFiche(QStringLiteral("LLIBAUTO"));
    session::RetireOuvreur(QStringLiteral("frmFicheDiffereeTest"));
    core::installeEcran(avant);
    EXPECT_EQ(demandes, (QStringList { QStringLiteral("FA"), QStringLiteral("4011") }));
    // 4011 was typed and asked for; 401100 is what the card gave back.
    EXPECT_EQ(vb::CStr(f.grille().Donnee(QStringLiteral("COMPTE"))), QStringLiteral("401100"));
    EXPECT_EQ(vb::CStr(f.grille().Donnee(QStringLiteral("DESCOMPTE"))), QStringLiteral("Fournisseur Martin"));
    EXPECT_EQ(ecran.bips, 1);
    EXPECT_TRUE(textesBoites().isEmpty()) << textesBoites().join(u'|').toStdString();
}

// The main window's status label, its texts kept.
class StatutsNotes : public core::PanneauStatut
{
public:
    // value() gives an empty string for an index out of range, so reading the text before anything
    // was shown is harmless.
    QString texte() const override { return textes.value(textes.size() - 1); }
    void montre(const QString& t) override { textes << t; }
    QStringList textes;
};

// The label of a later line says what Ctrl+L and Ctrl+D copy there.
TEST_F(FenetreSaisieDifferee, LeLibelleDUneLigneSuivanteAnnonceCtrlLEtCtrlD)
{
    StatutsNotes statuts;
    // The panel is global and points to a local object, hence its removal below as soon as the
    // text has been read.
    core::installePanneauStatut(&statuts);
    auto& f = ouvreSur(QStringLiteral("FrmSaisieSimple"), { 0 }, QStringLiteral("AC"));
    entreGrille(f);
    facture(f, QStringLiteral("FA5"), QStringLiteral("120"), QStringLiteral("100"));
    // 20 + 100 balances 120, so the cursor is now on a second line, which has a line above it to
    // copy from.
    ASSERT_EQ(f.grille().CurLig(), 2);
    tape(f, QStringLiteral("LIBMANU"), QStringLiteral("Farine"));
    const QString texte = core::TexteStatut();
    core::installePanneauStatut(nullptr);
    EXPECT_EQ(texte,
        QStringLiteral("Ctrl+L : Copie Compte ligne précédente ; Ctrl + D : Copie Désignation Compte"));
}

// The VAT amount proposed on entering its cell is selected: the amount typed replaces it.
TEST_F(FenetreSaisieDifferee, LeMontantTvaProposeEstSelectionne)
{
    auto& f = ouvreSur(QStringLiteral("FrmSaisieSimple"), { 0 }, QStringLiteral("AC"));
    entreGrille(f);
    tape(f, QStringLiteral("REF"), QStringLiteral("FA6"));
    tape(f, QStringLiteral("COMPTE"), QStringLiteral("401000"));
    tape(f, QStringLiteral("SOLDE"), QStringLiteral("120"));
    tape(f, QStringLiteral("CMPTTVA"), QStringLiteral("445660"));
    // The cursor is brought to the cell without typing in it: the amount found there can only be
    // the proposal.
    for (int i = 0; i < 5 && f.grille().Curcol() != QLatin1String("SOLDETVA"); ++i)
        pilote->touche(forms::vbKeyReturn);
    ASSERT_EQ(f.grille().Curcol(), QStringLiteral("SOLDETVA"));
    ASSERT_FALSE(f.Saisie1.texteVisible().trimmed().isEmpty()) << "the VAT is proposed";
    // A start at 0 and a length equal to the text shown mean that the whole amount is selected.
    EXPECT_EQ(f.Saisie1.SelStart(), 0);
    EXPECT_EQ(f.Saisie1.SelLength(), f.Saisie1.texteVisible().size());
}

// A TTC account left without its amount: the amount cell says it is required and keeps the cursor.
TEST_F(FenetreSaisieDifferee, UnCompteTtcSansMontantEstRefuseEnQuittantLaCellule)
{
    auto& f = ouvreSur(QStringLiteral("FrmSaisieSimple"), { 0 }, QStringLiteral("AC"));
    entreGrille(f);
    tape(f, QStringLiteral("REF"), QStringLiteral("FA3"));
    tape(f, QStringLiteral("COMPTE"), QStringLiteral("401000"));
    // The empty value leaves the account without an amount; the refusal comes with the Enter that
    // follows.
    tape(f, QStringLiteral("SOLDE"), QString());
    pilote->touche(forms::vbKeyReturn);
    ASSERT_FALSE(pilote->messages().boites().isEmpty());
    EXPECT_EQ(pilote->messages().boites().last().texte, QStringLiteral("Ce montant est obligatoire."));
    EXPECT_EQ(pilote->messages().boites().last().titre, QStringLiteral("Saisie Montant TTC"));
    EXPECT_EQ(f.grille().Curcol(), QStringLiteral("SOLDE"));
    // Once the amount is given, the same key goes through, which shows that the refusal came from
    // the missing amount.
    pilote->saisit(f.Saisie1, QStringLiteral("120"));
    pilote->touche(forms::vbKeyReturn);
    EXPECT_EQ(f.grille().Curcol(), QStringLiteral("CMPTTVA"));
}

// A currency without a rate at the line's date keeps the cursor in the cell it leaves: the franc
// is no longer allowed in 2008.
TEST_F(FenetreSaisieDifferee, UneMonnaieSansCoursALaDateDeLaLigneEstRefusee)
{
    auto& f = ouvreSur(QStringLiteral("FrmSaisieSimple"), { 0 }, QStringLiteral("AC"));
    entreGrille(f);
    tape(f, QStringLiteral("REF"), QStringLiteral("FA4"));
    // The currency is written straight into the line's data, so the cursor does not pass through
    // the currency cell and its checks.
    f.grille().DonneeL(1, QStringLiteral("DEVISE"), QStringLiteral("F"));
    tape(f, QStringLiteral("DATE"), QStringLiteral("10/03/08"));
    // The boxes are counted before the Enter so that a message left by an earlier step cannot be
    // taken for this one.
    const auto avant = pilote->messages().boites().size();
    pilote->touche(forms::vbKeyReturn);
    ASSERT_GT(pilote->messages().boites().size(), avant);
    EXPECT_EQ(pilote->messages().boites().last().titre, QStringLiteral("Devises"));
    EXPECT_EQ(f.grille().Curcol(), QStringLiteral("DATE"));
    f.grille().DonneeL(1, QStringLiteral("DEVISE"), QStringLiteral("E"));
    pilote->touche(forms::vbKeyReturn);
    EXPECT_EQ(f.grille().Curcol(), QStringLiteral("TYPE")) << "the euro has its rate";
}

} // namespace

namespace {

// "&Préférences" opens the deferred entry's group over this window, which waits for it to close
// before it goes on.
TEST_F(FenetreSaisieDifferee, LesPreferencesSOuvrentSurLaSaisieDiffereeEtSontAttendues)
{
    auto& f = ouvreSur(QStringLiteral("FrmSaisieSimple"), { 0 }, QStringLiteral("AC"));
    // pendantLeClic is true just while the click runs, and the handler copies it. Had the click
    // returned without waiting, the preferences would be handled later, in DoEvents, with the flag
    // already false, and dansLeClic would stay false.
    bool pendantLeClic = false, dansLeClic = false, enfant = false;
    QString groupe, legende;
    pilote->quandAffichee(QStringLiteral("FrmPreference"), [&](forms::Form& p) {
        dansLeClic = pendantLeClic;
        groupe = dynamic_cast<company::FrmPreference&>(p).editeur().Section;
        legende = p.Caption();
        // The two arrays go together: at one index, the window opened and the window that called
        // it. Both must match for the preferences to count as a child of this entry window.
        const core::EtatChaine& c = core::etatChaine();
        for (int i = 0; i < core::TailleChaine; ++i)
            if (c.filles.at(i) == &p && c.appelants.at(i) == &f) enfant = true;
        // The preferences are closed from the handler because the click waits for that before it
        // returns.
        forms::Unload(p);
    });
    pendantLeClic = true;
    pilote->clique(f.Bouton(8));
    pendantLeClic = false;
    forms::DoEvents();
    EXPECT_EQ(groupe, QStringLiteral("SAISIE/DIFFEREE"));
    EXPECT_EQ(legende, QStringLiteral("Préférences"));
    EXPECT_TRUE(enfant);
    EXPECT_TRUE(dansLeClic) << "the window waits for the preferences to close";
    pilote->clique(f.Bouton(0));
}

// F4 in the TTC account, then Insert in the chart: the list goes, an empty account card opens,
// and the account saved there lands in the cell with its name.
TEST_F(FenetreSaisieDifferee, F4PuisInserCreeLeCompteQuiVaDansLaCellule)
{
    auto& f = ouvreSur(QStringLiteral("FrmSaisieSimple"), { 0 }, QStringLiteral("AC"));
    entreGrille(f);
    tape(f, QStringLiteral("COMPTE"), QString());
    lists::frmQORListe* liste = ouvreListe(forms::vbKeyF4);
    ASSERT_NE(liste, nullptr);
    EXPECT_TRUE(liste->BtnIco(3).Visible()) << "the chart offers its create icon";
    // Presses the list's way to a new card, with the SQL standing for what saving the card writes
    // and the code for what it returns. The list closes in the process, so `liste` must not be
    // used after this call.
    const QStringList demandes = creeDepuisListe(QStringLiteral("LPC"),
        QStringLiteral("INSERT INTO PlanCP (Compte, Nom) VALUES ('401200', 'Fournisseur Durand')"),
        QStringLiteral("401200"));
    EXPECT_EQ(demandes, QStringList { QStringLiteral("/3") }) << "an empty card, for a new account";
    EXPECT_EQ(vb::CStr(f.grille().Donnee(QStringLiteral("COMPTE"))), QStringLiteral("401200"));
    EXPECT_EQ(vb::CStr(f.grille().Donnee(QStringLiteral("DESCOMPTE"))), QStringLiteral("Fournisseur Durand"));
}

// A journal code that does not exist puts the journal shown before back and opens the purchase
// journals' list on the first code at or after the one typed.
TEST_F(FenetreSaisieDifferee, UnJournalInconnuOuvreLaListeSurLeCodeTape)
{
    // Each string is cut at its first blank: "AEX Achats étrangers" gives the code AEX and the
    // name "Achats étrangers".
    for (const char* j : { "AA Achats divers", "AEX Achats étrangers" })
        execute(
            QStringLiteral("INSERT INTO Journaux (Code, Nom, Type, NumAuto) VALUES ('%1', '%2', 'A', 'M')")
                .arg(QString::fromUtf8(j).section(u' ', 0, 0), QString::fromUtf8(j).section(u' ', 1)));
    auto& f = ouvreSur(QStringLiteral("FrmSaisieSimple"), { 0 }, QStringLiteral("AC"));
    pilote->focus(f.Saisie(0));
    // AE falls between AC and AEX in the order of codes, so the list must open on AEX. AA and AC
    // come before it, which tells this from a list that simply opens on its first line.
    pilote->saisit(f.Saisie(0), QStringLiteral("AE"));
    lists::frmQORListe* liste = ouvreListe(forms::vbKeyTab);
    ASSERT_NE(liste, nullptr);
    // Checked while the list is still open: the old journal is back before the user has chosen
    // anything.
    EXPECT_EQ(f.Saisie(0).Text(), QStringLiteral("AC"));
    EXPECT_EQ(vb::CStr(liste->liste().GetID()), QStringLiteral("AEX"));
    EXPECT_TRUE(liste->BtnIco(3).Visible()) << "the journals' list offers its create icon";
    pilote->touche(forms::vbKeyReturn);
    // The choice reaches the field as the list closes, so the test waits for that before reading
    // it.
    pilote->attendFermeture(QStringLiteral("frmQORListe"));
    EXPECT_EQ(f.Saisie(0).Text(), QStringLiteral("AEX"));
}

// The window never goes below its smallest size; the grid follows it, the totals span its width
// with Montant(0) taking what the three amounts leave, the picture buttons hold to the right.
TEST_F(FenetreSaisieDifferee, LaFenetreSeRedimensionneSansDescendreSousSaTailleMinimale)
{
    execute(QStringLiteral(
        "INSERT INTO Journaux (Code, Nom, Type, cmptsold) VALUES ('BQ', 'Banque', 'T', '512000')"));
    // Both faces share the minimum width but not the minimum height, hence a height for each.
    const struct
    {
        const char* fenetre;
        QVariantList arguments;
        const char* journal;
        double hauteurMinimale;
    } faces[] = { { "FrmSaisieSimple", { 0 }, "AC", 4500 }, { "FrmSaisieSimpleTres", {}, "BQ", 6285 } };
    for (const auto& face : faces) {
        SCOPED_TRACE(face.fenetre);
        auto& f
            = ouvreSur(QString::fromLatin1(face.fenetre), face.arguments, QString::fromLatin1(face.journal));
        // 5000 by 3000 is under both minimums, so the window must come back to 7000 by its own
        // smallest height.
        f.Move(f.Left(), f.Top(), 5000, 3000);
        forms::DoEvents();
        EXPECT_EQ(f.Width(), 7000);
        EXPECT_EQ(f.Height(), face.hauteurMinimale);
        // The height of the grid at the smallest size, kept to compare with the one after the
        // window grows.
        const double hauteurGrille = f.picture1.Height();
        f.Move(f.Left(), f.Top(), 13000, 8000);
        forms::DoEvents();
        // The right edge of the scroll bar is the common limit for the buttons and the totals.
        const double droite = f.VScroll1.Left() + f.VScroll1.Width();
        // The gap of 50 is in twips and is converted to the form's own unit, the one used by the
        // positions it is compared with.
        const double ecart = f.ScaleX(50, forms::vbTwips, f.ScaleMode());
        EXPECT_GT(f.picture1.Height(), hauteurGrille) << "the grid follows the window";
        EXPECT_NEAR(f.Bouton(12).Left() + f.Bouton(12).Width(), droite, 1);
        EXPECT_GT(f.Bouton(1).Top(), f.picture1.Top() + f.picture1.Height());
        if (f.face() != deferred::Face::Tresorerie) {
            const double panneau = droite - f.picture1.Left();
            // Three amounts, each with its gap, and one more gap are taken off the panel. With a
            // panel of 10000, amounts of 1500 and a gap of 50, Montant(0) gets 10000 - 4650 - 50 =
            // 5300. The tolerance of 1 allows for rounding.
            EXPECT_NEAR(f.Montant(0).Width(), panneau - 3 * (f.Montant(1).Width() + ecart) - ecart, 1);
            EXPECT_NEAR(f.Montant(3).Left() + f.Montant(3).Width(), droite - ecart, 1);
        }
        pilote->clique(f.Bouton(0));
    }
}

} // namespace

namespace {

// A line entered with its header cells open (the document before it balanced) from the VAT
// account starts at the reference.
TEST_F(FenetreSaisieDifferee, UnNouveauDocumentEntreParLeCompteTvaCommenceALaReference)
{
    auto& f = ouvreSur(QStringLiteral("FrmSaisieSimple"), { 0 }, QStringLiteral("AC"));
    entreGrille(f);
    // SOLDETVA is left out, so the proposed 20 is kept and 20 + 100 balances the 120: the next
    // line is therefore a new document.
    cellules(f,
        { { "REF", "FA1" }, { "COMPTE", "401000" }, { "SOLDE", "120" }, { "CMPTTVA", "445660" },
            { "CMPTAV", "607000" }, { "SOLDEAV", "100" } });
    ASSERT_NO_FATAL_FAILURE(recule(f, QStringLiteral("CMPTTVA")));
    pilote->touche(forms::vbKeyDown);
    forms::DoEvents();
    EXPECT_EQ(f.grille().CurLig(), 2);
    EXPECT_EQ(f.grille().Curcol(), QStringLiteral("REF"));
    EXPECT_TRUE(textesBoites().isEmpty()) << textesBoites().join(u'|').toStdString();
}

// Entering a VAT or HT amount shows the document's totals without what that cell holds: the
// amount still to place.
TEST_F(FenetreSaisieDifferee, LeMontantTvaOuHtEntreMontreLesTotauxSansLui)
{
    // Formats the expected amounts with the settings the window works with, so that the test does
    // not depend on separators or decimals.
    const auto montant
        = [](double v) { return vb::Format(vb::Variant(v), core::formatsMontant().FormatMontant); };
    auto& f = ouvreSur(QStringLiteral("FrmSaisieSimple"), { 0 }, QStringLiteral("AC"));
    entreGrille(f);
    cellules(f,
        { { "REF", "FA1" }, { "COMPTE", "401000" }, { "SOLDE", "120" }, { "CMPTTVA", "445660" },
            { "SOLDETVA", "20" }, { "CMPTAV", "607000" }, { "SOLDEAV", "100" } });
    // The VAT and HT total expected when each cell is entered, that cell left out: 100 remains
    // when entering the VAT, 20 when entering the HT. The order matters, since the cursor starts
    // on SOLDEAV, goes back to SOLDETVA, then forward again.
    const struct
    {
        const char* cellule;
        double tvaHt;
    } cas[] = { { "SOLDETVA", 100 }, { "SOLDEAV", 20 } };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.cellule);
        const bool enArriere = QLatin1String(c.cellule) == QLatin1String("SOLDETVA");
        for (int i = 0; i < 4 && f.grille().Curcol() != QLatin1String(c.cellule); ++i)
            pilote->touche(forms::vbKeyTab, enArriere ? forms::vbShiftMask : 0);
        ASSERT_EQ(f.grille().Curcol(), QString::fromLatin1(c.cellule));
        // The TTC stays at 120 in both cases. The last amount is the difference: 120 - 100 = 20 on
        // the VAT cell, 120 - 20 = 100 on the HT cell.
        EXPECT_EQ(f.Montant(1).Caption(), montant(120));
        EXPECT_EQ(f.Montant(2).Caption(), montant(c.tvaHt));
        EXPECT_EQ(f.Montant(3).Caption(), montant(120 - c.tvaHt));
    }
}

// The date typed last goes into the date of a document not begun only: once its amounts are
// typed, an emptied date stays empty.
TEST_F(FenetreSaisieDifferee, LaDateRetenueNeVaQuAUnDocumentSansMontant)
{
    auto& f = ouvreSur(QStringLiteral("FrmSaisieSimple"), { 0 }, QStringLiteral("AC"));
    entreGrille(f);
    cellules(f, { { "REF", "FA1" }, { "DATE", "10/03/08" }, { "COMPTE", "401000" }, { "SOLDE", "120" } });
    ASSERT_NO_FATAL_FAILURE(recule(f, QStringLiteral("DATE")));
    // The whole date is selected so that a single Delete empties the cell.
    f.Saisie1.SelStart(0);
    f.Saisie1.SelLength(static_cast<int>(f.Saisie1.Text().size()));
    pilote->touche(forms::vbKeyDelete);
    // Leaving the cell and coming back gives the window both occasions to put the remembered date
    // in, on leaving and on entering; neither may do so here.
    pilote->touche(forms::vbKeyTab);
    pilote->touche(forms::vbKeyTab, forms::vbShiftMask);
    ASSERT_EQ(f.grille().Curcol(), QStringLiteral("DATE"));
    EXPECT_EQ(core::TexteOuVide(f.grille().Donnee(QStringLiteral("DATE"))).trimmed(), QString());
}

// A cell whose text its format refuses says so under "Erreur saisie" and keeps the cursor.
TEST_F(FenetreSaisieDifferee, UneDateMalFormeeEstRefuseeSousErreurSaisie)
{
    auto& f = ouvreSur(QStringLiteral("FrmSaisieSimple"), { 0 }, QStringLiteral("AC"));
    entreGrille(f);
    // Neither day 45 nor month 13 exists, so the text cannot be read as a date in either order.
    cellules(f, { { "REF", "FA1" }, { "DATE", "45/13/08" } });
    pilote->touche(forms::vbKeyReturn);
    ASSERT_FALSE(pilote->messages().boites().isEmpty());
    EXPECT_EQ(pilote->messages().boites().last().titre, QStringLiteral("Erreur saisie"));
    EXPECT_EQ(f.grille().Curcol(), QStringLiteral("DATE"));
}

// The keys of a cell work in the complement zone's fields too: Ctrl+L copies the line above's
// comment; Ctrl+P there only beeps.
TEST_F(FenetreSaisieDifferee, LesTouchesDeCelluleValentDansLeComplement)
{
    execute(QStringLiteral(
        "INSERT INTO EcrSimple (Journal, Reference, [Date], Type, LibManu, Compte, Montant, CompteTva, "
        "MontantTva, CompteHT, MontantHT, Devise, Commentaire, Lien) VALUES ('AC', 'FA1', #03/10/2008#, "
        "'F', 'Facture FA1', '401000', 120, '445660', 20, '607000', 100, 'E', 'Relancer', False)"));
    EcranBips ecran;
    core::ServicesEcran* avant = core::installeEcran(&ecran);
    auto& f = ouvreSur(QStringLiteral("FrmSaisieSimple"), { 0 }, QStringLiteral("AC"));
    entreGrille(f);
    pilote->touche(forms::vbKeyDown);
    forms::DoEvents();
    ASSERT_EQ(f.grille().CurLig(), 2);
    tape(f, QStringLiteral("REF"), QStringLiteral("FA2"));
    QString copie;
    // Starts at -1, a count that cannot occur, so that a field not found in the complement does
    // not pass for a key without a beep.
    int bips = -1;
    bool ouvert = false;
    pilote->quandAffichee(QStringLiteral("FrmScrollParam"), [&](forms::Form& w) {
        ouvert = true;
        if (qorctl::StdSais* zone = zoneDuComplement(w, QStringLiteral("Comment"))) {
            pilote->focus(*zone);
            pilote->touche('L', forms::vbCtrlMask);
            copie = zone->Text();
            // Counted as a difference, because earlier keys may already have beeped.
            const int avantP = ecran.bips;
            pilote->touche('P', forms::vbCtrlMask);
            bips = ecran.bips - avantP;
        }
        pilote->touche(forms::vbKeyEscape);
    });
    pilote->touche(forms::vbKeyF6);
    forms::DoEvents();
    core::installeEcran(avant);
    EXPECT_TRUE(ouvert);
    EXPECT_EQ(copie, QStringLiteral("Relancer"));
    EXPECT_EQ(bips, 1);
}

} // namespace

namespace {

// Ctrl+Alt+O typed in a field of the complement zone acts as in the grid: the line's emptied
// currency gets the company's back, while the complement stays open on the window's own columns.
TEST_F(FenetreSaisieDifferee, CtrlAltODansLeComplementRedonneSaMonnaieALaLigne)
{
    // Set before the window opens, so that it is built for a company working in several
    // currencies.
    core::dossier().MultiDevise = true;
    execute(QStringLiteral(
        "INSERT INTO EcrSimple (Journal, Reference, [Date], Type, LibManu, Compte, Montant, CompteTva, "
        "MontantTva, CompteHT, MontantHT, Devise, Commentaire, Lien) VALUES ('AC', 'FA1', #03/10/2008#, "
        "'F', 'Facture FA1', '401000', 120, '445660', 20, '607000', 100, 'E', '', False)"));
    auto& f = ouvreSur(QStringLiteral("FrmSaisieSimple"), { 0 }, QStringLiteral("AC"));
    entreGrille(f);
    // The grid's list of columns is kept to check that the shortcut, used inside the complement,
    // leaves it as it was.
    const QString colonnes = f.grille().ListeGrille();
    // Starts as "?" so that the check for an emptied currency fails if the handler never reaches
    // the field.
    QString videe = QStringLiteral("?"), apres;
    bool toujoursOuvert = false;
    pilote->quandAffichee(QStringLiteral("FrmScrollParam"), [&](forms::Form& w) {
        if (qorctl::StdSais* zone = zoneDuComplement(w, QStringLiteral("Dev"))) {
            pilote->focus(*zone);
            zone->Text(QString());
            // Read from the grid's line, not from the field: it shows that emptying the field in
            // the complement empties the line itself, before the shortcut is pressed.
            videe = vb::CStr(f.grille().DonneeL(1, QStringLiteral("DEVISE"))).trimmed();
            pilote->touche('O', forms::vbCtrlMask | forms::vbAltMask);
            apres = zone->Text().trimmed();
            // Noted before the Escape, which closes the complement in any case.
            toujoursOuvert = w.Visible();
        }
        pilote->touche(forms::vbKeyEscape);
    });
    pilote->touche(forms::vbKeyF6);
    forms::DoEvents();
    EXPECT_EQ(videe, QString());
    EXPECT_EQ(apres, core::dossier().MonnaieDossier);
    EXPECT_TRUE(toujoursOuvert);
    EXPECT_EQ(f.grille().ListeGrille(), colonnes);
}

} // namespace
