#pragma once
// A benchmark whose run failed says so on its line and prints no ratio: a run that did not do the
// work measured nothing worth comparing with its baseline. Header-only.

#include <QString>
#include <cstdio>

namespace vzbench {

// Prints the failure of the measure named and why; the exit code of a failed run (1).
inline int echec(const QString& mesure, const QString& pourquoi)
{
    std::printf("%-50s ÉCHEC : %s (aucun rapport)\n", qPrintable(mesure), qPrintable(pourquoi));
    std::fflush(stdout);
    return 1;
}

} // namespace vzbench
