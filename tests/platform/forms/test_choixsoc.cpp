// The company list written on the run time and driven by the test driver as a user would.

#include <gtest/gtest.h>

#include <QFileInfo>

#include "frmchoixsoc.h"
#include "platform/forms/pilote.h"

using namespace forms;
using exemple::frmChoixSoc;

namespace {

class ServicesFaux : public exemple::ServicesChoixSoc
{
public:
    QStringList dossiers;
    QStringList appels;
    bool ouvertureReussie = true;

    QStringList listeDossiers() override { return dossiers; }
    void fermeDossier() override { appels << "fermeDossier"; }
    bool ouvreSte(const QString& code) override
    {
        appels << "ouvreSte " + code;
        return ouvertureReussie;
    }
    bool dossierEffacer(const QString& code) override
    {
        appels << "dossierEffacer " + code;
        return true;
    }
    void quitteApplication() override { appels << "quitteApplication"; }
};

class ChoixSoc : public ::testing::Test
{
protected:
    frmChoixSoc& ouvre()
    {
        auto& f = Nouvelle<frmChoixSoc>(etat, services);
        f.Show();
        return f;
    }
    static QString entree(const char* code, const char* nom)
    {
        return QString::fromUtf8(code).leftJustified(8) + '\t' + QString::fromUtf8(nom);
    }
    Pilote pilote;
    exemple::EtatDossier etat;
    ServicesFaux services;
};

TEST_F(ChoixSoc, AuChargementLeDossierOuvertEstSelectionneEtLeBouton0Annule)
{
    services.dossiers = { entree("ALPHA", "Alpha SARL"), entree("BETA", "Bêta SA") };
    etat.CodeDossier = "BETA";
    auto& f = ouvre();
    EXPECT_EQ(f.Caption(), "Liste des dossiers");
    EXPECT_EQ(f.LstSoc.ListIndex(), 1);
    EXPECT_EQ(f.Bouton(0).Caption(), "&Annuler;Echap");
    EXPECT_EQ(f.Bouton(0).widget()->property("text").toString(), "&Annuler")
        << "le bouton ne montre que le texte avant ;";
}

TEST_F(ChoixSoc, SansDossierEntreeDemandeDEnCreerUn)
{
    auto& f = ouvre();
    EXPECT_EQ(f.Bouton(0).Caption(), "&Quitter;Echap");
    pilote.focus(f.LstSoc);
    pilote.touche(vbKeyReturn);
    ASSERT_EQ(pilote.messages().boites().size(), 1);
    const BoiteMessage& b = pilote.messages().boites().first();
    EXPECT_EQ(b.texte, "Vous devez créer au moins une société !");
    EXPECT_EQ(b.titre, "Sociétés");
    EXPECT_EQ(b.icone, IconeMessage::Avertissement);
    EXPECT_EQ(b.bips, 1);
    EXPECT_TRUE(f.Loaded());
}

TEST_F(ChoixSoc, UnDoubleClicOuvreLeDossierEtFermeLaFenetre)
{
    services.dossiers = { entree("ALPHA", "Alpha SARL") };
    auto& f = ouvre();
    pilote.doubleClique(f.LstSoc);
    EXPECT_EQ(services.appels, QStringList({ "ouvreSte ALPHA" }));
    EXPECT_EQ(etat.CodeDossier, "ALPHA");
    EXPECT_EQ(pilote.fenetre("frmChoixSoc"), nullptr);
}

TEST_F(ChoixSoc, UneOuvertureRateeLaisseLaFenetreSansDossier)
{
    services.dossiers = { entree("ALPHA", "Alpha SARL") };
    services.ouvertureReussie = false;
    etat.CodeDossier = "ALPHA";
    auto& f = ouvre();
    pilote.clique(f.Bouton(1));
    EXPECT_EQ(services.appels, QStringList({ "fermeDossier", "ouvreSte ALPHA" }));
    EXPECT_TRUE(etat.CodeDossier.isEmpty());
    EXPECT_TRUE(f.Loaded());
    pilote.touche(vbKeyEscape);
    EXPECT_EQ(services.appels.last(), "quitteApplication")
        << "sans dossier ouvert, le bouton 0 termine le programme";
}

TEST_F(ChoixSoc, LaCaseSystemeAgitCommeLeBouton0)
{
    services.dossiers = { entree("ALPHA", "Alpha SARL") };
    etat.CodeDossier = "ALPHA";
    auto& f = ouvre();
    pilote.fermeParCaseSysteme(f);
    EXPECT_TRUE(pilote.attendFermeture("frmChoixSoc"));
    EXPECT_EQ(etat.CodeDossier, "ALPHA");
}

TEST_F(ChoixSoc, SupprimerLeDernierSelectionneLeNouveauDernier)
{
    services.dossiers = { entree("ALPHA", "Alpha SARL"), entree("BETA", "Bêta SA") };
    auto& f = ouvre();
    f.LstSoc.ListIndex(1);
    pilote.messages().reponds("Supprimer");
    pilote.focus(f.LstSoc);
    pilote.touche(vbKeyDelete, vbCtrlMask);
    ASSERT_EQ(pilote.messages().boites().size(), 1);
    EXPECT_EQ(pilote.messages().boites().first().texte, "Confirmez la suppression du\rdossier \"Bêta SA\"");
    EXPECT_EQ(services.appels, QStringList({ "dossierEffacer BETA" }));
    EXPECT_EQ(f.LstSoc.ListCount(), 1);
    EXPECT_EQ(f.LstSoc.ListIndex(), 0);
}

TEST_F(ChoixSoc, CreerPuisNonNeFaitRien)
{
    auto& f = ouvre();
    pilote.messages().reponds("Non");
    pilote.envoie("%c");
    ASSERT_EQ(pilote.messages().boites().size(), 1);
    EXPECT_EQ(pilote.messages().boites().first().boutons, QStringList({ "&Oui", "&Non" }));
    EXPECT_EQ(pilote.messages().boites().first().defaut, 1);
    EXPECT_TRUE(services.appels.isEmpty());
    EXPECT_EQ(Screen::ActiveControl(), &f.LstSoc);
    EXPECT_EQ(
        etat.statut, "Pour sélectionner un dossier : Barre Espace + Entrée ou double click sur le dossier");
}

// Writes frmChoixSoc.png beside the test program, for a person to look at.
TEST_F(ChoixSoc, Capture)
{
    services.dossiers = { entree("ALPHA", "Alpha SARL"), entree("BETA", "Bêta SA"),
        entree("DEMO", "Société de démonstration") };
    auto& f = ouvre();
    const QString chemin = qEnvironmentVariable("VZ_TEST_BIN", ".") + "/frmChoixSoc.png";
    ASSERT_TRUE(pilote.capture(f, chemin));
    EXPECT_GT(QFileInfo(chemin).size(), 1000);
}

} // namespace
