#pragma once
// The line a benchmark prints for each of its measures, besides its own words, for bench/tous to
// gather: "mesure", the measure's name, its value and its goal, tab-separated. The value is a
// ratio against the baseline of the same run (or what the name says), met when it is at most the
// goal; an indicative measure has the goal "-". A run that failed prints none. Header-only, with
// no dependency, for every benchmark.

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace vzbench {

inline void mesure(const char* nom, double valeur, double objectif)
{
    if (!std::isfinite(valeur)) return;
    std::printf("mesure\t%s\t%.3f\t%.2f\n", nom, valeur, objectif);
    std::fflush(stdout);
}

// True in a run on small sizes (bench/tous -p sets VZ_BENCH_PETIT): a bench that takes no size
// argument then takes its small size, to check itself quickly.
inline bool petit()
{
    const char* v = std::getenv("VZ_BENCH_PETIT");
    return v && *v && *v != '0';
}

// The bench's size: the small one in a run on small sizes.
template <typename T> T taille(T normale, T petite)
{
    return petit() ? petite : normale;
}

// A measure without a goal, shown for information.
inline void mesureIndicative(const char* nom, double valeur)
{
    if (!std::isfinite(valeur)) return;
    std::printf("mesure\t%s\t%.3f\t-\n", nom, valeur);
    std::fflush(stdout);
}

} // namespace vzbench
