#pragma once
// The one way to put a value into Jet SQL text: whatever a user typed or a file held, it
// stays a literal (a quote is just a character) and reads back as the same value.

#include <QString>

namespace vb {
class Variant;
struct DateVB;
}

namespace jetsql {

// Values that no Jet literal can hold are refused before any SQL is made: a text holding a NUL
// character (error 5), a number that is not finite or a date outside years 100 to 9999 (6).

// 'text', single quotes doubled: 'L''Oréal'.
QString sqlTexte(const QString& texte);

// #mm/dd/yyyy#, with " hh:nn:ss" when there is a time of day; a time alone is #hh:nn:ss#.
QString sqlDate(const vb::DateVB& date);

// The number with "." as the decimal point, as Jet reads it: 1234.5, -0.25, 1E+20.
QString sqlNombre(double nombre);

// Any value: Null, True/False as -1/0, a date, a number or a text.
QString sqlValeur(const vb::Variant& valeur);

// Text to match as itself in a Like pattern: *, ?, # and [ put between brackets.
QString motifLitteral(const QString& texte);

} // namespace jetsql
