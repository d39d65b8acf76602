#pragma once
// The textual forms of the values of an ECX file (every value is an attribute): dates, numbers in
// the data engine's Str form, integers, texts, the currency rate, and the codes the writer maps
// from the company's tables (VAT category, voucher state, account options).

#include "platform/vb/variant.h"

#include <QChar>
#include <QString>
#include <array>
#include <functional>

namespace exchange {

// "YYYY-MM-DD"; a missing value (Null, Empty) is the empty text.
QString DateECX(const vb::Variant& v);
// The Str form: " 0", " .5", "-.25", "-200"; missing: "".
QString NombreECX(const vb::Variant& v);
// Plain digits, "-" when negative, no blank; missing: "".
QString EntierECX(const vb::Variant& v);
// The stored text unchanged; missing: "".
QString TexteECX(const vb::Variant& v);

// The rate of a voucher's currency: rounded to a currency value (4 decimals), written with the
// given decimal separator and without trailing zeros ("1", "6,5596").
QString CoursECX(double cours, QChar separateur);

// `CATEGORIEAV` from an account's `TypeTva`: "" when empty, F 0, I 2, E 4, anything else 5.
QString CategorieAV(const QString& typeTva);

// `ETAT` of a voucher from `Etat` and `FlReport`: 0 when Etat is 1, 1 when it is 0, otherwise
// 8 for a carried-forward voucher, else 0.
int EtatECX(int etat, bool report);

// The account option flags of `PlanCp` and the bit each sets in `OPTIONS`.
struct BitOption
{
    int valeur;
    const char* champ;
};
extern const std::array<BitOption, 11> kBitsOptions;
// `OPTIONS`: the sum of the bits whose flag `drapeau(champ)` says is set.
int OptionsECX(const std::function<bool(const QString& champ)>& drapeau);

// The escape of the previews: "&" "&quot;" "<" ">" as entities, every character of Windows-1252
// code 160 or more as "&#code;" ("a<b & é" gives "a&lt;b &amp; &#233;"); apostrophes stay.
QString EchappeXML(const QString& texte);

} // namespace exchange
