#pragma once
// Readable failures: texts shown as texts, not as the bytes of a QString.

#include <QString>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
