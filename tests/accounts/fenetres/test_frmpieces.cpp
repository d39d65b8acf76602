// The automatic voucher model window driven through the keyboard: a monthly rent built line by
// line and saved, the code required in creation, the type that disagrees with the journal, a
// line inserted in the middle of the model, and the insertion that would push the last line off.

#include "accounts/fenetres/frmpieces.h"
#include "accounts/pieces.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/jetsql/quote.h"
#include "server/serveur.h"
#include "tests/accounts/fenetres/panneau_statut.h"
#include "tests/accounts/fenetres/societe_fenetres.h"
#include "tests/support/texte.h"

#include <QTimer>
#include <QWidget>

using namespace accounts;

namespace {

// Drives the voucher model window by keys and clicks and checks its grid, its message boxes and
// the PieceE and PieceL rows. A test initialises a ClsPiece, registers with quandAffichee the
// steps to play once frmPieces is shown, then calls Affiche(), during which they run. The steps
// therefore have to end by leaving the window, and what they copy into locals is checked after
// Affiche() returns. modele() writes a ready-made model for the tests that open an existing one,
// and cellule() types into the grid cell that has been made current.
class FenetrePieces : public SocieteFenetres
{
protected:
    void SetUp() override
    {
        // The record objects of the automation server read this company's tables.
        SocieteFenetres::SetUp();
        // The accounts typed by the rent test. Their names hold accents and are decoded as UTF-8,
        // then quoted by sqlTexte before they enter the statement.
        for (const auto& c : { std::pair { "613200", "Locations immobilières" }, { "445660", "TVA déductible" },
                 { "401000", "Fournisseurs" } })
            execute(QStringLiteral("INSERT INTO PlanCP (Compte, Nom) VALUES (%1, %2)")
                        .arg(jetsql::sqlTexte(QString::fromLatin1(c.first)), jetsql::sqlTexte(QString::fromUtf8(c.second))));
        // Journal VT is of type V: the test of a type that contradicts its journal depends on it.
        execute(QStringLiteral("INSERT INTO Journaux (Code, Nom, Type) VALUES ('VT', 'Ventes', 'V')"));
    }
    void TearDown() override
    {
        SocieteFenetres::TearDown();
    }
    QStringList textesBoites() const
    {
        QStringList t;
        for (const auto& b : pilote->messages().boites()) t << b.texte;
        return t;
    }
    // A model of type `type` on journal `journal`, with one line.
    void modele(const QString& code, const QString& type, const QString& journal, int lignes = 1)
    {
        ClsPiece p;
        // An ASSERT in this helper leaves the helper only; the calling test goes on and then fails
        // on a model that was not written.
        ASSERT_TRUE(p.Init(code, ModeCreationCode));
        p.setNom(QStringLiteral("Modèle ") + code);
        p.setType(type);
        p.setJournal(journal);
        // Lines are numbered from 1, and each label carries its number, so that a test can tell
        // where a line has moved. Sense -1 is what the window stores for a C, and 1 for a D.
        for (int i = 1; i <= lignes; ++i) {
            p.setCmpt(i, QStringLiteral("401000"));
            p.setLibM(i, QStringLiteral("Ligne %1").arg(i));
            p.setSens(i, -1);
        }
        ASSERT_NE(p.Maj(), MajNonEcrite) << p.Meserreur().toStdString();
    }
    // Acts once the sheet shows a new model (an empty code).
    void quandNouveauModele(frmPieces& f, std::function<void()> action)
    {
        // Looks again every 10 ms while the window is loaded with a code still in it, runs the
        // action once when the code is empty, and stops without running it if the window is
        // unloaded. It is kept in a member because the lambda names itself to set the next timer,
        // after this method has returned.
        m_attente = [this, &f, action] {
            if (f.Loaded() && f.Saisie(0).Text().isEmpty())
                action();
            else if (f.Loaded())
                QTimer::singleShot(10, m_attente);
        };
        // The first look is put off as well, so that it comes from the event loop and not from
        // inside the step that has just pressed F2.
        QTimer::singleShot(10, m_attente);
    }
    std::function<void()> m_attente;
    // Types a cell and moves to the next one.
    void cellule(const QString& texte)
    {
        // Types into whatever has the focus, so the caller chooses the cell first. Tab then goes
        // to the next column, which lets calls follow each other: after LIBMANU comes the sense,
        // then the formula.
        pilote->tape(texte);
        pilote->touche(forms::vbKeyTab);
    }
};

} // namespace

TEST_F(FenetrePieces, UnLoyerMensuelSeSaisitAuClavierEtSEnregistre)
{
    ClsPiece p;
    // Init() without a code prepares a creation, which the caption [Créer] confirms.
    ASSERT_TRUE(p.Init());
    pilote->quandAffichee(QStringLiteral("frmPieces"), [this](forms::Form& fenetre) {
        auto& f = static_cast<frmPieces&>(fenetre);
        EXPECT_EQ(f.Caption(), QStringLiteral("Pièce automatique [Créer]"));
        EXPECT_FALSE(f.Saisie(1).Enabled()) << "nothing but the code before a code is typed";
        pilote->focus(f.Saisie(0));
        pilote->tape(QStringLiteral("LOYER"));
        // Typing the code is enough to enable the other fields; this is checked before Tab leaves
        // the field.
        EXPECT_TRUE(f.Saisie(1).Enabled());
        pilote->touche(forms::vbKeyTab);
        pilote->tape(QStringLiteral("Loyer mensuel"));
        pilote->touche(forms::vbKeyTab);
        pilote->tape(QStringLiteral("A"));
        pilote->touche(forms::vbKeyTab);
        pilote->focus(f.Saisie1);
        ASSERT_EQ(f.Grille()->CurLig(), 1);
        f.Grille()->Curcol(QStringLiteral("COMPTE"));
        cellule(QStringLiteral("613200"));
        // Leaving the account cell fills the line: the name comes from the PlanCP row inserted by
        // SetUp, and the yearly distribution starts at A.
        EXPECT_EQ(vb::CStr(f.Grille()->DonneeL(1, QStringLiteral("DESCOMPTE"))), QStringLiteral("Locations immobilières"));
        EXPECT_EQ(vb::CStr(f.Grille()->DonneeL(1, QStringLiteral("REPARTANNAL"))), QStringLiteral("A"));
        f.Grille()->Curcol(QStringLiteral("LIBMANU"));
        cellule(QStringLiteral("Loyer"));
        cellule(QStringLiteral("D"));
        pilote->tape(QStringLiteral("1000"));
        // Down ends the formula cell and goes to the next line. The column has to be chosen again
        // for the line that follows.
        pilote->touche(forms::vbKeyDown);
        f.Grille()->Curcol(QStringLiteral("COMPTE"));
        cellule(QStringLiteral("445660"));
        f.Grille()->Curcol(QStringLiteral("LIBMANU"));
        cellule(QStringLiteral("idem"));
        // The label typed as idem is kept in capitals as IDEM.
        EXPECT_EQ(vb::CStr(f.Grille()->DonneeL(2, QStringLiteral("LIBMANU"))), QStringLiteral("IDEM"));
        cellule(QStringLiteral("D"));
        // The short form 2T(#1) is rewritten as 2*TVA(#1) when the cell is left, and the rewritten
        // form is the one saved.
        pilote->tape(QStringLiteral("2T(#1)"));
        pilote->touche(forms::vbKeyDown);

        EXPECT_EQ(vb::CStr(f.Grille()->DonneeL(2, QStringLiteral("FORMULE"))), QStringLiteral("2*TVA(#1)"));
        f.Grille()->Curcol(QStringLiteral("COMPTE"));
        cellule(QStringLiteral("401000"));
        f.Grille()->Curcol(QStringLiteral("SENS"));
        cellule(QStringLiteral("C"));
        pilote->tape(QStringLiteral("SOLDE"));
        image(f, QStringLiteral("piece-automatique.png"));
        pilote->touche(forms::vbKeyF2);
        // Once saved, a creation goes on with a new empty model in the same window: left.
        quandNouveauModele(f, [this, &f] {
            EXPECT_EQ(f.Caption(), QStringLiteral("Pièce automatique [Créer]"));
            pilote->clique(f.Bouton(0));
        });
    });
    p.Affiche();
    EXPECT_TRUE(textesBoites().isEmpty()) << textesBoites().join(u'|').toStdString();
    EXPECT_EQ(vb::CStr(valeur(QStringLiteral("SELECT Nom FROM PieceE WHERE Code = 'LOYER'"))), QStringLiteral("Loyer mensuel"));
    EXPECT_EQ(vb::CStr(valeur(QStringLiteral("SELECT Type FROM PieceE WHERE Code = 'LOYER'"))), QStringLiteral("A"));
    EXPECT_EQ(vb::CStr(valeur(QStringLiteral("SELECT Formule FROM PieceL WHERE Code = 'LOYER' AND Lig = 2"))),
        QStringLiteral("2*TVA(#1)"));
    EXPECT_EQ(vb::CLng(valeur(QStringLiteral("SELECT Sens FROM PieceL WHERE Code = 'LOYER' AND Lig = 3"))), -1);
    EXPECT_EQ(vb::CStr(valeur(QStringLiteral("SELECT Formule FROM PieceL WHERE Code = 'LOYER' AND Lig = 3"))), QStringLiteral("SOLDE"));
    EXPECT_EQ(vb::CLng(valeur(QStringLiteral("SELECT Sens FROM PieceL WHERE Code = 'LOYER' AND Lig = 1"))), 1);
}

TEST_F(FenetrePieces, UnCodeVideEnCreationEstRefuse)
{
    ClsPiece p;
    ASSERT_TRUE(p.Init());
    pilote->quandAffichee(QStringLiteral("frmPieces"), [this](forms::Form& fenetre) {
        auto& f = static_cast<frmPieces&>(fenetre);
        pilote->focus(f.Saisie(0));
        pilote->touche(forms::vbKeyTab);
        EXPECT_EQ(textesBoites(), QStringList { QStringLiteral("Vous devez saisir le code de la pièce !") });
        // The refusal gives the focus back to the code field, so Tab cannot get past an empty
        // code.
        EXPECT_EQ(forms::Screen::ActiveControl(), &f.Saisie(0));
        pilote->clique(f.Bouton(0));
    });
    p.Affiche();
    // Leaving the window after the refusal writes no header row.
    EXPECT_EQ(valeur(QStringLiteral("SELECT Count(*) FROM PieceE")), vb::Variant(0));
}

TEST_F(FenetrePieces, UnTypeQuiContreditLeJournalSeDemandeEtLePremierBoutonLeGarde)
{
    modele(QStringLiteral("VENTE"), QStringLiteral("V"), QStringLiteral("VT"));
    ClsPiece p;
    ASSERT_TRUE(p.Init(QStringLiteral("VENTE")));
    // The answer is queued before the window opens, since the question is raised inside the Tab
    // that leaves the type field.
    pilote->messages().reponds(QStringLiteral("Pièce"));
    pilote->quandAffichee(QStringLiteral("frmPieces"), [this](forms::Form& fenetre) {
        auto& f = static_cast<frmPieces&>(fenetre);
        EXPECT_EQ(f.Caption(), QStringLiteral("Pièce automatique [Modifier]"));
        EXPECT_FALSE(f.Saisie(0).Enabled());
        pilote->saisit(f.Saisie(3), QStringLiteral("A"));
        pilote->touche(forms::vbKeyTab);
        // Asserted before at(0) is read, which needs at least one box.
        ASSERT_EQ(pilote->messages().boites().size(), 1);
        EXPECT_EQ(pilote->messages().boites().at(0).titre, QStringLiteral("Journal"));
        EXPECT_EQ(pilote->messages().boites().at(0).texte,
            QStringLiteral("Le journal 'VT' est un journal de type V\nvous devez saisir un journal de type A,\n"
                           "ou bien modifier le type de votre pièce.\nEntrez votre choix :"));
        // The model was V on VT and the type typed was A. The answer Pièce puts the type back to
        // V, which agrees with the journal again, and VT stays.
        EXPECT_EQ(vb::CStr(f.Saisie(3).Valeur()), QStringLiteral("V"));
        EXPECT_EQ(f.Saisie(6).Text(), QStringLiteral("VT"));
        pilote->clique(f.Bouton(0));
    });
    p.Affiche();
}

TEST_F(FenetrePieces, UneLigneInsereeDecaleLesSuivantesEtRenumerote)
{
    modele(QStringLiteral("LONG"), QStringLiteral("A"), QString(), 12);
    ClsPiece p;
    ASSERT_TRUE(p.Init(QStringLiteral("LONG")));
    pilote->quandAffichee(QStringLiteral("frmPieces"), [this](forms::Form& fenetre) {
        auto& f = static_cast<frmPieces&>(fenetre);
        pilote->focus(f.Saisie1);
        f.Grille()->CurLig(10);
        pilote->touche(forms::vbKeyF9);
        EXPECT_EQ(f.Grille()->CurMaxLigne(), LignesModele);
        EXPECT_TRUE(vb::CStr(f.Grille()->DonneeL(10, QStringLiteral("LIBMANU"))).isEmpty());
        EXPECT_EQ(vb::CStr(f.Grille()->DonneeL(11, QStringLiteral("LIBMANU"))), QStringLiteral("Ligne 10"));
        EXPECT_EQ(vb::CStr(f.Grille()->DonneeL(13, QStringLiteral("LIBMANU"))), QStringLiteral("Ligne 12"));
        for (int i : { 10, 11, 99 }) EXPECT_EQ(vb::CLng(f.Grille()->DonneeL(i, QStringLiteral("LIGNE"))), i);
        pilote->touche(forms::vbKeyF2);
    });
    p.Affiche();
    EXPECT_EQ(vb::CStr(valeur(QStringLiteral("SELECT LibManu FROM PieceL WHERE Code = 'LONG' AND Lig = 11"))),
        QStringLiteral("Ligne 10"));
    // The inserted line has no account, so the model still counts its 12 filled lines after the
    // save.
    EXPECT_EQ(vb::CLng(valeur(QStringLiteral("SELECT Count(*) FROM PieceL WHERE Code = 'LONG' AND Compte <> ''"))), 12);
}

TEST_F(FenetrePieces, UnCodeDeLibelleSuiviDUnBlancDevientSonNom)
{
    execute(QStringLiteral("INSERT INTO LibAuto (Code, Nom) VALUES ('LO', 'Loyer')"));
    modele(QStringLiteral("LIB"), QStringLiteral("A"), QString());
    ClsPiece p;
    ASSERT_TRUE(p.Init(QStringLiteral("LIB")));
    QString connu, inconnu, phrase;
    int selection = -1;
    pilote->quandAffichee(QStringLiteral("frmPieces"), [&](forms::Form& fenetre) {
        auto& f = static_cast<frmPieces&>(fenetre);
        pilote->focus(f.Saisie1);
        f.Grille()->Curcol(QStringLiteral("LIBMANU"));
        // Read before anything is typed: the label is selected on entry, so the first key replaces
        // Ligne 1 and does not add to it.
        selection = f.Saisie1.SelLength();
        // LO is a known code at the start of the label, so the blank after it turns it into Loyer
        // and the rest follows: Loyer mars.
        pilote->tape(QStringLiteral("LO mars"));
        connu = f.Saisie1.Text();
        pilote->touche(forms::vbKeyDown);
        f.Grille()->Curcol(QStringLiteral("LIBMANU"));
        // ZZ is not in LibAuto; the text and its blank stay as typed.
        pilote->tape(QStringLiteral("ZZ "));
        inconnu = f.Saisie1.Text();
        pilote->touche(forms::vbKeyDown);
        f.Grille()->Curcol(QStringLiteral("LIBMANU"));
        // LO is a known code here too, but it is not the first word, so it is left alone.
        pilote->tape(QStringLiteral("Du LO au"));
        phrase = f.Saisie1.Text();
        // Escape is what leaves the window in this test, and Affiche() returns after it.
        pilote->touche(forms::vbKeyEscape);
    });
    p.Affiche();
    EXPECT_EQ(selection, QStringLiteral("Ligne 1").size()) << "the label is selected whole on entry";
    EXPECT_EQ(connu, QStringLiteral("Loyer mars"));
    EXPECT_EQ(inconnu, QStringLiteral("ZZ "));
    EXPECT_EQ(phrase, QStringLiteral("Du LO au")) << "a blank inside a label is an ordinary one";
}

TEST_F(FenetrePieces, UneInsertionQuiPousseraitLaDerniereLigneEstRefusee)
{
    modele(QStringLiteral("PLEIN"), QStringLiteral("A"), QString(), LignesModele);
    ClsPiece p;
    ASSERT_TRUE(p.Init(QStringLiteral("PLEIN")));
    pilote->quandAffichee(QStringLiteral("frmPieces"), [this](forms::Form& fenetre) {
        auto& f = static_cast<frmPieces&>(fenetre);
        pilote->focus(f.Saisie1);
        f.Grille()->CurLig(10);
        pilote->touche(forms::vbKeyF9);
        EXPECT_EQ(textesBoites(), QStringList { QStringLiteral("Nombre de ligne maximum atteint !") });
        EXPECT_EQ(vb::CStr(f.Grille()->DonneeL(99, QStringLiteral("LIBMANU"))), QStringLiteral("Ligne 99"));
        EXPECT_EQ(vb::CStr(f.Grille()->DonneeL(10, QStringLiteral("LIBMANU"))), QStringLiteral("Ligne 10"));
        pilote->clique(f.Bouton(0));
    });
    p.Affiche();
}

namespace {

// The model window never goes below its smallest height; the grid follows its size and the
// picture buttons stay against the grid's right edge, under it.
TEST_F(FenetrePieces, LaFenetreSeRedimensionneEtLaGrilleSuit)
{
    ClsPiece p;
    ASSERT_TRUE(p.Init());
    double minimale = 0, grilleAvant = 0, grilleApres = 0, droiteGrille = 0, droiteBoutons = 0, basGrille = 0,
           hautBoutons = 0;
    pilote->quandAffichee(QStringLiteral("frmPieces"), [&](forms::Form& fenetre) {
        auto& f = static_cast<frmPieces&>(fenetre);
        // A height of 3000 is under the minimum; the window stays at 5805, and the grid is
        // measured there for the later comparison.
        f.Move(f.Left(), f.Top(), f.Width(), 3000);
        forms::DoEvents();
        minimale = f.Height();
        grilleAvant = f.Picture1.Height();
        f.Move(f.Left(), f.Top(), 11000, 9000);
        forms::DoEvents();
        grilleApres = f.Picture1.Height();
        droiteGrille = f.Picture1.Left() + f.Picture1.Width();
        droiteBoutons = f.Precsuiv(1).Left() + f.Precsuiv(1).Width();
        basGrille = f.Picture1.Top() + f.Picture1.Height();
        // Takes the higher of the two buttons: if its top is below the grid, so is the other's.
        hautBoutons = std::min(f.Bouton(1).Top(), f.Bouton(12).Top());
        pilote->clique(f.Bouton(0));
    });
    p.Affiche();
    EXPECT_EQ(minimale, 5805);
    EXPECT_GT(grilleApres, grilleAvant) << "the grid follows the window";
    // The two right edges may differ by one unit, which leaves room for rounding in the conversion
    // of positions.
    EXPECT_NEAR(droiteBoutons, droiteGrille, 1);
    EXPECT_GT(hautBoutons, basGrille);
}

// The window opens at its own size, 7995 twips wide and 6000 high, with every control inside it:
// the grid takes what the header and the buttons leave.
TEST_F(FenetrePieces, LaFenetreSOuvreASaTailleEtToutYTient)
{
    ClsPiece p;
    ASSERT_TRUE(p.Init());
    double largeur = 0, hauteur = 0;
    QStringList dehors;
    pilote->quandAffichee(QStringLiteral("frmPieces"), [&](forms::Form& fenetre) {
        auto& f = static_cast<frmPieces&>(fenetre);
        forms::DoEvents();
        largeur = f.Width();
        hauteur = f.Height();
        // Looks at every descendant, each against its own parent. Hidden widgets and separate
        // windows are left out, since their geometry says nothing about what fits in the form.
        for (const QWidget* w : f.widget()->findChildren<QWidget*>()) {
            // The grid's editor waits out of sight until a cell is entered.
            if (!w->isVisible() || w->isWindow() || !w->parentWidget() || w == f.Saisie1.widget()) continue;
            // geometry() is in the parent's coordinates, as is contentsRect(), so the two can be
            // compared directly. A widget partly outside is reported with its name and class.
            if (!w->parentWidget()->contentsRect().contains(w->geometry()))
                dehors << w->objectName() + QStringLiteral(" ")
                        + QString::fromLatin1(w->metaObject()->className());
        }
        pilote->clique(f.Bouton(0));
    });
    p.Affiche();
    EXPECT_EQ(largeur, 7995);
    EXPECT_EQ(hauteur, 6000);
    EXPECT_TRUE(dehors.isEmpty()) << dehors.join(u'\n').toStdString();
}

// A header field's status text goes when the window loses the activation.
TEST_F(FenetrePieces, LaDesactivationEffaceLeTexteDeStatut)
{
    PanneauStatutScript statut;
    core::installePanneauStatut(&statut);
    ClsPiece p;
    ASSERT_TRUE(p.Init());
    // Starts with a text that is not empty, so that the final comparison with an empty string
    // proves the steps have run.
    QString dansLeCode, apres = QStringLiteral("?");
    pilote->quandAffichee(QStringLiteral("frmPieces"), [&](forms::Form& fenetre) {
        auto& f = static_cast<frmPieces&>(fenetre);
        // While the code is empty the other fields are disabled: the focus comes back from a button.
        pilote->focus(f.Bouton(1));
        pilote->focus(f.Saisie(frmPieces::ChampCode));
        dansLeCode = core::TexteStatut();
        // The event is called directly, with the window still open, so that the text is read
        // before the closing can change it.
        f.evtDeactivate();
        apres = core::TexteStatut();
        pilote->clique(f.Bouton(0));
    });
    p.Affiche();
    // statut is local to this test: the pointer is cleared before it goes out of scope.
    core::installePanneauStatut(nullptr);
    EXPECT_EQ(dansLeCode, QStringLiteral("F11 : Premier code libre"));
    EXPECT_EQ(apres, QString());
}

} // namespace
