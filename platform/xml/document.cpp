#include "platform/xml/document.h"

#include "platform/vb/erreur.h"
#include "platform/vb/numeroserreur.h"
#include "platform/xml/interne.h"

#include <libxml/HTMLparser.h>
#include <libxml/HTMLtree.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlsave.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <QFile>

#include <algorithm>
#include <vector>

namespace qorxml {

namespace {

    const QByteArray kEncodageNeuf = "windows-1252";

    bool estElement(const xmlNode* n)
    {
        return n && n->type == XML_ELEMENT_NODE;
    }

    QString nomQualifie(const xmlNode* n)
    {
        const QString local = interne::qs(n->name);
        if (n->ns && n->ns->prefix) return interne::qs(n->ns->prefix) + QLatin1Char(':') + local;
        return local;
    }

    // Which elements a name designates: any element for an empty name. Compared in UTF-8, as
    // libxml2 keeps names, so that walking long lists of children costs no conversion.
    class Filtre
    {
    public:
        explicit Filtre(const QString& nom)
            : m_nom(nom.toUtf8())
        {
        }
        bool accepte(const xmlNode* n) const
        {
            if (!estElement(n)) return false;
            if (m_nom.isEmpty()) return true;
            if (n->ns && n->ns->prefix) return nomQualifie(n).toUtf8() == m_nom;
            return xmlStrEqual(n->name, interne::xc(m_nom));
        }

    private:
        QByteArray m_nom;
    };

    QString enTexte(const vb::Variant& valeur)
    {
        return valeur.isNull() || valeur.isEmpty() ? QString() : vb::CStr(valeur);
    }

    bool commencePar(const QString& texte, const char* prefixe)
    {
        return texte.startsWith(QLatin1String(prefixe), Qt::CaseInsensitive);
    }

} // namespace

namespace detail {

    struct DonneesDocument
    {
        xmlDocPtr doc = nullptr;
        // Nodes taken out of the tree: handles may still point at them, so they live as long as
        // the document.
        std::vector<xmlNodePtr> detaches;
        interne::Enveloppe enveloppe;
        bool declarationGeneree = true; // a new document: our own declaration, Windows-1252
        bool indenter = true;
        QByteArray encodageLu; // what libxml2 found when nothing was declared

        DonneesDocument()
        {
            interne::initialise();
            doc = xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0"));
        }
        explicit DonneesDocument(xmlDocPtr lu)
            : doc(lu)
        {
        }
        ~DonneesDocument()
        {
            for (xmlNodePtr n : detaches)
                xmlFreeNode(n);
            xmlFreeDoc(doc);
        }
        DonneesDocument(const DonneesDocument&) = delete;
        DonneesDocument& operator=(const DonneesDocument&) = delete;

        void detache(xmlNodePtr n)
        {
            xmlUnlinkNode(n);
            detaches.push_back(n);
        }

        QByteArray encodage() const
        {
            if (declarationGeneree) return kEncodageNeuf;
            if (!enveloppe.encodage.isEmpty()) return enveloppe.encodage.toLatin1();
            if (!enveloppe.declaration.isEmpty()) return "UTF-8";
            return encodageLu.isEmpty() ? QByteArray("UTF-8") : encodageLu;
        }
    };

} // namespace detail

using detail::DonneesDocument;

namespace {

    // The document or one node written by libxml2 in an encoding, without declaration.
    QByteArray ecrit(const DonneesDocument& d, xmlNodePtr noeud, const QByteArray& encodage, bool indenter)
    {
        interne::CaptureErreurs capture;
        xmlBufferPtr tampon = xmlBufferCreate();
        int options = XML_SAVE_NO_DECL | (indenter ? XML_SAVE_FORMAT : 0);
        xmlSaveCtxtPtr ctx = xmlSaveToBuffer(tampon, encodage.constData(), options);
        if (!ctx) {
            xmlBufferFree(tampon);
            interne::leveErreurXML(
                QStringLiteral("Encodage « %1 » inconnu").arg(QString::fromLatin1(encodage)),
                interne::kSource);
        }
        long ecrits = noeud ? xmlSaveTree(ctx, noeud) : xmlSaveDoc(ctx, d.doc);
        xmlSaveClose(ctx);
        QByteArray octets(reinterpret_cast<const char*>(xmlBufferContent(tampon)), xmlBufferLength(tampon));
        xmlBufferFree(tampon);
        if (ecrits < 0)
            interne::leveErreurXML(
                QStringLiteral("Le document XML ne peut pas être écrit : %1").arg(capture.texte()),
                interne::kSource);
        return octets;
    }

    QByteArray octetsFichier(const DonneesDocument& d)
    {
        const QByteArray encodage = d.encodage();
        const bool seizeBits = commencePar(QString::fromLatin1(encodage), "UTF-16")
            || commencePar(QString::fromLatin1(encodage), "UCS");
        if (seizeBits) {
            // Byte-wise work on the text is impossible here; libxml2 writes the whole file itself.
            xmlChar* sortie = nullptr;
            int taille = 0;
            xmlDocDumpFormatMemoryEnc(d.doc, &sortie, &taille, encodage.constData(), d.indenter ? 1 : 0);
            QByteArray octets(reinterpret_cast<const char*>(sortie), taille);
            xmlFree(sortie);
            return octets;
        }
        const interne::Enveloppe& e = d.enveloppe;
        QByteArray corps = ecrit(d, nullptr, encodage, d.indenter);
        while (corps.endsWith('\n'))
            corps.chop(1);
        if (e.finDeLigne != "\n") corps.replace("\n", e.finDeLigne);
        QByteArray octets = e.marqueOrdre;
        if (d.declarationGeneree) {
            octets += "<?xml version=\"1.0\" encoding=\"" + encodage + "\"?>" + e.finDeLigne;
        } else if (!e.declaration.isEmpty()) {
            octets += e.declaration + e.apresDeclaration;
        }
        return octets + corps + e.fin;
    }

} // namespace

// ---------------------------------------------------------------- Document

struct Document::Porteur
{
    std::shared_ptr<DonneesDocument> donnees = std::make_shared<DonneesDocument>();
};

Document::Document()
    : m_porteur(std::make_shared<Porteur>())
{
}

void Document::Load(const QString& path)
{
    m_porteur->donnees = std::make_shared<DonneesDocument>();
    const QByteArray octets = interne::litFichier(path, interne::kSource);
    xmlDocPtr doc = interne::analyse(octets, path, QFile::encodeName(path), nullptr, interne::kSource, true);
    auto d = std::make_shared<DonneesDocument>(doc);
    d->enveloppe = interne::analyseEnveloppe(octets);
    d->declarationGeneree = false;
    d->indenter = false;
    if (doc->encoding) d->encodageLu = reinterpret_cast<const char*>(doc->encoding);
    m_porteur->donnees = d;
}

void Document::LoadXml(const QString& xml)
{
    m_porteur->donnees = std::make_shared<DonneesDocument>();
    const QByteArray utf8 = xml.toUtf8();
    xmlDocPtr doc = interne::analyse(utf8, QStringLiteral("(texte)"), {}, "UTF-8", interne::kSource, true);
    auto d = std::make_shared<DonneesDocument>(doc);
    d->enveloppe = interne::analyseEnveloppe(utf8);
    d->enveloppe.marqueOrdre.clear();
    d->declarationGeneree = d->enveloppe.declaration.isEmpty();
    d->indenter = false;
    m_porteur->donnees = d;
}

namespace {

    constexpr int kOptionsHtml = HTML_PARSE_RECOVER | HTML_PARSE_NONET | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING;

    // The deepest element nesting of a tree, walked without recursion; stops past the bound.
    int profondeur(xmlNodePtr racine)
    {
        int plus = 0, p = 0;
        for (xmlNodePtr n = racine; n;) {
            if (estElement(n)) plus = std::max(plus, p + 1);
            if (plus > ProfondeurMaxHtml) return plus;
            if (n->children && estElement(n)) {
                n = n->children;
                ++p;
                continue;
            }
            while (n && !n->next && n != racine) {
                n = n->parent;
                --p;
            }
            if (!n || n == racine) break;
            n = n->next;
        }
        return plus;
    }

    // An HTML page or fragment parsed, or refused (the tree freed) with ErreurXML.
    xmlDocPtr analyseHtml(const QByteArray& octets, const QByteArray& encodage)
    {
        if (octets.size() > TailleMaxHtml)
            interne::leveErreurXML(
                QStringLiteral("La page HTML dépasse %1 octets").arg(TailleMaxHtml), interne::kSource);
        interne::initialise();
        interne::CaptureErreurs capture;
        const QByteArray texte = octets.isEmpty() ? QByteArray("<html><body></body></html>") : octets;
        htmlDocPtr doc = htmlReadMemory(texte.constData(), static_cast<int>(texte.size()), nullptr,
            encodage.isEmpty() ? nullptr : encodage.constData(), kOptionsHtml);
        if (!doc || !xmlDocGetRootElement(doc)) {
            if (doc) xmlFreeDoc(doc);
            // What the parser keeps nothing of (blanks, a lone comment) is an empty page.
            doc = htmlReadMemory("<html><body></body></html>", 26, nullptr, "UTF-8", kOptionsHtml);
        }
        if (profondeur(xmlDocGetRootElement(doc)) > ProfondeurMaxHtml) {
            xmlFreeDoc(doc);
            interne::leveErreurXML(
                QStringLiteral("La page HTML imbrique plus de %1 éléments").arg(ProfondeurMaxHtml),
                interne::kSource);
        }
        return doc;
    }

    QByteArray encodageHtml(const QByteArray& octets, const QString& encodage)
    {
        if (!encodage.isEmpty()) return encodage.toLatin1();
        // What the page declares (a meta charset, a byte-order mark) is left to the parser.
        const QByteArray debut = octets.left(1024).toLower();
        if (debut.contains("charset") || debut.startsWith("\xef\xbb\xbf") || debut.startsWith("\xff\xfe")
            || debut.startsWith("\xfe\xff"))
            return {};
        return "windows-1252";
    }

    QString ecritHtml(xmlDocPtr doc, xmlNodePtr noeud)
    {
        xmlBufferPtr tampon = xmlBufferCreate();
        xmlOutputBufferPtr sortie = xmlOutputBufferCreateBuffer(tampon, nullptr);
        htmlNodeDumpFormatOutput(sortie, doc, noeud, "UTF-8", 0);
        xmlOutputBufferClose(sortie);
        QString texte = QString::fromUtf8(reinterpret_cast<const char*>(xmlBufferContent(tampon)), xmlBufferLength(tampon));
        xmlBufferFree(tampon);
        return texte;
    }

} // namespace

void Document::LoadHtml(const QByteArray& octets, const QString& encodage)
{
    xmlDocPtr doc = analyseHtml(octets, encodageHtml(octets, encodage));
    auto d = std::make_shared<DonneesDocument>(doc);
    d->declarationGeneree = false;
    d->indenter = false;
    d->encodageLu = "UTF-8";
    m_porteur->donnees = d;
}

QString Document::Html() const
{
    const auto& d = m_porteur->donnees;
    xmlNodePtr racine = xmlDocGetRootElement(d->doc);
    return racine ? ecritHtml(d->doc, racine) : QString();
}

QString Element::Html() const
{
    xmlNodePtr n = noeud("Html");
    return ecritHtml(n->doc, n);
}

QString Element::InnerHtml() const
{
    xmlNodePtr n = noeud("InnerHtml");
    QString texte;
    for (xmlNodePtr c = n->children; c; c = c->next)
        texte += ecritHtml(n->doc, c);
    return texte;
}

void Element::SetInnerHtml(const QString& html)
{
    xmlNodePtr n = noeud("SetInnerHtml");
    const QByteArray utf8 = "<html><body>" + html.toUtf8() + "</body></html>";
    xmlDocPtr fragment = analyseHtml(utf8, "UTF-8");
    xmlNodePtr corps = nullptr;
    for (xmlNodePtr c = xmlDocGetRootElement(fragment)->children; c && !corps; c = c->next)
        if (estElement(c) && xmlStrEqual(c->name, BAD_CAST "body")) corps = c;
    while (n->children)
        m_document->detache(n->children);
    for (xmlNodePtr c = corps ? corps->children : nullptr; c; c = c->next)
        xmlAddChild(n, xmlDocCopyNode(c, n->doc, 1));
    xmlFreeDoc(fragment);
}

void Document::Save(const QString& path) const
{
    interne::ecritFichier(path, octetsFichier(*m_porteur->donnees), interne::kSource);
}

QString Document::Xml() const
{
    const DonneesDocument& d = *m_porteur->donnees;
    QByteArray utf8 = ecrit(d, nullptr, "UTF-8", d.indenter);
    while (utf8.endsWith('\n'))
        utf8.chop(1);
    return QString::fromUtf8(utf8);
}

Element Document::Root() const
{
    const auto& d = m_porteur->donnees;
    xmlNodePtr racine = xmlDocGetRootElement(d->doc);
    return racine ? Element(d, racine) : Element();
}

Element Document::CreateRoot(const QString& name)
{
    Element racine = Root();
    if (racine) {
        racine.SetName(name);
        return racine;
    }
    const auto& d = m_porteur->donnees;
    xmlNodePtr n
        = xmlNewDocNode(d->doc, nullptr, interne::xc(interne::nomXml(name, interne::kSource)), nullptr);
    xmlDocSetRootElement(d->doc, n);
    return Element(d, n);
}

Element Document::AppendCopy(const Element& source)
{
    xmlNodePtr origine = source.noeud("AppendCopy");
    const auto& d = m_porteur->donnees;
    xmlNodePtr copie = xmlDocCopyNode(origine, d->doc, 1);
    xmlNodePtr ancienne = xmlDocSetRootElement(d->doc, copie);
    if (ancienne) d->detaches.push_back(ancienne);
    return Element(d, copie);
}

QString Document::Encoding() const
{
    return QString::fromLatin1(m_porteur->donnees->encodage());
}

// ---------------------------------------------------------------- Element

Element::Element(std::shared_ptr<DonneesDocument> document, _xmlNode* noeud)
    : m_document(std::move(document))
    , m_noeud(noeud)
{
}

_xmlNode* Element::noeud(const char* operation) const
{
    if (!m_noeud)
        vb::leveErreur(vb::ErrObjetNonDefini,
            QStringLiteral("Élément XML inexistant (%1)").arg(QLatin1String(operation)), interne::kSource);
    return m_noeud;
}

QString Element::Name() const
{
    return nomQualifie(noeud("Name"));
}

void Element::SetName(const QString& name)
{
    xmlNodePtr n = noeud("SetName");
    const QByteArray nom = interne::nomXml(name, interne::kSource);
    xmlNodeSetName(n, interne::xc(nom));
    // A prefix written into the name replaces the one the element had.
    if (name.contains(QLatin1Char(':'))) n->ns = nullptr;
}

QString Element::GetAttribute(const QString& name, const QString& defaultValue) const
{
    xmlNodePtr n = noeud("GetAttribute");
    const QByteArray nom = name.toUtf8();
    if (!xmlHasProp(n, interne::xc(nom))) return defaultValue;
    return interne::qsLibere(xmlGetProp(n, interne::xc(nom)));
}

vb::Variant Element::GetAttributeValue(const QString& name, const vb::Variant& defaultValue) const
{
    if (!HasAttribute(name)) return defaultValue;
    return vb::Variant(GetAttribute(name));
}

bool Element::HasAttribute(const QString& name) const
{
    return xmlHasProp(noeud("HasAttribute"), interne::xc(name.toUtf8())) != nullptr;
}

QStringList Element::AttributeNames() const
{
    QStringList noms;
    for (xmlAttrPtr a = noeud("AttributeNames")->properties; a; a = a->next)
        noms.append(interne::qs(a->name));
    return noms;
}

void Element::SetAttribute(const QString& name, const QString& value)
{
    xmlNodePtr n = noeud("SetAttribute");
    xmlSetProp(
        n, interne::xc(interne::nomXml(name, interne::kSource)), interne::xc(interne::texteXml(value)));
}

void Element::SetAttribute(const QString& name, const vb::Variant& value)
{
    SetAttribute(name, enTexte(value));
}

void Element::RemoveAttribute(const QString& name)
{
    xmlAttrPtr a = xmlHasProp(noeud("RemoveAttribute"), interne::xc(name.toUtf8()));
    if (a) xmlRemoveProp(a);
}

Element Element::FirstChild(const QString& name) const
{
    return Child(name, 0);
}

Element Element::Child(const QString& name, int index) const
{
    xmlNodePtr n = noeud("Child");
    if (index < 0) return {};
    const Filtre filtre(name);
    for (xmlNodePtr c = n->children; c; c = c->next) {
        if (filtre.accepte(c) && index-- == 0) return Element(m_document, c);
    }
    return {};
}

Element Element::ChildAt(int index) const
{
    return Child({}, index);
}

int Element::ChildCount(const QString& name) const
{
    const Filtre filtre(name);
    int nombre = 0;
    for (xmlNodePtr c = noeud("ChildCount")->children; c; c = c->next)
        nombre += filtre.accepte(c) ? 1 : 0;
    return nombre;
}

QList<Element> Element::Children(const QString& name) const
{
    const Filtre filtre(name);
    QList<Element> enfants;
    for (xmlNodePtr c = noeud("Children")->children; c; c = c->next) {
        if (filtre.accepte(c)) enfants.append(Element(m_document, c));
    }
    return enfants;
}

bool Element::HasChildNodes() const
{
    return !interne::estVide(noeud("HasChildNodes"));
}

Element Element::NextSibling(const QString& name) const
{
    const Filtre filtre(name);
    for (xmlNodePtr s = noeud("NextSibling")->next; s; s = s->next) {
        if (filtre.accepte(s)) return Element(m_document, s);
    }
    return {};
}

Element Element::Parent() const
{
    xmlNodePtr p = noeud("Parent")->parent;
    return estElement(p) ? Element(m_document, p) : Element();
}

int Element::Index() const
{
    int index = 0;
    for (xmlNodePtr s = noeud("Index")->prev; s; s = s->prev)
        index += estElement(s) ? 1 : 0;
    return index;
}

void Element::MoveTo(int index)
{
    xmlNodePtr n = noeud("MoveTo");
    if (index < 0)
        vb::leveErreur(
            vb::ErrAppelIncorrect, QStringLiteral("Position XML négative : %1").arg(index), interne::kSource);
    if (!estElement(n->parent)) return;
    xmlNodePtr cible = nullptr;
    xmlNodePtr dernier = nullptr;
    int i = 0;
    for (xmlNodePtr c = n->parent->children; c; c = c->next) {
        if (c == n || !estElement(c)) continue;
        if (i++ == index) {
            cible = c;
            break;
        }
        dernier = c;
    }
    if (cible)
        xmlAddPrevSibling(cible, n);
    else if (dernier)
        xmlAddNextSibling(dernier, n);
}

Element Element::AppendChild(const QString& name)
{
    xmlNodePtr n = noeud("AppendChild");
    xmlNodePtr enfant
        = xmlNewDocNode(n->doc, nullptr, interne::xc(interne::nomXml(name, interne::kSource)), nullptr);
    xmlAddChild(n, enfant);
    return Element(m_document, enfant);
}

Element Element::AppendCopy(const Element& source)
{
    xmlNodePtr n = noeud("AppendCopy");
    xmlNodePtr copie = xmlDocCopyNode(source.noeud("AppendCopy"), n->doc, 1);
    xmlAddChild(n, copie);
    return Element(m_document, copie);
}

void Element::Remove()
{
    xmlNodePtr n = noeud("Remove");
    if (n->parent) m_document->detache(n);
}

namespace {

    // A path: the names of the elements to walk, then the name of the value compared, which is an
    // attribute of the last element reached ("@" in front is allowed) or, when it has no such
    // attribute, the text of its first child element of that name.
    struct Recherche
    {
        QStringList etapes;
        QByteArray nomValeur;
        std::optional<QString> valeur; // none: the element only has to hold the value
    };

    Recherche analyseChemin(const QString& chemin, std::optional<QString> valeur)
    {
        Recherche r;
        r.etapes = chemin.trimmed().split(QLatin1Char('/'), Qt::SkipEmptyParts);
        for (QString& e : r.etapes)
            e = e.trimmed();
        QString nom = r.etapes.isEmpty() ? QString() : r.etapes.takeLast();
        if (nom.startsWith(QLatin1Char('@'))) nom = nom.mid(1).trimmed();
        r.nomValeur = nom.toUtf8();
        r.valeur = std::move(valeur);
        return r;
    }

    bool convient(xmlNodePtr n, const Recherche& r)
    {
        if (r.nomValeur.isEmpty()) return false;
        std::optional<QString> lue;
        if (xmlHasProp(n, interne::xc(r.nomValeur))) {
            lue = interne::qsLibere(xmlGetProp(n, interne::xc(r.nomValeur)));
        } else {
            for (xmlNodePtr c = n->children; c && !lue; c = c->next) {
                if (estElement(c) && !c->ns && xmlStrEqual(c->name, interne::xc(r.nomValeur)))
                    lue = interne::qsLibere(xmlNodeGetContent(c));
            }
        }
        return lue && (!r.valeur || *lue == *r.valeur);
    }

    xmlNodePtr cherche(xmlNodePtr n, const Recherche& r, int etape)
    {
        if (etape == r.etapes.size()) return convient(n, r) ? n : nullptr;
        const QString& nom = r.etapes.at(etape);
        const Filtre filtre(nom == QLatin1String("*") ? QString() : nom);
        for (xmlNodePtr c = n->children; c; c = c->next) {
            if (!filtre.accepte(c)) continue;
            if (xmlNodePtr trouve = cherche(c, r, etape + 1)) return trouve;
        }
        return nullptr;
    }

} // namespace

Element Element::FindNode(const QString& path, const QString& value) const
{
    xmlNodePtr trouve = cherche(noeud("FindNode"), analyseChemin(path, value), 0);
    return trouve ? Element(m_document, trouve) : Element();
}

Element Element::FindNode(const QString& expression) const
{
    const qsizetype egal = expression.indexOf(QLatin1Char('='));
    if (egal < 0) {
        xmlNodePtr trouve = cherche(noeud("FindNode"), analyseChemin(expression, std::nullopt), 0);
        return trouve ? Element(m_document, trouve) : Element();
    }
    QString valeur = expression.mid(egal + 1).trimmed();
    if (valeur.size() >= 2 && (valeur.front() == QLatin1Char('"') || valeur.front() == QLatin1Char('\''))
        && valeur.back() == valeur.front()) {
        valeur = valeur.mid(1, valeur.size() - 2);
    }
    return FindNode(expression.left(egal), valeur);
}

void Element::SetText(const vb::Variant& value)
{
    SetText(enTexte(value));
}

QString Element::Text() const
{
    return interne::qsLibere(xmlNodeGetContent(noeud("Text")));
}

void Element::SetText(const QString& text)
{
    xmlNodePtr n = noeud("SetText");
    while (n->children)
        m_document->detache(n->children);
    if (!text.isEmpty()) xmlAddChild(n, xmlNewDocText(n->doc, interne::xc(interne::texteXml(text))));
}

QString Element::GetChildText(const QString& path, const QString& defaultValue) const
{
    Element courant = *this;
    courant.noeud("GetChildText");
    for (const QString& etape : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        courant = courant.FirstChild(etape.trimmed());
        if (!courant) return defaultValue;
    }
    return courant.Text();
}

Element Element::SetChildText(const QString& path, const QString& text)
{
    Element courant = *this;
    courant.noeud("SetChildText");
    for (const QString& etape : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        Element suivant = courant.FirstChild(etape.trimmed());
        courant = suivant ? suivant : courant.AppendChild(etape.trimmed());
    }
    courant.SetText(text);
    return courant;
}

QString Element::Xml() const
{
    xmlNodePtr n = noeud("Xml");
    return QString::fromUtf8(ecrit(*m_document, n, "UTF-8", false));
}

void Element::SetXml(const QString& xml)
{
    xmlNodePtr n = noeud("SetXml");
    xmlDocPtr fragment
        = interne::analyse(xml.toUtf8(), QStringLiteral("(élément)"), {}, "UTF-8", interne::kSource, true);
    xmlNodePtr racine = xmlDocGetRootElement(fragment);
    // The node stays the same so that every handle on it sees the new content.
    xmlNodeSetName(n, racine->name);
    n->ns = nullptr;
    while (n->properties)
        xmlRemoveProp(n->properties);
    while (n->children)
        m_document->detache(n->children);
    if (racine->properties) n->properties = xmlCopyPropList(n, racine->properties);
    if (racine->children) xmlAddChildList(n, xmlDocCopyNodeList(n->doc, racine->children));
    xmlFreeDoc(fragment);
}

QString TexteXmlPermis(const QString& texte)
{
    const auto permis = [](char16_t u) {
        return u == 0x9 || u == 0xA || u == 0xD || (u >= 0x20 && u < 0xD800) || (u >= 0xE000 && u < 0xFFFE);
    };
    // Most texts hold nothing to replace: the same text, shared.
    if (std::all_of(texte.cbegin(), texte.cend(), [&permis](QChar c) { return permis(c.unicode()); })) return texte;
    QString propre;
    propre.reserve(texte.size());
    for (qsizetype i = 0; i < texte.size(); ++i) {
        const QChar c = texte.at(i);
        if (c.isHighSurrogate() && i + 1 < texte.size() && texte.at(i + 1).isLowSurrogate()) {
            propre.append(c);
            propre.append(texte.at(++i));
            continue;
        }
        propre.append(permis(c.unicode()) ? c : QLatin1Char('?'));
    }
    return propre;
}

QString TexteXml(const QString& texte)
{
    return QString::fromUtf8(interne::texteXml(texte)).toHtmlEscaped();
}

// ---------------------------------------------------------------- XPath

namespace {

    constexpr qsizetype kXPathMax = 4096;
    // The steps libxml2 may take for one expression: far beyond what a selection over a real
    // document needs, short of what "//*//*//*" over a big one would take.
    constexpr unsigned long kXPathOperations = 50000000;

    // The element nodes an expression selects, context `contexte` in `doc`.
    std::vector<xmlNodePtr> selection(xmlDocPtr doc, xmlNodePtr contexte, const QString& xpath, int maximum)
    {
        if (xpath.size() > kXPathMax)
            vb::leveErreur(vb::ErrMemoireInsuffisante,
                QStringLiteral("Expression XPath trop longue (plus de %1 caractères)").arg(kXPathMax),
                interne::kSource);
        interne::CaptureErreurs capture;
        xmlXPathContextPtr ctx = xmlXPathNewContext(doc);
        if (!ctx) vb::leveErreur(vb::ErrMemoireInsuffisante, {}, interne::kSource);
        ctx->node = contexte;
        ctx->opLimit = kXPathOperations;
        ctx->opCount = 0;
        const QByteArray utf8 = xpath.toUtf8();
        xmlXPathObjectPtr resultat = xmlXPathEvalExpression(interne::xc(utf8), ctx);
        const bool tropLong = ctx->opCount >= kXPathOperations;
        xmlXPathFreeContext(ctx);
        if (!resultat) {
            if (tropLong)
                vb::leveErreur(vb::ErrMemoireInsuffisante,
                    QStringLiteral("Expression XPath trop coûteuse : « %1 »").arg(xpath), interne::kSource);
            vb::leveErreur(vb::ErrAppelIncorrect,
                QStringLiteral("Expression XPath incorrecte : « %1 » %2")
                    .arg(xpath, capture.texte())
                    .trimmed(),
                interne::kSource);
        }
        std::vector<xmlNodePtr> noeuds;
        if (resultat->type == XPATH_NODESET && resultat->nodesetval) {
            const xmlNodeSet* ensemble = resultat->nodesetval;
            for (int i = 0; i < ensemble->nodeNr; ++i) {
                xmlNodePtr n = ensemble->nodeTab[i];
                if (!estElement(n)) continue;
                if (static_cast<qsizetype>(noeuds.size()) >= maximum) {
                    xmlXPathFreeObject(resultat);
                    vb::leveErreur(vb::ErrMemoireInsuffisante,
                        QStringLiteral("L'expression XPath « %1 » sélectionne plus de %2 éléments")
                            .arg(xpath)
                            .arg(maximum),
                        interne::kSource);
                }
                noeuds.push_back(n);
            }
        }
        xmlXPathFreeObject(resultat);
        return noeuds;
    }

} // namespace

QList<Element> Element::SelectNodes(const QString& xpath, int maximum) const
{
    xmlNodePtr n = noeud("SelectNodes");
    QList<Element> elements;
    for (xmlNodePtr e : selection(n->doc, n, xpath, maximum))
        elements.append(Element(m_document, e));
    return elements;
}

Element Element::SelectSingleNode(const QString& xpath) const
{
    const QList<Element> elements = SelectNodes(xpath);
    return elements.isEmpty() ? Element() : elements.first();
}

QList<Element> Document::SelectNodes(const QString& xpath, int maximum) const
{
    const auto& d = m_porteur->donnees;
    QList<Element> elements;
    for (xmlNodePtr e : selection(d->doc, reinterpret_cast<xmlNodePtr>(d->doc), xpath, maximum))
        elements.append(Element(d, e));
    return elements;
}

Element Document::SelectSingleNode(const QString& xpath) const
{
    const QList<Element> elements = SelectNodes(xpath);
    return elements.isEmpty() ? Element() : elements.first();
}

} // namespace qorxml
