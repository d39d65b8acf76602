/*
 * Drives the memo window through SaisieMemo, which blocks while the modal window is open and
 * returns the resulting text. Each test first gives the Pilote a script; it runs inside that
 * blocked call, looks at the window and has to close it, or the call would not come back. What the
 * script sees is kept in captured locals and checked once the call has returned. The fixture
 * provides a shown form as the active caller and resets the window chain before and after each
 * test, so that no test inherits another's chain.
 */
#include "dialogs/fenetres/frmmemo.h"

#include "core/fenetres/chainefenetre.h"
#include "core/etat.h"
#include "core/processus.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/forms/pilote.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace dialogs;

namespace {

// The caller of the memo: the active window, whose child the memo is in the chain.
class FrmFiche : public forms::Form
{
public:
    FrmFiche()
        : Form(QStringLiteral("FrmFiche"))
    {
    }
};

enum class Fin { Valider, F2, Quitter, Echap, CaseSysteme };

struct CasMemo
{
    const char* nom;
    Fin fin;
    // True when the caller must get its original text back, the edit being dropped.
    bool garde;
};

class SaisieDuMemo : public ::testing::TestWithParam<CasMemo>
{
protected:
    void SetUp() override
    {
        core::reinitialiseChaine();
        pilote = std::make_unique<forms::Pilote>();
        fiche = &forms::Nouvelle<FrmFiche>();
        fiche->Show();
        forms::DoEvents();
        // Stops the test at once if the caller is not in front, since the tests rely on the memo
        // being opened over an active window.
        ASSERT_EQ(forms::Screen::ActiveForm(), fiche);
    }
    void TearDown() override
    {
        // Errors are read before the Pilote is destroyed, and make any test of this fixture fail
        // even if its own checks passed.
        EXPECT_TRUE(pilote->erreurs().isEmpty()) << pilote->descriptionsErreurs().join(u'\n').toStdString();
        forms::Unload(*fiche);
        pilote.reset();
        core::reinitialiseChaine();
    }
    std::unique_ptr<forms::Pilote> pilote;
    FrmFiche* fiche = nullptr;
    core::Processus m_processus { core::Processus::Plateforme::Neuve };
};

} // namespace

TEST_P(SaisieDuMemo, RendLeTexteModifieSeulementQuandOnValide)
{
    const CasMemo& c = GetParam();
    bool chainee = false;
    pilote->pendantModal([&](forms::Form& f) {
        auto& memo = static_cast<frmMemo&>(f);
        // Being in the chain can only be observed while the memo is open; after the call the chain
        // must be free again.
        chainee = core::EstDansChaine(f);
        EXPECT_EQ(memo.txtMemo.Text(), QStringLiteral("Livraison le mardi"));
        pilote->saisit(memo.txtMemo, QStringLiteral("Livraison le jeudi & Cie"));
        switch (c.fin) {
        case Fin::Valider:
            pilote->clique(memo.Bouton(1));
            break;
        case Fin::F2:
            pilote->touche(forms::vbKeyF2);
            break;
        case Fin::Quitter:
            pilote->clique(memo.Bouton(0));
            break;
        case Fin::Echap:
            pilote->touche(forms::vbKeyEscape);
            break;
        case Fin::CaseSysteme:
            pilote->fermeParCaseSysteme(memo);
            break;
        }
    });
    EXPECT_EQ(SaisieMemo(QStringLiteral("Livraison le mardi")),
        c.garde ? QStringLiteral("Livraison le mardi") : QStringLiteral("Livraison le jeudi & Cie"));
    EXPECT_EQ(pilote->modalesBloquees(), 0);
    EXPECT_TRUE(chainee);
    // The caller must be usable again and the memo form gone, whichever way the window was left.
    EXPECT_TRUE(fiche->Enabled());
    EXPECT_EQ(pilote->fenetre(QStringLiteral("frmMemo")), nullptr);
    EXPECT_FALSE(core::ChaineOccupee());
}

INSTANTIATE_TEST_SUITE_P(frmMemo, SaisieDuMemo,
    ::testing::Values(CasMemo { "Valider", Fin::Valider, false }, CasMemo { "F2", Fin::F2, false },
        CasMemo { "Quitter", Fin::Quitter, true }, CasMemo { "Echap", Fin::Echap, true },
        CasMemo { "CaseSysteme", Fin::CaseSysteme, true }),
    [](const ::testing::TestParamInfo<CasMemo>& i) { return std::string(i.param.nom); });

// Runs without a parameter although the fixture is parameterised: neither SetUp nor this body
// calls GetParam, which needs one.
TEST_F(SaisieDuMemo, ValiderSansRienChangerRendLeTexteTelQuel)
{
    QString titre;
    int aide = -1;
    pilote->pendantModal([&](forms::Form& f) {
        titre = f.Caption();
        aide = f.HelpContextID();
        pilote->touche(forms::vbKeyF2);
    });
    EXPECT_EQ(SaisieMemo(QStringLiteral("Ligne 1\r\nLigne 2"), QStringLiteral("Note du compte 401000"), 6002),
        QStringLiteral("Ligne 1\r\nLigne 2"));
    EXPECT_EQ(titre, QStringLiteral("Note du compte 401000"));
    EXPECT_EQ(aide, 6002);
}

TEST_F(SaisieDuMemo, UnTitreVideGardeCommentaires)
{
    QString titre;
    pilote->pendantModal([&](forms::Form& f) {
        titre = f.Caption();
        pilote->touche(forms::vbKeyEscape);
    });
    // Passing an empty title leaves the window's own caption in place, and an empty memo left with
    // Escape comes back empty.
    EXPECT_EQ(SaisieMemo(QString(), QString()), QString());
    EXPECT_EQ(titre, QStringLiteral("Commentaires"));
}

// The picture of the memo window on a customer's note, for a person to look at: written when
// VZ_IMAGES names the pictures' folder.
TEST_F(SaisieDuMemo, Image)
{
    const QString racine = qEnvironmentVariable("VZ_IMAGES");
    if (racine.isEmpty()) GTEST_SKIP() << "VZ_IMAGES n'est pas défini";
    const QString dossier = racine + QStringLiteral("/dialogues");
    QDir().mkpath(dossier);
    bool ecrite = false;
    pilote->pendantModal([&](forms::Form& f) {
        ecrite = pilote->capture(f, dossier + QStringLiteral("/memo.png"));
        // The capture needs the window open, so Escape comes after it and lets SaisieMemo return.
        pilote->touche(forms::vbKeyEscape);
    });
    SaisieMemo(QStringLiteral("Livraison le mardi avant 9 heures.\r\nRègle à 30 jours fin de mois par virement."),
        QStringLiteral("Note du compte 411DUPONT"));
    EXPECT_TRUE(ecrite);
}
