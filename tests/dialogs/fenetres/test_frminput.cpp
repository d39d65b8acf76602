// The input window: its prompt, the empty text it refuses when asked to, Escape.

#include "dialogs/fenetres/frminput.h"

#include "core/etat.h"
#include "core/processus.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/forms/pilote.h"

#include <gtest/gtest.h>

using namespace dialogs;

// The prompt is trimmed first, and " :" is added only if the text does not already end in a colon.
// So "  Dossier :  " loses just its outer blanks, and "Code:" does not gain a space before its
// colon.
TEST(FrmInputInvite, DeuxPointsAjoutesSaufSiDejaLa)
{
    EXPECT_EQ(frmInput::Invite(QStringLiteral("Nom du paramétrage")), QStringLiteral("Nom du paramétrage :"));
    EXPECT_EQ(frmInput::Invite(QStringLiteral("  Dossier :  ")), QStringLiteral("Dossier :"));
    EXPECT_EQ(frmInput::Invite(QStringLiteral("Code:")), QStringLiteral("Code:"));
}

class SaisieFenetre : public ::testing::Test
{
protected:
    void SetUp() override
    {
        pilote = std::make_unique<forms::Pilote>();
    }
    // Members are destroyed in reverse order, so m_processus would go before pilote; the reset
    // here ends the Pilote while the Processus still exists.
    void TearDown() override { pilote.reset(); }
    std::unique_ptr<forms::Pilote> pilote;
    core::Processus m_processus { core::Processus::Plateforme::Neuve };
};

TEST_F(SaisieFenetre, DesBlancsRefusesQuandLeVideNEstPasPermis)
{
    bool ouverte = false;
    // The script is registered before Saisie because Saisie does not return until the window is
    // closed; whatever the test needs afterwards leaves through captured locals.
    pilote->pendantModal([&](forms::Form& f) {
        auto& s = static_cast<frmInput&>(f);
        EXPECT_EQ(s.Lbl.Caption(), QStringLiteral("Nom du paramétrage :"));
        pilote->saisit(s.txt, QStringLiteral("   "));
        pilote->clique(s.Bouton(1));
        // Three blanks count as empty, so Bouton(1) must leave the window open. Bouton(0) then
        // closes it, without which Saisie would never return.
        ouverte = s.Visible();
        pilote->clique(s.Bouton(0));
    });
    auto& f = forms::Nouvelle<frmInput>();
    f.Saisie(QStringLiteral("Nom du paramétrage"), QString(), QStringLiteral("Vues"), false);
    EXPECT_TRUE(ouverte);
    // The outcome is the text "True" or "False" in Tag. It is readable here because the form stays
    // loaded after Saisie, and the test unloads it itself.
    EXPECT_EQ(f.Tag(), QStringLiteral("False"));
    ASSERT_EQ(pilote->messages().boites().size(), 1);
    EXPECT_EQ(pilote->messages().boites().at(0).texte, QStringLiteral("La saisie est obligatoire."));
    forms::Unload(f);
}

TEST_F(SaisieFenetre, LeVidePermisParDefautEtEchapDonneFalse)
{
    pilote->pendantModal([&](forms::Form& f) { pilote->clique(static_cast<frmInput&>(f).Bouton(1)); });
    auto& f = forms::Nouvelle<frmInput>();
    // The fourth argument is left out: by default an empty value can be validated.
    f.Saisie(QStringLiteral("Nouvelle valeur"), QString(), QStringLiteral("Saisie"));
    EXPECT_EQ(f.Tag(), QStringLiteral("True"));
    forms::Unload(f);
    pilote->pendantModal([&](forms::Form&) {
        // Text is typed before Escape, so "False" is shown to hold even when there is something to
        // validate.
        pilote->tape(QStringLiteral("ABC"));
        pilote->touche(forms::vbKeyEscape);
    });
    auto& g = forms::Nouvelle<frmInput>();
    g.Saisie(QStringLiteral("Nouvelle valeur"), QString(), QStringLiteral("Saisie"));
    EXPECT_EQ(g.Tag(), QStringLiteral("False"));
    forms::Unload(g);
}

namespace {

// The window the input is asked over.
class FenetreAppelante : public forms::Form
{
public:
    FenetreAppelante()
        : Form(QStringLiteral("FenetreAppelante"))
    {
    }

protected:
    void Construit() override { Move(3000, 2010, 9000, 6000); }
};

} // namespace

TEST_F(SaisieFenetre, CentreeSurLaFenetreActiveEtEntreNeValideQueDepuisLaValeur)
{
    auto& appelante = forms::Nouvelle<FenetreAppelante>();
    appelante.Show();
    // The caller has to be on screen and active before Saisie, since the input window takes its
    // position from the active window.
    forms::DoEvents();
    double gauche = 0, haut = 0;
    bool ouverteApresEntreSurLaCase = false;
    pilote->pendantModal([&](forms::Form& f) {
        auto& s = static_cast<frmInput&>(f);
        gauche = s.Left();
        haut = s.Top();
        // The check box is made visible so that it can take the focus. Enter on it must leave the
        // window open; the second Enter, from txt, is the one that validates.
        s.chkDefaut.Visible(true);
        pilote->saisit(s.txt, QStringLiteral("Ma vue"));
        pilote->focus(s.chkDefaut);
        pilote->touche(forms::vbKeyReturn);
        ouverteApresEntreSurLaCase = s.Visible();
        pilote->focus(s.txt);
        pilote->touche(forms::vbKeyReturn);
    });
    auto& f = forms::Nouvelle<frmInput>();
    f.Saisie(QStringLiteral("Nom de la vue"), QString(), QStringLiteral("Vues"));
    // Within the two pixels of a frame that a shown window reads on this platform.
    EXPECT_NEAR(gauche, appelante.Left() + (9000 - f.Width()) / 2, 30);
    EXPECT_NEAR(haut, appelante.Top() + (6000 - f.Height()) / 2, 30);
    EXPECT_TRUE(ouverteApresEntreSurLaCase);
    EXPECT_EQ(f.Tag(), QStringLiteral("True"));
    EXPECT_EQ(f.txt.Text(), QStringLiteral("Ma vue"));
    forms::Unload(f);
    forms::Unload(appelante);
}
