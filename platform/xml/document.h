#pragma once
// The XML document object of QorXML30: a document loaded from or saved to a file, and its elements.
//
// Both classes are references, as the objects of the original library were: copying a Document or
// an Element gives another handle on the same document or node, and an element keeps its document
// alive. A default Element is Nothing; reading or changing it raises 91, as a call on Nothing does.
// "Not found" is an Element that is Nothing, never an error.
//
// A loaded document is saved in the encoding its declaration names, with that declaration, line
// endings and layout as they were, so that a file read and saved without change keeps its bytes.
// A new document is written in Windows-1252, declared as such, and indented.

#include "platform/vb/variant.h"
#include "platform/xml/erreurxml.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

struct _xmlNode;

namespace qorxml {

class Document;

namespace detail {
    struct DonneesDocument;
}

class Element
{
public:
    Element() = default;

    bool IsNothing() const { return m_noeud == nullptr; }
    explicit operator bool() const { return m_noeud != nullptr; }
    friend bool operator==(const Element& a, const Element& b) { return a.m_noeud == b.m_noeud; }

    QString Name() const;
    void SetName(const QString& name);

    // Attributes. A missing attribute gives the default: for the Variant form, Empty unless one is
    // passed; a present one is a String. Setting an attribute again replaces it. A value that is not
    // text is written as CStr writes it (the program's regional convention); Null and Empty as "".
    QString GetAttribute(const QString& name, const QString& defaultValue = {}) const;
    vb::Variant GetAttributeValue(const QString& name, const vb::Variant& defaultValue = {}) const;
    bool HasAttribute(const QString& name) const;
    QStringList AttributeNames() const;
    void SetAttribute(const QString& name, const QString& value);
    void SetAttribute(const QString& name, const char* value)
    {
        SetAttribute(name, QString::fromUtf8(value));
    }
    void SetAttribute(const QString& name, QLatin1String value) { SetAttribute(name, QString(value)); }
    void SetAttribute(const QString& name, const vb::Variant& value);
    void RemoveAttribute(const QString& name);

    // Child elements, counted from 0 in document order; text, comments and the like are not counted.
    // An empty name stands for any name.
    Element FirstChild(const QString& name = {}) const;
    Element Child(const QString& name, int index) const;
    Element ChildAt(int index) const;
    int ChildCount(const QString& name = {}) const;
    QList<Element> Children(const QString& name = {}) const;
    // Whether the element holds any node at all, text included.
    bool HasChildNodes() const;
    Element NextSibling(const QString& name = {}) const;
    // Nothing for the root element and for an element that was removed.
    Element Parent() const;

    // Place among the element children of the parent, and moving there: an index past the last
    // child moves the element to the end.
    int Index() const;
    void MoveTo(int index);

    Element AppendChild(const QString& name);
    // Appends a deep copy of an element of this or of another document.
    Element AppendCopy(const Element& source);
    // Takes the element out of its document; handles on it stay usable, detached.
    void Remove();

    // The first element, in document order, reached below this one by a path of child names
    // separated by "/" whose last name is that of a value of the element reached: an attribute
    // ("@" in front is allowed) or, when the element has no such attribute, the text of a child
    // element. FindNode("item/tag", "Calendrier") and FindNode("item/@tag", "Calendrier") both
    // give the `item` child whose `tag` is "Calendrier"; "*" stands for any child. A missing
    // value equals nothing, not even "".
    Element FindNode(const QString& path, const QString& value) const;
    // The same with the comparison written out, "item/@tag = Calendrier" (the value may stand
    // between quotes); without " = ", the first element that holds the value named.
    Element FindNode(const QString& expression) const;

    // The text of the element, all its descendants' text put together; setting it replaces
    // everything the element held (a value that is not text as for SetAttribute).
    QString Text() const;
    void SetText(const QString& text);
    void SetText(const char* text) { SetText(QString::fromUtf8(text)); }
    void SetText(QLatin1String text) { SetText(QString(text)); }
    void SetText(const vb::Variant& value);
    // The text at a path of child names below the element ("INFORMATION/EXE"); the default when
    // there is no such element.
    QString GetChildText(const QString& path, const QString& defaultValue = {}) const;
    // Sets the text at a path of child names, creating the missing elements; gives the element set.
    Element SetChildText(const QString& path, const QString& text);

    // The elements an XPath 1.0 expression selects from this element, in document order (other
    // nodes it selects, attributes or text, are left out). Bounded: an expression of at most 4,096
    // characters, at most `maximum` elements (then 7), and a bounded amount of work (then 7); an
    // expression XPath refuses raises 5. No namespace prefix is declared.
    QList<Element> SelectNodes(const QString& xpath, int maximum = LimiteSelection) const;
    // The first of them, Nothing when none.
    Element SelectSingleNode(const QString& xpath) const;
    static constexpr int LimiteSelection = 1000000;

    // The element written as XML (itself and all it holds), and its replacement by the one element
    // of an XML text: this handle then stands for the new content, name included.
    QString Xml() const;
    void SetXml(const QString& xml);

    // Of an element of an HTML document: the element written as HTML, what it holds written so,
    // and what it holds replaced by an HTML fragment read as Document::LoadHtml reads a page
    // (refused the same way, the element then unchanged).
    QString Html() const;
    QString InnerHtml() const;
    void SetInnerHtml(const QString& html);

private:
    friend class Document;
    Element(std::shared_ptr<detail::DonneesDocument> document, _xmlNode* noeud);
    _xmlNode* noeud(const char* operation) const;

    std::shared_ptr<detail::DonneesDocument> m_document;
    _xmlNode* m_noeud = nullptr;
};

class Document
{
public:
    // A new, empty document.
    Document();

    // Loads a file (errors: 53 missing, 76 missing folder, 75 unreadable, ErreurXML malformed);
    // after a failure the document is empty.
    void Load(const QString& path);
    // Loads XML text; its declared encoding, if any, is the one the document is saved in.
    void LoadXml(const QString& xml);
    // Reads an HTML page with libxml2's HTML parser, which mends what browsers mend (names in
    // small letters, missing html, head or body added), fetching nothing and expanding no entity
    // beyond HTML's own. `encodage` overrides what the page declares (an HTTP answer's charset);
    // without either, Windows-1252. Refused with ErreurXML: more than TailleMaxHtml bytes, or
    // elements nested deeper than ProfondeurMaxHtml. An empty page gives an empty body.
    void LoadHtml(const QByteArray& octets, const QString& encodage = {});
    // The document written as HTML (the root element and all it holds), for a view.
    QString Html() const;
    // Saves to a file, replacing it only once the whole document is written (75 on failure).
    void Save(const QString& path) const;
    // The document as text, without its declaration.
    QString Xml() const;

    // Nothing when the document has no root element.
    Element Root() const;
    // Names the root element, creating it when there is none.
    Element CreateRoot(const QString& name);
    // Makes a deep copy of an element the root of this document, in place of any root it had.
    Element AppendCopy(const Element& source);

    // XPath from the document node ("DclVariables/Dcl", "//Resource"), as Element's.
    QList<Element> SelectNodes(const QString& xpath, int maximum = Element::LimiteSelection) const;
    Element SelectSingleNode(const QString& xpath) const;

    // The encoding the document is saved in ("windows-1252" for a new document).
    QString Encoding() const;

private:
    struct Porteur;
    std::shared_ptr<Porteur> m_porteur;
};

// A page of a browser window is read whole in memory, and its tree walked: both bounded.
inline constexpr qsizetype TailleMaxHtml = 1024 * 1024;
inline constexpr int ProfondeurMaxHtml = 256;

// A text as an attribute or an element keeps it: the characters XML 1.0 cannot hold become "?".
QString TexteXmlPermis(const QString& texte);

// A text as XML character data written by hand: the characters XML 1.0 cannot hold become "?",
// and "&", "<", ">" and '"' are escaped.
QString TexteXml(const QString& texte);

} // namespace qorxml
