// The standard chart window: the tree of PCG.TXT, the choice of a number and its keys.

#include "accounts/fenetres/fenetres.h"
#include "accounts/fenetres/frmpcg.h"
#include "session/commandes.h"
#include "platform/codepage/codepage.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "tests/accounts/fenetres/fixture.h"
#include "tests/support/fichiers.h"
#include "tests/support/texte.h"

#include <QFile>

using namespace accounts;

namespace {

// Writes a four-account PCG.TXT before each test, then exercises frmPcg in two ways: as a search,
// where PcgRecherche returns the chosen number or the value it was given, and opened by name,
// where no choice is offered. Search tests that need keystrokes register them beforehand, because
// PcgRecherche only returns its result once the window is done.
class PcgFenetre : public ComptesFenetresTest
{
protected:
    void SetUp() override
    {
        ComptesFenetresTest::SetUp();
        // The accounts are deliberately out of order, with 512 ahead of its parents 51 and 5, so
        // the tree cannot depend on file order.
        vztest::ecrit(chemin(QStringLiteral("PCG.TXT")),
            codepage::toCp1252(QStringLiteral("6!Comptes de charges\r\n512!Banques\r\n51!Banques, établ. financiers\r\n"
                                              "5!Comptes financiers\r\n")));
    }
};

} // namespace

TEST_F(PcgFenetre, LeNumeroChoisiEstRenduParValider)
{
    pilote->quandAffichee(QStringLiteral("frmPcg"), [this](forms::Form& f) {
        auto& pcg = static_cast<frmPcg&>(f);
        EXPECT_EQ(pcg.Outline.Count(), 4);
        // 401 is not in this plan, and the selection starts on 5 although 6 comes first in the
        // file.
        EXPECT_EQ(pcg.Outline.SelectedItem().Text(), QStringLiteral("5 Comptes financiers"));
        EXPECT_TRUE(pcg.Bouton(1).Visible());
        pilote->touche(forms::vbKeyReturn); // opens 5
        pilote->touche(forms::vbKeyDown);
        pilote->touche(forms::vbKeyReturn); // opens 51
        pilote->touche(forms::vbKeyDown);
        EXPECT_EQ(pcg.Outline.SelectedItem().Text(), QStringLiteral("512 Banques"));
        // F2 validates the selected line, so the search returns 512 in place of the 401 passed in.
        pilote->touche(forms::vbKeyF2);
    });
    EXPECT_EQ(frmPcg::PcgRecherche(nullptr, QStringLiteral("401")), QStringLiteral("512"));
}

TEST_F(PcgFenetre, QuitterRendLaValeurDonnee)
{
    pilote->quandAffichee(QStringLiteral("frmPcg"), [this](forms::Form&) { pilote->touche(forms::vbKeyEscape); });
    EXPECT_EQ(frmPcg::PcgRecherche(nullptr, QStringLiteral("401")), QStringLiteral("401"));
}

TEST_F(PcgFenetre, SansPlanLaFenetreSeFermeEtRendLaValeur)
{
    // No callback is registered: without the file, the call has to return by itself with the value
    // unchanged.
    QFile::remove(chemin(QStringLiteral("PCG.TXT")));
    EXPECT_EQ(frmPcg::PcgRecherche(nullptr, QStringLiteral("6")), QStringLiteral("6"));
}

TEST_F(PcgFenetre, OuverteDuMenuElleNeProposePasDeChoix)
{
    vztest::ecrit(chemin(QStringLiteral("PCG.TXT")), vztest::contenu(QStringLiteral(VZ_DOSSIER_SOURCES "/resources/PCG.TXT")));
    // Registration comes before the opening by name, which looks the window up from its string.
    enregistreFenetresReferences();
    ASSERT_TRUE(session::OuvreFenetreParNom(QStringLiteral("frmPcg")));
    forms::DoEvents();
    auto& f = forms::Instance<frmPcg>();
    pilote->focus(f.Outline);
    EXPECT_FALSE(f.Bouton(1).Visible());
    // Braces make the plus a literal key, as a bare + means Shift in SendKeys notation.
    pilote->envoie(QStringLiteral("{+}"));
    EXPECT_TRUE(f.Outline.SelectedItem().Expanded());
    image(f, QStringLiteral("plan-comptable-general.png"));
    pilote->touche(forms::vbKeyEscape);
    EXPECT_TRUE(pilote->attendFermeture(QStringLiteral("frmPcg")));
}
