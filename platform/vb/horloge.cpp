#include "platform/vb/horloge.h"

#include "platform/vb/dates.h"

#include <QDateTime>
#include <cmath>
#include <ctime>
#include <limits>
#include <optional>

namespace vb {

namespace {
    std::optional<double>& instantFixe()
    {
        static std::optional<double> instant;
        return instant;
    }
} // namespace

void Horloge::fixe(DateVB instant)
{
    instantFixe() = instant.serie;
}

void Horloge::avance(double secondes)
{
    if (!instantFixe()) return;
    const double instant = instantLineaire(DateVB(*instantFixe())) + secondes / 86400.0;
    instantFixe() = depuisInstantLineaire(instant).serie;
}

void Horloge::libere()
{
    instantFixe().reset();
}

bool Horloge::estFixee()
{
    return instantFixe().has_value();
}

DateVB Horloge::maintenant()
{
    if (instantFixe()) return DateVB(*instantFixe());
    return depuisQDateTime(QDateTime::currentDateTime());
}

DateVB Now()
{
    // VB's Now has whole seconds.
    if (!Horloge::estFixee()) {
        // The local time of the nearest second, worked out once a second: the time zone's rules
        // are costly to consult at every call.
        timespec t {};
        clock_gettime(CLOCK_REALTIME, &t);
        const qint64 seconde = qint64(t.tv_sec) + (t.tv_nsec >= 500000000 ? 1 : 0);
        thread_local qint64 secondeVue = std::numeric_limits<qint64>::min();
        thread_local DateVB instant;
        if (seconde != secondeVue) {
            instant = depuisQDateTime(QDateTime::fromSecsSinceEpoch(seconde));
            secondeVue = seconde;
        }
        return instant;
    }
    const DateVB d = Horloge::maintenant();
    const double jour = std::trunc(d.serie);
    const double fraction = std::round(std::fabs(d.serie - jour) * 86400.0) / 86400.0;
    return DateVB(jour >= 0 ? jour + fraction : jour - fraction);
}

DateVB Date()
{
    return DateVB(std::trunc(Horloge::maintenant().serie));
}

DateVB Time()
{
    const double serie = Now().serie;
    return DateVB(std::fabs(serie - std::trunc(serie)));
}

double Timer()
{
    const double serie = Horloge::maintenant().serie;
    const double secondes = std::fabs(serie - std::trunc(serie)) * 86400.0;
    return std::floor(secondes * 100.0 + 0.5) / 100.0;
}

} // namespace vb
