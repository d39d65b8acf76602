#pragma once
// The value forms every unit of the VAT return library shares: the number and date texts of the
// three exchange files (both ways), the escaping of a result attribute, the French month names,
// the two roundings of rubric values, the specimen text drawn across a printed page and the
// writing of a text into a file. Doubles throughout, bit for bit: this folder is compiled without
// any flag that changes floating-point semantics (vatreturn/CMakeLists.txt refuses them).
// Each function reports its failure as the library does (vatreturn/rapport.h), under its own name.

#include <QString>

#include <cstdint>

class QDate;
class QIODevice;
class QPainter;
class QPainterPath;

namespace vatreturn {

// A date as the exchange files mean it: days since 30 December 1899, 0 for no date.
using TDateTime = double;

// JAN, FEV, MARS... DEC; with the dot asked for, "." after JAN, FEV, JUIL, SEPT, OCT, NOV and DEC.
// Outside 1 to 12: the empty text.
QString GetShortMonthName(std::uint16_t mois, bool avecPoint);

// The French month name from a fixed table, never from the system's locale: "janvier" to
// "décembre", or upper case ("JANVIER" to "DÉCEMBRE"). Outside 1 to 12: the empty text.
QString GetLongMonthName(std::uint16_t mois, bool majuscules);

// Keeps digits, minus signs and the first full stop, then reads a C-locale decimal number:
// "1,234.56" 1234.56, "" 0; fails with "'<text>' non convertible en double" when what is kept is
// no number ("12-3", "-") or lies beyond the range of a double.
double XMLISONombreToDouble(const QString& texte);

// The 18 significant digits of the exact binary value, trailing zeros dropped; fixed notation
// for exponents -3 to 18, else "1.5E-5" / "1E20": 0.1 gives "0.100000000000000006".
QString DoubleToXMLISONombre(double valeur);

// "yyyy-mm-dd" (characters 5 and 8 not examined, anything after the day ignored); blank gives 0.
TDateTime XMLISODateToDateTime(const QString& texte);
// The day of a date (its time of day dropped); fails for a value that is no date of years 1 to 9999.
QDate JourDe(TDateTime date);
// 0 gives the empty text; else "yyyy-mm-dd".
QString DateTimeToXMLISODate(TDateTime date);

// A decimal integer as the framework reads one (blanks before, a sign, digits, nothing after);
// fails with "'<text>' n'est pas une valeur entière correcte".
int StrToInt(const QString& texte);

// "&", "<", ">", "'" and the double quote escaped, in that order, the whole between double quotes.
QString NormalizeXMLValue(const QString& texte);

// The fraction beyond 0.4999999999999 moves one unit away from zero: 12.5 13, -12.5 -13.
double Round(double x);
// Round(x * 10^9) / 10^9: nine decimals kept, binary noise behind them removed.
double CleanDouble(double x);

// The bytes of the text in Windows-1252, no terminator. A stream that accepts fewer bytes than
// given (a full disk) is a failure, never passed over.
void WriteInFileStream(QIODevice& flux, const QString& texte);

// The text in large outlined letters (Times New Roman, 500 device units, bold) rising at 48
// degrees across the middle of the painter's page, outlined in grey (180, 180, 180) of width 4.
void DrawSpecimenText(QPainter& imprimante, const QString& texte);
// The same letters' outline, placed on a page of that size in device units; and their colour
// (an RGB long) and stroke width.
QPainterPath CheminSpecimen(const QString& texte, int largeurPage, int hauteurPage);
inline constexpr long CouleurSpecimen = 180 + 256 * 180 + 65536 * 180;
inline constexpr int EpaisseurSpecimen = 4;

} // namespace vatreturn
