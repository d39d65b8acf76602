// The list window's own commands driven as a user would: the exports through the file box and
// the clipboard.

#include "core/ini.h"
#include "dialogs/fenetres/enregistrement.h"
#include "dialogs/fenetres/frminput.h"
#include "lists/fenetres/frmcouleurs.h"
#include "lists/fenetres/frmlistechamps.h"
#include "lists/fenetres/frmlistevues.h"
#include "lists/fenetres/frmrequete.h"
#include "lists/fenetres/frmqorliste.h"
#include "platform/codepage/codepage.h"
#include "platform/desktop/desktop.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/forms/pilote.h"
#include "session/droits.h"
#include "tests/lists/base_listes.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QWheelEvent>

using namespace lists;

namespace {

// Starts each test with the "LPC" view stored and no list open. A test calls ouvre, then acts
// through the pilote, queueing its answers and window handlers before the command that needs them.
class CommandesListe : public BaseListesTest
{
protected:
    void SetUp() override
    {
        BaseListesTest::SetUp();
        // The fixture's own screen goes first, so that boxes are those of the windows and the
        // pilote answers them.
        ecran.reset();
        pilote = std::make_unique<forms::Pilote>();
        // The view tables must exist before EnregistreVue writes into them.
        CreeTablesVues(db());
        Vue v = vueComptes();
        EnregistreVue(db(), v);
    }
    void TearDown() override
    {
        pilote.reset();
        BaseListesTest::TearDown();
    }
    // Opens a list on the stored view and returns a reference to a window that stays loaded until
    // it is unloaded. Init comes before Show, so the window appears with its data. The button text
    // reads as action 1, caption, key label and key code 27, which is Escape; no create action is
    // offered.
    frmQORListe& ouvre()
    {
        frmQORListe& f = forms::Nouvelle<frmQORListe>();
        InitListe i;
        i.TypeVue = QStringLiteral("LPC");
        i.Table = QStringLiteral("PlanCp");
        i.Boutons = QStringLiteral("1,&Fermer,Ech,27");
        i.MultiSelect = true;
        i.Titre = QStringLiteral("Plan comptable");
        f.Init(i);
        f.Show();
        return f;
    }
    std::unique_ptr<forms::Pilote> pilote;
};

TEST_F(CommandesListe, LExportDelimiteEcritLeFichierChoisiDansLaBoite)
{
    frmQORListe& f = ouvre();
    const QString fichier = QDir(dossier()).filePath(QStringLiteral("plan.txt"));
    // The file box opens inside Exporte, so its answer has to be waiting beforehand.
    pilote->dialogues().repondsFichier(fichier);
    f.Exporte(QStringLiteral("ASCIIDEL"));
    QFile lu(fichier);
    ASSERT_TRUE(lu.open(QIODevice::ReadOnly));
    // The file was opened without text mode, so the \r\n pairs reach the checks untouched.
    const QString texte = codepage::fromCp1252(lu.readAll());
    // Starting with the first account shows that no header is written. The decimal comma in "0,00"
    // does not clash with the semicolon separator.
    EXPECT_TRUE(texte.startsWith(QStringLiteral("\"401000\";\"Fournisseurs\";\"0,00\"\r\n")));
    // Five accounts give five line ends, so the last row is terminated too.
    EXPECT_EQ(texte.count(QStringLiteral("\r\n")), 5);
    EXPECT_EQ(pilote->messages().inattendues(), 0);
}

TEST_F(CommandesListe, LePressePapiersRecoitLesLignesSepareesParDesTabulations)
{
    frmQORListe& f = ouvre();
    f.Exporte(QStringLiteral("CLIPBOARD"));
    EXPECT_TRUE(
        desktop::texte().startsWith(QStringLiteral("401000\tFournisseurs\t0,00\r\n411000\tClients\t")));
}

} // namespace

namespace {

TEST_F(CommandesListe, UneRegleDeCouleurSaisieColoreLesLignesEtSeGardeAvecLaVue)
{
    frmQORListe& f = ouvre();
    // The handler runs while Couleurs has the window open, so the checks after that call see its
    // effects.
    pilote->quandAffichee(QStringLiteral("frmCouleurs"), [this](forms::Form& fenetre) {
        auto& d = dynamic_cast<frmCouleurs&>(fenetre);
        d.TxtFiltre(0).ListIndex(1); // N° de compte
        // Choosing a text field sets the operator by itself, so the test types just the value.
        EXPECT_EQ(d.Combo(0).Text(), QStringLiteral("Comme"));
        pilote->saisit(d.Valeur(0), QStringLiteral("411*"));
        pilote->clique(d.txtCouleur(0));
        EXPECT_TRUE(d.panCouleurs.Visible());
        pilote->clique(d.Coul(8)); // red
        EXPECT_EQ(d.txtCouleur(0).Caption(), QStringLiteral("Texte"));
        // Colours hold red in the low byte, so pure red is 255.
        EXPECT_EQ(d.txtCouleur(0).ForeColor(), 255);
        // A click on the window, off every control, puts the palette away.
        pilote->cliqueFenetre(d, 20, 185);
        EXPECT_FALSE(d.panCouleurs.Visible());
        EXPECT_FALSE(d.Coul(8).Visible());
        // A row without operator is not kept.
        d.TxtFiltre(1).ListIndex(2);
        // Clearing the operator leaves a row with a field alone; the stored text further down
        // holds one rule, which shows that this one was dropped.
        d.Combo(1).ListIndex(-1);
        if (const QByteArray dossier = qgetenv("VZ_PICTURES"); !dossier.isEmpty())
            pilote->capture(
                d, QDir(QString::fromLocal8Bit(dossier)).filePath(QStringLiteral("couleurs.png")));
        pilote->clique(d.Bouton(0));
    });
    f.Couleurs();
    QList<long> couleurs;
    for (const LignePage& p : f.liste().Page())
        couleurs << p.couleur;
    // The pattern 411* matches the second and third accounts, 411000 and 411DUP; -1 stands for a
    // row with no colour.
    EXPECT_EQ(couleurs, QList<long>({ -1, 255, 255, -1, -1 }));
    EXPECT_EQ(f.TextesPage().value(4), QStringList({ "", "255", "255", "", "" }))
        << "as the driver reads them";
    // Read back from the database without any explicit save in the test, so Couleurs must have
    // stored the rule itself.
    const QString stocke = vb::CStr(core::ValeurRequete(
        QStringLiteral("SELECT Couleurs FROM SysVues WHERE ID = %1").arg(f.liste().IDVue())));
    // A rule is field expression, operator, value and colour separated by \n and closed by \t. The
    // field is kept as PlanCp.Compte, not as the caption shown in the window.
    EXPECT_EQ(stocke, QStringLiteral("PlanCp.Compte\nComme\n411*\n255\t"));
    EXPECT_EQ(pilote->messages().inattendues(), 0);
}

} // namespace

namespace {

TEST_F(CommandesListe, LaPoliceChoisieSeGardePourLesListesOuvertesEnsuite)
{
    frmQORListe& f = ouvre();
    // A cancelled dialog comes first, to prove that it leaves no font name in the settings.
    pilote->dialogues().annule();
    f.ChangePolice();
    EXPECT_TRUE(core::LitIni(core::SectionPoste(), QStringLiteral("FontName")).isEmpty());
    forms::ReponseDialogue r;
    r.annule = false;
    r.police = QStringLiteral("DejaVu Serif");
    r.taillePolice = 12;
    r.gras = true;
    pilote->dialogues().reponds(r);
    f.ChangePolice();
    EXPECT_EQ(core::LitIni(core::SectionPoste(), QStringLiteral("FontName")), QStringLiteral("DejaVu Serif"));
    // True is stored in the Visual Basic way, as -1.
    EXPECT_EQ(core::LitIni(core::SectionPoste(), QStringLiteral("FontBold")), QStringLiteral("-1"));
    // The first window is unloaded so that the font of the next one has to come from the stored
    // settings.
    forms::Unload(f);
    frmQORListe& g = ouvre();
    EXPECT_EQ(g.pic.FontName(), QStringLiteral("DejaVu Serif"));
    EXPECT_TRUE(g.pic.FontBold());
}

TEST_F(CommandesListe, LesMarquesMontrentLIconeQuiLesRetire)
{
    frmQORListe& f = ouvre();
    EXPECT_FALSE(f.BtnIco(2).Visible());
    EXPECT_FALSE(f.BtnIco(3).Visible()); // no create action
    f.CommandeMenu(QStringLiteral("PM_SEL_ALL"));
    // The icon may appear after the command returns, so the test waits for it instead of checking
    // at once.
    ASSERT_TRUE(pilote->attend([&] { return f.BtnIco(2).Visible(); }));
    EXPECT_EQ(f.liste().NbrSelect(), 5);
    f.CommandeMenu(QStringLiteral("PM_SEL_INVERT"));
    EXPECT_EQ(f.liste().NbrSelect(), 0);
    // With nothing marked, inverting marks the five rows again and gives the icon something to
    // clear.
    f.CommandeMenu(QStringLiteral("PM_SEL_INVERT"));
    pilote->clique(f.BtnIco(2));
    EXPECT_EQ(f.liste().NbrSelect(), 0);
    EXPECT_FALSE(f.BtnIco(2).Visible());
}

TEST_F(CommandesListe, UnCranDeMoletteDescendDUneLigneMemeRapide)
{
    frmQORListe& f = ouvre();
    // Sends a wheel event straight to the drawing surface. Qt counts 120 units for a notch, and a
    // negative distance turns the wheel towards the user, which moves down the list. From 401000,
    // the distances -120, -360, 120 and -60 lead to 411000, 411DUP, 411000 and no move.
    const auto tourne = [&](int distance) {
        QWidget* w = f.pic.widget();
        QWheelEvent e(QPointF(10, 40), w->mapToGlobal(QPointF(10, 40)), QPoint(), QPoint(0, distance),
            Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(w, &e);
    };
    tourne(-120);
    EXPECT_EQ(vb::CStr(f.liste().GetID()), QStringLiteral("411000"));
    tourne(-360); // three notches at once: still one row
    EXPECT_EQ(vb::CStr(f.liste().GetID()), QStringLiteral("411DUP"));
    tourne(120);
    EXPECT_EQ(vb::CStr(f.liste().GetID()), QStringLiteral("411000"));
    tourne(-60); // less than a notch
    EXPECT_EQ(vb::CStr(f.liste().GetID()), QStringLiteral("411000"));
}

TEST_F(CommandesListe, LaHauteurDeLigneRefuseCeQuiSortDeUnAVingt)
{
    dialogs::enregistreFenetres();
    frmQORListe& f = ouvre();
    // The value 25 is above the limit of 20, so a message box follows; its answer is queued before
    // the command, as the box opens inside it.
    pilote->quandAffichee(QStringLiteral("frmInput"), [this](forms::Form& d) {
        EXPECT_EQ(d.Caption(), QStringLiteral("Hauteur de ligne"));
        pilote->saisit(dynamic_cast<dialogs::frmInput&>(d).txt, QStringLiteral("25"));
        pilote->touche(forms::vbKeyReturn);
    });
    pilote->messages().reponds(1);
    f.CommandeMenu(QStringLiteral("PM_HAUTEURLIGNE"));
    ASSERT_EQ(pilote->messages().boites().size(), 1);
    EXPECT_EQ(pilote->messages().boites().at(0).texte,
        QStringLiteral("La valeur saisie doit être comprise entre 1 et 20"));
    // The refused value left the initial height of one line in place.
    EXPECT_EQ(f.liste().vue().lignesParEnreg, 1);
    pilote->quandAffichee(QStringLiteral("frmInput"), [this](forms::Form& d) {
        pilote->saisit(dynamic_cast<dialogs::frmInput&>(d).txt, QStringLiteral("2"));
        pilote->touche(forms::vbKeyReturn);
    });
    f.CommandeMenu(QStringLiteral("PM_HAUTEURLIGNE"));
    EXPECT_EQ(f.liste().vue().lignesParEnreg, 2);
    // Two equal text lines make an even height, so the extra pixel shows as an odd total: 16-pixel
    // lines would give 33.
    EXPECT_EQ(f.hauteurLigne() % 2, 1); // two text lines and one pixel
}

TEST_F(CommandesListe, UneVueFiltreeSeCreeDansLEditeurPuisSActive)
{
    enregistreRequete();
    frmQORListe& f = ouvre();
    const QByteArray images = qgetenv("VZ_PICTURES");
    // Pictures are written just when VZ_PICTURES names a folder; the checks do not depend on them.
    const auto image = [&](forms::Form& fenetre, const char* nom) {
        if (!images.isEmpty())
            pilote->capture(fenetre, QDir(QString::fromLocal8Bit(images)).filePath(QString::fromLatin1(nom)));
    };
    pilote->clique(f.btnVues);
    // The views window stays open after the click, so it is fetched by name and driven directly,
    // unlike the editor below, which is driven from a handler.
    auto* vues = dynamic_cast<frmListeVues*>(pilote->fenetre(QStringLiteral("frmListeVues")));
    ASSERT_NE(vues, nullptr);
    EXPECT_EQ(vues->Caption(), QStringLiteral("Plan comptable : liste des vues"));
    ASSERT_EQ(vues->lstVues.ListCount(), 1);
    // The "> " prefix marks the default view; another view gets three spaces, which keeps the
    // names aligned.
    EXPECT_EQ(vues->lstVues.List(0), QStringLiteral("> Standard"));
    EXPECT_EQ(vues->lstVues.ListIndex(), 0);
    EXPECT_EQ(vues->chkDefaut.Value(), 1);

    // Registered before the click on Bouton(0) that opens the editor, so everything in this
    // handler runs during that click.
    pilote->quandAffichee(QStringLiteral("frmRequête"), [&](forms::Form& fenetre) {
        auto& r = dynamic_cast<frmRequete&>(fenetre);
        EXPECT_EQ(r.Caption(), QStringLiteral("Plan comptable : Nouvelle vue"));
        EXPECT_TRUE(r.panSql1.Visible());
        EXPECT_FALSE(r.panSql2.Visible());
        // A new view shows the key field.
        ASSERT_EQ(r.lstChampsAff.ListCount(), 1);
        EXPECT_EQ(r.lstChampsAff.List(0), QStringLiteral("N° de compte"));
        // "&Ajouter": the chooser stays open and adds each field picked.
        pilote->quandAffichee(QStringLiteral("frmListeChamps"), [&](forms::Form& choix) {
            auto& c = dynamic_cast<frmListeChamps&>(choix);
            for (int i = 0; i < c.lstChamps.ListCount(); ++i)
                EXPECT_NE(c.lstChamps.List(i), QStringLiteral("N° de compte")); // shown already
            // The line is found by its text because its position depends on which fields are
            // already shown.
            for (int i = 0; i < c.lstChamps.ListCount(); ++i)
                if (c.lstChamps.List(i) == QStringLiteral("Intitulé")) c.lstChamps.ListIndex(i);
            // The space key goes to the focused control, so the list needs the focus first. Space
            // adds the field and leaves the chooser open, hence the Escape that closes it.
            pilote->focus(c.lstChamps);
            pilote->touche(forms::vbKeySpace);
            pilote->touche(forms::vbKeyEscape);
        });
        pilote->clique(r.Bouton(3));
        ASSERT_EQ(r.lstChampsAff.ListCount(), 2);
        EXPECT_EQ(r.lstChampsAff.List(1), QStringLiteral("Intitulé"));
        pilote->saisit(r.TxtNom, QStringLiteral("Comptes 41"));
        pilote->quandAffichee(QStringLiteral("frmListeChamps"), [&](forms::Form& choix) {
            auto& c = dynamic_cast<frmListeChamps&>(choix);
            for (int i = 0; i < c.lstChamps.ListCount(); ++i)
                if (c.lstChamps.List(i) == QStringLiteral("N° de compte")) c.lstChamps.ListIndex(i);
            // For a filter field, Enter picks the line and closes the chooser in one go.
            pilote->touche(forms::vbKeyReturn);
        });
        r.ChoisitChampFiltre(0);
        EXPECT_EQ(r.TxtFiltre(0).Text(), QStringLiteral("N° de compte"));
        EXPECT_EQ(r.Combo(0).Text(), QStringLiteral("Comme"));
        // Index 4 is the value box of the first filter row, whose field box has index 0.
        pilote->saisit(r.TxtFiltre(4), QStringLiteral("41"));
        image(r, "requete_grille.png");
        pilote->messages().reponds(1);
        pilote->clique(r.Bouton(2)); // "&SQL"
        EXPECT_TRUE(r.panSql2.Visible());
        EXPECT_FALSE(r.Bouton(2).Visible());
        // "Comme" with the value 41 becomes LIKE "41*", so the grid adds the wildcard itself.
        EXPECT_EQ(r.txtSql.Text(),
            QStringLiteral("SELECT PlanCp.Compte, PlanCp.Intitule FROM [PlanCp] WHERE PlanCp.Compte LIKE \"41*\""));
        // The same query without brackets stands for SQL edited by hand, which the editor must
        // accept as it is.
        pilote->saisit(r.txtSql,
            QStringLiteral("SELECT PlanCp.Compte, PlanCp.Intitule FROM PlanCp WHERE PlanCp.Compte LIKE \"41*\""));
        image(r, "requete_sql.png");
        // F2 validates the editor; the new view then appears in the list of views.
        pilote->touche(forms::vbKeyF2);
    });
    pilote->clique(vues->Bouton(0));
    ASSERT_EQ(vues->lstVues.ListCount(), 2);
    EXPECT_EQ(vues->lstVues.List(1), QStringLiteral("   Comptes 41"));
    EXPECT_EQ(vues->lstVues.ListIndex(), 1);
    // The box follows the selected line, and the new view is not the default yet.
    EXPECT_EQ(vues->chkDefaut.Value(), 0);
    // Making one view the default takes the mark away from the other, as the next two checks show.
    pilote->clique(vues->chkDefaut);
    EXPECT_EQ(vues->lstVues.List(0), QStringLiteral("   Standard"));
    EXPECT_EQ(vues->lstVues.List(1), QStringLiteral("> Comptes 41"));
    image(*vues, "vues.png");
    pilote->clique(vues->Bouton(5)); // "&Activer la vue"
    EXPECT_EQ(pilote->fenetre(QStringLiteral("frmListeVues")), nullptr);
    EXPECT_EQ(f.liste().vue().nom, QStringLiteral("Comptes 41"));
    EXPECT_EQ(f.liste().colonnes().size(), 2);
    // 411000 and 411DUP are the two accounts that start with 41.
    EXPECT_EQ(f.liste().Page().size(), 2);
    EXPECT_EQ(pilote->messages().inattendues(), 0);
}

TEST_F(CommandesListe, SansLeDroitDesVuesOnNePeutQueChoisirOuQuitter)
{
    session::droit(2).Refusee = true;
    frmQORListe& f = ouvre();
    f.CommandeMenu(QStringLiteral("PM_GESTIONVUES"));
    // The right is shared state, so it is restored before the first ASSERT, which could leave the
    // test early and keep it refused for later tests. The window still hides its buttons, so it
    // read the right while opening.
    session::droit(2).Refusee = false;
    auto* vues = dynamic_cast<frmListeVues*>(pilote->fenetre(QStringLiteral("frmListeVues")));
    ASSERT_NE(vues, nullptr);
    for (int i = 0; i <= 3; ++i)
        EXPECT_FALSE(vues->Bouton(i).Visible()) << i;
    EXPECT_FALSE(vues->chkDefaut.Visible());
    EXPECT_TRUE(vues->Bouton(4).Visible());
    EXPECT_TRUE(vues->Bouton(5).Visible());
    // The window is narrowed too: the right edge of the hidden first button lies beyond its width.
    EXPECT_LT(vues->Width(), vues->Bouton(0).Left() + vues->Bouton(0).Width());
    pilote->touche(forms::vbKeyEscape);
    EXPECT_EQ(pilote->fenetre(QStringLiteral("frmListeVues")), nullptr);
}

TEST_F(CommandesListe, TitreFormatEtColonneFixeChangentLaColonneEtLaVue)
{
    dialogs::enregistreFenetres();
    frmQORListe& f = ouvre();
    pilote->quandAffichee(QStringLiteral("frmInput"), [this](forms::Form& d) {
        auto& saisie = dynamic_cast<dialogs::frmInput&>(d);
        EXPECT_EQ(saisie.Caption(), QStringLiteral("Titre"));
        pilote->saisit(saisie.txt, QStringLiteral("Libellé du compte"));
        pilote->touche(forms::vbKeyReturn);
    });
    // The second argument is the index of the column acted on, here the account's name.
    f.CommandeMenu(QStringLiteral("PM_TITRE"), 1);
    EXPECT_EQ(f.liste().colonnes().at(1).titre, QStringLiteral("Libellé du compte"));
    // The new title lives in the open list until EnregPropListe writes it to the view.
    EXPECT_TRUE(f.liste().vueModifiee());
    pilote->quandAffichee(QStringLiteral("frmInput"), [this](forms::Form& d) {
        auto& saisie = dynamic_cast<dialogs::frmInput&>(d);
        EXPECT_EQ(saisie.Caption(), QStringLiteral("Format"));
        pilote->saisit(saisie.txt, QStringLiteral("0.000"));
        pilote->touche(forms::vbKeyReturn);
    });
    f.CommandeMenu(QStringLiteral("PM_FORMAT"), 2);
    EXPECT_EQ(f.liste().colonnes().at(2).format, QStringLiteral("0.000"));
    EXPECT_FALSE(f.liste().ColonneFixe(0));
    f.CommandeMenu(QStringLiteral("PM_COLFIXE"), 1);
    // Fixed columns run from the left edge, so fixing column 1 fixes column 0 as well.
    EXPECT_TRUE(f.liste().ColonneFixe(0));
    EXPECT_TRUE(f.liste().ColonneFixe(1));
    // The same command on a fixed column releases it but keeps those to its left fixed.
    f.CommandeMenu(QStringLiteral("PM_COLFIXE"), 1);
    EXPECT_TRUE(f.liste().ColonneFixe(0));
    EXPECT_FALSE(f.liste().ColonneFixe(1));
    // Saved with the view.
    f.liste().EnregPropListe(true);
    const Vue v = VuesDuType(db(), QStringLiteral("LPC")).at(0);
    EXPECT_EQ(v.titres.value(1), QStringLiteral("Libellé du compte"));
    EXPECT_EQ(v.formats.value(2), QStringLiteral("0.000"));
    // colFixe counts the fixed columns: with just column 0 fixed, it is 1.
    EXPECT_EQ(v.colFixe, 1);
    EXPECT_EQ(pilote->messages().inattendues(), 0);
}

} // namespace
