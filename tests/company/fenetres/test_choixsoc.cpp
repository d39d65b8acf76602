/*
 * Drives the window that chooses a company, over company folders written to disk by each test. The
 * fixture builds those folders with or without their marker file and databases, shows the window
 * and sends it clicks and keys. What comes out is read from core::dossier(), the in-use entries of
 * the task register, the ini file and the boxes the driver answered. The neighbouring services are
 * replaced by a recorder whose list gives the order of calls; two tests take it out to watch the
 * real opening and closing. A folder must exist before the window is shown to have a line in its
 * list, and a box's answer must be queued before the action that raises it.
 */
#include "tests/company/fenetres/fixture.h"

#include "company/fenetres/frmchoixsoc.h"
#include "company/poste.h"
#include "company/societes.h"
#include "core/ecran.h"
#include "core/ini.h"
#include "core/modbase.h"
#include "core/schema.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"

using namespace company;

namespace {

// The neighbours of the list, recorded; the opening is the subsystem's own.
class ServicesEnregistres : public ServicesSociete
{
public:
    // Records the code held at the moment of the call. A caller that cleared CodeDossier before
    // closing would leave an entry with no code, so the expected "FermeDossier SOC1" also checks
    // that order.
    void FermeDossier() override { appels << QStringLiteral("FermeDossier ") + core::dossier().CodeDossier; }
    bool DossierEffacer(const QString& code) override
    {
        // Reports success but leaves the folder on disk: when a line disappears after a deletion,
        // the window has removed it from the list and has not relied on the folder being gone.
        appels << QStringLiteral("DossierEffacer ") + code;
        return true;
    }
    bool DossierNouveau() override
    {
        appels << QStringLiteral("DossierNouveau");
        // Sets the code a real creation would leave. No folder is made here, so CreerUnDossier
        // puts SOC03 on disk itself.
        core::dossier().CodeDossier = QStringLiteral("SOC03");
        return true;
    }
    void OuvreRensGen() override
    {
        appels << QStringLiteral("OuvreRensGen");
        core::dossier().RaisonSocialeDossier = QStringLiteral("Nouvelle");
    }
    void VideDroits() override { appels << QStringLiteral("VideDroits"); }
    void QuitteApplication() override { appels << QStringLiteral("QuitteApplication"); }
    void TraitementChargement() override
    {
        // The code is part of the entry so that a test can tell which company was current when the
        // loading started.
        appels << QStringLiteral("TraitementChargement ") + core::dossier().CodeDossier;
    }
    // Entries in call order. Where a test compares the complete list, an extra, absent or
    // misplaced call fails it.
    QStringList appels;
};

class ChoixSocTest : public CompanyFenetresTest
{
protected:
    // Each test begins with no company open, which decides whether button 0 reads Quitter or
    // Annuler and which line is selected. If the task cannot be registered, the assertion ends
    // SetUp and the test body is not run, but TearDown still is.
    void SetUp() override
    {
        CompanyFenetresTest::SetUp();
        core::dossier().CodeDossier.clear();
        ASSERT_TRUE(registre().InitTache());
        installeServicesSociete(&services);
    }
    void TearDown() override
    {
        // The recorder is a member of this fixture and was installed by address, so it is taken
        // out before the fixture is destroyed; otherwise the services would keep a dangling
        // pointer.
        installeServicesSociete(nullptr);
        CompanyFenetresTest::TearDown();
    }
    // Builds one company folder. A null marqueur writes no marker file, which differs from a
    // marker whose first line is blank; bases set to false leaves the databases out; nomMarqueur
    // varies the name or the case of the marker.
    void societe(const QString& dossier, const QByteArray& marqueur, bool bases = true,
        const QString& nomMarqueur = QStringLiteral("Ste.Dat"))
    {
        QDir(donnees()).mkpath(dossier);
        if (!marqueur.isNull()) ecrit(donnees() + u'/' + dossier + u'/' + nomMarqueur, marqueur);
        if (bases) basesDeSociete(dossier);
    }
    // The databases a new company gets: the company database of the declared structure, the
    // edition parameters (known, nothing declared in them here).
    void basesDeSociete(const QString& dossier, bool avecParametres = true)
    {
        // The structure is declared into a local register first, because the next steps fetch the
        // company database from it by file name and dereference the result.
        core::schema::Registre r;
        core::schema::declareStructureCore(r);
        const QString chemin = donnees() + u'/' + dossier + u'/';
        core::schema::CreeBase(chemin + core::schema::BaseDossier, *r.base(core::schema::BaseDossier));
        // Without this file the opening has to find a master in the data folder or report the
        // failure, which is what the test of the missing base needs.
        if (avecParametres) core::schema::CreeBase(chemin + QStringLiteral("PrmEdt.mdb"), parametres());
    }
    // A structure with a file name and no table: enough for tests that look at whether the file is
    // there and opens.
    static core::schema::Base parametres()
    {
        core::schema::Base b;
        b.fichier = QStringLiteral("PrmEdt.mdb");
        return b;
    }
    void deuxSocietes()
    {
        // The marker is written in a single-byte encoding, where \xe9 is é; the escape ends at the
        // m, which is not a hexadecimal digit. The list is expected to show the first line decoded
        // and to leave out the second, "2.0.0".
        societe(QStringLiteral("DEMO"), "D\xe9monstration SA\r\n2.0.0\r\n");
        societe(QStringLiteral("SOC1"), "Boulangerie Martin\r\n");
    }
    // Shows the window and checks that it is the active one, since the keys sent by the driver go
    // to the active form. The folders a test wants listed must be built before this call.
    frmChoixSoc& ouvre()
    {
        frmChoixSoc& f = forms::Instance<frmChoixSoc>();
        f.Show();
        EXPECT_EQ(forms::Screen::ActiveForm(), &f);
        return f;
    }

    ServicesEnregistres services;
};

} // namespace

// Each folder left out has its own reason: SANSSTE has no marker, VIDE has an empty first line,
// A.B has a dot in its name, NEUFCHARS has nine characters where eight are accepted, and FICHIER
// is not a folder. A marker named in lower case is accepted.
TEST_F(ChoixSocTest, SeulsLesDossiersDeSocieteSontListes)
{
    deuxSocietes();
    societe(QStringLiteral("SANSSTE"), QByteArray());
    societe(QStringLiteral("VIDE"), "\r\nsuite\r\n");
    societe(QStringLiteral("A.B"), "Point\r\n");
    societe(QStringLiteral("NEUFCHARS"), "Trop long\r\n");
    societe(QStringLiteral("casse"), "Marqueur en minuscules\r\n", true, QStringLiteral("ste.dat"));
    ecrit(donnees() + QStringLiteral("/FICHIER"), "pas un dossier");
    // The code is padded to eight characters before the tab, so "casse" is followed by three
    // spaces. The order ignores case: a plain byte comparison would put DEMO before "casse".
    EXPECT_EQ(core::EntreesDossiers(false),
        (QStringList { QStringLiteral("casse   \tMarqueur en minuscules"),
            QStringLiteral("DEMO    \tDémonstration SA"), QStringLiteral("SOC1    \tBoulangerie Martin") }));
    // The open company is the folder the opening set.
    core::dossier().CodeDossier = QStringLiteral("SOC1");
    core::dossier().RepDossier = donneesWin() + QStringLiteral("SOC1\\");
    // With true, the open company is left out: three entries less SOC1 make two.
    EXPECT_EQ(core::EntreesDossiers(true).size(), 2);
}

// A folder that holds company files but cannot be opened shows with the reason; choosing it
// says why and opens nothing. Folders of other things stay out.
TEST_F(ChoixSocTest, UnDossierQuiNePeutSOuvrirEstListeAvecSaRaison)
{
    deuxSocietes();
    societe(QStringLiteral("SANSSTE"), QByteArray());
    societe(QStringLiteral("VIDE"), "\r\nsuite\r\n");
    // Its marker is readable, so it is still one of the three entries that EntreesDossiers(false)
    // gives below, with DEMO and SOC1. The missing database counts in the window's own list.
    societe(QStringLiteral("SANSBASE"), "Sans base\r\n", false);
    QDir(donnees()).mkpath(QStringLiteral("FIC"));
    // FIC holds a picture and neither a marker nor a database, so it gets no line, not even one
    // with a reason.
    ecrit(donnees() + QStringLiteral("/FIC/Fax1.pcx"), "image");
    frmChoixSoc& f = ouvre();
    QStringList lignes;
    for (int i = 0; i < f.LstSoc.ListCount(); ++i)
        lignes << f.LstSoc.List(i);
    EXPECT_EQ(lignes,
        (QStringList { QStringLiteral("DEMO    \tDémonstration SA"),
            QStringLiteral("SANSBASE\t[Dossier illisible : base VUREZO.mdb absente]"),
            QStringLiteral("SANSSTE \t[Dossier illisible : fichier Ste.Dat absent]"),
            QStringLiteral("SOC1    \tBoulangerie Martin"),
            QStringLiteral("VIDE    \t[Dossier illisible : nom de la société illisible dans Ste.Dat]") }));
    // The other lists of companies (copy, consolidation) keep only what opens, as before.
    EXPECT_EQ(core::EntreesDossiers(false).size(), 3);

    // Index 2 is SANSSTE in the order checked above.
    f.LstSoc.ListIndex(2);
    pilote->clique(f.Bouton(1));
    ASSERT_EQ(pilote->messages().boites().size(), 1);
    EXPECT_EQ(pilote->messages().boites()[0].texte,
        QStringLiteral(
            "Le dossier SANSSTE ne peut pas être ouvert :\nfichier Ste.Dat absent.\n\nRestaurez-le à partir "
            "d'une sauvegarde, ou supprimez-le."));
    EXPECT_TRUE(core::dossier().CodeDossier.isEmpty());
    // "-1" is the entry a chosen company holds in the register, one after a successful choice.
    // Zero here, with no code set and no service called, shows that the refusal comes before any
    // change of state.
    EXPECT_EQ(nombre(QStringLiteral("-1")), 0);
    EXPECT_TRUE(services.appels.isEmpty());
    EXPECT_NE(pilote->fenetre(QStringLiteral("frmChoixSoc")), nullptr);
}

// With codes of two characters, a company is a folder SOCnn holding Stenn.Dat, and its line shows
// nn without padding. Case is ignored in both names, as "soc02" with "STE02.DAT" shows; XYZ03 is
// left out for its prefix.
TEST_F(ChoixSocTest, AncienSchemaDesCodesADeuxCaracteres)
{
    core::programme().LgCodeDossier = 2;
    societe(QStringLiteral("SOC01"), "Ancienne\r\n", false, QStringLiteral("Ste01.Dat"));
    societe(QStringLiteral("soc02"), "Ancienne aussi\r\n", false, QStringLiteral("STE02.DAT"));
    societe(QStringLiteral("XYZ03"), "Pas SOC\r\n", false, QStringLiteral("Ste03.Dat"));
    EXPECT_EQ(core::EntreesDossiers(false),
        (QStringList { QStringLiteral("01\tAncienne"), QStringLiteral("02\tAncienne aussi") }));
}

TEST_F(ChoixSocTest, DossierDeDonneesVideAlorsQuitter)
{
    frmChoixSoc& f = ouvre();
    EXPECT_EQ(f.LstSoc.ListCount(), 0);
    EXPECT_EQ(f.Bouton(0).Caption(), QStringLiteral("&Quitter;Echap"));
    // Button 1 is Valider. With an empty list it gives the message and leaves the window open, so
    // button 0 can still be clicked below.
    pilote->clique(f.Bouton(1));
    ASSERT_EQ(pilote->messages().boites().size(), 1);
    EXPECT_EQ(
        pilote->messages().boites()[0].texte, QStringLiteral("Vous devez créer au moins une société !"));
    EXPECT_EQ(pilote->messages().boites()[0].titre, QStringLiteral("Sociétés"));
    pilote->clique(f.Bouton(0));
    // The rights are emptied before the application is told to quit, and the list comparison holds
    // that order.
    EXPECT_EQ(
        services.appels, (QStringList { QStringLiteral("VideDroits"), QStringLiteral("QuitteApplication") }));
    EXPECT_TRUE(LettrePoste().isEmpty());
    EXPECT_EQ(pilote->fenetre(QStringLiteral("frmChoixSoc")), nullptr);
}

TEST_F(ChoixSocTest, ChoisirUneSociete)
{
    deuxSocietes();
    core::programme().NumPoste = QStringLiteral("04");
    frmChoixSoc& f = ouvre();
    EXPECT_EQ(f.LstSoc.ListIndex(), 0);
    pilote->focus(f.LstSoc);
    // The first line is selected at opening, so one step down reaches index 1, SOC1.
    pilote->touche(forms::vbKeyDown);
    pilote->touche(forms::vbKeyReturn); // Enter is F2, "Valider"
    EXPECT_EQ(core::dossier().CodeDossier, QStringLiteral("SOC1"));
    EXPECT_EQ(core::dossier().EtatDossier, 0);
    EXPECT_EQ(nombre(QStringLiteral("-1")), 1);
    // The section name is built from NumPoste, "04" here, and the code is stored with a # in
    // front.
    EXPECT_EQ(core::LitIni(QStringLiteral("Poste : 04"), QStringLiteral("DerSoc")), QStringLiteral("#SOC1"));
    // No company was open, so no FermeDossier comes before the loading.
    EXPECT_EQ(services.appels, QStringList { QStringLiteral("TraitementChargement SOC1") });
    EXPECT_EQ(pilote->fenetre(QStringLiteral("frmChoixSoc")), nullptr);
    EXPECT_TRUE(pilote->messages().boites().isEmpty());
}

TEST_F(ChoixSocTest, AvecUneSocieteOuverteAnnulerLaLaisseOuverte)
{
    deuxSocietes();
    core::dossier().CodeDossier = QStringLiteral("SOC1");
    frmChoixSoc& f = ouvre();
    // The open company is the line selected at opening: SOC1 is index 1, after DEMO.
    EXPECT_EQ(f.LstSoc.ListIndex(), 1);
    EXPECT_EQ(f.Bouton(0).Caption(), QStringLiteral("&Annuler;Echap"));
    // Escape acts as button 0. With a company open that means Annuler, so the window closes and no
    // service is called.
    pilote->touche(forms::vbKeyEscape);
    EXPECT_EQ(pilote->fenetre(QStringLiteral("frmChoixSoc")), nullptr);
    EXPECT_EQ(core::dossier().CodeDossier, QStringLiteral("SOC1"));
    EXPECT_TRUE(services.appels.isEmpty());
}

TEST_F(ChoixSocTest, UnChoixQuiEchoueFermeQuandMemeLaSocietePrecedente)
{
    deuxSocietes();
    // PERDUE has a marker but no database, which the choice reports as a company deleted by
    // another workstation.
    societe(QStringLiteral("PERDUE"), "Supprimée ailleurs\r\n", false);
    core::dossier().CodeDossier = QStringLiteral("SOC1");
    // Puts in place by hand the key and the in-use entry that an open SOC1 would have, so that
    // their release can be observed.
    registre().CleSociete(QStringLiteral("SOC1"));
    registre().ReserveTache(QStringLiteral("-1"), QString());
    frmChoixSoc& f = ouvre();
    f.LstSoc.ListIndex(1); // PERDUE, in name order
    pilote->clique(f.Bouton(1));
    ASSERT_EQ(pilote->messages().boites().size(), 1);
    EXPECT_EQ(pilote->messages().boites()[0].texte,
        QStringLiteral("Cette société a été supprimée\npar un autre poste !"));
    EXPECT_TRUE(core::dossier().CodeDossier.isEmpty());
    // The previous company is closed while its code is still set, and the code is then cleared,
    // although the new choice failed.
    EXPECT_EQ(services.appels, QStringList { QStringLiteral("FermeDossier SOC1") });
    EXPECT_TRUE(registre().entrees().isEmpty()); // both in-use marks released
    // The caption was not updated, and the button ends the program.
    EXPECT_EQ(f.Bouton(0).Caption(), QStringLiteral("&Annuler;Echap"));
    pilote->clique(f.Bouton(0));
    EXPECT_TRUE(services.appels.contains(QStringLiteral("QuitteApplication")));
}

TEST_F(ChoixSocTest, UneSocieteEnCoursDeTraitementExclusifAilleursEstRefusee)
{
    deuxSocietes();
    // A second register plays another workstation, with a task of its own. Its key is set to DEMO
    // before the reservation, so the reservation bears on that company.
    RegistreTaches autre;
    ASSERT_TRUE(autre.InitTache());
    autre.CleSociete(QStringLiteral("DEMO"));
    autre.ReserveTache(QStringLiteral("X 124"), QString());
    frmChoixSoc& f = ouvre();
    // A double click acts as Valider on the selected line, here index 0, DEMO.
    pilote->doubleClique(f.LstSoc);
    ASSERT_EQ(pilote->messages().boites().size(), 1);
    EXPECT_EQ(pilote->messages().boites()[0].titre, QStringLiteral("Accès refusé"));
    EXPECT_TRUE(core::dossier().CodeDossier.isEmpty());
    EXPECT_EQ(nombre(QStringLiteral("-1")), 0);
    EXPECT_NE(pilote->fenetre(QStringLiteral("frmChoixSoc")), nullptr);
}

TEST_F(ChoixSocTest, UneBaseQuiNeSOuvrePasProposeDePoursuivreOuAbandonner)
{
    // No edition database in the company, and no master to copy it from.
    societe(QStringLiteral("SOC1"), "Boulangerie Martin\r\n", false);
    basesDeSociete(QStringLiteral("SOC1"), false);
    frmChoixSoc& f = ouvre();
    // The answer is queued first because the box is raised, and answered, during the click itself.
    pilote->messages().reponds(QStringLiteral("Abandonner"));
    pilote->clique(f.Bouton(1));
    ASSERT_EQ(pilote->messages().boites().size(), 1);
    EXPECT_EQ(pilote->messages().boites()[0].titre, QStringLiteral("ATTENTION"));
    // After a failed opening, EtatDossier is 1 when the user abandons and 2 when he goes on; 0 is
    // a company opened normally.
    EXPECT_EQ(core::dossier().EtatDossier, 1);
    EXPECT_TRUE(core::dossier().CodeDossier.isEmpty());
    EXPECT_EQ(nombre(QStringLiteral("-1")), 0);
    // The failure also leaves a trace in the ini file, with the step that failed and the name of
    // the database.
    const QString erreur = core::LitIni(QStringLiteral("Ole"), QStringLiteral("Erreur"));
    EXPECT_TRUE(erreur.startsWith(QStringLiteral("OuvreSte_1: "))) << erreur.toStdString();
    EXPECT_TRUE(erreur.contains(QStringLiteral("PrmEdt.mdb"))) << erreur.toStdString();
    // Abandoned, the opening leaves no database open.
    EXPECT_TRUE(core::base().DbDossier.isNothing());
    EXPECT_TRUE(core::base().DbParam.isNothing());
    // With the master in the data folder, the company receives a copy and opens.
    core::schema::CreeBase(donnees() + QStringLiteral("/PrmEdt.mdb"), parametres());
    // The window has stayed open with SOC1 selected, so the same button tries the opening again.
    pilote->clique(f.Bouton(1));
    // Past the file's header, which holds the journal and the change counter that the opening moves.
    EXPECT_EQ(contenu(donnees() + QStringLiteral("/SOC1/PrmEdt.mdb")).mid(100),
        contenu(donnees() + QStringLiteral("/PrmEdt.mdb")).mid(100));
    EXPECT_EQ(core::dossier().CodeDossier, QStringLiteral("SOC1"));
    EXPECT_EQ(core::dossier().EtatDossier, 0);
    EXPECT_FALSE(core::base().DbParam.isNothing());
}

TEST_F(ChoixSocTest, SupprimerLaDerniereSocieteSelectionneLaNouvelleDerniere)
{
    deuxSocietes();
    frmChoixSoc& f = ouvre();
    // SOC1 is the last of two lines. Once it is removed index 1 no longer exists, and the
    // selection falls back to 0.
    f.LstSoc.ListIndex(1);
    pilote->messages().reponds(QStringLiteral("Supprimer"));
    pilote->focus(f.LstSoc);
    pilote->touche(forms::vbKeyDelete, forms::vbCtrlMask); // Ctrl+Delete is F10
    ASSERT_EQ(pilote->messages().boites().size(), 1);
    EXPECT_EQ(pilote->messages().boites()[0].texte,
        QStringLiteral("Confirmez la suppression du\ndossier \"Boulangerie Martin\""));
    EXPECT_EQ(services.appels, QStringList { QStringLiteral("DossierEffacer SOC1") });
    EXPECT_EQ(f.LstSoc.ListCount(), 1);
    EXPECT_EQ(f.LstSoc.ListIndex(), 0);
    // The answer "Annuler" deletes nothing.
    pilote->messages().reponds(QStringLiteral("Annuler"));
    pilote->clique(f.Bouton(3));
    EXPECT_EQ(f.LstSoc.ListCount(), 1);
}

TEST_F(ChoixSocTest, CreerUnDossier)
{
    deuxSocietes();
    services.appels.clear();
    frmChoixSoc& f = ouvre();
    pilote->messages().reponds(QStringLiteral("Oui"));
    // Written after the window was shown and before the click: the recorded DossierNouveau makes
    // no folder, and the opening that follows needs one.
    societe(QStringLiteral("SOC03"), "Votre raison sociale\r\n");
    pilote->clique(f.Bouton(2));
    // The new company is created, its general information entered, then it is closed under its own
    // code and loaded like any chosen company.
    EXPECT_EQ(services.appels,
        (QStringList { QStringLiteral("DossierNouveau"), QStringLiteral("OuvreRensGen"),
            QStringLiteral("FermeDossier SOC03"), QStringLiteral("TraitementChargement SOC03") }));
    EXPECT_EQ(nombre(QStringLiteral("7")), 0); // the general information's option is released
    EXPECT_EQ(nombre(QStringLiteral("-1")), 1);
    EXPECT_EQ(pilote->fenetre(QStringLiteral("frmChoixSoc")), nullptr);
}

TEST_F(ChoixSocTest, CreerPuisNonNeFaitRien)
{
    deuxSocietes();
    services.appels.clear();
    frmChoixSoc& f = ouvre();
    pilote->messages().reponds(QStringLiteral("Non"));
    // In SendKeys notation % is Alt, so this reaches the creation question by its access key
    // instead of button 2.
    pilote->envoie(QStringLiteral("%c"));
    ASSERT_EQ(pilote->messages().boites().size(), 1);
    EXPECT_EQ(pilote->messages().boites().first().boutons, (QStringList { QStringLiteral("&Oui"), QStringLiteral("&Non") }));
    EXPECT_EQ(pilote->messages().boites().first().defaut, 1);
    EXPECT_TRUE(services.appels.isEmpty());
    EXPECT_EQ(forms::Screen::ActiveControl(), &f.LstSoc);
    EXPECT_NE(pilote->fenetre(QStringLiteral("frmChoixSoc")), nullptr);
}

TEST_F(ChoixSocTest, FermerParLaCaseSystemeVautLeBouton0)
{
    deuxSocietes();
    frmChoixSoc& f = ouvre();
    pilote->fermeParCaseSysteme(f);
    // The close is waited for, as it may take effect after the call returns; the expectation that
    // follows reports a wait that ended without it. No company is open, so button 0 means
    // quitting.
    pilote->attend([&] { return services.appels.contains(QStringLiteral("QuitteApplication")); });
    EXPECT_TRUE(services.appels.contains(QStringLiteral("QuitteApplication")));
}

TEST_F(ChoixSocTest, ImageDeLaListeAvecDeuxSocietes)
{
    const QString dossier = qEnvironmentVariable("VZ_PICTURES");
    // The picture is made on request; an ordinary run skips the test.
    if (dossier.isEmpty()) GTEST_SKIP() << "VZ_PICTURES names the folder of the pictures";
    deuxSocietes();
    frmChoixSoc& f = ouvre();
    pilote->focus(f.LstSoc);
    EXPECT_TRUE(pilote->capture(f, dossier + QStringLiteral("/company-list.png")));
}

TEST_F(ChoixSocTest, LaSocieteChoisieOuvreSesBasesQueLaFermetureReferme)
{
    deuxSocietes();
    // The closes are the subsystem's own here.
    installeServicesSociete(nullptr);
    // A form with the name of the main menu, whose caption carries the company in brackets. The
    // close is expected to cut it back to "Vurezo".
    forms::Form menu(QStringLiteral("frmMenu"));
    menu.Caption(QStringLiteral("Vurezo [Démonstration SA]"));
    menu.Show();
    frmChoixSoc& f = ouvre();
    f.LstSoc.ListIndex(1);
    pilote->clique(f.Bouton(1));
    ASSERT_EQ(core::dossier().EtatDossier, 0);
    // A reference to the shared state, not a copy, so the checks made after FermeDossier see the
    // databases closed.
    core::EtatBase& b = core::base();
    ASSERT_FALSE(b.DbDossier.isNothing());
    ASSERT_FALSE(b.DbParam.isNothing());
    EXPECT_TRUE(b.DbDossier.Name().endsWith(QStringLiteral("SOC1\\VUREZO.mdb"), Qt::CaseInsensitive))
        << b.DbDossier.Name().toStdString();
    // The access layer reads the company through it.
    EXPECT_EQ(vb::CLng(core::ValeurRequete(QStringLiteral("SELECT COUNT(*) FROM HUtil"))), 0);

    servicesSociete().FermeDossier();
    EXPECT_TRUE(b.DbDossier.isNothing());
    EXPECT_TRUE(b.DbParam.isNothing());
    EXPECT_EQ(menu.Caption(), QStringLiteral("Vurezo"));
    EXPECT_EQ(core::dossier().CodeDossier, QStringLiteral("SOC1")); // its callers clear it
    // No company open: nothing to close.
    core::dossier().CodeDossier.clear();
    menu.Caption(QStringLiteral("Vurezo [autre]"));
    servicesSociete().FermeDossier();
    EXPECT_EQ(menu.Caption(), QStringLiteral("Vurezo [autre]"));
    // The form is a local object, so it is unloaded before it goes out of scope.
    forms::Unload(menu);
}

TEST_F(ChoixSocTest, UneBaseQuiNEstPasUneBaseMeneAPoursuivre)
{
    societe(QStringLiteral("SOC1"), "Boulangerie Martin\r\n", false);
    // The file exists but holds plain text, so the failure comes from opening it and not from its
    // absence. Its name differs in case from the declared one.
    ecrit(donnees() + QStringLiteral("/SOC1/Vurezo.mdb"), "pas une base");
    core::schema::CreeBase(donnees() + QStringLiteral("/SOC1/PrmEdt.mdb"), parametres());
    installeServicesSociete(nullptr);
    // The opening is called directly, without the window, so the code a choice would have set is
    // given here.
    core::dossier().CodeDossier = QStringLiteral("SOC1");
    pilote->messages().reponds(QStringLiteral("Poursuivre"));
    servicesSociete().OuvreSte(true);
    EXPECT_EQ(core::dossier().EtatDossier, 2);
    // Kept for the reorganisation or the restore the user chose to go on to.
    EXPECT_TRUE(core::base().DbDossier.isNothing());
    EXPECT_FALSE(core::base().DbParam.isNothing());
    EXPECT_TRUE(core::LitIni(QStringLiteral("Ole"), QStringLiteral("Erreur"))
                    .startsWith(QStringLiteral("OuvreSte_1: ")));
    // A failed opening does not record the company as the workstation's last one.
    EXPECT_TRUE(
        core::LitIni(QStringLiteral("Poste : ") + core::programme().NumPoste, QStringLiteral("DerSoc"))
            .isEmpty());
}

namespace {

// One deletion and the selection expected after it. With 3 companies, deleting index 1 leaves
// index 1 selected, now on the third company; deleting index 2 selects 1, the new last line.
struct CasSuppression
{
    // Becomes the end of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* nom;
    // From 1 to 3, the number of markers the test has to write.
    int societes;
    int supprimee;
    // -1 when no line is left to select.
    int choisieApres;
};

// The fixture already derives from the test class of the framework, so the parameter comes through
// WithParamInterface; TestWithParam would bring in that base a second time.
class SuppressionTest : public ChoixSocTest, public ::testing::WithParamInterface<CasSuppression>
{
};

} // namespace

TEST_P(SuppressionTest, LaSelectionResteALaMemePlaceOuDisparaitAvecLaDerniere)
{
    const CasSuppression& c = GetParam();
    const char* const noms[] = { "Alpha\r\n", "Beta\r\n", "Gamma\r\n" };
    // Index i becomes folder SOC(i+1), so deleting index 2 must call DossierEffacer with SOC3. The
    // folders have no databases: a company that cannot be opened can still be deleted.
    for (int i = 0; i < c.societes; ++i)
        societe(QStringLiteral("SOC%1").arg(i + 1), noms[i], false);
    frmChoixSoc& f = ouvre();
    ASSERT_EQ(f.LstSoc.ListCount(), c.societes);
    f.LstSoc.ListIndex(c.supprimee);
    pilote->messages().reponds(QStringLiteral("Supprimer"));
    pilote->clique(f.Bouton(3));
    EXPECT_EQ(services.appels, QStringList { QStringLiteral("DossierEffacer SOC%1").arg(c.supprimee + 1) });
    EXPECT_EQ(f.LstSoc.ListCount(), c.societes - 1);
    EXPECT_EQ(f.LstSoc.ListIndex(), c.choisieApres);
    EXPECT_EQ(f.Bouton(0).Caption(), QStringLiteral("&Quitter;Echap"));
    if (c.choisieApres < 0) {
        // With nothing left to choose, Valider asks for a company to be created.
        pilote->messages().reponds(QStringLiteral("Ok"));
        pilote->clique(f.Bouton(1));
        // The confirmation of the deletion is already among the recorded boxes, so the message is
        // looked for in the last one.
        EXPECT_EQ(pilote->messages().boites().last().texte,
            QStringLiteral("Vous devez créer au moins une société !"));
        EXPECT_TRUE(core::dossier().CodeDossier.isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(ChoixSoc, SuppressionTest,
    ::testing::Values(CasSuppression { "seule", 1, 0, -1 }, CasSuppression { "premiere", 3, 0, 0 },
        CasSuppression { "milieu", 3, 1, 1 }, CasSuppression { "derniere", 3, 2, 1 }),
    [](const ::testing::TestParamInfo<CasSuppression>& i) { return std::string(i.param.nom); });
