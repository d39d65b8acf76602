/*
 * Turns the bytes of an exchange file into UTF-8 for the XML scanner and relays its element events
 * to the caller's two handlers. Execute loads the file and passes it to ExecuteOctets, which lets
 * Prepare choose the encoding, then runs the scanner with a host bound to this reader. On the
 * UTF-8 road values are brought down to 8 bits one by one, as a handler asks for them; other input
 * is converted whole beforehand. Set the handlers before either call, since an unset one drops its
 * events.
 */
#include "vatreturn/lecteurxml.h"

#include "vatreturn/rapport.h"

#include "platform/codepage/codepage.h"
#include "platform/xml/scanner.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace vatreturn {

namespace {

    const QByteArray kMarqueUtf8("\xEF\xBB\xBF");

    bool QueDuBlanc(const QByteArray& octets)
    {
        for (const char c : octets)
            if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return false;
        return true;
    }

    // Bytes read as Windows-1252, for a parser that reads UTF-8. The files are nearly all ASCII:
    // runs of it are copied as they are.
    QByteArray Cp1252VersUtf8(const QByteArray& octets)
    {
        qsizetype i = 0;
        while (i < octets.size() && static_cast<unsigned char>(octets[i]) < 0x80) ++i;
        if (i == octets.size()) return octets;
        QByteArray utf8;
        utf8.reserve(octets.size() + octets.size() / 8 + 16);
        utf8.append(octets.constData(), i);
        for (; i < octets.size(); ++i) {
            const auto b = static_cast<unsigned char>(octets[i]);
            if (b < 0x80) {
                utf8.append(static_cast<char>(b));
                continue;
            }
            // Each character of the code page fits in one UTF-16 unit, so two or three bytes are
            // enough: 0xE9 is U+00E9 and gives C3 A9, 0x80 is U+20AC and gives E2 82 AC.
            const char16_t c = codepage::cp1252Char(b).unicode();
            if (c < 0x800) {
                utf8.append(static_cast<char>(0xC0 | (c >> 6)));
            } else {
                utf8.append(static_cast<char>(0xE0 | (c >> 12)));
                utf8.append(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            }
            utf8.append(static_cast<char>(0x80 | (c & 0x3F)));
        }
        return utf8;
    }

    // The encoding a declaration names; empty when it names none.
    QString EncodageDeclare(const QByteArray& declaration)
    {
        static const QRegularExpression motif(QStringLiteral("\\sencoding\\s*=\\s*(['\"])([^'\"]*)\\1"));
        const QRegularExpressionMatch m = motif.match(QString::fromLatin1(declaration));
        return m.hasMatch() ? m.captured(2) : QString();
    }

    // Reads through a reference to the running scanner, so a handler that needs a value later must
    // keep the text, not this object.
    class Attributs : public TAttributs
    {
    public:
        Attributs(const qorxml::Scanner& scanner, bool routeUtf8)
            : m_scanner(scanner)
            , m_routeUtf8(routeUtf8)
        {
        }
        QString Valeur(const QString& nom) const override
        {
            const QString v = m_scanner.GetAttribute(nom);
            return m_routeUtf8 ? TLecteurXML::VersHuitBits(v) : v;
        }

    private:
        const qorxml::Scanner& m_scanner;
        bool m_routeUtf8;
    };

} // namespace

TLecteurXML::TLecteurXML() = default;
TLecteurXML::~TLecteurXML() = default;

TLecteurXML::Preparation TLecteurXML::Prepare(const QByteArray& octets)
{
    const bool marque = octets.startsWith(kMarqueUtf8);
    const QByteArray corps = marque ? octets.mid(kMarqueUtf8.size()) : octets;
    // White space must follow the five characters, so an instruction such as xml-stylesheet is not
    // taken for a declaration; the size test guards the read of the sixth.
    const bool declaration = corps.startsWith("<?xml") && corps.size() > 5
        && QByteArrayView(" \t\r\n").contains(corps.at(5));
    const qsizetype finDeclaration = declaration ? corps.indexOf("?>") : -1;
    if (finDeclaration >= 0) {
        // A declaration outranks the byte mark: marked bytes that declare another encoding still
        // go through Windows-1252. That road also drops the declaration, which would otherwise
        // name an encoding the converted text no longer has.
        const QString encodage = EncodageDeclare(corps.left(finDeclaration));
        if (encodage.isEmpty() || encodage.compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) == 0)
            return { corps, true };
        // Another encoding: the bytes after the declaration, as they are.
        return { Cp1252VersUtf8(corps.mid(finDeclaration + 2)), false };
    }
    if (marque) return { corps, true };
    return { Cp1252VersUtf8(corps), false };
}

// Must run once per value: U+0080 becomes the euro sign U+20AC, which a second pass would find
// above 0xFF and turn into "¿".
QString TLecteurXML::VersHuitBits(const QString& valeur)
{
    qsizetype i = 0;
    while (i < valeur.size() && valeur[i].unicode() < 0x80) ++i;
    if (i == valeur.size()) return valeur;
    QString huit = valeur;
    for (; i < huit.size(); ++i) {
        const char16_t u = huit[i].unicode();
        if (u > 0xFF)
            huit[i] = QChar(0xBF); // beyond Latin-1: the inverted question mark
        else if (u >= 0x80 && u < 0xA0)
            huit[i] = codepage::cp1252Char(u); // the 8 bits mean what they mean in Windows-1252
    }
    // A character beyond the BMP came as two surrogates: one "¿" each, as the bytes read them.
    return huit;
}

void TLecteurXML::Execute()
{
    const QFileInfo info(m_fichier);
    if (!info.exists() || info.isDir())
        throw Exception(QStringLiteral("Le fichier '%1' est introuvable").arg(m_fichier));
    if (info.size() > TailleMaximale)
        throw Exception(QStringLiteral("Le fichier '%1' est trop volumineux (%2 Mo au plus)")
                            .arg(m_fichier)
                            .arg(TailleMaximale >> 20));
    QFile fichier(m_fichier);
    if (!fichier.open(QIODevice::ReadOnly)) return; // read as an empty document
    // One byte more than the limit is asked for, so a file that grew after the size check above is
    // still refused instead of being cut short.
    const QByteArray octets = fichier.read(TailleMaximale + 1);
    if (octets.size() > TailleMaximale)
        throw Exception(QStringLiteral("Le fichier '%1' est trop volumineux (%2 Mo au plus)")
                            .arg(m_fichier)
                            .arg(TailleMaximale >> 20));
    ExecuteOctets(octets);
}

void TLecteurXML::ExecuteOctets(const QByteArray& octets)
{
    if (QueDuBlanc(octets)) return;
    const Preparation preparation = Prepare(octets);
    // Preparation can leave nothing: a lone byte mark, or a declaration of another encoding with
    // no content after it. Such input counts as an empty document and calls no handler.
    if (QueDuBlanc(preparation.utf8)) return;

    class Hote : public qorxml::ScannerEvents
    {
    public:
        Hote(TLecteurXML& lecteur, const Attributs& attributs)
            : m_lecteur(lecteur)
            , m_attributs(attributs)
        {
        }
        void StartTag(const QString& nom) override { Demarre(nom); }
        void EmptyTag(const QString& nom) override { Demarre(nom); }
        void EndTag(const QString& nom) override
        {
            if (m_lecteur.m_fin) m_lecteur.m_fin(nom);
        }

    private:
        void Demarre(const QString& nom)
        {
            if (!m_lecteur.m_debut) return;
            // The handler may hand the reader a new one: it runs from a copy.
            const TLecteurXML::Debut gestionnaire = m_lecteur.m_debut;
            gestionnaire(nom, m_attributs);
        }
        TLecteurXML& m_lecteur;
        const Attributs& m_attributs;
    };

    // The scanner is declared first so that it outlives the attribute view, which keeps a
    // reference to it.
    qorxml::Scanner scanner;
    const Attributs attributs(scanner, preparation.routeUtf8);
    Hote hote(*this, attributs);
    scanner.SetHost(&hote);
    scanner.SetFilename(m_fichier);
    scanner.ExecuteBuffer(preparation.utf8);
}

} // namespace vatreturn
