// The window "Préférences": the tree of the definitions, a section chosen fills the grid, a value
// typed and validated is written, Quitter writes nothing, F3 puts the default back, and the
// printed list goes to "editpref.html".

#include "tests/company/fenetres/fixture.h"

#include "company/fenetres/frmpreference.h"
#include "core/environnement.h"
#include "core/fenetres/destinatairelistes.h"
#include "core/fenetres/html.h"
#include "core/sysscroll.h"
#include "platform/dao/dao.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"

#include <QDir>

using namespace company;

namespace {

class Ressources : public core::ServicesDemarrage
{
public:
    QString fichier;
    QString LitCleRessource(const QString& cle) override
    {
        return cle == QLatin1String("application_prefs") ? QStringLiteral("preferences.xml") : QString();
    }
    QString ExtraitFichierRessource(const QString&) override { return vztest::dossierWindows(fichier); }
};

class PasDImprimante : public core::ImpressionHTML
{
public:
    int impressions = 0;
    bool imprime(QTextDocument&) override
    {
        ++impressions;
        return true;
    }
};

class PreferenceFenetre : public CompanyFenetresTest
{
protected:
    void SetUp() override
    {
        CompanyFenetresTest::SetUp();
        QDir(donnees()).mkpath(QStringLiteral("SOC1"));
        core::dossier().RepDossier = donneesWin() + QStringLiteral("SOC1\\");
        ressources.fichier = QStringLiteral(VZ_DOSSIER_SOURCES "/resources/config/preferences.xml");
        core::installeServicesDemarrage(&ressources);
        core::installeImpressionHTML(&imprimante);
        preferences().reinitialise();
    }
    void TearDown() override
    {
        EXPECT_TRUE(pilote->erreurs().isEmpty())
            << pilote->descriptionsErreurs().join(QLatin1Char('\n')).toStdString();
        pilote.reset();
        core::installeImpressionHTML(nullptr);
        preferences().reinitialise();
        core::installeServicesDemarrage(nullptr);
        CompanyFenetresTest::TearDown();
    }
    FrmPreference& ouvre(const QString& section = QString())
    {
        auto& f = forms::Instance<FrmPreference>();
        f.Affiche(nullptr, section);
        f.Show();
        forms::DoEvents();
        return f;
    }
    QByteArray fichier() const { return contenu(donnees() + QStringLiteral("/SOC1/StePref.Dat")); }

    Ressources ressources;
    PasDImprimante imprimante;
};

} // namespace

TEST_F(PreferenceFenetre, SansSectionLArbreSeRemplitEtLaGrilleResteVide)
{
    auto& f = forms::Instance<FrmPreference>();
    f.Show();
    forms::DoEvents();
    EXPECT_GT(f.Outline.Count(), 3);
    EXPECT_TRUE(f.lignes().isEmpty());
    f.ChoisitElement(1);
    forms::DoEvents();
    EXPECT_FALSE(f.lignes().isEmpty());
}

TEST_F(PreferenceFenetre, AfficheSansSectionMontreToutesLesPreferences)
{
    auto& f = ouvre();
    EXPECT_GT(f.Outline.Count(), 3);
    EXPECT_GT(f.lignes().size(), 5);
}

TEST_F(PreferenceFenetre, UneValeurTapeeEstEcriteParValiderEtQuitterNEcritRien)
{
    auto& f = ouvre(QStringLiteral("AFFICHAGE"));
    ASSERT_FALSE(f.lignes().isEmpty());
    int z1 = -1;
    for (int i = 0; i < f.lignes().size(); ++i)
        if (f.lignes().at(i).id == QLatin1String("Z1")) z1 = i;
    ASSERT_GE(z1, 0);
    const QByteArray avant = fichier();
    f.Grille()->MoveCellule(z1 + 1, QStringLiteral("4"));
    forms::DoEvents();
    pilote->saisit(f.Saisie1, QStringLiteral("kcalc"));
    pilote->touche(forms::vbKeyEscape);
    EXPECT_TRUE(pilote->attendFermeture(QStringLiteral("FrmPreference")));
    EXPECT_EQ(fichier(), avant);

    auto& g = ouvre(QStringLiteral("AFFICHAGE"));
    g.Grille()->MoveCellule(z1 + 1, QStringLiteral("4"));
    forms::DoEvents();
    pilote->saisit(g.Saisie1, QStringLiteral("kcalc"));
    pilote->touche(forms::vbKeyF2);
    EXPECT_TRUE(pilote->attendFermeture(QStringLiteral("FrmPreference")));
    EXPECT_TRUE(fichier().contains("[Z1;01]kcalc")) << fichier().constData();
}

TEST_F(PreferenceFenetre, F3RemetLeDefautEtF6ImprimeLaListe)
{
    auto& f = ouvre(QStringLiteral("AFFICHAGE"));
    int z2 = -1;
    for (int i = 0; i < f.lignes().size(); ++i)
        if (f.lignes().at(i).id == QLatin1String("Z2")) z2 = i;
    ASSERT_GE(z2, 0);
    f.Grille()->MoveCellule(z2 + 1, QStringLiteral("4"));
    forms::DoEvents();
    pilote->saisit(f.Saisie1, QStringLiteral("Autre"));
    pilote->touche(forms::vbKeyF3);
    forms::DoEvents();
    EXPECT_EQ(vb::CStr(f.GetDonnee(QStringLiteral("Z2"))), QStringLiteral("Calculatrice"));

    pilote->messages().reponds(1);
    pilote->touche(forms::vbKeyF6);
    forms::DoEvents();
    EXPECT_EQ(imprimante.impressions, 1);
    const QByteArray html = contenu(donnees() + QStringLiteral("/SOC1/editpref.html"));
    EXPECT_TRUE(html.contains("Valeur par d")) << html.left(300).constData();
    EXPECT_EQ(textesBoites().last(), QStringLiteral("L'impression a été correctement générée."));
}

TEST_F(PreferenceFenetre, ImageDeLaFenetre)
{
    auto& f = ouvre(QStringLiteral("AFFICHAGE"));
    forms::DoEvents();
    const QByteArray dossier = qgetenv("VZ_IMAGES");
    if (!dossier.isEmpty()) {
        EXPECT_TRUE(pilote->capture(
            f, QDir(QString::fromLocal8Bit(dossier)).filePath(QStringLiteral("preferences.png"))));
    }
    EXPECT_EQ(f.Caption(), QStringLiteral("Préférences"));
}

namespace {

// A section with a title line and a value offered from a list.
const QByteArray kDefinitionsVue
    = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><prefs>"
      "<pref><id></id><section>ESSAI</section><niv>0</niv><nom>Essai</nom><modifs>0</modifs>"
      "<perso>0</perso><testervaleur>0</testervaleur>"
      "<pref><id>JOUDEF</id><section>ESSAI</section><niv>1</niv><nom>Journal par défaut</nom>"
      "<vdf></vdf><fmts></fmts><types>T</types><modifs>1</modifs><note></note><perso>0</perso>"
      "<testervaleur>0</testervaleur><vue>LJOURN;Journaux.Type = 'D'</vue></pref>"
      "</pref></prefs>";

class ListeChoisie : public core::ListeRendue
{
public:
    vb::Variant GetID() override { return vb::Variant(QStringLiteral("BQ")); }
    void Ferme() override { }
};

} // namespace

// F4 on a value whose line names a view opens that list for the window; the row chosen becomes the
// value, written by "&Valider;F2". The title line is underlined, the value line is not.
TEST_F(PreferenceFenetre, LaVueDeLaLigneOffreSesValeursEtLesTitresSontSoulignes)
{
    vztest::ecrit(donnees() + QStringLiteral("/vues.xml"), kDefinitionsVue);
    ressources.fichier = donnees() + QStringLiteral("/vues.xml");
    preferences().reinitialise();
    QStringList demandes;
    installeOuvreurListePreference([&](const QString& vue, const QString& proprietaire) {
        demandes << vue + QLatin1Char('|') + proprietaire;
        return true;
    });
    auto& f = ouvre(QStringLiteral("ESSAI"));
    ASSERT_EQ(f.lignes().size(), 2);
    int ligne = 1;
    QString texte;
    long couleur = 0;
    grid::Police titre;
    f.GetStyles(ligne, QStringLiteral("0"), texte, couleur, titre);
    EXPECT_TRUE(titre.souligne);
    ligne = 2;
    grid::Police valeur;
    f.GetStyles(ligne, QStringLiteral("0"), texte, couleur, valeur);
    EXPECT_FALSE(valeur.souligne);

    f.Grille()->MoveCellule(2, QStringLiteral("4"));
    forms::DoEvents();
    f.Saisie1.SetFocus();
    pilote->touche(forms::vbKeyF4);
    EXPECT_EQ(demandes, QStringList({ QStringLiteral("LJOURN;Journaux.Type = 'D'|FrmPreference") }));
    ListeChoisie liste;
    int action = 0;
    f.ActionListe(liste, QStringLiteral("LJOURN"), action);
    EXPECT_EQ(f.Saisie1.Text(), QStringLiteral("BQ"));
    pilote->touche(forms::vbKeyF2);
    EXPECT_TRUE(pilote->attendFermeture(QStringLiteral("FrmPreference")));
    EXPECT_TRUE(fichier().contains("[JOUDEF]BQ")) << fichier().constData();
    installeOuvreurListePreference({});
}

// Moving through the tree with the arrows only selects; Enter chooses the entry and fills the grid.
TEST_F(PreferenceFenetre, LesFlechesDeLArbreSelectionnentEtEntreeChoisit)
{
    auto& f = forms::Instance<FrmPreference>();
    f.Show();
    forms::DoEvents();
    ASSERT_TRUE(f.lignes().isEmpty());
    pilote->focus(f.Outline);
    pilote->touche(forms::vbKeyRight);
    pilote->touche(forms::vbKeyDown);
    forms::DoEvents();
    EXPECT_TRUE(f.lignes().isEmpty()) << "an arrow chooses nothing";
    pilote->touche(forms::vbKeyReturn);
    forms::DoEvents();
    EXPECT_FALSE(f.lignes().isEmpty());
}

// A workstation's stored layout of the grid names its columns: the window describes them again
// and opens (it failed at its first activation, error 438 of its missing column description).
TEST_F(PreferenceFenetre, UneDispositionEnregistreeDeLaGrilleRouvreLaFenetre)
{
    core::base().DbDossier = dao::DBEngine().CreateDatabase(donnees() + QStringLiteral("/SOC1/VUREZO.mdb"));
    core::CreeSysScroll();
    auto& f = ouvre(QStringLiteral("AFFICHAGE"));
    ASSERT_FALSE(f.lignes().isEmpty());
    pilote->touche(forms::vbKeyEscape);
    ASSERT_TRUE(pilote->attendFermeture(QStringLiteral("FrmPreference")));
    ASSERT_GT(vb::CLng(core::ValeurRequete(QStringLiteral("SELECT Count(*) FROM SysScroll"))), 0)
        << "the layout is stored";
    auto& g = ouvre(QStringLiteral("AFFICHAGE"));
    EXPECT_TRUE(g.Loaded());
    EXPECT_FALSE(g.lignes().isEmpty());
    EXPECT_TRUE(pilote->messages().boites().isEmpty()) << textesBoites().join(u'|').toStdString();
    forms::Unload(g);
    core::base().DbDossier.Close();
    core::base().DbDossier = dao::Database();
}
