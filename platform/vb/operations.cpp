#include "platform/vb/operations.h"

#include "platform/vb/convention.h"
#include "platform/vb/dates.h"
#include "platform/vb/erreur.h"
#include "platform/vb/nombres.h"
#include "platform/vb/numeroserreur.h"

#include <cmath>
#include <limits>

namespace vb {

namespace {

    // The order in which arithmetic widens its result.
    enum Rang { RangByte = 1, RangInteger, RangLong, RangSingle, RangDouble, RangCurrency };

    // A side of an arithmetic operation as a number: Empty and Boolean are Integers, a text
    // is read as a Double, a Date stays a Date.
    Variant numerique(const Variant& v)
    {
        switch (v.kind()) {
        case Kind::Empty:
            return Variant(short(0));
        case Kind::Boolean:
            return Variant(short(v.entierBrut()));
        case Kind::String:
            return Variant(CDbl(v));
        case Kind::Bytes:
            leveErreur(ErrTypeIncompatible);
        default:
            return v;
        }
    }

    Rang rang(const Variant& v)
    {
        switch (v.kind()) {
        case Kind::Byte:
            return RangByte;
        case Kind::Integer:
            return RangInteger;
        case Kind::Long:
            return RangLong;
        case Kind::Single:
            return RangSingle;
        case Kind::Currency:
            return RangCurrency;
        default:
            return RangDouble;
        }
    }

    bool estEntier(Rang r)
    {
        return r <= RangLong;
    }

    // An integer result in the narrowest kind, no narrower than `minimum`, that holds it.
    Variant entierElargi(long long r, Rang minimum)
    {
        if (minimum <= RangByte && r >= 0 && r <= 255) return Variant(static_cast<unsigned char>(r));
        if (minimum <= RangInteger && r >= -32768 && r <= 32767) return Variant(static_cast<short>(r));
        if (r >= std::numeric_limits<std::int32_t>::min() && r <= std::numeric_limits<std::int32_t>::max())
            return Variant(static_cast<int>(r));
        return Variant(static_cast<double>(r));
    }

    Variant reelElargi(double r, Rang rangResultat)
    {
        if (rangResultat == RangSingle && std::fabs(r) <= std::numeric_limits<float>::max())
            return Variant(static_cast<float>(r));
        return Variant(r);
    }

    std::int64_t brutCurrency(const Variant& v)
    {
        return v.kind() == Kind::Currency ? v.entierBrut() : CCur(v).raw();
    }

    // A product of two raw amounts, back to 4 decimals half to even.
    std::int64_t produitCurrency(std::int64_t a, std::int64_t b)
    {
        const __int128 p = static_cast<__int128>(a) * b;
        __int128 q = p / 10000, r = p % 10000;
        if (r < 0) {
            r += 10000;
            --q;
        }
        if (r > 5000 || (r == 5000 && (q & 1))) ++q;
        if (q > std::numeric_limits<std::int64_t>::max() || q < std::numeric_limits<std::int64_t>::min())
            leveErreur(ErrDepassement);
        return static_cast<std::int64_t>(q);
    }

    enum class Op { Plus, Moins, Fois };

    Variant arithmetique(Op op, const Variant& a, const Variant& b)
    {
        if (a.isNull() || b.isNull()) return Variant(Null);
        if (op == Op::Plus && (a.isString() || a.isEmpty()) && (b.isString() || b.isEmpty())
            && !(a.isEmpty() && b.isEmpty()))
            return Variant(a.texteBrut() + b.texteBrut());

        const bool dateA = a.kind() == Kind::Date, dateB = b.kind() == Kind::Date;
        if (dateA || dateB) {
            const double x = CDbl(numerique(a)), y = CDbl(numerique(b));
            if (op == Op::Fois) return Variant(x * y);
            if (op == Op::Moins && dateA && dateB) return Variant(x - y);
            // A Date that leaves the calendar's range becomes a Double, as VB's does.
            const double r = op == Op::Plus ? x + y : x - y;
            if (r <= -657435 || r >= 2958466) return Variant(r);
            return Variant(DateVB(r));
        }

        const Variant na = numerique(a), nb = numerique(b);
        const Rang ra = rang(na), rb = rang(nb);
        Rang r = std::max(ra, rb);
        if ((ra == RangSingle && rb == RangLong) || (ra == RangLong && rb == RangSingle)) r = RangDouble;
        // Multiplication ranks Double above Currency; addition and subtraction below it.
        if (op == Op::Fois && r == RangCurrency && (ra == RangDouble || rb == RangDouble)) r = RangDouble;

        if (estEntier(r)) {
            const long long x = na.entierBrut(), y = nb.entierBrut();
            const long long res = op == Op::Plus ? x + y : op == Op::Moins ? x - y : x * y;
            return entierElargi(res, r);
        }
        if (r == RangCurrency) {
            if (op == Op::Fois && (ra == RangSingle || rb == RangSingle))
                return Variant(Currency::fromDouble(CDbl(na) * CDbl(nb)));
            const std::int64_t x = brutCurrency(na), y = brutCurrency(nb);
            std::int64_t res = 0;
            bool depasse = false;
            if (op == Op::Plus)
                depasse = __builtin_add_overflow(x, y, &res);
            else if (op == Op::Moins)
                depasse = __builtin_sub_overflow(x, y, &res);
            else
                res = produitCurrency(x, y);
            if (depasse) leveErreur(ErrDepassement);
            return Variant(Currency::fromRaw(res));
        }
        const double x = CDbl(na), y = CDbl(nb);
        return reelElargi(op == Op::Plus ? x + y : op == Op::Moins ? x - y : x * y, r);
    }

    // The sides of "\" and Mod, rounded to whole numbers; Integer when both fit one.
    long long entierArrondi(const Variant& v, Rang& r)
    {
        r = rang(v);
        if (estEntier(r)) return v.entierBrut();
        return CLng(v);
    }

    int compareTextes(const QString& a, const QString& b, Comparaison mode)
    {
        const int c = a.compare(b, mode == Comparaison::Texte ? Qt::CaseInsensitive : Qt::CaseSensitive);
        return (c > 0) - (c < 0);
    }

    int compareNombres(double x, double y)
    {
        return (x > y) - (x < y);
    }

    // A number (or a Date) against a text.
    int compareNombreTexte(const Variant& nombre, const QString& texte)
    {
        if (nombre.kind() == Kind::Date) {
            DateVB d;
            if (lisDate(texte, d)) return compareNombres(nombre.reelBrut(), d.serie);
        }
        double y = 0;
        if (lisNombre(texte, y)) return compareNombres(CDbl(nombre), y);
        return -1;
    }

    bool estNombreOuDate(const Variant& v)
    {
        return v.isNumber() || v.kind() == Kind::Date;
    }

    Variant depuisComparaison(std::optional<int> c, bool (*test)(int))
    {
        if (!c) return Variant(Null);
        return Variant(test(*c));
    }

    enum class Logique { Et, Ou, OuExclusif };

    Variant logique(Logique op, const Variant& a, const Variant& b)
    {
        const bool booleens
            = (a.kind() == Kind::Boolean || a.isNull()) && (b.kind() == Kind::Boolean || b.isNull());
        if (a.isNull() || b.isNull()) {
            if (a.isNull() && b.isNull()) return Variant(Null);
            const Variant& autre = a.isNull() ? b : a;
            const long long x = CLng(autre);
            // Null And 0 is 0 and Null Or -1 is -1: the known side decides alone.
            if (op == Logique::Et && x == 0) return booleens ? Variant(false) : numerique(autre);
            if (op == Logique::Ou && (booleens ? x != 0 : x == -1))
                return booleens ? Variant(true) : numerique(autre);
            return Variant(Null);
        }
        if (booleens) {
            const bool x = a.entierBrut() != 0, y = b.entierBrut() != 0;
            return Variant(op == Logique::Et ? (x && y) : op == Logique::Ou ? (x || y) : (x != y));
        }
        const Variant na = numerique(a), nb = numerique(b);
        Rang ra, rb;
        const long long x = entierArrondi(na, ra), y = entierArrondi(nb, rb);
        const long long r = op == Logique::Et ? (x & y) : op == Logique::Ou ? (x | y) : (x ^ y);
        return entierElargi(r, std::max({ ra, rb, RangInteger }) <= RangInteger ? RangInteger : RangLong);
    }

    // Whether the pattern element at m[j] (not a *) takes the character c; `longueur` receives the
    // element's length in the pattern.
    bool prendCaractere(QStringView m, qsizetype j, QChar c, Comparaison mode, qsizetype& longueur)
    {
        const auto plie = [mode](QChar x) { return mode == Comparaison::Texte ? x.toCaseFolded() : x; };
        const QChar p = m[j];
        longueur = 1;
        if (p == u'?') return true;
        if (p == u'#') return c >= u'0' && c <= u'9';
        if (p != u'[') return plie(c) == plie(p);
        const qsizetype fin = m.indexOf(u']', j + 1);
        if (fin < 0) leveErreur(ErrModeleChaine);
        longueur = fin - j + 1;
        QStringView ensemble = m.sliced(j + 1, fin - j - 1);
        const bool negation = ensemble.startsWith(u'!');
        if (negation) ensemble = ensemble.sliced(1);
        const QChar cc = plie(c);
        bool dedans = false;
        for (qsizetype k = 0; k < ensemble.size(); ++k) {
            if (k + 2 < ensemble.size() && ensemble[k + 1] == u'-') {
                dedans = dedans || (cc >= plie(ensemble[k]) && cc <= plie(ensemble[k + 2]));
                k += 2;
            } else {
                dedans = dedans || cc == plie(ensemble[k]);
            }
        }
        return dedans != negation;
    }

    // Every element but * takes exactly one character, so going back to the last * met is
    // enough: linear in practice and never recursive, whatever the number of * in the pattern.
    bool correspond(QStringView t, QStringView m, Comparaison mode)
    {
        qsizetype i = 0, j = 0, apresEtoile = -1, reprise = 0;
        while (i < t.size()) {
            qsizetype longueur = 0;
            if (j < m.size() && m[j] == u'*') {
                apresEtoile = ++j;
                reprise = i;
            } else if (j < m.size() && prendCaractere(m, j, t[i], mode, longueur)) {
                ++i;
                j += longueur;
            } else if (apresEtoile >= 0) {
                j = apresEtoile;
                i = ++reprise;
            } else {
                return false;
            }
        }
        while (j < m.size() && m[j] == u'*')
            ++j;
        return j == m.size();
    }

} // namespace

std::optional<int> Compare(const Variant& a, const Variant& b, Comparaison mode)
{
    if (a.isNull() || b.isNull()) return std::nullopt;
    const Variant va = a.kind() == Kind::Bytes ? Variant(CStr(a)) : a;
    const Variant vb = b.kind() == Kind::Bytes ? Variant(CStr(b)) : b;
    if (va.isEmpty() && vb.isEmpty()) return 0;
    if (va.isString() || vb.isString()) {
        if ((va.isString() || va.isEmpty()) && (vb.isString() || vb.isEmpty()))
            return compareTextes(va.texteBrut(), vb.texteBrut(), mode);
        if (va.isString()) return -compareNombreTexte(vb, va.texteBrut());
        return compareNombreTexte(va, vb.texteBrut());
    }
    if (estNombreOuDate(va) || va.isEmpty()) {
        if (va.kind() == Kind::Currency && vb.kind() == Kind::Currency) {
            const auto x = va.entierBrut(), y = vb.entierBrut();
            return (x > y) - (x < y);
        }
        return compareNombres(CDbl(va), CDbl(vb));
    }
    leveErreur(ErrTypeIncompatible);
}

Variant Egal(const Variant& a, const Variant& b, Comparaison m)
{
    return depuisComparaison(Compare(a, b, m), [](int c) { return c == 0; });
}
Variant Different(const Variant& a, const Variant& b, Comparaison m)
{
    return depuisComparaison(Compare(a, b, m), [](int c) { return c != 0; });
}
Variant Inferieur(const Variant& a, const Variant& b, Comparaison m)
{
    return depuisComparaison(Compare(a, b, m), [](int c) { return c < 0; });
}
Variant InferieurOuEgal(const Variant& a, const Variant& b, Comparaison m)
{
    return depuisComparaison(Compare(a, b, m), [](int c) { return c <= 0; });
}
Variant Superieur(const Variant& a, const Variant& b, Comparaison m)
{
    return depuisComparaison(Compare(a, b, m), [](int c) { return c > 0; });
}
Variant SuperieurOuEgal(const Variant& a, const Variant& b, Comparaison m)
{
    return depuisComparaison(Compare(a, b, m), [](int c) { return c >= 0; });
}

bool operator==(const Variant& a, const Variant& b)
{
    return Compare(a, b).value_or(1) == 0;
}
bool operator!=(const Variant& a, const Variant& b)
{
    return Compare(a, b).value_or(0) != 0;
}
bool operator<(const Variant& a, const Variant& b)
{
    return Compare(a, b).value_or(0) < 0;
}
bool operator<=(const Variant& a, const Variant& b)
{
    return Compare(a, b).value_or(1) <= 0;
}
bool operator>(const Variant& a, const Variant& b)
{
    return Compare(a, b).value_or(0) > 0;
}
bool operator>=(const Variant& a, const Variant& b)
{
    return Compare(a, b).value_or(-1) >= 0;
}

Variant operator+(const Variant& a, const Variant& b)
{
    return arithmetique(Op::Plus, a, b);
}
Variant operator-(const Variant& a, const Variant& b)
{
    return arithmetique(Op::Moins, a, b);
}
Variant operator*(const Variant& a, const Variant& b)
{
    return arithmetique(Op::Fois, a, b);
}

Variant operator/(const Variant& a, const Variant& b)
{
    if (a.isNull() || b.isNull()) return Variant(Null);
    const Variant na = numerique(a), nb = numerique(b);
    const double x = CDbl(na), y = CDbl(nb);
    if (y == 0) leveErreur(x == 0 ? 6 : 11);
    const auto petit = [](const Variant& v) {
        return v.kind() == Kind::Byte || v.kind() == Kind::Integer || v.kind() == Kind::Single;
    };
    return reelElargi(x / y, petit(na) && petit(nb) ? RangSingle : RangDouble);
}

Variant operator-(const Variant& a)
{
    if (a.isNull()) return a;
    const Variant n = numerique(a);
    switch (n.kind()) {
    case Kind::Byte:
    case Kind::Integer:
        return entierElargi(-n.entierBrut(), RangInteger);
    case Kind::Long:
        return entierElargi(-n.entierBrut(), RangLong);
    case Kind::Single:
        return Variant(-static_cast<float>(n.reelBrut()));
    case Kind::Currency:
        if (n.entierBrut() == std::numeric_limits<std::int64_t>::min()) leveErreur(ErrDepassement);
        return Variant(Currency::fromRaw(-n.entierBrut()));
    case Kind::Date:
        return Variant(verifiePlage(-n.reelBrut()));
    default:
        return Variant(-CDbl(n));
    }
}

Variant IDiv(const Variant& a, const Variant& b)
{
    if (a.isNull() || b.isNull()) return Variant(Null);
    Rang ra, rb;
    const long long x = entierArrondi(numerique(a), ra), y = entierArrondi(numerique(b), rb);
    if (y == 0) leveErreur(ErrDivisionParZero);
    return entierElargi(x / y, std::max(ra, rb) <= RangInteger ? std::max(ra, rb) : RangLong);
}

Variant Mod(const Variant& a, const Variant& b)
{
    if (a.isNull() || b.isNull()) return Variant(Null);
    Rang ra, rb;
    const long long x = entierArrondi(numerique(a), ra), y = entierArrondi(numerique(b), rb);
    if (y == 0) leveErreur(ErrDivisionParZero);
    return entierElargi(x % y, std::max(ra, rb) <= RangInteger ? std::max(ra, rb) : RangLong);
}

Variant Pow(const Variant& a, const Variant& b)
{
    if (a.isNull() || b.isNull()) return Variant(Null);
    const double x = CDbl(numerique(a)), y = CDbl(numerique(b));
    if ((x == 0 && y < 0) || (x < 0 && y != std::trunc(y))) leveErreur(ErrAppelIncorrect);
    const double r = std::pow(x, y);
    if (std::isinf(r)) leveErreur(ErrDepassement);
    return Variant(r);
}

Variant operator&(const Variant& a, const Variant& b)
{
    if (a.isNull() && b.isNull()) return Variant(Null);
    return Variant((a.isNull() ? QString() : CStr(a)) + (b.isNull() ? QString() : CStr(b)));
}

Variant And(const Variant& a, const Variant& b)
{
    return logique(Logique::Et, a, b);
}
Variant Or(const Variant& a, const Variant& b)
{
    return logique(Logique::Ou, a, b);
}
Variant Xor(const Variant& a, const Variant& b)
{
    if (a.isNull() || b.isNull()) return Variant(Null);
    return logique(Logique::OuExclusif, a, b);
}

Variant Not(const Variant& a)
{
    switch (a.kind()) {
    case Kind::Null:
        return a;
    case Kind::Boolean:
        return Variant(a.entierBrut() == 0);
    case Kind::Empty:
        return Variant(short(-1));
    case Kind::Byte:
        return Variant(static_cast<unsigned char>(~a.entierBrut() & 0xFF));
    case Kind::Integer:
        return Variant(static_cast<short>(~a.entierBrut()));
    default:
        return Variant(static_cast<int>(~static_cast<std::int64_t>(CLng(numerique(a)))));
    }
}

bool Vrai(const Variant& condition)
{
    if (condition.isNull()) return false;
    return CBool(condition);
}

Variant Choose(const Variant& index, std::initializer_list<Variant> choix)
{
    // The index is truncated, not rounded.
    const double i = std::trunc(CDbl(index));
    if (i < 1 || i > static_cast<double>(choix.size())) return Variant(Null);
    return *(choix.begin() + static_cast<std::size_t>(i) - 1);
}

bool Like(const QString& texte, const QString& motif, Comparaison mode)
{
    return correspond(texte, motif, mode);
}

} // namespace vb
