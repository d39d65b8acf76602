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
#include <QFile>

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

namespace {

int ligneDe(FrmPreference& f, const QString& id)
{
    for (int i = 0; i < f.lignes().size(); ++i)
        if (f.lignes().at(i).id == id) return i + 1;
    return -1;
}

} // namespace

// The keys that leave a value (the arrows, Tab, Enter) carry the cursor to the next line's value,
// where the user types on: each value typed is the one written by "&Valider;F2".
TEST_F(PreferenceFenetre, LesTouchesDeDeplacementMenentALaValeurDUneAutreLigne)
{
    struct Cas
    {
        const char* nom;
        int touche, shift;
        const char* depart;
        const char* arrivee;
    };
    const Cas cas[] = {
        { "down", forms::vbKeyDown, 0, "EDIT01", "EDIT02" },
        { "tab", forms::vbKeyTab, 0, "EDIT02", "EDIT03" },
        { "enter", forms::vbKeyReturn, 0, "EDIT03", "EDIT04" },
        { "up", forms::vbKeyUp, 0, "EDIT04", "EDIT03" },
        { "shift+tab", forms::vbKeyTab, forms::vbShiftMask, "EDIT03", "EDIT02" },
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        auto& f = ouvre(QStringLiteral("EDITION"));
        const int depart = ligneDe(f, QString::fromLatin1(c.depart));
        const int arrivee = ligneDe(f, QString::fromLatin1(c.arrivee));
        ASSERT_GT(depart, 0);
        ASSERT_GT(arrivee, 0);
        f.Grille()->MoveCellule(depart, QStringLiteral("4"));
        forms::DoEvents();
        ASSERT_EQ(f.ActiveControl(), &f.Saisie1);
        pilote->tape(QStringLiteral("N"));
        pilote->touche(c.touche, c.shift);
        forms::DoEvents();
        EXPECT_EQ(f.Grille()->CurLig(), arrivee);
        EXPECT_EQ(f.Grille()->Curcol(), QStringLiteral("4"));
        EXPECT_EQ(f.ActiveControl(), &f.Saisie1);
        pilote->tape(QStringLiteral("N"));
        pilote->touche(forms::vbKeyF2);
        ASSERT_TRUE(pilote->attendFermeture(QStringLiteral("FrmPreference")));
        EXPECT_TRUE(fichier().contains(QByteArray("[").append(c.depart).append(";01]N")))
            << fichier().constData();
        EXPECT_TRUE(fichier().contains(QByteArray("[").append(c.arrivee).append(";01]N")))
            << fichier().constData();
        preferences().reinitialise();
        QFile::remove(donnees() + QStringLiteral("/SOC1/StePref.Dat"));
    }
}

// As a user comes to the values in a company, where the grid keeps its layout: the section chosen
// in the tree by Enter gives the grid the focus; from there the arrows reach a value, which takes
// what is typed. So at the first opening (the layout the window starts from is stored) and at
// the next one (that stored layout applied).
TEST_F(PreferenceFenetre, LaSectionChoisieAuClavierSeParcourtAuxFleches)
{
    core::base().DbDossier = dao::DBEngine().CreateDatabase(donnees() + QStringLiteral("/SOC1/VUREZO.mdb"));
    core::CreeSysScroll();
    for (const char* valeur : { "N", "O" }) {
        SCOPED_TRACE(valeur);
        auto& f = ouvre();
        ASSERT_FALSE(f.lignes().isEmpty());
        int position = -1;
        for (int i = 0; i < f.Outline.Count(); ++i)
            if (f.Outline.node(QStringLiteral("k") + QString::number(i)).Text() == QStringLiteral("Éditions"))
                position = i;
        ASSERT_GE(position, 0);
        f.Outline.SelectedItem(f.Outline.node(QStringLiteral("k") + QString::number(position)));
        pilote->focus(f.Outline);
        pilote->touche(forms::vbKeyReturn);
        pilote->touche(forms::vbKeyDown);
        pilote->touche(forms::vbKeyReturn);
        const int edit02 = ligneDe(f, QStringLiteral("EDIT02"));
        ASSERT_GT(edit02, 0);
        for (int i = 0; i < 20 && f.Grille()->CurLig() < edit02; ++i)
            pilote->touche(forms::vbKeyDown);
        ASSERT_EQ(f.Grille()->CurLig(), edit02);
        EXPECT_EQ(f.Grille()->Curcol(), QStringLiteral("4"));
        EXPECT_EQ(f.ActiveControl(), &f.Saisie1);
        pilote->tape(QString::fromLatin1(valeur));
        pilote->touche(forms::vbKeyF2);
        ASSERT_TRUE(pilote->attendFermeture(QStringLiteral("FrmPreference")));
        EXPECT_TRUE(fichier().contains(QByteArray("[EDIT02;01]").append(valeur))) << fichier().constData();
    }
    core::base().DbDossier.Close();
    core::base().DbDossier = dao::Database();
}

// A company whose stored layout of the grid shows no value (earlier versions stored "0;4", which
// names no column) gets the window's own layout back, and keeps it.
TEST_F(PreferenceFenetre, UneDispositionSansLaValeurEstRemplaceeParCelleDeLaFenetre)
{
    core::base().DbDossier = dao::DBEngine().CreateDatabase(donnees() + QStringLiteral("/SOC1/VUREZO.mdb"));
    core::CreeSysScroll();
    core::base().DbDossier.Execute(QStringLiteral(
        "INSERT INTO SysScroll (TypeVue, Nom, [Défaut], Modifiable, ChampsScroll, ChampsCompl, "
        "Environnement) VALUES ('PREFERE', '', True, False, '0;4', ' ', '')"));
    auto& f = ouvre(QStringLiteral("EDITION"));
    const int edit01 = ligneDe(f, QStringLiteral("EDIT01"));
    ASSERT_GT(edit01, 0);
    f.Grille()->MoveCellule(edit01, QStringLiteral("4"));
    EXPECT_EQ(f.Grille()->Curcol(), QStringLiteral("4"));
    pilote->touche(forms::vbKeyEscape);
    ASSERT_TRUE(pilote->attendFermeture(QStringLiteral("FrmPreference")));
    const QString stockee = vb::CStr(
        core::ValeurRequete(QStringLiteral("SELECT ChampsScroll FROM SysScroll WHERE TypeVue = 'PREFERE'")));
    EXPECT_TRUE(stockee.startsWith(QStringLiteral("0@"))) << stockee.toStdString();
    EXPECT_TRUE(stockee.contains(QStringLiteral("//4@"))) << stockee.toStdString();
    core::base().DbDossier.Close();
    core::base().DbDossier = dao::Database();
}

// The keyboard alone goes from the grid back to the tree: Shift+Tab on the grid's first line,
// where the grid has no cell to go back to. On another line Shift+Tab stays a move in the grid.
TEST_F(PreferenceFenetre, MajTabDepuisLaPremiereLigneRevientALArbre)
{
    auto& f = ouvre(QStringLiteral("AFFICHAGE"));
    ASSERT_EQ(f.ActiveControl(), &f.Saisie1);
    f.Grille()->MoveCellule(3, QStringLiteral("4"));
    pilote->touche(forms::vbKeyTab, forms::vbShiftMask);
    EXPECT_EQ(f.Grille()->CurLig(), 2);
    EXPECT_EQ(f.ActiveControl(), &f.Saisie1);
    f.Grille()->MoveCellule(1, QStringLiteral("4"));
    pilote->touche(forms::vbKeyTab, forms::vbShiftMask);
    EXPECT_EQ(f.ActiveControl(), &f.Outline);
}

// Made smaller than its least size the window takes that size back; made larger, the grid takes
// the room, the note spans the width under it, the tree is as high as the grid and the buttons
// stay at the bottom.
TEST_F(PreferenceFenetre, LaFenetreGardeSaTailleMinimaleEtSesControlesSuiventSesBords)
{
    auto& f = ouvre(QStringLiteral("AFFICHAGE"));
    f.Move(f.Left(), f.Top(), 5000, 3000);
    forms::DoEvents();
    EXPECT_GE(f.Width(), 9540);
    EXPECT_GE(f.Height(), 5580);

    const double largeurGrille = f.Picture1.Width();
    const double hauteurGrille = f.Picture1.Height();
    f.Move(f.Left(), f.Top(), 12000, 8000);
    forms::DoEvents();
    // The window's size is in twips, its controls' in the pixels the grid sets as its scale.
    EXPECT_NEAR(f.Picture1.Width(), largeurGrille + (12000 - 9540) / forms::Screen::TwipsPerPixelX, 2);
    EXPECT_NEAR(f.Picture1.Height(), hauteurGrille + (8000 - 5580) / forms::Screen::TwipsPerPixelY, 2);
    EXPECT_NEAR(f.information.Width(), f.ScaleWidth() - 2 * f.information.Left(), 1);
    EXPECT_NEAR(f.Outline.Height(), f.Picture1.Height(), 1);
    EXPECT_LT(f.Picture1.Top() + f.Picture1.Height(), f.information.Top());
    EXPECT_LE(f.information.Top() + f.information.Height(), f.Bouton(0).Top());
    EXPECT_LE(f.Bouton(0).Top() + f.Bouton(0).Height(), f.ScaleHeight());
}
