#include "core/etat.h"
#include "core/saisies.h"
#include "core/statut.h"

#include "platform/forms/controles.h"
#include "platform/forms/execution.h"
#include "platform/forms/pilote.h"
#include "platform/qorctl/controles.h"
#include "platform/qorctl/stdsais.h"
#include "platform/vb/convention.h"

#include "tests/support/noms.h"
#include <gtest/gtest.h>

using namespace core;

struct CasMessage
{
    int type;
    const char* format;
    const char* message;
    friend void PrintTo(const CasMessage& c, std::ostream* os) { *os << c.type << " " << c.format; }
};
class MessagesDeRefus : public ::testing::TestWithParam<CasMessage>
{
protected:
    void SetUp() override { vb::reinitialiseConvention(); }
};
TEST_P(MessagesDeRefus, SelonLeTypeEtLeFormat)
{
    EXPECT_EQ(MessageControleSaisie(GetParam().type, QString::fromUtf8(GetParam().format)),
        QString::fromUtf8(GetParam().message));
}
INSTANTIATE_TEST_SUITE_P(ControleSaisie, MessagesDeRefus,
    ::testing::Values(
        CasMessage { 1, "5.2", "!#Vous devez saisir une valeur@comprise entre -99 999,99 et 99 999,99" },
        CasMessage { 1, "<100;>0;3.0", "!#Vous devez saisir une valeur@comprise entre 0 et 100" },
        CasMessage { 1, "",
            "!#Vous devez saisir une valeur@comprise entre -100 000 000 000 000 et 100 000 000 000 000" },
        CasMessage { 1, ">-5;2.1", "!#Vous devez saisir une valeur@comprise entre -5,0 et 99,9" },
        CasMessage { 2, "", "!#La date saisie est invalide !" },
        CasMessage { 5, "", "!#L'heure n'est pas valide !" },
        CasMessage { 6, "", "!#La durée n'est pas valide !" }, CasMessage { 3, "x", "" },
        CasMessage { 4, "",
            "!#Le compte saisi est invalide.@@Un compte doit être constitué de 2 chiffres@suivis de 7 "
            "caractères "
            "alphanumériques." },
        CasMessage { 4, "401;411;R",
            "!#Le compte saisi est invalide.@@Un compte doit être constitué de 2 chiffres@suivis de 7 "
            "caractères "
            "alphanumériques.@@Le compte attendu ici doit être de@racine 401 ou 411." },
        CasMessage { 4, "F;401",
            "!#Le compte saisi est invalide.@@Un compte doit être constitué de 2 chiffres@suivis de 7 "
            "caractères "
            "alphanumériques.@@Le compte attendu ici doit être de@racine 401." },
        CasMessage { 4, "401;411;512",
            "!#Le compte saisi est invalide.@@Un compte doit être constitué de 2 chiffres@suivis de 7 "
            "caractères "
            "alphanumériques.@@Le compte attendu ici doit être de@racine 401, 411 ou 512." }),
    vztest::NomLisible());

TEST(ContexteAide, TableDesFenetresPartagees)
{
    EXPECT_EQ(ContexteAide(1), 5011);
    EXPECT_EQ(ContexteAide(20), 6002);
    EXPECT_EQ(ContexteAide(21), 6059);
    EXPECT_EQ(ContexteAide(2), 0);
    EXPECT_EQ(ContexteAide(99), 0);
}

namespace {
class VisionneurEspion : public VisionneurAide
{
public:
    bool afficheRubrique(const QString& fichier, long rubrique) override
    {
        appels.append(QStringLiteral("rubrique %1 %2").arg(fichier).arg(rubrique));
        return rubriqueReussit;
    }
    bool afficheSommaire(const QString& fichier) override
    {
        appels.append(QStringLiteral("sommaire ") + fichier);
        return sommaireReussit;
    }
    bool lanceProgramme(const QString& programme, const QString& arguments) override
    {
        appels.append(QStringLiteral("programme ") + programme + arguments);
        return programmeReussit;
    }
    QStringList appels;
    bool rubriqueReussit = true;
    bool sommaireReussit = true;
    bool programmeReussit = true;
};

class PanneauCompteur : public PanneauStatut
{
public:
    QString texte() const override { return m_texte; }
    void montre(const QString& t) override
    {
        m_texte = t;
        ++affichages;
        historique.append(t);
    }
    QString m_texte;
    int affichages = 0;
    QStringList historique;
};

class FenetreAide : public forms::Form
{
public:
    FenetreAide()
        : Form(QStringLiteral("FenetreAide"))
    {
    }
};
} // namespace

class Aide : public ::testing::Test
{
protected:
    void SetUp() override
    {
        reinitialiseEtat();
        programme().RepProgramme = QStringLiteral("C:\\Vurezo");
        programme().RepDonnees = QStringLiteral("C:\\Donnees\\");
        installeVisionneurAide(&visionneur);
        installePanneauStatut(&panneau);
        panneau.m_texte = QStringLiteral("Prêt");
    }
    void TearDown() override
    {
        installeVisionneurAide(nullptr);
        installePanneauStatut(nullptr);
        reinitialiseEtat();
    }
    forms::Pilote pilote;
    VisionneurEspion visionneur;
    PanneauCompteur panneau;
    FenetreAide fenetre;
};

TEST_F(Aide, LaRubriqueDonneeSinonCelleDeLaFenetre)
{
    programme().FichierAide = QStringLiteral("Vurezo.chm");
    fenetre.HelpContextID(6034);
    AideContexte(&fenetre, 6002);
    AideContexte(&fenetre);
    EXPECT_EQ(visionneur.appels,
        QStringList({ QStringLiteral("rubrique C:\\Vurezo\\Vurezo.chm 6002"),
            QStringLiteral("rubrique C:\\Vurezo\\Vurezo.chm 6034") }));
    EXPECT_EQ(panneau.historique,
        QStringList({ QStringLiteral("Aide ..."), QStringLiteral("Prêt"), QStringLiteral("Aide ..."),
            QStringLiteral("Prêt") }));
    EXPECT_TRUE(pilote.messages().boites().isEmpty());
}

TEST_F(Aide, SansRubriqueOuRubriqueIntrouvableLeSommaire)
{
    programme().FichierAide = QStringLiteral("Vurezo.chm");
    AideContexte(&fenetre);
    visionneur.rubriqueReussit = false;
    AideRubrique(6002);
    EXPECT_EQ(visionneur.appels,
        QStringList({ QStringLiteral("sommaire C:\\Vurezo\\Vurezo.chm"),
            QStringLiteral("rubrique C:\\Vurezo\\Vurezo.chm 6002"),
            QStringLiteral("sommaire C:\\Vurezo\\Vurezo.chm") }));
}

TEST_F(Aide, SansFichierDAideLeProgrammeDAide)
{
    AideRubrique(6002);
    AideContexte(&fenetre);
    EXPECT_EQ(visionneur.appels,
        QStringList(
            { QStringLiteral("programme C:\\Vurezo\\VUREZOHlp.Exe /D:\"C:\\Donnees\\VUREZO\" /P:6002"),
                QStringLiteral("programme C:\\Vurezo\\VUREZOHlp.Exe /D:\"C:\\Donnees\\VUREZO\"") }));
}

TEST_F(Aide, UnEchecLeDitSousLeTitreAide)
{
    programme().FichierAide = QStringLiteral("Vurezo.chm");
    visionneur.sommaireReussit = false;
    AideContexte(&fenetre);
    ASSERT_EQ(pilote.messages().boites().size(), 1);
    EXPECT_EQ(pilote.messages().boites().first().titre, QStringLiteral("Aide"));
    EXPECT_EQ(
        pilote.messages().boites().first().texte, QStringLiteral("Impossible d'ouvrir le fichier d'aide."));
    EXPECT_EQ(pilote.messages().boites().first().icone, forms::IconeMessage::Information);
    EXPECT_EQ(panneau.texte(), QStringLiteral("Prêt"));
}

TEST_F(Aide, SansFenetreRienNeSOuvre)
{
    AideContexte(nullptr, 6002);
    EXPECT_TRUE(visionneur.appels.isEmpty());
    EXPECT_TRUE(pilote.messages().boites().isEmpty());
}

TEST_F(Aide, LeTexteDEtatDejaAfficheNEstPasRepeint)
{
    AfficheStatut(QStringLiteral("Prêt"));
    EXPECT_EQ(panneau.affichages, 0);
    AfficheStatut(QStringLiteral("Calcul"));
    EXPECT_EQ(panneau.affichages, 1);
    programme().ServeurAutomation = true;
    AfficheStatut(QStringLiteral("Serveur"));
    EXPECT_EQ(panneau.texte(), QStringLiteral("Calcul"));
}

namespace {
class FenetreSaisies : public forms::Form
{
public:
    FenetreSaisies()
        : Form(QStringLiteral("FenetreSaisies"))
    {
    }
    qorctl::StdSais Code { this, QStringLiteral("Code") };
    qorctl::StdSais Montant { this, QStringLiteral("Montant") };
    qorctl::StdCoche Actif { this, QStringLiteral("Actif") };
    forms::TextBox Notes { this, QStringLiteral("Notes") };
    forms::CommandButton Valider { this, QStringLiteral("Valider") };

protected:
    void Construit() override
    {
        Code.Move(120, 120, 1500, 300);
        Montant.Move(120, 540, 1500, 300);
        Montant.TypeChamp(ChampNombre);
        Montant.Format(QStringLiteral("5.2"));
        Actif.Move(120, 960, 1500, 300);
        Notes.Move(120, 1380, 1500, 300);
        Valider.Move(120, 1800, 1500, 300);
    }
};
} // namespace

class Saisies : public ::testing::Test
{
protected:
    void SetUp() override { vb::reinitialiseConvention(); }
    forms::Pilote pilote;
};

TEST_F(Saisies, ControleSaisieNeParleQueDesChampsDeSaisie)
{
    FenetreSaisies& f = forms::Nouvelle<FenetreSaisies>();
    f.Show();
    EXPECT_EQ(ControleSaisie(f.Montant),
        QStringLiteral("!#Vous devez saisir une valeur@comprise entre -99 999,99 et 99 999,99"));
    EXPECT_EQ(ControleSaisie(f.Notes), QString());
}

TEST_F(Saisies, VideEtActiveLesSaisiesDeLaFenetre)
{
    FenetreSaisies& f = forms::Nouvelle<FenetreSaisies>();
    f.Show();
    f.Code.Text(QStringLiteral("ABC"));
    f.Montant.ValeurNum(12.5);
    f.Actif.Valeur(1);
    f.Notes.Text(QStringLiteral("note"));
    VideSaisies(f);
    EXPECT_EQ(f.Code.Text(), QString());
    EXPECT_EQ(f.Montant.ValeurNum(), 0);
    EXPECT_EQ(f.Actif.Valeur(), 0);
    EXPECT_EQ(f.Notes.Text(), QString());

    ActiveSaisies(f, f.Code, f.Valider);
    EXPECT_TRUE(f.Code.Enabled());
    EXPECT_FALSE(f.Montant.Enabled());
    EXPECT_FALSE(f.Actif.Enabled());
    EXPECT_FALSE(f.Notes.Enabled());
    EXPECT_TRUE(f.Valider.Enabled());
    f.Code.Text(QStringLiteral("ABC"));
    ActiveSaisies(f, f.Code, f.Notes);
    EXPECT_TRUE(f.Montant.Enabled());
    EXPECT_TRUE(f.Notes.Enabled());
}

TEST_F(Saisies, DonneFocusLaisseUnChampCacheEtMsgErreurSaisieRendLeFocus)
{
    FenetreSaisies& f = forms::Nouvelle<FenetreSaisies>();
    f.Show();
    f.Montant.Visible(false);
    DonneFocus(f.Montant);
    f.Montant.Visible(true);
    DonneFocus(f.Notes);
    QString texte;
    MsgErreurSaisie(f.Code, texte);
    EXPECT_EQ(f.ActiveControl(), &f.Code);
    ASSERT_EQ(pilote.messages().boites().size(), 1);
    EXPECT_EQ(pilote.messages().boites().first().titre, QStringLiteral("Erreur de saisie"));
    EXPECT_TRUE(texte.startsWith(QStringLiteral("!#")));
    QString propre = QStringLiteral("!#Code inconnu.");
    MsgErreurSaisie(f.Code, propre);
    EXPECT_EQ(pilote.messages().boites().last().texte, QStringLiteral("Code inconnu."));
}
