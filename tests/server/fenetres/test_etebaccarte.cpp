// The window "Parametrage Etebac": the values typed come back only when accepted; leaving, by
// its button or the control box, gives back those it was given.

#include "server/fenetres/etebaccarteparametre.h"

#include "core/etat.h"
#include "core/fenetres/chainefenetre.h"
#include "core/processus.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/forms/pilote.h"

#include <gtest/gtest.h>

namespace {

// A bare form that stands for the window from which the dialog is opened.
class FrmJournal : public forms::Form
{
public:
    FrmJournal()
        : Form(QStringLiteral("FrmJournal"))
    {
    }
};

// The first two ways accept what was typed; the last two leave without it.
enum class Fin { Valider, F2, Quitter, CaseSysteme };

struct CasCarte
{
    const char* nom;
    Fin fin;
    // True when the values given at the opening must come back in place of the typed ones.
    bool garde;
};

class CarteParametre : public ::testing::TestWithParam<CasCarte>
{
protected:
    void SetUp() override
    {
        // The chain of windows is shared by the whole program, so it is reset both here and in
        // TearDown.
        core::reinitialiseChaine();
        pilote = std::make_unique<forms::Pilote>();
        journal = &forms::Nouvelle<FrmJournal>();
        journal->Show();
        forms::DoEvents();
    }
    void TearDown() override
    {
        // Read before the pilot is destroyed, since it holds the errors met during the test.
        EXPECT_TRUE(pilote->erreurs().isEmpty()) << pilote->descriptionsErreurs().join(u'\n').toStdString();
        forms::Unload(*journal);
        pilote.reset();
        core::reinitialiseChaine();
    }
    std::unique_ptr<forms::Pilote> pilote;
    FrmJournal* journal = nullptr;
    // Built with the fixture, so it is in place before SetUp runs and until TearDown has ended.
    core::Processus m_processus { core::Processus::Plateforme::Neuve };
};

TEST_P(CarteParametre, ValeursRendues)
{
    const CasCarte& c = GetParam();
    server::EtebacCarteParametre& f = forms::Nouvelle<server::EtebacCarteParametre>();
    // Must be set before ActiveForme, which returns only after the window has closed: the typing
    // and the way out happen inside this function.
    pilote->pendantModal([&](forms::Form&) {
        EXPECT_EQ(f.TextRacine.Caption(), QStringLiteral("R   0120"));
        EXPECT_EQ(f.Saisie(1).Text(), QStringLiteral("CARTE"));
        // Typed in small letters and expected back in capitals, "ABC123", when accepted.
        pilote->saisit(f.Saisie(0), QStringLiteral("abc123"));
        pilote->saisit(f.Saisie(1), QStringLiteral("nouvelle carte"));
        switch (c.fin) {
        case Fin::Valider:
            pilote->clique(f.Bouton(1));
            break;
        case Fin::F2:
            pilote->touche(forms::vbKeyF2);
            break;
        case Fin::Quitter:
            pilote->clique(f.Bouton(0));
            break;
        case Fin::CaseSysteme:
            pilote->fermeParCaseSysteme(f);
            break;
        }
    });
    // True for all four ways out, so the caller can't tell from it whether the values were
    // accepted. The blanks after "CARTE" are gone both on screen and in the value returned.
    ASSERT_TRUE(
        f.ActiveForme(journal, QStringLiteral("R   0120"), QStringLiteral("AB"), QStringLiteral("CARTE   ")));
    EXPECT_EQ(f.DonneValeurAbonne(), c.garde ? QStringLiteral("AB") : QStringLiteral("ABC123"));
    EXPECT_EQ(f.DonneValeurCarte(), c.garde ? QStringLiteral("CARTE") : QStringLiteral("NOUVELLE CARTE"));
    EXPECT_EQ(pilote->modalesBloquees(), 0);
    EXPECT_FALSE(core::ChaineOccupee());
    forms::Unload(f);
}

INSTANTIATE_TEST_SUITE_P(EtebacCarteParametre, CarteParametre,
    ::testing::Values(CasCarte { "Valider", Fin::Valider, false }, CasCarte { "F2", Fin::F2, false },
        CasCarte { "Quitter", Fin::Quitter, true }, CasCarte { "CaseSysteme", Fin::CaseSysteme, true }),
    [](const ::testing::TestParamInfo<CasCarte>& i) { return std::string(i.param.nom); });

// Runs once, outside the parameters, so GetParam must not be called here.
TEST_F(CarteParametre, AffichageReduitCacheLAbonne)
{
    server::EtebacCarteParametre& f = forms::Nouvelle<server::EtebacCarteParametre>();
    double hauteur = 0;
    // Starts at true so that the check below fails if the modal step never ran.
    bool abonneVisible = true;
    pilote->pendantModal([&](forms::Form&) {
        hauteur = f.Height();
        abonneVisible = f.Saisie(0).Visible();
        pilote->touche(forms::vbKeyF2);
    });
    ASSERT_TRUE(f.ActiveForme(journal, QStringLiteral("A   0160"), QString(), QString(), true));
    EXPECT_FALSE(abonneVisible);
    EXPECT_LT(hauteur, 1770);
    forms::Unload(f);
}

TEST_F(CarteParametre, RacineInconnueNOuvreRien)
{
    // The answer is queued first because the refusal shows a box. "R   0160" is refused although
    // "R   0120" and "A   0160" open the window.
    pilote->messages().reponds(1);
    server::EtebacCarteParametre& f = forms::Nouvelle<server::EtebacCarteParametre>();
    EXPECT_FALSE(f.ActiveForme(journal, QStringLiteral("R   0160")));
    EXPECT_EQ(pilote->fenetre(QStringLiteral("EtebacCarteParametre")), nullptr);
    forms::Unload(f);
}

} // namespace
