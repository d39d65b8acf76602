/*
 * Increments the number that ends a reference, with no access to the database.
 */
#include "entry/reference.h"

namespace entry {

QString ReferenceSuivante(const QString& derniere)
{
    if (derniere.isEmpty()) return QStringLiteral("1");
    qsizetype debut = derniere.size();
    while (debut > 0 && derniere.at(debut - 1) >= u'0' && derniere.at(debut - 1) <= u'9')
        --debut;
    const QString chiffres = derniere.mid(debut);
    // Eighteen digits at most keep the conversion and the added one within 64 bits.
    if (chiffres.isEmpty() || chiffres.size() > 18) return {};
    QString suivant = QString::number(chiffres.toULongLong() + 1);
    if (suivant.size() >= 9) return {};
    // "0099" becomes 100, then "0100"; "99" simply grows to "100".
    if (chiffres.startsWith(u'0')) suivant = suivant.rightJustified(chiffres.size(), u'0');
    return derniere.left(debut) + suivant;
}

} // namespace entry
