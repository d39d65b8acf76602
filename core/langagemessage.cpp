#include "core/langagemessage.h"

namespace core {

TexteMessage AnalyseTexteMessage(const QString& message)
{
    TexteMessage resultat;
    QString reste = message;
    // The icon marks compare exactly: "I" is no mark. An empty text counts as a warning.
    if (reste.isEmpty() || reste.front() == u'!') {
        resultat.icone = IconeMessage::Avertissement;
    } else if (reste.front() == u'i') {
        resultat.icone = IconeMessage::Information;
    } else if (reste.front() == u'?') {
        resultat.icone = IconeMessage::Question;
    }
    if (resultat.icone != IconeMessage::Aucune && !reste.isEmpty()) reste.remove(0, 1);
    qsizetype bips = 0;
    while (bips < reste.size() && reste.at(bips) == u'#')
        ++bips;
    resultat.bips = static_cast<int>(bips);
    reste.remove(0, bips);
    reste.replace(QLatin1Char('@'), QLatin1Char('\n'));
    resultat.texte = reste;
    return resultat;
}

QList<BoutonMessage> AnalyseBoutons(const QString& liste)
{
    const QString source = liste.isEmpty() ? kBoutonsParDefaut : liste;
    // The list is cut at each ";" after one is appended, so a trailing ";" of the caller
    // leaves one empty caption, as the box always did.
    QStringList legendes = QString(source + QLatin1Char(';')).split(QLatin1Char(';'));
    legendes.removeLast();
    QList<BoutonMessage> boutons;
    boutons.reserve(legendes.size());
    for (QString legende : legendes) {
        BoutonMessage bouton;
        while (!legende.isEmpty() && (legende.front() == u'+' || legende.front() == u'-')) {
            (legende.front() == u'+' ? bouton.defaut : bouton.echap) = true;
            legende.remove(0, 1);
        }
        legende.replace(QLatin1Char(','), QLatin1Char(';'));
        bouton.legende = legende;
        boutons.append(bouton);
    }
    return boutons;
}

QString CrVersArobase(const QString& texte)
{
    QString resultat = texte;
    resultat.replace(QLatin1Char('\r'), QLatin1Char('@'));
    return resultat;
}

} // namespace core
