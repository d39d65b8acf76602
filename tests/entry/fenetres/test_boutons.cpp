// The entry window's buttons clicked as a user clicks them: which are available where the focus
// stands, inserting and deleting a line, the voucher's note, the consultation and the register
// of VAT on encashment (windows of subsystems not built yet).

#include "dialogs/fenetres/frmmemo.h"
#include "entry/colonnes.h"
#include "entry/commandes.h"
#include "grid/scroll.h"
#include "platform/forms/pilote.h"
#include "company/taches.h"
#include "session/droits.h"
#include "session/rensgen.h"
#include "tests/entry/fenetres/societe_fenetres_saisie.h"

#include <gtest/gtest.h>

namespace {

// Drives the entry window's buttons through the pilot and checks three things after each click:
// the grid cells, the stored rows and the message boxes shown. Most tests start from
// factureSaisie, whose two balanced lines are already stored and whose cursor waits on an empty
// third line, then move up to the line they need. Boxes accumulate during a test, so later clicks
// are checked by growing index. Rights and the FlEnc option live in the session rather than in the
// fixture, so the teardown puts them back.
class BoutonsFenetre : public SocieteSaisieFenetres
{
protected:
    // The session values are reached through free functions and would carry over into the next
    // test; they are reset whichever test changed them, before the base class tears down.
    void TearDown() override
    {
        session::droit(26).Refusee = false;
        session::droit(53).Refusee = false;
        session::etatSociete().FlEnc = false;
        SocieteSaisieFenetres::TearDown();
    }
    // A voucher of two stored lines: 411000 debit 120, 706000 credit 120; the cursor on line 3.
    frmEcri& factureSaisie()
    {
        frmEcri& f = ouvreSurJournal(QStringLiteral("VT"));
        tape(f, colonne::Compte, QStringLiteral("411000"));
        tape(f, colonne::Debit, QStringLiteral("120"));
        ligneSuivante(f);
        tape(f, colonne::Compte, QStringLiteral("706000"));
        tape(f, colonne::Credit, QStringLiteral("120"));
        // Moving off a line is what stores it, so this second move is needed for the count of 2
        // below; a line typed but not left has no row yet.
        ligneSuivante(f);
        EXPECT_EQ(nombre(QStringLiteral("Ecritures")), 2);
        return f;
    }
    // Null and empty cells both come back as an empty QString, so a test can compare an unfilled
    // cell with QString() without passing Null to vb::CStr.
    QString cellule(frmEcri& f, int ligne, const QString& id)
    {
        const vb::Variant v = f.grille().DonneeL(ligne, id);
        return v.isNull() || v.isEmpty() ? QString() : vb::CStr(v);
    }
    // Searches by account alone, so the answer is only definite while a single stored line carries
    // that account.
    QString ligneStockee(const QString& compte)
    {
        return vb::CStr(valeur(QStringLiteral("SELECT Ligne FROM Ecritures WHERE Compte = '%1'").arg(compte)));
    }
    void clique(frmEcri& f, int bouton)
    {
        pilote->clique(f.Bouton(bouton));
        forms::DoEvents();
    }
};

TEST_F(BoutonsFenetre, LesBoutonsSuiventLaZoneDuFocus)
{
    frmEcri& f = ouvre();
    pilote->saisit(f.Saisie(frmEcri::ChampJournal), QStringLiteral("VT"));
    EXPECT_FALSE(f.Bouton(frmEcri::BoutonInserer).Enabled());
    EXPECT_FALSE(f.Bouton(frmEcri::BoutonNote).Enabled());
    EXPECT_TRUE(f.Bouton(frmEcri::BoutonCreer).Enabled());
    // Tab leaves the journal field with VT typed before the focus goes to the grid's edit field;
    // the same buttons are then read again from the other zone.
    pilote->touche(forms::vbKeyTab);
    pilote->focus(f.Saisie1);
    forms::DoEvents();
    EXPECT_TRUE(f.Bouton(frmEcri::BoutonInserer).Enabled());
    EXPECT_TRUE(f.Bouton(frmEcri::BoutonSupprLigne).Enabled());
    EXPECT_TRUE(f.Bouton(frmEcri::BoutonNote).Enabled());
    EXPECT_TRUE(f.Bouton(frmEcri::BoutonConsultation).Enabled());
    EXPECT_FALSE(f.Bouton(frmEcri::BoutonSupprPiece).Enabled());
    EXPECT_FALSE(f.Bouton(frmEcri::BoutonTvaEncaissement).Enabled());
    EXPECT_FALSE(f.Bouton(frmEcri::BoutonCreer).Enabled()) << "a new voucher in the grid";
}

TEST_F(BoutonsFenetre, InsererAvantLaPremiereLigneRenumeroteLesLignesStockees)
{
    frmEcri& f = factureSaisie();
    ASSERT_EQ(ligneStockee(QStringLiteral("411000")), QStringLiteral("000"));
    pilote->touche(forms::vbKeyUp);
    pilote->touche(forms::vbKeyUp);
    ASSERT_EQ(f.grille().CurLig(), 1);
    clique(f, frmEcri::BoutonInserer);
    EXPECT_TRUE(textesBoites().isEmpty()) << textesBoites().join(u'|').toStdString();
    EXPECT_EQ(f.grille().CurLig(), 1);
    EXPECT_EQ(cellule(f, 1, colonne::Compte), QString());
    EXPECT_EQ(cellule(f, 1, colonne::Ligne), QStringLiteral("000"));
    EXPECT_EQ(cellule(f, 2, colonne::Compte), QStringLiteral("411000"));
    EXPECT_EQ(cellule(f, 2, colonne::Ligne), QStringLiteral("001"));
    EXPECT_EQ(cellule(f, 3, colonne::Ligne), QStringLiteral("002"));
    // The stored rows must shift at once, while the new line is still empty; otherwise the
    // inserted line would later be stored under a code that 411000 still holds.
    EXPECT_EQ(ligneStockee(QStringLiteral("411000")), QStringLiteral("001"));
    EXPECT_EQ(ligneStockee(QStringLiteral("706000")), QStringLiteral("002"));

    // The inserted line, typed and left, is stored under its code.
    tape(f, colonne::Compte, QStringLiteral("411000"));
    tape(f, colonne::Debit, QStringLiteral("10"));
    // Down leaves the inserted line and so stores it: the table goes from 2 rows to 3, with
    // exactly one under 000.
    pilote->touche(forms::vbKeyDown);
    forms::DoEvents();
    EXPECT_EQ(nombre(QStringLiteral("Ecritures WHERE Ligne = '000'")), 1);
    EXPECT_EQ(nombre(QStringLiteral("Ecritures")), 3);
}

// The third line is typed but never left, so it has no row. Its deletion asks no question, and the
// two stored rows stay.
TEST_F(BoutonsFenetre, SupprimerUneLigneJamaisStockeeNeLaRetireQueDeLaGrille)
{
    frmEcri& f = factureSaisie();
    tape(f, colonne::Compte, QStringLiteral("411000"));
    tape(f, colonne::Debit, QStringLiteral("30"));
    clique(f, frmEcri::BoutonSupprLigne);
    EXPECT_TRUE(textesBoites().isEmpty()) << textesBoites().join(u'|').toStdString();
    EXPECT_EQ(cellule(f, 3, colonne::Compte), QString());
    EXPECT_EQ(nombre(QStringLiteral("Ecritures")), 2);
    // The 30 typed on the removed line must not remain in the total: 120, not 150. The caption's
    // trailing space is part of the comparison.
    EXPECT_EQ(f.info(1).Caption(), QStringLiteral("Total Débit 120,00 "));
    EXPECT_EQ(f.info(2).Caption(), QStringLiteral("Total Crédit 120,00 "));
}

TEST_F(BoutonsFenetre, SupprimerUneLigneStockeeApresSaQuestion)
{
    frmEcri& f = factureSaisie();
    pilote->touche(forms::vbKeyUp);
    ASSERT_EQ(cellule(f, f.grille().CurLig(), colonne::Compte), QStringLiteral("706000"));
    // The answer is queued before the click, because the question is put while the click is being
    // handled.
    pilote->messages().reponds(QStringLiteral("Oui"));
    clique(f, frmEcri::BoutonSupprLigne);
    EXPECT_EQ(nombre(QStringLiteral("Ecritures")), 1);
    EXPECT_EQ(nombre(QStringLiteral("Ecritures WHERE Compte = '706000'")), 0);
    EXPECT_EQ(cellule(f, 2, colonne::Compte), QString());
    // The header keeps its own totals, so deleting the only credit line must bring its Credit from
    // 120 to 0. The voucher is the only one, hence no WHERE.
    EXPECT_EQ(vb::CDbl(valeur(QStringLiteral("SELECT Credit FROM EcrEnt"))), 0);
    EXPECT_EQ(f.info(2).Caption(), QStringLiteral("Total Crédit 0,00 "));
}

TEST_F(BoutonsFenetre, SansLeDroitLaLigneReste)
{
    frmEcri& f = factureSaisie();
    pilote->touche(forms::vbKeyUp);
    // Refused only once the lines are entered. No answer is queued: the refusal must be the only
    // box, with no confirmation before it.
    session::droit(26).Refusee = true;
    clique(f, frmEcri::BoutonSupprLigne);
    ASSERT_EQ(textesBoites().size(), 1);
    EXPECT_EQ(textesBoites().at(0), QStringLiteral("Vous n'avez pas les droits nécessaires\n pour supprimer la ligne."));
    EXPECT_EQ(nombre(QStringLiteral("Ecritures")), 2);
    EXPECT_EQ(cellule(f, 2, colonne::Compte), QStringLiteral("706000"));
}

TEST_F(BoutonsFenetre, LaNoteDeLaPieceEstEcriteAussitot)
{
    frmEcri& f = factureSaisie();
    pilote->touche(forms::vbKeyUp);
    QString titre;
    // Registered before the click, since the memo is modal and the click does not return until it
    // closes. The caption is copied while the form is open and checked afterwards.
    pilote->pendantModal([&](forms::Form& memo) {
        titre = memo.Caption();
        pilote->saisit(static_cast<dialogs::frmMemo&>(memo).txtMemo, QStringLiteral("Livrée le 12"));
        pilote->clique(static_cast<dialogs::frmMemo&>(memo).Bouton(1));
    });
    clique(f, frmEcri::BoutonNote);
    EXPECT_EQ(titre, QStringLiteral("Note pièce "));
    EXPECT_EQ(vb::CStr(valeur(QStringLiteral("SELECT Note FROM EcrEnt"))), QStringLiteral("Livrée le 12"));
    // The note is already in EcrEnt, so the header must not be left marked as having changes to
    // write.
    EXPECT_FALSE(f.etat().enteteModifiee);
}

TEST_F(BoutonsFenetre, ConsultationEtTvaSurEncaissementNeSontPasEncoreDisponibles)
{
    frmEcri& f = factureSaisie();
    pilote->touche(forms::vbKeyUp);
    clique(f, frmEcri::BoutonConsultation);
    ASSERT_EQ(textesBoites().size(), 1);
    EXPECT_EQ(textesBoites().at(0), QStringLiteral("Cette option n'est pas encore disponible."));

    // With right 53 refused, the same button gives the refusal instead of the "not available"
    // message, so the right is tested first.
    session::droit(53).Refusee = true;
    pilote->focus(f.Saisie1);
    clique(f, frmEcri::BoutonConsultation);
    ASSERT_EQ(textesBoites().size(), 2);
    EXPECT_EQ(textesBoites().at(1), QStringLiteral("L'accès à cette option ne\nvous est pas autorisé."));

    // Right 53 is still refused here, yet the VAT button gives the "not available" message: that
    // right does not govern it. The focus returns to the grid after the option is set, before the
    // button's state is read.
    session::etatSociete().FlEnc = true;
    pilote->focus(f.Saisie1);
    forms::DoEvents();
    ASSERT_TRUE(f.Bouton(frmEcri::BoutonTvaEncaissement).Enabled());
    clique(f, frmEcri::BoutonTvaEncaissement);
    ASSERT_EQ(textesBoites().size(), 3);
    EXPECT_EQ(textesBoites().at(2), QStringLiteral("Cette option n'est pas encore disponible."));
}

// "TVA / Encaissement" follows the company's own option, as its opening loads it from DefSte.
TEST_F(BoutonsFenetre, LeRegistreDeTvaSuitLOptionEncaissementDuDossier)
{
    // Loads the option from the test company first, so that the disabled button below reflects
    // DefSte and not a value left in the session.
    session::ChargeDefSte();
    frmEcri& f = factureSaisie();
    pilote->touche(forms::vbKeyUp);
    forms::DoEvents();
    EXPECT_FALSE(f.Bouton(frmEcri::BoutonTvaEncaissement).Enabled());

    execute(QStringLiteral("UPDATE DefSte SET FlEnc = True"));
    // The UPDATE changes only the table; the session sees the option once DefSte is loaded again.
    session::ChargeDefSte();
    ASSERT_TRUE(session::etatSociete().FlEnc);
    // The focus goes out to the band and back, so that the grid is entered anew with the option on
    // before the button is read.
    pilote->focus(f.PictureEnt);
    forms::DoEvents();
    pilote->focus(f.Saisie1);
    forms::DoEvents();
    EXPECT_TRUE(f.Bouton(frmEcri::BoutonTvaEncaissement).Enabled());
}

// The line buttons act on the account of the grid's stored line (here neither letterable nor
// analytic); the lettering first holds the account for manual lettering and gives it back.
TEST_F(BoutonsFenetre, LesBoutonsDeLigneAgissentSurLeCompteDeLaLigneEtLeLettrageTientLeCompte)
{
    company::RegistreTaches autre; // a second workstation on the same data folder
    ASSERT_TRUE(autre.InitTache());
    frmEcri& f = factureSaisie();
    pilote->touche(forms::vbKeyUp);
    pilote->touche(forms::vbKeyUp);
    ASSERT_EQ(f.grille().CurLig(), 1);
    // ReserveTache returns an empty string when the key is granted. The second workstation now
    // holds 41=411000, so the lettering click must be refused before the account itself is
    // examined.
    ASSERT_TRUE(autre.ReserveTache(QStringLiteral("41=411000"), QString()).isEmpty());

    clique(f, frmEcri::BoutonLettrage);
    const auto& boites = pilote->messages().boites();
    ASSERT_EQ(boites.size(), 1);
    EXPECT_EQ(boites.at(0).titre, QStringLiteral("Accès compte 411000 refusé"));

    autre.EnleveTache(QStringLiteral("41=411000"));
    pilote->focus(f.Saisie1);
    clique(f, frmEcri::BoutonLettrage);
    ASSERT_EQ(textesBoites().size(), 2);
    EXPECT_EQ(textesBoites().at(1), QStringLiteral("Le compte 411000 n'est pas lettrable."));
    // The other workstation can take the key again only if the window released it, even though the
    // lettering stopped on an account that cannot be lettered.
    EXPECT_TRUE(autre.ReserveTache(QStringLiteral("41=411000"), QString()).isEmpty()) << "the lettering key is given back";
    autre.EnleveTache(QStringLiteral("41=411000"));

    pilote->focus(f.Saisie1);
    clique(f, frmEcri::BoutonAnalytique);
    ASSERT_EQ(textesBoites().size(), 3);
    EXPECT_EQ(textesBoites().at(2), QStringLiteral("Le compte 411000 n'est pas un compte analytique."));
    autre.reinitialise();
}

} // namespace
