#pragma once
// The VAT vocabulary every VAT screen and file shares (ModTVA): the regime, VAT type, rate type
// and sense codes with the letters the settings windows show, the value forms written into the
// exchange files, the reference of a declaration and the values of DeclarationTVA.

#include "platform/vb/variant.h"

#include <QString>

namespace vat {

// DeclarationTVA of EcrEnt and TVAEncaissement: '' while undeclared, the reference of the final
// declaration that took the movement, or "INIT" for movements set aside before the first return.
inline const QString NonDeclaree;
inline const QString DeclarationInitiale = QStringLiteral("INIT");

// Anything outside a table converts to the empty text, both ways.
// Regime: letter of the screens (E, M, T, R) <-> code of DefSte.Regime (EM, RM, ET, RT).
QString CodeRegimeTVA(const QString& lettre);
QString LettreRegimeTVA(const QString& code);
// The text of the regime's item in the settings ("&EM : Régime Réel Mensuel"); "" when unknown.
QString LibelleRegimeTVA(const QString& lettre);
// Months in one period of the regime (letter or code): 1 or 3; 0 when unknown.
int MoisPeriodeRegime(const QString& regime);

// VAT type (TypeTVA of an account, CategorieAV of a rubric line): stored "0".."6", "9" <-> shown
// F, C, I, D, E, 1, 2, T.
QString CodeTypeTVA(const QString& stocke);
QString ValeurTypeTVA(const QString& affiche);
// Rate type (TVATypeTaux, TypeTaux): stored "9", "1".."5" <-> shown T, N, R, 1, 2, 3.
QString CodeTypeTauxTVA(const QString& stocke);
QString ValeurTypeTauxTVA(const QString& affiche);
// Sense of a rubric line: stored "1", "-1", "0" <-> shown D, C, L.
QString CodeSensTVA(const QString& stocke);
QString ValeurSensTVA(const QString& affiche);

// An amount as the exchange files write it: read as a number (0 when it is none), rounded to two
// decimals as Arrondi does, in the XML number form whatever the user's number format (point as
// the decimal separator, no grouping, no useless zero): 1234.567 "1234.57", -2.5 "-2.5".
QString MontantXML(const vb::Variant& montant);
// A date with its two-digit year windowed, "YYYY-MM-DD"; "" when the value is no date.
QString DateXML(const vb::Variant& date);
// "F" (invoice) when Sgn(montant) x sens x (-1 when bit value 4 of `indicateurs` is set) is
// above 0, else "A" (credit note), a product of 0 included.
QString TypeDocumentTVA(long indicateurs, int sens, double montant);

// The key of a declaration: the regime code followed by the period's first day "YYYY/MM"
// (regime T, period 04/08: "ET2008/04"). `regime` is a letter or a code; `periode` a date or a
// text "MM/YY" or "MM/YYYY". "" when the regime or the period is unknown.
QString ReferenceDeclaration(const QString& regime, const vb::Variant& periode);
// The first and last day of the period of a reference; false when it is no reference.
bool PeriodeReference(const QString& reference, vb::DateVB& debut, vb::DateVB& fin);

} // namespace vat
