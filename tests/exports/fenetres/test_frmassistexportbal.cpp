// The balance export wizard driven as a user would: the pages and the columns' page skipped by
// kind, Enter on the destination page, the save of "Quitter" and not of the close box, the run
// refused or done, and a new export from the last page.

#include "core/etat.h"
#include "core/fenetres/chainefenetre.h"
#include "editions/fenetres/criteresfenetre.h"
#include "exchange/fenetres/frmapercuexpert.h"
#include "exports/balance.h"
#include "exports/fenetres/enregistrement.h"
#include "exports/fenetres/frmassistexportbal.h"
#include "lists/fenetres/frmfiltre.h"
#include "lists/fenetres/frmlistechamps.h"
#include "lists/fenetres/frmtables.h"
#include "lists/fenetres/ouverture.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/win/chemins.h"
#include "print/fenetres/frmcarnetadresse.h"
#include "session/commandes.h"
#include "session/utilitaires.h"
#include "tests/accounts/fenetres/societe_fenetres.h"
#include "tests/platform/forms/decor.h"
#include "tests/support/popup.h"

#include <QFile>

namespace {

using exports::FrmAssistExportBal;

// Shared ground for the wizard tests: a company with two accounts and one balanced piece, and
// helpers that act through `pilote`. Each test hands `ouvre` a lambda holding its steps, and that
// lambda has to close the wizard itself, by "Quitter" or by the system close box. What was saved
// or written is then checked after `ouvre` has returned.
class AssistantExportBalance : public SocieteFenetres
{
protected:
    // The base SetUp comes first, since the inserts go into the company it prepares. The
    // registrations cover the windows reached by name further on: the wizard itself and the
    // preview. They have to be done before a test calls `ouvre`.
    void SetUp() override
    {
        SocieteFenetres::SetUp();
        exports::enregistreFenetres();
        exchange::enregistreFrmApercuExpert();
        editions::enregistreFenetres();
        execute(QStringLiteral("INSERT INTO PlanCP (Compte, Nom) VALUES ('411000', 'Clients')"));
        execute(QStringLiteral("INSERT INTO PlanCP (Compte, Nom) VALUES ('706000', 'Ventes')"));
        // One piece of 120 in two entries, Sens 1 on 411000 and Sens -1 on 706000. In the exported
        // balance the first becomes a debit of 120 and the second a credit of 120, the figures the
        // text file is compared with.
        execute(QStringLiteral("INSERT INTO Ecritures (Numero, Piece, Journal, Compte, [Date], Montant, Sens, LibManu) "
                               "VALUES (1, 1, 'VE', '411000', #01/03/2008#, 120, 1, 'Facture')"));
        execute(QStringLiteral("INSERT INTO Ecritures (Numero, Piece, Journal, Compte, [Date], Montant, Sens, LibManu) "
                               "VALUES (2, 1, 'VE', '706000', #01/03/2008#, 120, -1, 'Facture')"));
    }
    // Runs `action` on the wizard once it is shown. The steps are registered before the window is
    // opened, so that the display finds them waiting. Both lambdas hold their surroundings by
    // reference, so everything has to be over before `ouvre` returns. A failed ASSERT here leaves
    // `ouvre` alone, not the calling test.
    void ouvre(const std::function<void(FrmAssistExportBal&)>& action)
    {
        pilote->quandAffichee(QStringLiteral("FrmAssistExportBal"), [&](forms::Form& f) { action(dynamic_cast<FrmAssistExportBal&>(f)); });
        ASSERT_TRUE(session::OuvreFenetreParNom(QStringLiteral("FrmAssistExportBal")));
        forms::DoEvents();
    }
    // A new definition of that name and kind, shown on page 1.
    void nouvelle(FrmAssistExportBal& w, const QString& nom, const QString& type)
    {
        // Expects the wizard on page 0, where this button is. The checks below are EXPECTs, so a
        // wrong page is reported and the steps go on.
        pilote->clique(w.Bouton(FrmAssistExportBal::BoutonNouvelExport));
        EXPECT_EQ(w.PageCourante(), 1);
        pilote->saisit(w.Saisie(FrmAssistExportBal::ChampNom), nom);
        // The kind goes through `change` and not through a bare Text, because what depends on it,
        // such as the label of the file or the pages skipped, is checked right afterwards.
        change(w, FrmAssistExportBal::ChampType, type);
    }
    // A field's value changed as the user does it: entered, changed, left.
    void change(FrmAssistExportBal& w, int champ, const QString& valeur)
    {
        // The field must really gain and then lose the focus for its value to be taken as typed.
        // All the fields passed here are on page 1, so the wizard has to be on that page.
        pilote->focus(w.Saisie(champ));
        w.Saisie(champ).Text(valeur);
        // Leaving needs another field to go to: the table in general, the name when the table
        // itself is being changed. For ChampType the focus ends on ChampTable. Focusing the same
        // field again would not leave it.
        pilote->focus(w.Saisie(champ == FrmAssistExportBal::ChampTable ? FrmAssistExportBal::ChampNom : FrmAssistExportBal::ChampTable));
    }
    // Gathers the text of the boxes shown so far. It is streamed into failure messages, joined by
    // "|", so that an unexpected box explains why a check failed.
    QStringList textesBoites() const
    {
        QStringList l;
        for (const auto& b : pilote->messages().boites())
            l << b.texte;
        return l;
    }
    // Linux path of a file in the company's folder. The wizard is given the same file as a Windows
    // path, RepDossier followed by the name, so the two forms must keep pointing at the same
    // place.
    QString fichier(const QString& nom) const { return donnees() + QStringLiteral("/SOC1/") + nom; }
};

// Page 0 asks its question over its three choices.
TEST_F(AssistantExportBalance, LesChoixDeLaPremierePageSontSousSaQuestion)
{
    ouvre([&](FrmAssistExportBal& w) {
        EXPECT_EQ(w.TexteChoix.Caption(), QStringLiteral("Souhaitez vous :"));
        EXPECT_TRUE(w.TexteChoix.Visible());
        // Top grows downwards, so a smaller value puts the question above the first button.
        EXPECT_LT(w.TexteChoix.Top(), w.Bouton(FrmAssistExportBal::BoutonExportExistant).Top());
        pilote->clique(w.Bouton(FrmAssistExportBal::BoutonQuitter));
    });
}

// "Utiliser un export déjà existant" starts from the name the field had when it last took the
// focus: a name typed and left on page 1 is forgotten when the list closes without a choice, and
// the wizard stays on page 0; a definition chosen opens page 3, its name no longer editable.
TEST_F(AssistantExportBalance, UtiliserUnExportExistantRepartDuNomALEntreeDuChamp)
{
    // The definitions are chosen in frmQORListe, which no other test here opens. The lists are
    // therefore installed in this test and not in SetUp.
    lists::installeListes();
    ouvre([&](FrmAssistExportBal& w) {
        // A first wizard is opened just to save a definition through "Quitter". Without one in the
        // file, the button for an existing export could not be expected to be enabled in the
        // second wizard.
        nouvelle(w, QStringLiteral("EXPERT"), QStringLiteral("P"));
        pilote->clique(w.Bouton(FrmAssistExportBal::BoutonQuitter));
    });
    // Stops the test here if nothing was saved, as all the steps that follow choose this
    // definition from the list.
    ASSERT_TRUE(exports::LitDefinitionBalance(core::base().DbDossier, QStringLiteral("EXPERT")).has_value());
    ouvre([&](FrmAssistExportBal& w) {
        ASSERT_TRUE(w.Bouton(FrmAssistExportBal::BoutonExportExistant).Enabled());
        // Sets up the name to be forgotten: the field takes the focus while empty, receives AUTRE,
        // and the wizard goes back to page 0 with AUTRE still in the field.
        pilote->clique(w.Bouton(FrmAssistExportBal::BoutonNouvelExport));
        pilote->saisit(w.Saisie(FrmAssistExportBal::ChampNom), QStringLiteral("AUTRE"));
        pilote->clique(w.Bouton(FrmAssistExportBal::BoutonPrecedent));
        ASSERT_EQ(w.PageCourante(), 0);
        ASSERT_EQ(w.Saisie(FrmAssistExportBal::ChampNom).Text(), QStringLiteral("AUTRE"));
        // Must be registered before the click that opens the list. The DoEvents lets the list
        // finish showing, so that Escape reaches it and not the wizard behind.
        pilote->quandAffichee(QStringLiteral("frmQORListe"), [&](forms::Form&) {
            forms::DoEvents();
            pilote->touche(forms::vbKeyEscape);
        });
        pilote->clique(w.Bouton(FrmAssistExportBal::BoutonExportExistant));
        // The page and the name are settled once the list has closed, so the wait comes before the
        // checks.
        pilote->attendFermeture(QStringLiteral("frmQORListe"));
        EXPECT_EQ(w.PageCourante(), 0);
        // The field was empty when it last took the focus, so the list closed by Escape brings
        // back that empty text and not AUTRE.
        EXPECT_TRUE(w.Saisie(FrmAssistExportBal::ChampNom).Text().isEmpty());

        // Both are filled while the list is being handled and checked after it has closed. They
        // tell a choice made by Enter from a list that merely went away.
        QString nomChoisi;
        bool resteOuverte = false;
        pilote->quandAffichee(QStringLiteral("frmQORListe"), [&](forms::Form&) {
            forms::DoEvents();
            // EXPERT is the one definition this test has saved, AUTRE having been left unsaved, so
            // Enter takes it without any move in the list.
            pilote->touche(forms::vbKeyReturn);
            forms::DoEvents();
            nomChoisi = w.Saisie(FrmAssistExportBal::ChampNom).Text();
            resteOuverte = pilote->fenetre(QStringLiteral("frmQORListe")) != nullptr;
            // A list still open after Enter is closed here, so that the wait below can end and the
            // test fails on `resteOuverte` instead of hanging.
            if (resteOuverte) pilote->touche(forms::vbKeyEscape);
        });
        pilote->clique(w.Bouton(FrmAssistExportBal::BoutonExportExistant));
        pilote->attendFermeture(QStringLiteral("frmQORListe"));
        EXPECT_EQ(nomChoisi, QStringLiteral("EXPERT"));
        EXPECT_FALSE(resteOuverte);
        EXPECT_EQ(w.PageCourante(), 3);
        EXPECT_EQ(w.Saisie(FrmAssistExportBal::ChampNom).Text(), QStringLiteral("EXPERT"));
        EXPECT_FALSE(w.Saisie(FrmAssistExportBal::ChampNom).Enabled());
        // Compares addresses: the control with the focus has to be the first date of page 3
        // itself, not one that looks the same.
        EXPECT_EQ(forms::Screen::ActiveControl(), &w.SaisieDate(0));
        pilote->clique(w.Bouton(FrmAssistExportBal::BoutonQuitter));
    });
}

TEST_F(AssistantExportBalance, LaPageDesColonnesEstSauteeSelonLeTypeDansLesDeuxSens)
{
    EXPECT_FALSE(session::FenetresNonBranchees().contains(QStringLiteral("FrmAssistExportBal")));
    ouvre([&](FrmAssistExportBal& w) {
        EXPECT_EQ(w.PageCourante(), 0);
        image(w, QStringLiteral("export-balance-page0.png"));
        nouvelle(w, QStringLiteral("EXPERT"), QStringLiteral("D"));
        // The path proposed before anything is typed is built from the data folder, the company's
        // code and expbal.txt.
        EXPECT_EQ(w.Saisie(FrmAssistExportBal::ChampFichier).Text(), core::programme().RepDonnees + core::dossier().CodeDossier + QStringLiteral("\\expbal.txt"));
        image(w, QStringLiteral("export-balance-page1.png"));
        // With kind D, Next goes from page 1 straight to 3 and Previous from 3 straight to 1. The
        // same walk with kind P below goes 1, 2, 3 and back to 2, so the skip depends on the
        // current kind and is worked out again at each step.
        pilote->clique(w.Bouton(FrmAssistExportBal::BoutonSuivant));
        EXPECT_EQ(w.PageCourante(), 3);
        pilote->clique(w.Bouton(FrmAssistExportBal::BoutonPrecedent));
        EXPECT_EQ(w.PageCourante(), 1);
        // The kind is changed on the definition already begun, after a visit to page 3. This shows
        // that the earlier skip is not remembered.
        change(w, FrmAssistExportBal::ChampType, QStringLiteral("P"));
        pilote->clique(w.Bouton(FrmAssistExportBal::BoutonSuivant));
        EXPECT_EQ(w.PageCourante(), 2);
        // The four columns are already in the target list on arrival, none having been moved there
        // by the test.
        EXPECT_EQ(w.ListTarget.ListCount(), 4);
        image(w, QStringLiteral("export-balance-page2.png"));
        pilote->clique(w.Bouton(FrmAssistExportBal::BoutonSuivant));
        EXPECT_EQ(w.PageCourante(), 3);
        image(w, QStringLiteral("export-balance-page3.png"));
        pilote->clique(w.Bouton(FrmAssistExportBal::BoutonPrecedent));
        EXPECT_EQ(w.PageCourante(), 2);
        // From page 2, one click reaches page 3 and the other page 4.
        pilote->clique(w.Bouton(FrmAssistExportBal::BoutonSuivant));
        pilote->clique(w.Bouton(FrmAssistExportBal::BoutonSuivant));
        EXPECT_EQ(w.PageCourante(), 4);
        image(w, QStringLiteral("export-balance-page4.png"));
        // Enter on the destination page does nothing.
        pilote->focus(w.Coche(4));
        pilote->touche(forms::vbKeyReturn);
        // Gives a page change or a run started by Enter the time to happen; checking at once could
        // miss it. "Terminer" still enabled is the second sign that nothing ran, since a run
        // leaves it disabled.
        forms::DoEvents();
        EXPECT_EQ(w.PageCourante(), 4);
        EXPECT_TRUE(w.Bouton(FrmAssistExportBal::BoutonTerminer).Enabled());
        pilote->clique(w.Bouton(FrmAssistExportBal::BoutonQuitter));
    });
    // "Quitter" saved the modified definition without a question.
    const std::optional<exports::DefinitionExport> d = exports::LitDefinitionBalance(core::base().DbDossier, QStringLiteral("EXPERT"));
    // An ASSERT, because reading through an empty optional just below would be undefined
    // behaviour.
    ASSERT_TRUE(d.has_value());
    // D was the kind at creation and P the one set later, so P in the file proves that the last
    // state was saved.
    EXPECT_EQ(d->type, QStringLiteral("P"));
    EXPECT_FALSE(d->fichier.isEmpty());
}

// The label of the file names the Access base for that kind; page 4's address book follows
// "Envoyer par Email" and puts the addresses chosen into the recipients; F2 there does not run
// the export, only "Terminer" does.
TEST_F(AssistantExportBalance, LaPageDeDestinationASonCarnetEtF2NExportePas)
{
    ouvre([&](FrmAssistExportBal& w) {
        nouvelle(w, QStringLiteral("EXPERT"), QStringLiteral("A"));
        EXPECT_EQ(w.LibelleFichier().Caption(), QStringLiteral("Nom de la base ACCESS :"));
        // Going from A to D on the same definition checks that the label follows each change of
        // kind, not just the first one.
        change(w, FrmAssistExportBal::ChampType, QStringLiteral("D"));
        EXPECT_EQ(w.LibelleFichier().Caption(), QStringLiteral("Nom du Fichier à générer:"));
        w.Saisie(FrmAssistExportBal::ChampFichier)
            .Text(core::dossier().RepDossier + QStringLiteral("EXPBAL.TXT"));
        // Two clicks are enough to go from page 1 to page 4, because kind D skips the columns'
        // page: 1, 3, 4. With kind P a third click would be needed.
        for (int i = 0; i < 2; ++i)
            pilote->clique(w.Bouton(FrmAssistExportBal::BoutonSuivant));
        ASSERT_EQ(w.PageCourante(), 4);
        EXPECT_EQ(w.BtCarnetAdresse.Caption(), QStringLiteral("&Carnet;F4"));
        EXPECT_EQ(w.Texte3(4).Caption(), QStringLiteral("A"));
        // The button and its shortcut letter both start disabled, as the email box is not ticked
        // yet; they are enabled together by the click below.
        EXPECT_FALSE(w.BtCarnetAdresse.Enabled());
        EXPECT_FALSE(w.Texte3(4).Enabled());
        pilote->clique(w.Coche(4));
        EXPECT_TRUE(w.BtCarnetAdresse.Enabled());
        EXPECT_TRUE(w.Texte3(4).Enabled());
        // An address is put in first, to check that the address book opens on the recipients
        // already there and does not start from nothing.
        w.Saisie2(4).Text(QStringLiteral("a@x.fr"));
        QString dansLeCarnet;
        // The steps for the address book are prepared before the click, because they have to run
        // while that window is open. They must also close it, which F2 does here by accepting the
        // addresses.
        pilote->pendantModal([&](forms::Form& f) {
            // Read before the field is overwritten, or the check would find the new value instead
            // of the one the wizard passed in.
            dansLeCarnet = dynamic_cast<print::frmCarnetAdresse&>(f).Saisie(0).Text();
            auto& c = dynamic_cast<print::frmCarnetAdresse&>(f);
            c.Saisie(0).Text(QStringLiteral("a@x.fr;b@y.fr"));
            pilote->touche(forms::vbKeyF2);
        });
        pilote->clique(w.BtCarnetAdresse);
        EXPECT_EQ(dansLeCarnet, QStringLiteral("a@x.fr"));
        EXPECT_EQ(w.Saisie2(4).Text(), QStringLiteral("a@x.fr;b@y.fr"));
        // A second click unticks the box, so the F2 that follows is tried with the email turned
        // off and the focus on a control of page 4.
        pilote->clique(w.Coche(4));
        pilote->focus(w.Coche(4));
        pilote->touche(forms::vbKeyF2);
        forms::DoEvents();
        EXPECT_EQ(w.PageCourante(), 4);
        // The file missing and no box shown together prove that F2 did nothing: neither a run nor
        // the confirmation that comes before one.
        EXPECT_FALSE(QFile::exists(fichier(QStringLiteral("EXPBAL.TXT"))));
        EXPECT_TRUE(pilote->messages().boites().isEmpty()) << textesBoites().join(u'|').toStdString();
        pilote->clique(w.Bouton(FrmAssistExportBal::BoutonQuitter));
    });
}

TEST_F(AssistantExportBalance, LaCaseDeFermetureNeSauvePas)
{
    ouvre([&](FrmAssistExportBal& w) {
        nouvelle(w, QStringLiteral("FERME"), QStringLiteral("D"));
        change(w, FrmAssistExportBal::ChampSeparateur, QStringLiteral(";"));
        // Makes sure there is something to save. If the definition were not modified, its absence
        // from the file would say nothing about the way the window was closed.
        EXPECT_TRUE(w.Modifiee());
        pilote->fermeParCaseSysteme(w);
    });
    EXPECT_FALSE(exports::LitDefinitionBalance(core::base().DbDossier, QStringLiteral("FERME")).has_value());
}

TEST_F(AssistantExportBalance, NonALaConfirmationFinitSurLErreurSansFichierPuisOuiExporte)
{
    ouvre([&](FrmAssistExportBal& w) {
        nouvelle(w, QStringLiteral("EXPERT"), QStringLiteral("D"));
        // The folder is given in full so that `fichier` finds the same file from the Linux side.
        w.Saisie(FrmAssistExportBal::ChampFichier).Text(core::dossier().RepDossier + QStringLiteral("EXPBAL.TXT"));
        for (int i = 0; i < 2; ++i)
            pilote->clique(w.Bouton(FrmAssistExportBal::BoutonSuivant));
        ASSERT_EQ(w.PageCourante(), 4);
        // The answer is lined up before the click, since the question comes up during the run.
        pilote->messages().reponds(QStringLiteral("Non"));
        pilote->clique(w.Bouton(FrmAssistExportBal::BoutonTerminer));
        // A refused run still goes on to the last page, as a finished one does; the text of that
        // page tells the two apart.
        EXPECT_EQ(w.PageCourante(), 5);
        EXPECT_TRUE(w.Page(5).Visible());
        EXPECT_EQ(w.Texte0(5).Caption(), QStringLiteral("Une erreur s'est produite lors de l'export. \r\n"));
        EXPECT_FALSE(QFile::exists(fichier(QStringLiteral("EXPBAL.TXT"))));
        // After the run, "Quitter" is enabled and "Terminer" is not, so the same run cannot be
        // started twice from this page.
        EXPECT_TRUE(w.Bouton(FrmAssistExportBal::BoutonQuitter).Enabled());
        EXPECT_FALSE(w.Bouton(FrmAssistExportBal::BoutonTerminer).Enabled());

        // A new export from the last page, then the run confirmed.
        pilote->clique(w.btNouveau);
        EXPECT_EQ(w.PageCourante(), 0);
        EXPECT_TRUE(w.Saisie(FrmAssistExportBal::ChampNom).Text().isEmpty());
        nouvelle(w, QStringLiteral("EXPERT2"), QStringLiteral("D"));
        // The same file as for the refused run. It was checked to be absent above, so what is read
        // at the end can come from this second run alone.
        w.Saisie(FrmAssistExportBal::ChampFichier).Text(core::dossier().RepDossier + QStringLiteral("EXPBAL.TXT"));
        for (int i = 0; i < 2; ++i)
            pilote->clique(w.Bouton(FrmAssistExportBal::BoutonSuivant));
        pilote->messages().reponds(QStringLiteral("Oui"));
        pilote->clique(w.Bouton(FrmAssistExportBal::BoutonTerminer));
        EXPECT_EQ(w.PageCourante(), 5);
        // The field was given a Windows path but the message shows the Linux one, hence the
        // conversion in the expected text.
        EXPECT_EQ(w.Texte0(5).Caption(),
            QStringLiteral("L'export est maintenant réalisé.\r\nL'export a été généré dans le fichier ")
                + win::cheminLinux(core::dossier().RepDossier + QStringLiteral("EXPBAL.TXT"))
                + QStringLiteral(". "))
            << textesBoites().join(u'|').toStdString();
        EXPECT_TRUE(w.btOuvrir.Visible());
        image(w, QStringLiteral("export-balance-page5.png"));
        pilote->clique(w.Bouton(FrmAssistExportBal::BoutonQuitter));
    });
    // Read after the wizard has closed, through the Linux path of the file named in Windows form
    // above.
    QFile f(fichier(QStringLiteral("EXPBAL.TXT")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The whole file is compared byte for byte: a line of headings, one line per account, quotes,
    // commas and a CR LF after each line, the last included. The entry of 120 with Sens 1 gives
    // '120','0' and the one with Sens -1 gives '0','120'.
    EXPECT_EQ(f.readAll(), QByteArray("'Compte','Nom','Debit','Credit'\r\n'411000','Clients','120','0'\r\n'706000','Ventes','0','120'\r\n"));
}

// "Plus de filtres" on the period page: without a name the focus goes back to the name; with
// one, the filter window of the table; its filter is the definition's, saved with it and put back
// with it, the button's picture saying a filter is set.
TEST_F(AssistantExportBalance, PlusDeFiltresGardeSonFiltreAvecLaDefinition)
{
    ouvre([&](FrmAssistExportBal& w) {
        pilote->clique(w.Bouton(FrmAssistExportBal::BoutonNouvelExport));
        // Called directly and not clicked, because the button is on page 3 while the wizard is
        // still on page 1.
        w.Bouton_Click(FrmAssistExportBal::BoutonFiltre);
        EXPECT_FALSE(core::FenetreOuverte(QStringLiteral("FrmFiltre")));
        EXPECT_EQ(forms::Screen::ActiveControl(), &w.Saisie(FrmAssistExportBal::ChampNom));
        pilote->saisit(w.Saisie(FrmAssistExportBal::ChampNom), QStringLiteral("FILTRE"));
        change(w, FrmAssistExportBal::ChampType, QStringLiteral("D"));
        pilote->clique(w.Bouton(FrmAssistExportBal::BoutonSuivant));
        ASSERT_EQ(w.PageCourante(), 3);
        // Without a table, the button takes the user back to the name of the first page.
        w.Saisie(FrmAssistExportBal::ChampTable).Text(QString());
        pilote->clique(w.Bouton(FrmAssistExportBal::BoutonFiltre));
        EXPECT_EQ(w.PageCourante(), 1);
        EXPECT_EQ(forms::Screen::ActiveControl(), &w.Saisie(FrmAssistExportBal::ChampNom));
        // The table has to be put back, or the button would send the user to page 1 again and the
        // filter window would not open.
        w.Saisie(FrmAssistExportBal::ChampTable).Text(QStringLiteral("PLANCP"));
        pilote->clique(w.Bouton(FrmAssistExportBal::BoutonSuivant));
        ASSERT_EQ(w.PageCourante(), 3);
        // Picture 18 stands for no filter and 19 for a filter set; both are checked around the
        // visit to the filter window.
        EXPECT_EQ(w.Bouton(FrmAssistExportBal::BoutonFiltre).Image(), 18);
        // Two windows are nested: the steps of the field list are registered inside those of the
        // filter, before `ChoisitChampLigne` opens that list.
        pilote->quandAffichee(QStringLiteral("FrmFiltre"), [this](forms::Form& f) {
            auto& filtre = dynamic_cast<lists::FrmFiltre&>(f);
            pilote->quandAffichee(QStringLiteral("frmListeChamps"), [this](forms::Form& choix) {
                auto& c = dynamic_cast<lists::frmListeChamps&>(choix);
                // The entries carry a prefix before the field's name, so the search is on the
                // ending ".Compte". The loop does not stop at a match; if several fitted, the last
                // would stay selected.
                for (int i = 0; i < c.lstChamps.ListCount(); ++i)
                    if (c.lstChamps.List(i).endsWith(QStringLiteral(".Compte"))) c.lstChamps.ListIndex(i);
                pilote->touche(forms::vbKeyReturn);
            });
            filtre.ChoisitChampLigne(0);
            // The operator is found by its text, so the test does not depend on its rank. It does
            // rely on the combo keeping the order of `OperateursFiltre`.
            filtre.Combo(0).ListIndex(lists::OperateursFiltre().indexOf(QStringLiteral("=")));
            pilote->saisit(filtre.txtFiltre(4), QStringLiteral("411000"));
            // Tab leaves the field, so that the value is entered as a user would before the window
            // is confirmed.
            pilote->touche(forms::vbKeyTab);
            image(filtre, QStringLiteral("export-balance-filtres.png"));
            pilote->clique(filtre.Bouton(1));
        });
        pilote->clique(w.Bouton(FrmAssistExportBal::BoutonFiltre));
        // Checked straight after the click: the filter has been chosen and its window confirmed by
        // the time the click returns.
        EXPECT_EQ(w.Bouton(FrmAssistExportBal::BoutonFiltre).Image(), 19);
        EXPECT_TRUE(w.Modifiee()) << "a filter set is the definition's";
        pilote->clique(w.Bouton(FrmAssistExportBal::BoutonQuitter));
    });
    const std::optional<exports::DefinitionExport> d = exports::LitDefinitionBalance(core::base().DbDossier, QStringLiteral("FILTRE"));
    ASSERT_TRUE(d.has_value());
    // The filter is kept in the `tris` field of the saved definition, so its value must be found
    // there.
    EXPECT_TRUE(d->tris.contains(QStringLiteral("411000"))) << d->tris.toStdString();
    ouvre([&](FrmAssistExportBal& w) {
        // The definition is loaded directly, without the list, as what matters here is what comes
        // back with it.
        w.ChargeDefinition(QStringLiteral("FILTRE"));
        // The filter window is found through the wizard's own filter parameter. The result is a
        // pointer that may be null, hence the ASSERT before it is used.
        lists::FrmFiltre* relu = editions::FenetreFiltre(w.filtre().param());
        ASSERT_NE(relu, nullptr);
        EXPECT_EQ(relu->txtFiltre(4).Text(), QStringLiteral("411000"));
        EXPECT_EQ(w.Bouton(FrmAssistExportBal::BoutonFiltre).Image(), 19);
        // Putting a saved filter back also changes the button's picture, but must not count as a
        // change made by the user.
        EXPECT_FALSE(w.Modifiee());
        pilote->clique(w.Bouton(FrmAssistExportBal::BoutonQuitter));
    });
    // The filter window brought back with the definition must not outlive the wizard.
    EXPECT_FALSE(core::FenetreOuverte(QStringLiteral("FrmFiltre")));
}

// "Aperçu" shows the file the definition's last run wrote; before any run, or for a database, an
// empty preview.
TEST_F(AssistantExportBalance, LApercuMontreLeFichierEcritSinonUnApercuVide)
{
    // Looks the preview up by name at each call instead of keeping a pointer. It gives null when
    // there is no instance or when it is of another type. After "Quitter" the instance is expected
    // to remain, with Loaded false.
    const auto apercu = [] { return dynamic_cast<exchange::FrmApercu_Expert*>(forms::InstanceParNom(QStringLiteral("FrmApercu_Expert"))); };
    ouvre([&](FrmAssistExportBal& w) {
        nouvelle(w, QStringLiteral("APERCU"), QStringLiteral("D"));
        w.Saisie(FrmAssistExportBal::ChampFichier).Text(QStringLiteral("APERCU.TXT"));
        pilote->clique(w.Bouton(FrmAssistExportBal::BoutonApercu));
        ASSERT_NE(apercu(), nullptr);
        ASSERT_TRUE(apercu()->Loaded());
        // No run has taken place, so there is no file to show: the preview still opens, in its
        // empty mode and with a message.
        EXPECT_EQ(apercu()->ModeAffichage(), exchange::FrmApercu_Expert::ModeRien);
        EXPECT_EQ(apercu()->lblWait.Caption(), QStringLiteral("Aucune écriture à exporter n'a été trouvée."));
        {
            // Above the buttons' bar, a gradient from the lightened to the darkened button face.
            const QImage& fond = apercu()->Dessin().image();
            ASSERT_FALSE(fond.isNull()) << "no gradient";
            const double x = apercu()->ScaleWidth() / 2;
            // Two points on the same vertical, one 15 below the top and one 30 above the buttons'
            // bar, so that only the height makes them differ.
            const QRgb haut = vztest::couleurDessinee(fond, x, 15);
            const QRgb bas = vztest::couleurDessinee(fond, x, apercu()->panelBoutons.Top() - 30);
            // Grey levels run from 0 to 255, and the top must be lighter by more than 30. With 200
            // at the top, the bottom has to be below 170; a plain background would fail.
            EXPECT_GT(qGray(haut), qGray(bas) + 30);
            EXPECT_GT(qGray(haut), qGray(forms::couleurQt(forms::couleurs::vbButtonFace).rgb()));
        }
        pilote->clique(apercu()->Bouton(exchange::FrmApercu_Expert::BoutonQuitter));
        EXPECT_FALSE(apercu()->Loaded());

        for (int i = 0; i < 2; ++i)
            pilote->clique(w.Bouton(FrmAssistExportBal::BoutonSuivant));
        ASSERT_EQ(w.PageCourante(), 4);
        pilote->messages().reponds(QStringLiteral("Oui"));
        pilote->clique(w.Bouton(FrmAssistExportBal::BoutonTerminer));
        ASSERT_EQ(w.PageCourante(), 5);
        // The same button as before the run; now that the file is written, the preview has to
        // change to its text mode.
        pilote->clique(w.Bouton(FrmAssistExportBal::BoutonApercu));
        ASSERT_TRUE(apercu()->Loaded());
        EXPECT_EQ(apercu()->ModeAffichage(), exchange::FrmApercu_Expert::ModeTexte);
        EXPECT_EQ(apercu()->Caption(), QStringLiteral("Aperçu avant export"));
        EXPECT_TRUE(apercu()->rtbTexte.Text().contains(QStringLiteral("'706000','Ventes','0','120'"))) << apercu()->rtbTexte.Text().toStdString();
        image(*apercu(), QStringLiteral("export-balance-apercu.png"));
        pilote->clique(apercu()->Bouton(exchange::FrmApercu_Expert::BoutonQuitter));

        // A database is not shown as text.
        w.Saisie(FrmAssistExportBal::ChampType).Text(QStringLiteral("A"));
        pilote->clique(w.Bouton(FrmAssistExportBal::BoutonApercu));
        // The text file is still there from the run, so the empty mode comes from the kind A and
        // not from a missing file.
        EXPECT_EQ(apercu()->ModeAffichage(), exchange::FrmApercu_Expert::ModeRien);
        pilote->clique(apercu()->Bouton(exchange::FrmApercu_Expert::BoutonQuitter));
        pilote->clique(w.Bouton(FrmAssistExportBal::BoutonQuitter));
    });
}

// F4 on the file of page 1 drops down the files exported before, the last entry opening the save
// box of the kind; F4 on the file of page 4 offers the same files, the last entry opening the open
// box, and fills that field. The file chosen heads the list.
TEST_F(AssistantExportBalance, LesFichiersRecentsSOffrentSousLesChampsDuFichier)
{
    const QString section = QStringLiteral("EXPORTBALANCE");
    const QString ancien = QStringLiteral("C:\\EXPERT\\ANCIEN.TXT"), recent = QStringLiteral("C:\\EXPERT\\RECENT.TXT");
    session::AjouteFichierRecent(section, ancien);
    // Added last, so it heads the list: RECENT, ANCIEN, then the entry that opens the dialog. The
    // number of Down keys in the steps below depends on this order.
    session::AjouteFichierRecent(section, recent);
    ouvre([&](FrmAssistExportBal& w) {
        nouvelle(w, QStringLiteral("RECENTS"), QStringLiteral("D"));
        qorctl::StdSais& champ = w.Saisie(FrmAssistExportBal::ChampFichier);
        pilote->focus(champ);
        // The keys are prepared before F4, because the drop-down takes them while it is open.
        // Enter alone picks the first entry, RECENT.
        vztest::touchesDansPopup({ Qt::Key_Return });
        pilote->touche(forms::vbKeyF4);
        EXPECT_EQ(champ.Text(), recent);
        pilote->focus(champ);
        // One Down reaches the second entry, ANCIEN. Choosing it moves it to the head, so the
        // order becomes ANCIEN, RECENT.
        vztest::touchesDansPopup({ Qt::Key_Down, Qt::Key_Return });
        pilote->touche(forms::vbKeyF4);
        EXPECT_EQ(champ.Text(), ancien);
        // The recent files come as one text separated by ";", of which this keeps the first.
        EXPECT_EQ(session::ListeFichiersRecents(section).section(u';', 0, 0), ancien);

        const QString choisi = QStringLiteral("C:\\EXPERT\\CHOISI.TXT");
        pilote->dialogues().repondsFichier(choisi);
        // Two Downs pass both files and reach the last entry, which opens the save box. The answer
        // of that box is set beforehand.
        vztest::touchesDansPopup({ Qt::Key_Down, Qt::Key_Down, Qt::Key_Return });
        pilote->touche(forms::vbKeyF4);
        // One request in all, so the two choices made earlier from the list opened no dialog. The
        // ASSERT also protects the access to the first element.
        ASSERT_EQ(pilote->dialogues().demandes().size(), 1);
        const forms::DemandeDialogue& enregistrer = pilote->dialogues().demandes().at(0);
        EXPECT_EQ(enregistrer.type, forms::DemandeDialogue::Type::Enregistrer);
        EXPECT_EQ(enregistrer.filtre, QStringLiteral("Fichier texte (*.txt)|*.txt|Tous les fichiers(*.*)|*.*"));
        EXPECT_EQ(champ.Text(), choisi);
        // A file coming from the dialog joins the list at its head: CHOISI, ANCIEN, RECENT.
        EXPECT_EQ(session::ListeFichiersRecents(section).section(u';', 0, 0), choisi);

        for (int i = 0; i < 2; ++i)
            pilote->clique(w.Bouton(FrmAssistExportBal::BoutonSuivant));
        ASSERT_EQ(w.PageCourante(), 4);
        pilote->focus(w.Saisie1(4));
        // Page 4 reads the same list as it now stands, so one Down passes CHOISI and lands on
        // ANCIEN.
        vztest::touchesDansPopup({ Qt::Key_Down, Qt::Key_Return });
        pilote->touche(forms::vbKeyF4);
        EXPECT_EQ(w.Saisie1(4).Text(), ancien);
        pilote->clique(w.Bouton(FrmAssistExportBal::BoutonQuitter));
    });
}

// F4 on the table of page 1 shows the company's tables on the field's table; the table chosen
// comes back into the field and its fields into the available columns.
TEST_F(AssistantExportBalance, F4SurLaTableOuvreLeChoixDesTables)
{
    ouvre([&](FrmAssistExportBal& w) {
        nouvelle(w, QStringLiteral("TABLES"), QStringLiteral("P"));
        pilote->focus(w.Saisie(FrmAssistExportBal::ChampTable));
        pilote->touche(forms::vbKeyF4);
        // F4 returns with the tables' window still open, so the test goes on driving it from here
        // and needs no steps registered in advance.
        auto& tables = forms::Instance<lists::FrmTables>();
        ASSERT_TRUE(tables.Loaded());
        ASSERT_TRUE(tables.Visible());
        // A list with nothing selected would give a negative index, so this is checked before the
        // index is used to read the entry.
        ASSERT_GE(tables.Liste.ListIndex(), 0);
        // Spaces and case are evened out, as the comparison is about the table and not about how
        // the list writes it.
        EXPECT_EQ(tables.Liste.List(tables.Liste.ListIndex()).trimmed().toUpper(), QStringLiteral("PLANCP"));
        // Holds the number of entries. A search that finds nothing stops with `i` equal to it,
        // which the ASSERT_LT below turns into a failure before the index is used.
        const int journaux = int(tables.Liste.ListCount());
        int i = 0;
        while (i < journaux && tables.Liste.List(i).trimmed().compare(QStringLiteral("Journaux"), Qt::CaseInsensitive) != 0)
            ++i;
        ASSERT_LT(i, journaux);
        tables.Liste.ListIndex(i);
        image(tables, QStringLiteral("export-balance-tables.png"));
        pilote->touche(forms::vbKeyReturn);
        forms::DoEvents();
        // The list's entry was matched whatever its case, but the field must hold the name in
        // capitals.
        EXPECT_EQ(w.Saisie(FrmAssistExportBal::ChampTable).Text(), QStringLiteral("JOURNAUX"));
        bool journal = false;
        // One column whose name begins with "Journal" is enough to show that the available columns
        // were reloaded for the new table.
        for (int j = 0; j < w.ListSource.ListCount(); ++j)
            journal = journal || w.ListSource.List(j).startsWith(QStringLiteral("Journal"));
        EXPECT_TRUE(journal) << "the columns available are the journals' fields";
        pilote->clique(w.Bouton(FrmAssistExportBal::BoutonQuitter));
    });
    EXPECT_FALSE(forms::Instance<lists::FrmTables>().Loaded());
}

// A file name the field refuses (a "-", as the file dialog may give) told when the page is left,
// the wizard staying open and usable.
TEST_F(AssistantExportBalance, UnNomDeFichierRefuseEstDitSansFermerLAssistant)
{
    ouvre([&](FrmAssistExportBal& w) {
        nouvelle(w, QStringLiteral("REFUS"), QStringLiteral("D"));
        pilote->focus(w.Saisie(FrmAssistExportBal::ChampFichier));
        // Set from the code while the field has the focus, as a file dialog would do. No key is
        // typed, so the "-" is judged when the field is left.
        w.Saisie(FrmAssistExportBal::ChampFichier).Text(QStringLiteral("C:\\MES-DOCS\\BAL.TXT"));
        pilote->clique(w.Bouton(FrmAssistExportBal::BoutonSuivant));
        ASSERT_TRUE(w.Loaded());
        ASSERT_FALSE(pilote->messages().boites().isEmpty());
        EXPECT_EQ(pilote->messages().boites().last().texte, QStringLiteral("Le caractère \"-\" n'est pas autorisé dans cette zone."));
        // The refusal is told but does not hold the page: the click still takes the wizard to page
        // 3, past the columns' page skipped for kind D. Going back and quitting then show that it
        // still answers.
        EXPECT_EQ(w.PageCourante(), 3);
        pilote->clique(w.Bouton(FrmAssistExportBal::BoutonPrecedent));
        EXPECT_EQ(w.PageCourante(), 1);
        pilote->clique(w.Bouton(FrmAssistExportBal::BoutonQuitter));
    });
}

} // namespace
