// The HTML message window's logic (messagehtml.h).

#include "triggers/messagehtml.h"

#include "platform/codepage/codepage.h"
#include "platform/vb/erreur.h"
#include "platform/vb/numeroserreur.h"
#include "platform/win/chemins.h"
#include "session/ressource.h"
#include "triggers/declencheurs.h"
#include "triggers/hote.h"

#include <QDir>
#include <QFileInfo>

namespace declencheurs {

VueMessage::~VueMessage() = default;

namespace {

    // The most a post keeps of the answer: in a data island's `response`, in a form's attribute.
    constexpr qsizetype ReponseMaxIlot = 1024;
    constexpr qsizetype ReponseMaxFormulaire = 256;
    // Also stands for "no real page": it gives no base for relative addresses, and pageChargee
    // does not count it as a loaded document.
    const QString AdresseVide = QStringLiteral("about:blank");

    // Tag names are compared without regard to case, and a null element matches no tag, so callers
    // may pass the result of a failed search.
    bool estBalise(const qorxml::Element& e, const char* nom)
    {
        return e && e.Name().compare(QLatin1String(nom), Qt::CaseInsensitive) == 0;
    }

    bool estChamp(const qorxml::Element& e)
    {
        return estBalise(e, "input") || estBalise(e, "select") || estBalise(e, "textarea") || estBalise(e, "button");
    }

    QString typeChamp(const qorxml::Element& e)
    {
        return e.GetAttribute(QStringLiteral("type")).toLower();
    }

    bool estCase(const qorxml::Element& e)
    {
        const QString t = typeChamp(e);
        return estBalise(e, "input") && (t == QLatin1String("checkbox") || t == QLatin1String("radio"));
    }

    // The descendants of an element, in document order, walked without recursion.
    QList<qorxml::Element> descendants(const qorxml::Element& racine)
    {
        QList<qorxml::Element> r;
        QList<qorxml::Element> pile;
        for (const qorxml::Element& c : racine.Children())
            pile.prepend(c);
        // A stack holding the children in reverse order pops them in document order.
        while (!pile.isEmpty()) {
            // Example: for children A (holding A1 and A2) and B, the stack starts as B, A. Popping
            // A pushes A2 then A1, so the result is A, A1, A2, B.
            const qorxml::Element e = pile.takeLast();
            r << e;
            const QList<qorxml::Element> enfants = e.Children();
            for (qsizetype i = enfants.size() - 1; i >= 0; --i)
                pile << enfants.at(i);
        }
        return r;
    }

    QString pageMessage(const QString& adresse, const QString& erreur)
    {
        // The two texts are given to a single arg() call, which replaces both markers in one pass:
        // a "%2" inside the address is not taken for the second marker.
        return QStringLiteral("<html><body><p>La page « %1 » ne peut pas être affichée.</p><p>%2</p></body></html>")
            .arg(qorxml::TexteXml(adresse), qorxml::TexteXml(erreur));
    }

    // An address as a URL: relative ones against the page shown, Linux and Windows paths as files.
    QUrl resoutAdresse(const QString& adresse, const QString& base)
    {
        // A double slash is left out because "//host/page" names a host, not a file; it is
        // resolved further down with the scheme of the page shown.
        if (adresse.startsWith(u'/') && !adresse.startsWith(QLatin1String("//"))) return QUrl::fromLocalFile(adresse);
        // Must come before QUrl sees the text, which would read the drive letter as a scheme.
        if (adresse.size() > 2 && adresse.at(1) == u':' && adresse.at(2) == u'\\') return QUrl::fromLocalFile(win::cheminLinux(adresse));
        const QUrl url(adresse);
        // With the blank page there is nothing to resolve against, so a relative address is
        // returned as it is. Otherwise "c.htm" on a page ending in /a/b.htm becomes /a/c.htm.
        if (!url.isRelative() || base == AdresseVide) return url;
        return QUrl(base).resolved(url);
    }

    // Resolves links and ".." and gives an empty text when the path does not exist; PageDuPaquet
    // tests for that.
    QString cheminCanonique(const QString& chemin)
    {
        return QFileInfo(chemin).canonicalFilePath();
    }

} // namespace

// ---------------------------------------------------------------- the page and its elements

qorxml::Element PageHtml::Trouve(const QString& nomOuId) const
{
    // An empty name finds nothing; without this test it could match an element that merely has an
    // empty id or name.
    if (nomOuId.isEmpty()) return {};
    // The first match in document order wins, whether by id or by name, and the root element
    // itself can be found.
    for (const qorxml::Element& e : Elements())
        if (e.GetAttribute(QStringLiteral("id")) == nomOuId || e.GetAttribute(QStringLiteral("name")) == nomOuId) return e;
    return {};
}

// An empty tag name returns the root and all its descendants. The list is built afresh at each
// call, so it does not follow later changes to the page.
QList<qorxml::Element> PageHtml::Elements(const QString& balise) const
{
    const qorxml::Element racine = document.Root();
    if (!racine) return {};
    QList<qorxml::Element> tous { racine };
    tous += descendants(racine);
    if (balise.isEmpty()) return tous;
    QList<qorxml::Element> r;
    for (const qorxml::Element& e : tous)
        if (e.Name().compare(balise, Qt::CaseInsensitive) == 0) r << e;
    return r;
}

bool EstFormulaire(const qorxml::Element& e)
{
    return estBalise(e, "form");
}

bool EstIlot(const qorxml::Element& e)
{
    return estBalise(e, "xml");
}

// Accepts elements other than forms, at any depth of nesting. A null element gives an empty list,
// which DefinitCoche counts on for a radio button outside a form.
QList<qorxml::Element> ChampsFormulaire(const qorxml::Element& formulaire)
{
    QList<qorxml::Element> r;
    if (!formulaire) return r;
    for (const qorxml::Element& e : descendants(formulaire))
        if (estChamp(e)) r << e;
    return r;
}

qorxml::Element RacineIlot(const qorxml::Element& ilot)
{
    return ilot ? ilot.FirstChild() : qorxml::Element();
}

// The reading half of DefinitValeur: both must agree on where each kind of field keeps its value,
// or a value written could not be read back.
QString ValeurElement(const qorxml::Element& e)
{
    if (!e) return {};
    if (estBalise(e, "textarea")) return e.Text();
    if (estBalise(e, "select")) {
        const QList<qorxml::Element> options = e.Children(QStringLiteral("option"));
        // The first option is the default when none is marked. The loop does not stop at a match,
        // so with several marked options the last one wins.
        qorxml::Element choisie = options.isEmpty() ? qorxml::Element() : options.first();
        for (const qorxml::Element& o : options)
            if (o.HasAttribute(QStringLiteral("selected"))) choisie = o;
        if (!choisie) return {};
        // An option without a value attribute stands for its own trimmed text; an empty value
        // attribute counts as a value and is returned empty.
        return choisie.HasAttribute(QStringLiteral("value")) ? choisie.GetAttribute(QStringLiteral("value")) : choisie.Text().trimmed();
    }
    // HTML gives a checkbox or radio button without a value attribute the value "on".
    if (estCase(e) && !e.HasAttribute(QStringLiteral("value"))) return QStringLiteral("on");
    return e.GetAttribute(QStringLiteral("value"));
}

// On a list, marks the options whose value equals the text and unmarks the others. If none
// matches, no option stays marked and ValeurElement falls back to the first: with options 1 and 2,
// writing "3" reads back as "1".
void DefinitValeur(qorxml::Element e, const QString& valeur)
{
    if (!e) return;
    if (estBalise(e, "textarea")) {
        e.SetText(valeur);
        return;
    }
    if (estBalise(e, "select")) {
        for (qorxml::Element o : e.Children(QStringLiteral("option"))) {
            // The same rule as in ValeurElement; change the two together.
            const QString v = o.HasAttribute(QStringLiteral("value")) ? o.GetAttribute(QStringLiteral("value")) : o.Text().trimmed();
            if (v == valeur) o.SetAttribute(QStringLiteral("selected"), QStringLiteral("selected"));
            else o.RemoveAttribute(QStringLiteral("selected"));
        }
        return;
    }
    e.SetAttribute(QStringLiteral("value"), valeur);
}

// The presence of the attribute decides, not its text: checked="false" is still checked, as in
// HTML.
bool EstCoche(const qorxml::Element& e)
{
    return e && e.HasAttribute(QStringLiteral("checked"));
}

// Unchecking removes the attribute, since an empty one would still count as checked. Checking a
// radio button first unchecks those of the same name in the same form, so that one remains.
void DefinitCoche(qorxml::Element e, bool coche)
{
    if (!e) return;
    if (!coche) {
        e.RemoveAttribute(QStringLiteral("checked"));
        return;
    }
    if (typeChamp(e) == QLatin1String("radio")) {
        // Climbs to the enclosing form. If there is none, `formulaire` ends up null, the loop
        // below has no fields, and other radio buttons are left alone.
        qorxml::Element formulaire = e.Parent();
        while (formulaire && !EstFormulaire(formulaire))
            formulaire = formulaire.Parent();
        const QString nom = e.GetAttribute(QStringLiteral("name"));
        for (qorxml::Element autre : ChampsFormulaire(formulaire))
            if (autre != e && typeChamp(autre) == QLatin1String("radio") && autre.GetAttribute(QStringLiteral("name")) == nom)
                autre.RemoveAttribute(QStringLiteral("checked"));
    }
    e.SetAttribute(QStringLiteral("checked"), QStringLiteral("checked"));
}

// ---------------------------------------------------------------- the window's logic

void MessageHtml::Demarre()
{
    // Both flags are reset before navigating because Navigue hands them to NavigationRefusee;
    // values left from an earlier page would weigh on the first address.
    DocumentCharge = false;
    NavigationBloquee = false;
    Navigue(AdresseInitiale);
}

// Takes an address through a fixed order: command link, refusal, new window, special schemes, jump
// within the page, and at last a real load. Each step returns when it has dealt with the address.
// A closed window ignores the call.
void MessageHtml::Navigue(const QString& adresse, bool nouvelleFenetre)
{
    if (Fermee) return;
    // Command links come before the refusal test, so they run whatever NavigationBloquee holds;
    // the command that lifts the block depends on this.
    if (const std::optional<CommandeLien> commande = AnalyseLien(adresse)) {
        ExecuteLien(*commande);
        return;
    }
    // Resolved before the tests below, so that they judge the complete address and not a relative
    // fragment of it.
    const QUrl url = resoutAdresse(adresse, page.adresse);
    const QString complete = url.toString();
    if (NavigationRefusee(complete, DocumentCharge, NavigationBloquee, page.adresse)) return;
    const QString schema = url.scheme().toLower();
    if (nouvelleFenetre) {
        // A new window of its own is the desktop's browser, for web addresses only.
        if (web::EstAdresseWeb(url)) core::ecran().OuvreAdresse(complete);
        return;
    }
    if (schema == QLatin1String("mailto")) {
        core::ecran().OuvreAdresse(complete);
        return;
    }
    if (schema == QLatin1String("javascript")) return;
    if (schema == QLatin1String("about")) {
        // Shown directly, without pageChargee: DocumentCharge keeps its value and the loading
        // action does not run.
        MontrePage(AdresseVide, {}, QStringLiteral("UTF-8"));
        return;
    }
    const QUrl courante(page.adresse);
    // A link to another place in the page shown, such as from a.htm#x to a.htm#y, only scrolls.
    // Loading it again would replace the page and lose the values filled in since.
    if (url.hasFragment() && page.adresse != AdresseVide
        && url.adjusted(QUrl::RemoveFragment) == courante.adjusted(QUrl::RemoveFragment)) {
        if (m_vue) m_vue->Defile(url.fragment());
        return;
    }
    chargeAdresse(url, nullptr);
}

// The form's counterpart of Navigue, with the same order: a command in `action` runs first, then
// the refusal test, then the load. A form without `action` is sent to the address of its own page.
void MessageHtml::Soumet(const qorxml::Element& formulaire)
{
    if (Fermee || !formulaire) return;
    const QString action = formulaire.GetAttribute(QStringLiteral("action"));
    if (const std::optional<CommandeLien> commande = AnalyseLien(action)) {
        ExecuteLien(*commande);
        return;
    }
    const QUrl url = resoutAdresse(action.isEmpty() ? page.adresse : action, page.adresse);
    if (NavigationRefusee(url.toString(), DocumentCharge, NavigationBloquee, page.adresse)) return;
    // The encoded fields serve either as the POST body or as the query below. FormToVars gives
    // nothing for a form without fields, which becomes an empty body here.
    const QByteArray corps = codepage::toCp1252(CorpsFormulaire(FormToVars(formulaire).value_or(ChampsWeb {})));
    const bool poste = formulaire.GetAttribute(QStringLiteral("method")).compare(QLatin1String("post"), Qt::CaseInsensitive) == 0;
    // A POST makes sense for a web address only; for a file, the code goes on to a plain read
    // without the fields.
    if (poste && web::EstAdresseWeb(url)) {
        chargeAdresse(url, &corps);
        return;
    }
    QUrl avecDonnees = url;
    // setQuery replaces any query the action already carries, so it is left alone when there are
    // no fields. Latin-1 turns each byte into one character, keeping the encoded body as it is.
    if (!corps.isEmpty() && web::EstAdresseWeb(url)) avecDonnees.setQuery(QString::fromLatin1(corps), QUrl::StrictMode);
    chargeAdresse(avecDonnees, nullptr);
}

// A null body means a plain read, anything else a POST, even an empty one. The page is recorded
// under the address requested, which later serves as the base for relative links and for
// PageDuPaquet. pageChargee follows in both cases, so an error page also counts as loaded.
void MessageHtml::chargeAdresse(const QUrl& url, const QByteArray* corpsPost)
{
    const web::ReponseHttp r = corpsPost ? web::Poste(url, *corpsPost, limites) : web::LitAdresse(url, limites);
    if (r.recue) MontrePage(url.toString(), r.corps, r.charset);
    else montreErreur(url.toString(), r.erreur);
    pageChargee();
}

void MessageHtml::MontrePage(const QString& adresse, const QByteArray& octets, const QString& charset)
{
    try {
        // Parsed into a separate page first: if LoadHtml raises an error, `page` is not left half
        // filled, and the error page takes its place.
        PageHtml nouvelle;
        nouvelle.adresse = adresse;
        nouvelle.document.LoadHtml(octets, charset);
        page = nouvelle;
        Modifie();
    } catch (const vb::Erreur& e) {
        montreErreur(adresse, e.description());
    }
}

void MessageHtml::montreErreur(const QString& adresse, const QString& erreur)
{
    page = PageHtml {};
    // The error page keeps the address that failed, so relative links and the document's URL
    // member still refer to it.
    page.adresse = adresse;
    page.document.LoadHtml(pageMessage(adresse, erreur).toUtf8(), QStringLiteral("UTF-8"));
    Modifie();
}

// DocumentCharge is set before the loading action runs, so a navigation started by that action is
// judged with the page already loaded. A script error in the action is dropped and the page stays
// on display.
void MessageHtml::pageChargee()
{
    if (page.adresse == AdresseVide || Fermee) return;
    DocumentCharge = true;
    if (ActionChargement.isEmpty()) return;
    try {
        DeclencheEvenement(ActionChargement);
    } catch (const vb::Erreur&) {
    }
}

void MessageHtml::Ferme()
{
    if (Fermee) return;
    // Set before the view is told, so that a view calling back into Ferme returns at once and is
    // not closed twice.
    Fermee = true;
    if (m_vue) m_vue->Ferme();
}

// To be called after any change to `page`, as this is how the view learns of it. Without a view
// the change stays in the document only.
void MessageHtml::Modifie()
{
    if (m_vue) m_vue->PageModifiee();
}

// Decides whether the page may use `info` attributes and commands other than closing. It needs an
// open resource and a local file below the trigger folder, compared once links are resolved, so a
// link inside the folder that leads outside does not count.
bool MessageHtml::PageDuPaquet() const
{
    const QUrl url(page.adresse);
    if (!url.isLocalFile() || !session::RessourceOuverte()) return false;
    const QString dossier = cheminCanonique(win::cheminLinux(DossierDeclencheurs()));
    const QString fichier = cheminCanonique(url.toLocalFile());
    // The two empty tests matter: with a missing folder the prefix would be "/" alone and match
    // any absolute path. The added slash keeps a neighbour out, for example "declencheurs2" beside
    // "declencheurs".
    return !dossier.isEmpty() && !fichier.isEmpty() && fichier.startsWith(dossier + u'/');
}

// Runs a command link. Closing is accepted from any page, as a message from elsewhere must still
// be dismissible. A script error ends the command without a message, leaving whatever it had
// already done.
void MessageHtml::ExecuteLien(const CommandeLien& commande)
{
    try {
        if (commande.genre == CommandeLien::Fermer) {
            Ferme();
            return;
        }
        // The other commands belong to the package's own pages.
        if (!PageDuPaquet()) return;
        switch (commande.genre) {
        case CommandeLien::RemplirFormulaires:
            FillHTMLForms();
            break;
        case CommandeLien::Bloquer:
            NavigationBloquee = true;
            break;
        case CommandeLien::Debloquer:
            NavigationBloquee = false;
            break;
        case CommandeLien::Action:
            DeclencheEvenement(commande.reference);
            break;
        case CommandeLien::Poster:
            PosteElement(commande.reference);
            break;
        case CommandeLien::RemplirFormulaire:
            // A name that matches nothing gives a null element, which the filling methods ignore.
            FillHTMLForm(page.Trouve(commande.reference));
            break;
        case CommandeLien::RemplirBalise:
            FillHTMLTag(page.Trouve(commande.reference), commande.attribut, commande.cle);
            break;
        default:
            break;
        }
    } catch (const vb::Erreur&) {
    }
}

// ---------------------------------------------------------------- filling and posting

QString MessageHtml::infoDe(const QString& cle) const
{
    // An empty key gives an empty text without asking the host. An element with info="" is
    // therefore cleared, not skipped.
    return cle.isEmpty() ? QString() : HoteScript()->GetInfo(cle);
}

namespace {

    // The key a value comes from: the one given, else the element's `info` attribute on a page of
    // the package; nothing when the element is to be left as it is.
    std::optional<QString> cleDe(const qorxml::Element& e, const QString& cle, bool pageDuPaquet)
    {
        // A key given by the caller holds on any page; only the attribute depends on where the
        // page comes from. An empty optional means "leave alone", while an empty text means
        // "clear".
        if (!cle.isEmpty()) return cle;
        if (!e.HasAttribute(QStringLiteral("info"))) return std::nullopt;
        if (!pageDuPaquet) return std::nullopt;
        return e.GetAttribute(QStringLiteral("info"));
    }

} // namespace

// Fields without an `info` attribute keep their values. PageDuPaquet is asked once before the loop
// because it goes to the file system.
void MessageHtml::FillHTMLForm(const qorxml::Element& formulaire)
{
    if (!formulaire) return;
    const bool paquet = PageDuPaquet();
    for (const qorxml::Element& champ : ChampsFormulaire(formulaire))
        if (const std::optional<QString> cle = cleDe(champ, {}, paquet)) DefinitValeur(champ, infoDe(*cle));
    Modifie();
}

void MessageHtml::FillHTMLForms()
{
    for (const qorxml::Element& f : page.Elements(QStringLiteral("form")))
        FillHTMLForm(f);
}

// `attribut` has two meanings. In a data island it is the name of the child to fill, or empty for
// all the children; on any other element it is the attribute to set, or empty for the element's
// text.
void MessageHtml::FillHTMLTag(qorxml::Element e, const QString& attribut, const QString& cle)
{
    if (!e) return;
    const bool paquet = PageDuPaquet();
    if (EstIlot(e)) {
        const qorxml::Element racine = RacineIlot(e);
        if (!racine) return;
        for (qorxml::Element enfant : racine.Children()) {
            // The child is found by comparing its name: no expression is built from a page's value.
            if (!attribut.isEmpty() && enfant.GetAttribute(QStringLiteral("name"), QStringLiteral("\x01")) != attribut) continue;
            if (const std::optional<QString> c = cleDe(enfant, cle, paquet)) enfant.SetText(infoDe(*c));
            // With a name given, only the first child bearing it is filled, even if that child had
            // no key and was left as it was.
            if (!attribut.isEmpty()) break;
        }
        Modifie();
        return;
    }
    // Unlike a child of an island, an element with neither a key nor an `info` attribute goes on
    // with an empty key, and so receives an empty text.
    QString c = cle;
    if (c.isEmpty() && e.HasAttribute(QStringLiteral("info"))) {
        if (!paquet) return;
        c = e.GetAttribute(QStringLiteral("info"));
    }
    const QString texte = infoDe(c);
    // VALUE goes through DefinitValeur because a text area or a list does not keep its value in an
    // attribute of that name.
    if (attribut.isEmpty()) e.SetText(texte);
    else if (attribut.compare(QLatin1String("VALUE"), Qt::CaseInsensitive) == 0) DefinitValeur(e, texte);
    else e.SetAttribute(attribut, texte);
    Modifie();
}

// Collects name and value pairs in document order, from a form's fields or from the named `item`
// children of an island's root. Any other element, or one without such entries, gives nothing
// rather than an empty list: Soumet turns that into an empty body, while PosteElement passes it on
// as "no fields".
std::optional<ChampsWeb> MessageHtml::FormToVars(const qorxml::Element& e) const
{
    ChampsWeb champs;
    if (EstFormulaire(e)) {
        for (const qorxml::Element& champ : ChampsFormulaire(e))
            champs.append({ champ.GetAttribute(QStringLiteral("name")), ValeurElement(champ) });
    } else if (EstIlot(e)) {
        const qorxml::Element racine = RacineIlot(e);
        for (const qorxml::Element& item :
            racine ? racine.Children(QStringLiteral("item")) : QList<qorxml::Element> {})
            if (item.HasAttribute(QStringLiteral("name"))) champs.append({ item.GetAttribute(QStringLiteral("name")), item.Text() });
    }
    if (champs.isEmpty()) return std::nullopt;
    return champs;
}

// Posts a form or a data island and writes the outcome back into the page as a status and a
// response. The status goes to "0" and the view is refreshed before the request, so an earlier
// result is not taken for the new one; it stays "0" if there is no address or no answer.
void MessageHtml::PosteElement(const QString& nomOuId)
{
    qorxml::Element e = page.Trouve(nomOuId);
    if (!e) return;
    QString adresse;
    qorxml::Element racine;
    if (EstIlot(e)) {
        // The address and the status belong to the island's root element, not to the xml tag
        // around it.
        racine = RacineIlot(e);
        if (!racine) return;
        adresse = racine.GetAttribute(QStringLiteral("url"));
        racine.SetAttribute(QStringLiteral("status"), QStringLiteral("0"));
    } else if (EstFormulaire(e)) {
        adresse = e.GetAttribute(QStringLiteral("action"));
        e.SetAttribute(QStringLiteral("status"), QStringLiteral("0"));
        e.SetAttribute(QStringLiteral("response"), QString());
    } else {
        return;
    }
    Modifie();
    if (adresse.isEmpty()) return;
    const QUrl url = resoutAdresse(adresse, page.adresse);
    DclClsScriptHost& hote = *HoteScript();
    const QString reponse = hote.SendHttpRequest(url.toString(), FormToVars(e)).value_or(QString()).left(ReponseMaxIlot);
    // Read straight after the request, because the host keeps the status of its last request only
    // and any other would replace it.
    const QString statut = QString::number(hote.HTTPStatus());
    if (racine) {
        // An existing `response` child is used again, so a second post overwrites the first answer
        // and does not add another child.
        qorxml::Element champ = racine.FirstChild(QStringLiteral("response"));
        if (!champ) champ = racine.AppendChild(QStringLiteral("response"));
        racine.SetAttribute(QStringLiteral("status"), statut);
        champ.SetText(reponse);
    } else {
        e.SetAttribute(QStringLiteral("status"), statut);
        // The answer was already cut to 1024 characters above; an attribute keeps only the first
        // 256 of them.
        e.SetAttribute(QStringLiteral("response"), reponse.left(ReponseMaxFormulaire));
    }
    Modifie();
}

// ---------------------------------------------------------------- script objects

namespace {

    // Each member calls this before reading its arguments, since texteArgument and args.at() need
    // the index to exist.
    void arguments(const QList<vbscript::Valeur>& args, int minimum, int maximum)
    {
        if (args.size() < minimum || args.size() > maximum) vb::leveErreur(vb::ErrNombreArguments);
    }

    // Objects and arrays raise a type mismatch, and Null becomes an empty text instead of making
    // CStr fail.
    QString texteArgument(const QList<vbscript::Valeur>& args, int i)
    {
        if (args.at(i).estObjet || args.at(i).tableau) vb::leveErreur(vb::ErrTypeIncompatible);
        return vb::IsNull(args.at(i).v) ? QString() : vb::CStr(args.at(i).v);
    }

    class ObjetElement;

    // Declared ahead because Collection returns element objects, while ObjetElement in turn
    // returns collections.
    vbscript::Valeur objetElement(const std::shared_ptr<MessageHtml>& m, const qorxml::Element& e);

    // A fixed list of elements for scripts: it is taken when the collection is made and does not
    // follow later changes to the page. It shares ownership of the message, which therefore lives
    // as long as a script holds the collection. Member names are compared in capitals.
    class Collection : public vbscript::ObjetScript
    {
    public:
        Collection(std::shared_ptr<MessageHtml> m, QList<qorxml::Element> elements)
            : m_message(std::move(m))
            , m_elements(std::move(elements))
        {
        }
        QString Nom() const override { return QStringLiteral("DispHTMLElementCollection"); }
        vbscript::Valeur Appelle(const QString& membre, QList<vbscript::Valeur>& args) override
        {
            if (membre == QLatin1String("LENGTH")) {
                arguments(args, 0, 0);
                return vb::Variant(static_cast<qint32>(m_elements.size()));
            }
            // An empty member name is the default member, so c(0) and c.Item(0) are the same call.
            if (membre == QLatin1String("ITEM") || membre.isEmpty()) {
                arguments(args, 1, 1);
                const vb::Variant& cle = args.at(0).v;
                // The type of the key chooses the search: the text "0" is looked for as an id or a
                // name, while the number 0 is the first element.
                if (cle.isString()) {
                    for (const qorxml::Element& e : m_elements)
                        if (e.GetAttribute(QStringLiteral("id")) == cle.texteBrut() || e.GetAttribute(QStringLiteral("name")) == cle.texteBrut())
                            return objetElement(m_message, e);
                    return vbscript::Valeur::depuisObjet(nullptr);
                }
                const qint64 i = vb::CLng(cle);
                // Indexes start at 0, and one out of range gives Nothing, not an error.
                return i >= 0 && i < m_elements.size() ? objetElement(m_message, m_elements.at(i))
                                                       : vbscript::Valeur::depuisObjet(nullptr);
            }
            vb::leveErreur(vb::ErrMethodeNonGeree);
        }
        QList<vbscript::Valeur> Elements() override
        {
            QList<vbscript::Valeur> r;
            for (const qorxml::Element& e : m_elements)
                r << objetElement(m_message, e);
            return r;
        }

    private:
        std::shared_ptr<MessageHtml> m_message;
        QList<qorxml::Element> m_elements;
    };

    vbscript::Valeur collection(const std::shared_ptr<MessageHtml>& m, QList<qorxml::Element> elements)
    {
        return vbscript::Valeur::depuisObjet(std::make_shared<Collection>(m, std::move(elements)));
    }

    // What a script sees of one element. Each access makes a new object around the element, so two
    // of them may stand for the same one. Changes go through the helper functions above and end
    // with Modifie, which keeps the view in step.
    class ObjetElement : public vbscript::ObjetScript
    {
    public:
        ObjetElement(std::shared_ptr<MessageHtml> m, qorxml::Element e)
            : m_message(std::move(m))
            , m_element(std::move(e))
        {
        }
        const qorxml::Element& element() const { return m_element; }
        QString Nom() const override { return QStringLiteral("HTMLElement"); }

        vbscript::Valeur Appelle(const QString& membre, QList<vbscript::Valeur>& args) override
        {
            const qorxml::Element& e = m_element;
            if (membre == QLatin1String("NAME") || membre == QLatin1String("ID")) {
                arguments(args, 0, 0);
                return vb::Variant(e.GetAttribute(membre.toLower()));
            }
            if (membre == QLatin1String("VALUE")) {
                arguments(args, 0, 0);
                return vb::Variant(ValeurElement(e));
            }
            if (membre == QLatin1String("CHECKED")) {
                arguments(args, 0, 0);
                return vb::Variant(EstCoche(e));
            }
            if (membre == QLatin1String("INNERTEXT") || membre == QLatin1String("TEXT")) {
                arguments(args, 0, 0);
                return vb::Variant(e.Text());
            }
            if (membre == QLatin1String("INNERHTML")) {
                arguments(args, 0, 0);
                return vb::Variant(e.InnerHtml());
            }
            if (membre == QLatin1String("TAGNAME")) {
                arguments(args, 0, 0);
                return vb::Variant(e.Name().toUpper());
            }
            if (membre == QLatin1String("GETATTRIBUTE")) {
                arguments(args, 1, 2);
                const QString nom = texteArgument(args, 0).toLower();
                // Null tells a missing attribute from one that is present but empty.
                return e.HasAttribute(nom) ? vb::Variant(e.GetAttribute(nom)) : vb::Variant(vb::Null);
            }
            if (membre == QLatin1String("SETATTRIBUTE")) {
                // A third argument is accepted and not read.
                arguments(args, 2, 3);
                m_element.SetAttribute(texteArgument(args, 0).toLower(), texteArgument(args, 1));
                m_message->Modifie();
                return {};
            }
            if (membre == QLatin1String("ELEMENTS") || membre == QLatin1String("CHILDNODES")) {
                arguments(args, 0, 0);
                // ELEMENTS gives the input fields at any depth, CHILDNODES the direct children
                // only.
                return collection(m_message, membre == QLatin1String("ELEMENTS") ? ChampsFormulaire(e) : e.Children());
            }
            if (membre == QLatin1String("DOCUMENTELEMENT")) {
                arguments(args, 0, 0);
                const qorxml::Element racine = RacineIlot(e);
                return racine ? objetElement(m_message, racine) : vbscript::Valeur::depuisObjet(nullptr);
            }
            if (membre == QLatin1String("LENGTH")) {
                arguments(args, 0, 0);
                return vb::Variant(static_cast<qint32>(ChampsFormulaire(e).size()));
            }
            if (membre == QLatin1String("ITEM") || membre.isEmpty()) {
                // Hands the call to a temporary collection of the fields, which also checks the
                // argument count; form("name") and form(0) thus follow the rules of Collection.
                Collection champs(m_message, ChampsFormulaire(e));
                return champs.Appelle(QStringLiteral("ITEM"), args);
            }
            vb::leveErreur(vb::ErrMethodeNonGeree);
        }

        // The value is converted to text before the member is looked at, so an object or an array
        // raises a type mismatch for every member, CHECKED included. An unknown member raises its
        // error before Modifie is reached.
        void Affecte(
            const QString& membre, QList<vbscript::Valeur>& args, const vbscript::Valeur& valeur) override
        {
            arguments(args, 0, 0);
            QList<vbscript::Valeur> v { valeur };
            const QString t = texteArgument(v, 0);
            if (membre == QLatin1String("NAME") || membre == QLatin1String("ID")) m_element.SetAttribute(membre.toLower(), t);
            else if (membre == QLatin1String("VALUE")) DefinitValeur(m_element, t);
            else if (membre == QLatin1String("CHECKED")) DefinitCoche(m_element, vb::CBool(valeur.v));
            else if (membre == QLatin1String("INNERTEXT") || membre == QLatin1String("TEXT")) m_element.SetText(t);
            else if (membre == QLatin1String("INNERHTML")) m_element.SetInnerHtml(t);
            else vb::leveErreur(vb::ErrMethodeNonGeree);
            m_message->Modifie();
        }

    private:
        std::shared_ptr<MessageHtml> m_message;
        qorxml::Element m_element;
    };

    vbscript::Valeur objetElement(const std::shared_ptr<MessageHtml>& m, const qorxml::Element& e)
    {
        return vbscript::Valeur::depuisObjet(std::make_shared<ObjetElement>(m, e));
    }

    // Holds the message and not a page, so a script's document object goes on working after a
    // navigation and then shows the new page.
    class ObjetDocumentMessage : public vbscript::ObjetScript
    {
    public:
        explicit ObjetDocumentMessage(std::shared_ptr<MessageHtml> m)
            : m_message(std::move(m))
        {
        }
        QString Nom() const override { return QStringLiteral("HTMLDocument"); }
        vbscript::Valeur Appelle(const QString& membre, QList<vbscript::Valeur>& args) override
        {
            // Fetched again at each call, for that same reason.
            const PageHtml& page = m_message->page;
            if (membre == QLatin1String("GETELEMENTBYID")) {
                arguments(args, 1, 1);
                const QString id = texteArgument(args, 0);
                for (const qorxml::Element& e : page.Elements())
                    if (e.GetAttribute(QStringLiteral("id")) == id) return objetElement(m_message, e);
                return vbscript::Valeur::depuisObjet(nullptr);
            }
            if (membre == QLatin1String("GETELEMENTSBYNAME")) {
                arguments(args, 1, 1);
                const QString nom = texteArgument(args, 0);
                QList<qorxml::Element> r;
                for (const qorxml::Element& e : page.Elements())
                    if (e.GetAttribute(QStringLiteral("name")) == nom) r << e;
                return collection(m_message, r);
            }
            if (membre == QLatin1String("ALL") || membre == QLatin1String("FORMS")) {
                arguments(args, 0, 1);
                vbscript::Valeur c = collection(m_message,
                    page.Elements(membre == QLatin1String("FORMS") ? QStringLiteral("form") : QString()));
                // With an argument, as in forms("f") or all(0), the answer is the element itself,
                // found by the collection's own rules.
                if (args.isEmpty()) return c;
                return c.objet->Appelle(QStringLiteral("ITEM"), args);
            }
            if (membre == QLatin1String("PARENTWINDOW")) {
                arguments(args, 0, 0);
                // The window object is made on demand, and likewise the document in the other
                // direction. Neither keeps the other, so they form no ownership cycle.
                return vbscript::Valeur::depuisObjet(m_message->ObjetFenetre());
            }
            if (membre == QLatin1String("URL") || membre == QLatin1String("LOCATION")) {
                arguments(args, 0, 0);
                return vb::Variant(page.adresse);
            }
            vb::leveErreur(vb::ErrMethodeNonGeree);
        }

    private:
        std::shared_ptr<MessageHtml> m_message;
    };

    class ObjetFenetreMessage : public vbscript::ObjetScript
    {
    public:
        explicit ObjetFenetreMessage(std::shared_ptr<MessageHtml> m)
            : m_message(std::move(m))
        {
        }
        QString Nom() const override { return QStringLiteral("HTMLWindow2"); }
        vbscript::Valeur Appelle(const QString& membre, QList<vbscript::Valeur>& args) override
        {
            if (membre == QLatin1String("LOCATION")) {
                arguments(args, 0, 0);
                return vb::Variant(m_message->page.adresse);
            }
            if (membre == QLatin1String("DOCUMENT")) {
                arguments(args, 0, 0);
                return vbscript::Valeur::depuisObjet(m_message->ObjetDocument());
            }
            if (membre == QLatin1String("CLOSE")) {
                arguments(args, 0, 0);
                m_message->Ferme();
                return {};
            }
            vb::leveErreur(vb::ErrMethodeNonGeree);
        }
        // Only `location` can be assigned. It goes through Navigue, so a script is held to the
        // same commands, refusals and special schemes as a link in the page.
        void Affecte(
            const QString& membre, QList<vbscript::Valeur>& args, const vbscript::Valeur& valeur) override
        {
            arguments(args, 0, 0);
            if (membre != QLatin1String("LOCATION")) vb::leveErreur(vb::ErrMethodeNonGeree);
            QList<vbscript::Valeur> v { valeur };
            m_message->Navigue(texteArgument(v, 0));
        }

    private:
        std::shared_ptr<MessageHtml> m_message;
    };

} // namespace

std::shared_ptr<vbscript::ObjetScript> MessageHtml::ObjetDocument()
{
    // shared_from_this needs the message to be held by a shared_ptr already; a message created on
    // the stack cannot give out script objects.
    return std::make_shared<ObjetDocumentMessage>(shared_from_this());
}

std::shared_ptr<vbscript::ObjetScript> MessageHtml::ObjetFenetre()
{
    return std::make_shared<ObjetFenetreMessage>(shared_from_this());
}

// Lets a script name an element either by the object it got from the page or by an id or name. An
// object of another kind, Nothing, an array or an omitted argument gives a null element, as does
// Null, which becomes an empty name that Trouve refuses.
qorxml::Element MessageHtml::ElementDe(const vbscript::Valeur& v) const
{
    if (v.estObjet) {
        const auto* objet = dynamic_cast<const ObjetElement*>(v.objet.get());
        return objet ? objet->element() : qorxml::Element();
    }
    if (v.tableau || v.manquant) return {};
    return page.Trouve(vb::IsNull(v.v) ? QString() : vb::CStr(v.v));
}

} // namespace declencheurs
