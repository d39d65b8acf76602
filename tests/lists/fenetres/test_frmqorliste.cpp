// The list window driven as a user would: F4 on an account field opens the accounts list, typing
// goes to the search box, Enter searches, Enter again chooses; Escape and the close box send the
// Escape button's action; a second opening of the same list asks first.

#include "company/taches.h"
#include "core/etat.h"
#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/destinatairelistes.h"
#include "core/fenetres/touches.h"
#include "core/statut.h"
#include "lists/fenetres/frmchercher.h"
#include "lists/fenetres/frmlistechamps.h"
#include "lists/fenetres/frmlistefiltre.h"
#include "lists/fenetres/frmparamquery.h"
#include "lists/fenetres/frmqorliste.h"
#include "lists/fenetres/ouverture.h"
#include "lists/parametres.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/forms/pilote.h"
#include "platform/forms/surface.h"
#include "platform/qorctl/controles.h"
#include "platform/qorctl/stdsais.h"
#include "platform/vb/dates.h"
#include "platform/vb/format.h"
#include "session/acces.h"
#include "session/droits.h"
#include "session/listes.h"
#include "session/miseajour.h"
#include "tests/lists/base_listes.h"
#include "tests/support/popup.h"

#include <QDir>
#include <QImage>
#include <sqlite3.h>

using namespace lists;

namespace {

// A window with an account field, as the entry windows ask for a list.
class frmSaisieTest : public forms::Form, public ProprietaireListe
{
public:
    frmSaisieTest()
        : Form(QStringLiteral("frmSaisieTest"))
    {
    }
    forms::TextBox Compte { this, "Compte" };
    qorctl::StdSais Code { this, "Code" };
    forms::ControlArray<qorctl::StdBout> Bouton { this, "Bouton" };
    void FromQorListe(Liste& liste, const QString& type, int& action) override
    {
        actions << action;
        types << type;
        if (action == 0) Compte.Text(vb::CStr(liste.GetID()));
        if (action == 0 && dansLeCode) Code.Text(vb::CStr(liste.GetID()));
        if (garde) liste.NoUnload = true;
        // The record created is taken as chosen: the owner is done with the list.
        if (action == session::ActionCreerListe && fermeApresCreation) liste.Ferme();
    }
    QList<int> actions;
    QStringList types;
    bool garde = false;
    bool fermeApresCreation = false;
    bool dansLeCode = false; // the choice goes into the field too
    QStringList evenementsCode;

protected:
    void Construit() override
    {
        Caption(QStringLiteral("Saisie"));
        Move(0, 0, 6000, 3000);
        Compte.Move(120, 120, 2000, 300);
        Code.Move(120, 600, 2000, 300);
        Bouton.cree(0).Caption(QStringLiteral("&Ok"));
        Bouton(0).Move(3000, 600, 1200, 360);
        Code.Sortie = [this] { evenementsCode << QStringLiteral("sortie ") + Code.Text(); };
        Code.GotFocus = [this] { evenementsCode << QStringLiteral("focus"); };
    }
};

// A window of a layer below the lists (the general information window, the grid's complement):
// it takes the list's actions through core::DestinataireListes, or relays them to another window.
class frmDessousTest : public forms::Form, public core::DestinataireListes
{
public:
    frmDessousTest()
        : Form(QStringLiteral("frmDessousTest"))
    {
    }
    forms::TextBox Compte { this, "Compte" };
    void ActionListe(core::ListeRendue& liste, const QString& type, int& action) override
    {
        actions << action;
        types << type;
        if (action == 0) Compte.Text(vb::CStr(liste.GetID()));
    }
    forms::Form* RelaisListes() const override { return relais; }
    QList<int> actions;
    QStringList types;
    forms::Form* relais = nullptr;

protected:
    void Construit() override
    {
        Caption(QStringLiteral("Dessous"));
        Move(0, 0, 6000, 3000);
        Compte.Move(120, 120, 2000, 300);
    }
};

class FenetreListe : public BaseListesTest
{
protected:
    void SetUp() override
    {
        BaseListesTest::SetUp();
        ecran.reset();
        pilote = std::make_unique<forms::Pilote>();
        CreeTablesVues(db());
        Vue v = vueComptes();
        v.totalisables = QStringList { "0", "0", "-1" };
        EnregistreVue(db(), v);
        saisie = &forms::Nouvelle<frmSaisieTest>();
        saisie->Show();
    }
    void TearDown() override
    {
        pilote.reset();
        BaseListesTest::TearDown();
    }
    frmQORListe* liste()
    {
        return dynamic_cast<frmQORListe*>(pilote->fenetre(QStringLiteral("frmQORListe")));
    }

    std::unique_ptr<forms::Pilote> pilote;
    frmSaisieTest* saisie = nullptr;
};

TEST_F(FenetreListe, F4PuisFrappePuisEntreeChoisitLeCompte)
{
    ChoixDansVue(*saisie, QStringLiteral("LPC"), true);
    ASSERT_TRUE(pilote->attendOuverture(QStringLiteral("frmQORListe")));
    frmQORListe* l = liste();
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->Caption(), QStringLiteral("Plan comptable"));
    EXPECT_FALSE(saisie->Enabled());
    pilote->tape(QStringLiteral("411"));
    EXPECT_EQ(l->txtRecherche.Text(), QStringLiteral("411"));
    pilote->touche(forms::vbKeyReturn);
    EXPECT_EQ(vb::CStr(l->liste().GetID()), QStringLiteral("411000"));
    pilote->touche(forms::vbKeyReturn);
    pilote->attendFermeture(QStringLiteral("frmQORListe"));
    EXPECT_EQ(saisie->Compte.Text(), QStringLiteral("411000"));
    EXPECT_EQ(saisie->actions.constLast(), 0);
    EXPECT_EQ(saisie->types.constLast(), QStringLiteral("LPC"));
    EXPECT_TRUE(saisie->Enabled());
    EXPECT_EQ(pilote->messages().inattendues(), 0);
}

// Insert in a choice list offering creation sends the create action; an owner that then closes
// the list (the new record taken as chosen) sees the window go, one that does not keeps it.
TEST_F(FenetreListe, InsertCreeEtLaListeFermeeParSonProprietaireDisparait)
{
    for (const bool ferme : { false, true }) {
        SCOPED_TRACE(ferme ? "closed by its owner" : "kept");
        saisie->fermeApresCreation = ferme;
        ChoixDansVue(*saisie, QStringLiteral("LPC"), false, {}, true);
        ASSERT_TRUE(pilote->attendOuverture(QStringLiteral("frmQORListe")));
        pilote->touche(forms::vbKeyInsert);
        ASSERT_FALSE(saisie->actions.isEmpty());
        EXPECT_EQ(saisie->actions.constLast(), session::ActionCreerListe);
        if (ferme) {
            pilote->attendFermeture(QStringLiteral("frmQORListe"));
            EXPECT_EQ(liste(), nullptr);
            EXPECT_TRUE(saisie->Enabled());
        } else {
            ASSERT_NE(liste(), nullptr);
            EXPECT_TRUE(liste()->Visible());
            pilote->touche(forms::vbKeyEscape);
            pilote->attendFermeture(QStringLiteral("frmQORListe"));
        }
    }
}

TEST_F(FenetreListe, UnTexteIntrouvableLeDitEtLaLigneReste)
{
    ChoixDansVue(*saisie, QStringLiteral("LPC"), true);
    ASSERT_TRUE(pilote->attendOuverture(QStringLiteral("frmQORListe")));
    pilote->touche(forms::vbKeyDown);
    pilote->messages().reponds(1);
    pilote->tape(QStringLiteral("XYZ"));
    pilote->touche(forms::vbKeyReturn);
    ASSERT_EQ(pilote->messages().boites().size(), 1);
    EXPECT_EQ(pilote->messages().boites()[0].texte, QStringLiteral("\"XYZ\" non trouvé."));
    EXPECT_EQ(pilote->messages().boites()[0].titre, QStringLiteral("Recherche"));
    EXPECT_EQ(vb::CStr(liste()->liste().GetID()), QStringLiteral("411000"));
}

TEST_F(FenetreListe, EchapEtCaseDeFermetureEnvoientLeBoutonFermer)
{
    ChoixDansVue(*saisie, QStringLiteral("LPC"));
    ASSERT_TRUE(pilote->attendOuverture(QStringLiteral("frmQORListe")));
    saisie->garde = true;
    pilote->fermeParCaseSysteme(*liste());
    EXPECT_EQ(saisie->actions.constLast(), 1);
    ASSERT_NE(liste(), nullptr);
    saisie->garde = false;
    pilote->touche(forms::vbKeyEscape);
    pilote->attendFermeture(QStringLiteral("frmQORListe"));
    EXPECT_EQ(saisie->actions.constLast(), 1);
    EXPECT_EQ(saisie->Compte.Text(), QString());
}

// Every row any statement of the data engine hands out, counted on each connection opened while
// the counter is installed.
qint64 rangeesProduites = 0;
int compteRangee(unsigned, void*, void*, void*)
{
    ++rangeesProduites;
    return 0;
}
int installeCompteur(sqlite3* db, const char**, const sqlite3_api_routines*)
{
    sqlite3_trace_v2(db, SQLITE_TRACE_ROW, compteRangee, nullptr);
    return SQLITE_OK;
}
void installeCompteurDeRangees()
{
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(installeCompteur));
}
void retireCompteurDeRangees()
{
    sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(installeCompteur));
}

TEST_F(FenetreListe, FermerUneLongueListeNeLitPasSesLignesRestantes)
{
    constexpr int kComptes = 3000;
    dao::Workspace ws = dao::DBEngine().Workspaces(0);
    ws.BeginTrans();
    for (int i = 0; i < kComptes; ++i)
        execute(QStringLiteral("INSERT INTO PlanCp VALUES ('7%1', 'Produit %1', 7, 1, #01/15/2008#)").arg(i, 5, 10, QLatin1Char('0')));
    ws.CommitTrans();
    // The company opened anew, its connection counting the rows it reads.
    installeCompteurDeRangees();
    const QString fichier = chemin();
    db().Close();
    core::base().DbDossier = dao::DBEngine().OpenDatabase(fichier);
    ChoixDansVue(*saisie, QStringLiteral("LPC"));
    ASSERT_TRUE(pilote->attendOuverture(QStringLiteral("frmQORListe")));
    rangeesProduites = 0;
    pilote->touche(forms::vbKeyEscape);
    pilote->attendFermeture(QStringLiteral("frmQORListe"));
    retireCompteurDeRangees();
    // Closing writes the window's place: it reads a few rows, never the list's whole query.
    EXPECT_LT(rangeesProduites, 200);
}

TEST_F(FenetreListe, SupprimerLaSelectionSeCacheTantQueLeCompteurMontreDesPointsDInterrogation)
{
    dao::Workspace ws = dao::DBEngine().Workspaces(0);
    ws.BeginTrans();
    for (int i = 0; i < 3000; ++i)
        execute(QStringLiteral("INSERT INTO PlanCp VALUES ('7%1', 'Produit %1', 7, 1, #01/15/2008#)")
                    .arg(i, 5, 10, QLatin1Char('0')));
    ws.CommitTrans();
    ChoixDansVue(*saisie, QStringLiteral("LPC"));
    ASSERT_TRUE(pilote->attendOuverture(QStringLiteral("frmQORListe")));
    frmQORListe* l = liste();
    l->tim.Enabled(false); // the rows are not all read yet
    ASSERT_FALSE(l->liste().lectureTerminee());
    l->CommandeMenu(QStringLiteral("PM_SEL_ALL"));
    EXPECT_EQ(l->lblMarques.Caption(), QStringLiteral("???"));
    EXPECT_FALSE(l->BtnIco(2).Visible());
    // Once every row is read, the counter gives the number and the button shows.
    while (!l->liste().lectureTerminee())
        l->liste().Tick();
    l->CommandeMenu(QStringLiteral("PM_SEL_ALL"));
    EXPECT_EQ(l->lblMarques.Caption(), QStringLiteral("3005"));
    EXPECT_TRUE(l->BtnIco(2).Visible());
    pilote->clique(l->BtnIco(2));
    EXPECT_FALSE(l->BtnIco(2).Visible());
    EXPECT_EQ(l->liste().NbrSelect(), 0);
}

TEST_F(FenetreListe, UneDeuxiemeOuvertureDeLaMemeListeDemandeDAbord)
{
    ChoixDansVue(*saisie, QStringLiteral("LPC"));
    ASSERT_TRUE(pilote->attendOuverture(QStringLiteral("frmQORListe")));
    pilote->messages().reponds(QStringLiteral("&Non"));
    session::DefListe def;
    session::RemplitDefListe(QStringLiteral("LPC"), def);
    def.Boutons = QStringLiteral("1,&Fermer,Ech,27;0,&Valider,Ent,13");
    def.BoutonsHoriz = true;
    EXPECT_FALSE(OuvreListeDef(saisie, saisie, def));
    ASSERT_EQ(pilote->messages().boites().size(), 1);
    EXPECT_EQ(pilote->messages().boites()[0].texte,
        QStringLiteral(
            "Une liste \"Plan comptable\" est déjà présente.\nVoulez-vous en charger une autre ?"));
    EXPECT_EQ(ListesOuvertes().size(), 1);
}

TEST_F(FenetreListe, LaListeDuShellSOuvreParLesServices)
{
    installeListes();
    session::DefListe def;
    session::RemplitDefListe(QStringLiteral("LPC"), def);
    def.Boutons = session::BoutonsListe::Gestion;
    def.MultiSelect = true;
    def.GestionTotaux = true;
    def.Feuille = { session::FeuilleListe::Appelant, {}, {} };
    EXPECT_TRUE(session::servicesListes().ChargeListe(def, QStringLiteral("frmSaisieTest")));
    session::installeServicesListes(nullptr);
    frmQORListe* l = liste();
    ASSERT_NE(l, nullptr);
    // Marks with the space bar, the totals button, the management buttons.
    pilote->touche(forms::vbKeySpace);
    pilote->touche(forms::vbKeyDown);
    pilote->touche(forms::vbKeyDown);
    pilote->touche(forms::vbKeySpace);
    EXPECT_EQ(l->liste().NbrSelect(), 2);
    EXPECT_EQ(l->lblMarques.Caption(), QStringLiteral("2"));
    pilote->clique(l->BtnStat);
    EXPECT_TRUE(l->liste().totauxAffiches());
    EXPECT_DOUBLE_EQ(l->liste().colonnes()[2].total, 117);
    pilote->touche(forms::vbKeyReturn);
    EXPECT_EQ(saisie->actions.constLast(), 3);
    EXPECT_NE(liste(), nullptr);
    if (const QByteArray dossier = qgetenv("VZ_PICTURES"); !dossier.isEmpty())
        pilote->capture(*l, QDir(QString::fromLocal8Bit(dossier)).filePath(QStringLiteral("liste_lpc.png")));
    pilote->touche(forms::vbKeyEscape);
    pilote->attendFermeture(QStringLiteral("frmQORListe"));
    // The position is kept for this list and this calling window.
    PositionListe p;
    EXPECT_TRUE(LitPositionListe(db(), QStringLiteral("LPC"), QStringLiteral("frmSaisieTest"), p));
}

TEST_F(FenetreListe, LeDialogueDeFiltreRestreintPuisLeBoutonRetire)
{
    ChoixDansVue(*saisie, QStringLiteral("LPC"));
    ASSERT_TRUE(pilote->attendOuverture(QStringLiteral("frmQORListe")));
    frmQORListe* l = liste();
    pilote->quandAffichee(QStringLiteral("frmListeFiltre"), [this](forms::Form& f) {
        auto& d = dynamic_cast<frmListeFiltre&>(f);
        // F4 in the field box opens the field chooser, whose pick fills the box.
        pilote->quandAffichee(QStringLiteral("frmListeChamps"), [this](forms::Form& c) {
            auto& choix = dynamic_cast<frmListeChamps&>(c);
            EXPECT_EQ(choix.lstChamps.List(0), QStringLiteral("N° de compte"));
            choix.lstChamps.ListIndex(0);
            pilote->clique(choix.Bouton);
        });
        pilote->focus(d.TxtFiltre(0));
        pilote->touche(forms::vbKeyF4);
        EXPECT_EQ(d.TxtFiltre(0).Text(), QStringLiteral("N° de compte"));
        EXPECT_EQ(d.TxtFiltre(0).Tag(), QStringLiteral("PlanCp.Compte"));
        EXPECT_EQ(d.Combo(0).Text(), QStringLiteral("Comme"));
        pilote->saisit(d.TxtFiltre(4), QStringLiteral("41"));
        pilote->clique(d.Bouton(0));
    });
    pilote->clique(l->BtnIco(0));
    EXPECT_EQ(l->liste().NbrTotal(), 2);
    EXPECT_EQ(l->Caption(), QStringLiteral("Plan comptable [Filtre en cours...]"));
    EXPECT_TRUE(l->BtnIco(1).Visible());
    // Escape in the dialog leaves the filter as it was.
    pilote->quandAffichee(QStringLiteral("frmListeFiltre"), [this](forms::Form& f) {
        auto& d = dynamic_cast<frmListeFiltre&>(f);
        EXPECT_EQ(d.TxtFiltre(0).Text(), QStringLiteral("N° de compte"));
        EXPECT_EQ(d.TxtFiltre(4).Text(), QStringLiteral("41"));
        d.TxtFiltre(4).Text(QStringLiteral("5"));
        pilote->focus(d.TxtFiltre(4));
        pilote->touche(forms::vbKeyEscape);
    });
    pilote->clique(l->BtnIco(0));
    EXPECT_EQ(l->liste().NbrTotal(), 2);
    if (const QByteArray dossier = qgetenv("VZ_PICTURES"); !dossier.isEmpty())
        pilote->capture(
            *l, QDir(QString::fromLocal8Bit(dossier)).filePath(QStringLiteral("liste_filtree.png")));
    EXPECT_TRUE(l->Enabled());
    pilote->clique(l->BtnIco(1));
    EXPECT_EQ(l->liste().NbrTotal(), 5);
    EXPECT_EQ(l->Caption(), QStringLiteral("Plan comptable"));
}

TEST_F(FenetreListe, LaLigneDAutoFiltresSAfficheEtSEfface)
{
    ChoixDansVue(*saisie, QStringLiteral("LPC"));
    ASSERT_TRUE(pilote->attendOuverture(QStringLiteral("frmQORListe")));
    frmQORListe* l = liste();
    pilote->clique(l->BtnIco(4));
    ASSERT_TRUE(l->autoFiltresAffiches());
    ASSERT_TRUE(l->saiAutoFiltre.existe(0));
    EXPECT_EQ(l->saiAutoFiltre(0).Text(), QStringLiteral("Tous"));
    QList<vb::Variant> valeurs;
    EXPECT_EQ(l->autoFiltres().Choix(l->liste(), 0, &valeurs).size(), 3 + 5);
    l->autoFiltres().Applique(l->liste(), 0, QStringLiteral("411000"), valeurs.at(1));
    EXPECT_EQ(l->liste().NbrTotal(), 1);
    EXPECT_EQ(l->Caption(), QStringLiteral("Plan comptable [Filtre en cours...]"));
    if (const QByteArray dossier = qgetenv("VZ_PICTURES"); !dossier.isEmpty())
        pilote->capture(
            *l, QDir(QString::fromLocal8Bit(dossier)).filePath(QStringLiteral("liste_autofiltre.png")));
    pilote->clique(l->BtnIco(4));
    ASSERT_EQ(liste(), l);
    EXPECT_FALSE(l->autoFiltresAffiches());
    EXPECT_EQ(l->liste().NbrTotal(), 5);
}

// An auto-filter set through its field, on the name's column; the column moved first: the field
// and its condition follow it; the column removed by the titles' menu: every row is back, shown
// from the first one.
TEST_F(FenetreListe, UneColonneRetireeEmporteSonAutoFiltre)
{
    ChoixDansVue(*saisie, QStringLiteral("LPC"));
    ASSERT_TRUE(pilote->attendOuverture(QStringLiteral("frmQORListe")));
    frmQORListe* l = liste();
    pilote->clique(l->BtnIco(4));
    ASSERT_TRUE(l->saiAutoFiltre.existe(1));
    // "Tous", "10 plus fréquents", "10 plus grands", then the names: "Achats" is the fourth.
    vztest::touchesDansPopup({ Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Return });
    pilote->clique(l->saiAutoFiltre(1));
    ASSERT_EQ(l->liste().NbrTotal(), 1);
    EXPECT_EQ(l->saiAutoFiltre(1).Text(), QStringLiteral("Achats"));
    // "&Déplacer la colonne" then a click on the first title: the name's column goes first.
    const int x = l->defilement().BordEcran(1).first + 6;
    vztest::touchesDansPopup({ Qt::Key_Up, Qt::Key_Up, Qt::Key_Return });
    pilote->cliqueEn(l->pic, x, 5, Qt::RightButton);
    ASSERT_FALSE(l->FormeGlisse().isEmpty()) << "the column follows the mouse";
    pilote->cliqueEn(l->pic, 3, 5);
    ASSERT_EQ(l->liste().colonnes().at(0).titre, QStringLiteral("Intitulé"));
    EXPECT_EQ(l->saiAutoFiltre(0).Text(), QStringLiteral("Achats"));
    EXPECT_EQ(l->saiAutoFiltre(1).Text(), QStringLiteral("Tous"));
    EXPECT_EQ(l->liste().NbrTotal(), 1);
    // "&Supprimer la colonne" on it.
    vztest::touchesDansPopup({ Qt::Key_Up, Qt::Key_Return });
    pilote->cliqueEn(l->pic, 6, 5, Qt::RightButton);
    ASSERT_EQ(l->liste().colonnes().size(), 2);
    EXPECT_EQ(l->liste().NbrTotal(), 5) << "the removed column filters no more";
    EXPECT_EQ(l->Caption(), QStringLiteral("Plan comptable"));
    EXPECT_EQ(l->saiAutoFiltre(0).Text(), QStringLiteral("Tous"));
    EXPECT_EQ(l->liste().ligneCourante(), 0);
}

// A title border dragged with the auto-filters shown: while the button is held the column keeps
// its width, its field takes the width the column will have and the next fields follow the
// border; at the release the column takes the width and the fields sit over the columns again.
TEST_F(FenetreListe, LesAutoFiltresSuiventLeBordQuOnGlisse)
{
    ChoixDansVue(*saisie, QStringLiteral("LPC"));
    ASSERT_TRUE(pilote->attendOuverture(QStringLiteral("frmQORListe")));
    frmQORListe* l = liste();
    pilote->clique(l->BtnIco(4));
    ASSERT_TRUE(l->saiAutoFiltre.existe(1));
    const auto gauche = [l](int i) { return qRound(l->saiAutoFiltre(i).Left() / 15.0); };
    const auto largeur = [l](int i) { return qRound(l->saiAutoFiltre(i).Width() / 15.0); };
    const int largeur0 = largeur(0);
    const int gauche1 = gauche(1);
    const int largeur1 = largeur(1);
    const int colonne0 = l->liste().colonnes().at(0).largeur;
    const int bord = l->defilement().BordEcran(0).second;
    l->pic.MouseMove(0, 0, bord * 15.0, 5 * 15.0);
    l->pic.MouseDown(forms::vbLeftButton, 0, bord * 15.0, 5 * 15.0);
    l->pic.MouseMove(forms::vbLeftButton, 0, (bord + 30) * 15.0, 5 * 15.0);
    EXPECT_EQ(l->liste().colonnes().at(0).largeur, colonne0) << "not before the release";
    EXPECT_EQ(largeur(0), largeur0 + 30);
    EXPECT_EQ(gauche(1), gauche1 + 30);
    EXPECT_EQ(largeur(1), largeur1);
    l->pic.MouseMove(forms::vbLeftButton, 0, (bord + 10) * 15.0, 5 * 15.0);
    EXPECT_EQ(largeur(0), largeur0 + 10) << "from where the border was pressed, not from the last move";
    EXPECT_EQ(gauche(1), gauche1 + 10);
    l->pic.MouseUp(forms::vbLeftButton, 0, (bord + 10) * 15.0, 5 * 15.0);
    EXPECT_GT(l->liste().colonnes().at(0).largeur, colonne0);
    EXPECT_EQ(gauche(1), l->defilement().BordEcran(1).first + 2);
}

// The filter dialog: F4 on a value opens the list of its field when the field has one (the
// account, held by a relation; not the name); Enter goes from field to field and validates from
// the third value.
TEST_F(FenetreListe, LeDialogueDeFiltreOffreLaListeDesValeursEtEntreAvance)
{
    ChoixDansVue(*saisie, QStringLiteral("LPC"));
    ASSERT_TRUE(pilote->attendOuverture(QStringLiteral("frmQORListe")));
    frmQORListe* l = liste();
    session::etatChargement().CbSeuil = 0;
    pilote->quandAffichee(QStringLiteral("frmListeFiltre"), [this](forms::Form& f) {
        auto& d = dynamic_cast<frmListeFiltre&>(f);
        d.SetValeurs({ { QStringLiteral("PlanCp.Compte"), QStringLiteral(">="), QString() },
            { QStringLiteral("PlanCp.Intitule"), QStringLiteral("Comme"), QString() } });
        EXPECT_EQ(d.ListeOfferte(0), QStringLiteral("LPC"));
        EXPECT_EQ(d.ListeOfferte(1), QString()) << "a field of the list's table in no relation";
        pilote->quandAffichee(QStringLiteral("frmQORListe"), [this](forms::Form& c) {
            auto& choix = dynamic_cast<frmQORListe&>(c);
            EXPECT_TRUE(choix.liste().ChercherPremier(QStringLiteral("Compte"), vb::Variant(QStringLiteral("411DUP"))));
            pilote->clique(choix.Bouton(0));
        });
        pilote->focus(d.TxtFiltre(4));
        pilote->touche(forms::vbKeyF4);
        pilote->attend([&d] { return !d.TxtFiltre(4).Text().isEmpty(); });
        EXPECT_EQ(d.TxtFiltre(4).Text(), QStringLiteral("411DUP"));
        pilote->focus(d.TxtFiltre(4));
        pilote->touche(forms::vbKeyReturn);
        EXPECT_EQ(forms::Screen::ActiveControl(), &d.TxtFiltre(1));
        pilote->focus(d.TxtFiltre(5));
        pilote->touche(forms::vbKeyReturn);
        EXPECT_EQ(forms::Screen::ActiveControl(), &d.TxtFiltre(2));
        pilote->focus(d.TxtFiltre(6));
        pilote->touche(forms::vbKeyReturn);
        EXPECT_FALSE(d.Visible()) << "validated";
    });
    pilote->clique(l->BtnIco(0));
    session::etatChargement().CbSeuil = 20;
    EXPECT_EQ(l->liste().NbrTotal(), 3) << "from 411DUP on";
}

// The help as the list window opens it: the topics asked for.
class VisionneurTest : public core::VisionneurAide
{
public:
    bool afficheRubrique(const QString&, long rubrique) override
    {
        rubriques << rubrique;
        return true;
    }
    bool afficheSommaire(const QString&) override { return true; }
    bool lanceProgramme(const QString&, const QString&) override { return true; }
    QList<long> rubriques;
};

// F1 opens the help at the list's topic; F12 activates the view again (changed meanwhile);
// Shift+End gives the keyboard to the search box, its text selected; a double click on the
// titles presses nothing, one on a row presses "&Valider".
TEST_F(FenetreListe, LesTouchesAideVueRechercheEtLeDoubleClic)
{
    VisionneurTest visionneur;
    core::installeVisionneurAide(&visionneur);
    core::programme().FichierAide = QStringLiteral("Vurezo.chm");
    ChoixDansVue(*saisie, QStringLiteral("LPC"), true);
    ASSERT_TRUE(pilote->attendOuverture(QStringLiteral("frmQORListe")));
    frmQORListe* l = liste();
    pilote->touche(forms::vbKeyF1);
    core::installeVisionneurAide(nullptr);
    EXPECT_EQ(visionneur.rubriques, QList<long>({ session::AideListeVue }));
    EXPECT_EQ(l->liste().NbrTotal(), 5);
    execute(QStringLiteral("UPDATE SysVues SET Sql = 'SELECT PlanCp.Compte, PlanCp.Intitule, PlanCp.Solde FROM PlanCp "
                           "WHERE PlanCp.Classe = 4 ORDER BY PlanCp.Compte'"));
    pilote->touche(forms::vbKeyF12);
    EXPECT_EQ(l->liste().NbrTotal(), 3) << "the view as stored now";
    pilote->tape(QStringLiteral("41"));
    pilote->touche(forms::vbKeyDown);
    ASSERT_NE(forms::Screen::ActiveControl(), &l->txtRecherche);
    pilote->touche(forms::vbKeyEnd, forms::vbShiftMask);
    EXPECT_EQ(forms::Screen::ActiveControl(), &l->txtRecherche);
    EXPECT_EQ(l->txtRecherche.SelLength(), 2);
    pilote->touche(forms::vbKeyDown);
    // A double click on the titles.
    l->pic.MouseDown(forms::vbLeftButton, 0, 10 * 15.0, 5 * 15.0);
    l->pic.MouseUp(forms::vbLeftButton, 0, 10 * 15.0, 5 * 15.0);
    l->pic.DblClick();
    EXPECT_EQ(liste(), l);
    EXPECT_FALSE(saisie->actions.contains(0));
    // One on the first row.
    const double y = (l->hautPremiereLigne() + 2) * 15.0;
    l->pic.MouseDown(forms::vbLeftButton, 0, 10 * 15.0, y);
    l->pic.MouseUp(forms::vbLeftButton, 0, 10 * 15.0, y);
    l->pic.DblClick();
    pilote->attendFermeture(QStringLiteral("frmQORListe"));
    EXPECT_EQ(saisie->actions.constLast(), 0);
}

// F1 in the filter dialog and in the search dialog opens the help at their own topics. A value of
// the filter dialog shows its search button (F4) only when its field offers a list: the account,
// not the name.
TEST_F(FenetreListe, LesDialoguesDeFiltreEtDeRechercheOntLeurAideEtLaRechercheSuitLeChamp)
{
    VisionneurTest visionneur;
    core::installeVisionneurAide(&visionneur);
    core::programme().FichierAide = QStringLiteral("Vurezo.chm");
    ChoixDansVue(*saisie, QStringLiteral("LPC"));
    ASSERT_TRUE(pilote->attendOuverture(QStringLiteral("frmQORListe")));
    frmQORListe* l = liste();
    pilote->quandAffichee(QStringLiteral("frmListeFiltre"), [](forms::Form& f) {
        auto& d = dynamic_cast<frmListeFiltre&>(f);
        d.SetValeurs({ { QStringLiteral("PlanCp.Compte"), QStringLiteral(">="), QString() },
            { QStringLiteral("PlanCp.Intitule"), QStringLiteral("Comme"), QString() } });
        forms::Pilote::focus(d.TxtFiltre(5));
        EXPECT_EQ(d.TxtFiltre(5).Param(), frmListeFiltre::ParamValeur);
        forms::Pilote::focus(d.TxtFiltre(4));
        EXPECT_EQ(d.TxtFiltre(4).Param(), frmListeFiltre::ParamValeurListe);
        forms::Pilote::touche(forms::vbKeyF1);
        forms::Pilote::touche(forms::vbKeyEscape);
    });
    pilote->clique(l->BtnIco(0));
    l->txtRecherche.Text(QStringLiteral("41"));
    pilote->quandAffichee(QStringLiteral("frmChercher"), [](forms::Form&) {
        forms::Pilote::touche(forms::vbKeyF1);
        forms::Pilote::touche(forms::vbKeyEscape);
    });
    pilote->clique(l->BtnRech(1));
    core::installeVisionneurAide(nullptr);
    EXPECT_EQ(visionneur.rubriques, (QList<long> { 6100, 6098 }));
    EXPECT_EQ(l->liste().NbrTotal(), 5) << "both left by Escape";
}

struct RapportScript : core::RapportFormulaire
{
    QStringList fenetres;
    void ReportInit(forms::Form& fenetre, int) override { fenetres << fenetre.Name(); }
};

TEST_F(FenetreListe, LaListeEtSesDialoguesPassentLeursTouchesAuRapportEtSePlacentCommeIlFaut)
{
    RapportScript rapport;
    core::installeRapportFormulaire(&rapport);
    const auto zumo = [] {
        for (QChar c : QStringLiteral("ZUMO"))
            forms::Pilote::touche(c.unicode(), forms::vbCtrlMask | forms::vbShiftMask);
    };
    ChoixDansVue(*saisie, QStringLiteral("LPC"));
    ASSERT_TRUE(pilote->attendOuverture(QStringLiteral("frmQORListe")));
    frmQORListe* l = liste();
    l->Move(3000, 1500);
    zumo();
    // The filter dialog: its field chooser ends at the field's right edge.
    double droiteChoix = -1, droiteChamp = 0;
    pilote->quandAffichee(QStringLiteral("frmListeFiltre"), [&](forms::Form& f) {
        auto& d = dynamic_cast<frmListeFiltre&>(f);
        zumo();
        pilote->quandAffichee(QStringLiteral("frmListeChamps"), [&](forms::Form& c) {
            droiteChoix = c.Left() + c.Width();
            droiteChamp = d.Left() + d.TxtFiltre(0).Left() + d.TxtFiltre(0).Width();
            forms::Pilote::touche(forms::vbKeyEscape);
        });
        d.Move(4500, 1500);
        forms::Pilote::focus(d.TxtFiltre(0));
        forms::Pilote::touche(forms::vbKeyF4);
        forms::Pilote::touche(forms::vbKeyEscape);
    });
    pilote->clique(l->BtnIco(0));
    // The search dialog stays above the other windows.
    bool dessus = false;
    pilote->quandAffichee(QStringLiteral("frmChercher"), [&](forms::Form& f) {
        dessus = f.widget()->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        zumo();
        forms::Pilote::touche(forms::vbKeyEscape);
    });
    pilote->clique(l->BtnRech(1));
    core::installeRapportFormulaire(nullptr);
    EXPECT_EQ(rapport.fenetres, QStringList({ "frmQORListe", "frmListeFiltre", "frmChercher" }));
    EXPECT_NEAR(droiteChoix, droiteChamp, 30); // a shown window's frame reads two pixels aside here
    EXPECT_TRUE(dessus);
}

// Each list opened by its code registers itself with the other workstations until it closes: the
// reorganisation, which wants nothing registered, is refused while one is open and offered again
// once every list has gone, the drop-down that stands for a short list included.
TEST_F(FenetreListe, UneReorganisationEstProposeeApresTroisListesOuvertesEtFermees)
{
    core::programme().LgCodeDossier = 8;
    core::dossier().CodeDossier = QStringLiteral("SOC1");
    session::ChargeCatalogueDroits();
    session::AppliqueDroitsUtilisateur(QString());
    ASSERT_TRUE(company::registre().InitTache());
    installeListes();
    session::DemandeListe d;
    d.code = QStringLiteral("LPC");
    d.proprietaire = QStringLiteral("frmSaisieTest");
    d.selection = true;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(session::OuvreListe(d));
        ASSERT_TRUE(pilote->attendOuverture(QStringLiteral("frmQORListe")));
        if (i == 0) {
            pilote->messages().reponds(1);
            EXPECT_FALSE(session::VerifDroit(session::option::Reorganisation, session::MotifTout))
                << "an open list holds the reorganisation back";
        }
        pilote->touche(forms::vbKeyEscape);
        pilote->attendFermeture(QStringLiteral("frmQORListe"));
    }
    pilote->focus(saisie->Code);
    session::etatChargement().CbSeuil = 20;
    vztest::touchesDansPopup({ Qt::Key_Escape });
    ASSERT_TRUE(session::OuvreListe(d));
    EXPECT_TRUE(ListesOuvertes().isEmpty()) << "a drop-down stood for the short list";
    session::installeServicesListes(nullptr);
    EXPECT_TRUE(session::VerifDroit(session::option::Reorganisation, session::MotifTout));
    session::LibereOption(session::option::Reorganisation);
    session::VideDroits();
}

// Black pixels of the header in a band of columns (the sort mark), counted in its upper and lower
// halves.
QPair<int, int> pixelsNoirsDuTitre(frmQORListe& l, int x0, int x1)
{
    const QImage im = l.pic.Dessin().image();
    const int haut = l.hautPremiereLigne() - 1;
    QPair<int, int> n { 0, 0 };
    for (int x = qMax(0, x0); x < qMin(x1, im.width()); ++x)
        for (int y = 1; y < haut - 1; ++y)
            if (im.pixelColor(x, y) == Qt::black) ++(y < haut / 2 ? n.first : n.second);
    return n;
}

// A list wider than its window: the bar appears, Right brings the columns after the fixed one in
// one by one (the fixed one stays), Left takes them back; the mouse finds the column moved; the
// sort mark of the first key turns with the sort.
TEST_F(FenetreListe, UnTitreGlisseContreLeBordDefileLesColonnes)
{
    Vue v;
    ASSERT_TRUE(ChargeVue(db(), QStringLiteral("LPC"), 0, v));
    v.largeurs = QStringList { QStringLiteral("150"), QStringLiteral("150"), QStringLiteral("150") };
    EnregistreVue(db(), v);
    ChoixDansVue(*saisie, QStringLiteral("LPC"));
    ASSERT_TRUE(pilote->attendOuverture(QStringLiteral("frmQORListe")));
    frmQORListe* l = liste();
    l->Width(4500);
    ASSERT_TRUE(l->HScroll.Visible());
    ASSERT_EQ(l->HScroll.Value(), 0);
    const int largeur = int(l->pic.ScaleWidth() / 15);
    l->TitresMouseDown(forms::vbLeftButton, 0, 10, 5);
    l->TitresMouseMove(forms::vbLeftButton, 40, 5);
    EXPECT_EQ(l->HScroll.Value(), 0) << "inside the list, no scroll";
    // Past the right edge: each move towards it scrolls by the bar's small change.
    l->TitresMouseMove(forms::vbLeftButton, largeur + 20, 5);
    EXPECT_EQ(l->HScroll.Value(), qMin(l->HScroll.Max(), l->HScroll.SmallChange()));
    l->TitresMouseMove(forms::vbLeftButton, largeur + 40, 5);
    EXPECT_EQ(l->HScroll.Value(), qMin(l->HScroll.Max(), 2 * l->HScroll.SmallChange()));
    EXPECT_EQ(l->defilement().Valeur(), l->HScroll.Value());
    EXPECT_LE(l->FormeGlisse().right(), largeur) << "the shape stays within the list";
    // Back against the left edge: the columns come back.
    l->TitresMouseMove(forms::vbLeftButton, -30, 5);
    l->TitresMouseMove(forms::vbLeftButton, -60, 5);
    l->TitresMouseMove(forms::vbLeftButton, -90, 5);
    EXPECT_EQ(l->HScroll.Value(), 0);
    pilote->touche(forms::vbKeyEscape);
}

TEST_F(FenetreListe, UnBordDeTitreGlisseMontreSaLigneDansSaBande)
{
    ChoixDansVue(*saisie, QStringLiteral("LPC"));
    ASSERT_TRUE(pilote->attendOuverture(QStringLiteral("frmQORListe")));
    frmQORListe* l = liste();
    const int droite0 = l->defilement().BordEcran(0).second;
    const int gauche1 = l->defilement().BordEcran(1).first;
    const int largeur = int(l->pic.ScaleWidth() / 15);
    l->TitresMouseDown(forms::vbLeftButton, 0, droite0, 5);
    EXPECT_EQ(l->LigneRedim(), droite0);
    l->TitresMouseMove(forms::vbLeftButton, droite0 + 30, 5);
    EXPECT_EQ(l->LigneRedim(), droite0 + 30);
    // The line is drawn down the rows at the border's new place.
    const QImage im = l->pic.Dessin().image();
    const int y = l->hautPremiereLigne() + 2;
    EXPECT_EQ(im.pixelColor(droite0 + 30, y), QColor(Qt::black));
    // The mouse kept in its strip: not left of the column, not far right of the list.
    l->TitresMouseMove(forms::vbLeftButton, -200, 5);
    EXPECT_EQ(l->LigneRedim(), l->defilement().BordEcran(0).first - 1);
    l->TitresMouseMove(forms::vbLeftButton, largeur + 500, 5);
    EXPECT_EQ(l->LigneRedim(), largeur + 20);
    l->TitresMouseMove(forms::vbLeftButton, droite0 + 30, 5);
    l->TitresMouseUp(forms::vbLeftButton, 0, droite0 + 30, 5);
    EXPECT_EQ(l->LigneRedim(), -1);
    EXPECT_NEAR(l->defilement().BordEcran(1).first, gauche1 + 30, 3); // within a column unit
    EXPECT_NE(l->pic.Dessin().image().pixelColor(droite0 + 30, y), QColor(Qt::black)) << "the line is gone";
}

TEST_F(FenetreListe, UneListeEtroiteDefileSesColonnesSaufLaFixe)
{
    Vue v;
    ASSERT_TRUE(ChargeVue(db(), QStringLiteral("LPC"), 0, v));
    v.largeurs = QStringList { QStringLiteral("150"), QStringLiteral("150"), QStringLiteral("150") };
    v.colFixe = 1;
    EnregistreVue(db(), v);
    ChoixDansVue(*saisie, QStringLiteral("LPC"));
    ASSERT_TRUE(pilote->attendOuverture(QStringLiteral("frmQORListe")));
    frmQORListe* l = liste();
    l->Width(4500);
    const DefilementColonnes& d = l->defilement();
    ASSERT_TRUE(l->HScroll.Visible());
    EXPECT_EQ(l->HScroll.Max(), d.Max());
    EXPECT_FALSE(d.Visible(2));
    const int fixe = d.BordEcran(0).second;
    pilote->touche(forms::vbKeyRight);
    EXPECT_EQ(l->HScroll.Value(), d.Valeur());
    EXPECT_GT(d.Valeur(), 0);
    // The scroll moved what stays seen and painted the band uncovered: the page painted afresh is
    // the same picture.
    const QImage defilee = l->pic.Dessin().image();
    l->Redessine();
    EXPECT_TRUE(l->pic.Dessin().image() == defilee) << "the scrolled page as painted afresh";
    EXPECT_EQ(d.BordEcran(0).second, fixe) << "the fixed column stays";
    EXPECT_FALSE(d.Visible(1));
    EXPECT_TRUE(d.Visible(2));
    EXPECT_EQ(l->ColonneSous(fixe + 5), 2);
    // The mouse over a cell of the third column of the second row.
    l->pic.MouseMove(0, 0, (fixe + 5) * 15.0, (l->hautPremiereLigne() + l->hauteurLigne() + 2) * 15.0);
    frmQORListe::DetailsCellule details;
    EXPECT_EQ(l->GetDernExpMove(&details), QStringLiteral("PlanCp.Solde"));
    EXPECT_TRUE(details.ligneIdentifiee);
    EXPECT_EQ(details.table, QStringLiteral("PlanCp"));
    EXPECT_EQ(vb::CStr(details.id), QStringLiteral("411000"));
    EXPECT_DOUBLE_EQ(vb::CDbl(details.valeur), 100.5);
    EXPECT_EQ(vb::CStr(l->liste().GetID()), QStringLiteral("401000")) << "the current row stays";
    pilote->touche(forms::vbKeyRight);
    pilote->touche(forms::vbKeyRight);
    EXPECT_EQ(d.Valeur(), d.Max());
    EXPECT_LE(d.BordEcran(2).second, int(l->pic.ScaleWidth() / 15)) << "the last column is seen whole";
    const QImage auBout = l->pic.Dessin().image();
    l->Redessine();
    EXPECT_TRUE(l->pic.Dessin().image() == auBout) << "scrolled three times, the current row's bar whole";
    pilote->touche(forms::vbKeyLeft);
    pilote->touche(forms::vbKeyLeft);
    EXPECT_EQ(d.Valeur(), 0);
    EXPECT_EQ(l->HScroll.Value(), 0);
    EXPECT_EQ(vb::CStr(l->liste().GetID()), QStringLiteral("401000")) << "the arrows moved no row";
    // The first key's mark: a black triangle after the account's title, pointing down, then up.
    const int titre = int(l->pic.TextWidth(l->liste().colonnes().at(0).titre) / 15);
    const QPair<int, int> montant = pixelsNoirsDuTitre(*l, titre + 6, fixe - 2);
    EXPECT_GT(montant.first, montant.second) << "ascending: wide at the top";
    pilote->cliqueEn(l->pic, 10, 5);
    EXPECT_EQ(l->liste().OrderBy(), QStringLiteral("PlanCp.Compte DESC"));
    EXPECT_EQ(l->GetDernExpClick(), QStringLiteral("PlanCp.Compte"));
    const QPair<int, int> descendant = pixelsNoirsDuTitre(*l, titre + 6, fixe - 2);
    EXPECT_LT(descendant.first, descendant.second) << "descending: wide at the bottom";
}

// What the driver reads of the page: the columns seen with their indexes, edges and sort marks,
// then the rows' cells of those columns.
TEST_F(FenetreListe, LaRechercheRetrecitPuisSeCacheQuandLaListeSeResserre)
{
    ChoixDansVue(*saisie, QStringLiteral("LPC"));
    ASSERT_TRUE(pilote->attendOuverture(QStringLiteral("frmQORListe")));
    frmQORListe* l = liste();
    l->liste().setColonneRecherche(1);
    const auto etat = [&](int largeur) {
        l->Move(0, 0, largeur, 6000);
        forms::DoEvents();
        return std::make_tuple(l->txtRecherche.Visible(), l->BtnRech(0).Visible(), l->BtnRech(1).Visible(),
            int(l->txtRecherche.Width() / 15), l->LabelRecherche.Caption());
    };
    const auto [visible, bouton0, bouton1, boite, libelle] = etat(12000);
    EXPECT_TRUE(visible && bouton0 && bouton1);
    EXPECT_EQ(boite, 80);
    EXPECT_EQ(libelle, QStringLiteral(" Intitulé"));
    bool retrecie = false, raccourcie = false;
    for (int largeur = 12000; largeur >= 2400; largeur -= 150) {
        const auto [v, b0, b1, b, t] = etat(largeur);
        EXPECT_EQ(v, b0) << largeur;
        EXPECT_EQ(v, b1) << largeur;
        if (v && b < 80) retrecie = true;
        if (t.startsWith(QStringLiteral("... "))) {
            raccourcie = true;
            EXPECT_TRUE(QStringLiteral("Intitulé").endsWith(t.mid(4))) << t.toStdString();
        }
    }
    EXPECT_TRUE(retrecie) << "the box shrinks before it goes";
    EXPECT_TRUE(raccourcie) << "the name is cut from the left";
    EXPECT_FALSE(std::get<0>(etat(2400)));
    // Wide again, all of it comes back.
    const auto [revue, r0, r1, rb, rt] = etat(12000);
    EXPECT_TRUE(revue && r0 && r1);
    EXPECT_EQ(rb, 80);
    EXPECT_EQ(rt, QStringLiteral(" Intitulé"));
    // The search column's title is written in white, the others in black.
    const QImage im = l->pic.Dessin().image();
    const auto pixels = [&](int colonne, QColor couleur) {
        int x0 = 0;
        while (x0 < im.width() && l->ColonneSous(x0) != colonne)
            ++x0;
        int n = 0;
        for (int x = x0 + 4; x < im.width() && l->ColonneSous(x) == colonne; ++x)
            for (int y = 2; y < l->hautPremiereLigne() - 3; ++y)
                if (im.pixelColor(x, y) == couleur) ++n;
        return n;
    };
    EXPECT_GT(pixels(1, Qt::white), 0);
    EXPECT_EQ(pixels(1, QColor(0, 0, 128)), 0);
    EXPECT_EQ(pixels(0, Qt::white), 0);
}

TEST_F(FenetreListe, LaPageLueDitLesColonnesVuesLeursBordsEtLeurTri)
{
    Vue v;
    ASSERT_TRUE(ChargeVue(db(), QStringLiteral("LPC"), 0, v));
    v.largeurs = QStringList { QStringLiteral("150"), QStringLiteral("150"), QStringLiteral("150") };
    v.colFixe = 1;
    EnregistreVue(db(), v);
    ChoixDansVue(*saisie, QStringLiteral("LPC"));
    ASSERT_TRUE(pilote->attendOuverture(QStringLiteral("frmQORListe")));
    frmQORListe* l = liste();
    l->Width(4500);
    const DefilementColonnes& d = l->defilement();
    const QList<QStringList> debut = l->TextesPage();
    ASSERT_GE(debut.size(), 6);
    EXPECT_EQ(debut.at(1), (QStringList { QStringLiteral("0"), QStringLiteral("1") }));
    EXPECT_EQ(debut.at(2).at(0), QStringLiteral("%1:%2").arg(d.BordEcran(0).first).arg(d.BordEcran(0).second));
    EXPECT_EQ(debut.at(3), (QStringList { QStringLiteral("1"), QString() })) << "sorted by account";
    EXPECT_EQ(debut.at(4), QStringList(debut.size() - 5, QString())) << "no row coloured";
    EXPECT_EQ(debut.at(5 + l->liste().ligneCourante()).at(0), QStringLiteral("401000"));
    pilote->touche(forms::vbKeyRight);
    pilote->touche(forms::vbKeyRight);
    pilote->touche(forms::vbKeyRight);
    const QList<QStringList> fin = l->TextesPage();
    ASSERT_GE(fin.size(), 4);
    EXPECT_EQ(fin.at(0), (QStringList { l->liste().colonnes().at(0).titre, l->liste().colonnes().at(2).titre }));
    EXPECT_EQ(fin.at(1), (QStringList { QStringLiteral("0"), QStringLiteral("2") }));
    pilote->cliqueEn(l->pic, 10, 5);
    EXPECT_EQ(l->TextesPage().at(3).at(0), QStringLiteral("1 desc"));
}

// A list in statistics mode shows its period in the button panel.
TEST_F(FenetreListe, LaPeriodeDesStatistiquesSAfficheSousLesBoutons)
{
    core::dossier().DateDebutN = vb::DateSerial(2008, 1, 1);
    core::dossier().DateFinN = vb::DateSerial(2008, 12, 31);
    session::DefListe def;
    session::RemplitDefListe(QStringLiteral("LPC"), def);
    def.Boutons = QStringLiteral("1,&Fermer,Ech,27;0,&Valider,Ent,13");
    def.BoutonsHoriz = true;
    frmQORListe& f = forms::Nouvelle<frmQORListe>();
    InitListe init = InitDeDescripteur(def, saisie, saisie->Name());
    init.ModeStat = true;
    f.Init(init);
    ASSERT_TRUE(core::OuvreFenetre(saisie, f));
    EXPECT_TRUE(f.LabelPeriode.Visible());
    EXPECT_EQ(f.LabelPeriode.Caption(), QStringLiteral(" Période de référence du 01/01/08 au 31/12/08 "));
    vb::Variant debut;
    vb::Variant fin;
    f.GetDateStat(debut, fin);
    EXPECT_EQ(vb::Format(fin, QStringLiteral("dd/mm/yyyy")), QStringLiteral("31/12/2008"));
}

TEST_F(FenetreListe, UneListeCourteSOuvreEnListeDeroulanteSousLeChamp)
{
    session::DefListe def;
    session::RemplitDefListe(QStringLiteral("LPC"), def, QStringLiteral("PlanCp.Classe = 4"));
    def.SqlDefaut = QStringLiteral("SELECT PlanCp.Intitule FROM PlanCp ORDER BY PlanCp.Intitule");
    def.Boutons = QStringLiteral("1,&Fermer,Ech,27;0,&Valider,Ent,13");
    pilote->focus(saisie->Code);
    session::etatChargement().CbSeuil = 20;
    vztest::touchesDansPopup({ Qt::Key_Down, Qt::Key_Return });
    EXPECT_TRUE(OuvreListeDef(saisie, saisie, def));
    EXPECT_EQ(saisie->actions, QList<int>({ 0 }));
    EXPECT_EQ(saisie->Compte.Text(), QStringLiteral("411DUP"));
    EXPECT_TRUE(ListesOuvertes().isEmpty());
    // Below two rows of threshold, never a drop-down: the list window opens.
    session::etatChargement().CbSeuil = 0;
    pilote->focus(saisie->Code);
    EXPECT_TRUE(OuvreListeDef(saisie, saisie, def));
    EXPECT_EQ(ListesOuvertes().size(), 1);
    session::etatChargement().CbSeuil = 20;
}

// After a drop-down's answer the focus passes through the owner's Bouton(0) and back: the
// field's leave and got-focus handlers run at once.
TEST_F(FenetreListe, ApresLaListeDeroulanteLeChampEstQuitteEtRepris)
{
    session::DefListe def;
    session::RemplitDefListe(QStringLiteral("LPC"), def, QStringLiteral("PlanCp.Classe = 4"));
    def.SqlDefaut = QStringLiteral("SELECT PlanCp.Intitule FROM PlanCp ORDER BY PlanCp.Intitule");
    def.Boutons = QStringLiteral("1,&Fermer,Ech,27;0,&Valider,Ent,13");
    saisie->dansLeCode = true;
    pilote->focus(saisie->Code);
    saisie->evenementsCode.clear();
    session::etatChargement().CbSeuil = 20;
    vztest::touchesDansPopup({ Qt::Key_Down, Qt::Key_Return });
    EXPECT_TRUE(OuvreListeDef(saisie, saisie, def));
    EXPECT_EQ(saisie->Code.Text(), QStringLiteral("411DUP"));
    // Whatever the drop-down's own coming and going gave, the field is then left and taken again.
    const QStringList& e = saisie->evenementsCode;
    ASSERT_GE(e.size(), 2);
    EXPECT_EQ(e.mid(e.size() - 2), QStringList({ "sortie 411DUP", "focus" }));
    EXPECT_EQ(e.count(QStringLiteral("sortie 411DUP")), 1);
    EXPECT_EQ(saisie->ActiveControl(), &saisie->Code);
}

// A short list of another database (the descriptor's NomDb) drops down under the field too.
TEST_F(FenetreListe, UneListeCourteDUneAutreBaseSeDeroule)
{
    const QString autre = dossier() + QStringLiteral("/Annuaire.mdb");
    {
        dao::Database d = dao::DBEngine().CreateDatabase(autre);
        d.Execute(QStringLiteral("CREATE TABLE Annuaire (Code TEXT(10) CONSTRAINT PrimaryKey PRIMARY KEY, Nom TEXT(30))"),
            dao::dbFailOnError);
        d.Execute(QStringLiteral("INSERT INTO Annuaire VALUES ('A1', 'Martin')"), dao::dbFailOnError);
        d.Execute(QStringLiteral("INSERT INTO Annuaire VALUES ('B2', 'Durand')"), dao::dbFailOnError);
        d.Close();
    }
    session::DefListe def;
    def.TypeVue = QStringLiteral("ANNUAIRE");
    def.NomDb = autre;
    def.Table = QStringLiteral("Annuaire");
    def.SqlDefaut = QStringLiteral("SELECT Annuaire.Code, Annuaire.Nom FROM Annuaire ORDER BY Annuaire.Nom");
    def.Boutons = QStringLiteral("1,&Fermer,Ech,27;0,&Valider,Ent,13");
    pilote->focus(saisie->Code);
    session::etatChargement().CbSeuil = 20;
    vztest::touchesDansPopup({ Qt::Key_Down, Qt::Key_Return });
    EXPECT_TRUE(OuvreListeDef(saisie, saisie, def));
    EXPECT_TRUE(ListesOuvertes().isEmpty()) << "a drop-down, not the list window";
    EXPECT_EQ(saisie->actions, QList<int>({ 0 }));
    EXPECT_EQ(saisie->Compte.Text(), QStringLiteral("A1")) << "Martin, after Durand";
}

TEST_F(FenetreListe, LeDialogueDeRechercheTrouveSuivantEtFiltre)
{
    ChoixDansVue(*saisie, QStringLiteral("LPC"));
    ASSERT_TRUE(pilote->attendOuverture(QStringLiteral("frmQORListe")));
    frmQORListe* l = liste();
    l->txtRecherche.Text(QStringLiteral("41"));
    pilote->quandAffichee(QStringLiteral("frmChercher"), [this, l](forms::Form& f) {
        auto& d = dynamic_cast<frmChercher&>(f);
        EXPECT_EQ(d.TxtFiltre(0).Text(), QStringLiteral("N° de compte"));
        EXPECT_EQ(d.TxtFiltre(0).Tag(), QStringLiteral("PlanCp.Compte"));
        EXPECT_EQ(d.Combo.Text(), QStringLiteral("Comme"));
        EXPECT_TRUE(d.ModeDirect);
        pilote->clique(d.Bouton(3));
        EXPECT_EQ(vb::CStr(l->liste().GetID()), QStringLiteral("411000"));
        EXPECT_FALSE(d.ModeDirect);
        pilote->clique(d.Bouton(3));
        EXPECT_EQ(vb::CStr(l->liste().GetID()), QStringLiteral("411DUP"));
        pilote->clique(d.Bouton(5));
    });
    pilote->clique(l->BtnRech(1));
    EXPECT_EQ(l->liste().NbrTotal(), 2);
    EXPECT_EQ(l->Caption(), QStringLiteral("Plan comptable [Filtre en cours...]"));
    EXPECT_EQ(pilote->fenetre(QStringLiteral("frmChercher")), nullptr);
}

// The search dialog opens with the focus in its value, where the text of the search box waits,
// selected: the user types over it or presses Enter.
TEST_F(FenetreListe, LeDialogueDeRechercheSOuvreSurLaValeur)
{
    ChoixDansVue(*saisie, QStringLiteral("LPC"));
    ASSERT_TRUE(pilote->attendOuverture(QStringLiteral("frmQORListe")));
    frmQORListe* l = liste();
    l->txtRecherche.Text(QStringLiteral("41"));
    QString actif;
    pilote->quandAffichee(QStringLiteral("frmChercher"), [&](forms::Form& f) {
        auto& d = dynamic_cast<frmChercher&>(f);
        forms::Control* c = forms::Screen::ActiveControl();
        actif = c ? c->Name() + u'(' + QString::number(c->Index()) + u')' : QString();
        pilote->tape(QStringLiteral("512"));
        EXPECT_EQ(d.TxtFiltre(4).Text(), QStringLiteral("512")) << "typed over the text waiting";
        pilote->touche(forms::vbKeyEscape);
    });
    pilote->clique(l->BtnRech(1));
    EXPECT_EQ(actif, QStringLiteral("TxtFiltre(4)"));
    EXPECT_EQ(pilote->fenetre(QStringLiteral("frmChercher")), nullptr);
}

// F4 on the search dialog's value offers the accounts (the field's list); the account chosen
// becomes the value. Enter then searches in the direction of the last search, shown bold.
TEST_F(FenetreListe, LaValeurDeLaRechercheSeChoisitDansLaListeDuChamp)
{
    ChoixDansVue(*saisie, QStringLiteral("LPC"));
    ASSERT_TRUE(pilote->attendOuverture(QStringLiteral("frmQORListe")));
    frmQORListe* l = liste();
    l->txtRecherche.Text(QStringLiteral("4"));
    session::etatChargement().CbSeuil = 0;
    pilote->quandAffichee(QStringLiteral("frmChercher"), [this, l](forms::Form& f) {
        auto& d = dynamic_cast<frmChercher&>(f);
        d.Combo.ListIndex(OperateursFiltre().indexOf(QStringLiteral(">=")));
        EXPECT_EQ(d.boutonDefaut(), 1) << "\"&Premier\" at first";
        EXPECT_TRUE(d.Bouton(1).FontBold());
        pilote->focus(d.TxtFiltre(4));
        // The accounts' list opens over the dialog: 411DUP chosen there.
        pilote->quandAffichee(QStringLiteral("frmQORListe"), [this](forms::Form& c) {
            auto& choix = dynamic_cast<frmQORListe&>(c);
            EXPECT_TRUE(choix.liste().ChercherPremier(QStringLiteral("Compte"), vb::Variant(QStringLiteral("411DUP"))));
            pilote->clique(choix.Bouton(0));
        });
        pilote->touche(forms::vbKeyF4);
        pilote->attend([&d] { return d.TxtFiltre(4).Text() != QLatin1String("4"); });
        EXPECT_EQ(d.TxtFiltre(4).Text(), QStringLiteral("411DUP"));
        pilote->clique(d.Bouton(4));
        EXPECT_EQ(vb::CStr(l->liste().GetID()), QStringLiteral("607000"));
        EXPECT_EQ(d.boutonDefaut(), 2) << "after \"&Dernier\", \"Pré&cédent\"";
        EXPECT_FALSE(d.Bouton(1).FontBold());
        pilote->touche(forms::vbKeyReturn);
        EXPECT_EQ(vb::CStr(l->liste().GetID()), QStringLiteral("512000"));
        pilote->touche(forms::vbKeyEscape);
    });
    pilote->clique(l->BtnRech(1));
    session::etatChargement().CbSeuil = 20;
    EXPECT_EQ(pilote->fenetre(QStringLiteral("frmChercher")), nullptr);
}

TEST_F(FenetreListe, LaColonneDeRechercheSeChoisitDansLaListeDesChamps)
{
    ChoixDansVue(*saisie, QStringLiteral("LPC"));
    ASSERT_TRUE(pilote->attendOuverture(QStringLiteral("frmQORListe")));
    frmQORListe* l = liste();
    pilote->quandAffichee(QStringLiteral("frmListeChamps"), [this](forms::Form& c) {
        auto& choix = dynamic_cast<frmListeChamps&>(c);
        const int ligne = choix.lstChamps.ListCount() > 1 ? 1 : 0;
        EXPECT_EQ(choix.lstChamps.List(ligne), QStringLiteral("Intitulé"));
        pilote->focus(choix.lstChamps);
        choix.lstChamps.ListIndex(ligne);
        EXPECT_NE(pilote->fenetre(QStringLiteral("frmListeChamps")), nullptr); // moving picks nothing
        pilote->touche(forms::vbKeySpace);
    });
    pilote->focus(l->txtRecherche);
    pilote->touche(82, forms::vbCtrlMask); // Ctrl+R
    EXPECT_EQ(pilote->fenetre(QStringLiteral("frmListeChamps")), nullptr);
    EXPECT_EQ(l->liste().colonneRecherche(), 1);
    EXPECT_EQ(l->LabelRecherche.Caption(), QStringLiteral(" Intitulé"));
    pilote->saisit(l->txtRecherche, QStringLiteral("Dup"));
    pilote->touche(forms::vbKeyReturn);
    EXPECT_EQ(vb::CStr(l->liste().GetID()), QStringLiteral("411DUP"));
}

TEST_F(FenetreListe, ChercherPremierMetLaValeurDansLaBoiteQuUneAutreColonneVide)
{
    ChoixDansVue(*saisie, QStringLiteral("LPC"));
    ASSERT_TRUE(pilote->attendOuverture(QStringLiteral("frmQORListe")));
    frmQORListe* l = liste();
    EXPECT_TRUE(ChercherPremierListe(saisie, QStringLiteral("intitule"), QStringLiteral("Dup")));
    EXPECT_EQ(vb::CStr(l->liste().GetID()), QStringLiteral("411DUP"));
    EXPECT_EQ(l->LabelRecherche.Caption(), QStringLiteral(" Intitulé"));
    EXPECT_EQ(l->txtRecherche.Text(), QStringLiteral("Dup"));
    // Enter in the box searches what it shows: the same row.
    pilote->focus(l->txtRecherche);
    pilote->touche(forms::vbKeyReturn);
    EXPECT_EQ(vb::CStr(l->liste().GetID()), QStringLiteral("411DUP"));
    // A sort on another column makes it the search column, with an empty box.
    int x = 0;
    while (x < 2000 && l->ColonneSous(x) != 0)
        ++x;
    pilote->cliqueEn(l->pic, x + 6, 5);
    EXPECT_EQ(l->LabelRecherche.Caption(), QStringLiteral(" N° de compte"));
    EXPECT_TRUE(l->txtRecherche.Text().isEmpty());
    // Searched again on the same column, the value takes the box again.
    EXPECT_TRUE(ChercherPremierListe(saisie, QStringLiteral("Compte"), QStringLiteral("512")));
    EXPECT_EQ(l->txtRecherche.Text(), QStringLiteral("512"));
    EXPECT_EQ(vb::CStr(l->liste().GetID()), QStringLiteral("512000"));
}

TEST_F(FenetreListe, LesParametresDeLaVueSeSaisissentAvantLOuverture)
{
    enregistreParametres();
    execute(QStringLiteral("UPDATE SysVues SET Sql = 'PARAMETERS [Racine] Text; SELECT PlanCp.Compte, PlanCp.Intitule "
                           "FROM PlanCp WHERE PlanCp.Compte Like [Racine] & \"*\" ORDER BY PlanCp.Compte'"));
    pilote->pendantModal([this](forms::Form& f) {
        auto& d = dynamic_cast<frmParamQuery&>(f);
        EXPECT_EQ(d.lbl(0).Caption(), QStringLiteral("Racine :"));
        pilote->saisit(d.txt(0), QStringLiteral("41"));
        if (const QByteArray dossier = qgetenv("VZ_PICTURES"); !dossier.isEmpty())
            pilote->capture(d, QDir(QString::fromLocal8Bit(dossier)).filePath(QStringLiteral("parametres_vue.png")));
        pilote->clique(d.Bouton(1));
    });
    ChoixDansVue(*saisie, QStringLiteral("LPC"));
    ASSERT_TRUE(pilote->attendOuverture(QStringLiteral("frmQORListe")));
    EXPECT_EQ(liste()->liste().NbrTotal(), 2);
    EXPECT_EQ(pilote->fenetre(QStringLiteral("frmParamQuery")), nullptr);
}

TEST_F(FenetreListe, LaListeDUnParametrePredefiniSOuvreSurSaTableEtSaRequete)
{
    {
        core::schema::Registre r;
        declareParametresPredefinis(r);
        const QString fichier = dossier() + QStringLiteral("/PARAMDEF.MDB");
        core::schema::CreeBase(fichier, *r.base(BaseParametres));
        dao::Database base = dao::DBEngine().OpenDatabase(fichier);
        // A list code no catalogue knows: the parameter's own table and query make the list.
        base.Execute(
            QStringLiteral("INSERT INTO ParamDef (Code, ID, Nom, NomClair, TypeChamp, Format, Système, "
                           "ListeType, ListeTable, ListeSqlDef) VALUES ('Tiers', 90, 'Tiers', 'Tiers', 10, "
                           "'', False, 'LTIERSP', 'PlanTiers', 'SELECT PlanTiers.Compte, PlanTiers.Nom FROM "
                           "PlanTiers ORDER BY PlanTiers.Compte')"),
            dao::dbFailOnError);
        base.Close();
    }
    enregistreParametres();
    execute(QStringLiteral(
        "UPDATE SysVues SET Sql = 'PARAMETERS [Tiers] Text; SELECT PlanCp.Compte, PlanCp.Intitule "
        "FROM PlanCp WHERE PlanCp.Compte = [Tiers] ORDER BY PlanCp.Compte'"));
    QStringList vu;
    pilote->pendantModal([&](forms::Form& f) {
        auto& d = dynamic_cast<frmParamQuery&>(f);
        // Centred over the window that asked for the list.
        // Within the two pixels of a frame that a shown window reads on this platform.
        EXPECT_NEAR(d.Left(), saisie->Left() + (saisie->Width() - d.Width()) / 2, 30);
        EXPECT_NEAR(d.Top(), saisie->Top() + (saisie->Height() - d.Height()) / 2, 30);
        pilote->focus(d.txt(0));
        pilote->pendantModal([&](forms::Form& l) {
            auto& valeurs = dynamic_cast<frmQORListe&>(l);
            vu << valeurs.liste().GetTable() << valeurs.liste().GetType() << valeurs.Bouton(1).Caption()
               << valeurs.Bouton(0).Caption() << QString::number(valeurs.liste().init().BoutonsHoriz);
            pilote->touche(forms::vbKeyReturn); // the first row, 401000
        });
        pilote->touche(forms::vbKeyF4);
        vu << d.txt(0).Text();
        pilote->clique(d.Bouton(1));
    });
    ChoixDansVue(*saisie, QStringLiteral("LPC"));
    ASSERT_TRUE(pilote->attendOuverture(QStringLiteral("frmQORListe")));
    EXPECT_EQ(vu, QStringList({ "PlanTiers", "LTIERSP", "Quitter;Ech", "Valider;Ent", "1", "401000" }));
    EXPECT_EQ(liste()->liste().NbrTotal(), 1);
}

TEST_F(FenetreListe, LesTitresTrientEtLeurMenuRetireUneColonne)
{
    ChoixDansVue(*saisie, QStringLiteral("LPC"));
    ASSERT_TRUE(pilote->attendOuverture(QStringLiteral("frmQORListe")));
    frmQORListe* l = liste();
    int x = 0;
    while (x < 2000 && l->ColonneSous(x) != 1)
        ++x;
    x += 6;
    pilote->cliqueEn(l->pic, x, 5);
    EXPECT_EQ(l->liste().OrderBy(), QStringLiteral("PlanCp.Intitule"));
    EXPECT_EQ(vb::CStr(l->liste().GetID()), QStringLiteral("607000")); // "Achats" first
    EXPECT_EQ(l->LabelRecherche.Caption(), QStringLiteral(" Intitulé"));
    ASSERT_EQ(liste(), l);
    // The titles' menu: "&Supprimer la colonne" removes the column under the mouse.
    vztest::touchesDansPopup({ Qt::Key_Up, Qt::Key_Return });
    pilote->cliqueEn(l->pic, x, 5, Qt::RightButton);
    ASSERT_EQ(l->liste().colonnes().size(), 2);
    EXPECT_EQ(l->liste().colonnes()[1].titre, QStringLiteral("Solde"));
    EXPECT_TRUE(l->liste().OrderBy().isEmpty());
    EXPECT_TRUE(l->liste().vueModifiee());
    // A click in the rows makes the clicked row current.
    pilote->cliqueEn(l->pic, 10, l->hautPremiereLigne() + 2 * l->hauteurLigne() + 2);
    EXPECT_EQ(l->liste().ligneCourante(), 2);
}

TEST_F(FenetreListe, UnTitreGlisseSuitLaSourisDansLaListeEtSePoseSurUneAutreColonne)
{
    ChoixDansVue(*saisie, QStringLiteral("LPC"));
    ASSERT_TRUE(pilote->attendOuverture(QStringLiteral("frmQORListe")));
    frmQORListe* l = liste();
    int droite0 = 0;
    while (droite0 < 2000 && l->ColonneSous(droite0) == 0)
        ++droite0;
    const int largeur = int(l->pic.ScaleWidth() / 15);
    l->TitresMouseDown(forms::vbLeftButton, 0, 10, 5);
    EXPECT_TRUE(l->FormeGlisse().isEmpty()); // a click until the mouse goes 10 pixels away
    l->TitresMouseMove(forms::vbLeftButton, 40, 5);
    QRect forme = l->FormeGlisse();
    EXPECT_EQ(forme.left(), 40);
    EXPECT_EQ(forme.width(), droite0 - 1);
    EXPECT_EQ(forme.top(), 1);
    l->TitresMouseMove(forms::vbLeftButton, largeur + 300, 5);
    forme = l->FormeGlisse();
    EXPECT_EQ(forme.left() + forme.width(), largeur);
    // Escape: nothing moves.
    pilote->touche(forms::vbKeyEscape);
    EXPECT_TRUE(l->FormeGlisse().isEmpty());
    EXPECT_EQ(l->liste().colonnes()[0].titre, QStringLiteral("N° de compte"));
    // Dropped on its right neighbour, the column goes after it.
    l->TitresMouseDown(forms::vbLeftButton, 0, 10, 5);
    l->TitresMouseMove(forms::vbLeftButton, droite0 + 20, 5);
    l->TitresMouseUp(forms::vbLeftButton, 0, droite0 + 20, 5);
    EXPECT_TRUE(l->FormeGlisse().isEmpty());
    EXPECT_EQ(l->liste().colonnes()[0].titre, QStringLiteral("Intitulé"));
    EXPECT_EQ(l->liste().colonnes()[1].titre, QStringLiteral("N° de compte"));
}

// A window below the lists chooses in the list window as any other: its owner, made for it, gives
// it the chosen row; a second opening from it is the same owner's, and asks first.
TEST_F(FenetreListe, UneFenetreDuDessousDesListesRecoitLeChoixEtGardeSonProprietaire)
{
    auto& dessous = forms::Nouvelle<frmDessousTest>();
    dessous.Show();
    ChoixDansVue(dessous, QStringLiteral("LPC"), true);
    ASSERT_TRUE(pilote->attendOuverture(QStringLiteral("frmQORListe")));
    EXPECT_EQ(ProprietaireDe(&dessous), liste()->liste().GetFeuille());
    pilote->messages().reponds(QStringLiteral("&Non"));
    session::DefListe def;
    session::RemplitDefListe(QStringLiteral("LPC"), def);
    def.Boutons = QStringLiteral("1,&Fermer,Ech,27;0,&Valider,Ent,13");
    def.BoutonsHoriz = true;
    EXPECT_FALSE(OuvreListeDef(&dessous, ProprietaireDe(&dessous), def));
    ASSERT_EQ(pilote->messages().boites().size(), 1);
    pilote->tape(QStringLiteral("411"));
    pilote->touche(forms::vbKeyReturn);
    pilote->touche(forms::vbKeyReturn);
    pilote->attendFermeture(QStringLiteral("frmQORListe"));
    EXPECT_EQ(dessous.Compte.Text(), QStringLiteral("411000"));
    EXPECT_EQ(dessous.actions.constLast(), 0);
    EXPECT_EQ(dessous.types.constLast(), QStringLiteral("LPC"));
    forms::Unload(dessous);
}

// A window that relays its lists (the grid's complement over its host) hands their actions to the
// owner of the window it stands over, with the same arguments, and keeps none for itself.
TEST_F(FenetreListe, UneFenetreRelaisPasseLesActionsDeSesListesAuProprietaireDeSonHote)
{
    auto& relais = forms::Nouvelle<frmDessousTest>();
    relais.relais = saisie;
    relais.Show();
    ChoixDansVue(relais, QStringLiteral("LPC"), true);
    ASSERT_TRUE(pilote->attendOuverture(QStringLiteral("frmQORListe")));
    pilote->tape(QStringLiteral("411"));
    pilote->touche(forms::vbKeyReturn);
    pilote->touche(forms::vbKeyReturn);
    pilote->attendFermeture(QStringLiteral("frmQORListe"));
    EXPECT_EQ(saisie->Compte.Text(), QStringLiteral("411000"));
    EXPECT_EQ(saisie->actions.constLast(), 0);
    EXPECT_TRUE(relais.actions.isEmpty());
    forms::Unload(relais);
}

} // namespace
