// The integration and deletion window of the deferred entries, and the purge window, driven as a
// user drives them.

#include "deferred/fenetres/frmsimubrou.h"
#include "core/fenetres/chainefenetre.h"
#include "deferred/fenetres/frmvalidesimple.h"
#include "tests/deferred/fenetres/societe_fenetres_differees.h"

#include <gtest/gtest.h>

namespace {

using FenetresDifferees = SocieteFenetresDifferees;

// Two entries, a purchase of 120 (20 + 100) and a sale of 60 (10 + 50), are integrated in one go,
// and the figures the window shows are compared with what the tables hold.
TEST_F(FenetresDifferees, LIntegrationMontreCeQuElleACree)
{
    differee(QStringLiteral("AC"), QStringLiteral("FA1"), QStringLiteral("03/10/2008"), QStringLiteral("401000"), 120,
        QStringLiteral("445660"), 20, QStringLiteral("607000"), 100);
    differee(QStringLiteral("VT"), QStringLiteral("FV1"), QStringLiteral("03/11/2008"), QStringLiteral("411000"), 60,
        QStringLiteral("445710"), 10, QStringLiteral("706000"), 50);
    // The opening argument chooses the operation: 0 integrates and 1 deletes, as the captions
    // checked in these tests show.
    auto& f = ouvre<deferred::FrmValideSimple>(QStringLiteral("FrmValideSimple"), { 0 });
    EXPECT_EQ(f.Caption(), QStringLiteral("Intégration des écritures différées"));
    EXPECT_EQ(f.Saisie(0).Text(), QStringLiteral("Tout"));
    // The answer is given before the click, because the question is asked while the click is still
    // being handled.
    pilote->messages().reponds(QStringLiteral("Oui"));
    pilote->clique(f.Bouton(1));
    EXPECT_EQ(f.Texte1(0).Text(), QStringLiteral("2"));
    // Three lines for each of the two entries: the third party, the VAT and the amount before tax.
    EXPECT_EQ(f.Texte1(1).Text(), QStringLiteral("6"));
    // 120 of the purchase plus 60 of the sale, written with a decimal comma.
    EXPECT_EQ(f.Texte1(2).Text(), QStringLiteral("180,00"));
    EXPECT_EQ(f.Texte1(4).Text(), QStringLiteral("0,00"));
    EXPECT_EQ(f.Texte(7).Caption(), QStringLiteral("Traitement terminé."));
    EXPECT_FALSE(f.Progress.Visible());
    image(f, QStringLiteral("integration.png"));
    // Integration moves the rows: the two of EcrSimple are gone and two headers stand in EcrEnt.
    EXPECT_EQ(nombre(QStringLiteral("EcrSimple")), 0);
    EXPECT_EQ(nombre(QStringLiteral("EcrEnt")), 2);
    pilote->clique(f.Bouton(0));
    // Bouton(0) has closed the window, so f must not be used from here on.
    EXPECT_FALSE(core::FenetreOuverte(QStringLiteral("FrmValideSimple")));
}

TEST_F(FenetresDifferees, UnCritereVideEtTabulationDemandeUnJournal)
{
    auto& f = ouvre<deferred::FrmValideSimple>(QStringLiteral("FrmValideSimple"), { 0 });
    pilote->focus(f.Saisie(0));
    // End puts the caret after the text, and four Backspaces then erase the four letters of
    // "Tout", the value the field opens with.
    pilote->touche(forms::vbKeyEnd);
    for (int i = 0; i < 4; ++i)
        pilote->touche(forms::vbKeyBack);
    // If the opening value ever changes length, the test stops here rather than tabbing out of a
    // field that is not empty.
    ASSERT_EQ(f.Saisie(0).Text(), QString());
    pilote->touche(forms::vbKeyTab);
    // Exactly one box is expected, and the ASSERT also protects the at(0) that follows.
    ASSERT_EQ(pilote->messages().boites().size(), 1);
    EXPECT_EQ(pilote->messages().boites().at(0).texte, QStringLiteral("Veuillez insérer au moins un journal."));
    EXPECT_EQ(nombre(QStringLiteral("EcrEnt")), 0);
    pilote->clique(f.Bouton(0));
}

// Naming AC must delete the purchase and leave the sale, which would go too with the field's
// opening value "Tout".
TEST_F(FenetresDifferees, LaSuppressionSeRestreintAuxJournauxNommes)
{
    differee(QStringLiteral("AC"), QStringLiteral("FA1"), QStringLiteral("03/10/2008"), QStringLiteral("401000"), 120,
        QStringLiteral("445660"), 20, QStringLiteral("607000"), 100);
    differee(QStringLiteral("VT"), QStringLiteral("FV1"), QStringLiteral("03/11/2008"), QStringLiteral("411000"), 60,
        QStringLiteral("445710"), 10, QStringLiteral("706000"), 50);
    auto& f = ouvre<deferred::FrmValideSimple>(QStringLiteral("FrmValideSimple"), { 1 });
    EXPECT_EQ(f.Caption(), QStringLiteral("Suppression des écritures différées"));
    EXPECT_FALSE(f.SSPanel2.Visible());
    // Typed in lower case on purpose: the code must still match journal AC.
    pilote->saisit(f.Saisie(0), QStringLiteral("ac"));
    pilote->messages().reponds(QStringLiteral("Oui"));
    // Leaving the field by Tab is enough to start the deletion; Bouton(1) is not clicked here, so
    // the answer has to be ready beforehand.
    pilote->touche(forms::vbKeyTab);
    EXPECT_EQ(nombre(QStringLiteral("EcrSimple")), 1);
    // nombre takes whatever may follow FROM, a WHERE included. One row in all and one for VT means
    // that the row of AC is the one deleted.
    EXPECT_EQ(nombre(QStringLiteral("EcrSimple WHERE Journal = 'VT'")), 1);
    EXPECT_EQ(f.Texte(7).Caption(), QStringLiteral("Traitement terminé."));
    pilote->clique(f.Bouton(0));
}

TEST_F(FenetresDifferees, LaPurgeSupprimeLesBrouillardsDuJournal)
{
    pieceVT(vb::DateSerial(2008, 2, 10), QStringLiteral("FA0100"));
    auto& f = ouvre<deferred::FrmSimubrou>(QStringLiteral("FrmSimubrou"), { 1, 1 });
    EXPECT_EQ(f.Caption(), QStringLiteral("Purge des écritures en brouillard"));
    EXPECT_TRUE(f.SSPanel1.Visible());
    pilote->saisit(f.Saisie(deferred::FrmSimubrou::ChampJournal), QStringLiteral("VT"));
    pilote->touche(forms::vbKeyTab);
    // The journal's name appears once Tab has left the field with a known code.
    EXPECT_EQ(f.Info(0).Caption(), QStringLiteral("Ventes"));
    image(f, QStringLiteral("purge.png"));
    // Two answers, one by its label and one by its number, are prepared before the click that runs
    // the whole purge.
    pilote->messages().reponds(QStringLiteral("Oui"));
    pilote->messages().reponds(1);
    pilote->clique(f.Bouton(1));
    EXPECT_EQ(nombre(QStringLiteral("EcrEnt")), 0);
    ASSERT_FALSE(pilote->messages().boites().isEmpty());
    // The result comes after the questions, hence the last box and not the first; the ASSERT above
    // makes sure there is one.
    EXPECT_EQ(pilote->messages().boites().last().titre, QStringLiteral("Résultat de la suppression"));
    EXPECT_EQ(pilote->messages().boites().last().texte, QStringLiteral("Une pièce supprimée."));
    pilote->clique(f.Bouton(0));
}

// The window is opened here as another window would open it, with the journal already named and
// the start date locked, and an end date of 31/12/09 must be refused.
TEST_F(FenetresDifferees, LAssistantDeClotureBorneLesDatesALExerciceSuivant)
{
    // Filled from inside the callback and compared after the window has closed, so the title is
    // copied rather than read from the box later.
    QString refus;
    // Registered before the opening call, since the window is driven while that call is still
    // running: refus is read as soon as it returns.
    pilote->quandAffichee(QStringLiteral("FrmSimubrou"), [&](forms::Form& w) {
        // The callback receives a plain Form; the cast throws if the window displayed under that
        // name is not the expected one.
        auto& f = dynamic_cast<deferred::FrmSimubrou&>(w);
        EXPECT_FALSE(f.Saisie(deferred::FrmSimubrou::ChampDu).Enabled());
        f.Saisie(deferred::FrmSimubrou::ChampAu).Text(QStringLiteral("31/12/09"));
        pilote->messages().reponds(1);
        pilote->clique(f.Bouton(1));
        if (!pilote->messages().boites().isEmpty()) refus = pilote->messages().boites().last().titre;
        // The callback closes the window itself, as nothing after the opening call does it.
        pilote->clique(f.Bouton(0));
    });
    session::OuvreFenetreParNom(QStringLiteral("FrmSimubrou"), { 1, 0, QStringLiteral("VT") });
    EXPECT_EQ(refus, QStringLiteral("Erreur sélection"));
}

} // namespace

namespace {

// The purge's journal field left empty says so and keeps the focus.
TEST_F(FenetresDifferees, LeJournalDeLaPurgeLaisseVideLeDemande)
{
    auto& f = ouvre<deferred::FrmSimubrou>(QStringLiteral("FrmSimubrou"), { 1, 1 });
    pilote->focus(f.Saisie(deferred::FrmSimubrou::ChampJournal));
    pilote->touche(forms::vbKeyTab);
    // Lets any pending change of focus finish, so that the control checked below is where the
    // focus really settles.
    forms::DoEvents();
    ASSERT_FALSE(pilote->messages().boites().isEmpty());
    EXPECT_EQ(pilote->messages().boites().last().texte, QStringLiteral("vous devez saisir un journal."));
    EXPECT_EQ(forms::Screen::ActiveControl(), &f.Saisie(deferred::FrmSimubrou::ChampJournal));
    pilote->clique(f.Bouton(0));
}

// Each face of the purge window keeps its own place on the screen, under its name, its
// operation and its state.
TEST_F(FenetresDifferees, ChaqueFaceDeLaPurgeGardeSaPlace)
{
    auto& brouillard = ouvre<deferred::FrmSimubrou>(QStringLiteral("FrmSimubrou"), { 1, 1 });
    brouillard.Move(1500, 1200);
    // The place is read back rather than taken as 1500 and 1200, as the window may not land
    // exactly there, and it is copied before the click closes the window.
    const double gauche = brouillard.Left(), haut = brouillard.Top();
    pilote->clique(brouillard.Bouton(0));
    // The key is the form's name followed by its two opening arguments: { 1, 1 } gives
    // FrmSimubrou11. Closing the window must have stored exactly one row under it.
    EXPECT_EQ(
        vb::CLng(valeur(QStringLiteral("SELECT Count(*) FROM SysPositFiches WHERE Fiche = 'FrmSimubrou11'"))),
        1);
    auto& simulation = ouvre<deferred::FrmSimubrou>(QStringLiteral("FrmSimubrou"), { 1, 0 });
    // Fails only when both coordinates match; sharing one of them would be no proof that the place
    // was reused.
    EXPECT_FALSE(simulation.Left() == gauche && simulation.Top() == haut) << "another face, another place";
    pilote->clique(simulation.Bouton(0));
    // Opened again with the first face's arguments, after the other face has been opened and
    // closed, which must not have overwritten the stored place.
    auto& encore = ouvre<deferred::FrmSimubrou>(QStringLiteral("FrmSimubrou"), { 1, 1 });
    // Within the frame's few pixels.
    EXPECT_NEAR(encore.Left(), gauche, 60);
    EXPECT_NEAR(encore.Top(), haut, 60);
    pilote->clique(encore.Bouton(0));
}

} // namespace
