/*
 * Reads a text of XML elements one opening tag at a time, each parsed alone, so the text needs no
 * root element. The caller passes the same position back until the answer is false, and looks up
 * values in the attributes of the last element read.
 */
#include "entry/piecetexte.h"

#include <QXmlStreamReader>

namespace entry {

namespace {

    // The end of the tag that opens at `debut` ('>' outside quotes), or -1.
    qsizetype finBalise(const QString& texte, qsizetype debut)
    {
        // Null outside quotes, else the quote that must close: the '>' in LIBMANU="a > b" does not
        // end the tag.
        QChar guillemet;
        for (qsizetype i = debut + 1; i < texte.size(); ++i) {
            const QChar c = texte.at(i);
            if (!guillemet.isNull()) {
                if (c == guillemet) guillemet = QChar();
            } else if (c == u'"' || c == u'\'') {
                guillemet = c;
            } else if (c == u'>') {
                return i;
            }
        }
        return -1;
    }

} // namespace

bool LitBaliseXML(const QString& texte, QString& balise, AttributsXML& attributs, qsizetype& position)
{
    balise.clear();
    attributs.clear();
    while (position < texte.size()) {
        const qsizetype debut = texte.indexOf(u'<', position);
        if (debut < 0) break;
        const qsizetype fin = finBalise(texte, debut);
        if (fin < 0) break;
        // Moved on before any test, so a tag that is passed over is not met again.
        position = fin + 1;
        QString element = texte.mid(debut, fin - debut + 1);
        const QChar genre = element.size() > 1 ? element.at(1) : QChar();
        if (genre == u'/' || genre == u'!' || genre == u'?') continue;
        // <PIECE ETAT="1"> becomes <PIECE ETAT="1"/>, a complete document for the reader.
        if (!element.endsWith(QLatin1String("/>"))) element.insert(element.size() - 1, u'/');
        QXmlStreamReader lecteur(element);
        while (!lecteur.atEnd() && !lecteur.isStartElement())
            lecteur.readNext();
        if (!lecteur.isStartElement()) continue;
        balise = lecteur.name().toString().toUpper();
        for (const QXmlStreamAttribute& a : lecteur.attributes())
            attributs.append({ a.name().toString().toUpper(), a.value().toString() });
        return true;
    }
    // A further call then returns false at once.
    position = texte.size();
    return false;
}

QString AttributXML(const AttributsXML& attributs, const QString& nom)
{
    for (const auto& a : attributs)
        if (a.first == nom) return a.second;
    return {};
}

} // namespace entry
