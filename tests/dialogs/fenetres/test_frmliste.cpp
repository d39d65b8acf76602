// The pick list: the entry chosen comes back numbered from 1; its owner deletes entries after
// the confirmation and changes the default through the check box.

#include "core/statut.h"
#include "dialogs/fenetres/frmliste.h"
#include "tests/accounts/fenetres/panneau_statut.h"

#include "core/fenetres/infobulle.h"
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

// The tooltip window as the pick list tells it: whose tooltips show, the controls under the mouse.
class BulleTest : public core::InfoBulle
{
public:
    void MenuFenetre(forms::Form* fenetre) override { fenetres << fenetre; }
    void Affiche(forms::Control& controle) override { controles << &controle; }
    QList<forms::Form*> fenetres;
    QList<forms::Control*> controles;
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

// While the pick list is open its buttons' tooltips show (the mouse over "&Suppr;F10"), and only
// its own; the main window's again once it is closed.
TEST_F(PickList, SesBoutonsMontrentLeurBulleTantQuElleEstOuverte)
{
    BulleTest bulle;
    core::installeInfoBulle(&bulle);
    frmListe& l = nouvelle({ "ABC", "DEF" });
    l.InitListe(nullptr, QStringLiteral("Sociétés"), true, false);
    pilote->pendantModal([&bulle](forms::Form& f) {
        auto& fl = dynamic_cast<frmListe&>(f);
        EXPECT_EQ(bulle.fenetres, QList<forms::Form*> { &fl });
        fl.Bouton(2).MouseMove(0, 0, 30.0, 30.0);
        EXPECT_EQ(bulle.controles, QList<forms::Control*> { &fl.Bouton(2) });
        forms::Pilote::touche(forms::vbKeyEscape);
    });
    QString choix;
    EXPECT_EQ(l.GetChoix(QStringLiteral("Sociétés"), choix), 0);
    core::installeInfoBulle(nullptr);
    ASSERT_EQ(bulle.fenetres.size(), 2);
    EXPECT_EQ(bulle.fenetres.at(1), nullptr);
}

// Activated, the pick list clears the main window's status text.
TEST_F(PickList, SonActivationEffaceLeStatut)
{
    PanneauStatutScript statut;
    core::installePanneauStatut(&statut);
    core::AfficheStatut(QStringLiteral("Avant"));
    frmListe& l = nouvelle({ "ABC", "DEF" });
    l.InitListe(nullptr, QStringLiteral("Sociétés"), true, false);
    QString vu = QStringLiteral("non vu");
    pilote->pendantModal([&vu](forms::Form&) {
        vu = core::TexteStatut();
        forms::Pilote::touche(forms::vbKeyEscape);
    });
    QString choix;
    l.GetChoix(QStringLiteral("Sociétés"), choix);
    core::installePanneauStatut(nullptr);
    EXPECT_EQ(vu, QString());
}

// Its buttons act only while it is the active window: a click that reaches "&Valider;F2" while
// the list is not in front chooses nothing and leaves it open.
TEST_F(PickList, SesBoutonsNAgissentQueFenetreActive)
{
    frmListe& l = nouvelle({});
    l.InitListe(nullptr, QStringLiteral("Sociétés"), true, false);
    forms::Load(l);
    l.Liste.AddItem(QStringLiteral("ABC"));
    l.SetListIndex(0);
    ASSERT_NE(forms::Screen::ActiveForm(), &l);
    l.Bouton_Click(1);
    EXPECT_TRUE(l.Loaded());
    l.Bouton_Click(0);
    EXPECT_TRUE(l.Loaded());
    forms::Unload(l);
}

} // namespace
