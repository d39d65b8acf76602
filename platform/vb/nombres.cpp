#include "platform/vb/nombres.h"

#include "platform/vb/convention.h"
#include "platform/vb/erreur.h"
#include "platform/vb/numeroserreur.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace vb {

namespace {

    bool estChiffre(QChar c)
    {
        return c >= u'0' && c <= u'9';
    }

    bool estBlanc(QChar c)
    {
        return c == u' ' || c == u'\t' || c == QChar(0xA0) || c == QChar(0x202F);
    }

    // Blanks in figures: a French thousands separator is often a no-break space.
    bool estSeparateurMilliers(QChar c, QChar milliers)
    {
        return milliers == u' ' ? estBlanc(c) && c != u'\t' : c == milliers;
    }

    int valeurChiffre(QChar c, int base)
    {
        int v = -1;
        if (estChiffre(c))
            v = c.unicode() - u'0';
        else if (c >= u'a' && c <= u'f')
            v = c.unicode() - u'a' + 10;
        else if (c >= u'A' && c <= u'F')
            v = c.unicode() - u'A' + 10;
        return v < base ? v : -1;
    }

    // The digits of a "&H" or "&O" literal, as VB types it: 16-bit when it fits the
    // Integer's width, else 32-bit, the top bit giving the sign.
    double entierLitteral(std::uint64_t valeur, int chiffres, int base)
    {
        const bool court = base == 16 ? chiffres <= 4 : valeur <= 0177777;
        if (court) return static_cast<std::int16_t>(static_cast<std::uint16_t>(valeur));
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(valeur));
    }

    bool lisLitteral(QStringView t, qsizetype& i, double& resultat)
    {
        if (i + 1 >= t.size() || t[i] != u'&') return false;
        int base = 8;
        qsizetype j = i + 1;
        if (t[j] == u'h' || t[j] == u'H') {
            base = 16;
            ++j;
        } else if (t[j] == u'o' || t[j] == u'O') {
            ++j;
        }
        std::uint64_t valeur = 0;
        int chiffres = 0;
        for (; j < t.size(); ++j) {
            const int v = valeurChiffre(t[j], base);
            if (v < 0) break;
            valeur = valeur * base + v;
            if (++chiffres > 11 || valeur > 0xFFFFFFFFu) leveErreur(ErrDepassement);
        }
        if (chiffres == 0) return false;
        i = j;
        resultat = entierLitteral(valeur, chiffres, base);
        return true;
    }

    double depuisAscii(const std::string& texte)
    {
        double x = 0;
        const auto [fin, ec] = std::from_chars(texte.data(), texte.data() + texte.size(), x);
        if (ec == std::errc::result_out_of_range) {
            // Underflow (a negative exponent) is a zero; overflow is VB's error 6.
            if (texte.find("e-") == std::string::npos) leveErreur(ErrDepassement);
            return 0;
        }
        (void)fin;
        return x;
    }

    template <typename F> Variant selonGenre(const Variant& v, F&& f)
    {
        switch (v.kind()) {
        case Kind::Null:
            return v;
        case Kind::Empty:
            return Variant(short(0));
        case Kind::Boolean:
            return Variant(short(v.entierBrut()));
        case Kind::Byte:
        case Kind::Integer:
        case Kind::Long:
            return v;
        case Kind::Single:
            return Variant(static_cast<float>(f(v.reelBrut())));
        case Kind::Date:
            return Variant(DateVB(f(v.reelBrut())));
        case Kind::Currency:
            return Variant(Currency::fromDouble(f(Currency::fromRaw(v.entierBrut()).toDouble())));
        default:
            return Variant(f(CDbl(v)));
        }
    }

} // namespace

double Int(double x)
{
    return std::floor(x);
}
double Fix(double x)
{
    return std::trunc(x);
}

Variant Int(const Variant& v)
{
    if (v.kind() == Kind::Currency) {
        // Exact on the raw amount: no detour through a double for large amounts.
        std::int64_t brut = v.entierBrut();
        std::int64_t r = brut % 10000;
        if (r < 0) r += 10000;
        return Variant(Currency::fromRaw(brut - r));
    }
    return selonGenre(v, [](double x) { return std::floor(x); });
}

Variant Fix(const Variant& v)
{
    if (v.kind() == Kind::Currency) {
        const std::int64_t brut = v.entierBrut();
        return Variant(Currency::fromRaw(brut - brut % 10000));
    }
    return selonGenre(v, [](double x) { return std::trunc(x); });
}

Variant Abs(const Variant& v)
{
    switch (v.kind()) {
    case Kind::Null:
        return v;
    case Kind::Empty:
        return Variant(short(0));
    case Kind::Boolean:
        return Variant(short(std::abs(v.entierBrut())));
    case Kind::Byte:
        return v;
    case Kind::Integer:
        // Abs of the smallest Integer does not fit: the Variant widens, as VB's does.
        return v.entierBrut() == -32768 ? Variant(32768) : Variant(short(std::abs(v.entierBrut())));
    case Kind::Long:
        return Variant(static_cast<long long>(std::abs(v.entierBrut())));
    case Kind::Single:
        return Variant(std::fabs(static_cast<float>(v.reelBrut())));
    case Kind::Currency:
        if (v.entierBrut() == std::numeric_limits<std::int64_t>::min()) leveErreur(ErrDepassement);
        return Variant(Currency::fromRaw(std::abs(v.entierBrut())));
    default:
        return Variant(std::fabs(CDbl(v)));
    }
}

int Sgn(const Variant& v)
{
    if (v.kind() == Kind::Currency || v.kind() == Kind::Boolean || v.kind() == Kind::Integer
        || v.kind() == Kind::Long || v.kind() == Kind::Byte)
        return (v.entierBrut() > 0) - (v.entierBrut() < 0);
    const double x = CDbl(v);
    return (x > 0) - (x < 0);
}

double Round(double x, int decimales)
{
    if (decimales < 0) leveErreur(ErrAppelIncorrect);
    if (!std::isfinite(x) || decimales > 22) return x;
    const double echelle = std::pow(10.0, decimales);
    const double d = x * echelle;
    const double bas = std::floor(d);
    const double reste = d - bas;
    // A value written with a 5 in the last place is a tie even when its binary form falls
    // a hair short of it (2.675 is 2.67499999...): accounts round what was typed.
    const double tolerance = 1e-9 * std::max(1.0, std::fabs(d));
    double r;
    if (std::fabs(reste - 0.5) <= tolerance)
        r = std::fmod(bas, 2.0) == 0 ? bas : bas + 1;
    else
        r = std::nearbyint(d);
    return r / echelle;
}

Variant Round(const Variant& v, int decimales)
{
    if (decimales < 0) leveErreur(ErrAppelIncorrect);
    return selonGenre(v, [decimales](double x) { return Round(x, decimales); });
}

double Sqr(double x)
{
    if (x < 0) leveErreur(ErrAppelIncorrect);
    return std::sqrt(x);
}

double Exp(double x)
{
    const double r = std::exp(x);
    if (std::isinf(r)) leveErreur(ErrDepassement);
    return r;
}

double Log(double x)
{
    if (x <= 0) leveErreur(ErrAppelIncorrect);
    return std::log(x);
}

double Val(const QString& texte)
{
    QStringView t(texte);
    qsizetype i = 0;
    auto sauteBlancs = [&] {
        while (i < t.size() && (t[i] == u' ' || t[i] == u'\t' || t[i] == u'\n' || t[i] == u'\r'))
            ++i;
    };
    sauteBlancs();
    double litteral = 0;
    if (lisLitteral(t, i, litteral)) return litteral;

    std::string ascii;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) {
        if (t[i] == u'-') ascii += '-';
        ++i;
    }
    bool chiffres = false, point = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r') continue;
        if (estChiffre(c)) {
            ascii += static_cast<char>(c.unicode());
            chiffres = true;
        } else if (c == u'.' && !point) {
            ascii += '.';
            point = true;
        } else {
            break;
        }
    }
    if (!chiffres) return 0;
    if (i < t.size() && (t[i] == u'e' || t[i] == u'E' || t[i] == u'd' || t[i] == u'D')) {
        std::string exposant = "e";
        qsizetype j = i + 1;
        while (j < t.size() && (t[j] == u' ' || t[j] == u'\t'))
            ++j;
        if (j < t.size() && (t[j] == u'-' || t[j] == u'+')) exposant += static_cast<char>(t[j++].unicode());
        bool chiffresExposant = false;
        for (; j < t.size(); ++j) {
            if (t[j] == u' ' || t[j] == u'\t') continue;
            if (!estChiffre(t[j])) break;
            exposant += static_cast<char>(t[j].unicode());
            chiffresExposant = true;
        }
        if (chiffresExposant) ascii += exposant;
    }
    return depuisAscii(ascii);
}

namespace {

    std::int64_t entierPourHex(const Variant& v, bool& court)
    {
        switch (v.kind()) {
        case Kind::Null:
            leveErreur(ErrNullIncorrect);
        case Kind::Empty:
            court = true;
            return 0;
        case Kind::Boolean:
        case Kind::Byte:
        case Kind::Integer:
            court = true;
            return v.entierBrut();
        default:
            court = false;
            return CLng(v);
        }
    }

    QString enBase(const Variant& v, int base)
    {
        bool court = false;
        const std::int64_t n = entierPourHex(v, court);
        const std::uint64_t bits = court ? static_cast<std::uint16_t>(n) : static_cast<std::uint32_t>(n);
        return QString::number(bits, base).toUpper();
    }

} // namespace

QString Hex(const Variant& v)
{
    return enBase(v, 16);
}
QString Oct(const Variant& v)
{
    return enBase(v, 8);
}

int RGB(int rouge, int vert, int bleu)
{
    if (rouge < 0 || vert < 0 || bleu < 0) leveErreur(ErrAppelIncorrect);
    return std::min(rouge, 255) | std::min(vert, 255) << 8 | std::min(bleu, 255) << 16;
}

int QBColor(int couleur)
{
    static constexpr int palette[16] = { 0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080,
        0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF };
    if (couleur < 0 || couleur > 15) leveErreur(ErrAppelIncorrect);
    return palette[couleur];
}

bool IsNumeric(const Variant& v)
{
    switch (v.kind()) {
    case Kind::Null:
    case Kind::Date:
    case Kind::Bytes:
        return false;
    case Kind::String: {
        double x = 0;
        try {
            return lisNombre(v.texteBrut(), x);
        } catch (const Erreur&) {
            return false; // a literal too large is still a number for VB, but no Double
        }
    }
    default:
        return true;
    }
}

bool lisNombre(QStringView texte, double& resultat)
{
    const Convention& c = convention();
    qsizetype i = 0, fin = texte.size();
    while (i < fin && estBlanc(texte[i]))
        ++i;
    while (fin > i && estBlanc(texte[fin - 1]))
        --fin;
    QStringView t = texte.sliced(i, fin - i);
    if (t.isEmpty()) return false;

    bool negatif = false;
    if (t.startsWith(u'(') && t.endsWith(u')') && t.size() > 2) {
        negatif = true;
        t = t.sliced(1, t.size() - 2).trimmed();
    }
    auto retireSymbole = [&] {
        const QString& s = c.symboleMonetaire;
        if (!s.isEmpty() && t.startsWith(s))
            t = t.sliced(s.size()).trimmed();
        else if (!s.isEmpty() && t.endsWith(s))
            t = t.first(t.size() - s.size()).trimmed();
    };
    retireSymbole();
    if (!t.isEmpty() && (t[0] == u'-' || t[0] == u'+')) {
        if (negatif && t[0] == u'-') return false;
        negatif = negatif || t[0] == u'-';
        t = t.sliced(1).trimmed();
        retireSymbole();
    }
    if (t.isEmpty()) return false;

    qsizetype j = 0;
    double litteral = 0;
    if (lisLitteral(t, j, litteral)) {
        if (j != t.size()) return false;
        resultat = negatif ? -litteral : litteral;
        return true;
    }

    std::string ascii = negatif ? "-" : "";
    bool chiffres = false;
    for (; j < t.size(); ++j) {
        const QChar ch = t[j];
        if (estChiffre(ch)) {
            ascii += static_cast<char>(ch.unicode());
            chiffres = true;
        } else if (chiffres && ch != c.decimal && estSeparateurMilliers(ch, c.milliers) && j + 1 < t.size()
            && estChiffre(t[j + 1])) {
            continue;
        } else {
            break;
        }
    }
    if (j < t.size() && t[j] == c.decimal) {
        ascii += '.';
        for (++j; j < t.size() && estChiffre(t[j]); ++j) {
            ascii += static_cast<char>(t[j].unicode());
            chiffres = true;
        }
    }
    if (!chiffres) return false;
    if (j < t.size() && (t[j] == u'e' || t[j] == u'E' || t[j] == u'd' || t[j] == u'D')) {
        ascii += 'e';
        ++j;
        if (j < t.size() && (t[j] == u'-' || t[j] == u'+')) ascii += static_cast<char>(t[j++].unicode());
        bool chiffresExposant = false;
        for (; j < t.size() && estChiffre(t[j]); ++j) {
            ascii += static_cast<char>(t[j].unicode());
            chiffresExposant = true;
        }
        if (!chiffresExposant) return false;
    }
    if (j != t.size()) return false;
    const double x = depuisAscii(ascii);
    resultat = x == 0 ? 0.0 : x;
    return true;
}

namespace {

    // The number as printf's "%.<n>G" writes it, when the shortest digits that read back as x are
    // no more than n: then they are the digits the rounding to n gives (the next decimal of n
    // digits lies further from x than the half-step of a double), and only their placing is left.
    // False when there are more, for the rounding to do.
    bool texteCourt(double x, int chiffresSignificatifs, QChar decimal, QString& texte)
    {
        // An amount in cents, below 10^13: the decimal it is read from has at most 15 digits, so it
        // is the one written, from its whole number of cents.
        if (chiffresSignificatifs >= 15 && std::fabs(x) < 1e13) {
            const double centimes = x * 100;
            if (centimes == std::floor(centimes) && centimes / 100 == x) {
                const qint64 n = qint64(centimes);
                quint64 reste = quint64(n < 0 ? -n : n);
                const int cents = int(reste % 100);
                reste /= 100;
                char16_t sortie[24];
                int k = int(sizeof sortie / sizeof sortie[0]);
                if (cents != 0) {
                    if (cents % 10 != 0) sortie[--k] = char16_t(u'0' + cents % 10);
                    sortie[--k] = char16_t(u'0' + cents / 10);
                    sortie[--k] = decimal.unicode();
                }
                do {
                    sortie[--k] = char16_t(u'0' + reste % 10);
                    reste /= 10;
                } while (reste != 0);
                if (n < 0) sortie[--k] = u'-';
                texte = QString(reinterpret_cast<const QChar*>(sortie + k), int(sizeof sortie / sizeof sortie[0]) - k);
                return true;
            }
        }
        // Below the normal doubles the half-step is no longer that small: the rounding decides.
        if (std::fabs(x) < std::numeric_limits<double>::min()) return false;
        char tampon[64];
        const auto r = std::to_chars(tampon, tampon + sizeof tampon, x, std::chars_format::scientific);
        if (r.ec != std::errc()) return false;
        const char* p = tampon;
        const bool negatif = *p == '-';
        if (negatif) ++p;
        char chiffres[24];
        int n = 0;
        for (; p < r.ptr && *p != 'e'; ++p) {
            if (*p == '.') continue;
            if (*p < '0' || *p > '9' || n == int(sizeof chiffres)) return false;
            chiffres[n++] = *p;
        }
        if (n == 0 || n > chiffresSignificatifs || chiffresSignificatifs > 17 || p == r.ptr) return false;
        int exposant = 0;
        if (std::from_chars(p + 1 + (p[1] == '+'), r.ptr, exposant).ec != std::errc()) return false;
        char16_t sortie[64];
        int k = 0;
        if (negatif) sortie[k++] = u'-';
        if (exposant < -4 || exposant >= chiffresSignificatifs) {
            sortie[k++] = char16_t(chiffres[0]);
            if (n > 1) sortie[k++] = decimal.unicode();
            for (int i = 1; i < n; ++i)
                sortie[k++] = char16_t(chiffres[i]);
            sortie[k++] = u'E';
            sortie[k++] = exposant < 0 ? u'-' : u'+';
            const int a = std::abs(exposant);
            if (a >= 100) sortie[k++] = char16_t(u'0' + a / 100);
            sortie[k++] = char16_t(u'0' + a / 10 % 10);
            sortie[k++] = char16_t(u'0' + a % 10);
        } else if (exposant < 0) {
            sortie[k++] = u'0';
            sortie[k++] = decimal.unicode();
            for (int i = 0; i < -exposant - 1; ++i)
                sortie[k++] = u'0';
            for (int i = 0; i < n; ++i)
                sortie[k++] = char16_t(chiffres[i]);
        } else {
            for (int i = 0; i <= exposant; ++i)
                sortie[k++] = i < n ? char16_t(chiffres[i]) : u'0';
            if (n > exposant + 1) sortie[k++] = decimal.unicode();
            for (int i = exposant + 1; i < n; ++i)
                sortie[k++] = char16_t(chiffres[i]);
        }
        texte = QString(reinterpret_cast<const QChar*>(sortie), k);
        return true;
    }

} // namespace

QString texteNombre(double x, int chiffresSignificatifs)
{
    if (x == 0) return QStringLiteral("0");
    if (QString court; texteCourt(x, chiffresSignificatifs, convention().decimal, court)) return court;
    char tampon[64];
    const auto r
        = std::to_chars(tampon, tampon + sizeof tampon, x, std::chars_format::general, chiffresSignificatifs);
    QString texte = QString::fromLatin1(tampon, r.ptr - tampon).toUpper();
    texte.replace(u'.', convention().decimal);
    return texte;
}

} // namespace vb
