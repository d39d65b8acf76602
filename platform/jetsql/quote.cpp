#include "platform/jetsql/quote.h"

#include "platform/vb/convention.h"
#include "platform/vb/dates.h"
#include "platform/vb/erreur.h"
#include "platform/vb/nombres.h"
#include "platform/vb/numeroserreur.h"

#include <cmath>

namespace jetsql {

QString sqlTexte(const QString& texte)
{
    // SQLite reads a statement up to its first NUL: the rest would be lost or misread.
    if (texte.contains(QChar(0)))
        vb::leveErreur(vb::ErrAppelIncorrect,
            QStringLiteral("Un texte contenant le caractère nul ne peut pas être écrit dans une requête."));
    QString r = texte;
    r.replace(u'\'', QLatin1StringView("''"));
    return u'\'' + r + u'\'';
}

QString sqlDate(const vb::DateVB& date)
{
    // Jet reads a literal only within years 100 to 9999: anything else is VB's overflow.
    vb::verifiePlage(date.serie);
    const vb::PartiesDate p = vb::decompose(date);
    const bool avecJour = std::trunc(date.serie) != 0;
    const bool avecHeure = p.heure || p.minute || p.seconde;
    QString r;
    if (avecJour || !avecHeure)
        r = QStringLiteral("%1/%2/%3")
                .arg(p.mois, 2, 10, QLatin1Char('0'))
                .arg(p.jour, 2, 10, QLatin1Char('0'))
                .arg(p.annee, 4, 10, QLatin1Char('0'));
    if (avecHeure) {
        if (!r.isEmpty()) r += u' ';
        r += QStringLiteral("%1:%2:%3")
                 .arg(p.heure, 2, 10, QLatin1Char('0'))
                 .arg(p.minute, 2, 10, QLatin1Char('0'))
                 .arg(p.seconde, 2, 10, QLatin1Char('0'));
    }
    return u'#' + r + u'#';
}

QString sqlNombre(double nombre)
{
    // Jet has no literal for these; VB never holds them as a number.
    if (!std::isfinite(nombre)) vb::leveErreur(vb::ErrDepassement);
    QString r = vb::texteNombre(nombre);
    r.replace(vb::convention().decimal, u'.');
    return r;
}

QString sqlValeur(const vb::Variant& v)
{
    switch (v.kind()) {
    case vb::Kind::Empty:
    case vb::Kind::Null:
        return QStringLiteral("Null");
    case vb::Kind::Boolean:
        return v.entierBrut() ? QStringLiteral("True") : QStringLiteral("False");
    case vb::Kind::Byte:
    case vb::Kind::Integer:
    case vb::Kind::Long:
        return QString::number(v.entierBrut());
    case vb::Kind::Currency:
        return sqlNombre(static_cast<double>(v.entierBrut()) / 10000.0);
    case vb::Kind::Single:
    case vb::Kind::Double:
        return sqlNombre(v.reelBrut());
    case vb::Kind::Date:
        return sqlDate(vb::DateVB(v.reelBrut()));
    case vb::Kind::String:
        return sqlTexte(v.texteBrut());
    case vb::Kind::Bytes:
        return sqlTexte(QString::fromLatin1(v.octetsBrut()));
    }
    return QStringLiteral("Null");
}

QString motifLitteral(const QString& texte)
{
    QString r;
    r.reserve(texte.size());
    for (const QChar c : texte) {
        if (c == u'*' || c == u'?' || c == u'#' || c == u'[')
            r += u'[' + QString(c) + u']';
        else
            r += c;
    }
    return r;
}

} // namespace jetsql
