/*
 * Checks fixed-width record layouts and fills them with values. Ligne simply appends one field
 * after another and does not look at the declared positions, so these hold only for a layout in
 * which DefautDisposition finds nothing wrong. Values reach Ligne as finished texts; DeuxDecimales
 * and FormeSimple produce them from amounts.
 */
#include "exports/disposition.h"

#include "platform/vb/convention.h"
#include "platform/vb/nombres.h"

#include <cmath>

namespace exports {

QString DefautDisposition(const Disposition& d)
{
    // The position the next field must have. Widths 5 and 14 take it from 1 to 6 to 20, hence a
    // length of 19.
    int suivante = 1;
    for (const Champ& c : d.champs) {
        if (c.position != suivante)
            return QStringLiteral("%1 : le champ en %2 devrait commencer en %3").arg(d.code).arg(c.position).arg(suivante);
        if (c.largeur <= 0) return QStringLiteral("%1 : champ vide en %2").arg(d.code).arg(c.position);
        if (c.genre == Genre::Litteral && c.litteral.size() != c.largeur)
            return QStringLiteral("%1 : le littéral \"%2\" n'a pas %3 caractères").arg(d.code, c.litteral).arg(c.largeur);
        suivante += c.largeur;
    }
    if (suivante - 1 != d.longueur)
        return QStringLiteral("%1 : %2 caractères au lieu de %3").arg(d.code).arg(suivante - 1).arg(d.longueur);
    if (d.champs.isEmpty() || d.champs.first().genre != Genre::Litteral || d.champs.first().litteral != d.code.left(5))
        return QStringLiteral("%1 : le code n'ouvre pas l'enregistrement").arg(d.code);
    return QString();
}

QString Ligne(const Disposition& d, const QStringList& valeurs, const QString& objet)
{
    QString ligne;
    ligne.reserve(d.longueur);
    int i = 0;
    for (const Champ& c : d.champs) {
        switch (c.genre) {
        case Genre::Litteral:
            ligne += c.litteral;
            break;
        case Genre::Blancs:
            ligne += QString(c.largeur, u' ');
            break;
        case Genre::Texte: {
            // The index moves on for value fields only; literals and blanks use up no value, and
            // surplus values are ignored.
            const QString v = i < valeurs.size() ? valeurs.at(i) : QString();
            ++i;
            ligne += v.left(c.largeur).leftJustified(c.largeur, u' ');
            break;
        }
        case Genre::Nombre:
        case Genre::Montant: {
            const QString v = i < valeurs.size() ? valeurs.at(i) : QString();
            ++i;
            if (v.size() > c.largeur && c.genre == Genre::Montant) {
                QString message = QStringLiteral("Le montant %1 ne tient pas dans l'enregistrement %2 (%3 caractères)")
                                      .arg(v, d.code)
                                      .arg(c.largeur);
                if (!objet.isEmpty()) message += QStringLiteral(" : ") + objet;
                throw MontantTropLong(message + u'.');
            }
            // A number keeps its last digits: "1234567" in a width of 6 becomes "234567".
            ligne += v.size() > c.largeur ? v.right(c.largeur) : v.rightJustified(c.largeur, u' ');
            break;
        }
        }
    }
    return ligne;
}

QString DeuxDecimales(double valeur)
{
    // Amounts carry at most four decimals: round there first so that 0.125 stays 0.13.
    const double arrondi = std::round(valeur * 100.0) / 100.0;
    // The comparison also catches negative zero: -0.004 rounds to -0 and would otherwise print
    // with a minus sign.
    QString t = QString::number(arrondi == 0 ? 0.0 : arrondi, 'f', 2);
    t.replace(u'.', vb::convention().decimal);
    return t;
}

QString FormeSimple(double valeur)
{
    // Turns negative zero into plain zero before formatting.
    return vb::texteNombre(valeur == 0 ? 0.0 : valeur);
}

} // namespace exports
