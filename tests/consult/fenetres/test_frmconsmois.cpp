// The monthly consultation through the forms test driver: a company with vouchers of 2007 and
// 2008 (the open years) and an archived voucher of 2006.

#include "consult/fenetres/frmconsmois.h"
#include "consult/fenetres/frmconsult.h"
#include "core/fenetres/chainefenetre.h"
#include "core/valeurs.h"
#include "editions/fenetres/frmgraphique.h"
#include "platform/forms/execution.h"
#include "platform/vb/dates.h"
#include "session/listes.h"
#include "tests/entry/fenetres/societe_fenetres_saisie.h"

#include <gtest/gtest.h>

namespace {

using consult::frmConsMois;

// Drives the monthly consultation window against a small ledger: live vouchers of 100 in February
// 2007, then 50 and 20 in March 2008, and an archived line of 30 in June 2006. The window is
// opened either with criteria, its checks then sitting in a callback registered beforehand and run
// before the opening call returns, or from the menu, where keys drive it. The flag `vue` proves
// that the callback ran, since its checks would otherwise be skipped in silence. Results are read
// from the grid, the totals, the query text and the message boxes.
class FenetreMensuelle : public SocieteSaisieFenetres
{
protected:
    void SetUp() override
    {
        SocieteSaisieFenetres::SetUp();
        consult::enregistreFenetres();
        pieceVT(vb::DateSerial(2007, 2, 10), QStringLiteral("FA1"), 100);
        pieceVT(vb::DateSerial(2008, 3, 5), QStringLiteral("FA2"), 50);
        pieceVT(vb::DateSerial(2008, 3, 25), QStringLiteral("FA3"), 20);
        execute(QStringLiteral("INSERT INTO HEcrEnt (Piece, Journal, [Date], Devise, Etat) VALUES (1, 'VT', #06/15/2006#, 'E', 2)"));
        execute(QStringLiteral("INSERT INTO HEcritures (Numero, Piece, Ligne, [Date], Journal, Reference, Compte, Montant, Sens, "
                               "Signe, CarLett, CarRap, DevMontant) VALUES (1, 1, '001', #06/15/2006#, 'VT', 'AR1', '411000', 30, 1, 1, "
                               "'', '', 30)"));
        // Moves the live lines past 1000, clear of the number 1 given to the archived line above.
        execute(QStringLiteral("UPDATE Ecritures SET Numero = Numero + 1000"));
        // The accounts as the chart's fields pad them, on nine digits.
        for (const char* table : { "Ecritures", "HEcritures", "PlanCP" })
            execute(QStringLiteral("UPDATE %1 SET Compte = Compte + '000' WHERE Len(Compte) = 6").arg(QString::fromLatin1(table)));
    }
    // Windows go before the base fixture is torn down. The chart is unloaded in a loop because
    // more than one may be left when a test stops early, and the loop ends once the driver finds
    // no more of them.
    void TearDown() override
    {
        while (forms::Form* g = pilote->fenetre(QStringLiteral("FrmGraphique"))) forms::Unload(*g);
        if (forms::Form* f = pilote->fenetre(QStringLiteral("frmConsMois"))) forms::Unload(*f);
        session::RetireOuvreur(QStringLiteral("frmConsMois"));
        SocieteSaisieFenetres::TearDown();
    }

    // Rows count from 1 and the text is the one displayed, trimmed, so amounts compare as "30,00".
    // An empty grid gives an empty list.
    static QStringList colonne(frmConsMois& f, const char* id)
    {
        QStringList l;
        for (int i = 1; i <= f.grille()->CurMaxLigne(); ++i) l << f.grille()->TexteAffiche(i, QString::fromLatin1(id)).trimmed();
        return l;
    }
    // Opens without criteria. It throws when the window is missing, because a reference has to be
    // returned and a failed EXPECT alone would let the test run on.
    frmConsMois& ouvreDuMenu()
    {
        EXPECT_TRUE(session::OuvreFenetreParNom(QStringLiteral("frmConsMois")));
        forms::DoEvents();
        auto* f = dynamic_cast<frmConsMois*>(pilote->fenetre(QStringLiteral("frmConsMois")));
        if (!f) throw std::runtime_error("frmConsMois is not open");
        return *f;
    }
};

TEST_F(FenetreMensuelle, OuverteAvecUnCompteLesMoisDesDeuxTablesEtLeGraphique)
{
    bool vue = false;
    pilote->quandAffichee(QStringLiteral("frmConsMois"), [&](forms::Form& w) {
        auto& f = dynamic_cast<frmConsMois&>(w);
        vue = true;
        // The four account-browsing buttons are hidden when the caller names the account; the menu
        // test expects them visible.
        for (int i = 0; i < 4; ++i) EXPECT_FALSE(f.Precsuiv(i).Visible()) << i;
        EXPECT_TRUE(f.Saisie(frmConsMois::ChampJournal).Text().isEmpty());
        // The period runs from 2006 to 2008, so the query has to join the archive table to the
        // live one.
        EXPECT_TRUE(f.requeteCourante().contains(QStringLiteral(" UNION ALL ")));
        EXPECT_EQ(colonne(f, "MOIS"), (QStringList { "juin 2006", "février 2007", "mars 2008" }));
        // March 2008 adds its two vouchers, 50 + 20 = 70.
        EXPECT_EQ(colonne(f, "DEBIT"), (QStringList { "30,00", "100,00", "70,00" }));
        // The running balance carries over from one month to the next: 30, then 30 + 100 = 130,
        // then 130 + 70 = 200.
        EXPECT_EQ(colonne(f, "SOLDECUM"), (QStringList { "30,00", "130,00", "200,00" }));
        EXPECT_EQ(f.Totaux(0).Caption(), QStringLiteral("200,00"));
        EXPECT_EQ(f.Totaux(1).Caption(), QStringLiteral("0,00"));
        EXPECT_EQ(f.Totaux(2).Caption(), QStringLiteral("200,00"));
        EXPECT_EQ(f.Caption(), QStringLiteral("Consultation mensuelle - Compte ") + session::LibelleListe(QStringLiteral("LPC"), QStringLiteral("411000000")));

        // The chart of the months shown.
        f.Bouton_Click(frmConsMois::BoutonGraphique);
        forms::DoEvents();
        auto* g = dynamic_cast<editions::FrmGraphique*>(pilote->fenetre(QStringLiteral("FrmGraphique")));
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->series().titre, QStringLiteral("Consultation Mensuelle du compte 411000000"));
        EXPECT_EQ(g->series().mois.size(), 3);
        image(*g, QStringLiteral("consmois-graphique.png"));
        forms::Unload(*g);

        // A period with fewer months leaves no line of the former result; no question asked.
        f.Saisie(frmConsMois::ChampDebut).Text(QStringLiteral("01/01/08"));
        f.AfficheMois();
        // Starting from 2008 only March is left. Row 2 is then read directly, as a lower row count
        // alone would not show that the old cells were emptied, and the archive table must drop
        // out of the query.
        EXPECT_EQ(f.grille()->CurMaxLigne(), 1);
        EXPECT_EQ(colonne(f, "MOIS"), QStringList { "mars 2008" });
        EXPECT_TRUE(core::EstVide(f.grille()->DonneeL(2, QStringLiteral("MOIS"))));
        EXPECT_FALSE(f.requeteCourante().contains(QStringLiteral("Hecritures")));
        EXPECT_EQ(f.Totaux(0).Caption(), QStringLiteral("70,00"));
        forms::Unload(f);
    });
    ASSERT_TRUE(session::OuvreFenetreParNom(QStringLiteral("frmConsMois"),
        { QStringLiteral("411000000"), QString(), QStringLiteral("01/01/06"), QStringLiteral("31/12/08") }));
    EXPECT_TRUE(vue);
    // Any message box counts as a failure and its text is reported; this is what checks that
    // changing the period through `AfficheMois` asked nothing.
    for (const auto& b : pilote->messages().boites()) ADD_FAILURE() << b.texte.toStdString();
}

TEST_F(FenetreMensuelle, OuverteDuMenuAttendLaGrilleEtDemandeAvantDeChanger)
{
    frmConsMois& f = ouvreDuMenu();
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(f.Precsuiv(i).Visible()) << i;
    // Opening from the menu fills in the dates of the open years but runs no query until the user
    // moves on to the grid.
    EXPECT_TRUE(f.requeteCourante().isEmpty()) << "no query before the grid";
    EXPECT_EQ(f.Saisie(frmConsMois::ChampDebut).Text(), QStringLiteral("01/01/07"));
    EXPECT_EQ(f.Saisie(frmConsMois::ChampFin).Text(), QStringLiteral("31/12/08"));
    pilote->focus(f.Saisie(frmConsMois::ChampJournal));
    pilote->saisit(f.Saisie(frmConsMois::ChampJournal), QStringLiteral("VT"));
    pilote->touche(forms::vbKeyPageDown);
    forms::DoEvents();
    EXPECT_EQ(colonne(f, "MOIS"), (QStringList { "février 2007", "mars 2008" }));
    // No account is given, so both sides of the sales vouchers are summed: credit equals debit and
    // the balance is 0,00 for both months.
    EXPECT_EQ(colonne(f, "CREDIT"), (QStringList { "100,00", "70,00" }));
    EXPECT_EQ(colonne(f, "SOLDE"), (QStringList { "0,00", "0,00" }));
    EXPECT_TRUE(f.Bouton(frmConsMois::BoutonEditer).Enabled());

    // A changed criterion asks first; "Non" keeps the lines.
    const QString avant = f.requeteCourante();
    pilote->focus(f.Saisie(frmConsMois::ChampDebut));
    // Going back to a criterion is enough to disable the edit button, even before its value
    // changes.
    EXPECT_FALSE(f.Bouton(frmConsMois::BoutonEditer).Enabled());
    f.Saisie(frmConsMois::ChampDebut).Text(QStringLiteral("01/01/08"));
    // The answer is queued before the key is pressed, since the question comes up while that key
    // is being handled.
    pilote->messages().reponds(QStringLiteral("Non"));
    pilote->touche(forms::vbKeyPageDown);
    forms::DoEvents();
    ASSERT_EQ(pilote->messages().boites().size(), 1);
    EXPECT_TRUE(pilote->messages().boites().at(0).texte.startsWith(QStringLiteral("Vous avez modifié les critères d'affichage")));
    // After "Non" the query and both rows are still those of the former criteria, although the
    // date field already holds the new one.
    EXPECT_EQ(f.requeteCourante(), avant);
    EXPECT_EQ(f.grille()->CurMaxLigne(), 2);

    // The previous account before the first beeps and changes nothing; the next one is taken.
    f.Precsuiv_Click(0);
    EXPECT_TRUE(f.Saisie(frmConsMois::ChampCompte).Text().isEmpty());
    EXPECT_EQ(f.requeteCourante(), avant);
}

TEST_F(FenetreMensuelle, ConvertisseurLaisseLesTotauxEtTailleMinimale)
{
    bool vue = false;
    pilote->quandAffichee(QStringLiteral("frmConsMois"), [&](forms::Form& w) {
        auto& f = dynamic_cast<frmConsMois&>(w);
        vue = true;
        f.Bouton_Click(frmConsMois::BoutonEuro);
        EXPECT_NE(f.etatConvertisseur(), 0);
        // The total is 100 + 50 + 20 = 170: with empty dates the archived 30 of 2006 is left out.
        // Turning the converter on must not alter this figure.
        EXPECT_EQ(f.Totaux(0).Caption(), QStringLiteral("170,00"));
        f.Width(1000);
        f.Height(1000);
        // Pending events run first, so that the sizes are measured after the form has handled its
        // resizing.
        forms::DoEvents();
        EXPECT_GE(f.Width(), frmConsMois::LargeurMin);
        EXPECT_GE(f.Height(), frmConsMois::HauteurMin);
        forms::Unload(f);
    });
    ASSERT_TRUE(session::OuvreFenetreParNom(QStringLiteral("frmConsMois"), { QStringLiteral("411000000"), QString(), QString(), QString() }));
    EXPECT_TRUE(vue);
}

TEST_F(FenetreMensuelle, LeBoutonMoisDeLaConsultationOuvreSesCriteres)
{
    bool vue = false;
    pilote->quandAffichee(QStringLiteral("frmConsMois"), [&](forms::Form& w) {
        auto& f = dynamic_cast<frmConsMois&>(w);
        vue = true;
        EXPECT_EQ(f.Saisie(frmConsMois::ChampCompte).Text(), QStringLiteral("411000000"));
        EXPECT_EQ(f.Saisie(frmConsMois::ChampDebut).Text(), QStringLiteral("01/01/08"));
        // Starting in 2008, the account has movements in March alone, hence a single row; the
        // February 2007 voucher would add a second one if the first date were not passed on.
        EXPECT_EQ(f.grille()->CurMaxLigne(), 1);
        forms::Unload(f);
    });
    ASSERT_TRUE(session::OuvreFenetreParNom(QStringLiteral("frmConsult")));
    forms::DoEvents();
    auto* c = dynamic_cast<consult::frmConsult*>(pilote->fenetre(QStringLiteral("frmConsult")));
    ASSERT_NE(c, nullptr);
    c->Saisie(consult::frmConsult::ChampCompte).Text(QStringLiteral("411000000"));
    c->Saisie(consult::frmConsult::ChampDebut).Text(QStringLiteral("01/01/08"));
    c->Saisie(consult::frmConsult::ChampFin).Text(QStringLiteral("31/12/08"));
    c->Bouton_Click(consult::frmConsult::BoutonMois);
    EXPECT_TRUE(vue);
    // The fixture's teardown does not unload this window, so the test does it.
    forms::Unload(*c);
}

} // namespace
