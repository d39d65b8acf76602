#include "platform/jetsql/collation.h"

#include <QChar>
#include <array>
#include <cstdint>

namespace jetsql {

namespace {

    // Weights of one character: the primary weight (the letter without case or accent), a
    // second primary weight for ligatures read as two letters (œ, æ, ß), and the accent.
    struct Poids
    {
        std::uint16_t primaire = 0;
        std::uint16_t second = 0;
        std::uint8_t accent = 0;
    };

    constexpr int Plage = 0x250;

    // Hyphens and apostrophes do not count in the first comparison (Jean-Pierre sorts
    // among the Jeanp..., L'Oréal among the Lor...); they only part texts equal otherwise,
    // the one with fewer of them first ("coop" before "co-op").
    constexpr std::uint16_t Ignore = 0; // Latin-1 and Latin Extended-A/B: the letters French text uses

    std::uint16_t poidsAscii(char32_t c)
    {
        if (c >= 'a' && c <= 'z') c -= 'a' - 'A';
        if (c >= 'A' && c <= 'Z') return 200 + (c - 'A') * 4;
        if (c >= '0' && c <= '9') return 150 + (c - '0');
        if (c < 0x20) return 1 + c;
        return 40 + c; // blanks and signs, in their code order, before digits
    }

    std::uint8_t rangAccent(char16_t marque)
    {
        switch (marque) {
        case 0x301:
            return 1; // acute
        case 0x300:
            return 2; // grave
        case 0x302:
            return 3; // circumflex
        case 0x308:
            return 4; // diaeresis
        case 0x303:
            return 5; // tilde
        case 0x30A:
            return 6; // ring
        case 0x327:
            return 7; // cedilla
        default:
            return 8 + (marque & 0x3F);
        }
    }

    const std::array<Poids, Plage>& table()
    {
        static const std::array<Poids, Plage> t = [] {
            std::array<Poids, Plage> r {};
            for (char32_t c = 0; c < Plage; ++c) {
                Poids p;
                if (c == '-' || c == '\'' || c == 0xAD) {
                    p.primaire = Ignore;
                } else if (c < 0x80) {
                    p.primaire = poidsAscii(c);
                } else {
                    const QChar q(static_cast<char16_t>(c));
                    const QString d = q.decomposition();
                    if (q.decompositionTag() == QChar::Canonical && !d.isEmpty() && d[0].unicode() < 0x80) {
                        p.primaire = poidsAscii(d[0].unicode());
                        p.accent = d.size() > 1 ? rangAccent(d[1].unicode()) : 1;
                    } else if (c == 0xC6 || c == 0xE6) { // Æ æ
                        p.primaire = poidsAscii('A');
                        p.second = poidsAscii('E');
                    } else if (c == 0x152 || c == 0x153) { // Œ œ
                        p.primaire = poidsAscii('O');
                        p.second = poidsAscii('E');
                    } else if (c == 0xDF) { // ß
                        p.primaire = poidsAscii('S');
                        p.second = poidsAscii('S');
                    } else if (c == 0xA0) {
                        p.primaire = poidsAscii(' ');
                    } else if (q.isLetter()) {
                        const char16_t bas = q.toUpper().unicode();
                        p.primaire = 1000 + bas;
                    } else {
                        p.primaire = 40 + c; // signs of Latin-1 after the ASCII ones
                    }
                }
                r[c] = p;
            }
            return r;
        }();
        return t;
    }

    // Reads one code point of UTF-8; a malformed byte reads as itself.
    inline char32_t lit(const unsigned char*& p, const unsigned char* fin)
    {
        const unsigned char c = *p++;
        if (c < 0x80) return c;
        int suite = c >= 0xF0 ? 3 : (c >= 0xE0 ? 2 : (c >= 0xC0 ? 1 : 0));
        char32_t v = c & (0x3F >> suite);
        while (suite-- > 0 && p < fin && (*p & 0xC0) == 0x80)
            v = (v << 6) | (*p++ & 0x3F);
        return v;
    }

    struct Lecteur
    {
        const unsigned char* p;
        const unsigned char* fin;
        bool strict = false; // the last comparison: ignorable signs count, lowest of all
        std::uint32_t enAttente = 0; // the second letter of a ligature
        std::uint8_t accent = 0;
        int ignores = 0;

        // The next weight; false at the end of the text.
        bool suivant(std::uint32_t& w)
        {
            if (enAttente) {
                w = enAttente;
                enAttente = 0;
                accent = 0;
                return true;
            }
            while (p < fin) {
                const char32_t c = lit(p, fin);
                accent = 0;
                if (c < Plage) {
                    const Poids& pds = table()[c];
                    w = pds.primaire;
                    enAttente = pds.second;
                    accent = pds.accent;
                } else if (c == 0x2019) { // typographic apostrophe
                    w = Ignore;
                } else if (c <= 0xFFFF) {
                    w = 1000 + QChar(static_cast<char16_t>(c)).toUpper().unicode();
                } else {
                    w = 1000 + c;
                }
                if (w != Ignore) return true;
                ++ignores;
                if (strict) {
                    w = (c == '\'' || c == 0x2019) ? 1 : 2; // apostrophes, then hyphens
                    return true;
                }
            }
            return false;
        }
    };

    int compareLent(const unsigned char* a, const unsigned char* finA, const unsigned char* b,
        const unsigned char* finB, bool strict)
    {
        Lecteur la { a, finA, strict }, lb { b, finB, strict };
        int accents = 0;
        for (;;) {
            std::uint32_t x = 0, y = 0;
            const bool ax = la.suivant(x), by = lb.suivant(y);
            if (!ax || !by) {
                if (ax != by) return ax ? 1 : -1;
                break;
            }
            if (x != y) return x < y ? -1 : 1;
            if (!accents && la.accent != lb.accent) accents = la.accent < lb.accent ? -1 : 1;
        }
        if (accents || strict || !(la.ignores || lb.ignores)) return accents;
        if (la.ignores != lb.ignores) return la.ignores < lb.ignores ? -1 : 1;
        return compareLent(a, finA, b, finB, true);
    }

} // namespace

int compareJet(const char* a, int na, const char* b, int nb)
{
    const auto* pa = reinterpret_cast<const unsigned char*>(a);
    const auto* pb = reinterpret_cast<const unsigned char*>(b);
    // Plain ASCII, the usual case for codes and account numbers: one table look-up a byte.
    static const auto& t = table();
    int n = na < nb ? na : nb;
    int i = 0;
    for (; i < n; ++i) {
        const unsigned char x = pa[i], y = pb[i];
        if ((x | y) & 0x80) break;
        if (x != y) {
            if (t[x].primaire == Ignore || t[y].primaire == Ignore) break;
            const int d = int(t[x].primaire) - int(t[y].primaire);
            if (d) return d;
        }
    }
    if (i == n && na == nb) return 0;
    if (i == n) {
        // One is the other and more: more letters sort after, and so do more signs.
        return na < nb ? -1 : 1;
    }
    return compareLent(pa + i, pa + na, pb + i, pb + nb, false);
}

int compareJet(const QString& a, const QString& b)
{
    const QByteArray ua = a.toUtf8(), ub = b.toUtf8();
    return compareJet(ua.constData(), int(ua.size()), ub.constData(), int(ub.size()));
}

} // namespace jetsql
