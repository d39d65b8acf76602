/*
 * Converts the values of the return between text and number or date, and rounds them. Numbers go
 * through XMLISONombreToDouble and DoubleToXMLISONombre, dates through a day count from 30/12/1899
 * whose zero stands for no date, and CleanDouble strips binary noise with the help of Round. Text
 * or numbers that cannot be converted raise an Exception. StrToInt and JourDe have no report
 * handler of their own, so when a date conversion calls them, the box names that conversion.
 */
#include "vatreturn/valeurs.h"

#include "vatreturn/rapport.h"

#include "platform/codepage/codepage.h"

#include <QDate>
#include <QIODevice>

#include <algorithm>
#include <array>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

// The values of the return are compared exactly and written to 18 digits: the build must not
// change how doubles compute (vatreturn/CMakeLists.txt refuses the flags that would).
#if defined(__FAST_MATH__) || (defined(__FINITE_MATH_ONLY__) && __FINITE_MATH_ONLY__)
#error "vatreturn/ : les nombres de la déclaration de TVA exigent une virgule flottante IEEE stricte"
#endif
static_assert(std::numeric_limits<double>::is_iec559, "doubles IEEE 754 requis");
static_assert(FLT_EVAL_METHOD == 0, "les calculs en double doivent se faire en double");

namespace vatreturn {

using rapport::UniteConstantes;

namespace {

    // The capitals are stored rather than derived, and point tells whether the short form is an
    // abbreviation that can take a full stop: MARS is whole, SEPT is not.
    struct NomMois
    {
        const char* court;
        bool point;
        const char16_t* long_;
        const char16_t* longMajuscules;
    };

    constexpr std::array<NomMois, 12> kMois = { {
        { "JAN", true, u"janvier", u"JANVIER" },
        { "FEV", true, u"février", u"FÉVRIER" },
        { "MARS", false, u"mars", u"MARS" },
        { "AVRIL", false, u"avril", u"AVRIL" },
        { "MAI", false, u"mai", u"MAI" },
        { "JUIN", false, u"juin", u"JUIN" },
        { "JUIL", true, u"juillet", u"JUILLET" },
        { "AOUT", false, u"août", u"AOÛT" },
        { "SEPT", true, u"septembre", u"SEPTEMBRE" },
        { "OCT", true, u"octobre", u"OCTOBRE" },
        { "NOV", true, u"novembre", u"NOVEMBRE" },
        { "DEC", true, u"décembre", u"DÉCEMBRE" },
    } };

    // Slightly under one half, so that a half lost to binary error still rounds away from zero:
    // 1.005 * 100 computes as 100.49999999999999 and becomes 101.
    constexpr double kSeuilArrondi = 0.4999999999999;
    constexpr double kEchelleNettoyage = 1e9;

    [[noreturn]] void Debordement()
    {
        throw Exception(QStringLiteral("Dépassement de capacité de virgule flottante"));
    }

} // namespace

int StrToInt(const QString& texte)
{
    qsizetype i = 0;
    while (i < texte.size() && texte[i] == u' ') ++i;
    bool negatif = false;
    if (i < texte.size() && (texte[i] == u'-' || texte[i] == u'+')) negatif = texte[i++] == u'-';
    const qsizetype debut = i;
    long long n = 0;
    // The loop stops once n passes the int maximum, so n cannot overflow its long long; digits
    // left unread then make the test below refuse the text. The sign is applied before the range
    // test, which lets -2147483648 through and refuses 2147483648.
    while (i < texte.size() && texte[i] >= u'0' && texte[i] <= u'9' && n <= std::numeric_limits<int>::max())
        n = n * 10 + (texte[i++].unicode() - u'0');
    if (negatif) n = -n;
    if (i == debut || i != texte.size() || n > std::numeric_limits<int>::max() || n < std::numeric_limits<int>::min())
        throw Exception(QStringLiteral("'%1' n'est pas une valeur entière correcte").arg(texte));
    return static_cast<int>(n);
}

namespace {

    const QDate& Origine()
    {
        static const QDate origine(1899, 12, 30);
        return origine;
    }

} // namespace

QString GetShortMonthName(std::uint16_t mois, bool avecPoint)
{
    return rapport::Operation(UniteConstantes, "GetShortMonthName", __LINE__, [&] {
        if (mois < 1 || mois > 12) return QString();
        const NomMois& m = kMois[mois - 1];
        QString nom = QLatin1String(m.court);
        if (avecPoint && m.point) nom += QLatin1Char('.');
        return nom;
    });
}

QString GetLongMonthName(std::uint16_t mois, bool majuscules)
{
    if (mois < 1 || mois > 12) return {};
    const NomMois& m = kMois[mois - 1];
    return QString::fromUtf16(majuscules ? m.longMajuscules : m.long_);
}

// Keeps only digits, minus signs and the first point, then parses what is left: "1 234.50" gives
// 1234.5 and "1.2.3" gives 1.23. Commas are dropped like other characters, so "12,5" gives 125.
// Text with nothing to keep gives 0, while a misplaced minus, as in "5-", is refused.
double XMLISONombreToDouble(const QString& texte)
{
    return rapport::Operation(UniteConstantes, "XMLISONombreToDouble", __LINE__, [&] {
        std::string garde;
        garde.reserve(static_cast<size_t>(texte.size()));
        bool point = false;
        for (const QChar c : texte) {
            const char16_t u = c.unicode();
            if ((u >= u'0' && u <= u'9') || u == u'-') {
                garde.push_back(static_cast<char>(u));
            } else if (u == u'.' && !point) {
                point = true;
                garde.push_back('.');
            }
        }
        if (garde.empty()) return 0.0;
        double x = 0;
        const char* fin = garde.data() + garde.size();
        const auto [p, ec] = std::from_chars(garde.data(), fin, x, std::chars_format::fixed);
        if (p == fin && ec == std::errc::result_out_of_range) {
            // Below the smallest double: zero, as the C library reads it; beyond the largest: refused.
            const auto chiffre = garde.find_first_of("123456789");
            // A first nonzero digit after the point means a magnitude below 1, so the range error
            // can only be an underflow. from_chars leaves x unchanged in that case, hence the
            // explicit zero.
            const auto virgule = garde.find('.');
            if (chiffre != std::string::npos && virgule != std::string::npos && chiffre > virgule)
                return garde.front() == '-' ? -0.0 : 0.0;
        }
        if (p != fin || ec != std::errc())
            throw Exception(QLatin1Char('\'') + texte + QStringLiteral("' non convertible en double"));
        return x;
    });
}

QString DoubleToXMLISONombre(double valeur)
{
    return rapport::Operation(UniteConstantes, "DoubleToXMLISONombre", __LINE__, [&] {
        if (!std::isfinite(valeur)) throw Exception(QStringLiteral("Opération en virgule flottante incorrecte"));
        // Catches -0.0 as well, which would otherwise come out with a minus sign.
        if (valeur == 0) return QStringLiteral("0");
        // d.ddddddddddddddddde±x: the 18 significant digits of the exact binary value.
        std::array<char, 40> tampon {};
        const auto r = std::to_chars(tampon.data(), tampon.data() + tampon.size(), valeur, std::chars_format::scientific, 17);
        const std::string_view ecrit(tampon.data(), static_cast<size_t>(r.ptr - tampon.data()));
        const bool negatif = ecrit.front() == '-';
        const std::string_view mantisse = ecrit.substr(negatif ? 1 : 0, ecrit.find('e') - (negatif ? 1 : 0));
        int exposant = 0;
        const std::string_view exp = ecrit.substr(ecrit.find('e') + 1);
        // from_chars accepts a minus but not a plus, so the plus is skipped.
        std::from_chars(exp.data() + (exp.front() == '+' ? 1 : 0), exp.data() + exp.size(), exposant);
        std::string chiffres;
        for (const char c : mantisse)
            if (c != '.') chiffres.push_back(c);
        while (chiffres.size() > 1 && chiffres.back() == '0') chiffres.pop_back();

        const int e = exposant + 1; // digits before the point
        std::string sortie = negatif ? "-" : "";
        // Plain notation covers magnitudes from 0.0001 up to but not including 1e18; the rest uses
        // an E. The digits 12345 with e = 4 give 1234.5; 15 with e = 4 is padded to 1500; 625 with
        // e = -1 gets one zero after the point, 0.0625.
        if (e >= -3 && e <= 18) {
            const int n = static_cast<int>(chiffres.size());
            if (e <= 0) {
                sortie += "0";
            } else {
                sortie += chiffres.substr(0, static_cast<size_t>(std::min(e, n)));
                if (e > n) sortie.append(static_cast<size_t>(e - n), '0');
            }
            if (n > e) {
                sortie += '.';
                if (e < 0) sortie.append(static_cast<size_t>(-e), '0');
                sortie += chiffres.substr(static_cast<size_t>(std::max(e, 0)));
            }
        } else {
            sortie += chiffres.front();
            if (chiffres.size() > 1) {
                sortie += '.';
                sortie += chiffres.substr(1);
            }
            // The written exponent is one less than e, because one digit stands before the point:
            // 2 to the power -20 has e = -6 and is written 9.5367431640625E-7.
            sortie += 'E';
            sortie += std::to_string(e - 1);
        }
        return QString::fromLatin1(sortie.data(), static_cast<qsizetype>(sortie.size()));
    });
}

TDateTime XMLISODateToDateTime(const QString& texte)
{
    return rapport::Operation(UniteConstantes, "XMLISODateToDateTime", __LINE__, [&]() -> TDateTime {
        if (texte.trimmed().isEmpty()) return 0;
        // The parts are cut at fixed positions and the separators are not looked at, so text after
        // the tenth character, such as a time, is ignored. A part that is missing reaches StrToInt
        // empty and is refused.
        const int annee = StrToInt(texte.mid(0, 4));
        const int mois = StrToInt(texte.mid(5, 2));
        const int jour = StrToInt(texte.mid(8, 2));
        const QDate date(annee, mois, jour);
        if (annee < 1 || annee > 9999 || !date.isValid())
            throw Exception(QStringLiteral("Argument incorrect pour l'encodage de date"));
        // 1900-01-01 gives 2. 1899-12-30 gives 0, the same as blank text, and is written back as
        // an empty text.
        return static_cast<TDateTime>(Origine().daysTo(date));
    });
}

QDate JourDe(TDateTime date)
{
    // Drops the time of day towards zero: 2.75 is 01/01/1900 and -1.25 is 29/12/1899.
    const double jours = std::trunc(date);
    // Beyond years 1 to 9999 either way (and NaN): no date.
    const QDate d = std::fabs(jours) < 4e6 ? Origine().addDays(static_cast<qint64>(jours)) : QDate();
    if (!d.isValid() || d.year() < 1 || d.year() > 9999)
        throw Exception(QStringLiteral("Argument incorrect pour le décodage de date"));
    return d;
}

QString DateTimeToXMLISODate(TDateTime date)
{
    return rapport::Operation(UniteConstantes, "DateTimeToXMLISODate", __LINE__, [&] {
        if (date == 0) return QString();
        const QDate d = JourDe(date);
        return QStringLiteral("%1-%2-%3")
            .arg(d.year(), 4, 10, QLatin1Char('0'))
            .arg(d.month(), 2, 10, QLatin1Char('0'))
            .arg(d.day(), 2, 10, QLatin1Char('0'));
    });
}

QString NormalizeXMLValue(const QString& texte)
{
    return rapport::Operation(UniteConstantes, "NormalizeXMLValue", __LINE__, [&]() -> QString {
        static const QString speciaux = QStringLiteral("&<>'\"");
        if (std::none_of(texte.cbegin(), texte.cend(), [](QChar c) { return speciaux.contains(c); }))
            return QLatin1Char('"') + texte + QLatin1Char('"');
        QString v = texte;
        // The ampersand goes first; replaced later, it would escape again the ones that the other
        // entities bring in.
        v.replace(QLatin1Char('&'), QLatin1String("&amp;"));
        v.replace(QLatin1Char('<'), QLatin1String("&lt;"));
        v.replace(QLatin1Char('>'), QLatin1String("&gt;"));
        v.replace(QLatin1Char('\''), QLatin1String("&apos;"));
        v.replace(QLatin1Char('"'), QLatin1String("&quot;"));
        return QLatin1Char('"') + v + QLatin1Char('"');
    });
}

double Round(double x)
{
    return rapport::Operation(UniteConstantes, "Round", __LINE__, [&] {
        if (!std::isfinite(x)) Debordement();
        const double w = std::trunc(x);
        const double f = x - w;
        if (f < -kSeuilArrondi) return w - 1;
        if (f > kSeuilArrondi) return w + 1;
        return w;
    });
}

// Keeps nine decimals: 0.1 + 0.2 computes as 0.30000000000000004, scales to about 300000000, is
// rounded and divided back to 0.3. The scaled product is tested first, so a finite x beyond about
// 1.8e299 is refused too.
double CleanDouble(double x)
{
    return rapport::Operation(UniteConstantes, "CleanDouble", __LINE__, [&] {
        const double produit = x * kEchelleNettoyage;
        if (!std::isfinite(produit)) Debordement();
        return Round(produit) / kEchelleNettoyage;
    });
}

void WriteInFileStream(QIODevice& flux, const QString& texte)
{
    rapport::Operation(UniteConstantes, "WriteInFileStream", __LINE__, [&] {
        const QByteArray octets = codepage::toCp1252(texte);
        const qint64 ecrits = flux.write(octets);
        // A partial write counts as a failure, though its bytes have already gone to the stream.
        // write returns -1 on error, which the message shows as 0 bytes.
        if (ecrits != octets.size())
            throw Exception(QStringLiteral("Erreur d'écriture du flux : %1 octets écrits sur %2 (%3)")
                                .arg(std::max<qint64>(ecrits, 0))
                                .arg(octets.size())
                                .arg(flux.errorString()));
    });
}

} // namespace vatreturn
