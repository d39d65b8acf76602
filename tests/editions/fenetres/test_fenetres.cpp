// The windows of the criteria and of the screen edition driven as a user would: criteria saved
// under a name and restored through the two dialogs, the default set and deletions, the screen
// edition over the chart of accounts with its groups, totals, contexts and refused print, the
// chart of an account and the HTML report window. Pictures when VZ_IMAGES names a folder.

#include "core/fenetres/chainefenetre.h"
#include "core/statut.h"
#include "dialogs/fenetres/enregistrement.h"
#include "editions/criteres.h"
#include "editions/editionecran.h"
#include "editions/fenetres/criteresfenetre.h"
#include "editions/fenetres/frmedecran.h"
#include "editions/fenetres/frmgraphique.h"
#include "editions/fenetres/frmparamasque.h"
#include "editions/fenetres/frmrapporthtml.h"
#include "editions/fenetres/frmsauvdonnees.h"
#include "lists/fenetres/frmfiltre.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/forms/pilote.h"
#include "platform/qorctl/stdsais.h"
#include "session/commandes.h"
#include "tests/accounts/fenetres/panneau_statut.h"
#include "tests/editions/base_editions.h"
#include "tests/support/texte.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextBrowser>
#include <gtest/gtest.h>

using namespace editions;

namespace {

// A criteria window: an account range, a journal, a check box and the filter button.
class FrmCriteresEssai : public forms::Form
{
public:
    FrmCriteresEssai()
        : Form(QStringLiteral("FrmCriteresEssai"))
    {
    }
    // The controls are public so that the tests can type and click in them directly.
    qorctl::StdSais txtCompte { this, QStringLiteral("txtCompte") };
    qorctl::StdSais txtJournal { this, QStringLiteral("txtJournal") };
    qorctl::StdCoche chkDetail { this, QStringLiteral("chkDetail") };
    qorctl::StdBout BtFiltre { this, QStringLiteral("BtFiltre") };

protected:
    // The caption set here is read again later: the filter window opened from this form begins its
    // own caption with it.
    void Construit() override
    {
        Caption(QStringLiteral("Grand livre"));
        Move(0, 0, 6000, 3000);
        txtCompte.Move(120, 120, 2400, 315);
        txtJournal.Move(120, 600, 2400, 315);
        chkDetail.Move(120, 1080, 2400, 255);
        BtFiltre.Move(120, 1500, 1440, 380);
        BtFiltre.Caption(QStringLiteral("&Filtre"));
    }
};

// Adds to the company database a Pilote, which plays the user: it types, clicks, answers messages
// and acts on windows as they appear.
class FenetresEditions : public BaseEditionsTest
{
protected:
    void SetUp() override
    {
        // The base comes first, as it prepares the database and ecran. That screen is then dropped
        // before the Pilote is created, and the windows are registered last so that a request such
        // as DemandeSauvegarde finds the one to open.
        BaseEditionsTest::SetUp();
        ecran.reset();
        pilote = std::make_unique<forms::Pilote>();
        dialogs::enregistreFenetres();
        editions::enregistreFenetres();
    }
    void TearDown() override
    {
        // Windows go first, while the Pilote and the database they may still use exist; the base
        // is taken down last.
        for (forms::Form* f : forms::Forms())
            forms::Unload(*f);
        pilote.reset();
        BaseEditionsTest::TearDown();
    }
    // Does nothing unless VZ_IMAGES names a folder, which is created if needed. A capture that
    // fails marks the test as failed but lets it go on.
    void image(forms::Form& f, const QString& nom)
    {
        const QString dossier = qEnvironmentVariable("VZ_IMAGES");
        if (dossier.isEmpty()) return;
        QDir().mkpath(dossier);
        EXPECT_TRUE(pilote->capture(f, QDir(dossier).filePath(nom)));
    }
    std::unique_ptr<forms::Pilote> pilote;
};

TEST_F(FenetresEditions, CriteresSauvesPuisRestauresParLesDialogues)
{
    FrmCriteresEssai& f = forms::Nouvelle<FrmCriteresEssai>();
    f.Show();
    // Gives the criteria code its view of the form and of the filter button. The parameters keep
    // only its address, so it has to live as long as they are used.
    FenetreCriteresForm fenetre(f, &f.BtFiltre);
    ParamEdition p;
    p.FormParent = &fenetre;
    p.BtFiltre = true;
    p.TableEdition = QStringLiteral("PlanCp");
    InitCriteres(p);
    pilote->saisit(f.txtCompte, QStringLiteral("401-411"));
    f.chkDetail.Valeur(1);

    // The handler is set before the call because SauveDonneesCritere returns only once the dialog
    // has been answered; nothing after the call could type the name.
    pilote->quandAffichee(QStringLiteral("FrmSauvDonnees"), [this](forms::Form& d) {
        auto& s = dynamic_cast<FrmSauvDonnees&>(d);
        EXPECT_EQ(s.Caption(), QStringLiteral("Sauvegarde des Critères"));
        pilote->saisit(s.Saisie(0), QStringLiteral("Fournisseurs"));
        image(s, QStringLiteral("sauvegarde-criteres.png"));
        pilote->clique(s.Bouton(1));
    });
    EXPECT_EQ(SauveDonneesCritere(p), 1);
    EXPECT_EQ(p.NomCriteres, QStringLiteral("Fournisseurs"));
    // A first name raises no question, whereas replacing an existing one does, as
    // AutreNomDemandeRenommerOuCreer shows.
    EXPECT_EQ(pilote->messages().boites().size(), 0);

    // Both controls are changed after the save, so finding 401-411 and the tick again can only be
    // the work of the restore.
    pilote->saisit(f.txtCompte, QStringLiteral("Tout"));
    f.chkDetail.Valeur(0);
    pilote->quandAffichee(QStringLiteral("frmParaMasque"), [this](forms::Form& d) {
        auto& m = dynamic_cast<frmParaMasque&>(d);
        EXPECT_EQ(m.lstParam.ListCount(), 1);
        // The list marks the default set with "> " and indents the others by three spaces; this
        // one was not saved as default.
        EXPECT_EQ(m.lstParam.List(0), QStringLiteral("   Fournisseurs"));
        image(m, QStringLiteral("restauration-criteres.png"));
        pilote->focus(m.lstParam);
        // Return on the list takes the selected set and closes the dialog, which lets
        // ParametreMasque return true.
        pilote->touche(forms::vbKeyReturn);
    });
    EXPECT_TRUE(ParametreMasque(p));
    EXPECT_EQ(f.txtCompte.Text(), QStringLiteral("401-411"));
    EXPECT_EQ(f.chkDetail.Valeur(), 1);
    EXPECT_EQ(pilote->messages().inattendues(), 0);
    VideFiltre(p);
}

// The window that names the saved criteria clears the main window's status text as it is
// activated and as its field takes the focus.
TEST_F(FenetresEditions, LaSauvegardeDesCriteresEffaceLeStatut)
{
    PanneauStatutScript statut;
    core::installePanneauStatut(&statut);
    DemandeSauvegarde d;
    d.TypeEdition = QStringLiteral("Grand livre");
    QStringList vus;
    core::AfficheStatut(QStringLiteral("Avant"));
    pilote->quandAffichee(QStringLiteral("FrmSauvDonnees"), [&](forms::Form& f) {
        auto& s = dynamic_cast<FrmSauvDonnees&>(f);
        // Lets the pending events of the activation run before the status is read; otherwise
        // "Avant" could still be there.
        forms::DoEvents();
        vus << core::TexteStatut();
        // A new text is written once the activation is over, then the focus leaves the field and
        // comes back. Leaving matters, because a field that already has the focus would not
        // receive it again, and "Pendant" must be cleared by the field alone.
        core::AfficheStatut(QStringLiteral("Pendant"));
        pilote->focus(s.Bouton(0));
        pilote->focus(s.Saisie(0));
        vus << core::TexteStatut();
        pilote->clique(s.Bouton(0));
    });
    ASSERT_TRUE(core::ecran().OuvreFenetre(d, core::OuvertureModale));
    // The panel is a local variable registered by its address, so it is withdrawn before it goes
    // out of scope.
    core::installePanneauStatut(nullptr);
    // One empty text for the activation and one for the focus; a single entry would mean that the
    // handler had stopped halfway.
    EXPECT_EQ(vus, (QStringList { QString(), QString() }));
}

TEST_F(FenetresEditions, AutreNomDemandeRenommerOuCreer)
{
    struct Cas
    {
        int bouton;
        int attendu;
        const char* nom;
    };
    // The first button leaves the name Ventes and gives 0. The second and the third both take the
    // new name, so only BtValide, 1 or 2, tells the caller which of the two was chosen.
    for (const Cas c : { Cas { 1, 0, "Ventes" }, Cas { 2, 1, "Achats 2008" }, Cas { 3, 2, "Achats 2008" } }) {
        DemandeSauvegarde d;
        d.TypeEdition = QStringLiteral("Grand livre");
        d.NomEdition = QStringLiteral("Ventes");
        pilote->quandAffichee(QStringLiteral("FrmSauvDonnees"), [this](forms::Form& f) {
            auto& s = dynamic_cast<FrmSauvDonnees&>(f);
            // The spaces are deliberate: the question quotes the name as typed, while NomEdition
            // receives it without them.
            pilote->saisit(s.Saisie(0), QStringLiteral(" Achats 2008 "));
            pilote->focus(s.Saisie(0));
            pilote->touche(forms::vbKeyReturn);
        });
        // The answer is prepared before the window opens, since the question is asked while the
        // modal window is still running.
        pilote->messages().reponds(c.bouton);
        ASSERT_TRUE(core::ecran().OuvreFenetre(d, core::OuvertureModale));
        EXPECT_EQ(d.BtValide, c.attendu);
        EXPECT_EQ(d.NomEdition, QString::fromUtf8(c.nom));
        ASSERT_EQ(pilote->messages().boites().size(), 1);
        EXPECT_EQ(pilote->messages().boites()[0].texte,
            QStringLiteral("Voulez-vous renommer le paramétrage courant,\nou bien créer une nouvelle sauvegarde intitulée\n'"
                           " Achats 2008 ' ?"));
        // Empties the record of messages, so that the next case can again expect exactly one.
        pilote->messages().vide();
    }
}

TEST_F(FenetresEditions, UnSeulDefautEtListeVideApresSuppressions)
{
    // The sets are written straight to the database under a type of their own, with Achats as the
    // default.
    EcritSauvegarde(QStringLiteral("T"), SauvegardeCriteres { QStringLiteral("Achats"), true, {}, {} });
    EcritSauvegarde(QStringLiteral("T"), SauvegardeCriteres { QStringLiteral("Ventes"), false, {}, {} });
    frmParaMasque& m = forms::Nouvelle<frmParaMasque>();
    m.TypeEdition(QStringLiteral("T"));
    m.Show();
    EXPECT_EQ(m.lstParam.List(0), QStringLiteral("> Achats"));
    EXPECT_EQ(m.chkDefaut.Valeur(), 1);
    // Selecting a row changes the check box to match that set without altering what is saved.
    m.lstParam.ListIndex(1);
    EXPECT_EQ(m.chkDefaut.Valeur(), 0);
    // A type has one default at most: ticking Ventes takes the mark away from Achats, in the list
    // and in the saved sets, which are read again below to make sure.
    pilote->clique(m.chkDefaut);
    EXPECT_EQ(m.lstParam.List(0), QStringLiteral("   Achats"));
    EXPECT_EQ(m.lstParam.List(1), QStringLiteral("> Ventes"));
    EXPECT_TRUE(LitSauvegarde(QStringLiteral("T"), QStringLiteral("Ventes"))->defaut);
    EXPECT_FALSE(LitSauvegarde(QStringLiteral("T"), QStringLiteral("Achats"))->defaut);

    // Each deletion asks for a confirmation, so one answer is prepared per turn. The second turn
    // acts on the row that remains.
    for (int i = 0; i < 2; ++i) {
        pilote->messages().reponds(1);
        pilote->focus(m.lstParam);
        pilote->touche(forms::vbKeyDelete);
    }
    EXPECT_EQ(m.lstParam.ListCount(), 0);
    EXPECT_TRUE(SauvegardesCriteres(QStringLiteral("T")).isEmpty());
    ASSERT_EQ(pilote->messages().boites().size(), 2);
    EXPECT_EQ(pilote->messages().boites()[0].titre, QStringLiteral("Suppression"));
    // With no set left to choose, validating shows a third message and keeps the window loaded.
    pilote->clique(m.Bouton(1));
    ASSERT_EQ(pilote->messages().boites().size(), 3);
    EXPECT_EQ(pilote->messages().boites()[2].titre, QStringLiteral("Validation"));
    EXPECT_TRUE(m.Loaded());
}

TEST_F(FenetresEditions, FiltreDeLaFenetreDeCriteres)
{
    FrmCriteresEssai& f = forms::Nouvelle<FrmCriteresEssai>();
    f.Show();
    FenetreCriteresForm fenetre(f, &f.BtFiltre);
    ParamEdition p;
    p.FormParent = &fenetre;
    p.BtFiltre = true;
    p.TableEdition = QStringLiteral("PlanCp");
    EnregistreParamEdition(p);
    pilote->quandAffichee(QStringLiteral("FrmFiltre"), [this](forms::Form& w) {
        auto& filtre = dynamic_cast<lists::FrmFiltre&>(w);
        EXPECT_TRUE(filtre.Caption().startsWith(QStringLiteral("Grand livre")));
        image(filtre, QStringLiteral("filtre.png"));
        // Escape leaves the filter with no condition typed, hence the empty sqlwhere and the
        // button image without filter. The window itself is kept: p.FrmFiltre is still set after
        // AfficheFiltre returns.
        pilote->touche(forms::vbKeyEscape);
    });
    AfficheFiltre(p);
    ASSERT_NE(p.FrmFiltre, nullptr);
    EXPECT_EQ(f.BtFiltre.Image(), ImageSansFiltre);
    EXPECT_EQ(p.FrmFiltre->sqlwhere(), QString());
    // This is what really ends the filter: the pointer is cleared and the window is no longer
    // among the open ones.
    VideFiltre(p);
    EXPECT_EQ(p.FrmFiltre, nullptr);
    EXPECT_FALSE(core::FenetreOuverte(QStringLiteral("FrmFiltre")));
}

// Returns the first screen edition among the loaded windows, or null. The tests unload one edition
// before opening the next, so the first found is the one they have just opened.
FrmEdEcran* editionOuverte()
{
    for (forms::Form* f : forms::Forms())
        if (auto* e = dynamic_cast<FrmEdEcran*>(f)) return e;
    return nullptr;
}

// The screen edition of the chart of accounts over that request, as the lists open it.
FrmEdEcran* ouvrePlanComptable(const QString& sql, int mode = 0)
{
    session::ParamEdEcran p;
    p.Mode = mode;
    // Written in lower case here, while the saved views are read further down under LPC: both
    // spellings reach the same contexts.
    p.TypeEdition = QStringLiteral("lpc");
    p.Titre = QStringLiteral("Plan comptable");
    p.Sql = sql;
    // The service tells only whether it opened the edition, so the window is looked up afterwards.
    // Callers get null if the opening is refused or no window is found.
    return session::servicesEditionEcran().OuvreEdEcran(p) ? editionOuverte() : nullptr;
}

// Under the rollback journal (a data folder on the network) an unfinished read holds the file: a
// screen edition of a long request, open and scrolled, lets another workstation save, and still
// scrolls to its end afterwards.
TEST_F(FenetresEditions, UneEditionEcranOuverteLaisseUnAutrePosteEnregistrer)
{
    {
        // Adds accounts 600001 to 602000 in a single transaction, enough rows for the reading to
        // go on after the first page is shown.
        dao::Workspace ws = dao::DBEngine().Workspaces(0);
        ws.BeginTrans();
        for (int i = 1; i <= 2000; ++i)
            execute(QStringLiteral("INSERT INTO PlanCp VALUES ('6%1', 'Compte %1', 6, 1, #01/15/2008#)").arg(i, 5, 10, QLatin1Char('0')));
        ws.CommitTrans();
    }
    // The connection made by the fixture is closed so that the database can be opened again under
    // the settings below.
    db().Close();
    // Its destructor puts the engine's settings back even when an ASSERT leaves the test early, so
    // the following tests do not inherit them.
    struct Moteur
    {
        ~Moteur() { dao::DBEngine().reinitialise(); }
    } moteur;
    dao::DBEngine().journalWal = false;
    // Retries are kept low so that a file still held makes the second connection fail soon instead
    // of waiting.
    dao::DBEngine().lockRetry = 1;
    dao::DBEngine().lockDelay = 50;
    core::base().DbDossier = dao::DBEngine().OpenDatabase(chemin());

    FrmEdEcran* e = ouvrePlanComptable(QStringLiteral("SELECT * FROM PlanCp ORDER BY Compte"));
    ASSERT_NE(e, nullptr);
    ASSERT_NE(e->Grille(), nullptr);
    e->Grille()->GotFocus();
    e->Grille()->Deplacement(grid::deplacement::PageBas);
    // The rest of the rows is read as events are processed. The limit of 100 turns keeps a reading
    // that never finishes from blocking the test.
    for (int tour = 0; tour < 100 && e->Grille()->LectureEnCours(); ++tour)
        QCoreApplication::processEvents();

    // A second connection to the same file plays the other workstation. With dbFailOnError, a lock
    // still held by the edition would come out as an error here.
    dao::Database autre = dao::DBEngine().OpenDatabase(chemin());
    autre.Execute(QStringLiteral("INSERT INTO PlanCp VALUES ('706000', 'Autre poste', 7, 0, #03/15/2008#)"), dao::dbFailOnError);
    EXPECT_EQ(autre.RecordsAffected(), 1);
    autre.Close();

    e->Grille()->Deplacement(grid::deplacement::Derniere);
    // 2000 rows added to the 5 of the fixture. Account 706000, inserted meanwhile, is not counted:
    // the edition keeps the rows it was opened with.
    EXPECT_EQ(e->Grille()->CurMaxLigne(), 2005);
    EXPECT_EQ(vb::CStr(e->Grille()->Donnee(e->Grille()->GetIdentifiant(1))), QStringLiteral("607000"));
    forms::Unload(*e);
}

TEST_F(FenetresEditions, EditionEcranTitresGroupesContexteEtImpression)
{
    FrmEdEcran* e = ouvrePlanComptable(QStringLiteral("SELECT * FROM PlanCp"));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Caption(), QStringLiteral("Plan comptable"));
    ASSERT_NE(e->Grille(), nullptr);
    EXPECT_EQ(e->Grille()->colonne(1)->TitreLong, QStringLiteral("N° de compte"));
    EXPECT_TRUE(e->Grille()->Style() & grid::style::Recordset) << "without grouping the grid reads the request";
    EXPECT_EQ(e->Grille()->CurMaxLigne(), 5);
    EXPECT_FALSE(e->Grille()->LectureEnCours());
    QCoreApplication::processEvents(); // the totals come after the first page
    EXPECT_EQ(e->lblTotal.Caption(), QStringLiteral("Totaux - Solde : 117,00"));

    // Grouping brings the 5 accounts to 12 rows, the other 7 being added for the groups.
    e->cboGroupe.ListIndex(3); // "Classe"
    EXPECT_EQ(e->Grille()->CurMaxLigne(), 12);
    EXPECT_EQ(vb::CStr(e->Grille()->DonneeL(5, e->Grille()->GetIdentifiant(4))), QStringLiteral("113,00"));
    image(*e, QStringLiteral("edition-ecran.png"));
    // True makes this view the default of its type, which the second opening below picks up
    // without naming it.
    e->SauveContexte(QStringLiteral("Par classe"), true);

    // The model needed for printing is not in this database: Imprime returns false after showing
    // the error, and the answer prepared here closes that message.
    pilote->messages().reponds(1);
    EXPECT_FALSE(e->Imprime());
    ASSERT_EQ(pilote->messages().boites().size(), 1);
    EXPECT_EQ(pilote->messages().boites()[0].titre, QStringLiteral("Erreur"));
    EXPECT_EQ(pilote->messages().boites()[0].texte,
        QStringLiteral("Le paramétrage modèle n'existe pas.\nVeuillez effectuer une réorganisation de la société."));
    forms::Unload(*e);

    // A second opening restores the default context of the type.
    e = ouvrePlanComptable(QStringLiteral("SELECT * FROM PlanCp"));
    ASSERT_NE(e, nullptr);
    // The new window has not been touched: the grouping and its 12 rows come from the saved
    // context.
    EXPECT_EQ(e->cboGroupe.ListIndex(), 3);
    EXPECT_EQ(e->Grille()->CurMaxLigne(), 12);
}

// A window that opens the edition with a saved view (the mode: the view's rank by name, plus 1)
// gets that view; mode 0 or a rank beyond the views gives the default one, here none.
TEST_F(FenetresEditions, LaVueChoisieParLAppelantEstRestauree)
{
    FrmEdEcran* e = ouvrePlanComptable(QStringLiteral("SELECT * FROM PlanCp"));
    ASSERT_NE(e, nullptr);
    e->cboGroupe.ListIndex(3); // "Classe"
    // Saved first although its name sorts second, so the modes below prove that the rank follows
    // the names and not the order of saving. False keeps either view from becoming the default.
    e->SauveContexte(QStringLiteral("B par classe"), false);
    e->cboGroupe.ListIndex(0);
    e->SauveContexte(QStringLiteral("A sans groupe"), false);
    forms::Unload(*e);
    EXPECT_EQ(editions::NomsContextes(core::base().DbDossier, QStringLiteral("LPC")),
        (QStringList { QStringLiteral("A sans groupe"), QStringLiteral("B par classe") }));

    // Mode 2 is rank 1, "A sans groupe", and mode 3 is rank 2, "B par classe" with its group 3.
    // There is no third view for mode 4, so it opens ungrouped like mode 0.
    const struct
    {
        int mode;
        int groupe;
    } cas[] = { { 3, 3 }, { 2, 0 }, { 0, 0 }, { 4, 0 } };
    for (const auto& c : cas) {
        e = ouvrePlanComptable(QStringLiteral("SELECT * FROM PlanCp"), c.mode);
        ASSERT_NE(e, nullptr) << c.mode;
        EXPECT_EQ(e->cboGroupe.ListIndex(), c.groupe) << c.mode;
        forms::Unload(*e);
    }
}

TEST_F(FenetresEditions, LeFiltreDeLEditionEcranEstUneFenetreASonNom)
{
    session::ParamEdEcran p;
    p.TypeEdition = QStringLiteral("lpc");
    p.Sql = QStringLiteral("SELECT * FROM PlanCp");
    ASSERT_TRUE(session::servicesEditionEcran().OuvreEdEcran(p));
    FrmEdEcran* e = editionOuverte();
    ASSERT_NE(e, nullptr);
    // Set only inside the handler: if the filter window never appeared, the flag would stay false
    // and the test would fail instead of passing unnoticed.
    bool vu = false;
    pilote->quandAffichee(QStringLiteral("FrmFiltreEdEcran"), [&vu](forms::Form& w) {
        vu = dynamic_cast<FrmFiltreEdEcran*>(&w) != nullptr;
        forms::Unload(w);
    });
    pilote->clique(e->Bouton(1));
    EXPECT_TRUE(vu);
    EXPECT_FALSE(core::FenetreOuverte(QStringLiteral("FrmFiltre"))) << "a list's filter is another window";
    EXPECT_EQ(e->Grille()->CurMaxLigne(), 5) << "left without a condition, every row stays";
    forms::Unload(*e);
}

TEST_F(FenetresEditions, PopupDesContextes)
{
    // The popup is never shown; the test reads the captions and visibility flags that Prepare
    // fills. Contexts start at entry 4, the default one marked with "> ", and entry 6 is hidden
    // because only two were given.
    FrmPopupEdEcran popup;
    popup.Prepare({ { QStringLiteral("Mensuel"), true }, { QStringLiteral("Annuel"), false } });
    EXPECT_EQ(popup.Cont[4], QStringLiteral("> Mensuel"));
    EXPECT_EQ(popup.Cont[5], QStringLiteral("Annuel"));
    EXPECT_TRUE(popup.Visible[2]);
    EXPECT_FALSE(popup.Visible[6]);

    // The same popup is used again on purpose: the views take the entries from 0, numbered with a
    // shortcut key, and the entries shown by Prepare must be hidden.
    popup.PrepareVues({ QStringLiteral("Mensuel"), QStringLiteral("Annuel") });
    EXPECT_EQ(popup.Cont[0], QStringLiteral("&1 - Mensuel"));
    EXPECT_EQ(popup.Cont[1], QStringLiteral("&2 - Annuel"));
    EXPECT_FALSE(popup.Visible[2]);
    EXPECT_FALSE(popup.Visible[4]);
}

// Adds the entry lines that the chart of an account adds up, on top of the tables of the screen
// edition.
class FenetresGraphique : public FenetresEditions
{
protected:
    void declare(core::schema::Registre& r) override
    {
        FenetresEditions::declare(r);
        using namespace core::schema;
        Table e(QStringLiteral("Ecritures"), QStringLiteral("entry"));
        e.champs = { champ(QStringLiteral("Date"), dao::dbDate), texte(QStringLiteral("Journal"), 5).videPermis(),
            texte(QStringLiteral("Compte"), 9).videPermis(), champ(QStringLiteral("Montant"), dao::dbCurrency),
            champ(QStringLiteral("Sens"), dao::dbInteger), champ(QStringLiteral("Signe"), dao::dbInteger) };
        r.declare(BaseDossier, e);
    }
};

TEST_F(FenetresGraphique, GraphiqueDuCompteParSonNom)
{
    // The chart covers the fiscal year set here, January to December 2008, hence the 12 months
    // expected.
    core::dossier().DateDebutExercices = vb::Variant(vb::DateSerial(2008, 1, 1));
    core::dossier().DateFinExercices = vb::Variant(vb::DateSerial(2008, 12, 31));
    execute(QStringLiteral("INSERT INTO Ecritures VALUES (#01/10/2008#, 'AC', '401000', 1200, 2, 1)"));
    execute(QStringLiteral("INSERT INTO Ecritures VALUES (#02/20/2008#, 'BQ', '401000', 700, 1, 1)"));
    execute(QStringLiteral("INSERT INTO Ecritures VALUES (#04/05/2008#, 'BQ', '401000', 500, 1, 1)"));
    EXPECT_FALSE(session::FenetresNonBranchees().contains(QStringLiteral("FrmGraphique")));
    ASSERT_TRUE(session::OuvreFenetreParNom(QStringLiteral("FrmGraphique"), { QStringLiteral("LPC"), QStringLiteral("401000") }));
    FrmGraphique* g = nullptr;
    // Opening by name returns only success or failure, so the window is found among the loaded
    // ones.
    for (forms::Form* f : forms::Forms())
        if (auto* x = dynamic_cast<FrmGraphique*>(f)) g = x;
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->Caption(), QStringLiteral("Mouvements mensuels du compte 401000"));
    EXPECT_EQ(g->series().mois.size(), 12);
    // Index 3 is April. The balance accumulates from month to month: the 1200 of January, in one
    // direction, is offset by 700 in February and 500 in April, in the other.
    EXPECT_EQ(g->series().solde[3], 0);
    ASSERT_NE(g->graphique(), nullptr);
    image(*g, QStringLiteral("graphique.png"));
}

class FenetresGraphiqueBudget : public FenetresEditions
{
protected:
    void declare(core::schema::Registre& r) override
    {
        FenetresEditions::declare(r);
        declareTablesBudget(r);
    }
};

// The budgets' list opens the chart with its own code and the current budget's key.
TEST_F(FenetresGraphiqueBudget, GraphiqueDUnBudgetParLeCodeDeSaListe)
{
    core::dossier().DateDebutExercices = vb::Variant(vb::DateSerial(2008, 1, 1));
    core::dossier().DateFinExercices = vb::Variant(vb::DateSerial(2008, 12, 31));
    // The budget names account 606, and the entry below is on 606100: it counts because its
    // account begins with 606.
    execute(QStringLiteral("INSERT INTO Budget VALUES ('FG', 'Frais généraux', '', '606')"));
    // Plans 100 for each month of 2008. The date is written month first, and the 28th exists in
    // every month.
    for (int m = 1; m <= 12; ++m)
        execute(QStringLiteral("INSERT INTO BudgLig VALUES ('FG', #%1/28/2008#, 100)").arg(m, 2, 10, QLatin1Char('0')));
    execute(QStringLiteral("INSERT INTO Ecritures VALUES (#03/10/2008#, '606100', 130, 1, 0, 1)"));
    ASSERT_TRUE(session::OuvreFenetreParNom(QStringLiteral("FrmGraphique"), { QStringLiteral("LBUDGET"), QStringLiteral("FG") }));
    FrmGraphique* g = nullptr;
    for (forms::Form* f : forms::Forms())
        if (auto* x = dynamic_cast<FrmGraphique*>(f)) g = x;
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->Caption(), QStringLiteral("Budget FG - Frais généraux"));
    ASSERT_EQ(g->series().mois.size(), 12);
    EXPECT_EQ(g->series().credit[2], 130);
    // The balance accumulates: the 130 entered in March less three months planned at 100 gives
    // -170.
    EXPECT_EQ(g->series().solde[2], -170);
    ASSERT_NE(g->graphique(), nullptr);
    image(*g, QStringLiteral("graphique-budget.png"));
}

TEST_F(FenetresEditions, RapportHtmlAfficheOuDitQuIlNeTrouvePas)
{
    const QString page = QDir(dossier()).filePath(QStringLiteral("rapport.htm"));
    QFile f(page);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The accents are written as UTF-8 bytes. The text is cut after \xA9 because the "e" that
    // follows is also a hexadecimal digit and would be read as part of the escape.
    f.write("<html><body><h2>R\xC3\xA9organisation</h2><p>12 tables v\xC3\xA9rifi\xC3\xA9" "es, aucune erreur.</p></body></html>");
    // Closing writes the page out to disk before the window reads it.
    f.close();

    FrmRapportHTML& r = forms::Nouvelle<FrmRapportHTML>();
    pilote->quandAffichee(QStringLiteral("FrmRapportHTML"), [this](forms::Form& w) {
        auto& rapport = dynamic_cast<FrmRapportHTML&>(w);
        // Waits until the page has some text, as the browser may still be empty when the window
        // appears.
        pilote->attend([&rapport] { return !rapport.navigateur()->toPlainText().isEmpty(); });
        EXPECT_TRUE(rapport.navigateur()->toPlainText().contains(QStringLiteral("aucune erreur"))) << rapport.attente().toStdString();
        rapport.chkCoche.Valeur(1);
        image(rapport, QStringLiteral("rapport-html.png"));
        pilote->clique(rapport.Bouton(0));
    });
    EXPECT_TRUE(r.Affiche(nullptr, QStringLiteral("Réorganisation"), win::cheminWindows(page), QStringLiteral("Ne plus afficher")));
    EXPECT_EQ(r.Caption(), QStringLiteral("Réorganisation"));
    // Closing the report only hides it: the same window is used just below to load another page,
    // and is unloaded at the end.
    EXPECT_FALSE(r.Visible());
    // A missing page makes Charge return false, and the reason is then given by attente().
    EXPECT_FALSE(r.Charge(win::cheminWindows(QDir(dossier()).filePath(QStringLiteral("absent.htm")))));
    EXPECT_EQ(r.attente(), QStringLiteral("Aperçu impossible : Fichier introuvable"));
    forms::Unload(r);
}

} // namespace
