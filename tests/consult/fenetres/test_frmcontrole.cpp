// The control and rebuild window, opened by name as the menus open it.

#include "consult/fenetres/frmcontrole.h"
#include "core/fenetres/chainefenetre.h"
#include "core/valeurs.h"
#include "maintenance/reorganisation.h"
#include "platform/forms/execution.h"
#include "session/commandes.h"
#include "tests/accounts/fenetres/societe_fenetres.h"
#include "tests/core/fenetres/place.h"

namespace {

// Fixture of a small company whose figures agree with one another: one sales voucher of 100,
// posted as a debit on 411000 and a credit on 706000, with the same 100 already in the account,
// journal and voucher totals. A test leaves these figures alone or spoils some of them, opens the
// window by name with a mode number, reads its labels while it is displayed, then reads the tables
// once it is gone.
class FenetreControle : public SocieteFenetres
{
protected:
    void SetUp() override
    {
        SocieteFenetres::SetUp();
        consult::enregistreFenetresControle();
        execute(QStringLiteral("INSERT INTO DefSte (Nom) VALUES ('Société 1')"));
        execute(QStringLiteral(
            "INSERT INTO Journaux (Code, Nom, Type, NumAuto) VALUES ('VE', 'Ventes', 'V', 'A')"));
        // The stored totals match the two lines inserted below: 100 of debit on 411000 here, 100
        // of credit on 706000 next.
        execute(QStringLiteral(
            "INSERT INTO PlanCP (Compte, Nom, DebitN, CreditN) VALUES ('411000', 'Clients', 100, 0)"));
        execute(QStringLiteral(
            "INSERT INTO PlanCP (Compte, Nom, DebitN, CreditN) VALUES ('706000', 'Ventes', 0, 100)"));
        // No WHERE clause, so every row of Journaux takes these totals; the insert above gave VE
        // none.
        execute(QStringLiteral("UPDATE Journaux SET TotDebN = 100, TotCredN = 100"));
        // The date literal is month first: 1 June 2007, inside the year that starts on 1 January
        // 2007 below.
        execute(QStringLiteral("INSERT INTO EcrEnt (Piece, Journal, [Date], Etat, Debit, Credit) VALUES (1, "
                               "'VE', #6/1/2007#, 1, 100, 100)"));
        for (const auto& [compte, sens] : { std::pair { "411000", 1 }, { "706000", -1 } })
            execute(QStringLiteral("INSERT INTO Ecritures (Piece, Ligne, [Date], Journal, Compte, Reference, "
                                   "Montant, Sens, Signe) "
                                   "VALUES (1, '%1', #6/1/2007#, 'VE', '%2', 'FA1', 100, %3, 1)")
                        .arg(sens == 1 ? QStringLiteral("001") : QStringLiteral("002"),
                            QString::fromLatin1(compte))
                        .arg(sens));
        // The bounds put the voucher in year N, the one whose totals DebitN and CreditN hold.
        core::dossier().DateDebutN = vb::Variant(vb::DateSerial(2007, 1, 1));
        core::dossier().DateDebutN1 = vb::Variant(vb::DateSerial(2008, 1, 1));
    }

    // Opens the window by name and looks at it once its run is over.
    void ouvre(int mode, const std::function<void(consult::FrmControle&)>& regard)
    {
        // Proves that the handler ran. Without it, a window that never appeared would skip the
        // checks in regard and the test would still pass.
        bool vue = false;
        // Set before the opening, because the window may be displayed while the opening call or
        // DoEvents is still running. The handler refers to locals of this method, so it has to run
        // before the method returns.
        pilote->quandAffichee(QStringLiteral("FrmControle"), [&](forms::Form& f) {
            vue = true;
            auto& w = dynamic_cast<consult::FrmControle&>(f);
            regard(w);
            // Pressed after regard, so the checks see the window before the button acts on it.
            pilote->clique(w.Bouton(0));
        });
        EXPECT_TRUE(session::OuvreFenetreParNom(QStringLiteral("FrmControle"), { mode }));
        // Lets pending window events run before the flag is read.
        forms::DoEvents();
        EXPECT_TRUE(vue);
    }
};

TEST_F(FenetreControle, LeControleMontreSesRangsEtDateLesLivresEquilibres)
{
    EXPECT_FALSE(session::FenetresNonBranchees().contains(QStringLiteral("FrmControle")));
    ouvre(0, [&](consult::FrmControle& w) {
        EXPECT_EQ(w.Caption(), QStringLiteral("Contrôle de la comptabilité"));
        EXPECT_EQ(w.lblTitre.Caption(), QStringLiteral("CONTRÔLE DE LA COMPTABILITÉ"));
        EXPECT_EQ(w.ErreurLab.Caption(), QStringLiteral("Procédure terminée"));
        EXPECT_EQ(w.Texte(10).Caption(), QStringLiteral("Brouillard"));
        // The single voucher gives 100,00 of debit, and the accounts' balance below is 100 - 100 =
        // 0,00.
        EXPECT_EQ(w.TexteDebit(consult::RangBrouillard).Caption(), QStringLiteral("100,00"));
        EXPECT_EQ(w.TexteSolde(consult::RangComptes).Caption(), QStringLiteral("0,00"));
        // The expected day is a constant, so the test depends on the date the window reads being
        // held at 20 March 2008.
        EXPECT_TRUE(w.TexteControle.Caption().startsWith(QStringLiteral("20/03/2008")));
        EXPECT_FALSE(w.Progress.Visible());
        image(w, QStringLiteral("controle-rangs.png"));
    });
    // SetUp inserts the company without ctrlsoldes, so a value here was written by the control
    // run.
    EXPECT_FALSE(core::EstVide(valeur(QStringLiteral("SELECT ctrlsoldes FROM DefSte"))));
    EXPECT_TRUE(pilote->messages().boites().isEmpty());
}

// Two runs in mode 1 on the same company: the first repairs spoiled totals, the second meets an
// orphan line and must leave the spoiled totals as they were.
TEST_F(FenetreControle, LaReorganisationRefaitLesCumulsOuSArreteEnRouge)
{
    // Both accounts get 999. The rebuild must bring 411000 back to 100 and 706000 to 0, hence the
    // sum of 100 checked after the run.
    execute(QStringLiteral("UPDATE PlanCP SET DebitN = 999"));
    // The voucher's header is spoiled too; its debit can come back to 100 from its line on 411000.
    execute(QStringLiteral("UPDATE EcrEnt SET Debit = 0"));
    ouvre(1, [&](consult::FrmControle& w) {
        EXPECT_EQ(w.Caption(), QStringLiteral("Réorganisation des données et cumuls"));
        EXPECT_EQ(w.ErreurLab.Caption(), QStringLiteral("Procédure terminée"));
        EXPECT_EQ(w.TexteDebit(consult::RangComptes).Caption(), QStringLiteral("100,00"));
        EXPECT_TRUE(w.Bouton(0).Enabled());
    });
    EXPECT_EQ(core::ValNum(valeur(QStringLiteral("SELECT Sum(DebitN) FROM PlanCP"))), 100);
    EXPECT_EQ(core::ValNum(valeur(QStringLiteral("SELECT Debit FROM EcrEnt"))), 100);

    // A line of a voucher that no longer exists: nothing is written, the label turns red.
    execute(QStringLiteral(
        "INSERT INTO Ecritures (Piece, Ligne, [Date], Journal, Compte, Montant, Sens, Signe) VALUES "
        "(9, '001', #6/1/2007#, 'VE', '411000', 5, 1, 1)"));
    // Spoiled again so that a partial rebuild would show: two accounts at 999 make the 1998
    // expected below, and a rewritten account would change that sum.
    execute(QStringLiteral("UPDATE PlanCP SET DebitN = 999"));
    // The answer is queued before the opening because the box comes up during the run, before
    // regard is called.
    pilote->messages().reponds(1);
    ouvre(1, [&](consult::FrmControle& w) {
        EXPECT_EQ(w.ErreurLab.Caption(), QStringLiteral("Procédure interrompue"));
        // In Visual Basic colour values red is the low byte, so 255 is pure red.
        EXPECT_EQ(w.ErreurLab.ForeColor(), 255);
    });
    EXPECT_EQ(core::ValNum(valeur(QStringLiteral("SELECT Sum(DebitN) FROM PlanCP"))), 1998);
    // The list covers the whole test, so a size of 1 also shows that the first run raised no box.
    // The assertion must hold before first() is called, which needs a list that is not empty.
    ASSERT_EQ(pilote->messages().boites().size(), 1);
    EXPECT_EQ(pilote->messages().boites().first().titre, QStringLiteral("Arrêt de la procédure"));
}

// What the chain asks of the main window's menus.
struct MenusNotes : core::ServicesChaine
{
    // Kept in call order, as the window's name followed by " tenus" on opening or " rendus" on
    // closing.
    QStringList appels;
    void MajMenusFenetre(forms::Form& f, bool ouverture) override
    {
        appels << f.Name() + (ouverture ? QStringLiteral(" tenus") : QStringLiteral(" rendus"));
    }
};

TEST_F(FenetreControle, LesMenusDeLaFenetrePrincipaleSontTenusPendantLaReorganisation)
{
    // A plain form with the main window's name gives the chain a window whose menus it can hold.
    forms::Form menu(QStringLiteral("frmMenu"));
    menu.Show();
    MenusNotes notes;
    core::installeServicesChaine(&notes);
    QStringList pendant;
    // The notes are copied while the control window is still displayed. Finding both entries there
    // shows that the menus are given back at the end of the run, without waiting for the window to
    // close. The filter drops notes about other windows.
    ouvre(1, [&](consult::FrmControle&) { pendant = notes.appels.filter(QStringLiteral("frmMenu")); });
    // Withdrawn before notes goes out of scope, since the chain was given its address.
    core::installeServicesChaine(nullptr);
    EXPECT_EQ(pendant, QStringList({ "frmMenu tenus", "frmMenu rendus" }));
    forms::Unload(menu);
}

// The company's closing and reopening around the files' reorganisation, as the main window
// does them, and the wizard standing in for the real one.
class ServicesReorganisationComplete : public session::ServicesCommandes
{
public:
    // Shared with the wizard's opener in the test below, so that one list shows how the three
    // steps follow one another.
    QStringList appels;
    bool traite = true;
    void FermeSociete() override { appels << QStringLiteral("fermeture"); }
    void RouvreSociete() override { appels << QStringLiteral("réouverture"); }
};

// "Complète": the files are reorganised first, the company closed meanwhile, and the totals are
// rebuilt only after a run of the wizard that went to its end.
TEST_F(FenetreControle, LaReorganisationCompleteReorganiseLesFichiersAvantLesCumuls)
{
    // Static, so the opener's lambda can use it without capturing it.
    static ServicesReorganisationComplete services;
    session::installeServicesCommandes(&services);
    session::EnregistreOuvreur(QStringLiteral("FrmUtiReorg"), [](const QVariantList&) {
        services.appels << QStringLiteral("assistant");
        // The wizard's result goes back through this shared state, not through the opener's
        // return.
        maintenance::etatReorganisation().traite = services.traite;
    });
    // The same order is expected of both runs below: even when the wizard is abandoned, the
    // company must be reopened.
    const QStringList attendus { QStringLiteral("fermeture"), QStringLiteral("assistant"),
        QStringLiteral("réouverture") };
    execute(QStringLiteral("UPDATE PlanCP SET DebitN = 999"));
    ouvre(2, [&](consult::FrmControle& w) {
        EXPECT_EQ(services.appels, attendus);
        EXPECT_EQ(w.Caption(), QStringLiteral("Réorganisation des données et cumuls"));
        EXPECT_EQ(w.ErreurLab.Caption(), QStringLiteral("Procédure terminée"));
    });
    EXPECT_EQ(core::ValNum(valeur(QStringLiteral("SELECT Sum(DebitN) FROM PlanCP"))), 100);

    // The wizard left without its run: the window closes and the totals stay as they are.
    services.appels.clear();
    services.traite = false;
    execute(QStringLiteral("UPDATE PlanCP SET DebitN = 999"));
    // The ouvre helper does not fit here, as it expects the window to be displayed and presses its
    // button.
    bool vue = false;
    pilote->quandAffichee(QStringLiteral("FrmControle"), [&](forms::Form&) { vue = true; });
    // The opening still answers true although the window closes without being displayed.
    EXPECT_TRUE(session::OuvreFenetreParNom(QStringLiteral("FrmControle"), { 2 }));
    forms::DoEvents();
    EXPECT_FALSE(vue);
    EXPECT_EQ(services.appels, attendus);
    // Two accounts still at 999: the totals were not rebuilt.
    EXPECT_EQ(core::ValNum(valeur(QStringLiteral("SELECT Sum(DebitN) FROM PlanCP"))), 1998);
    // The opener and the services are registered outside the fixture, so they are withdrawn here
    // to keep them from later tests.
    session::RetireOuvreur(QStringLiteral("FrmUtiReorg"));
    session::installeServicesCommandes(nullptr);
}

TEST_F(FenetreControle, LaFenetreReprendSaPlace)
{
    vztest::verifieQueLaFenetreReprendSaPlace([&](const std::function<void(forms::Form&)>& regard) {
        // The helper looks at a plain Form, so the lambda passes it the control window under its
        // base type.
        ouvre(1, [&](consult::FrmControle& w) { regard(w); });
    });
}

} // namespace
