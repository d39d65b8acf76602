/*
 * Splits a packed colour into red, green and blue scaled to 0 to 1, derives lightness, hue and
 * saturation from their largest and smallest values, and builds a colour back from those three.
 * The three readers share one decomposition, and their results are in the units that CouleurTSL
 * takes. Small helpers for cell alignment, minimum and maximum, and 16-bit conversion complete it;
 * nothing here keeps any state.
 */
#include "editions/couleurs.h"

#include "platform/dao/constantes.h"
#include "platform/vb/erreur.h"
#include "platform/vb/numeroserreur.h"

#include <algorithm>
#include <cmath>

namespace editions {

namespace {

    struct Composantes
    {
        double r, g, b, max, min;
    };

    Composantes composantes(long couleur)
    {
        auto c = [couleur](int decalage) { return std::clamp<long>((couleur >> decalage) & 0xFF, 0, 255) / 255.0; };
        Composantes k { c(0), c(8), c(16), 0, 0 };
        k.max = std::max({ k.r, k.g, k.b });
        k.min = std::min({ k.r, k.g, k.b });
        return k;
    }

    long arrondi255(double v)
    {
        return std::lround(std::clamp(v, 0.0, 1.0) * 255);
    }

} // namespace

double Luminosite(long couleur)
{
    const Composantes k = composantes(couleur);
    return (k.max + k.min) / 2 * 100;
}

double Teinte(long couleur)
{
    const Composantes k = composantes(couleur);
    // A grey has no dominant channel, and the division by d below would be by zero.
    if (k.max == k.min) return 0;
    const double d = k.max - k.min;
    double h;
    if (k.r == k.max) h = (k.g - k.b) / d;
    else if (k.g == k.max) h = 2 + (k.b - k.r) / d;
    else h = 4 + (k.r - k.g) / d;
    h *= 60;
    // A red with more blue than green comes out negative: red 255, green 0, blue 128 gives about
    // -30, returned as about 330.
    return h < 0 ? h + 360 : h;
}

double Saturation(long couleur)
{
    const Composantes k = composantes(couleur);
    // Black and white leave here too, so neither divisor below can be zero.
    if (k.max == k.min) return 0;
    const double s = (k.max + k.min) / 2 <= 0.5 ? (k.max - k.min) / (k.max + k.min) : (k.max - k.min) / (2 - k.max - k.min);
    return s * 100;
}

long CouleurTSL(double teinte, double luminosite, double saturation)
{
    long t = std::lround(teinte) % 360;
    // The remainder keeps the sign of the hue: -30 becomes 330.
    if (t < 0) t += 360;
    const double H = t / 60.0;
    const double L = std::clamp(luminosite, 0.0, 100.0) / 100;
    const double S = std::clamp(saturation, 0.0, 100.0) / 100;
    double r = L, g = L, b = L;
    if (S != 0) {
        // m1 is the lowest channel and m2 the highest, with L halfway between. For hue 120, L 0.5
        // and S 1 they are 0 and 1, H is 2, and the result is pure green, 65280.
        const double m1 = L <= 0.5 ? L * (1 - S) : L - S * (1 - L);
        const double m2 = 2 * L - m1;
        const double e = m2 - m1;
        if (H < 1) {
            r = m2, g = m1 + H * e, b = m1;
        } else if (H > 5) {
            r = m2, g = m1, b = m1 + (6 - H) * e;
        } else if (H < 2) {
            r = m1 + (2 - H) * e, g = m2, b = m1;
        } else if (H < 3) {
            r = m1, g = m2, b = m1 + (H - 2) * e;
        } else if (H < 4) {
            r = m1, g = m1 + (4 - H) * e, b = m2;
        } else {
            r = m1 + (H - 4) * e, g = m1, b = m2;
        }
    }
    return arrondi255(r) | (arrondi255(g) << 8) | (arrondi255(b) << 16);
}

long AlignementTypeChamp(int typeChamp)
{
    switch (typeChamp) {
    case dao::dbBoolean:
    case dao::dbDate:
    case dao::dbText:
    case dao::dbMemo:
        return AlignementGauche;
    default:
        return AlignementDroite;
    }
}

double MinReel(double a, double b)
{
    return b < a ? b : a;
}

double MaxReel(double a, double b)
{
    return b > a ? b : a;
}

std::int16_t VersEntierSigne(long valeur)
{
    // 32768 gives -32768, 40000 gives -25536 and 65535 gives -1.
    if (valeur < 32768 || valeur > 65535) throw vb::Erreur(vb::ErrDepassement);
    return static_cast<std::int16_t>(valeur - 65536);
}

} // namespace editions
