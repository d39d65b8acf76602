#include "core/formule.h"

#include "core/valeurs.h"
#include "platform/vb/erreur.h"
#include "platform/vb/nombres.h"
#include "platform/vb/numeroserreur.h"

#include <array>

namespace core {

namespace {

    // The operators by code: their place in the text. The third character only keeps the codes
    // of "+" and "-" (1, 2) more than one apart from those of "*" and "/" (4, 5).
    const QString kOperateurs = QStringLiteral("+-\u00FE*/");
    constexpr int kSentinelle = 99;
    constexpr int kSommet = 19; // the stack grows downwards from here; slot 20 stays empty

    struct Case
    {
        vb::Currency valeur;
        int code = 0;
        int niveau = 0;
    };

    vb::Currency depasse()
    {
        vb::leveErreur(vb::ErrDepassement);
    }

    vb::Currency applique(vb::Currency a, int code, vb::Currency b, DiagnosticFormule& diagnostic)
    {
        switch (code) {
        case 1:
        case 2: {
            std::int64_t r = 0;
            const bool deborde = code == 1 ? __builtin_add_overflow(a.raw(), b.raw(), &r)
                                           : __builtin_sub_overflow(a.raw(), b.raw(), &r);
            return deborde ? depasse() : vb::Currency::fromRaw(r);
        }
        case 4: {
            // The exact product, rounded to four decimals half to even.
            const __int128 p = static_cast<__int128>(a.raw()) * b.raw();
            __int128 q = p / 10000;
            const __int128 reste = p % 10000;
            const __int128 absReste = reste < 0 ? -reste : reste;
            if (absReste > 5000 || (absReste == 5000 && (q & 1) != 0)) q += p < 0 ? -1 : 1;
            if (q > INT64_MAX || q < INT64_MIN) return depasse();
            return vb::Currency::fromRaw(static_cast<std::int64_t>(q));
        }
        case 5:
            if (b.raw() == 0) {
                diagnostic.divisionParZero = diagnostic.malformee = true;
                return a;
            }
            return vb::Currency::fromDouble(a.toDouble() / b.toDouble());
        default:
            return a;
        }
    }

} // namespace

vb::Currency EvalueFormule(const QString& formule, DiagnosticFormule* diagnostic)
{
    DiagnosticFormule local;
    DiagnosticFormule& d = diagnostic ? *diagnostic : local;
    d = {};
    bool attendOperande = false;
    std::array<Case, kSommet + 2> pile {};
    int n = kSommet;
    int niveau = 1;
    pile[kSommet].code = kSentinelle;
    QString operande;

    auto place = [&](int i) -> Case& {
        if (i < 0 || i > kSommet + 1) vb::leveErreur(vb::ErrIndiceHorsSelection);
        return pile[static_cast<size_t>(i)];
    };
    auto reduit = [&] {
        while (n <= kSommet) {
            Case& haut = place(n);
            Case& dessous = place(n + 1);
            if (dessous.niveau < haut.niveau) break;
            if (dessous.niveau == haut.niveau && haut.code - dessous.code > 1) break;
            dessous.valeur = applique(dessous.valeur, dessous.code, haut.valeur, d);
            dessous.niveau = niveau;
            dessous.code = haut.code;
            haut = Case {};
            ++n;
        }
    };
    auto lit = [&] {
        const QString texte = operande.trimmed();
        if (texte.isEmpty() || !vb::IsNumeric(vb::Variant(texte))) d.malformee = true;
        attendOperande = false;
        return vb::Currency::fromDouble(ValNum(vb::Variant(operande)));
    };

    for (const QChar c : formule) {
        const int code = static_cast<int>(kOperateurs.indexOf(c)) + 1;
        if (code > 0 && !operande.isEmpty()) {
            Case& courante = place(n);
            courante.valeur = lit();
            operande.clear();
            courante.code = code;
            courante.niveau = niveau;
            reduit();
            --n;
            attendOperande = true;
        } else if (c == u'(') {
            ++niveau;
        } else if (c == u')') {
            if (--niveau < 1) d.malformee = true;
        } else {
            operande += c;
        }
    }
    if (!operande.isEmpty()) place(n).valeur = lit();
    if (attendOperande || niveau != 1) d.malformee = true;
    reduit();
    return place(n).valeur;
}

} // namespace core
