// The read-to-the-end reader on screen: the bar laid on the box's right edge, the caret and the
// bar following each other, nothing counted while another window is active, and the bar moves
// the reader makes itself not taken for the user's.

#include "core/fenetres/saisiescroll.h"

#include "platform/forms/controles.h"
#include "platform/forms/execution.h"
#include "platform/forms/pilote.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// Key codes handed to TexteDeplacement. The tests also pass 0, which stands for no movement.
constexpr int kBas = 40;
constexpr int kPageBas = 34;
constexpr int kPageHaut = 33;

// 40 lines in a box of 10 lines of 13 pixels.
QString quaranteLignes()
{
    QString t;
    for (int i = 1; i <= 40; ++i)
        t += QStringLiteral("Ligne %1\r\n").arg(i);
    return t;
}

// The reader is given the addresses of the box and the bar, so it is declared after them and
// destroyed first.
class FrmLecture : public forms::Form
{
public:
    FrmLecture()
        : Form(QStringLiteral("FrmLecture"))
    {
        // This fires for the user's moves and for those the reader makes itself, so the reader has
        // to tell them apart.
        Barre.Change = [this] { lecteur.ScrollChange(); };
    }
    forms::TextBox Texte { this, QStringLiteral("Texte") };
    forms::VScrollBar Barre { this, QStringLiteral("Barre") };
    core::SaisieScroll lecteur;

protected:
    void Construit() override
    {
        Move(0, 0, 6000, 4000);
        Texte.MultiLine(true);
        Texte.Move(300, 240, 3000, 130 * forms::Screen::TwipsPerPixelY);
        lecteur.CtlSaisie(&Texte);
        lecteur.CtlBarreScroll(&Barre);
        lecteur.frm(this);
    }
};

// A bare window whose only use is to take the activation away from the reader's window.
class FrmAutre : public forms::Form
{
public:
    FrmAutre()
        : Form(QStringLiteral("FrmAutre"))
    {
    }
};

class SaisieScrollFenetre : public ::testing::Test
{
protected:
    void SetUp() override
    {
        pilote = std::make_unique<forms::Pilote>();
        f = &forms::Nouvelle<FrmLecture>();
        f->Show();
        f->Texte.Text(quaranteLignes());
        // Initialise runs once the window is shown and the text is in place; the tests read the
        // bar's position and maximum only after that.
        f->lecteur.Initialise();
        forms::DoEvents();
    }
    void TearDown() override
    {
        if (f->Loaded()) forms::Unload(*f);
        pilote.reset();
    }
    std::unique_ptr<forms::Pilote> pilote;
    FrmLecture* f = nullptr;
};

TEST_F(SaisieScrollFenetre, LaBarreLongeLeBordDroitDuTexteEtCompteSesLignes)
{
    const int pixel = forms::Screen::TwipsPerPixelX;
    // The box ends at 300 + 3000 = 3300 twips, and the bar starts two pixels inside that edge.
    EXPECT_EQ(f->Barre.Left(), 300 + 3000 - 2 * pixel);
    EXPECT_EQ(f->Barre.Top(), 240);
    EXPECT_EQ(f->Barre.Width(), 17 * pixel);
    EXPECT_EQ(f->Barre.Height(), f->Texte.Height());
    EXPECT_EQ(f->Barre.Max(), 40);
    EXPECT_EQ(f->lecteur.lecteur().LignesParPage(), 10);
    EXPECT_FALSE(f->lecteur.IsTexteLu());
}

// A page down advances 8 lines, two fewer than the 10 visible, so four of them give 8, 16, 24 and
// 32. At 32, 32 + 10 = 42 passes the 40 lines and the text counts as read.
TEST_F(SaisieScrollFenetre, LesPagesMenentLaBarreSansQueSonChangementNeSoitRelu)
{
    f->lecteur.TexteDeplacement(kPageBas);
    EXPECT_EQ(f->Barre.Value(), 8);
    // The bar's change the reader made did not move the caret.
    EXPECT_EQ(f->Texte.SelStart(), 0);
    for (int i = 0; i < 3; ++i)
        f->lecteur.TexteDeplacement(kPageBas);
    EXPECT_EQ(f->Barre.Value(), 32);
    EXPECT_TRUE(f->lecteur.IsTexteLu()) << "line 32 and a page of 10 reach the end";
    // One page up goes from 32 straight to 0, not back to 24; the caret had stayed at 0 all along.
    f->lecteur.TexteDeplacement(kPageHaut);
    EXPECT_EQ(f->Barre.Value(), 0);
    EXPECT_EQ(f->Texte.SelStart(), 0);
}

TEST_F(SaisieScrollFenetre, LaBarrePlaceLeCurseurEnDebutDeLigneEtLaFinMarqueLeTexteLu)
{
    // The bar counts from zero, so 3 puts the caret at the start of the fourth line, and the seven
    // characters selected from there read "Ligne 4".
    f->Barre.Value(3);
    f->Texte.SelLength(7);
    EXPECT_EQ(f->Texte.SelText(), QStringLiteral("Ligne 4"));
    // The selection is collapsed again before the reader is asked to work from the caret.
    f->Texte.SelLength(0);
    EXPECT_FALSE(f->lecteur.IsTexteLu());
    // From the caret: one line down.
    f->lecteur.TexteDeplacement(0);
    EXPECT_EQ(f->Barre.Value(), 3);
    f->lecteur.TexteDeplacement(kBas);
    EXPECT_EQ(f->Barre.Value(), 4);
    f->Barre.Value(40);
    EXPECT_TRUE(f->lecteur.IsTexteLu());
}

TEST_F(SaisieScrollFenetre, RienNeCompteQuandUneAutreFenetreEstActive)
{
    FrmAutre autre;
    autre.Show();
    autre.SetFocus();
    // The window system may grant the activation late, hence the wait of up to two seconds. The
    // assertion after it stops the test if the other window never became active, as the checks
    // below would then prove nothing.
    pilote->attend([&] { return forms::Screen::ActiveForm() == &autre; }, 2000);
    ASSERT_EQ(forms::Screen::ActiveForm(), &autre);
    f->Barre.Value(40);
    f->lecteur.TexteDeplacement(kPageBas);
    EXPECT_FALSE(f->lecteur.IsTexteLu());
    EXPECT_EQ(f->Texte.SelStart(), 0);
    forms::Unload(autre);
}

} // namespace
