// The reconciliation window and its entry dialog, driven as a user drives them: a treasury
// journal chosen, a statement amount typed and searched, its line pointed with the space bar, an
// amount kept for later, an entry generated for a bank charge.

#include "company/fenetres/frmpreference.h"
#include "company/preferences.h"
#include "company/taches.h"
#include "core/etat.h"
#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/periodes.h"
#include "core/ini.h"
#include "core/servicesecran.h"
#include "lettering/fenetres/enregistrement.h"
#include "lettering/fenetres/frmrapbanque.h"
#include "lettering/fenetres/frmrapecriture.h"
#include "lists/fenetres/frmqorliste.h"
#include "lists/fenetres/ouverture.h"
#include "lists/proprietaires.h"
#include "session/commandes.h"
#include "session/miseajour.h"
#include "tests/entry/fenetres/societe_fenetres_saisie.h"
#include "tests/lettering/fenetres/popupperiode.h"

#include <QFile>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Base of the window tests: a treasury journal RB on account 512000, with helpers for the usual
// steps. Payments are written with paiement before ouvreSur opens the window, montant types a
// statement amount, and quitte confirms and closes. Answers to boxes and handlers of modal dialogs
// must be set before the step that raises them, because that step does not return until they are
// dealt with.
class FenetreRapprochement : public SocieteSaisieFenetres
{
protected:
    void SetUp() override
    {
        SocieteSaisieFenetres::SetUp();
        // The name and account reappear in the window's captions, and type 'T' is what lets the
        // journal through; VT, of another type, is refused.
        execute(QStringLiteral("INSERT INTO Journaux (Code, Nom, Type, NumAuto, CmptSold, CompteBqe, ModeRapp) "
                               "VALUES ('RB', 'Banque Rapprochée', 'T', 'M', '512000', '00012345678', 'C')"));
        for (const char* c : { "512000", "401000", "627000" })
            execute(QStringLiteral("INSERT INTO PlanCP (Compte, Nom) VALUES ('%1', 'Compte %1')").arg(QString::fromLatin1(c)));
        // Registers the openers by name; without it OuvreFenetreParNom could not find
        // frmRapBanque. TearDown withdraws that name again.
        lettering::enregistreFenetres();
    }
    void TearDown() override
    {
        for (const char* nom : { "frmRapBanque" })
            session::RetireOuvreur(QString::fromLatin1(nom));
        SocieteSaisieFenetres::TearDown();
    }
    // The text goes straight after FROM, so a caller may add a condition to the table: "MontantRap
    // WHERE Montant = 99".
    long nombre(const QString& sql) { return vb::CLng(valeur(QStringLiteral("SELECT Count(*) FROM ") + sql)); }
    // A payment of `montant` out of the bank on 10/03/2008; the number of its bank line.
    long paiement(double montant)
    {
        entry::EntetePiece e;
        entry::InitEntetePiece(e);
        e.Journal = QStringLiteral("RB");
        e.Date = vb::Variant(vb::DateSerial(2008, 3, 10));
        QList<entry::LigneEcriture> l;
        // Two lines of the same amount on opposite sides, so the piece balances. The bank line has
        // to stay first, as its number is the one returned.
        for (const auto& [compte, sens] : { std::pair { "512000", -1 }, std::pair { "401000", 1 } }) {
            entry::LigneEcriture x;
            entry::InitLigneEcriture(x);
            x.Compte = QString::fromLatin1(compte);
            x.Sens = sens;
            x.Montant = vb::Currency::fromDouble(montant);
            x.Reference = QStringLiteral("CH1");
            x.LibManu = QStringLiteral("Fournisseur");
            l << x;
        }
        EXPECT_TRUE(entry::EcritPiece(e, l));
        // Read after EcritPiece, which gives the lines their numbers; index 0 is the 512000 line.
        return l.at(0).Numero;
    }
    lettering::frmRapBanque& ouvre()
    {
        EXPECT_TRUE(session::OuvreFenetreParNom(QStringLiteral("frmRapBanque"), { true }));
        forms::DoEvents();
        auto* f = dynamic_cast<lettering::frmRapBanque*>(forms::Pilote::fenetre(QStringLiteral("frmRapBanque")));
        // A googletest ASSERT returns void and cannot be used in a function that returns a
        // reference, so an exception stops the test here.
        if (!f) throw std::runtime_error("window not open");
        return *f;
    }
    lettering::frmRapBanque& ouvreSur(const QString& journal)
    {
        lettering::frmRapBanque& f = ouvre();
        pilote->focus(f.Saisie(0));
        pilote->saisit(f.Saisie(0), journal);
        // Leaving the field by Tab is what makes the window accept or refuse the journal; typing
        // alone does not.
        pilote->touche(forms::vbKeyTab);
        forms::DoEvents();
        return f;
    }
    // Types an amount on the current statement line and presses Enter.
    void montant(lettering::frmRapBanque& f, const QString& valeur)
    {
        // Saisie1(1) is the input cell of the statement grid, Saisie1(0) that of the entries grid.
        pilote->focus(f.Saisie1(1));
        forms::DoEvents();
        // Bounded to six moves: if the column is never reached, the ASSERT below reports it
        // instead of the loop running for ever.
        for (int i = 0; i < 6 && f.montants().Curcol() != QLatin1String("MT"); ++i)
            pilote->touche(forms::vbKeyRight);
        // In a helper a failed ASSERT leaves only the helper; the calling test goes on, so its own
        // checks must hold without the amount typed.
        ASSERT_EQ(f.montants().Curcol(), QStringLiteral("MT"));
        pilote->saisit(f.Saisie1(1), valeur);
        // Enter starts the search. A box or dialog it raises is handled within this call, so
        // callers queue the answer first; when entries are found, the focus moves to their grid.
        pilote->touche(forms::vbKeyReturn);
        forms::DoEvents();
    }
    // "QIF" pressed, a file of that content chosen in the open dialog.
    void importe(lettering::frmRapBanque& f, const QByteArray& contenu)
    {
        const QString chemin = donnees() + QStringLiteral("/releve.qif");
        QFile fichier(chemin);
        ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
        fichier.write(contenu);
        // Closed before the button is clicked, so that the whole content is on disk when the
        // window reads the file.
        fichier.close();
        pilote->dialogues().repondsFichier(chemin);
        pilote->clique(f.Bouton(11));
        forms::DoEvents();
    }
    void quitte(lettering::frmRapBanque& f)
    {
        // Leaving with a journal chosen asks for confirmation. Without a journal nothing is asked,
        // so those tests click Bouton(0) themselves instead of calling this.
        pilote->messages().reponds(QStringLiteral("Oui"));
        pilote->clique(f.Bouton(0));
        forms::DoEvents();
    }
};

TEST_F(FenetreRapprochement, UnJournalDeTresorerieOuvreLesGrilles)
{
    lettering::frmRapBanque& f = ouvreSur(QStringLiteral("RB"));
    EXPECT_EQ(f.Caption(), QStringLiteral("Rapprochement d'un compte bancaire - Banque Rapprochée"));
    EXPECT_EQ(f.lblInfosCompte.Caption(), QStringLiteral("Compte 512000 - Rapprochement sur compte"));
    // This key goes with the large layout; with "N" written beforehand the window opens in its
    // normal one, as LaFenetreNormaleMontreTroisColonnesDeMontants shows.
    EXPECT_EQ(core::LitIni(QStringLiteral("RAPBJ"), QStringLiteral("FENETREV4")), QStringLiteral("O"));
    EXPECT_TRUE(f.grand());
    EXPECT_TRUE(f.Picture1(0).Enabled());
    // No entry exists in this test: an empty journal must still open and enable the grids.
    EXPECT_EQ(nombre(QStringLiteral("Ecritures")), 0);
    image(f, QStringLiteral("rapprochement_grand.png"));
    quitte(f);
    EXPECT_FALSE(core::FenetreOuverte(QStringLiteral("frmRapBanque")));
}

TEST_F(FenetreRapprochement, UnJournalDUnAutreTypeEstRefuse)
{
    lettering::frmRapBanque& f = ouvreSur(QStringLiteral("VT"));
    ASSERT_FALSE(pilote->messages().boites().isEmpty());
    EXPECT_EQ(pilote->messages().boites().at(0).texte, QStringLiteral("Le Journal VT n'est pas de type trésorerie."));
    EXPECT_FALSE(f.Picture1(0).Enabled());
    // The refused journal is not retained, and that is why leaving needs no confirmation.
    EXPECT_TRUE(f.journal().isEmpty());
    // Quitting without a journal asks nothing.
    pilote->clique(f.Bouton(0));
    forms::DoEvents();
    EXPECT_FALSE(core::FenetreOuverte(QStringLiteral("frmRapBanque")));
}

TEST_F(FenetreRapprochement, LaFenetreNormaleMontreTroisColonnesDeMontants)
{
    // Written before the window opens, since the layout is settled at the opening.
    core::EcritIni(QStringLiteral("RAPBJ"), QStringLiteral("FENETREV4"), vb::Variant(QStringLiteral("N")));
    lettering::frmRapBanque& f = ouvreSur(QStringLiteral("RB"));
    EXPECT_FALSE(f.grand());
    EXPECT_TRUE(f.montants().Localisation(QStringLiteral("MT"), grid::localisation::Grille));
    // The label column belongs to the large layout only; here MT is in the grid and LIBMT is not.
    EXPECT_FALSE(f.montants().Localisation(QStringLiteral("LIBMT"), grid::localisation::Grille));
    image(f, QStringLiteral("rapprochement_normal.png"));
    quitte(f);
}

TEST_F(FenetreRapprochement, UnMontantTrouvePuisPointeALEspaceEstRapproche)
{
    const long n = paiement(150);
    lettering::frmRapBanque& f = ouvreSur(QStringLiteral("RB"));
    montant(f, QStringLiteral("150"));
    // paiement wrote two lines of 150, but only the one on 512000 is offered: the 401000 line is
    // not on the journal's bank account.
    ASSERT_EQ(f.ecritures().CurMaxLigne(), 1);
    // The search itself moved the focus to the entries grid, which is why the space bar can follow
    // without a click.
    EXPECT_EQ(forms::Screen::ActiveControl(), &f.Saisie1(0));
    pilote->touche(forms::vbKeySpace);
    forms::DoEvents();
    // The mark reaches the database as soon as the space bar is pressed, before Enter hands the
    // pointing back to the statement line.
    EXPECT_EQ(vb::CStr(valeur(QStringLiteral("SELECT CarRap FROM Ecritures WHERE Numero = %1").arg(n))), QStringLiteral("8C3"));
    EXPECT_EQ(f.pointage()->etat(), lettering::EtatRapprochePointage);
    pilote->touche(forms::vbKeyReturn); // "&Saisie Montants;Entrée"
    forms::DoEvents();
    // Until Enter, the state was read from pointage(); now the statement line itself carries it.
    EXPECT_EQ(f.lignesMontants().value(0).etat, lettering::EtatRapprochePointage);
    pilote->saisit(f.Saisie(4), QStringLiteral("150"));
    pilote->touche(forms::vbKeyTab);
    quitte(f);
    // A reconciled amount is not kept.
    EXPECT_EQ(nombre(QStringLiteral("MontantRap")), 0);
}

// The pointing stands on the amount and its currency: once pointed, neither may be changed.
TEST_F(FenetreRapprochement, LaDeviseDUnMontantPointeNeSeModifiePas)
{
    // A currency is typed only with several currencies; else the cell offers the euro or the franc.
    core::dossier().MultiDevise = true;
    paiement(150);
    lettering::frmRapBanque& f = ouvreSur(QStringLiteral("RB"));
    montant(f, QStringLiteral("150"));
    ASSERT_EQ(f.ecritures().CurMaxLigne(), 1);
    pilote->touche(forms::vbKeySpace);
    pilote->touche(forms::vbKeyReturn); // "&Saisie Montants;Entrée"
    forms::DoEvents();
    ASSERT_EQ(f.lignesMontants().value(0).etat, lettering::EtatRapprochePointage);
    // Remembered rather than spelled out: the check is that the currency stays the same, whichever
    // one the window proposed.
    const QString devise = f.lignesMontants().value(0).devise;
    ASSERT_FALSE(devise.isEmpty());
    // Left crosses the amount's text first, then goes to the currency cell.
    for (int i = 0; i < 12 && f.montants().Curcol() != QLatin1String("DEVMT"); ++i)
        pilote->touche(forms::vbKeyLeft);
    ASSERT_EQ(f.montants().Curcol(), QStringLiteral("DEVMT"));
    // Counted just before the change, so that the box expected below can only come from the
    // attempt to type USD.
    const qsizetype avant = pilote->messages().boites().size();
    pilote->saisit(f.Saisie1(1), QStringLiteral("USD"));
    // Moving off the cell submits the new currency; the refusal comes then, not while typing.
    pilote->touche(forms::vbKeyRight);
    forms::DoEvents();
    ASSERT_EQ(pilote->messages().boites().size(), avant + 1);
    EXPECT_EQ(pilote->messages().boites().last().texte,
        QStringLiteral("Vous ne pouvez modifier cette devise car le montant est pointé."));
    EXPECT_EQ(pilote->messages().boites().last().titre, QStringLiteral("Devise non modifiable"));
    EXPECT_EQ(f.lignesMontants().value(0).devise, devise);
    EXPECT_EQ(f.lignesMontants().value(0).etat, lettering::EtatRapprochePointage);
    quitte(f);
}

// With one currency the statement's currency is a choice of the euro and the franc under
// "Monnaie"; Ctrl+Alt+O gives both grids their starting columns back.
TEST_F(FenetreRapprochement, SansMultiDeviseLaMonnaieDuReleveEstUnChoixEuroFranc)
{
    // Set before the window opens, because the currency column takes its type and titles from it.
    core::dossier().MultiDevise = false;
    lettering::frmRapBanque& f = ouvreSur(QStringLiteral("RB"));
    const grid::ColonnePtr devmt = f.montants().GetCol(QStringLiteral("DEVMT"));
    ASSERT_TRUE(devmt);
    EXPECT_EQ(devmt->TypeSaisie(), grid::types::Choix);
    EXPECT_EQ(devmt->Format, QStringLiteral("&Euro;&Franc;#F"));
    EXPECT_EQ(devmt->TitreLong, QStringLiteral("Monnaie"));
    EXPECT_EQ(f.ecritures().GetCol(QStringLiteral("DEVDEB"))->TitreLong, QStringLiteral("Débit Monnaie"));

    // ListeGrille gives a grid's column layout as one text, so a single comparison is enough to
    // see whether it changed or came back.
    const QString origineEcritures = f.ecritures().ListeGrille();
    const QString origineMontants = f.montants().ListeGrille();
    f.ecritures().GetCol(QStringLiteral("LIBM"))->Largeur = 7;
    f.montants().GetCol(QStringLiteral("MT"))->Largeur = 7;
    // Makes sure the width of 7 really shows in the text; otherwise the comparison after
    // Ctrl+Alt+O would pass with nothing restored.
    ASSERT_NE(f.ecritures().ListeGrille(), origineEcritures);
    ASSERT_NE(f.montants().ListeGrille(), origineMontants);
    // The focus is on the statement grid alone, yet the key must restore the entries grid too.
    pilote->focus(f.Saisie1(1));
    pilote->touche('O', forms::vbCtrlMask | forms::vbAltMask);
    forms::DoEvents();
    EXPECT_EQ(f.ecritures().ListeGrille(), origineEcritures);
    EXPECT_EQ(f.montants().ListeGrille(), origineMontants);
    quitte(f);
}

// With several currencies the statement's currency is a code under "Devise", F4 listing the
// currencies.
TEST_F(FenetreRapprochement, EnMultiDeviseLaDeviseDuReleveSeChoisitParF4)
{
    core::dossier().MultiDevise = true;
    lists::installeListes();
    // The threshold is brought to 0 while F4 opens the list; the former value is kept and put back
    // below, as this state is shared beyond the test.
    const int seuil = std::exchange(session::etatChargement().CbSeuil, 0);
    lettering::frmRapBanque& f = ouvreSur(QStringLiteral("RB"));
    const grid::ColonnePtr devmt = f.montants().GetCol(QStringLiteral("DEVMT"));
    ASSERT_TRUE(devmt);
    // The same column is a Choix when MultiDevise is false; here it takes free text, with F4 as
    // the help.
    EXPECT_EQ(devmt->TypeSaisie(), grid::types::Texte);
    EXPECT_EQ(devmt->Param, QStringLiteral("A4@CODE Car=M RCH"));
    EXPECT_EQ(devmt->TitreLong, QStringLiteral("Devise"));
    EXPECT_EQ(devmt->TitreCourt, QStringLiteral("Dev."));
    EXPECT_EQ(f.ecritures().GetCol(QStringLiteral("DEVISE"))->TitreLong, QStringLiteral("Devise"));
    EXPECT_EQ(f.ecritures().GetCol(QStringLiteral("DEVCRE"))->TitreCourt, QStringLiteral("C. Dev."));
    pilote->focus(f.Saisie1(1));
    forms::DoEvents();
    for (int i = 0; i < 12 && f.montants().Curcol() != QLatin1String("DEVMT"); ++i)
        pilote->touche(forms::vbKeyLeft);
    ASSERT_EQ(f.montants().Curcol(), QStringLiteral("DEVMT"));
    pilote->touche(forms::vbKeyF4);
    forms::DoEvents();
    const QList<lists::frmQORListe*> listes = lists::ListesOuvertes();
    ASSERT_FALSE(listes.isEmpty());
    // The list just opened is the last one; its type shows that the currency column, not another,
    // asked for it.
    EXPECT_EQ(listes.last()->liste().GetType(), QStringLiteral("LDEVISEENT"));
    // The list is closed first, so that quitting is done from the reconciliation window alone.
    forms::Unload(*listes.last());
    session::etatChargement().CbSeuil = seuil;
    quitte(f);
}

// Checks the two refusal rules without a window. A change is refused when the amount is pointed
// and the new value differs: 100 to 90 is refused once pointed, 100 to 100 is not, and an amount
// not yet reconciled may change freely.
TEST(RefusMontantPointe, LeMontantEtLaDeviseSeulementQuandIlsChangent)
{
    using lettering::EtatNonRapproche;
    using lettering::EtatRapprochePointage;
    const vb::Currency cent = vb::Currency::fromDouble(100);
    const vb::Currency autre = vb::Currency::fromDouble(90);
    EXPECT_FALSE(lettering::RefusChangementMontant(EtatNonRapproche, cent, autre).refuse());
    EXPECT_FALSE(lettering::RefusChangementMontant(EtatRapprochePointage, cent, cent).refuse());
    EXPECT_EQ(lettering::RefusChangementMontant(EtatRapprochePointage, cent, autre).titre,
        QStringLiteral("Montant non modifiable"));
    EXPECT_FALSE(
        lettering::RefusChangementDevise(EtatNonRapproche, QStringLiteral("EUR"), QStringLiteral("USD"))
            .refuse());
    // " eur" counts as the same currency as "EUR": leading blanks and case are ignored, so
    // retyping the code is no change.
    EXPECT_FALSE(
        lettering::RefusChangementDevise(EtatRapprochePointage, QStringLiteral("EUR"), QStringLiteral(" eur"))
            .refuse());
    const lettering::RefusMontant r = lettering::RefusChangementDevise(
        EtatRapprochePointage, QStringLiteral("EUR"), QStringLiteral("USD"));
    // The rule returns the text with a "!#" prefix; the box seen in
    // LaDeviseDUnMontantPointeNeSeModifiePas shows it without.
    EXPECT_EQ(r.texte, QStringLiteral("!#Vous ne pouvez modifier cette devise car le montant est pointé."));
    EXPECT_EQ(r.titre, QStringLiteral("Devise non modifiable"));
}

TEST_F(FenetreRapprochement, UnMontantNonTrouveConserveRevientALOuvertureSuivante)
{
    lettering::frmRapBanque& f = ouvreSur(QStringLiteral("RB"));
    // Queued before the amount is typed, because the box opens during the Enter that montant
    // sends.
    pilote->messages().reponds(QStringLiteral("Conserver"));
    montant(f, QStringLiteral("99"));
    ASSERT_FALSE(pilote->messages().boites().isEmpty());
    EXPECT_EQ(pilote->messages().boites().last().titre, QStringLiteral("Montant 99 non trouvé"));
    image(f, QStringLiteral("rapprochement_non_trouve.png"));
    quitte(f);
    // Looked up after the window is left: the kept amount is filed under the bank account 512000,
    // not under the journal code.
    EXPECT_EQ(nombre(QStringLiteral("MontantRap WHERE Compte = '512000' AND Montant = 99")), 1);
    // `f` refers to the window just closed, so the reopened one is taken under a new reference.
    lettering::frmRapBanque& g = ouvreSur(QStringLiteral("RB"));
    ASSERT_EQ(g.lignesMontants().size(), 1);
    EXPECT_EQ(g.lignesMontants().at(0).montant, vb::Currency::fromDouble(99));
    // The amount comes back still to be reconciled, ready to be searched again.
    EXPECT_EQ(g.lignesMontants().at(0).etat, lettering::EtatNonRapproche);
    quitte(g);
}

TEST_F(FenetreRapprochement, EchapSurLaBoiteNonTrouveSupprimeLeMontant)
{
    lettering::frmRapBanque& f = ouvreSur(QStringLiteral("RB"));
    pilote->messages().reponds(QStringLiteral("Annuler"));
    montant(f, QStringLiteral("99"));
    // The line is gone from the statement at once, not merely when the window is left; compare the
    // "Conserver" answer, where it stays.
    EXPECT_TRUE(f.lignesMontants().isEmpty());
    quitte(f);
    EXPECT_EQ(nombre(QStringLiteral("MontantRap")), 0);
}

TEST_F(FenetreRapprochement, GenererPasseLEcritureDesFraisBancaires)
{
    lettering::frmRapBanque& f = ouvreSur(QStringLiteral("RB"));
    pilote->messages().reponds(QStringLiteral("Générer"));
    // Set before montant, whose Enter opens the dialog and does not return until it is closed.
    pilote->pendantModal([&](forms::Form& d) {
        auto& e = dynamic_cast<lettering::frmRapEcriture&>(d);
        EXPECT_EQ(e.Caption(), QStringLiteral("Ecriture"));
        EXPECT_EQ(e.Saisie(0).Text(), QStringLiteral("RB"));
        pilote->saisit(e.Saisie(1), QStringLiteral("CB12"));
        // One line is entered, the charge; the dialog adds the bank side itself, as the query on
        // 512000 below shows.
        e.grille().DonneeL(1, QStringLiteral("COMPTE"), QStringLiteral("627000"));
        e.grille().DonneeL(1, QStringLiteral("LIBECR"), QStringLiteral("Frais"));
        e.grille().DonneeL(1, QStringLiteral("MONTANT"), vb::Variant(vb::Currency::fromDouble(12.5)));
        image(e, QStringLiteral("ecriture_rapprochement.png"));
        // Validating closes the dialog and lets montant return.
        pilote->clique(e.Bouton(1));
    });
    montant(f, QStringLiteral("12,5"));
    EXPECT_EQ(pilote->modalesBloquees(), 0);
    // For 12.5 out of the bank, 512000 is on side -1 and 627000 on side 1. The bank line carries
    // the mark without having been pointed by hand.
    EXPECT_EQ(nombre(QStringLiteral("Ecritures WHERE Compte = '512000' AND Sens = -1 AND Montant = 12.5 AND CarRap = '8C3'")), 1);
    EXPECT_EQ(nombre(QStringLiteral("Ecritures WHERE Compte = '627000' AND Sens = 1 AND Montant = 12.5")), 1);
    // A generated entry gives a state of its own, distinct from EtatRapprochePointage, which comes
    // from pointing existing lines.
    EXPECT_EQ(f.lignesMontants().value(0).etat, lettering::EtatRapprocheEcriture);
    image(f, QStringLiteral("releve_rapproche.png"));
    quitte(f);
    // The amount is reconciled, so leaving stores nothing for next time.
    EXPECT_EQ(nombre(QStringLiteral("MontantRap")), 0);
}

TEST_F(FenetreRapprochement, PointerPlusieursLignesPuisValiderLesLie)
{
    // Neither payment equals 100, so the search finds no single line and asks; pointing both makes
    // 60 + 40 = 100.
    const long a = paiement(60);
    const long b = paiement(40);
    lettering::frmRapBanque& f = ouvreSur(QStringLiteral("RB"));
    pilote->messages().reponds(QStringLiteral("Pointer"));
    montant(f, QStringLiteral("100"));
    ASSERT_EQ(f.ecritures().CurMaxLigne(), 2);
    // "Pointer" puts the pointing in the mode for several lines, and both payments are listed
    // although neither matches the amount.
    EXPECT_TRUE(f.pointage()->M());
    EXPECT_EQ(forms::Screen::ActiveControl(), &f.Saisie1(0));
    pilote->touche(forms::vbKeySpace);
    pilote->touche(forms::vbKeyDown);
    pilote->touche(forms::vbKeySpace);
    forms::DoEvents();
    EXPECT_EQ(f.pointage()->etat(), lettering::EtatRapprochePointage);
    // Enter validates the pointing and links the statement line to the entries pointed.
    pilote->touche(forms::vbKeyReturn);
    forms::DoEvents();
    // The link is the entry numbers joined by '@', here in the order in which they were pointed.
    EXPECT_EQ(f.lignesMontants().value(0).lien, QString::number(a) + u'@' + QString::number(b));
    // What remains against a statement balance of 100 out.
    pilote->focus(f.Saisie(4));
    pilote->saisit(f.Saisie(4), QStringLiteral("100"));
    pilote->touche(forms::vbKeyTab);
    forms::DoEvents();
    // The two pointed payments account for the whole 100 typed as balance, so nothing remains to
    // explain.
    EXPECT_EQ(f.InfoFinal.Caption(), QStringLiteral("Relevé rapproché."));
    quitte(f);
}

TEST_F(FenetreRapprochement, LeTotalDeLEcritureDoitEtreLeMontant)
{
    lettering::frmRapBanque& f = ouvreSur(QStringLiteral("RB"));
    pilote->messages().reponds(QStringLiteral("Générer"));
    pilote->pendantModal([&](forms::Form& d) {
        auto& e = dynamic_cast<lettering::frmRapEcriture&>(d);
        e.grille().DonneeL(1, QStringLiteral("COMPTE"), QStringLiteral("627000"));
        e.grille().DonneeL(1, QStringLiteral("MONTANT"), vb::Variant(vb::Currency::fromDouble(60)));
        // 60 against an amount of 100: the validation is refused and the dialog stays open, so the
        // box can be read here.
        pilote->clique(e.Bouton(1));
        EXPECT_EQ(pilote->messages().boites().last().texte,
            QStringLiteral("Le total des écritures de pointage est différent du montant à rapprocher."));
        EXPECT_EQ(pilote->messages().boites().last().titre, QStringLiteral("Validation"));
        // Gives the dialog up; without this click the modal call, and montant with it, would not
        // return.
        pilote->clique(e.Bouton(0));
    });
    montant(f, QStringLiteral("100"));
    // Neither the refused validation nor the exit may leave an entry behind, and the amount is
    // still to be reconciled.
    EXPECT_EQ(nombre(QStringLiteral("Ecritures")), 0);
    EXPECT_EQ(f.lignesMontants().value(0).etat, lettering::EtatNonRapproche);
    quitte(f);
}

// "QIF": the file chosen in the open dialog; its movements join the statement's grid, money out
// positive; a cancelled dialog imports nothing.
TEST_F(FenetreRapprochement, LeBoutonQIFImporteLeFichierChoisiDansLaGrilleDesMontants)
{
    lettering::frmRapBanque& f = ouvreSur(QStringLiteral("RB"));
    // The sign is turned round on import: T-150.00, money out, becomes 150 and T300,00, money in,
    // becomes -300. The two movements also show that a point and a comma are both read as the
    // decimal sign.
    importe(f, "!Type:Bank\nD10/03/2008\nT-150.00\nN1234\nPDurand\n^\nD12/03/2008\nT300,00\nPDupont\n^\n");
    ASSERT_EQ(pilote->dialogues().demandes().size(), 1);
    EXPECT_EQ(pilote->dialogues().demandes().at(0).type, forms::DemandeDialogue::Type::Ouvrir);
    EXPECT_TRUE(pilote->messages().boites().isEmpty()) << textesBoites().join(u'\n').toStdString();
    const QList<lettering::MontantReleve> montants = f.lignesMontants();
    ASSERT_EQ(montants.size(), 2);
    EXPECT_EQ(montants.at(0).montant, vb::Currency::fromDouble(150));
    EXPECT_EQ(montants.at(1).montant, vb::Currency::fromDouble(-300));
    EXPECT_EQ(montants.at(0).etat, lettering::EtatNonRapproche);
    // Cancelled, the dialog imports nothing more.
    pilote->dialogues().annule();
    pilote->clique(f.Bouton(11));
    forms::DoEvents();
    EXPECT_EQ(f.lignesMontants().size(), 2);
    // No imported row is left marked as untreated in the table, even though the two movements
    // remain in the grid.
    EXPECT_EQ(nombre(QStringLiteral("Releve WHERE Traite = 0")), 0);
    quitte(f);
}

// A file that is not a bank statement: the message names the fault and nothing is imported.
TEST_F(FenetreRapprochement, UnFichierQIFIllisibleEstRefuseSansRienImporter)
{
    lettering::frmRapBanque& f = ouvreSur(QStringLiteral("RB"));
    // The date and amount are written as in the accepted file; the type in the header is what
    // differs.
    importe(f, "!Type:Invst\nD10/03/2008\nT-150.00\n^\n");
    ASSERT_FALSE(pilote->messages().boites().isEmpty());
    EXPECT_TRUE(pilote->messages().boites().at(0).texte.startsWith(QStringLiteral("Importation du fichier QIF impossible")))
        << textesBoites().join(u'\n').toStdString();
    EXPECT_TRUE(f.lignesMontants().isEmpty());
    // The refusal comes before anything is stored: the grid and the table both stay empty.
    EXPECT_EQ(nombre(QStringLiteral("Releve")), 0);
    quitte(f);
}

// The entries grid sorted on a column: the lines read again in that order, the last sort only;
// a line pointed before the sort stays shown and pointed, and is linked at the validation.
TEST_F(FenetreRapprochement, LeTriDeLaGrilleDesEcrituresRelitLesLignesDansLOrdreDeLaColonne)
{
    const long a = paiement(60);
    const long b = paiement(40);
    lettering::frmRapBanque& f = ouvreSur(QStringLiteral("RB"));
    pilote->messages().reponds(QStringLiteral("Pointer"));
    montant(f, QStringLiteral("100"));
    // Reads the entry numbers from the grid as displayed; its lines are counted from 1, the
    // resulting list from 0.
    const auto numeros = [&] {
        QList<long> n;
        for (int i = 1; i <= f.ecritures().CurMaxLigne(); ++i)
            n << vb::CLng(f.ecritures().DonneeL(i, QStringLiteral("NUMERO")));
        return n;
    };
    ASSERT_EQ(numeros().size(), 2);
    pilote->touche(forms::vbKeySpace); // the first line pointed
    forms::DoEvents();
    // The entry's number is kept, not its line, because the sort may move it.
    const long pointee = numeros().at(0);
    bool croissant = false;
    f.TriScroll(QStringLiteral("ECRITURE"), QStringLiteral("CREDIT"), QStringLiteral("Credit"), croissant);
    // Descending on the credit: 60 (a) before 40 (b). The ascending sort below gives 40 then 60,
    // which also shows that the earlier sort does not linger.
    EXPECT_EQ(numeros(), (QList<long> { a, b }));
    croissant = true;
    f.TriScroll(QStringLiteral("ECRITURE"), QStringLiteral("CREDIT"), QStringLiteral("Credit"), croissant);
    EXPECT_EQ(numeros(), (QList<long> { b, a }));
    // The list counts from 0 and the grid from 1, hence the + 1.
    const int ligne = static_cast<int>(numeros().indexOf(pointee)) + 1;
    EXPECT_EQ(vb::CStr(f.ecritures().DonneeL(ligne, QStringLiteral("POINTAGE"))), QStringLiteral("1"));
    // With two lines, 3 - ligne is the other one: 1 gives 2 and 2 gives 1.
    EXPECT_NE(vb::CStr(f.ecritures().DonneeL(3 - ligne, QStringLiteral("POINTAGE"))), QStringLiteral("1"));
    // The other line pointed too, then validated: the amount is linked to both.
    f.ecritures().Deplacement(std::nullopt, 3 - ligne, vb::Variant(QStringLiteral("COMPTE")));
    pilote->touche(forms::vbKeySpace);
    pilote->touche(forms::vbKeyReturn);
    forms::DoEvents();
    // The link follows an order this test does not fix, so both sides are sorted as text and only
    // the set of numbers is compared.
    QStringList lien = f.lignesMontants().value(0).lien.split(u'@');
    lien.sort();
    QStringList attendu { QString::number(a), QString::number(b) };
    attendu.sort();
    EXPECT_EQ(lien, attendu);
    quitte(f);
}

// Two workstations: the journal reconciled on one is refused on the other; its bank account is
// held meanwhile, which keeps the entry windows off its lines.
class RapprochementDeuxPostes : public FenetreRapprochement
{
protected:
    // `autre` joins the task register only once the base set-up has prepared the company.
    void SetUp() override
    {
        FenetreRapprochement::SetUp();
        ASSERT_TRUE(autre.InitTache());
    }
    void TearDown() override
    {
        // The second workstation drops its tasks before the company is taken down.
        autre.reinitialise();
        FenetreRapprochement::TearDown();
    }
    // A second task register plays the other workstation: what one register holds, the other is
    // refused.
    company::RegistreTaches autre;
};

TEST_F(RapprochementDeuxPostes, LeJournalTenuAilleursEstRefuse)
{
    // An empty answer means the reservation was granted. It is taken before the window opens, so
    // the window is the one refused.
    ASSERT_TRUE(autre.ReserveTache(QStringLiteral("50=RB"), QStringLiteral("50=RB")).isEmpty());
    lettering::frmRapBanque& f = ouvreSur(QStringLiteral("RB"));
    ASSERT_FALSE(pilote->messages().boites().isEmpty());
    EXPECT_EQ(pilote->messages().boites().at(0).titre, QStringLiteral("Accès impossible"));
    // With no journal retained, the exit below needs no confirmation.
    EXPECT_TRUE(f.journal().isEmpty());
    pilote->clique(f.Bouton(0));
    forms::DoEvents();
}

TEST_F(RapprochementDeuxPostes, LeJournalEtSonCompteSontTenusJusquALaSortie)
{
    lettering::frmRapBanque& f = ouvreSur(QStringLiteral("RB"));
    // A non-empty answer is a refusal. The window holds two keys: "50=" with the journal code and
    // "46=" with its bank account.
    EXPECT_FALSE(autre.ReserveTache(QStringLiteral("50=RB"), QStringLiteral("50=RB")).isEmpty());
    EXPECT_FALSE(autre.ReserveTache(QStringLiteral("46=512000"), QStringLiteral("46=512000")).isEmpty());
    quitte(f);
    // The same two requests now succeed, which shows that leaving the window released both keys.
    EXPECT_TRUE(autre.ReserveTache(QStringLiteral("50=RB"), QStringLiteral("50=RB")).isEmpty());
    EXPECT_TRUE(autre.ReserveTache(QStringLiteral("46=512000"), QStringLiteral("46=512000")).isEmpty());
}

} // namespace

namespace {

TEST_F(FenetreRapprochement, PreferencesSurRapbqeRelitLeCaractereUneFoisLEditeurFerme)
{
    company::PutPref(QStringLiteral("RAPCAR"), QStringLiteral("8C3"));
    lettering::frmRapBanque& f = ouvreSur(QStringLiteral("RB"));
    // The mark in use is the one read when the window opened; it is checked here so that the later
    // change to 9D1 means something.
    ASSERT_EQ(f.marques().caractere, QStringLiteral("8C3"));
    QString groupe;
    // The editor is handled while shown: its section is copied out, the preference is changed as a
    // user would change it, and the form is unloaded so that the reconciliation window can read
    // the mark again.
    pilote->quandAffichee(QStringLiteral("FrmPreference"), [&](forms::Form& fenetre) {
        auto* p = &dynamic_cast<company::FrmPreference&>(fenetre);
        groupe = p->editeur().Section;
        company::PutPref(QStringLiteral("RAPCAR"), QStringLiteral("9D1"));
        forms::Unload(*p);
    });
    pilote->clique(f.Bouton(8));
    EXPECT_EQ(groupe, QStringLiteral("RAPBQE"));
    EXPECT_EQ(f.marques().caractere, QStringLiteral("9D1"));
    EXPECT_EQ(f.HelpContextID(), 9) << "F1 opens the reconciliation's help page";
    quitte(f);
}

} // namespace

namespace {

// The reconciliation window's frame: its period fields, its size, its splitter, the mouse on its
// grids.
TEST_F(FenetreRapprochement, F4SurUneDateOuvreLePopupDesPeriodes)
{
    // Created before the window, so that it is in place when F4 asks for the pop-up, and outlives
    // the window to be questioned after the exit.
    PopupPeriodeEspion espion;
    lettering::frmRapBanque& f = ouvreSur(QStringLiteral("RB"));
    pilote->focus(f.Saisie(3));
    pilote->touche(forms::vbKeyF4);
    forms::DoEvents();
    EXPECT_TRUE(core::PeriodeOuverte(f));
    quitte(f);
    EXPECT_FALSE(espion.popup.Loaded()) << "the pop-up goes with its window";
    // One opening, for field 3: the field that had the focus when F4 was pressed.
    EXPECT_EQ(espion.champs, QList<int> { 3 });
}

TEST_F(FenetreRapprochement, LaGrandeFenetreSeMesureALEcran)
{
    lettering::frmRapBanque& f = ouvre();
    // The screen less a margin, but never under the minimum: a screen 15360 twips wide gives 14360
    // unless LargeurMin is larger, and 11520 high gives 8520 unless HauteurMin is larger.
    EXPECT_EQ(
        f.Width(), std::max<double>(lettering::frmRapBanque::LargeurMin, forms::Screen::Width() - 1000));
    EXPECT_EQ(
        f.Height(), std::max<double>(lettering::frmRapBanque::HauteurMin, forms::Screen::Height() - 3000));
    // The entries grid takes two thirds, the splitter between the two.
    EXPECT_LT(f.Picture1(0).Left() + f.Picture1(0).Width(), f.Picture2.Left());
    EXPECT_LT(f.Picture2.Left() + f.Picture2.Width(), f.Picture1(1).Left());
    EXPECT_GT(f.Picture1(0).Width(), f.Picture1(1).Width());
    // Opened without a journal, so the window closes with no question.
    pilote->clique(f.Bouton(0));
    forms::DoEvents();
}

// Too small a window gets its smallest height first, then its smallest width; a wider window
// widens the entries grid only.
TEST_F(FenetreRapprochement, RetreciteLaFenetreRevientAuMinimumEtLaLargeurVaALaGrilleDesEcritures)
{
    lettering::frmRapBanque& f = ouvreSur(QStringLiteral("RB"));
    // Both faults at once: a position off the screen and a size under the minimum. The window must
    // correct the size and come back to coordinates of at least 0.
    f.Move(-300, -300, 5000, 4000);
    forms::DoEvents();
    EXPECT_EQ(f.Height(), lettering::frmRapBanque::HauteurMin);
    EXPECT_EQ(f.Width(), lettering::frmRapBanque::LargeurMin);
    EXPECT_GE(f.Left(), 0);
    EXPECT_GE(f.Top(), 0);
    // Measured after the correction, so the growth below is counted from the minimum size.
    const double ecritures = f.Picture1(0).Width();
    const double releve = f.Picture1(1).Width();
    const double hauteur = f.Picture1(0).Height();
    f.Move(0, 0, f.Width() + 600, f.Height() + 450);
    forms::DoEvents();
    // The controls stand in the window's scale; the change is in twips.
    EXPECT_EQ(f.Picture1(0).Width(), ecritures + 600 / f.echelleX());
    EXPECT_EQ(f.Picture1(1).Width(), releve);
    EXPECT_EQ(f.Picture1(0).Height(), hauteur + 450 / f.echelleY());
    // Both grids are compared with the height taken from the first: they share it, and each gains
    // the full 450 twips.
    EXPECT_EQ(f.Picture1(1).Height(), hauteur + 450 / f.echelleY());
    EXPECT_EQ(f.PanelSaisie(2).Left(), f.Picture1(1).Left()) << "the statement's totals follow its grid";
    quitte(f);
}

// The splitter dropped further left: the entries grid ends before it, the statement's grid starts
// after it and takes the rest; both grids show as many lines as before.
TEST_F(FenetreRapprochement, LeSeparateurDeplaceALaSourisPartageLaLargeur)
{
    lettering::frmRapBanque& f = ouvreSur(QStringLiteral("RB"));
    const int avant = f.splitter();
    // The right edge of the statement grid, which must not move when the splitter does.
    const double droite = f.Picture1(1).Left() + f.Picture1(1).Width();
    forms::Control& s = f.Picture2;
    const QPoint depart = s.widget()->mapToGlobal(QPoint(3, 20));
    // The start of the drag is given inside the splitter and its end in screen coordinates, hence
    // the conversion above; the drop is 100 pixels to the left.
    pilote->glisse(s, 3, 20, depart - QPoint(100, 0));
    forms::DoEvents();
    // splitter() is in twips: 100 pixels at 15 twips each would take 1500 off it. Two pixels of
    // tolerance absorb rounding.
    EXPECT_NEAR(f.splitter(), avant - 100 * forms::Screen::TwipsPerPixelX, 2 * forms::Screen::TwipsPerPixelX);
    // Control positions are multiplied by the scale to be compared with the splitter, which is in
    // twips.
    EXPECT_LT((f.Picture1(0).Left() + f.Picture1(0).Width()) * f.echelleX(), f.splitter());
    EXPECT_GT(f.Picture1(1).Left() * f.echelleX(), f.splitter());
    EXPECT_EQ(f.Picture1(1).Left() + f.Picture1(1).Width(), droite);
    EXPECT_GT(f.ecritures().NbLigne(), 0);
    image(f, QStringLiteral("rapprochement_separateur.png"));
    quitte(f);
}

// A double click on a grid wants the period: without it the start date takes the focus.
TEST_F(FenetreRapprochement, UnDoubleClicSansPeriodeLaDemande)
{
    lettering::frmRapBanque& f = ouvreSur(QStringLiteral("RB"));
    // Only the start of the period is blanked; that is enough to refuse the double click and send
    // the focus to it.
    f.Saisie(2).Text(QString());
    pilote->doubleClique(f.Picture1(1));
    forms::DoEvents();
    ASSERT_FALSE(pilote->messages().boites().isEmpty());
    EXPECT_EQ(pilote->messages().boites().last().texte, QStringLiteral("Veuillez renseigner les périodes"));
    EXPECT_EQ(forms::Screen::ActiveControl(), &f.Saisie(2));
    quitte(f);
}

// The entry dialog of a statement amount, opened as the reconciliation window opens it, for an
// amount of 100 out of the bank.
class EcritureDuReleve : public FenetreRapprochement
{
protected:
    void SetUp() override
    {
        FenetreRapprochement::SetUp();
        // The automatic label that UnCodeDeLibelleEtUnBlancDonnentLeLibelle calls up by its code.
        execute(QStringLiteral("INSERT INTO LibAuto (Code, Nom) VALUES ('FR', 'Frais bancaires')"));
    }
    // Opens the dialog without a reconciliation window behind it, runs `action` while it is shown,
    // and keeps its answer in `retour` for the checks made after it closes.
    void dialogue(std::function<void(lettering::frmRapEcriture&)> action)
    {
        lettering::DemandeEcritureRap d;
        d.prMontant = vb::Currency::fromDouble(100);
        d.prSens = 1;
        d.prDateEcr = vb::Variant(vb::DateSerial(2008, 3, 10));
        d.prJournal = QStringLiteral("RB");
        pilote->pendantModal([&](forms::Form& f) {
            auto& e = dynamic_cast<lettering::frmRapEcriture&>(f);
            action(e);
            // Closes the dialog if `action` has not, since OuvreFenetre returns only then; the
            // check avoids clicking on a dialog already unloaded.
            if (e.Loaded()) pilote->clique(e.Bouton(0));
        });
        core::ecran().OuvreFenetre(d, core::OuvertureModale);
        // Copied out because the request is local to this helper.
        retour = d.retour;
    }
    // The cursor on that cell, the value typed into it.
    void cellule(lettering::frmRapEcriture& e, int ligne, const QString& id, const QString& valeur)
    {
        e.grille().SetFocus();
        // A new line is reached from the last one with the arrow, as a user does.
        for (int i = 0; i < 5 && e.grille().CurLig() < ligne; ++i)
            pilote->touche(forms::vbKeyDown);
        e.grille().Deplacement(std::nullopt, ligne, vb::Variant(id));
        forms::DoEvents();
        // Confirms that the grid accepted the move. A failure leaves only this helper, and the
        // rest of the action still runs.
        ASSERT_EQ(e.grille().Curcol(), id);
        ASSERT_EQ(e.grille().CurLig(), ligne);
        // With an empty `valeur` the cell keeps its text: the call then serves just to place the
        // cursor.
        if (!valeur.isEmpty()) pilote->saisit(e.Saisie1, valeur);
    }
    QString texte(lettering::frmRapEcriture& e, int ligne, const QString& id)
    {
        // Reads what the grid holds for the line, whereas Saisie1 shows the cell being edited; the
        // two can differ until the cell is left.
        return vb::CStr(e.grille().DonneeL(ligne, id));
    }
    lettering::SaisieEcritureRap retour;
};

// Ctrl+L on the second line takes the account of the line above, with its name; the label then.
TEST_F(EcritureDuReleve, CtrlLReprendLaCelluleDeLaLigneDuDessus)
{
    dialogue([&](lettering::frmRapEcriture& e) {
        cellule(e, 1, QStringLiteral("COMPTE"), QStringLiteral("627000"));
        cellule(e, 1, QStringLiteral("LIBECR"), QStringLiteral("Frais de tenue"));
        // An empty value is passed so that the account can only come from Ctrl+L.
        cellule(e, 2, QStringLiteral("COMPTE"), QString());
        pilote->touche('L', forms::vbCtrlMask);
        forms::DoEvents();
        EXPECT_EQ(e.Saisie1.Text(), QStringLiteral("627000"));
        // The name of the account is filled in as well, so the copy goes through the same
        // acceptance as a typed account.
        EXPECT_EQ(texte(e, 2, QStringLiteral("LIBCPT")), QStringLiteral("Compte 627000"));
        cellule(e, 2, QStringLiteral("LIBECR"), QString());
        pilote->touche('L', forms::vbCtrlMask);
        forms::DoEvents();
        EXPECT_EQ(e.Saisie1.Text(), QStringLiteral("Frais de tenue"));
        image(e, QStringLiteral("ecriture_ctrl_l.png"));
    });
    // Leaving by Bouton(0) sets `abandon`, yet the lines typed still come back with it. A caller
    // must therefore test `abandon` before using them.
    EXPECT_TRUE(retour.abandon);
    EXPECT_EQ(retour.comptes[1], QStringLiteral("627000"));
    EXPECT_EQ(retour.libelles[1], QStringLiteral("Frais de tenue"));
}

// Ctrl+D in the entry label adds the name of the account last accepted; elsewhere nothing.
TEST_F(EcritureDuReleve, CtrlDAjouteLeNomDuCompteAuLibelle)
{
    dialogue([&](lettering::frmRapEcriture& e) {
        cellule(e, 1, QStringLiteral("COMPTE"), QStringLiteral("401000"));
        pilote->touche('D', forms::vbCtrlMask);
        forms::DoEvents();
        // In the account cell Ctrl+D must leave the text alone; the account's name is added only
        // from the label cell below.
        EXPECT_EQ(e.Saisie1.Text(), QStringLiteral("401000"));
        cellule(e, 1, QStringLiteral("LIBECR"), QStringLiteral("Prélèvement"));
        pilote->touche('D', forms::vbCtrlMask);
        forms::DoEvents();
        EXPECT_EQ(e.Saisie1.Text(), QStringLiteral("Prélèvement Compte 401000"));
    });
}

// A code of automatic label and a blank in the entry label: the label, the caret at its end.
TEST_F(EcritureDuReleve, UnCodeDeLibelleEtUnBlancDonnentLeLibelle)
{
    dialogue([&](lettering::frmRapEcriture& e) {
        cellule(e, 1, QStringLiteral("COMPTE"), QStringLiteral("627000"));
        cellule(e, 1, QStringLiteral("LIBECR"), QStringLiteral("FR"));
        // The blank is typed as a key on its own, since it is what triggers the replacement of the
        // code.
        pilote->tape(QStringLiteral(" "));
        forms::DoEvents();
        EXPECT_EQ(e.Saisie1.Text(), QStringLiteral("Frais bancaires "));
        // "Frais bancaires" is 15 characters and the blank makes 16, so the caret stands at the
        // very end and "mars" continues the label.
        EXPECT_EQ(e.Saisie1.SelStart(), 16);
        pilote->tape(QStringLiteral("mars"));
        EXPECT_EQ(e.Saisie1.Text(), QStringLiteral("Frais bancaires mars"));
    });
}

// Ctrl+Insert opens a line above the current one, Ctrl+Delete takes it away again.
TEST_F(EcritureDuReleve, CtrlInserEtCtrlSupprOuvrentEtRetirentUneLigne)
{
    dialogue([&](lettering::frmRapEcriture& e) {
        cellule(e, 1, QStringLiteral("COMPTE"), QStringLiteral("627000"));
        cellule(e, 1, QStringLiteral("LIBECR"), QString());
        pilote->touche(forms::vbKeyInsert, forms::vbCtrlMask);
        forms::DoEvents();
        EXPECT_EQ(texte(e, 1, QStringLiteral("COMPTE")), QString());
        EXPECT_EQ(texte(e, 2, QStringLiteral("COMPTE")), QStringLiteral("627000"));
        pilote->touche(forms::vbKeyDelete, forms::vbCtrlMask);
        forms::DoEvents();
        EXPECT_EQ(texte(e, 1, QStringLiteral("COMPTE")), QStringLiteral("627000"));
    });
}

// F4 on the date opens the calendar on its field; F7 on the journal its card, whose code comes back.
TEST_F(EcritureDuReleve, F4SurLaDateOuvreLeCalendrier)
{
    QList<QVariantList> ouvertures;
    // Takes the calendar's place: the opener only records its arguments, so no second window
    // appears over the dialog.
    session::EnregistreOuvreur(
        QStringLiteral("frmCalendrier"), [&](const QVariantList& a) { ouvertures << a; });
    dialogue([&](lettering::frmRapEcriture& e) {
        pilote->focus(e.Saisie(2));
        pilote->touche(forms::vbKeyF4);
        forms::DoEvents();
    });
    // Withdrawn before the test ends, because the opener refers to the local list.
    session::RetireOuvreur(QStringLiteral("frmCalendrier"));
    ASSERT_EQ(ouvertures.size(), 1);
    // The first argument names the window that asks for the calendar.
    EXPECT_EQ(ouvertures.at(0).value(0).toString(), QStringLiteral("frmRapEcriture"));
}

// A click on the grid while the date field refuses its text: the focus stays on the date and the
// grid's cursor where it was.
TEST_F(EcritureDuReleve, UnClicSurLaGrilleAttendQueLeFocusYSoit)
{
    dialogue([&](lettering::frmRapEcriture& e) {
        // Typed but not yet left: the date is checked only when the click tries to take the focus
        // away.
        pilote->saisit(e.Saisie(2), QStringLiteral("01/01/90"));
        const QString colonne = e.grille().Curcol();
        // If the cursor were already in the label column, the last check could not tell a refused
        // click from an accepted one.
        ASSERT_NE(colonne, QStringLiteral("LIBECR"));
        const QPoint p = e.grille().zoneSaisie(3, 1).center(); // the entry label of the first line
        pilote->cliqueEn(e.Picture1, p.x(), p.y());
        forms::DoEvents();
        ASSERT_FALSE(pilote->messages().boites().isEmpty());
        EXPECT_EQ(forms::Screen::ActiveControl(), &e.Saisie(2));
        // The refused field keeps the focus, and the click must not have moved the grid's cursor
        // to the label either.
        EXPECT_EQ(e.grille().Curcol(), colonne);
    });
}

// A date before what the journal allows is refused as the field is left.
TEST_F(EcritureDuReleve, UneDateHorsDuJournalEstRefuseeEnQuittantLeChamp)
{
    dialogue([&](lettering::frmRapEcriture& e) {
        pilote->saisit(e.Saisie(2), QStringLiteral("01/01/90"));
        // Leaving the field by Tab triggers the check, with no attempt to validate the dialog.
        pilote->touche(forms::vbKeyTab);
        forms::DoEvents();
        ASSERT_FALSE(pilote->messages().boites().isEmpty());
        // Just the start is compared, as the message ends with the earliest date the journal
        // allows.
        EXPECT_TRUE(pilote->messages().boites().last().texte.startsWith(
            QStringLiteral("La date de l'écriture doit être supérieure ou égale au ")))
            << pilote->messages().boites().last().texte.toStdString();
        EXPECT_EQ(forms::Screen::ActiveControl(), &e.Saisie(2));
    });
}

} // namespace

namespace {

// A record card as the dialog reaches it by F7: it records what it was asked and "shows" a code.
class FicheEspion : public lists::FicheDeListe
{
public:
    // The list of requests is held by reference: it belongs to the test and can still be read once
    // the card is gone.
    FicheEspion(QStringList& demandes, QString montre)
        : m_demandes(demandes)
        , m_montre(std::move(montre))
    {
    }
    QString FenetreFiche() const override { return QStringLiteral("frmFicheEspion"); }
    bool ChargeFiche(const QString& code, int mode) override
    {
        // Noted as "code/mode", which is why the test compares only the beginning.
        m_demandes << code + u'/' + QString::number(mode);
        return true;
    }
    void MontreFiche(const QString&) override { }
    QString CodeMontre() const override { return m_montre; }

private:
    QStringList& m_demandes;
    QString m_montre;
};

// F7 in the account cell opens the account's card on what is typed; the account it shows comes
// back into the cell with its name. F7 on the journal field does the same with the journal's card.
TEST_F(EcritureDuReleve, F7OuvreLaFicheDuCompteEtDuJournal)
{
    lists::installeListes();
    QStringList comptes, journaux;
    // The card names frmFicheEspion as its window, so an opener must exist under that name; this
    // one shows nothing.
    session::EnregistreOuvreur(QStringLiteral("frmFicheEspion"), [](const QVariantList&) {});
    // A factory, called when a card is needed; whichever card it makes writes to the same list.
    lists::EnregistreFiche(QStringLiteral("LPC"),
        [&comptes] { return std::make_unique<FicheEspion>(comptes, QStringLiteral("401000")); });
    lists::EnregistreFiche(QStringLiteral("LJOURN"),
        [&journaux] { return std::make_unique<FicheEspion>(journaux, QStringLiteral("RB")); });
    dialogue([&](lettering::frmRapEcriture& e) {
        // Part of an account number, not an account: the card must be asked for "40" as typed, and
        // the cell then take the full 401000.
        cellule(e, 1, QStringLiteral("COMPTE"), QStringLiteral("40"));
        pilote->touche(forms::vbKeyF7);
        forms::DoEvents();
        EXPECT_EQ(e.Saisie1.Text(), QStringLiteral("401000"));
        EXPECT_EQ(texte(e, 1, QStringLiteral("LIBCPT")), QStringLiteral("Compte 401000"));
        pilote->focus(e.Saisie(0));
        pilote->touche(forms::vbKeyF7);
        forms::DoEvents();
        // RB was in the field before F7, so this alone would prove little; the single request
        // recorded in `journaux` shows that the card was opened.
        EXPECT_EQ(e.Saisie(0).Text(), QStringLiteral("RB"));
    });
    // Both factories refer to lists local to this test, so they are withdrawn before those lists
    // disappear.
    lists::RetireFiche(QStringLiteral("LPC"));
    lists::RetireFiche(QStringLiteral("LJOURN"));
    session::RetireOuvreur(QStringLiteral("frmFicheEspion"));
    ASSERT_EQ(comptes.size(), 1);
    EXPECT_TRUE(comptes.at(0).startsWith(QStringLiteral("40"))) << comptes.join(u',').toStdString();
    ASSERT_EQ(journaux.size(), 1);
    EXPECT_TRUE(journaux.at(0).startsWith(QStringLiteral("RB"))) << journaux.join(u',').toStdString();
}

} // namespace
