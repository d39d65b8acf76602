#pragma once
// FormateValeur: every value an edition prints and every value a list or a grid shows passes
// through it with a format code: a number or date mask, a choice list ("'1,D:Débit;:Crédit",
// "'&Achat;&Vente"), a boolean code ("{OUI/NON}", "{COCHE}"), a symbolic format ("{SENS}"), or the
// amount in French words ("{LETTRES}", "{LETTRESEURO}").

#include "platform/vb/variant.h"

#include <QString>

namespace print {

// An empty format, "{FICHIER IMAGE}", "{RTF}" and a choice list without a matching item give the
// value itself; errors of a mask reach the caller.
vb::Variant FormateValeur(const vb::Variant& valeur, const QString& format);
// A boolean code as its choice list, another braced code translated; other texts unchanged.
QString FormatBooleen(const QString& format);
// Amounts from this one up are not written in words.
inline constexpr double MontantEnLettresMaximum = 1e12;
// The amount in French words, francs and centimes or euros and cents; 10^12 and more give "".
QString MontantEnLettres(const vb::Variant& montant, bool euro = false);
// The words of a whole number given as digits, appended to the words buffer.
void ChiffresEnLettres(const QString& chiffres);
void AjouteMot(const QString& mot);

// Rubric widths "n.d" (n digits, then d decimals, "X" the company's decimals; "n" alone a width):
// the characters such a value takes, and the masks cut to d decimals in every section.
int LongueurFormatNum(const QString& format);
QString TronqueDecimalesListe(const QString& masques, const QString& format);

} // namespace print
