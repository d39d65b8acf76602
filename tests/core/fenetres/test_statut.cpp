/*
 * Exercises the help commands, the status text and the helpers for entry fields, with test doubles
 * in place of the real help viewer and status panel. The Aide fixture installs a recording viewer
 * and a counting panel, so a test calls a help routine and then reads which viewer calls were
 * made, in which order, and what the panel displayed meanwhile. One test swaps in the book viewer
 * and runs it on pages written to a temporary folder. The Saisies tests work on a real window with
 * mixed controls, and message boxes are read back through the pilot.
 */
#include "core/etat.h"
#include "core/fenetres/saisies.h"
#include "core/fenetres/statut.h"

#include "core/processus.h"
#include "platform/aide/visionneur.h"
#include "platform/forms/controles.h"
#include "platform/forms/execution.h"
#include "platform/forms/pilote.h"
#include "platform/qorctl/controles.h"
#include "platform/qorctl/stdsais.h"
#include "platform/vb/convention.h"
#include "platform/win/chemins.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace core;

namespace {
// Each call becomes one line in appels and returns the matching flag, so a test can make one way
// of opening help fail and watch which one is tried next.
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
        // Program and arguments are joined with nothing between them, so the space before /D: in
        // the expected lines has to come from the strings received.
        appels.append(QStringLiteral("programme ") + programme + arguments);
        return programmeReussit;
    }
    QStringList appels;
    bool rubriqueReussit = true;
    bool sommaireReussit = true;
    bool programmeReussit = true;
};

// texte gives back the last text shown, as a real panel would, which is what lets the status
// routine notice a repeat. historique keeps the order of the texts, including those replaced at
// once.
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
        // One folder is given without a closing backslash and the other with one; the expected
        // paths have exactly one separator in both cases.
        programme().RepProgramme = QStringLiteral("C:\\Vurezo");
        programme().RepDonnees = QStringLiteral("C:\\Donnees\\");
        installeVisionneurAide(&visionneur);
        installePanneauStatut(&panneau);
        // The text is set directly instead of through montre, so the count and the history start
        // empty.
        panneau.m_texte = QStringLiteral("Prêt");
    }
    void TearDown() override
    {
        // The viewer and the panel are members of the fixture, so the installed pointers are
        // withdrawn before those objects are destroyed.
        installeVisionneurAide(nullptr);
        installePanneauStatut(nullptr);
    }
    forms::Pilote pilote;
    VisionneurEspion visionneur;
    PanneauCompteur panneau;
    FenetreAide fenetre;
    core::Processus m_processus { core::Processus::Plateforme::Neuve };
};

// The topic passed, 6002, wins over the window's own 6034, which serves only when none is passed.
// Each call shows the help text in the panel and then puts back the text found there.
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

// With no topic at all the contents are opened directly. With a topic that fails, the contents
// come second, which gives the last two lines of the list.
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

// With FichierAide left unset, a separate program is launched with the data path in quotes. The
// /P: argument appears only when there is a topic.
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
    // The earlier status text returns even when opening the help fails.
    EXPECT_EQ(panneau.texte(), QStringLiteral("Prêt"));
}

// The help file is the table of contents of a book of pages beside the program: F1 shows the page
// of the window's topic in the help window, and a topic no page answers shows the contents, never
// the error box.
TEST_F(Aide, LeLivreMontreLaPageDeLaRubriqueSinonLeSommaire)
{
    QTemporaryDir programmeDossier;
    ASSERT_TRUE(programmeDossier.isValid());
    ASSERT_TRUE(QDir(programmeDossier.path()).mkdir(QStringLiteral("aide")));
    // A failed assertion leaves only this lambda, not the test, and GoogleTest requires the
    // enclosing function to return void.
    const auto ecrit = [&](const QString& nom, const QString& html) {
        QFile f(programmeDossier.filePath(QStringLiteral("aide/") + nom));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(html.toUtf8());
    };
    ecrit(QStringLiteral("index.html"),
        QStringLiteral("<html><head><title>Aide de Vurezo</title></head></html>"));
    // The number in the rubriques meta tag ties this page to topic 25; the contents page carries
    // none.
    ecrit(QStringLiteral("saisie.html"),
        QStringLiteral(
            "<html><head><meta name=\"rubriques\" content=\"25\"><title>Saisie</title></head></html>"));
    programme().RepProgramme = win::cheminWindows(programmeDossier.path());
    programme().FichierAide = QStringLiteral("aide\\index.html");
    VisionneurLivreAide livre;
    installeVisionneurAide(&livre);

    fenetre.HelpContextID(25);
    AideContexte(&fenetre);
    ASSERT_NE(aide::fenetreAide(), nullptr);
    EXPECT_EQ(aide::fenetreAide()->windowTitle(), QStringLiteral("Aide - Saisie"));
    // Topic 6002 is on neither page, so the title becomes that of the contents page and no box
    // appears.
    AideContexte(&fenetre, 6002);
    EXPECT_EQ(aide::fenetreAide()->windowTitle(), QStringLiteral("Aide - Aide de Vurezo"));
    EXPECT_TRUE(pilote.messages().boites().isEmpty());
    // The help window is deleted here so that the case of the absent book starts without one.
    delete aide::fenetreAide();

    // Without the book, the box says so.
    programme().FichierAide = QStringLiteral("aide\\absent.html");
    AideContexte(&fenetre);
    ASSERT_EQ(pilote.messages().boites().size(), 1);
    EXPECT_EQ(
        pilote.messages().boites().first().texte, QStringLiteral("Impossible d'ouvrir le fichier d'aide."));
}

// Without a window nothing happens, even though a topic is passed: no viewer call and no message.
TEST_F(Aide, SansFenetreRienNeSOuvre)
{
    AideContexte(nullptr, 6002);
    EXPECT_TRUE(visionneur.appels.isEmpty());
    EXPECT_TRUE(pilote.messages().boites().isEmpty());
}

// The panel already holds the first text, so it is not painted again. Once ServeurAutomation is
// on, a new text is dropped and "Calcul" stays.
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
// Two StdSais, a check box, a plain text box and a button, so that each helper meets controls it
// must treat differently.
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
        // Format 5.2 on a number field allows five digits before the decimal point and two after,
        // hence the limits of 99 999,99 either way in the expected message.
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

// A plain text box has no entry rule to describe, so the answer for it is an empty string.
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

    // Code has just been emptied, so the other fields are disabled, while Code itself and the
    // control passed last stay usable. Once Code holds "ABC", the same call enables them again.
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
    // Giving the focus to a hidden field must simply return; nothing is checked until the field is
    // visible again.
    DonneFocus(f.Montant);
    f.Montant.Visible(true);
    DonneFocus(f.Notes);
    QString texte;
    // An empty text is filled in by the call with a message that keeps its "!#" mark. A text
    // supplied by the caller is displayed without that mark, as the second call shows.
    MsgErreurSaisie(f.Code, texte);
    EXPECT_EQ(f.ActiveControl(), &f.Code);
    ASSERT_EQ(pilote.messages().boites().size(), 1);
    EXPECT_EQ(pilote.messages().boites().first().titre, QStringLiteral("Erreur de saisie"));
    EXPECT_TRUE(texte.startsWith(QStringLiteral("!#")));
    QString propre = QStringLiteral("!#Code inconnu.");
    MsgErreurSaisie(f.Code, propre);
    EXPECT_EQ(pilote.messages().boites().last().texte, QStringLiteral("Code inconnu."));
}
