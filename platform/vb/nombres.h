#pragma once
// VB's number functions, and the reading and writing of numbers as text under the
// program's convention.

#include "platform/vb/variant.h"

namespace vb {

// Int rounds down (Int(-2.5) is -3), Fix toward zero (-2); both keep the kind of a Variant
// and give Null for Null.
double Int(double x);
double Fix(double x);
Variant Int(const Variant& v);
Variant Fix(const Variant& v);
Variant Abs(const Variant& v);
int Sgn(const Variant& v);
// Half to even, as VB's Round: Round(2.5) is 2, Round(0.125, 2) is 0.12; keeps the kind.
double Round(double x, int decimales = 0);
Variant Round(const Variant& v, int decimales = 0);

double Sqr(double x);
double Exp(double x);
double Log(double x);

// VB's own reading, which ignores the regional convention: blanks, tabs and line feeds are
// skipped anywhere, "." is the only decimal point, reading stops at the first other
// character ("12,5" gives 12); "&H" and "&O" read hexadecimal and octal (16-bit signed up
// to 4 hex digits, else 32-bit); an exponent "E" or "D" is read.
double Val(const QString& texte);

// Hexadecimal and octal of the rounded value (Integer and Long as 16/32-bit two's complement).
QString Hex(const Variant& v);
QString Oct(const Variant& v);

// A colour as VB's RGB builds it (red in the low byte); a part above 255 counts as 255,
// below 0 raises 5. QBColor gives the 16 colours of the old palette (0-15).
int RGB(int rouge, int vert, int bleu);
int QBColor(int couleur);

// True for a number, a Boolean, Empty, or a text that CDbl reads; False for Null and dates.
bool IsNumeric(const Variant& v);

// CDbl's reading of text under the convention: blanks around, a sign before or parentheses
// around, thousands separators before the decimal separator, an exponent, the currency
// symbol before or after, "&H"/"&O". False when the text is no number.
bool lisNombre(QStringView texte, double& resultat);

// CStr's writing of a number: up to 15 significant digits (7 for Single), the convention's
// decimal separator, no thousands separator, an exponent as "1E+15" beyond that.
QString texteNombre(double x, int chiffresSignificatifs = 15);

} // namespace vb
