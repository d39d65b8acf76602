// The pick list: the entry chosen comes back numbered from 1; its owner deletes entries after
// the confirmation and changes the default through the check box.

#include "dialogs/fenetres/frmliste.h"

#include "core/processus.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/forms/pilote.h"

#include <gtest/gtest.h>

using namespace dialogs;

namespace {

class ProprietaireTest : public ProprietaireChoixListe
{
public:
    void FromListe(int action, int index) override { appels << QPair<int, int>(action, index); }
    QList<QPair<int, int>> appels;
};

class PickList : public ::testing::Test
{
protected:
    void SetUp() override { pilote = std::make_unique<forms::Pilote>(); }
    void TearDown() override { pilote.reset(); }
    frmListe& nouvelle(const QStringList& items)
    {
        frmListe& l = forms::Nouvelle<frmListe>();
        for (const QString& i : items)
            l.AddListe(i);
        return l;
    }
    std::unique_ptr<forms::Pilote> pilote;
    core::Processus m_processus { core::Processus::Plateforme::Neuve };
};

TEST_F(PickList, UneListeVideRendZeroSansRienMontrer)
{
    frmListe& l = forms::Nouvelle<frmListe>();
    QString choix = QStringLiteral("avant");
    EXPECT_EQ(l.GetChoix(QStringLiteral("Sociétés"), choix), 0);
    EXPECT_EQ(choix, QString());
    EXPECT_FALSE(l.Loaded());
}

TEST_F(PickList, LaTroisiemeEntreeRendTroisEtSonTexte)
{
    frmListe& l = nouvelle({ "ABC", "DEF", "GHI", "JKL" });
    pilote->pendantModal([this](forms::Form& f) {
        auto& fl = dynamic_cast<frmListe&>(f);
        EXPECT_EQ(fl.Caption(), QStringLiteral("Sociétés"));
        EXPECT_FALSE(fl.Bouton(2).Visible());
        EXPECT_FALSE(fl.Coche.Visible());
        fl.SetListIndex(2);
        pilote->touche(forms::vbKeyReturn);
    });
    QString choix;
    EXPECT_EQ(l.GetChoix(QStringLiteral("Sociétés"), choix), 3);
    EXPECT_EQ(choix, QStringLiteral("GHI"));
}

// Ctrl+Suppr asks first; "&Non" keeps the entry, "&Oui" has the owner delete it; the last one
// deleted closes the list, which then chose nothing.
TEST_F(PickList, SupprimerDemandeDAbordEtLaDerniereFermeLaListe)
{
    ProprietaireTest proprietaire;
    frmListe& l = nouvelle({ "ABC", "DEF" });
    l.InitListe(&proprietaire, QStringLiteral("Utilisateurs"), true, false);
    pilote->messages().reponds(2);
    pilote->messages().reponds(1);
    pilote->messages().reponds(1);
    pilote->messages().reponds(1);
    pilote->pendantModal([this](forms::Form& f) {
        auto& fl = dynamic_cast<frmListe&>(f);
        EXPECT_TRUE(fl.Bouton(2).Visible());
        fl.SetListIndex(1);
        pilote->touche(forms::vbKeyDelete, forms::vbCtrlMask);
        EXPECT_EQ(fl.Liste.ListCount(), 2) << "\"&Non\" keeps it";
        pilote->touche(forms::vbKeyDelete, forms::vbCtrlMask);
        EXPECT_EQ(fl.Liste.ListCount(), 1);
        EXPECT_EQ(fl.Liste.List(0), QStringLiteral("ABC"));
        pilote->touche(forms::vbKeyF10);
    });
    QString choix;
    EXPECT_EQ(l.GetChoix(QStringLiteral("Utilisateurs"), choix), 0);
    ASSERT_GE(pilote->messages().boites().size(), 1);
    EXPECT_EQ(pilote->messages().boites().first().texte, QStringLiteral("Confirmez-vous la suppression ?"));
    EXPECT_EQ(pilote->messages().boites().first().titre, QStringLiteral("Suppression"));
    EXPECT_EQ(proprietaire.appels, (QList<QPair<int, int>> { { 9, 1 }, { 9, 0 } }));
}

// The check box shows whether the selected entry is the default (-1 counts as the first); ticked
// on another entry it makes it the default; it cannot be unticked.
TEST_F(PickList, LaCaseFaitDeLEntreeChoisieLaParDefaut)
{
    ProprietaireTest proprietaire;
    frmListe& l = nouvelle({ "ABC", "DEF", "GHI" });
    l.InitListe(&proprietaire, QStringLiteral("Sociétés"), false, true, QStringLiteral("Par &défaut"), -1);
    pilote->pendantModal([this](forms::Form& f) {
        auto& fl = dynamic_cast<frmListe&>(f);
        EXPECT_TRUE(fl.Coche.Visible());
        EXPECT_EQ(fl.Coche.Caption(), QStringLiteral("Par &défaut"));
        EXPECT_EQ(fl.Coche.Value(), 1) << "the first entry is the default";
        fl.Liste.ListIndex(2);
        fl.Liste.Click();
        EXPECT_EQ(fl.Coche.Value(), 0);
        pilote->clique(fl.Coche);
        EXPECT_EQ(fl.Coche.Value(), 1);
        pilote->clique(fl.Coche);
        EXPECT_EQ(fl.Coche.Value(), 1) << "unticking ticks again";
        pilote->touche(forms::vbKeyEscape);
    });
    QString choix;
    EXPECT_EQ(l.GetChoix(QStringLiteral("Sociétés"), choix), 0);
    EXPECT_EQ(proprietaire.appels, (QList<QPair<int, int>> { { 11, 2 } }));
}

} // namespace
