// The balance import wizard driven as a user would: its pages by keys, the preview of the lines
// taken, a file without any line to take, the run and its end page, "Cliquez ici" for a new one.

#include "company/preferences.h"
#include "core/etat.h"
#include "exports/fenetres/enregistrement.h"
#include "exports/fenetres/frmassistantimportbal.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "server/serveur.h"
#include "session/commandes.h"
#include "session/utilitaires.h"
#include "tests/support/popup.h"
#include "tests/accounts/fenetres/societe_fenetres.h"

#include <QFile>
#include <QTimer>

namespace {

using exports::FrmAssistantImportBal;

// Writes small balance files, opens the wizard on them and drives its pages 0 to 3: welcome, file,
// preview, end. Each test acts inside the callback given to ouvre, and what the import wrote is
// read from PlanCP by n1 once the window is closed. Two tests put a zero-delay timer to work, so
// that a click or a look falls in the middle of a run or of a page change. Leaving from the file
// or preview page asks for confirmation, so the answer is set before the click on "Quitter".
class AssistantImportBalance : public SocieteFenetres
{
protected:
    void SetUp() override
    {
        SocieteFenetres::SetUp();
        exports::enregistreFenetres();
        // The preferences are shared by the whole program, so each test starts from the same ones.
        company::preferences().reinitialise();
    }
    void TearDown() override
    {
        // The global tables are closed before the base fixture takes the company down.
        server::FermeTablesGlobales();
        SocieteFenetres::TearDown();
    }
    // Returns the path once the local QFile is destroyed, which closes the file, so the wizard
    // finds the whole content on disk. The check is an EXPECT because ASSERT cannot be used in a
    // function that returns a value.
    QString fichier(const QString& nom, const QByteArray& contenu)
    {
        const QString chemin = donnees() + u'/' + nom;
        QFile f(chemin);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenu);
        return chemin;
    }
    void ouvre(const std::function<void(FrmAssistantImportBal&)>& action)
    {
        // Must precede the opening. The callback refers to action, which lives only until ouvre
        // returns.
        pilote->quandAffichee(QStringLiteral("FrmAssistantImportBal"), [&](forms::Form& f) { action(dynamic_cast<FrmAssistantImportBal&>(f)); });
        ASSERT_TRUE(session::OuvreFenetreParNom(QStringLiteral("FrmAssistantImportBal")));
        forms::DoEvents();
    }
    // Reads one column of one account and converts it with CDbl, so the tests can compare it with
    // plain numbers.
    double n1(const QString& champ, const QString& compte)
    {
        return vb::CDbl(valeur(QStringLiteral("SELECT ") + champ + QStringLiteral(" FROM PlanCP WHERE Compte = '") + compte + u'\''));
    }
};

TEST_F(AssistantImportBalance, LApercuPuisLImportEcriventLesTotauxNMoinsUn)
{
    EXPECT_FALSE(session::FenetresNonBranchees().contains(QStringLiteral("FrmAssistantImportBal")));
    // Five lines, of which two are taken: the heading, the blank line and 601000000 are left out.
    // The 601000000 line also lacks the final semicolon that the two others have. The literals are
    // split after \xe9 where the next letter, "b" or "d", would be read as part of the escape.
    const QString chemin = fichier(QStringLiteral("balance.txt"),
        "Compte;Libell\xe9;D\xe9" "bit;Cr\xe9" "dit\r\n101000000;Capital;0;80000;\r\n\r\n512000000;Banque;80000;0;\r\n601000000;Achats;10;0\r\n");
    ouvre([&](FrmAssistantImportBal& w) {
        EXPECT_EQ(w.PageCourante(), 0);
        EXPECT_FALSE(w.Bouton(FrmAssistantImportBal::BoutonPrecedent).Enabled());
        image(w, QStringLiteral("import-balance-page0.png"));
        pilote->touche(forms::vbKeyReturn);
        // Lets the page change finish before the next page is looked at.
        forms::DoEvents();
        EXPECT_EQ(w.PageCourante(), 1);
        pilote->saisit(w.Saisie(0), vztest::dossierWindows(chemin));
        image(w, QStringLiteral("import-balance-page1.png"));
        pilote->clique(w.Bouton(FrmAssistantImportBal::BoutonSuivant));
        EXPECT_EQ(w.PageCourante(), 2);
        EXPECT_EQ(w.NbLignesAImporter(), 2);
        EXPECT_EQ(w.Texte1(2).Caption(), QStringLiteral("2 lignes à importer"));
        // One row more than the lines taken: row 0 is not one of them, so the first account is at
        // index 1, its columns separated by tabs.
        ASSERT_EQ(w.grdBal.ListCount(), 3);
        EXPECT_EQ(w.grdBal.List(1), QStringLiteral("101000000\tCapital\t0\t80000"));
        // The preview is the last step before the run, so "Terminer" takes over from "Suivant".
        EXPECT_TRUE(w.Bouton(FrmAssistantImportBal::BoutonTerminer).Enabled());
        EXPECT_FALSE(w.Bouton(FrmAssistantImportBal::BoutonSuivant).Enabled());
        image(w, QStringLiteral("import-balance-apercu.png"));
        // Enter on the preview does not go on.
        pilote->touche(forms::vbKeyReturn);
        forms::DoEvents();
        EXPECT_EQ(w.PageCourante(), 2);
        pilote->clique(w.Bouton(FrmAssistantImportBal::BoutonTerminer));
        // The run has ended by the time the click returns, so the end page can be checked at once.
        EXPECT_EQ(w.PageCourante(), 3);
        EXPECT_EQ(w.Texte0(3).Caption(), QStringLiteral("L'import est maintenant réalisé."));
        EXPECT_TRUE(w.Bouton(FrmAssistantImportBal::BoutonQuitter).Enabled());
        EXPECT_FALSE(w.Bouton(FrmAssistantImportBal::BoutonTerminer).Enabled());
        image(w, QStringLiteral("import-balance-page3.png"));
        // "Cliquez ici": page 1 again, the file kept, no count.
        pilote->clique(w.TexteClic(3));
        EXPECT_EQ(w.PageCourante(), 1);
        EXPECT_EQ(w.Saisie(0).Text(), vztest::dossierWindows(chemin));
        // The count must go back to 0, or the former preview would still seem ready to import.
        EXPECT_EQ(w.NbLignesAImporter(), 0);
        // Back on page 1 the wizard asks before it closes, which it does not do from the end page.
        pilote->messages().reponds(QStringLiteral("Oui"));
        pilote->clique(w.Bouton(FrmAssistantImportBal::BoutonQuitter));
    });
    // The fourth field of the line goes to CreditP1 and the third to DebitP1.
    EXPECT_EQ(n1(QStringLiteral("CreditP1"), QStringLiteral("101000000")), 80000);
    EXPECT_EQ(n1(QStringLiteral("DebitP1"), QStringLiteral("512000000")), 80000);
}

// "Quitter" clicked while the run lets its first events pass does nothing: the window stays, the
// run goes to its end and the end page can close it.
TEST_F(AssistantImportBalance, QuitterCliqueAuDebutDeLImportNeDechargePasLAssistant)
{
    // No heading line here: both lines count from the first one on.
    const QString chemin
        = fichier(QStringLiteral("balance.txt"), "101000000;Capital;0;500;\r\n512000000;Banque;500;0;\r\n");
    ouvre([&](FrmAssistantImportBal& w) {
        pilote->touche(forms::vbKeyReturn);
        forms::DoEvents();
        pilote->saisit(w.Saisie(0), vztest::dossierWindows(chemin));
        pilote->clique(w.Bouton(FrmAssistantImportBal::BoutonSuivant));
        ASSERT_EQ(w.NbLignesAImporter(), 2);
        // Boxes are counted from here, so that a question asked by the early "Quitter" would show
        // as one more.
        const qsizetype avant = pilote->messages().boites().size();
        // Fires the first time events run, which is inside the run started by the next line. Its
        // references stay valid because the DoEvents that follows lets it through, at the latest,
        // before the callback ends.
        QTimer::singleShot(0, [&] { pilote->clique(w.Bouton(FrmAssistantImportBal::BoutonQuitter)); });
        pilote->clique(w.Bouton(FrmAssistantImportBal::BoutonTerminer));
        forms::DoEvents();
        EXPECT_TRUE(w.Loaded());
        EXPECT_EQ(w.PageCourante(), 3);
        // The click was ignored altogether: not even the question about leaving came up.
        EXPECT_EQ(pilote->messages().boites().size(), avant)
            << pilote->messages().boites().constLast().texte.toStdString();
        EXPECT_TRUE(w.Bouton(FrmAssistantImportBal::BoutonQuitter).Enabled());
        // No answer is prepared: from the end page the window closes without asking.
        pilote->clique(w.Bouton(FrmAssistantImportBal::BoutonQuitter));
    });
    EXPECT_EQ(n1(QStringLiteral("CreditP1"), QStringLiteral("101000000")), 500);
}

// A user who types ahead: the file typed and "Suivant" clicked while page 1 still slides in. The
// click waits for the page to be in place, then the preview comes, without an error box.
TEST_F(AssistantImportBalance, SuivantCliquePendantLeGlissementAttendLaFinDuChangementDePage)
{
    const QString chemin
        = fichier(QStringLiteral("balance.txt"), "101000000;Capital;0;500;\r\n512000000;Banque;500;0;\r\n");
    ouvre([&](FrmAssistantImportBal& w) {
        const qsizetype avant = pilote->messages().boites().size();
        // Once both pages show, the slide runs.
        bool clique = false;
        QTimer pendant;
        QObject::connect(&pendant, &QTimer::timeout, [&] {
            // Pages 0 and 1 show together only during the slide, so the click cannot come too
            // early or too late; the flag keeps it to one.
            if (clique || !w.Page(0).Visible() || !w.Page(1).Visible()) return;
            // Set before typing and clicking, since either may let events run and bring the timer
            // back in here.
            clique = true;
            pilote->saisit(w.Saisie(0), vztest::dossierWindows(chemin));
            pilote->clique(w.Bouton(FrmAssistantImportBal::BoutonSuivant));
        });
        // A zero delay makes the timer fire each time events are processed, including those the
        // slide lets through.
        pendant.start(0);
        // Starts the slide from page 0 to page 1, during which the timer does its work.
        pilote->touche(forms::vbKeyReturn);
        forms::DoEvents();
        pendant.stop();
        EXPECT_TRUE(clique) << "the click did not come during the slide";
        // Both changes are over: the slide to page 1, then the one asked for by the waiting click.
        EXPECT_EQ(w.PageCourante(), 2);
        EXPECT_EQ(w.NbLignesAImporter(), 2);
        EXPECT_TRUE(w.Page(2).Visible());
        EXPECT_FALSE(w.Page(1).Visible());
        // Taking the click at once could have brought an error box; the count shows that none
        // came.
        EXPECT_EQ(pilote->messages().boites().size(), avant)
            << pilote->messages().boites().constLast().texte.toStdString();
        pilote->messages().reponds(QStringLiteral("Oui"));
        pilote->clique(w.Bouton(FrmAssistantImportBal::BoutonQuitter));
    });
}

// A page change slides: while it runs the old page still shows beside a new one not yet whole;
// then the new page fills the rectangle and the old one is hidden in its place.
TEST_F(AssistantImportBalance, LeChangementDePageFaitGlisserLesPages)
{
    ouvre([&](FrmAssistantImportBal& w) {
        // The place a page at rest must fill, taken before anything moves.
        const double largeur = w.Page(0).Width(), gauche = w.Page(0).Left();
        // Looked at whenever events run: both pages showing, the new one not yet whole.
        double vueNouvelle = largeur;
        bool vueAncienne = false;
        QTimer regard;
        QObject::connect(&regard, &QTimer::timeout, [&] {
            if (!w.Page(0).Visible() || !w.Page(1).Visible()) return;
            vueAncienne = true;
            // Keeps the narrowest width seen, which a single look near the end of the slide could
            // miss.
            vueNouvelle = std::min(vueNouvelle, w.Page(1).Width());
        });
        regard.start(0);
        pilote->clique(w.Bouton(FrmAssistantImportBal::BoutonSuivant));
        forms::DoEvents();
        EXPECT_EQ(w.PageCourante(), 1);
        // Stopped before the checks, so the widths compared are no longer being updated.
        regard.stop();
        EXPECT_GE(vueNouvelle, 0);
        EXPECT_LT(vueNouvelle, largeur);
        EXPECT_TRUE(vueAncienne);
        EXPECT_DOUBLE_EQ(w.Page(1).Width(), largeur);
        EXPECT_DOUBLE_EQ(w.Page(1).Left(), gauche);
        EXPECT_FALSE(w.Page(0).Visible());
        // The hidden page must also get back its full width and its place, or it would come back
        // narrowed or shifted on "Précédent".
        EXPECT_DOUBLE_EQ(w.Page(0).Width(), largeur);
        EXPECT_DOUBLE_EQ(w.Page(0).Left(), gauche);
        pilote->clique(w.Bouton(FrmAssistantImportBal::BoutonPrecedent));
        forms::DoEvents();
        EXPECT_EQ(w.PageCourante(), 0);
        // The way back slides too and must leave page 0 exactly where it started.
        EXPECT_DOUBLE_EQ(w.Page(0).Left(), gauche);
        EXPECT_FALSE(w.Page(1).Visible());
        pilote->clique(w.Bouton(FrmAssistantImportBal::BoutonQuitter));
    });
}

TEST_F(AssistantImportBalance, SansLigneAcceptableTerminerResteGrise)
{
    // A heading and the 601000000 line that the first test saw left out: nothing remains to
    // import.
    const QString chemin = fichier(QStringLiteral("vide.txt"), "Compte;Libelle;Debit;Credit\r\n601000000;Achats;10;0\r\n");
    ouvre([&](FrmAssistantImportBal& w) {
        pilote->clique(w.Bouton(FrmAssistantImportBal::BoutonSuivant));
        pilote->saisit(w.Saisie(0), vztest::dossierWindows(chemin));
        pilote->clique(w.Bouton(FrmAssistantImportBal::BoutonSuivant));
        EXPECT_EQ(w.PageCourante(), 2);
        // The preview page is reached all the same, and it carries the message in place of a
        // count.
        EXPECT_EQ(w.txtWait.Caption(), QStringLiteral("Le format du fichier n'est pas correct."));
        EXPECT_FALSE(w.Bouton(FrmAssistantImportBal::BoutonTerminer).Enabled());
        // A missing file: told, and back to page 1.
        pilote->clique(w.Bouton(FrmAssistantImportBal::BoutonPrecedent));
        pilote->saisit(w.Saisie(0), vztest::dossierWindows(donnees() + QStringLiteral("/absent.txt")));
        pilote->clique(w.Bouton(FrmAssistantImportBal::BoutonSuivant));
        // A file that is missing, unlike one without usable lines, does not let the wizard reach
        // the preview.
        EXPECT_EQ(w.PageCourante(), 1);
        ASSERT_FALSE(pilote->messages().boites().isEmpty());
        EXPECT_EQ(pilote->messages().boites().last().texte, QStringLiteral("Fichier non trouvé"));
        // Each answer is set before its click: "Non" must leave the window loaded, and "Oui" then
        // closes it.
        pilote->messages().reponds(QStringLiteral("Non"));
        pilote->clique(w.Bouton(FrmAssistantImportBal::BoutonQuitter));
        EXPECT_TRUE(w.Loaded()) << "\"Non\" keeps the wizard open";
        pilote->messages().reponds(QStringLiteral("Oui"));
        pilote->clique(w.Bouton(FrmAssistantImportBal::BoutonQuitter));
    });
}

// F4 on the file field drops down the files imported before, the last entry opening the open
// box: the entry chosen goes into the field and heads the list; a list left without a choice
// changes nothing.
TEST_F(AssistantImportBalance, LesFichiersRecentsSOffrentSousLeChampDuFichier)
{
    const QString section = QStringLiteral("INTEGREBALANCE");
    const QString ancien = QStringLiteral("C:\\EXPERT\\ANCIEN.TXT"), recent = QStringLiteral("C:\\EXPERT\\RECENT.TXT");
    // Added first, so it stands second once the other is added: the list opens as RECENT, ANCIEN,
    // then "Autre fichier ... ".
    session::AjouteFichierRecent(section, ancien);
    session::AjouteFichierRecent(section, recent);
    const QString autre = fichier(QStringLiteral("autre.txt"), "101000000;Capital;0;80000;\r\n");
    ouvre([&](FrmAssistantImportBal& w) {
        pilote->clique(w.Bouton(FrmAssistantImportBal::BoutonSuivant));
        ASSERT_EQ(w.PageCourante(), 1);
        pilote->focus(w.Saisie(0));
        // The keys are prepared before F4 opens the list. One step down from the first entry
        // reaches ANCIEN.
        vztest::touchesDansPopup({ Qt::Key_Down, Qt::Key_Return });
        pilote->touche(forms::vbKeyF4);
        EXPECT_EQ(w.Saisie(0).Text(), ancien);
        // The entry chosen moves to the head and is not repeated further down.
        EXPECT_EQ(session::ListeFichiersRecents(section), ancien + u';' + recent + QStringLiteral(";Autre fichier ... "));

        vztest::touchesDansPopup({ Qt::Key_Escape });
        pilote->touche(forms::vbKeyF4);
        EXPECT_EQ(w.Saisie(0).Text(), ancien);

        // The open box's answer is also prepared ahead, since the box comes up while F4 is being
        // handled.
        pilote->dialogues().repondsFichier(autre);
        // The list is now ANCIEN, RECENT, "Autre fichier ... ", so two steps down reach the last
        // entry.
        vztest::touchesDansPopup({ Qt::Key_Down, Qt::Key_Down, Qt::Key_Return });
        pilote->touche(forms::vbKeyF4);
        // Exactly one box over three uses of F4: choosing a recent file and leaving with Escape
        // open none.
        ASSERT_EQ(pilote->dialogues().demandes().size(), 1);
        EXPECT_EQ(pilote->dialogues().demandes().at(0).type, forms::DemandeDialogue::Type::Ouvrir);
        EXPECT_TRUE(w.Saisie(0).Text().endsWith(QStringLiteral("autre.txt"))) << w.Saisie(0).Text().toStdString();
        // A file picked through the open box joins the recent ones and goes to the head like the
        // others.
        EXPECT_TRUE(session::ListeFichiersRecents(section).startsWith(w.Saisie(0).Text() + u';'));
        pilote->clique(w.Bouton(FrmAssistantImportBal::BoutonSuivant));
        // The path put in the field by the box is a usable one: the file is read and its single
        // line taken.
        EXPECT_EQ(w.NbLignesAImporter(), 1);
        pilote->messages().reponds(QStringLiteral("Oui"));
        pilote->clique(w.Bouton(FrmAssistantImportBal::BoutonQuitter));
    });
}

} // namespace
