// The default options window: roots typed and checked, options clicked, Prefopt.dat written.

#include "accounts/fenetres/frmpcprefopt.h"
#include "accounts/prefopt.h"
#include "core/etat.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "tests/accounts/fenetres/fixture.h"
#include "tests/support/fichiers.h"
#include "tests/support/texte.h"

using namespace accounts;

namespace {

// Drives the default options window with a scripted pilot and compares what it shows and writes
// with Prefopt.dat. Each test prepares the file first, then calls ouvre(), which shows the window
// and puts the focus in the root entry field. From there keys move between rows, clicks set
// options, and the window is left by one of its two buttons.
class PrefOptFenetre : public ComptesFenetresTest
{
protected:
    FrmPcPrefOpt& ouvre()
    {
        auto& f = forms::Instance<FrmPcPrefOpt>();
        f.Show();
        forms::DoEvents();
        pilote->focus(f.Saisie1);
        forms::DoEvents();
        return f;
    }
};

} // namespace

TEST_F(PrefOptFenetre, UneRacineEtSesOptionsSontEcritesEnTreizeCaracteres)
{
    // This line carries 11 flags where the window writes 13. The saved 512 line gains two zeros on
    // the left, so its final 1 stays in last place.
    vztest::ecrit(chemin(QStringLiteral("Prefopt.dat")), QByteArrayLiteral("\"512\",\"00000000001\"\r\n"));
    auto& f = ouvre();
    ASSERT_EQ(f.Grille()->CurMaxLigne(), 1);
    EXPECT_EQ(f.Check(CocheRPoint).Valeur(), 1);
    EXPECT_TRUE(f.Check(CocheRPoint).Enabled());
    EXPECT_FALSE(f.Check(CocheCEnc).Enabled());
    pilote->touche(forms::vbKeyDown);
    pilote->saisit(f.Saisie1, QStringLiteral("44571"));
    EXPECT_TRUE(f.Check(CocheCEnc).Enabled());
    // Going up and back down leaves the new row and returns to it, so the root has passed its
    // check before the option is clicked.
    pilote->touche(forms::vbKeyUp);
    pilote->touche(forms::vbKeyDown);
    pilote->clique(f.Check(CocheCEnc));
    image(f, QStringLiteral("options-par-racine.png"));
    pilote->clique(f.Bouton(1));
    EXPECT_TRUE(pilote->attendFermeture(QStringLiteral("FrmPcPrefOpt")));
    // Roots come out in text order, not typing order: 44571 precedes 512, although 512 is the
    // smaller number.
    EXPECT_EQ(vztest::contenu(chemin(QStringLiteral("Prefopt.dat"))),
        QByteArrayLiteral("\"44571\",\"0000100000000\"\r\n\"512\",\"0000000000001\"\r\n"));
}

TEST_F(PrefOptFenetre, UneRacineFautiveOuEnDoubleEstRefusee)
{
    vztest::ecrit(chemin(QStringLiteral("Prefopt.dat")), QByteArrayLiteral("\"401\",\"0100000000000\"\r\n"));
    auto& f = ouvre();
    pilote->touche(forms::vbKeyDown);
    pilote->saisit(f.Saisie1, QStringLiteral("4A1"));
    pilote->touche(forms::vbKeyUp);
    ASSERT_EQ(textesBoites().size(), 1);
    EXPECT_EQ(textesBoites().at(0), QStringLiteral("La racine doit être numérique sur les 2 premiers caractères."));
    EXPECT_EQ(f.Grille()->CurLig(), 2);
    pilote->saisit(f.Saisie1, QStringLiteral("401"));
    pilote->touche(forms::vbKeyUp);
    ASSERT_EQ(textesBoites().size(), 2);
    EXPECT_EQ(textesBoites().at(1), QStringLiteral("Ce code est déjà présent dans la liste !"));
    // Two digits are enough, and 40 is no duplicate of 401 because whole roots are compared.
    pilote->saisit(f.Saisie1, QStringLiteral("40"));
    pilote->touche(forms::vbKeyUp);
    EXPECT_EQ(textesBoites().size(), 2);
    pilote->clique(f.Bouton(0));
    EXPECT_TRUE(pilote->attendFermeture(QStringLiteral("FrmPcPrefOpt")));
    EXPECT_EQ(vztest::contenu(chemin(QStringLiteral("Prefopt.dat"))), QByteArrayLiteral("\"401\",\"0100000000000\"\r\n"));
}

TEST_F(PrefOptFenetre, SansModuleFinancierLEcheancierResteGrise)
{
    // Set before the window opens, since the greyed boxes are checked as soon as it is shown.
    core::programme().SansFinancier = true;
    vztest::ecrit(chemin(QStringLiteral("Prefopt.dat")), QByteArrayLiteral("\"401\",\"0100000000000\"\r\n"));
    auto& f = ouvre();
    EXPECT_FALSE(f.Check(CocheCEch).Enabled());
    EXPECT_FALSE(f.Check(CocheSEch).Enabled());
    EXPECT_TRUE(f.Check(CocheCLet).Enabled());
    pilote->clique(f.Bouton(0));
}
