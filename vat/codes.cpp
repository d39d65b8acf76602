/*
 * Converts VAT codes between their stored and shown forms, and writes amounts, dates and
 * declaration keys in fixed text forms. The conversions go through small pair tables that are
 * searched in either direction. The declaration key is built on the regime table, and
 * PeriodeReference takes such a key apart again into the first and last day of its period.
 */
#include "vat/codes.h"

#include "core/valeurs.h"
#include "platform/vb/dates.h"

#include <QDate>
#include <cmath>

namespace vat {

namespace {

    // Tables of pairs are searched from the top and the first match wins, so no value may occur
    // twice in one column.
    struct Paire
    {
        const char16_t* stocke;
        const char16_t* affiche;
    };

    // Stored code -> shown letter, and back; anything else converts to "".
    template<std::size_t N>
    QString versAffiche(const Paire (&table)[N], const QString& stocke)
    {
        for (const Paire& p : table)
            if (stocke == QStringView(p.stocke)) return QString::fromUtf16(p.affiche);
        return QString();
    }
    template<std::size_t N>
    QString versStocke(const Paire (&table)[N], const QString& affiche)
    {
        for (const Paire& p : table)
            if (affiche == QStringView(p.affiche)) return QString::fromUtf16(p.stocke);
        return QString();
    }

    const Paire kRegimes[] = { { u"EM", u"E" }, { u"RM", u"M" }, { u"ET", u"T" }, { u"RT", u"R" } };
    // The two columns share digits with different meanings: stored "1" shows as "C", while shown
    // "1" is stored as "5". A value must therefore go through the function for its direction.
    const Paire kTypes[] = { { u"0", u"F" }, { u"1", u"C" }, { u"2", u"I" }, { u"3", u"D" }, { u"4", u"E" },
        { u"5", u"1" }, { u"6", u"2" }, { u"9", u"T" } };
    const Paire kTypesTaux[] = { { u"9", u"T" }, { u"1", u"N" }, { u"2", u"R" }, { u"3", u"1" }, { u"4", u"2" },
        { u"5", u"3" } };
    const Paire kSens[] = { { u"1", u"D" }, { u"-1", u"C" }, { u"0", u"L" } };

} // namespace

QString CodeRegimeTVA(const QString& lettre) { return versStocke(kRegimes, lettre); }
QString LettreRegimeTVA(const QString& code) { return versAffiche(kRegimes, code); }

QString LibelleRegimeTVA(const QString& lettre)
{
    const QString code = CodeRegimeTVA(lettre);
    if (code == u"EM") return QStringLiteral("&EM : Régime Réel Mensuel");
    if (code == u"RM") return QStringLiteral("R&M : Régime Simplifié Mensuel");
    if (code == u"ET") return QStringLiteral("E&T : Régime Réel Trimestriel");
    if (code == u"RT") return QStringLiteral("&RT : Régime Simplifié Trimestriel");
    return QString();
}

int MoisPeriodeRegime(const QString& regime)
{
    // One character is taken as a screen letter, anything else as a code already.
    const QString code = regime.size() == 1 ? CodeRegimeTVA(regime) : regime;
    if (code == u"EM" || code == u"RM") return 1;
    if (code == u"ET" || code == u"RT") return 3;
    return 0;
}

QString CodeTypeTVA(const QString& stocke) { return versAffiche(kTypes, stocke); }
QString ValeurTypeTVA(const QString& affiche) { return versStocke(kTypes, affiche); }
QString CodeTypeTauxTVA(const QString& stocke) { return versAffiche(kTypesTaux, stocke); }
QString ValeurTypeTauxTVA(const QString& affiche) { return versStocke(kTypesTaux, affiche); }
QString CodeSensTVA(const QString& stocke) { return versAffiche(kSens, stocke); }
QString ValeurSensTVA(const QString& affiche) { return versStocke(kSens, affiche); }

QString MontantXML(const vb::Variant& montant)
{
    // Written in the number form of the exchange files, never in the user's format: a format
    // with grouping would give "1.234.57" once its commas turned into points.
    const double arrondi = core::Arrondi(core::ValNum(montant), 2);
    // 1200 is written "1200.00", loses its decimal zeros, then its point; the loop stops at the
    // point, so the zeros of the whole part stay.
    QString texte = QString::number(arrondi, 'f', 2);
    while (texte.endsWith(u'0')) texte.chop(1);
    if (texte.endsWith(u'.')) texte.chop(1);
    // A small negative such as -0.001 can round to a negative zero.
    if (texte == u"-0") texte = QStringLiteral("0");
    return texte;
}

QString DateXML(const vb::Variant& date)
{
    const vb::Variant d = core::DateSiecle(date);
    if (core::EstVide(d) || !vb::IsDate(d)) return QString();
    return vb::versQDate(vb::CDate(d)).toString(QStringLiteral("yyyy-MM-dd"));
}

QString TypeDocumentTVA(long indicateurs, int sens, double montant)
{
    const int signe = montant > 0 ? 1 : (montant < 0 ? -1 : 0);
    const int produit = signe * sens * ((indicateurs & 4) ? -1 : 1);
    return produit > 0 ? QStringLiteral("F") : QStringLiteral("A");
}

QString ReferenceDeclaration(const QString& regime, const vb::Variant& periode)
{
    QString code = CodeRegimeTVA(regime);
    // A regime that is no letter is accepted as it stands if the table knows it as a code.
    if (code.isEmpty() && !LettreRegimeTVA(regime).isEmpty()) code = regime;
    if (code.isEmpty()) return QString();
    vb::Variant date = periode;
    if (periode.isString()) {
        // "MM/YY" or "MM/YYYY": the period's first day.
        const QString texte = periode.texteBrut().trimmed();
        date = core::DateSiecle(vb::Variant(QStringLiteral("01/") + texte));
    } else {
        date = core::DateSiecle(periode);
    }
    if (core::EstVide(date) || !vb::IsDate(date)) return QString();
    const QDate jour = vb::versQDate(vb::CDate(date));
    // The month is used as given, not moved to the start of a quarter: regime T with 05/2008 gives
    // ET2008/05.
    return code + jour.toString(QStringLiteral("yyyy/MM"));
}

bool PeriodeReference(const QString& reference, vb::DateVB& debut, vb::DateVB& fin)
{
    // Expected form: two characters of regime code, four of year, a slash, two of month. "INIT"
    // fails on its first two characters.
    const int mois = MoisPeriodeRegime(reference.left(2));
    if (mois == 0 || reference.size() != 9 || reference.at(6) != u'/') return false;
    bool okAnnee = false, okMois = false;
    const int annee = reference.mid(2, 4).toInt(&okAnnee);
    const int m = reference.mid(7, 2).toInt(&okMois);
    // Years below 100 are refused because DateSerial would read them as two-digit years.
    if (!okAnnee || !okMois || m < 1 || m > 12 || annee < 100) return false;
    debut = vb::DateSerial(annee, m, 1);
    // Day 0 is the last day of the month before: ET2008/10 gives month 13, day 0, which is 31
    // December 2008.
    fin = vb::DateSerial(annee, m + mois, 0);
    return true;
}

} // namespace vat
