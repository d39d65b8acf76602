#include "platform/xml/interne.h"

#include "platform/vb/erreur.h"
#include "platform/vb/numeroserreur.h"
#include "platform/xml/document.h"
#include "platform/xml/erreurxml.h"

#include <libxml/SAX2.h>
#include <libxml/entities.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/xmlIO.h>
#include <libxml/xmlerror.h>
#include <libxslt/xsltutils.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace qorxml::interne {

void initialise()
{
    static std::once_flag fait;
    std::call_once(fait, [] {
        xmlInitParser();
        xmlSetExternalEntityLoader(xmlNoNetExternalEntityLoader);
    });
}

namespace {

    void erreurStructuree(void* contexte, xmlErrorPtr erreur)
    {
        if (!contexte || !erreur || !erreur->message) return;
        QString message = QString::fromUtf8(erreur->message).trimmed();
        if (erreur->line > 0) message = QStringLiteral("ligne %1 : %2").arg(erreur->line).arg(message);
        static_cast<CaptureErreurs*>(contexte)->ajoute(message);
    }

    void erreurGenerique(void* contexte, const char* format, ...)
    {
        if (!contexte || !format) return;
        char tampon[1024];
        va_list args;
        va_start(args, format);
        std::vsnprintf(tampon, sizeof tampon, format, args);
        va_end(args);
        static_cast<CaptureErreurs*>(contexte)->ajouteMorceau(QString::fromUtf8(tampon));
    }

} // namespace

CaptureErreurs::CaptureErreurs()
    : m_ancienStructure(xmlStructuredError)
    , m_ancienContexteStructure(xmlStructuredErrorContext)
    , m_ancienGenerique(xmlGenericError)
    , m_ancienContexteGenerique(xmlGenericErrorContext)
    , m_ancienXslt(xsltGenericError)
    , m_ancienContexteXslt(xsltGenericErrorContext)
{
    initialise();
    xmlSetStructuredErrorFunc(this, erreurStructuree);
    xmlSetGenericErrorFunc(this, erreurGenerique);
    xsltSetGenericErrorFunc(this, erreurGenerique);
}

CaptureErreurs::~CaptureErreurs()
{
    xmlSetStructuredErrorFunc(m_ancienContexteStructure, m_ancienStructure);
    xmlSetGenericErrorFunc(m_ancienContexteGenerique, m_ancienGenerique);
    xsltSetGenericErrorFunc(m_ancienContexteXslt, m_ancienXslt);
}

void CaptureErreurs::ajoute(const QString& message)
{
    if (!message.isEmpty()) m_messages.append(message);
}

void CaptureErreurs::ajouteMorceau(const QString& morceau)
{
    m_enCours += morceau;
    qsizetype fin;
    while ((fin = m_enCours.indexOf(QLatin1Char('\n'))) >= 0) {
        ajoute(m_enCours.left(fin).trimmed());
        m_enCours.remove(0, fin + 1);
    }
}

QString CaptureErreurs::texte() const
{
    QStringList tout = m_messages;
    if (!m_enCours.trimmed().isEmpty()) tout.append(m_enCours.trimmed());
    return tout.join(QLatin1Char('\n'));
}

Enveloppe analyseEnveloppe(const QByteArray& octets)
{
    Enveloppe e;
    qsizetype debut = 0;
    if (octets.startsWith("\xEF\xBB\xBF")) {
        e.marqueOrdre = octets.left(3);
        debut = 3;
    }
    if (octets.mid(debut, 5) == "<?xml") {
        const qsizetype finDecl = octets.indexOf("?>", debut);
        if (finDecl > 0) {
            e.declaration = octets.mid(debut, finDecl + 2 - debut);
            qsizetype i = finDecl + 2;
            while (i < octets.size() && QByteArrayView(" \t\r\n").contains(octets.at(i)))
                ++i;
            e.apresDeclaration = octets.mid(finDecl + 2, i - finDecl - 2);
            static const QRegularExpression encodage(QStringLiteral("encoding\\s*=\\s*[\"']([^\"']*)[\"']"));
            const auto m = encodage.match(QString::fromLatin1(e.declaration));
            if (m.hasMatch()) e.encodage = m.captured(1);
        }
    }
    const qsizetype lf = octets.indexOf('\n');
    e.finDeLigne = (lf > 0 && octets.at(lf - 1) == '\r') ? QByteArray("\r\n") : QByteArray("\n");
    qsizetype fin = octets.size();
    while (fin > debut && QByteArrayView(" \t\r\n").contains(octets.at(fin - 1)))
        --fin;
    e.fin = octets.mid(fin);
    return e;
}

QByteArray litFichier(const QString& chemin, const QString& source)
{
    QFileInfo info(chemin);
    if (!info.exists()) {
        if (!info.dir().exists())
            vb::leveErreur(vb::ErrCheminIntrouvable, QStringLiteral("Chemin d'accès introuvable : %1").arg(chemin), source);
        vb::leveErreur(vb::ErrFichierIntrouvable, QStringLiteral("Fichier introuvable : %1").arg(chemin), source);
    }
    QFile fichier(chemin);
    if (info.isDir() || !fichier.open(QIODevice::ReadOnly))
        vb::leveErreur(vb::ErrAccesFichier, QStringLiteral("Impossible de lire le fichier %1").arg(chemin), source);
    return fichier.readAll();
}

void ecritFichier(const QString& chemin, const QByteArray& octets, const QString& source)
{
    QSaveFile fichier(chemin);
    if (!fichier.open(QIODevice::WriteOnly) || fichier.write(octets) != octets.size() || !fichier.commit()) {
        const QString detail = fichier.errorString();
        vb::leveErreur(vb::ErrAccesFichier, QStringLiteral("Impossible d'écrire le fichier %1 (%2)").arg(chemin, detail), source);
    }
}

namespace {

    // Called as an element ends. An element written with a start and an end tag and nothing between
    // them gets an empty text node, so that it is written back the same way rather than as <a/>.
    void finElement(void* contexte, const xmlChar* nom, const xmlChar* prefixe, const xmlChar* uri)
    {
        auto* ctxt = static_cast<xmlParserCtxtPtr>(contexte);
        xmlNodePtr noeud = ctxt->node;
        const xmlChar* cur = ctxt->input ? ctxt->input->cur : nullptr;
        const bool baliseVide = cur && cur - 2 >= ctxt->input->base && cur[-2] == '/' && cur[-1] == '>';
        if (noeud && noeud->type == XML_ELEMENT_NODE && !noeud->children && !baliseVide)
            xmlAddChild(noeud, xmlNewDocText(ctxt->myDoc, reinterpret_cast<const xmlChar*>("")));
        xmlSAX2EndElementNs(contexte, nom, prefixe, uri);
    }

} // namespace

qint64 TailleEntites::liste(const xmlNode* premier)
{
    qint64 total = 0;
    for (const xmlNode* n = premier; n && total <= m_plafond; n = n->next) {
        switch (n->type) {
        case XML_TEXT_NODE:
        case XML_CDATA_SECTION_NODE:
            total += n->content ? qint64(qstrlen(reinterpret_cast<const char*>(n->content))) : 0;
            break;
        case XML_ENTITY_REF_NODE:
            total += entite(n);
            break;
        case XML_ELEMENT_NODE:
            for (const xmlAttr* a = n->properties; a; a = a->next)
                total += liste(a->children);
            total += liste(n->children);
            break;
        default:
            break;
        }
    }
    return total;
}

qint64 TailleEntites::entite(const xmlNode* reference)
{
    const xmlEntity* e = xmlGetDocEntity(reference->doc, reference->name);
    if (!e || e->etype == XML_INTERNAL_PREDEFINED_ENTITY) return 1;
    const auto connue = m_tailles.constFind(e);
    if (connue != m_tailles.constEnd()) return *connue;
    // libxml2 refuses a loop of entities while parsing; the mark only keeps this walk finite.
    m_tailles.insert(e, 0);
    const qint64 t = e->children ? liste(e->children) : qint64(e->length);
    m_tailles.insert(e, t);
    return t;
}

qint64 TailleEntites::document(const xmlDoc* doc)
{
    if (!doc->intSubset && !doc->extSubset) return 0; // no entity can be declared
    qint64 total = 0;
    for (const xmlNode* n = doc->children; n; n = n->next)
        if (n->type == XML_ELEMENT_NODE) total += liste(n);
    return total;
}

xmlDocPtr analyse(const QByteArray& octets, const QString& nomPourMessages, const QByteArray& url,
    const char* encodageForce, const QString& source, bool garderBalisesFermantes)
{
    CaptureErreurs capture;
    xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
    if (!ctxt) vb::leveErreur(vb::ErrMemoireInsuffisante, {}, source);
    if (garderBalisesFermantes) ctxt->sax->endElementNs = finElement;
    // No entity substitution, no DTD fetched, nothing from the network: a document read here
    // cannot make the program read another file or reach a server. Warnings do not stop the reading.
    xmlDocPtr doc = xmlCtxtReadMemory(ctxt, octets.constData(), static_cast<int>(octets.size()),
        url.isEmpty() ? nullptr : url.constData(), encodageForce, XML_PARSE_NONET);
    xmlFreeParserCtxt(ctxt);
    if (doc) {
        // Entities stay references in the tree and are expanded when a text is read: a few
        // kilobytes referenced thousands of times would make Text() build gigabytes.
        const qint64 plafond = plafondEntites(octets.size());
        if (TailleEntites(plafond).document(doc) > plafond) {
            xmlFreeDoc(doc);
            leveEntitesTropGrandes(nomPourMessages, plafond, source);
        }
        return doc;
    }
    QString detail = capture.texte();
    if (detail.isEmpty()) detail = QStringLiteral("document vide");
    leveErreurXML(
        QStringLiteral("Le document XML %1 ne peut pas être lu : %2").arg(nomPourMessages, detail), source);
}

void leveErreurXML(const QString& description, const QString& source)
{
    vb::leveErreur(ErreurXML, description, source);
}

void leveEntitesTropGrandes(const QString& nom, qint64 plafond, const QString& source)
{
    leveErreurXML(
        QStringLiteral("Le document XML %1 ne peut pas être lu : ses entités se développent en plus "
                       "de %2 Mo de texte.")
            .arg(nom)
            .arg(plafond >> 20),
        source);
}

QString qsLibere(xmlChar* texte)
{
    if (!texte) return {};
    QString resultat = qs(texte);
    xmlFree(texte);
    return resultat;
}

QByteArray texteXml(const QString& texte)
{
    return TexteXmlPermis(texte).toUtf8();
}

QByteArray nomXml(const QString& nom, const QString& source)
{
    const QByteArray utf8 = nom.toUtf8();
    if (nom.isEmpty() || xmlValidateName(xc(utf8), 0) != 0)
        vb::leveErreur(vb::ErrAppelIncorrect, QStringLiteral("Nom XML incorrect : « %1 »").arg(nom), source);
    return utf8;
}

} // namespace qorxml::interne
