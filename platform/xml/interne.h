#pragma once
// What the document, the scanner and the transforms share inside this folder: the one-time set-up
// of libxml2, the capture of its messages, reading a file with what its first bytes declare, and
// the errors raised to the caller. Not to be included from outside platform/xml.

#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <algorithm>

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

namespace qorxml::interne {

// The source of the errors raised to the caller.
inline const QString kSource = QStringLiteral("QorXML30");

// Sets libxml2 up once: no entity or DTD is ever fetched from the network.
void initialise();

// Collects the messages libxml2 and libxslt report while it lives, instead of letting them go to
// the standard error; the previous handlers are put back when it ends.
class CaptureErreurs
{
public:
    CaptureErreurs();
    ~CaptureErreurs();
    CaptureErreurs(const CaptureErreurs&) = delete;
    CaptureErreurs& operator=(const CaptureErreurs&) = delete;

    // The messages gathered, on one line each, the first one first.
    QString texte() const;
    bool vide() const { return m_messages.isEmpty() && m_enCours.trimmed().isEmpty(); }
    void ajoute(const QString& message);
    // Generic messages come in pieces (libxslt writes one message in several calls): a message
    // ends at a line feed.
    void ajouteMorceau(const QString& morceau);

private:
    QStringList m_messages;
    QString m_enCours;
    xmlStructuredErrorFunc m_ancienStructure;
    void* m_ancienContexteStructure;
    xmlGenericErrorFunc m_ancienGenerique;
    void* m_ancienContexteGenerique;
    xmlGenericErrorFunc m_ancienXslt;
    void* m_ancienContexteXslt;
};

// What surrounds the root element in the bytes of a file, kept so that saving an unchanged document
// gives back the same bytes: the byte-order mark and the declaration as they were written, the white
// space after the declaration, the line ending and what follows the root element.
struct Enveloppe
{
    QByteArray marqueOrdre;
    QByteArray declaration; // empty when the file has none
    QByteArray apresDeclaration;
    QByteArray finDeLigne = "\n";
    QByteArray fin = "\n";
    QString encodage; // as declared; empty when nothing is declared
};

Enveloppe analyseEnveloppe(const QByteArray& octets);

// The whole content of a file; raises 53 when it does not exist, 75 when it cannot be read.
QByteArray litFichier(const QString& chemin, const QString& source);

// Writes a whole file in one go, leaving the previous one in place when writing fails (75).
void ecritFichier(const QString& chemin, const QByteArray& octets, const QString& source);

// Parses bytes into a document; `encodageForce` overrides what the bytes declare (used for text
// already decoded in memory). With `garderBalisesFermantes`, an element written "<a></a>" holds an
// empty text node that makes it written back so (see estVide). Raises ErreurXML with the parser's
// message and line on failure.
xmlDocPtr analyse(const QByteArray& octets, const QString& nomPourMessages, const QByteArray& url,
    const char* encodageForce, const QString& source, bool garderBalisesFermantes = false);

// Whether a node holds nothing but the empty text that keeps "<a></a>" written so.
inline bool estVide(const xmlNode* n)
{
    return !n->children
        || (!n->children->next && n->children->type == XML_TEXT_NODE
            && (!n->children->content || !*n->children->content));
}

// The text a document's entity references stand for, once expanded, is bounded by its own size:
// ten times as much, and never less than 16 MB.
inline qint64 plafondEntites(qint64 tailleDocument)
{
    return std::max<qint64>(qint64(16) << 20, 10 * tailleDocument);
}

// Measures the text of a tree with its entity references expanded, each entity measured once;
// stops counting once past `plafond`.
class TailleEntites
{
public:
    explicit TailleEntites(qint64 plafond)
        : m_plafond(plafond)
    {
    }
    qint64 document(const xmlDoc* doc);
    qint64 liste(const xmlNode* premier);

private:
    qint64 entite(const xmlNode* reference);
    qint64 m_plafond;
    QHash<const xmlEntity*, qint64> m_tailles;
};

// The error number of a document that is not well-formed XML, or of a failed transform.
[[noreturn]] void leveErreurXML(const QString& description, const QString& source);
// The same, for a document whose entities expand past `plafond` bytes.
[[noreturn]] void leveEntitesTropGrandes(const QString& nom, qint64 plafond, const QString& source);

inline const xmlChar* xc(const QByteArray& utf8)
{
    return reinterpret_cast<const xmlChar*>(utf8.constData());
}
inline QString qs(const xmlChar* texte)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(texte));
}
// Takes a string that libxml2 allocated, and frees it.
QString qsLibere(xmlChar* texte);

// Text that XML 1.0 can hold: the characters it forbids (control codes other than tab, line feed and
// carriage return, lone surrogates, U+FFFE/U+FFFF) become '?', as the code pages do with what they lack.
QByteArray texteXml(const QString& texte);

// A name that XML accepts for an element or an attribute; raises 5 otherwise.
QByteArray nomXml(const QString& nom, const QString& source);

} // namespace qorxml::interne
