/*
 * Checks how MsgBoite turns its coded text and button list into a box, and which number it hands
 * back. Each call goes through the installed screen, where EcranScript records the box and
 * supplies the answer, so a test scripts its answers first, calls, then reads the last box. Button
 * positions in a recorded box count from 0, while the returned number counts from 1. Calls made
 * under automation or inside another box are checked for showing nothing.
 */
#include "core/etat.h"
#include "core/msgboite.h"

#include "core/ecranscript.h"
#include "core/processus.h"
#include "platform/win/chemins.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace core;

// Every box goes to a script that records it and answers as told.
class MessageBoite : public ::testing::Test
{
protected:
    void SetUp() override
    {
        programme().TitreApplication = QStringLiteral("BRENNAC - Vurezo");
        script = std::make_unique<core::EcranScript>();
    }
    // The script goes while the process owner still exists; left to member destruction,
    // m_processus, declared last, would go first.
    void TearDown() override
    {
        script.reset();
    }
    // Needs at least one recorded box, since last() on an empty list is invalid.
    const core::BoiteMessage& derniere() const { return script->boites().last(); }
    std::unique_ptr<core::EcranScript> script;
    core::Processus m_processus { core::Processus::Plateforme::Neuve };
};

// The leading ?# picks the icon and is cut from the text. In the list, + marks the default button
// and - the one for Escape, and neither mark stays in the caption: "+&Oui;-&Non" gives default 0
// and escape 1.
TEST_F(MessageBoite, RendLeNumeroDuBoutonChoisi)
{
    script->reponds(2);
    EXPECT_EQ(MsgBoite(QStringLiteral("?#Enregistrer ?"), std::nullopt, QStringLiteral("+&Oui;-&Non")), 2);
    ASSERT_EQ(script->boites().size(), 1);
    EXPECT_EQ(derniere().texte, QStringLiteral("Enregistrer ?"));
    EXPECT_EQ(derniere().icone, core::IconeMessage::Question);
    EXPECT_EQ(derniere().bips, 1);
    EXPECT_EQ(derniere().boutons, QStringList({ QStringLiteral("&Oui"), QStringLiteral("&Non") }));
    EXPECT_EQ(derniere().defaut, 0);
    EXPECT_EQ(derniere().echap, 1);
}

// An absent title (nullopt) and an empty one differ: only the first falls back on
// TitreApplication.
TEST_F(MessageBoite, SansTitreLeTitreDeLApplicationUnTitreVideResteVide)
{
    MsgBoite(QStringLiteral("i#x"));
    EXPECT_EQ(derniere().titre, QStringLiteral("BRENNAC - Vurezo"));
    MsgBoite(QStringLiteral("i#x"), QString());
    EXPECT_EQ(derniere().titre, QString());
    MsgBoite(QStringLiteral("i#x"), QStringLiteral("Aide"));
    EXPECT_EQ(derniere().titre, QStringLiteral("Aide"));
}

TEST_F(MessageBoite, SansListeUnOkQuiEstDefautEtEchap)
{
    EXPECT_EQ(MsgBoite(QStringLiteral("!#Attention")), 1);
    EXPECT_EQ(derniere().boutons, QStringList({ QStringLiteral("&Ok") }));
    EXPECT_EQ(derniere().defaut, 0);
    EXPECT_EQ(derniere().echap, 0);
}

// Both marks may sit on one button, here the second, so default and escape are both 1. The # after
// the icon character is left out here.
TEST_F(MessageBoite, EchapEtEntreeSurLeMemeBoutonNon)
{
    MsgBoite(QStringLiteral("?Sortir ?"), std::nullopt, QStringLiteral("&Oui;+-&Non"));
    EXPECT_EQ(derniere().defaut, 1);
    EXPECT_EQ(derniere().echap, 1);
}

// Help is not an answer: the script asks for it, then chooses button 2. The help number travels in
// its own field, and the button list keeps its two entries.
TEST_F(MessageBoite, UnNumeroDAideDonneLeBoutonAideEtLaRubrique)
{
    script->repondsApresAide(2);
    EXPECT_EQ(MsgBoite(QStringLiteral("?Q"), std::nullopt, QStringLiteral("+&Ok;-&Annuler"), 6002), 2);
    EXPECT_EQ(derniere().aide, 6002);
    EXPECT_EQ(derniere().boutons.size(), 2);
}

TEST_F(MessageBoite, DansLeServeurDAutomationRienSansLIndicateurDAffichage)
{
    programme().ServeurAutomation = true;
    // Nothing is shown: a question counts as answered with its default button, and its text is kept.
    EXPECT_EQ(MsgBoite(QStringLiteral("!x")), 1);
    // The default is the second button, hence 2. The @ becomes a line break in the kept text.
    EXPECT_EQ(MsgBoite(QStringLiteral("?#Continuer ?@Sûr ?"), std::nullopt, QStringLiteral("&Oui;+&Non")), 2);
    EXPECT_EQ(messages().MessageNonAffiche, QStringLiteral("Continuer ?\nSûr ?"));
    // The marks may come in either order before a caption; with no mark at all, as in the next
    // call, the first button is the answer.
    EXPECT_EQ(MsgBoite(QStringLiteral("?Q"), std::nullopt, QStringLiteral("-+&Abandonner;&Poursuivre")), 1);
    EXPECT_EQ(MsgBoite(QStringLiteral("?Q"), std::nullopt, QStringLiteral("&Un;&Deux")), 1);
    EXPECT_TRUE(script->boites().isEmpty());
    // With this flag set, boxes reach the screen again even under automation.
    messages().AffichageMessages = true;
    EXPECT_EQ(MsgBoite(QStringLiteral("!x")), 1);
    EXPECT_EQ(script->boites().size(), 1);
}

// A screen that asks for a second box while the first is open.
class EcranImbrique : public ServicesEcran
{
public:
    int MontreMessage(const BoiteMessage&) override
    {
        ++boites;
        // Only the first box asks for another, so a nested call that did get through could not
        // recurse without end.
        if (boites == 1) resultatImbrique = MsgBoite(QStringLiteral("!seconde"));
        return 1;
    }
    int boites = 0;
    int resultatImbrique = -1;
};

TEST(MessageBoiteImbriquee, UneSecondeBoitePendantLaPremiereRendZeroSansRienMontrer)
{
    core::Processus processus { core::Processus::Plateforme::Neuve };
    EcranImbrique imbrique;
    // The screen is a local object, so the previous one is put back before the test ends.
    ServicesEcran* ancien = installeEcran(&imbrique);
    EXPECT_EQ(MsgBoite(QStringLiteral("!premiere")), 1);
    EXPECT_EQ(imbrique.boites, 1);
    // Zero is no button's number, which lets a caller tell a refused box from an answer. The count
    // of 1 above shows that the nested call never reached the screen.
    EXPECT_EQ(imbrique.resultatImbrique, 0);
    EXPECT_FALSE(BoiteOuverte());
    installeEcran(ancien);
}

// A message that names a file in the program's Windows form shows the user its Linux path.
TEST_F(MessageBoite, UnCheminDuMessageSeMontreSousSaFormeLinux)
{
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    // Only the folder is created; Ste.Dat itself never exists, so the path is converted without
    // the file being there.
    QDir(dossier.path()).mkpath(QStringLiteral("SOC01"));
    const QString fichier = dossier.path() + QStringLiteral("/SOC01/Ste.Dat");
    MsgBoite(QStringLiteral("!#Le fichier ") + win::cheminWindows(fichier)
        + QStringLiteral(" est vide.@Le dossier n'est pas ouvert."));
    ASSERT_EQ(script->boites().size(), 1);
    EXPECT_EQ(derniere().texte,
        QStringLiteral("Le fichier ") + fichier + QStringLiteral(" est vide.\nLe dossier n'est pas ouvert."));
}
