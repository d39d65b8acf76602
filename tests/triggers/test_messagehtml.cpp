// The HTML message window's logic, its window played by the test through the script screen: pages
// of the trigger folder and of a web server of the test's own, their links, forms and data islands,
// the host's web members, the bounds of a request.

#include "core/ecranscript.h"
#include "core/etat.h"
#include "core/journal.h"
#include "core/processus.h"
#include "platform/res/qorres.h"
#include "platform/vb/erreur.h"
#include "platform/win/chemins.h"
#include "session/ressource.h"
#include "tests/support/serveurweb.h"
#include "tests/triggers/fichiers_test.h"
#include "triggers/declencheurs.h"
#include "triggers/hote.h"
#include "triggers/messagehtml.h"

#include <QDir>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace declencheurs::test {
namespace {

using qorxml::Element;

// Answers the one question the pages of these tests ask through their info attributes, and leaves
// the rest to the base class.
class SystemeJeanne : public SystemePoste
{
public:
    QString Utilisateur() override { return QStringLiteral("jeanne"); }
};

// What the window does for the logic, recorded.
class VueTest : public VueMessage
{
public:
    void PageModifiee() override { ++modifications; }
    void Ferme() override { ++fermetures; }
    void Defile(const QString& ancre) override { ancres << ancre; }
    // Counts the notifications. Tests compare it with a lower bound, so the logic may notify more
    // often without failing them.
    int modifications = 0;
    int fermetures = 0;
    QStringList ancres;
};

// One page for most tests, with the cases that are easy to get wrong: a checkbox without a value,
// a chosen option without a value, a text area over two lines, an entity, and an island child that
// is not an item. The info attributes name keys to be filled in on request, and the form's empty
// action gives it nowhere to post.
const QByteArray PageFiche = R"(<html><head><title>Fiche</title></head><body>
<p id="salut" info="POSTE/USERNAME">?</p>
<a id="bas" name="bas"></a>
<form id="fiche" name="fiche" action="" method="post">
  <input type="text" name="a" value="1" info="POSTE/USERNAME">
  <input type="checkbox" name="b" checked>
  <select name="c"><option value="x">X</option><option selected>Y</option></select>
  <textarea name="d">texte
libre</textarea>
  <input type="hidden" id="cache" name="e" value="&eacute;">
</form>
<xml id="ilot"><donnees url="/ilot" status="">
  <item name="nom" info="POSTE/USERNAME"></item><item name="code">A 1</item><autre>z</autre>
</donnees></xml>
</body></html>)";

// Runs the window's logic without a real window: the test plays the view, the desktop and the web
// server. What the actions did is read from the property VU, to which each adds its own digit.
class MessageHtmlTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        // A fatal assertion inside a helper only leaves the helper, so this wrapper is what stops
        // SetUp as well.
        ASSERT_NO_FATAL_FAILURE(PrepareDossiersEtPaquet(tmp.path(), "company_name=Brennac\n"));
        PrepareMoteurScript();
        HoteScript()->DefinitSysteme(std::make_shared<SystemeJeanne>());
        // Keeps the test of a silent server short. It has to be set before fenetre() copies the
        // limits into a window.
        HoteScript()->LimitesHttp().delaiMs = 300;
        ASSERT_TRUE(serveur.demarre());
        // The trigger's script appends 1 and the action named Envoi appends 2, so VU shows which
        // actions ran and in what order.
        DefinitDeclencheur(QStringLiteral("T1"), QString(), QStringLiteral("PropSet \"VU\", PropGet(\"VU\") & \"1\""));
        AjouteAction(QStringLiteral("PropSet \"VU\", PropGet(\"VU\") & \"2\""), QStringLiteral("Envoi"));
        etatDeclencheurs().IdCourant = QStringLiteral("T1");
    }
    void TearDown() override
    {
        // The engine goes first: its context still holds the windows recorded by fenetre(), which
        // point to this fixture's view.
        LibereScript();
        session::FermeRessource();
        core::FermeJournal();
    }

    // A page of the trigger folder: its address.
    QString page(const QString& nom, const QByteArray& html)
    {
        // The folder is known in Windows form and is converted for writing. The address returned
        // is the text that page.adresse is compared with.
        return QUrl::fromLocalFile(EcritFichierTest(win::cheminLinux(DossierDeclencheurs()), nom, html)).toString();
    }
    // A window recorded under "_htmlwin" in a scope of its own, showing that address.
    std::shared_ptr<MessageHtml> fenetre(const QString& adresse)
    {
        auto m = std::make_shared<MessageHtml>();
        // The window works with a copy of the limits, so a later change to the host's would not
        // reach it.
        m->limites = HoteScript()->LimitesHttp();
        m->AttacheVue(&vue);
        m->AdresseInitiale = adresse;
        // No Pop matches this Push. The window therefore stays visible to the scripts for the rest
        // of the test.
        HoteScript()->Ctx().Push();
        // Script members such as GetHTMLDocument and FillHTMLTag find their window through this
        // variable.
        HoteScript()->Ctx().SetVar(QStringLiteral("_htmlwin"), vbscript::Valeur::depuisObjet(m));
        // Comes last because it loads the initial address: the view, the limits and the scope have
        // to be in place by then.
        m->Demarre();
        return m;
    }
    // The script's variable r after it ran, or "#" and the error's number.
    QString r(const QString& script)
    {
        EffaceErreur();
        if (!ExecuteScript(script)) return u'#' + QString::number(etatDeclencheurs().Script->Erreur().Number);
        return vb::CStr(EvalueExpression(QStringLiteral("r")).v);
    }
    // Empty when no action has run.
    QString vu() { return r(QStringLiteral("r = PropGet(\"VU\")")); }

    core::Processus processus { core::Processus::Plateforme::Neuve };
    core::EcranScript ecran;
    QTemporaryDir tmp;
    vztest::ServeurWeb serveur;
    VueTest vue;
};

TEST_F(MessageHtmlTest, LaPageSeLitEnArbreEtSesChampsDonnentLeursValeurs)
{
    auto m = fenetre(page(QStringLiteral("fiche.htm"), PageFiche));
    EXPECT_TRUE(m->DocumentCharge);
    const Element fiche = m->page.Trouve(QStringLiteral("fiche"));
    ASSERT_TRUE(EstFormulaire(fiche));
    const std::optional<ChampsWeb> champs = m->FormToVars(fiche);
    ASSERT_TRUE(champs);
    // The checkbox without a value gives on, the option without a value gives its label Y, and the
    // entity arrives decoded.
    const ChampsWeb attendus { { QStringLiteral("a"), QStringLiteral("1") }, { QStringLiteral("b"), QStringLiteral("on") },
        { QStringLiteral("c"), QStringLiteral("Y") }, { QStringLiteral("d"), QStringLiteral("texte\nlibre") },
        { QStringLiteral("e"), QStringLiteral("é") } };
    EXPECT_EQ(*champs, attendus);
    const Element ilot = m->page.Trouve(QStringLiteral("ilot"));
    ASSERT_TRUE(EstIlot(ilot));
    // The island gives its item elements by name and leaves out autre. nom is still empty: loading
    // the page does not fill in its info attributes.
    EXPECT_EQ(*m->FormToVars(ilot), ChampsWeb({ { QStringLiteral("nom"), QString() }, { QStringLiteral("code"), QStringLiteral("A 1") } }));
    // An element that is neither a form nor an island gives no value at all, which is different
    // from an empty list of fields.
    EXPECT_FALSE(m->FormToVars(m->page.Trouve(QStringLiteral("salut"))));
    // The document through the script objects.
    EXPECT_EQ(r(QStringLiteral("Set d = GetHTMLDocument\nr = d.forms(0).elements.length & \"/\" & d.getElementById(\"salut\").tagName & \"/\" & "
                               "d.all(\"c\").value & \"/\" & d.getElementsByName(\"a\").item(0).getAttribute(\"INFO\") & \"/\" & "
                               "IsNull(d.all(\"a\").getAttribute(\"absent\")) & \"/\" & (GetHTMLWindow.document.URL = GetHTMLWindow.location)")),
        QStringLiteral("5/P/Y/POSTE/USERNAME/Vrai/Vrai"));
    // The lone ampersand is accepted when the HTML is set and written as &amp; when it is read
    // back, while innerText gives the plain character.
    EXPECT_EQ(r(QStringLiteral("Set d = GetHTMLDocument\nd.all(\"c\").value = \"x\"\nd.getElementById(\"salut\").innerHTML = \"<b>gras</b> & fin\"\n"
                               "r = d.all(\"c\").value & \"/\" & d.getElementById(\"salut\").innerText & \"/\" & d.getElementById(\"salut\").innerHTML")),
        QStringLiteral("x/gras & fin/<b>gras</b> &amp; fin"));
    // Error 438 is VB's answer for a member the object does not have.
    EXPECT_EQ(r(QStringLiteral("r = GetHTMLDocument.body")), QStringLiteral("#438"));
    // Names and values alternate in the array, so five fields fill 0 to 9 and the second pair, b
    // and on, sits at 2 and 3.
    EXPECT_EQ(r(QStringLiteral("v = FormToVars(\"fiche\")\nr = LBound(v) & \"/\" & UBound(v) & \"/\" & v(2) & \"=\" & v(3)")), QStringLiteral("0/9/b=on"));
    EXPECT_EQ(r(QStringLiteral("r = IsEmpty(FormToVars(\"salut\")) & IsEmpty(FormToVars(\"absent\"))")), QStringLiteral("VraiVrai"));
}

TEST_F(MessageHtmlTest, LesLiensActionLancentLesActionsSansChangerLaPage)
{
    const QString adresse = page(QStringLiteral("liens.htm"), "<html><body><p>liens</p></body></html>");
    auto m = fenetre(adresse);
    // Number 2 and the name Envoi designate the same action and 1 is the trigger's own script,
    // which gives 221. The last two match no action and are ignored without an error.
    const char* liens[] = { "ACTION:2", "ACTION:Envoi", "ACTION:1", "ACTION:inconnue", "ACTION:AUTRE/x" };
    for (const char* lien : liens)
        m->Navigue(QString::fromLatin1(lien));
    EXPECT_EQ(vu(), QStringLiteral("221"));
    EXPECT_EQ(m->page.adresse, adresse);
    EXPECT_FALSE(m->Fermee);
    // The command is recognised in lower case too.
    m->Navigue(QStringLiteral("action:close"));
    EXPECT_TRUE(m->Fermee);
    EXPECT_EQ(vue.fermetures, 1);
}

TEST_F(MessageHtmlTest, SeulesLesPagesDuPaquetLisentLesInformations)
{
    auto m = fenetre(page(QStringLiteral("fiche.htm"), PageFiche));
    // With an element's id alone, the key comes from its own info attribute.
    m->Navigue(QStringLiteral("ACTION:FILLTAG/salut"));
    EXPECT_EQ(m->page.Trouve(QStringLiteral("salut")).Text(), QStringLiteral("jeanne"));
    // Here the link gives an attribute and a key. The key contains a slash itself, so what follows
    // the attribute is taken whole.
    m->Navigue(QStringLiteral("ACTION:FILLTAG/cache/VALUE/POSTE/USERNAME"));
    EXPECT_EQ(ValeurElement(m->page.Trouve(QStringLiteral("cache"))), QStringLiteral("jeanne"));
    m->Navigue(QStringLiteral("ACTION:FILLXML/ilot/nom"));
    EXPECT_EQ(m->FormToVars(m->page.Trouve(QStringLiteral("ilot")))->at(0).second, QStringLiteral("jeanne"));

    // The same page from a web server: its links and its `info` attributes reach nothing.
    serveur.reponds(200, PageFiche);
    m->Navigue(serveur.adresse(QStringLiteral("/fiche.htm")));
    // Fatal, because the checks below would prove nothing if the local page were still shown.
    ASSERT_EQ(m->page.adresse, serveur.adresse(QStringLiteral("/fiche.htm")));
    // The list ends with a plain action link, so a page from the web cannot start the trigger's
    // actions either.
    for (const char* lien : { "ACTION:FILLTAG/salut", "ACTION:FILLTAG/cache/VALUE/POSTE/USERNAME", "ACTION:FILLFORMS", "ACTION:2" })
        m->Navigue(QString::fromLatin1(lien));
    // The page was loaded afresh, so these are its original values and not those filled in above.
    EXPECT_EQ(m->page.Trouve(QStringLiteral("salut")).Text(), QStringLiteral("?"));
    EXPECT_EQ(ValeurElement(m->page.Trouve(QStringLiteral("cache"))), QStringLiteral("é"));
    EXPECT_EQ(ValeurElement(m->page.Trouve(QStringLiteral("a"))), QStringLiteral("1"));
    EXPECT_EQ(vu(), QString());
    // The request comes from a script this time, but the keys would still come from the page, so
    // nothing is filled.
    r(QStringLiteral("FillHTMLForms\nFillHTMLTag \"salut\""));
    EXPECT_EQ(m->page.Trouve(QStringLiteral("salut")).Text(), QStringLiteral("?"));
    // The script's own key is the script's business.
    r(QStringLiteral("FillHTMLTag \"salut\", \"\", \"POSTE/USERNAME\""));
    EXPECT_EQ(m->page.Trouve(QStringLiteral("salut")).Text(), QStringLiteral("jeanne"));
    // "ACTION:CLOSE" still closes.
    m->Navigue(QStringLiteral("ACTION:CLOSE"));
    EXPECT_TRUE(m->Fermee);
}

TEST_F(MessageHtmlTest, LesScriptsRemplissentFormulairesEtIlots)
{
    auto m = fenetre(page(QStringLiteral("fiche.htm"), PageFiche));
    r(QStringLiteral("FillHTMLForm \"fiche\""));
    EXPECT_EQ(ValeurElement(m->page.Trouve(QStringLiteral("a"))), QStringLiteral("jeanne"));
    // A field without an info attribute keeps its value.
    EXPECT_EQ(ValeurElement(m->page.Trouve(QStringLiteral("c"))), QStringLiteral("Y"));
    // An element object is accepted in place of its id. For an island, the second argument names
    // the item to fill.
    r(QStringLiteral("FillHTMLTag GetHTMLDocument.getElementById(\"ilot\"), \"code\", \"RES/company_name\""));
    EXPECT_EQ(m->FormToVars(m->page.Trouve(QStringLiteral("ilot")))->at(1).second, QStringLiteral("Brennac"));
    // A name that would break an expression built from it is only compared.
    r(QStringLiteral("FillHTMLTag \"ilot\", \"x' or '1'='1\", \"RES/company_name\""));
    // No item has that name, so nothing was filled.
    EXPECT_EQ(m->FormToVars(m->page.Trouve(QStringLiteral("ilot")))->at(0).second, QString());
    // Without an item's name, the items that carry an info attribute are filled from it.
    r(QStringLiteral("FillHTMLTag \"ilot\""));
    EXPECT_EQ(m->FormToVars(m->page.Trouve(QStringLiteral("ilot")))->at(0).second, QStringLiteral("jeanne"));
    // On an ordinary element the second argument names the attribute to set, and the key still
    // comes from the element's info.
    r(QStringLiteral("FillHTMLTag \"salut\", \"title\""));
    EXPECT_EQ(m->page.Trouve(QStringLiteral("salut")).GetAttribute(QStringLiteral("title")), QStringLiteral("jeanne"));
    EXPECT_GT(vue.modifications, 4);
}

TEST_F(MessageHtmlTest, PosterUnIlotOuUnFormulaireGardeLaReponseTronquee)
{
    QByteArray page2 = PageFiche;
    // The page is a local file, so the form and the island are given the test server's full
    // addresses.
    page2.replace("action=\"\"", QByteArray("action=\"" + serveur.adresse(QStringLiteral("/fiche")).toUtf8() + "\""));
    page2.replace("url=\"/ilot\"", QByteArray("url=\"" + serveur.adresse(QStringLiteral("/ilot")).toUtf8() + "\""));
    auto m = fenetre(page(QStringLiteral("post.htm"), page2));
    // Builds 2000 characters, more than either limit checked below.
    QByteArray longue;
    for (int i = 0; i < 200; ++i)
        longue += "0123456789";
    // The 201 cannot be confused with a default success code, so the status read back must come
    // from this answer.
    serveur.reponds(201, longue, "text/plain");
    m->Navigue(QStringLiteral("ACTION:POSTREQUEST/ilot"));
    ASSERT_EQ(serveur.requetes().size(), 1);
    EXPECT_EQ(serveur.requetes().at(0).methode, "POST");
    EXPECT_EQ(serveur.requetes().at(0).chemin, "/ilot");
    // An empty field is still sent, and a space becomes a plus sign.
    EXPECT_EQ(serveur.requetes().at(0).corps, "nom=&code=A+1");
    EXPECT_EQ(serveur.requetes().at(0).entetes.value("content-type"), "application/x-www-form-urlencoded");
    const Element racine = RacineIlot(m->page.Trouve(QStringLiteral("ilot")));
    EXPECT_EQ(racine.GetAttribute(QStringLiteral("status")), QStringLiteral("201"));
    EXPECT_EQ(racine.FirstChild(QStringLiteral("response")).Text(), QString::fromLatin1(longue.left(1024)));
    // A second post must replace the response element and not add another.
    m->Navigue(QStringLiteral("ACTION:POSTREQUEST/ilot"));
    EXPECT_EQ(racine.ChildCount(QStringLiteral("response")), 1);

    m->Navigue(QStringLiteral("ACTION:POSTREQUEST/fiche"));
    ASSERT_EQ(serveur.requetes().size(), 3);
    // A form's values go out as they are, with a raw line feed and é as the single byte E9, unlike
    // those of SendHttpRequest, where & becomes %26.
    EXPECT_EQ(serveur.requetes().at(2).corps, QByteArray("a=1&b=on&c=Y&d=texte\nlibre&e=\xE9"));
    const Element fiche = m->page.Trouve(QStringLiteral("fiche"));
    EXPECT_EQ(fiche.GetAttribute(QStringLiteral("status")), QStringLiteral("201"));
    // A form keeps its answer in an attribute, cut at 256 characters, whereas the island's element
    // holds 1024.
    EXPECT_EQ(fiche.GetAttribute(QStringLiteral("response")), QString::fromLatin1(longue.left(256)));
}

TEST_F(MessageHtmlTest, UnFormulaireSansActionNEnvoieRien)
{
    auto m = fenetre(page(QStringLiteral("fiche.htm"), PageFiche));
    Element fiche = m->page.Trouve(QStringLiteral("fiche"));
    // Traces of an earlier post are planted so that the reset can be seen.
    fiche.SetAttribute(QStringLiteral("status"), QStringLiteral("200"));
    fiche.SetAttribute(QStringLiteral("response"), QStringLiteral("ancienne"));
    // With no address to post to, the form sends nothing but has its status set to 0 and its
    // response emptied. The next link aims at a paragraph, which cannot be posted.
    m->Navigue(QStringLiteral("ACTION:POSTREQUEST/fiche"));
    m->Navigue(QStringLiteral("ACTION:POSTREQUEST/salut"));
    EXPECT_TRUE(serveur.requetes().isEmpty());
    EXPECT_EQ(fiche.GetAttribute(QStringLiteral("status")), QStringLiteral("0"));
    EXPECT_EQ(fiche.GetAttribute(QStringLiteral("response")), QString());
}

TEST_F(MessageHtmlTest, SendHttpRequestPosteLesChampsEtAttendAuPlusLeDelai)
{
    // No character set is announced, and the byte E9 is read as é.
    serveur.reponds(200, "r\xE9ponse");
    // Dim v(5) makes six elements, 0 to 5, which are three pairs of name and value. The number 1
    // is turned into text.
    EXPECT_EQ(r(QStringLiteral("Dim v(5)\nv(0) = \"a\": v(1) = 1: v(2) = \"b\": v(3) = \"x y\": v(4) = \"c\": v(5) = \"&\"\n"
                               "r = SendHttpRequest(\"%1\", v) & \"/\" & HTTPStatus")
                    .arg(serveur.adresse(QStringLiteral("/envoi")))),
        QStringLiteral("réponse/200"));
    ASSERT_EQ(serveur.requetes().size(), 1);
    EXPECT_EQ(serveur.requetes().at(0).corps, "a=1&b=x+y&c=%26");
    EXPECT_EQ(serveur.requetes().at(0).methode, "POST");
    serveur.reponds(404, "absent", "text/plain; charset=UTF-8");
    // An error status still delivers its body. Data that is not an array, such as this text, posts
    // an empty body.
    EXPECT_EQ(r(QStringLiteral("r = SendHttpRequest(\"%1\", \"rien\") & \"/\" & HTTPStatus").arg(serveur.adresse())), QStringLiteral("absent/404"));
    EXPECT_EQ(serveur.requetes().at(1).corps, QByteArray());
    // A server that never answers: Empty and 0 once the delay is over, and the next request works.
    serveur.muet(true);
    EXPECT_EQ(r(QStringLiteral("r = IsEmpty(SendHttpRequest(\"%1\", \"\")) & \"/\" & HTTPStatus").arg(serveur.adresse())), QStringLiteral("Vrai/0"));
    serveur.muet(false);
    serveur.reponds(200, "encore");
    EXPECT_EQ(r(QStringLiteral("r = SendHttpRequest(\"%1\", \"\") & HTTPStatus").arg(serveur.adresse())), QStringLiteral("encore200"));
    // An address that is not a web address is not fetched, and HTTPStatus goes back to 0 instead
    // of keeping the 200 of the request before.
    EXPECT_EQ(r(QStringLiteral("r = IsEmpty(SendHttpRequest(\"file:///etc/passwd\", \"\")) & HTTPStatus")), QStringLiteral("Vrai0"));
}

TEST_F(MessageHtmlTest, LaNavigationVerrouilleeGardeLaPage)
{
    const QString adresse = page(QStringLiteral("verrou.htm"), "<html><body><a name=\"bas\"></a></body></html>");
    const QString autre = page(QStringLiteral("autre.htm"), "<html><body>autre</body></html>");
    serveur.reponds(200, "<html><body>ailleurs</body></html>");
    auto m = fenetre(adresse);
    m->Navigue(QStringLiteral("ACTION:LOCKNAV"));
    EXPECT_TRUE(m->NavigationBloquee);
    m->Navigue(serveur.adresse());
    m->Navigue(QStringLiteral("autre.htm"));
    EXPECT_EQ(m->page.adresse, adresse);
    // The lock acts before anything is sent: the page stayed and the server saw no request either.
    EXPECT_TRUE(serveur.requetes().isEmpty());
    // An anchor only scrolls the current page, so the lock lets it through.
    m->Navigue(QStringLiteral("#bas"));
    EXPECT_EQ(vue.ancres, QStringList { QStringLiteral("bas") });
    // A mail link goes to the desktop and leaves the page in place, so it also works under the
    // lock.
    m->Navigue(QStringLiteral("mailto:jeanne@brennac.fr"));
    EXPECT_EQ(ecran.fichiersOuverts(), QStringList { QStringLiteral("mailto:jeanne@brennac.fr") });
    m->Navigue(QStringLiteral("ACTION:UNLOCKNAV"));
    // A relative link is resolved against the address of the current page.
    m->Navigue(QStringLiteral("autre.htm"));
    EXPECT_EQ(m->page.adresse, autre);
    m->Navigue(serveur.adresse());
    EXPECT_EQ(m->page.adresse, serveur.adresse());
    EXPECT_EQ(m->page.document.Root().Text(), QStringLiteral("ailleurs"));
    // A link of its own window goes to the desktop's browser, web addresses only.
    m->Navigue(QStringLiteral("http://brennac.fr/"), true);
    m->Navigue(QStringLiteral("file:///etc/passwd"), true);
    // The two are the mail link and the web address. The file address was dropped.
    EXPECT_EQ(ecran.fichiersOuverts().size(), 2);
    EXPECT_EQ(m->page.adresse, serveur.adresse());
}

TEST_F(MessageHtmlTest, ShowHtmlMessageAttendLaFermetureEtLActionDeChargementSuitChaquePage)
{
    const QString p1 = page(QStringLiteral("p1.htm"), "<html><body><a href=\"p2.htm\">suite</a></body></html>");
    page(QStringLiteral("p2.htm"), "<html><body>fin</body></html>");
    QStringList vus;
    // This function plays the modal window: it runs inside ShowHTMLMessage, and the script goes on
    // once it returns.
    ecran.quandOuverture(QStringLiteral("FrmDclMessage"), [&](core::LogiqueFenetre& l, core::ModeOuverture mode) {
        auto& m = dynamic_cast<MessageHtml&>(l);
        EXPECT_EQ(mode, core::OuvertureModale);
        vus << m.Titre << QString::number(m.LargeurPixels) << QString::number(m.HauteurPixels);
        // Loads the first page, which the logic does not do by itself when it is opened.
        m.Demarre();
        m.Navigue(QStringLiteral("p2.htm"));
        // An action run from the window finds it, nested in the opening action's scope.
        m.Navigue(QStringLiteral("ACTION:Envoi"));
        vus << r(QStringLiteral("r = GetHTMLDocument.URL"));
        return true;
    });
    // SetUp has already defined T1 and its actions, so they are cleared before the trigger is
    // defined again.
    ViderActions();
    // The second statement runs after the window has closed, and FIN tells whether its variable
    // has gone from the context by then.
    DefinitDeclencheur(QStringLiteral("T1"), QString(),
        QStringLiteral("ShowHTMLMessage \"Bonjour\", \"%1\", 300, 200, \"Envoi\"\nPropSet \"FIN\", IsEmpty(Ctx.GetVar(\"_htmlwin\"))").arg(p1));
    AjouteAction(QStringLiteral("PropSet \"VU\", PropGet(\"VU\") & \"2\""), QStringLiteral("Envoi"));
    DeclencheEvenement(QStringLiteral("1"));
    EXPECT_EQ(ErreurCourante().numero, 0) << ErreurCourante().description.toStdString();
    EXPECT_EQ(vus.mid(0, 3), QStringList({ QStringLiteral("Bonjour"), QStringLiteral("300"), QStringLiteral("200") }));
    EXPECT_TRUE(vus.value(3).endsWith(QLatin1String("/p2.htm")));
    // The loading action ran for p1 and for p2, and the link ran it once more, hence three times
    // 2.
    EXPECT_EQ(vu(), QStringLiteral("222"));
    EXPECT_EQ(r(QStringLiteral("r = PropGet(\"FIN\")")), QStringLiteral("Vrai"));
}

TEST_F(MessageHtmlTest, UneFenetreOuverteParUneConditionNEstPasRetenue)
{
    // Starts as true so that the check below also fails if the window was never opened.
    bool trouvee = true;
    ecran.quandOuverture(QStringLiteral("FrmDclMessage"), [&](core::LogiqueFenetre&, core::ModeOuverture) {
        trouvee = HoteScript()->FenetreMessage() != nullptr;
        return true;
    });
    // The script runs directly, not as an action of a trigger, and the window is then not recorded
    // where the host could find it.
    r(QStringLiteral("ShowHTMLMessage \"T\", \"about:blank\", 10, 10"));
    EXPECT_FALSE(trouvee);
    EXPECT_EQ(r(QStringLiteral("r = GetHTMLDocument Is Nothing")), QStringLiteral("Vrai"));
}

TEST_F(MessageHtmlTest, UnePageIlliseibleOuTropGrandeDonneUnMessage)
{
    auto m = fenetre(page(QStringLiteral("absente.htm"), "x"));
    // The file loaded above does exist despite its name, and this one does not. The failure is
    // shown as a page of its own, not raised as an error.
    m->Navigue(QStringLiteral("nulle-part.htm"));
    EXPECT_TRUE(m->page.document.Root().Text().contains(QStringLiteral("ne peut pas être affichée"))) << m->page.document.Html().toStdString();
    QByteArray profonde;
    // 300 nested elements go beyond the 256 that the message mentions.
    for (int i = 0; i < 300; ++i)
        profonde += "<div>";
    m->Navigue(page(QStringLiteral("profonde.htm"), profonde));
    EXPECT_TRUE(m->page.document.Root().Text().contains(QStringLiteral("imbrique plus de 256"))) << m->page.document.Html().toStdString();
    // 1024 * 1024 + 1 is 1048577 bytes, one more than 1 MB.
    m->Navigue(page(QStringLiteral("grande.htm"), QByteArray(1024 * 1024 + 1, 'a')));
    EXPECT_TRUE(m->page.document.Root().Text().contains(QStringLiteral("dépasse"))) << m->page.document.Html().toStdString();
}

} // namespace
} // namespace declencheurs::test
