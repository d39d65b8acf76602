#include "platform/xml/xslt.h"

#include "platform/xml/interne.h"

#include <libxml/parser.h>
#include <libxslt/imports.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/xslt.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

#include <QFile>

#include <iconv.h>

namespace qorxml {

namespace {

    struct Doc
    {
        xmlDocPtr d = nullptr;
        ~Doc() { xmlFreeDoc(d); }
    };
    struct Feuille
    {
        xsltStylesheetPtr s = nullptr;
        ~Feuille() { xsltFreeStylesheet(s); }
    };
    struct Securite
    {
        xsltSecurityPrefsPtr p = xsltNewSecurityPrefs();
        Securite()
        {
            xsltSetSecurityPrefs(p, XSLT_SECPREF_WRITE_FILE, xsltSecurityForbid);
            xsltSetSecurityPrefs(p, XSLT_SECPREF_CREATE_DIRECTORY, xsltSecurityForbid);
            xsltSetSecurityPrefs(p, XSLT_SECPREF_READ_NETWORK, xsltSecurityForbid);
            xsltSetSecurityPrefs(p, XSLT_SECPREF_WRITE_NETWORK, xsltSecurityForbid);
        }
        ~Securite() { xsltFreeSecurityPrefs(p); }
    };

    // The style sheet document passes to the compiled sheet, which frees it.
    Feuille compile(xmlDocPtr source, const QString& nom, interne::CaptureErreurs& capture)
    {
        Feuille f { xsltParseStylesheetDoc(source) };
        if (!f.s || f.s->errors > 0) {
            if (!f.s) xmlFreeDoc(source);
            interne::leveErreurXML(
                QStringLiteral("La feuille de style %1 est incorrecte : %2").arg(nom, capture.texte()),
                interne::kSource);
        }
        return f;
    }

    // Applies the sheet; the result is written by `sortie` (the sheet's own serialisation rules).
    template <typename Sortie>
    auto applique(xmlDocPtr xml, Feuille& feuille, interne::CaptureErreurs& capture, Sortie sortie)
    {
        Securite securite;
        xsltTransformContextPtr ctx = xsltNewTransformContext(feuille.s, xml);
        xsltSetCtxtSecurityPrefs(securite.p, ctx);
        Doc resultat { xsltApplyStylesheetUser(feuille.s, xml, nullptr, nullptr, nullptr, ctx) };
        const bool echec = !resultat.d || ctx->state == XSLT_STATE_ERROR || ctx->state == XSLT_STATE_STOPPED;
        xsltFreeTransformContext(ctx);
        if (echec)
            interne::leveErreurXML(
                QStringLiteral("La transformation XSL a échoué : %1").arg(capture.texte()), interne::kSource);
        return sortie(resultat.d, feuille.s);
    }

    // The result of a transform into text: the bytes are in the encoding the sheet asked for.
    QString decode(const QByteArray& octets, const QByteArray& encodage)
    {
        const QByteArray nom = encodage.toUpper();
        if (nom.isEmpty() || nom == "UTF-8" || nom == "UTF8") return QString::fromUtf8(octets);
        if (nom == "ISO-8859-1" || nom == "LATIN1" || nom == "ISO_8859-1") return QString::fromLatin1(octets);
        iconv_t cd = iconv_open("UTF-8", nom.constData());
        if (cd == reinterpret_cast<iconv_t>(-1))
            interne::leveErreurXML(
                QStringLiteral("Encodage « %1 » inconnu").arg(QString::fromLatin1(encodage)),
                interne::kSource);
        QByteArray sortie(octets.size() * 4 + 16, Qt::Uninitialized);
        char* entree = const_cast<char*>(octets.constData());
        size_t resteEntree = octets.size();
        char* ecrit = sortie.data();
        size_t resteSortie = sortie.size();
        const size_t r = iconv(cd, &entree, &resteEntree, &ecrit, &resteSortie);
        iconv_close(cd);
        if (r == static_cast<size_t>(-1))
            interne::leveErreurXML(QStringLiteral("Le résultat de la transformation n'est pas en %1")
                                       .arg(QString::fromLatin1(encodage)),
                interne::kSource);
        sortie.truncate(ecrit - sortie.data());
        return QString::fromUtf8(sortie);
    }

} // namespace

void QorXSLTransform(const QString& xmlFile, const QString& xslFile, const QString& outFile)
{
    const QByteArray octetsXml = interne::litFichier(xmlFile, interne::kSource);
    const QByteArray octetsXsl = interne::litFichier(xslFile, interne::kSource);
    Doc xml { interne::analyse(octetsXml, xmlFile, QFile::encodeName(xmlFile), nullptr, interne::kSource) };
    interne::CaptureErreurs capture;
    Feuille feuille
        = compile(interne::analyse(octetsXsl, xslFile, QFile::encodeName(xslFile), nullptr, interne::kSource),
            xslFile, capture);
    const QByteArray octets = applique(xml.d, feuille, capture, [](xmlDocPtr resultat, xsltStylesheetPtr s) {
        xmlChar* texte = nullptr;
        int taille = 0;
        xsltSaveResultToString(&texte, &taille, resultat, s);
        QByteArray b(reinterpret_cast<const char*>(texte), taille);
        xmlFree(texte);
        return b;
    });
    interne::ecritFichier(outFile, octets, interne::kSource);
}

int QorXSLTransformStrings(const QString& xml, const QString& xsl, QString& buffer, int size)
{
    Doc docXml { interne::analyse(
        xml.toUtf8(), QStringLiteral("(texte XML)"), {}, "UTF-8", interne::kSource) };
    interne::CaptureErreurs capture;
    Feuille feuille = compile(
        interne::analyse(xsl.toUtf8(), QStringLiteral("(texte XSL)"), {}, "UTF-8", interne::kSource),
        QStringLiteral("(texte XSL)"), capture);
    const QString texte = applique(docXml.d, feuille, capture, [](xmlDocPtr resultat, xsltStylesheetPtr s) {
        xmlChar* octets = nullptr;
        int taille = 0;
        xsltSaveResultToString(&octets, &taille, resultat, s);
        const QByteArray b(reinterpret_cast<const char*>(octets), taille);
        xmlFree(octets);
        const xmlChar* encodage = nullptr;
        XSLT_GET_IMPORT_PTR(encodage, s, encoding);
        return decode(b, encodage ? QByteArray(reinterpret_cast<const char*>(encodage)) : QByteArray());
    });
    if (texte.size() > size) return -static_cast<int>(texte.size());
    if (buffer.size() < size) buffer.append(QString(size - buffer.size(), QLatin1Char(' ')));
    buffer.replace(0, texte.size(), texte);
    return static_cast<int>(texte.size());
}

} // namespace qorxml
