// The window "Identification Ordinateur" on a second computer while the first one runs (a
// process of its own): the identifier in use is refused and the window stays for another.

#include "tests/company/fenetres/fixture.h"

#include "company/fenetres/frmutilisateurs.h"
#include "company/poste.h"
#include "core/ini.h"
#include "platform/forms/clavier.h"

using namespace company;

namespace {

class IdentificationPostesTest : public CompanyFenetresTest
{
protected:
    void TearDown() override
    {
        installeServicesPoste(nullptr);
        CompanyFenetresTest::TearDown();
    }
};

} // namespace

TEST_F(IdentificationPostesTest, LIdentifiantDuPosteQuiTourneEstRefuseEtLaFenetreResteOuvertePourUnAutre)
{
    auto premier = autrePoste();
    ASSERT_EQ(premier->commande(QStringLiteral("init")), QStringLiteral("A"));
    ASSERT_EQ(premier->commande(QStringLiteral("enregistre POSTE1")), QStringLiteral("OK"));
    // Its link to the automation server holds the next number, under its own name.
    core::EcritIni(QStringLiteral("Réseau"), QStringLiteral("01"), QStringLiteral("COMP_POSTE1"));
    ASSERT_TRUE(PrendLettrePoste());

    bool vue = false;
    pilote->pendantModal([&](forms::Form& form) {
        auto& f = dynamic_cast<frmUtilisateurs&>(form);
        vue = true;
        // The computers only, the first one selected, as at every first display.
        ASSERT_EQ(f.ListUtil.ListCount(), 1);
        EXPECT_EQ(f.ListUtil.List(0), QStringLiteral("POSTE1"));
        EXPECT_EQ(f.ListUtil.ListIndex(), 0);
        EXPECT_EQ(f.ActiveControl(), &f.ListUtil);
        pilote->touche(forms::vbKeyReturn);
        ASSERT_EQ(pilote->messages().boites().size(), 1);
        EXPECT_EQ(pilote->messages().boites()[0].texte,
            QStringLiteral("L'identifiant \"POSTE1\" est déjà\nutilisé sur un autre poste."));
        EXPECT_EQ(pilote->messages().boites()[0].titre, QStringLiteral("Information"));
        EXPECT_EQ(pilote->fenetre(QStringLiteral("frmUtilisateurs")), &f);
        EXPECT_EQ(f.ActiveControl(), &f.ListUtil);
        pilote->clique(f.Bouton(0));
        pilote->saisit(f.Saisie, QStringLiteral("POSTE2"));
        pilote->touche(forms::vbKeyReturn);
        EXPECT_EQ(f.ListUtil.ListIndex(), 1);
        pilote->touche(forms::vbKeyReturn);
    });
    EXPECT_TRUE(ConnectePoste());
    EXPECT_TRUE(vue);
    EXPECT_EQ(pilote->messages().boites().size(), 1) << textesBoites().join(u'|').toStdString();
    EXPECT_EQ(pilote->fenetre(QStringLiteral("frmUtilisateurs")), nullptr);
    EXPECT_EQ(IdentifiantOrdinateur(), QStringLiteral("POSTE2"));
    EXPECT_EQ(core::programme().NumPoste, QStringLiteral("02"));
    EXPECT_EQ(LitLogUtil(LettrePoste()), QStringLiteral("POSTE2"));
}
