// The message box primitive: the scripted presenter of tests and the box on the screen.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "platform/forms/clavier.h"
#include "platform/forms/message.h"
#include "platform/forms/pilote.h"

using namespace forms;

namespace {

BoiteMessage question()
{
    BoiteMessage b;
    b.titre = "Création de dossier";
    b.texte = "Confirmez-vous la création d'un nouveau dossier ?";
    b.icone = IconeMessage::Question;
    b.boutons = { "&Oui", "&Non" };
    b.defaut = 1;
    b.echap = 1;
    return b;
}

TEST(MessageScript, RepondParLegendeOuParNumeroEtGardeChaqueBoite)
{
    Pilote pilote;
    pilote.messages().reponds("oui");
    pilote.messages().reponds(2);
    EXPECT_EQ(MontreMessage(question()), 1);
    EXPECT_EQ(MontreMessage(question()), 2);
    ASSERT_EQ(pilote.messages().boites().size(), 2);
    EXPECT_EQ(pilote.messages().boites()[0].titre, "Création de dossier");
    EXPECT_EQ(pilote.messages().inattendues(), 0);
}

TEST(MessageScript, UneBoiteNonPrevueEstAnnuleeEtComptee)
{
    Pilote pilote;
    EXPECT_EQ(MontreMessage(question()), 2) << "répondue comme Echap";
    BoiteMessage sansEchap = question();
    sansEchap.echap = -1;
    sansEchap.defaut = 0;
    EXPECT_EQ(MontreMessage(sansEchap), 1) << "sans bouton Echap, comme Entrée";
    EXPECT_EQ(pilote.messages().inattendues(), 2);
}

TEST(MessageScript, LAideEstAppeleeSansFermerLaBoite)
{
    Pilote pilote;
    int aide = 0;
    BoiteMessage b = question();
    b.aide = 6002;
    b.ouvreAide = [&](int id) { aide = id; };
    pilote.messages().repondsApresAide(1);
    EXPECT_EQ(MontreMessage(b), 1);
    EXPECT_EQ(aide, 6002);
}

TEST(SansAccelerateur, RetireLeEtCommercialDeLAccelerateur)
{
    EXPECT_EQ(sansAccelerateur("&Oui"), "Oui");
    EXPECT_EQ(sansAccelerateur("Pertes && profits"), "Pertes & profits");
    EXPECT_EQ(sansAccelerateur("&Valider;F2"), "Valider;F2");
}

// The box on the screen, acted on from inside its modal loop.
class MessageEcran : public ::testing::Test
{
protected:
    void SetUp() override { ancien = installePresentateur(std::make_unique<PresentateurEcran>()); }
    void TearDown() override { installePresentateur(std::move(ancien)); }
    // Runs the action once the box is up.
    static void pendant(std::function<void(QWidget*)> action)
    {
        QTimer::singleShot(0, [action] {
            QWidget* boite = QApplication::activeModalWidget();
            ASSERT_NE(boite, nullptr);
            action(boite);
        });
    }
    std::unique_ptr<PresentateurMessages> ancien;
};

TEST_F(MessageEcran, EchapEtEntreePressentLeurBouton)
{
    BoiteMessage b = question();
    b.defaut = 0;
    pendant([](QWidget*) { appuieTouche(vbKeyEscape); });
    EXPECT_EQ(MontreMessage(b), 2);
    pendant([](QWidget*) { appuieTouche(vbKeyReturn); });
    EXPECT_EQ(MontreMessage(b), 1);
}

TEST_F(MessageEcran, SansBoutonEchapEchapNeFermePas)
{
    BoiteMessage b = question();
    b.echap = -1;
    b.texte = "ligne 1\rligne 2 & suite";
    QString texte;
    pendant([&](QWidget* boite) {
        appuieTouche(vbKeyEscape);
        boite->close();
        texte = boite->findChild<QLabel*>("lbl")->text();
        // Still there: the first button ends it.
        boite->findChild<QPushButton*>("cmd0")->click();
    });
    EXPECT_EQ(MontreMessage(b), 1);
    EXPECT_EQ(texte, "ligne 1\nligne 2 & suite");
}

TEST_F(MessageEcran, LeBoutonAideNeFermePasLaBoite)
{
    BoiteMessage b = question();
    b.aide = 12;
    int aide = 0;
    b.ouvreAide = [&](int id) { aide = id; };
    pendant([](QWidget* boite) {
        for (QPushButton* p : boite->findChildren<QPushButton*>())
            if (p->text() == "Aide") p->click();
        boite->findChild<QPushButton*>("cmd1")->click();
    });
    EXPECT_EQ(MontreMessage(b), 2);
    EXPECT_EQ(aide, 12);
}

} // namespace
