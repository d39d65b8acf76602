/*
 * Turns field values into the text an export writes, choosing the rule from the field's engine
 * type. One path applies the format given for a zone, the other the fixed-width fiscal layout;
 * both deal with null and empty values before formatting. The other functions are small text
 * helpers.
 */
#include "exports/formatage.h"

#include "core/formulaires.h"
#include "core/formule.h"
#include "platform/dao/constantes.h"
#include "platform/vb/format.h"

namespace exports {

bool TypeNumerique(int type)
{
    // Relies on DAO numbering these types without a gap, from dbBoolean (1) to dbDouble (7);
    // dbDate (8) falls just outside.
    return type >= dao::dbBoolean && type <= dao::dbDouble;
}

QString AppliqueFormat(const vb::Variant& valeur, int type, const QString& format)
{
    const QString texte = valeur.isNull() || valeur.isEmpty() ? QString() : vb::CStr(valeur);
    if (format.isEmpty() || texte.isEmpty()) return texte;
    if (TypeNumerique(type)) {
        if (QStringLiteral("+-*/").contains(format.front())) {
            // A formula step on the amount, written with the decimal comma.
            const vb::Currency resultat = core::EvalueFormule(texte + format);
            return vb::CStr(vb::Variant(resultat));
        }
        return vb::Format(valeur, format);
    }
    if (type == dao::dbDate) {
        QString f = format.toUpper();
        // JJ/MM/AAAA becomes dd/mm/yyyy; the upper-casing above lets jj/mm/aaaa work too.
        f.replace(u'J', u'd').replace(u'M', u'm').replace(u'A', u'y');
        return vb::Format(valeur, f);
    }
    return format + texte;
}

std::optional<QString> FormateFiscal(const vb::Variant& valeur, int type, int longueur)
{
    if (TypeNumerique(type)) {
        QString t = vb::Format(valeur.isNull() || valeur.isEmpty() ? vb::Variant(0) : valeur, QStringLiteral("0.00"));
        t.replace(u',', u'.');
        QString signe;
        // The sign comes off so that the zeros go after it: -1.5 in a length of 6 gives 1.50,
        // padded to 01.50, then -01.50.
        if (t.startsWith(u'-')) {
            signe = QStringLiteral("-");
            t.remove(0, 1);
        }
        if (signe.size() + t.size() > longueur) return std::nullopt;
        return signe + t.rightJustified(longueur - int(signe.size()), u'0');
    }
    if (type == dao::dbDate) {
        if (valeur.isNull() || valeur.isEmpty()) return QString(6, u' ');
        return vb::Format(valeur, QStringLiteral("yymmdd"));
    }
    QString t = valeur.isNull() || valeur.isEmpty() ? QString() : vb::CStr(valeur);
    qsizetype debut = 0;
    while (debut < t.size() && t.at(debut) == u' ')
        ++debut;
    return SansAccent(t.mid(debut)).leftJustified(longueur, u' ', true);
}

QString SansAccent(const QString& texte)
{
    return core::SansAccents(texte);
}

QString SansRetour(const QString& texte, int n)
{
    // Cut first, then stripped, so the result can be shorter than n; a negative n gives an empty
    // text.
    return texte.left(std::max(0, n)).remove(u'\r');
}

QString SansAscDesc(const QString& tri)
{
    return QString(tri).replace(QStringLiteral("DESC"), QStringLiteral("    ")).replace(QStringLiteral("ASC"), QStringLiteral("   "));
}

} // namespace exports
