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

namespace vzbench {

// The checks of a run, measure by measure: a measure whose two sides did not do the same work
// prints its failure instead of its ratio, and the run's exit code says so.
class Controles
{
public:
    // True when `accord`; otherwise prints the failure of the measure and why.
    bool accord(const QString& mesure, bool accord, const QString& pourquoi)
    {
        if (accord) return true;
        echecs_ += echec(mesure, pourquoi);
        return false;
    }
    int code() const { return echecs_ ? 1 : 0; }

private:
    int echecs_ = 0;
};

} // namespace vzbench
