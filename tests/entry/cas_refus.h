#pragma once
// The vouchers the entry window refuses to open for change, with the message of each: shared by
// the logic's tests and the window's.

#include <gtest/gtest.h>
#include <ostream>

struct CasRefus
{
    const char* nom;
    int etat;
    bool report;
    const char* declaration;
    const char* refus;
};
inline void PrintTo(const CasRefus& c, std::ostream* os) { *os << c.nom; }

inline const CasRefus kPiecesRefusees[] = {
    { "Validee", 2, false, "", "!#Cette écriture est clôturée. Elle ne peut être modifiée." },
    { "Report", 1, true, "", "!#Cette écriture est une écriture de report.@Elle ne peut être modifiée." },
    { "DeclareeEnTVA", 1, false, "D1", "!#Cette écriture se trouve dans la déclaration de TVA : D1.@Elle ne peut être modifiée." },
};
