#pragma once
// The value conversions the whole program shares: the two-digit-year rule, rounding,
// tolerant conversions to numbers, empty tests, and the small separated lists ("a;b;c") in
// which many settings are kept.

#include "platform/vb/variant.h"

#include <QString>
#include <cstdint>

namespace core {

// A date with its century fixed by the two-digit-year window (vb::anneeFenetre, 1950-2049).
// A text keeps a year written with four digits and windows one written with two; a date
// of 1900-2099 comes into the window, whatever century its conversion chose. Empty when the
// value is no date.
vb::Variant DateSiecle(const vb::Variant& valeur);

// Halves go up (2.5 gives 3, -2.5 gives -2); a small addend absorbs binary representation
// errors (1.005 at 2 decimals gives 1.01).
double Arrondi(double nombre, int decimales);

// Tolerant conversions: never raise, 0 when nothing can be read.
double ValNum(const vb::Variant& valeur);
// Also reads "," or "." as the decimal separator.
double ValDecimale(const vb::Variant& valeur);
// The number as text with "." as decimal separator.
QString NumTexte(const vb::Variant& valeur);

bool EstVide(const vb::Variant& valeur);
vb::Variant SansNull(const vb::Variant& valeur);
// The value as text, and an empty text for Null (on which CStr raises 94) and Empty.
QString TexteOuVide(const vb::Variant& valeur);

// Separated lists. Only the first character of the separator counts; ";" by default.
int NombreElements(const QString& liste, const QString& separateur = QStringLiteral(";"));
// Items are numbered from 1; empty below 1 or beyond the count.
QString ElementListe(const QString& liste, int numero, const QString& separateur = QStringLiteral(";"));
void AjouteElement(QString& liste, const QString& element, const QString& separateur = QStringLiteral(";"));
bool DansListe(const QString& liste, const QString& element, const QString& separateur = QStringLiteral(";"));

// The part of `texte` before the first `separateur` (found without regard to case); `texte`
// keeps what follows. Without the separator, the whole text, and `texte` becomes empty.
QString Extrait(QString& texte, const QString& separateur);

QString AjouteCrochets(const QString& nom);
QString EnleveCrochets(const QString& nom);

bool EstRTF(const QString& texte);
// The plain text of a rich text; any other text unchanged.
QString TexteRTF(const QString& texte);

// Without leading and trailing line feeds, carriage returns and blanks.
QString TrimLignes(const QString& texte);

// The single-byte characters at an address, up to the first zero byte or the maximum.
QString ChaineAnsi(const char* adresse, int longueurMax = 255);
// A printable hexadecimal dump of `nombre` bytes at an address.
QString DumpMemoire(const void* adresse, int nombre = 32);

std::int32_t MotLong(std::int16_t haut, std::int16_t bas);

} // namespace core
