// The menu commands as data: the table against the rights catalogue and the menus, each item
// opening its window, list or option through the registry of openers (or saying it is not
// available yet), the shared commands of the main window, and the calculator.

#include "shell/calculatrice.h"
#include "session/commandes.h"

#include "company/reservations.h"
#include "core/etat.h"
#include "core/ini.h"
#include "core/registre.h"
#include "platform/aide/livre.h"
#include "session/acces.h"
#include "session/droits.h"
#include "session/listes.h"
#include "session/menus.h"
#include "session/miseajour.h"
#include "tests/company/fixture.h"
#include "tests/support/fichiers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace shell;
using namespace session;

namespace {

std::string nomCommande(const session::CommandeMenu& c)
{
    return c.tableau.toStdString() + " " + std::to_string(c.index);
}

TEST(TableDesMenus, ChaqueOptionEstCelleDuCatalogueEtChaqueMenuEstConnu)
{
    ChargeCatalogueDroits();
    const session::ModeleMenus m = session::ModeleMenus::principal();
    for (const session::CommandeMenu& c : CommandesMenus()) {
        const int p = m.position(c.tableau, c.index);
        ASSERT_NE(p, 0) << nomCommande(c) << ": no such menu item";
        EXPECT_FALSE(m.element(p).estSeparateur()) << nomCommande(c);
        if (c.option == 0) continue;
        ASSERT_GE(c.option, 1) << nomCommande(c);
        ASSERT_LE(c.option, NombreOptions) << nomCommande(c);
        const session::DroitOption& d = droit(c.option);
        EXPECT_EQ(d.Menu.toUpper(), c.tableau.toUpper()) << nomCommande(c) << " option " << c.option;
        EXPECT_EQ(d.IndexMenu, c.index) << nomCommande(c) << " option " << c.option;
        EXPECT_EQ(d.Exclusive, c.exclusive) << nomCommande(c) << " option " << c.option;
        EXPECT_EQ(d.Icone, c.icone) << nomCommande(c) << " option " << c.option;
    }
    // And every option the catalogue puts on a menu item is in the table.
    for (int o = 1; o <= NombreOptions; ++o) {
        const session::DroitOption& d = droit(o);
        if (d.Menu.isEmpty()) continue;
        const session::CommandeMenu* c = CommandeDeMenu(d.Menu, d.IndexMenu);
        ASSERT_NE(c, nullptr) << "option " << o << " " << d.Menu.toStdString() << " " << d.IndexMenu;
        EXPECT_EQ(c->option, o);
    }
    VideDroits();
}

// "Consultations des opérations" opens the consultation of the entries; "Paramétrages option
// menu", which runs nothing, stays hidden under the advanced configuration shown for the search
// optimisation.
TEST(TableDesMenus, LesConsultationsDesOperationsOuvrentLaConsultationEtLeParametrageDuMenuEstCache)
{
    const session::CommandeMenu* c = CommandeDeMenu(QStringLiteral("Util"), 21);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->maniere, session::Maniere::Chaine);
    EXPECT_EQ(c->fenetre, QStringLiteral("frmConsult"));
    EXPECT_EQ(c->option, 125);
    const session::ModeleMenus m = session::ModeleMenus::principal();
    EXPECT_FALSE(m.element(m.position(QStringLiteral("UtilA"), 0)).visible);
    EXPECT_TRUE(m.element(m.position(QStringLiteral("UtilA"), 1)).visible);
}

TEST(TableDesMenus, ChaqueIconeLanceLaCommandeDeSonElement)
{
    for (const session::CommandeIcone& i : CommandesIcones()) {
        if (i.genre != session::CommandeIconeGenre::Menu && i.genre != session::CommandeIconeGenre::AideOuBoiteOutil) continue;
        const session::CommandeMenu* c = CommandeDeMenu(i.tableau, i.index);
        ASSERT_NE(c, nullptr) << "icon " << i.icone;
        EXPECT_EQ(c->icone, i.icone) << "icon " << i.icone;
    }
    for (const session::CommandeMenu& c : CommandesMenus()) {
        if (c.icone < 0) continue;
        const session::CommandeIcone* i = CommandeDIcone(c.icone);
        ASSERT_NE(i, nullptr) << nomCommande(c);
        EXPECT_EQ(i->tableau, c.tableau) << nomCommande(c);
        EXPECT_EQ(i->index, c.index) << nomCommande(c);
    }
    EXPECT_EQ(CommandesIcones().size(), NombreIcones);
}

// The main window, as the commands see it.
class FenetreTest : public session::FenetreCommandes
{
public:
    QString& CheminCommande() override { return chemin; }
    bool LanceeDepuisIcone() const override { return icone; }
    void OuvreMenu(const std::optional<QString>& c) override
    {
        ++menus;
        if (!chemin.isEmpty()) {
            rejeux << chemin;
            chemin.clear();
        } else if (c) {
            rejeux << *c;
        }
    }
    bool DroitGestionIcone(int i, bool actif) override
    {
        icones << QStringLiteral("%1:%2").arg(i).arg(actif ? 1 : 0);
        return false;
    }
    QString chemin;
    bool icone = false;
    int menus = 0;
    QStringList rejeux;
    QStringList icones;
};

class ListesTest : public session::ServicesListes
{
public:
    bool ListeBranchee(const QString&) override { return true; }
    bool ChargeListe(session::DefListe& def, const QString& proprietaire) override
    {
        ouvertes << def.TypeVue + u'/' + proprietaire;
        return true;
    }
    QStringList ouvertes;
};

class ServicesTest : public session::ServicesCommandes
{
public:
    void MiseEnVeilleFax() override { journal << QStringLiteral("veille"); }
    void ReveilFax() override { journal << QStringLiteral("reveil"); }
    bool LienFinancier() override { return financier; }
    void FermeSociete() override { journal << QStringLiteral("ferme"); }
    void RouvreSociete() override { journal << QStringLiteral("rouvre"); }
    QStringList journal;
    bool financier = false;
};

class CommandesPrincipales : public CompanyTest
{
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        ChargeCatalogueDroits();
        AppliqueDroitsUtilisateur(QString());
        ASSERT_TRUE(company::registre().InitTache());
        core::dossier().FichierIniSte = donneesWin() + QStringLiteral("Ste.ini");
        installeServicesCommandes(&services);
    }
    void TearDown() override
    {
        for (const QString& n : enregistres)
            RetireOuvreur(n);
        installeServicesListes(nullptr);
        installeServicesCommandes(nullptr);
        VideDroits();
        CompanyTest::TearDown();
    }
    // Every window of the table opens through a recording opener.
    void brancheTout()
    {
        QStringList noms { QStringLiteral("FrmInitTVA") };
        for (const session::CommandeMenu& c : CommandesMenus())
            if (!c.fenetre.isEmpty() && c.maniere != session::Maniere::Liste) noms << c.fenetre;
        for (const QString& n : noms) {
            if (OuvreurEnregistre(n)) continue;
            enregistres << n;
            EnregistreOuvreur(n, [this, n](const QVariantList& a) {
                QStringList valeurs;
                for (const QVariant& v : a)
                    valeurs << v.toString();
                ouvertures << n + u'(' + valeurs.join(u',') + u')';
            });
        }
        installeServicesListes(&listes);
    }
    QStringList enregistres;
    QStringList ouvertures;
    ListesTest listes;
    ServicesTest services;
    FenetreTest f;
};

QString attendu(const session::CommandeMenu& c)
{
    QStringList valeurs;
    for (const QVariant& v : c.arguments)
        valeurs << v.toString();
    if (c.maniere == session::Maniere::Option) {
        const int o = c.arguments.value(0).toInt();
        valeurs = o == 115 ? QStringList { QStringLiteral("1") }
            : o == 118     ? QStringList { QStringLiteral("2") }
                           : QStringList {};
    }
    return c.fenetre + u'(' + valeurs.join(u',') + u')';
}

TEST_F(CommandesPrincipales, ChaqueElementOuvreSaFenetreSaListeOuSonOption)
{
    brancheTout();
    for (const session::CommandeMenu& c : CommandesMenus()) {
        if (c.maniere == session::Maniere::Aucune || c.maniere == session::Maniere::Principale) continue;
        ouvertures.clear();
        listes.ouvertes.clear();
        ecran->vide();
        ExecuteCommande(f, c.tableau, c.index);
        if (c.maniere == session::Maniere::Liste) {
            session::DefListe def;
            session::DemandeListe demande;
            demande.code = c.fenetre;
            demande.proprietaire = QStringLiteral("frmMenu");
            if (!PrepareListe(demande, def)) {
                // A list the list window does not describe yet says so.
                EXPECT_EQ(textesBoites(), QStringList { QStringLiteral("Cette option n'est pas encore disponible.") })
                    << nomCommande(c);
                continue;
            }
            EXPECT_EQ(listes.ouvertes, QStringList { c.fenetre + QStringLiteral("/frmMenu") }) << nomCommande(c);
            LibereOption(OptionListeOuverte);
        } else {
            EXPECT_EQ(ouvertures, QStringList { attendu(c) }) << nomCommande(c);
        }
        EXPECT_TRUE(textesBoites().isEmpty()) << nomCommande(c) << textesBoites().join(u'|').toStdString();
    }
}

TEST_F(CommandesPrincipales, EnModeDebugLesStatistiquesDeLaBaseOuvrentLaConversionDesRubriques)
{
    brancheTout();
    enregistres << QStringLiteral("ConvRubr");
    EnregistreOuvreur(QStringLiteral("ConvRubr"), [this](const QVariantList&) { ouvertures << QStringLiteral("ConvRubr"); });
    ExecuteCommande(f, QStringLiteral("Util"), 20);
    EXPECT_EQ(ouvertures, QStringList { QStringLiteral("FrmStatTable(TMP//SYS)") });
    ouvertures.clear();
    core::programme().ModeDebug = true;
    ExecuteCommande(f, QStringLiteral("Util"), 20);
    core::programme().ModeDebug = false;
    EXPECT_EQ(ouvertures, QStringList { QStringLiteral("ConvRubr") });
}

TEST_F(CommandesPrincipales, SansSonSousSystemeChaqueElementLeDitEtNOuvreRien)
{
    for (const session::CommandeMenu& c : CommandesMenus()) {
        if (c.maniere == session::Maniere::Aucune || c.maniere == session::Maniere::Principale) continue;
        // The windows the main window opens itself register with it; those of the chart of
        // accounts register with accounts::enregistreFenetres, the entry window and the subscription
        // entries with entry::enregistreFenetres, the edition designer with editions::enregistreFenetres,
        // those of the deferred entry with deferred::enregistreFenetres, the criteria windows of the
        // editions with statements::enregistreFenetres, the lettering, unlettering and bank
        // reconciliation windows with lettering::enregistreFenetres, the monthly closing wizard, the
        // intermediate closing, the result computation and the carry-forward window with
        // closing::enregistreFenetres, with the archiving wizard and its history; the printer choice and the archived editions
        // are registered by the program with the print engine, the VAT editions window with
        // vat::enregistreFenetreEditionTva, the data export window with exports::enregistreFenetres, the
        // database statistics with maintenance::enregistreFenetresStatistiques, the fax mode window
        // and the customer reminders with fax::enregistreFenetres, the trigger console with declencheurs::enregistreFenetres, the
        // reorganisation wizard with maintenance::enregistreFenetresReorganisation, the control of the
        // books with consult::enregistreFenetresControle, the consultation with consult::enregistreFenetres,
        // the regularisation import wizard with exchange::enregistreFenetresImport, the ECR and ECX
        // export window, the export wizard and the import of the files of other software with
        // exchange::enregistreFenetres, the budget editions,
        // the analytic entry, the deletion of analytic entries and the analytic editions' criteria
        // windows with analytic::enregistreFenetres, the balance export and import wizards with
        // exports::enregistreFenetres, the monthly consultation and the statistics windows with
        // consult::enregistreFenetres.
        if (QStringList { QStringLiteral("frmChoixSoc"), QStringLiteral("FrmPreference"), QStringLiteral("frmDroitsEss"),
                QStringLiteral("FrmSauveResto2"), QStringLiteral("FrmPlanning"), QStringLiteral("MethodeSauve"), QStringLiteral("frmAstuce"), QStringLiteral("frmAbout"),
                QStringLiteral("ConfigurationTelephonie"), QStringLiteral("ConfigurationSMS"), QStringLiteral("frmCopyData"),
                QStringLiteral("FrmRensGen"), QStringLiteral("ModuleFinancier"), QStringLiteral("frmPcg"),
                QStringLiteral("FrmPcPrefOpt"), QStringLiteral("FrmDevises"), QStringLiteral("FrmPcOptions"),
                QStringLiteral("frmEcri"), QStringLiteral("FrmEcrAuto"), QStringLiteral("frmParam"),
                QStringLiteral("frmImprimante"), QStringLiteral("EditionsArchivees"), QStringLiteral("FrmValideSimple"),
                QStringLiteral("FrmSimubrou"), QStringLiteral("FrmReimpute"), QStringLiteral("FrmSaisieSimple"),
                QStringLiteral("FrmSaisieSimpleTres"), QStringLiteral("FrmEditSimple"), QStringLiteral("frmEditBal"), QStringLiteral("frmEditBal2"), QStringLiteral("frmEditBil"),
                QStringLiteral("FrmDelettrage"), QStringLiteral("FrmEditGdL"), QStringLiteral("frmEditjou"),
                QStringLiteral("frmEditjoce"), QStringLiteral("FrmEditLibre"), QStringLiteral("frmRapBanque"),
                QStringLiteral("frmRapManu"), QStringLiteral("frmEditRapb"), QStringLiteral("frmClotM"), QStringLiteral("frmArrete"),
                QStringLiteral("FrmClotBene"), QStringLiteral("FrmAssistantReport"), QStringLiteral("frmLettrageAuto"), QStringLiteral("frmLettrageManuel"),
                QStringLiteral("FrmEditAgee"), QStringLiteral("FrmLettre"), QStringLiteral("LanceArchivage"),
                QStringLiteral("HistoriqueArchives"),
                QStringLiteral("FrmEditTva"), QStringLiteral("FrmExport"), QStringLiteral("FrmStatTable"),
                QStringLiteral("frmChoixFax"), QStringLiteral("frmRelanceCli"), QStringLiteral("frmMailing"), QStringLiteral("ConsoleDeclencheurs"), QStringLiteral("FrmUtiReorg"),
                QStringLiteral("FrmUtiReorgTous"), QStringLiteral("FrmControle"), QStringLiteral("FrmPurge"),
                QStringLiteral("frmConso"), QStringLiteral("frmConsult"), QStringLiteral("FrmAssistantImport"),
                QStringLiteral("frmExportXML"), QStringLiteral("FrmAssistantExport"), QStringLiteral("FrmRecupEcr"), QStringLiteral("FrmParamImport"), QStringLiteral("frmEditBudg"),
                QStringLiteral("FrmSaisieAna"), QStringLiteral("FrmSupprAna"), QStringLiteral("frmEditAjg"),
                QStringLiteral("frmBalAna"), QStringLiteral("FrmAssistExportBal"),
                QStringLiteral("FrmAssistantImportBal"), QStringLiteral("frmConsMois"), QStringLiteral("frmStatCmpt"),
                QStringLiteral("frmStatDernOpe"), QStringLiteral("frmStatMarge") }
                .contains(c.fenetre))
            continue;
        ecran->vide();
        ExecuteCommande(f, c.tableau, c.index);
        EXPECT_EQ(textesBoites(), QStringList { QStringLiteral("Cette option n'est pas encore disponible.") })
            << nomCommande(c);
        if (c.maniere != session::Maniere::Liste) {
            EXPECT_TRUE(FenetresNonBranchees().contains(c.fenetre, Qt::CaseInsensitive)) << nomCommande(c);
        }
    }
    // Nothing was left registered: no option, no open list.
    EXPECT_EQ(nombre(QStringLiteral("X 115")), 0);
    EXPECT_EQ(nombre(QStringLiteral("-2")), 0);
}

TEST_F(CommandesPrincipales, LaSauvegardeDuMenuRejoueSonCheminEtLibereSonOption)
{
    brancheTout();
    f.chemin = QStringLiteral("%(US)");
    LanceOption(f, 115, true);
    EXPECT_EQ(ouvertures, QStringList { QStringLiteral("FrmSauveResto2(1)") });
    EXPECT_EQ(f.icones, (QStringList { QStringLiteral("18:0"), QStringLiteral("18:1") }));
    EXPECT_EQ(services.journal, (QStringList { QStringLiteral("veille"), QStringLiteral("reveil") }));
    EXPECT_EQ(f.rejeux, QStringList { QStringLiteral("%(US)") });
    EXPECT_TRUE(f.chemin.isEmpty());
    EXPECT_EQ(nombre(QStringLiteral("X 115")), 0) << "the option is released";
}

TEST_F(CommandesPrincipales, LaSauvegardeDepuisLIconeNeRejoueRien)
{
    brancheTout();
    f.icone = true;
    f.chemin = QStringLiteral("%(US)");
    LanceOption(f, 115, true);
    EXPECT_EQ(ouvertures, QStringList { QStringLiteral("FrmSauveResto2(1)") });
    EXPECT_TRUE(f.rejeux.isEmpty());
}

// After a backup, a company whose structure is older than the program's is put in state 2 and the
// main window is asked for its menus, which state 2 reduces; a restore, or an up-to-date company,
// keeps its state.
TEST_F(CommandesPrincipales, UneSauvegardeDUneSocieteAncienneLaMetEnEtat2)
{
    const struct
    {
        const char* nom;
        int option;
        const char* structure;
        int etat;
        int menus;
    } cas[] = {
        { "sauvegarde, structure ancienne", 115, "1.0.0", 2, 1 },
        { "sauvegarde, structure a jour", 115, "2.1.5", 0, 0 },
        { "restauration, structure ancienne", 118, "1.0.0", 0, 0 },
    };
    brancheTout();
    QDir(donnees()).mkpath(QStringLiteral("SOC1"));
    vztest::ecrit(donnees() + QStringLiteral("/VUREZO.dat"), "VUREZO\r\nStructure : 2.1.5\r\nParametres : 4.0.0\r\n");
    vztest::ecrit(donnees() + QStringLiteral("/SOC1/VUREZO.mdb"), QByteArray());
    for (const auto& c : cas) {
        vztest::ecrit(donnees() + QStringLiteral("/SOC1/Ste.Dat"),
            QByteArray("Exemple\r\nStructure : ") + c.structure + "\r\nParametres : 4.0.0\r\n");
        core::dossier().EtatDossier = 0;
        f.icone = true;
        f.menus = 0;
        LanceOption(f, c.option, true);
        EXPECT_EQ(core::dossier().EtatDossier, c.etat) << c.nom;
        EXPECT_EQ(f.menus, c.menus) << c.nom;
    }
}

TEST_F(CommandesPrincipales, UnDossierLieAuFinancierPrevientAvantLaRestauration)
{
    brancheTout();
    services.financier = true;
    core::programme().NomEditeur = QStringLiteral("BRENNAC");
    LanceOption(f, 118, true);
    ASSERT_EQ(ecran->boites().size(), 1);
    EXPECT_EQ(ecran->boites().first().titre, QStringLiteral("Sauvegarde Financier"));
    EXPECT_TRUE(ecran->boites().first().texte.contains(QStringLiteral("restaurer")));
    EXPECT_EQ(ouvertures, QStringList { QStringLiteral("FrmSauveResto2(2)") });
}

TEST_F(CommandesPrincipales, LaReorganisationFermeEtRouvreLaSociete)
{
    brancheTout();
    LanceOption(f, 119, true);
    EXPECT_EQ(services.journal,
        (QStringList { QStringLiteral("veille"), QStringLiteral("ferme"), QStringLiteral("rouvre"), QStringLiteral("reveil") }));
    EXPECT_EQ(ouvertures, QStringList { QStringLiteral("FrmUtiReorg()") });
    EXPECT_EQ(f.icones, (QStringList { QStringLiteral("18:0"), QStringLiteral("18:1") }));
}

TEST_F(CommandesPrincipales, UneAutreOptionNeFaitRienMaisReveilleLeFax)
{
    brancheTout();
    f.chemin = QStringLiteral("%(U)");
    LanceOption(f, 7, true);
    EXPECT_TRUE(ouvertures.isEmpty());
    EXPECT_EQ(services.journal, (QStringList { QStringLiteral("veille"), QStringLiteral("reveil") }));
    EXPECT_EQ(f.rejeux, QStringList { QStringLiteral("%(U)") });
}

TEST_F(CommandesPrincipales, LaPremiereDeclarationDeTVAEstDemandeeUneFois)
{
    brancheTout();
    ecran->reponds(2);
    ExecuteCommande(f, QStringLiteral("Quot"), 18);
    ASSERT_EQ(ecran->boites().size(), 1);
    EXPECT_EQ(ecran->boites().first().titre, QStringLiteral("Première déclaration de TVA"));
    // The advice sends the user to F1: its help id opens the VAT return's page of the book.
    const QString page = aide::LivreAide(QStringLiteral(VZ_SOURCES "/resources/aide/index.html"))
                             .page(ecran->boites().first().aide);
    EXPECT_EQ(QFileInfo(page).fileName(), QStringLiteral("tva.html"));
    EXPECT_EQ(ouvertures, QStringList { QStringLiteral("FrmInitTVA()") });
    EXPECT_EQ(core::LitIniAux(QStringLiteral("TVA"), QStringLiteral("PREMIEREFOIS")), QStringLiteral("N"));
    // Answered or cancelled, the question does not come back.
    ecran->vide();
    ouvertures.clear();
    ExecuteCommande(f, QStringLiteral("Quot"), 18);
    EXPECT_TRUE(ecran->boites().isEmpty());
    EXPECT_EQ(ouvertures, QStringList { QStringLiteral("FrmDeclarationTVA()") });
}

TEST_F(CommandesPrincipales, LaReorganisationDesDonneesDemandeConfirmation)
{
    brancheTout();
    f.chemin = QStringLiteral("%(UR){DOWN 2}");
    ecran->reponds(2);
    ExecuteCommande(f, QStringLiteral("UtiR"), 3);
    EXPECT_TRUE(ouvertures.isEmpty());
    EXPECT_EQ(f.chemin, QStringLiteral("%(UR){DOWN 2}")) << "the path is set again after the question";
    ecran->reponds(1);
    ExecuteCommande(f, QStringLiteral("UtiR"), 3);
    EXPECT_EQ(ouvertures, QStringList { QStringLiteral("FrmControle(1)") });
    EXPECT_EQ(f.icones, (QStringList { QStringLiteral("18:0"), QStringLiteral("18:1") }));
}

TEST_F(CommandesPrincipales, LesExportsEdifactSuiventLaVersionDuDossier)
{
    brancheTout();
    etatChargement().EdifactV2 = false;
    ExecuteCommande(f, QStringLiteral("UtilE"), 1);
    ExecuteCommande(f, QStringLiteral("UtilE"), 2);
    EXPECT_EQ(ouvertures, QStringList { QStringLiteral("FrmEdi()") });
    ouvertures.clear();
    etatChargement().EdifactV2 = true;
    ExecuteCommande(f, QStringLiteral("UtilE"), 1);
    ExecuteCommande(f, QStringLiteral("UtilE"), 2);
    EXPECT_EQ(ouvertures, (QStringList { QStringLiteral("Fab_FrmEdi(0)"), QStringLiteral("Fab_FrmEdi(1)") }));
    etatChargement().EdifactV2 = false;
}

// The calculator is the workstation's own program, started with its arguments as they are.
class Calculatrices : public CompanyTest
{
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        oublieCalculatrice();
        chemin = qgetenv("PATH");
        qputenv("PATH", QByteArray());
    }
    void TearDown() override
    {
        // A program still running (or waiting for its arguments to be read) ends with the test.
        for (pid_t pid : lances())
            ::kill(pid, SIGTERM);
        qputenv("PATH", chemin);
        oublieCalculatrice();
        CompanyTest::TearDown();
    }
    // A program that writes its arguments, one a line, into the pipe "args" (waiting there for
    // the test to read them), then ends, or stays until the test ends it (`reste`).
    QString programme(bool reste)
    {
        const QString p = tmp.path() + QStringLiteral("/calc.sh");
        EXPECT_EQ(::mkfifo(QFile::encodeName(tmp.path() + QStringLiteral("/args")).constData(), 0600), 0);
        EXPECT_EQ(::mkfifo(QFile::encodeName(tmp.path() + QStringLiteral("/fin")).constData(), 0600), 0);
        ecrit(p, "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > \"" + (tmp.path() + QStringLiteral("/args")).toUtf8()
                + "\"\n" + (reste ? "read x < \"" + (tmp.path() + QStringLiteral("/fin")).toUtf8() + "\"\n" : QByteArray()));
        QFile::setPermissions(p, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return p;
    }
    // What the program started wrote: read from the pipe up to its end, as it closes it.
    QByteArray arguments()
    {
        const int f = ::open(QFile::encodeName(tmp.path() + QStringLiteral("/args")).constData(), O_RDONLY);
        if (f < 0) return "<pas de tube>";
        QByteArray lu;
        char tampon[256];
        for (ssize_t n; (n = ::read(f, tampon, sizeof tampon)) > 0;)
            lu.append(tampon, n);
        ::close(f);
        return lu;
    }
    // The processes running the program (its path is on their command line): a program is
    // running once it is started, since starting it waits for its execution to begin.
    QList<pid_t> lances() const
    {
        QList<pid_t> pids;
        const QByteArray script = QFile::encodeName(tmp.path() + QStringLiteral("/calc.sh"));
        for (const QString& d : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            bool nombre = false;
            const pid_t pid = d.toInt(&nombre);
            QFile ligne(QStringLiteral("/proc/%1/cmdline").arg(d));
            if (nombre && ligne.open(QIODevice::ReadOnly) && ligne.readAll().contains(script)) pids.append(pid);
        }
        return pids;
    }
    QByteArray chemin;
};

TEST_F(Calculatrices, LeProgrammeDuPosteRecoitSesArgumentsSansShell)
{
    core::EcritRegistre(core::HKEY_LOCAL_MACHINE, CleCalculatrice, QStringLiteral("Programme"), programme(false), true);
    core::EcritRegistre(core::HKEY_LOCAL_MACHINE, CleCalculatrice, QStringLiteral("Arguments"),
        QStringLiteral("--mode \"a; touch pirate\" $HOME"));
    ASSERT_TRUE(Calculatrice());
    EXPECT_EQ(arguments(), QByteArray("--mode\na; touch pirate\n$HOME\n"));
    EXPECT_FALSE(QFile::exists(QStringLiteral("pirate")));
    EXPECT_TRUE(textesBoites().isEmpty());
}

TEST_F(Calculatrices, UneSecondeDemandeNeLanceRienTantQuElleTourne)
{
    core::EcritRegistre(core::HKEY_LOCAL_MACHINE, CleCalculatrice, QStringLiteral("Programme"), programme(true), true);
    core::EcritRegistre(core::HKEY_LOCAL_MACHINE, CleCalculatrice, QStringLiteral("Arguments"), QStringLiteral("x"));
    ASSERT_TRUE(Calculatrice());
    EXPECT_EQ(arguments(), QByteArray("x\n"));
    ASSERT_EQ(lances().size(), 1);
    EXPECT_TRUE(Calculatrice());
    EXPECT_EQ(lances().size(), 1) << "the calculator still running is left as it is";
}

TEST_F(Calculatrices, SansCalculatriceLeMessageLeDit)
{
    EXPECT_FALSE(Calculatrice());
    ASSERT_EQ(ecran->boites().size(), 1);
    EXPECT_EQ(ecran->boites().first().titre, QStringLiteral("Attention"));
    EXPECT_TRUE(ecran->boites().first().texte.startsWith(QStringLiteral("La ligne de commande est invalide.")));
}

} // namespace
