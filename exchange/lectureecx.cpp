/*
 * Reads ECX files in several ways, according to how much of the file is needed. Recognition, the
 * two element walks and the schema check stream it through a libxml2 reader from ouvreLecteur, and
 * take a final read result of 0 as the proper end of the document and a negative one as a fault.
 * FinManquanteECX and LitEnteteECX look at raw bytes instead, so they also work on a file that is
 * cut short. LitNomBalise and ECXEnTableau work on text already in memory.
 */
#include "exchange/lectureecx.h"

#include "entry/piecetexte.h"
#include "exchange/ecrivainecx.h"
#include "exchange/erreursxml.h"
#include "platform/codepage/codepage.h"
#include "platform/vb/nombres.h"
#include "platform/win/chemins.h"

#include <QFile>
#include <libxml/xmlreader.h>
#include <libxml/xmlschemas.h>
#include <memory>

namespace exchange {

namespace {

    constexpr int kOptionsLecture = XML_PARSE_NONET; // errors go to the handler of each reader

    struct LibereLecteur
    {
        void operator()(xmlTextReaderPtr r) const { xmlFreeTextReader(r); }
    };
    using Lecteur = std::unique_ptr<xmlTextReader, LibereLecteur>;

    Lecteur ouvreLecteur(const QString& chemin)
    {
        // A missing file gives an empty pointer without calling libxml2; a file it cannot open
        // gives one too, so callers have a single test to make.
        if (!QFile::exists(chemin)) return {};
        return Lecteur(xmlReaderForFile(QFile::encodeName(chemin).constData(), nullptr, kOptionsLecture));
    }

    // The first error met is the reason given.
    void retiensErreur(void* contexte, xmlErrorPtr erreur)
    {
        auto* message = static_cast<QString*>(contexte);
        // The message doubles as the "already failed" flag, so it must be empty when the handler
        // is installed. Later errors are often mere consequences of the first and would hide the
        // cause.
        if (!message->isEmpty() || !erreur) return;
        *message = QStringLiteral("Ligne %1 : %2")
                       .arg(erreur->line)
                       .arg(QString::fromUtf8(erreur->message ? erreur->message : "erreur XML").trimmed());
    }

    constexpr qint64 kBordECX = 64 * 1024;

    // The name of the document element at the start of `tete`: past a byte order mark, blanks,
    // the declaration, instructions, comments and the document type; "" when not found there.
    QByteArray racineDe(QByteArrayView tete)
    {
        // Skips the three bytes of a UTF-8 byte order mark, which would otherwise fail the test
        // for "<" below.
        qsizetype i = tete.startsWith("\xEF\xBB\xBF") ? 3 : 0;
        const auto blancs = [&] {
            while (i < tete.size() && QChar::isSpace(uchar(tete.at(i))))
                ++i;
        };
        for (;;) {
            blancs();
            if (i >= tete.size() || tete.at(i) != '<') return {};
            const QByteArrayView reste = tete.sliced(i);
            qsizetype fin = -1;
            if (reste.startsWith("<?"))
                fin = reste.indexOf("?>") + 2;
            else if (reste.startsWith("<!--"))
                fin = reste.indexOf("-->") + 3;
            else if (reste.startsWith("<!"))
                fin = reste.indexOf('>') + 1;
            else
                break;
            // A missing end makes indexOf give -1, hence 1 for "?>" and 0 for ">", both caught
            // here. An unfinished comment gives 2 and is caught on the next turn, where the text
            // at i begins with "-" and not "<".
            if (fin <= 1) return {};
            i += fin;
        }
        qsizetype j = i + 1;
        while (
            j < tete.size() && !QChar::isSpace(uchar(tete.at(j))) && tete.at(j) != '>' && tete.at(j) != '/')
            ++j;
        // For "<ECX VERSION" with i on the "<", j stops at the blank, 4 further on, and the 3
        // bytes between are "ECX". A name that runs to the end of the block may be cut, so it
        // counts as not found.
        return j < tete.size() ? tete.sliced(i + 1, j - i - 1).toByteArray() : QByteArray();
    }

    // The number of the file's last line, as the reader counts them.
    qint64 derniereLigne(QFile& f)
    {
        f.seek(0);
        qint64 lignes = 1;
        char dernier = '\n';
        QByteArray bloc(1024 * 1024, Qt::Uninitialized);
        for (qint64 n; (n = f.read(bloc.data(), bloc.size())) > 0;) {
            lignes += QByteArrayView(bloc.constData(), n).count('\n');
            dernier = bloc.at(n - 1);
        }
        // A final line feed ends the last line and does not open another: "a\nb\n" counts 1 + 2 =
        // 3 and gives 2, as does "a\nb". An empty file gives 1.
        return dernier == '\n' && lignes > 1 ? lignes - 1 : lignes;
    }

} // namespace

QString FinManquanteECX(const QString& chemin)
{
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray racine = racineDe(f.read(kBordECX));
    if (racine.isEmpty()) return {};
    const qint64 taille = f.size();
    // In a file of up to 64 KB the position is 0 and the end block is the whole file; the maximum
    // keeps the seek from going negative.
    f.seek(std::max<qint64>(0, taille - kBordECX));
    const QByteArray queue = f.read(kBordECX).trimmed();
    // What may lawfully follow the document is left to the reader.
    if (queue.endsWith("?>") || queue.endsWith("-->")) return {};
    const qsizetype ouverture = queue.lastIndexOf("</");
    // The length leaves out "</" and ">": with "</ECX>" alone, ouverture is 0 and 6 - 0 - 3 = 3
    // bytes are compared. The trim accepts "</ECX >". The final ">" is tested first, as the
    // subtraction counts on it.
    if (queue.endsWith('>') && ouverture >= 0
        && queue.sliced(ouverture + 2, queue.size() - ouverture - 3).trimmed() == racine)
        return {};
    return QStringLiteral(
        "incomplet : la balise de fermeture </%1> manque, le fichier s'arrête à la ligne %2")
        .arg(QString::fromLatin1(racine))
        .arg(derniereLigne(f));
}

bool EstFichierECX(const QString& chemin)
{
    ErreursXML erreurs;
    Lecteur lecteur = ouvreLecteur(chemin);
    if (!lecteur) return false;
    erreurs.suit(lecteur.get(), chemin);
    // The first element met decides, so a large file costs no more than its beginning.
    // Declarations and comments ahead of it are passed over, and a fault before it ends the loop
    // with false.
    while (xmlTextReaderRead(lecteur.get()) == 1) {
        if (xmlTextReaderNodeType(lecteur.get()) != XML_READER_TYPE_ELEMENT) continue;
        const xmlChar* nom = xmlTextReaderConstName(lecteur.get());
        return nom && qstrcmp(reinterpret_cast<const char*>(nom), kRacineECX) == 0;
    }
    return false;
}

bool ParcourtElementsECX(const QString& chemin, const std::function<void(const QString& element, const AttributECX& attribut)>& element)
{
    ErreursXML erreurs;
    Lecteur lecteur = ouvreLecteur(chemin);
    if (!lecteur) return false;
    erreurs.suit(lecteur.get(), chemin);
    xmlTextReaderPtr l = lecteur.get();
    // Reads from the element the reader stands on at that moment, so the function is usable only
    // during the callback that receives it. Kept for later, it would refer to a reader that has
    // moved on or been freed.
    const AttributECX attribut = [l](const QString& nom) {
        xmlChar* v = xmlTextReaderGetAttribute(l, reinterpret_cast<const xmlChar*>(nom.toUtf8().constData()));
        if (!v) return QString();
        const QString t = QString::fromUtf8(reinterpret_cast<const char*>(v));
        // libxml2 allocates this copy for the caller: it is freed here once the text has been
        // converted.
        xmlFree(v);
        return t;
    };
    int r = 1;
    while ((r = xmlTextReaderRead(l)) == 1) {
        if (xmlTextReaderNodeType(l) != XML_READER_TYPE_ELEMENT) continue;
        element(QString::fromUtf8(reinterpret_cast<const char*>(xmlTextReaderConstName(l))), attribut);
    }
    // 0 is the end of the document, -1 a fault. The callback has by then received the elements
    // before the fault, so a caller that stores them must be ready to undo its work on false.
    return r == 0;
}

QByteArrayView ElementECX::attribut(QByteArrayView nom) const
{
    // A linear search: the first attribute of that name wins, and the names must match byte for
    // byte, case included. The view points into m_octets and is lost at the next commence or
    // ajoute.
    for (const Attribut& a : m_attributs)
        if (QByteArrayView(m_octets).sliced(a.nom, a.longueurNom) == nom)
            return QByteArrayView(m_octets).sliced(a.valeur, a.longueurValeur);
    return {};
}

void ElementECX::commence(const char* nom)
{
    // resize(0) keeps the memory already reserved, so a long walk does not allocate anew for each
    // element.
    m_octets.resize(0);
    m_attributs.clear();
    m_octets.append(nom ? nom : "");
    m_longueurNom = m_octets.size();
}

void ElementECX::ajoute(const char* nom, const char* valeur)
{
    // Positions are stored, not pointers, because m_octets may move as it grows. After
    // commence("PIECE"), ajoute("DEVISE", "EUR") leaves "PIECEDEVISEEUR" with the name at 5 for 6
    // bytes and the value at 11 for 3.
    Attribut a;
    a.nom = m_octets.size();
    m_octets.append(nom ? nom : "");
    a.longueurNom = m_octets.size() - a.nom;
    a.valeur = m_octets.size();
    m_octets.append(valeur ? valeur : "");
    a.longueurValeur = m_octets.size() - a.valeur;
    m_attributs.append(a);
}

bool ParcourtElementsBrutsECX(const QString& chemin, const std::function<void(const ElementECX& element)>& element,
    QString* erreur)
{
    ErreursXML erreurs;
    Lecteur lecteur = ouvreLecteur(chemin);
    if (!lecteur) return false;
    erreurs.suit(lecteur.get(), chemin);
    xmlTextReaderPtr l = lecteur.get();
    // One object serves the whole walk and is refilled for every element: a callback that needs a
    // value afterwards must copy it.
    ElementECX e;
    int r = 1;
    while ((r = xmlTextReaderRead(l)) == 1) {
        if (xmlTextReaderNodeType(l) != XML_READER_TYPE_ELEMENT) continue;
        // The name is taken before the attributes are visited, since the reader then gives the
        // attribute's name in its place. commence also clears the previous element's attributes.
        e.commence(reinterpret_cast<const char*>(xmlTextReaderConstName(l)));
        // The values are copied at once: the reader may give one from a buffer it reuses.
        while (xmlTextReaderMoveToNextAttribute(l) == 1)
            e.ajoute(reinterpret_cast<const char*>(xmlTextReaderConstName(l)),
                reinterpret_cast<const char*>(xmlTextReaderConstValue(l)));
        xmlTextReaderMoveToElement(l);
        element(e);
    }
    if (r != 0 && erreur) *erreur = erreurs.premiere();
    return r == 0;
}

bool VerifieSchemaECX(const QString& chemin, const QString& schema, QString& message)
{
    message.clear();
    xmlSchemaParserCtxtPtr analyse = xmlSchemaNewParserCtxt(QFile::encodeName(schema).constData());
    if (!analyse) {
        message = QStringLiteral("Schéma ECX introuvable : %1").arg(schema);
        return false;
    }
    // The parser, the reader and the validation all report into the same message, where
    // retiensErreur keeps the first. The final verdict relies on that text being empty.
    xmlSchemaSetParserStructuredErrors(analyse, retiensErreur, &message);
    xmlSchemaPtr s = QFile::exists(schema) ? xmlSchemaParse(analyse) : nullptr;
    xmlSchemaFreeParserCtxt(analyse);
    if (!s) {
        message = QStringLiteral("Schéma ECX illisible : %1 %2").arg(schema, message);
        return false;
    }
    xmlSchemaValidCtxtPtr validation = xmlSchemaNewValidCtxt(s);
    bool valide = false;
    // What reaches only the thread's handler stays out of the error output.
    ErreursXML erreurs;
    Lecteur lecteur = ouvreLecteur(chemin);
    if (!lecteur) {
        message = QStringLiteral("Impossible de lire le fichier %1.").arg(chemin);
    } else {
        xmlTextReaderSetStructuredErrorHandler(lecteur.get(), retiensErreur, &message);
        xmlSchemaSetValidStructuredErrors(validation, retiensErreur, &message);
        // Clears what an earlier document may have left as last error; otherwise the fallback
        // after the loop could report a fault foreign to this file.
        xmlResetLastError();
        if (xmlTextReaderSchemaValidateCtxt(lecteur.get(), validation, 0) == 0) {
            int r = 1;
            // The body is empty because validation happens as the reader advances: reading to the
            // end is what checks the document.
            while ((r = xmlTextReaderRead(lecteur.get())) == 1) { }
            // Three conditions are needed: the end was reached, the reader judges the document
            // valid, and no handler recorded an error.
            valide = r == 0 && xmlTextReaderIsValid(lecteur.get()) == 1 && message.isEmpty();
            // A file that stops being well-formed may report to the process's last error only.
            if (r < 0) retiensErreur(&message, xmlGetLastError());
        }
        if (!valide && message.isEmpty()) message = QStringLiteral("Le fichier %1 n'est pas un fichier ECX valide.").arg(chemin);
    }
    // The reader still refers to the validation context, and the context to the schema, so they
    // are released in that order.
    lecteur.reset();
    xmlSchemaFreeValidCtxt(validation);
    xmlSchemaFree(s);
    return valide;
}

QString LitEnteteECX(const QString& fichier)
{
    if (fichier.isEmpty()) return {};
    QFile f(win::cheminLinux(fichier));
    if (!f.open(QIODevice::ReadOnly)) return {};
    constexpr qint64 kBloc = 1000;
    QByteArray lu;
    // The search covers all the text read so far, so a tag split between two blocks is still
    // found. The result may run past the tag, up to the end of the block that completed it.
    while (lu.size() < kTeteECXMax && !lu.contains("<DOSSIER")) {
        // The last block is shortened to respect the limit: after 65 blocks of 1000 bytes, 536
        // remain of the 65536.
        const QByteArray bloc = f.read(std::min(kBloc, kTeteECXMax - lu.size()));
        if (bloc.isEmpty()) break; // the end, or a read error
        lu += bloc;
    }
    return codepage::fromCp1252(lu);
}

void LitNomBalise(const QString& texte, QString& nom, qsizetype& position)
{
    nom.clear();
    // Set before any search, so both early returns leave the position at the end of the text.
    position = texte.size();
    const qsizetype debut = texte.indexOf(u'<');
    if (debut < 0) return;
    const qsizetype fin = texte.indexOf(u'>', debut + 1);
    if (fin < 0) return;
    QString n = texte.mid(debut + 1, fin - debut - 1);
    const qsizetype blanc = n.indexOf(u' ');
    // The cut at the blank comes before the slash is looked at: "DOSSIER /" is reduced by it to
    // "DOSSIER", while "DOSSIER/" has no blank and loses its slash below.
    if (blanc >= 0) n.truncate(blanc);
    n = n.trimmed();
    // The size test keeps a lone "/" from becoming an empty name.
    if (n.size() > 1 && n.endsWith(u'/')) n.chop(1);
    nom = n.trimmed();
    position = fin + 1;
}

QString ECXEnTableau(const QString& texte)
{
    const QChar tab = u'\t';
    const QString fin = QStringLiteral("\r\n");
    QString table;
    for (const char* titre : { "REFERENCE", "COMPTE", "DATE", "DEVISE", "LIBELLE", "DEBIT", "CREDIT" })
        table += QLatin1String(titre) + tab;
    table += fin;
    // Lives outside the loop because the currency is given on the PIECE and used by the LIGNE
    // elements after it, until the next PIECE replaces it. A line before any PIECE gets an empty
    // cell.
    QString devise;
    QString balise;
    entry::AttributsXML attributs;
    qsizetype position = 0;
    // The reader gives names in upper case: attribute names are compared without regard to case.
    while (entry::LitBaliseXML(texte, balise, attributs, position)) {
        auto valeur = [&](const char* nom) { return entry::AttributXML(attributs, QLatin1String(nom)); };
        if (balise == QLatin1String("PIECE")) {
            devise = valeur("DEVISE");
        } else if (balise == QLatin1String("LIGNE")) {
            const QString montant = vb::texteNombre(vb::Val(valeur("MONTANTREF")));
            // Only a SENS of 1 is a debit; any other value sends the amount to the credit column.
            // An amount of 50 thus ends its row with 50 then 0 for SENS 1, and 0 then 50
            // otherwise.
            const bool debit = vb::Val(valeur("SENS")) == 1;
            // The reader has already decoded the entities of the values.
            for (const QString& cellule : { valeur("REFERENCE"), valeur("COMPTE"), valeur("DATEECR"), devise,
                     valeur("LIBMANU"), debit ? montant : QStringLiteral("0"), debit ? QStringLiteral("0") : montant })
                table += cellule + tab;
            table += fin;
        }
    }
    return table;
}

} // namespace exchange
