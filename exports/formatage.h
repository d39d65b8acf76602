#pragma once
// The formatting of an exported value, zone by zone: a zone's own format (a number format, a
// formula step "+1", "*100", "/1000", a date format in French letters "JJ/MM/AAAA", a text put
// in front of a text), the fixed rules of the fiscal text kind, and the small text routines of
// the exports.
//
//     exports::AppliqueFormat(vb::Variant(12.5), dao::dbDouble, QStringLiteral("0.00")) // "12,50"
//     exports::FormateFiscal(vb::Variant(12.5), dao::dbDouble, 8)                       // "00012.50"

#include "platform/vb/variant.h"

#include <QString>
#include <optional>

namespace exports {

// True for the engine's numeric types, Boolean to Double.
bool TypeNumerique(int type);

// The value (read as core::ValeurChamp reads it, of a field of this engine type) as text with
// the format applied; an empty format or an empty value gives the value's text as it is.
QString AppliqueFormat(const vb::Variant& valeur, int type, const QString& format);

// The fiscal rules: a number with two decimals and "." as the decimal point, zero-padded on the
// left to the length after its sign ("-01.50"); a date as YYMMDD (six blanks when empty); a
// text without leading blanks, in capitals without accents, padded with blanks and cut to the
// length. Nothing when a number does not fit in the length.
std::optional<QString> FormateFiscal(const vb::Variant& valeur, int type, int longueur);

// Upper case with the accented capitals folded (Æ, Ø, Œ and Ÿ stay).
QString SansAccent(const QString& texte);
// The first n characters without their carriage returns.
QString SansRetour(const QString& texte, int n);
// The sort text with every "ASC" replaced by three blanks and every "DESC" by four (with case).
QString SansAscDesc(const QString& tri);

} // namespace exports
