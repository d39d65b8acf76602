#pragma once
// The clock behind Now, Date, Time and Timer. Tests fix it; otherwise it reads the system
// time in the local zone.

#include "platform/vb/variant.h"

namespace vb {

struct Horloge
{
    // Fixes the clock at a Date value; it stays there until avance or libere.
    static void fixe(DateVB instant);
    static void avance(double secondes);
    // Back to the system time.
    static void libere();
    static bool estFixee();
    static DateVB maintenant();
};

DateVB Now();
DateVB Date();
DateVB Time();
// Seconds since midnight, with hundredths.
double Timer();

} // namespace vb
