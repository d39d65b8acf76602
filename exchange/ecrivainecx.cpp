/*
 * Turns a sequence of calls into an XML file through libxml2's text writer, which takes UTF-8
 * strings and encodes them on output. A document runs from ouvre, through commence, attribut and
 * termine, to ferme; abandonne deletes an unfinished one. Names are checked and converted through
 * two per-thread caches, while the stack m_ouverts mirrors the elements open below the document
 * element. m_baliseOuverte tells whether a start tag can still take attributes. Failures return
 * false and leave their reason in m_erreur.
 */
#include "exchange/ecrivainecx.h"

#include "platform/codepage/codepage.h"

#include <QFile>
#include <QHash>
#include <array>
#include <cstdint>
#include <cstring>
#include <libxml/tree.h>
#include <libxml/xmlwriter.h>

namespace exchange {

namespace {

    xmlTextWriterPtr w(void* p) { return static_cast<xmlTextWriterPtr>(p); }

    // The pointer is good only while the array lives unchanged; a temporary lasts to the end of
    // the full call expression.
    const xmlChar* x(const QByteArray& b) { return reinterpret_cast<const xmlChar*>(b.constData()); }

    // The name in UTF-8 when it is an XML name without prefix, else null. A document has few
    // names: each is checked and converted once.
    const QByteArray* nomXml(const QString& nom)
    {
        static thread_local QHash<QString, QByteArray> valides;
        if (auto it = valides.constFind(nom); it != valides.constEnd()) return &*it;
        // The colon needs its own test, because libxml2's name check accepts it. Refused names are
        // not cached.
        if (nom.isEmpty() || nom.size() > 256 || nom.contains(u':')) return nullptr;
        const QByteArray b = nom.toUtf8();
        if (xmlValidateNameValue(x(b)) == 0) return nullptr;
        // Emptied before the insertion, so the pointer returned below stays good; pointers from
        // earlier calls do not.
        if (valides.size() >= 1024) valides.clear();
        return &*valides.insert(nom, b);
    }

    // The same for a Windows-1252 name. The few names of a document are kept with their bytes in
    // a small table by a hash of the name (a name that meets another's place takes it).
    const QByteArray* nomXml(const char* nom)
    {
        struct Connu
        {
            QByteArray octets;
            QByteArray utf8;
        };
        static thread_local std::array<Connu, 256> connus;
        // FNV-1a hash; the same pass measures the name, leaving its length in n.
        std::uint32_t h = 2166136261u;
        std::size_t n = 0;
        for (; nom[n]; ++n)
            h = (h ^ static_cast<unsigned char>(nom[n])) * 16777619u;
        Connu& c = connus[h & 0xFF];
        // An unused place has empty bytes, which would match an empty name: n > 0 sends that name
        // on to the full check, which refuses it.
        if (std::size_t(c.octets.size()) == n && n > 0 && std::memcmp(c.octets.constData(), nom, n) == 0)
            return &c.utf8;
        const QByteArray octets(nom, qsizetype(n));
        const QByteArray* utf8 = nomXml(codepage::fromCp1252(octets));
        if (!utf8) return nullptr;
        // A copy (the first table's entries move as it grows): good until this place is taken again.
        c = { octets, *utf8 };
        return &c.utf8;
    }

} // namespace

EcrivainECX::~EcrivainECX()
{
    // The test protects a completed file: abandonne deletes m_chemin whether or not a writer is
    // open, and ferme leaves the path set.
    if (ouvert()) abandonne();
}

bool EcrivainECX::echec(const QString& raison)
{
    m_erreur = raison;
    return false;
}

bool EcrivainECX::ouvre(const QString& chemin, const char* racine)
{
    // Must come before m_chemin changes, since abandonne deletes the file at the path held there.
    if (ouvert()) abandonne();
    m_erreur.clear();
    m_ouverts.clear();
    m_baliseOuverte = false;
    m_chemin = chemin;
    const QByteArray c = QFile::encodeName(chemin);
    xmlTextWriterPtr e = xmlNewTextWriterFilename(c.constData(), 0);
    if (!e) return echec(QStringLiteral("Impossible de créer le fichier %1.").arg(chemin));
    // Stored before the first write, so that abandonne can free the writer and delete the file if
    // the start fails.
    m_ecrivain = e;
    xmlTextWriterSetIndent(e, 1);
    xmlTextWriterSetIndentString(e, reinterpret_cast<const xmlChar*>("\t"));
    // The document element is not pushed on m_ouverts and m_baliseOuverte stays false: attribut
    // refuses it, termine cannot close it, and only ferme ends it.
    if (xmlTextWriterStartDocument(e, "1.0", "windows-1252", nullptr) < 0
        || xmlTextWriterStartElement(e, reinterpret_cast<const xmlChar*>(racine)) < 0) {
        abandonne();
        return echec(QStringLiteral("Impossible d'écrire le fichier %1.").arg(chemin));
    }
    return true;
}

bool EcrivainECX::commence(const QString& element)
{
    if (!ouvert()) return echec(QStringLiteral("Aucun document ouvert."));
    const QByteArray* nom = nomXml(element);
    if (!nom) return echec(QStringLiteral("Nom d'élément incorrect : %1").arg(element));
    return commenceNom(*nom);
}

bool EcrivainECX::commence(const char* element)
{
    if (!ouvert()) return echec(QStringLiteral("Aucun document ouvert."));
    const QByteArray* nom = element ? nomXml(element) : nullptr;
    if (!nom)
        return echec(QStringLiteral("Nom d'élément incorrect : %1")
                .arg(codepage::fromCp1252(QByteArray(element ? element : ""))));
    return commenceNom(*nom);
}

bool EcrivainECX::commenceNom(const QByteArray& nom)
{
    if (xmlTextWriterStartElement(w(m_ecrivain), x(nom)) < 0)
        return echec(QStringLiteral("Impossible d'écrire le fichier %1.").arg(m_chemin));
    // The stack keeps its own QByteArray, as the cached name may be replaced later.
    m_ouverts.append(nom);
    m_baliseOuverte = true;
    return true;
}

bool EcrivainECX::attribut(const QString& nom, const QString& valeur)
{
    if (!ouvert()) return echec(QStringLiteral("Aucun document ouvert."));
    if (!m_baliseOuverte) return echec(QStringLiteral("Aucune balise ouverte pour l'attribut %1.").arg(nom));
    const QByteArray* n = nomXml(nom);
    if (!n) return echec(QStringLiteral("Nom d'attribut incorrect : %1").arg(nom));
    if (xmlTextWriterWriteAttribute(w(m_ecrivain), x(*n), x(valeur.toUtf8())) < 0)
        return echec(QStringLiteral("Impossible d'écrire le fichier %1.").arg(m_chemin));
    return true;
}

bool EcrivainECX::attribut(const char* nom, const char* valeur)
{
    if (!ouvert()) return echec(QStringLiteral("Aucun document ouvert."));
    const auto lisible = [nom] { return codepage::fromCp1252(QByteArray(nom ? nom : "")); };
    if (!m_baliseOuverte) return echec(QStringLiteral("Aucune balise ouverte pour l'attribut %1.").arg(lisible()));
    const QByteArray* n = nom ? nomXml(nom) : nullptr;
    if (!n) return echec(QStringLiteral("Nom d'attribut incorrect : %1").arg(lisible()));
    // A null value gives an empty attribute, not a failure.
    if (!valeur) valeur = "";
    const char* utf8 = valeur;
    for (const char* c = valeur; *c; ++c)
        if (static_cast<unsigned char>(*c) >= 0x80) {
            // Not plain ASCII: the value made UTF-8 in the kept buffer.
            m_valeur.assign(valeur, std::size_t(c - valeur));
            // Continues with the same c from the first non-ASCII byte; the ASCII part before it is
            // already copied.
            for (; *c; ++c) {
                const unsigned u = codepage::cp1252Char(static_cast<unsigned char>(*c)).unicode();
                if (u < 0x80) {
                    m_valeur.push_back(char(u));
                } else if (u < 0x800) {
                    // Two bytes: 0xE9 (é, U+00E9) becomes 0xC3 0xA9.
                    m_valeur.push_back(char(0xC0 | (u >> 6)));
                    m_valeur.push_back(char(0x80 | (u & 0x3F)));
                } else {
                    // Three bytes: 0x80 (€, U+20AC) becomes 0xE2 0x82 0xAC. A QChar holds 16 bits,
                    // so no longer form is needed.
                    m_valeur.push_back(char(0xE0 | (u >> 12)));
                    m_valeur.push_back(char(0x80 | ((u >> 6) & 0x3F)));
                    m_valeur.push_back(char(0x80 | (u & 0x3F)));
                }
            }
            utf8 = m_valeur.c_str();
            // c now stands on the ending zero; without this break the outer loop would step past
            // it and read beyond the value.
            break;
        }
    if (xmlTextWriterWriteAttribute(w(m_ecrivain), x(*n), reinterpret_cast<const xmlChar*>(utf8)) < 0)
        return echec(QStringLiteral("Impossible d'écrire le fichier %1.").arg(m_chemin));
    return true;
}

bool EcrivainECX::termine(const QString& element)
{
    if (!ouvert()) return echec(QStringLiteral("Aucun document ouvert."));
    // No name check is needed here: a name that was never opened is simply not found on the stack.
    return termineNom(element.toUtf8());
}

bool EcrivainECX::termine(const char* element)
{
    if (!ouvert()) return echec(QStringLiteral("Aucun document ouvert."));
    const QByteArray* nom = element ? nomXml(element) : nullptr;
    // A name that is not an XML name was never opened: nothing to close.
    return !nom || termineNom(*nom);
}

bool EcrivainECX::termineNom(const QByteArray& nom)
{
    // With A, B, A, C open, ending A finds index 2: C and the inner A are closed, and A, B stay
    // open.
    const qsizetype i = m_ouverts.lastIndexOf(nom);
    if (i < 0) return true;
    while (m_ouverts.size() > i) {
        if (xmlTextWriterEndElement(w(m_ecrivain)) < 0)
            return echec(QStringLiteral("Impossible d'écrire le fichier %1.").arg(m_chemin));
        // Popped only after the writer has closed the element, so the stack still matches it if a
        // later end fails.
        m_ouverts.removeLast();
    }
    // The parent's start tag was completed when its child began, so no attribute is taken until
    // the next commence.
    m_baliseOuverte = false;
    return true;
}

bool EcrivainECX::ferme()
{
    if (!ouvert()) return echec(QStringLiteral("Aucun document ouvert."));
    xmlTextWriterPtr e = w(m_ecrivain);
    // Closes the open elements, the document element, then the file.
    const bool fait = xmlTextWriterEndDocument(e) >= 0 && xmlTextWriterFlush(e) >= 0;
    // Freeing the writer closes the file but returns no status, hence the explicit flush tested
    // before it.
    xmlFreeTextWriter(e);
    m_ecrivain = nullptr;
    m_ouverts.clear();
    m_baliseOuverte = false;
    if (!fait) {
        // Reached with the writer already freed, so the file is closed before it is deleted.
        QFile::remove(m_chemin);
        return echec(QStringLiteral("Impossible d'écrire le fichier %1.").arg(m_chemin));
    }
    return true;
}

void EcrivainECX::abandonne()
{
    if (m_ecrivain) xmlFreeTextWriter(w(m_ecrivain));
    m_ecrivain = nullptr;
    m_ouverts.clear();
    m_baliseOuverte = false;
    if (!m_chemin.isEmpty()) QFile::remove(m_chemin);
}

} // namespace exchange
