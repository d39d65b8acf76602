#include "platform/jetsql/jetsql.h"

#include <atomic>

namespace jetsql {

quint64 nouvelleVersion()
{
    static std::atomic<quint64> derniere { 0 };
    return ++derniere;
}

} // namespace jetsql
