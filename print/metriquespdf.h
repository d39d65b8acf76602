#pragma once
// The metrics of the twelve standard Type 1 faces every PDF reader has (Helvetica, Times and
// Courier, each plain, bold, italic and bold italic), for the codes of WinAnsiEncoding.

#include <cstdint>

namespace print {

// Advance widths in thousandths of an em, by face (FacePdf order below) and Windows-1252 code.
extern const std::uint16_t LargeursStandard[12][256];

} // namespace print
