// The register window of a payment line: computed by Ctrl+L and saved, a declared register
// locked, a VAT account's line refused.

#include "core/fenetres/chainefenetre.h"
#include "core/statut.h"
#include "core/valeurs.h"
#include "lists/fenetres/frmqorliste.h"
#include "lists/fenetres/ouverture.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "session/commandes.h"
#include "session/miseajour.h"
#include "tests/accounts/fenetres/panneau_statut.h"
#include "tests/vat/fenetres/societe_tva_fenetres.h"
#include "vat/fenetres/frmtvaenc.h"

namespace {

class FenetreRegistreTVA : public SocieteTVAFenetres
{
protected:
    void SetUp() override
    {
        SocieteTVAFenetres::SetUp();
        vat::enregistreFenetreRegistre();
        journaux({ "VE V", "BQ T" });
        execute(QStringLiteral("INSERT INTO PlanCp (Compte, Nom, FlCLet) VALUES ('411000001', 'Dupont', True)"));
        // Only this account has FlCenc set. 706000 exists too but without it, which is what makes
        // it refusable as a register account later on.
        execute(QStringLiteral("INSERT INTO PlanCp (Compte, Nom, FlCenc, TxTVA) VALUES ('445710', 'TVA encaissement', True, 19.6)"));
        execute(QStringLiteral("INSERT INTO PlanCp (Compte, Nom) VALUES ('706000', 'Ventes')"));
        execute(QStringLiteral("INSERT INTO PlanCp (Compte, Nom) VALUES ('512000', 'Banque')"));
        // The invoice F1 of 1196 and its payment of 598.
        piece(1, QStringLiteral("VE"), { { 1, "411000001", 1196 }, { 2, "706000", -1000 }, { 3, "445710", -196 } });
        piece(2, QStringLiteral("BQ"), { { 4, "411000001", -598 }, { 5, "512000", 598 } });
    }
    // Adds up the register rows of one ledger line. A line without rows sums to Null, which ValNum
    // brings to 0, so a 0 here does not tell an empty register from rows that cancel out; tests
    // that need the difference count the rows.
    double registre(long numero)
    {
        return core::ValNum(valeur(QStringLiteral("SELECT Sum(Montant) FROM TVAEncaissement WHERE NumeroEcriture = ")
            + QString::number(numero)));
    }
};

// Follows the whole path from the ledger to the table: the calculation fills the grid, the total
// follows the grid, and button 1 writes the rows and closes the window.
TEST_F(FenetreRegistreTVA, LeCalculAutoRemplitLaGrilleEtLaValidationEcritLeRegistre)
{
    bool vue = false;
    // The callback has to be registered before the window is opened, since it runs while
    // OuvreFenetreParNom is still in progress. `vue` proves that it ran at all; without it, a
    // window that never appeared would skip every check inside.
    pilote->quandAffichee(QStringLiteral("FrmTvaEnc"), [&](forms::Form& f) {
        auto& fenetre = static_cast<vat::FrmTvaEnc&>(f);
        vue = true;
        EXPECT_EQ(fenetre.Caption(), QStringLiteral("Registre de TVA sur Encaissements"));
        EXPECT_EQ(fenetre.registre().typeDefaut(), QStringLiteral("F"));
        fenetre.CalculAuto();
        const QList<vat::LigneGrilleRegistre> lignes = fenetre.lignesGrille();
        // A failing ASSERT in the callback leaves only the callback, so the checks after the
        // opening call still run. Here it also keeps at(0) from reading an empty list.
        ASSERT_EQ(lignes.size(), 1);
        EXPECT_EQ(lignes.at(0).compte, QStringLiteral("445710"));
        // 196 * 598 / 1196 = 98, shown positive in the grid although the stored amount is
        // negative.
        EXPECT_NEAR(lignes.at(0).montant, 98, 0.001);
        EXPECT_EQ(lignes.at(0).typeDoc, QStringLiteral("F"));
        EXPECT_NEAR(fenetre.total(), 98, 0.001);
        EXPECT_EQ(fenetre.infoTotaux(0).Caption(), QStringLiteral("98,00 "));
        image(f, QStringLiteral("registre-tva-calcule.png"));
        pilote->clique(fenetre.Bouton(1));
    });
    EXPECT_TRUE(session::OuvreFenetreParNom(
        QStringLiteral("FrmTvaEnc"), { 4, QStringLiteral("411000001"), QStringLiteral("F1") }));
    ASSERT_TRUE(vue) << textesBoites().join(u'|').toStdString();
    EXPECT_FALSE(forms::InstanceParNom(QStringLiteral("FrmTvaEnc")));
    // The row is stored with the sign of the invoice's VAT line, a credit: -196 halved gives -98,
    // against +98 in the grid.
    EXPECT_NEAR(registre(4), -98, 0.001);
    EXPECT_FALSE(session::FenetresNonBranchees().contains(QStringLiteral("FrmTvaEnc")));
}

TEST_F(FenetreRegistreTVA, UnRegistreDeclareSOuvreEnLectureSeule)
{
    // A filled DeclarationTVA is what marks the row as declared. The amount is the one the
    // calculation would give, so the window shows an ordinary register that differs only by its
    // lock.
    execute(QStringLiteral("INSERT INTO TVAEncaissement (NumeroEcriture, Compte, Montant, TypeDoc, DeclarationTVA) VALUES "
                           "(4, '445710', -98, 'F', 'ET2008/01')"));
    bool vue = false;
    pilote->quandAffichee(QStringLiteral("FrmTvaEnc"), [&](forms::Form& f) {
        auto& fenetre = static_cast<vat::FrmTvaEnc&>(f);
        vue = true;
        EXPECT_TRUE(fenetre.registre().lectureSeule());
        EXPECT_FALSE(fenetre.Bouton(1).Enabled());
        EXPECT_FALSE(fenetre.Bouton(11).Enabled());
        EXPECT_EQ(fenetre.lignesGrille().size(), 1);
        image(f, QStringLiteral("registre-tva-declare.png"));
        // Both ways of changing the register are tried in spite of the lock, the calculation
        // called directly and the click on the disabled button 1. Button 0 then has to close the
        // window, as that click must not.
        fenetre.CalculAuto();
        pilote->clique(fenetre.Bouton(1));
        pilote->clique(fenetre.Bouton(0));
    });
    session::OuvreFenetreParNom(QStringLiteral("FrmTvaEnc"), { 4, QStringLiteral("411000001"), QStringLiteral("F1") });
    ASSERT_TRUE(vue);
    EXPECT_NEAR(registre(4), -98, 0.001);
    // The sum and the count go together: one row still worth -98 means that nothing was added,
    // removed or recalculated.
    EXPECT_EQ(core::ValNum(valeur(QStringLiteral("SELECT Count(*) FROM TVAEncaissement"))), 1);
}

TEST_F(FenetreRegistreTVA, LaLigneDUnCompteDeTVANOuvreRienEtLeDit)
{
    session::OuvreFenetreParNom(QStringLiteral("FrmTvaEnc"), { 3, QStringLiteral("445710"), QStringLiteral("F1") });
    EXPECT_FALSE(forms::InstanceParNom(QStringLiteral("FrmTvaEnc")));
    ASSERT_EQ(textesBoites().size(), 1);
    EXPECT_TRUE(textesBoites().at(0).startsWith(QStringLiteral("Le compte 445710 est un compte de TVA gérant l'encaissement.")))
        << textesBoites().at(0).toStdString();
}

} // namespace

namespace {

// 706000 exists in PlanCp, so the refusal comes from its missing FlCenc and is told by a message
// box. An account that does not exist takes another path and opens a list.
TEST_F(FenetreRegistreTVA, UnCompteSansTVASurEncaissementEstRefuseEtLAncienRevient)
{
    bool vue = false;
    pilote->quandAffichee(QStringLiteral("FrmTvaEnc"), [&](forms::Form& f) {
        auto& fenetre = static_cast<vat::FrmTvaEnc&>(f);
        vue = true;
        // The calculation puts 445710 in row 1 first, which gives the refused entry an old value
        // to go back to.
        fenetre.CalculAuto();
        grid::Scroll& g = *fenetre.Grille();
        g.CurLig(1);
        pilote->focus(fenetre.Saisie1);
        g.Curcol(QStringLiteral("COMPTETVA"));
        pilote->saisit(fenetre.Saisie1, QStringLiteral("706000"));
        // Leaving the cell is what triggers the check; until Tab is pressed the typed account is
        // only text in the input field.
        pilote->touche(forms::vbKeyTab);
        ASSERT_EQ(pilote->messages().boites().size(), 1) << textesBoites().join(u'|').toStdString();
        EXPECT_EQ(pilote->messages().boites().at(0).titre, QStringLiteral("Erreur saisie"));
        EXPECT_EQ(pilote->messages().boites().at(0).texte,
            QStringLiteral("Vous ne pouvez pas utiliser ce compte. \nVous devez utiliser un compte de TVA gérant l'encaissement."));
        EXPECT_EQ(vb::CStr(g.DonneeL(1, QStringLiteral("COMPTETVA"))), QStringLiteral("445710"));
        pilote->clique(fenetre.Bouton(0));
    });
    session::OuvreFenetreParNom(QStringLiteral("FrmTvaEnc"), { 4, QStringLiteral("411000001"), QStringLiteral("F1") });
    ASSERT_TRUE(vue);
    // Quitter: the register unchanged.
    EXPECT_EQ(core::ValNum(valeur(QStringLiteral("SELECT Count(*) FROM TVAEncaissement"))), 0);
}

} // namespace

namespace {

// Buttons 4, 11 and 12 sit in a panel of their own inside PanelBouton, so moving that one panel
// keeps all three against the edge.
TEST_F(FenetreRegistreTVA, LesBoutonsDesLignesRestentContreLeBordDroitEtLaCaseSystemeVautQuitter)
{
    bool vue = false;
    pilote->quandAffichee(QStringLiteral("FrmTvaEnc"), [&](forms::Form& f) {
        auto& fenetre = static_cast<vat::FrmTvaEnc&>(f);
        vue = true;
        for (int bouton : { 4, 11, 12 }) EXPECT_EQ(fenetre.Bouton(bouton).Container(), &fenetre.PanelBtImage) << bouton;
        EXPECT_EQ(fenetre.PanelBtImage.Container(), &fenetre.PanelBouton);
        // The first pass, widened by 0, checks the position at opening, and the second checks that
        // the panel follows a resize. In both, its right side must stay 150 short of the window's
        // width.
        for (int elargi : { 0, 1500 }) {
            fenetre.Width(fenetre.Width() + elargi);
            forms::DoEvents();
            EXPECT_DOUBLE_EQ(fenetre.PanelBtImage.Left() + fenetre.PanelBtImage.Width(), fenetre.Width() - 150) << elargi;
        }
        fenetre.CalculAuto();
        // There must be a computed line to lose; otherwise the empty register checked at the end
        // would prove nothing about closing without saving.
        ASSERT_EQ(fenetre.lignesGrille().size(), 1);
        // The close box: the window closes as Quitter closes it, nothing saved.
        pilote->fermeParCaseSysteme(f);
    });
    EXPECT_TRUE(session::OuvreFenetreParNom(
        QStringLiteral("FrmTvaEnc"), { 4, QStringLiteral("411000001"), QStringLiteral("F1") }));
    ASSERT_TRUE(vue);
    EXPECT_FALSE(forms::InstanceParNom(QStringLiteral("FrmTvaEnc")));
    EXPECT_EQ(registre(4), 0);
    EXPECT_TRUE(textesBoites().isEmpty()) << textesBoites().join(u'|').toStdString();
}

} // namespace

namespace {

// The last entry of the open lists, or null when there is none, which lets a test stop with an
// ASSERT instead of dereferencing it. The tests unload each list before opening the next, so that
// a leftover is not taken for the new one.
lists::frmQORListe* derniereListe()
{
    const QList<lists::frmQORListe*> l = lists::ListesOuvertes();
    return l.isEmpty() ? nullptr : l.last();
}

// The lists of the reference cell bear their titles; an account typed that does not exist opens
// the encashment VAT accounts on it, the old account back; typing a reference shows the key help
// again with it; the "Total" panel spans the grid; leaving the window empties the status line.
TEST_F(FenetreRegistreTVA, LesListesPortentLeursTitresEtLAideSuitLaReferenceTapee)
{
    lists::installeListes();
    // The list window rather than a drop-down under the cell.
    const int seuil = std::exchange(session::etatChargement().CbSeuil, 0);
    PanneauStatutScript statuts;
    core::installePanneauStatut(&statuts);
    bool vue = false;
    pilote->quandAffichee(QStringLiteral("FrmTvaEnc"), [&](forms::Form& f) {
        auto& fenetre = static_cast<vat::FrmTvaEnc&>(f);
        vue = true;
        EXPECT_DOUBLE_EQ(fenetre.PanelInfo.Left(), fenetre.Picture1.Left());
        EXPECT_GT(fenetre.PanelInfo.Width(), fenetre.Picture1.Width() * 0.9);
        grid::Scroll& g = *fenetre.Grille();
        g.CurLig(1);
        pilote->focus(fenetre.Saisie1);
        g.Curcol(QStringLiteral("REFERENCE"));
        // The reference typed (then none): the key help follows it at each key, and so does the
        // title of the list of every voucher.
        const struct
        {
            // The second case types a single blank, which counts as no reference: the help loses
            // its "de référence" part and the list's title turns to "(Toutes)".
            const char* reference;
            const char* aide;
            const char* titre;
        } cas[] = { { "F9", "Shift + F4 : Toutes les écritures  de référence F9 ;",
                        "Ecritures avec encaissement de référence F9" },
            { " ", "Shift + F4 : Toutes les écritures  ;", "Ecritures avec encaissement (Toutes)" } };
        for (const auto& c : cas) {
            pilote->focus(fenetre.Saisie1);
            g.Curcol(QStringLiteral("REFERENCE"));
            pilote->saisit(fenetre.Saisie1, QString::fromLatin1(c.reference));
            // The status line is emptied first, so the help found afterwards can only come from
            // the End key, which changes nothing in the typed text.
            core::AfficheStatut(QString());
            pilote->touche(forms::vbKeyEnd);
            EXPECT_TRUE(core::TexteStatut().contains(QString::fromUtf8(c.aide)))
                << core::TexteStatut().toStdString();
            pilote->touche(forms::vbKeyF4, forms::vbShiftMask);
            ASSERT_NE(derniereListe(), nullptr) << c.titre;
            EXPECT_EQ(derniereListe()->liste().GetTitre(), QString::fromUtf8(c.titre));
            forms::Unload(*derniereListe());
            forms::DoEvents();
        }
        pilote->focus(fenetre.Saisie1);
        g.Curcol(QStringLiteral("REFERENCE"));
        // F4 without Shift narrows the list to the account of the line the window was opened on,
        // whatever reference is typed.
        pilote->touche(forms::vbKeyF4);
        ASSERT_NE(derniereListe(), nullptr);
        EXPECT_EQ(derniereListe()->liste().GetTitre(), QStringLiteral("Ecritures compte 411000001"));
        forms::Unload(*derniereListe());
        forms::DoEvents();

        pilote->focus(fenetre.Saisie1);
        g.Curcol(QStringLiteral("COMPTETVA"));
        // No account is called 4457, so the list of accounts opens, placed on 445710, which begins
        // with those digits.
        pilote->saisit(fenetre.Saisie1, QStringLiteral("4457"));
        pilote->touche(forms::vbKeyTab);
        ASSERT_NE(derniereListe(), nullptr);
        EXPECT_EQ(derniereListe()->liste().GetType(), QStringLiteral("LPC"));
        EXPECT_EQ(vb::CStr(derniereListe()->liste().GetID()), QStringLiteral("445710"));
        forms::Unload(*derniereListe());
        forms::DoEvents();
        // Nothing was calculated in this test, so the old value that comes back is empty; the
        // partial 4457 must not stay in the cell.
        EXPECT_EQ(vb::CStr(g.DonneeL(1, QStringLiteral("COMPTETVA"))), QString());

        // Some text is put there first, so that the empty status line afterwards is the work of
        // evtDeactivate.
        core::AfficheStatut(QStringLiteral("x"));
        fenetre.evtDeactivate();
        EXPECT_EQ(core::TexteStatut(), QString());
        pilote->clique(fenetre.Bouton(0));
    });
    session::OuvreFenetreParNom(
        QStringLiteral("FrmTvaEnc"), { 4, QStringLiteral("411000001"), QStringLiteral("F1") });
    // The panel is a local object known to the status code by its address, so it is detached
    // before the test ends. This and the threshold come before the ASSERT, whose early return
    // would leave both changed for the following tests.
    core::installePanneauStatut(nullptr);
    session::etatChargement().CbSeuil = seuil;
    ASSERT_TRUE(vue);
}

// The lines computed by Ctrl+L land in the grid and the cursor moves on past them; several
// vouchers of the reference open the list titled "Liste des écritures".
TEST_F(FenetreRegistreTVA, LeCalculAutoAvanceLeCurseurEtSaListePorteSonTitre)
{
    lists::installeListes();
    bool vue = false;
    pilote->quandAffichee(QStringLiteral("FrmTvaEnc"), [&](forms::Form& f) {
        auto& fenetre = static_cast<vat::FrmTvaEnc&>(f);
        vue = true;
        grid::Scroll& g = *fenetre.Grille();
        g.CurLig(1);
        fenetre.CalculAuto();
        ASSERT_EQ(fenetre.lignesGrille().size(), 1);
        // One line was written from row 1, so the cursor stands on row 2, ready for the next
        // entry.
        EXPECT_EQ(g.CurLig(), 2);
        // A second invoice of the same reference.
        piece(3, QStringLiteral("VE"),
            { { 6, "411000001", 119.6 }, { 7, "706000", -100 }, { 8, "445710", -19.6 } });
        // The answer is prepared before the second calculation, which asks its question while it
        // runs. That calculation reads the ledger again and finds the invoice added since the
        // window opened; with two invoices under F1 it offers a list instead of filling the grid
        // alone.
        pilote->messages().reponds(QStringLiteral("Oui"));
        fenetre.CalculAuto();
        forms::DoEvents();
        ASSERT_NE(derniereListe(), nullptr) << textesBoites().join(u'|').toStdString();
        EXPECT_EQ(derniereListe()->liste().GetTitre(), QStringLiteral("Liste des écritures"));
        forms::Unload(*derniereListe());
        forms::DoEvents();
        pilote->clique(fenetre.Bouton(0));
    });
    session::OuvreFenetreParNom(
        QStringLiteral("FrmTvaEnc"), { 4, QStringLiteral("411000001"), QStringLiteral("F1") });
    ASSERT_TRUE(vue);
}

} // namespace
