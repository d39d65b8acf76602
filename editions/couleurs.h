#pragma once
// The colour arithmetic of the screen edition: lightness, hue and saturation of an RGB colour
// (bits 0-7 red, 8-15 green, 16-23 blue) and the colour back from them, as the grouping levels'
// tints are made; and how a cell's text is aligned by its field's type.

#include <cstdint>

namespace editions {

// Lightness and saturation in percent (0 to 100), hue in degrees (0 up to 360); a grey has hue
// and saturation 0.
double Luminosite(long couleur);
double Teinte(long couleur);
double Saturation(long couleur);
// The colour of that hue (rounded, brought within 0 to 360), lightness and saturation (held to
// 0 to 100).
long CouleurTSL(double teinte, double luminosite, double saturation);

// The text-drawing flags of a cell: single line, vertically centred, no prefix character, and
// left-aligned for Boolean, Date, Text and Memo fields, right-aligned for the others.
inline constexpr long AlignementGauche = 2084;
inline constexpr long AlignementDroite = 2086;
long AlignementTypeChamp(int typeChamp);

double MinReel(double a, double b);
double MaxReel(double a, double b);
// The 16-bit signed value with the same bits as a value of 32768 to 65535; a value outside that
// range raises the overflow error 6 (values below 32768 are not meant for it).
std::int16_t VersEntierSigne(long valeur);

} // namespace editions
