// The distribution window of an entry line, driven as a user drives it: the posts typed with
// their percentages and written, a post typed twice refused, the automatic openings, and the
// accounts that manage no analytics.

#include "analytic/fenetres/frmrepana.h"
#include "analytic/ouverture.h"
#include "tests/analytic/services_ouverture.h"
#include "core/valeurs.h"
#include "grid/scroll.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "session/commandes.h"
#include "tests/accounts/fenetres/societe_fenetres.h"


using namespace analytic;

namespace {

// Fixture for the distribution window of one entry line, number 7, of 200 on account 601000. Each
// test describes the account in `services`, registers with quandAffichee what the user will do,
// then calls ouvre(), and afterwards reads what was written through rangs() and flAna().
class FenetreRepartition : public SocieteFenetres
{
protected:
    void SetUp() override
    {
        SocieteFenetres::SetUp();
        enregistreFenetres();
        // The window asks these services about accounts and preferences, so a test changes its
        // behaviour by filling the two tables they hold.
        installeServicesOuverture(&services);
        execute(QStringLiteral("INSERT INTO Journaux (Code, Nom, Type, NumAuto) VALUES ('AC', 'Achats', 'A', 'M')"));
        for (const char* p : { "A1 Atelier", "A2 Bureau", "DIV Poste divers" }) {
            const QString t = QString::fromUtf8(p);
            execute(QStringLiteral("INSERT INTO PosteAna (Code, Nom) VALUES ('%1', '%2')")
                        .arg(t.section(u' ', 0, 0), t.section(u' ', 1)));
        }
        execute(QStringLiteral("INSERT INTO EcrEnt (Piece, Journal, [Date], FlReport) VALUES (1, 'AC', #03/05/2008#, False)"));
        execute(QStringLiteral("INSERT INTO Ecritures (Numero, Piece, Journal, [Date], Reference, Compte, Montant, Sens, "
                               "Signe, LibManu, FlReport, FlAna) VALUES (7, 1, 'AC', #03/05/2008#, 'F1', '601000', 200, 1, "
                               "1, 'Fournitures', False, False)"));
        // The first flag says that the account manages analytics, and the last list is its
        // distribution key, pairs of post and percentage. Here it is empty, so the window opens
        // without any proposed row.
        services.comptes.insert(QStringLiteral("601000"), { true, false, {} });
    }
    void TearDown() override
    {
        // `services` is a member of the fixture, so its address is withdrawn before it is
        // destroyed.
        installeServicesOuverture(nullptr);
        session::RetireOuvreur(QStringLiteral("FrmRepAna"));
        SocieteFenetres::TearDown();
    }
    // Opens the distribution of line 7 as the entry window does.
    void ouvre(int mode = AppelUtilisateur)
    {
        // The arguments go by position: the line number is second and the calling mode fourth, and
        // the two others are left null.
        session::OuvreFenetreParNom(QStringLiteral("FrmRepAna"), { QVariant(), 7, QVariant(), mode });
    }
    // "code:amount" of each row of line 7, in rank order.
    QStringList rangs()
    {
        // Amounts are formatted with two decimals, so the tests compare plain texts such as
        // "A1:120.00" instead of floating-point values.
        QStringList r;
        dao::Recordset rs = core::base().DbDossier.OpenRecordset(
            QStringLiteral("SELECT Lig, Code, Montant FROM EcrAna WHERE NumEcr = 7 ORDER BY Lig"));
        while (!rs.Eof()) {
            r << vb::CStr(rs(QStringLiteral("Code")).Value()) + u':'
                    + QString::number(vb::CDbl(rs(QStringLiteral("Montant")).Value()), 'f', 2);
            rs.MoveNext();
        }
        rs.Close();
        return r;
    }
    bool flAna() { return vb::CBool(valeur(QStringLiteral("SELECT FlAna FROM Ecritures WHERE Numero = 7"))); }
    // Types `texte` in cell (ligne, colonne) and leaves it with Tab.
    void tape(FrmRepAna& f, int ligne, const QString& colonne, const QString& texte)
    {
        grid::Scroll& g = f.grille();
        // The cells share a single input box, Saisie1, which edits the grid's current cell. The
        // row and the column must therefore be set before typing.
        pilote->focus(f.Saisie1);
        // The move only goes down, so `ligne` must not be above the current row. The limit of 10
        // stops the loop when the grid refuses to leave a row.
        for (int i = 0; i < 10 && g.CurLig() < ligne; ++i)
            pilote->touche(forms::vbKeyDown);
        g.Curcol(colonne);
        pilote->saisit(f.Saisie1, texte);
        pilote->touche(forms::vbKeyTab);
    }
    ServicesOuvertureTest services;
};

TEST_F(FenetreRepartition, DeuxPostesSaisisParPourcentageSontEcritsEtMarquentLaLigne)
{
    bool vue = false;
    // The callback is registered before ouvre(), because it has to act while the window is
    // displayed. `vue` proves that it ran: otherwise its checks would be skipped without a
    // failure.
    pilote->quandAffichee(QStringLiteral("FrmRepAna"), [&](forms::Form& form) {
        auto& f = static_cast<FrmRepAna&>(form);
        vue = true;
        EXPECT_EQ(f.Caption(), QStringLiteral("Répartition Analytique"));
        // The code is typed in lower case on purpose: it finds A1 and is written as "A1".
        tape(f, 1, QStringLiteral("POSTE"), QStringLiteral("a1"));
        EXPECT_EQ(vb::CStr(f.grille().DonneeL(1, QStringLiteral("DESP"))), QStringLiteral("Atelier"));
        // 60 % of 200 gives 120. The 80 left goes to A2 when its percentage cell is entered, so
        // the total shows 100,00 and nothing remains.
        tape(f, 1, QStringLiteral("%"), QStringLiteral("60"));
        tape(f, 2, QStringLiteral("POSTE"), QStringLiteral("A2"));
        // Entering the percentage of a line with a post and no share has given it the remainder.
        EXPECT_EQ(f.grille().Curcol(), QStringLiteral("%"));
        ASSERT_TRUE(f.repartition());
        EXPECT_EQ(f.repartition()->reste(), 0);
        EXPECT_EQ(f.Texte(4).Caption(), QStringLiteral("100,00"));
        image(form, QStringLiteral("repartition-deux-postes.png"));
        pilote->clique(f.Bouton(FrmRepAna::BoutonValider));
    });
    ouvre();
    ASSERT_TRUE(vue) << textesBoites().join(u'|').toStdString();
    EXPECT_EQ(rangs(), (QStringList { QStringLiteral("A1:120.00"), QStringLiteral("A2:80.00") }));
    // Writing the rows also marks the entry line as distributed.
    EXPECT_TRUE(flAna());
    EXPECT_FALSE(session::FenetresNonBranchees().contains(QStringLiteral("FrmRepAna")));
    EXPECT_TRUE(textesBoites().isEmpty()) << textesBoites().join(u'|').toStdString();
}

TEST_F(FenetreRepartition, UnPosteSaisiDeuxFoisEstRefuseEtLAncienRevient)
{
    // The line is marked as distributed although it has no row, so that quitting has a mark to
    // remove.
    execute(QStringLiteral("UPDATE Ecritures SET FlAna = True WHERE Numero = 7"));
    bool vue = false;
    pilote->quandAffichee(QStringLiteral("FrmRepAna"), [&](forms::Form& form) {
        auto& f = static_cast<FrmRepAna&>(form);
        vue = true;
        tape(f, 1, QStringLiteral("POSTE"), QStringLiteral("A1"));
        // An amount is typed this time instead of a percentage: 150 of the 200 leaves 50, and the
        // refused second post must not change that.
        tape(f, 1, QStringLiteral("MT"), QStringLiteral("150"));
        tape(f, 2, QStringLiteral("POSTE"), QStringLiteral("A1"));
        ASSERT_EQ(pilote->messages().boites().size(), 1) << textesBoites().join(u'|').toStdString();
        EXPECT_EQ(pilote->messages().boites().at(0).texte, QStringLiteral(" Ce poste analytique est déjà utilisé."));
        EXPECT_EQ(pilote->messages().boites().at(0).titre, QStringLiteral("Erreur saisie"));
        // The cell goes back to its former value, here blank, and the distribution still counts
        // one line.
        EXPECT_EQ(vb::CStr(f.grille().DonneeL(2, QStringLiteral("POSTE"))).trimmed(), QString());
        EXPECT_EQ(f.repartition()->lignes().size(), 1);
        EXPECT_EQ(f.repartition()->reste(), 50);
        image(form, QStringLiteral("repartition-poste-refuse.png"));
        // Quitting with no stored row: the line is no longer marked as distributed.
        pilote->clique(f.Bouton(FrmRepAna::BoutonQuitter));
    });
    ouvre();
    ASSERT_TRUE(vue);
    EXPECT_TRUE(rangs().isEmpty());
    EXPECT_FALSE(flAna());
}

// The automatic-voucher generator with a 90 % key: the window comes with the question; "&Non"
// leaves it on screen, "&Oui" writes what it shows and closes it.
TEST_F(FenetreRepartition, LeGenerateurAvecUneCleIncompleteDemandeConfirmation)
{
    // A key of 90 % covers 180 of the 200, and this gap is what makes the generator ask.
    services.comptes.insert(QStringLiteral("601000"), { true, false, { { QStringLiteral("A1"), 90 } } });
    // The answers are button ranks: 2 refuses and 1 accepts. The table and the queued answers are
    // emptied at each turn so that nothing carries over from the one before.
    for (const int reponse : { 2, 1 }) {
        execute(QStringLiteral("DELETE FROM EcrAna"));
        pilote->messages().videReponses();
        pilote->messages().reponds(reponse);
        bool restee = false;
        pilote->quandAffichee(QStringLiteral("FrmRepAna"), [&](forms::Form& form) {
            auto& f = static_cast<FrmRepAna&>(form);
            restee = true;
            // After a refusal the window stays open, so the callback has to quit it for ouvre() to
            // return.
            pilote->clique(f.Bouton(FrmRepAna::BoutonQuitter));
        });
        // The boxes add up over the turns. The count taken before the call gives the index of the
        // first new one.
        const qsizetype avant = pilote->messages().boites().size();
        ouvre(AppelGenerateur);
        ASSERT_GT(pilote->messages().boites().size(), avant) << reponse;
        EXPECT_TRUE(pilote->messages().boites().at(avant).texte.startsWith(QStringLiteral("Le montant réparti ")))
            << qPrintable(pilote->messages().boites().at(avant).texte);
        if (reponse == 1) {
            // Accepting writes the key as it stands, 180, without completing the missing 20.
            EXPECT_EQ(rangs(), QStringList { QStringLiteral("A1:180.00") });
            EXPECT_TRUE(flAna());
        } else {
            EXPECT_TRUE(restee);
            EXPECT_TRUE(rangs().isEmpty());
        }
        EXPECT_FALSE(forms::Pilote::fenetre(QStringLiteral("FrmRepAna")));
    }
}

TEST_F(FenetreRepartition, UnCompteSansAnalytiqueNOuvreRienEtNeLeDitQuAlUtilisateur)
{
    // This entry replaces the one from SetUp: the first flag is now false, so the account manages
    // no analytics.
    services.comptes.insert(QStringLiteral("601000"), { false, false, {} });
    for (const int mode : { AppelUtilisateur, AppelAutomatique, AppelGenerateur }) {
        const qsizetype avant = pilote->messages().boites().size();
        ouvre(mode);
        EXPECT_FALSE(forms::Pilote::fenetre(QStringLiteral("FrmRepAna"))) << mode;
        // Only a call by the user gets the explanation. The two other modes give up silently, so
        // the whole loop leaves a single box.
        EXPECT_EQ(pilote->messages().boites().size() - avant, mode == AppelUtilisateur ? 1 : 0) << mode;
    }
    EXPECT_EQ(textesBoites(),
        QStringList { QStringLiteral("Le compte 601000 n'est pas défini comme un compte gérant l'analytique.") });
}

// With every distribution asked to total the line, F2 completes a lowered amount on the default
// post, which is created when missing; without a default post the window refuses.
TEST_F(FenetreRepartition, LaValidationCompleteSurLePosteParDefautOuRefuse)
{
    // ANA100 set to "O" demands full distributions, so the 60 % key does not open at 120.
    services.comptes.insert(QStringLiteral("601000"), { true, false, { { QStringLiteral("A1"), 60 } } });
    services.preferences.insert(QStringLiteral("ANA100"), QStringLiteral("O"));
    // DIV2 is not among the posts of SetUp, so the first turn also checks its creation. The second
    // turn has an empty preference and must be refused.
    for (const QString& anap : { QStringLiteral("DIV2"), QString() }) {
        execute(QStringLiteral("DELETE FROM EcrAna"));
        services.preferences.insert(QStringLiteral("ANAP"), anap);
        const qsizetype avant = pilote->messages().boites().size();
        pilote->quandAffichee(QStringLiteral("FrmRepAna"), [&](forms::Form& form) {
            auto& f = static_cast<FrmRepAna&>(form);
            // The key's line took the whole amount at the opening; the user lowers it.
            EXPECT_EQ(f.repartition()->lignes().at(0).Montant, 200);
            // Lowering A1 to 120 leaves 80 to place, which validation must either put on the
            // default post or refuse.
            tape(f, 1, QStringLiteral("MT"), QStringLiteral("120"));
            pilote->clique(f.Bouton(FrmRepAna::BoutonValider));
            if (anap.isEmpty()) {
                // After the refusal the window is still visible. It is quit by hand, otherwise the
                // test would not get past ouvre().
                EXPECT_TRUE(f.Visible());
                pilote->clique(f.Bouton(FrmRepAna::BoutonQuitter));
            }
        });
        ouvre();
        if (anap.isEmpty()) {
            ASSERT_GT(pilote->messages().boites().size(), avant);
            EXPECT_TRUE(pilote->messages().boites().at(avant).texte.startsWith(
                QStringLiteral("Vous n'avez pas saisi le poste analytique à utiliser")))
                << qPrintable(pilote->messages().boites().at(avant).texte);
            // A refusal writes nothing at all, not even the 120 that was validly typed for A1.
            EXPECT_TRUE(rangs().isEmpty());
        } else {
            EXPECT_EQ(rangs(), (QStringList { QStringLiteral("A1:120.00"), QStringLiteral("DIV2:80.00") }));
            // The post created on the way exists in PosteAna with a name of its own, not just as a
            // code in the distribution.
            EXPECT_EQ(vb::CStr(valeur(QStringLiteral("SELECT Nom FROM PosteAna WHERE Code = 'DIV2'"))),
                QStringLiteral("Poste divers"));
        }
    }
}

} // namespace
