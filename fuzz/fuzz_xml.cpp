// The XML library: any bytes are loaded as a file and as text, their text and XML read back,
// and scanned; at worst a VB error.

#include "commun.h"

#include "platform/vb/erreur.h"
#include "platform/xml/document.h"
#include "platform/xml/scanner.h"

namespace {

// Calls back into the scanner from inside its own events, so attributes are read while Execute is
// still in the middle of a tag.
class Lecteur : public qorxml::ScannerEvents
{
public:
    explicit Lecteur(const qorxml::Scanner& s)
        : m_s(s)
    {
    }
    void StartTag(const QString&) override { m_s.GetAttribute(QStringLiteral("a")); }
    void EmptyTag(const QString&) override { m_s.AttributeCount(); }

private:
    // A reference, not a copy: the scanner must outlive this object, so the target declares it
    // first.
    const qorxml::Scanner& m_s;
};

void parcourt(const qorxml::Document& doc)
{
    const qorxml::Element racine = doc.Root();
    if (racine.IsNothing()) return;
    racine.Text();
    racine.Xml();
    for (const qorxml::Element& e : racine.Children())
        e.GetAttribute(QStringLiteral("a"));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::prepare();
    const QString fichier = fuzz::ecritEntree(data, size, QStringLiteral("entree.xml"));
    try {
        qorxml::Document doc;
        doc.Load(fichier);
        parcourt(doc);
    } catch (const vb::Erreur&) {
    }
    // Each entry has its own try: input refused by Load still reaches LoadXml and the scanner.
    try {
        qorxml::Document doc;
        // fromUtf8 turns invalid sequences into U+FFFD, so this parse sees decoded text where Load
        // gets the raw bytes.
        doc.LoadXml(QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)));
        parcourt(doc);
    } catch (const vb::Erreur&) {
    }
    try {
        qorxml::Scanner scanner;
        Lecteur lecteur(scanner);
        scanner.SetHost(&lecteur);
        scanner.SetFilename(fichier);
        scanner.Execute();
    } catch (const vb::Erreur&) {
    }
    return 0;
}
