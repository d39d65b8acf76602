/*
 * Turns a value into the text its format asks for, and an amount into French words. FormateValeur
 * first has FormatBooleen translate codes in braces, then sends amounts in words to
 * MontantEnLettres, lists that start with a quote to elementFormate, and other formats to
 * vb::Format. MontantEnLettres gathers its words through ChiffresEnLettres and AjouteMot in one
 * string of the shared state, which it must clear first, so two amounts cannot be built at once.
 * The last two functions derive a length and shortened masks from a format's decimals.
 */
#include "print/formatage.h"

#include "core/etat.h"
#include "core/formats.h"
#include "core/formulaires.h"
#include "core/valeurs.h"
#include "platform/vb/format.h"
#include "platform/vb/nombres.h"
#include "platform/vb/operations.h"
#include "print/etat.h"

#include <QStringList>
#include <cmath>

namespace print {

namespace {
    QString& motsFormat()
    {
        return etat().MotsMontant;
    }

    QString motFormat(int k)
    {
        static const QStringList table { QString(), QStringLiteral("un"), QStringLiteral("deux"), QStringLiteral("trois"),
            QStringLiteral("quatre"), QStringLiteral("cinq"), QStringLiteral("six"), QStringLiteral("sept"),
            QStringLiteral("huit"), QStringLiteral("neuf"), QStringLiteral("dix"), QStringLiteral("onze"),
            QStringLiteral("douze"), QStringLiteral("treize"), QStringLiteral("quatorze"), QStringLiteral("quinze"),
            QStringLiteral("seize"), QString(), QString(), QString(), QStringLiteral("vingt"), QStringLiteral("trente"),
            QStringLiteral("quarante"), QStringLiteral("cinquante"), QStringLiteral("soixante") };
        // Tens above 20 follow the first 21 entries: 30 gives 3 + 18 = 21, "trente", and 60 gives
        // 24, "soixante". 17 to 19 are blank because ChiffresEnLettres builds them from "dix" and
        // a unit.
        const int i = k > 20 ? k / 10 + 18 : k;
        return i >= 0 && i < table.size() ? table[i] : QString();
    }

    bool estNombre(const vb::Variant& v)
    {
        return v.isNumber();
    }

    // One item of a choice list against the value: the text to show, or nothing.
    std::optional<QString> elementFormate(const QString& item, const vb::Variant& valeur)
    {
        // An item is either "values:text", shown when one of the values matches, or a word with
        // "&" before its key letter: "&Oui" shows "Oui" for the value "o" or "O".
        const int deuxPoints = item.indexOf(QLatin1Char(':'));
        if (deuxPoints >= 0) {
            const QStringList valeurs = item.left(deuxPoints).split(QLatin1Char(','));
            for (const QString& v : valeurs) {
                // An empty entry matches any value, which makes an item such as ":Oui" the
                // default; it has to come last, as the first match wins.
                bool egal = v.isEmpty();
                // Numbers are compared as numbers, so an entry "1.0" can match 1; other values
                // must equal the entry's text exactly, case included.
                if (!egal && estNombre(valeur))
                    egal = core::ValNum(v) == core::ValNum(valeur);
                else if (!egal)
                    egal = v == (valeur.isNull() || valeur.isEmpty() ? QString() : vb::CStr(valeur));
                if (egal) return item.mid(deuxPoints + 1);
            }
            return std::nullopt;
        }
        const int et = item.indexOf(QLatin1Char('&'));
        if (et < 0 || et + 1 >= item.size()) return std::nullopt;
        const QString texte = valeur.isNull() || valeur.isEmpty() ? QString() : vb::CStr(valeur);
        if (texte.compare(QString(item[et + 1]), Qt::CaseInsensitive) == 0) return QString(item).remove(et, 1);
        return std::nullopt;
    }
} // namespace

QString FormatBooleen(const QString& format)
{
    if (format.isEmpty() || !format.startsWith(QLatin1Char('{'))) return format;
    const QString code = format.toUpper();
    // Reads as a choice list: 0 or N shows "Non", and the empty entry shows "Oui" for the rest.
    if (code == QLatin1String("{OUI/NON}")) return QStringLiteral("'0,N:Non;:Oui");
    if (code == QLatin1String("{VRAI/FAUX}")) return QStringLiteral("'0,N:Faux;:Vrai");
    if (code == QLatin1String("{COCHE}")) return QStringLiteral("'0,N: ;:×");
    // FormateValeur still looks for {LETTRES} and the like in this result, so it recognises them
    // only if they come back in their braces.
    return core::TraduitFormat(format);
}

vb::Variant FormateValeur(const vb::Variant& valeur, const QString& format)
{
    if (format.isEmpty()) return valeur;
    const QString f = FormatBooleen(format);
    if (f.startsWith(QLatin1Char('{'))) {
        const QString code = f.toUpper();
        if (code == QLatin1String("{LETTRES}")) return MontantEnLettres(valeur);
        if (code == QLatin1String("{LETTRESEURO}")) return MontantEnLettres(valeur, true);
        if (code == QLatin1String("{FICHIER IMAGE}") || code == QLatin1String("{RTF}")) return valeur;
    }
    if (!f.startsWith(QLatin1Char('\''))) return vb::Format(valeur, f);
    const QStringList items = QString(f.mid(1) + QLatin1Char(';')).split(QLatin1Char(';'));
    for (const QString& item : items) {
        if (item.isEmpty()) continue;
        if (const auto t = elementFormate(item, valeur)) return *t;
    }
    // With no matching item the value goes back unformatted, in its own type rather than as text.
    return valeur;
}

void AjouteMot(const QString& m)
{
    QString& t = motsFormat();
    if (t.isEmpty()) {
        t = m;
        return;
    }
    // "s" and "-" stick to the word before them, and a word sticks to a dash before it: "vingt",
    // "-", "deux" give "vingt-deux".
    if (m == QLatin1String("s") || m == QLatin1String("-") || t.endsWith(QLatin1Char('-')))
        t += m;
    else
        t += QLatin1Char(' ') + m;
}

void ChiffresEnLettres(const QString& chiffres)
{
    if (chiffres.isEmpty()) return;
    QString s = chiffres;
    while (s.size() % 3 != 0) s.prepend(QLatin1Char('0'));
    for (int g = 0; g < s.size(); g += 3) {
        // n counts the digits from this group to the end: 12 for milliards, 9 for millions, 6 for
        // thousands, 3 for units. "1234567" is padded to "001234567" and read at n = 9, 6 and 3.
        // Longer strings have no scale word for their first groups.
        const int n = static_cast<int>(s.size()) - g;
        const QString groupe = s.mid(g, 3);
        // An empty group must add nothing, not even its scale word: 1000000 is "un million",
        // without "mille". A string of zeros gives no words at all.
        if (groupe == QLatin1String("000")) continue;
        const QChar c = groupe[0];
        QChar d = groupe[1];
        QString u = groupe.mid(2, 1);
        const int valeurGroupe = groupe.toInt();
        const int deuxDerniers = groupe.mid(1).toInt();
        // "cent" and "quatre-vingt" take an "s" when multiplied and ending the number, or before
        // "million" and "milliard", which are nouns; never before "mille".
        const bool finit = n != 6;
        if (c >= QLatin1Char('2')) {
            AjouteMot(motFormat(c.digitValue()));
            AjouteMot(QStringLiteral("cent"));
            if (deuxDerniers == 0 && finit) AjouteMot(QStringLiteral("s"));
        } else if (c == QLatin1Char('1')) {
            AjouteMot(QStringLiteral("cent"));
        }
        // 21 to 61 and 71 take "et" ("vingt et un", "soixante et onze"); 81 and 91 lose it below
        // and take a dash instead.
        bool et = d >= QLatin1Char('2') && u == QLatin1String("1");
        bool trait = !et
            && ((d >= QLatin1Char('2') && u > QLatin1String("1")) || (d >= QLatin1Char('1') && u >= QLatin1String("7")));
        if (d == QLatin1Char('8') || d == QLatin1Char('9')) {
            AjouteMot(QStringLiteral("quatre-vingt"));
            const bool neuf = d == QLatin1Char('9');
            if (!neuf && u == QLatin1String("0") && finit) AjouteMot(QStringLiteral("s"));
            // 70 and 90 count on from ten, so d becomes 1 for 90 to 99, and 0 for 80 to 89 where
            // the unit follows directly.
            d = neuf ? QLatin1Char('1') : QLatin1Char('0');
            et = false;
            trait = trait || u > QLatin1String("0") || neuf;
        } else if (d == QLatin1Char('7')) {
            AjouteMot(QStringLiteral("soixante"));
            d = QLatin1Char('1');
            trait = trait || u != QLatin1String("1");
        }
        // 10 to 16 are single words, so ten moves into the unit: 75 has become "soixante" with d =
        // 1 and u = "5", and now reads u = "15", "quinze".
        if (d == QLatin1Char('1') && u <= QLatin1String("6")) {
            d = QLatin1Char('0');
            u = QLatin1Char('1') + u;
        }
        if (d >= QLatin1Char('1')) {
            // A dash is needed before "dix" only after "soixante" or "quatre-vingt": 97 gives
            // "quatre-vingt-dix-sept", while 17 starts with "dix".
            if (trait && d == QLatin1Char('1') && deuxDerniers > 19) AjouteMot(QStringLiteral("-"));
            AjouteMot(motFormat(d.digitValue() * 10));
        }
        if (et) AjouteMot(QStringLiteral("et"));
        if (trait) AjouteMot(QStringLiteral("-"));
        const int vu = u.toInt();
        // 1000 is "mille", not "un mille", but 21000 keeps its "un": "vingt et un mille".
        if (vu >= 2 || (vu == 1 && (n != 6 || valeurGroupe > 1))) AjouteMot(motFormat(vu));
        if (n == 6) AjouteMot(QStringLiteral("mille"));
        if (n == 9 || n == 12) {
            AjouteMot(n == 9 ? QStringLiteral("million") : QStringLiteral("milliard"));
            if (valeurGroupe > 1) AjouteMot(QStringLiteral("s"));
        }
    }
}

QString MontantEnLettres(const vb::Variant& montant, bool euro)
{
    const double m = core::ValNum(montant);
    if (std::fabs(m) >= MontantEnLettresMaximum) return QString();
    QString t = vb::Format(m, QStringLiteral("#.00"));
    // The decimal separator may vary, but two decimals always follow it here, so the third
    // character from the end is forced to a dot.
    if (t.size() >= 3) t[t.size() - 3] = QLatin1Char('.');
    if (t.endsWith(QLatin1String(".00"))) t.chop(3);
    motsFormat().clear();
    const int point = t.indexOf(QLatin1Char('.'));
    QString entier = point >= 0 ? t.left(point) : t;
    const QString decimales = point >= 0 ? t.mid(point + 1) : QString();
    if (entier.startsWith(QLatin1Char('-'))) {
        entier.remove(0, 1);
        AjouteMot(QStringLiteral("moins"));
    } else if (m < 0) {
        AjouteMot(QStringLiteral("moins"));
    }
    ChiffresEnLettres(entier);
    // Round millions and milliards take "de" before the currency: "deux millions de francs", but
    // "un million deux cents francs". The last four letters cover both the singular and the
    // plural.
    const QString fin = motsFormat().right(4);
    if (fin == QLatin1String("iard") || fin == QLatin1String("lion") || fin == QLatin1String("ards")
        || fin == QLatin1String("ions"))
        AjouteMot(QStringLiteral("de"));
    // With no whole part the currency is left out, and so is the "et" below: ".50" gives
    // "cinquante centimes", while 12.50 in euros gives "douze euros et cinquante cents".
    if (!entier.isEmpty()) {
        AjouteMot(euro ? QStringLiteral("euro") : QStringLiteral("franc"));
        if (entier.toLongLong() > 1) AjouteMot(QStringLiteral("s"));
    }
    if (!decimales.isEmpty()) {
        if (!entier.isEmpty()) AjouteMot(QStringLiteral("et"));
        ChiffresEnLettres(decimales);
        AjouteMot(euro ? QStringLiteral("cent") : QStringLiteral("centime"));
        if (decimales.toInt() > 1) AjouteMot(QStringLiteral("s"));
    }
    return motsFormat();
}

int LongueurFormatNum(const QString& format)
{
    const int point = format.indexOf(QLatin1Char('.'));
    if (point < 0) return static_cast<int>(vb::Val(format));
    // The dot takes one place too: "8.2" with two decimals gives 8 + 2 + 1 = 11, where "8" alone
    // gives 8.
    return static_cast<int>(vb::Val(format.left(point)))
        + core::NombreDecimales(format.mid(point + 1), core::dossier().NbDecimalesDossier) + 1;
}

QString TronqueDecimalesListe(const QString& masques, const QString& format)
{
    const int point = format.indexOf(QLatin1Char('.'));
    if (point < 0) return masques;
    const int decimales = core::NombreDecimales(format.mid(point + 1), core::dossier().NbDecimalesDossier);
    QStringList sections = masques.split(QLatin1Char(';'));
    for (QString& section : sections) {
        const int p = section.indexOf(QLatin1Char('.'));
        // With two decimals "#.000;-#.000" becomes "#.00;-#.00"; with none the dot goes as well,
        // and the masks are "#;-#".
        if (p >= 0) section = section.left(decimales > 0 ? p + 1 + decimales : p);
    }
    QString resultat = sections.join(QLatin1Char(';'));
    if (resultat.endsWith(QLatin1Char(';'))) resultat.chop(1);
    return resultat;
}

} // namespace print
