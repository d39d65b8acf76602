// The wizard of the treasury journals' reconciliation modes, driven by keys and clicks: "Oui"
// then each journal without a mode in code order, or "Non" then Quitter; option 141 held while
// it is open.

#include "company/taches.h"
#include "core/fenetres/chainefenetre.h"
#include "lettering/fenetres/frmjournauxchoixmoderapp.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/vb/erreur.h"
#include "tests/entry/fenetres/societe_fenetres_saisie.h"

#include <gtest/gtest.h>

namespace {

class AssistantModes : public SocieteSaisieFenetres
{
protected:
    // The codes are inserted out of order, B3, B1, B2, so that a walk in the order B1, B2, B3
    // proves a sort by code and not the order of insertion.
    void SetUp() override
    {
        SocieteSaisieFenetres::SetUp();
        for (const char* code : { "B3", "B1", "B2" })
            execute(QStringLiteral("INSERT INTO Journaux (Code, Nom, Type, NumAuto, CmptSold, ModeRapp) "
                                   "VALUES ('%1', 'Banque %1', 'T', 'M', '512000', '')")
                        .arg(QString::fromLatin1(code)));
        // BT already has a mode: the wizard must neither propose it nor overwrite it, and the
        // tests check that it keeps 'T'.
        execute(QStringLiteral("INSERT INTO Journaux (Code, Nom, Type, NumAuto, CmptSold, ModeRapp) "
                               "VALUES ('BT', 'Banque T', 'T', 'M', '512000', 'T')"));
    }
    // Opens the wizard with nothing chosen yet. Events run after Show so that work posted at
    // opening is done before a test reads the page.
    lettering::frmJournauxChoixModeRapp& ouvre()
    {
        auto& f = forms::Nouvelle<lettering::frmJournauxChoixModeRapp>();
        // An error during loading is caught here so that the check below reports it along with the
        // texts of the boxes shown, instead of the exception ending the test without them.
        try {
            forms::Load(f);
        } catch (const vb::Erreur&) {
        }
        EXPECT_TRUE(f.Loaded()) << textesBoites().join(u'\n').toStdString();
        f.Show();
        forms::DoEvents();
        return f;
    }
    // A Null mode and an empty one both come back as an empty string, so "no mode" is a single
    // value for the tests.
    QString mode(const char* code)
    {
        const vb::Variant v = valeur(QStringLiteral("SELECT ModeRapp FROM Journaux WHERE Code = '%1'").arg(QString::fromLatin1(code)));
        return v.isNull() ? QString() : vb::CStr(v);
    }
};

TEST_F(AssistantModes, OuiProposeChaqueJournalSansModeDansLOrdreDesCodes)
{
    auto& f = ouvre();
    EXPECT_EQ(f.Caption(), QStringLiteral("Choix du type de rapprochement"));
    EXPECT_EQ(f.page(), 0);
    // With neither "Oui" nor "Non" chosen, there is no way forward and no way out.
    EXPECT_FALSE(f.Bouton(lettering::frmJournauxChoixModeRapp::BoutonSuivant).Enabled());
    EXPECT_FALSE(f.Bouton(lettering::frmJournauxChoixModeRapp::BoutonQuitter).Enabled());
    pilote->clique(f.chRappOuiNon(0));
    forms::DoEvents();
    // The two choices exclude each other: clicking "Oui" must leave "Non" at 0.
    EXPECT_EQ(f.chRappOuiNon(1).Value(), 0);
    image(f, QStringLiteral("modes_page0.png"));
    // Enter posts Suivant on page 0.
    pilote->touche(forms::vbKeyReturn);
    forms::DoEvents();
    ASSERT_EQ(f.page(), 1);
    // What the loop does for each journal: contrepartie true clicks the second option, false keeps
    // the one proposed. B2 therefore ends with 'T', B1 and B3 with 'C'.
    const struct {
        const char* code;
        bool contrepartie;
    } journaux[] = { { "B1", false }, { "B2", true }, { "B3", false } };
    for (const auto& j : journaux) {
        EXPECT_EQ(f.Texte0(1).Caption(), QStringLiteral("Journal %1 : Banque %1").arg(QString::fromLatin1(j.code)));
        // The first option is proposed afresh each time: B3 shows it again although the second one
        // was chosen for B2 just before.
        EXPECT_EQ(f.chModeRapp(0).Value(), 1) << j.code;
        if (j.code == std::string("B1")) image(f, QStringLiteral("modes_page1.png"));
        // Enter does nothing on page 1.
        pilote->touche(forms::vbKeyReturn);
        forms::DoEvents();
        // Still the same journal after Enter, so the choice has not been validated by accident; F2
        // below is what saves it and moves on.
        EXPECT_EQ(f.journal(), QString::fromLatin1(j.code));
        if (j.contrepartie) pilote->clique(f.chModeRapp(1));
        pilote->touche(forms::vbKeyF2);
        forms::DoEvents();
    }
    // F2 on B3, the last journal without a mode, leads to the closing page, where Quitter becomes
    // available.
    EXPECT_EQ(f.page(), 2);
    image(f, QStringLiteral("modes_page2.png"));
    EXPECT_EQ(mode("B1"), QStringLiteral("C"));
    EXPECT_EQ(mode("B2"), QStringLiteral("T"));
    EXPECT_EQ(mode("B3"), QStringLiteral("C"));
    EXPECT_EQ(mode("BT"), QStringLiteral("T"));
    EXPECT_EQ(mode("VT"), QString());
    EXPECT_TRUE(f.Bouton(lettering::frmJournauxChoixModeRapp::BoutonQuitter).Enabled());
    pilote->clique(f.Bouton(lettering::frmJournauxChoixModeRapp::BoutonQuitter));
    forms::DoEvents();
    EXPECT_FALSE(pilote->fenetre(QStringLiteral("frmJournauxChoixModeRapp")));
}

// "Non" skips the page of journals: Suivant stays disabled and Quitter itself writes 'C' to B1, B2
// and B3. BT keeps its 'T' and VT stays without a mode.
TEST_F(AssistantModes, NonDonneLeModeCompteAuxSeulsJournauxSansMode)
{
    auto& f = ouvre();
    pilote->clique(f.chRappOuiNon(1));
    forms::DoEvents();
    EXPECT_FALSE(f.Bouton(lettering::frmJournauxChoixModeRapp::BoutonSuivant).Enabled());
    pilote->clique(f.Bouton(lettering::frmJournauxChoixModeRapp::BoutonQuitter));
    forms::DoEvents();
    for (const char* code : { "B1", "B2", "B3" })
        EXPECT_EQ(mode(code), QStringLiteral("C")) << code;
    EXPECT_EQ(mode("BT"), QStringLiteral("T"));
    EXPECT_EQ(mode("VT"), QString());
}

TEST_F(AssistantModes, PrecedentRevientAuChoixSansEnregistrerEtUnSuivantRefuseLaisseLaPage)
{
    using F = lettering::frmJournauxChoixModeRapp;
    auto& f = ouvre();
    // Nothing chosen, then "Non": Suivant stays refused and the page with it.
    for (int i : { -1, 1 }) {
        if (i >= 0) pilote->clique(f.chRappOuiNon(i));
        pilote->touche(forms::vbKeyRight);
        forms::DoEvents();
        EXPECT_EQ(f.page(), 0) << i;
    }
    pilote->clique(f.chRappOuiNon(0));
    // Page Up goes forward here, like the Right arrow, while the Left arrow below goes back.
    pilote->touche(forms::vbKeyPageUp);
    forms::DoEvents();
    ASSERT_EQ(f.page(), 1);
    EXPECT_EQ(f.journal(), QStringLiteral("B1"));
    EXPECT_TRUE(f.Bouton(F::BoutonPrecedent).Enabled());
    // Back from the first journal: nothing is written and the same journal comes again.
    pilote->touche(forms::vbKeyLeft);
    forms::DoEvents();
    EXPECT_EQ(f.page(), 0);
    EXPECT_FALSE(f.Bouton(F::BoutonPrecedent).Enabled());
    EXPECT_TRUE(f.chRappOuiNon(0).Visible());
    EXPECT_FALSE(f.chModeRapp(0).Visible());
    // B1 was displayed with an option already proposed, yet going back must not save it.
    EXPECT_EQ(mode("B1"), QString());
    pilote->touche(forms::vbKeyReturn);
    forms::DoEvents();
    ASSERT_EQ(f.page(), 1);
    EXPECT_EQ(f.journal(), QStringLiteral("B1"));
    // Suivant saves the second option, 'T', for B1 before showing B2.
    pilote->clique(f.chModeRapp(1));
    pilote->clique(f.Bouton(F::BoutonSuivant));
    forms::DoEvents();
    EXPECT_EQ(f.page(), 1);
    EXPECT_EQ(f.journal(), QStringLiteral("B2"));
    // The information label leads back too; the saved journal keeps its mode.
    pilote->clique(f.Texte1(1));
    forms::DoEvents();
    EXPECT_EQ(f.page(), 0);
    EXPECT_EQ(mode("B1"), QStringLiteral("T"));
    // B1 now has a mode, so the walk resumes at B2 and does not start again from the first
    // journal.
    pilote->clique(f.Bouton(F::BoutonSuivant));
    forms::DoEvents();
    EXPECT_EQ(f.page(), 1);
    EXPECT_EQ(f.journal(), QStringLiteral("B2"));
    EXPECT_EQ(f.Texte0(1).Caption(), QStringLiteral("Journal B2 : Banque B2"));
}

// The modes are filled in after the window has opened and before Enter. Reaching page 2 directly
// shows that the journals still without a mode are looked up when page 0 is left, not from a list
// made at opening.
TEST_F(AssistantModes, OuiSansJournalSansModeMeneDroitALaFin)
{
    auto& f = ouvre();
    // Every journal gets its mode meanwhile, from its own record.
    execute(QStringLiteral("UPDATE Journaux SET ModeRapp = 'T' WHERE Type = 'T'"));
    pilote->clique(f.chRappOuiNon(0));
    pilote->touche(forms::vbKeyReturn);
    forms::DoEvents();
    EXPECT_EQ(f.page(), 2);
    // No journal was found, so none is current, and Quitter is the one button of the three left
    // enabled.
    EXPECT_TRUE(f.journal().isEmpty());
    EXPECT_TRUE(f.Titre(2).Visible());
    EXPECT_FALSE(f.Titre(1).Visible());
    EXPECT_FALSE(f.Bouton(lettering::frmJournauxChoixModeRapp::BoutonPrecedent).Enabled());
    EXPECT_FALSE(f.Bouton(lettering::frmJournauxChoixModeRapp::BoutonSuivant).Enabled());
    EXPECT_TRUE(f.Bouton(lettering::frmJournauxChoixModeRapp::BoutonQuitter).Enabled());
}

TEST_F(AssistantModes, LaFenetreTientLOption141EtNeSeFermePasAvantLeChoix)
{
    auto& f = ouvre();
    // A second task registry plays another workstation. It has to be initialised before it can ask
    // for a reservation.
    company::RegistreTaches autre;
    ASSERT_TRUE(autre.InitTache());
    // ReserveTache returns an empty string when the reservation is granted, so a text here means
    // that the open wizard holds the option.
    EXPECT_FALSE(autre.ReserveTache(QStringLiteral("X 141"), QStringLiteral("{141\tX 141")).isEmpty());
    // A close from the system menu is refused while Quitter is disabled.
    forms::Unload(f, forms::vbFormControlMenu);
    forms::DoEvents();
    EXPECT_TRUE(pilote->fenetre(QStringLiteral("frmJournauxChoixModeRapp")));
    // Choosing "Non" enables Quitter, and the close that was refused above now goes through.
    pilote->clique(f.chRappOuiNon(1));
    pilote->clique(f.Bouton(lettering::frmJournauxChoixModeRapp::BoutonQuitter));
    forms::DoEvents();
    EXPECT_FALSE(pilote->fenetre(QStringLiteral("frmJournauxChoixModeRapp")));
    autre.reinitialise();
}

} // namespace
