#pragma once
// libxml2's errors while an ECX file is read: some (a byte the declared encoding does not define,
// an input cut short) reach only the thread's handler, which by default writes them to the error
// output. While an ErreursXML lives, every error of the thread, and those of the readers given to
// `suit`, is kept instead: the first one, with its line and column, is the reason of the refusal.
// Private to the exchange readers.

#include <QFile>
#include <QString>
#include <libxml/xmlerror.h>
#include <libxml/xmlreader.h>

namespace exchange {

class ErreursXML
{
public:
    ErreursXML()
        : m_ancien(xmlStructuredError)
        , m_ancienContexte(xmlStructuredErrorContext)
        , m_ancienGenerique(xmlGenericError)
        , m_ancienContexteGenerique(xmlGenericErrorContext)
    {
        xmlSetStructuredErrorFunc(this, retiens);
        // The messages without a place (the encoder's) say nothing the reader's error does not.
        xmlSetGenericErrorFunc(this, tait);
    }
    ~ErreursXML()
    {
        xmlSetStructuredErrorFunc(m_ancienContexte, m_ancien);
        xmlSetGenericErrorFunc(m_ancienContexteGenerique, m_ancienGenerique);
    }
    ErreursXML(const ErreursXML&) = delete;
    ErreursXML& operator=(const ErreursXML&) = delete;

    void suit(xmlTextReaderPtr lecteur, const QString& chemin)
    {
        m_lecteur = lecteur;
        m_chemin = chemin;
        xmlTextReaderSetStructuredErrorHandler(lecteur, retiens, this);
    }
    // "ligne L, colonne C : message" (without the column when libxml2 gives none); empty when none.
    const QString& premiere() const { return m_premiere; }

    static void retiens(void* contexte, xmlErrorPtr erreur)
    {
        auto* e = static_cast<ErreursXML*>(contexte);
        if (!e || !erreur || !e->m_premiere.isEmpty()) return;
        const QString texte = QString::fromUtf8(erreur->message ? erreur->message : "erreur XML").trimmed();
        int ligne = erreur->line, colonne = erreur->int2;
        // The encoder's errors carry no place, and it decodes ahead of the parser: the place is
        // that of the first byte Windows-1252 does not define, else where the parser stands.
        if (ligne <= 0 && !(erreur->domain == XML_FROM_I18N && octetIndefini(e->m_chemin, ligne, colonne))
            && e->m_lecteur) {
            ligne = xmlTextReaderGetParserLineNumber(e->m_lecteur);
            colonne = xmlTextReaderGetParserColumnNumber(e->m_lecteur);
        }
        e->m_premiere = colonne > 0 ? QStringLiteral("ligne %1, colonne %2 : %3").arg(ligne).arg(colonne).arg(texte)
                                    : QStringLiteral("ligne %1 : %2").arg(ligne).arg(texte);
    }

private:
    static void tait(void*, const char*, ...) { }

    static bool octetIndefini(const QString& chemin, int& ligne, int& colonne)
    {
        QFile f(chemin);
        if (chemin.isEmpty() || !f.open(QIODevice::ReadOnly)) return false;
        ligne = colonne = 1;
        char tampon[1 << 16];
        qint64 n;
        while ((n = f.read(tampon, sizeof tampon)) > 0)
            for (qint64 i = 0; i < n; ++i) {
                const auto c = static_cast<unsigned char>(tampon[i]);
                if (c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D) return true;
                if (c == '\n') {
                    ++ligne;
                    colonne = 1;
                } else {
                    ++colonne;
                }
            }
        return false;
    }

    xmlStructuredErrorFunc m_ancien;
    void* m_ancienContexte;
    xmlGenericErrorFunc m_ancienGenerique;
    void* m_ancienContexteGenerique;
    xmlTextReaderPtr m_lecteur = nullptr;
    QString m_chemin;
    QString m_premiere;
};

} // namespace exchange
