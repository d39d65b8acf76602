#pragma once
// VB's operators on Variants, with their type and Null rules.
//
//  - Arithmetic (+ - * / IDiv Mod Pow, unary -): Null gives Null; Empty counts as 0; a text
//    is read as CDbl reads it (13 when it is no number), except "+" of two texts, which joins
//    them. The result widens as VB's Variant does (Integer to Long to Double) instead of
//    overflowing; Currency overflows with 6. Division by zero raises 11 (0 / 0 raises 6).
//    A Date plus or minus a number is a Date; a Date minus a Date is a Double.
//  - operator& is VB's "&": joins the texts of both sides, Null counting as "" (Null & Null
//    is Null). It is not a bitwise And: that is And().
//  - Comparisons: Compare and the named Egal, Different... give Null when a side is Null, as
//    VB's do. The C++ operators == != < <= > >= give a bool that is false when a side is Null,
//    which is what "If a = b Then" does; so !(a == b) is not a != b when Null is involved.
//    A number against a text that holds a number compares numbers; against another text the
//    number is the smaller, as VB orders them. Texts compare as binary unless told.

#include "platform/vb/variant.h"

#include <initializer_list>
#include <optional>

namespace vb {

enum class Comparaison : int { Binaire = 0, Texte = 1 };
inline constexpr Comparaison vbBinaryCompare = Comparaison::Binaire;
inline constexpr Comparaison vbTextCompare = Comparaison::Texte;

// -1, 0 or 1; no value when a side is Null.
std::optional<int> Compare(const Variant& a, const Variant& b, Comparaison mode = vbBinaryCompare);

Variant Egal(const Variant& a, const Variant& b, Comparaison mode = vbBinaryCompare);
Variant Different(const Variant& a, const Variant& b, Comparaison mode = vbBinaryCompare);
Variant Inferieur(const Variant& a, const Variant& b, Comparaison mode = vbBinaryCompare);
Variant InferieurOuEgal(const Variant& a, const Variant& b, Comparaison mode = vbBinaryCompare);
Variant Superieur(const Variant& a, const Variant& b, Comparaison mode = vbBinaryCompare);
Variant SuperieurOuEgal(const Variant& a, const Variant& b, Comparaison mode = vbBinaryCompare);

bool operator==(const Variant& a, const Variant& b);
bool operator!=(const Variant& a, const Variant& b);
bool operator<(const Variant& a, const Variant& b);
bool operator<=(const Variant& a, const Variant& b);
bool operator>(const Variant& a, const Variant& b);
bool operator>=(const Variant& a, const Variant& b);

Variant operator+(const Variant& a, const Variant& b);
Variant operator-(const Variant& a, const Variant& b);
Variant operator*(const Variant& a, const Variant& b);
Variant operator/(const Variant& a, const Variant& b);
Variant operator-(const Variant& a);
// VB's "\" (both sides rounded to whole numbers first), Mod and "^".
Variant IDiv(const Variant& a, const Variant& b);
Variant Mod(const Variant& a, const Variant& b);
Variant Pow(const Variant& a, const Variant& b);

Variant operator&(const Variant& a, const Variant& b);

// The assignments "a = a + b" and "s = s & t" written short.
inline Variant& operator+=(Variant& a, const Variant& b)
{
    return a = a + b;
}
inline Variant& operator-=(Variant& a, const Variant& b)
{
    return a = a - b;
}
inline Variant& operator*=(Variant& a, const Variant& b)
{
    return a = a * b;
}
inline Variant& operator/=(Variant& a, const Variant& b)
{
    return a = a / b;
}
inline Variant& operator&=(Variant& a, const Variant& b)
{
    return a = a & b;
}

// Logical on Booleans, bitwise on numbers, with VB's Null rules (Null And False is False,
// Null Or True is True, otherwise Null).
Variant And(const Variant& a, const Variant& b);
Variant Or(const Variant& a, const Variant& b);
Variant Xor(const Variant& a, const Variant& b);
Variant Not(const Variant& a);

// The truth of a condition as VB's If takes it: Null is false; a text must read as a number
// or a Boolean word (13 otherwise).
bool Vrai(const Variant& condition);

// IIf evaluates both sides before choosing, as VB's does; Choose gives Null outside 1..n.
inline Variant IIf(const Variant& condition, const Variant& siVrai, const Variant& siFaux)
{
    return Vrai(condition) ? siVrai : siFaux;
}
Variant Choose(const Variant& index, std::initializer_list<Variant> choix);

// VB's Like: "?" one character, "*" any run, "#" one digit, "[a-z]" "[!a-z]" a set.
bool Like(const QString& texte, const QString& motif, Comparaison mode = vbBinaryCompare);

} // namespace vb
