// The main window through the forms test driver: the paths of its first activation, rights
// and blocking on its menus, the menu replay, the unplugged options and the stop chain.

#include "shell/fenetres/astuces.h"
#include "shell/fenetres/frmmenu.h"
#include "shell/fenetres/icoparam.h"
#include "shell/fenetres/modulesysteme.h"

#include "company/preferences.h"

#include "company/fenetres/frmutilisateurs.h"
#include "company/liencomptable.h"
#include "company/poste.h"
#include "company/sauvegarde.h"
#include "core/modbase.h"
#include "platform/vb/dates.h"
#include "platform/vb/horloge.h"
#include "company/taches.h"
#include "core/environnement.h"
#include "core/etat.h"
#include "core/ini.h"
#include "core/statut.h"
#include "core/fenetres/fenetreliste.h"
#include "core/fenetres/touches.h"
#include "dialogs/fenetres/enregistrement.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/forms/pilote.h"

#include "platform/qorctl/controles.h"
#include "platform/vb/erreur.h"
#include "platform/win/chemins.h"
#include "platform/win/machine.h"
#include "session/acces.h"
#include "session/commandes.h"
#include "session/servicesdemarrage.h"
#include "shell/demarrage.h"
#include "session/droits.h"
#include "session/ressource.h"
#include "session/societe.h"
#include "session/utilisateurs.h"
#include "tests/session/paquet_test.h"
#include "tests/support/fichiers.h"
#include "tests/session/societe_test.h"
#include "tests/support/popup.h"
#include <QImage>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTimer>

using namespace shell;
using namespace session;

namespace {

// The end of the process, as the stop chain asks it, recorded instead of done.
class DemarrageTest : public session::ServicesDemarrageProgramme
{
public:
    void FinProcessus() override { ++fins; }
    // Each preparation of the environment opens the package.
    bool InitRessource() override
    {
        ++environnements;
        return session::ServicesDemarrageProgramme::InitRessource();
    }
    int fins = 0;
    int environnements = 0;
};

// A mailing being sent, whose interruption the user refuses.
class MailingEnCours : public session::ServicesCommandes
{
public:
    MailingEnCours() { session::installeServicesCommandes(this); }
    ~MailingEnCours() override { session::installeServicesCommandes(nullptr); }
    bool ConfirmeArretMailing() override
    {
        ++questions;
        return false;
    }
    int questions = 0;
};

// The program's default icon-bar layout, as the tests start from it.
const QByteArray kBarreParDefaut = vztest::contenu(QStringLiteral(VZ_SOURCES "/resources/MENUICO.XML"));
// A short layout for the editor.
const QByteArray kBarreCourte = "<toolbar version=\"5\"><items><item type=\"bouton\" tag=\"Choix dossier\"/>"
                                "<item type=\"separateur\"/><item type=\"bouton\" tag=\"Saisie écritures\"/>"
                                "<item type=\"bouton\" tag=\"Consultation\"/><item type=\"bouton\" tag=\"Sauvegarde\"/>"
                                "<item type=\"separateur\"/><item type=\"bouton\" tag=\"Calculatrice\"/>"
                                "<item type=\"bouton\" tag=\"Aide\"/></items></toolbar>";

class FenetrePrincipale : public SocieteTest
{
protected:
    void SetUp() override
    {
        SocieteTest::SetUp();
        // The windows' screen of the test main answers through the forms test driver.
        ecran.reset();
        dialogs::enregistreFenetres();
        company::enregistreFenetres();
        pilote = std::make_unique<forms::Pilote>();
        // The data folder is the program folder (no PROJET.INI).
        win::definitDossierProgramme(donnees());
        core::programme().LigneCommande = QStringLiteral("vurezo /CH:") + donneesWin();
        core::installeServicesDemarrage(&demarrage);
        // The company loading reads the preferences: their definitions are in the package.
        construitPaquetTest(donnees(), QStringLiteral("config.ars"),
            kClesIdentite + "application_prefs=preferences.xml\n", "<prefs/>", QStringLiteral("preferences.xml"));
        ecrit(donnees() + QStringLiteral("/MENUICO.XML"), kBarreParDefaut);
        company::EcritIdentifiant(QStringLiteral("POSTE1"));
        ecritIni(QStringLiteral("Réseau"), QStringLiteral("01"), QStringLiteral("POSTE1"));
    }
    void TearDown() override
    {
        forms::Form* f = pilote->fenetre(QStringLiteral("frmMenu"));
        if (f) forms::Unload(*f);
        pilote.reset();
        core::installeServicesDemarrage(nullptr);
        core::reinitialiseEnvironnement();
        win::definitDossierProgramme(QString());
        SocieteTest::TearDown();
    }
    std::unique_ptr<forms::Pilote> pilote;
    QStringList textesBoites() const
    {
        QStringList t;
        for (const forms::BoiteMessage& b : pilote->messages().boites())
            t << b.texte;
        return t;
    }
    // Shows the main window and lets its first activation run; the window, or null once it is gone.
    frmMenu* demarre()
    {
        forms::Instance<frmMenu>().Show();
        pilote->attend(
            [this] {
                auto* f = dynamic_cast<frmMenu*>(pilote->fenetre(QStringLiteral("frmMenu")));
                return !f || !f->PremiereActivation;
            },
            10000);
        return dynamic_cast<frmMenu*>(pilote->fenetre(QStringLiteral("frmMenu")));
    }
    // The main window with the company ABC reopened, no menu dropped; null when it failed.
    frmMenu* demarreAvecABC()
    {
        societe(QStringLiteral("ABC"));
        ecritIni(QStringLiteral("Poste : 01"), QStringLiteral("DerSoc"), QStringLiteral("-ABC"));
        frmMenu* f = demarre();
        forms::DoEvents();
        if (QWidget* w = QApplication::activePopupWidget()) w->close();
        return f;
    }
    // The company list, when it shows, opens the company of that code (or leaves without one).
    void dansLaListe(const QString& code)
    {
        pilote->quandAffichee(QStringLiteral("frmChoixSoc"), [this, code](forms::Form& f) {
            auto& liste = pilote->controle<forms::ListBox>(f, QStringLiteral("LstSoc"));
            if (code.isEmpty()) {
                pilote->clique(pilote->controle(f, QStringLiteral("Bouton"), 0));
                return;
            }
            for (int i = 0; i < liste.ListCount(); ++i)
                if (liste.List(i).startsWith(code)) liste.ListIndex(i);
            pilote->clique(pilote->controle(f, QStringLiteral("Bouton"), 1));
        });
    }
    QStringList titresBoites() const
    {
        QStringList t;
        for (const forms::BoiteMessage& b : pilote->messages().boites())
            t << b.titre;
        return t;
    }
    DemarrageTest demarrage;
};

TEST_F(FenetrePrincipale, SansSocieteLaListeSOuvreEtEnSortirArreteLeProgramme)
{
    dansLaListe(QString());
    EXPECT_EQ(demarre(), nullptr);
    EXPECT_EQ(pilote->fenetre(QStringLiteral("frmMenu")), nullptr) << "the main window is gone";
    EXPECT_GE(demarrage.fins, 1);
    EXPECT_TRUE(company::registre().LettrePoste().isEmpty()) << "the workstation left the registry";
}

// The clock follows the company's own preference, read from its store.
TEST_F(FenetrePrincipale, LHorlogeSuitLaPreferenceDeLaSociete)
{
    societe(QStringLiteral("ABC"));
    ecritIni(QStringLiteral("Poste : 01"), QStringLiteral("DerSoc"), QStringLiteral("#ABC"));
    frmMenu* f = demarre();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->PanHeure.Visible());
    company::PutPref(QStringLiteral("AFF01"), QStringLiteral("N"));
    f->SetPanelMenu();
    EXPECT_FALSE(f->PanHeure.Visible());
    pilote->fermeParCaseSysteme(*f);
}

TEST_F(FenetrePrincipale, LaDerniereSocieteSOuvreAvecSesMenusEtSonHorloge)
{
    societe(QStringLiteral("ABC"));
    ecritIni(QStringLiteral("Poste : 01"), QStringLiteral("DerSoc"), QStringLiteral("#ABC"));
    frmMenu* f = demarre();
    ASSERT_NE(f, nullptr);
    frmMenu& menu = *f;
    EXPECT_EQ(titresBoites(), QStringList({ QStringLiteral("Attention !") })) << textesBoites().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(core::dossier().CodeDossier, QStringLiteral("ABC"));
    EXPECT_EQ(core::dossier().EtatDossier, 0);
    EXPECT_TRUE(menu.Caption().startsWith(QStringLiteral("BRENNAC - Vurezo [")));
    EXPECT_TRUE(menu.Element(QStringLiteral("Main"), 1002).Enabled());
    EXPECT_TRUE(menu.Element(QStringLiteral("Quot"), 0).Enabled());
    EXPECT_TRUE(menu.BoutonIco(3).Enabled());
    EXPECT_TRUE(menu.PanHeure.Visible());
    EXPECT_EQ(menu.PanHeure.Caption().size(), 5);
    EXPECT_EQ(ini(QStringLiteral("Poste : 01"), QStringLiteral("DerSoc")), QStringLiteral("#ABC"));
    // The orderly stop marks the company as left normally and releases the workstation.
    pilote->fermeParCaseSysteme(menu);
    EXPECT_EQ(pilote->fenetre(QStringLiteral("frmMenu")), nullptr);
    EXPECT_EQ(ini(QStringLiteral("Poste : 01"), QStringLiteral("DerSoc")), QStringLiteral("-ABC"));
    EXPECT_EQ(demarrage.fins, 1);
    EXPECT_TRUE(company::LitLogUtil(QStringLiteral("A")).isEmpty());
    EXPECT_TRUE(droit(3).Menu.isEmpty()) << "the rights were emptied";
}

// "EDIFACT=V1" in the settings shows the entries' export under the EDIFICAS caption, without the
// balance's item; the item's caption changes with its visibility.
TEST_F(FenetrePrincipale, EdifactV1MontreLExportEdificasSansLaBalance)
{
    societe(QStringLiteral("ABC"));
    ecritIni(QStringLiteral("Poste : 01"), QStringLiteral("DerSoc"), QStringLiteral("-ABC"));
    ecritIni(QStringLiteral("DIVERS"), QStringLiteral("EDIFACT"), QStringLiteral("V1"));
    frmMenu* f = demarre();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Element(QStringLiteral("UtilE"), 1).Caption(), QStringLiteral("Export &EDIFICAS"));
    EXPECT_TRUE(f->Element(QStringLiteral("UtilE"), 1).Visible());
    EXPECT_FALSE(f->Element(QStringLiteral("UtilE"), 2).Visible());
}

// Once the company is loaded, its due subscription entries are offered: their window is asked
// for in automatic mode.
TEST_F(FenetrePrincipale, LaSocieteChargeeProposeSesAbonnementsEnModeAutomatique)
{
    societe(QStringLiteral("ABC"));
    ecritIni(QStringLiteral("Poste : 01"), QStringLiteral("DerSoc"), QStringLiteral("-ABC"));
    QList<QVariantList> recus;
    EnregistreOuvreur(QStringLiteral("FrmEcrAuto"), [&](const QVariantList& a) { recus.append(a); });
    frmMenu* f = demarre();
    RetireOuvreur(QStringLiteral("FrmEcrAuto"));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(recus, (QList<QVariantList> { { true } }));
}

// A company with users asks for the login before it opens; the user then works under his name
// and rights.
TEST_F(FenetrePrincipale, UneSocieteAvecDesUtilisateursDemandeLaConnexion)
{
    societe(QStringLiteral("ABC"));
    {
        dao::Database db = dao::DBEngine().OpenDatabase(donnees() + QStringLiteral("/ABC/VUREZO.mdb"));
        StockUtilisateurs(db).ecrit(QStringLiteral("MARIE"), QStringLiteral("M1"), QStringLiteral("/25/"));
        db.Close();
    }
    ecritIni(QStringLiteral("Poste : 01"), QStringLiteral("DerSoc"), QStringLiteral("#ABC"));
    QString fenetre;
    pilote->pendantModal([&](forms::Form& f) {
        fenetre = f.Name();
        pilote->saisit(pilote->controle(f, QStringLiteral("Saisie"), 0), QStringLiteral("MARIE"));
        pilote->saisit(pilote->controle(f, QStringLiteral("Saisie"), 1), QStringLiteral("M1"));
        pilote->touche(forms::vbKeyF2);
    });
    frmMenu* f = demarre();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(fenetre, QStringLiteral("frmPassWord"));
    EXPECT_EQ(core::dossier().CodeDossier, QStringLiteral("ABC"));
    EXPECT_EQ(core::dossier().EtatDossier, 0);
    EXPECT_EQ(session::session().UtilisateurCourant, QStringLiteral("MARIE"));
    EXPECT_FALSE(OptionAutorisee(25));
}

// The reopened company cannot be linked to the automation server (none is registered on this
// computer); "Poursuivre" keeps it open with reduced menus. The program stays usable: the company
// list opens from the menu, the same failure there leads back to the main window, and only
// "Quitter" of the main window ends the program.
TEST_F(FenetrePrincipale, UneOuvertureQuiEchoueLaisseLeProgrammeUtilisable)
{
    societe(QStringLiteral("ABC"));
    ecritIni(QStringLiteral("Poste : 01"), QStringLiteral("DerSoc"), QStringLiteral("#ABC"));
    company::etatLien().LienVoulu = true;
    pilote->messages().reponds(1);
    pilote->messages().reponds(1);
    pilote->messages().reponds(QStringLiteral("Poursuivre"));
    frmMenu* f = demarre();
    ASSERT_NE(f, nullptr) << textesBoites().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(titresBoites(),
        QStringList({ QStringLiteral("Attention !"), QStringLiteral("Dossier comptabilité"), QStringLiteral("ATTENTION") }));
    EXPECT_EQ(core::dossier().EtatDossier, 2);
    EXPECT_EQ(demarrage.fins, 0);

    dansLaListe(QStringLiteral("ABC"));
    pilote->messages().reponds(1);
    pilote->messages().reponds(QStringLiteral("Poursuivre"));
    EXPECT_TRUE(pilote->choisitMenu(*f, { QStringLiteral("Général"), QStringLiteral("Dossiers") }));
    pilote->attendFermeture(QStringLiteral("frmChoixSoc"), 10000);
    EXPECT_EQ(pilote->fenetre(QStringLiteral("frmMenu")), f) << textesBoites().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(demarrage.fins, 0);
    EXPECT_EQ(core::dossier().CodeDossier, QStringLiteral("ABC"));
    company::etatLien().LienVoulu = false;
    pilote->fermeParCaseSysteme(*f);
    EXPECT_EQ(demarrage.fins, 1);
}

TEST_F(FenetrePrincipale, UnDossierDisparuRemetDerSocEtOuvreLaListe)
{
    societe(QStringLiteral("SOC1"));
    ecritIni(QStringLiteral("Poste : 01"), QStringLiteral("DerSoc"), QStringLiteral("-XYZ"));
    dansLaListe(QStringLiteral("SOC1"));
    frmMenu* f = demarre();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(core::dossier().CodeDossier, QStringLiteral("SOC1"));
    EXPECT_EQ(ini(QStringLiteral("Poste : 01"), QStringLiteral("DerSoc")), QStringLiteral("#SOC1"));
}

TEST_F(FenetrePrincipale, UneRestaurationTueeEntreSesRenommagesEstAnnuleeAvantLaListeDesSocietes)
{
    societe(QStringLiteral("ABC"));
    ecritIni(QStringLiteral("Poste : 01"), QStringLiteral("DerSoc"), QStringLiteral("#ABC"));
    // What a restore killed between its two renames leaves: the company aside, the staging folder
    // beside it, nothing in its place.
    ASSERT_TRUE(QDir(donnees()).rename(QStringLiteral("ABC"), QStringLiteral("ABC.old")));
    ASSERT_TRUE(QDir(donnees()).mkpath(QStringLiteral("ABC.rst")));
    ecrit(donnees() + QStringLiteral("/ABC.rst/VUREZO.mdb"), "à moitié");
    frmMenu* f = demarre();
    ASSERT_NE(f, nullptr) << textesBoites().join(u'\n').toStdString();
    EXPECT_EQ(core::dossier().CodeDossier, QStringLiteral("ABC"));
    const QStringList boites = textesBoites();
    ASSERT_GE(boites.size(), 2) << boites.join(u'\n').toStdString();
    // Said before anything else of the start, the warning on the last session included.
    EXPECT_TRUE(boites.first().startsWith(QStringLiteral("La restauration du dossier ABC a été interrompue")))
        << boites.join(u'\n').toStdString();
    EXPECT_TRUE(boites.first().contains(QStringLiteral("annulée")));
    EXPECT_TRUE(boites.at(1).contains(QStringLiteral("ne s'est"))) << boites.join(u'\n').toStdString();
    EXPECT_FALSE(QFileInfo::exists(donnees() + QStringLiteral("/ABC.old")));
    EXPECT_FALSE(QFileInfo::exists(donnees() + QStringLiteral("/ABC.rst")));
}

TEST_F(FenetrePrincipale, UnPosteNonIdentifieArreteLeProgramme)
{
    QFile::remove(win::cheminLinux(QStringLiteral("C:\\WINDOWS\\SYSTEM32\\VUREZO.dat")));
    pilote->quandAffichee(QStringLiteral("frmUtilisateurs"), [this](forms::Form& f) { pilote->fermeParCaseSysteme(f); });
    EXPECT_EQ(demarre(), nullptr);
    EXPECT_EQ(pilote->fenetre(QStringLiteral("frmChoixSoc")), nullptr) << "no company list without a login";
}

TEST_F(FenetrePrincipale, PorteLeTitreLeTexteDEtatEtLesTouchesDuRapport)
{
    core::programme().LigneCommande = QStringLiteral("vurezo AUTOTEST /CH:") + donneesWin();
    const QString autotest = win::cheminLinux(DataModuleSysteme::FichierAutotest());
    pilote->quandAffichee(QStringLiteral("frmChoixSoc"), [this, autotest](forms::Form& f) {
        auto* menu = dynamic_cast<frmMenu*>(pilote->fenetre(QStringLiteral("frmMenu")));
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->Caption(), QStringLiteral("BRENNAC - Vurezo"));
        core::AfficheStatut(QStringLiteral("Ouverture du dossier"));
        EXPECT_EQ(menu->PanMes.Caption(), QStringLiteral("Ouverture du dossier"));
        // Once the main window is up, the report keys reach the system data module.
        core::TouchesRapportForm(*menu, 'W', forms::vbCtrlMask | forms::vbShiftMask);
        EXPECT_TRUE(QFile::exists(autotest));
        QFile::remove(autotest);
        pilote->clique(pilote->controle(f, QStringLiteral("Bouton"), 0));
    });
    EXPECT_EQ(demarre(), nullptr);
    // Its unload unplugs the status text and the report keys.
    core::AfficheStatut(QStringLiteral("sans fenêtre"));
    EXPECT_EQ(core::TexteStatut(), QString());
    forms::Form autre(QStringLiteral("frmAutre"));
    core::TouchesRapportForm(autre, 'W', forms::vbCtrlMask | forms::vbShiftMask);
    EXPECT_FALSE(QFile::exists(autotest));
}

TEST_F(FenetrePrincipale, SansPaquetElleSeFermeAuChargement)
{
    QFile::remove(donnees() + QStringLiteral("/config.ars"));
    frmMenu& menu = forms::Instance<frmMenu>();
    EXPECT_THROW(menu.Show(), vb::Erreur);
    EXPECT_EQ(pilote->fenetre(QStringLiteral("frmMenu")), nullptr);
    ASSERT_EQ(pilote->messages().boites().size(), 1);
    EXPECT_TRUE(pilote->messages().boites().first().texte.startsWith(QStringLiteral("Erreur lors de l'initialisation")));
}

// A child window of the main window, of the type its name gives.
class frmEcri : public forms::Form
{
public:
    frmEcri()
        : Form(QStringLiteral("frmEcri"))
    {
    }

protected:
    void Form_Unload(int&) override { core::FermeFenetre(*this); }
};

TEST_F(FenetrePrincipale, DroitsEtFenetresOuvertesGrisentMenusEtIcones)
{
    societe(QStringLiteral("ABC"));
    ecritIni(QStringLiteral("Poste : 01"), QStringLiteral("DerSoc"), QStringLiteral("-ABC"));
    frmMenu* f = demarre();
    ASSERT_NE(f, nullptr);
    frmMenu& menu = *f;
    AppliqueDroitsUtilisateur(QStringLiteral("/25/"));
    menu.Etat().MajBarreIcones();
    EXPECT_FALSE(menu.Element(QStringLiteral("Quot"), 0).Enabled());
    EXPECT_FALSE(menu.BoutonIco(3).Enabled());
    EXPECT_TRUE(menu.Element(QStringLiteral("Init"), 1).Enabled());
    frmEcri saisie;
    ASSERT_TRUE(core::OuvreFenetre(&menu, saisie));
    EXPECT_FALSE(menu.Element(QStringLiteral("Init"), 1).Enabled()) << "an open window blocks the exclusive options";
    EXPECT_FALSE(menu.BoutonIco(17).Enabled());
    EXPECT_FALSE(pilote->choisitMenu(menu, { QStringLiteral("Init."), QStringLiteral("Droits d'accès") }));
    forms::Unload(saisie);
    EXPECT_TRUE(menu.Element(QStringLiteral("Init"), 1).Enabled());
    EXPECT_TRUE(menu.BoutonIco(17).Enabled());
    EXPECT_FALSE(menu.Element(QStringLiteral("Quot"), 0).Enabled()) << "a refused option stays grey";
}

// A list window of the accounts, with the buttons of the consultation set.
class frmQORListe : public forms::Form, public core::FenetreListe
{
public:
    frmQORListe()
        : Form(QStringLiteral("frmQORListe"))
    {
    }
    QString GetType() const override { return QStringLiteral("LPC"); }
    forms::ControlArray<qorctl::StdBout> Bouton { this, "Bouton" };

protected:
    void Form_Load() override
    {
        for (int i : { 1, 2, 3, 4, 5, 6 })
            Bouton.cree(i).Caption(QStringLiteral("B") + QString::number(i));
    }
    void Form_Unload(int&) override { core::FermeFenetre(*this); }
};

TEST_F(FenetrePrincipale, UneListeGriseLesBoutonsRefusesSousSonCodeDeListe)
{
    societe(QStringLiteral("ABC"));
    ecritIni(QStringLiteral("Poste : 01"), QStringLiteral("DerSoc"), QStringLiteral("-ABC"));
    frmMenu* f = demarre();
    ASSERT_NE(f, nullptr);
    AppliqueDroitsUtilisateur(QStringLiteral("/15/"));
    frmQORListe liste;
    ASSERT_TRUE(core::OuvreFenetre(f, liste));
    EXPECT_FALSE(liste.Bouton(4).Enabled()) << "deleting an account needs option 15";
    EXPECT_TRUE(liste.Bouton(3).Enabled());
    EXPECT_TRUE(liste.Bouton(2).Enabled());
    forms::Unload(liste);
}

// The background button's menu: the aspect chosen is stored and applied; a colour chosen removes
// the picture from the window and keeps its file.
TEST_F(FenetrePrincipale, LeMenuDuFondChangeLAspectPuisLaCouleur)
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    ASSERT_TRUE(image.save(donnees() + QStringLiteral("/ImgF010.DAT"), "PNG"));
    societe(QStringLiteral("ABC"));
    ecritIni(QStringLiteral("Poste : 01"), QStringLiteral("DerSoc"), QStringLiteral("-ABC"));
    frmMenu* f = demarre();
    ASSERT_NE(f, nullptr);
    frmMenu& menu = *f;
    EXPECT_FALSE(menu.Picture().isNull()) << "the workstation's picture is applied";

    // "Image" then, in its submenu, past "Changer d'image..." and "Taille d'origine", "Etirer".
    vztest::touchesDansPopup({ Qt::Key_Down, Qt::Key_Down, Qt::Key_Right, Qt::Key_Down, Qt::Key_Down, Qt::Key_Return });
    pilote->clique(menu.BoutonIco(20));
    EXPECT_EQ(ini(QStringLiteral("Poste : 01"), QStringLiteral("AspectImage")), QStringLiteral("E"));

    forms::ReponseDialogue couleur;
    couleur.annule = false;
    couleur.couleur = 0x0000FF;
    pilote->dialogues().reponds(couleur);
    vztest::touchesDansPopup({ Qt::Key_Down, Qt::Key_Return });
    pilote->clique(menu.BoutonIco(20));
    EXPECT_EQ(ini(QStringLiteral("Poste : 01"), QStringLiteral("CouleurFond")), QStringLiteral("255"));
    EXPECT_EQ(menu.BackColor(), 0x0000FF);
    EXPECT_TRUE(menu.Picture().isNull());
    EXPECT_TRUE(QFile::exists(donnees() + QStringLiteral("/ImgF010.DAT")));
}

TEST_F(FenetrePrincipale, UneOptionNonBrancheeLeDitEtLaisseSonChemin)
{
    societe(QStringLiteral("ABC"));
    ecritIni(QStringLiteral("Poste : 01"), QStringLiteral("DerSoc"), QStringLiteral("-ABC"));
    frmMenu* f = demarre();
    ASSERT_NE(f, nullptr);
    frmMenu& menu = *f;
    pilote->messages().vide();
    EXPECT_TRUE(pilote->choisitMenu(menu, { QStringLiteral("Quotidien"), QStringLiteral("Purge des écritures en brouillard") }));
    ASSERT_EQ(pilote->messages().boites().size(), 1);
    EXPECT_EQ(pilote->messages().boites().first().texte, QStringLiteral("Cette option n'est pas encore disponible."));
    EXPECT_EQ(menu.CheminMenu, QStringLiteral("%(Q){DOWN 3}"));
}

TEST_F(FenetrePrincipale, LeRejeuOuvreLeMenuSurSonElement)
{
    societe(QStringLiteral("ABC"));
    ecritIni(QStringLiteral("Poste : 01"), QStringLiteral("DerSoc"), QStringLiteral("-ABC"));
    frmMenu* f = demarre();
    ASSERT_NE(f, nullptr);
    frmMenu& menu = *f;
    // Let the daily menu of the first activation drop and close it.
    pilote->attend([] { return QApplication::activePopupWidget() != nullptr; }, 1000);
    if (QWidget* w = QApplication::activePopupWidget()) w->close();
    QString actif;
    menu.CheminMenu = QStringLiteral("%(Q){DOWN 3}");
    menu.OuvreMenu(std::nullopt);
    ASSERT_TRUE(pilote->attend([] { return QApplication::activePopupWidget() != nullptr; }, 2000));
    auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->activeAction(), nullptr);
    EXPECT_EQ(popup->activeAction()->text(), QStringLiteral("Purge des écritures en br&ouillard"));
    EXPECT_TRUE(menu.CheminMenu.isEmpty());
    popup->close();
}

// The company's loading passes through the reduced menus, whose "Utilitaires" path must not
// outlive it; once open, the company drops no menu either: the first replay has no default path.
TEST_F(FenetrePrincipale, LOuvertureDUnDossierNeDerouleAucunMenu)
{
    societe(QStringLiteral("ABC"));
    ecritIni(QStringLiteral("Poste : 01"), QStringLiteral("DerSoc"), QStringLiteral("-ABC"));
    frmMenu* f = demarre();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(core::dossier().CodeDossier, QStringLiteral("ABC"));
    // The keys a replay plays go out at the next turn of the event loop.
    for (int i = 0; i < 5; ++i)
        forms::DoEvents();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_TRUE(f->CheminMenu.isEmpty());
    if (QWidget* w = QApplication::activePopupWidget()) w->close();
}

// A window opened by a menu item and closed again: the replay drops the same menu on the same
// item, as the last window has closed.
TEST_F(FenetrePrincipale, ApresLaDerniereFenetreLeMenuSeRouvreSurSonElement)
{
    frmMenu* f = demarreAvecABC();
    ASSERT_NE(f, nullptr);
    frmMenu& menu = *f;
    frmEcri purge;
    QVariantList recus;
    EnregistreOuvreur(QStringLiteral("FrmSimubrou"), [&](const QVariantList& a) {
        recus = a;
        core::OuvreFenetre(&menu, purge);
    });
    EXPECT_TRUE(pilote->choisitMenu(menu, { QStringLiteral("Quotidien"), QStringLiteral("Purge des écritures en brouillard") }));
    RetireOuvreur(QStringLiteral("FrmSimubrou"));
    EXPECT_EQ(recus, (QVariantList { 1, 1 }));
    ASSERT_TRUE(purge.Loaded());
    EXPECT_EQ(menu.CheminMenu, QStringLiteral("%(Q){DOWN 3}"));
    forms::Unload(purge);
    ASSERT_TRUE(pilote->attend([] { return QApplication::activePopupWidget() != nullptr; }, 2000));
    auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->activeAction(), nullptr);
    EXPECT_EQ(popup->activeAction()->text(), QStringLiteral("Purge des écritures en br&ouillard"));
    EXPECT_TRUE(menu.CheminMenu.isEmpty());
    popup->close();
}

// An icon's command leaves no path to replay; icon 22 held with Shift opens the toolbox instead
// of the help, and the bar carries the labels of its buttons.
TEST_F(FenetrePrincipale, LesIconesNeLaissentPasDeCheminEtPortentLeurEtiquette)
{
    frmMenu* f = demarreAvecABC();
    ASSERT_NE(f, nullptr);
    frmMenu& menu = *f;
    EXPECT_EQ(menu.BoutonIco(3).Tag(), QStringLiteral("Saisie écritures"));
    EXPECT_EQ(menu.BoutonIco(19).ToolTipText(), QStringLiteral("Calculatrice"));
    pilote->messages().vide();
    menu.CheminMenu = QStringLiteral("%(Q)");
    menu.SourisIcone(7, forms::vbLeftButton, 0);
    menu.ClicIcone(7);
    EXPECT_EQ(textesBoites(), QStringList { QStringLiteral("Cette option n'est pas encore disponible.") });
    EXPECT_TRUE(menu.CheminMenu.isEmpty());
    EXPECT_FALSE(menu.IconeArmee);
    // A right click arms nothing but the background icon.
    pilote->messages().vide();
    menu.SourisIcone(7, forms::vbRightButton, 0);
    menu.ClicIcone(7);
    EXPECT_TRUE(textesBoites().isEmpty());
}

// The bar as its layout gives it: the managed buttons of the layout, in order, with separators.
QStringList barreVisible(frmMenu& menu)
{
    QList<QPair<double, QString>> boutons;
    for (qorctl::StdBout* b : menu.BoutonIco.tous())
        if (b->Visible()) boutons.append({ b->Left(), b->Tag().isEmpty() ? QStringLiteral("|") : b->Tag() });
    std::sort(boutons.begin(), boutons.end());
    QStringList t;
    for (const auto& [x, tag] : boutons)
        t << tag;
    return t;
}

TEST_F(FenetrePrincipale, SansDispositionLaBarreVideEstCreeePourLePoste)
{
    QFile::remove(donnees() + QStringLiteral("/MENUICO.XML"));
    frmMenu* f = demarreAvecABC();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(textesBoites().contains(
        QStringLiteral("\nImpossible de trouver la barre d'icones par défaut.\nUne barre d'icones vide va être chargée.")))
        << textesBoites().join(u'|').toStdString();
    EXPECT_TRUE(QFile::exists(donnees() + QStringLiteral("/MENUICO01.XML")));
    EXPECT_TRUE(barreVisible(*f).isEmpty()) << barreVisible(*f).join(u',').toStdString();
}

// The editor by the forms test driver: a palette tile dropped on the bar places its button there,
// a button already on the bar moves, a bar button dragged off the bar leaves it.
TEST_F(FenetrePrincipale, LEditeurDeLaBarrePlaceDeplaceEtRetireParGlisser)
{
    ecrit(donnees() + QStringLiteral("/MENUICO01.XML"), kBarreCourte);
    frmMenu* f = demarreAvecABC();
    ASSERT_NE(f, nullptr);
    frmMenu& menu = *f;
    menu.Move(0, 0, 12000, 8400);
    EXPECT_EQ(barreVisible(menu),
        (QStringList { QStringLiteral("Choix dossier"), QStringLiteral("|"), QStringLiteral("Saisie écritures"),
            QStringLiteral("Consultation"), QStringLiteral("Sauvegarde"), QStringLiteral("|"), QStringLiteral("Calculatrice"),
            QStringLiteral("Aide") }));
    menu.CommandeBarreIcones(QStringLiteral("ICO_PARAM"));
    ASSERT_TRUE(pilote->attendOuverture(QStringLiteral("IcoParam")));
    auto& editeur = dynamic_cast<IcoParam&>(*pilote->fenetre(QStringLiteral("IcoParam")));
    ASSERT_EQ(menu.EditeurBarre, &editeur);
    EXPECT_TRUE(editeur.widget()->windowFlags() & Qt::WindowStaysOnTopHint) << "kept above every window";
    auto centre = [](forms::Control& c) { return c.widget()->mapToGlobal(c.widget()->rect().center()); };
    // "Lettrage Manuel" (button 4, tile 5) dropped on "Consultation".
    EXPECT_EQ(editeur.lbl(5).Caption(), QStringLiteral("Lettrage Manuel"));
    pilote->glisse(editeur.Bt(5), 5, 5, centre(menu.BoutonIco(7)));
    EXPECT_EQ(barreVisible(menu).mid(2, 3),
        (QStringList { QStringLiteral("Saisie écritures"), QStringLiteral("Lettrage Manuel"), QStringLiteral("Consultation") }));
    // Dropped again, at the start: it moves, it does not come twice.
    pilote->glisse(editeur.Bt(5), 5, 5, centre(menu.BoutonIco(0)));
    EXPECT_EQ(barreVisible(menu).mid(0, 2), (QStringList { QStringLiteral("Lettrage Manuel"), QStringLiteral("Choix dossier") }));
    EXPECT_EQ(barreVisible(menu).count(QStringLiteral("Lettrage Manuel")), 1);
    // A bar button clicked while the editor is open runs nothing; dragged off the bar it leaves it.
    pilote->messages().vide();
    pilote->glisse(menu.BoutonIco(7), 5, 5, centre(editeur.Bouton(0)));
    EXPECT_FALSE(barreVisible(menu).contains(QStringLiteral("Consultation")));
    EXPECT_TRUE(textesBoites().isEmpty()) << textesBoites().join(u'|').toStdString();
    // The separator tile adds a separator.
    const int separateurs = barreVisible(menu).count(QStringLiteral("|"));
    pilote->glisse(editeur.Bt(0), 5, 5, centre(menu.BoutonIco(22)));
    EXPECT_EQ(barreVisible(menu).count(QStringLiteral("|")), separateurs + 1);
    const QByteArray fichier = contenu(donnees() + QStringLiteral("/MENUICO01.XML"));
    EXPECT_TRUE(fichier.contains("Lettrage Manuel"));
    if (const QString dossier = qEnvironmentVariable("VZ_IMAGES"); !dossier.isEmpty()) {
        QDir().mkpath(dossier);
        EXPECT_TRUE(pilote->capture(editeur, dossier + QStringLiteral("/menu-editeur-barre.png")));
        EXPECT_TRUE(pilote->capture(menu, dossier + QStringLiteral("/menu-barre-icones.png")));
    }
    pilote->clique(editeur.Bouton(0));
    EXPECT_EQ(menu.EditeurBarre, nullptr);
    for (qorctl::StdBout* b : menu.BoutonIco.tous())
        if (b->Index() >= NombreIcones) {
            EXPECT_FALSE(b->Enabled()) << "separators are disabled again";
        }
}

TEST_F(FenetrePrincipale, FermerParLeSystemeAvecUneFenetreOuverteEstRefuse)
{
    societe(QStringLiteral("ABC"));
    ecritIni(QStringLiteral("Poste : 01"), QStringLiteral("DerSoc"), QStringLiteral("-ABC"));
    frmMenu* f = demarre();
    ASSERT_NE(f, nullptr);
    frmMenu& menu = *f;
    if (QWidget* w = QApplication::activePopupWidget()) w->close();
    frmEcri saisie;
    ASSERT_TRUE(core::OuvreFenetre(&menu, saisie));
    pilote->messages().vide();
    EXPECT_FALSE(forms::Unload(menu, forms::vbAppWindows));
    EXPECT_TRUE(menu.Loaded());
    ASSERT_EQ(pilote->messages().boites().size(), 1);
    EXPECT_EQ(pilote->messages().boites().first().texte, QStringLiteral("Application encore active..."));
    EXPECT_EQ(demarrage.fins, 0);
    forms::Unload(saisie);
}

// Pictures for a person: the main window with a company open, a menu dropped down with its
// icons, the status strip. Written when VZ_IMAGES names a folder.
TEST_F(FenetrePrincipale, Images)
{
    const QString dossier = qEnvironmentVariable("VZ_IMAGES");
    if (dossier.isEmpty()) GTEST_SKIP() << "VZ_IMAGES n'est pas défini";
    QDir().mkpath(dossier);
    societe(QStringLiteral("ABC"), "Boulangerie Martin");
    ecritIni(QStringLiteral("Poste : 01"), QStringLiteral("DerSoc"), QStringLiteral("-ABC"));
    frmMenu* f = demarre();
    ASSERT_NE(f, nullptr);
    frmMenu& menu = *f;
    if (QWidget* w = QApplication::activePopupWidget()) w->close();
    core::dossier().RaisonSocialeDossier = QStringLiteral("Boulangerie Martin");
    menu.Titre();
    menu.Move(0, 0, 12000, 8400);
    core::AfficheStatut(QStringLiteral("Prêt"));
    EXPECT_TRUE(pilote->capture(menu, dossier + QStringLiteral("/menu-fenetre-principale.png")));
    EXPECT_TRUE(menu.PicDecor.widget()->grab().save(dossier + QStringLiteral("/menu-barre-etat.png")));
    int n = 0;
    for (const char* chemin : { "%(G)", "%(Q)", "%(U)" }) {
        EnvoieTouches(QString::fromLatin1(chemin), true);
        pilote->attend([] { return QApplication::activePopupWidget() != nullptr; }, 2000);
        if (QWidget* w = QApplication::activePopupWidget()) {
            EXPECT_TRUE(w->grab().save(dossier + QStringLiteral("/menu-deroule-%1.png").arg(++n)));
            w->close();
            pilote->attend([] { return QApplication::activePopupWidget() == nullptr; }, 1000);
        }
    }
}

} // namespace

TEST_F(FenetrePrincipale, LaSauvegardeProgrammeeDuJourSeFaitEnQuittantEtUneSeuleFois)
{
    societe(QStringLiteral("ABC"));
    ecritIni(QStringLiteral("Poste : 01"), QStringLiteral("DerSoc"), QStringLiteral("-ABC"));
    ecritIni(QStringLiteral("Méthode 0"), QStringLiteral("Nom"), QStringLiteral("Soir"));
    ecritIni(QStringLiteral("Méthode 0"), QStringLiteral("standard"), QStringLiteral("1+"));
    ecritIni(QStringLiteral("Méthode 0"), QStringLiteral("sauvegarde"), donneesWin() + QStringLiteral("svg"));
    frmMenu* f = demarre();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(core::dossier().CodeDossier, QStringLiteral("ABC"));
    company::CreeTableSauvegarde();
    const QString jour = QStringList { "Lundi", "Mardi", "Mercredi", "Jeudi", "Vendredi", "Samedi", "Dimanche" }.at(
        vb::Weekday(vb::Date(), vb::vbMonday) - 1);
    core::base().DbDossier.Execute(QStringLiteral("INSERT INTO SauveGarde (Defaut, %1) VALUES (0, 'Soir')").arg(jour));
    const int avant = static_cast<int>(pilote->messages().boites().size());
    pilote->messages().reponds(QStringLiteral("Oui"));
    pilote->messages().reponds(1);
    pilote->fermeParCaseSysteme(*f);
    EXPECT_EQ(pilote->fenetre(QStringLiteral("frmMenu")), nullptr);
    const QStringList textes = textesBoites().mid(avant);
    ASSERT_EQ(textes.size(), 2) << textes.join(u'|').toStdString();
    EXPECT_TRUE(textes.at(0).startsWith(QStringLiteral("La sauvegarde programmée aujourd'hui")));
    EXPECT_EQ(textes.at(1), QStringLiteral("La sauvegarde est terminée"));
    EXPECT_TRUE(QFile::exists(donnees() + QStringLiteral("/svg/ABC.zip")));

    // The same day, the next close asks nothing.
    f = demarre();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(core::dossier().CodeDossier, QStringLiteral("ABC"));
    EXPECT_TRUE(company::SauvegardeDuJour(vb::Date()));
    const int ensuite = static_cast<int>(pilote->messages().boites().size());
    pilote->fermeParCaseSysteme(*f);
    EXPECT_EQ(pilote->fenetre(QStringLiteral("frmMenu")), nullptr);
    EXPECT_EQ(textesBoites().mid(ensuite), QStringList());
}

// The environment is prepared twice while the main window loads, and the tip of the day waits for
// the first activation: the workstation logged in, the company not yet reopened.
TEST_F(FenetrePrincipale, LAstuceDuJourVientApresLaConnexionEtAvantLaSociete)
{
    shell::enregistreFenetres();
    ecrit(donnees() + QStringLiteral("/Astuces.dat"), "Une astuce\r\n");
    societe(QStringLiteral("ABC"));
    ecritIni(QStringLiteral("Poste : 01"), QStringLiteral("DerSoc"), QStringLiteral("-ABC"));
    int astuces = 0;
    bool pendantActivation = false;
    QString societeAlors = QStringLiteral("?");
    pilote->quandAffichee(QStringLiteral("Astuces"), [&](forms::Form& f) {
        ++astuces;
        auto* menu = dynamic_cast<frmMenu*>(pilote->fenetre(QStringLiteral("frmMenu")));
        pendantActivation = menu && !menu->PremiereActivation;
        societeAlors = core::dossier().CodeDossier;
        pilote->fermeParCaseSysteme(f);
    });
    frmMenu& menu = forms::Instance<frmMenu>();
    forms::Load(menu);
    ASSERT_TRUE(menu.Loaded());
    EXPECT_EQ(demarrage.environnements, 2);
    EXPECT_EQ(astuces, 0) << "nothing shows while the window loads";
    ASSERT_NE(demarre(), nullptr);
    EXPECT_EQ(astuces, 1);
    EXPECT_TRUE(pendantActivation);
    EXPECT_EQ(societeAlors, QString()) << "the company reopens after the tip";
    EXPECT_EQ(core::dossier().CodeDossier, QStringLiteral("ABC"));
}

// Closed from its close box while a mailing is sent, the program asks and stays when the user
// keeps the mailing; from the task list the same.
TEST_F(FenetrePrincipale, UnMailingEnCoursRetientLaFermeture)
{
    MailingEnCours mailing;
    frmMenu* f = demarreAvecABC();
    ASSERT_NE(f, nullptr);
    pilote->fermeParCaseSysteme(*f);
    EXPECT_EQ(mailing.questions, 1);
    ASSERT_NE(pilote->fenetre(QStringLiteral("frmMenu")), nullptr);
    EXPECT_FALSE(f->SortieEnCours) << "activations are handled again";
    EXPECT_FALSE(forms::Unload(*f, forms::vbAppTaskManager));
    EXPECT_EQ(mailing.questions, 2);
    EXPECT_EQ(demarrage.fins, 0);
}

// A stretched background follows the frame's size.
TEST_F(FenetrePrincipale, UnFondEtireSuitLaTailleDuCadre)
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    ASSERT_TRUE(image.save(donnees() + QStringLiteral("/ImgF010.DAT"), "PNG"));
    ecritIni(QStringLiteral("Poste : 01"), QStringLiteral("AspectImage"), QStringLiteral("E"));
    frmMenu* f = demarreAvecABC();
    ASSERT_NE(f, nullptr);
    const QSize avant = f->Picture().size();
    ASSERT_FALSE(avant.isEmpty());
    f->Move(0, 0, f->Width() + 3000, f->Height() + 1500);
    pilote->attend([&] { return f->Picture().size() != avant; }, 2000);
    EXPECT_GT(f->Picture().width(), avant.width());
    EXPECT_GT(f->Picture().height(), avant.height());
}

namespace {

class FenetreNommee : public forms::Form
{
public:
    explicit FenetreNommee(const char* nom)
        : Form(QString::fromLatin1(nom))
    {
    }
};

} // namespace

// The program losing the focus closes the period definition and hides the floating pop-ups,
// unless a message stands over them.
TEST_F(FenetrePrincipale, PerdreLeFocusRangeLesFenetresFlottantes)
{
    frmMenu* f = demarreAvecABC();
    ASSERT_NE(f, nullptr);
    FenetreNommee periode("FrmPeriode"), grille("FrmEcriGrille"), definition("FrmPeriodeParam");
    for (forms::Form* w : { &periode, &grille, &definition })
        w->Show();
    f->ApplicationDesactivee();
    EXPECT_FALSE(definition.Loaded());
    EXPECT_FALSE(periode.Visible());
    EXPECT_FALSE(grille.Visible());

    FenetreNommee message("frmMessage");
    periode.Show();
    message.Show();
    f->ApplicationDesactivee();
    EXPECT_TRUE(periode.Visible()) << "a message over the pop-up keeps it";
    for (forms::Form* w : { &periode, &grille, &message })
        forms::Unload(*w);
}

namespace {

// A window with a button whose accelerator is Alt+C.
class frmAccelerateur : public forms::Form
{
public:
    explicit frmAccelerateur(const char* nom)
        : forms::Form(nom)
    {
    }
    forms::CommandButton Creer { this, "Creer" };
    int clics = 0;

protected:
    void Construit() override
    {
        Move(0, 0, 4000, 2000);
        Creer.Caption(QStringLiteral("&Créer"));
        Creer.Move(100, 100, 1200, 360);
        Creer.Click = [this] { ++clics; };
    }
};

} // namespace

// Keys played later for a window (the main menu's path, replayed at its activation) never press the buttons of a window that came forward meanwhile.
TEST(EnvoiDeTouches, LesTouchesDiffereesNeVontPasAUneAutreFenetreVenueDevant)
{
    auto& avant = forms::Nouvelle<frmAccelerateur>("frmAvant");
    auto& devant = forms::Nouvelle<frmAccelerateur>("frmDevant");
    avant.Show();
    EnvoieTouches(QStringLiteral("%c"), false, &avant);
    devant.Show();
    forms::DoEvents();
    EXPECT_EQ(devant.clics, 0);
    // Meant for the window that is the active one, they reach it.
    EnvoieTouches(QStringLiteral("%c"), false, &devant);
    forms::DoEvents();
    EXPECT_EQ(devant.clics, 1);
    forms::Unload(devant);
    forms::Unload(avant);
}

// A key of the path may itself bring a window forward (a menu dropped turns the event loop, in
// which a command opens its window): the keys after it are not typed into that window.
TEST(EnvoiDeTouches, LesTouchesSuivantesSArretentQuandUneFenetreVientDevantEnCoursDeChemin)
{
    auto& avant = forms::Nouvelle<frmAccelerateur>("frmAvant");
    auto& devant = forms::Nouvelle<frmAccelerateur>("frmDevant");
    avant.Show();
    avant.Creer.Click = [&] {
        ++avant.clics;
        devant.Show();
    };
    EnvoieTouches(QStringLiteral("%c%c"), false, &avant);
    forms::DoEvents();
    EXPECT_EQ(avant.clics, 1);
    EXPECT_EQ(devant.clics, 0);
    forms::Unload(devant);
    forms::Unload(avant);
}

namespace {

// The help book, recorded instead of shown.
class AideNotee : public core::VisionneurAide
{
public:
    QStringList ouvertures;
    bool afficheRubrique(const QString&, long rubrique) override
    {
        ouvertures << QStringLiteral("rubrique %1").arg(rubrique);
        return true;
    }
    bool afficheSommaire(const QString&) override
    {
        ouvertures << QStringLiteral("sommaire");
        return true;
    }
};

// A window with a field, as a child of the main window.
class FenetreAvecChamp : public forms::Form
{
public:
    explicit FenetreAvecChamp(const char* nom)
        : Form(QString::fromLatin1(nom))
    {
    }
    forms::TextBox Champ { this, QStringLiteral("Champ") };
    forms::TextBox Autre { this, QStringLiteral("Autre") };

protected:
    void Construit() override
    {
        Move(0, 0, 4000, 2000);
        Champ.Move(100, 100, 1500, 300);
        Autre.Move(100, 600, 1500, 300);
    }
};

} // namespace

// F1 on the main window opens the help book on its own topic; on a window over it, the main
// window leaves the key to that window.
TEST_F(FenetrePrincipale, F1OuvreLAideDeLaFenetrePrincipaleSeulementQuandElleEstActive)
{
    frmMenu* f = demarreAvecABC();
    ASSERT_NE(f, nullptr);
    AideNotee aide;
    core::installeVisionneurAide(&aide);
    core::programme().FichierAide = QStringLiteral("aide\\index.html");
    f->HelpContextID(12);
    f->SetFocus();
    forms::DoEvents();
    ASSERT_EQ(forms::Screen::ActiveForm(), f);
    pilote->touche(forms::vbKeyF1);
    EXPECT_EQ(aide.ouvertures, QStringList { QStringLiteral("rubrique 12") });

    FenetreAvecChamp autre("frmAutre");
    autre.Show();
    forms::DoEvents();
    aide.ouvertures.clear();
    f->AideDemandee();
    EXPECT_TRUE(aide.ouvertures.isEmpty()) << aide.ouvertures.join(u'|').toStdString();
    forms::Unload(autre);
    core::installeVisionneurAide(nullptr);
}

// Coming back to the program, the focus goes to the preview when one shows, else to the screen
// edition, else back to the control the active window had.
TEST_F(FenetrePrincipale, AuRetourLeFocusVaALApercuPuisALEditionEcranPuisALaFenetreActive)
{
    frmMenu* f = demarreAvecABC();
    ASSERT_NE(f, nullptr);
    FenetreAvecChamp saisie("frmSaisieEssai"), visu("frmVisu"), edition("FrmEdEcran");
    saisie.Show();
    forms::DoEvents();
    saisie.Autre.SetFocus();
    forms::DoEvents();
    f->CadreActive();
    forms::DoEvents();
    EXPECT_EQ(forms::Screen::ActiveControl(), &saisie.Autre);

    edition.Show();
    visu.Show();
    saisie.SetFocus();
    forms::DoEvents();
    f->CadreActive();
    forms::DoEvents();
    EXPECT_EQ(forms::Screen::ActiveForm(), &visu);

    visu.Hide();
    saisie.SetFocus();
    forms::DoEvents();
    f->CadreActive();
    forms::DoEvents();
    EXPECT_EQ(forms::Screen::ActiveForm(), &edition);
    for (forms::Form* w : { static_cast<forms::Form*>(&visu), static_cast<forms::Form*>(&edition),
             static_cast<forms::Form*>(&saisie) })
        forms::Unload(*w);
}

// Every item of the menus shown with a company open reads with its access key, an "&" before a
// letter, the items drawn with an icon ("Plan Comptable Dossier") as the others. Two items of one
// menu may share a letter: the key then moves from one to the other.
TEST_F(FenetrePrincipale, ChaqueElementDesMenusASaLettreDAcces)
{
    societe(QStringLiteral("ABC"));
    ecritIni(QStringLiteral("Poste : 01"), QStringLiteral("DerSoc"), QStringLiteral("-ABC"));
    frmMenu* f = demarre();
    ASSERT_NE(f, nullptr);
    pilote->attend([] { return QApplication::activePopupWidget() != nullptr; }, 1000);
    if (QWidget* w = QApplication::activePopupWidget()) w->close();
    QStringList fautes;
    int vus = 0;
    bool planDossierVu = false;
    std::function<void(const QList<QAction*>&, const QString&)> parcourt
        = [&](const QList<QAction*>& actions, const QString& chemin) {
              for (QAction* a : actions) {
                  if (a->isSeparator() || !a->isVisible()) continue;
                  ++vus;
                  const QString texte = a->text();
                  const QString lisible = forms::sansAccelerateur(texte);
                  if (lisible.trimmed() == QLatin1String("Plan Comptable Dossier")) planDossierVu = true;
                  const qsizetype et = texte.indexOf(QRegularExpression(QStringLiteral("&[^&]")));
                  if (et < 0)
                      fautes << chemin + lisible + QStringLiteral(": aucune lettre d'accès (« ") + texte
                              + QStringLiteral(" »)");
                  if (a->menu()) parcourt(a->menu()->actions(), chemin + lisible + QStringLiteral(" > "));
              }
          };
    auto* barre = f->widget()->findChild<QMenuBar*>();
    ASSERT_NE(barre, nullptr);
    parcourt(barre->actions(), QString());
    EXPECT_GT(vus, 50);
    EXPECT_TRUE(planDossierVu);
    EXPECT_TRUE(fautes.isEmpty()) << fautes.join(u'\n').toStdString();
}
