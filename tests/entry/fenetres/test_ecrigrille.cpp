// The shortcut accounts list beside an input field: three rows, a grid 48 pixels high, Ctrl+n
// puts account n into the field, a number beyond the last row does nothing, no list without
// accounts.

#include "entry/fenetres/frmecrigrille.h"
#include "platform/qorctl/stdsais.h"
#include "tests/entry/fenetres/societe_fenetres_saisie.h"

#include <gtest/gtest.h>

namespace {

class FenetreSaisieCompte : public forms::Form
{
public:
    FenetreSaisieCompte()
        : Form(QStringLiteral("FenetreSaisieCompte"))
    {
    }
    qorctl::StdSais Saisie1 { this, QStringLiteral("Saisie1") };

protected:
    void Construit() override
    {
        Move(0, 0, 4800, 1800);
        Saisie1.Move(120, 120, 1500, 315);
    }
};

class GrilleComptes : public SocieteSaisieFenetres
{
protected:
    FenetreSaisieCompte& fenetre()
    {
        FenetreSaisieCompte& f = forms::Nouvelle<FenetreSaisieCompte>();
        f.Show();
        pilote->focus(f.Saisie1);
        return f;
    }
    const QStringList comptes { QStringLiteral("411000"), QStringLiteral("706000"), QStringLiteral("999999") };
};

TEST_F(GrilleComptes, TroisComptesTroisLignesEtLeFocusResteDansLeChamp)
{
    FenetreSaisieCompte& f = fenetre();
    entry::FrmEcriGrille* g = entry::AfficheGrilleComptes(f.Saisie1, comptes);
    ASSERT_TRUE(g);
    ASSERT_EQ(g->Grid1.ListCount(), 3);
    EXPECT_EQ(g->Grid1.List(0), QStringLiteral("Ctrl  1\t411000\tClients"));
    EXPECT_EQ(g->Grid1.List(2), QStringLiteral("Ctrl  3\t999999\t"));
    EXPECT_EQ(g->Grid1.Height(), 48 * forms::Screen::TwipsPerPixelY);
    EXPECT_EQ(g->Left(), f.Saisie1.widget()->mapToGlobal(QPoint(0, 0)).x() * 15 + f.Saisie1.Width());
    forms::DoEvents();
    EXPECT_EQ(forms::Screen::ActiveForm(), &f);
    EXPECT_EQ(forms::Screen::ActiveControl(), &f.Saisie1);
    image(*g, QStringLiteral("comptes-raccourcis.png"));
    entry::FermeGrilleComptes();
    EXPECT_FALSE(entry::GrilleComptesOuverte());
}

TEST_F(GrilleComptes, CtrlChiffreChoisitLaLigneQuandElleExiste)
{
    FenetreSaisieCompte& f = fenetre();
    entry::FrmEcriGrille* g = entry::AfficheGrilleComptes(f.Saisie1, comptes);
    ASSERT_TRUE(g);
    pilote->focus(g->Grid1);
    pilote->touche(forms::vbKey0 + 5, forms::vbCtrlMask);
    EXPECT_EQ(f.Saisie1.Text(), QString());
    pilote->touche(forms::vbKey0 + 2, forms::vbCtrlMask);
    EXPECT_EQ(f.Saisie1.Text(), QStringLiteral("706000"));
    EXPECT_EQ(forms::Screen::ActiveControl(), &f.Saisie1);
}

// A journal whose second shortcut is empty: the rows are packed, "Ctrl  1" and "Ctrl  2", and Ctrl+2
// takes the second row's account (as Ctrl+2 does in the grid), Ctrl+3 nothing.
TEST_F(GrilleComptes, LesRaccourcisSontTassesEtCtrlChiffrePrendLaLigneDeCeNumero)
{
    FenetreSaisieCompte& f = fenetre();
    entry::FrmEcriGrille* g
        = entry::AfficheGrilleComptes(f.Saisie1, { QStringLiteral("411000"), QString(), QStringLiteral("706000") });
    ASSERT_TRUE(g);
    ASSERT_EQ(g->Grid1.ListCount(), 2);
    EXPECT_TRUE(g->Grid1.List(1).startsWith(QStringLiteral("Ctrl  2\t706000")));
    pilote->focus(g->Grid1);
    pilote->touche(forms::vbKey0 + 3, forms::vbCtrlMask);
    EXPECT_EQ(f.Saisie1.Text(), QString());
    pilote->focus(g->Grid1);
    pilote->touche(forms::vbKey0 + 2, forms::vbCtrlMask);
    EXPECT_EQ(f.Saisie1.Text(), QStringLiteral("706000"));
}

TEST_F(GrilleComptes, UnJournalSansRaccourciNOuvreRien)
{
    FenetreSaisieCompte& f = fenetre();
    EXPECT_FALSE(entry::AfficheGrilleComptes(f.Saisie1, {}));
    EXPECT_FALSE(entry::GrilleComptesOuverte());
}

} // namespace
