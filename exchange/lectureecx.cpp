#include "exchange/lectureecx.h"

#include "exchange/ecrivainecx.h"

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
        if (!QFile::exists(chemin)) return {};
        return Lecteur(xmlReaderForFile(QFile::encodeName(chemin).constData(), nullptr, kOptionsLecture));
    }

    // The first error met is the reason given.
    void retiensErreur(void* contexte, xmlErrorPtr erreur)
    {
        auto* message = static_cast<QString*>(contexte);
        if (!message->isEmpty() || !erreur) return;
        *message = QStringLiteral("Ligne %1 : %2")
                       .arg(erreur->line)
                       .arg(QString::fromUtf8(erreur->message ? erreur->message : "erreur XML").trimmed());
    }

} // namespace

bool EstFichierECX(const QString& chemin)
{
    Lecteur lecteur = ouvreLecteur(chemin);
    if (!lecteur) return false;
    QString ignore;
    xmlTextReaderSetStructuredErrorHandler(lecteur.get(), retiensErreur, &ignore);
    while (xmlTextReaderRead(lecteur.get()) == 1) {
        if (xmlTextReaderNodeType(lecteur.get()) != XML_READER_TYPE_ELEMENT) continue;
        const xmlChar* nom = xmlTextReaderConstName(lecteur.get());
        return nom && qstrcmp(reinterpret_cast<const char*>(nom), kRacineECX) == 0;
    }
    return false;
}

bool ParcourtElementsECX(const QString& chemin, const std::function<void(const QString& element, const AttributECX& attribut)>& element)
{
    Lecteur lecteur = ouvreLecteur(chemin);
    if (!lecteur) return false;
    QString ignore;
    xmlTextReaderSetStructuredErrorHandler(lecteur.get(), retiensErreur, &ignore);
    xmlTextReaderPtr l = lecteur.get();
    const AttributECX attribut = [l](const QString& nom) {
        xmlChar* v = xmlTextReaderGetAttribute(l, reinterpret_cast<const xmlChar*>(nom.toUtf8().constData()));
        if (!v) return QString();
        const QString t = QString::fromUtf8(reinterpret_cast<const char*>(v));
        xmlFree(v);
        return t;
    };
    int r = 1;
    while ((r = xmlTextReaderRead(l)) == 1) {
        if (xmlTextReaderNodeType(l) != XML_READER_TYPE_ELEMENT) continue;
        element(QString::fromUtf8(reinterpret_cast<const char*>(xmlTextReaderConstName(l))), attribut);
    }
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
    xmlSchemaSetParserStructuredErrors(analyse, retiensErreur, &message);
    xmlSchemaPtr s = QFile::exists(schema) ? xmlSchemaParse(analyse) : nullptr;
    xmlSchemaFreeParserCtxt(analyse);
    if (!s) {
        message = QStringLiteral("Schéma ECX illisible : %1 %2").arg(schema, message);
        return false;
    }
    xmlSchemaValidCtxtPtr validation = xmlSchemaNewValidCtxt(s);
    bool valide = false;
    Lecteur lecteur = ouvreLecteur(chemin);
    if (!lecteur) {
        message = QStringLiteral("Impossible de lire le fichier %1.").arg(chemin);
    } else {
        xmlTextReaderSetStructuredErrorHandler(lecteur.get(), retiensErreur, &message);
        xmlSchemaSetValidStructuredErrors(validation, retiensErreur, &message);
        xmlResetLastError();
        if (xmlTextReaderSchemaValidateCtxt(lecteur.get(), validation, 0) == 0) {
            int r = 1;
            while ((r = xmlTextReaderRead(lecteur.get())) == 1) { }
            valide = r == 0 && xmlTextReaderIsValid(lecteur.get()) == 1 && message.isEmpty();
            // A file that stops being well-formed may report to the process's last error only.
            if (r < 0) retiensErreur(&message, xmlGetLastError());
        }
        if (!valide && message.isEmpty()) message = QStringLiteral("Le fichier %1 n'est pas un fichier ECX valide.").arg(chemin);
    }
    lecteur.reset();
    xmlSchemaFreeValidCtxt(validation);
    xmlSchemaFree(s);
    return valide;
}

} // namespace exchange
