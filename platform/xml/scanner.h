#pragma once
// The XML scanner of QorXML30: reads a whole file synchronously and tells its host, in document
// order, of every element it meets. The host reads the attributes of the current element by name
// from inside its handler. Attribute values and text come decoded (entities and character
// references resolved, the file's declared encoding turned into text).

#include "platform/vb/variant.h"
#include "platform/xml/erreurxml.h"

#include <QByteArray>
#include <QString>

#include <memory>

namespace qorxml {

// What the host handles; each event does nothing unless overridden. An element written with a start
// and an end tag raises StartTag then, after what it holds, EndTag; one written as an empty-element
// tag (<a/>) raises EmptyTag alone.
class ScannerEvents
{
public:
    virtual ~ScannerEvents() = default;
    virtual void StartTag(const QString& name) { (void)name; }
    virtual void EmptyTag(const QString& name) { (void)name; }
    virtual void EndTag(const QString& name) { (void)name; }
    // Text and CDATA sections; white space between elements is not reported.
    virtual void Content(const QString& text) { (void)text; }
};

class Scanner
{
public:
    explicit Scanner(ScannerEvents* host = nullptr);
    ~Scanner();
    Scanner(const Scanner&) = delete;
    Scanner& operator=(const Scanner&) = delete;

    void SetHost(ScannerEvents* host) { m_hote = host; }
    QString Filename() const { return m_fichier; }
    void SetFilename(const QString& path) { m_fichier = path; }

    // Scans the file. Errors: 53 missing file, 75 unreadable, ErreurXML when the file is not
    // well-formed (raised when the fault is met: the elements of the part of the file read
    // before it have been raised).
    void Execute();
    // The same over a document already in memory (Filename only names it in messages).
    void ExecuteBuffer(const QByteArray& bytes);

    // The attributes of the element whose StartTag or EmptyTag is being handled; outside a
    // handler, and for EndTag, there are none.
    QString GetAttribute(const QString& name, const QString& defaultValue = {}) const;
    // Empty when the attribute is missing, else its text as a String.
    vb::Variant GetAttributeValue(const QString& name) const;
    bool HasAttribute(const QString& name) const;
    int AttributeCount() const;

private:
    struct Attributs;
    ScannerEvents* m_hote;
    QString m_fichier;
    std::unique_ptr<Attributs> m_attributs;
};

} // namespace qorxml
