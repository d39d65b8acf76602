// The HTML message window through the forms driver: a page of the trigger folder greeting the
// user, its form filled on load, typed into and posted to a web server of the test's own, the
// answer shown, links followed or dispatched, and the window closed by a link. Pictures when
// VZ_IMAGES names a folder.

#include "core/etat.h"
#include "core/journal.h"
#include "core/processus.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/forms/pilote.h"
#include "platform/res/qorres.h"
#include "platform/win/chemins.h"
#include "session/ressource.h"
#include "tests/support/serveurweb.h"
#include "tests/triggers/fichiers_test.h"
#include "triggers/declencheurs.h"
#include "triggers/fenetres/frmdclconsole.h"
#include "triggers/fenetres/frmdclmessage.h"
#include "triggers/hote.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextBrowser>
#include <gtest/gtest.h>

namespace declencheurs::test {
namespace {

// Shows an HTML page in its modal window and plays the user against it. The fixture builds the
// folders and package, starts a web server and writes the page into the trigger folder; each test
// then fires action 1, whose script opens the window. That call returns only once the window is
// closed, so the checks are handed to pendantModal beforehand and run while it is still in
// progress. What happened is judged afterwards from persistent variables, the requests the server
// received and captured flags. The host system given here fixes the user name, so the expected
// text does not depend on the machine.
class SystemeJeanne : public SystemePoste
{
public:
    QString Utilisateur() override { return QStringLiteral("jeanne"); }
};

// The field names and ids are the keys the tests use with champ() and expect in the posted body.
// An info attribute names a value to be filled in by the on-load action, while A1 is simply the
// page's own starting value. SetUp replaces %ACTION%, because the address is asked of the server
// once it has started.
const QByteArray PageAccueil = R"(<html><body>
<h3>Bonjour <span id="salut" info="POSTE/USERNAME">?</span></h3>
<form id="fiche" name="fiche" action="%ACTION%" method="post">
<input type="hidden" name="jeton" value="7">
<p>Utilisateur <input type="text" name="nom" info="POSTE/USERNAME"> Code <input type="text" name="code" value="A1"></p>
<p><input type="checkbox" name="copie" checked> Copie <select name="genre"><option value="c">Client</option><option value="f">Fournisseur</option></select></p>
<p><input type="submit" name="envoi" value="Envoyer"></p>
</form>
<p><a href="ACTION:FILLTAG/salut/title/RES/company_name">Titre</a> <a href="ACTION:CLOSE">Fermer</a> <a href="#bas">Bas</a></p>
<p id="bas">Fin de la page</p>
</body></html>)";

class FenetreMessage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        // The macro is needed because an ASSERT that fails inside the helper leaves only the
        // helper; without it SetUp would go on with no package.
        ASSERT_NO_FATAL_FAILURE(PrepareDossiersEtPaquet(tmp.path(), "company_name=Brennac\n"));
        enregistreFenetres();
        PrepareMoteurScript();
        HoteScript()->DefinitSysteme(std::make_shared<SystemeJeanne>());
        ASSERT_TRUE(serveur.demarre());
        dossier = win::cheminLinux(DossierDeclencheurs());
        etatDeclencheurs().FichierCourant = dossier + u"/dcl_accueil.xml";
        QByteArray page = PageAccueil;
        page.replace("%ACTION%", serveur.adresse(QStringLiteral("/fiche")).toUtf8());
        EcritFichierTest(dossier, QStringLiteral("accueil.htm"), page);
        // The list is emptied first because actions are found by position: the display script must
        // be number 1, and the labelled fill action comes second.
        ViderActions();
        DefinitDeclencheur(QStringLiteral("ACCUEIL"), QString(),
            QStringLiteral("ShowHTMLMessage \"Accueil\", FormatURL(\"LOCAL:accueil.htm\"), 480, 360, \"Remplir\""));
        // Each run adds one "+" to CHARGE, so the number of page loads can still be counted after
        // the window is gone.
        AjouteAction(QStringLiteral("FillHTMLForms\nFillHTMLTag \"salut\"\nPropSet \"CHARGE\", PropGet(\"CHARGE\") & \"+\""), QStringLiteral("Remplir"));
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp: script engine, then package, then journal.
        LibereScript();
        session::FermeRessource();
        core::FermeJournal();
    }
    void image(forms::Form& f, const QString& nom)
    {
        const QString images = qEnvironmentVariable("VZ_IMAGES");
        if (images.isEmpty()) return;
        QDir().mkpath(images);
        EXPECT_TRUE(forms::Pilote::capture(f, QDir(images).filePath(nom)));
    }
    // A click of the mouse on the link of the page showing that text.
    static void cliqueLien(QTextBrowser& vue, const QString& texte)
    {
        QTextDocument* d = vue.document();
        for (QTextBlock b = d->begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextFragment f = it.fragment();
                // The whole fragment must equal the text and be a link, so ordinary text with the
                // same words is passed over.
                if (f.text() != texte || !f.charFormat().isAnchor()) continue;
                QTextCursor c(d);
                // One character in, the cursor stands inside the link and not on its edge: for
                // "Bas" the click falls between B and a. cursorRect gives viewport coordinates,
                // which is why the events go to the viewport.
                c.setPosition(f.position() + 1);
                const QPoint p = vue.cursorRect(c).center();
                QMouseEvent appui(QEvent::MouseButtonPress, p, vue.viewport()->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton, {});
                QMouseEvent relache(QEvent::MouseButtonRelease, p, vue.viewport()->mapToGlobal(p), Qt::LeftButton, Qt::NoButton, {});
                QCoreApplication::sendEvent(vue.viewport(), &appui);
                QCoreApplication::sendEvent(vue.viewport(), &relache);
                forms::DoEvents();
                return;
            }
        ADD_FAILURE() << "pas de lien " << texte.toStdString();
    }
    QString prop(const QString& nom)
    {
        return vb::CStr(LitVariablePersistante(vb::Variant(nom)));
    }

    // Members are destroyed in the reverse of this order, so the process state exists before the
    // driver, the folder and the server, and outlives them.
    core::Processus processus { core::Processus::Plateforme::Neuve };
    forms::Pilote pilote;
    QTemporaryDir tmp;
    vztest::ServeurWeb serveur;
    QString dossier;
};

TEST_F(FenetreMessage, LaPageSaitLUtilisateurSonFormulaireSeSaisitEtSePoste)
{
    // The byte E7 is the single-byte form of ç, and the wait below looks for "reçue", so the
    // answer must be decoded that way and not as UTF-8.
    serveur.reponds(200, "<html><body><p>Fiche re\xE7ue, merci.</p><a href=\"ACTION:CLOSE\">Fermer</a></body></html>");
    bool vu = false;
    pilote.pendantModal([&](forms::Form& f) {
        auto& w = dynamic_cast<FrmDclMessage&>(f);
        QTextBrowser& vue = *w.WebBrowser1();
        EXPECT_EQ(w.Caption(), QStringLiteral("Accueil"));
        EXPECT_EQ(w.Width(), 480 * 15);
        EXPECT_EQ(vue.geometry().topLeft(), QPoint(3, 3));
        // The greeting shows "?" until the on-load action has run. That action fills the forms
        // before the greeting, so once "jeanne" appears the fields can be read without another
        // wait.
        ASSERT_TRUE(pilote.attend([&] { return vue.toPlainText().contains(QStringLiteral("Bonjour jeanne")); }))
            << vue.toPlainText().toStdString();
        auto* nom = qobject_cast<QLineEdit*>(w.champ(QStringLiteral("nom")));
        auto* code = qobject_cast<QLineEdit*>(w.champ(QStringLiteral("code")));
        ASSERT_TRUE(nom && code);
        EXPECT_EQ(nom->text(), QStringLiteral("jeanne"));
        EXPECT_TRUE(nom->isVisible());
        // Each field stands in its place of the page: the code beside the name, the check box below.
        auto* copie = w.champ(QStringLiteral("copie"));
        EXPECT_GT(nom->y(), 10);
        EXPECT_GT(code->x(), nom->x() + nom->width());
        EXPECT_LT(std::abs(code->y() - nom->y()), 4);
        EXPECT_GT(copie->y(), nom->y() + nom->height() / 2);
        EXPECT_TRUE(qobject_cast<QCheckBox*>(w.champ(QStringLiteral("copie")))->isChecked());
        // The user types into a field and chooses in the list.
        code->setFocus();
        // Selecting all makes the typing replace A1; the field then holds "B 7", which is posted
        // as B+7.
        code->selectAll();
        forms::Pilote::tape(QStringLiteral("B 7"));
        auto* genre = qobject_cast<QComboBox*>(w.champ(QStringLiteral("genre")));
        genre->setFocus();
        forms::Pilote::touche(forms::vbKeyDown);
        // A link of the page fills an attribute from the package's keys.
        cliqueLien(vue, QStringLiteral("Titre"));
        image(w, QStringLiteral("message-formulaire.png"));
        // A link inside the page must not load it again: that would run the on-load action once
        // more and CHARGE would end with three signs.
        cliqueLien(vue, QStringLiteral("Bas"));
        qobject_cast<QPushButton*>(w.champ(QStringLiteral("envoi")))->click();
        ASSERT_TRUE(pilote.attend([&] { return vue.toPlainText().contains(QStringLiteral("Fiche reçue")); })) << vue.toPlainText().toStdString();
        image(w, QStringLiteral("message-reponse.png"));
        // Set only here because a failed ASSERT leaves just the lambda; the flag tells the test
        // that the whole scenario was played.
        vu = true;
        cliqueLien(vue, QStringLiteral("Fermer"));
    });
    DeclencheEvenement(QStringLiteral("1"));
    EXPECT_TRUE(vu);
    EXPECT_EQ(pilote.modalesBloquees(), 0);
    EXPECT_EQ(forms::Pilote::fenetre(QStringLiteral("FrmDclMessage")), nullptr);
    ASSERT_EQ(serveur.requetes().size(), 1);
    // Fields follow the page's order, hidden one included. A checked box without a value sends
    // "on", the list sends the option's value f and not its label, and the clicked button adds its
    // own pair.
    EXPECT_EQ(serveur.requetes().at(0).corps, "jeton=7&nom=jeanne&code=B+7&copie=on&genre=f&envoi=Envoyer");
    // The on-load action ran on the page and again on the answer.
    EXPECT_EQ(prop(QStringLiteral("CHARGE")), QStringLiteral("++"));
}

TEST_F(FenetreMessage, UneValeurPoseeParLeScriptSeVoitDansLeChamp)
{
    // Drops the actions of SetUp, so that the "2" given as on-load reference means the unlabelled
    // action added below.
    ViderActions();
    DefinitDeclencheur(QStringLiteral("ACCUEIL"), QString(),
        QStringLiteral("ShowHTMLMessage \"Accueil\", FormatURL(\"LOCAL:accueil.htm\"), 480, 360, \"2\"\nPropSet \"APRES\", 1"));
    AjouteAction(QStringLiteral("FillHTMLTag \"code\", \"value\", \"RES/company_name\""), QString());
    pilote.pendantModal([&](forms::Form& f) {
        auto& w = dynamic_cast<FrmDclMessage&>(f);
        // The field is looked up again at each try, and null is accepted, because it may not exist
        // until the page has loaded.
        ASSERT_TRUE(pilote.attend([&] {
            auto* code = qobject_cast<QLineEdit*>(w.champ(QStringLiteral("code")));
            return code && code->text() == QStringLiteral("Brennac");
        }));
        // The close box ends the display too.
        pilote.fermeParCaseSysteme(w);
    });
    DeclencheEvenement(QStringLiteral("1"));
    EXPECT_EQ(pilote.modalesBloquees(), 0);
    // PropSet follows the display in the same script, so this value shows that the script resumed
    // after the window closed.
    EXPECT_EQ(prop(QStringLiteral("APRES")), QStringLiteral("1"));
    EXPECT_EQ(vb::CStr(EvalueExpression(QStringLiteral("GetHTMLDocument Is Nothing")).v), QStringLiteral("Vrai"));
}

} // namespace
} // namespace declencheurs::test
