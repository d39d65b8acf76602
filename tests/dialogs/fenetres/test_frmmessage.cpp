/*
 * Drives the real message window and checks which button it answers, how it is laid out and what
 * its help button does. Tests that need an answer queue an action on the pilot, then call
 * core::MsgBoite or forms::MontreMessage, which blocks until the action closes the box and returns
 * the button's position counted from 1. Layout tests do not show the box: they hand the result of
 * core::PrepareBoite to Prepare and read the controls. The fixture freezes the clock, so time
 * passes for the box when a test advances it.
 */
#include "dialogs/fenetres/frmmessage.h"

#include "core/etat.h"
#include "core/fenetres/ecranfenetres.h"
#include "core/msgboite.h"
#include "core/processus.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/forms/pilote.h"
#include "platform/vb/dates.h"
#include "platform/vb/horloge.h"

#include "tests/support/noms.h"
#include <QDir>
#include <gtest/gtest.h>

using namespace dialogs;

// The boxes go to the real message window; the driver acts while it is shown.
class FenetreMessage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        core::programme().TitreApplication = QStringLiteral("BRENNAC - Vurezo");
        // Half a day added to the date serial gives noon. The clock then stands still until a test
        // advances it, which keeps the delay against early keys under the test's control.
        vb::Horloge::fixe(vb::DateVB(vb::DateSerial(2026, 12, 3).serie + 0.5));
        pilote = std::make_unique<forms::Pilote>();
        // The call hands back the presenter it replaces; script keeps it so that TearDown can
        // reinstall it.
        script = forms::installePresentateur(std::make_unique<PresentateurFrmMessage>());
    }
    void TearDown() override
    {
        forms::installePresentateur(std::move(script));
        pilote.reset();
        vb::Horloge::libere();
    }
    // Once the box has been up longer than its protection against early keys.
    void puis(std::function<void(frmMessage&)> action)
    {
        // The action is captured by copy because it runs later, inside the modal loop, when puis
        // has already returned.
        pilote->pendantModal([action](forms::Form& f) {
            vb::Horloge::avance(1);
            // The cast is unchecked, so an action queued here must be followed by a message box
            // and no other window.
            action(static_cast<frmMessage&>(f));
        });
    }
    std::unique_ptr<forms::Pilote> pilote;
    std::unique_ptr<forms::PresentateurMessages> script;
    core::Processus m_processus { core::Processus::Plateforme::Neuve };
};

// One key press and the answer it must give. In boutons a semicolon separates the buttons, + marks
// the one Enter presses, - the one Escape presses, and & stands before the access letter.
struct CasTouche
{
    const char* boutons;
    int touche;
    int attendu;
    // GoogleTest finds this overload by itself to print a case; without it the parameter would
    // appear as raw bytes.
    friend void PrintTo(const CasTouche& c, std::ostream* os) { *os << c.boutons << " " << c.touche; }
};

class TouchesDeLaBoite : public FenetreMessage, public ::testing::WithParamInterface<CasTouche>
{
};

TEST_P(TouchesDeLaBoite, ChoisissentLeBouton)
{
    const CasTouche& cas = GetParam();
    puis([this, cas](frmMessage&) { pilote->touche(cas.touche); });
    EXPECT_EQ(core::MsgBoite(QStringLiteral("?#Question"), std::nullopt, QString::fromUtf8(cas.boutons)),
        cas.attendu);
    EXPECT_EQ(pilote->modalesBloquees(), 0);
}

// With "&Oui;+-&Non" Enter and Escape both answer 2, because the second button carries both marks,
// while the letter O answers 1.
INSTANTIATE_TEST_SUITE_P(frmMessage, TouchesDeLaBoite,
    ::testing::Values(CasTouche { "-+&Ok", forms::vbKeyReturn, 1 },
        CasTouche { "-+&Ok", forms::vbKeyEscape, 1 }, CasTouche { "&Oui;+-&Non", forms::vbKeyReturn, 2 },
        CasTouche { "&Oui;+-&Non", forms::vbKeyEscape, 2 }, CasTouche { "&Oui;+-&Non", 'O', 1 },
        CasTouche { "&Oui;+-&Non", 'N', 2 }, CasTouche { "+&Oui;&Non;-&Annuler", 'A', 3 },
        CasTouche { "+&Oui;&Non;-&Annuler", forms::vbKeyReturn, 1 },
        // With no default button Enter presses the first one.
        CasTouche { "&Un;&Deux", forms::vbKeyReturn, 1 }, CasTouche { "OK", forms::vbKeyReturn, 1 }),
    vztest::NomLisible());

TEST_F(FenetreMessage, LaCaseDeFermeturePresseLeBoutonEchap)
{
    // Closing by the title bar counts as Escape: the - mark is on the second button, hence 2.
    puis([this](frmMessage& f) { pilote->fermeParCaseSysteme(f); });
    EXPECT_EQ(core::MsgBoite(QStringLiteral("?Sortir ?"), std::nullopt, QStringLiteral("&Oui;+-&Non")), 2);
}

TEST_F(FenetreMessage, SansBoutonEchapNiEchapNiLaCaseNeFermentLaBoite)
{
    puis([this](frmMessage& f) {
        pilote->touche(forms::vbKeyEscape);
        pilote->fermeParCaseSysteme(f);
        // The condition is never met, so the wait runs its full length and gives a wrongly
        // accepted key or close time to take effect before the check.
        pilote->attend([] { return false; }, 100);
        EXPECT_TRUE(f.Visible());
        // cmd counts from 0 and the answer from 1, so cmd(1) answers 2.
        pilote->clique(f.cmd(1));
    });
    EXPECT_EQ(core::MsgBoite(QStringLiteral("?Choisir"), std::nullopt, QStringLiteral("+&Un;&Deux")), 2);
}

TEST_F(FenetreMessage, UneToucheDansLesPremiersDixiemesDeSecondeEstIgnoree)
{
    // puis is not used here because it advances the clock by a second, past the protection being
    // tested.
    pilote->pendantModal([this](forms::Form& f) {
        vb::Horloge::avance(0.2);
        pilote->touche(forms::vbKeyReturn);
        pilote->touche('O');
        pilote->attend([] { return false; }, 100);
        EXPECT_TRUE(f.Visible());
        // 0.2 and 0.3 make half a second, enough for Enter to count. The earlier O must have been
        // dropped rather than delayed, or the answer would be 1.
        vb::Horloge::avance(0.3);
        pilote->touche(forms::vbKeyReturn);
    });
    EXPECT_EQ(core::MsgBoite(QStringLiteral("?Q"), std::nullopt, QStringLiteral("&Oui;+-&Non")), 2);
}

TEST_F(FenetreMessage, AideOuvreLaRubriqueEtLaBoiteResteOuverte)
{
    QList<int> rubriques;
    // Prepared apart from its display so that ouvreAide can be set before MontreMessage shows it.
    // The topic 6002 adds an Aide button after the two requested.
    forms::BoiteMessage boite
        = (core::PrepareBoite(QStringLiteral("!Texte"), std::nullopt, QStringLiteral("+&Ok;-&Annuler"), 6002));
    boite.ouvreAide = [&rubriques](int r) { rubriques.append(r); };
    puis([this](frmMessage& f) {
        ASSERT_EQ(f.cmd.Count(), 3);
        EXPECT_EQ(f.cmd(2).Caption(), QStringLiteral("Aide"));
        pilote->clique(f.cmd(2));
        pilote->touche(forms::vbKeyF1);
        EXPECT_TRUE(f.Visible());
        pilote->clique(f.cmd(0));
    });
    EXPECT_EQ(forms::MontreMessage(boite), 1);
    // One entry comes from the click, the other from F1.
    EXPECT_EQ(rubriques, QList<int>({ 6002, 6002 }));
}

TEST_F(FenetreMessage, MiseEnPageDuTexteEtDesBoutons)
{
    frmMessage& f = forms::Nouvelle<frmMessage>();
    f.Prepare((core::PrepareBoite(QStringLiteral("!#Court"), std::nullopt, QString(), 0)));
    // The leading sign picks the icon, 1 for !, 2 for i and 3 for ?, and the # after it does not
    // reach the text.
    EXPECT_EQ(f.IndexImageSel(), 1);
    EXPECT_EQ(f.lbl.Caption(), QStringLiteral("Court"));
    const double largeurSeule = f.Width();

    f.Prepare((core::PrepareBoite(
        QStringLiteral("i") + QStringLiteral("mot ").repeated(150), std::nullopt, QString(), 0)));
    EXPECT_EQ(f.IndexImageSel(), 2);
    // The 600 characters do not fit on one line: the label stops at 6000 wide, wraps and grows in
    // height.
    EXPECT_DOUBLE_EQ(f.lbl.Width(), 6000);
    EXPECT_TRUE(f.lbl.WordWrap());
    EXPECT_GT(f.lbl.Height(), 400);
    forms::Unload(f);

    frmMessage& g = forms::Nouvelle<frmMessage>();
    g.Prepare((core::PrepareBoite(QStringLiteral("?Q"), std::nullopt,
        QStringLiteral("+&Premier;&Deuxième;&Troisième;&Quatrième;-&Cinquième"), 0)));
    EXPECT_EQ(g.IndexImageSel(), 3);
    EXPECT_GT(g.Width(), largeurSeule);
    for (int n = 1; n < 5; ++n) {
        EXPECT_DOUBLE_EQ(g.cmd(n).Top(), g.cmd(0).Top());
        // The slack of 1 lets neighbours touch despite rounding; a real overlap fails.
        EXPECT_GT(g.cmd(n).Left(), g.cmd(n - 1).Left() + g.cmd(n - 1).Width() - 1);
    }
    EXPECT_LE(g.cmd(4).Left() + g.cmd(4).Width(), g.ScaleWidth());
    EXPECT_TRUE(g.cmd(0).Tag().contains(QStringLiteral("focus")));
    EXPECT_TRUE(g.cmd(4).Tag().contains(QStringLiteral("esc")));
    EXPECT_EQ(g.lbl.Caption(), QStringLiteral("Q"));
    forms::Unload(g);
}

// A short text under a long caption: the box widens so that its title bar shows the caption
// whole, and its button stays in the middle.
TEST_F(FenetreMessage, UneBoiteEstAuMoinsAussiLargeQueSaLegende)
{
    const QString legende = QStringLiteral("Copie de données (standard)");
    frmMessage& f = forms::Nouvelle<frmMessage>();
    f.Prepare((core::PrepareBoite(QStringLiteral("i#Procédure terminée."), legende, QString(), 0)));
    EXPECT_EQ(f.Caption(), legende);
    EXPECT_GE(f.Width(), LargeurLegende(legende));
    // Room of more than 400 beyond the text shows that the caption set the width.
    EXPECT_GT(f.Width(), f.lbl.Left() + f.lbl.Width() + 400);
    EXPECT_NEAR(f.cmd(0).Left() + f.cmd(0).Width() / 2, f.ScaleWidth() / 2, 2 * forms::Screen::TwipsPerPixelX);
    // Read before Unload, for comparison with the second box.
    const double largeur = f.Width();
    forms::Unload(f);

    // A caption shorter than the text leaves the box to its text.
    frmMessage& g = forms::Nouvelle<frmMessage>();
    g.Prepare((core::PrepareBoite(QStringLiteral("i#Procédure terminée."), QStringLiteral("Copie"), QString(), 0)));
    EXPECT_LT(g.Width(), largeur);
    EXPECT_GE(g.Width(), LargeurLegende(QStringLiteral("Copie")));
    forms::Unload(g);
}

TEST_F(FenetreMessage, LEsperluetteSAfficheTelleQuelle)
{
    frmMessage& f = forms::Nouvelle<frmMessage>();
    f.Prepare((core::PrepareBoite(QStringLiteral("!Dupont & Fils@Suite"), std::nullopt, QString(), 0)));
    // A lone & in a caption marks an access key, so it is doubled to be displayed; @ becomes a
    // line break.
    EXPECT_EQ(f.lbl.Caption(), QStringLiteral("Dupont && Fils\nSuite"));
    forms::Unload(f);
}

// Pictures of a box of each icon kind, for a person to look at: written when VZ_IMAGES names
// a folder.
TEST_F(FenetreMessage, ImagesDesTroisIcones)
{
    if (qEnvironmentVariable("VZ_IMAGES").isEmpty()) GTEST_SKIP() << "VZ_IMAGES n'est pas défini";
    const QString dossier = qEnvironmentVariable("VZ_IMAGES") + QStringLiteral("/dialogues");
    QDir().mkpath(dossier);
    const struct
    {
        const char* fichier;
        const char* texte;
        const char* boutons;
    } boites[] = {
        { "message-avertissement.png",
            "!#Le compte saisi est invalide.@@Un compte doit être constitué de 2 chiffres@suivis de 7 "
            "caractères alphanumériques.",
            "" },
        { "message-information.png",
            "i#Une mise à jour a été effectuée. Le logiciel va se fermer et vous pourrez ensuite le "
            "relancer.",
            "" },
        { "message-question.png", "?#Enregistrer d'abord les modifications ?", "+&Oui;&Non;-&Annuler" },
    };
    for (const auto& b : boites) {
        bool ecrit = false;
        // Capturing by reference works because the action runs before MsgBoite returns, within the
        // same turn of the loop.
        puis([&](frmMessage& f) {
            ecrit = pilote->capture(f, dossier + QLatin1Char('/') + QString::fromUtf8(b.fichier));
            pilote->touche(forms::vbKeyEscape);
        });
        core::MsgBoite(QString::fromUtf8(b.texte), std::nullopt, QString::fromUtf8(b.boutons));
        EXPECT_TRUE(ecrit) << b.fichier;
    }
}

TEST_F(FenetreMessage, UneLegendeAideDuDemandeurOuvreLAideSansFermer)
{
    int aides = 0;
    // Topic 0 adds no button of its own, so the count stays at the two requested.
    forms::BoiteMessage boite
        = (core::PrepareBoite(QStringLiteral("!Texte"), std::nullopt, QStringLiteral("+-&Ok;Aide"), 0));
    boite.ouvreAide = [&aides](int) { ++aides; };
    puis([this](frmMessage& f) {
        ASSERT_EQ(f.cmd.Count(), 2);
        pilote->clique(f.cmd(1));
        EXPECT_TRUE(f.Visible());
        // The help button now has the focus: Enter asks for the help again, Escape answers "Ok".
        pilote->touche(forms::vbKeyReturn);
        pilote->touche(forms::vbKeyEscape);
    });
    EXPECT_EQ(forms::MontreMessage(boite), 1);
    EXPECT_EQ(aides, 2);
}
