#pragma once
// The helper programs' side of the conversation with their test: one answer a line, seen by the
// test at once, and holding on until the test closes their input.

#include <QString>
#include <cstdio>
#include <unistd.h>

namespace vztest {

// Prints one line and flushes it, so that the waiting test reads it now.
inline void repond(const QString& ligne)
{
    std::fputs(ligne.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Returns once the test closes the standard input (or dies).
inline void attendFinEntree()
{
    char c;
    while (::read(0, &c, 1) > 0) { }
}

} // namespace vztest
